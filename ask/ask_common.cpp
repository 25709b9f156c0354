// Library state, module handle, language lines and the helpers every dialog uses.
#include <string.h>

#include "ask_internal.h"
#include "plugin.h"

AskState g_ask;

namespace {

// Set at process attach; DialogBoxParamW loads every template from this module.
HINSTANCE g_module;

// The lines this library shows, with the English text used when the
// language buffer holds none (no main program has filled it).
struct DefaultLine {
    unsigned id;
    const wchar_t* text;
};
// Searched linearly by AskLine; an id missing both here and from the language buffer shows as an
// empty string.
const DefaultLine kDefaultLines[] = {
    {71, L"All"},
    {118, L"Cancel"},
    {131, L"OK"},
    {213, L"Overwrite file:"},
    {214, L"With file:"},
    {215, L"&Overwrite"},
    {216, L"Overwrite &all"},
    {217, L"&Skip"},
    {218, L"S&kip all"},
    {219, L"&Cancel"},
    {252, L" File:"},
    {286, L"Fyx"},
    {293, L"Retry"},
    {294, L"Skip"},
    {295, L"Skip All"},
    {345, L"Pack"},
    {351, L"Unpack"},
    {408, L"Destination directory does not exists."},
    {415, L"Overwrite all existing files"},
    {416, L"Unpack each archive to a separate subdirectory (name of the archive)"},
    {420, L"Password:"},
    {424, L"Please insert disk with the next archive volume or locate appropriate file."},
    {426, L"Overwrite all older files"},
    {427, L"Pack path names"},
    {428, L"Recursively pack subdirectories"},
    {429, L"Path:"},
    {436, L"Confirm File Overwrite"},
    {440, L"Overwrite only older files"},
    {445, L"Extract and execute"},
    {446, L"Extract all and execute"},
    {447, L"Archive:"},
    {448, L" File:"},
    {449, L"Execute packed file"},
};

}  // namespace

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) {
        g_module = instance;
        // Thread attach and detach notifications are turned off; nothing here handles them.
        DisableThreadLibraryCalls(instance);
    }
    return TRUE;
}

FYXASK_API const wchar_t* FYXASK_GetVersion(void) { return L"1.01"; }

INT_PTR AskRunDialog(int templateId, HWND owner, DLGPROC proc) {
    // Returns the value passed to EndDialog, or 0 or -1 when the dialog cannot be created; the
    // callers treat both as Cancel.
    return DialogBoxParamW(g_module, MAKEINTRESOURCEW(templateId), owner, proc, 0);
}

const wchar_t* AskLine(unsigned id) {
    const wchar_t* line = FYXPLG_GetLineFromLanguageBuffer(id);
    // A buffer line is used only when present and not empty; for example id 420 with an empty
    // buffer falls through to "Password:" from the table.
    if (line && line[0]) return line;
    for (const DefaultLine& d : kDefaultLines)
        if (d.id == id) return d.text;
    return L"";
}

void AskCopyText(wchar_t* target, const wchar_t* source) {
    size_t n = 0;
    // Counting stops at the terminator or at 259 units, so the target must hold 260; a null source
    // counts 0 and gives an empty target.
    if (source)
        while (n < ASK_TEXT_MAX && source[n]) n++;
    // A surrogate pair is never split at the cut.
    if (n == ASK_TEXT_MAX && source[n] && IS_HIGH_SURROGATE(source[n - 1])) n--;
    if (n) memcpy(target, source, n * sizeof(wchar_t));
    // Example: a 300-unit source copies 259 units, ended at target[259]; if unit 258 is a high
    // surrogate, 258 are copied instead.
    target[n] = 0;
}

void AskCopyData(const DialogData* data) {
    DialogData& d = g_ask.data;
    d.owner = data->owner;
    d.flags = data->flags;
    wchar_t* const targets[] = {d.text0, d.text1, d.text2, d.text3, d.text4, d.text5, d.text6, d.text7, d.text8};
    const wchar_t* const sources[] = {data->text0, data->text1, data->text2, data->text3, data->text4,
                                      data->text5, data->text6, data->text7, data->text8};
    // The caller's fields need not be ended: read at most 259 units of each.
    for (int i = 0; i < 9; i++) {
        wchar_t field[260];
        // Always copies 259 units, reading the caller's fixed arrays whole, then ends them here
        // before AskCopyText measures them.
        memcpy(field, sources[i], ASK_TEXT_MAX * sizeof(wchar_t));
        field[ASK_TEXT_MAX] = 0;
        AskCopyText(targets[i], field);
    }
}

void AskSetLine(HWND dialog, int control, unsigned line) { SetDlgItemTextW(dialog, control, AskLine(line)); }

void AskSetText(HWND dialog, int control, const wchar_t* text) { SetDlgItemTextW(dialog, control, text ? text : L""); }

void AskPrepareEdit(HWND dialog, int control, const wchar_t* text) {
    // The limit of 259 matches ASK_TEXT_MAX, so a typed text never has to be cut when it is read
    // back.
    SendDlgItemMessageW(dialog, control, EM_LIMITTEXT, ASK_TEXT_MAX, 0);
    AskSetText(dialog, control, text);
}

void AskReadEdit(HWND dialog, int control, wchar_t* target) {
    wchar_t text[ASK_TEXT_MAX + 1] = {0};
    GetDlgItemTextW(dialog, control, text, ASK_TEXT_MAX + 1);
    AskCopyText(target, text);
}

void AskFocusEdit(HWND dialog, int control) {
    HWND edit = GetDlgItem(dialog, control);
    SetFocus(edit);
    // Selecting 0 to -1 marks the whole text, so typing replaces it.
    SendMessageW(edit, EM_SETSEL, 0, -1);
}

bool AskIsDirectory(const wchar_t* path) {
    if (!path || !path[0]) return false;
    DWORD attributes = GetFileAttributesW(path);
    // A missing path gives INVALID_FILE_ATTRIBUTES and counts as no directory, as do empty and
    // null paths.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

void AskWarnNoDirectory(HWND owner) {
    wchar_t text[512], caption[512];
    lstrcpynW(text, AskLine(408), 512);
    lstrcpynW(caption, AskLine(286), 512);
    MessageBoxW(owner, text, caption, MB_OK | MB_ICONWARNING);
}

uint32_t AskTickOption(uint32_t flags, const AskOption& option) {
    // Ticking a ticked box clears its bit alone; ticking an empty one sets its bit and clears its
    // excludes, e.g. flags 4 with bit 1 excluding 4 gives (4|1)&~4 = 1.
    if (flags & option.bit) return flags & ~option.bit;
    return (flags | option.bit) & ~option.excludes;
}

void AskShowOptions(HWND dialog, const AskOption* options, int count, uint32_t flags) {
    for (int i = 0; i < count; i++)
        CheckDlgButton(dialog, options[i].control, (flags & options[i].bit) ? BST_CHECKED : BST_UNCHECKED);
}

uint32_t AskOptionClicked(HWND dialog, const AskOption* options, int count, int control, uint32_t flags) {
    for (int i = 0; i < count; i++) {
        if (options[i].control != control) continue;
        flags = AskTickOption(flags, options[i]);
        // All boxes are redrawn, since ticking one can clear another's bit.
        AskShowOptions(dialog, options, count, flags);
    }
    return flags;
}
