// The dialogs of one edit line under a label (rename, make directory, edit
// new file): texts from the caller, OK checked by the caller's function.
#include "fileops_local.h"

// EM_SETSEL from 0 to -1 selects the whole text.
void MarkEdit(HWND dialog, int id) {
    HWND edit = GetDlgItem(dialog, id);
    SetFocus(edit);
    SendMessageW(edit, EM_SETSEL, 0, -1);
}

namespace {

// OK copies the edit text into `d->text` before `onOk` runs, so the check sees what was typed.
// KEEP_OPEN selects the text again and stays. CLOSE_OK ends with 1. CLOSE_CANCELLED, or any other
// value, ends with 0.
INT_PTR CALLBACK EditLineProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    EditLineDialog* d = (EditLineDialog*)GetWindowLongPtrW(dialog, DWLP_USER);
    switch (message) {
    case WM_INITDIALOG:
        d = (EditLineDialog*)lParam;
        SetWindowLongPtrW(dialog, DWLP_USER, (LONG_PTR)d);
        SetWindowTextW(dialog, d->title);
        SetDlgItemTextW(dialog, IDC_LABEL, d->label);
        SetDlgItemTextW(dialog, IDOK, Line(131));
        SetDlgItemTextW(dialog, IDCANCEL, Line(118));
        SendDlgItemMessageW(dialog, IDC_EDIT, EM_LIMITTEXT, PANEL_PATH_CHARS - 1, 0);
        SetDlgItemTextW(dialog, IDC_EDIT, d->text);
        MarkEdit(dialog, IDC_EDIT);
        return FALSE;
    case WM_ACTIVATE:
        if (LOWORD(wParam) != WA_INACTIVE && d) MarkEdit(dialog, IDC_EDIT);
        return FALSE;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK) {
            GetDlgItemTextW(dialog, IDC_EDIT, d->text, PANEL_PATH_CHARS);
            int r = d->onOk ? d->onOk(dialog, d) : EDIT_LINE_CLOSE_OK;
            if (r == EDIT_LINE_KEEP_OPEN)
                MarkEdit(dialog, IDC_EDIT);
            else
                EndDialog(dialog, r == EDIT_LINE_CLOSE_OK ? 1 : 0);
            return TRUE;
        }
        if (LOWORD(wParam) == IDCANCEL) {
            EndDialog(dialog, 0);
            return TRUE;
        }
        return FALSE;
    }
    return FALSE;
}

}  // namespace

// A failed DialogBoxParamW returns -1, so like Cancel it yields 0.
int RunEditLineDialog(HWND owner, EditLineDialog* d) {
    return DialogBoxParamW(g_app.instance, MAKEINTRESOURCEW(d->templateId), owner, EditLineProc, (LPARAM)d) == 1;
}
