// Question dialogs of the tools, filled from a table and closed only by their buttons.
#include "tool_frame.h"

// The question pointer lives in DWLP_USER; messages that arrive before WM_INITDIALOG stores it
// read null, which is why the other cases test q.
static INT_PTR CALLBACK QuestionProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    const ToolQuestion* q = (const ToolQuestion*)GetWindowLongPtrW(dialog, DWLP_USER);
    switch (message) {
    case WM_INITDIALOG: {
        q = (const ToolQuestion*)lParam;
        SetWindowLongPtrW(dialog, DWLP_USER, (LONG_PTR)q);
        if (q->title) SetWindowTextW(dialog, q->title);
        for (int i = 0; i < q->textCount; i++) SetDlgItemTextW(dialog, q->texts[i].control, q->texts[i].text);
        for (int i = 0; i < q->buttonCount; i++) SetDlgItemTextW(dialog, q->buttons[i].control, q->buttons[i].label);
        // Centred over the tool window.
        RECT owner, self;
        HWND parent = GetWindow(dialog, GW_OWNER);
        if (parent && GetWindowRect(parent, &owner) && GetWindowRect(dialog, &self)) {
            // Worked example: an owner spanning 100 to 900 and a dialog 400 wide give x = 100 +
            // (800 - 400) / 2 = 300.
            int x = owner.left + ((owner.right - owner.left) - (self.right - self.left)) / 2;
            int y = owner.top + ((owner.bottom - owner.top) - (self.bottom - self.top)) / 2;
            SetWindowPos(dialog, NULL, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        }
        return TRUE;
    }
    case WM_COMMAND: {
        if (!q || HIWORD(wParam) != BN_CLICKED) return FALSE;
        int id = LOWORD(wParam);
        for (int i = 0; i < q->buttonCount; i++) {
            if (q->buttons[i].control == id) {
                EndDialog(dialog, q->buttons[i].answer);
                return TRUE;
            }
        }
        // Escape arrives as IDCANCEL; with escapeAnswer zero the dialog stays open, so only a
        // table button closes it.
        if (id == IDCANCEL && q->escapeAnswer) EndDialog(dialog, q->escapeAnswer);
        return TRUE;
    }
    case WM_CLOSE:
        // The title-bar close follows the same rule as Escape.
        if (q && q->escapeAnswer) EndDialog(dialog, q->escapeAnswer);
        return TRUE;
    }
    return FALSE;
}

int ToolAsk(ToolFrame* frame, const ToolQuestion* question) {
    ToolFlushDisplay(frame);  // the window shows the file the question is about
    INT_PTR r = DialogBoxParamW(frame->instance, MAKEINTRESOURCEW(question->templateId), frame->window,
                                QuestionProcedure, (LPARAM)question);
    // A failed DialogBoxParamW returns 0 or -1, and a button answer of zero also maps to
    // escapeAnswer, so only positive answers pass through.
    return r > 0 ? (int)r : question->escapeAnswer;
}
