// Language lines: the ones the main program published, else built-in English
// (the options program started alone finds the plugin buffer empty).
#include "builtin_lines.h"
#include "opts.h"
#include "plugin.h"

const wchar_t* Line(unsigned id) {
    const wchar_t* text = FYXPLG_GetLineFromLanguageBuffer(id);
    if (text && text[0]) return text;
    return BuiltinLine(id);
}
