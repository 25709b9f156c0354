// Benchmark (not a test): the copy/move tool from its start to its end report
// against a bare loop of the system's copy call with the same flags, on one
// generated tree, alternating, several rounds. Prints the ratio.
//   fyxmover_bench.exe [rounds]
#include <windows.h>

#include <stdio.h>

#include <algorithm>
#include <string>
#include <vector>

#include "mover_driver.h"
#include "mover_engine.h"

using namespace fyxtest;

namespace {

// kFiles is spread over 40 directories, so each holds kFiles / 40 = 100 files.
const int kFiles = 4000;
const size_t kSmallSize = 64 * 1024;            // 4000 x 64 KiB = 250 MiB
const size_t kBigSize = 256u * 1024 * 1024;     // one 256 MiB file

void MakeSource(const std::wstring& root) {
    MakeFolder(root);
    // One block buffer is reused for every small file; only its first two bytes change.
    std::string block(kSmallSize, 'x');
    for (int d = 0; d < 40; d++) {
        std::wstring dir = JoinPath(root, L"d" + std::to_wstring(d));
        MakeFolder(dir);
        for (int i = 0; i < kFiles / 40; i++) {
            // Bytes 0 and 1 carry the directory and file index, so no two small files have the
            // same content.
            block[0] = (char)d;
            block[1] = (char)i;
            WriteFileBytes(JoinPath(dir, L"f" + std::to_wstring(i) + L".bin"), block);
        }
    }
    HANDLE h = CreateFileW(JoinPath(root, L"big.bin").c_str(), GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
    std::string chunk(1 << 20, 'b');
    DWORD written;
    // 256 MiB written in 1 MiB chunks is 256 WriteFile calls.
    for (size_t i = 0; i < kBigSize / chunk.size(); i++) WriteFile(h, chunk.data(), (DWORD)chunk.size(), &written, NULL);
    CloseHandle(h);
}

void RemoveTree(const std::wstring& root) {
    // Depth first: each subdirectory is emptied and removed before its parent is removed at the
    // end.
    for (const std::wstring& n : FolderNames(root)) {
        std::wstring p = JoinPath(root, n);
        if (GetFileAttributesW(p.c_str()) & FILE_ATTRIBUTE_DIRECTORY)
            RemoveTree(p);
        else
            DeleteFileW(p.c_str());
    }
    RemoveDirectoryW(root.c_str());
}

// The baseline: directories made, each file copied with the tool's flags.
bool BareCopy(const std::wstring& from, const std::wstring& to) {
    // The result is not checked, so an already existing target directory does not stop the copy.
    CreateDirectoryW(to.c_str(), NULL);
    for (const std::wstring& n : FolderNames(from)) {
        std::wstring a = JoinPath(from, n), b = JoinPath(to, n);
        // Files are copied with fail-if-exists plus restartable, the pair MoverCopyFlags returns
        // (3) when nothing replaces. This gives the baseline the same per-file work as the tool.
        if (GetFileAttributesW(a.c_str()) & FILE_ATTRIBUTE_DIRECTORY) {
            // The first failure anywhere in the tree stops the whole copy and reports false.
            if (!BareCopy(a, b)) return false;
        } else if (!CopyFileExW(a.c_str(), b.c_str(), NULL, NULL, NULL,
                                COPY_FILE_FAIL_IF_EXISTS | COPY_FILE_RESTARTABLE)) {
            return false;
        }
    }
    return true;
}

// The engine alone on this thread, with a host that shows and asks nothing:
// tells the engine's own cost from the window's and the process's.
bool EngineOnly(const std::wstring& parent, const std::wstring& target) {
    // The four question callbacks answer 4 (ANSWER_CANCEL) and the free-space callback answers 3
    // (FREE_CANCEL). So any question ends the run, and EngineOnly reports failure instead of
    // waiting.
    MoverHost h = {};
    // checkpoint never asks to stop, so Stopping ends the run only through EndRun.
    h.checkpoint = [](void*) { return false; };
    h.stop = [](void*) {};
    h.askOverwrite = [](void*, const wchar_t*, const wchar_t*, const wchar_t*, const wchar_t*) { return 4; };
    h.askProtected = [](void*, const wchar_t*, bool) { return 4; };
    h.askError = [](void*, const wchar_t*, DWORD) { return 4; };
    h.askFreeSpace = [](void*, unsigned long long, unsigned long long) { return 3; };
    h.askDirectory = [](void*, const wchar_t*, DWORD) { return 4; };
    h.warnSelfTarget = [](void*, const wchar_t*) {};
    h.showPaths = [](void*, const wchar_t*, const wchar_t*) {};
    h.showFigures = [](void*, const MoverFigures*) {};
    h.showTitle = [](void*, const wchar_t*) {};
    h.showTime = [](void*, long long) {};
    static MoverRun run;
    PluginParams p = {};
    // Operation 6 is not 7, so MoverRunInit makes this a copy. Source kind 9 sends MoverRunWork to
    // OneDirectory, as the tool's request does.
    p.operation = 6;
    p.sourceKind = 9;
    // lstrcpynW copies at most 259 characters plus the terminator into the 260-wide fields.
    lstrcpynW(p.sourceDir, parent.c_str(), 260);
    lstrcpynW(p.targetDir, target.c_str(), 260);
    lstrcpyW(p.itemName, L"source");
    lstrcpyW(p.targetMask, L"*.*");
    // Resetting to MoverRun() clears the title pointers, so MoverRunInit replaces them with empty
    // strings instead of keeping stale ones.
    run = MoverRun();
    MoverRunInit(&run, p, h);
    MoverRunWork(&run);
    // ended is set by EndRun, by the checkpoint, or by an aborted copy. So true means a question,
    // a self-target warning or a stop cut the run short.
    return !run.ended;
}

// Counter ticks divided by the counter frequency give seconds.
double Seconds(LARGE_INTEGER a, LARGE_INTEGER b, LARGE_INTEGER f) { return (double)(b.QuadPart - a.QuadPart) / f.QuadPart; }

}  // namespace

int wmain(int argc, wchar_t** argv) {
    // With no argument, three rounds are run.
    int rounds = argc > 1 ? _wtoi(argv[1]) : 3;
    TempDir dir;
    std::wstring source = dir.File(L"source");
    wprintf(L"generating %d files of %u KiB and one of %u MiB...\n", kFiles, (unsigned)(kSmallSize >> 10),
            (unsigned)(kBigSize >> 20));
    MakeSource(source);
    mover::Driver driver;
    if (!driver.ready()) {
        wprintf(L"no product found\n");
        return 1;
    }
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    // What a run costs without files: start, window, end report.
    {
        std::wstring empty = dir.File(L"empty");
        MakeFolder(empty);
        MakeFolder(dir.File(L"emptytarget"));
        LARGE_INTEGER a, b;
        QueryPerformanceCounter(&a);
        // Same operation (6) and source kind (9) as the timed runs, but on an empty directory, so
        // only the fixed per-run cost is left.
        bool ok = driver.Start(driver.Request(6, 9, dir.path(), dir.File(L"emptytarget"), L"empty")) &&
                  driver.WaitReported(60000);
        QueryPerformanceCounter(&b);
        // Finish runs after the second counter read, so waiting for the tool to close is not
        // counted.
        driver.Finish(60000);
        wprintf(L"fixed cost of one run (empty directory): %.2f s%ls\n", Seconds(a, b, f), ok ? L"" : L" (failed)");
    }
    std::vector<double> tool, bare, engine;
    for (int r = 0; r < rounds; r++) {
        for (int which = 0; which < 3; which++) {
            // The tool and the bare loop swap places each round, and the engine always runs third.
            // Round 0 runs tool, bare, engine; round 1 runs bare, tool, engine.
            bool toolFirst = r % 2 == 0;
            bool runTool = which < 2 && (which == 0) == toolFirst;
            bool runEngine = which == 2;
            std::wstring target = dir.File(L"target");
            // The target is removed and made again before every run. Every run starts from an
            // empty folder, and the fail-if-exists copies find nothing in their way.
            RemoveTree(target);
            MakeFolder(target);
            LARGE_INTEGER a, b;
            QueryPerformanceCounter(&a);
            bool ok;
            if (runTool) {
                PluginParams p = driver.Request(6, 9, dir.path(), target, L"source");
                // Timed from the start to the end report, as the main program sees it.
                ok = driver.Start(p) && driver.WaitReported(600000);
                // The counter is read right after the end report. Finish still has to succeed for
                // the round to count.
                QueryPerformanceCounter(&b);
                ok = driver.Finish(60000) && ok;
            } else if (runEngine) {
                ok = EngineOnly(dir.path(), target);
                QueryPerformanceCounter(&b);
            } else {
                // The bare loop writes to target\source, the same layout the tool makes from item
                // name "source".
                ok = BareCopy(source, JoinPath(target, L"source"));
                QueryPerformanceCounter(&b);
            }
            if (!ok) {
                wprintf(L"round %d: %ls failed\n", r, runTool ? L"fyxmover" : runEngine ? L"engine" : L"bare loop");
                return 1;
            }
            const wchar_t* name = runTool ? L"fyxmover" : runEngine ? L"engine" : L"bare";
            (runTool ? tool : runEngine ? engine : bare).push_back(Seconds(a, b, f));
            wprintf(L"round %d %-9ls %.2f s\n", r, name, Seconds(a, b, f));
        }
    }
    RemoveTree(dir.File(L"target"));
    // Sorted so the median is element size / 2: the middle one for 3 rounds (index 1), the upper
    // middle for an even count.
    std::sort(tool.begin(), tool.end());
    std::sort(bare.begin(), bare.end());
    std::sort(engine.begin(), engine.end());
    wprintf(L"median engine alone (no window, no process) %.2f s, ratio %.3f\n", engine[engine.size() / 2],
            engine[engine.size() / 2] / bare[bare.size() / 2]);
    double t = tool[tool.size() / 2], c = bare[bare.size() / 2];
    // The tool's median over the bare loop's median. For example, 11.0 s against 10.0 s gives
    // 1.100, just at the goal.
    wprintf(L"median fyxmover %.2f s, bare copy loop %.2f s, ratio %.3f (goal <= 1.1)\n", t, c, t / c);
    return 0;
}
