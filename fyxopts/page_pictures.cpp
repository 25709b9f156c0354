// Pictures page: per panel the picture mode, the period and the file; the
// left picture may serve both panels.
#include <windows.h>

#include <commdlg.h>
#include <wchar.h>

#include "opts.h"
#include "opts_logic.h"

namespace {

// Ids are 200 + side * 20 + part, so the left side uses 200 to 207 and the right side 220 to 226;
// only the left side has PICTURE_OVER.
enum {
    ID_PICTURE_BASE = 200,  // + 20 for the right side
    PICTURE_ALL = 0,        // three option buttons, in mode order
    PICTURE_LABEL = 3,
    PICTURE_PERIOD = 4,
    PICTURE_SELECT = 5,
    PICTURE_NAME = 6,
    PICTURE_OVER = 7,
    SIDE_STEP = 20,
    NAME_PIXELS = 270,
};

struct Side {
    uint32_t* mode;
    uint32_t* period;
    wchar_t* file;
};

// side 0 is the left panel and any other value the right. The pointers alias the record.
Side SideOf(int side) {
    ConfigRecord& c = g_opts.config;
    if (side == 0) return Side{&c.LeftPictureMode, &c.LeftPicturePeriod, c.LeftPictureFile};
    return Side{&c.RightPictureMode, &c.RightPicturePeriod, c.RightPictureFile};
}

int IdOf(int side, int part) { return ID_PICTURE_BASE + side * SIDE_STEP + part; }

// The name field shows the path compacted to its 270-pixel width; the record keeps the full path.
void ShowName(HWND page, int side) {
    wchar_t shown[260];
    CompactPath(SideOf(side).file, NAME_PIXELS, shown, 260);
    SetDlgItemTextW(page, IdOf(side, PICTURE_NAME), shown);
}

// Option button m is checked when the mode equals m, and the enables come from
// DecidePictureEnables. LeftPictureOver disables the whole right side, so callers re-sync both
// sides after a change.
void SyncSide(HWND page, int side) {
    Side s = SideOf(side);
    for (int m = 0; m < 3; ++m)
        CheckDlgButton(page, IdOf(side, PICTURE_ALL + m), *s.mode == (uint32_t)m ? BST_CHECKED : BST_UNCHECKED);
    PictureEnables e = DecidePictureEnables(side == 1, *s.mode, g_opts.config.LeftPictureOver != 0);
    for (int m = 0; m < 3; ++m) EnableWindow(GetDlgItem(page, IdOf(side, PICTURE_ALL + m)), e.modes);
    EnableWindow(GetDlgItem(page, IdOf(side, PICTURE_LABEL)), e.period);
    EnableWindow(GetDlgItem(page, IdOf(side, PICTURE_PERIOD)), e.period);
    EnableWindow(GetDlgItem(page, IdOf(side, PICTURE_SELECT)), e.file);
    EnableWindow(GetDlgItem(page, IdOf(side, PICTURE_NAME)), e.file);
    if (side == 0)
        CheckDlgButton(page, IdOf(0, PICTURE_OVER), g_opts.config.LeftPictureOver ? BST_CHECKED : BST_UNCHECKED);
}

void SetPeriodText(HWND page, int side) {
    wchar_t text[16];
    // The terminator is set by hand because _snwprintf does not add one when the text is cut off.
    _snwprintf(text, 16, L"%u", (unsigned)*SideOf(side).period);
    text[15] = 0;
    SetDlgItemTextW(page, IdOf(side, PICTURE_PERIOD), text);
}

// TypedPeriod normalises the text; for example "" or "0" becomes 60 and "45" stays 45. The result
// goes to the record and back to the field, so both agree.
void ReadPeriod(HWND page, int side) {
    wchar_t text[16] = L"";
    GetDlgItemTextW(page, IdOf(side, PICTURE_PERIOD), text, 16);
    *SideOf(side).period = TypedPeriod(text);
    SetPeriodText(page, side);
}

void CreateSide(HWND page, int side, int top) {
    // Button m stands for mode m; the line ids of the texts are not in numeric order.
    const int lines[3] = {361, 360, 362};
    for (int m = 0; m < 3; ++m)
        MakeControl(page, L"BUTTON", Line(lines[m]), WS_TABSTOP | BS_RADIOBUTTON, 20, top + 15 + 20 * m, 400, 20,
                    IdOf(side, PICTURE_ALL + m));
    MakeControl(page, L"STATIC", Line(363), SS_LEFT | SS_CENTERIMAGE, 20, top + 79, 250, 20,
                IdOf(side, PICTURE_LABEL));
    HWND period = MakeControl(page, L"EDIT", L"", WS_TABSTOP | ES_NUMBER | ES_AUTOHSCROLL, 275, top + 79, 40, 20,
                              IdOf(side, PICTURE_PERIOD));
    // Three characters match TypedPeriod's three-digit limit. ES_NUMBER blocks typed non-digits,
    // but pasted text can still reach TypedPeriod, which then gives 60.
    SendMessageW(period, EM_LIMITTEXT, 3, 0);
    MakeControl(page, L"BUTTON", Line(365), WS_TABSTOP | BS_PUSHBUTTON, 20, top + 104, 124, 23,
                IdOf(side, PICTURE_SELECT));
    MakeControl(page, L"STATIC", L"", SS_LEFT | SS_NOPREFIX | SS_CENTERIMAGE, 150, top + 104, NAME_PIXELS, 23,
                IdOf(side, PICTURE_NAME));
    Side s = SideOf(side);
    *s.period = StoredPeriod(*s.period);
    SetPeriodText(page, side);
    ShowName(page, side);
}

void SelectFile(HWND page, int side) {
    Side s = SideOf(side);
    wchar_t name[MAX_PATH] = L"";
    // "NOFILE" means no file is chosen, so the dialog then starts with an empty name.
    if (wcscmp(s.file, L"NOFILE") != 0) CopyText(name, MAX_PATH, s.file);
    OPENFILENAMEW ofn = {};
    ofn.lStructSize = sizeof(ofn);
    ofn.hwndOwner = g_opts.mainWindow;
    ofn.lpstrFilter = L"BMP files (*.bmp)\0*.bmp\0All files (*.*)\0*.*\0";
    ofn.lpstrFile = name;
    ofn.nMaxFile = MAX_PATH;
    ofn.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY;
    if (!GetOpenFileNameW(&ofn)) return;
    CopyText(s.file, PREFS_TEXT_CAPACITY, name);
    ShowName(page, side);
}

}  // namespace

void PicturesPageCreate(HWND page) {
    CreateSide(page, 0, 10);
    // The check box for the left picture serving both panels sits between the sides, with id 207.
    MakeControl(page, L"BUTTON", Line(364), WS_TABSTOP | BS_CHECKBOX, 20, 10 + 130, 400, 18, IdOf(0, PICTURE_OVER));
    CreateSide(page, 1, 170);
    // Both sides are synced only after both exist, because the left side's state disables the
    // right.
    SyncSide(page, 0);
    SyncSide(page, 1);
}

void PicturesPageCommand(HWND page, int id, int code) {
    // For example, id 224 gives side 1 and part 4 (the period), and id 207 gives side 0 and part
    // 7.
    int side = id >= IdOf(1, 0) ? 1 : 0;
    int part = id - IdOf(side, 0);
    if (part < 0 || part >= SIDE_STEP) return;
    // A period is read only when focus leaves its field; PicturesPageCommit covers a value still
    // being typed.
    if (part == PICTURE_PERIOD) {
        if (code == EN_KILLFOCUS) ReadPeriod(page, side);
        return;
    }
    if (code != BN_CLICKED) return;
    // Parts 0 to 2 are the option buttons, and clicking one stores its part number as the mode.
    if (part <= PICTURE_ALL + 2) {
        *SideOf(side).mode = (uint32_t)part;
    } else if (part == PICTURE_SELECT) {
        SelectFile(page, side);
    } else if (part == PICTURE_OVER && side == 0) {
        g_opts.config.LeftPictureOver = g_opts.config.LeftPictureOver ? 0 : 1;
    } else {
        // Other parts, such as the label and the name field, return without a re-sync.
        return;
    }
    SyncSide(page, 0);
    SyncSide(page, 1);
}

// Reads both period fields for values typed while focus has not yet left the field.
void PicturesPageCommit(HWND page) {
    ReadPeriod(page, 0);
    ReadPeriod(page, 1);
}
