// The four-button error question and the overwrite question.
#include "ask_internal.h"
#include "ask_resources.h"

namespace {

// One button of the four-button question: its language line and its answer.
struct ButtonMeaning {
    unsigned line;
    uint32_t answer;
};
const ButtonMeaning kRetryFirst[4] = {{293, ASK_RETRY}, {294, ASK_SKIP}, {295, ASK_SKIP_ALL}, {118, ASK_CANCEL}};
const ButtonMeaning kSkipFirst[4] = {{294, ASK_SKIP}, {295, ASK_SKIP_ALL}, {293, ASK_RETRY}, {118, ASK_CANCEL}};

// Texts of the four-button question, copied at the call.
struct FourButtonTexts {
    wchar_t title[260], label1[260], label2[260], text1[260], text2[260];
};
FourButtonTexts g_four;

const ButtonMeaning* FourButtonOrder() { return g_ask.type == 2 ? kSkipFirst : kRetryFirst; }

void FourButtonInit(HWND dialog) {
    SetWindowTextW(dialog, g_four.title);
    AskSetText(dialog, IDC_LABEL1, g_four.label1);
    AskSetText(dialog, IDC_LABEL2, g_four.label2);
    AskSetText(dialog, IDC_TEXT1, g_four.text1);
    AskSetText(dialog, IDC_TEXT2, g_four.text2);
    const ButtonMeaning* order = FourButtonOrder();
    for (int i = 0; i < 4; i++) AskSetLine(dialog, IDC_BUTTON1 + i, order[i].line);
}

INT_PTR CALLBACK FourButtonProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_INITDIALOG:
        FourButtonInit(dialog);
        return TRUE;
    case WM_COMMAND: {
        int id = LOWORD(wParam);
        // Esc, Enter without a button and the close command are not answers here.
        if (id < IDC_BUTTON1 || id > IDC_BUTTON4) return TRUE;
        g_ask.answer = FourButtonOrder()[id - IDC_BUTTON1].answer;
        EndDialog(dialog, g_ask.answer);
        return TRUE;
    }
    case WM_CLOSE:
        return TRUE;
    }
    return FALSE;
}

// The overwrite question's button 2 ("Overwrite all") has the identifier that
// Esc and the close box send too. Its own clicks run inside its window
// procedure, so only those are taken as "Overwrite all".
WNDPROC g_overwriteAllProc;
bool g_inOverwriteAll;

LRESULT CALLBACK OverwriteAllButtonProc(HWND button, UINT message, WPARAM wParam, LPARAM lParam) {
    bool outer = g_inOverwriteAll;
    g_inOverwriteAll = true;
    LRESULT r = CallWindowProcW(g_overwriteAllProc, button, message, wParam, lParam);
    g_inOverwriteAll = outer;
    return r;
}

const struct {
    int control;
    unsigned line;
    uint32_t answer;
} kOverwriteButtons[] = {
    {IDOK, 215, ASK_OVERWRITE},        {IDCANCEL, 216, ASK_OVERWRITE_ALL},      {IDC_SKIP, 217, ASK_SKIP},
    {IDC_SKIP_ALL, 218, ASK_SKIP_ALL}, {IDC_CANCEL_OVERWRITE, 219, ASK_CANCEL},
};

void OverwriteInit(HWND dialog) {
    const DialogData& d = g_ask.data;
    SetWindowTextW(dialog, AskLine(436));
    AskSetText(dialog, IDC_LABEL1, d.text1);
    AskSetText(dialog, IDC_LABEL2, d.text2);
    AskSetText(dialog, IDC_INFO1, d.text3);
    AskSetText(dialog, IDC_INFO2, d.text4);
    AskSetText(dialog, IDC_INFO3, d.text5);
    AskSetText(dialog, IDC_INFO4, d.text6);
    for (const auto& b : kOverwriteButtons) AskSetLine(dialog, b.control, b.line);
    HWND all = GetDlgItem(dialog, IDCANCEL);
    g_overwriteAllProc = (WNDPROC)SetWindowLongPtrW(all, GWLP_WNDPROC, (LONG_PTR)OverwriteAllButtonProc);
    SetFocus(GetDlgItem(dialog, IDOK));
}

uint32_t OverwriteAnswer(HWND dialog, int id) {
    if (id == IDCANCEL) {
        HWND all = GetDlgItem(dialog, IDCANCEL);
        // Enter on the focused button reaches the dialog directly, like Esc.
        bool enterOnIt = GetFocus() == all && GetKeyState(VK_RETURN) < 0;
        return (g_inOverwriteAll || enterOnIt) ? ASK_OVERWRITE_ALL : ASK_CANCEL;
    }
    for (const auto& b : kOverwriteButtons)
        if (b.control == id) return b.answer;
    return 0;
}

INT_PTR CALLBACK OverwriteProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_INITDIALOG:
        OverwriteInit(dialog);
        return FALSE;
    case WM_COMMAND: {
        uint32_t answer = OverwriteAnswer(dialog, LOWORD(wParam));
        if (!answer) return TRUE;
        g_ask.answer = answer;
        EndDialog(dialog, answer);
        return TRUE;
    }
    case WM_CLOSE:
        g_ask.answer = ASK_CANCEL;
        EndDialog(dialog, ASK_CANCEL);
        return TRUE;
    case WM_DESTROY:
        SetWindowLongPtrW(GetDlgItem(dialog, IDCANCEL), GWLP_WNDPROC, (LONG_PTR)g_overwriteAllProc);
        return FALSE;
    }
    return FALSE;
}

}  // namespace

FYXASK_API int FYXASK_Create4BDialogStandard(int type, HWND owner, const wchar_t* title, const wchar_t* label1,
                                             const wchar_t* label2, const wchar_t* text1, const wchar_t* text2) {
    if (type != 1 && type != 2) return 0;
    g_ask.type = type;
    AskCopyText(g_four.title, title);
    AskCopyText(g_four.label1, label1);
    AskCopyText(g_four.label2, label2);
    AskCopyText(g_four.text1, text1);
    AskCopyText(g_four.text2, text2);
    INT_PTR r = AskRunDialog(IDD_FOUR_BUTTONS, owner, FourButtonProc);
    // A dialog that could not be shown answers Cancel: nothing was retried or skipped.
    if (r <= 0) g_ask.answer = ASK_CANCEL;
    return (int)g_ask.answer;
}

FYXASK_API BOOL FYXASK_CreateFileOverwriteDialog(HWND owner, const DialogData* data, DialogResult* result) {
    if (!data || !result) return FALSE;
    AskCopyData(data);
    INT_PTR r = AskRunDialog(IDD_OVERWRITE, owner, OverwriteProc);
    if (r <= 0) g_ask.answer = ASK_CANCEL;
    result->answer = g_ask.answer;
    return g_ask.answer != ASK_CANCEL;
}
