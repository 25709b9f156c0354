// Decisions of the options pages as plain data: periods, which picture
// controls are enabled, the language list's choice and the colour profile's
// index. Free of Win32 windows.
#pragma once

#include <stddef.h>
#include <stdint.h>

enum { PERIOD_DEFAULT = 60, PERIOD_MIN = 1, PERIOD_MAX = 120 };

// A stored period as the page shows and keeps it: 0 or above 120 gives 60.
uint32_t StoredPeriod(uint32_t period);
// A typed period: not a number, below 1 or above 120 gives 60.
uint32_t TypedPeriod(const wchar_t* text);

enum { PICTURE_ALL_FILES = 0, PICTURE_ONE_FILE = 1, PICTURE_NONE = 2 };

struct PictureEnables {
    bool modes;   // the three option buttons
    bool period;  // label and number field
    bool file;    // "Select file..." and the name
};
// Left side: `leftOver` is ignored. Right side: the left picture serving
// both panels disables everything; otherwise the mode's rules hold.
PictureEnables DecidePictureEnables(bool rightSide, uint32_t mode, bool leftOver);

// The hidden list's entry to select for `languageFile`: the first entry from
// index 1 on that equals it ignoring ASCII case, then entry 0, else 0.
size_t LanguageSelection(const wchar_t* const* hiddenNames, size_t count, const wchar_t* languageFile);
// "." and ".." are the folder's own entries, never language files.
bool IsDotEntry(const wchar_t* name);

// 1 for "Default2", 0 for "Default", 2 for anything else (a user file).
int ColorProfileIndex(const wchar_t* colorProfileFile);
