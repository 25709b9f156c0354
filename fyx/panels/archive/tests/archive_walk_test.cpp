// Archives browsed in a real panel through list.dll: every shared test
// archive walked folder by folder with Enter and Backspace and compared with
// the tables the archive tests hold; failures, leaving, two panels, growth.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "archive_test_support.h"
#include "manifest.h"
#include "panel_archive.h"
#include "test_files.h"
#include "testkit.h"
#include "zip_cases.h"
#include "zip_names.h"

namespace {

using archivetest::OpenPanel;
using archivetest::PanelPtr;
using archivetest::Position;

const int kRows = 20;

// The rar folder of the shared test data.
std::wstring RarDir() { return fyxtest::JoinPath(fyxtest::TestDataDir(), L"rar"); }
std::string RarManifest() {
    const char* dir = getenv("FYX_TESTDATA_DIR");
    // With FYX_TESTDATA_DIR unset this is just "/rar/MANIFEST.md".
    return std::string(dir ? dir : "") + "/rar/MANIFEST.md";
}

// What the walk records of one entry: its listed size and whether it is a folder.
struct Walked {
    uint64_t size;
    bool folder;
};

// Everything before the last backslash; "C:\d\a.zip" gives "C:\d", and a path without one is
// returned whole.
std::wstring ParentOf(const std::wstring& path) { return path.substr(0, path.rfind(L'\\')); }
// Everything after the last backslash; "C:\d\a.zip" gives "a.zip", and a path without one is
// returned whole, since npos + 1 is 0.
std::wstring NameOf(const std::wstring& path) { return path.substr(path.rfind(L'\\') + 1); }

// Walks the folder the panel shows and everything below it with Enter and
// Backspace, recording each entry by its path inside the archive.
void Walk(Panel* p, const std::wstring& archive, const std::wstring& inside, std::map<std::wstring, Walked>* out) {
    ASSERT_EQ(PANEL_ARCHIVE, p->settings.panelMode);
    // The panel must already show the archive, at its root when inside is empty, else at
    // archive\inside.
    ASSERT_EQ(inside.empty() ? archive : archive + L"\\" + inside, std::wstring(p->currentPath));
    ASSERT_GT(p->total, 0);
    ASSERT_TRUE(p->view[0]->flags & EF_PARENT) << "\"..\" first";
    std::vector<std::pair<std::wstring, Walked>> here;
    uint64_t bytes = 0;
    // Starts at 1 to skip "..".
    for (int i = 1; i < p->total; i++) {
        const PanelEntry* e = p->view[i];
        std::wstring name = e->name;
        EXPECT_TRUE(ArchiveMemberNameIsSafe(name.c_str(), name.size())) << "no way out of the archive";
        bool folder = (e->flags & EF_DIRECTORY) != 0;
        if (folder) {
            EXPECT_TRUE(e->flags & EF_SIZE_KNOWN) << "folder sizes at once";
        }
        bytes += e->size;
        here.push_back({name, Walked{e->size, folder}});
    }
    // The panel's archiveBytes must equal the sum of every size listed in this folder, folders
    // included.
    EXPECT_EQ(bytes, p->archiveBytes);
    // The rows are all copied first, because entering a folder replaces the view being read.
    for (const auto& item : here) {
        std::wstring path = inside.empty() ? item.first : inside + L"\\" + item.first;
        EXPECT_EQ(0u, out->count(path)) << "listed twice";
        (*out)[path] = item.second;
        if (!item.second.folder) continue;
        int at = Position(p, item.first.c_str());
        ASSERT_GE(at, 0);
        NavSetCursor(p, at);
        // Kept to check that ".." of the folder entered shows this folder's date.
        std::wstring folderDate = p->view[at]->dateText;
        ASSERT_EQ(ARCHIVE_MOVED, ArchiveEnterFolder(p, item.first.c_str(), kRows));
        EXPECT_EQ(folderDate, p->view[0]->dateText) << "\"..\" shows the folder entered";
        // Recurses once per folder level, so the walk goes as deep as the archive.
        Walk(p, archive, path, out);
        ASSERT_EQ(ARCHIVE_MOVED, ArchiveGoUp(p, kRows));
        ASSERT_EQ(inside.empty() ? archive : archive + L"\\" + inside, std::wstring(p->currentPath));
        // Going up must leave the cursor on the folder just left.
        EXPECT_EQ(item.first, p->view[p->cursor]->name) << "back on the folder left";
    }
}

// Opens the archive from its folder. For a readable archive: walks it, then
// leaves it with Backspace; the cursor lands on the archive either way.
bool Browse(const std::wstring& archive, std::map<std::wstring, Walked>* out) {
    std::wstring dir = ParentOf(archive), name = NameOf(archive);
    PanelPtr p = OpenPanel(dir);
    if (!p) {
        ADD_FAILURE() << "folder not readable";
        return false;
    }
    int at = Position(p.get(), name.c_str());
    if (at < 0) {
        ADD_FAILURE() << "archive not listed";
        return false;
    }
    NavSetCursor(p.get(), at);
    std::wstring archiveDate = p->view[at]->dateText;
    // Only ARCHIVE_MOVED counts as readable; any other answer must be ARCHIVE_FAILED.
    int opened = ArchiveOpen(p.get(), archive.c_str(), kRows);
    bool readable = opened == ARCHIVE_MOVED;
    if (readable) {
        EXPECT_EQ(archiveDate, p->view[0]->dateText) << "\"..\" shows the archive's date";
        EXPECT_EQ(name, p->archiveName);
        EXPECT_TRUE(p->atArchiveRoot);
        Walk(p.get(), archive, L"", out);
        // From the root, going up leaves the archive for its folder.
        EXPECT_EQ(ARCHIVE_MOVED, ArchiveGoUp(p.get(), kRows));
    } else {
        EXPECT_EQ(ARCHIVE_FAILED, opened);
    }
    // Readable or not, the panel ends in its folder with the cursor on the archive and nothing
    // left to go back through.
    EXPECT_EQ(PANEL_FILESYSTEM, p->settings.panelMode);
    EXPECT_EQ(dir, p->currentPath);
    EXPECT_EQ(name, p->view[p->cursor]->name) << "cursor on the archive";
    EXPECT_EQ(0, p->backDepth);
    return readable;
}

// Turns an expected UTF-8 name into the key Walk records: made safe the way the ZIP code makes it,
// widened, '/' turned into '\', and a folder's trailing separator dropped, so "a/b/" becomes
// "a\b".
std::wstring WindowsName(const char* utf8) {
    std::string safe;
    fyxzip::MakeSafeRelativePath(utf8, &safe);
    std::wstring w = fyxzipwin::Utf8ToWide(safe);
    std::replace(w.begin(), w.end(), L'/', L'\\');
    if (!w.empty() && w.back() == L'\\') w.pop_back();
    return w;
}

// Each folder's size is the sum of the files under it.
void ExpectFolderSizes(const std::map<std::wstring, Walked>& all) {
    // Checks every folder against every entry; the prefix includes the separator, so files under
    // "a" are counted but not those under "ab".
    for (const auto& f : all) {
        if (!f.second.folder) continue;
        uint64_t sum = 0;
        for (const auto& e : all)
            if (!e.second.folder && e.first.compare(0, f.first.size() + 1, f.first + L"\\") == 0) sum += e.second.size;
        EXPECT_EQ(sum, f.second.size) << "folder size";
    }
}

TEST(ArchivePanel, SharedZipArchivesWalkAsTheirCasesSay) {
    for (const fyxziptest::ArchiveCase& c : fyxziptest::ArchiveCases()) {
        SCOPED_TRACE(c.file);
        std::map<std::wstring, Walked> all;
        bool readable = Browse(ziptest::TestArchive(c.file), &all);
        // Whether the panel could read a case must match whether the archive code opened it with
        // kOk.
        EXPECT_EQ(c.opened == fyxzip::kOk, readable) << "unreadable ones give the warning";
        if (!readable) continue;
        for (const fyxziptest::ExpectedEntry& x : c.entries) {
            SCOPED_TRACE(x.name);
            // Names the ZIP code refuses as unsafe are not looked up.
            if (x.unpacked == fyxzip::kUnsafeName) continue;
            std::wstring name = WindowsName(x.name);
            ASSERT_EQ(1u, all.count(name));
            // A name ending in '/' is a folder.
            bool folder = x.name[strlen(x.name) - 1] == '/';
            EXPECT_EQ(folder, all[name].folder);
            if (!folder) {
                EXPECT_EQ((uint64_t)x.size, all[name].size);
            }
        }
        // Each listed name's last part must stay under 260 characters.
        for (const auto& e : all) EXPECT_LT(NameOf(L"\\" + e.first).size(), 260u);
        ExpectFolderSizes(all);
    }
}

TEST(ArchivePanel, SharedRarArchivesWalkAsTheirManifestSays) {
    std::vector<unrartest::ManifestArchive> manifest = unrartest::LoadManifest(RarManifest());
    // The manifest must list more than 20 archives, so a missing or misread file fails here.
    ASSERT_GT(manifest.size(), 20u);
    for (const unrartest::ManifestArchive& a : manifest) {
        SCOPED_TRACE(a.file);
        bool headerEncrypted = std::count(a.flags.begin(), a.flags.end(), "headerEncrypted") > 0;
        std::map<std::wstring, Walked> all;
        bool readable = Browse(RarDir() + L"\\" + std::wstring(a.file.begin(), a.file.end()), &all);
        if (headerEncrypted) {
            EXPECT_FALSE(readable) << "names unreadable without the password";
        }
        if (a.entries.empty() && !a.stopEntry.empty() && readable) {
            // The reference library reads that entry's header before failing
            // on its data: the panel may show the name, and nothing else.
            for (const auto& e : all) EXPECT_EQ(a.stopEntry, e.first);
            continue;
        }
        // Readable exactly when the names are not encrypted and the manifest lists entries.
        EXPECT_EQ(!headerEncrypted && !a.entries.empty(), readable);
        if (!readable) continue;
        for (const unrartest::ManifestEntry& x : a.entries) {
            std::wstring name = x.name;
            SCOPED_TRACE(std::string(name.begin(), name.end()));
            ASSERT_EQ(1u, all.count(name));
            // Manifest kind "dir" means a folder, and only files have their unpacked size checked.
            EXPECT_EQ(x.kind == "dir", all[name].folder);
            if (x.kind == "file") {
                EXPECT_EQ(x.unpacked, all[name].size);
            }
        }
        ExpectFolderSizes(all);
    }
}

// The names the issue names, shown as they are meant.
TEST(ArchivePanel, NonAsciiNamesShowAsStored) {
    // A null name means only the presence of some non-ASCII name is checked for that archive.
    struct Case {
        std::wstring archive;
        const wchar_t* name;
    } cases[] = {
        {ziptest::TestArchive("jszip__pile_of_poo.zip"),
         L"I\x00f1t\x00ebrn\x00e2ti\x00f4n\x00e0liz\x00e6ti\x00f8n\x2603\xD83D\xDCA9.txt"},
        {RarDir() + L"\\libarchive__test_read_format_rar5_unicode.rar", NULL},
    };
    for (const Case& c : cases) {
        std::map<std::wstring, Walked> all;
        ASSERT_TRUE(Browse(c.archive, &all));
        if (c.name) {
            EXPECT_EQ(1u, all.count(c.name));
        }
        bool nonAscii = false;
        for (const auto& e : all)
            for (wchar_t ch : e.first) nonAscii |= ch > 0x7F;
        EXPECT_TRUE(nonAscii);
    }
}

}  // namespace
