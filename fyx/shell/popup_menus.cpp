// The own pop-up menus on the main window: built anew at each opening from
// the panel's lists, shown, and their choices carried out.
#include "popup_menus.h"

#include <shellapi.h>
#include <string.h>
#include <wchar.h>

#include <string>
#include <vector>

#include "fileops.h"
#include "input.h"
#include "panel_shell.h"

namespace {

// The window is brought to the foreground before tracking and is sent WM_NULL after it, so the
// menu closes when the user clicks elsewhere. Without TPM_RETURNCMD the chosen id arrives as a
// WM_COMMAND to window.
void DefaultTrack(HWND window, HMENU menu, const PopupMenuData*, POINT screen) {
    SetForegroundWindow(window);
    TrackPopupMenu(menu, TPM_RIGHTBUTTON, screen.x, screen.y, 0, window, NULL);
    PostMessageW(window, WM_NULL, 0, 0);
}

void DefaultAddFavorite(HWND window, int) { FavoritesAddCurrentDirectory(window); }


// LB_GETTEXTLEN does not count the terminator, hence the extra character, and the string is then
// cut at the first zero. An index the list rejects gives an empty string.
std::wstring ListText(HWND list, int i) {
    LRESULT n = SendMessageW(list, LB_GETTEXTLEN, i, 0);
    if (n == LB_ERR || n < 0) return std::wstring();
    std::wstring s((size_t)n + 1, L'\0');
    SendMessageW(list, LB_GETTEXT, i, (LPARAM)&s[0]);
    s.resize(wcslen(s.c_str()));
    return s;
}

// The shell root a shell panel shows at its top, 0 below the roots.
int ShellRootShown(const Panel* panel) {
    return panel->shellFolders.empty() ? panel->shellRootKind : 0;
}

// The drive menu's fixed items: the drive bar's way for the network and My
// Computer, the Desktop and the Control panel directly.
void GoToShellPlace(HWND window, int side, wchar_t character) {
    Panel* panel = g_app.panels[side];
    if (!panel) return;
    // '\\' and '.' take the drive bar's path. Any other character goes straight to a shell root:
    // ';' to the Desktop and the rest to the Control panel.
    if (character == L'\\' || character == L'.') {
        RequestShellRoot(window, side, character);
        return;
    }
    int kind = character == L';' ? SHELL_DESKTOP : SHELL_CONTROLS;
    g_shellRoots.owner = window;
    ShellGoToRoot(panel, kind, LanguageLine(&g_app.language, ShellRootLine(kind)), &g_input.volumes);
    // After the move, the drive marks, both drive bands, the panel and the command band are
    // repainted.
    ViewMarkDrives();
    ViewInvalidateDriveBands();
    ViewInvalidatePanel(side);
    ViewInvalidateCommandBand();
}

void FillFavorites(HWND window, PopupMenuData* menu, int side) {
    HWND names = FavoriteNamesList(window), paths = FavoritePathsList(window);
    int nameCount = names ? (int)SendMessageW(names, LB_GETCOUNT, 0, 0) : 0;
    int pathCount = paths ? (int)SendMessageW(paths, LB_GETCOUNT, 0, 0) : 0;
    // LB_ERR is negative, so a failing count becomes 0.
    if (nameCount < 0) nameCount = 0;
    if (pathCount < 0) pathCount = 0;
    std::vector<std::wstring> nameTexts, pathTexts;
    std::vector<const wchar_t*> nameP, pathP;
    for (int i = 0; i < nameCount; i++) nameTexts.push_back(ListText(names, i));
    for (int i = 0; i < pathCount; i++) pathTexts.push_back(ListText(paths, i));
    // Pointers are taken only after each string vector is complete, because a push_back that grows
    // a vector can move its strings and leave earlier c_str pointers dangling.
    for (auto& s : nameTexts) nameP.push_back(s.c_str());
    for (auto& s : pathTexts) pathP.push_back(s.c_str());
    // The vector has at least one element, so data() points at storage even with no names. Passing
    // nameCount as outMax keeps PairFavorites within it.
    std::vector<FavoriteLink> links(nameCount ? nameCount : 1);
    int n = PairFavorites(nameP.data(), nameCount, pathP.data(), pathCount, links.data(), nameCount);
    BuildFavoritesMenu(menu, side, links.data(), n, LanguageLine(&g_app.language, FAVORITES_MENU_ADD),
                       LanguageLine(&g_app.language, FAVORITES_MENU_CONFIGURE));
}

// The icon of a fixed item: the bar's own for the network and My Computer,
// the shell's for the Desktop and the Control panel.
int SpecialImage(const DriveBar& bar, int item) {
    HIMAGELIST images = g_popupMenus.driveImages;
    if (!images) return -1;
    // Network and My Computer first try the drive bar's button icon. When that gives nothing,
    // every item falls back to the shell's small icon of its special folder.
    if (item < 2) {
        int b = DriveBarIndexOf(&bar, item == 0 ? L'\\' : L'.');
        if (b >= 0 && b < bar.count && bar.buttons[b].icon) return ImageList_AddIcon(images, bar.buttons[b].icon);
    }
    const int places[4] = {CSIDL_NETWORK, CSIDL_DRIVES, CSIDL_DESKTOP, CSIDL_CONTROLS};
    LPITEMIDLIST pidl = NULL;
    if (FAILED(SHGetSpecialFolderLocation(NULL, places[item], &pidl)) || !pidl) return -1;
    SHFILEINFOW info = {};
    int image = -1;
    // ImageList_AddIcon copies the icon, so the shell's icon is destroyed right after; the item id
    // list is freed either way. A result of -1 means no picture.
    if (SHGetFileInfoW((LPCWSTR)pidl, 0, &info, sizeof(info), SHGFI_PIDL | SHGFI_ICON | SHGFI_SMALLICON) && info.hIcon) {
        image = ImageList_AddIcon(images, info.hIcon);
        DestroyIcon(info.hIcon);
    }
    CoTaskMemFree(pidl);
    return image;
}

void FillDrives(PopupMenuData* menu, int side) {
    // The image list is made anew at each opening, so its indices start at 0 and match only the
    // items of this build.
    if (g_popupMenus.driveImages) ImageList_Destroy(g_popupMenus.driveImages);
    g_popupMenus.driveImages = ImageList_Create(16, 16, ILC_COLOR32 | ILC_MASK, 8, 4);
    if (g_popupMenus.driveImages) ImageList_SetBkColor(g_popupMenus.driveImages, RGB(255, 255, 255));
    const DriveBar& bar = g_view.driveBars[side];
    std::vector<DriveMenuDrive> drives;
    std::vector<std::wstring> texts;
    texts.reserve(2 * bar.count);
    // Only buttons with a letter A to Z become drive items. Each gets the shell's display name and
    // type name for its root "X:\".
    for (int i = 0; i < bar.count; i++) {
        wchar_t c = bar.buttons[i].character;
        if (c < L'A' || c > L'Z') continue;  // My Computer and the network stand above
        wchar_t root[4] = {c, L':', L'\\', 0};
        SHFILEINFOW info = {};
        SHGetFileInfoW(root, 0, &info, sizeof(info), SHGFI_DISPLAYNAME | SHGFI_TYPENAME);
        texts.push_back(info.szDisplayName);
        texts.push_back(info.szTypeName);
        int image = -1;
        if (g_popupMenus.driveImages && bar.buttons[i].icon)
            image = ImageList_AddIcon(g_popupMenus.driveImages, bar.buttons[i].icon);
        drives.push_back(DriveMenuDrive{c, NULL, NULL, image});
    }
    // The name pointers are set after the loop because texts may move its strings while it grows.
    // Both texts and drives live until BuildDriveMenu has copied the text into the items.
    for (size_t d = 0; d < drives.size(); d++) {
        drives[d].displayName = texts[2 * d].c_str();
        drives[d].typeName = texts[2 * d + 1].c_str();
    }
    const wchar_t* lines[4] = {LanguageLine(&g_app.language, 242), LanguageLine(&g_app.language, 243),
                               LanguageLine(&g_app.language, 244), LanguageLine(&g_app.language, 297)};
    // place stays {0, 0} in any other mode, so nothing is grayed. A file-system path counts only
    // when its second character is ':', so "D:\work" grays drive D.
    DrivePlace place = {0, 0};
    const Panel* panel = g_app.panels[side];
    // panel is not checked for NULL here; BuildOwnMenu, the caller, returns earlier in that case.
    if (panel->settings.panelMode == PANEL_FILESYSTEM) {
        wchar_t c = panel->currentPath[0];
        if (panel->currentPath[1] == L':') place.drive = c;
    } else if (panel->settings.panelMode == PANEL_SHELL) {
        place.shellRootKind = ShellRootShown(panel);
    }
    BuildDriveMenu(menu, side, lines, drives.data(), (int)drives.size(), &place);
    // Add sets every image to -1, so the four fixed items get their pictures after the build.
    for (int i = 0; i < 4; i++) menu->items[i].image = SpecialImage(bar, i);
}

HMENU MakeMenu(const PopupMenuData* data) {
    HMENU menu = CreatePopupMenu();
    if (!menu) return NULL;
    for (int i = 0; i < data->itemCount; i++) {
        const PopupItem& item = data->items[i];
        UINT flags = item.grayed ? MF_GRAYED : MF_ENABLED;
        // In the drive menu, separators and items are owner-drawn and carry their position i as
        // item data, which the drawing code receives. Other menus append the item text as a plain
        // string. A separator gets id DRIVE_MENU_SEPARATOR only in the drive menu.
        if (!item.id) {
            AppendMenuW(menu, MF_SEPARATOR | (data->kind == POPUP_DRIVES ? MF_OWNERDRAW : 0),
                        data->kind == POPUP_DRIVES ? DRIVE_MENU_SEPARATOR : 0, (LPCWSTR)(INT_PTR)i);
        } else if (data->kind == POPUP_DRIVES) {
            AppendMenuW(menu, MF_OWNERDRAW | flags, item.id, (LPCWSTR)(INT_PTR)i);
        } else {
            AppendMenuW(menu, MF_STRING | flags, item.id, item.text);
        }
    }
    // The drive menu's background is the white stock brush, the same colour as the drive images'
    // background.
    if (data->kind == POPUP_DRIVES) {
        MENUINFO info = {sizeof(info)};
        info.fMask = MIM_BACKGROUND;
        info.hbrBack = (HBRUSH)GetStockObject(WHITE_BRUSH);
        SetMenuInfo(menu, &info);
    }
    return menu;
}

// Screen point of the drive menu: one pixel above the panel's top left.
POINT DriveMenuPoint(HWND window, int side) {
    // ViewArrange runs first so the geometry matches the current window size.
    ViewArrange(window);
    const PanelGeometry& g = PaintStateOf(side)->geometry;
    POINT p = {g.left, g.titleY - 1};
    ClientToScreen(window, &p);
    return p;
}

// One pixel left of and 20 below the panel button that opens the menu.
POINT ButtonMenuPoint(HWND window, int side, int command) {
    ViewArrange(window);
    const IconButtonBar& bar = g_view.panelButtons[side];
    POINT p = {bar.x, bar.y};
    // A command with no button leaves x at the bar's left edge, and with several matches the last
    // one wins.
    for (int i = 0; i < bar.count; i++)
        if (bar.buttons[i].command == command) p.x = bar.x + IconBarButtonX(&bar, i);
    p.x -= 1;
    p.y += 20;
    ClientToScreen(window, &p);
    return p;
}

void Open(HWND window, int kind, int side, POINT screen) {
    // An empty menu shows nothing and keeps the earlier HMENU of that kind. Otherwise the earlier
    // one is destroyed before the new one replaces it.
    if (!BuildOwnMenu(window, kind, side)) return;
    if (g_popupMenus.open[kind]) DestroyMenu(g_popupMenus.open[kind]);
    g_popupMenus.open[kind] = MakeMenu(&g_popupMenus.menus[kind]);
    if (!g_popupMenus.open[kind]) return;
    if (kind == POPUP_FAVORITES) SetWindowTextW(window, g_app.title);
    g_popupMenus.track(window, g_popupMenus.open[kind], &g_popupMenus.menus[kind], screen);
}

void GoToPath(HWND window, int side, const wchar_t* path) {
    InputChangeDirectory(side, path);
    SetWindowTextW(window, g_app.title);
}

}  // namespace

// In field order: no menus built, no drive choice waiting (-1), no image list, no open menus, then
// the default track, shell-root, drive, add and configure handlers.
PopupMenusState g_popupMenus = {
    {}, -1, NULL, {}, DefaultTrack, GoToShellPlace, ChangeDrive, DefaultAddFavorite, FavoritesConfigure,
};

HWND FavoriteNamesList(HWND window) { return GetDlgItem(window, ID_FAVORITE_NAMES); }
HWND FavoritePathsList(HWND window) { return GetDlgItem(window, ID_FAVORITE_PATHS); }

void FavoritesListsAdd(HWND window, const wchar_t* name, const wchar_t* path) {
    HWND names = FavoriteNamesList(window), paths = FavoritePathsList(window);
    // Both lists must exist, because a name added without its path would pair every later name
    // with the wrong path.
    if (!names || !paths) return;
    SendMessageW(names, LB_ADDSTRING, 0, (LPARAM)name);
    SendMessageW(paths, LB_ADDSTRING, 0, (LPARAM)path);
}

void FavoritesListsClear(HWND window) {
    HWND names = FavoriteNamesList(window), paths = FavoritePathsList(window);
    if (names) SendMessageW(names, LB_RESETCONTENT, 0, 0);
    if (paths) SendMessageW(paths, LB_RESETCONTENT, 0, 0);
}

int BuildOwnMenu(HWND window, int kind, int side) {
    Panel* panel = g_app.panels[side];
    if (!panel) return 0;
    PopupMenuData* menu = &g_popupMenus.menus[kind];
    switch (kind) {
    case POPUP_DRIVES: FillDrives(menu, side); break;
    case POPUP_FAVORITES: FillFavorites(window, menu, side); break;
    case POPUP_PARENTS:
        // Outside the file system, the parents menu is cleared to POPUP_NONE, so ids from an
        // earlier parents menu are no longer answered.
        if (panel->settings.panelMode != PANEL_FILESYSTEM) menu->kind = POPUP_NONE, menu->count = 0, menu->itemCount = 0;
        else BuildParentsMenu(menu, side, panel->currentPath, panel->rootPath);
        break;
    case POPUP_VISITED: BuildVisitedMenu(menu, side, panel->visited, panel->visitedCount); break;
    default: return 0;
    }
    // Returns 1 only when at least one item, separators included, was added.
    return menu->itemCount > 0;
}

void OpenDriveMenu(HWND window, int side) { Open(window, POPUP_DRIVES, side, DriveMenuPoint(window, side)); }
void OpenFavoritesMenu(HWND window, int side) {
    Open(window, POPUP_FAVORITES, side, ButtonMenuPoint(window, side, 0));
}
void OpenParentsMenu(HWND window, int side) { Open(window, POPUP_PARENTS, side, ButtonMenuPoint(window, side, 1)); }
void OpenVisitedMenu(HWND window, int side) { Open(window, POPUP_VISITED, side, ButtonMenuPoint(window, side, 2)); }

void DynamicMenuCommand(HWND window, int commandId) {
    // The kind is the first whose range start is not above commandId, testing the highest range
    // first. This needs the ranges to lie in the order drives, favourites, parents, visited.
    int kind = commandId >= IDM_VISITED_MENU_FIRST     ? POPUP_VISITED
               : commandId >= IDM_PARENT_MENU_FIRST    ? POPUP_PARENTS
               : commandId >= IDM_FAVORITES_MENU_FIRST ? POPUP_FAVORITES
                                                       : POPUP_DRIVES;
    const PopupMenuData* menu = &g_popupMenus.menus[kind];
    const PopupItem* item = PopupChoice(menu, commandId);
    if (!item) return;
    int side = menu->side;
    switch (kind) {
    case POPUP_DRIVES:
        // The drive choice is kept as the item's position and is carried out from a 50 ms timer
        // rather than here.
        g_popupMenus.driveChoice = (int)(item - menu->items);
        SetTimer(window, TIMER_DRIVE_MENU, 50, NULL);
        return;
    case POPUP_FAVORITES:
        // The add and configure lines are the last two ids of the range, as BuildFavoritesMenu
        // lays them out; any lower id is a favourite and opens its path.
        if (item->id == menu->base + menu->count - 2) {
            g_popupMenus.addFavorite(window, side);
        } else if (item->id == menu->base + menu->count - 1) {
            g_popupMenus.configureFavorites(window);
        } else {
            GoToPath(window, side, item->path);
        }
        return;
    default: GoToPath(window, side, item->path); return;
    }
}

void CarryOutDriveMenuChoice(HWND window) {
    int choice = g_popupMenus.driveChoice;
    // The pending choice is cleared first, so a second call without a new choice does nothing.
    g_popupMenus.driveChoice = -1;
    const PopupMenuData* menu = &g_popupMenus.menus[POPUP_DRIVES];
    // A stale position, or a drive menu that has since been cleared to another kind, is ignored.
    if (choice < 0 || choice >= menu->itemCount || menu->kind != POPUP_DRIVES) return;
    // The item keeps its own letter: the bars may have changed since.
    PopupItem item = menu->items[choice];
    int side = menu->side;
    if (item.letter) {
        g_popupMenus.goDrive(window, side, item.letter);
    } else if (item.id >= DRIVE_MENU_NETWORK && item.id <= DRIVE_MENU_CONTROL_PANEL) {
        const wchar_t roots[4] = {L'\\', L'.', L';', L'/'};
        g_popupMenus.goShellRoot(window, side, roots[item.id - DRIVE_MENU_NETWORK]);
    }
}
