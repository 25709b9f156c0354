// The favourites: adding the current directory, and the dialog that edits
// the list with its add and change item dialogs. The favourites dialog works
// on the main window's hidden lists and restores them from their copies on
// Cancel.
#include "fileops_local.h"

#include <wchar.h>

namespace {

// Favourite names are kept to 29 characters, both when an item is loaded for change and when OK
// reads it.
const int kNameChars = 29;

// The main window's hidden list boxes hold the favourites' names and paths at matching indices.
HWND MainList(int id) { return GetDlgItem(g_app.mainWindow, id); }

// The target list is cleared first. A line too long for the buffer is added as an empty string, so
// the indices still match.
void CopyList(HWND from, HWND to) {
    SendMessageW(to, LB_RESETCONTENT, 0, 0);
    int n = (int)SendMessageW(from, LB_GETCOUNT, 0, 0);
    for (int i = 0; i < n; ++i) {
        wchar_t text[PANEL_PATH_CHARS] = L"";
        if (SendMessageW(from, LB_GETTEXTLEN, i, 0) < PANEL_PATH_CHARS) SendMessageW(from, LB_GETTEXT, i, (LPARAM)text);
        SendMessageW(to, LB_ADDSTRING, 0, (LPARAM)text);
    }
}

// --- Add current directory ---

struct AddCurrent {
    // The directory is the input, and the name is what OK returns.
    wchar_t directory[PANEL_PATH_CHARS];
    wchar_t name[PANEL_PATH_CHARS];
};

INT_PTR CALLBACK AddCurrentProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    AddCurrent* a = (AddCurrent*)GetWindowLongPtrW(dialog, DWLP_USER);
    switch (message) {
    case WM_INITDIALOG:
        a = (AddCurrent*)lParam;
        SetWindowLongPtrW(dialog, DWLP_USER, (LONG_PTR)a);
        SetWindowTextW(dialog, Line(144));
        SetDlgItemTextW(dialog, IDC_LABEL, Line(145));
        SetDlgItemTextW(dialog, IDC_NAME_WITH_PATH, Line(283));
        SetDlgItemTextW(dialog, IDC_ONLY_NAME, Line(284));
        SetDlgItemTextW(dialog, IDOK, Line(131));
        SetDlgItemTextW(dialog, IDCANCEL, Line(118));
        // The full-path choice is preselected to match the directory put into the edit field.
        CheckRadioButton(dialog, IDC_NAME_WITH_PATH, IDC_ONLY_NAME, IDC_NAME_WITH_PATH);
        SendDlgItemMessageW(dialog, IDC_EDIT, EM_LIMITTEXT, PANEL_PATH_CHARS - 1, 0);
        SetDlgItemTextW(dialog, IDC_EDIT, a->directory);
        MarkEdit(dialog, IDC_EDIT);
        return FALSE;
    case WM_ACTIVATE:
        if (LOWORD(wParam) != WA_INACTIVE && a) MarkEdit(dialog, IDC_EDIT);
        return FALSE;
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDC_NAME_WITH_PATH:
        case IDC_ONLY_NAME:
            // Switching the option replaces the edit text with the full directory or its last
            // component. Any typing in the field is lost.
            SetDlgItemTextW(dialog, IDC_EDIT, LOWORD(wParam) == IDC_ONLY_NAME
                                                  ? FYX_FSK_GetLastPathString(a->directory)
                                                  : a->directory);
            MarkEdit(dialog, IDC_EDIT);
            return TRUE;
        case IDOK:
            GetDlgItemTextW(dialog, IDC_EDIT, a->name, PANEL_PATH_CHARS);
            EndDialog(dialog, 1);
            return TRUE;
        case IDCANCEL: EndDialog(dialog, 0); return TRUE;
        }
        return FALSE;
    }
    return FALSE;
}

// --- Add and change item ---

struct FavoriteItem {
    // Nonzero for the change dialog: it picks the title and makes activation select the name
    // instead of only focusing it.
    int change;
    wchar_t name[PANEL_PATH_CHARS];
    wchar_t directory[PANEL_PATH_CHARS];
};

INT_PTR CALLBACK ItemProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    FavoriteItem* item = (FavoriteItem*)GetWindowLongPtrW(dialog, DWLP_USER);
    switch (message) {
    case WM_INITDIALOG:
        item = (FavoriteItem*)lParam;
        SetWindowLongPtrW(dialog, DWLP_USER, (LONG_PTR)item);
        SetWindowTextW(dialog, Line(item->change ? 150 : 146));
        SetDlgItemTextW(dialog, IDC_LABEL, Line(145));
        SetDlgItemTextW(dialog, IDC_SECOND_LABEL, Line(147));
        SetDlgItemTextW(dialog, IDC_CHOOSE_DIRECTORY, Line(148));
        SetDlgItemTextW(dialog, IDOK, Line(131));
        SetDlgItemTextW(dialog, IDCANCEL, Line(118));
        SendDlgItemMessageW(dialog, IDC_DIRECTORY_EDIT, EM_LIMITTEXT, PANEL_PATH_CHARS - 1, 0);
        SetDlgItemTextW(dialog, IDC_EDIT, item->name);
        SetDlgItemTextW(dialog, IDC_DIRECTORY_EDIT, item->directory);
        // TRUE lets the system give the focus to the first control that can take it.
        return TRUE;
    case WM_ACTIVATE:
        if (LOWORD(wParam) != WA_INACTIVE && item) {
            if (item->change)
                MarkEdit(dialog, IDC_EDIT);
            else
                SetFocus(GetDlgItem(dialog, IDC_EDIT));
        }
        return FALSE;
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDC_CHOOSE_DIRECTORY: {
            wchar_t chosen[PANEL_PATH_CHARS];
            BrowseForDirectory(dialog, Line(149), chosen);
            // An empty result (cancel or a path too long) leaves the directory field as it was.
            if (chosen[0]) SetDlgItemTextW(dialog, IDC_DIRECTORY_EDIT, chosen);
            return TRUE;
        }
        case IDOK:
            // The buffer size kNameChars + 1 cuts a longer name to 29 characters.
            GetDlgItemTextW(dialog, IDC_EDIT, item->name, kNameChars + 1);
            GetDlgItemTextW(dialog, IDC_DIRECTORY_EDIT, item->directory, PANEL_PATH_CHARS);
            EndDialog(dialog, 1);
            return TRUE;
        case IDCANCEL: EndDialog(dialog, 0); return TRUE;
        }
        return FALSE;
    }
    return FALSE;
}

// --- The favourites dialog ---

int Selected(HWND dialog) { return (int)SendDlgItemMessageW(dialog, IDC_LIST, LB_GETCURSEL, 0, 0); }

void ShowSelectedDirectory(HWND dialog) {
    int i = Selected(dialog);
    wchar_t name[PANEL_PATH_CHARS] = L"", path[PANEL_PATH_CHARS] = L"";
    // The buffers start empty, so no selection, or an entry that cannot be read, shows an empty
    // directory.
    if (i >= 0) FavoriteAt(i, name, path);
    SetDlgItemTextW(dialog, IDC_EDIT, path);
}

// The dialog's list and both hidden lists are changed at the same index, so that names and paths
// stay paired.
void InsertAt(HWND dialog, int index, const wchar_t* name, const wchar_t* path) {
    SendDlgItemMessageW(dialog, IDC_LIST, LB_INSERTSTRING, index, (LPARAM)name);
    SendMessageW(MainList(ID_FAVORITE_NAMES), LB_INSERTSTRING, index, (LPARAM)name);
    SendMessageW(MainList(ID_FAVORITE_PATHS), LB_INSERTSTRING, index, (LPARAM)path);
}

void RemoveAt(HWND dialog, int index) {
    SendDlgItemMessageW(dialog, IDC_LIST, LB_DELETESTRING, index, 0);
    SendMessageW(MainList(ID_FAVORITE_NAMES), LB_DELETESTRING, index, 0);
    SendMessageW(MainList(ID_FAVORITE_PATHS), LB_DELETESTRING, index, 0);
}

void Select(HWND dialog, int index) {
    SendDlgItemMessageW(dialog, IDC_LIST, LB_SETCURSEL, index, 0);
    ShowSelectedDirectory(dialog);
}

// A cancelled dialog or an empty name changes nothing. The limit is checked only after the dialog,
// so a full list beeps after the user has typed an item.
void AddItem(HWND dialog) {
    FavoriteItem item = {};
    if (DialogBoxParamW(g_app.instance, MAKEINTRESOURCEW(IDD_FAVORITE_ADD), dialog, ItemProc, (LPARAM)&item) != 1 ||
        !item.name[0])
        return;
    if (FavoritesCount() >= FAVORITES_LIMIT) {
        MessageBeep(MB_ICONEXCLAMATION);
        return;
    }
    // For example, with entry 2 selected the new item goes in at 3.
    int index = Selected(dialog) + 1;  // at the top when none is selected
    InsertAt(dialog, index, item.name, item.directory);
    Select(dialog, index);
}

void ChangeItem(HWND dialog) {
    int index = Selected(dialog);
    // change is 1 and the other fields start as zero.
    FavoriteItem item = {1};
    // A nonzero result from FavoriteAt means the entry could not be read, and nothing is changed.
    if (index < 0 || FavoriteAt(index, item.name, item.directory)) return;
    item.name[kNameChars] = 0;
    if (DialogBoxParamW(g_app.instance, MAKEINTRESOURCEW(IDD_FAVORITE_CHANGE), dialog, ItemProc, (LPARAM)&item) !=
            1 ||
        !item.name[0])
        return;
    // A change is a removal and an insertion at the same index, so the entry keeps its place.
    RemoveAt(dialog, index);
    InsertAt(dialog, index, item.name, item.directory);
    Select(dialog, index);
}

void RemoveItem(HWND dialog) {
    int index = Selected(dialog);
    if (index < 0) return;
    RemoveAt(dialog, index);
    int left = FavoritesCount();
    // The selection stays at the same index or moves to the new last entry: removing index 4 of 5
    // leaves 4 entries and selects index 3.
    if (left > 0) Select(dialog, index < left ? index : left - 1);
    else ShowSelectedDirectory(dialog);
}

INT_PTR CALLBACK FavoritesProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_INITDIALOG: {
        SetWindowTextW(dialog, Line(151));
        SetDlgItemTextW(dialog, IDC_LABEL, Line(155));
        SetDlgItemTextW(dialog, IDC_SECOND_LABEL, Line(147));
        SetDlgItemTextW(dialog, IDC_FAVORITE_ADD, Line(152));
        SetDlgItemTextW(dialog, IDC_FAVORITE_CHANGE, Line(153));
        SetDlgItemTextW(dialog, IDC_FAVORITE_REMOVE, Line(154));
        SetDlgItemTextW(dialog, IDOK, Line(131));
        SetDlgItemTextW(dialog, IDCANCEL, Line(118));
        // Only the dialog's own list is filled here; the hidden lists already hold the data and
        // are edited in place.
        for (int i = 0, n = FavoritesCount(); i < n; ++i) {
            wchar_t name[PANEL_PATH_CHARS], path[PANEL_PATH_CHARS];
            FavoriteAt(i, name, path);
            SendDlgItemMessageW(dialog, IDC_LIST, LB_ADDSTRING, 0, (LPARAM)name);
        }
        // With no favourites the selection fails, and the directory field stays empty.
        Select(dialog, 0);
        SetFocus(GetDlgItem(dialog, IDOK));
        return FALSE;
    }
    case WM_ACTIVATE:
        if (LOWORD(wParam) != WA_INACTIVE) SetFocus(GetDlgItem(dialog, IDOK));
        return FALSE;
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        // Every notification from the list, not only a selection change, refreshes the directory
        // field.
        case IDC_LIST: ShowSelectedDirectory(dialog); return TRUE;
        case IDC_FAVORITE_ADD: AddItem(dialog); return TRUE;
        case IDC_FAVORITE_CHANGE: ChangeItem(dialog); return TRUE;
        case IDC_FAVORITE_REMOVE: RemoveItem(dialog); return TRUE;
        // OK only closes the dialog, because the edits are already in the hidden lists.
        case IDOK: EndDialog(dialog, 1); return TRUE;
        case IDCANCEL: EndDialog(dialog, 0); return TRUE;
        }
        return FALSE;
    }
    return FALSE;
}

}  // namespace

void FavoritesAddCurrentDirectory(HWND window) {
    Panel* panel = ActivePanel();
    if (!panel) return;
    // The main window's title is set to fixed text before the dialog opens.
    SetWindowTextW(window, L"Fyx 1.2");
    AddCurrent a = {};
    NavPanelDirectory(panel, a.directory);
    // A panel that reports no directory opens no dialog.
    if (!a.directory[0]) return;
    if (DialogBoxParamW(g_app.instance, MAKEINTRESOURCEW(IDD_ADD_CURRENT_DIRECTORY), window, AddCurrentProc,
                        (LPARAM)&a) != 1)
        return;
    // An empty name falls back to the directory. A nonzero result from FavoriteAppend gives a
    // beep.
    if (FavoriteAppend(a.name[0] ? a.name : a.directory, a.directory) != 0) MessageBeep(MB_ICONEXCLAMATION);
}

void FavoritesConfigure(HWND window) {
    // The hidden lists are copied before the dialog, because the dialog edits them directly.
    CopyList(MainList(ID_FAVORITE_NAMES), MainList(ID_FAVORITE_BACKUP_NAMES));
    CopyList(MainList(ID_FAVORITE_PATHS), MainList(ID_FAVORITE_BACKUP_PATHS));
    SetWindowTextW(window, L"Fyx 1.2");
    // Any result other than 1 (Cancel or a failed dialog) copies the backups back over the edited
    // lists.
    if (DialogBoxParamW(g_app.instance, MAKEINTRESOURCEW(IDD_FAVORITES), window, FavoritesProc, 0) == 1) return;
    CopyList(MainList(ID_FAVORITE_BACKUP_NAMES), MainList(ID_FAVORITE_NAMES));
    CopyList(MainList(ID_FAVORITE_BACKUP_PATHS), MainList(ID_FAVORITE_PATHS));
}
