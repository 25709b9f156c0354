// Small helpers for the controls of the pages.
#include <wchar.h>

#include "fsk.h"
#include "opts.h"

HWND MakeControl(HWND parent, const wchar_t* cls, const wchar_t* text, DWORD style, int x, int y, int w,
                 int h, int id) {
    // Only edit and list boxes get the sunken client edge. Every control is a visible child that
    // uses the program's font, and its id is passed in the menu slot as the child identifier.
    DWORD exStyle = wcscmp(cls, L"EDIT") == 0 || wcscmp(cls, L"LISTBOX") == 0 ? WS_EX_CLIENTEDGE : 0;
    HWND control = CreateWindowExW(exStyle, cls, text, WS_CHILD | WS_VISIBLE | style, x, y, w, h, parent,
                                   (HMENU)(INT_PTR)id, g_opts.instance, NULL);
    if (control) SendMessageW(control, WM_SETFONT, (WPARAM)g_opts.font, FALSE);
    return control;
}

void CompactPath(const wchar_t* path, int pixels, wchar_t* out, size_t capacity) {
    CopyText(out, capacity, FYX_FSK_PathCompactPath(path, pixels));
}

void CopyText(wchar_t* field, size_t capacity, const wchar_t* text) {
    // Copies at most capacity-1 characters and always writes a terminator, so capacity must be at
    // least 1. Longer text is cut short.
    wcsncpy(field, text, capacity - 1);
    field[capacity - 1] = 0;
}

void WarnSystemError(HWND owner, const wchar_t* what, DWORD error) {
    // The system text stays empty if FormatMessageW fails. The message shows what, then a blank
    // line, then the system text, cut to 1023 characters.
    wchar_t system[512] = L"";
    FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, NULL, error, 0, system, 512,
                   NULL);
    wchar_t text[1024];
    _snwprintf(text, 1024, L"%ls\n\n%ls", what, system);
    text[1023] = 0;
    MessageBoxW(owner, text, Line(183), MB_OK | MB_ICONWARNING);
}
