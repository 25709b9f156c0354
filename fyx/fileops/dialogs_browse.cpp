// The directory browser of the favourites' item dialog: the system's folder
// browser, placed beside the left panel and kept on the screen.
#include "fileops_local.h"

#include <shlobj.h>
#include <wchar.h>

namespace {

const UINT kBrowseFlags = 0x25;  // file-system directories only, status text, validate

int CALLBACK BrowseCallback(HWND browser, UINT message, LPARAM, LPARAM) {
    // Only the initialization notice is handled. It moves the browser and sets its title once.
    if (message != BFFM_INITIALIZED) return 0;
    RECT own, main = {};
    GetWindowRect(browser, &own);
    GetWindowRect(g_app.mainWindow, &main);
    // The placement uses the left position and list top of paint state 0.
    const PanelGeometry& g = PaintStateOf(0)->geometry;
    SIZE size = {own.right - own.left, own.bottom - own.top};
    SIZE screen = {GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    POINT p = BrowserPlacement(main, g.left, g.listTop, size, screen, GetSystemMetrics(SM_CYFRAME),
                               GetSystemMetrics(SM_CYCAPTION));
    SetWindowPos(browser, NULL, p.x, p.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    SetWindowTextW(browser, Line(301));
    return 0;
}

}  // namespace

// For example, main window at (100, 50), panel left 0 and list top 40 give (150, 190). A 400-wide
// browser at x 700 on a 1024-wide screen is moved to x 624. Only the right and bottom edges are
// checked.
POINT BrowserPlacement(RECT mainWindow, int panelLeft, int panelListTop, SIZE browser, SIZE screen, int frame,
                       int captionHeight) {
    POINT p = {mainWindow.left + panelLeft + 50, mainWindow.top + panelListTop + 100};
    if (p.x + browser.cx > screen.cx) p.x = screen.cx - browser.cx;
    // At the bottom, two frames and a caption height are taken off as well.
    if (p.y + browser.cy > screen.cy) p.y = screen.cy - 2 * frame - browser.cy - captionHeight;
    return p;
}

void BrowseForDirectory(HWND owner, const wchar_t* instruction, wchar_t out[PANEL_PATH_CHARS]) {
    // An empty result means nothing was chosen: the desktop could not be found, the browser was
    // cancelled, or the path was too long.
    out[0] = 0;
    LPITEMIDLIST root = NULL;
    if (SHGetSpecialFolderLocation(owner, CSIDL_DESKTOP, &root) != S_OK || !root) return;
    BROWSEINFOW info = {};
    info.hwndOwner = owner;
    info.pidlRoot = root;
    info.lpszTitle = instruction;
    info.ulFlags = kBrowseFlags;
    info.lpfn = BrowseCallback;
    LPITEMIDLIST chosen = SHBrowseForFolderW(&info);
    if (chosen) {
        wchar_t path[MAX_PATH];
        // A path of PANEL_PATH_CHARS units or more is not copied, so the result stays empty.
        if (SHGetPathFromIDListW(chosen, path) && wcslen(path) < PANEL_PATH_CHARS) wcscpy(out, path);
        CoTaskMemFree(chosen);
    }
    CoTaskMemFree(root);
}
