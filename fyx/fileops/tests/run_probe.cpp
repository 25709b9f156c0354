// Packed into test archives and run by fyxarc after an extraction: writes
// "<its own path>.ran" beside itself with two UTF-16 lines, the path it runs
// from and its working directory.
#include <windows.h>

#include <stdio.h>
#include <wchar.h>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    wchar_t self[MAX_PATH], cwd[MAX_PATH], out[MAX_PATH + 8];
    if (!GetModuleFileNameW(NULL, self, MAX_PATH) || !GetCurrentDirectoryW(MAX_PATH, cwd)) return 1;
    _snwprintf(out, MAX_PATH + 8, L"%ls.ran", self);
    out[MAX_PATH + 7] = 0;
    FILE* f = _wfopen(out, L"wb");
    if (!f) return 2;
    fwprintf(f, L"%ls\n%ls\n", self, cwd);
    return fclose(f) == 0 ? 0 : 3;
}
