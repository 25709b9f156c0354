// The row icons on the main window: the shared icons and the warm-up over
// the window's life, the panels' message windows that pass the warm-up
// request on, and the icon column of a panel.
#include "entry_icons_window.h"

#include "entry_icons.h"
#include "input.h"

void EntryIconsWindowStart(HWND window) {
    SharedIconsLoad(g_app.instance, g_app.programFolder, CLR_NONE);
    EntryIconsTakeSettings();
    for (Panel* panel : g_app.panels)
        if (panel) panel->afterRead = EntryIconsAfterRead;
    IconWarmupStart(window, 1000);
}

void EntryIconsWindowStop() {
    // The watcher ends first: after this no thread looks at a panel's records.
    IconWarmupStop();
    for (Panel* panel : g_app.panels)
        if (panel) panel->afterRead = NULL;
    SharedIconsRelease();
}

void EntryIconsTakeSettings() {
    EntryIconsSetShellOptions(g_app.config.ShellShowIcons != 0, g_app.config.ShellShowIconsNetwork != 0);
}

RECT EntryIconsColumn(int side) {
    const PanelGeometry& g = PaintStateOf(side)->geometry;
    RECT r = {g.left, g.listTop, g.left + COLUMN_ICON_X + 16 + 1, g.listBottom};
    return r;
}

void EntryIconsAfterPaint(HWND window, Panel* panel) {
    int side = panel->index ? 1 : 0;
    int invalidate = 0;
    if (EntryIconsEndPaint(panel, &invalidate))
        SetTimer(window, side ? TIMER_RIGHT_ICONS : TIMER_LEFT_ICONS, ICON_WARMUP_DELAY_MS, NULL);
    if (invalidate) {
        RECT column = EntryIconsColumn(side);
        InvalidateRect(window, &column, FALSE);
    }
}

LRESULT CALLBACK IconTriggerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_ICONS_NEEDED) {
        int side = GetDlgCtrlID(window) == ID_RIGHT_ICON_WINDOW ? 1 : 0;
        IconWarmupRequest(side, EntryIconsState(side), EntryIconsColumn(side));
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}
