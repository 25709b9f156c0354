// The bare library calls the pack/unpack tool is measured against: one
// archive unpacked or one tree packed, no window, no questions, nothing shown.
//   arc_bare unzip ARCHIVE FOLDER
//   arc_bare unrar ARCHIVE FOLDER
//   arc_bare zip ROOT ARCHIVE NAME...
#include <windows.h>

#include <string.h>

#include <string>
#include <vector>

#include "unrar.h"
#include "unzip_api.h"
#include "zip_api.h"

namespace {

// Converts to the ANSI code page through a fixed 1024-byte buffer that starts zeroed.
std::string Ansi(const wchar_t* text) {
    char out[1024] = {0};
    WideCharToMultiByte(CP_ACP, 0, text, -1, out, sizeof out, NULL, NULL);
    return out;
}

// Throws away the library's output and reports every byte as taken.
int WINAPI Print(LPSTR, unsigned long length) { return int(length); }
// Kind 4 asks whether to take an entry as stored (-2); the others whether
// to overwrite (102: yes).
int WINAPI Replace(LPSTR, int kind) { return kind == 4 ? -2 : 102; }
int WINAPI NoPassword(LPSTR, int, LPCSTR, LPCSTR) { return -1; }
void WINAPI Message(unsigned long, unsigned long, unsigned, unsigned, unsigned, unsigned, unsigned, unsigned, char,
                    LPCSTR, LPCSTR, unsigned long, char, unsigned long, unsigned long) {}
// Returns an empty comment by zeroing the first byte.
int WINAPI NoComment(LPSTR buffer) {
    buffer[0] = 0;
    return 0;
}
// Returns 1 without writing into any buffer.
int WINAPI ZipPassword(LPSTR, int, LPCSTR, LPCSTR) { return 1; }

// Returns 2 when the DLL or its entry point is missing, 1 when the unzip reports nonzero, and 0 on
// success. The library is loaded for the call and freed after it.
int Unzip(const wchar_t* archive, const wchar_t* folder) {
    HMODULE library = LoadLibraryW(L"UNZIP32.DLL");
    if (!library) return 2;
    auto unzip = (WizSingleEntryUnzipFn)(void*)GetProcAddress(library, "Wiz_SingleEntryUnzip");
    if (!unzip) return 2;
    std::string a = Ansi(archive), f = Ansi(folder);
    UnzipOptions options;
    memset(&options, 0, sizeof options);
    options.promptToOverwrite = 1;
    options.recreateFolders = 1;
    options.archiveName = &a[0];
    options.extractFolder = &f[0];
    UnzipCallbacks callbacks;
    memset(&callbacks, 0, sizeof callbacks);
    callbacks.print = Print;
    callbacks.replace = Replace;
    callbacks.password = NoPassword;
    callbacks.message = Message;
    int result = unzip(0, nullptr, 0, nullptr, &options, &callbacks);
    FreeLibrary(library);
    return result == 0 ? 0 : 1;
}

// Returns 2 when the archive cannot be opened. A failed entry sets 1, but the loop goes on. The
// header loop ends at its first nonzero code, and the run counts as whole only when that code is
// ERAR_END_ARCHIVE.
int Unrar(const wchar_t* archive, const wchar_t* folder) {
    RAROpenArchiveDataEx open;
    memset(&open, 0, sizeof open);
    open.ArcNameW = const_cast<wchar_t*>(archive);
    open.OpenMode = RAR_OM_EXTRACT;
    HANDLE h = RAROpenArchiveEx(&open);
    if (!h || open.OpenResult != 0) return 2;
    RARHeaderDataEx header;
    int code;
    int result = 0;
    while ((code = RARReadHeaderEx(h, &header)) == 0)
        if (RARProcessFileW(h, RAR_EXTRACT, const_cast<wchar_t*>(folder), nullptr) != 0) result = 1;
    RARCloseArchive(h);
    return code == ERAR_END_ARCHIVE ? result : 1;
}

// Returns 2 when the DLL, any of its three entry points, or init fails. Packing uses the root
// folder, recurses, and includes system and hidden files.
int Zip(const wchar_t* root, const wchar_t* archive, int count, wchar_t** names) {
    HMODULE library = LoadLibraryW(L"Zip32.dll");
    if (!library) return 2;
    auto init = (ZpInitFn)(void*)GetProcAddress(library, "ZpInit");
    auto setOptions = (ZpSetOptionsFn)(void*)GetProcAddress(library, "ZpSetOptions");
    auto archiveFn = (ZpArchiveFn)(void*)GetProcAddress(library, "ZpArchive");
    if (!init || !setOptions || !archiveFn) return 2;
    ZipCallbacks callbacks = {Print, NoComment, ZipPassword, nullptr};
    if (!init(&callbacks)) return 2;
    std::string r = Ansi(root), a = Ansi(archive);
    ZipOptions options;
    memset(&options, 0, sizeof options);
    options.rootFolder = &r[0];
    options.includeSystemAndHidden = 1;
    options.recurse = 1;
    setOptions(&options);
    std::vector<std::string> ansi;
    for (int i = 0; i < count; ++i) ansi.push_back(Ansi(names[i]));
    // The pointers are taken only after ansi has stopped growing. Taken during push_back, a
    // reallocation could move the strings and leave them dangling.
    std::vector<char*> pointers;
    for (std::string& n : ansi) pointers.push_back(&n[0]);
    ZipCommand command;
    command.count = count;
    command.archiveName = &a[0];
    command.names = pointers.data();
    int result = archiveFn(command);
    FreeLibrary(library);
    return result == 0 ? 0 : 1;
}

}  // namespace

// Exit codes are 0 on success, 1 for a library failure, 2 for a setup failure and 3 for bad
// arguments. For example, "arc_bare zip R A a.txt b.txt" gives argc 6, so 2 names are passed from
// argv + 4.
int wmain(int argc, wchar_t** argv) {
    if (argc == 4 && !wcscmp(argv[1], L"unzip")) return Unzip(argv[2], argv[3]);
    if (argc == 4 && !wcscmp(argv[1], L"unrar")) return Unrar(argv[2], argv[3]);
    if (argc >= 5 && !wcscmp(argv[1], L"zip")) return Zip(argv[2], argv[3], argc - 4, argv + 4);
    return 3;
}
