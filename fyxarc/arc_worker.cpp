// The worker's choice of job from the request, and the unpack of each
// listed archive.
#include "arc_worker.h"

#include "list.h"
#include "rar_unpack.h"
#include "tool_request.h"
#include "zip_engine.h"

namespace fyxarc {
namespace {

// Reads at most 260 units and stops at the first zero; each unit is widened to wchar_t.
std::wstring RecordName(const ListRecord& r) {
    std::wstring name;
    for (size_t i = 0; i < 260 && r.name[i]; ++i) name += wchar_t(r.name[i]);
    return name;
}

// The list's records; false when it cannot be opened or a record is bad.
bool ReadList(const PluginParams& request, bool wide, std::vector<ListRecord>* out) {
    // Records read before a bad one stay in out. UnpackListedArchives relies on that when it
    // ignores the false, and Pack uses it to choose whether to show an error.
    ToolList list;
    if (ToolOpenList(request, wide, &list) != 0) return false;
    ListRecord record;
    ListRecordResult r;
    while ((r = ToolNextRecord(&list, &record)) == LIST_RECORD_OK) out->push_back(record);
    ToolCloseList(&list);
    return r == LIST_RECORD_END;
}

// Operation 6 takes the request's archiveType. Otherwise the listing library finds the type from
// the file.
int TypeOf(const ArcJob& job) {
    return job.request.operation == 6 ? int(job.request.archiveType) : FYXLST_GetArchiveType(job.archivePath);
}

// A null selection means the whole archive. Any type other than RAR or ZIP shows text 412 with the
// archive's path.
void UnpackOne(ArcJob* job, ArcHost* host, int type, const Selection* selection) {
    if (type == FYXLST_TYPE_RAR) RarUnpack(job, host, selection);
    else if (type == FYXLST_TYPE_ZIP) ZipUnpack(job, host, selection);
    else ShowError2(host, Line(412), job->archivePath);
}

// Operation 6 (one entry or folder) or 3 with entries of the panel's archive.
void UnpackEntries(ArcJob* job, ArcHost* host) {
    // Record kind '0' marks a folder. Operation 3 turns the request into operation 6 with source
    // kind 10, so the rest of the run sees a list selection. Kinds outside 8..10 unpack nothing.
    Selection s;
    s.inArchiveFolder = InArchiveFolder(job->request.panelPath, job->archivePath);
    s.entryName = job->request.entryName;
    s.kind = job->request.sourceKind;
    if (job->request.operation == 3) {
        std::vector<ListRecord> records;
        if (!ReadList(job->request, true, &records)) return;
        for (const ListRecord& r : records) s.list.push_back({r.kind == '0', RecordName(r)});
        s.kind = kSelectList;
        job->request.sourceKind = 10;
        job->request.operation = 6;
    }
    if (s.kind < kSelectEntry || s.kind > kSelectList) return;
    UnpackOne(job, host, int(job->request.archiveType), &s);
}

void UnpackListedArchives(ArcJob* job, ArcHost* host) {
    std::vector<ListRecord> records;
    ReadList(job->request, true, &records);  // a bad record ends the list there
    bool skipUnsupported = false;
    for (const ListRecord& r : records) {
        if (job->cancelRequested) return;
        std::wstring name = RecordName(r);
        SetText(job->archivePath, JoinArcPath(job->request.sourceDir, name));
        for (;;) {
            // Supported when the low byte is nonzero. Retry checks the same path again, Cancel
            // ends every later archive, and Skip all passes later unsupported ones without asking.
            // Any other answer skips only this one.
            if (FYXLST_IsSupportedArchive(job->archivePath) & 0xFF) {
                SetText(job->request.itemName, name);
                int type = FYXLST_GetArchiveType(job->archivePath);
                // Each archive's total comes from its own contents, read before it is unpacked.
                job->request.totalSize = ListedArchiveSize(job->archivePath, type);
                UnpackOne(job, host, type, nullptr);
                break;
            }
            if (skipUnsupported) break;
            int answer = host->Ask4B(1, Line(286), Line(252), L"", job->archivePath, Line(412));
            if (answer == ASK_RETRY) continue;
            if (answer == ASK_CANCEL) return;
            if (answer == ASK_SKIP_ALL) skipUnsupported = true;
            break;
        }
    }
}

void Pack(ArcJob* job, ArcHost* host) {
    std::vector<ListRecord> records;
    // An error shows only when at least one record was read before the failure. A list that fails
    // from its first read ends silently.
    if (!ReadList(job->request, false, &records)) {
        if (!records.empty()) host->ShowError(Line(108));
        return;
    }
    std::vector<PackItem> items;
    for (const ListRecord& r : records) {
        PackItem item;
        item.folder = r.kind == '0';
        // Each name unit is cut to char, and names longer than 260 units are cut there.
        for (size_t i = 0; i < 260 && r.name[i]; ++i) item.name += char(r.name[i]);
        items.push_back(item);
    }
    if (ZipPack(job, host, items) != 0) host->WaitForCancel();
}

}  // namespace

uint64_t ListedArchiveSize(const wchar_t* path, int type) {
    if (type == FYXLST_TYPE_RAR) return RarArchiveSize(path);
    // A ZIP's total from its directory, so its bar counts as a RAR's does.
    if (type != FYXLST_TYPE_ZIP || FYXLST_BrowseArchive(path) != 0) return 0;
    uint64_t size = FYXLST_GetExtractedArchiveSize();
    FYXLST_ExitList();
    return size;
}

ArcWork ChooseWork(const PluginParams& r) {
    if (r.operation == 2 || r.operation == 6) return kWorkOneArchive;
    // Entries of a panel's archive are unpacked only for archive types 1 and 2; any other type
    // gets no work.
    if (r.operation == 3 && r.sourceKind == 6) return r.archiveType == 1 || r.archiveType == 2 ? kWorkEntries : kWorkNone;
    if (r.operation == 3) return kWorkListedArchives;
    if (r.operation == 4) return kWorkPack;
    return kWorkNone;
}

void RunWork(ArcJob* job, ArcHost* host) {
    // Set before the choice for every job. UnpackListedArchives replaces it for each record.
    SetText(job->archivePath, JoinArcPath(job->request.sourceDir, job->request.itemName));
    switch (ChooseWork(job->request)) {
    case kWorkOneArchive:
        if (job->request.operation == 6) {
            UnpackEntries(job, host);
        } else {
            UnpackOne(job, host, TypeOf(*job), nullptr);
        }
        break;
    case kWorkEntries: UnpackEntries(job, host); break;
    case kWorkListedArchives: UnpackListedArchives(job, host); break;
    case kWorkPack: Pack(job, host); break;
    default: break;
    }
}

}  // namespace fyxarc
