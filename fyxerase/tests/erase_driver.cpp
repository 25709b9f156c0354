// The test's main program around the real delete tool.
#include "erase_driver.h"

#include <stdio.h>

#include "builtin_lines.h"

using namespace fyxtest;

namespace erase {

Driver::Driver() : ready_(false), finishedBefore_(0), counter_(0) {
    // Every language line gets its built-in text before any request is made.
    for (unsigned id = 0; id < FYXPLG_LANGUAGE_LINES; id++) FYXPLG_PutLineToLanguageBuffer(id, BuiltinLine(id));
    // Ready only when at least one product was copied and the finish-counting window exists.
    ready_ = folder_.CopyProducts() > 0 && main_.window() != NULL;
}

// Ends a tool still running after a failed test, then closes every list handle written.
Driver::~Driver() {
    if (process_.handle) EndProcess(process_);
    for (HANDLE h : lists_) CloseHandle(h);
}

PluginParams Driver::Request(uint32_t operation, uint32_t kind, const std::wstring& sourceDir, const wchar_t* item,
                             uint32_t options) {
    PluginParams p;
    memset(&p, 0, sizeof p);
    p.mainWindow = PluginWindowValue(main_.window());
    p.operation = operation;
    p.sourceKind = kind;
    p.options = options;
    p.itemCount = 1;
    lstrcpynW(p.sourceDir, sourceDir.c_str(), 260);
    lstrcpynW(p.itemName, item ? item : L"", 260);
    return p;
}

void Driver::WriteList(PluginParams* request, const std::vector<ListItem>& items) {
    std::vector<tooldriver::ListEntry> entries;
    for (const ListItem& i : items) entries.push_back({i.directory, i.name});
    // The handle is kept until the destructor so the list stays readable while the tool runs.
    lists_.push_back(tooldriver::WriteList(request, entries, false, &counter_));
    request->sourceKind = 10;
}

bool Driver::Start(PluginParams request) {
    static uint64_t mark = 0x15000;
    // Incremented before adding the tick count, so two starts within one tick still get different
    // marks.
    request.requestMark = ++mark + GetTickCount();
    FYXPLG_SavePluginParams(request);
    // Snapshot taken before launch, so Finish can demand exactly one more report.
    finishedBefore_ = handoff::FinishCounter::count();
    return StartProgram(folder_.File(L"fyxerase.exe"), L"", folder_.path(), &process_);
}

void Driver::Pump(DWORD ms) { tooldriver::Pump(ms); }

HWND Driver::WaitDialog(DWORD ms) { return tooldriver::WaitDialog(process_, true, ms); }

HWND Driver::ToolWindow(DWORD ms) { return tooldriver::WaitToolWindow(process_, L"FYXMOVER", ms); }

void Driver::Press(HWND dialog, int id) { tooldriver::Press(dialog, id); }

bool Driver::Finish(DWORD ms) {
    // The window is pumped for 50 ms more before the count is read, then the process is ended and
    // its record cleared for the next Start.
    long code = handoff::WaitPumping(process_.handle, ms);
    Pump(50);
    EndProcess(process_);
    process_ = Process();
    return code == 0 && handoff::FinishCounter::count() == finishedBefore_ + 1;
}

std::wstring Driver::Screenshot(HWND window, const wchar_t* name) {
    std::wstring dir = FromUnixPath(FYX_SHOT_DIR);
    CreateDirectoryW(dir.c_str(), NULL);
    std::wstring bmp = JoinPath(dir, std::wstring(name) + L".bmp");
    // Pumps first so the window has drawn before capture; CreateDirectoryW failing on an existing
    // folder is ignored.
    Pump(300);
    CaptureWindow(window, bmp);
    return bmp;
}

// Counts every entry and recurses only into real directories, so a linked folder counts once and
// its target is not walked: a.txt plus sub holding b.txt gives 3.
size_t CountBelow(const std::wstring& dir) {
    size_t n = 0;
    for (const std::wstring& name : FolderNames(dir)) {
        std::wstring p = JoinPath(dir, name);
        n++;
        DWORD a = GetFileAttributesW(p.c_str());
        if (a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY) && !(a & FILE_ATTRIBUTE_REPARSE_POINT))
            n += CountBelow(p);
    }
    return n;
}

}  // namespace erase
