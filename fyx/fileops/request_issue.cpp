// Storing the request and starting its tool; the list sections held for the
// tools until they end.
#include <shlwapi.h>
#include <shellapi.h>

#include <algorithm>
#include <vector>

#include "request_lists_held.h"
#include "requests.h"

namespace {

struct HeldList {
    HANDLE section;
    HANDLE process;  // the tool reading it; NULL while waiting or when unknown
    bool issued;
};

std::vector<HeldList> g_lists;
uint32_t g_requestCounter;

void Close(HeldList& list) {
    if (list.section) CloseHandle(list.section);
    if (list.process) CloseHandle(list.process);
    list.section = list.process = NULL;
}

// A mark no earlier request of this run has had, so that storing the block
// again (the view command) is not taken for a new request.
uint64_t NewRequestMark() {
    uint32_t n = ++g_requestCounter;
    if (n == 0) n = ++g_requestCounter;
    return ((uint64_t)GetCurrentProcessId() << 32) | n;
}

void DropClosed() {
    g_lists.erase(std::remove_if(g_lists.begin(), g_lists.end(), [](const HeldList& l) { return !l.section; }),
                  g_lists.end());
}

}  // namespace

void HoldList(HANDLE section) { g_lists.push_back(HeldList{section, NULL, false}); }

void AttachWaitingLists(HANDLE process) {
    for (HeldList& l : g_lists) {
        if (l.issued) continue;
        l.issued = true;
        if (process)
            DuplicateHandle(GetCurrentProcess(), process, GetCurrentProcess(), &l.process, SYNCHRONIZE, FALSE, 0);
    }
}

void CloseWaitingLists() {
    for (HeldList& l : g_lists)
        if (!l.issued) Close(l);
    DropClosed();
}

void ReleaseFinishedLists() {
    for (HeldList& l : g_lists)
        if (l.issued && l.process && WaitForSingleObject(l.process, 0) == WAIT_OBJECT_0) Close(l);
    DropClosed();
}

void ReleaseAllLists() {
    for (HeldList& l : g_lists) Close(l);
    g_lists.clear();
}

size_t HeldListCount() { return g_lists.size(); }

DWORD IssueRequest(HWND mainWindow, PluginParams* request, const wchar_t* programFolder, const wchar_t* toolFile) {
    ReleaseFinishedLists();
    request->requestMark = NewRequestMark();
    FYXPLG_SavePluginParams(*request);

    wchar_t folder[MAX_PATH] = {0};
    if (programFolder && programFolder[0]) lstrcpynW(folder, programFolder, MAX_PATH);
    else GetCurrentDirectoryW(MAX_PATH, folder);
    // The full path: no other program of that name on a search path is started.
    wchar_t exe[MAX_PATH];
    DWORD error = 0;
    SHELLEXECUTEINFOW run = {};
    run.cbSize = sizeof(run);
    run.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_NO_UI;
    run.hwnd = mainWindow;
    run.lpVerb = L"open";
    run.lpFile = exe;
    run.lpDirectory = folder;
    run.nShow = SW_SHOWNORMAL;
    if (!folder[0] || !PathCombineW(exe, folder, toolFile)) error = ERROR_BAD_PATHNAME;
    else if (!ShellExecuteExW(&run)) error = GetLastError() ? GetLastError() : ERROR_FILE_NOT_FOUND;
    if (error) {
        FYXPLG_WithdrawPluginParams(*request);
        CloseWaitingLists();
        ShowRequestError(mainWindow, REQUEST_ERROR_SYSTEM, error);
        return error;
    }
    AttachWaitingLists(run.hProcess);
    if (run.hProcess) CloseHandle(run.hProcess);
    return 0;
}
