// The main window's own pop-up menus (drives, favourites, parent and
// visited directories) as plain item lists, and the window side that shows
// them, carries out their choices and opens the shell's context menu.
#pragma once

#include <windows.h>

#include <shlobj.h>

const int POPUP_TEXT_CHARS = 260;
const int DRIVE_MENU_TEXT_CHARS = 100;
const int DRIVE_MENU_MAX_ITEMS = 50;
const int PARENT_MENU_MAX_ITEMS = 19;
const int FAVORITES_MENU_MAX = 200;
const int POPUP_MAX_ITEMS = FAVORITES_MENU_MAX + 3;

enum PopupKind {
    POPUP_NONE = 0,
    POPUP_DRIVES,
    POPUP_FAVORITES,
    POPUP_PARENTS,
    POPUP_VISITED,
};

// Ids of the fixed items.
enum {
    DRIVE_MENU_NETWORK = 2000,
    DRIVE_MENU_MY_COMPUTER = 2001,
    DRIVE_MENU_DESKTOP = 2002,
    DRIVE_MENU_CONTROL_PANEL = 2003,
    DRIVE_MENU_SEPARATOR = 2004,
    DRIVE_MENU_FIRST_DRIVE = 2005,
    FAVORITES_MENU_ADD = 142,        // language line and command of "Add current directory"
    FAVORITES_MENU_CONFIGURE = 143,  // "Configure..."
};

struct PopupItem {
    int id;          // 0 for a separator
    int grayed;
    wchar_t shortcut;  // drive menu: ',' '.' ';' '/' or the drive letter
    wchar_t letter;    // drive menu: the drive of a drive item, else 0
    int image;         // drive menu: index in its image list, -1 none
    wchar_t text[POPUP_TEXT_CHARS];
    wchar_t path[POPUP_TEXT_CHARS];  // favourites, parents, visited: where the item leads
};

// One built menu: its items in order and the id range it answers.
struct PopupMenuData {
    int kind;  // PopupKind
    int side;  // the panel it acts on
    int base;  // first id of the range
    int count;  // ids accepted: base .. base + count - 1
    int itemCount;
    PopupItem items[POPUP_MAX_ITEMS];
};

// --- popup_menu_items.cpp: contents as plain data ---

// Where the panel is, for the drive menu's grayed item.
struct DrivePlace {
    int shellRootKind;  // 1 Desktop, 2 My Computer, 3 Network, 4 Control panel; 0 not a shell root
    wchar_t drive;      // a file-system panel's drive letter, 0 otherwise
};

struct DriveMenuDrive {
    wchar_t letter;
    const wchar_t* displayName;
    const wchar_t* typeName;
    int image;
};

// lines: 242, 243, 244, 297. Drives past the item limit are left out.
void BuildDriveMenu(PopupMenuData* menu, int side, const wchar_t* const lines[4], const DriveMenuDrive* drives,
                    int driveCount, const DrivePlace* place);

struct FavoriteLink {
    const wchar_t* name;
    const wchar_t* path;
};
// Favourites in the given order, a separator, lines 142 and 143.
void BuildFavoritesMenu(PopupMenuData* menu, int side, const FavoriteLink* favorites, int count,
                        const wchar_t* addLine, const wchar_t* configureLine);

// The parents of path up to root, at most 19; empty when path is the root.
void BuildParentsMenu(PopupMenuData* menu, int side, const wchar_t* path, const wchar_t* root);

// Empty when only one directory has been visited.
void BuildVisitedMenu(PopupMenuData* menu, int side, const wchar_t (*visited)[260], int count);

// The item a command id chooses, or NULL when the menu does not answer it.
const PopupItem* PopupChoice(const PopupMenuData* menu, int id);

// The position of the item a typed character chooses in the drive menu
// (items as the menu shows them), or -1.
int DriveMenuCharChoice(const PopupMenuData* menu, wchar_t typed);

// Pairs favourites kept in two sorted lists by the key each entry carries:
// names[i] goes with the path whose key equals nameKeys[i]. Names without
// a path are left out. Returns the count written to out.
int PairFavorites(const wchar_t* const* names, int nameCount, const wchar_t* const* paths, int pathCount,
                  FavoriteLink* out, int outMax);

// --- popup_menus.cpp: the own menus on the window ---

struct PopupMenusState {
    PopupMenuData menus[5];  // by PopupKind, the last built of each
    int driveChoice;          // the drive menu item waiting for timer 13, or -1
    HIMAGELIST driveImages;
    HMENU open[5];
    // Shows a built menu at a screen point; replaced by tests.
    void (*track)(HWND window, HMENU menu, const PopupMenuData* data, POINT screen);
    // Where the drive menu's fixed items lead ('\\' network, '.' My Computer,
    // ';' Desktop, '/' Control panel); replaced by tests.
    void (*goShellRoot)(HWND window, int side, wchar_t character);
    // A drive item's choice; replaced by tests.
    void (*goDrive)(HWND window, int side, wchar_t letter);
    // Lines 142 and 143 of the favourites menu.
    void (*addFavorite)(HWND window, int side);
    void (*configureFavorites)(HWND window);
};

extern PopupMenusState g_popupMenus;

// Favourites are kept in two unsorted hidden list boxes in the user's order:
// the name and the path of one favourite share their index.
void FavoritesListsAdd(HWND window, const wchar_t* name, const wchar_t* path);
void FavoritesListsClear(HWND window);
// The list boxes of the names and the paths.
HWND FavoriteNamesList(HWND window);
HWND FavoritePathsList(HWND window);

// Builds (without showing) the menu of a kind for a panel; 0 when it opens
// nothing.
int BuildOwnMenu(HWND window, int kind, int side);

// --- drive_menu_draw.cpp: the owner-drawn drive menu ---
int DriveMenuMeasure(HWND window, MEASUREITEMSTRUCT* item);
int DriveMenuDraw(const DRAWITEMSTRUCT* item);
// WM_MENUCHAR: 1 with *result set when the menu is the drive menu.
int DriveMenuChar(HMENU menu, wchar_t typed, LRESULT* result);
void DriveMenuReleaseImages();

// --- context_menu.cpp: the shell's context menu ---

// Passes the menu messages to the open shell menu; 1 with *result set when
// it took the message.
int ContextMenuMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
int ContextMenuIsOpen();

// Through which the shell menu is reached; replaced by tests.
struct ContextMenuSeam {
    // The menu object of items of one folder.
    HRESULT (*getUIObject)(IShellFolder* folder, HWND owner, UINT count, LPCITEMIDLIST* items, IContextMenu** out);
    // Tracks the filled menu; returns the chosen id or 0.
    UINT (*track)(HMENU menu, HWND window, POINT screen);
    DWORD windowsMajor;  // 5: the menu messages go through a replacement procedure
};
extern ContextMenuSeam g_contextSeam;

// Items of one folder: "paths" are full file-system paths.
int OpenContextMenuForPaths(HWND window, const wchar_t* const* paths, int count);
