// Edit/View page: internal or external viewer and editor. The edit field
// holds the whole program path (it scrolls), so what is stored is exactly
// what the user typed or chose, never a shortened form.
#include <windows.h>

#include <commdlg.h>

#include "opts.h"

namespace {

// Control ids are 300 + which * 10 + part, so the viewer uses 300 to 302 and the editor 310 to
// 312.
enum { ID_EDITVIEW_BASE = 300, PART_INTERNAL = 0, PART_PATH = 1, PART_BROWSE = 2, SIDE_STEP = 10 };

struct Program {
    uint32_t* internal;
    wchar_t* file;
};

// which 0 is the viewer and any other value the editor. The pointers alias the record, so writes
// go straight into it.
Program ProgramOf(int which) {
    ConfigRecord& c = g_opts.config;
    if (which == 0) return Program{&c.ViewFileInternal, c.ViewFile};
    return Program{&c.EditFileInternal, c.EditFile};
}

int IdOf(int which, int part) { return ID_EDITVIEW_BASE + which * SIDE_STEP + part; }

// The path field and the browse button are enabled only while the internal program is off.
void Sync(HWND page, int which) {
    bool internal = *ProgramOf(which).internal != 0;
    CheckDlgButton(page, IdOf(which, PART_INTERNAL), internal ? BST_CHECKED : BST_UNCHECKED);
    EnableWindow(GetDlgItem(page, IdOf(which, PART_PATH)), !internal);
    EnableWindow(GetDlgItem(page, IdOf(which, PART_BROWSE)), !internal);
}

// The dialog starts from the stored path.
void Browse(HWND page, int which) {
    Program p = ProgramOf(which);
    wchar_t name[MAX_PATH];
    CopyText(name, MAX_PATH, p.file);
    OPENFILENAMEW ofn = {};
    ofn.lStructSize = sizeof(ofn);
    ofn.hwndOwner = g_opts.mainWindow;
    ofn.lpstrFilter = L"EXE files (*.exe)\0*.exe\0All files (*.*)\0*.*\0";
    ofn.lpstrFile = name;
    ofn.nMaxFile = MAX_PATH;
    ofn.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY;
    if (!GetOpenFileNameW(&ofn)) return;
    // The edit's change notification copies the path into the field.
    SetDlgItemTextW(page, IdOf(which, PART_PATH), name);
    CopyText(p.file, PREFS_TEXT_CAPACITY, name);
}

}  // namespace

void EditViewPageCreate(HWND page) {
    for (int which = 0; which < 2; ++which) {
        int top = which == 0 ? 10 : 95;
        MakeControl(page, L"BUTTON", Line(417), WS_TABSTOP | BS_CHECKBOX, 20, top + 15, 400, 20,
                    IdOf(which, PART_INTERNAL));
        HWND edit = MakeControl(page, L"EDIT", ProgramOf(which).file, WS_TABSTOP | ES_AUTOHSCROLL, 20, top + 40,
                                340, 21, IdOf(which, PART_PATH));
        // Typing is capped at PREFS_TEXT_LIMIT characters, while reads use PREFS_TEXT_CAPACITY.
        SendMessageW(edit, EM_LIMITTEXT, PREFS_TEXT_LIMIT, 0);
        MakeControl(page, L"BUTTON", L"...", WS_TABSTOP | BS_PUSHBUTTON, 366, top + 39, 48, 23,
                    IdOf(which, PART_BROWSE));
        Sync(page, which);
    }
}

void EditViewPageCommand(HWND page, int id, int code) {
    // For example, id 312 gives which 1 and part 2 (browse), and id 301 gives which 0 and part 1.
    // Ids below 300 give a negative part and are ignored.
    int which = id >= IdOf(1, 0) ? 1 : 0;
    int part = id - IdOf(which, 0);
    if (part < 0 || part >= SIDE_STEP) return;
    Program p = ProgramOf(which);
    if (part == PART_PATH && code == EN_CHANGE) {
        // Each change copies the whole edit text into the record, so this page needs no commit
        // step.
        GetDlgItemTextW(page, id, p.file, PREFS_TEXT_CAPACITY);
    } else if (part == PART_INTERNAL && code == BN_CLICKED) {
        *p.internal = *p.internal ? 0 : 1;
        // Re-enables or disables the path and browse controls after the toggle.
        Sync(page, which);
    } else if (part == PART_BROWSE && code == BN_CLICKED) {
        Browse(page, which);
    }
}
