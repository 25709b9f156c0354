// The main window procedure: each message goes to a small handler.
#include <string.h>
#include <wchar.h>

#include "edited_settings.h"
#include "fileops.h"
#include "input.h"
#include "entry_icons_window.h"
#include "paintkit.h"
#include "popup_menus.h"
#include "view.h"
#include "window_logic.h"

namespace {

// Runs once from WM_CREATE, before InputInit. The main window handle and its device context are
// stored before the child windows and view are built. The panels are read before ViewMarkDrives
// marks the drive bars.
void OnCreate(HWND window) {
    g_app.mainWindow = window;
    g_app.windowDc = GetDC(window);
    InitGuiLib();
    LoadButtonIcons(g_app.instance);
    CreateChildWindows(window);
    LoadFavoritesFile();
    ViewCreate(window);
    CommandLineAttach(g_view.commandEdit);
    EntryIconsWindowStart(window);
    ReadPanels();
    ViewMarkDrives();

    // A fresh request block names this window; tools started from now on
    // report to it.
    ZeroMemory(&g_app.request, sizeof(g_app.request));
    // The block was zeroed just above, so every field except mainWindow starts at zero when
    // FYXPLG_SavePluginParams receives it.
    g_app.request.mainWindow = PluginWindowValue(window);
    FYXPLG_SavePluginParams(g_app.request);
    FYXPLG_PutFYXWindowHandle(window);

    // The 32 is the capacity given for listNameBase. The counter restarts at zero each time the
    // window is created.
    BuildListNameBase(window, g_app.listNameBase, 32);
    g_app.listCounter = 0;
}

// DecideSizeAction turns the tray mode and the WM_SIZE type into independent flags, so one resize
// may add or delete the tray icon, hide the window and re-lay out together. The icon is deleted
// only while trayIconShown says it is present.
void OnSize(HWND window, WPARAM sizeType) {
    SizeAction a = DecideSizeAction(g_app.trayMode, sizeType);
    if (a.addTrayIcon) AddTrayIcon(window);
    if (a.deleteTrayIcon && g_app.trayIconShown) DeleteTrayIcon(window);
    if (a.hideWindow) ShowWindow(window, SW_HIDE);
    if (a.repaint) {
        ViewArrange(window);
        InvalidateRect(window, NULL, FALSE);
    }
}

// Shared by a left click on the tray icon and by WM_RESTORE_WINDOW with wParam 1.
void Restore(HWND window) {
    ShowWindow(window, SW_RESTORE);
    SetForegroundWindow(window);
}

// Only WA_ACTIVE starts a timer: WA_CLICKACTIVE and deactivation are ignored. The first activation
// arms TIMER_FIRST_ACTIVATION once, and later ones arm TIMER_REACTIVATED. Both fire after 50 ms
// and are handled in OnTimer.
void OnActivate(HWND window, WPARAM wParam) {
    if (LOWORD(wParam) != WA_ACTIVE) return;
    if (!g_app.activatedOnce) {
        g_app.activatedOnce = true;
        SetTimer(window, TIMER_FIRST_ACTIVATION, 50, NULL);
    } else {
        SetTimer(window, TIMER_REACTIVATED, 50, NULL);
    }
}

void OnSettingsChanged(HWND window) {
    // The lines are read again only when the language differs from the one in
    // use now (a copy taken when the options program started goes stale after
    // its first OK, or is missing when it was started alone).
    wchar_t keptLanguage[PREFS_TEXT_CAPACITY];
    // The old name must be copied before TakeEditedSettings overwrites config.LanguageFile, so
    // LanguageTakeSettings can compare the kept name with the new one.
    wcscpy(keptLanguage, g_app.config.LanguageFile);
    // Only what the options pages edit: the panels' views, folders, split and
    // the window position live here unsaved and stay as they are.
    ConfigRecord saved;
    PREFS_LoadAllExtConfiguration(&saved);
    TakeEditedSettings(&g_app.config, &saved);
    LanguageTakeSettings(&g_app.language, window, g_app.programFolder, keptLanguage, g_app.config.LanguageFile,
                         260);
    // Panels take the new listing options before the file-system panels are refreshed, so the
    // re-read lists use them.
    ApplyListingOptionsToPanels();
    RefreshFileSystemPanels();
    ViewTakeSettings(window);
    EntryIconsTakeSettings();
    ViewMarkDrives();
    InvalidateRect(window, NULL, FALSE);
}

// The casts to short keep negative coordinates signed. For example, a LOWORD of 0xFFF6 becomes
// -10, as happens left of the client area under capture. The same split is used for the screen
// coordinates of WM_MOUSEWHEEL.
POINT PointOf(LPARAM lParam) {
    POINT p = {(short)LOWORD(lParam), (short)HIWORD(lParam)};
    return p;
}

}  // namespace

LRESULT CALLBACK MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT passed = 0;
    // While a context menu is open it sees every message first. When ContextMenuMessage takes the
    // message, the value it stored in passed is the result.
    if (ContextMenuIsOpen() && ContextMenuMessage(message, wParam, lParam, &passed)) return passed;
    switch (message) {
    case WM_CREATE:
        OnCreate(window);
        // InputInit runs only after OnCreate has built the view and panels.
        InputInit(window);
        return 0;
    case WM_SIZE:
        OnSize(window, wParam);
        return 0;
    case WM_ACTIVATE:
        OnActivate(window, wParam);
        break;  // the default processing gives the window the keyboard focus
    case WM_TIMER:
        OnTimer(window, wParam);
        return 0;
    // Drives were added or removed: the drive bars are rebuilt, the panels re-read and the marks
    // redrawn. Returning TRUE grants device-change queries such as removal requests.
    case WM_DEVICECHANGE:
        ViewRebuildDriveBars();
        RefreshFileSystemPanels();
        ViewMarkDrives();
        InvalidateRect(window, NULL, FALSE);
        return TRUE;
    case WM_SYSCOLORCHANGE:
        ViewSystemColorsChanged(window);
        return 0;
    // Nothing is erased. ViewPaint draws the whole area, and every InvalidateRect here passes
    // FALSE.
    case WM_ERASEBKGND:
        return 0;
    case WM_PAINT:
        ViewPaint(window);
        return 0;
    case WM_COMMAND:
        OnCommand(window, wParam, lParam);
        return 0;
    case WM_INITMENUPOPUP:
        OnInitMenuPopup(window, (HMENU)wParam);
        return 0;
    case WM_DRAWITEM:
        // The repeat-parent button is tried first, then drive menu items. Anything neither claims
        // goes to DefWindowProcW.
        if (DrawRepeatParent((const DRAWITEMSTRUCT*)lParam)) return TRUE;
        if (DriveMenuDraw((const DRAWITEMSTRUCT*)lParam)) return TRUE;
        break;
    case WM_MEASUREITEM:
        if (DriveMenuMeasure(window, (MEASUREITEMSTRUCT*)lParam)) return TRUE;
        break;
    case WM_MENUCHAR:
        // lParam is the menu and LOWORD(wParam) is the typed character. DriveMenuChar writes the
        // result into passed.
        if (DriveMenuChar((HMENU)lParam, (wchar_t)LOWORD(wParam), &passed)) return passed;
        break;
    case WM_KEYDOWN:
        OnKeyDown(window, wParam, lParam);
        return 0;
    case WM_KEYUP:
        OnKeyUp(window, wParam);
        return 0;
    case WM_SYSKEYDOWN:
        if (OnSysKeyDown(window, wParam)) return 0;
        break;
    case WM_CHAR:
        // Characters are dropped because keys are handled from WM_KEYDOWN.
        return 0;
    case WM_SETCURSOR:
        // The sizing cursor is set only over the client area. Returning TRUE stops DefWindowProcW
        // from resetting it.
        if (LOWORD(lParam) == HTCLIENT && SetSplitterCursor()) return TRUE;
        break;
    case WM_MOUSEMOVE:
        OnMouseMove(window, wParam, PointOf(lParam));
        return 0;
    case WM_MOUSELEAVE:
        OnMouseLeave(window);
        return 0;
    case WM_LBUTTONDOWN:
        OnLeftButtonDown(window, PointOf(lParam));
        return 0;
    case WM_LBUTTONUP:
        OnLeftButtonUp(window, PointOf(lParam));
        return 0;
    case WM_LBUTTONDBLCLK:
        OnLeftDoubleClick(window, PointOf(lParam));
        return 0;
    case WM_RBUTTONDOWN:
        OnRightButtonDown(window, PointOf(lParam));
        return 0;
    case WM_RBUTTONUP:
        OnRightButtonUp(window, PointOf(lParam));
        return 0;
    case WM_MOUSEWHEEL:
        OnMouseWheel(window, GET_WHEEL_DELTA_WPARAM(wParam), PointOf(lParam));
        return 0;
    case WM_CAPTURECHANGED:
        // lParam is the window gaining capture. When that is this window, nothing has been lost.
        if ((HWND)lParam != window) OnCaptureChanged(window);
        return 0;
    case WM_DROPFILES:
        OnDropFiles(window, (HDROP)wParam);
        return 0;
    case WM_TOOL_FINISHED:
        // The tool's finish is acted on after TOOL_FINISHED_DELAY_MS through OnTimer, not while
        // this message is handled.
        SetTimer(window, TIMER_TOOL_FINISHED, TOOL_FINISHED_DELAY_MS, NULL);
        return 0;
    case WM_ANSWERED_WITH_ZERO:
        return 0;
    case WM_TRAY_NOTIFY:
        // For tray callbacks lParam carries the mouse message, so only a left button press
        // restores the window.
        if (lParam == WM_LBUTTONDOWN) Restore(window);
        return 0;
    case WM_SETTINGS_CHANGED:
        OnSettingsChanged(window);
        ApplyAllMenuChecks(window);
        return 0;
    case WM_RESTORE_WINDOW:
        if (wParam == 1) Restore(window);
        return 0;
    case WM_CLOSE:
        // When ConfirmClose refuses, the window stays, because DefWindowProcW is not reached.
        // ShutDown runs while the window still exists.
        if (ConfirmClose(window)) {
            ShutDown(window);
            DestroyWindow(window);
        }
        return 0;
    case WM_DESTROY:
        // PostQuitMessage ends the message loop after the drive menu images are released and the
        // entry icons window is stopped.
        DriveMenuReleaseImages();
        EntryIconsWindowStop();
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}
