// Colors page: the three profiles, the eight colour items of the chosen one,
// and the user profile "color.ini" edited and saved at once.
#include <windows.h>

#include <commdlg.h>
#include <shlwapi.h>

#include "opts.h"
#include "opts_logic.h"
#include "paintkit.h"

namespace {

// SAMPLE_LEFT, SAMPLE_TOP and SAMPLE_BOTTOM place the colour swatch in page client coordinates.
enum {
    IDC_COLORS_PROFILES = 400,
    IDC_COLORS_ITEMS = 401,
    IDC_COLORS_USE_SYSTEM = 402,
    IDC_COLORS_EDIT = 403,
    USER_PROFILE_INDEX = 2,
    SAMPLE_LEFT = 21,
    SAMPLE_TOP = 271,
    SAMPLE_BOTTOM = 300,
};

// The language lines of the item list are in slot order, so a list row equals a slot index.
const int kItemLines[PREFS_COLOR_SLOTS] = {316, 317, 318, 319, 320, 321, 333, 334};

// The page's functions share this state. profile is the working copy of the chosen profile and
// profileIndex is its row in the profile list. item is the selected slot. shownOnce delays loading
// colours until the first show. custom keeps the colour dialog's sixteen custom colours between
// calls.
struct ColorEditor {
    ColorProfile profile;
    int profileIndex;
    int item;
    bool shownOnce;
    COLORREF custom[16];
};
ColorEditor g_editor;

// If the path cannot be combined, it is left empty; ColorsPageCreate tests for that before
// creating the file.
void UserProfilePath(wchar_t* path) {
    if (!PathCombineW(path, g_opts.programFolder, L"color.ini")) path[0] = 0;
}

// The whole working profile is written after each edit. Clearing the last error first lets a
// failure that sets no code be reported as access denied.
void SaveUserProfile(HWND page) {
    wchar_t path[MAX_PATH];
    UserProfilePath(path);
    SetLastError(0);
    if (PREFS_SaveColorProfile(path, g_editor.profile) != 0) {
        DWORD error = GetLastError();
        WarnSystemError(GetAncestor(page, GA_ROOT), path, error ? error : ERROR_ACCESS_DENIED);
    }
}

// The swatch and its one-pixel frame are invalidated, and the right bound is 19 pixels short of
// the client edge. That matches ColorsPagePaint's swatch, which ends at right - 20, plus the
// frame.
void SyncControls(HWND page) {
    bool user = g_editor.profileIndex == USER_PROFILE_INDEX;
    CheckDlgButton(page, IDC_COLORS_USE_SYSTEM,
                   g_editor.profile.slots[g_editor.item].flag ? BST_CHECKED : BST_UNCHECKED);
    // The system-colour check is enabled only for slot 0 of the user profile.
    EnableWindow(GetDlgItem(page, IDC_COLORS_USE_SYSTEM), user && g_editor.item == 0);
    EnableWindow(GetDlgItem(page, IDC_COLORS_EDIT), user);
    RECT sample;
    GetClientRect(page, &sample);
    SetRect(&sample, SAMPLE_LEFT - 1, SAMPLE_TOP - 1, sample.right - 19, SAMPLE_BOTTOM + 1);
    InvalidateRect(page, &sample, TRUE);
}

// The profile at profileIndex is loaded into a fresh record, and its name goes into
// ColorProfileFile. The built-in profiles store "Default" or "Default2". The user profile stores
// the full color.ini path, which ColorProfileIndex maps back to 2.
void LoadChosenProfile(HWND page) {
    ColorProfile fresh = {};
    ConfigRecord& c = g_opts.config;
    switch (g_editor.profileIndex) {
    case 0:
        PREFS_LoadColorProfileDefault(&fresh);
        CopyText(c.ColorProfileFile, PREFS_TEXT_CAPACITY, L"Default");
        break;
    case 1:
        PREFS_LoadColorProfileDefault2(&fresh);
        CopyText(c.ColorProfileFile, PREFS_TEXT_CAPACITY, L"Default2");
        break;
    default: {
        wchar_t path[MAX_PATH];
        UserProfilePath(path);
        CopyText(c.ColorProfileFile, PREFS_TEXT_CAPACITY, path);
        PREFS_LoadColorProfile(&fresh, path);
        break;
    }
    }
    // fresh.name takes the visible text of the chosen row.
    SendDlgItemMessageW(page, IDC_COLORS_PROFILES, LB_GETTEXT, g_editor.profileIndex, (LPARAM)fresh.name);
    // The working copy is replaced before SyncControls, so the check box and swatch show the
    // loaded slots.
    g_editor.profile = fresh;
    SyncControls(page);
}

void EditColor(HWND page) {
    // This is a reference into the working profile, so the chosen colour is written straight into
    // it and then saved.
    ColorSlot& slot = g_editor.profile.slots[g_editor.item];
    CHOOSECOLORW cc = {};
    cc.lStructSize = sizeof(cc);
    cc.hwndOwner = GetAncestor(page, GA_ROOT);
    cc.rgbResult = slot.color;
    // The custom colours are kept between dialog calls for the whole run.
    cc.lpCustColors = g_editor.custom;
    cc.Flags = CC_FULLOPEN | CC_RGBINIT;
    // Cancelling leaves the profile and the file untouched.
    if (!ChooseColorW(&cc)) return;
    // Only the low 24 bits, the RGB value, are kept.
    slot.color = cc.rgbResult & 0xFFFFFF;
    SaveUserProfile(page);
    SyncControls(page);
}

}  // namespace

// If color.ini does not exist, it is first created from the Default profile, so choosing the user
// profile finds a file to load. A failure only warns.
void ColorsPageCreate(HWND page) {
    wchar_t path[MAX_PATH];
    UserProfilePath(path);
    if (path[0] && GetFileAttributesW(path) == INVALID_FILE_ATTRIBUTES) {
        ColorProfile first = {};
        PREFS_LoadColorProfileDefault(&first);
        SetLastError(0);
        if (PREFS_SaveColorProfile(path, first) != 0) {
            DWORD error = GetLastError();
            WarnSystemError(GetAncestor(page, GA_ROOT), path, error ? error : ERROR_ACCESS_DENIED);
        }
    }
    // The colour dialog's sixteen custom colours start as white.
    for (COLORREF& c : g_editor.custom) c = RGB(255, 255, 255);

    HWND profiles = MakeControl(page, L"LISTBOX", L"", WS_TABSTOP | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT, 20, 28, 394,
                                50, IDC_COLORS_PROFILES);
    // The built-in profiles get names of our own.
    const wchar_t* names[3] = {L"Light (default)", L"Blue (default)", L"User profile (editable)"};
    for (const wchar_t* name : names) SendMessageW(profiles, LB_ADDSTRING, 0, (LPARAM)name);
    HWND items = MakeControl(page, L"LISTBOX", L"", WS_TABSTOP | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT,
                             20, 115, 394, 110, IDC_COLORS_ITEMS);
    for (int line : kItemLines) SendMessageW(items, LB_ADDSTRING, 0, (LPARAM)Line(line));
    // Wider than 200 so that translations of the text fit beside the button.
    MakeControl(page, L"BUTTON", Line(322), WS_TABSTOP | BS_CHECKBOX, 20, 235, 285, 20, IDC_COLORS_USE_SYSTEM);
    MakeControl(page, L"BUTTON", Line(323), WS_TABSTOP | BS_PUSHBUTTON, 314, 233, 100, 23, IDC_COLORS_EDIT);

    // A stored ColorEditItem of 1 to 7 is kept; 0 or any larger value gives slot 0.
    g_editor.profileIndex = ColorProfileIndex(g_opts.config.ColorProfileFile);
    uint32_t item = g_opts.config.ColorEditItem;
    g_editor.item = item >= 1 && item <= 7 ? (int)item : 0;
    SendMessageW(profiles, LB_SETCURSEL, g_editor.profileIndex, 0);
    SendMessageW(items, LB_SETCURSEL, g_editor.item, 0);
    // Until the page is first shown the check and the button follow the
    // chosen profile's rules with no colours loaded.
    SyncControls(page);
}

// Colours are loaded on the first show only, and later shows keep the working copy and its edits.
// A profile change in ColorsPageCommand sets shownOnce, so a later first show does not reload over
// it.
void ColorsPageShown(HWND page) {
    if (g_editor.shownOnce) return;
    g_editor.shownOnce = true;
    LoadChosenProfile(page);
}

void ColorsPageCommand(HWND page, int id, int code) {
    if (id == IDC_COLORS_PROFILES && code == LBN_SELCHANGE) {
        LRESULT index = SendDlgItemMessageW(page, IDC_COLORS_PROFILES, LB_GETCURSEL, 0, 0);
        // LB_ERR (-1), when no row is selected, is ignored.
        if (index < 0 || index > 2) return;
        g_editor.profileIndex = (int)index;
        g_editor.shownOnce = true;
        LoadChosenProfile(page);
    } else if (id == IDC_COLORS_ITEMS && code == LBN_SELCHANGE) {
        LRESULT index = SendDlgItemMessageW(page, IDC_COLORS_ITEMS, LB_GETCURSEL, 0, 0);
        if (index < 0 || index >= PREFS_COLOR_SLOTS) return;
        g_editor.item = (int)index;
        // The slot is kept in the record, so the page opens on the same item next time.
        g_opts.config.ColorEditItem = (uint32_t)index;
        SyncControls(page);
    } else if (id == IDC_COLORS_USE_SYSTEM && code == BN_CLICKED) {
        // This repeats SyncControls' enable rule, so the toggle can only change slot 0 of the user
        // profile.
        if (g_editor.profileIndex != USER_PROFILE_INDEX || g_editor.item != 0) return;
        ColorSlot& slot = g_editor.profile.slots[0];
        // The flag is toggled between 0 and 1 and saved to color.ini at once.
        slot.flag = slot.flag ? 0 : 1;
        SaveUserProfile(page);
        SyncControls(page);
    } else if (id == IDC_COLORS_EDIT && code == BN_CLICKED) {
        if (g_editor.profileIndex != USER_PROFILE_INDEX) return;
        EditColor(page);
    }
}

// Slot 0 with its flag set is painted in the system window colour instead of its stored colour,
// matching the check box. Until the first show, profile is still the zero-initialised global.
void ColorsPagePaint(HWND page, HDC dc) {
    RECT client;
    GetClientRect(page, &client);
    const ColorSlot& slot = g_editor.profile.slots[g_editor.item];
    COLORREF color = g_editor.item == 0 && slot.flag ? GetSysColor(COLOR_WINDOW) : (COLORREF)slot.color;
    RECT sample = {SAMPLE_LEFT, SAMPLE_TOP, client.right - 20, SAMPLE_BOTTOM};
    HBRUSH brush = CreateSolidBrush(color);
    FillRect(dc, &sample, brush);
    DeleteObject(brush);
    GUILIB_DrawRectangle(dc, SAMPLE_LEFT - 1, SAMPLE_TOP - 1, sample.right - sample.left + 2,
                         sample.bottom - sample.top + 2, RGB(100, 100, 100), GUILIB_SIDE_ALL);
}
