// The shell namespace in a panel: the Desktop, My Computer, the Network
// Neighborhood and the Control panel, their folders that are not plain
// directories, and the hand-over to the file system.
#pragma once

#include <windows.h>

#include <shlobj.h>

#include "panel.h"
#include "panel_navigate.h"

enum ShellRootKind {
    SHELL_DESKTOP = 1,
    SHELL_MY_COMPUTER = 2,
    SHELL_NETWORK = 3,
    SHELL_CONTROLS = 4,
    SHELL_ROOT_KINDS = 5,  // kinds are 1..4
};

// The Desktop has no parsing name of its own: this marker stands for it.
extern const wchar_t SHELL_DESKTOP_MARKER[];

// Language lines of the roots' display names.
enum {
    SHELL_LINE_NETWORK = 242,
    SHELL_LINE_MY_COMPUTER = 243,
    SHELL_LINE_DESKTOP = 244,
    SHELL_LINE_CONTROLS = 297,
};

// Created at start-up, released at shutdown; index = kind.
struct ShellRoots {
    IShellFolder* desktop;
    IShellFolder* folders[SHELL_ROOT_KINDS];
    wchar_t parsingNames[SHELL_ROOT_KINDS][PANEL_SHELL_PATH_CHARS];
    HWND owner;  // the main window, owner of the shell's questions
};
extern ShellRoots g_shellRoots;

// 0 when all four roots exist. COM must be initialised.
int ShellRootsCreate(HWND owner);
void ShellRootsRelease();

// --- Deciding parts, plain data ---

// The language line of a root and the display path made with it.
int ShellRootLine(int kind);
void ShellRootDisplayPath(int kind, const wchar_t* line, wchar_t out[PANEL_SHELL_PATH_CHARS]);
// The root a stored start path opens: the one with the longest parsing name
// the path begins with (ASCII letters folded); 0 when it begins with no
// "::{" or matches none.
int ShellRootForStartPath(const wchar_t* path, const wchar_t* const parsingNames[SHELL_ROOT_KINDS]);

// What an item's comment is made of.
enum ShellCommentSource {
    COMMENT_NONE = 0,
    COMMENT_PATH,              // its file-system path
    COMMENT_LINK_TARGET,       // a shortcut's target, or its path when it has none
    COMMENT_NORMAL_NAME,       // its normal display name (a drive)
    COMMENT_TARGET_LNK,        // the target of "target.lnk" in its folder
};
struct ShellItemFacts {
    int folderKind;    // ShellRootKind that orders and comments the folder
    int levelsBelow;   // folders entered below that kind's top
    int fileSystem;    // SFGAO_FILESYSTEM
    int folder;        // listed as a folder
    const wchar_t* path;  // file-system path, "" when none
};
int ShellCommentSourceOf(const ShellItemFacts* item);
// 1 when the folder kind shows comments under the two options.
int ShellCommentsShown(int folderKind, int showComment, int showNetworkComment);

// An item's name: "[C:]" for a file-system folder whose display name ends
// with a drive letter and a colon in parentheses, else the display name.
void ShellEntryName(const wchar_t* displayName, int fileSystemFolder, wchar_t out[PANEL_PATH_CHARS]);
// The order of the folders at the top of My Computer (drives, folders
// without a file-system path, other folders; "[C:]" shortened to "C:") and
// of the Network Neighborhood (the first folder without a path in front).
// `folders` are the listed folders after the name sort, without "..".
void ShellOrderTopFolders(PanelEntry** folders, int count, int folderKind, TextStore* text);

// --- The reader and the moves ---

int ShellReadFolder(Panel* panel);
// Frees the item id lists of the listing (never the parent entry's).
void ShellReleaseItems(Panel* panel);
// At the end of the program: a shell panel gives back its id lists and
// folders but keeps its mode and paths, to be stored.
void ShellReleasePanel(Panel* panel);
// Counters of item id lists taken from the shell and freed (for tests).
extern long g_shellIdsTaken, g_shellIdsFreed;

// Go to shell root: 0 shown, else the read failed (the panel is back in
// its fallback directory). `line` is the root's language line.
int ShellGoToRoot(Panel* panel, int kind, const wchar_t* line, VolumeLastPath* volumes);

enum ShellOutcome {
    SHELL_MOVED = 0,
    SHELL_REFUSED,      // beeped or nothing to do: the panel stays
    SHELL_LEFT,         // the panel is in the FileSystem mode now
    SHELL_OPENED,       // an item's default command was carried out
    SHELL_NO_COMMAND,   // the item has no default command
};
// Enter on the cursor entry: a folder is entered (file-system ones in the
// FileSystem mode), ".." goes up, another item is opened.
int ShellEnter(Panel* panel, int visibleRows, NavContext* context);
int ShellGoUp(Panel* panel, int visibleRows, NavContext* context);
int ShellGoToTop(Panel* panel);
// The default command of an item, the menu never shown.
int ShellOpenItem(Panel* panel, const PanelEntry* entry);
// Carries out a context menu command; tests put their own in its place.
extern HRESULT (*g_shellInvoke)(IContextMenu* menu, CMINVOKECOMMANDINFO* info);
// The directory a panel stores so it reopens there: the current path, the
// archive's directory, or the shell's parsing path (its root's when too long).
void ShellStoredPath(const Panel* panel, wchar_t out[PANEL_PATH_CHARS]);
