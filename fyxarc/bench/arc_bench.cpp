// Benchmark: the real fyxarc.exe, started as the main program starts it,
// against arc_bare.exe making the bare library calls, started alike from the
// same program folder, over a generated ~200 MB tree: unpacking a ZIP,
// unpacking a stored RAR, packing the tree, and a one-file ZIP for the fixed
// cost. Three rounds in turn; prints the median seconds and their ratio.
#include <windows.h>

#include <stdio.h>

#include <algorithm>
#include <string>
#include <vector>

#include "arc_driver.h"
#include "rar_items.h"

using namespace arce2e;

namespace {

const int kFiles = 40;
const size_t kFileSize = 5 << 20;

// Words from a small vocabulary: text that packs to about a third.
std::string Text(size_t size, uint32_t seed) {
    static const char* words[] = {"archive ", "folder ", "entry ", "packed ", "bytes ", "window ", "question ",
                                  "cancel ", "total ", "volume ", "password ", "name\r\n"};
    std::string s;
    s.reserve(size + 16);
    while (s.size() < size) {
        seed = seed * 1664525u + 1013904223u;
        s += words[(seed >> 20) % 12];
        if ((seed >> 8) % 5 == 0) s += char('0' + (seed >> 12) % 10);
    }
    s.resize(size);
    return s;
}

double Seconds(LARGE_INTEGER a, LARGE_INTEGER b) {
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return double(b.QuadPart - a.QuadPart) / double(f.QuadPart);
}

LARGE_INTEGER Now() {
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    return t;
}

// A measure counts only when the whole tree came out.
bool Complete(const std::wstring& folder) { return fyxtest::FolderNames(folder).size() == size_t(kFiles); }

double Bare(const fyxtest::ProgramFolder& folder, const std::wstring& args) {
    LARGE_INTEGER a = Now();
    fyxtest::Process p;
    if (!fyxtest::StartProgram(folder.File(L"arc_bare.exe"), args, folder.path(), &p)) return -1;
    DWORD code = 99;
    bool ended = fyxtest::WaitForExit(p, 600000, &code);
    fyxtest::EndProcess(p);
    LARGE_INTEGER b = Now();
    return ended && code == 0 ? Seconds(a, b) : -1;
}

// Timed from the start to the end report, as the main program sees the run
// (its panels are read again then); the process's own exit is not waited for.
double Tool(ArcDriver* driver, const PluginParams& p) {
    LARGE_INTEGER a = Now();
    if (!driver->Start(p)) return -1;
    DWORD start = GetTickCount();
    while (!driver->Reported() && GetTickCount() - start < 600000) driver->Pump(1);
    LARGE_INTEGER b = Now();
    std::vector<std::wstring> unexpected;
    bool ok = driver->Run({}, &unexpected, 600000);
    return ok && unexpected.empty() ? Seconds(a, b) : -1;
}

void RemoveTree(const std::wstring& path) {
    std::wstring from = path + std::wstring(1, L'\0');
    SHFILEOPSTRUCTW op = {};
    op.wFunc = FO_DELETE;
    op.pFrom = from.c_str();
    op.fFlags = FOF_NO_UI;
    SHFileOperationW(&op);
}

void Report(const char* what, double tool, double bare) {
    if (tool < 0 || bare < 0)
        printf("%-28s failed (fyxarc %.2f s, bare %.2f s)\n", what, tool, bare);
    else
        printf("%-28s fyxarc %7.2f s   bare %7.2f s   ratio %.3f\n", what, tool, bare, tool / bare);
    fflush(stdout);
}

}  // namespace

int wmain() {
    ArcDriver driver;
    if (!driver.ready()) return 2;
    const fyxtest::ProgramFolder& folder = driver.folder();
    std::wstring bare = fyxtest::JoinPath(fyxtest::TestProgramDir(), L"arc_bare.exe");
    if (!CopyFileW(bare.c_str(), folder.File(L"arc_bare.exe").c_str(), FALSE)) return 2;
    fyxtest::TempDir work;
    std::wstring tree = work.File(L"tree"), arch = work.File(L"arch");
    fyxtest::MakeFolder(tree);
    fyxtest::MakeFolder(arch);
    std::vector<arctest::Item> items;
    for (int i = 0; i < kFiles; ++i) {
        std::string name = "file" + std::to_string(i) + ".txt";
        std::string body = Text(kFileSize, uint32_t(i + 1));
        fyxtest::WriteFileBytes(tree + L"\\" + Wide(name), body);
        items.push_back({name, body});
    }
    fyxtest::WriteFileBytes(arch + L"\\stored.rar", arctest::Build(items));
    items.clear();
    printf("tree: %d files, %.0f MB\n", kFiles, double(kFiles) * kFileSize / 1048576.0);

    const int kRounds = 3;
    std::wstring nameArgs;
    std::vector<ListItem> list;
    for (int i = 0; i < kFiles; ++i) {
        nameArgs += L" file" + std::to_wstring(i) + L".txt";
        list.push_back({false, L"file" + std::to_wstring(i) + L".txt"});
    }
    std::wstring bareOut = work.File(L"bare"), toolOut = work.File(L"tool");
    // One step: the bare program and the tool in turn, kRounds times; medians.
    auto step = [&](const char* what, const std::wstring& bareArgs, PluginParams request, bool unpack,
                    const std::wstring& packed) {
        std::vector<double> tool, plain;
        for (int round = 0; round < kRounds; ++round) {
            if (unpack) fyxtest::MakeFolder(bareOut);
            if (!packed.empty()) DeleteFileW((arch + L"\\bare.zip").c_str());
            double b = Bare(folder, bareArgs);
            if (unpack && !Complete(bareOut)) b = -1;
            RemoveTree(bareOut);
            if (unpack) fyxtest::MakeFolder(toolOut);
            if (!packed.empty()) DeleteFileW(packed.c_str());
            double t = Tool(&driver, request);
            if (unpack && !Complete(toolOut)) t = -1;
            RemoveTree(toolOut);
            plain.push_back(b);
            tool.push_back(t);
        }
        std::sort(tool.begin(), tool.end());
        std::sort(plain.begin(), plain.end());
        Report(what, tool[kRounds / 2], plain[kRounds / 2]);
    };

    // Start and end alone: one small file, so the figures below can be read
    // as fixed cost plus work.
    std::wstring small = work.File(L"small");
    fyxtest::MakeFolder(small);
    fyxtest::WriteFileBytes(small + L"\\tiny.txt", "tiny");
    Bare(folder, L"zip \"" + small + L"\" \"" + arch + L"\\tiny.zip\" tiny.txt");
    step("unpack a one-file ZIP", L"unzip \"" + arch + L"\\tiny.zip\" \"" + bareOut + L"\"",
         driver.Request(2, 8, arch, L"tiny.zip", toolOut), false, L"");

    PluginParams pack = driver.Request(4, 0, tree, L"tool.zip", arch);
    driver.WriteList(&pack, list, true);
    step("pack 200 MB into a ZIP", L"zip \"" + tree + L"\" \"" + arch + L"\\bare.zip\"" + nameArgs, pack, false,
         arch + L"\\tool.zip");
    // The bare program's archive of the last round is the one unpacked below.
    Bare(folder, L"zip \"" + tree + L"\" \"" + arch + L"\\bare.zip\"" + nameArgs);

    PluginParams unzip = driver.Request(2, 8, arch, L"bare.zip", toolOut);
    unzip.totalSize = uint64_t(kFiles) * kFileSize;
    step("unpack the ZIP", L"unzip \"" + arch + L"\\bare.zip\" \"" + bareOut + L"\"", unzip, true, L"");

    PluginParams unrar = driver.Request(2, 8, arch, L"stored.rar", toolOut);
    unrar.totalSize = uint64_t(kFiles) * kFileSize;
    step("unpack the stored RAR", L"unrar \"" + arch + L"\\stored.rar\" \"" + bareOut + L"\"", unrar, true, L"");
    return 0;
}
