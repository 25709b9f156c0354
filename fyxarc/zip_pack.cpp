// ZIP packing: binding Zip32.dll, its blocks, the name block built from the
// list and the answers of its print callback.
#include <string.h>

#include "fsk.h"
#include "zip_api.h"
#include "zip_engine.h"

namespace fyxarc {
namespace {

// State for one pack run, reached by the print callback through g_pack because the callback's
// arguments carry no pointer to it.
struct PackRun {
    ArcJob* job;
    ArcHost* host;
    std::wstring sourceDir;
    bool fileShown;  // the file bar follows the current file
};
// Points at ZipPack's local PackRun only while archiveFn runs; at any other time OnPackPrint just
// accepts the text.
PackRun* g_pack = nullptr;

// Returning length accepts the line, and -1 is returned once the job is cancelled; the title is
// refreshed after every accepted line.
int WINAPI OnPackPrint(LPSTR text, unsigned long length) {
    if (!g_pack) return int(length);
    PackRun& r = *g_pack;
    ArcJob& job = *r.job;
    r.host->SafePoint();
    // Once cancelled, every line stops the library, whatever line it is.
    if (job.cancelRequested) return -1;
    // Adding and Updating lines start a new file, whose path under sourceDir is shown and sized;
    // byte lines advance the bars.
    PackLine line = ParsePackLine(text, length);
    if (line.kind == kPackAdding || line.kind == kPackUpdating) {
        std::wstring source = JoinArcPath(r.sourceDir, FromAnsi(line.name.c_str()));
        SetText(job.sourceLine, source);
        unsigned long long size = FYX_FSK_GetFileSize(source.c_str());
        // A size of 0, or ~0 when the file cannot be read, leaves the file bar alone, so the
        // following byte lines only advance the total bar.
        r.fileShown = size != 0 && size != ~0ULL;
        if (r.fileShown) {
            BarSetTotal(&job.fileBar, double(size));
            r.host->Changed(kPartFileBar);
        }
        // Text 430 marks an added file, 431 an updated one.
        job.actionLine = line.kind == kPackAdding ? 430 : 431;
        r.host->Changed(kPartTop);
    } else if (line.kind == kPackBytes) {
        if (r.fileShown) job.fileBar.done += double(line.bytes);
        job.totalBar.done += double(line.bytes);
        r.host->Changed(kPartFileBar | kPartTotalBar);
    }
    UpdateTitle(&job, r.host, 345);
    return int(length);
}

// Answers every comment request with an empty string and 0.
int WINAPI OnComment(LPSTR buffer) {
    if (buffer) buffer[0] = 0;
    return 0;
}

int WINAPI OnPassword(LPSTR, int, LPCSTR, LPCSTR) { return 1; }

}  // namespace

uint64_t PackTotal(const std::wstring& sourceDir, const std::vector<PackItem>& items) {
    uint64_t total = 0;
    for (const PackItem& item : items) {
        std::wstring path = JoinArcPath(sourceDir, FromAnsi(item.name.c_str()));
        // A folder counts the bytes of its whole tree, a file only its own size.
        unsigned long long size = item.folder ? FYX_FSK_GetDirectorySizeInBytes(path.c_str())
                                              : FYX_FSK_GetFileSize(path.c_str());
        // Unreadable sizes are left out, so a 100-byte file plus an unreadable one totals 100.
        if (size != ~0ULL) total += size;
    }
    return total;
}

// Returns 0 whenever the library has run, whatever its result; a failed result shows an error box
// unless the job was cancelled.
int ZipPack(ArcJob* job, ArcHost* host, const std::vector<PackItem>& items) {
    host->SetTitle(Line(241));
    std::wstring archive = JoinArcPath(job->request.targetDir, job->request.itemName);
    SetText(job->targetLine, archive);
    host->Changed(kPartTop);
    char archiveAnsi[260], sourceAnsi[260];
    // Both paths must convert to ANSI within 260 bytes, or error 108 is shown before the library
    // is loaded.
    if (!ToAnsi(archive, archiveAnsi, sizeof archiveAnsi) ||
        !ToAnsi(job->request.sourceDir, sourceAnsi, sizeof sourceAnsi)) {
        host->ShowError(Line(108));
        return 1;
    }
    PackRun run = {job, host, job->request.sourceDir, false};
    // The total is set before the library starts, so OnPackPrint's byte lines have a total to
    // fill.
    BarSetTotal(&job->totalBar, double(PackTotal(run.sourceDir, items)));

    ZipCallbacks callbacks;
    // Zeroing leaves every callback not set below null.
    memset(&callbacks, 0, sizeof callbacks);
    callbacks.print = OnPackPrint;
    callbacks.comment = OnComment;
    callbacks.password = OnPassword;

    HMODULE library = LoadLibraryW(L"Zip32.dll");
    if (!library) {
        host->SetTitle(L"Could not load dll.");
        return 1;
    }
    ZpArchiveFn archiveFn = Bind<ZpArchiveFn>(library, "ZpArchive");
    ZpSetOptionsFn setOptions = Bind<ZpSetOptionsFn>(library, "ZpSetOptions");
    ZpInitFn init = Bind<ZpInitFn>(library, "ZpInit");
    const wchar_t* failure = nullptr;
    // ZpInit is called only when all three entry points are bound, and it must return nonzero.
    if (!archiveFn || !setOptions) failure = L"No entry point.";
    else if (!init) failure = L"Cannot get address of ZpInit in Zip dll. Terminating...";
    else if (init(&callbacks) == 0) failure = L"Application functions not set up properly. Terminating...";
    if (failure) {
        host->SetTitle(failure);
        FreeLibrary(library);
        return 1;
    }

    ZipOptions options;
    memset(&options, 0, sizeof options);
    options.rootFolder = sourceAnsi;
    options.includeSystemAndHidden = 1;
    options.recurse = 1;
    std::vector<std::string> names;
    for (const PackItem& item : items) names.push_back(item.name);
    std::vector<size_t> offsets;
    // The loop writes one pointer per offset at the block's start, each into the same block, so
    // command.names stays valid only while block lives.
    std::vector<char> block = PackNameBlock(names, sizeof(char*), &offsets);
    char** pointers = reinterpret_cast<char**>(block.data());
    for (size_t i = 0; i < offsets.size(); ++i) pointers[i] = block.data() + offsets[i];
    setOptions(&options);

    ZipCommand command;
    command.count = int32_t(names.size());
    command.archiveName = archiveAnsi;
    command.names = pointers;
    // Set only around the library call and cleared after it.
    job->zipPackRunning = 1;
    job->fileValues = job->totalValues = true;
    host->Changed(kPartFileBar | kPartTotalBar);
    // g_pack points at a local, so it is cleared right after archiveFn returns.
    g_pack = &run;
    // An empty list skips the library and counts as success.
    int result = names.empty() ? kZpOk : archiveFn(command);
    g_pack = nullptr;
    if (result != kZpOk && !job->cancelRequested) host->ShowError(Line(108));
    FreeLibrary(library);
    job->zipPackRunning = 0;
    return 0;
}

}  // namespace fyxarc
