// RAR unpacking: the library's call sequence, its callback, existing files
// and output names built from the entries' safe names.
#include "rar_unpack.h"

#include <string.h>

#include <string>

#include "fsk.h"
#include "unrar.h"
#include "unrar_paths.h"

namespace fyxarc {
namespace {

// One unpack; the callback reaches it through this pointer (one worker).
struct RarRun {
    ArcJob* job;
    ArcHost* host;
    bool passwordSkipped;    // this entry's password question said Skip
    bool questionCancelled;  // a question of the callback was cancelled
};
// The library's callback carries no pointer to the run, so the running unpack is published here.
// RarUnpack sets it on entry and clears it on each return; while it is null the callback answers 0
// to every message and touches no job.
RarRun* g_run = nullptr;

// With RAR_VOL_NOTIFY the next volume's name is only shown, and 0 lets the library go on.
// Otherwise the user is asked for the volume: a refusal sets both refusal marks and returns -1 so
// the library stops. An accepted name is written back into the library's buffer only when it
// converts to ANSI; otherwise the old name stays.
int OnVolume(RarRun& r, char* name, LPARAM mode) {
    ArcJob& job = *r.job;
    std::wstring wide = FromAnsi(name);
    if (mode == RAR_VOL_NOTIFY) {
        SetText(job.sourceLine, wide);
        job.actionLine = 409;
        r.host->Changed(kPartTop);
        return 0;
    }
    DialogData data;
    memset(&data, 0, sizeof data);
    SetText(data.text0, Line(425));
    SetText(data.text3, wide);
    wchar_t chosen[260] = {0};
    if (r.host->AskVolume(&data, chosen) != ASK_OK) {
        job.volumeRefused = true;
        r.questionCancelled = true;
        return -1;
    }
    char ansi[260];
    if (ToAnsi(chosen, ansi, sizeof ansi)) strcpy(name, ansi);
    return 0;
}

// The checks run in this order: skip-all for encrypted entries answers -1 without a question, then
// a password kept for all is handed over without asking, and only then is the user asked. A Skip
// sets passwordSkipped, which RarUnpack reads after a failed extract to drop the entry quietly
// instead of reporting an error.
int OnPassword(RarRun& r, char* buffer, LPARAM size) {
    ArcJob& job = *r.job;
    if (job.skipAllEncrypted) {
        r.passwordSkipped = true;
        return -1;
    }
    if (!job.passwordForAll) {
        DialogData data;
        memset(&data, 0, sizeof data);
        SetText(data.text0, Line(410));
        SetText(data.text3, Line(421));
        SetText(data.text4, Compact(job.archivePath, 350));
        wchar_t text[260] = {0};
        int answer = r.host->AskPassword(&data, text);
        bool forAll = false, skipAll = false;
        PasswordAction action = PasswordAnswer(answer, &forAll, &skipAll);
        if (action == kPasswordStop) {
            r.questionCancelled = true;
            return -1;
        }
        if (action == kPasswordSkip) {
            job.skipAllEncrypted = skipAll;
            r.passwordSkipped = true;
            return -1;
        }
        // Once set for all, the mark stays on for the rest of the job. A failed conversion leaves
        // an empty password rather than a partial one.
        job.passwordForAll = job.passwordForAll || forAll;
        if (!ToAnsi(text, job.password, sizeof job.password)) job.password[0] = 0;
    }
    // The password is cut to fit the library's buffer with its terminator: a size of 4 and a
    // 6-character password copy 3 characters. A size of zero or less gives -1.
    size_t room = size > 0 ? size_t(size) : 0;
    size_t n = strlen(job.password);
    if (room == 0) return -1;
    if (n >= room) n = room - 1;
    memcpy(buffer, job.password, n);
    buffer[n] = 0;
    return 0;
}

// Each data block the library reports advances both bars by its byte count. Returning -1 while a
// cancel is requested makes the library abort the current file.
int OnData(RarRun& r, LPARAM size) {
    ArcJob& job = *r.job;
    job.fileBar.done += double(size);
    job.totalBar.done += double(size);
    r.host->Changed(kPartFileBar | kPartTotalBar);
    UpdateTitle(&job, r.host, 410);
    return job.cancelRequested ? -1 : 0;
}

int CALLBACK RarCallback(UINT msg, LPARAM, LPARAM p1, LPARAM p2) {
    if (!g_run) return 0;
    g_run->host->SafePoint();
    switch (msg) {
    // p1 is the library's buffer and p2 its mode or size, as each handler expects.
    case UCM_CHANGEVOLUME: return OnVolume(*g_run, reinterpret_cast<char*>(p1), p2);
    case UCM_PROCESSDATA: return OnData(*g_run, p2);
    case UCM_NEEDPASSWORD: return OnPassword(*g_run, reinterpret_cast<char*>(p1), p2);
    default: return 0;  // the wide forms and others: buffers left as they are
    }
}

// The library writes the archive comment into the 16384-byte buffer. A handle that came with a
// nonzero OpenResult is closed, and a null handle with a zero result is given ERAR_EOPEN, so a
// null return always carries a nonzero result. The caller must close a returned handle.
HANDLE Open(const wchar_t* path, unsigned mode, std::string* comment, unsigned* result) {
    RAROpenArchiveDataEx data;
    memset(&data, 0, sizeof data);
    comment->assign(16384, '\0');
    data.ArcNameW = const_cast<wchar_t*>(path);
    data.OpenMode = mode;
    data.CmtBuf = &(*comment)[0];
    data.CmtBufSize = 16384;
    // In the open data too, so encrypted headers can ask for their password.
    data.Callback = RarCallback;
    data.UserData = 2;
    HANDLE h = RAROpenArchiveEx(&data);
    *result = data.OpenResult;
    if (h && data.OpenResult != 0) {
        RARCloseArchive(h);
        h = NULL;
    }
    if (!h && *result == 0) *result = ERAR_EOPEN;
    return h;
}

// The unpacked size comes in two 32-bit halves: UnpSizeHigh 1 and UnpSize 5 give 4294967301.
uint64_t EntrySize(const RARHeaderDataEx& h) { return (uint64_t(h.UnpSizeHigh) << 32) | h.UnpSize; }

// kDoneEntry means the entry has already been skipped in the library, so the caller must not
// process it again.
enum Existing { kDoExtract, kDoneEntry, kStopAll };

// The existing-file check before an entry is written to `target`.
Existing CheckTarget(RarRun& r, HANDLE h, const RARHeaderDataEx& hd, const std::wstring& target) {
    ArcJob& job = *r.job;
    uint64_t size = EntrySize(hd);
    DWORD attributes = GetFileAttributesW(target.c_str());
    bool exists = attributes != INVALID_FILE_ATTRIBUTES;
    bool folder = exists && (attributes & FILE_ATTRIBUTE_DIRECTORY);
    // The target's write time is read only when it exists; a missing target passes 0.
    ExistingOutcome outcome = CheckExisting(exists, folder, job.overwriteAll, job.skipAll, job.overwriteOlder,
                                            exists ? LocalWriteTime(target) : 0, DosToLocal(hd.FileTime));
    if (outcome == kExistingExtract) return kDoExtract;
    // Without a question, as for a skip-all outcome, the entry is skipped and counted as done.
    OverwriteEffect effect = {kOverwriteSkip, false, false, false, false};
    if (outcome == kExistingAsk) {
        DialogData data;
        memset(&data, 0, sizeof data);
        SetText(data.text0, Line(410));
        SetText(data.text1, Line(213));
        SetText(data.text2, Line(214));
        SetText(data.text3, Compact(target, 350));
        SetText(data.text4, FYX_FSK_GetFileInformationBuffer(target.c_str()));
        SetText(data.text5, Compact(job.sourceLine, 350));
        SetText(data.text6,
                FYX_FSK_CreateFileInformationBuffer(size, FYX_FSK_ConvertDOSTimeToLocalSystemTime(hd.FileTime),
                                                    hd.FileAttr));
        effect = RarOverwriteAnswer(r.host->AskOverwrite(&data));
        if (effect.action == kOverwriteStop) return kStopAll;
        job.overwriteAll = job.overwriteAll || effect.setOverwriteAll;
        job.skipAll = job.skipAll || effect.setSkipAll;
        if (effect.action == kOverwriteWrite) return kDoExtract;
    }
    // A skip that removes the entry from the total shrinks the bar's goal. The other kind adds the
    // entry's bytes as done. Either way the total bar can still reach its end.
    if (effect.removeFromTotal) {
        BarRemoveFromTotal(&job.totalBar, double(size));
    } else {
        // Skipped as all later ones will be: counted as done.
        BarSetTotal(&job.fileBar, double(size));
        job.totalBar.done += double(size);
        job.fileBar.done += double(size);
    }
    r.host->Changed(kPartFileBar | kPartTotalBar);
    // The entry's data must still be passed over so that the next header read starts at the
    // following entry; ERAR_UNKNOWN is let through like success.
    int code = RARProcessFileW(h, RAR_SKIP, nullptr, nullptr);
    if (code != 0 && code != ERAR_UNKNOWN) {
        ShowError2(r.host, RarCodeText(code), job.archivePath);
        return kStopAll;
    }
    return kDoneEntry;
}

// The destination of a whole-archive unpack; separate folders asked for.
bool Destination(RarRun& r, std::wstring* destination) {
    // With separate folders, the folder is named after the item without its extension, so data.rar
    // gives data. A folder that already exists is used as is. Under skip-all a failure is not
    // asked about and the unpack goes on into the path. Retry tries again, Skip All sets skip-all,
    // Cancel returns false, and any other answer goes on.
    ArcJob& job = *r.job;
    *destination = job.request.targetDir;
    if (!job.separateDir) return true;
    *destination = JoinArcPath(job.request.targetDir, SeparateFolderName(job.request.itemName));
    while (!CreateDirectoryW(destination->c_str(), nullptr)) {
        DWORD error = GetLastError();
        DWORD a = GetFileAttributesW(destination->c_str());
        if (error == ERROR_ALREADY_EXISTS && a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY)) break;
        if (job.skipAll) break;
        std::wstring errorText = FYX_FSK_GetErrorStringFromSystem(error);
        int answer = r.host->Ask4B(1, Line(410), Line(147), Line(292), destination->c_str(), errorText.c_str());
        if (answer == ASK_RETRY) continue;
        if (answer == ASK_SKIP_ALL) job.skipAll = true;
        if (answer == ASK_CANCEL) return false;
        break;
    }
    return true;
}

}  // namespace

uint64_t RarArchiveSize(const wchar_t* path) {
    std::string comment;
    unsigned result = 0;
    RarRun* saved = g_run;
    g_run = nullptr;  // a listing asks nothing
    HANDLE h = Open(path, RAR_OM_LIST, &comment, &result);
    // The previous run is restored so that an unpack in progress keeps its callback target.
    g_run = saved;
    if (!h) return 0;
    uint64_t sum = 0;
    RARHeaderDataEx hd;
    memset(&hd, 0, sizeof hd);
    // Each header's size is added and its data skipped. A failed skip ends the sum early, so the
    // result can be a partial total.
    while (RARReadHeaderEx(h, &hd) == 0) {
        sum += EntrySize(hd);
        if (RARProcessFile(h, RAR_SKIP, nullptr, nullptr) != 0) break;
        memset(&hd, 0, sizeof hd);
    }
    RARCloseArchive(h);
    return sum;
}

int RarUnpack(ArcJob* job, ArcHost* host, const Selection* selection) {
    RarRun run = {job, host, false, false};
    g_run = &run;
    host->SetTitle(Line(410));
    BarSetTotal(&job->totalBar, double(job->request.totalSize));
    bool partial = selection != nullptr;
    // A whole unpack derives the in-archive folder from the panel's path, and that folder is empty
    // unless the panel is inside this archive.
    std::wstring inFolder = partial ? selection->inArchiveFolder : InArchiveFolder(job->request.panelPath,
                                                                                    job->archivePath);
    std::string comment;
    unsigned openResult = 0;
    HANDLE h = Open(job->archivePath, RAR_OM_EXTRACT, &comment, &openResult);
    if (!h) {
        // No error box is shown when the open failed because a question of the callback was
        // cancelled.
        if (!run.questionCancelled) ShowError2(host, Line(418), job->archivePath);
        g_run = nullptr;
        return 1;
    }
    RARSetCallback(h, RarCallback, 2);
    job->fileValues = job->totalValues = true;
    std::wstring destination;
    if (partial) {
        destination = job->request.targetDir;
    } else if (!Destination(run, &destination)) {
        RARCloseArchive(h);
        g_run = nullptr;
        return 1;
    }
    // The in-archive folder is passed only for a whole unpack; in a partial one ChooseEntry has
    // already turned entries into relative names.
    SetRunTarget(job, destination, partial ? std::wstring() : inFolder);

    int result = 0;
    int code;
    RARHeaderDataEx hd;
    for (;;) {
        memset(&hd, 0, sizeof hd);
        code = RARReadHeaderEx(h, &hd);
        if (code != 0) break;
        // An entry with all three bits of 0xE0 set in its flags is taken as a folder.
        bool directory = (hd.Flags & 0xE0) == 0xE0;
        uint64_t size = EntrySize(hd);
        std::wstring stored = hd.FileNameW;
        std::wstring safe = fyxunrar::SafeRelativePath(stored);
        std::wstring relative = safe;
        // An entry is chosen only when SafeRelativePath leaves a non-empty name, it matches the
        // selection (when partial), and its target lies under the destination. ChooseEntry
        // rewrites the relative name: under panel folder src, src\docs\a\b.txt becomes
        // docs\a\b.txt.
        bool chosen = !safe.empty() && (!partial || ChooseEntry(*selection, safe, directory, &relative));
        std::wstring target = JoinArcPath(destination, relative);
        chosen = chosen && PathIsUnder(destination, target);
        SetText(job->sourceLine, JoinArcPath(job->archivePath, stored));
        SetText(job->targetLine, chosen ? target : JoinArcPath(destination, safe));
        job->actionLine = 409;
        // In a partial unpack, entries outside the selection do not redraw the top lines.
        if (!partial || chosen) host->Changed(kPartTop);
        BarSetTotal(&job->fileBar, double(size));
        host->Changed(kPartFileBar);
        // Encrypted entries are skipped here only when skip-all is set and no password is kept for
        // all. The total is lowered for every skipped entry of a whole unpack, but in a partial
        // one only for chosen entries.
        if (!chosen || ((hd.Flags & RHDF_ENCRYPTED) && job->skipAllEncrypted && !job->passwordForAll)) {
            if (chosen || !partial) BarRemoveFromTotal(&job->totalBar, double(size));
            code = RARProcessFileW(h, RAR_SKIP, nullptr, nullptr);
            if (code != 0 && code != ERAR_UNKNOWN) {
                ShowError2(host, RarCodeText(code), job->archivePath);
                result = 1;
                break;
            }
            continue;
        }
        Existing existing = CheckTarget(run, h, hd, target);
        if (existing == kStopAll) {
            result = 1;
            break;
        }
        if (existing == kDoneEntry) continue;
        // Cleared for each entry so that a Skip answered for an earlier entry is not taken as this
        // one's.
        run.passwordSkipped = false;
        wchar_t name[260];
        SetText(name, target);
        code = RARProcessFileW(h, RAR_EXTRACT, nullptr, name);
        if (code == 0) {
            // Marks the run file as extracted only when its exact path was written.
            if (job->runPath[0] && target == job->runPath) job->runExtracted = true;
            continue;
        }
        // A skipped password ends the extract with a nonzero code; that entry just leaves the
        // total and the loop goes on.
        if (run.passwordSkipped) {
            BarRemoveFromTotal(&job->totalBar, double(size));
            host->Changed(kPartTotalBar);
            continue;
        }
        // The error box is left out for codes RarProcessQuiet treats as quiet and after a
        // cancelled question; either way the unpack stops with 1.
        if (!RarProcessQuiet(code, job->volumeRefused, job->cancelRequested != 0) && !run.questionCancelled)
            ShowError2(host, RarCodeText(code), job->archivePath);
        result = 1;
        break;
    }
    RARCloseArchive(h);
    if (result == 0) {
        // The header read that ended the loop is judged only when nothing failed before. A quiet
        // end keeps 0, while a broken archive or another code shows its box and gives 1.
        HeaderEnd end = RarHeaderEnd(code, job->volumeRefused, job->cancelRequested != 0 || run.questionCancelled);
        if (end == kHeaderEndBroken) ShowError2(host, Line(419), job->archivePath);
        if (end == kHeaderEndCode) ShowError2(host, RarCodeText(code), job->archivePath);
        if (end != kHeaderEndQuiet) result = 1;
    }
    g_run = nullptr;
    return result;
}

}  // namespace fyxarc
