// The painted buttons: which one is under the pointer, its highlight and
// hint, the press, and what each one does when released over itself.
#include "input.h"

namespace {

// Hint lines of the toolbar buttons, by toolbar command.
const unsigned kToolbarHints[TOOLBAR_BUTTONS] = {15, 16, 18, 17, 20, 21, 22, 23, 24, 25};
// A panel button's hint line is this base plus the button's command.
const unsigned kPanelButtonHintFirst = 33;
// Function key i shows the line at this base plus i as its hint.
const unsigned kFunctionKeyLabelFirst = 8;
// Side in pixels of the square repeat-parent button.
const int kRepeatParentSize = 20;

// Any two BUTTONS_NONE references are equal whatever their index.
bool Same(ButtonRef a, ButtonRef b) { return a.group == b.group && (a.group == BUTTONS_NONE || a.index == b.index); }

// Returns NULL for function keys, drive buttons and none. Callers use this to tell icon bars from
// other groups.
IconButtonBar* IconBarOf(int group) {
    switch (group) {
    case BUTTONS_TOOLBAR: return &g_view.toolbar;
    case BUTTONS_LEFT_PANEL: return &g_view.panelButtons[0];
    case BUTTONS_RIGHT_PANEL: return &g_view.panelButtons[1];
    }
    return NULL;
}

// Returns -1 for every group that is not a drive bar.
int DriveSideOf(int group) {
    return group == BUTTONS_LEFT_DRIVES ? 0 : group == BUTTONS_RIGHT_DRIVES ? 1 : -1;
}

void InvalidateGroup(int group) {
    switch (group) {
    case BUTTONS_TOOLBAR: ViewInvalidateToolbar(); break;
    case BUTTONS_FUNCTION_KEYS: ViewInvalidateFunctionKeys(); break;
    case BUTTONS_NONE: break;
    // The panel button groups also land here and are repainted through ViewInvalidateDriveBands.
    default: ViewInvalidateDriveBands(); break;
    }
}

// Highlight on (1) or off (0) of one button.
void Highlight(ButtonRef b, int on) {
    if (IconButtonBar* bar = IconBarOf(b.group)) {
        IconBarHover(bar, on ? b.index : ICON_BAR_NONE);
    } else if (b.group == BUTTONS_FUNCTION_KEYS) {
        FunctionKeyButton& k = g_view.functionKeys[b.index];
        // State 2 marks a pressed function key, and hover leaves it alone.
        if (k.state != 2) k.state = on ? 1 : 0;
    } else if (DriveSideOf(b.group) >= 0) {
        DriveButton& d = g_view.driveBars[DriveSideOf(b.group)].buttons[b.index];
        // Only normal and highlighted swap, so any other drive state is kept under hover.
        if (on && d.state == DRIVE_NORMAL) d.state = DRIVE_HIGHLIGHTED;
        if (!on && d.state == DRIVE_HIGHLIGHTED) d.state = DRIVE_NORMAL;
    }
    InvalidateGroup(b.group);
}

void ShowHint(ButtonRef b) {
    switch (b.group) {
    case BUTTONS_TOOLBAR: {
        int command = g_view.toolbar.buttons[b.index].command;
        // Toolbar commands outside the hint table show no hint.
        if (command >= 0 && command < TOOLBAR_BUTTONS) ShowTitleLine(kToolbarHints[command], 0);
        break;
    }
    case BUTTONS_LEFT_PANEL:
    case BUTTONS_RIGHT_PANEL:
        ShowTitleLine(kPanelButtonHintFirst + IconBarOf(b.group)->buttons[b.index].command, 0);
        break;
    case BUTTONS_FUNCTION_KEYS: ShowTitleLine(kFunctionKeyLabelFirst + b.index, 0); break;
    // No button: the title message is cleared.
    case BUTTONS_NONE: ShowTitleMessage(L"", 0); break;
    default:
        // A drive button shows that drive's disk information in the title.
        FYXFYX_DrawDiskInfoText_FS(g_view.driveBars[DriveSideOf(b.group)].buttons[b.index].character,
                                   &g_input.title);
        break;
    }
}

// Bit n for each drive 'A' + n that the bar lists without a root directory.
DWORD NoRootDrives(const DriveBar* bar) {
    // For example, a bar listing 'C' with DRIVE_NO_ROOT_DIR sets bit 2 (0x4). Characters outside A
    // to Z are skipped.
    DWORD bits = 0;
    for (int i = 0; i < bar->count; i++) {
        wchar_t c = bar->buttons[i].character;
        if (c >= L'A' && c <= L'Z' && bar->buttons[i].driveType == DRIVE_NO_ROOT_DIR) bits |= 1u << (c - L'A');
    }
    return bits;
}

}  // namespace

void ChangeDrive(HWND window, int side, wchar_t character) {
    // The loop runs again only when the user picks Retry in the error box. Every other result
    // leaves after one pass. Each pass takes a fresh navigation context and applies it.
    for (;;) {
        NavContext context = InputNavContext();
        NavDriveResult r;
        NavChangeDrive(g_app.panels, side, character, NoRootDrives(&g_view.driveBars[side]), &context, &r);
        InputAfterNavigation(&context);
        switch (r.action) {
        case NAV_DRIVE_NETWORK:
        // Network and My Computer entries are handed to RequestShellRoot instead of being opened
        // here.
        case NAV_DRIVE_MY_COMPUTER: RequestShellRoot(window, side, character); break;
        case NAV_DRIVE_REQUEST_ERROR: ShowRequestError(window, NAV_REQUEST_ERROR_CODE, r.error); break;
        case NAV_DRIVE_ERROR_BOX: {
            wchar_t text[512];
            NavDriveErrorText(&r, LanguageLine(&g_app.language, NAV_LINE_NO_DISK), text, 512);
            if (MessageBoxW(window, text, LanguageLine(&g_app.language, NAV_LINE_CAPTION),
                            MB_ICONWARNING | MB_RETRYCANCEL) == IDRETRY)
                continue;
            break;
        }
        }
        break;
    }
    ViewMarkDrives();
    ViewInvalidateDriveBands();
    ViewInvalidatePanel(side);
    ViewInvalidateCommandBand();
}

namespace {

// command is the button's command number, not its position on the toolbar. Unknown numbers do
// nothing.
void ToolbarAction(HWND window, int command) {
    switch (command) {
    case 0: CommandRefreshAll(window); break;
    case 1: CommandTargetEqualsSource(window); break;
    case 2: CommandSourceEqualsTarget(window, 0); break;
    case 3: CommandSwapPanels(window); break;
    case 4: SelectionCommand(window, IDM_SELECT_ALL); break;
    case 5: SelectionCommand(window, IDM_UNSELECT_ALL); break;
    case 6: CommandEditNewFile(window); break;
    case 7: CommandShowProperties(window); break;
    case 8: RequestPack(window); break;
    case 9: RequestUnpack(window); break;
    }
}

void PanelButtonAction(HWND window, int side, int command, POINT p) {
    Panel* panel = g_app.panels[side];
    if (!panel) return;
    switch (command) {
    // The three menu commands return before the repaint at the end.
    case 0: OpenFavoritesMenu(window, side); return;
    case 1: OpenParentsMenu(window, side); return;
    case 2: OpenVisitedMenu(window, side); return;
    case 3: {
        NavContext context = InputNavContext();
        DWORD error = 0;
        int r = NavGoToRoot(panel, &context, &error);
        InputAfterNavigation(&context);
        // NavGoToRoot returns 2 when the root must be requested as a browsed location, and 3 when
        // it failed with error.
        if (r == 2) RequestBrowsedRoot(window, side);
        if (r == 3) ShowRequestError(window, NAV_REQUEST_ERROR_CODE, error);
        break;
    }
    case 4:
        // File-system panels go up directly. Other panel modes ask for the parent through a
        // request.
        if (panel->settings.panelMode == PANEL_FILESYSTEM)
            NavGoUp(panel, ViewVisibleRows(side));
        else
            RequestGoUpBrowsed(window, side);
        // The repeat-parent button appears under the pointer, so further clicks at the same spot
        // keep going up.
        ShowRepeatParent(window, side, p);
        break;
    }
    ViewMarkDrives();
    ViewInvalidatePanel(side);
    ViewInvalidateCommandBand();
}

}  // namespace

ButtonRef ButtonAtPoint(POINT p) {
    // The first hit wins, in this order: toolbar, then for each side its panel buttons and drive
    // bar, then function keys.
    int i = IconBarHitTest(&g_view.toolbar, p);
    if (i != ICON_BAR_NONE) return ButtonRef{BUTTONS_TOOLBAR, i};
    for (int side = 0; side < 2; side++) {
        i = IconBarHitTest(&g_view.panelButtons[side], p);
        if (i != ICON_BAR_NONE) return ButtonRef{side ? BUTTONS_RIGHT_PANEL : BUTTONS_LEFT_PANEL, i};
        const DriveBar* bar = &g_view.driveBars[side];
        if (DriveBarHitPoint(bar, p) >= 0) {
            i = DriveBarHitX(bar, p.x);
            // A drive index is accepted only when it is below the bar's listed count.
            if (i != DRIVE_BAR_NONE && i < bar->count)
                return ButtonRef{side ? BUTTONS_RIGHT_DRIVES : BUTTONS_LEFT_DRIVES, i};
        }
    }
    for (i = 0; i < FUNCTION_KEYS; i++)
        if (PtInRect(&g_view.functionKeys[i].rect, p)) return ButtonRef{BUTTONS_FUNCTION_KEYS, i};
    return ButtonRef{BUTTONS_NONE, 0};
}

int HoverButton(HWND window, ButtonRef b) {
    // Returns 0 with no repaint when the button under the pointer is unchanged.
    if (Same(b, g_input.hover)) return 0;
    if (g_input.hover.group != BUTTONS_NONE) Highlight(g_input.hover, 0);
    g_input.hover = b;
    if (b.group != BUTTONS_NONE) {
        Highlight(b, 1);
        // Leave tracking is requested at most once until OnMouseLeave clears the flag.
        // trackingLeave records whether TrackMouseEvent succeeded.
        if (!g_input.trackingLeave) {
            TRACKMOUSEEVENT t = {sizeof(t), TME_LEAVE, window, 0};
            g_input.trackingLeave = TrackMouseEvent(&t) ? 1 : 0;
        }
    }
    // Runs for BUTTONS_NONE too, which clears the title.
    ShowHint(b);
    return 1;
}

void PressPaintedButton(HWND window, ButtonRef b) {
    g_input.pressed = b;
    if (b.group == BUTTONS_FUNCTION_KEYS) g_view.functionKeys[b.index].state = 2;
    // Pressed icon buttons take ICON_RAISED, and pressed function keys take state 2.
    if (IconButtonBar* bar = IconBarOf(b.group)) bar->buttons[b.index].state = ICON_RAISED;
    InvalidateGroup(b.group);
    // Capturing the mouse lets the release be seen even outside the button or window.
    SetCapture(window);
    g_input.capture = CAPTURE_BUTTON;
}

void ActOnButton(HWND window, ButtonRef b, POINT p) {
    switch (b.group) {
    case BUTTONS_TOOLBAR: ToolbarAction(window, g_view.toolbar.buttons[b.index].command); break;
    case BUTTONS_LEFT_PANEL:
    case BUTTONS_RIGHT_PANEL:
        PanelButtonAction(window, b.group == BUTTONS_RIGHT_PANEL, IconBarOf(b.group)->buttons[b.index].command, p);
        break;
    // Function key button i is handled as key VK_F2 + i, so button 0 acts as F2.
    case BUTTONS_FUNCTION_KEYS: OnKeyDown(window, VK_F2 + b.index, 0); break;
    case BUTTONS_LEFT_DRIVES:
    case BUTTONS_RIGHT_DRIVES: {
        int side = DriveSideOf(b.group);
        ChangeDrive(window, side, g_view.driveBars[side].buttons[b.index].character);
        break;
    }
    }
}

// Ends a press: the pressed look goes, and the button acts when the
// release is over the same button.
void ReleasePaintedButton(HWND window, POINT p) {
    ButtonRef b = g_input.pressed;
    g_input.pressed = ButtonRef{BUTTONS_NONE, 0};
    // capture is cleared before ReleaseCapture, so the WM_CAPTURECHANGED it sends sees no owner.
    g_input.capture = CAPTURE_NONE;
    ReleaseCapture();
    if (b.group == BUTTONS_FUNCTION_KEYS) g_view.functionKeys[b.index].state = 0;
    if (IconButtonBar* bar = IconBarOf(b.group)) bar->buttons[b.index].state = ICON_NORMAL;
    InvalidateGroup(b.group);
    // hover is reset so HoverButton highlights the button again even when it is the one just
    // released; otherwise Same would return early.
    g_input.hover = ButtonRef{BUTTONS_NONE, 0};
    ButtonRef under = ButtonAtPoint(p);
    HoverButton(window, under);
    if (b.group != BUTTONS_NONE && Same(b, under)) ActOnButton(window, b, p);
}

void ShowRepeatParent(HWND window, int side, POINT p) {
    HWND button = GetDlgItem(window, ID_REPEAT_PARENT);
    if (!button) return;
    int half = kRepeatParentSize / 2;
    g_input.repeatParentSide = side;
    // The button is centred on the click. For p at (100,50) the square is (90,40) to (110,60), and
    // the same rectangle is the area OnMouseMove checks.
    SetRect(&g_input.repeatParentArea, p.x - half, p.y - half, p.x + half, p.y + half);
    SetWindowPos(button, HWND_TOP, p.x - half, p.y - half, kRepeatParentSize, kRepeatParentSize,
                 SWP_SHOWWINDOW | SWP_NOACTIVATE);
}

void HideRepeatParent(HWND window) {
    HWND button = GetDlgItem(window, ID_REPEAT_PARENT);
    g_input.repeatParentSide = -1;
    // The button is hidden off the client area, and the keyboard focus returns to the main window.
    if (button) SetWindowPos(button, NULL, -100, -100, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_HIDEWINDOW);
    SetFocus(window);
}

int DrawRepeatParent(const DRAWITEMSTRUCT* item) {
    // Other owner-drawn items get 0, so WM_DRAWITEM goes on to the drive menu.
    if (item->CtlType != ODT_BUTTON || item->CtlID != ID_REPEAT_PARENT) return 0;
    RECT r = item->rcItem;
    UINT edge = (item->itemState & ODS_SELECTED) ? EDGE_SUNKEN : EDGE_RAISED;
    FillRect(item->hDC, &r, GetSysColorBrush(COLOR_BTNFACE));
    DrawEdge(item->hDC, &r, edge, BF_RECT);
    HICON icon = g_app.panelButtonIcons[4];
    if (icon)
        DrawIconEx(item->hDC, (r.left + r.right - 16) / 2, (r.top + r.bottom - 16) / 2, icon, 16, 16, 0, NULL,
                   DI_NORMAL);
    return 1;
}
