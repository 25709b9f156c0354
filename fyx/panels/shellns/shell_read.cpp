// The four shell roots of the program's life, and reading one shell folder
// into a panel: names, attributes, comments, the folder order at the top.
#include "panel_shell.h"

#include <shlwapi.h>
#include <string.h>
#include <wchar.h>

#include "fsk.h"
#include "panel_format.h"

// Holds the process-wide shell roots and turns one shell folder's enumeration into panel records.
// ShellRootsCreate binds the desktop and each special root and keeps their parsing names, and
// ShellRootsRelease drops the folder references but keeps those names. ShellReadFolder frees the
// id lists of the previous listing and enumerates the current folder, which is the innermost
// entered folder or else the root. It files each item in the pool as a folder or a file, attaches
// its comment and measures the columns. g_shellIdsTaken and g_shellIdsFreed count item id lists
// taken and freed, so a caller can check that every one was given back.
ShellRoots g_shellRoots;
long g_shellIdsTaken, g_shellIdsFreed;

static const wchar_t kEmpty[] = L"";

// A null id is skipped without counting, so records that are already cleared add nothing to
// g_shellIdsFreed.
static void FreeId(void* id) {
    if (!id) return;
    CoTaskMemFree(id);
    g_shellIdsFreed++;
}

// The parsing names stay: the panels' paths are stored after the release.
void ShellRootsRelease() {
    // Each root slot is released and then nulled, so calling this twice, or before
    // ShellRootsCreate, releases nothing more.
    for (int kind = 0; kind < SHELL_ROOT_KINDS; kind++) {
        if (g_shellRoots.folders[kind]) g_shellRoots.folders[kind]->Release();
        g_shellRoots.folders[kind] = NULL;
    }
    // The desktop is released apart from its slot in folders because ShellRootsCreate gave that
    // slot its own AddRef, so both references are dropped.
    if (g_shellRoots.desktop) g_shellRoots.desktop->Release();
    g_shellRoots.desktop = NULL;
}

// The display name of an item of `folder` in the form asked; 0 on success.
static int DisplayName(IShellFolder* folder, LPCITEMIDLIST item, DWORD form, wchar_t* out, UINT chars) {
    STRRET name;
    // The buffer is emptied first, so a failure leaves an empty string rather than stale text.
    out[0] = 0;
    if (FAILED(folder->GetDisplayNameOf(item, form, &name))) return 1;
    // StrRetToBufW frees what the shell allocated for the name.
    return FAILED(StrRetToBufW(&name, item, out, chars)) ? 1 : 0;
}

int ShellRootsCreate(HWND owner) {
    // Dropping the roots of an earlier call first keeps a second call from leaking their
    // references.
    ShellRootsRelease();
    g_shellRoots.owner = owner;
    if (FAILED(SHGetDesktopFolder(&g_shellRoots.desktop))) return 1;
    // The Desktop slot shares the desktop object, and the AddRef below gives that slot a reference
    // of its own.
    g_shellRoots.folders[SHELL_DESKTOP] = g_shellRoots.desktop;
    g_shellRoots.desktop->AddRef();
    wcscpy(g_shellRoots.parsingNames[SHELL_DESKTOP], SHELL_DESKTOP_MARKER);
    // Indexed by root kind; the loop below reads only the entries from SHELL_MY_COMPUTER on.
    static const int kPlaces[SHELL_ROOT_KINDS] = {0, 0, CSIDL_DRIVES, CSIDL_NETWORK, CSIDL_CONTROLS};
    int failed = 0;
    for (int kind = SHELL_MY_COMPUTER; kind < SHELL_ROOT_KINDS; kind++) {
        LPITEMIDLIST place = NULL;
        // A root that cannot be located leaves its folder slot NULL while the other roots are
        // still tried; the result still reports the failure.
        if (FAILED(SHGetSpecialFolderLocation(owner, kPlaces[kind], &place)) || !place) {
            failed = 1;
            continue;
        }
        IShellFolder* folder = NULL;
        if (SUCCEEDED(g_shellRoots.desktop->BindToObject(place, NULL, IID_IShellFolder, (void**)&folder)))
            g_shellRoots.folders[kind] = folder;
        else
            failed = 1;
        // The whole parsing name, however long: a stored start path is
        // matched against it.
        DisplayName(g_shellRoots.desktop, place, SHGDN_FORPARSING | SHGDN_INFOLDER, g_shellRoots.parsingNames[kind],
                    PANEL_SHELL_PATH_CHARS);
        // The id list is needed only to bind and to name the root, so it is freed here whether or
        // not binding succeeded.
        CoTaskMemFree(place);
    }
    // Returns 1 if any root failed and 0 when all were set up; on a partial failure the roots that
    // did open are kept.
    return failed;
}

// Returns the innermost entered folder, else the root's own folder. A kind outside 1 to
// SHELL_ROOT_KINDS-1 gives NULL, which ShellReadFolder turns into a read error.
static IShellFolder* CurrentFolder(const Panel* panel) {
    if (!panel->shellFolders.empty()) return (IShellFolder*)panel->shellFolders.back();
    int kind = panel->shellRootKind;
    return kind > 0 && kind < SHELL_ROOT_KINDS ? g_shellRoots.folders[kind] : NULL;
}

// Frees the id lists of the pool records in [from, to) and nulls them, so no record keeps a freed
// id and a later release frees nothing twice.
static void ReleaseRange(Panel* panel, int from, int to) {
    for (int i = from; i < to; i++) {
        PanelEntry* e = panel->pool[i];
        FreeId(e->shellItem);
        e->shellItem = NULL;
    }
}

// Folder records sit in the pool from 0 below dirSlot, and file records from dirArea+1 below
// nextFileSlot. When a read resets nextFileSlot to dirArea+1, the file range is empty.
void ShellReleaseItems(Panel* panel) {
    ReleaseRange(panel, 0, panel->dirSlot);
    ReleaseRange(panel, panel->dirArea + 1, panel->nextFileSlot);
}

// current takes the latest width and maximum the widest seen. For example, widths 40, 70 and 55
// leave current at 55 and maximum at 70.
static void Raise(int width, int* current, int* maximum) {
    *current = width;
    if (width > *maximum) *maximum = width;
}

// If the text store cannot take the copy, the shared empty string is returned, so record fields
// are never NULL.
static const wchar_t* Keep(Panel* panel, const wchar_t* text) {
    const wchar_t* stored = TextStoreAdd(&panel->text, text, wcslen(text));
    return stored ? stored : kEmpty;
}

// Picks the comment text by the source that ShellCommentSourceOf chose for the item; every failure
// yields the empty string.
static const wchar_t* Comment(Panel* panel, IShellFolder* folder, LPCITEMIDLIST item, const ShellItemFacts& facts) {
    wchar_t text[PANEL_SHELL_PATH_CHARS];
    switch (ShellCommentSourceOf(&facts)) {
    case COMMENT_PATH: return Keep(panel, facts.path);
    case COMMENT_NORMAL_NAME:
        if (DisplayName(folder, item, SHGDN_NORMAL, text, PANEL_SHELL_PATH_CHARS)) return kEmpty;
        return Keep(panel, text);
    case COMMENT_LINK_TARGET: {
        const wchar_t* target = FYX_FSK_GetShortcutTarget(facts.path);
        // An empty or missing shortcut target falls back to the shortcut's own path.
        return Keep(panel, target && target[0] ? target : facts.path);
    }
    case COMMENT_TARGET_LNK: {
        wchar_t link[PANEL_SHELL_PATH_CHARS];
        // Twelve characters are held back for what PathAppendW adds: 1 for the backslash, 10 for
        // target.lnk and 1 for the terminator.
        wcsncpy(link, facts.path, PANEL_SHELL_PATH_CHARS - 12);
        link[PANEL_SHELL_PATH_CHARS - 12] = 0;
        PathAppendW(link, L"target.lnk");
        const wchar_t* target = FYX_FSK_GetShortcutTarget(link);
        return Keep(panel, target ? target : kEmpty);
    }
    default: return kEmpty;
    }
}

// With the Desktop as root and My Computer entered, one folder is on the stack but the result is
// 0.
static int LevelsBelowKind(const Panel* panel) {
    int depth = (int)panel->shellFolders.size();
    // Under the Desktop, My Computer or the network entered counts as the top.
    return panel->shellRootKind == SHELL_DESKTOP && panel->shellFolderKind != SHELL_DESKTOP ? depth - 1 : depth;
}

// Folders are reordered only at the top of a kind. A leading parent record stays in place and is
// left out of the count, and the first dirCount view entries are taken as the folders.
static void OrderTop(Panel* panel) {
    if (LevelsBelowKind(panel) != 0) return;
    int start = panel->dirCount > 0 && (panel->view[0]->flags & EF_PARENT) ? 1 : 0;
    ShellOrderTopFolders(panel->view.data() + start, panel->dirCount - start, panel->shellFolderKind, &panel->text);
}

// The order of the top folders follows every sort.
void ShellAfterSort(Panel* panel) { OrderTop(panel); }

// On any failure the panel is left empty with its counts zeroed, READ_ERROR is returned and the
// cause is set as the thread's last error.
int ShellReadFolder(Panel* panel) {
    ShellReleaseItems(panel);
    IShellFolder* folder = CurrentFolder(panel);
    IEnumIDList* items = NULL;
    if (!folder || FAILED(folder->EnumObjects(g_shellRoots.owner, 0x8E0, &items))) {
        panel->dirSlot = panel->dirCount = panel->fileCount = panel->total = 0;
        // Setting nextFileSlot to dirArea+1 makes the file range empty, so a later
        // ShellReleaseItems finds nothing to free.
        panel->nextFileSlot = panel->dirArea + 1;
        SetLastError(ERROR_PATH_NOT_FOUND);
        return READ_ERROR;
    }
    PanelResetListing(panel);
    int depth = (int)panel->shellFolders.size();
    panel->atRoot = depth == 0;
    // Below the root, a blank parent record takes pool slot 0 and counts as a folder.
    if (depth > 0) {
        PanelFillBlankParent(panel, panel->pool[0]);
        panel->dirSlot = panel->dirCount = 1;
    }
    // At the Desktop's top, items the shell marks as file-system folders are checked on disk
    // further down.
    int desktopTop = depth == 0 && panel->shellRootKind == SHELL_DESKTOP;
    int comments = ShellCommentsShown(panel->shellFolderKind, panel->options.shellComments,
                                      panel->options.shellNetworkComments);
    int levels = LevelsBelowKind(panel);
    int failed = 0;
    LPITEMIDLIST item = NULL;
    ULONG got = 0;
    // Stops at the end of the enumeration, on any result other than S_OK, or when the enumerator
    // was never set.
    while (items && items->Next(1, &item, &got) == S_OK && got == 1 && item) {
        g_shellIdsTaken++;
        // GetAttributesOf takes these bits as the set to ask about and returns which of them hold.
        SFGAOF attributes = SFGAO_HASSUBFOLDER | SFGAO_FILESYSTEM | SFGAO_FOLDER;
        wchar_t display[PANEL_PATH_CHARS], path[PANEL_SHELL_PATH_CHARS], name[PANEL_PATH_CHARS];
        // Room is made before a record is picked. Any failure frees the item, which is not yet
        // stored, and abandons the whole read.
        if (PanelEnsureFileRoom(panel) || PanelEnsureDirectoryRoom(panel) ||
            FAILED(folder->GetAttributesOf(1, (LPCITEMIDLIST*)&item, &attributes)) ||
            DisplayName(folder, item, SHGDN_INFOLDER, display, PANEL_PATH_CHARS)) {
            FreeId(item);
            failed = 1;
            break;
        }
        int fileSystem = (attributes & SFGAO_FILESYSTEM) != 0;
        int isFolder = (attributes & SFGAO_FOLDER) != 0;
        // Items outside the file system, or whose parsing name fails, get an empty path.
        if (!fileSystem || DisplayName(folder, item, SHGDN_FORPARSING, path, PANEL_SHELL_PATH_CHARS)) path[0] = 0;
        if (desktopTop && isFolder && fileSystem && path[0]) {
            DWORD a = GetFileAttributesW(path);
            // A path that exists but is not a directory is listed as a file, even though the shell
            // called it a folder.
            if (a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY)) isFolder = 0;
        }
        ShellEntryName(display, fileSystem && isFolder, name);
        // Folders fill the pool upward from dirSlot, and files from nextFileSlot.
        PanelEntry* e = panel->pool[isFolder ? panel->dirSlot : panel->nextFileSlot];
        // Every field is set here because pool records are reused from earlier reads.
        e->name = Keep(panel, name);
        e->sortText = e->name;
        e->attributes = isFolder ? FILE_ATTRIBUTE_DIRECTORY : 0;
        e->flags = isFolder ? EF_DIRECTORY : 0;
        e->size = 0;
        e->lastWriteTime = FILETIME{0, 0};
        e->sizeText = kEmpty;
        e->dosName = kEmpty;
        e->iconIndex = 0;
        e->iconPending = 1;
        PanelBlankDateText(e->dateText);
        // The record owns the id list from here on; ShellReleaseItems frees it on the next read or
        // on failure.
        e->shellItem = item;
        e->shellAttributes = attributes;
        ShellItemFacts facts = {panel->shellFolderKind, levels, fileSystem, isFolder, path};
        e->typeText = comments ? Comment(panel, folder, item, facts) : kEmpty;
        ColumnMeasure& m = panel->columns;
        Raise(TextMeasureWidth(&panel->measure, e->name, wcslen(e->name), 2), &m.nameWidth, &m.nameMax);
        Raise(TextMeasureWidth(&panel->measure, e->typeText, wcslen(e->typeText), 2), &m.typeWidth, &m.typeMax);
        if (isFolder) {
            panel->dirSlot++;
            panel->dirCount++;
        } else {
            panel->nextFileSlot++;
            panel->fileCount++;
        }
    }
    if (items) items->Release();
    if (failed) {
        // Nothing listed keeps an id list that is freed.
        ShellReleaseItems(panel);
        panel->dirSlot = panel->dirCount = panel->fileCount = panel->total = 0;
        panel->nextFileSlot = panel->dirArea + 1;
        SetLastError(ERROR_INVALID_DATA);
        return READ_ERROR;
    }
    // The total includes the parent record when one was added.
    panel->total = panel->dirCount + panel->fileCount;
    return READ_DONE;
}
