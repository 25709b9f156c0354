// An archive shown in a panel as if it were a directory: its folders are
// read through the archive listing library, entered and left like
// directories, and ".." at its root leads back beside the archive file.
#pragma once

#include <windows.h>

#include <stddef.h>
#include <stdint.h>

#include "list.h"
#include "panel.h"
#include "panel_navigate.h"

// The listing calls a panel makes, the library's own unless a test puts
// others in their place.
struct ArchiveLibrary {
    int (*browse)(const wchar_t* path);
    int (*readList)(FyxListRecord* record, int next, const wchar_t* folder);
    uint64_t (*folderSize)(const wchar_t* folder);
    void (*exitList)(void);
};
extern ArchiveLibrary g_archiveLibrary;

// --- Deciding parts, plain data ---

// 1 when a member name may be listed and entered: not empty, not "." or
// "..", and without '\\', '/' or ':', so a panel's path never leaves the
// archive whatever the library delivers.
int ArchiveMemberNameIsSafe(const wchar_t* name, size_t length);
// The local time of a date text ("dd.mm.yyyy  hh:mm:ss ...") as a file
// time; {0, 0} when the text holds no valid date.
FILETIME ArchiveDateTextTime(const wchar_t* dateText);
// The folder path inside the archive: the current path after the archive
// path and its backslash; "" at the archive's root.
const wchar_t* ArchiveFolderInside(const Panel* panel);
// Folders deep of the folder inside (0 at the archive's root).
int ArchiveFolderDepth(const Panel* panel);

// --- The reader and the moves ---

// The Archive mode's reader for the growth loop.
int ArchiveReadFolder(Panel* panel);

enum ArchiveOutcome {
    ARCHIVE_MOVED = 0,     // the panel shows the folder (or the archive's directory)
    ARCHIVE_NOT_ARCHIVE,   // the library does not support the file
    ARCHIVE_REFUSED,       // beeped, the panel stays as it was
    ARCHIVE_FAILED,        // the archive could not be read: the panel is back beside
                           // it; the caller shows the warning box (lines 411, 286)
};

// Enter on a file in the FileSystem mode: `path` is the file under the cursor.
int ArchiveOpen(Panel* panel, const wchar_t* path, int visibleRows);
// Enter on a folder of the listing (".." goes up).
int ArchiveEnterFolder(Panel* panel, const wchar_t* name, int visibleRows);
// Backspace: up one folder; at the archive's root out of the archive with
// the cursor on the archive file.
int ArchiveGoUp(Panel* panel, int visibleRows);
// The "Root" command: to the archive's root folder; at it, out of the
// archive to the root of its drive (0 or a directory change error in *error).
int ArchiveGoToRoot(Panel* panel, int visibleRows, NavContext* context, DWORD* error);
// After a failed read: the listing ends and the panel goes back beside the
// archive file (the warning box is the caller's).
void ArchiveRecover(Panel* panel, int visibleRows);
// Unpacked size of a listed folder, asked from the library again (Space).
uint64_t ArchiveFolderSize(Panel* panel, const PanelEntry* entry);
