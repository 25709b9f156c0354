// The drawn parts of the main window over its life: made with the window,
// renewed when settings, system colours or the panel font change.
#include <string.h>

#include "fileops.h"
#include "paint_colors.h"
#include "paint_icons.h"
#include "view.h"

// The one view state every function below works on; ViewCreate fills it, the Take and Changed
// functions renew parts of it, and ViewDestroy empties it.
FyxView g_view;

namespace {

// Toolbar groups: refresh | panel directories | selection | files and archives.
const int kToolbarGroupStarts[] = {1, 4, 6};

// True only for the indexes listed in kToolbarGroupStarts; for example 4 gives true and 5 gives
// false.
bool StartsToolbarGroup(int index) {
    for (int start : kToolbarGroupStarts)
        if (start == index) return true;
    return false;
}

// The toolbar gets one button per toolbar icon, with the group flag from StartsToolbarGroup. Each
// panel side gets its own bar with the same panel icons, created at 0,0 and passed its side.
void SetUpButtonBars() {
    IconBarInit(&g_view.toolbar, 4, 2);
    for (int i = 0; i < TOOLBAR_BUTTONS; ++i)
        IconBarAdd(&g_view.toolbar, g_app.toolbarIcons[i], i, 0, StartsToolbarGroup(i));
    for (int side = 0; side < 2; ++side) {
        IconBarInit(&g_view.panelButtons[side], 0, 0);  // placed by the arrangement
        for (int i = 0; i < PANEL_BUTTONS; ++i)
            IconBarAdd(&g_view.panelButtons[side], g_app.panelButtonIcons[i], i, side, 0);
    }
}

void SetFunctionKeyCaptions() {
    for (int i = 0; i < FUNCTION_KEYS; ++i) {
        FunctionKeyButton* key = &g_view.functionKeys[i];
        key->icon = g_app.functionKeyIcons[i];
        // The copy is limited to 63 characters. wcsncpy leaves no terminator when the line is
        // longer, so the next line always ends the caption at index 63.
        wcsncpy(key->caption, LanguageLine(&g_app.language, 8 + i), 63);
        key->caption[63] = 0;
    }
}

// Widths of the titles and fixed texts, measured with the panel font.
void MeasureColumnBasis() {
    const wchar_t* titles[COLUMN_COUNT];
    for (int i = 0; i < COLUMN_COUNT; ++i) titles[i] = LanguageLine(&g_app.language, i);
    PanelColumnBasis basis;
    // Measuring uses the list surface's DC, which holds the panel font. Every caller calls this
    // only while surfacesReady is set.
    PaintMeasureColumnBasis(g_view.surfaces.list.dc, titles, LanguageLine(&g_app.language, 302), &basis);
    PaintSetColumnBasis(&basis);
}

void LoadColors(ColorProfile* profile) {
    PaintLoadColorProfile(g_app.config.ColorProfileFile, g_app.programFolder, profile);
}

// Timer ids are 9 + side, so 9 is for the left side and 10 for the right. The old timer is killed
// first, so a restart after a settings change never leaves a timer running with the old period.
void StartPictures(HWND window) {
    const ConfigRecord& c = g_app.config;
    const uint32_t modes[2] = {c.LeftPictureMode, c.RightPictureMode};
    const wchar_t* files[2] = {c.LeftPictureFile, c.RightPictureFile};
    const uint32_t periods[2] = {c.LeftPicturePeriod, c.RightPicturePeriod};
    for (int side = 0; side < 2; ++side) {
        KillTimer(window, 9 + side);
        PaintStartPicture(&g_view.pictures[side], &g_view.surfaces, side, (int)modes[side], files[side],
                          g_view.colors.background);
        // A timer starts only in every-file mode, with a nonzero period and more than one picture
        // file. The period is counted in minutes: 5 gives 5 * 60000 = 300000 ms.
        if (modes[side] == PICTURE_EVERY_FILE && periods[side] > 0 && g_view.pictures[side].files.size() > 1)
            SetTimer(window, 9 + side, periods[side] * 60000u, NULL);
    }
}

void LayOutPanelColumns() {
    // Panel slots may be empty, and empty ones are skipped.
    for (Panel* panel : g_app.panels)
        if (panel) PaintPanelColumnLayout(panel);
}

void CreateCommandLineFont() {
    LOGFONTW font = {};
    font.lfHeight = -11;
    font.lfWeight = 400;
    font.lfCharSet = 238;
    font.lfOutPrecision = 3;
    font.lfClipPrecision = 2;
    font.lfQuality = 1;
    font.lfPitchAndFamily = 0x22;
    wcscpy(font.lfFaceName, L"Microsoft Sans Serif");
    // The created font handle is kept in g_view so ViewDestroy can delete it. FALSE lets the edit
    // take the font without redrawing at once.
    g_view.commandLineFont = CreateFontIndirectW(&font);
    SendMessageW(g_view.commandEdit, WM_SETFONT, (WPARAM)g_view.commandLineFont, FALSE);
}

void CreateTitleSurface() {
    PaintSurface& t = g_view.titleRow;
    HDC screen = GetDC(NULL);
    t.dc = CreateCompatibleDC(screen);
    // The bitmap is as wide as the screen and TITLE_SURFACE_HEIGHT tall, so it covers the title
    // row at any window width.
    t.bitmap = CreateCompatibleBitmap(screen, GetSystemMetrics(SM_CXSCREEN), TITLE_SURFACE_HEIGHT);
    ReleaseDC(NULL, screen);
    if (t.dc && t.bitmap) {
        // The DC's own bitmap is kept in oldBitmap so ReleaseTitleSurface can select it back
        // before deleting ours.
        t.oldBitmap = SelectObject(t.dc, t.bitmap);
        return;
    }
    // On failure, whichever of the two objects was made is freed, and the surface is zeroed so
    // ReleaseTitleSurface finds no dc and does nothing.
    if (t.bitmap) DeleteObject(t.bitmap);
    if (t.dc) DeleteDC(t.dc);
    t = PaintSurface{};
    // No titles, no panels: the window paints its plain face.
    PaintReleaseSurfaces(&g_view.surfaces);
    // Clearing this flag makes every later painting step skip the surfaces, the same as when
    // PaintCreateSurfaces fails.
    g_view.surfacesReady = 0;
}

void ReleaseTitleSurface() {
    PaintSurface& t = g_view.titleRow;
    // With no dc there is nothing to free. This covers a failed creation and a second call.
    if (!t.dc) return;
    // GDI does not delete a bitmap while it is selected into a DC, so the original bitmap goes
    // back in first.
    SelectObject(t.dc, t.oldBitmap);
    DeleteObject(t.bitmap);
    DeleteDC(t.dc);
    t = PaintSurface{};
}

}  // namespace

// The order matters here. System colours and the profile come first, because the surfaces are
// created with the colours. Measuring and the title surface need surfaces that were created.
// Pictures come last because they use the surfaces and colours.background.
void ViewCreate(HWND window) {
    g_view.verticalBars[0] = GetDlgItem(window, ID_LEFT_VERTICAL_BAR);
    g_view.verticalBars[1] = GetDlgItem(window, ID_RIGHT_VERTICAL_BAR);
    g_view.horizontalBars[0] = GetDlgItem(window, ID_LEFT_HORIZONTAL_BAR);
    g_view.horizontalBars[1] = GetDlgItem(window, ID_RIGHT_HORIZONTAL_BAR);
    g_view.commandEdit = GetDlgItem(window, ID_COMMAND_EDIT);
    g_view.repeatParentButton = GetDlgItem(window, ID_REPEAT_PARENT);
    g_view.iconWindows[0] = FindWindowExW(window, NULL, L"lwid", NULL);
    g_view.iconWindows[1] = FindWindowExW(window, NULL, L"rwid", NULL);
    for (int side = 0; side < 2; ++side) {
        PanelPaintState* state = PaintStateOf(side);
        state->verticalBar = g_view.verticalBars[side];
        state->horizontalBar = g_view.horizontalBars[side];
        state->hotTitle = PANEL_TITLE_NONE;
        // Panels created before the view get the painter's column layout as their callback.
        if (g_app.panels[side]) g_app.panels[side]->columnLayout = PaintPanelColumnLayout;
    }

    LayoutReadSystemColors(&g_view.system);
    LoadColors(&g_view.profile);
    g_view.colors = PaintColorsFromProfile(&g_view.profile, g_view.system.window);
    LOGFONTW font;
    LoadPanelFontFile(&font);
    // PaintCreateSurfaces returns 0 on success. Any other result leaves surfacesReady at 0.
    g_view.surfacesReady = PaintCreateSurfaces(&g_view.surfaces, &font, &g_view.colors, 0, 0) == 0;
    if (g_view.surfacesReady) {
        MeasureColumnBasis();
        CreateTitleSurface();
    }

    g_view.sortAscending =
        (HICON)LoadImageW(g_app.instance, MAKEINTRESOURCEW(IDI_SORT_ASCENDING), IMAGE_ICON, 16, 16, 0);
    g_view.sortDescending =
        (HICON)LoadImageW(g_app.instance, MAKEINTRESOURCEW(IDI_SORT_DESCENDING), IMAGE_ICON, 16, 16, 0);
    DriveBarSetGenericIcon(DriveBarLoadGenericIcon(g_app.instance));
    DriveBarInit(&g_view.driveBars[0], 0, DRIVE_BAR_FILLS, NULL, window);
    DriveBarInit(&g_view.driveBars[1], 1, DRIVE_BAR_FILLS + 1, &g_view.driveBars[0], window);
    // Fills both drive bars and then marks each panel's current drive.
    ViewRebuildDriveBars();
    SetUpButtonBars();
    SetFunctionKeyCaptions();
    SplitterReset(&g_view.splitter);
    CreateCommandLineFont();
    if (g_view.surfacesReady) StartPictures(window);
}

// Safe to call more than once. Every handle is reset after it is freed, and the title surface is
// freed on its own because its creation can fail while the panel surfaces stood.
void ViewDestroy() {
    for (DriveBar& bar : g_view.driveBars) DriveBarDestroyIcons(&bar);
    if (g_view.surfacesReady) PaintReleaseSurfaces(&g_view.surfaces);
    g_view.surfacesReady = 0;
    ReleaseTitleSurface();
    ViewReleaseBackBuffer();
    // Each sort icon is destroyed only if it was loaded, and then nulled.
    for (HICON* icon : {&g_view.sortAscending, &g_view.sortDescending}) {
        if (*icon) DestroyIcon(*icon);
        *icon = NULL;
    }
    if (g_view.commandLineFont) DeleteObject(g_view.commandLineFont);
    g_view.commandLineFont = NULL;
    // Shutdown: the window and its menu go right after.
    if (g_view.menuBrush) DeleteObject(g_view.menuBrush);
    g_view.menuBrush = NULL;
    // Resetting each picture drops its loaded state. The timers belong to the window.
    for (PanelPicture& picture : g_view.pictures) picture = PanelPicture{};
}

// Colours are recomputed and applied only when PaintTakeColorProfile reports that the new profile
// differs. Pictures, captions, column widths and the command line are renewed in any case.
void ViewTakeSettings(HWND window) {
    ColorProfile fresh;
    LoadColors(&fresh);
    if (PaintTakeColorProfile(&g_view.profile, &fresh)) {
        g_view.colors = PaintColorsFromProfile(&g_view.profile, g_view.system.window);
        if (g_view.surfacesReady) PaintApplyColors(&g_view.surfaces, &g_view.colors);
    }
    if (g_view.surfacesReady) StartPictures(window);
    SetFunctionKeyCaptions();
    if (g_view.surfacesReady) MeasureColumnBasis();
    LayOutPanelColumns();
    ViewPlaceCommandLine(window);
}

void ViewSystemColorsChanged(HWND window) {
    LayoutReadSystemColors(&g_view.system);
    // System colours feed the view colours even when the profile is unchanged, so the colours are
    // always recomputed here.
    g_view.colors = PaintColorsFromProfile(&g_view.profile, g_view.system.window);
    if (g_view.surfacesReady) PaintApplyColors(&g_view.surfaces, &g_view.colors);

    // The menu background follows the 3D face colour.
    HBRUSH fresh = CreateSolidBrush(g_view.system.face);
    MENUINFO info = {sizeof(info), MIM_BACKGROUND};
    info.hbrBack = fresh;
    // The new brush replaces the old one only after the menu accepts it. Otherwise the new brush
    // is deleted and the old one stays in use.
    if (GetMenu(window) && SetMenuInfo(GetMenu(window), &info)) {
        if (g_view.menuBrush) DeleteObject(g_view.menuBrush);
        g_view.menuBrush = fresh;
        DrawMenuBar(window);
    } else {
        DeleteObject(fresh);
    }
    InvalidateRect(window, NULL, FALSE);
}

void ViewRebuildDriveBars() {
    DriveBarFill(&g_view.driveBars[0]);
    DriveBarFill(&g_view.driveBars[1]);
    ViewMarkDrives();
}

void ViewMarkDrives() {
    for (int side = 0; side < 2; ++side) {
        const Panel* panel = g_app.panels[side];
        if (!panel) continue;
        // Shell panels are marked by their parsing path, and all other panels by currentPath.
        if (panel->settings.panelMode == PANEL_SHELL)
            DriveBarMarkPath(&g_view.driveBars[side], panel->shellParsingPath);
        else
            DriveBarMarkPath(&g_view.driveBars[side], panel->currentPath);
    }
}

// Returns 1 when there are no surfaces or when PaintChoosePanelFont returns nonzero, and 0 once
// the new font has been applied and the window invalidated.
int ViewChoosePanelFont(HWND window) {
    if (!g_view.surfacesReady) return 1;
    if (PaintChoosePanelFont(window, &g_view.surfaces, &g_view.colors) != 0) return 1;
    MeasureColumnBasis();
    // Entries are measured while reading: read again so the columns follow the font.
    for (Panel* panel : g_app.panels)
        if (panel) PanelRefresh(panel);
    // Columns are laid out after the refresh, so the widths come from entries measured with the
    // new font.
    LayOutPanelColumns();
    InvalidateRect(window, NULL, FALSE);
    return 0;
}

void ViewNextPicture(HWND window, int side) {
    if (!g_view.surfacesReady) return;
    // The window repaints only when PaintNextPicture returns 0.
    if (PaintNextPicture(&g_view.pictures[side], &g_view.surfaces, side, g_view.colors.background) == 0)
        InvalidateRect(window, NULL, FALSE);
}
