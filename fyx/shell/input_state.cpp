// State shared by the input handlers and the small steps they all take:
// the active panel, directory changes, title messages, repaints.
#include "input.h"

#include <shellapi.h>
#include <stdio.h>
#include <wchar.h>

FyxInput g_input;

void InputInit(HWND window) {
    g_app.mainWindow = window;
    // g_app.mainWindow is set first because its address is what is passed here.
    FYXFYX_Initialize(&g_app.mainWindow);
    PanelSelectionInit(&g_input.selection);
    g_input.volumes.count = 0;
    ZeroMemory(&g_input.menuSettings, sizeof(g_input.menuSettings));
    // wcsncpy does not end the string when the title has 100 or more characters, so index 100 is
    // set to 0 explicitly.
    wcsncpy(g_input.title.baseTitle, g_app.title, 100);
    g_input.title.baseTitle[100] = 0;
    g_input.title.mayChange = 1;
    g_input.capture = CAPTURE_NONE;
    g_input.hover = ButtonRef{BUTTONS_NONE, 0};
    g_input.pressed = ButtonRef{BUTTONS_NONE, 0};
    g_input.trackingLeave = 0;
    // -1 means no panel for the context press, the drag and the repeat-parent button.
    g_input.contextSide = -1;
    g_input.dragSide = -1;
    g_input.repeatParentSide = -1;
    g_input.askSelectionFile = PanelAskSelectionFileName;
}

// The right panel is active only when it exists and its focus is 1; in every other case side 0 is
// returned.
int ActiveSide() { return g_app.panels[1] && g_app.panels[1]->focus == 1 ? 1 : 0; }
Panel* ActivePanel() { return g_app.panels[ActiveSide()]; }

NavContext InputNavContext() {
    NavContext c;
    c.owner = g_app.mainWindow;
    c.volumes = &g_input.volumes;
    // drivesChanged starts at 0 and is read by InputAfterNavigation after the navigation call.
    c.drivesChanged = 0;
    return c;
}

void InputAfterNavigation(const NavContext* context) {
    if (context->drivesChanged) {
        ViewRebuildDriveBars();
        ViewInvalidateDriveBands();
    }
}

void InputChangeDirectory(int side, const wchar_t* path) {
    Panel* panel = g_app.panels[side];
    // A missing panel or an empty path does nothing, not even a repaint.
    if (!panel || !path[0]) return;
    NavContext context = InputNavContext();
    DWORD error = NavChangeDirectory(panel, path, &context);
    InputAfterNavigation(&context);
    ViewMarkDrives();
    ViewInvalidateDriveBands();
    ViewInvalidatePanel(side);
    ViewInvalidateCommandBand();
    // The error box is shown only after all the repaints are requested.
    if (error) ShowRequestError(g_app.mainWindow, NAV_REQUEST_ERROR_CODE, error);
}

void MakePanelActive(int side) {
    Panel* panel = g_app.panels[side];
    Panel* other = g_app.panels[1 - side];
    // Nothing happens when the panel is already active or either panel is missing. Otherwise focus
    // 1 marks the active panel and 2 the other, and both panels repaint because both path lines
    // change.
    if (!panel || !other || panel->focus == 1) return;
    panel->focus = 1;
    other->focus = 2;
    ViewInvalidatePanel(0);
    ViewInvalidatePanel(1);
    ViewInvalidateCommandBand();
}

void GoUpOneLevel(HWND window, int side) {
    Panel* panel = g_app.panels[side];
    if (!panel) return;
    // Any mode other than PANEL_FILESYSTEM goes up through RequestGoUpBrowsed instead of NavGoUp.
    if (panel->settings.panelMode != PANEL_FILESYSTEM) {
        RequestGoUpBrowsed(window, side);
        return;
    }
    NavGoUp(panel, ViewVisibleRows(side));
    ViewMarkDrives();
    ViewInvalidatePanel(side);
    ViewInvalidateCommandBand();
}

void ShowTitleMessage(const wchar_t* text, int durationMs) {
    FYXFYX_DisplayTitleMessage(text, durationMs, &g_input.title);
}

void ShowTitleLine(unsigned lineId, int durationMs) {
    ShowTitleMessage(LanguageLine(&g_app.language, lineId), durationMs);
}

void InputRepaintPanel(int side) { ViewInvalidatePanel(side); }

void InputRepaintSelection(int side) {
    ViewInvalidateList(side);
    ViewInvalidateInfoLines(side);
}

void InputAfterCursorMove(int side, int kind, int oldCursor, const NavCursorMove& move) {
    Panel* panel = g_app.panels[side];
    // GetKeyState is negative while the key is down.
    int shift = GetKeyState(VK_SHIFT) < 0;
    PanelApplyMoveSelection(&g_input.selection, panel, shift, kind, oldCursor, move.newCursor);
    NavContext context = InputNavContext();
    // The bit is read before NavListInOther runs; the other panel repaints only when
    // WM_LIST_IN_OTHER is set.
    int otherPath = panel->settings.windowMode & WM_LIST_IN_OTHER;
    NavListInOther(g_app.panels, &move, &context);
    InputAfterNavigation(&context);
    InputRepaintSelection(side);
    if (otherPath) ViewInvalidatePanel(1 - side);
}

DWORD InputRun(const wchar_t* file, const wchar_t* parameters, const wchar_t* directory) {
    // The brace sets cbSize and zeroes every other field. The result is 0 on success and otherwise
    // the thread's last error code.
    SHELLEXECUTEINFOW info = {sizeof(info)};
    info.hwnd = g_app.mainWindow;
    info.lpFile = file;
    info.lpParameters = parameters;
    info.lpDirectory = directory;
    info.nShow = SW_SHOWNORMAL;
    if (ShellExecuteExW(&info)) return 0;
    return GetLastError();
}
