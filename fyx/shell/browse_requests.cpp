// The browsing requests of the input handlers, sent on by the panel's mode.
#include "browse.h"

// Routes the input handlers' browsing requests by panel mode. Entering an archive folder goes to
// the archive browser, and every other enter action goes to the shell browser. Up and root choose
// archive or shell by settings.panelMode, and do nothing for other modes or a missing panel.
void RequestShellBrowse(HWND window, int side, int action, const wchar_t* path) {
    if (!g_app.panels[side]) return;
    if (action == NAV_ENTER_ARCHIVE_FOLDER)
        BrowseArchiveFolder(window, side, path);
    else
        BrowseShellEnter(window, side, action, path);
}

void RequestGoUpBrowsed(HWND window, int side) {
    Panel* panel = g_app.panels[side];
    if (!panel) return;
    if (panel->settings.panelMode == PANEL_ARCHIVE) BrowseArchiveUp(window, side);
    else if (panel->settings.panelMode == PANEL_SHELL) BrowseShellUp(window, side);
}

void RequestBrowsedRoot(HWND window, int side) {
    Panel* panel = g_app.panels[side];
    if (!panel) return;
    if (panel->settings.panelMode == PANEL_ARCHIVE) BrowseArchiveRoot(window, side);
    else if (panel->settings.panelMode == PANEL_SHELL) BrowseShellRoot(window, side);
}
