// Path comparisons of the copy/move tool. Portable (no Win32): the caller
// passes paths already made absolute and normalised ("." and ".." resolved,
// single separators, no trailing separator but a root's).
#pragma once

// ASCII letters folded; "\" and "/" equal.
bool MoverSamePath(const wchar_t* a, const wchar_t* b);
// `inner` is `outer` itself or lies below it (a prefix ending at a separator).
bool MoverPathWithin(const wchar_t* inner, const wchar_t* outer);

// The item `name` of `sourceDir`, copied into `targetDir` as `targetName`,
// would land on itself: the same directory and the same name, or (for a
// directory) a target inside the directory being copied.
bool MoverTargetsItself(const wchar_t* sourceDir, const wchar_t* targetDir, const wchar_t* name,
                        const wchar_t* targetName, bool directory);
