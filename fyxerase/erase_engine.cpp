// The delete worker: entry points, trees, one file with its questions.
#include "erase_engine.h"

#include <shellapi.h>
#include <shlobj.h>
#include <stdio.h>

#include <string>
#include <vector>

#include "fsk.h"
#include "tool_request.h"

namespace {

const int kBarWidth = 540;

std::wstring Join(const std::wstring& dir, const wchar_t* name) {
    if (dir.empty()) return name;
    if (dir.back() == L'\\' || dir.back() == L'/') return dir + name;
    return dir + L"\\" + name;
}

bool Stopping(EraseRun* run) {
    if (run->ended) return true;
    if (run->host.checkpoint(run->host.context)) run->ended = true;
    return run->ended;
}

void EndRun(EraseRun* run) {
    run->ended = true;
    run->host.stop(run->host.context);
}

// The title "42% (Delete)", written only when the whole percent changes.
void ShowPercentTitle(EraseRun* run, bool always) {
    double percent = BarPercent(run->bar);
    int whole = (int)(percent + 0.5);
    if (!always && whole == run->shownPercent) return;
    run->shownPercent = whole;
    wchar_t title[300];
    _snwprintf(title, 300, L"%1.0f%% (%ls)", percent, run->operationTitle);
    title[299] = 0;
    run->host.showTitle(run->host.context, title);
    run->titlesShown++;
}

void ShowTitleText(EraseRun* run, const wchar_t* text) {
    run->shownPercent = -1;
    run->host.showTitle(run->host.context, text);
    run->titlesShown++;
}

// The bar is repainted only when its picture changes: filled width or percent.
void ShowBar(EraseRun* run) {
    double percent = BarPercent(run->bar);
    int filled = BarFilledWidth(percent, kBarWidth) * 1000 + (int)(percent + 0.5);
    if (filled == run->shownFilled) return;
    run->shownFilled = filled;
    run->host.showBar(run->host.context, &run->bar);
}

// The path line follows the work at most every pathIntervalMs: thousands of
// small deletes a second would otherwise cost a message and a repaint each.
// Before a question the path in question is always shown.

void ShowPath(EraseRun* run, const wchar_t* path, bool now) {
    if (!lstrcmpW(run->shownPath, path)) return;
    DWORD tick = GetTickCount();
    if (!now && run->pathsShown && tick - run->pathShownAt < run->pathIntervalMs) return;
    run->pathShownAt = tick;
    lstrcpynW(run->shownPath, path, MAX_PATH);
    run->host.showPath(run->host.context, path);
    run->pathsShown++;
}

void AddDone(EraseRun* run, double amount) {
    BarAddDone(&run->bar, amount);
    ShowBar(run);
    ShowPercentTitle(run, false);
}

// One attempt: 0 deleted; ERROR_CANCELLED when the file stays without a
// failure (the shell's own question answered No); else the failure code.
DWORD Attempt(EraseRun* run, const wchar_t* path) {
    if (run->mode == ERASE_FOR_GOOD) return DeleteFileW(path) ? 0 : GetLastError();
    // A file that cannot be reached is the system's own error, not a question of the shell's.
    if (GetFileAttributesW(path) == INVALID_FILE_ATTRIBUTES) return GetLastError();
    // Double zero terminated; one path at a time.
    std::vector<wchar_t> from(path, path + lstrlenW(path) + 1);
    from.push_back(0);
    SHFILEOPSTRUCTW op = {};
    op.hwnd = run->host.owner;
    op.wFunc = FO_DELETE;
    op.pFrom = from.data();
    // Without confirmation the shell deletes for good, silently, what it
    // cannot recycle; the nuke warning makes it ask first.
    op.fFlags = FOF_ALLOWUNDO | FOF_NOCONFIRMATION | FOF_SILENT | FOF_NOERRORUI | FOF_WANTNUKEWARNING;
    int result = SHFileOperationW(&op);
    bool stillThere = result == 0 && GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES;
    uint32_t error = 0;
    switch (EraseShellResult(result, op.fAnyOperationsAborted != FALSE, stillThere, &error)) {
    case ERASE_SHELL_DELETED: return 0;
    case ERASE_SHELL_KEPT: return ERROR_CANCELLED;
    default: return error;
    }
}

void SetTitleForQuestion(EraseRun* run, const wchar_t* path) {
    ShowPath(run, path, true);
    ShowPercentTitle(run, true);
}

}  // namespace

const wchar_t* EraseErrorText(DWORD error) {
    if (error & ERASE_SHELL_CODE_FLAG) {
        static wchar_t text[64];
        _snwprintf(text, 64, L"Error 0x%lX", (unsigned long)(error & ~ERASE_SHELL_CODE_FLAG));
        text[63] = 0;
        return text;
    }
    return FYX_FSK_GetErrorStringFromSystem(error);
}

int EraseOneFile(EraseRun* run, const wchar_t* path, DWORD attributes) {
    if (Stopping(run)) return 1;
    if (attributes == ERASE_ATTRIBUTES_UNREADABLE) attributes = GetFileAttributesW(path);
    bool hidden = false;
    EraseStep step = EraseProtectedStep(run->decisions, attributes, &hidden);
    if (step == ERASE_STEP_ASK) {
        SetTitleForQuestion(run, path);
        step = EraseAnswerProtected(&run->decisions, hidden, run->host.askProtected(run->host.context, path, hidden));
    }
    if (step == ERASE_STEP_SKIP) {
        run->skipped++;
        return 0;
    }
    if (step == ERASE_STEP_END_RUN) {
        EndRun(run);
        return 1;
    }
    bool cleared = false;
    if (step == ERASE_STEP_UNPROTECT) cleared = SetFileAttributesW(path, FILE_ATTRIBUTE_NORMAL) != 0;

    for (;;) {
        // A safe point before every delete: after a cancel nothing more goes.
        if (Stopping(run)) {
            if (cleared) SetFileAttributesW(path, attributes);
            return 1;
        }
        DWORD error = Attempt(run, path);
        if (!error) {
            run->deleted++;
            // Inside a tree the directory's own notice covers its files.
            if (!run->inTree) SHChangeNotify(SHCNE_DELETE, SHCNF_PATHW, path, NULL);
            return 0;
        }
        if (error == ERROR_CANCELLED) break;  // kept at the shell's question: skipped
        step = EraseErrorStep(run->decisions);
        if (step == ERASE_STEP_ASK) {
            SetTitleForQuestion(run, path);
            step = EraseAnswerError(&run->decisions, run->host.askError(run->host.context, path, error));
        }
        if (step == ERASE_STEP_RETRY) continue;
        if (step == ERASE_STEP_END_RUN) {
            if (cleared) SetFileAttributesW(path, attributes);
            EndRun(run);
            return 1;
        }
        break;
    }
    // A file that stays keeps its protection.
    if (cleared) SetFileAttributesW(path, attributes);
    run->skipped++;
    return 0;
}

int EraseOneFileWithProgress(EraseRun* run, const wchar_t* path, DWORD attributes) {
    if (Stopping(run)) return 1;
    ShowPath(run, path, false);
    int r = EraseOneFile(run, path, attributes);
    if (r == 0) AddDone(run, 1);
    return r;
}

namespace {

// Removes a directory (or a directory link, as a link) with one retry after
// clearing its attributes, then the directory question; false when the run ends.
bool RemoveDirectoryAsked(EraseRun* run, const std::wstring& directory) {
    if (Stopping(run)) return false;
    if (RemoveDirectoryW(directory.c_str())) {
        run->directoriesRemoved++;
        SHChangeNotify(SHCNE_RMDIR, SHCNF_PATHW, directory.c_str(), NULL);
        return true;
    }
    SetFileAttributesW(directory.c_str(), FILE_ATTRIBUTE_NORMAL);
    for (;;) {
        if (Stopping(run)) return false;
        if (RemoveDirectoryW(directory.c_str())) {
            run->directoriesRemoved++;
            SHChangeNotify(SHCNE_RMDIR, SHCNF_PATHW, directory.c_str(), NULL);
            return true;
        }
        DWORD error = GetLastError();
        EraseStep step = EraseDirectoryStep(run->decisions);
        if (step == ERASE_STEP_ASK) {
            SetTitleForQuestion(run, directory.c_str());
            step = EraseAnswerDirectory(&run->decisions,
                                        run->host.askDirectory(run->host.context, directory.c_str(), error));
        }
        if (step == ERASE_STEP_RETRY) continue;
        // It stays, with fewer files in it.
        SHChangeNotify(SHCNE_UPDATEDIR, SHCNF_PATHW, directory.c_str(), NULL);
        if (step == ERASE_STEP_SKIP) return true;
        EndRun(run);
        return false;
    }
}

// A directory's own files; "." and ".." are left out by name; directory
// links, which the tree leaves out, are removed as links.
bool EraseDirectoryFiles(EraseRun* run, const std::wstring& directory) {
    if (Stopping(run)) return false;
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW(Join(directory, L"*.*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return true;
    bool goOn = true;
    run->inTree = true;
    do {
        if (EraseIsDotName(found.cFileName)) continue;
        std::wstring path = Join(directory, found.cFileName);
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            if (EraseIsDirectoryLink(found.dwFileAttributes)) goOn = RemoveDirectoryAsked(run, path);
            continue;
        }
        goOn = EraseOneFileWithProgress(run, path.c_str(), found.dwFileAttributes) == 0;
    } while (goOn && FindNextFileW(search, &found));
    FindClose(search);
    run->inTree = false;
    return goOn && !run->ended;
}

// A directory item that is itself a link goes as a link: no tree is built in it.
bool RemoveLinkItem(EraseRun* run, const std::wstring& path) {
    ShowPath(run, path.c_str(), true);
    return RemoveDirectoryAsked(run, path);
}

bool IsLink(const std::wstring& path) { return EraseIsDirectoryLink(GetFileAttributesW(path.c_str())); }

void OneFile(EraseRun* run) {
    ShowTitleText(run, run->operationTitle);
    std::wstring path = Join(run->request.sourceDir, run->request.itemName);
    ShowPath(run, path.c_str(), true);
    BarSetTotal(&run->bar, 1000);
    ShowBar(run);
    if (EraseOneFile(run, path.c_str(), ERASE_ATTRIBUTES_UNREADABLE) == 0) AddDone(run, 1000);
}

void OneDirectory(EraseRun* run) {
    ShowTitleText(run, run->preparingTitle);
    std::wstring path = Join(run->request.sourceDir, run->request.itemName);
    if (IsLink(path)) {
        BarSetTotal(&run->bar, 1);
        RemoveLinkItem(run, path);
        return;
    }
    BarSetTotal(&run->bar, (double)FYX_FSK_GetDirectoryFileNumberParams(path.c_str(), 0));
    ShowBar(run);
    ShowPercentTitle(run, true);
    ShowPath(run, path.c_str(), true);
    EraseRemoveTree(run);
    FYX_FSK_DoDirTreeFree();
}

void List(EraseRun* run) {
    ToolList list;
    if (ToolOpenList(run->request, true, &list) != 0) return;
    std::vector<ListRecord> records;
    ListRecord record;
    while (ToolNextRecord(&list, &record) == LIST_RECORD_OK) records.push_back(record);
    ToolCloseList(&list);

    ShowTitleText(run, run->preparingTitle);
    const std::wstring sourceDir = run->request.sourceDir;
    double total = 0;
    for (const ListRecord& r : records) {
        std::wstring path = Join(sourceDir, (const wchar_t*)r.name);
        if (r.kind == L'1') total += 1;
        else if (r.kind == L'0' && !IsLink(path))
            total += (double)FYX_FSK_GetDirectoryFileNumberParams(path.c_str(), 1);
    }
    BarSetTotal(&run->bar, total);
    ShowBar(run);
    ShowPercentTitle(run, true);

    for (const ListRecord& r : records) {
        if (Stopping(run)) return;
        std::wstring path = Join(sourceDir, (const wchar_t*)r.name);
        if (r.kind == L'0') {
            if (IsLink(path)) {
                if (!RemoveLinkItem(run, path)) return;
                continue;
            }
            ShowPath(run, path.c_str(), false);
            FYX_FSK_DoDirTree(path.c_str());
            bool goOn = EraseRemoveTree(run);
            FYX_FSK_DoDirTreeFree();
            if (!goOn) return;
        } else if (r.kind == L'1') {
            if (EraseOneFileWithProgress(run, path.c_str(), ERASE_ATTRIBUTES_UNREADABLE) != 0) return;
        }
    }
}

}  // namespace

bool EraseRemoveTree(EraseRun* run) {
    FYX_FSK_GetTreeRecord(0);
    for (;;) {
        std::wstring record = FYX_FSK_GetTreeRecord(2);
        if (record.empty()) return true;
        if (!EraseDirectoryFiles(run, record)) return false;
        if (!RemoveDirectoryAsked(run, record)) return false;
    }
}

void EraseRunInit(EraseRun* run, const PluginParams& request, const EraseHost& host) {
    run->request = request;
    run->mode = EraseModeOf(request.operation);
    EraseDecisionsInit(&run->decisions, request.options);
    run->bar.total = 1000;
    run->bar.done = 0;
    run->host = host;
    run->ended = false;
    run->shownPercent = -1;
    run->shownFilled = -1;
    run->shownPath[0] = 0;
    run->pathShownAt = 0;
    run->pathIntervalMs = 40;
    run->inTree = false;
    if (!run->operationTitle) run->operationTitle = L"";
    if (!run->preparingTitle) run->preparingTitle = L"";
    run->deleted = run->skipped = run->directoriesRemoved = run->titlesShown = run->pathsShown = 0;
}

void EraseRunWork(EraseRun* run) {
    if (run->mode == ERASE_NOT_A_DELETE) return;
    // An empty name would name the source directory itself.
    bool single = run->request.sourceKind == 8 || run->request.sourceKind == 9;
    if (single && !ToolItemNameIsSafe(run->request.itemName)) return;
    switch (run->request.sourceKind) {
    case 8: OneFile(run); break;
    case 9: OneDirectory(run); break;
    case 10: List(run); break;
    default: break;
    }
}
