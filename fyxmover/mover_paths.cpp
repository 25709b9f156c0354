// Self-target checks on normalised paths.
#include "mover_paths.h"

#include <string>

static wchar_t Fold(wchar_t c) {
    if (c >= L'a' && c <= L'z') return (wchar_t)(c - L'a' + L'A');
    if (c == L'/') return L'\\';
    return c;
}

bool MoverSamePath(const wchar_t* a, const wchar_t* b) {
    for (;; a++, b++) {
        if (Fold(*a) != Fold(*b)) return false;
        if (!*a) return true;
    }
}

bool MoverPathWithin(const wchar_t* inner, const wchar_t* outer) {
    size_t n = 0;
    while (outer[n] && Fold(outer[n]) == Fold(inner[n])) n++;
    if (outer[n]) return false;  // outer is not a prefix
    if (!inner[n]) return true;  // the same path
    // A prefix that ends at a separator: the outer ends with one (a root) or the inner continues with one.
    return (n > 0 && Fold(outer[n - 1]) == L'\\') || Fold(inner[n]) == L'\\';
}

static std::wstring Join(const wchar_t* dir, const wchar_t* name) {
    std::wstring s = dir;
    if (!s.empty() && s.back() != L'\\' && s.back() != L'/') s += L'\\';
    return s + name;
}

bool MoverTargetsItself(const wchar_t* sourceDir, const wchar_t* targetDir, const wchar_t* name,
                        const wchar_t* targetName, bool directory) {
    std::wstring source = Join(sourceDir, name);
    std::wstring target = Join(targetDir, targetName);
    if (MoverSamePath(source.c_str(), target.c_str())) return true;
    return directory && MoverPathWithin(targetDir, source.c_str());
}
