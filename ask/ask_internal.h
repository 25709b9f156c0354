// Pieces shared by the dialogs of the library: state, texts, edits and options.
#pragma once

#include <windows.h>
#include <stdint.h>

#include "ask.h"

enum { ASK_TEXT_MAX = 259 };

// The one set of dialog state; every call overwrites it.
struct AskState {
    DialogData data;  // the caller's block, texts cut to fit
    uint32_t flags;   // option bits as ticked so far
    uint32_t answer;  // the answer recorded last
    int type;         // four-button question: button order
    wchar_t text[260];
    wchar_t text2[260];
};
extern AskState g_ask;

// Runs a template of this library modally over the owner.
INT_PTR AskRunDialog(int templateId, HWND owner, DLGPROC proc);

// A language line, or its built-in English text when the buffer has none.
const wchar_t* AskLine(unsigned id);
// Copies at most 259 units and ends the copy; NULL gives "".
void AskCopyText(wchar_t* target, const wchar_t* source);
void AskCopyData(const DialogData* data);

void AskSetLine(HWND dialog, int control, unsigned line);
void AskSetText(HWND dialog, int control, const wchar_t* text);
// Fills an edit, limited to what a result can hold.
void AskPrepareEdit(HWND dialog, int control, const wchar_t* text);
void AskReadEdit(HWND dialog, int control, wchar_t* target);
// The focus into the edit with its whole text selected.
void AskFocusEdit(HWND dialog, int control);
bool AskIsDirectory(const wchar_t* path);
// The refusal of a target that is no existing directory; the dialog stays open.
void AskWarnNoDirectory(HWND owner);

// A check box bound to one option bit; `excludes` is cleared when the box is ticked.
struct AskOption {
    int control;
    uint32_t bit;
    uint32_t excludes;
    unsigned line;
};
uint32_t AskTickOption(uint32_t flags, const AskOption& option);
void AskShowOptions(HWND dialog, const AskOption* options, int count, uint32_t flags);
// A click on one of the boxes: the new flags, shown; other controls leave them as they are.
uint32_t AskOptionClicked(HWND dialog, const AskOption* options, int count, int control, uint32_t flags);
