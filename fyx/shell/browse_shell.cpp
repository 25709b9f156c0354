// The window's side of shell-namespace panels: the roots from the drive bar
// and from ".." at a drive root, entering, going up, the top, start paths.
#include "browse.h"

#include "panel_shell.h"

// Drives shell-namespace panels from the window. Each request records the window in
// g_shellRoots.owner before calling into panel_shell, and Repaint then refreshes the drive marks,
// the drive bands, the panel and the command band. Roots are created at start-up, a stored start
// path is matched to a root through the roots' parsing names, and BrowseRelease frees each panel's
// shell state before the roots themselves.
static void Repaint(int side) {
    ViewMarkDrives();
    ViewInvalidateDriveBands();
    ViewInvalidatePanel(side);
    ViewInvalidateCommandBand();
}

static void GoToRoot(HWND window, int side, int kind) {
    g_shellRoots.owner = window;
    ShellGoToRoot(g_app.panels[side], kind, LanguageLine(&g_app.language, ShellRootLine(kind)), &g_input.volumes);
}

void RequestShellRoot(HWND window, int side, wchar_t character) {
    if (!g_app.panels[side]) return;
    // '\\' opens the Network root; any other character opens My Computer.
    GoToRoot(window, side, character == L'\\' ? SHELL_NETWORK : SHELL_MY_COMPUTER);
    Repaint(side);
}

void BrowseShellEnter(HWND window, int side, int action, const wchar_t* path) {
    Panel* panel = g_app.panels[side];
    if (action == NAV_ENTER_MY_COMPUTER) {
        // ".." at a drive root: My Computer with the cursor on that drive.
        GoToRoot(window, side, SHELL_MY_COMPUTER);
        // For example, path "c:\\" gives "C:", which matches a My Computer row once
        // ShellOrderTopFolders has stripped the brackets from "[C:]".
        wchar_t drive[3] = {path && path[0] ? (wchar_t)towupper(path[0]) : L'\0', L':', 0};
        // The mode check stops the search when the panel did not end up in shell mode after
        // GoToRoot.
        for (int i = 0; i < panel->total && panel->settings.panelMode == PANEL_SHELL; i++) {
            if (wcscmp(panel->view[i]->name, drive) == 0) {
                NavSetCursor(panel, i);
                NavMakeRowVisible(panel, i, ViewVisibleRows(side), NAV_ROW_CENTRED);
                break;
            }
        }
    } else if (action == NAV_ENTER_SHELL_ITEM) {
        g_shellRoots.owner = window;
        NavContext context = InputNavContext();
        ShellEnter(panel, ViewVisibleRows(side), &context);
        InputAfterNavigation(&context);
    }
    Repaint(side);
}

void BrowseShellUp(HWND window, int side) {
    g_shellRoots.owner = window;
    NavContext context = InputNavContext();
    ShellGoUp(g_app.panels[side], ViewVisibleRows(side), &context);
    Repaint(side);
}

void BrowseShellRoot(HWND window, int side) {
    g_shellRoots.owner = window;
    ShellGoToTop(g_app.panels[side]);
    Repaint(side);
}

void BrowseCreateRoots() { ShellRootsCreate(NULL); }

int BrowseStartPanel(int side) {
    Panel* panel = g_app.panels[side];
    const wchar_t* names[SHELL_ROOT_KINDS];
    for (int k = 0; k < SHELL_ROOT_KINDS; k++) names[k] = g_shellRoots.parsingNames[k];
    int kind = ShellRootForStartPath(g_app.panelStartPath[side], names);
    if (!panel || !kind) return 0;
    // The panel's file-system path is reset to its fallback and the disk figures are refreshed
    // before the root opens; unlike GoToRoot, no volumes are passed here.
    wcscpy(panel->currentPath, panel->fallbackPath);
    PanelUpdateDiskFigures(panel);
    ShellGoToRoot(panel, kind, LanguageLine(&g_app.language, ShellRootLine(kind)), NULL);
    return 1;
}

void BrowseStoredPath(int side, wchar_t out[PANEL_PATH_CHARS]) { ShellStoredPath(g_app.panels[side], out); }

void BrowseRelease() {
    // The state of each panel is released first, and the roots last.
    for (Panel* panel : g_app.panels)
        if (panel) ShellReleasePanel(panel);
    ShellRootsRelease();
}
