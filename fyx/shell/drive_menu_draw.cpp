// The drive menu draws its own items: an icon on white in a small frame,
// then the text; typed characters choose an item by its shortcut.
#include "popup_menus.h"

#include <wchar.h>

namespace {

const int kItemHeight = 19;
const int kSeparatorHeight = 7;
const int kTextLeft = 26;

// The menu's itemData is used as an index into the drive menu's items. NULL is returned when that
// menu is not of kind POPUP_DRIVES, when the index is out of range, or when the item's id differs
// from the message's id. The DRIVE_MENU_SEPARATOR id skips the id check. Both callers then return
// 0.
const PopupItem* ItemOf(ULONG_PTR data, UINT id) {
    const PopupMenuData& menu = g_popupMenus.menus[POPUP_DRIVES];
    if (menu.kind != POPUP_DRIVES || data >= (ULONG_PTR)menu.itemCount) return NULL;
    const PopupItem* item = &menu.items[data];
    if (id != DRIVE_MENU_SEPARATOR && item->id != (int)id) return NULL;
    return item;
}

// A new brush is made and deleted on each call; Line puts the previous pen back before deleting
// its own, so the DC never holds a deleted pen.
void Fill(HDC dc, RECT r, COLORREF color) {
    HBRUSH b = CreateSolidBrush(color);
    FillRect(dc, &r, b);
    DeleteObject(b);
}

void Line(HDC dc, int x1, int y1, int x2, int y2, COLORREF color) {
    HPEN pen = CreatePen(PS_SOLID, 1, color);
    HGDIOBJ old = SelectObject(dc, pen);
    MoveToEx(dc, x1, y1, NULL);
    LineTo(dc, x2, y2);
    SelectObject(dc, old);
    DeleteObject(pen);
}

}  // namespace

int DriveMenuMeasure(HWND window, MEASUREITEMSTRUCT* m) {
    if (m->CtlType != ODT_MENU) return 0;
    const PopupItem* item = ItemOf(m->itemData, m->itemID);
    if (!item) return 0;
    // An item with id 0 is a separator: 10 wide and 7 high, with no text measured.
    if (!item->id) {
        m->itemWidth = 10;
        m->itemHeight = kSeparatorHeight;
        return 1;
    }
    // The text is measured in DEFAULT_GUI_FONT, which DriveMenuDraw also selects, so the measured
    // and drawn widths agree. A 100-pixel text gives an item 100 + 9 + 26 = 135 wide.
    HDC dc = GetDC(window);
    HGDIOBJ old = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    SIZE size = {0, 0};
    GetTextExtentPoint32W(dc, item->text, (int)wcslen(item->text), &size);
    SelectObject(dc, old);
    ReleaseDC(window, dc);
    // The text starts 26 pixels in: without that room the longest text is
    // cut where the system adds no check-mark space.
    m->itemWidth = size.cx + 9 + kTextLeft;
    m->itemHeight = kItemHeight;
    return 1;
}

int DriveMenuDraw(const DRAWITEMSTRUCT* d) {
    if (d->CtlType != ODT_MENU) return 0;
    const PopupItem* item = ItemOf(d->itemData, d->itemID);
    if (!item) return 0;
    HDC dc = d->hDC;
    RECT r = d->rcItem;
    const COLORREF white = RGB(255, 255, 255);
    if (!item->id) {
        Fill(dc, r, white);
        int y = (r.top + r.bottom) / 2;
        Line(dc, r.left + 2, y, r.right - 2, y, GetSysColor(COLOR_GRAYTEXT));
        return 1;
    }
    // Disabled wins over selected: a grayed item gets neither the highlight nor the frame.
    int disabled = (d->itemState & (ODS_GRAYED | ODS_DISABLED)) != 0;
    int selected = !disabled && (d->itemState & ODS_SELECTED);
    Fill(dc, r, selected ? GetSysColor(COLOR_HIGHLIGHT) : white);
    if (!disabled) {
        // A 21x18 frame sits at the item's left. Its top and left edges are white; its right and
        // bottom edges take the shade, which is gray only on the highlighted row.
        COLORREF shade = selected ? RGB(130, 130, 130) : white;
        RECT frame = {r.left, r.top, r.left + 21, r.top + 18};
        Fill(dc, frame, white);
        Line(dc, frame.left, frame.top, frame.right - 1, frame.top, white);
        Line(dc, frame.left, frame.top, frame.left, frame.bottom - 1, white);
        Line(dc, frame.right - 1, frame.top, frame.right - 1, frame.bottom, shade);
        Line(dc, frame.left, frame.bottom - 1, frame.right - 1, frame.bottom - 1, shade);
    }
    // Desktop and Control panel icons sit 4 pixels in; all other icons sit 2 pixels in.
    int iconX = r.left + (item->id == DRIVE_MENU_DESKTOP || item->id == DRIVE_MENU_CONTROL_PANEL ? 4 : 2);
    if (g_popupMenus.driveImages && item->image >= 0) {
        // A white 16x16 square goes under the icon, so its transparent parts show white even on
        // the highlighted row.
        RECT back = {iconX, r.top + 1, iconX + 16, r.top + 17};
        Fill(dc, back, white);
        ImageList_Draw(g_popupMenus.driveImages, item->image, dc, iconX, r.top + 1, ILD_TRANSPARENT);
    }
    HGDIOBJ oldFont = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    SetTextColor(dc, GetSysColor(disabled ? COLOR_GRAYTEXT : COLOR_MENUTEXT));
    SetBkColor(dc, selected ? GetSysColor(COLOR_HIGHLIGHT) : white);
    // ETO_OPAQUE fills the clip rectangle, from 24 pixels in, with the background color set just
    // above. The text starts at 26 pixels, 3 below the top.
    RECT clip = {r.left + 24, r.top, r.right, r.bottom};
    ExtTextOutW(dc, r.left + kTextLeft, r.top + 3, ETO_OPAQUE | ETO_CLIPPED, &clip, item->text, (UINT)wcslen(item->text),
                NULL);
    SelectObject(dc, oldFont);
    return 1;
}

int DriveMenuChar(HMENU menu, wchar_t typed, LRESULT* result) {
    // Only the open drive menu is handled; for other menus 0 is returned and *result is left
    // unchanged.
    if (!menu || menu != g_popupMenus.open[POPUP_DRIVES]) return 0;
    int position = DriveMenuCharChoice(&g_popupMenus.menus[POPUP_DRIVES], typed);
    *result = position >= 0 ? MAKELRESULT(position, MNC_EXECUTE) : MAKELRESULT(0, MNC_IGNORE);
    return 1;
}

// Each handle is reset to NULL after it is destroyed, so a second call does nothing.
void DriveMenuReleaseImages() {
    if (g_popupMenus.driveImages) ImageList_Destroy(g_popupMenus.driveImages);
    g_popupMenus.driveImages = NULL;
    for (HMENU& m : g_popupMenus.open) {
        if (m) DestroyMenu(m);
        m = NULL;
    }
}
