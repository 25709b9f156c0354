// ZIP unpacking: binding UNZIP32.DLL, its option block and the answers of
// its print, message, password and replace callbacks.
#include <string.h>

#include "fsk.h"
#include "unzip_api.h"
#include "zip_engine.h"

namespace fyxarc {
namespace {

// One unpack; the library's callbacks carry no user data.
struct ZipRun {
    ArcJob* job;
    ArcHost* host;
    const Selection* selection;
    // The folder inside the archive that entry names are shown under; a selection's own folder
    // replaces the panel's.
    std::wstring inFolder;
    std::wstring destination;
    // From the message callback, for the overwrite question.
    std::wstring outputName;   // the existing file, if any
    // The archive path, inFolder and the entry's name relative to destination, shown as the source
    // line and in the overwrite question.
    std::wstring sourcePath;
    uint64_t size;
    DWORD attributes;
    DWORD dosTime;
    // Kept across OnReplace calls; its barShown turning true marks when the file bar first gets
    // values.
    ZipReplaceState replace;
    // The file being written and whether it existed before its entry began.
    std::wstring writing;
    bool writingIsNew;
    // Once true it stays true, so a bad-password result after a skipped question is not reported.
    bool passwordSkipped;
};
// Set only during the unzip call.
ZipRun* g_zip = nullptr;

// Either flag stops the library at its next print line.
bool Cancelled(const ArcJob& job) { return job.zipCancelMark || job.cancelRequested; }

std::wstring Backslashes(std::wstring s) {
    for (wchar_t& c : s)
        if (c == L'/') c = L'\\';
    return s;
}

// A runs' entry is done when the next one begins or the library ends well.
void EntryDone(ZipRun& r) {
    // A finished file equal to the job's non-empty runPath marks it extracted; clearing writing
    // keeps a later cancel from deleting a completed file.
    if (!r.writing.empty() && r.job->runPath[0] && r.writing == r.job->runPath) r.job->runExtracted = true;
    r.writing.clear();
}

// File-size lines set the total's done value outright from the first number and add the second to
// the file bar; entry lines name the file about to be written.
int WINAPI OnPrint(LPSTR text, unsigned long length) {
    if (!g_zip) return int(length);
    ZipRun& r = *g_zip;
    ArcJob& job = *r.job;
    r.host->SafePoint();
    if (Cancelled(job)) return -1;
    UnzipLine line = ParseUnzipLine(text, length);
    if (line.kind == kUnzipFileSize) {
        job.totalBar.done = double(line.first);
        job.fileBar.done += double(line.second);
        r.host->Changed(kPartFileBar | kPartTotalBar);
        UpdateTitle(&job, r.host, 410);
    } else if (line.kind == kUnzipEntry) {
        std::wstring target = FromAnsi(line.path.c_str());
        SetText(job.targetLine, target);
        SetText(job.sourceLine, r.sourcePath);
        r.writing = target;
        // Only a file absent when its entry began can be deleted after a cancel.
        r.writingIsNew = GetFileAttributesW(target.c_str()) == INVALID_FILE_ATTRIBUTES;
        r.host->Changed(kPartTop);
    }
    return int(length);
}

// Each call first closes the previous entry through EntryDone, then stores this entry's size,
// attributes and time for a possible overwrite question.
void WINAPI OnMessage(unsigned long size, unsigned long, unsigned, unsigned, unsigned, unsigned, unsigned, unsigned,
                      char, LPCSTR name, LPCSTR, unsigned long, char, unsigned long attributes,
                      unsigned long dosDateTime) {
    if (!g_zip) return;
    ZipRun& r = *g_zip;
    ArcJob& job = *r.job;
    r.host->SafePoint();
    EntryDone(r);
    r.outputName = Backslashes(FromAnsi(name));
    BarSetTotal(&job.fileBar, double(size));
    r.size = size;
    r.attributes = attributes;
    r.dosTime = dosDateTime;
    std::wstring relative = r.outputName;
    std::wstring prefix = r.destination + L"\\";
    // Case-insensitive prefix strip, e.g. destination C:\out and name C:\out\a\b.txt give a\b.txt;
    // a name not under destination is kept whole.
    if (relative.size() > prefix.size() && _wcsnicmp(relative.c_str(), prefix.c_str(), prefix.size()) == 0)
        relative = relative.substr(prefix.size());
    r.sourcePath = JoinArcPath(JoinArcPath(job.archivePath, r.inFolder), relative);
}

// Returns -1 to refuse, or 0 after copying a password into buffer.
int WINAPI OnPassword(LPSTR buffer, int size, LPCSTR, LPCSTR) {
    if (!g_zip || size <= 0) return -1;
    ZipRun& r = *g_zip;
    ArcJob& job = *r.job;
    r.host->SafePoint();
    if (job.skipAllEncrypted) {
        r.passwordSkipped = true;
        return -1;
    }
    // With passwordForAll set, the stored job password is reused without asking.
    if (!job.passwordForAll) {
        DialogData data;
        memset(&data, 0, sizeof data);
        SetText(data.text0, Line(410));
        SetText(data.text3, Line(421));
        SetText(data.text4, Compact(job.archivePath, 350));
        wchar_t text[260] = {0};
        bool forAll = false, skipAll = false;
        PasswordAction action = PasswordAnswer(r.host->AskPassword(&data, text), &forAll, &skipAll);
        // Any answer but Use refuses this entry; a skip-all answer also refuses every later one
        // without a dialog.
        if (action != kPasswordUse) {
            job.skipAllEncrypted = skipAll;
            r.passwordSkipped = r.passwordSkipped || action == kPasswordSkip;
            return -1;
        }
        job.passwordForAll = forAll;
        // A password with no ANSI form becomes empty.
        if (!ToAnsi(text, job.password, sizeof job.password)) job.password[0] = 0;
    }
    size_t n = strlen(job.password);
    // Truncated to fit buffer with its terminator, e.g. size 4 and "secret" give "sec".
    if (n >= size_t(size)) n = size_t(size) - 1;
    memcpy(buffer, job.password, n);
    buffer[n] = 0;
    return 0;
}

// Returns 100 to skip or 102 to write; skipAll is checked first, so it wins when both flags are
// set.
int AskOverwrite(ZipRun& r) {
    ArcJob& job = *r.job;
    if (job.skipAll) return 100;
    if (job.overwriteAll) return 102;
    DialogData data;
    memset(&data, 0, sizeof data);
    SetText(data.text0, Line(410));
    SetText(data.text1, Line(213));
    SetText(data.text2, Line(214));
    SetText(data.text3, Compact(r.outputName, 350));
    SetText(data.text4, FYX_FSK_GetFileInformationBuffer(r.outputName.c_str()));
    SetText(data.text5, Compact(r.sourcePath, 350));
    SetText(data.text6, FYX_FSK_CreateFileInformationBuffer(r.size, FYX_FSK_ConvertDOSTimeToLocalSystemTime(r.dosTime),
                                                            r.attributes));
    OverwriteEffect e = ZipOverwriteAnswer(r.host->AskOverwrite(&data));
    job.overwriteAll = job.overwriteAll || e.setOverwriteAll;
    job.skipAll = job.skipAll || e.setSkipAll;
    // A skipped file's size leaves the total, and bars already full are reset with their value and
    // percent flags cleared.
    if (e.removeFromTotal) BarRemoveFromTotal(&job.totalBar, double(r.size));
    if (e.resetBars) {
        if (BarResetIfDone(&job.fileBar)) job.fileValues = job.filePercent = false;
        if (BarResetIfDone(&job.totalBar)) job.totalValues = job.totalPercent = false;
    }
    r.host->Changed(kPartFileBar | kPartTotalBar);
    return e.action == kOverwriteWrite ? 102 : 100;
}

// For kind 4 with a selection, ZipSelectAnswer judges this name; ZipReplace then either fills
// answer or calls for the question, and answer stays 100 otherwise.
int WINAPI OnReplace(LPSTR name, int kind) {
    if (!g_zip) return 100;
    ZipRun& r = *g_zip;
    r.host->SafePoint();
    bool partial = r.selection != nullptr;
    int select = kind == 4 && partial ? ZipSelectAnswer(*r.selection, FromAnsi(name)) : 0;
    int answer = 100;
    bool shown = r.replace.barShown;
    if (ZipReplace(&r.replace, kind, partial, r.job->overwriteOlder, select, &answer) == kZipReplaceAsk)
        answer = AskOverwrite(r);
    // The file bar's values are switched on only the first time barShown turns true.
    if (!shown && r.replace.barShown) {
        r.job->fileValues = true;
        r.host->Changed(kPartFileBar);
    }
    return answer;
}

// Returns false only when the user cancels the folder question.
bool MakeDestination(ZipRun& r) {
    ArcJob& job = *r.job;
    r.destination = job.request.targetDir;
    while (!r.destination.empty() && r.destination.back() == L'\\' && r.destination.size() > 3)
        r.destination.pop_back();
    // A separate folder is made only for a whole-archive unpack with separateDir set.
    if (!job.separateDir || r.selection) return true;
    r.destination = JoinArcPath(job.request.targetDir, SeparateFolderName(job.request.itemName));
    // With skipAll set no folder is created; an existing directory counts as made, Retry loops,
    // and Skip or Skip all go on with this destination.
    while (!job.skipAll && !CreateDirectoryW(r.destination.c_str(), nullptr)) {
        DWORD error = GetLastError();
        DWORD a = GetFileAttributesW(r.destination.c_str());
        if (error == ERROR_ALREADY_EXISTS && a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY)) break;
        std::wstring errorText = FYX_FSK_GetErrorStringFromSystem(error);
        int answer = r.host->Ask4B(1, Line(410), Line(147), Line(292), r.destination.c_str(), errorText.c_str());
        if (answer == ASK_RETRY) continue;
        if (answer == ASK_CANCEL) return false;
        if (answer == ASK_SKIP_ALL) job.skipAll = true;
        break;
    }
    return true;
}

// An ANSI form of an existing path: the path itself, or its short form when
// some character has none.
bool AnsiPath(const std::wstring& path, char* out, size_t size) {
    if (ToAnsi(path, out, size)) return true;
    wchar_t shortPath[MAX_PATH];
    DWORD n = GetShortPathNameW(path.c_str(), shortPath, MAX_PATH);
    // A result of MAX_PATH or more means the short form did not fit.
    return n > 0 && n < MAX_PATH && ToAnsi(shortPath, out, size);
}

}  // namespace

// Returns 1 only when the folder question is cancelled; load, path and library failures show an
// error and return 0.
int ZipUnpack(ArcJob* job, ArcHost* host, const Selection* selection) {
    host->SetTitle(Line(241));
    ZipRun run;
    run.job = job;
    run.host = host;
    run.selection = selection;
    run.size = 0;
    run.attributes = 0;
    run.dosTime = 0;
    run.replace = {false, false};
    run.writingIsNew = false;
    run.passwordSkipped = false;
    run.inFolder = InArchiveFolder(job->request.panelPath, job->archivePath);
    if (selection) run.inFolder = selection->inArchiveFolder;
    job->actionLine = 409;
    host->Changed(kPartTop);

    wchar_t found[MAX_PATH];
    HMODULE library = NULL;
    WizSingleEntryUnzipFn unzip = nullptr;
    // The DLL is found on the search path and loaded by that full path.
    if (SearchPathW(nullptr, L"UNZIP32.DLL", nullptr, MAX_PATH, found, nullptr)) library = LoadLibraryW(found);
    if (library) unzip = Bind<WizSingleEntryUnzipFn>(library, "Wiz_SingleEntryUnzip");
    if (!unzip) {
        if (library) FreeLibrary(library);
        host->ShowError((std::wstring(Line(352)) + L"\n\n" + job->archivePath + L"\n\n" + L"UNZIP32.DLL").c_str());
        return 0;
    }
    job->zipUnpackRunning = 1;
    SetText(job->sourceLine, job->archivePath);
    SetText(job->targetLine, job->request.targetDir);
    if (!MakeDestination(run)) {
        FreeLibrary(library);
        job->zipUnpackRunning = 0;
        return 1;
    }
    // The in-archive folder is passed only for a whole-archive unpack.
    SetRunTarget(job, run.destination, selection ? std::wstring() : run.inFolder);

    char archiveAnsi[260], folderAnsi[260];
    if (!AnsiPath(job->archivePath, archiveAnsi, sizeof archiveAnsi) ||
        !AnsiPath(run.destination, folderAnsi, sizeof folderAnsi)) {
        ShowError2(host, Line(352), job->archivePath);
        FreeLibrary(library);
        job->zipUnpackRunning = 0;
        return 0;
    }
    UnzipOptions options;
    memset(&options, 0, sizeof options);
    options.promptToOverwrite = 1;
    options.recreateFolders = 1;
    options.archiveName = archiveAnsi;
    options.extractFolder = folderAnsi;
    UnzipCallbacks callbacks;
    memset(&callbacks, 0, sizeof callbacks);
    callbacks.print = OnPrint;
    callbacks.replace = OnReplace;
    callbacks.password = OnPassword;
    callbacks.message = OnMessage;
    // The total comes from the request before the call; OnPrint later sets its done value.
    BarSetTotal(&job->totalBar, double(job->request.totalSize));
    job->totalValues = true;
    host->Changed(kPartTotalBar);

    g_zip = &run;
    int result = unzip(0, nullptr, 0, nullptr, &options, &callbacks);
    // On success the last entry is closed here, since no following OnMessage call does it.
    if (result == kUzOk) EntryDone(run);
    g_zip = nullptr;
    if (result != kUzOk) {
        if (Cancelled(*job)) {
            // Only a file this entry created; never one it was overwriting.
            if (!run.writing.empty() && run.writingIsNew) {
                SetFileAttributesW(run.writing.c_str(), FILE_ATTRIBUTE_NORMAL);
                DeleteFileW(run.writing.c_str());
            }
        } else if (!(result == kUzBadPassword && run.passwordSkipped)) {
            ShowError2(host, Line(352), job->archivePath);
        }
    }
    FreeLibrary(library);
    job->zipUnpackRunning = 0;
    return 0;
}

}  // namespace fyxarc
