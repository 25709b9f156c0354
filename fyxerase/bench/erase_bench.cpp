// Benchmark, not a test: the real delete tool, from its start to its end
// report, deleting a tree of 10,000 files in 100 directories for good, against
// a bare delete loop on an identical fresh tree, alternated and repeated.
// Prints each time and the ratio of the medians.
#include <windows.h>

#include <stdio.h>

#include <algorithm>
#include <string>
#include <vector>

#include "erase_driver.h"

using namespace fyxtest;

namespace {

const int kDirectories = 100, kFilesPerDirectory = 100;

void MakeBenchTree(const std::wstring& top) {
    MakeFolder(top);
    for (int d = 0; d < kDirectories; d++) {
        std::wstring dir = JoinPath(top, L"d" + std::to_wstring(d));
        MakeFolder(dir);
        for (int f = 0; f < kFilesPerDirectory; f++)
            WriteFileBytes(JoinPath(dir, L"file" + std::to_wstring(f) + L".dat"), std::string(64, 'x'));
    }
}

// The bare loop: each directory's files, then the directory, the top last.
void BareDelete(const std::wstring& dir) {
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW(JoinPath(dir, L"*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            std::wstring name = found.cFileName;
            if (name == L"." || name == L"..") continue;
            std::wstring path = JoinPath(dir, name);
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) BareDelete(path);
            else DeleteFileW(path.c_str());
        } while (FindNextFileW(search, &found));
        FindClose(search);
    }
    RemoveDirectoryW(dir.c_str());
}

double Seconds(LARGE_INTEGER a, LARGE_INTEGER b) {
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return (double)(b.QuadPart - a.QuadPart) / (double)f.QuadPart;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    erase::Driver driver;
    if (!driver.ready()) {
        fprintf(stderr, "no product folder\n");
        return 1;
    }
    TempDir scratch;
    std::vector<double> tool, bare;
    const int rounds = argc > 1 ? _wtoi(argv[1]) : 3;
    for (int r = 0; r < rounds; r++) {
        std::wstring a = scratch.File(L"tool" + std::to_wstring(r)), b = scratch.File(L"bare" + std::to_wstring(r));
        MakeBenchTree(a);
        MakeBenchTree(b);
        LARGE_INTEGER t0, t1;
        // Alternate which runs first.
        for (int k = 0; k < 2; k++) {
            bool toolTurn = (k == 0) == (r % 2 == 0);
            QueryPerformanceCounter(&t0);
            if (toolTurn) {
                if (!driver.Start(driver.Request(0, 9, scratch.path(), (L"tool" + std::to_wstring(r)).c_str())) ||
                    !driver.Finish(600000)) {
                    fprintf(stderr, "the tool did not finish\n");
                    return 1;
                }
            } else {
                BareDelete(b);
            }
            QueryPerformanceCounter(&t1);
            (toolTurn ? tool : bare).push_back(Seconds(t0, t1));
        }
        if (FileExists(a) || FileExists(b)) {
            fprintf(stderr, "a tree was left behind\n");
            return 1;
        }
        printf("round %d: fyxerase %.3f s, bare loop %.3f s\n", r + 1, tool.back(), bare.back());
    }
    double ratio = Median(tool) / Median(bare);
    printf("%d files in %d directories: median fyxerase %.3f s, bare loop %.3f s, ratio %.2f (goal <= 1.2)\n",
           kDirectories * kFilesPerDirectory, kDirectories, Median(tool), Median(bare), ratio);
    return 0;
}
