// Into, through and out of an archive: opening it from its directory,
// entering and leaving its folders, its root, and the way back beside the
// archive file after a failure.
#include "panel_archive.h"

#include <shlwapi.h>
#include <string.h>
#include <wchar.h>

#include <string>

#include "fsk.h"
#include "list.h"
#include "panel_format.h"

// Copies at most PANEL_PATH_CHARS - 1 characters and always terminates, so `out` needs
// PANEL_PATH_CHARS. A null text gives an empty path.
static void CopyPath(wchar_t* out, const wchar_t* text) {
    size_t n = text ? wcsnlen(text, PANEL_PATH_CHARS - 1) : 0;
    if (n) memcpy(out, text, n * sizeof(wchar_t));
    out[n] = 0;
}

// Copies the date text of the entry under the cursor, or the blank date when the list is empty or
// the cursor is out of range. The last character is forced to 0, since the copied text need not
// end within the buffer.
static void CopyDate(wchar_t* out, const Panel* panel) {
    if (panel->total > 0 && panel->cursor >= 0 && panel->cursor < panel->total)
        memcpy(out, panel->view[panel->cursor]->dateText, PANEL_DATE_CHARS * sizeof(wchar_t));
    else
        PanelBlankDateText(out);
    out[PANEL_DATE_CHARS - 1] = 0;
}

// The depth counts every level, even past PANEL_BACK_DEPTH. Only levels below that keep their
// scroll and cursor, and ArchiveGoUp restores deeper ones without them.
static void PushBack(Panel* panel) {
    if (panel->backDepth < PANEL_BACK_DEPTH) {
        panel->backStack[panel->backDepth].scroll = panel->topRow;
        panel->backStack[panel->backDepth].cursor = panel->cursor;
    }
    panel->backDepth++;
}

// A directory change away from the archive ends its listing.
static void LeaveArchive(Panel* panel, int done) {
    // With `done` zero the library's listing is ended; otherwise only the panel's mode hooks are
    // removed.
    if (!done) g_archiveLibrary.exitList();
    else panel->modeHooks = NULL;
}

// Only the leave hook is set; the other two slots stay empty.
static const PanelModeHooks kArchiveHooks = {LeaveArchive, NULL, NULL};

// Does the same as ArchiveGoUp at the archive's root. The listing and hooks end first, then the
// path becomes the archive file and the back depth returns to its value on entering.
void ArchiveRecover(Panel* panel, int visibleRows) {
    g_archiveLibrary.exitList();
    panel->modeHooks = NULL;
    panel->settings.panelMode = PANEL_FILESYSTEM;
    CopyPath(panel->currentPath, panel->archivePath);
    panel->backDepth = panel->archiveEntryDepth;
    // Going up from the archive's path lands on the archive file.
    NavGoUp(panel, visibleRows);
}

// Reads the folder the current path names; on failure back beside the archive.
static int ReadOrRecover(Panel* panel, int visibleRows) {
    // Set before every read, so the read goes through ArchiveReadFolder.
    panel->archiveReader = ArchiveReadFolder;
    if (PanelReadAndPrepare(panel) == 0) return ARCHIVE_MOVED;
    MessageBeep(MB_ICONEXCLAMATION);
    ArchiveRecover(panel, visibleRows);
    return ARCHIVE_FAILED;
}

// Only the low byte of the support result decides. A path that would not fit is refused rather
// than cut by CopyPath.
int ArchiveOpen(Panel* panel, const wchar_t* path, int visibleRows) {
    if (!path || !(FYXLST_IsSupportedArchive(path) & 0xFF)) return ARCHIVE_NOT_ARCHIVE;
    if (wcslen(path) >= PANEL_PATH_CHARS) {
        MessageBeep(MB_ICONEXCLAMATION);
        return ARCHIVE_REFUSED;
    }
    panel->archiveType = FYXLST_GetArchiveType(path);
    // The archive file, still under the cursor, gives its date to the ".." line at the archive's
    // root.
    CopyDate(panel->archiveDates[0], panel);
    CopyPath(panel->archiveDir, panel->currentPath);
    CopyPath(panel->archivePath, path);
    CopyPath(panel->archiveName, FYX_FSK_GetLastPathString(path));
    CopyPath(panel->currentPath, path);
    panel->settings.panelMode = PANEL_ARCHIVE;
    panel->modeHooks = &kArchiveHooks;
    panel->atArchiveRoot = 1;
    PushBack(panel);
    // Leaving the archive resets backDepth to this value, and ArchiveGoUp never pops below it.
    panel->archiveEntryDepth = panel->backDepth;
    return ReadOrRecover(panel, visibleRows);
}

// Tries the remembered row first, then scans all rows. Returns -1 when the name is gone.
static int FindName(const Panel* panel, int hint, const wchar_t* name) {
    if (hint >= 0 && hint < panel->total && wcscmp(panel->view[hint]->name, name) == 0) return hint;
    for (int i = 0; i < panel->total; i++)
        if (wcscmp(panel->view[i]->name, name) == 0) return i;
    return -1;
}

int ArchiveEnterFolder(Panel* panel, const wchar_t* name, int visibleRows) {
    if (panel->settings.panelMode != PANEL_ARCHIVE || !name) return ARCHIVE_REFUSED;
    if (wcscmp(name, L"..") == 0) return ArchiveGoUp(panel, visibleRows);
    // For example "C:\a.zip\docs" (13 characters) plus "img" (3): 13 + 1 + 3 = 17 must stay below
    // PANEL_PATH_CHARS. Keeping depth below PANEL_PATH_CHARS / 2 keeps archiveDates[depth] in
    // range.
    size_t have = wcslen(panel->currentPath), add = wcslen(name);
    int depth = ArchiveFolderDepth(panel) + 1;
    // A folder whose path would not fit is not entered: a path is never cut.
    if (!ArchiveMemberNameIsSafe(name, add) || have + 1 + add >= PANEL_PATH_CHARS ||
        depth >= PANEL_PATH_CHARS / 2) {
        MessageBeep(MB_ICONEXCLAMATION);
        return ARCHIVE_REFUSED;
    }
    // The folder's own date, taken while the cursor is still on it, becomes its ".." date.
    CopyDate(panel->archiveDates[depth], panel);
    PushBack(panel);
    panel->currentPath[have] = L'\\';
    // The name is copied with its terminator, after the backslash has replaced the old one.
    memcpy(panel->currentPath + have + 1, name, (add + 1) * sizeof(wchar_t));
    return ReadOrRecover(panel, visibleRows);
}

int ArchiveGoUp(Panel* panel, int visibleRows) {
    if (panel->settings.panelMode != PANEL_ARCHIVE) return ARCHIVE_REFUSED;
    if (ArchiveFolderDepth(panel) == 0) {
        g_archiveLibrary.exitList();
        panel->modeHooks = NULL;
        panel->settings.panelMode = PANEL_FILESYSTEM;
        CopyPath(panel->currentPath, panel->archivePath);
        panel->backDepth = panel->archiveEntryDepth;
        NavGoUp(panel, visibleRows);
        return ARCHIVE_MOVED;
    }
    // A depth above 0 guarantees a backslash after the archive path. The cut-off name is kept so
    // the cursor can return to the folder just left.
    wchar_t* cut = wcsrchr(panel->currentPath, L'\\');
    wchar_t name[PANEL_PATH_CHARS];
    CopyPath(name, cut + 1);
    *cut = 0;
    // Read before ReadOrRecover, which resets backDepth on failure.
    int depth = panel->backDepth;
    int result = ReadOrRecover(panel, visibleRows);
    if (result != ARCHIVE_MOVED) return result;
    int hint = 0, scroll = -1;
    // Only levels pushed inside the archive are popped. The saved cursor is just a hint, checked
    // by name.
    if (depth > panel->archiveEntryDepth) {
        depth--;
        if (depth < PANEL_BACK_DEPTH) {
            hint = panel->backStack[depth].cursor;
            scroll = panel->backStack[depth].scroll;
        }
    }
    panel->backDepth = depth;
    int found = FindName(panel, hint, name);
    NavSetCursor(panel, found < 0 ? 0 : found);
    int rows = visibleRows < 1 ? 1 : visibleRows;
    if (scroll >= 0) {
        // For example, total 50 and rows 30 give maxTop 20, so a saved scroll of 25 becomes 20.
        // With no saved scroll, topRow -1 leaves placement to NavMakeRowVisible.
        int maxTop = panel->total > rows ? panel->total - rows : 0;
        panel->topRow = scroll > maxTop ? maxTop : scroll;
    } else {
        panel->topRow = -1;
    }
    NavMakeRowVisible(panel, panel->cursor, rows, NAV_ROW_CENTRED);
    return ARCHIVE_MOVED;
}

// *error is cleared first, so it holds 0 on every path except a failed directory change. At the
// root, for example, archiveDir "D:\work" leads to "D:\".
int ArchiveGoToRoot(Panel* panel, int visibleRows, NavContext* context, DWORD* error) {
    if (error) *error = 0;
    if (panel->settings.panelMode != PANEL_ARCHIVE) return ARCHIVE_REFUSED;
    if (ArchiveFolderDepth(panel) > 0) {
        CopyPath(panel->currentPath, panel->archivePath);
        panel->backDepth = panel->archiveEntryDepth;
        return ReadOrRecover(panel, visibleRows);
    }
    wchar_t root[PANEL_PATH_CHARS];
    CopyPath(root, panel->archiveDir);
    PathStripToRootW(root);
    DWORD failed = NavChangeDirectory(panel, root, context);
    if (error) *error = failed;
    return failed ? ARCHIVE_REFUSED : ARCHIVE_MOVED;
}

uint64_t ArchiveFolderSize(Panel* panel, const PanelEntry* entry) {
    // The other panel may have listed another archive since.
    if (g_archiveLibrary.browse(panel->archivePath) != 0) return ~0ull;
    std::wstring folder = ArchiveFolderInside(panel);
    if (!folder.empty()) folder += L'\\';
    folder += entry->name;
    folder += L'\\';
    return g_archiveLibrary.folderSize(folder.c_str());
}
