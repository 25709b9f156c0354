// Small text helpers shared by the pack, unpack and extract-and-execute requests.
#pragma once

#include <windows.h>

#include <shlwapi.h>
#include <wchar.h>

#include "plugin.h"

namespace archivereq {

inline const wchar_t* Line(unsigned id) { return FYXPLG_GetLineFromLanguageBuffer(id); }

// Copies at most 259 units and the terminator into a 260-unit field.
inline void Put(wchar_t* out, const wchar_t* text) { lstrcpynW(out, text ? text : L"", 260); }

// "%s %s" of a line and the subject text, cut to the field.
inline void LineAndSubject(wchar_t* out, size_t capacity, unsigned line, const wchar_t* subject) {
    _snwprintf(out, capacity, L"%ls %ls", Line(line), subject);
    out[capacity - 1] = 0;
}

// The directory with one backslash at its end.
inline void WithBackslash(wchar_t* out, const wchar_t* dir) {
    Put(out, dir);
    size_t n = wcslen(out);
    if (n && out[n - 1] != L'\\' && n + 1 < 260) {
        out[n] = L'\\';
        out[n + 1] = 0;
    }
}

inline bool IsRoot(const wchar_t* dir) { return dir && dir[0] && PathIsRootW(dir); }

}  // namespace archivereq
