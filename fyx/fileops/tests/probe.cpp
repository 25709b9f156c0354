// A stand-in for a viewer, an editor or a command interpreter: it writes
// its command line and working directory into a file of the folder named by
// FYXPROBE_DIR, one file per process, and waits a while when asked to.
#include <windows.h>

#include <stdio.h>
#include <wchar.h>

int wmain(int argc, wchar_t** argv) {
    for (int i = 1; i < argc; ++i)
        if (wcscmp(argv[i], L"linger") == 0) Sleep(1500);
    wchar_t folder[MAX_PATH], path[MAX_PATH], directory[MAX_PATH];
    if (!GetEnvironmentVariableW(L"FYXPROBE_DIR", folder, MAX_PATH)) return 2;
    _snwprintf(path, MAX_PATH, L"%ls\\probe-%lu.txt", folder, (unsigned long)GetCurrentProcessId());
    GetCurrentDirectoryW(MAX_PATH, directory);
    HANDLE file = CreateFileW(path, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
    if (file == INVALID_HANDLE_VALUE) return 3;
    // UTF-16: the command line, a line end, the directory.
    const wchar_t* parts[] = {GetCommandLineW(), L"\n", directory};
    for (const wchar_t* part : parts) {
        DWORD written;
        WriteFile(file, part, (DWORD)(wcslen(part) * sizeof(wchar_t)), &written, NULL);
    }
    CloseHandle(file);
    return 0;
}
