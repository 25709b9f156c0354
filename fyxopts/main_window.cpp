// The main window: the page list, the title bar, OK and Cancel.
#include <wchar.h>

#include "edited_settings.h"
#include "opts.h"
#include "paintkit.h"

namespace {

enum {
    WINDOW_WIDTH = 600,
    WINDOW_HEIGHT = 450,
    BUTTON_WIDTH = 80,
    BUTTON_HEIGHT = 23,
    SETTINGS_SEND_TIMEOUT_MS = 5000,
};

// Remembers the child that had focus when the window was deactivated, so it can be restored on
// reactivation.
HWND g_lastFocus;
// Holds one line number per page, in list order, so a list index is also the page index.
const int kPageNameLines[PAGE_COUNT] = {184, 185, 188, 309, 308, 357, 209, 30, 380, 404, 432, 433, 441, 442};

int ChosenPage() {
    uint32_t item = g_opts.config.WindowOptionItem;
    // Clamps a stored page outside 0..PAGE_COUNT-1 to page 0; for example, 20 with 14 pages gives
    // 0.
    return item < PAGE_COUNT ? (int)item : 0;
}

RECT TitleBarRect(HWND window) {
    RECT client;
    GetClientRect(window, &client);
    // Lies to the right of the page list (x 10 to 140), from x 150 to 10 px before the right edge,
    // and from y 10 to 32.
    RECT bar = {150, 10, client.right - 10, 32};
    return bar;
}

void OnCreate(HWND window) {
    g_opts.mainWindow = window;
    InitGuiLib(window);
    RECT client;
    GetClientRect(window, &client);
    g_opts.pageList = MakeControl(window, L"LISTBOX", L"", WS_TABSTOP | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT,
                                  10, 10, 130, client.bottom - 50, ID_PAGE_LIST);
    for (int line : kPageNameLines) SendMessageW(g_opts.pageList, LB_ADDSTRING, 0, (LPARAM)Line(line));
    SendMessageW(g_opts.pageList, LB_SETCURSEL, ChosenPage(), 0);
    // Made in tab order: the list, the page's controls, then OK and Cancel.
    CreatePages(window);
    MakeControl(window, L"BUTTON", Line(131), WS_TABSTOP | BS_DEFPUSHBUTTON, client.right - 180,
                client.bottom - 33, BUTTON_WIDTH, BUTTON_HEIGHT, ID_OK);
    MakeControl(window, L"BUTTON", Line(118), WS_TABSTOP | BS_PUSHBUTTON, client.right - 90, client.bottom - 33,
                BUTTON_WIDTH, BUTTON_HEIGHT, ID_CANCEL);
    SetWindowTextW(window, Line(189));
    if (ChosenPage() != 0) ShowPage(ChosenPage());
}

void OnActivate(HWND window, WPARAM wParam) {
    if (LOWORD(wParam) == WA_INACTIVE) {
        HWND focus = GetFocus();
        if (focus && IsChild(window, focus)) g_lastFocus = focus;
        return;
    }
    // Each activation shows the chosen page again before the focus is restored.
    ShowPage(ChosenPage());
    // Back from a chooser the focus returns where it was; otherwise the list.
    if (g_lastFocus && IsWindow(g_lastFocus) && IsWindowVisible(g_lastFocus) && IsChild(window, g_lastFocus))
        SetFocus(g_lastFocus);
    else
        SetFocus(g_opts.pageList);
}

bool IsFyxWindow(HWND window) {
    wchar_t cls[16] = L"";
    return window && IsWindow(window) && GetClassNameW(window, cls, 16) && wcscmp(cls, L"Fyx") == 0;
}

void Ok(HWND window) {
    // The pages write their controls into g_opts.config before the merge reads from it.
    CommitPages();
    // Only the fields the pages edit go into the file as it is now, so what
    // Fyx saved meanwhile (panel folders, views, position) stays.
    ConfigRecord onDisk;
    PREFS_LoadAllExtConfiguration(&onDisk);
    TakeEditedSettings(&onDisk, &g_opts.config);
    // Cleared first, so a stale error from an earlier call is not reported. Without an error code,
    // the warning falls back to access denied.
    SetLastError(0);
    if (PREFS_SaveAllExtConfiguration(onDisk) != 0) {
        DWORD error = GetLastError();
        wchar_t path[300];
        _snwprintf(path, 300, L"%ls\\Fyx.ini", g_opts.programFolder);
        path[299] = 0;
        WarnSystemError(window, path, error ? error : ERROR_ACCESS_DENIED);
        // The window stays open, so the edits are not lost when saving fails.
        return;
    }
    if (IsFyxWindow(g_opts.fyxWindow)) {
        DWORD_PTR result;
        // The timeout and abort-if-hung flags keep a hung Fyx from freezing this window. The
        // result is not used.
        SendMessageTimeoutW(g_opts.fyxWindow, WM_SETTINGS_CHANGED, 0, 0, SMTO_ABORTIFHUNG | SMTO_NORMAL,
                            SETTINGS_SEND_TIMEOUT_MS, &result);
    }
    // Destroying the window leads to WM_DESTROY and PostQuitMessage, which ends the program.
    DestroyWindow(window);
}

// Enter on a focused push button presses that button; anywhere else it is OK.
void OnEnter(HWND window) {
    HWND focus = GetFocus();
    wchar_t cls[16] = L"";
    if (focus && GetClassNameW(focus, cls, 16) && _wcsicmp(cls, L"BUTTON") == 0) {
        // Check boxes and radio buttons fall through to OK; only push buttons are clicked.
        LONG type = GetWindowLongW(focus, GWL_STYLE) & BS_TYPEMASK;
        if (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON) {
            SendMessageW(focus, BM_CLICK, 0, 0);
            return;
        }
    }
    Ok(window);
}

void OnCommand(HWND window, int id, int code) {
    switch (id) {
    case ID_PAGE_LIST:
        if (code == LBN_SELCHANGE) {
            LRESULT index = SendMessageW(g_opts.pageList, LB_GETCURSEL, 0, 0);
            // Rejects LB_ERR (-1), which means no selection.
            if (index < 0 || index >= PAGE_COUNT) return;
            // Kept in the configuration so ChosenPage returns this page on later activations.
            g_opts.config.WindowOptionItem = (uint32_t)index;
            ShowPage((int)index);
            RECT bar = TitleBarRect(window);
            // Only the title bar is invalidated, so the new page name is painted there.
            InvalidateRect(window, &bar, TRUE);
        }
        return;
    case ID_OK:
        Ok(window);
        return;
    case ID_ACCEL_OK:
        OnEnter(window);
        return;
    case ID_CANCEL:
    case ID_ACCEL_CANCEL:
        // Cancel destroys the window without committing or saving, so the edits are discarded.
        DestroyWindow(window);
        return;
    }
}

void OnPaint(HWND window) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window, &ps);
    RECT client;
    GetClientRect(window, &client);
    // The separator sits 40 px above the bottom, just over the OK and Cancel buttons.
    GUILIB_SeparatorLineH(dc, 10, client.bottom - 40, client.right - 10);

    RECT bar = TitleBarRect(window);
    HBRUSH fill = CreateSolidBrush(RGB(122, 150, 223));
    FillRect(dc, &bar, fill);
    DeleteObject(fill);
    int w = bar.right - bar.left, h = bar.bottom - bar.top;
    // Grey top and left edges with white bottom and right edges give the bar a sunken look.
    GUILIB_DrawRectangle(dc, bar.left, bar.top, w, h, RGB(150, 150, 150), GUILIB_SIDE_LEFT | GUILIB_SIDE_TOP);
    GUILIB_DrawRectangle(dc, bar.left, bar.top, w, h, RGB(255, 255, 255), GUILIB_SIDE_RIGHT | GUILIB_SIDE_BOTTOM);

    wchar_t name[128] = L"";
    LRESULT index = SendMessageW(g_opts.pageList, LB_GETCURSEL, 0, 0);
    // The length check makes sure the text and its terminator fit in the 128-character buffer;
    // otherwise the name stays empty.
    if (index >= 0 && SendMessageW(g_opts.pageList, LB_GETTEXTLEN, index, 0) < 128)
        SendMessageW(g_opts.pageList, LB_GETTEXT, index, (LPARAM)name);
    HGDIOBJ oldFont = SelectObject(dc, g_opts.font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(255, 255, 255));
    RECT text = {140, bar.top, client.right - 10, bar.bottom};
    DrawTextW(dc, name, -1, &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
    SelectObject(dc, oldFont);
    EndPaint(window, &ps);
}

LRESULT CALLBACK MainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
        OnCreate(window);
        return 0;
    case WM_ACTIVATE:
        OnActivate(window, wParam);
        return 0;
    case WM_COMMAND:
        OnCommand(window, LOWORD(wParam), HIWORD(wParam));
        return 0;
    case WM_PAINT:
        OnPaint(window);
        return 0;
    case WM_DESTROY:
        // Both OK and Cancel end here, and the message loop in wWinMain stops on the resulting
        // WM_QUIT.
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

bool RegisterMainClass(HINSTANCE instance) {
    WNDCLASSW wc = {};
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = MainProc;
    wc.hInstance = instance;
    wc.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(IDI_FYXOPTS));
    wc.hCursor = LoadCursorW(NULL, IDC_ARROW);
    // COLOR_BTNFACE + 1 is the system colour index used as a class brush.
    wc.hbrBackground = (HBRUSH)(COLOR_BTNFACE + 1);
    wc.lpszClassName = L"FYXOPTS";
    return RegisterClassW(&wc) != 0;
}

HWND CreateMainWindow(HINSTANCE instance) {
    // The window is centred on the primary screen.
    int x = (GetSystemMetrics(SM_CXSCREEN) - WINDOW_WIDTH) / 2;
    int y = (GetSystemMetrics(SM_CYSCREEN) - WINDOW_HEIGHT) / 2;
    // WS_EX_CONTROLPARENT lets Tab navigation through IsDialogMessageW reach the controls inside
    // the page child windows.
    return CreateWindowExW(WS_EX_CONTROLPARENT, L"FYXOPTS", L"", WS_CAPTION | WS_SYSMENU | WS_VISIBLE, x, y,
                           WINDOW_WIDTH, WINDOW_HEIGHT, NULL, NULL, instance, NULL);
}
