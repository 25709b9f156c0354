// Fyx archive listing library: recognises RAR and ZIP archives and lists
// their folders for the panels. Each format is one row of a table; RAR
// archives are listed through the RAR reader (an error while it cannot
// read a generation yet).
#include "list.h"

#include <string.h>

#include <algorithm>
#include <vector>

#include "list_folders.h"
#include "oem_names_win.h"
#include "rar_reader.h"
#include "win32_files.h"
#include "zip_names.h"
#include "zip_reader.h"

using namespace fyxlist;

namespace {

// A signature test on the first bytes of the file, and the directory reader.
struct Format {
    // The FYXLST_TYPE_ value that FYXLST_GetArchiveType returns when this row matches.
    int type;
    // Decides from the first bytes (at most kHeadBytes) and, when needed, from the open file.
    bool (*recognise)(const std::vector<uint8_t>& head, fyxzipwin::Win32Input& file);
    // Fills entries with every listable entry. It gets both the open file and its path, since
    // BrowseZip reads the file while BrowseRar opens the path again.
    bool (*browse)(fyxzipwin::Win32Input& file, const std::wstring& path, std::vector<ListedEntry>* entries);
};

// 1 MiB. A shorter file is read whole, and a RAR signature that starts later than this is never
// found.
const size_t kHeadBytes = 1 << 20;  // where a RAR signature may start

bool RecogniseRar(const std::vector<uint8_t>& head, fyxzipwin::Win32Input&) {
    // The head is searched in memory, so recognising reads nothing past it; a nonzero return from
    // FindSignature counts as found.
    fyxrar::MemoryStream stream(head);
    uint64_t at = 0;
    return fyxrar::FindSignature(&stream, head.size(), &at) != 0;
}

// A RAR volume read through Win32, for the RAR reader.
class RarVolume : public fyxrar::Stream {
public:
    explicit RarVolume(std::unique_ptr<fyxzipwin::Win32Input> file) : file_(std::move(file)) {}
    // Reads at the stored position and moves it on by the bytes actually got, so a short read near
    // the end advances it only that far.
    bool Read(void* buffer, size_t size, size_t* got) override {
        if (!file_->ReadAt(position_, buffer, size, got)) return false;
        position_ += *got;
        return true;
    }
    // Only stores the position; nothing is read until the next Read.
    bool Seek(uint64_t position) override {
        position_ = position;
        return true;
    }
    uint64_t Size() override { return file_->Size(); }

private:
    std::unique_ptr<fyxzipwin::Win32Input> file_;
    uint64_t position_ = 0;
};

// Listing needs no password and no questions: a missing volume ends the list.
class RarListHost : public fyxrar::Host {
public:
    // The RAR reader passes UTF-8 paths, which are turned into wide ones for Win32; a volume that
    // cannot be opened gives nullptr.
    std::unique_ptr<fyxrar::Stream> OpenVolume(const std::string& path) override {
        std::unique_ptr<fyxzipwin::Win32Input> file = fyxzipwin::Win32Input::Open(fyxzipwin::Utf8ToWide(path));
        if (!file) return nullptr;
        return std::unique_ptr<fyxrar::Stream>(new RarVolume(std::move(file)));
    }
};

// For DOS and Win32 hosts, the attribute bits are kept through the mask 0x4827. For Unix hosts,
// 0x01 is set when bit 0200 of the mode is clear, which DateText shows as R. Other hosts get no
// bits.
uint32_t RarAttributes(const fyxrar::EntryInfo& e) {
    if (e.hostOs == fyxrar::kHostMsDos || e.hostOs == fyxrar::kHostWin32) return e.attributes & 0x4827;
    uint32_t attributes = 0;
    if (e.hostOs == fyxrar::kHostUnix && (e.attributes & 0200) == 0) attributes |= 0x01;
    return attributes;
}

bool BrowseRar(fyxzipwin::Win32Input&, const std::wstring& path, std::vector<ListedEntry>* entries) {
    // The already opened file is not used: the first volume is opened by path through the same
    // host that later opens any further volumes.
    RarListHost host;
    std::string utf8 = fyxzipwin::WideToUtf8(path);
    std::unique_ptr<fyxrar::Stream> stream = host.OpenVolume(utf8);
    if (!stream) return false;
    std::unique_ptr<fyxrar::Reader> reader;
    fyxrar::ArchiveInfo info;
    if (fyxrar::OpenArchive(&host, utf8, std::move(stream), fyxrar::kModeList, &reader, &info) != fyxrar::kOk)
        return false;
    for (;;) {
        fyxrar::EntryInfo e;
        fyxrar::Result r = reader->NextEntry(&e);
        // The end of the archive is success and keeps every entry gathered. Any other result fails
        // the whole listing, and FYXLST_BrowseArchive then clears what was gathered.
        if (r == fyxrar::kEndArchive) return true;
        if (r != fyxrar::kOk) return false;
        std::string safe;
        // Names refused as unsafe are left out of the list, but the entry is still skipped below
        // so the reader moves past it.
        if (fyxzip::MakeSafeRelativePath(e.name, &safe) != fyxzip::kNameRefused) {
            ListedEntry l;
            l.path = fyxzipwin::Utf8ToWide(safe);
            // Paths are kept with backslashes, as ListFolder splits on them.
            std::replace(l.path.begin(), l.path.end(), L'/', L'\\');
            l.folder = e.directory;
            l.size = e.directory ? 0 : e.unpackedSize;
            // A modified time, when present, is turned into a DOS time and replaces the entry's
            // own dosTime.
            l.dosTime = e.modified ? fyxzipwin::FileTimeToDos(fyxzipwin::EntryFileTime(e.modified, 0)) : e.dosTime;
            // Encrypted entries get 0x4000, which DateText shows as E.
            l.attributes = RarAttributes(e) | (e.encrypted ? 0x4000u : 0u);
            entries->push_back(l);
        }
        if (reader->Skip() != fyxrar::kOk) return false;
    }
}

bool RecogniseZip(const std::vector<uint8_t>& head, fyxzipwin::Win32Input& file) {
    // A quick match on 'P', 'K', then the byte pair 3,4 or 5,6. Otherwise the archive is opened in
    // full, and any result but kNotZip or kReadError counts as recognised; such an archive's
    // browse then reports the error.
    if (head.size() >= 4 && head[0] == 'P' && head[1] == 'K' && (head[2] == 3 || head[2] == 5) && head[3] == head[2] + 1)
        return true;
    fyxzip::Archive archive;
    fyxzip::Result r = archive.Open(&file);
    return r != fyxzip::kNotZip && r != fyxzip::kReadError;
}

bool BrowseZip(fyxzipwin::Win32Input& file, const std::wstring&, std::vector<ListedEntry>* entries) {
    fyxzip::Archive archive;
    // Only a fully opened archive is listed; any other result gives false.
    if (archive.Open(&file) != fyxzip::kOk) return false;
    for (const fyxzip::Entry& e : archive.entries()) {
        std::string safe;
        // Names that would be refused on unpacking are not shown either.
        if (fyxzip::MakeSafeRelativePath(e.name, &safe) == fyxzip::kNameRefused) continue;
        ListedEntry l;
        l.path = fyxzipwin::Utf8ToWide(safe);
        std::replace(l.path.begin(), l.path.end(), L'/', L'\\');
        l.folder = e.isFolder;
        l.size = e.isFolder ? 0 : e.size;
        l.dosTime = e.dosTime;
        // As in BrowseRar, an entry's own file time, when present, overrides the DOS time.
        if (e.fileTime) {
            FILETIME utc = fyxzipwin::EntryFileTime(e.fileTime, 0);
            l.dosTime = fyxzipwin::FileTimeToDos(utc);
        }
        // Bit 0x10 is dropped from the attributes; whether the entry is a folder travels in
        // l.folder.
        l.attributes = e.Attributes() & ~0x10u;
        if (e.encrypted()) l.attributes |= 0x4000;
        entries->push_back(l);
    }
    return true;
}

bool RecogniseRarAtStart(const std::vector<uint8_t>& head, fyxzipwin::Win32Input& file) {
    static const uint8_t kStart[6] = {0x52, 0x61, 0x72, 0x21, 0x1A, 0x07};
    // Needs at least 8 bytes and the six fixed bytes at offset 0, and then the full signature
    // search over the head.
    return head.size() >= 8 && memcmp(head.data(), kStart, 6) == 0 && RecogniseRar(head, file);
}

// A RAR signature at the start wins; then the ZIP end record (a ZIP archive
// may hold a RAR archive as stored data); then a RAR signature further in.
const Format kFormats[] = {
    {FYXLST_TYPE_RAR, RecogniseRarAtStart, BrowseRar},
    {FYXLST_TYPE_ZIP, RecogniseZip, BrowseZip},
    {FYXLST_TYPE_RAR, RecogniseRar, BrowseRar},
};

// Holds one listing at a time. entries is the whole archive, folder is the listing of the folder
// last started, and next is the index of the record to deliver. browsed is set only after a
// successful browse.
struct State {
    std::vector<ListedEntry> entries;
    std::vector<FolderItem> folder;
    size_t next = 0;
    bool browsed = false;
};

State g_state;

// Gives the first row of kFormats that recognises the file. It gives nullptr for a null or empty
// path, a file that cannot be opened or read, a program, or no match. opened receives the file
// only on a match.
const Format* Identify(const wchar_t* path, std::unique_ptr<fyxzipwin::Win32Input>* opened) {
    if (!path || !*path) return nullptr;
    std::unique_ptr<fyxzipwin::Win32Input> file = fyxzipwin::Win32Input::Open(path);
    if (!file) return nullptr;
    std::vector<uint8_t> head(static_cast<size_t>(std::min<uint64_t>(file->Size(), kHeadBytes)));
    if (!fyxzip::ReadExact(*file, 0, head.data(), head.size())) return nullptr;
    // Programs (self-extracting archives among them) are run, not browsed.
    if (head.size() >= 2 && head[0] == 'M' && head[1] == 'Z') return nullptr;
    for (const Format& f : kFormats) {
        if (f.recognise(head, *file)) {
            if (opened) *opened = std::move(file);
            return &f;
        }
    }
    return nullptr;
}

void Fill(const FolderItem& item, FyxListRecord* record) {
    // The record is zeroed first; the name is cut at 259 characters and the date text at 29.
    memset(record, 0, sizeof *record);
    wcsncpy(record->name, item.name.c_str(), 259);
    record->size = item.size;
    record->flags = item.folder ? FYXLST_FOLDER : 0;
    std::wstring date = DateText(item.dosTime, item.attributes);
    wcsncpy(record->date, date.c_str(), 29);
}

}  // namespace

FYXLST_API const wchar_t* FYXLST_GetVersion(void) { return L"1.0"; }

FYXLST_API int FYXLST_Initialize(void) { return 1; }

// Drops any listing kept from a browse.
FYXLST_API void FYXLST_UnInitialize(void) { FYXLST_ExitList(); }

FYXLST_API int FYXLST_GetArchiveType(const wchar_t* path) {
    // Any exception while identifying reads as 0, the same as an unrecognised file.
    try {
        const Format* f = Identify(path, nullptr);
        return f ? f->type : 0;
    } catch (...) {
        return 0;
    }
}

FYXLST_API int FYXLST_IsSupportedArchive(const wchar_t* path) { return FYXLST_GetArchiveType(path) != 0 ? 1 : 0; }

FYXLST_API int FYXLST_BrowseArchive(const wchar_t* path) {
    // The previous listing is dropped first, so after a failure nothing counts as browsed.
    // Results: 0 listed, 1 not recognised or unreadable, 2 recognised but its listing failed.
    FYXLST_ExitList();
    try {
        std::unique_ptr<fyxzipwin::Win32Input> file;
        const Format* f = Identify(path, &file);
        if (!f) return 1;
        // path is passed as given; BrowseRar opens the archive again through it.
        if (!f->browse(*file, path, &g_state.entries)) {
            g_state.entries.clear();
            return 2;
        }
        g_state.browsed = true;
        return 0;
    } catch (...) {
        FYXLST_ExitList();
        return 2;
    }
}

FYXLST_API int FYXLST_ReadList(FyxListRecord* record, int next, const wchar_t* folder) {
    // Without a record, or before a successful browse, the result is FYXLST_ERROR.
    if (!record || !g_state.browsed) return FYXLST_ERROR;
    // next 0 starts the listing of folder and delivers its first record; nonzero continues it.
    // With three items, next 0 gives item 0, two calls with next 1 give items 1 and 2, and the
    // following call gives FYXLST_END.
    if (!next) {
        try {
            g_state.folder = ListFolder(g_state.entries, folder ? folder : L"");
        } catch (...) {
            return FYXLST_ERROR;
        }
        g_state.next = 0;
        if (g_state.folder.empty()) return FYXLST_EMPTY;
    }
    if (g_state.next >= g_state.folder.size()) return FYXLST_END;
    Fill(g_state.folder[g_state.next++], record);
    return FYXLST_DELIVERED;
}

FYXLST_API uint64_t FYXLST_GetExtractedDirectorySize(const wchar_t* folder) {
    try {
        // A null folder means the whole archive; only files are counted.
        return SizeUnder(g_state.entries, folder ? folder : L"");
    } catch (...) {
        return 0;
    }
}

FYXLST_API uint64_t FYXLST_GetExtractedArchiveSize(void) { return FYXLST_GetExtractedDirectorySize(L""); }

FYXLST_API void FYXLST_ExitList(void) {
    g_state.entries.clear();
    g_state.folder.clear();
    g_state.next = 0;
    g_state.browsed = false;
}

// Sets both name layers to the system OEM code page once, when a process loads the library.
extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) {
        fyxzipwin::UseSystemOemCodePage();
        fyxarchive::UseSystemOemCodePageForNames();
    }
    return TRUE;
}
