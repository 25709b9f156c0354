// The window's side of archive panels: opening an archive with Enter, its
// folders, going up and to its root, and the warning when one cannot be read.
#include "browse.h"

#include "panel_archive.h"

// After the panel went back beside the archive.
static void ArchiveWarning(HWND window, int outcome) {
    if (outcome != ARCHIVE_FAILED) return;
    MessageBoxW(window, LanguageLine(&g_app.language, NAV_LINE_ARCHIVE_ERROR),
                LanguageLine(&g_app.language, NAV_LINE_CAPTION), MB_OK | MB_ICONWARNING);
}

static void Repaint(int side) {
    ViewMarkDrives();
    ViewInvalidatePanel(side);
    ViewInvalidateCommandBand();
}

void RequestOpenArchive(HWND window, int side, const wchar_t* path) {
    Panel* panel = g_app.panels[side];
    if (!panel) return;
    int outcome = ArchiveOpen(panel, path, ViewVisibleRows(side));
    Repaint(side);
    if (outcome == ARCHIVE_NOT_ARCHIVE) {
        DWORD error = NavRunThroughShell(path, panel->currentPath);
        if (error) ShowRequestError(window, NAV_REQUEST_ERROR_CODE, error);
    }
    ArchiveWarning(window, outcome);
}

void BrowseArchiveFolder(HWND window, int side, const wchar_t* name) {
    int outcome = ArchiveEnterFolder(g_app.panels[side], name, ViewVisibleRows(side));
    Repaint(side);
    ArchiveWarning(window, outcome);
}

void BrowseArchiveUp(HWND window, int side) {
    int outcome = ArchiveGoUp(g_app.panels[side], ViewVisibleRows(side));
    Repaint(side);
    ArchiveWarning(window, outcome);
}

void BrowseArchiveRoot(HWND window, int side) {
    NavContext context = InputNavContext();
    DWORD error = 0;
    int outcome = ArchiveGoToRoot(g_app.panels[side], ViewVisibleRows(side), &context, &error);
    InputAfterNavigation(&context);
    Repaint(side);
    ArchiveWarning(window, outcome);
    if (error) ShowRequestError(window, NAV_REQUEST_ERROR_CODE, error);
}

uint64_t BrowseArchiveFolderSize(Panel* panel, const PanelEntry* entry) { return ArchiveFolderSize(panel, entry); }
