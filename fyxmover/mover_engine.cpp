// The copy/move worker: entry points, trees, one file with its questions.
#include "mover_engine.h"

#include <shlwapi.h>
#include <stdio.h>

#include <string>
#include <vector>

#include "fsk.h"
#include "mover_paths.h"
#include "tool_request.h"

namespace {

// An empty directory gives the bare name, and an existing trailing separator is not doubled. "C:\"
// + "a" gives "C:\a"; "C:\x" + "a" gives "C:\x\a".
std::wstring Join(const std::wstring& dir, const std::wstring& name) {
    if (dir.empty()) return name;
    if (dir.back() == L'\\' || dir.back() == L'/') return dir + name;
    return dir + L"\\" + name;
}

// The request's target mask is applied to the source name to give the target's name.
std::wstring Masked(const MoverRun* run, const wchar_t* name) {
    return FYX_FSK_UpdateLastPathString(run->request.targetMask, name);
}

// True for files and directories alike; any failure to read attributes counts as absent.
bool Exists(const wchar_t* path) { return GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES; }

// The unreadable-size marker counts as 0, so sums and bar totals are not thrown off by it.
unsigned long long Readable(unsigned long long size) { return size == FYX_FSK_UNREADABLE_SIZE ? 0 : size; }

// Once ended, the host is no longer asked. A true from the host's checkpoint ends the run for
// good.
bool Stopping(MoverRun* run) {
    if (run->ended) return true;
    if (run->host.checkpoint(run->host.context)) run->ended = true;
    return run->ended;
}

// The run is marked ended before the host is told to stop.
void EndRun(MoverRun* run) {
    run->ended = true;
    run->host.stop(run->host.context);
}

// Milliseconds on the run's clock (the tick count wraps; differences do not).
long long Now(const MoverRun* run) {
    // startTick holds a GetTickCount value, and the difference is taken in 32 bits so it survives
    // the wrap. Start 0xFFFFFF00 and tick 0x100 give a difference of 0x200, so the result keeps
    // rising by 512 past the wrap.
    return run->figures.startTick + (DWORD)(GetTickCount() - (DWORD)run->figures.startTick);
}

void Publish(MoverRun* run) { run->host.showFigures(run->host.context, &run->figures); }

void TitleIfChanged(MoverRun* run) {
    // The title changes only when the rounded percent does. 41.6 becomes 42; if 42 is already
    // shown, nothing is sent.
    double percent = BarPercent(run->figures.total);
    int whole = (int)(percent + 0.5);
    if (whole == run->figures.titlePercent) return;
    run->figures.titlePercent = whole;
    wchar_t title[300];
    _snwprintf(title, 300, L"%1.0f%% (%ls)", percent, run->operationTitle);
    // The last character is forced to 0 because _snwprintf leaves no terminator when it truncates.
    title[299] = 0;
    run->host.showTitle(run->host.context, title);
}

// Removes a target the failed attempt made; never one that was there before,
// and for a move only while the source is still whole in its place.
void RemoveCreatedTarget(const wchar_t* source, const wchar_t* target, bool existedBefore, bool move) {
    // A target that existed before the attempt, or that the attempt never created, is left alone.
    if (existedBefore || !Exists(target)) return;
    // For a move, a missing source means the target may hold the only copy, so it stays.
    if (move && !Exists(source)) return;
    // Attributes are cleared first so a read-only partial copy can still be deleted.
    SetFileAttributesW(target, FILE_ATTRIBUTE_NORMAL);
    DeleteFileW(target);
}

// Copies the source beside the target under a temporary name, then puts it in
// the target's place: the old target stays whole until the new copy is.
DWORD CopyBesideThenReplace(MoverRun* run, const wchar_t* source, const wchar_t* target) {
    // The temporary is in the target's own directory, so the final MoveFileExW is a rename on one
    // volume.
    std::wstring dir = FYX_FSK_GetPathWithoutLastPath(target);
    std::wstring temporary = FYX_FSK_GetNewFileNameInDirectory(dir.c_str());
    // No temporary name means the attempt fails with ERROR_CANNOT_MAKE and the target is
    // untouched.
    if (temporary.empty()) return ERROR_CANNOT_MAKE;
    // Fail-if-exists keeps the copy from overwriting an unrelated file of that name. Passing run
    // to the progress routine lets a stop cancel the copy.
    if (!CopyFileExW(source, temporary.c_str(), MoverProgressRoutine, run, NULL, COPY_FILE_FAIL_IF_EXISTS)) {
        // The error is read before the cleanup calls, which would otherwise replace the last
        // error.
        DWORD error = GetLastError();
        SetFileAttributesW(temporary.c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileW(temporary.c_str());
        return error;
    }
    if (!MoveFileExW(temporary.c_str(), target, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        DWORD error = GetLastError();
        SetFileAttributesW(temporary.c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileW(temporary.c_str());
        return error;
    }
    return 0;
}

// One attempt at a file with the flags in force; 0 or the system error.
DWORD Attempt(MoverRun* run, const wchar_t* source, const wchar_t* target) {
    // The replacing state is read once, before the attempt, so a one-time overwrite governs
    // exactly this call.
    bool replacing = MoverReplacing(run->decisions);
    DWORD targetAttributes = GetFileAttributesW(target);
    bool existed = targetAttributes != INVALID_FILE_ATTRIBUTES;
    // As the system's own overwrite: a protected target is refused, untouched.
    if (replacing && existed &&
        (targetAttributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)))
        return ERROR_ACCESS_DENIED;
    // An existing directory is never replaced by a file.
    if (replacing && existed && (targetAttributes & FILE_ATTRIBUTE_DIRECTORY)) return ERROR_ACCESS_DENIED;

    if (!run->move) {
        // A copy that replaces an existing target always goes through a temporary, so a failed
        // copy leaves the old file whole.
        if (replacing && existed) return CopyBesideThenReplace(run, source, target);
        // Not replacing, the flags are 3 (fail if exists). Replacing with no target there, they
        // are 2.
        if (CopyFileExW(source, target, MoverProgressRoutine, run, NULL, MoverCopyFlags(run->decisions))) return 0;
        DWORD error = GetLastError();
        // A partial target made by the failed copy is removed; a target that was there before is
        // kept.
        RemoveCreatedTarget(source, target, existed, false);
        return error;
    }
    if (replacing && existed) {
        // One volume: a rename over the old file, whole or not at all.
        if (MoveFileExW(source, target, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return 0;
        DWORD error = GetLastError();
        // Only a cross-volume refusal falls through; any other error is the attempt's result.
        if (error != ERROR_NOT_SAME_DEVICE) return error;
        // Across volumes: the new copy replaces the target first; the source goes last.
        error = CopyBesideThenReplace(run, source, target);
        if (error) return error;
        // The source is deleted only after the target holds the new copy. A second try after
        // clearing its attributes covers a read-only source.
        if (!DeleteFileW(source)) {
            SetFileAttributesW(source, FILE_ATTRIBUTE_NORMAL);
            if (!DeleteFileW(source)) return GetLastError();
        }
        return 0;
    }
    // Not replacing: flags 10, or 11 when a one-time overwrite applies but the target is gone.
    if (MoveFileWithProgressW(source, target, MoverProgressRoutine, run, MoverMoveFlags(run->decisions))) return 0;
    DWORD error = GetLastError();
    // Passing move keeps a target whose source has already vanished.
    RemoveCreatedTarget(source, target, existed, true);
    return error;
}

void Skip(MoverRun* run, const wchar_t* source) {
    // The source's current size is taken out of the totals.
    MoverFileSkipped(&run->figures, FYX_FSK_GetFileSize(source));
    Publish(run);
    TitleIfChanged(run);
}

void RestoreUnprotection(MoverRun* run, const wchar_t* target) {
    // Only the target that was last unprotected is restored, compared without case.
    if (!run->unprotected || lstrcmpiW(run->unprotectedPath, target) != 0) return;
    // The old attributes go back only if the target still exists. The flag is cleared either way.
    if (Exists(target)) SetFileAttributesW(target, run->unprotectedAttributes);
    run->unprotected = false;
}

bool Unprotect(MoverRun* run, const wchar_t* target) {
    // The original attributes and path are remembered before clearing, so RestoreUnprotection can
    // put them back if the file ends up not replaced. Only one target is remembered at a time, and
    // the path is cut to MAX_PATH.
    DWORD attributes = GetFileAttributesW(target);
    if (attributes == INVALID_FILE_ATTRIBUTES) return false;
    if (!SetFileAttributesW(target, FILE_ATTRIBUTE_NORMAL)) return false;
    lstrcpynW(run->unprotectedPath, target, MAX_PATH);
    run->unprotectedAttributes = attributes;
    run->unprotected = true;
    return true;
}

// The directory's own files; "." and ".." are left out by name.
bool CopyDirectoryFiles(MoverRun* run, const std::wstring& directory, const std::wstring& target) {
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW(Join(directory, L"*.*").c_str(), &found);
    // A directory that cannot be listed is not an error; the walk goes on unless the run has
    // ended.
    if (search == INVALID_HANDLE_VALUE) return !run->ended;
    bool goOn = true;
    do {
        // Subdirectories are skipped here; the tree walk visits each as its own record.
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
        if (!lstrcmpW(found.cFileName, L".") || !lstrcmpW(found.cFileName, L"..")) continue;
        // The 64-bit size is built from its two 32-bit halves.
        unsigned long long size = ((unsigned long long)found.nFileSizeHigh << 32) | found.nFileSizeLow;
        // MoverCopyOneFile returns false only when the run ends, so the loop stops there and a
        // skipped file does not stop it.
        goOn = MoverCopyOneFile(run, Join(directory, found.cFileName).c_str(), Join(target, found.cFileName).c_str(),
                                size);
    } while (goOn && FindNextFileW(search, &found));
    FindClose(search);
    return goOn && !run->ended;
}

// The tree built for `top`: every directory made at `targetTop` and its files copied.
bool CopyTree(MoverRun* run, const std::wstring& top, const std::wstring& targetTop) {
    // Each walk starts with a call with 0 and then reads records until an empty one ends it.
    FYX_FSK_GetTreeRecord(0);
    for (;;) {
        std::wstring record = FYX_FSK_GetTreeRecord(1);
        if (record.empty()) return true;
        // The top record gives an empty relative path and maps to targetTop itself. Deeper records
        // lose the top and its separator: top "C:\s", record "C:\s\a\b" gives "a\b".
        std::wstring relative = record.size() > top.size() ? record.substr(top.size() + 1) : L"";
        std::wstring target = relative.empty() ? targetTop : Join(targetTop, relative);
        // The result is ignored, so an existing directory is reused. A directory that could not be
        // made shows up as failures of its files.
        CreateDirectoryW(target.c_str(), NULL);
        if (!CopyDirectoryFiles(run, record, target)) return false;
    }
}

// After a move: the source's directories, children first.
bool RemoveSourceDirectories(MoverRun* run) {
    FYX_FSK_GetTreeRecord(0);
    for (;;) {
        std::wstring record = FYX_FSK_GetTreeRecord(2);
        if (record.empty()) return true;
        // Attributes are cleared so a read-only directory can be removed.
        SetFileAttributesW(record.c_str(), FILE_ATTRIBUTE_NORMAL);
        // RETRY goes round the loop again; GO_ON leaves the directory in place and moves to the
        // next record.
        while (!RemoveDirectoryW(record.c_str())) {
            DWORD error = GetLastError();
            MoverStep step = MoverDirectoryStep(run->decisions);
            if (step == STEP_ASK)
                step = MoverAnswerDirectory(&run->decisions,
                                            run->host.askDirectory(run->host.context, record.c_str(), error));
            if (step == STEP_GO_ON) break;
            if (step == STEP_END_RUN) {
                EndRun(run);
                return false;
            }
        }
    }
}

// A whole directory: tree built, copied, for a move its directories removed.
bool CopyDirectory(MoverRun* run, const std::wstring& source, const std::wstring& targetTop, bool buildTree) {
    // OneDirectory passes false after its own size and count calls on this source; List passes
    // true.
    if (buildTree) FYX_FSK_DoDirTree(source.c_str());
    bool goOn = CopyTree(run, source, targetTop);
    // Source directories are removed only after every file has been handled without the run
    // ending.
    if (goOn && run->move) goOn = RemoveSourceDirectories(run);
    // The tree is freed whatever the result.
    FYX_FSK_DoDirTreeFree();
    return goOn && !run->ended;
}

bool RenameWhole(MoverRun* run, const std::wstring& source, const std::wstring& target) {
    if (Stopping(run)) return false;
    run->host.showPaths(run->host.context, source.c_str(), target.c_str());
    // Without replace-existing or copy-allowed, the rename fails when the target exists or lies on
    // another volume. The callers then fall back to copying file by file.
    return MoveFileExW(source.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH) != 0;
}

void OneFile(MoverRun* run) {
    const wchar_t* name = run->request.itemName;
    std::wstring targetName = Masked(run, name);
    // A target that is the source itself ends the run before any size is read.
    if (MoverSelfTarget(run, name, targetName.c_str(), false)) return;
    std::wstring source = Join(run->request.sourceDir, name);
    std::wstring target = Join(run->request.targetDir, targetName);
    unsigned long long size = FYX_FSK_UNREADABLE_SIZE;
    // The size comes from an open handle. If the file cannot be opened, the size stays at the
    // unreadable marker and no free-space question is asked.
    HANDLE file = CreateFileW(source.c_str(), GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, 0, NULL);
    if (file != INVALID_HANDLE_VALUE) {
        size = FYX_FSK_GetFileSizeByHandle(file);
        CloseHandle(file);
    }
    // A same-root move is a rename and needs no space, so only other runs are checked.
    if (!(run->move && run->sameRoot) && size != FYX_FSK_UNREADABLE_SIZE && !MoverCheckFreeSpace(run, size)) return;
    run->figures.singleFile = true;
    BarSetTotal(&run->figures.count, 1);
    // For a same-root move the single file counts as 1 unit, not its bytes.
    BarSetTotal(&run->figures.total, run->figures.itemsNotBytes ? 1.0 : (double)Readable(size));
    Publish(run);
    MoverCopyOneFile(run, source.c_str(), target.c_str());
}

void OneDirectory(MoverRun* run) {
    const wchar_t* name = run->request.itemName;
    std::wstring targetName = Masked(run, name);
    if (MoverSelfTarget(run, name, targetName.c_str(), true)) return;
    std::wstring source = Join(run->request.sourceDir, name);
    std::wstring target = Join(run->request.targetDir, targetName);
    // On one root the whole directory is first tried as a single rename.
    if (run->move && run->sameRoot) {
        // One root: the directory is renamed at once, no sizes read.
        BarSetTotal(&run->figures.count, 1);
        BarSetTotal(&run->figures.total, 1);
        if (RenameWhole(run, source, target)) {
            MoverFileDone(&run->figures, 0);
            Publish(run);
            TitleIfChanged(run);
            return;
        }
        // The run ended inside RenameWhole, so nothing falls back to copying.
        if (run->ended) return;
        run->host.showTitle(run->host.context, run->preparingTitle);
        // The rename failed, so files are counted instead. Total and count are both in files,
        // matching itemsNotBytes for this case.
        double files = (double)FYX_FSK_GetDirectoryFileNumberParams(source.c_str(), 2);
        BarSetTotal(&run->figures.count, files);
        BarSetTotal(&run->figures.total, files);
        // The file bar is set full, so it stays full while only the file count moves.
        run->figures.file.total = 1000;
        run->figures.file.done = 1000;
        Publish(run);
        CopyDirectory(run, source, target, false);
        return;
    }
    run->host.showTitle(run->host.context, run->preparingTitle);
    unsigned long long size = Readable(FYX_FSK_GetDirectorySizeInBytesParams(source.c_str(), 2));
    double files = (double)FYX_FSK_GetDirectoryFileNumberParams(source.c_str(), 2);
    BarSetTotal(&run->figures.count, files);
    if (!MoverCheckFreeSpace(run, size)) {
        // CopyDirectory, which frees the tree otherwise, is not reached on this path.
        FYX_FSK_DoDirTreeFree();
        return;
    }
    BarSetTotal(&run->figures.total, (double)size);
    Publish(run);
    CopyDirectory(run, source, target, false);
}

void List(MoverRun* run) {
    ToolList list;
    // A list that cannot be opened ends the work without ending the run.
    if (ToolOpenList(run->request, true, &list) != 0) return;
    std::vector<ListRecord> records;
    ListRecord record;
    while (ToolNextRecord(&list, &record) == LIST_RECORD_OK) records.push_back(record);
    ToolCloseList(&list);

    run->host.showTitle(run->host.context, run->preparingTitle);
    const std::wstring sourceDir = run->request.sourceDir;
    if (run->move && run->sameRoot) {
        // On one root, progress advances once per record, with each record one unit.
        run->figures.recordUnits = true;
        BarSetTotal(&run->figures.total, (double)records.size());
        BarSetTotal(&run->figures.count, (double)records.size());
        run->figures.file.total = 1000;
        run->figures.file.done = 1000;
    } else {
        unsigned long long needed = 0, files = 0;
        for (const ListRecord& r : records) {
            std::wstring path = Join(sourceDir, (const wchar_t*)r.name);
            // A directory record adds its size and file count; any other record counts as one
            // file.
            if (r.kind == L'0') {
                needed += Readable(FYX_FSK_GetDirectorySizeInBytes(path.c_str()));
                files += FYX_FSK_GetDirectoryFileNumberParams(path.c_str(), 1);
            } else {
                needed += Readable(FYX_FSK_GetFileSize(path.c_str()));
                files += 1;
            }
        }
        // One free-space check covers the whole list.
        if (!MoverCheckFreeSpace(run, needed)) return;
        BarSetTotal(&run->figures.total, (double)needed);
        BarSetTotal(&run->figures.count, (double)files);
    }
    Publish(run);

    for (const ListRecord& r : records) {
        // The stop request is checked between records.
        if (Stopping(run)) return;
        const wchar_t* name = (const wchar_t*)r.name;
        std::wstring targetName = Masked(run, name);
        std::wstring source = Join(sourceDir, name);
        std::wstring target = Join(run->request.targetDir, targetName);
        if (r.kind == L'0') {
            // Any record that targets itself ends the whole list, because MoverSelfTarget has
            // already ended the run.
            if (MoverSelfTarget(run, name, targetName.c_str(), true)) return;
            // A rename is tried only for same-root moves. When it fails or is not tried, the
            // directory is copied, building its tree first.
            bool renamed = run->move && run->sameRoot && RenameWhole(run, source, target);
            if (!renamed && !CopyDirectory(run, source, target, true)) return;
        } else {
            if (MoverSelfTarget(run, name, targetName.c_str(), false)) return;
            // MoverCopyOneFile returns true for skipped files, so only an ended run stops the
            // list.
            if (!MoverCopyOneFile(run, source.c_str(), target.c_str())) return;
        }
        // Per-record progress is published only for same-root moves; otherwise the file routines
        // already moved the bars.
        if (run->figures.recordUnits) {
            MoverRecordDone(&run->figures);
            Publish(run);
            TitleIfChanged(run);
        }
    }
}

DWORD Attributes(const wchar_t* path) {
    // Failure becomes MOVER_ATTRIBUTES_UNREADABLE, which MoverProtectedStep treats as not
    // protected.
    DWORD a = GetFileAttributesW(path);
    return a == INVALID_FILE_ATTRIBUTES ? MOVER_ATTRIBUTES_UNREADABLE : a;
}

}  // namespace

void MoverRunInit(MoverRun* run, const PluginParams& request, const MoverHost& host) {
    run->request = request;
    // Operation 7 is a move; every other operation copies.
    run->move = request.operation == 7;
    run->sameRoot = PathIsSameRootW(request.sourceDir, request.targetDir) != FALSE;
    MoverDecisionsInit(&run->decisions, request.options);
    MoverFiguresInit(&run->figures);
    // Same-root moves count items rather than bytes, because their renames report no byte
    // progress.
    run->figures.itemsNotBytes = run->move && run->sameRoot;
    run->host = host;
    run->started = false;
    run->ended = false;
    run->unprotectedPath[0] = 0;
    run->unprotectedAttributes = 0;
    run->unprotected = false;
    // The titles are kept if the caller set them before init, or else made empty. The caller must
    // therefore zero the run or set these pointers first.
    if (!run->operationTitle) run->operationTitle = L"";
    if (!run->preparingTitle) run->preparingTitle = L"";
}

void MoverRunWork(MoverRun* run) {
    // Kind 8 is one file, 9 one directory, 10 a list; any other kind does nothing.
    switch (run->request.sourceKind) {
    case 8: OneFile(run); break;
    case 9: OneDirectory(run); break;
    case 10: List(run); break;
    default: break;
    }
}

bool MoverSameFileObject(const wchar_t* a, const wchar_t* b) {
    BY_HANDLE_FILE_INFORMATION info[2];
    const wchar_t* paths[2] = {a, b};
    for (int i = 0; i < 2; i++) {
        // Access 0 with backup semantics lets directories be opened as well as files. Any failure
        // to open or read counts as not the same object.
        HANDLE h = CreateFileW(paths[i], 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, NULL,
                               OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, NULL);
        if (h == INVALID_HANDLE_VALUE) return false;
        BOOL ok = GetFileInformationByHandle(h, &info[i]);
        CloseHandle(h);
        if (!ok) return false;
    }
    // Serial and index name the object; size and time guard volumes that report no serial.
    return info[0].dwVolumeSerialNumber == info[1].dwVolumeSerialNumber &&
           info[0].nFileIndexHigh == info[1].nFileIndexHigh && info[0].nFileIndexLow == info[1].nFileIndexLow &&
           info[0].nFileSizeHigh == info[1].nFileSizeHigh && info[0].nFileSizeLow == info[1].nFileSizeLow &&
           CompareFileTime(&info[0].ftLastWriteTime, &info[1].ftLastWriteTime) == 0;
}

bool MoverSelfTarget(MoverRun* run, const wchar_t* name, const wchar_t* targetName, bool directory) {
    // Both directories are passed through FYX_FSK_UpdateDirectoryPath before the name check and
    // the object comparisons. A file is also compared by identity when its target exists.
    std::wstring sourceDir = FYX_FSK_UpdateDirectoryPath(run->request.sourceDir);
    std::wstring targetDir = FYX_FSK_UpdateDirectoryPath(run->request.targetDir);
    std::wstring source = Join(sourceDir, name);
    std::wstring target = Join(targetDir, targetName);
    bool itself = MoverTargetsItself(sourceDir.c_str(), targetDir.c_str(), name, targetName, directory);
    if (!itself && !directory && Exists(target.c_str())) itself = MoverSameFileObject(source.c_str(), target.c_str());
    if (!itself && directory) {
        // The target or one of its parents is the source directory under another name.
        std::wstring step = target;
        // The walk climbs at most 128 levels and stops at the top, where the parent is empty or
        // unchanged.
        for (int depth = 0; depth < 128 && !itself; depth++) {
            if (Exists(step.c_str())) itself = MoverSameFileObject(step.c_str(), source.c_str());
            std::wstring parent = FYX_FSK_GetPathWithoutLastPath(step.c_str());
            if (parent.empty() || parent == step) break;
            step = parent;
        }
    }
    if (!itself) return false;
    // The warning shows the source directory cut to 100 characters, joined with the item name.
    std::wstring item = Join(FYX_FSK_CutStringRight(run->request.sourceDir, 100), name);
    run->host.warnSelfTarget(run->host.context, item.c_str());
    EndRun(run);
    return true;
}

bool MoverCheckFreeSpace(MoverRun* run, unsigned long long needed) {
    for (;;) {
        // Free space is read again on every pass, so "try again" sees space freed meanwhile.
        unsigned long long available = FYX_FSK_GetDiskFreeSpaceInBytes(run->request.targetDir);
        if (MoverFreeSpaceEnough(needed, available)) return true;
        int answer = run->host.askFreeSpace(run->host.context, needed, available);
        // Continue goes on despite the shortage; any answer other than try again ends the run.
        if (answer == FREE_CONTINUE) return true;
        if (answer != FREE_TRY_AGAIN) {
            EndRun(run);
            return false;
        }
    }
}

bool MoverCopyOneFile(MoverRun* run, const wchar_t* source, const wchar_t* target, unsigned long long knownSize) {
    // The first file of a run starts the clock and turns on the count; later files skip this.
    if (!run->started) {
        run->started = true;
        run->figures.countShown = true;
        run->figures.startTick = GetTickCount();
        run->figures.timeShownAt = run->figures.startTick;
    }
    run->host.showPaths(run->host.context, source, target);
    for (;;) {
        if (Stopping(run)) return false;
        // One file under two spellings: replacing it would destroy the only copy.
        if (Exists(target) && MoverSameFileObject(source, target)) {
            std::wstring item = FYX_FSK_CutStringRight(source, 100);
            run->host.warnSelfTarget(run->host.context, item.c_str());
            EndRun(run);
            return false;
        }
        MoverFileStart(&run->figures);
        DWORD error = Attempt(run, source, target);
        if (!error) {
            MoverAttemptDone(&run->decisions);
            // A size from the caller is used when known; otherwise the finished target is
            // measured.
            unsigned long long size = knownSize != FYX_FSK_UNREADABLE_SIZE ? knownSize : FYX_FSK_GetFileSize(target);
            MoverFileDone(&run->figures, size);
            // The replaced target is now the new file, so the remembered attributes are dropped
            // rather than restored.
            run->unprotected = false;
            Publish(run);
            TitleIfChanged(run);
            long long remaining;
            if (MoverTimeAfterFile(&run->figures, Now(run), &remaining))
                run->host.showTime(run->host.context, remaining);
            return true;
        }
        MoverFileFailed(&run->figures);
        // An abort comes from the progress routine's cancel. The target's attributes are restored,
        // and the run is marked ended without the host's stop call.
        if (error == ERROR_REQUEST_ABORTED || Stopping(run)) {
            RestoreUnprotection(run, target);
            run->ended = true;
            return false;
        }

        // Only a replacing attempt refuses protected targets, so only then can the failure be
        // their attributes.
        if (MoverReplacing(run->decisions)) {
            bool hidden = false;
            MoverStep step = MoverProtectedStep(run->decisions, Attributes(target), &hidden);
            if (step == STEP_ASK)
                step = MoverAnswerProtected(&run->decisions, hidden,
                                            run->host.askProtected(run->host.context, target, hidden));
            if (step == STEP_SKIP) {
                MoverAttemptDone(&run->decisions);
                Skip(run, source);
                return true;
            }
            if (step == STEP_END_RUN) {
                EndRun(run);
                return false;
            }
            // continue skips MoverAttemptDone, so a one-time overwrite still holds for the retry.
            // If the attributes cannot be cleared, the failure falls through to the questions
            // below.
            if (step == STEP_UNPROTECT && Unprotect(run, target)) continue;
        }
        // The one-time overwrite ends here, so a retry from the error question replaces only if
        // the answer says so again.
        MoverAttemptDone(&run->decisions);

        MoverStep step;
        bool existing = error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS;
        std::wstring targetInfo, sourceInfo;
        if (existing) {
            targetInfo = FYX_FSK_GetFileInformationBuffer(target);
            sourceInfo = FYX_FSK_GetFileInformationBuffer(source);
        }
        // The overwrite question is asked only when both files' details could be read. Otherwise
        // the error question handles the existing target.
        if (existing && !targetInfo.empty() && !sourceInfo.empty()) {
            step = MoverExistingStep(run->decisions);
            if (step == STEP_ASK)
                step = MoverAnswerOverwrite(&run->decisions,
                                            run->host.askOverwrite(run->host.context, target, targetInfo.c_str(),
                                                                   source, sourceInfo.c_str()));
        } else {
            step = MoverErrorStep(run->decisions);
            if (step == STEP_ASK)
                step = MoverAnswerError(&run->decisions, run->host.askError(run->host.context, target, error));
        }
        // A retry loops back. Overwrite answers have set their flags, so the next attempt
        // replaces.
        if (step == STEP_RETRY) continue;
        // Before skipping or ending, an unprotected target gets its attributes back.
        RestoreUnprotection(run, target);
        if (step == STEP_SKIP) {
            Skip(run, source);
            return true;
        }
        EndRun(run);
        return false;
    }
}

DWORD CALLBACK MoverProgressRoutine(LARGE_INTEGER totalFileSize, LARGE_INTEGER totalBytesTransferred, LARGE_INTEGER,
                                    LARGE_INTEGER, DWORD, DWORD, HANDLE, HANDLE, LPVOID data) {
    MoverRun* run = (MoverRun*)data;
    // Cancelling makes the copy call fail with ERROR_REQUEST_ABORTED, which MoverCopyOneFile
    // treats as a stop.
    if (Stopping(run)) return PROGRESS_CANCEL;
    long long now = Now(run);
    MoverReport report = MoverProgress(&run->figures, (uint64_t)totalFileSize.QuadPart,
                                       (uint64_t)totalBytesTransferred.QuadPart, now);
    Publish(run);
    if (report.redrawTime) run->host.showTime(run->host.context, report.remainingMs);
    if (report.newTitle) {
        wchar_t title[300];
        // Same format as TitleIfChanged, shown here only when MoverProgress reports a new title.
        _snwprintf(title, 300, L"%1.0f%% (%ls)", report.percent, run->operationTitle);
        title[299] = 0;
        run->host.showTitle(run->host.context, title);
    }
    return PROGRESS_CONTINUE;
}
