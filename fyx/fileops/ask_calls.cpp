// The dialog library's questions, found in the loaded library by name, so
// that this program runs against a library that does not offer them yet:
// the question then answers Cancel.
#include "fileops_local.h"

#include "ask.h"

namespace {

FARPROC AskExport(const char* name) {
    HMODULE ask = GetModuleHandleW(L"ask.dll");
    return ask ? GetProcAddress(ask, name) : NULL;
}

}  // namespace

BOOL AskFileOverwrite(HWND owner, const DialogData* data, DialogResult* result) {
    typedef BOOL(*Function)(HWND, const DialogData*, DialogResult*);
    Function f = (Function)(void*)AskExport("FYXASK_CreateFileOverwriteDialog");
    if (f) return f(owner, data, result);
    result->answer = ASK_CANCEL;
    return FALSE;
}

int AskFourButtons(int type, HWND owner, const wchar_t* title, const wchar_t* label1, const wchar_t* label2,
                   const wchar_t* text1, const wchar_t* text2) {
    typedef int(*Function)(int, HWND, const wchar_t*, const wchar_t*, const wchar_t*, const wchar_t*,
                                   const wchar_t*);
    Function f = (Function)(void*)AskExport("FYXASK_Create4BDialogStandard");
    return f ? f(type, owner, title, label1, label2, text1, text2) : ASK_CANCEL;
}
