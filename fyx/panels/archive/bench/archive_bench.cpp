// Benchmark, not a test: entering a ZIP archive of 66 000 entries (65 000
// files at its root, 1 000 in ten folders) in a panel, against list.dll's
// bare browse-and-read loop over the same root. Prints both and the ratio.
#include <windows.h>

#include <stdio.h>
#include <string.h>

#include <string>
#include <vector>

#include "archive_test_support.h"
#include "panel_archive.h"

// The frequency is queried on the first call only. The value is meaningful only as a difference.
static double Seconds() {
    static LARGE_INTEGER frequency;
    if (!frequency.QuadPart) QueryPerformanceFrequency(&frequency);
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return (double)now.QuadPart / (double)frequency.QuadPart;
}

// Made once under the temporary folder and kept for later runs.
static bool PrepareArchive(const std::wstring& path) {
    if (GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES) return true;
    printf("writing the archive...\n");
    std::vector<archivetest::Member> members;
    char name[64];
    for (int i = 0; i < 65000; i++) {
        snprintf(name, sizeof name, "file%05d.%s", (i * 7919) % 65000, (i % 3) ? "txt" : "dat");
        members.push_back({name, (uint64_t)(i % 64), 0});
    }
    for (int d = 0; d < 10; d++)
        for (int i = 0; i < 100; i++) {
            snprintf(name, sizeof name, "folder%02d/item%03d.bin", d, i);
            members.push_back({name, 1000, 0});
        }
    return archivetest::WriteZip(path, members);
}

// Times the browse and a read of every record at the root, counting the delivered ones.
static double BareLoop(const std::wstring& path, int* count) {
    double start = Seconds();
    FYXLST_BrowseArchive(path.c_str());
    FyxListRecord r;
    int n = 0;
    for (int result = FYXLST_ReadList(&r, 0, L""); result == FYXLST_DELIVERED; result = FYXLST_ReadList(&r, 1, L""))
        n++;
    *count = n;
    return Seconds() - start;
}

// Only ArchiveOpen is timed. ArchiveGoUp then returns the panel beside the archive, so each round
// starts alike.
static double PanelEnter(Panel* panel, const std::wstring& dir, const std::wstring& path) {
    double start = Seconds();
    ArchiveOpen(panel, path.c_str(), 30);
    double took = Seconds() - start;
    ArchiveGoUp(panel, 30);
    (void)dir;
    return took;
}

int wmain() {
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    std::wstring dir = std::wstring(temp) + L"fyx_archive_bench";
    CreateDirectoryW(dir.c_str(), NULL);
    std::wstring path = dir + L"\\big.zip";
    if (!PrepareArchive(path)) {
        printf("could not write the archive\n");
        return 1;
    }
    archivetest::PanelPtr panel = archivetest::OpenPanel(dir);
    if (!panel) return 1;
    // The cursor on the archive file lets its date and cursor position come back after going up.
    panel->cursor = archivetest::Position(panel.get(), L"big.zip");
    // One warm-up of each, then the best of five.
    int count = 0;
    double bare = 1e9, entered = 1e9;
    BareLoop(path, &count);
    PanelEnter(panel.get(), dir, path);
    for (int round = 0; round < 5; round++) {
        double b = BareLoop(path, &count);
        if (b < bare) bare = b;
        double e = PanelEnter(panel.get(), dir, path);
        if (e < entered) entered = e;
    }
    // Entered once more so panel->total can be printed. That total includes the ".." line.
    ArchiveOpen(panel.get(), path.c_str(), 30);
    printf("entries at the root: library %d, panel %d (with \"..\")\n", count, panel->total);
    printf("bare browse + read loop: %.3f s\n", bare);
    printf("panel entering:          %.3f s\n", entered);
    printf("ratio: %.2f\n", entered / bare);
    return 0;
}
