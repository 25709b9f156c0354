// The main window's classes, the window itself and its child windows.
#include "app.h"
#include "fileops.h"
#include "entry_icons_window.h"
#include "view.h"

namespace {

// Used only for the main window class's background brush.
const COLORREF kMainBackground = RGB(212, 212, 202);

// Registration counts as successful when the class is new or already exists. Any other failure
// returns false.
bool Register(HINSTANCE instance, const wchar_t* name, UINT style, HBRUSH background, WNDPROC proc) {
    WNDCLASSEXW wc = {sizeof(wc)};
    wc.style = style;
    wc.lpfnWndProc = proc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorW(NULL, IDC_ARROW);
    wc.hbrBackground = background;
    wc.lpszClassName = name;
    // A class left from an earlier main window of this process is reused.
    return RegisterClassExW(&wc) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

// One row per child window: its class, control id, style and first position and size.
struct ChildWindow {
    const wchar_t* className;
    int id;
    DWORD style;
    int x, y, width, height;
};

// LBS_SORT keeps the items in this list sorted, and LBS_NOTIFY makes the list tell its parent
// about clicks. Neither list style has WS_VISIBLE.
const DWORD kSortedList = WS_CHILD | WS_BORDER | WS_VSCROLL | LBS_NOTIFY | LBS_SORT;
const DWORD kPlainList = WS_CHILD;

// In creation order; none is visible at first, the layout places them.
const ChildWindow kChildren[] = {
    {L"leftlv", 1234, WS_CHILD | WS_VSCROLL, 0, 0, 15, 100},
    {L"rightlv", 1235, WS_CHILD | WS_VSCROLL, 0, 0, 15, 100},
    {L"leftlh", 2236, WS_CHILD | WS_HSCROLL, 0, 335, 150, 100},
    {L"rightlh", 2237, WS_CHILD | WS_HSCROLL, 0, 0, 15, 100},
    {L"listbox", 2, kSortedList, 10, 10, 200, 200},  // swap: working list
    {L"listbox", 3, kPlainList, 10, 10, 200, 200},   // swap: second working list
    {L"listbox", 3, kPlainList, 10, 10, 200, 200},   // remembered selection
    // Favourites in the user's order: sorting would split names from paths.
    {L"listbox", ID_FAVORITE_NAMES, kPlainList, 10, 10, 200, 200},
    {L"listbox", ID_FAVORITE_PATHS, kPlainList, 10, 10, 200, 200},
    {L"listbox", ID_FAVORITE_BACKUP_NAMES, kPlainList, 10, 10, 200, 200},
    {L"listbox", ID_FAVORITE_BACKUP_PATHS, kPlainList, 10, 10, 200, 200},
    {L"button", 2222, WS_CHILD | BS_OWNERDRAW, 50, 50, 20, 15},
    {L"edit", 6001, WS_CHILD | ES_AUTOHSCROLL, 5, 500, 300, 550},
    {L"lwid", 1, WS_CHILD, 5, 10, 10, 10},
    {L"rwid", 2, WS_CHILD, 5, 10, 10, 10},
};

}  // namespace

// The main class is registered first, and any failure other than an existing class stops here. The
// six child classes follow, and && stops at the first one that fails: lwid and rwid use
// IconTriggerProc, while the four lv and lh classes use ScrollHostProc.
bool RegisterWindowClasses(HINSTANCE instance) {
    WNDCLASSEXW wc = {sizeof(wc)};
    wc.style = CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS;
    wc.lpfnWndProc = MainWindowProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorW(NULL, IDC_ARROW);
    wc.hbrBackground = CreateSolidBrush(kMainBackground);
    wc.lpszMenuName = MAKEINTRESOURCEW(IDR_MAIN_MENU);
    wc.lpszClassName = g_app.className;
    // The same icon resource is loaded at two sizes, 32 for the large icon and 16 for the small
    // one.
    wc.hIcon = (HICON)LoadImageW(instance, MAKEINTRESOURCEW(IDI_FYX), IMAGE_ICON, 32, 32, 0);
    wc.hIconSm = (HICON)LoadImageW(instance, MAKEINTRESOURCEW(IDI_FYX), IMAGE_ICON, 16, 16, 0);
    if (!RegisterClassExW(&wc) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) return false;

    HBRUSH white = (HBRUSH)GetStockObject(WHITE_BRUSH);
    const UINT redraw = CS_HREDRAW | CS_VREDRAW;
    return Register(instance, L"lwid", redraw, white, IconTriggerProc) &&
           Register(instance, L"rwid", redraw, white, IconTriggerProc) &&
           Register(instance, L"leftlv", redraw | CS_DBLCLKS, white, ScrollHostProc) &&
           Register(instance, L"rightlv", redraw | CS_DBLCLKS, white, ScrollHostProc) &&
           Register(instance, L"leftlh", redraw, white, ScrollHostProc) &&
           Register(instance, L"rightlh", redraw | CS_DBLCLKS, white, ScrollHostProc);
}

HWND CreateMainWindow(HINSTANCE instance) {
    // Both strings are read into buffers of 101 characters, and a missing string gives NULL. The
    // class name must be loaded before RegisterWindowClasses reads g_app.className.
    if (!LoadStringW(instance, IDS_TITLE, g_app.title, 101) ||
        !LoadStringW(instance, IDS_CLASS_NAME, g_app.className, 101) || !RegisterWindowClasses(instance))
        return NULL;
    return CreateWindowExW(WS_EX_ACCEPTFILES, g_app.className, g_app.title, WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0, 0,
                           CW_USEDEFAULT, CW_USEDEFAULT, NULL, NULL, instance, NULL);
}

// The created handles are not kept. ViewCreate later finds them by id with GetDlgItem, or by class
// with FindWindowExW, so this must run before ViewCreate.
void CreateChildWindows(HWND mainWindow) {
    for (const ChildWindow& c : kChildren)
        CreateWindowExW(0, c.className, L"", c.style, c.x, c.y, c.width, c.height, mainWindow,
                        (HMENU)(INT_PTR)c.id, g_app.instance, NULL);
}
