// The plain rules of shell panels: root display paths, which root a stored
// path opens, where an item's comment comes from, names and folder order.
#include "panel_shell.h"

#include <stdio.h>
#include <string.h>
#include <wchar.h>

#include <algorithm>

// Holds the plain rules for shell panels, which make no shell calls and use only attribute bits.
// They give the display path of a root, which root a stored parsing path opens and where an item's
// comment comes from. They also turn an item's display name into its panel name and set the folder
// order at a root's top. ShellRootForStartPath matches paths against the root parsing names that
// ShellRootsCreate stores. ShellOrderTopFolders runs after each sort, through ShellAfterSort.
const wchar_t SHELL_DESKTOP_MARKER[] = L"::{AABBCCDD-AAAA-BBBB-CCCC-AABBCCAABBCC}";

// Any kind not listed here, My Computer included, maps to the My Computer line.
int ShellRootLine(int kind) {
    switch (kind) {
    case SHELL_DESKTOP: return SHELL_LINE_DESKTOP;
    case SHELL_NETWORK: return SHELL_LINE_NETWORK;
    case SHELL_CONTROLS: return SHELL_LINE_CONTROLS;
    default: return SHELL_LINE_MY_COMPUTER;
    }
}

void ShellRootDisplayPath(int kind, const wchar_t* line, wchar_t out[PANEL_SHELL_PATH_CHARS]) {
    // The Network root shows as \\line and the others as .\line; for example, Desktop gives
    // .\Desktop.
    _snwprintf(out, PANEL_SHELL_PATH_CHARS, kind == SHELL_NETWORK ? L"\\\\%ls" : L".\\%ls", line ? line : L"");
    // The last element is set because _snwprintf leaves no terminator when it truncates.
    out[PANEL_SHELL_PATH_CHARS - 1] = 0;
}

// Only ASCII capitals are folded; other letters must match exactly.
static wchar_t Fold(wchar_t c) { return c >= L'A' && c <= L'Z' ? (wchar_t)(c + 32) : c; }

// A shorter text fails at its terminator, which differs from any prefix character, so reading
// stops there.
static int BeginsWith(const wchar_t* text, const wchar_t* prefix) {
    for (; *prefix; text++, prefix++)
        if (Fold(*text) != Fold(*prefix)) return 0;
    return 1;
}

// Of the roots whose parsing name starts the path, the longest name wins. A NULL or zero-length
// name never matches, and 0 means no root matched.
int ShellRootForStartPath(const wchar_t* path, const wchar_t* const parsingNames[SHELL_ROOT_KINDS]) {
    if (!path || wcsncmp(path, L"::{", 3) != 0) return 0;
    int best = 0;
    size_t bestLength = 0;
    for (int kind = SHELL_DESKTOP; kind < SHELL_ROOT_KINDS; kind++) {
        const wchar_t* name = parsingNames[kind];
        size_t length = name ? wcslen(name) : 0;
        if (length > bestLength && BeginsWith(path, name)) {
            best = kind;
            bestLength = length;
        }
    }
    return best;
}

static int EndsWithLnk(const wchar_t* path) {
    size_t n = wcslen(path);
    return n >= 4 && BeginsWith(path + n - 4, L".lnk");
}

int ShellCommentSourceOf(const ShellItemFacts* item) {
    if (!item->fileSystem) return COMMENT_NONE;
    const wchar_t* path = item->path ? item->path : L"";
    switch (item->folderKind) {
    case SHELL_DESKTOP:
        // On the Desktop, a shortcut file shows its target and anything else shows its path.
        return !item->folder && EndsWithLnk(path) ? COMMENT_LINK_TARGET : COMMENT_PATH;
    case SHELL_MY_COMPUTER:
        // A three-character path, such as a drive root, shows the drive's normal display name.
        return wcslen(path) == 3 ? COMMENT_NORMAL_NAME : COMMENT_PATH;
    case SHELL_NETWORK:
        // At the network top and one level below, the comment comes from the folder's target.lnk.
        return item->levelsBelow <= 1 ? COMMENT_TARGET_LNK : COMMENT_PATH;
    case SHELL_CONTROLS:
        return COMMENT_PATH;
    default:
        return COMMENT_NONE;
    }
}

int ShellCommentsShown(int folderKind, int showComment, int showNetworkComment) {
    return folderKind == SHELL_NETWORK ? showNetworkComment != 0 : showComment != 0;
}

void ShellEntryName(const wchar_t* displayName, int fileSystemFolder, wchar_t out[PANEL_PATH_CHARS]) {
    size_t n = displayName ? wcsnlen(displayName, PANEL_PATH_CHARS - 1) : 0;
    // A file-system folder whose name ends in a letter, a colon and one more character becomes
    // [letter:]. For example, in Local Disk (C:) the colon is at n-2 and C is at n-3, giving [C:].
    // Other names are copied, cut to PANEL_PATH_CHARS-1 characters.
    if (fileSystemFolder && n >= 3 && displayName[n - 2] == L':') {
        swprintf(out, PANEL_PATH_CHARS, L"[%c:]", displayName[n - 3]);
        return;
    }
    if (n) memcpy(out, displayName, n * sizeof(wchar_t));
    out[n] = 0;
}

static int IsDriveName(const wchar_t* name) {
    return (name[0] == L'[' && name[1] && name[2] == L':' && name[3] == L']' && !name[4]) ||
           (name[0] && name[1] == L':' && !name[2]);
}

static int FileSystem(const PanelEntry* e) { return (e->shellAttributes & SFGAO_FILESYSTEM) != 0; }

// For the network, the first folder outside the file system moves to the front and the others keep
// their order. For My Computer, drives come first, then folders outside the file system, then the
// rest, each group keeping its sorted order. Other kinds are left as sorted.
void ShellOrderTopFolders(PanelEntry** folders, int count, int folderKind, TextStore* text) {
    if (count <= 0) return;
    if (folderKind == SHELL_NETWORK) {
        for (int i = 0; i < count; i++) {
            if (!FileSystem(folders[i])) {
                std::rotate(folders, folders + i, folders + i + 1);
                break;
            }
        }
        return;
    }
    if (folderKind != SHELL_MY_COMPUTER) return;
    PanelEntry** rest = std::stable_partition(folders, folders + count,
                                              [](const PanelEntry* e) { return IsDriveName(e->name); });
    std::stable_partition(rest, folders + count, [](const PanelEntry* e) { return !FileSystem(e); });
    // Drive names in [C:] form are shortened to C:, which IsDriveName still accepts, so the drives
    // stay first on the next call. If the store cannot take the short name, the bracketed name
    // stays.
    for (PanelEntry** e = folders; e != rest; e++) {
        const wchar_t* name = (*e)->name;
        if (name[0] != L'[') continue;
        wchar_t shortName[3] = {name[1], L':', 0};
        const wchar_t* stored = TextStoreAdd(text, shortName, 2);
        if (stored) (*e)->name = (*e)->sortText = stored;
    }
}
