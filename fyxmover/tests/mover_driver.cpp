// The test's main program around the real copy/move tool.
#include "mover_driver.h"

#include <stdio.h>

#include "builtin_lines.h"

using namespace fyxtest;

namespace mover {

// Fills the plugin library's language buffer, one built-in line per id, before anything else runs.
// The driver counts as ready only when at least one product was copied into the program folder and
// the finish-counting window exists, so tests should check ready() before calling Start.
Driver::Driver() : ready_(false), finishedBefore_(0), counter_(0) {
    for (unsigned id = 0; id < FYXPLG_LANGUAGE_LINES; id++) FYXPLG_PutLineToLanguageBuffer(id, BuiltinLine(id));
    ready_ = folder_.CopyProducts() > 0 && main_.window() != NULL;
}

// A tool process still running when the test ends is ended here. Every list handle that WriteList
// collected is closed, so the shared lists stay open for the driver's whole life.
Driver::~Driver() {
    if (process_.handle) EndProcess(process_);
    for (HANDLE h : lists_) CloseHandle(h);
}

PluginParams Driver::Request(uint32_t operation, uint32_t kind, const std::wstring& sourceDir,
                             const std::wstring& targetDir, const wchar_t* item, uint32_t options,
                             const wchar_t* mask) {
    PluginParams p;
    // Zeroing first leaves every field the caller does not set at zero, and fills the tails of the
    // fixed string arrays with terminators.
    memset(&p, 0, sizeof p);
    p.mainWindow = PluginWindowValue(main_.window());
    p.operation = operation;
    p.sourceKind = kind;
    p.options = options;
    // lstrcpynW copies at most 259 characters plus a terminator, so a longer path is cut short
    // instead of overrunning the 260-character field.
    lstrcpynW(p.sourceDir, sourceDir.c_str(), 260);
    lstrcpynW(p.targetDir, targetDir.c_str(), 260);
    // A null item is stored as an empty name rather than being passed to the copy.
    lstrcpynW(p.itemName, item ? item : L"", 260);
    lstrcpynW(p.targetMask, mask, 260);
    return p;
}

void Driver::WriteList(PluginParams* request, const std::vector<ListItem>& items) {
    std::vector<tooldriver::ListEntry> entries;
    for (const ListItem& i : items) entries.push_back({i.directory, i.name});
    // The handle is kept in lists_ so the list stays available to the tool until the driver is
    // destroyed. counter_ is handed over by address, so its value carries across calls.
    lists_.push_back(tooldriver::WriteList(request, entries, false, &counter_));
}

bool Driver::Start(PluginParams request) {
    // mark is static, so it is shared by every Driver in the process and rises on each Start. Two
    // requests in the same tick therefore still differ: the first Start stores 0x14001 plus the
    // tick count, the next 0x14002 plus the tick count.
    static uint64_t mark = 0x14000;
    request.requestMark = ++mark + GetTickCount();
    FYXPLG_SavePluginParams(request);
    // The count is taken before the tool starts, so WaitReported and Finish can see the one report
    // this run adds.
    finishedBefore_ = handoff::FinishCounter::count();
    return StartProgram(folder_.File(L"fyxmover.exe"), L"", folder_.path(), &process_);
}

void Driver::Pump(DWORD ms) { tooldriver::Pump(ms); }

HWND Driver::WaitDialog(DWORD ms) { return tooldriver::WaitDialog(process_, true, ms); }

HWND Driver::ToolWindow(DWORD ms) { return tooldriver::WaitToolWindow(process_, L"FYXMOVER", ms); }

void Driver::Press(HWND dialog, int id) { tooldriver::Press(dialog, id); }

bool Driver::WaitReported(DWORD ms) {
    DWORD start = GetTickCount();
    // Messages must be dispatched here, or the finish message the tool sends would never reach the
    // counting window. The unsigned tick difference stays correct even when GetTickCount wraps.
    while (handoff::FinishCounter::count() == finishedBefore_) {
        if (GetTickCount() - start > ms) return false;
        MSG msg;
        while (PeekMessageW(&msg, NULL, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
        // Sleeps at most 1 ms or until input arrives, which avoids a busy spin between polls.
        MsgWaitForMultipleObjects(0, NULL, FALSE, 1, QS_ALLINPUT);
    }
    return true;
}

bool Driver::Finish(DWORD ms) {
    long code = handoff::WaitPumping(process_.handle, ms);
    // A short extra pump lets a finish message that arrived just before exit be counted before the
    // check below.
    Pump(50);
    EndProcess(process_);
    // process_ is reset so the destructor does not end the same process a second time.
    process_ = Process();
    // Succeeds only for exit code 0 together with exactly one new report. A tool that reported
    // twice, or not at all, fails.
    return code == 0 && handoff::FinishCounter::count() == finishedBefore_ + 1;
}

std::wstring Driver::Screenshot(HWND window, const wchar_t* name) {
    std::wstring dir = FromUnixPath(FYX_SHOT_DIR);
    // The folder is created on every call; the call simply fails once it exists, and that failure
    // is ignored.
    CreateDirectoryW(dir.c_str(), NULL);
    std::wstring bmp = JoinPath(dir, std::wstring(name) + L".bmp");
    Pump(300);  // let the window paint
    CaptureWindow(window, bmp);
    return bmp;
}

// Names are compared first, as whole lists, so an extra or missing entry is reported before any
// contents are read. difference is written only when false is returned, and it must point to a
// string.
bool SameTree(const std::wstring& a, const std::wstring& b, std::wstring* difference) {
    std::vector<std::wstring> na = FolderNames(a), nb = FolderNames(b);
    if (na != nb) {
        *difference = L"names differ in " + a;
        return false;
    }
    for (const std::wstring& n : na) {
        std::wstring pa = JoinPath(a, n), pb = JoinPath(b, n);
        bool da = (GetFileAttributesW(pa.c_str()) & FILE_ATTRIBUTE_DIRECTORY) != 0;
        bool db = (GetFileAttributesW(pb.c_str()) & FILE_ATTRIBUTE_DIRECTORY) != 0;
        if (da != db) {
            *difference = L"kind differs: " + pa;
            return false;
        }
        if (da) {
            // The recursion stops at the first difference found, and that difference describes the
            // deeper path.
            if (!SameTree(pa, pb, difference)) return false;
        } else if (FileBytes(pa) != FileBytes(pb)) {
            *difference = L"content differs: " + pa;
            return false;
        }
    }
    return true;
}

// Each level holds files named f0.dat, f1.dat and so on, and one subfolder named sub plus the
// depth. Depth 2 gives root, root\sub2 and root\sub2\sub1. File i has size+i bytes, and byte k is
// 'a' + (k*7+i)%26; for example, file 1, byte 0 is 'b'.
void MakeTree(const std::wstring& root, int files, int depth, size_t size) {
    MakeFolder(root);
    for (int i = 0; i < files; i++) {
        std::string bytes(size + i, '\0');
        for (size_t k = 0; k < bytes.size(); k++) bytes[k] = (char)('a' + (k * 7 + i) % 26);
        WriteFileBytes(JoinPath(root, L"f" + std::to_wstring(i) + L".dat"), bytes);
    }
    if (depth > 0) MakeTree(JoinPath(root, L"sub" + std::to_wstring(depth)), files, depth - 1, size);
}

}  // namespace mover
