// The page windows: one window procedure for all fourteen classes; plain
// controls come from the page tables, the special pages add their own.
#include "pages.h"

#include "opts.h"
#include "paintkit.h"

namespace {

// Looks the handle up in g_opts.pages and otherwise falls back to the index OnCreate stored in
// GWLP_USERDATA. The fallback covers messages that arrive before CreateWindowExW for this page has
// returned and filled its slot in g_opts.pages.
int PageIndexOf(HWND page) {
    for (int i = 0; i < PAGE_COUNT; ++i)
        if (g_opts.pages[i] == page) return i;
    return (int)GetWindowLongPtrW(page, GWLP_USERDATA);
}

// Plain control i has the id PAGE_CONTROL_BASE + i, so a page's third control is 102. Each box is
// re-read from g_opts.config because BS_CHECKBOX and BS_RADIOBUTTON never change their own check
// state.
void SyncPlainControls(HWND page, const PageDef& def) {
    for (int i = 0; i < def.controlCount; ++i)
        CheckDlgButton(page, PAGE_CONTROL_BASE + i,
                       PageControlChecked(def.controls[i], &g_opts.config) ? BST_CHECKED : BST_UNCHECKED);
}

void CreatePlainControls(HWND page, const PageDef& def) {
    for (int i = 0; i < def.controlCount; ++i) {
        const PageControl& c = def.controls[i];
        // Neither style is automatic, so a box changes only when SyncPlainControls sets it from
        // the record.
        DWORD style = WS_TABSTOP | (c.kind == CONTROL_OPTION ? BS_RADIOBUTTON : BS_CHECKBOX);
        if (c.height > CONTROL_HEIGHT) style |= BS_MULTILINE;
        MakeControl(page, L"BUTTON", Line(c.line), style, CONTROL_X, c.y, c.width, c.height, PAGE_CONTROL_BASE + i);
    }
    SyncPlainControls(page, def);
}

void OnCreate(HWND page, int index) {
    // Stored before any child control is made, so PageIndexOf already works for messages sent
    // while the page is still being created.
    SetWindowLongPtrW(page, GWLP_USERDATA, index);
    CreatePlainControls(page, kPages[index]);
    switch (index) {
    case PAGE_LANGUAGE: LanguagePageCreate(page); break;
    case PAGE_COLORS: ColorsPageCreate(page); break;
    case PAGE_PICTURES: PicturesPageCreate(page); break;
    case PAGE_EDITVIEW: EditViewPageCreate(page); break;
    }
}

void OnCommand(HWND page, int id, int code) {
    int index = PageIndexOf(page);
    const PageDef& def = kPages[index];
    // With three plain controls, the ids 100 to 102 are handled here. Any other id goes to the
    // special page's own handler, and pages without one ignore it.
    if (id >= PAGE_CONTROL_BASE && id < PAGE_CONTROL_BASE + def.controlCount) {
        if (code != BN_CLICKED) return;
        ApplyPageControl(def.controls[id - PAGE_CONTROL_BASE], &g_opts.config);
        // Every box is synced, not just the clicked one, since an option button or an exclusive
        // check also changes fields that other boxes show.
        SyncPlainControls(page, def);
        return;
    }
    switch (index) {
    case PAGE_LANGUAGE: LanguagePageCommand(page, id, code); break;
    case PAGE_COLORS: ColorsPageCommand(page, id, code); break;
    case PAGE_PICTURES: PicturesPageCommand(page, id, code); break;
    case PAGE_EDITVIEW: EditViewPageCommand(page, id, code); break;
    }
}

void OnPaint(HWND page) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(page, &ps);
    RECT client;
    GetClientRect(page, &client);
    const PageDef& def = kPages[PageIndexOf(page)];
    HGDIOBJ oldFont = SelectObject(dc, g_opts.font);
    for (int g = 0; g < def.groupCount; ++g)
        GUILIB_DrawGroupRectangle(dc, 10, def.groups[g].top, client.right - 20, def.groups[g].height,
                                  Line(def.groups[g].line));
    if (PageIndexOf(page) == PAGE_COLORS) ColorsPagePaint(page, dc);
    SelectObject(dc, oldFont);
    EndPaint(page, &ps);
}

LRESULT CALLBACK PageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
        // lpCreateParams holds the page index that CreatePages passes as the last argument of
        // CreateWindowExW.
        OnCreate(page, (int)(INT_PTR)((CREATESTRUCTW*)lParam)->lpCreateParams);
        return 0;
    case WM_COMMAND:
        OnCommand(page, LOWORD(wParam), HIWORD(wParam));
        return 0;
    case WM_PAINT:
        OnPaint(page);
        return 0;
    case WM_PAGE_SHOWN:
        // ShowPage posts WM_PAGE_SHOWN after showing a page; only the colours page acts on it.
        if (PageIndexOf(page) == PAGE_COLORS) ColorsPageShown(page);
        return 0;
    }
    return DefWindowProcW(page, message, wParam, lParam);
}

}  // namespace

// Registers one class per page, all sharing PageProc. It returns false at the first registration
// that fails, and the classes registered before it stay registered.
bool RegisterPageClasses(HINSTANCE instance) {
    for (int i = 0; i < PAGE_COUNT; ++i) {
        WNDCLASSW wc = {};
        wc.style = CS_HREDRAW | CS_VREDRAW;
        wc.lpfnWndProc = PageProc;
        wc.hInstance = instance;
        wc.hCursor = LoadCursorW(NULL, IDC_ARROW);
        wc.hbrBackground = (HBRUSH)(COLOR_BTNFACE + 1);
        wc.lpszClassName = kPages[i].className;
        if (!RegisterClassW(&wc)) return false;
    }
    return true;
}

void CreatePages(HWND mainWindow) {
    // Only page 0 starts visible. WS_EX_CONTROLPARENT lets dialog keyboard navigation move into a
    // page's controls.
    for (int i = 0; i < PAGE_COUNT; ++i)
        g_opts.pages[i] = CreateWindowExW(WS_EX_CONTROLPARENT, kPages[i].className, L"",
                                          WS_CHILD | (i == 0 ? WS_VISIBLE : 0), PAGE_X, PAGE_Y, PAGE_WIDTH,
                                          PAGE_HEIGHT, mainWindow, NULL, g_opts.instance,
                                          (LPVOID)(INT_PTR)i);
}

void ShowPage(int index) {
    // The other pages are hidden first, so an index outside 0 to PAGE_COUNT - 1 leaves every page
    // hidden.
    for (int i = 0; i < PAGE_COUNT; ++i)
        if (i != index && g_opts.pages[i]) ShowWindow(g_opts.pages[i], SW_HIDE);
    if (index >= 0 && index < PAGE_COUNT && g_opts.pages[index]) {
        ShowWindow(g_opts.pages[index], SW_SHOW);
        PostMessageW(g_opts.pages[index], WM_PAGE_SHOWN, 0, 0);
    }
}

void CommitPages() {
    // The pictures page is the only page with a commit step, and it runs only if that page's
    // window exists.
    if (g_opts.pages[PAGE_PICTURES]) PicturesPageCommit(g_opts.pages[PAGE_PICTURES]);
}
