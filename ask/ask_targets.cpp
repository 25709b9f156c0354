// The copy/move target, pack and unpack dialogs.
#include "ask_internal.h"
#include "ask_resources.h"

namespace {

// "Overwrite all existing files" and "... older files" exclude each other.
const AskOption kCopyOptions[] = {
    {IDC_CHECK1, 1, 4, 415},
    {IDC_CHECK2, 4, 1, 426},
};
// Pack options exclude nothing, so both bits can be set together.
const AskOption kPackOptions[] = {
    {IDC_CHECK1, 8, 0, 427},
    {IDC_CHECK2, 16, 0, 428},
};
const AskOption kUnpackOptions[] = {
    {IDC_CHECK1, 1, 4, 415},
    {IDC_CHECK2, 4, 1, 440},
    {IDC_CHECK3, 2, 0, 416},
};

// What differs between the three dialogs.
struct TargetDialog {
    int templateId;
    const AskOption* options;
    int optionCount;
    unsigned titleLine;  // 0: the title is text0
    bool pack;           // a second edit: the target directory, the first one names the archive
    // OK is refused until the target text names an existing directory.
    bool needsDirectory;
};
const TargetDialog kCopy = {IDD_COPY, kCopyOptions, 2, 0, false, false};
const TargetDialog kPack = {IDD_PACK, kPackOptions, 2, 345, true, true};
const TargetDialog kUnpack = {IDD_UNPACK, kUnpackOptions, 3, 351, false, true};
// Set by RunTarget before the dialog opens; the dialog procedure and its helpers read it to know
// which of the three dialogs runs.
const TargetDialog* g_target;

void TargetInit(HWND dialog) {
    const DialogData& d = g_ask.data;
    const TargetDialog& t = *g_target;
    SetWindowTextW(dialog, t.titleLine ? AskLine(t.titleLine) : d.text0);
    // text1 is the caller's label; text3 fills the first edit, the archive name for pack and the
    // target for copy and unpack.
    AskSetText(dialog, IDC_PROMPT, d.text1);
    AskPrepareEdit(dialog, IDC_EDIT, d.text3);
    if (t.pack) {
        AskSetText(dialog, IDC_LABEL2, d.text2);
        AskPrepareEdit(dialog, IDC_EDIT2, d.text4);
    }
    for (int i = 0; i < t.optionCount; i++) AskSetLine(dialog, t.options[i].control, t.options[i].line);
    // The boxes start from g_ask.flags as set by the export, not from data.flags.
    AskShowOptions(dialog, t.options, t.optionCount, g_ask.flags);
    AskSetLine(dialog, IDOK, 131);
    AskSetLine(dialog, IDCANCEL, 118);
    AskFocusEdit(dialog, IDC_EDIT);
}

// OK: takes the texts; false while the target directory does not exist.
bool TargetAccept(HWND dialog) {
    // For pack, g_ask.text gets the target directory from the second edit and g_ask.text2 the
    // archive name, so the directory check below always tests g_ask.text.
    if (g_target->pack) {
        AskReadEdit(dialog, IDC_EDIT2, g_ask.text);
        AskReadEdit(dialog, IDC_EDIT, g_ask.text2);
    } else {
        AskReadEdit(dialog, IDC_EDIT, g_ask.text);
    }
    if (!g_target->needsDirectory || AskIsDirectory(g_ask.text)) return true;
    // The warning belongs to this dialog: a box owned by the caller's window
    // would enable that window again when it closes, under a dialog still open.
    AskWarnNoDirectory(dialog);
    AskFocusEdit(dialog, IDC_EDIT);
    return false;
}

INT_PTR CALLBACK TargetProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        TargetInit(dialog);
        return FALSE;
    case WM_ACTIVATE:
        if (LOWORD(wParam) == WA_INACTIVE) return FALSE;
        AskFocusEdit(dialog, IDC_EDIT);
        return TRUE;
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDOK:
            // A refused OK keeps the dialog open; EndDialog's IDOK is what RunTarget tests for
            // success.
            if (TargetAccept(dialog)) EndDialog(dialog, IDOK);
            return TRUE;
        case IDCANCEL:
            g_ask.answer = ASK_CANCEL;
            EndDialog(dialog, IDCANCEL);
            return TRUE;
        default:
            // Any other button click goes to the option handler, which ignores controls that are
            // not option boxes.
            if (HIWORD(wParam) == BN_CLICKED)
                g_ask.flags =
                    AskOptionClicked(dialog, g_target->options, g_target->optionCount, LOWORD(wParam), g_ask.flags);
            return TRUE;
        }
    }
    return FALSE;
}

// Starting bits that claim both overwrite modes keep the stronger one.
uint32_t ExclusiveStart(uint32_t flags) { return (flags & 1) ? (flags & ~4u) : flags; }

BOOL RunTarget(const TargetDialog& dialog, HWND owner, DialogResult* result) {
    g_target = &dialog;
    INT_PTR r = AskRunDialog(dialog.templateId, owner, TargetProc);
    // Flags are returned even on Cancel, holding the boxes as last ticked.
    result->flags = g_ask.flags;
    // Anything but IDOK, whether Cancel or a failed dialog (0 or -1), returns FALSE with Cancel as
    // the answer.
    if (r != IDOK) {
        g_ask.answer = ASK_CANCEL;
        result->answer = ASK_CANCEL;
        return FALSE;
    }
    result->answer = g_ask.answer;
    AskCopyText(result->text, g_ask.text);
    return TRUE;
}

}  // namespace

FYXASK_API BOOL FYXASK_CreateCopyDialog(HWND owner, const DialogData* data, DialogResult* result) {
    if (!data || !result) return FALSE;
    AskCopyData(data);
    // Example: starting flags 5 (bits 1 and 4) become 1, leaving only "Overwrite all existing
    // files" ticked.
    g_ask.flags = ExclusiveStart(g_ask.data.flags);
    return RunTarget(kCopy, owner, result);
}

FYXASK_API BOOL FYXASK_CreatePackDialog(HWND owner, const DialogData* data, DialogResult* result) {
    if (!data || !result) return FALSE;
    AskCopyData(data);
    g_ask.data.owner = owner;
    g_ask.flags = g_ask.data.flags;
    BOOL ok = RunTarget(kPack, owner, result);
    // result->text2 gets the archive name only on OK; result->text already holds the target
    // directory from RunTarget.
    if (ok) AskCopyText(result->text2, g_ask.text2);
    return ok;
}

FYXASK_API BOOL FYXASK_CreateUnpackDialog(uint32_t flags, HWND owner, const wchar_t* label, wchar_t* target,
                                          DialogResult* result) {
    if (!result) return FALSE;
    DialogData& d = g_ask.data;
    // Cleared so texts from an earlier call never appear; only text1 and text3 are filled here.
    ZeroMemory(&d, sizeof(d));
    d.owner = owner;
    AskCopyText(d.text1, label);
    // A null target gives an empty edit; a non-null one must hold 260 units, since it is written
    // back.
    AskCopyText(d.text3, target);
    g_ask.flags = ExclusiveStart(flags);
    BOOL ok = RunTarget(kUnpack, owner, result);
    if (!ok) return FALSE;
    g_ask.answer = ASK_OK;
    result->answer = ASK_OK;
    // The chosen directory is written back into target only on OK and only when target is not
    // null.
    if (target) AskCopyText(target, g_ask.text);
    return TRUE;
}
