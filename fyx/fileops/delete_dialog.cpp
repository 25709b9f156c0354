// The delete dialog: the question, four boxes preset from the settings, focus
// to OK at every activation.
#include "delete_dialog_ids.h"
#include "request_delete.h"

namespace {

// The dialog's state is handed over through lParam and kept in DWLP_USER. Before WM_INITDIALOG the
// pointer read here is not yet set.
struct DialogState {
    const wchar_t* question;
    DeleteBoxes* boxes;
};

// Each row ties a check box to its language line and to the DeleteBoxes member it shows and sets.
// Both setup and OK walk this table, so a new row covers both.
const struct {
    int control;
    unsigned line;
    bool DeleteBoxes::*box;
} kBoxes[] = {
    {IDC_DELETE_RECYCLE, 225, &DeleteBoxes::recycle},
    {IDC_DELETE_HIDDEN, 438, &DeleteBoxes::hidden},
    {IDC_DELETE_READONLY, 439, &DeleteBoxes::readOnly},
    {IDC_DELETE_ERRORS, 437, &DeleteBoxes::errors},
};

const wchar_t* Line(unsigned id) { return FYXPLG_GetLineFromLanguageBuffer(id); }

INT_PTR CALLBACK DeleteDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    DialogState* s = (DialogState*)GetWindowLongPtrW(dialog, DWLP_USER);
    switch (message) {
    case WM_INITDIALOG:
        s = (DialogState*)lParam;
        SetWindowLongPtrW(dialog, DWLP_USER, (LONG_PTR)s);
        SetWindowTextW(dialog, Line(137));
        SetDlgItemTextW(dialog, IDC_DELETE_QUESTION, s->question);
        SetDlgItemTextW(dialog, IDC_DELETE_GROUP, Line(211));
        SetDlgItemTextW(dialog, IDOK, Line(131));
        SetDlgItemTextW(dialog, IDCANCEL, Line(118));
        for (const auto& b : kBoxes) {
            SetDlgItemTextW(dialog, b.control, Line(b.line));
            CheckDlgButton(dialog, b.control, (s->boxes->*b.box) ? BST_CHECKED : BST_UNCHECKED);
        }
        SetFocus(GetDlgItem(dialog, IDOK));
        // FALSE keeps the focus that was just set on OK instead of letting the system choose a
        // control.
        return FALSE;
    case WM_ACTIVATE:
        // The message is posted so that it runs after activation ends. TRUE in lParam makes wParam
        // the handle of the control that gets focus.
        if (LOWORD(wParam) != WA_INACTIVE) PostMessageW(dialog, WM_NEXTDLGCTL, (WPARAM)GetDlgItem(dialog, IDOK), TRUE);
        return FALSE;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK) {
            // The settings are copied back only on OK; Cancel leaves the caller's boxes as they
            // were.
            for (const auto& b : kBoxes) s->boxes->*b.box = IsDlgButtonChecked(dialog, b.control) == BST_CHECKED;
            EndDialog(dialog, IDOK);
            return TRUE;
        }
        if (LOWORD(wParam) == IDCANCEL) {
            EndDialog(dialog, IDCANCEL);
            return TRUE;
        }
        return FALSE;
    }
    return FALSE;
}

}  // namespace

bool ShowDeleteDialog(HWND owner, const wchar_t* question, DeleteBoxes* boxes, void*) {
    DialogState s = {question, boxes};
    INT_PTR r = DialogBoxParamW(GetModuleHandleW(NULL), MAKEINTRESOURCEW(IDD_DELETE), owner, DeleteDialogProc,
                                (LPARAM)&s);
    // Only OK gives true; Cancel and a failed dialog (-1) both give false.
    return r == IDOK;
}
