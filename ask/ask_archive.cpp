// The archive questions: password, next volume, extract and execute.
#include <windows.h>
#include <commdlg.h>

#include "fsk.h"
#include "ask_internal.h"
#include "ask_resources.h"

namespace {

// Paths of the extract-and-execute question are fitted to this width.
const int kPathPixels = 350;

// Stores the answer in the shared state before closing, because RunArchiveQuestion reads
// g_ask.answer only after the modal loop returns; every answer code is positive, so EndDialog's
// value is never taken for a failed dialog.
void FinishWith(HWND dialog, uint32_t answer) {
    g_ask.answer = answer;
    EndDialog(dialog, answer);
}

// The password edit always starts empty; only OK and All read it back, into g_ask.text.
void PasswordInit(HWND dialog) {
    const DialogData& d = g_ask.data;
    SetWindowTextW(dialog, d.text0);
    AskSetLine(dialog, IDC_LABEL1, 252);
    AskSetLine(dialog, IDC_LABEL2, 420);
    AskSetText(dialog, IDC_INFO1, d.text3);
    AskSetText(dialog, IDC_INFO2, d.text4);
    AskSetLine(dialog, IDOK, 131);
    AskSetLine(dialog, IDC_ALL, 71);
    AskSetLine(dialog, IDC_SKIP, 217);
    AskSetLine(dialog, IDC_SKIP_ALL, 218);
    AskSetLine(dialog, IDCANCEL, 118);
    AskPrepareEdit(dialog, IDC_EDIT, L"");
    AskFocusEdit(dialog, IDC_EDIT);
}

INT_PTR CALLBACK PasswordProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_INITDIALOG:
        PasswordInit(dialog);
        // FALSE keeps the system from moving focus to the first control, so the edit focused by
        // PasswordInit keeps it.
        return FALSE;
    case WM_ACTIVATE:
        // Each reactivation puts focus back into the edit with its text selected; deactivation is
        // left to default handling.
        if (LOWORD(wParam) == WA_INACTIVE) return FALSE;
        AskFocusEdit(dialog, IDC_EDIT);
        return TRUE;
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDOK:
            AskReadEdit(dialog, IDC_EDIT, g_ask.text);
            FinishWith(dialog, ASK_OK);
            break;
        case IDC_ALL:
            AskReadEdit(dialog, IDC_EDIT, g_ask.text);
            FinishWith(dialog, ASK_ALL);
            break;
        case IDC_SKIP:
            FinishWith(dialog, ASK_SKIP);
            break;
        case IDC_SKIP_ALL:
            FinishWith(dialog, ASK_SKIP_ALL);
            break;
        case IDCANCEL:
            FinishWith(dialog, ASK_CANCEL);
            break;
        }
        return TRUE;
    }
    return FALSE;
}

void VolumeInit(HWND dialog) {
    const DialogData& d = g_ask.data;
    SetWindowTextW(dialog, d.text0);
    AskSetLine(dialog, IDC_LABEL1, 424);
    AskSetLine(dialog, IDC_LABEL2, 252);
    // The edit starts with the volume's file name from text3, so OK without changes returns that
    // name.
    AskPrepareEdit(dialog, IDC_EDIT, d.text3);
    AskSetLine(dialog, IDOK, 131);
    AskSetLine(dialog, IDCANCEL, 118);
    AskFocusEdit(dialog, IDC_EDIT);
}

// The system's file-open dialog, starting at the volume's name.
void VolumeBrowse(HWND dialog) {
    static const wchar_t kFilter[] = L"RAR archive files (*.R*)\0*.R*\0All (*.*)\0*.*\0";
    wchar_t name[MAX_PATH];
    // text3 holds at most 259 units, so it fits the MAX_PATH buffer with its terminator and
    // becomes the file dialog's starting name.
    AskCopyText(name, g_ask.data.text3);
    OPENFILENAMEW ofn = {};
    ofn.lStructSize = sizeof(ofn);
    ofn.hwndOwner = GetActiveWindow();
    ofn.lpstrFilter = kFilter;
    ofn.nFilterIndex = 1;
    ofn.lpstrFile = name;
    ofn.nMaxFile = MAX_PATH;
    ofn.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_EXPLORER;
    // When the file dialog is cancelled, the edit and g_ask.text stay unchanged.
    if (!GetOpenFileNameW(&ofn)) return;
    AskCopyText(g_ask.text, name);
    // The chosen name is put into the edit too, because OK reads the edit again; a change typed
    // after browsing wins over the browsed name.
    AskSetText(dialog, IDC_EDIT, g_ask.text);
}

INT_PTR CALLBACK VolumeProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_INITDIALOG:
        VolumeInit(dialog);
        return FALSE;
    case WM_ACTIVATE:
        if (LOWORD(wParam) == WA_INACTIVE) return FALSE;
        AskFocusEdit(dialog, IDC_EDIT);
        return TRUE;
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDOK:
            AskReadEdit(dialog, IDC_EDIT, g_ask.text);
            FinishWith(dialog, ASK_OK);
            break;
        case IDCANCEL:
            FinishWith(dialog, ASK_CANCEL);
            break;
        case IDC_BROWSE:
            VolumeBrowse(dialog);
            break;
        }
        return TRUE;
    }
    return FALSE;
}

void ExtractInit(HWND dialog) {
    const DialogData& d = g_ask.data;
    // Unlike the other two questions, the title comes from a language line, not from text0.
    SetWindowTextW(dialog, AskLine(449));
    AskSetLine(dialog, -1, 447);
    AskSetLine(dialog, IDC_LABEL2, 448);
    AskSetText(dialog, IDC_INFO1, FYX_FSK_PathCompactPath(d.text1, kPathPixels));
    AskSetText(dialog, IDC_INFO2, FYX_FSK_PathCompactPath(d.text2, kPathPixels));
    AskSetLine(dialog, IDOK, 445);
    AskSetLine(dialog, IDC_ALL, 446);
    AskSetLine(dialog, IDCANCEL, 118);
    // There is no edit here: focus goes to OK, and only the answer is returned.
    SetFocus(GetDlgItem(dialog, IDOK));
}

INT_PTR CALLBACK ExtractProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_INITDIALOG:
        ExtractInit(dialog);
        return FALSE;
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDOK:
            FinishWith(dialog, ASK_OK);
            break;
        case IDC_ALL:
            FinishWith(dialog, ASK_ALL);
            break;
        case IDCANCEL:
            FinishWith(dialog, ASK_CANCEL);
            break;
        }
        return TRUE;
    }
    return FALSE;
}

// Runs one of the three and fills the result; a dialog that could not be shown is a Cancel.
BOOL RunArchiveQuestion(int templateId, HWND owner, const DialogData* data, DialogResult* result, DLGPROC proc,
                        bool returnsText) {
    if (!data || !result) return FALSE;
    AskCopyData(data);
    g_ask.text[0] = 0;
    // DialogBoxParamW gives 0 or -1 when the template cannot be shown; both count as Cancel, so
    // the export returns FALSE for them.
    if (AskRunDialog(templateId, owner, proc) <= 0) g_ask.answer = ASK_CANCEL;
    result->answer = g_ask.answer;
    if (g_ask.answer == ASK_CANCEL) return FALSE;
    // Skip answers carry no text: the caller's stays as it was.
    if (returnsText && (g_ask.answer == ASK_OK || g_ask.answer == ASK_ALL)) AskCopyText(result->text, g_ask.text);
    // Skip and Skip All still return TRUE; only Cancel, pressed or from a failed dialog, returns
    // FALSE, with result->answer set either way.
    return TRUE;
}

}  // namespace

FYXASK_API BOOL FYXASK_CreateEnterPasswordDialog(HWND owner, const DialogData* data, DialogResult* result) {
    // OK and All return the typed password in result->text.
    return RunArchiveQuestion(IDD_PASSWORD, owner, data, result, PasswordProc, true);
}

FYXASK_API BOOL FYXASK_CreateSelectArchiveVolumeDialog(HWND owner, const DialogData* data, DialogResult* result) {
    // OK returns the edit's file name, typed or browsed, in result->text.
    return RunArchiveQuestion(IDD_VOLUME, owner, data, result, VolumeProc, true);
}

FYXASK_API BOOL FYXASK_CreateExtractCommandDialog(HWND owner, const DialogData* data, DialogResult* result) {
    // Only the answer is returned; result->text is never written.
    return RunArchiveQuestion(IDD_EXTRACT, owner, data, result, ExtractProc, false);
}
