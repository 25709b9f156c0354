// The own pop-up menus' items as plain data: what each menu lists, which
// ids it answers and which item a typed character chooses.
#include "popup_menus.h"

#include <stdio.h>
#include <string.h>
#include <wchar.h>

#include "fsk.h"
#include "resource_ids.h"

namespace {

// Resets only the header fields. Old items stay in memory, but itemCount 0 hides them, and count 0
// makes PopupChoice refuse every id until a builder sets the range.
void Start(PopupMenuData* menu, int kind, int side, int base) {
    menu->kind = kind;
    menu->side = side;
    menu->base = base;
    menu->count = 0;
    menu->itemCount = 0;
}

// Returns NULL once POPUP_MAX_ITEMS items are in, and the menu is left unchanged. Texts are cut to
// POPUP_TEXT_CHARS - 1 characters and the memset supplies the terminator. A NULL text or path
// becomes an empty string.
PopupItem* Add(PopupMenuData* menu, int id, const wchar_t* text, const wchar_t* path) {
    if (menu->itemCount >= POPUP_MAX_ITEMS) return NULL;
    PopupItem* item = &menu->items[menu->itemCount++];
    memset(item, 0, sizeof(*item));
    item->id = id;
    item->image = -1;
    wcsncpy(item->text, text ? text : L"", POPUP_TEXT_CHARS - 1);
    wcsncpy(item->path, path ? path : L"", POPUP_TEXT_CHARS - 1);
    return item;
}

// Only ASCII letters change, so L'd' becomes L'D'; any other character, accented or not, comes
// back as it is.
wchar_t UpperAscii(wchar_t c) { return c >= L'a' && c <= L'z' ? (wchar_t)(c - 32) : c; }

// The characters of the four fixed drive menu items in their order: network, My Computer, Desktop,
// Control panel.
const wchar_t kShortcuts[4] = {L',', L'.', L';', L'/'};

}  // namespace

void BuildDriveMenu(PopupMenuData* menu, int side, const wchar_t* const lines[4], const DriveMenuDrive* drives,
                    int driveCount, const DrivePlace* place) {
    Start(menu, POPUP_DRIVES, side, IDM_DRIVE_MENU_FIRST);
    // A fixed item is grayed when the panel shows its shell root: position 0 matches kind 3,
    // position 1 kind 2, position 2 kind 1 and position 3 kind 4. A panel at the Desktop (kind 1)
    // grays position 2, and kind 0 grays none.
    for (int i = 0; i < 4; i++) {
        wchar_t text[DRIVE_MENU_TEXT_CHARS];
        _snwprintf(text, DRIVE_MENU_TEXT_CHARS, L"%c %s", kShortcuts[i], lines[i] ? lines[i] : L"");
        text[DRIVE_MENU_TEXT_CHARS - 1] = 0;
        PopupItem* item = Add(menu, DRIVE_MENU_NETWORK + i, text, NULL);
        item->shortcut = kShortcuts[i];
        item->grayed = place->shellRootKind && place->shellRootKind == (i == 0 ? 3 : i == 1 ? 2 : i == 2 ? 1 : 4);
    }
    Add(menu, 0, L"", NULL);  // the separator, id 2004
    int id = DRIVE_MENU_FIRST_DRIVE;
    // Drive items stop at DRIVE_MENU_MAX_ITEMS, and that count includes the four fixed items and
    // the separator. The drive a file-system panel is on is grayed, with the letters compared
    // without case.
    for (int d = 0; d < driveCount && menu->itemCount < DRIVE_MENU_MAX_ITEMS; d++) {
        wchar_t names[DRIVE_MENU_TEXT_CHARS], text[DRIVE_MENU_TEXT_CHARS];
        _snwprintf(names, DRIVE_MENU_TEXT_CHARS, L"%s , %s", drives[d].displayName ? drives[d].displayName : L"",
                   drives[d].typeName ? drives[d].typeName : L"");
        names[DRIVE_MENU_TEXT_CHARS - 1] = 0;
        _snwprintf(text, DRIVE_MENU_TEXT_CHARS, L"%c - %s          ", drives[d].letter, names);
        text[DRIVE_MENU_TEXT_CHARS - 1] = 0;
        PopupItem* item = Add(menu, id++, text, NULL);
        item->shortcut = drives[d].letter;
        item->letter = drives[d].letter;
        item->image = drives[d].image;
        item->grayed = place->drive && UpperAscii(place->drive) == UpperAscii(drives[d].letter);
    }
    // The accepted range runs from base up to the last drive id handed out, so PopupChoice answers
    // every drive item.
    menu->count = id - IDM_DRIVE_MENU_FIRST;
}

void BuildFavoritesMenu(PopupMenuData* menu, int side, const FavoriteLink* favorites, int count,
                        const wchar_t* addLine, const wchar_t* configureLine) {
    // Favourites take ids base to base + n - 1, the add line base + n and the configure line base
    // + n + 1. With 3 favourites the range is base..base+4 and count is 5, which
    // DynamicMenuCommand reads back as count - 2 and count - 1.
    Start(menu, POPUP_FAVORITES, side, IDM_FAVORITES_MENU_FIRST);
    int n = 0;
    for (int i = 0; i < count && n < FAVORITES_MENU_MAX; i++)
        Add(menu, IDM_FAVORITES_MENU_FIRST + n++, favorites[i].name, favorites[i].path);
    Add(menu, 0, L"", NULL);
    Add(menu, IDM_FAVORITES_MENU_FIRST + n, addLine, NULL);
    Add(menu, IDM_FAVORITES_MENU_FIRST + n + 1, configureLine, NULL);
    menu->count = n + 2;
}

void BuildParentsMenu(PopupMenuData* menu, int side, const wchar_t* path, const wchar_t* root) {
    Start(menu, POPUP_PARENTS, side, IDM_PARENT_MENU_FIRST);
    size_t rootLength = wcslen(root);
    wchar_t current[POPUP_TEXT_CHARS];
    wcsncpy(current, path, POPUP_TEXT_CHARS - 1);
    current[POPUP_TEXT_CHARS - 1] = 0;
    // A path no longer than the root, such as the root itself, leaves the menu empty.
    if (wcslen(current) <= rootLength) return;
    int k = 0;
    // Each round cuts one level off current and lists the result, nearest parent first. It stops
    // after reaching the root or after PARENT_MENU_MAX_ITEMS parents.
    while (k < PARENT_MENU_MAX_ITEMS) {
        wchar_t parent[POPUP_TEXT_CHARS];
        wcsncpy(parent, FYX_FSK_CutPath(current), POPUP_TEXT_CHARS - 1);
        parent[POPUP_TEXT_CHARS - 1] = 0;
        // A path that no longer shortens has no parent to offer.
        if (!parent[0] || wcscmp(parent, current) == 0) break;
        k++;
        Add(menu, IDM_PARENT_MENU_FIRST + k, parent, parent);
        if (wcslen(parent) <= rootLength) break;
        wcscpy(current, parent);
    }
    // Ids run from base + 1, so the range covers the last one too.
    menu->count = k ? k + 1 : 0;
}

void BuildVisitedMenu(PopupMenuData* menu, int side, const wchar_t (*visited)[260], int count) {
    Start(menu, POPUP_VISITED, side, IDM_VISITED_MENU_FIRST);
    // A single visited directory gives an empty menu; otherwise ids run base..base+count-1 in list
    // order.
    if (count <= 1) return;
    for (int i = 0; i < count; i++) Add(menu, IDM_VISITED_MENU_FIRST + i, visited[i], visited[i]);
    menu->count = count;
}

const PopupItem* PopupChoice(const PopupMenuData* menu, int id) {
    // Separators (id 0) and ids outside base..base+count-1 give NULL, and so does any id once the
    // menu kind is POPUP_NONE.
    if (menu->kind == POPUP_NONE || id < menu->base || id >= menu->base + menu->count) return NULL;
    for (int i = 0; i < menu->itemCount; i++)
        if (menu->items[i].id == id && id != 0) return &menu->items[i];
    return NULL;
}

int DriveMenuCharChoice(const PopupMenuData* menu, wchar_t typed) {
    if (menu->kind != POPUP_DRIVES) return -1;
    // The four punctuation keys match exactly and give positions 0 to 3. Letters are then compared
    // without case against drive items only, because the separator has letter 0. With drives C and
    // D after the separator, typing 'd' gives position 6.
    for (int i = 0; i < 4 && i < menu->itemCount; i++)
        if (typed == kShortcuts[i]) return i;
    wchar_t upper = UpperAscii(typed);
    for (int i = 4; i < menu->itemCount; i++)
        if (menu->items[i].letter && UpperAscii(menu->items[i].letter) == upper) return i;
    return -1;
}

int PairFavorites(const wchar_t* const* names, int nameCount, const wchar_t* const* paths, int pathCount,
                  FavoriteLink* out, int outMax) {
    int n = 0;
    // Names and paths are paired by index, up to the shorter list and outMax, so 3 names and 2
    // paths give 2 links.
    for (int i = 0; i < nameCount && i < pathCount && n < outMax; i++) {
        out[n].name = names[i];
        out[n].path = paths[i];
        n++;
    }
    return n;
}
