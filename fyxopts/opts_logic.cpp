// Decisions of the options pages.
#include "opts_logic.h"

#include <wchar.h>

// Values 1 to 120 pass unchanged; 0, 121 or anything larger, such as 500, becomes 60.
uint32_t StoredPeriod(uint32_t period) {
    return period < PERIOD_MIN || period > PERIOD_MAX ? (uint32_t)PERIOD_DEFAULT : period;
}

// Only plain decimal digits are accepted. A sign, a space or a fourth digit returns 60 at once, so
// "0090" gives 60 while "090" gives 90. The three-digit cap keeps value at most 999, so it cannot
// overflow. "0" and "121" reach StoredPeriod and become 60 there.
uint32_t TypedPeriod(const wchar_t* text) {
    uint32_t value = 0;
    int digits = 0;
    for (const wchar_t* p = text; *p; ++p) {
        if (*p < L'0' || *p > L'9') return PERIOD_DEFAULT;
        if (++digits > 3) return PERIOD_DEFAULT;
        value = value * 10 + (uint32_t)(*p - L'0');
    }
    // Empty text gives 60.
    if (digits == 0) return PERIOD_DEFAULT;
    return StoredPeriod(value);
}

PictureEnables DecidePictureEnables(bool rightSide, uint32_t mode, bool leftOver) {
    if (rightSide && leftOver) return PictureEnables{false, false, false};
    PictureEnables e = {true, mode == PICTURE_ALL_FILES, mode != PICTURE_NONE};
    return e;
}

static wchar_t FoldAscii(wchar_t c) { return c >= L'A' && c <= L'Z' ? (wchar_t)(c + 32) : c; }

static bool SameIgnoringAsciiCase(const wchar_t* a, const wchar_t* b) {
    for (; *a && *b; ++a, ++b)
        if (FoldAscii(*a) != FoldAscii(*b)) return false;
    return *a == *b;
}

// The loop starts at 1, so entry 0 is chosen only as the fallback. Only A to Z are folded, so any
// other letters must match exactly.
size_t LanguageSelection(const wchar_t* const* hiddenNames, size_t count, const wchar_t* languageFile) {
    for (size_t i = 1; i < count; ++i)
        if (SameIgnoringAsciiCase(hiddenNames[i], languageFile)) return i;
    return 0;
}

bool IsDotEntry(const wchar_t* name) { return wcscmp(name, L".") == 0 || wcscmp(name, L"..") == 0; }

// The comparisons are exact and case-sensitive; the user profile's full path falls through to 2.
int ColorProfileIndex(const wchar_t* colorProfileFile) {
    if (wcscmp(colorProfileFile, L"Default2") == 0) return 1;
    if (wcscmp(colorProfileFile, L"Default") == 0) return 0;
    return 2;
}
