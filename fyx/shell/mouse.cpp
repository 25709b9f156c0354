// The mouse over the main window: splitter, panel titles and rows, the
// right-button selection drag, the wheel and the command line band.
#include "input.h"

namespace {

// One row height serves both panels.
int RowHeight() { return g_view.surfaces.rows.rowHeight; }

// The panel whose area holds the point, or -1.
int SideAt(POINT p, PanelArea* area) {
    // The left panel is tested first. The area is written only when a side is found, so callers
    // preset AREA_OUTSIDE.
    for (int side = 0; side < 2; side++) {
        PanelArea a = PaintAreaAtPoint(&PaintStateOf(side)->geometry, p);
        if (a != AREA_OUTSIDE) {
            if (area) *area = a;
            return side;
        }
    }
    return -1;
}

// Negative results mean no entry row. ROW_PAST_END, for a point below the last entry, is one of
// them, so callers test row < 0 or compare against it.
int RowAt(int side, int y) {
    const PanelPaintState* s = PaintStateOf(side);
    const Panel* panel = g_app.panels[side];
    return PaintRowAtPoint(&s->geometry, RowHeight(), s->visibleRows, panel->topRow, panel->total, y);
}

void SplitterEvent(HWND window, int actions) {
    const MainLayout& l = g_view.layout;
    // The panel band's top and the panels' bottom bound the splitter lines that SplitterApply
    // handles.
    SplitterApply(window, &g_view.splitter, actions, l.panels[0].top, l.panelsBottom, &g_view.splitterLines);
}

void TitleClick(int side, POINT p) {
    Panel* panel = g_app.panels[side];
    PanelPaintState* s = PaintStateOf(side);
    // The title under the point becomes a sort key that depends on the panel mode and on whether
    // extensions are a separate column. A key of 0 means the title does not sort.
    int title = PaintTitleAtPoint(&s->geometry, &s->titleBounds, p);
    int key = PaintTitleSortKey(title, panel->settings.panelMode, panel->settings.showExt == 1);
    if (!key) return;
    // The settings round-trip through g_input.menuSettings, so the menu checks shown afterwards
    // match the new sort mode before the entries are resorted.
    PanelGetSettings(panel, &g_input.menuSettings);
    g_input.menuSettings.sortMode = PanelSortModeForTitle(g_input.menuSettings.sortMode, key);
    PanelSetSettings(panel, &g_input.menuSettings);
    ApplyPanelMenuChecks(GetMenu(g_app.mainWindow), &g_input.menuSettings, side);
    PanelResort(panel);
    ViewInvalidatePanel(side);
}

// The panel becomes active and the cursor goes to the entry under the
// point; false when no entry is there.
bool ListClick(int side, POINT p) {
    // The panel becomes active even when the click misses every row.
    MakePanelActive(side);
    int row = RowAt(side, p.y);
    if (row < 0) return false;
    Panel* panel = g_app.panels[side];
    // The old cursor is passed on so InputAfterCursorMove can repaint both the row left and the
    // row reached.
    int old = panel->cursor;
    NavCursorMove move = NavSetCursor(panel, row);
    InputAfterCursorMove(side, 0, old, move);
    return true;
}

// Only the place is stored here. OnContextTimer opens the menu later, and only if the right button
// is still down at the same point.
void StartContextTimer(HWND window, int side, POINT p, int onFolder) {
    g_input.contextSide = side;
    g_input.contextPoint = p;
    g_input.contextOnFolder = onFolder;
    SetTimer(window, TIMER_CONTEXT_MENU, CONTEXT_MENU_DELAY_MS, NULL);
}

// Capture is neither released nor reset here. Each caller clears g_input.capture and calls
// ReleaseCapture itself.
void EndRightDrag(HWND window) {
    PanelDragEnd(&g_input.selection);
    KillTimer(window, TIMER_DRAG_SCROLL);
    g_input.dragSide = -1;
}

}  // namespace

int SetSplitterCursor() {
    // Returns 1 when the pointer is over the splitter or a splitter drag is under way.
    // WM_SETCURSOR then returns TRUE.
    if (!g_view.splitter.sizingCursor && g_view.splitter.phase == SPLITTER_IDLE) return 0;
    SetCursor(g_app.sizingCursor);
    return 1;
}

void OnMouseMove(HWND window, WPARAM keys, POINT p) {
    (void)keys;
    // The repeat-parent button disappears as soon as the pointer leaves its square.
    if (g_input.repeatParentSide >= 0 && !PtInRect(&g_input.repeatParentArea, p)) HideRepeatParent(window);

    // The splitter tracks the pointer even with no capture, so its hover state and cursor follow
    // it. During a splitter drag nothing else reacts.
    if (g_input.capture == CAPTURE_NONE || g_input.capture == CAPTURE_SPLITTER) {
        const MainLayout& l = g_view.layout;
        int actions = SplitterMouseMove(&g_view.splitter, p.x, p.y, l.split, l.panels[0].top, l.panelsBottom,
                                        l.clientWidth, &g_app.config.FYXLeftPanelSize);
        if (actions) SplitterEvent(window, actions);
        if (g_input.capture == CAPTURE_SPLITTER) return;
    }
    if (g_input.capture == CAPTURE_RIGHT_DRAG) {
        int side = g_input.dragSide;
        g_input.dragPoint = p;
        const PanelGeometry& g = PaintStateOf(side)->geometry;
        // Above or below the list, only dragPoint changes, and DragScrollTick scrolls from it.
        if (p.y < g.listTop || p.y >= g.listBottom) return;  // the drag timer scrolls
        int row = RowAt(side, p.y);
        // A point below the last entry extends the selection to the last entry: with total 5 the
        // row becomes 4. With total 0 it becomes -1 and is skipped.
        if (row == ROW_PAST_END) row = g_app.panels[side]->total - 1;
        if (row >= 0) {
            PanelDragMoveTo(&g_input.selection, g_app.panels[side], row);
            InputRepaintSelection(side);
        }
        return;
    }
    // Painted buttons highlight only without capture, but the hot column titles follow the pointer
    // in every case that gets here.
    if (g_input.capture == CAPTURE_NONE) HoverButton(window, ButtonAtPoint(p));
    for (int side = 0; side < 2; side++)
        if (PaintUpdateHotTitle(PaintStateOf(side), p)) ViewInvalidateTitles(side);
}

void OnMouseLeave(HWND window) {
    // TME_LEAVE is delivered once, so the flag is cleared to let HoverButton request tracking
    // again. The far-away point clears the hot titles of both panels.
    g_input.trackingLeave = 0;
    if (g_input.capture == CAPTURE_NONE) HoverButton(window, ButtonRef{BUTTONS_NONE, 0});
    POINT away = {-1000, -1000};
    for (int side = 0; side < 2; side++)
        if (PaintUpdateHotTitle(PaintStateOf(side), away)) ViewInvalidateTitles(side);
}

void OnLeftButtonDown(HWND window, POINT p) {
    if (g_input.capture != CAPTURE_NONE) return;
    // SplitterButtonDown gets no point: it decides from the state that the last SplitterMouseMove
    // left. A nonzero result makes the splitter own the mouse.
    int actions = SplitterButtonDown(&g_view.splitter);
    if (actions) {
        g_input.capture = CAPTURE_SPLITTER;
        SplitterEvent(window, actions);
        return;
    }
    ButtonRef b = ButtonAtPoint(p);
    if (b.group != BUTTONS_NONE) {
        PressPaintedButton(window, b);
        return;
    }
    PanelArea area = AREA_OUTSIDE;
    int side = SideAt(p, &area);
    // A side whose panel is missing falls through to the command band test.
    if (side >= 0 && g_app.panels[side]) {
        if (area == AREA_TITLES) {
            TitleClick(side, p);
        } else if (area == AREA_LIST) {
            ListClick(side, p);
        } else if (area == AREA_PATH_LINE) {
            MakePanelActive(side);
            OpenDriveMenu(window, side);
        } else {
            MakePanelActive(side);
        }
        return;
    }
    // The command band takes focus only while the command line is shown and its edit exists.
    if (g_app.config.FYXShowCommandLine == 1 && PtInRect(&g_view.layout.commandBand, p) && g_view.commandEdit)
        SetFocus(g_view.commandEdit);
}

void OnLeftButtonUp(HWND window, POINT p) {
    if (g_input.capture == CAPTURE_SPLITTER) {
        // Capture is cleared before the splitter's release actions are applied.
        g_input.capture = CAPTURE_NONE;
        SplitterEvent(window, SplitterButtonUp(&g_view.splitter));
    } else if (g_input.capture == CAPTURE_BUTTON) {
        ReleasePaintedButton(window, p);
    }
}

void OnLeftDoubleClick(HWND window, POINT p) {
    if (g_input.capture != CAPTURE_NONE) return;
    PanelArea area = AREA_OUTSIDE;
    int side = SideAt(p, &area);
    if (side < 0 || area != AREA_LIST || !g_app.panels[side]) return;
    // ListClick first puts the cursor on the clicked entry, so EnterEntry acts on it. A click
    // below the entries does nothing.
    if (ListClick(side, p)) EnterEntry(window, side);
}

void OnRightButtonDown(HWND window, POINT p) {
    if (g_input.capture != CAPTURE_NONE) return;
    ButtonRef b = ButtonAtPoint(p);
    if (b.group == BUTTONS_LEFT_DRIVES || b.group == BUTTONS_RIGHT_DRIVES) {
        // Right drive buttons give side 1, left ones side 0.
        int side = b.group == BUTTONS_RIGHT_DRIVES;
        OpenDriveContextMenu(window, side, g_view.driveBars[side].buttons[b.index].character);
        return;
    }
    PanelArea area = AREA_OUTSIDE;
    int side = SideAt(p, &area);
    if (side < 0 || area != AREA_LIST || !g_app.panels[side]) return;
    Panel* panel = g_app.panels[side];
    MakePanelActive(side);
    int row = RowAt(side, p.y);
    // PanelDragBegin returning 0 starts a right-button selection drag. The window captures the
    // mouse and the scroll timer runs. In non-archive panels a context menu is also armed, in case
    // the pointer stays still.
    if (row >= 0 && PanelDragBegin(&g_input.selection, panel, row) == 0) {
        g_input.capture = CAPTURE_RIGHT_DRAG;
        g_input.dragSide = side;
        g_input.dragPoint = p;
        SetCapture(window);
        SetTimer(window, TIMER_DRAG_SCROLL, DRAG_SCROLL_MS, NULL);
        if (panel->settings.panelMode != PANEL_ARCHIVE) StartContextTimer(window, side, p, 0);
        InputRepaintSelection(side);
        return;
    }
    // A right press below the last entry of a file-system panel arms the folder's own context
    // menu, with onFolder set to 1.
    if (row == ROW_PAST_END && panel->settings.panelMode == PANEL_FILESYSTEM) StartContextTimer(window, side, p, 1);
}

void OnRightButtonUp(HWND window, POINT p) {
    (void)p;
    // Releasing the button cancels any pending context menu, so a menu opens only while the button
    // is held.
    g_input.contextSide = -1;
    KillTimer(window, TIMER_CONTEXT_MENU);
    if (g_input.capture != CAPTURE_RIGHT_DRAG) return;
    // g_input.capture is cleared before ReleaseCapture, so the WM_CAPTURECHANGED it triggers finds
    // CAPTURE_NONE and does not end the drag a second time.
    g_input.capture = CAPTURE_NONE;
    EndRightDrag(window);
    ReleaseCapture();
}

void OnCaptureChanged(HWND window) {
    // Someone else took the mouse: whatever held it ends here.
    int owner = g_input.capture;
    g_input.capture = CAPTURE_NONE;
    if (owner == CAPTURE_RIGHT_DRAG) EndRightDrag(window);
    // A splitter drag cut short is finished as if the button had been released.
    if (owner == CAPTURE_SPLITTER) SplitterEvent(window, SplitterButtonUp(&g_view.splitter));
    if (owner == CAPTURE_BUTTON) {
        g_input.pressed = ButtonRef{BUTTONS_NONE, 0};
        InvalidateRect(window, NULL, FALSE);
    }
}

void OnMouseWheel(HWND window, int delta, POINT screenPoint) {
    POINT p = screenPoint;
    ScreenToClient(window, &p);
    int side = SideAt(p, NULL);
    if (side < 0 || !g_view.verticalBars[side]) return;
    // The division happens first, so each 120-unit notch gives 3 lines. A delta of 240 sends 6
    // SB_LINEUP messages, -120 sends 3 SB_LINEDOWN, and a partial 60 sends nothing.
    int lines = delta / WHEEL_DELTA * 3;
    WPARAM code = lines > 0 ? SB_LINEUP : SB_LINEDOWN;
    for (int i = lines < 0 ? -lines : lines; i > 0; i--) SendMessageW(g_view.verticalBars[side], WM_VSCROLL, code, 0);
}

void OnContextTimer(HWND window) {
    // The timer is one-shot: it is killed on entry.
    KillTimer(window, TIMER_CONTEXT_MENU);
    int side = g_input.contextSide;
    g_input.contextSide = -1;
    // GetKeyState is negative while the right button is down, so a released button cancels the
    // menu.
    if (side < 0 || GetKeyState(VK_RBUTTON) >= 0) return;
    POINT p;
    GetCursorPos(&p);
    ScreenToClient(window, &p);
    // Any movement since the press, even one pixel, cancels the menu.
    if (p.x != g_input.contextPoint.x || p.y != g_input.contextPoint.y) return;
    // A running selection drag is ended and the mouse released before the menu takes over.
    if (g_input.capture == CAPTURE_RIGHT_DRAG) {
        g_input.capture = CAPTURE_NONE;
        EndRightDrag(window);
        ReleaseCapture();
    }
    if (g_input.contextOnFolder)
        OpenFolderContextMenu(window, side);
    else
        OpenSelectionContextMenu(window, side);
}

void DragScrollTick(HWND window) {
    (void)window;
    int side = g_input.dragSide;
    if (g_input.capture != CAPTURE_RIGHT_DRAG || side < 0) return;
    const PanelGeometry& g = PaintStateOf(side)->geometry;
    // Runs on each TIMER_DRAG_SCROLL tick. The kind comes from the last drag point's y compared
    // with the list bounds, and 0 means no scrolling.
    int kind = PanelDragScrollKind(g_input.dragPoint.y, g.listTop, g.listBottom);
    if (kind) MoveCursor(side, kind);
}
