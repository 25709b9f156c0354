// The test's main program around the real delete tool.
#include "erase_driver.h"

#include <stdio.h>

#include "builtin_lines.h"

using namespace fyxtest;

namespace erase {

Driver::Driver() : ready_(false), finishedBefore_(0), counter_(0) {
    for (unsigned id = 0; id < FYXPLG_LANGUAGE_LINES; id++) FYXPLG_PutLineToLanguageBuffer(id, BuiltinLine(id));
    ready_ = folder_.CopyProducts() > 0 && main_.window() != NULL;
}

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
    std::wstring records;
    for (const ListItem& i : items) {
        wchar_t length[8];
        _snwprintf(length, 8, L"%3.3u", (unsigned)i.name.size() + 1);
        records += length;
        records += i.directory ? L'0' : L'1';
        records += i.name;
    }
    wchar_t name[64];
    _snwprintf(name, 64, L"C%luE%luC%u", (unsigned long)GetCurrentProcessId(), (unsigned long)GetTickCount(),
               counter_++);
    size_t units = records.size() + 6 * items.size() + 1;
    HANDLE section = CreateFileMappingW(INVALID_HANDLE_VALUE, NULL, PAGE_READWRITE, 0, (DWORD)(units * 2), name);
    void* view = MapViewOfFile(section, FILE_MAP_WRITE, 0, 0, 0);
    memcpy(view, records.data(), records.size() * 2);
    UnmapViewOfFile(view);
    lists_.push_back(section);
    lstrcpynW(request->listName, name, 260);
    WideCharToMultiByte(CP_ACP, 0, name, -1, request->listNameAnsi, 260, NULL, NULL);
    request->itemCount = (uint32_t)items.size();
    request->sourceKind = 10;
}

bool Driver::Start(PluginParams request) {
    static uint64_t mark = 0x15000;
    request.requestMark = ++mark + GetTickCount();
    FYXPLG_SavePluginParams(request);
    finishedBefore_ = handoff::FinishCounter::count();
    return StartProgram(folder_.File(L"fyxerase.exe"), L"", folder_.path(), &process_);
}

void Driver::Pump(DWORD ms) {
    DWORD start = GetTickCount();
    do {
        MSG msg;
        while (PeekMessageW(&msg, NULL, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
        MsgWaitForMultipleObjects(0, NULL, FALSE, 10, QS_ALLINPUT);
    } while (GetTickCount() - start < ms);
}

HWND Driver::WaitDialog(DWORD ms) {
    DWORD start = GetTickCount();
    while (GetTickCount() - start < ms) {
        for (HWND d : FindDialogs(process_.pid))
            if (IsWindowVisible(d)) return d;
        if (WaitForSingleObject(process_.handle, 0) == WAIT_OBJECT_0) return NULL;
        Pump(20);
    }
    return NULL;
}

HWND Driver::ToolWindow(DWORD ms) {
    DWORD start = GetTickCount();
    while (GetTickCount() - start < ms) {
        std::vector<HWND> w = WindowsOfProcess(process_.pid, L"FYXMOVER");
        if (!w.empty()) return w[0];
        if (WaitForSingleObject(process_.handle, 0) == WAIT_OBJECT_0) return NULL;
        Pump(20);
    }
    return NULL;
}

void Driver::Press(HWND dialog, int id) {
    HWND button = GetDlgItem(dialog, id);
    if (button)
        PostMessageW(button, BM_CLICK, 0, 0);
    else
        PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
    DWORD start = GetTickCount();
    while (IsWindow(dialog) && IsWindowVisible(dialog) && GetTickCount() - start < 5000) Pump(10);
}

bool Driver::Finish(DWORD ms) {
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
    Pump(300);
    CaptureWindow(window, bmp);
    return bmp;
}

static BOOL CALLBACK CollectText(HWND child, LPARAM data) {
    std::wstring* all = (std::wstring*)data;
    *all += WindowText(child);
    *all += L"|";
    return TRUE;
}

std::wstring DialogTexts(HWND dialog) {
    std::wstring all = WindowText(dialog) + L"|";
    EnumChildWindows(dialog, CollectText, (LPARAM)&all);
    return all;
}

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
