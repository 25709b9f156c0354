// Changing a panel's directory, refreshing it with its cursor, selection and
// computed sizes kept, recovering from a vanished directory, disk figures.
#include "panel.h"

#include <shlwapi.h>
#include <string.h>
#include <wchar.h>

#include <new>

#include "panel_format.h"

// Changes a panel's directory and refreshes it without losing the user's marks. PanelRefresh
// records disk figures and, through PanelRememberState, the selected or size-known entries and the
// cursor's index and name. It then sets keepCursor and reads the panel again: a shell panel in
// place, a file-system one through PanelChangeDirectory, which calls PanelRestoreState only when
// rememberedPath equals the new path. When the directory has gone, PanelRecover climbs towards the
// root or moves to fallbackPath. PanelUpdateDiskFigures caches drive type, serial, file system and
// space, and applies the drive type's icon option only on arrival at a different root.
static void CopyPath(wchar_t* out, const wchar_t* text) {
    size_t n = wcsnlen(text, PANEL_PATH_CHARS - 1);
    memcpy(out, text, n * sizeof(wchar_t));
    out[n] = 0;
}

// PathStripToRootW turns "C:\a\b" into "C:\", so two paths on one drive give equal roots.
static void RootOf(const wchar_t* path, wchar_t* root) {
    CopyPath(root, path);
    PathStripToRootW(root);
}

void PanelUpdateDiskFigures(Panel* panel) {
    // A shell panel has no drive path, so its figures stay as they were.
    if (panel->settings.panelMode == PANEL_SHELL) return;
    // One character wider than a copied path can be, so the trailing backslash and terminator
    // added below always fit.
    wchar_t root[PANEL_PATH_CHARS + 1];
    RootOf(panel->currentPath, root);
    size_t n = wcslen(root);
    // GetDriveTypeW and GetVolumeInformationW want the root with a trailing backslash, e.g.
    // "\\srv\share" becomes "\\srv\share\".
    if (n && root[n - 1] != L'\\') {
        root[n] = L'\\';
        root[n + 1] = 0;
    }
    panel->driveType = GetDriveTypeW(root);
    panel->volumeSerial = 0;
    panel->fileSystemName[0] = 0;
    DWORD serial = 0;
    // On failure the serial stays 0 and the file-system name is emptied, whatever the call left in
    // it.
    if (GetVolumeInformationW(root, NULL, 0, &serial, NULL, NULL, panel->fileSystemName,
                              PANEL_PATH_CHARS))
        panel->volumeSerial = serial;
    else
        panel->fileSystemName[0] = 0;
    panel->freeBytes = PanelDiskFreeBytes(panel->currentPath);
    panel->totalBytes = PanelDiskTotalBytes(panel->currentPath);
    // Clamped to 0 so free space above the total cannot turn into a huge or negative used figure.
    panel->usedBytes = panel->totalBytes >= panel->freeBytes ? panel->totalBytes - panel->freeBytes : 0;
    // Lets PanelChangeDirectory take the figures on a first visit even when the drive did not
    // change.
    panel->diskFiguresTaken = 1;

    // The icon option of the drive's type applies when the panel comes to a
    // drive; a refresh on the same drive keeps what the user chose (Shift+2).
    if (_wcsicmp(root, panel->iconRuleRoot) == 0) return;
    wcsncpy(panel->iconRuleRoot, root, PANEL_PATH_CHARS - 1);
    panel->iconRuleRoot[PANEL_PATH_CHARS - 1] = 0;
    // -1 leaves windowMode alone for drive types without an option; an option of 1 sets the icon
    // flag, 0 clears it.
    int load = -1;
    switch (panel->driveType) {
    case DRIVE_REMOVABLE: load = panel->options.removableIcons; break;
    case DRIVE_FIXED: load = panel->options.fixedIcons; break;
    case DRIVE_REMOTE: load = panel->options.networkIcons; break;
    case DRIVE_CDROM: load = panel->options.cdromIcons; break;
    default: break;
    }
    if (load == 1) panel->settings.windowMode |= WM_LOAD_ICONS;
    else if (load == 0) panel->settings.windowMode &= ~WM_LOAD_ICONS;
}

void PanelRememberState(Panel* panel) {
    // Counting first lets remembered grow once and the map reserve every slot before any entry is
    // copied.
    int count = 0;
    for (int i = 0; i < panel->total; i++)
        if (panel->view[i]->flags & (EF_SELECTED | EF_SIZE_KNOWN)) count++;
    // The map is cleared before the resize because its keys are views into remembered's name
    // buffers, which a resize may move.
    panel->rememberedByName.clear();
    panel->rememberedCount = 0;
    try {
        if ((size_t)count > panel->remembered.size()) panel->remembered.resize(count);
        panel->rememberedByName.reserve(count);
        for (int i = 0; i < panel->total; i++) {
            const PanelEntry* e = panel->view[i];
            if (!(e->flags & (EF_SELECTED | EF_SIZE_KNOWN))) continue;
            RememberedEntry& r = panel->remembered[panel->rememberedCount];
            r.flags = e->flags;
            CopyPath(r.name, e->name);
            r.size = e->size;
            // rememberedCount marks the valid prefix of remembered, which is only grown and never
            // shrunk here.
            panel->rememberedByName.emplace(std::wstring_view(r.name), panel->rememberedCount);
            panel->rememberedCount++;
        }
    } catch (const std::bad_alloc&) {
        // What could not be remembered is simply not restored.
    }
    // Ties the snapshot to this directory; a later change elsewhere does not restore it.
    CopyPath(panel->rememberedPath, panel->currentPath);
    panel->savedScroll = panel->topRow;
    panel->savedCursor = panel->cursor;
    // A requested cursor name wins over the entry under the cursor, so a refresh can land on a
    // chosen entry.
    if (panel->cursorNameRequest)
        CopyPath(panel->cursorName, panel->requestedCursorName);
    else if (panel->total > 0)
        CopyPath(panel->cursorName, panel->view[panel->cursor]->name);
    else
        panel->cursorName[0] = 0;
}

static int FirstWithName(const Panel* panel, const wchar_t* name) {
    for (int i = 0; i < panel->total; i++)
        if (wcscmp(panel->view[i]->name, name) == 0) return i;
    return -1;
}

// Tries the saved index if the same name is still there, then the first entry with that name, else
// the saved index clamped to the list. Example: saved 7, five entries, name gone, so the cursor
// goes to 4.
static void PlaceCursor(Panel* panel) {
    int saved = panel->savedCursor;
    if (panel->total == 0) {
        panel->cursor = 0;
        return;
    }
    if (saved >= 0 && saved < panel->total && wcscmp(panel->view[saved]->name, panel->cursorName) == 0) {
        panel->cursor = saved;
        return;
    }
    int found = FirstWithName(panel, panel->cursorName);
    if (found >= 0) panel->cursor = found;
    else panel->cursor = saved < 0 ? 0 : saved >= panel->total ? panel->total - 1 : saved;
}

void PanelRestoreState(Panel* panel) {
    // The cursor is placed even when no entries were remembered.
    PlaceCursor(panel);
    if (panel->rememberedCount == 0) return;
    std::unordered_map<std::wstring_view, int> positions;
    try {
        // A name-to-index map of the new view makes each lookup constant time; if it cannot be
        // built, the marks are dropped but the cursor stays placed.
        positions.reserve(panel->total);
        for (int i = 0; i < panel->total; i++)
            positions.emplace(std::wstring_view(panel->view[i]->name), i);
    } catch (const std::bad_alloc&) {
        return;
    }
    int widened = 0;
    for (int k = 0; k < panel->rememberedCount; k++) {
        const RememberedEntry& r = panel->remembered[k];
        auto it = positions.find(std::wstring_view(r.name));
        if (it == positions.end()) continue;
        PanelEntry* e = panel->view[it->second];
        // The ".." entry never takes marks.
        if (e->flags & EF_PARENT) continue;
        int directory = (e->flags & EF_DIRECTORY) != 0;
        // Only the user's marks carry over; what the entry is now comes from
        // the new listing (a file may have replaced a directory of that name).
        DWORD kept = r.flags & EF_SELECTED;
        // A computed size carries over only for a directory; a file's size always comes from the
        // new listing.
        if (directory) kept |= r.flags & EF_SIZE_KNOWN;
        e->flags = (e->flags & ~(EF_SELECTED | EF_SIZE_KNOWN | EF_SHARED_ICON)) | kept;
        if (directory) {
            if (kept & EF_SELECTED) panel->selectedDirs++;
            if (kept & EF_SIZE_KNOWN) {
                e->size = r.size;
                if (kept & EF_SELECTED) panel->selectedBytes += e->size;
                wchar_t text[PANEL_SIZE_TEXT_CHARS];
                // The size text is rebuilt in the current size format; if TextStoreAdd returns
                // null, the entry keeps its old text.
                PanelFormatSizeText(e->size, panel->settings.sizeFormat, text);
                size_t n = wcslen(text);
                const wchar_t* stored = TextStoreAdd(&panel->text, text, n);
                if (stored) e->sizeText = stored;
                // sizeWidth holds the last measured width, while sizeMax only grows; the layout is
                // redone once, at the end, only if sizeMax grew.
                int width = TextMeasureWidth(&panel->measure, text, n, 2);
                panel->columns.sizeWidth = width;
                if (width > panel->columns.sizeMax) {
                    panel->columns.sizeMax = width;
                    widened = 1;
                }
            }
        } else if (kept & EF_SELECTED) {
            panel->selectedFiles++;
            panel->selectedBytes += e->size;
        }
    }
    if (widened && panel->columnLayout) panel->columnLayout(panel);
}

void PanelClearRefreshRequests(Panel* panel) {
    // Both requests serve a single refresh and must not leak into the next move.
    panel->keepCursor = 0;
    panel->cursorNameRequest = 0;
}

int PanelChangeDirectory(Panel* panel, const wchar_t* path) {
    // A path that is too long is refused rather than cut to another directory.
    if (!path || wcslen(path) >= PANEL_PATH_CHARS) return ERROR_FILENAME_EXCED_RANGE;
    wchar_t target[PANEL_PATH_CHARS];
    CopyPath(target, path);
    if (!PanelIsDirectory(target)) {
        // GetLastError may be 0 here, hence the ERROR_PATH_NOT_FOUND default.
        DWORD error = GetLastError();
        return error ? error : ERROR_PATH_NOT_FOUND;
    }
    wchar_t oldPath[PANEL_PATH_CHARS], oldRoot[PANEL_PATH_CHARS], newRoot[PANEL_PATH_CHARS];
    CopyPath(oldPath, panel->currentPath);
    RootOf(oldPath, oldRoot);
    RootOf(target, newRoot);
    int oldMode = panel->settings.panelMode;
    // backDepth starts over on a real move but survives a refresh, which sets keepCursor.
    if (!panel->keepCursor) panel->backDepth = 0;
    // Coming from any other mode counts as a drive change, so the disk figures are taken again.
    int driveChanged = wcscmp(oldRoot, newRoot) != 0 || oldMode != PANEL_FILESYSTEM;
    const PanelModeHooks* hooks = oldMode != PANEL_FILESYSTEM ? panel->modeHooks : NULL;
    // leave(panel, 0) before the read frees the old mode's items; leave(panel, 1) only after
    // success ends that mode, so a failed read can fall back to it.
    if (hooks) hooks->leave(panel, 0);
    panel->settings.panelMode = PANEL_FILESYSTEM;
    CopyPath(panel->currentPath, target);
    panel->listingCleared = 0;
    // On failure the old path and mode come back; listingCleared says whether the read already
    // discarded the old listing, which is then read again.
    if (PanelReadAndPrepare(panel)) {
        DWORD error = GetLastError();
        CopyPath(panel->currentPath, oldPath);
        panel->settings.panelMode = oldMode;
        if (panel->listingCleared) PanelReadAndPrepare(panel);
        return error ? error : ERROR_GEN_FAILURE;
    }
    if (hooks) hooks->leave(panel, 1);
    if (driveChanged || !panel->diskFiguresTaken) PanelUpdateDiskFigures(panel);
    // The remembered state belongs to the directory it was taken in.
    if (panel->keepCursor && wcscmp(panel->rememberedPath, panel->currentPath) == 0)
        PanelRestoreState(panel);
    return 0;
}

void PanelRecover(Panel* panel) {
    // Recovery is a move, so the back history is dropped.
    panel->backDepth = 0;
    if (panel->settings.panelMode != PANEL_FILESYSTEM) return;
    wchar_t root[PANEL_PATH_CHARS];
    RootOf(panel->currentPath, root);
    // If the drive root itself is gone, climbing cannot help, so the panel goes to fallbackPath.
    if (!PanelIsDirectory(root)) {
        wchar_t fallback[PANEL_PATH_CHARS];
        CopyPath(fallback, panel->fallbackPath);
        PanelChangeDirectory(panel, fallback);
        return;
    }
    wchar_t path[PANEL_PATH_CHARS];
    CopyPath(path, panel->currentPath);
    size_t rootLength = wcslen(root);
    // Strips one component per pass until an existing directory is found. Example: "C:\a\b\c" with
    // only "C:\a" left tries "C:\a\b", then "C:\a" and changes there.
    for (;;) {
        wchar_t* cut = wcsrchr(path, L'\\');
        if (!cut) return;
        // A drive-letter path keeps its backslash: "C:\a" becomes "C:\", never "C:"; at "C:\" the
        // climb stops.
        if (cut == path + 2 && path[1] == L':') {
            if (path[3] == 0) return;
            path[3] = 0;
        } else {
            *cut = 0;
        }
        // Stops instead of climbing above a UNC share root, e.g. from "\\srv\share" to "\\srv".
        if (wcslen(path) < rootLength) return;
        if (PanelIsDirectory(path)) {
            PanelChangeDirectory(panel, path);
            return;
        }
    }
}

void PanelRefresh(Panel* panel) {
    int mode = panel->settings.panelMode;
    // Archive listings are not refreshed here.
    if (mode == PANEL_ARCHIVE) return;
    if (mode == PANEL_FILESYSTEM && !PanelIsDirectory(panel->currentPath)) {
        PanelRecover(panel);
        return;
    }
    PanelUpdateDiskFigures(panel);
    // Figures and marks are taken before keepCursor is set, so the re-read below can restore them.
    PanelRememberState(panel);
    panel->keepCursor = 1;
    if (mode == PANEL_SHELL) {
        if (PanelReadAndPrepare(panel) == 0)
            PanelRestoreState(panel);
        else if (panel->modeHooks && panel->modeHooks->refreshFailed)
            panel->modeHooks->refreshFailed(panel);
        return;
    }
    wchar_t path[PANEL_PATH_CHARS];
    // A copy, because PanelChangeDirectory overwrites currentPath with its argument, which would
    // make CopyPath's source and destination overlap.
    CopyPath(path, panel->currentPath);
    if (PanelChangeDirectory(panel, path)) {
        // After a failed re-read the request is dropped, and the panel recovers if the directory
        // vanished meanwhile.
        panel->keepCursor = 0;
        if (!PanelIsDirectory(panel->currentPath)) PanelRecover(panel);
    }
}
