// The tools' end-to-end drivers' shared steps.
#include "tool_driver.h"

#include <stdio.h>
#include <string.h>

using namespace fyxtest;

namespace tooldriver {

// Runs at least one round even for ms 0; each round dispatches everything queued, then waits up to
// 10 ms or until input arrives. The unsigned tick difference stays right across the counter's
// wrap.
void Pump(DWORD ms) {
    DWORD start = GetTickCount();
    do {
        MSG msg;
        while (PeekMessageW(&msg, NULL, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
        MsgWaitForMultipleObjects(0, NULL, FALSE, 10, QS_ALLINPUT);
    } while (GetTickCount() - start < ms);
}

// A dialog is looked for before the process's end is checked, so a dialog already up is still
// returned; the first one FindDialogs yields wins.
HWND WaitDialog(const Process& process, bool visibleOnly, DWORD ms) {
    DWORD start = GetTickCount();
    while (GetTickCount() - start < ms) {
        for (HWND d : FindDialogs(process.pid))
            if (!visibleOnly || IsWindowVisible(d)) return d;
        if (WaitForSingleObject(process.handle, 0) == WAIT_OBJECT_0) return NULL;
        Pump(20);
    }
    return NULL;
}

// Same polling as WaitDialog, every 10 ms; the first window of the class found is returned.
HWND WaitToolWindow(const Process& process, const wchar_t* className, DWORD ms) {
    DWORD start = GetTickCount();
    while (GetTickCount() - start < ms) {
        std::vector<HWND> w = WindowsOfProcess(process.pid, className);
        if (!w.empty()) return w[0];
        if (WaitForSingleObject(process.handle, 0) == WAIT_OBJECT_0) return NULL;
        Pump(10);
    }
    return NULL;
}

// BM_CLICK goes to the button so the dialog sees a real click; without such a button the command
// is posted to the dialog. Returns after at most 5 s even when the dialog stays.
void Press(HWND dialog, int id) {
    HWND button = GetDlgItem(dialog, id);
    if (button)
        PostMessageW(button, BM_CLICK, 0, 0);
    else
        PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
    DWORD start = GetTickCount();
    while (IsWindow(dialog) && IsWindowVisible(dialog) && GetTickCount() - start < 5000) Pump(10);
}

// Returning TRUE keeps the enumeration going over every descendant; each text gets its own "|"
// after it.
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

// Each record is a three-digit, zero-padded length (the name's length plus one), '0' for a
// directory or '1' otherwise, then the name: a file "ab" gives "0031ab". In 8-bit mode the length
// counts ANSI bytes, so a name whose characters take two bytes each gets a larger number there.
HANDLE WriteList(PluginParams* request, const std::vector<ListEntry>& entries, bool eightBit, unsigned* counter) {
    std::wstring records;
    std::string bytes;
    for (const ListEntry& e : entries) {
        char name[520] = {0};
        WideCharToMultiByte(CP_ACP, 0, e.name.c_str(), -1, name, sizeof name, NULL, NULL);
        size_t length = eightBit ? strlen(name) : e.name.size();
        wchar_t head[8];
        _snwprintf(head, 8, L"%3.3u", (unsigned)length + 1);
        records += head;
        records += e.directory ? L'0' : L'1';
        records += e.name;
        char headA[8];
        snprintf(headA, 8, "%3.3u", (unsigned)length + 1);
        bytes += headA;
        bytes += e.directory ? '0' : '1';
        bytes += name;
    }
    // Process id, tick count and the advancing counter together keep lists written in the same
    // tick under distinct names.
    wchar_t name[64];
    _snwprintf(name, 64, L"C%luT%luC%u", (unsigned long)GetCurrentProcessId(), (unsigned long)GetTickCount(),
               (*counter)++);
    // Six units per entry plus one are added on top of the records; for UTF-16 the count is in
    // wchar_t, hence the doubling. The section is backed by the paging file, so the space after
    // the records reads as zeros.
    size_t size = eightBit ? bytes.size() + 6 * entries.size() + 1 : (records.size() + 6 * entries.size() + 1) * 2;
    HANDLE section = CreateFileMappingW(INVALID_HANDLE_VALUE, NULL, PAGE_READWRITE, 0, (DWORD)size, name);
    void* view = MapViewOfFile(section, FILE_MAP_WRITE, 0, 0, 0);
    if (eightBit)
        memcpy(view, bytes.data(), bytes.size());
    else
        memcpy(view, records.data(), records.size() * 2);
    // Unmapping leaves the contents in the section; they last as long as the returned handle stays
    // open.
    UnmapViewOfFile(view);
    lstrcpynW(request->listName, name, 260);
    WideCharToMultiByte(CP_ACP, 0, name, -1, request->listNameAnsi, 260, NULL, NULL);
    request->itemCount = (uint32_t)entries.size();
    return section;
}

}  // namespace tooldriver
