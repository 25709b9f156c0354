// The RAR engine in process over the real unrar.dll: the shared archives
// against their manifest, partial selections, hostile names, existing
// files, passwords, volumes and cancels. Questions are answered by script.
#include <gtest/gtest.h>

#include "manifest.h"
#include "rar5_builder.h"
#include "rar_items.h"
#include "rar_unpack.h"
#include "script_host.h"
#include "test_support.h"

using namespace arctest;
using namespace fyxarc;

namespace {

// Each suite publishes the built-in English lines once, before its first test, so the texts that
// the engine shows can be compared with BuiltinLine values.
class RarEngine : public testing::Test {
protected:
    static void SetUpTestSuite() { PublishEnglishLines(); }
};

// The job is declared before the host, so the host is built after the job it points at; one
// UnpackRun serves one unpack.
struct UnpackRun {
    ArcJob job;
    ScriptHost host{&job};
    int result = 0;
};

// Unpacks `archive` (in its own folder) into `target` with the request's
// operation, kind and panel path; selection for operation 6.
void Unpack(UnpackRun* r, const std::wstring& archive, const std::wstring& target, const Selection* selection = nullptr,
            uint32_t options = 0, const std::wstring& panelFolder = L"") {
    // The archive path is split at its last backslash into the folder and the item name that
    // Request takes separately.
    size_t slash = archive.find_last_of(L'\\');
    // A selection switches the request from operation 2 to operation 6; the source kind is 8 in
    // every call here.
    PluginParams p = Request(selection ? 6 : 2, 8, archive.substr(0, slash), archive.substr(slash + 1), target);
    p.options = options;
    // The panel path is the archive path followed by the folder inside it, as in "C:\t\p.rar\src";
    // at most 259 characters are copied.
    if (!panelFolder.empty()) wcsncpy(p.panelPath, (archive + L"\\" + panelFolder).c_str(), 259);
    // StartJob must come before RarUnpack, because it fills the job with the request and the
    // joined archive path.
    StartJob(&r->job, p);
    r->result = RarUnpack(&r->job, &r->host, selection);
}

// The file name is widened byte by byte, so only ASCII names come through unchanged.
std::wstring DataPath(const std::string& file) {
    return unrartest::RarDataDir() + L"\\" + std::wstring(file.begin(), file.end());
}

TEST_F(RarEngine, SharedArchivesAgainstTheManifest) {
    std::vector<unrartest::ManifestArchive> all =
        unrartest::LoadManifest(unrartest::RarDataDirUtf8() + "/MANIFEST.md");
    // The floor of 30 catches a manifest that failed to load or parse into almost nothing.
    ASSERT_GE(all.size(), 30u);
    for (const unrartest::ManifestArchive& a : all) {
        if (!a.perEntry.empty()) continue;  // two passwords: the password tests take them
        SCOPED_TRACE(a.file);
        fyxtest::TempDir out;
        UnpackRun r;
        std::wstring password(a.password.begin(), a.password.end());
        // Every archive is given its manifest password as an answer for all, so an archive with
        // several encrypted entries needs only one question.
        r.host.passwords.push_back({ASK_ALL, password});
        Unpack(&r, DataPath(a.file), out.path());
        // Archives whose manifest lists a stop code must end with result 1 and exactly one error
        // box, and their files are not checked.
        if (a.stopCode != 0) {
            EXPECT_EQ(1, r.result);
            EXPECT_EQ(1u, r.host.errors.size());
            continue;
        }
        EXPECT_EQ(0, r.result);
        EXPECT_TRUE(r.host.errors.empty()) << (r.host.errors.empty() ? L"" : r.host.errors[0]);
        // At most one password question: the single answer for all must serve every encrypted
        // entry.
        EXPECT_LE(r.host.CountAsked(L"password"), 1);
        // Folders need only exist; files must match the manifest's unpacked size and, where it
        // lists one, its CRC; entries of other kinds are not checked.
        for (const unrartest::ManifestEntry& e : a.entries) {
            std::wstring path = out.File(e.name);
            DWORD attributes = GetFileAttributesW(path.c_str());
            if (e.kind == "dir") {
                EXPECT_TRUE(attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) << e.name;
            } else if (e.kind == "file") {
                uint32_t crc = 0;
                uint64_t size = 0;
                ASSERT_TRUE(unrartest::FileCrc(path, &crc, &size)) << e.name;
                EXPECT_EQ(e.unpacked, size) << e.name;
                if (e.hasCrc) EXPECT_EQ(e.crc, crc) << e.name;
            }
        }
    }
}

// src\docs\a\b.txt and src\x.c beside root entries of the same names.
std::vector<Item> PanelArchive() {
    // Items read as name, content, then true for a folder; src/docs is listed as a folder as well
    // as being implied by its files.
    return {{"src/docs/a/b.txt", "in src docs"}, {"src/docs/empty", "", true}, {"src/docs", "", true},
            {"src/x.c", "src x"}, {"docs/a/b.txt", "root docs"}, {"x.c", "root x"}, {"src/y.c", "y"}};
}

// Builds a selection of the given kind inside an archive folder, with one entry name or, for the
// list kind, several flagged entries.
Selection Sel(int kind, const wchar_t* folder, const wchar_t* entry, std::vector<ListItem> list = {}) {
    Selection s;
    s.kind = kind;
    s.inArchiveFolder = folder;
    s.entryName = entry;
    s.list = list;
    return s;
}

TEST_F(RarEngine, PartialSelectionsOfAPanelFolder) {
    fyxtest::TempDir dir;
    std::wstring archive = dir.File(L"p.rar");
    ASSERT_TRUE(fyxtest::WriteFileBytes(archive, Build(PanelArchive())));
    // Each case pairs a selection with the exact tree it must leave; in these trees kind 8 picks
    // one file, kind 9 a folder with everything under it, and kind 10 a list.
    struct Case {
        Selection sel;
        std::vector<std::wstring> tree;
    } cases[] = {
        {Sel(9, L"src", L"docs"), {L"docs\\", L"docs\\a\\", L"docs\\a\\b.txt=in src docs", L"docs\\empty\\"}},
        {Sel(8, L"src", L"x.c"), {L"x.c=src x"}},
        {Sel(8, L"", L"x.c"), {L"x.c=root x"}},
        {Sel(10, L"src", L"", {{true, L"docs"}, {false, L"x.c"}}),
         {L"docs\\", L"docs\\a\\", L"docs\\a\\b.txt=in src docs", L"docs\\empty\\", L"x.c=src x"}},
    };
    // The root docs and root x.c must never appear when src is the selected folder, and the root
    // x.c must appear when the folder is empty.
    for (const Case& c : cases) {
        fyxtest::TempDir out;
        UnpackRun r;
        Unpack(&r, archive, out.path(), &c.sel);
        EXPECT_EQ(0, r.result);
        EXPECT_TRUE(r.host.errors.empty());
        EXPECT_EQ(c.tree, Tree(out.path())) << c.sel.kind << " " << c.sel.entryName;
    }
}

TEST_F(RarEngine, HostileNamesStayInTheTarget) {
    // The process id keeps parallel runs from sharing the absolute path that one entry name points
    // at.
    std::wstring drivePath = L"C:\\fyxarc-hostile-" + std::to_wstring(GetCurrentProcessId());
    std::string driveName(drivePath.begin(), drivePath.end());
    // The names climb out with "..", climb out after first going down, name an absolute drive
    // path, use a colon as in an NTFS stream name, and use the reserved device name CON; ok.txt is
    // the harmless control.
    std::string bytes = Build({{"../../x", "1"}, {"docs/../../x", "2"}, {driveName, "3"}, {"x:s", "4"},
                               {"CON", "5"}, {"ok.txt", "ok"}});
    // Each selection names an escaping entry or folder, either directly, as a list, or through an
    // in-archive folder of "..\..".
    std::vector<Selection> selections = {Sel(8, L"", L"..\\..\\x"), Sel(9, L"", L".."), Sel(9, L"..", L"x"),
                                         Sel(10, L"", L"", {{false, L"..\\..\\x"}, {true, L".."}}),
                                         Sel(8, L"..\\..", L"x")};
    // Mode -1 unpacks the whole archive with no selection; modes 0 to 4 use each selection; each
    // mode runs with options 0 and 0x21, so twelve runs in all.
    for (int mode = -1; mode < int(selections.size()); ++mode) {
        for (uint32_t options : {0u, 0x21u}) {
            SCOPED_TRACE(testing::Message() << "mode " << mode << " options " << options);
            fyxtest::TempDir dir;
            std::wstring archive = dir.File(L"h.rar");
            ASSERT_TRUE(fyxtest::WriteFileBytes(archive, bytes));
            std::wstring target = dir.File(L"target");
            ASSERT_TRUE(fyxtest::MakeFolder(target));
            UnpackRun r;
            // The panel folder "..\.." is passed in every run, so the panel path cannot lead out
            // of the target either.
            Unpack(&r, archive, target, mode < 0 ? nullptr : &selections[size_t(mode)], options, L"..\\..");
            // Only the archive and the target may exist beside each other afterwards: nothing was
            // written into the parent folder.
            EXPECT_EQ((std::vector<std::wstring>{L"h.rar", L"target"}), fyxtest::FolderNames(dir.path()));
            EXPECT_FALSE(fyxtest::FileExists(drivePath));
            EXPECT_FALSE(r.job.runExtracted);
            if (mode < 0) {
                // What is left of each name lands inside.
                std::vector<std::wstring> tree = Tree(target);
                EXPECT_NE(tree.end(), std::find(tree.begin(), tree.end(), L"ok.txt=ok"));
                EXPECT_TRUE(r.host.errors.empty());
            } else {
                // Every selection names only escaping entries, so the target must stay empty.
                EXPECT_TRUE(fyxtest::FolderNames(target).empty());
            }
        }
    }
}

// Two existing files a.txt and b.txt, both in the archive, newer there.
struct OverwriteCase {
    // The scripted answers in turn, the expected contents of a.txt and b.txt, the number of
    // overwrite questions, and whether the unpack ends with result 1.
    std::vector<int> answers;
    const char *a, *b;
    int asked;
    bool stopped;
};

TEST_F(RarEngine, EachOverwriteAnswer) {
    fyxtest::TempDir dir;
    std::wstring archive = dir.File(L"o.rar");
    ASSERT_TRUE(fyxtest::WriteFileBytes(archive, Build({{"a.txt", "new a"}, {"b.txt", "new bb"}})));
    OverwriteCase cases[] = {
        {{ASK_OVERWRITE, ASK_SKIP}, "new a", "old b", 2, false},
        {{ASK_OVERWRITE_ALL}, "new a", "new bb", 1, false},
        {{ASK_SKIP, ASK_OVERWRITE}, "old a", "new bb", 2, false},
        {{ASK_SKIP_ALL}, "old a", "old b", 1, false},
        {{ASK_CANCEL}, "old a", "old b", 1, true},
    };
    for (const OverwriteCase& c : cases) {
        fyxtest::TempDir out;
        fyxtest::WriteFileBytes(out.File(L"a.txt"), "old a");
        fyxtest::WriteFileBytes(out.File(L"b.txt"), "old b");
        UnpackRun r;
        for (int a : c.answers) r.host.overwrite.push_back(a);
        size_t slash = archive.find_last_of(L'\\');
        PluginParams p = Request(2, 8, archive.substr(0, slash), L"o.rar", out.path());
        // The total is the archive's unpacked bytes, 5 for "new a" plus 6 for "new bb", which the
        // total bar divides by.
        p.totalSize = 11;
        StartJob(&r.job, p);
        r.result = RarUnpack(&r.job, &r.host, nullptr);
        EXPECT_EQ(c.a, fyxtest::FileBytes(out.File(L"a.txt"))) << c.answers[0];
        EXPECT_EQ(c.b, fyxtest::FileBytes(out.File(L"b.txt"))) << c.answers[0];
        EXPECT_EQ(c.asked, r.host.CountAsked(L"overwrite")) << c.answers[0];
        EXPECT_EQ(c.stopped ? 1 : 0, r.result);
        // Even when both files are skipped the bar must reach 100, so skipped entries still count
        // toward the total.
        if (!c.stopped) EXPECT_EQ(100.0, BarPercent(r.job.totalBar)) << c.answers[0];
        ASSERT_FALSE(r.host.asked.empty());
        EXPECT_EQ(std::wstring(BuiltinLine(410)), r.host.asked[0].title);
        EXPECT_NE(std::wstring::npos, r.host.asked[0].text3.find(L"a.txt"));
    }
}

TEST_F(RarEngine, OverwriteOlderBothWays) {
    fyxtest::TempDir dir;
    std::wstring archive = dir.File(L"t.rar");
    const uint32_t entryTime = 1600000000;  // 2020-09-13
    ASSERT_TRUE(fyxtest::WriteFileBytes(archive, Build({{"a.txt", "archive", false, entryTime}})));
    for (bool existingOlder : {true, false}) {
        fyxtest::TempDir out;
        std::wstring existing = out.File(L"a.txt");
        fyxtest::WriteFileBytes(existing, "disk");
        ULARGE_INTEGER t;
        // Unix seconds shifted by 30 days (2592000 s) become a FILETIME: times ten million for 100
        // ns units, plus 116444736000000000, the 100 ns count from 1601 to 1970.
        t.QuadPart = (uint64_t(entryTime) + (existingOlder ? -86400 * 30 : 86400 * 30)) * 10000000ull +
                     116444736000000000ull;
        FILETIME ft = {t.LowPart, t.HighPart};
        HANDLE h = CreateFileW(existing.c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        SetFileTime(h, nullptr, nullptr, &ft);
        CloseHandle(h);
        UnpackRun r;
        // A skip is scripted; with options 4 the test expects the older existing file to be
        // replaced with no question, and the newer one to be asked about and kept.
        r.host.overwrite.push_back(ASK_SKIP);
        Unpack(&r, archive, out.path(), nullptr, 4);
        EXPECT_EQ(existingOlder ? "archive" : "disk", fyxtest::FileBytes(existing)) << existingOlder;
        EXPECT_EQ(existingOlder ? 0 : 1, r.host.CountAsked(L"overwrite")) << existingOlder;
    }
}

TEST_F(RarEngine, Passwords) {
    // b.txt needs "password", d.txt "password2"; a.txt and c.txt are plain.
    for (const char* file : {"libarchive__test_read_format_rar5_encrypted.rar",
                             "libarchive__test_read_format_rar4_encrypted.rar"}) {
        SCOPED_TRACE(file);
        struct Case {
            std::vector<std::pair<int, std::wstring>> answers;
            std::vector<std::wstring> names;  // written files
            // How many password questions the run asks, and whether at least one error box
            // appears.
            int asked;
            bool errorShown;
        } cases[] = {
            // The library keeps the first password for the archive: d.txt fails with it.
            {{{ASK_OK, L"password"}}, {L"a.txt", L"b.txt", L"c.txt"}, 1, true},
            {{{ASK_OK, L"wrong"}}, {L"a.txt"}, 1, true},
            {{{ASK_SKIP, L""}, {ASK_OK, L"password2"}}, {L"a.txt", L"c.txt", L"d.txt"}, 2, false},
            {{{ASK_SKIP_ALL, L""}}, {L"a.txt", L"c.txt"}, 1, false},
            {{{ASK_CANCEL, L""}}, {L"a.txt"}, 1, false},
            // The same password for all: d.txt fails with it and stops the unpack.
            {{{ASK_ALL, L"password"}}, {L"a.txt", L"b.txt", L"c.txt"}, 1, true},
        };
        for (const Case& c : cases) {
            fyxtest::TempDir out;
            UnpackRun r;
            for (const auto& a : c.answers) r.host.passwords.push_back(a);
            Unpack(&r, DataPath(file), out.path());
            std::vector<std::wstring> names = fyxtest::FolderNames(out.path());
            EXPECT_EQ(c.names, names) << c.answers[0].first;
            EXPECT_EQ(c.asked, r.host.CountAsked(L"password")) << c.answers[0].first;
            EXPECT_EQ(c.errorShown, !r.host.errors.empty()) << c.answers[0].first;
            for (const std::wstring& e : r.host.errors) EXPECT_GT(e.find(L"\n\n"), 1u) << e;  // never an empty text
        }
    }
}

TEST_F(RarEngine, EncryptedHeadersAskAtOpen) {
    for (const char* file : {"libarchive__test_read_format_rar_encryption_header.rar",
                             "libarchive__test_read_format_rar5_encrypted_filenames.rar"}) {
        // The RAR5 sample takes "password"; the other sample takes "12345678".
        std::string right = strstr(file, "rar5") ? "password" : "12345678";
        SCOPED_TRACE(file);
        {
            fyxtest::TempDir out;
            UnpackRun r;
            r.host.passwords.push_back({ASK_OK, std::wstring(right.begin(), right.end())});
            Unpack(&r, DataPath(file), out.path());
            EXPECT_EQ(0, r.result);
            EXPECT_TRUE(r.host.errors.empty());
            EXPECT_FALSE(fyxtest::FolderNames(out.path()).empty());
        }
        {
            fyxtest::TempDir out;
            UnpackRun r;
            // A wrong password for encrypted headers must stop the unpack with one error box and
            // nothing written.
            r.host.passwords.push_back({ASK_OK, L"wrong"});
            Unpack(&r, DataPath(file), out.path());
            EXPECT_EQ(1, r.result);
            EXPECT_EQ(1u, r.host.errors.size());
            EXPECT_TRUE(fyxtest::FolderNames(out.path()).empty());
        }
        {
            fyxtest::TempDir out;
            UnpackRun r;
            // No answer is scripted, so the host cancels the question; that ends the unpack with
            // no error box.
            Unpack(&r, DataPath(file), out.path());  // question cancelled
            EXPECT_EQ(1, r.host.CountAsked(L"password"));
            EXPECT_TRUE(r.host.errors.empty());
        }
    }
}

TEST_F(RarEngine, MovedVolumeChosenOrRefused) {
    const char* base = "libarchive__test_read_format_rar_multivolume.part000";
    for (bool choose : {true, false}) {
        fyxtest::TempDir dir;
        fyxtest::MakeFolder(dir.File(L"moved"));
        // Volumes 1 and 2 stay in place while 3 and 4 move into "moved", so the library cannot
        // find volume 3 and asks for it.
        for (int i = 1; i <= 4; ++i) {
            // Builds names such as "...part0001.rar" from the base and the volume digit.
            std::string name = std::string(base) + char('0' + i) + ".rar";
            std::wstring wide(name.begin(), name.end());
            // The next volume is looked for beside the chosen one.
            std::wstring to = i >= 3 ? dir.File(L"moved\\" + wide) : dir.File(wide);
            ASSERT_TRUE(CopyFileW(DataPath(name).c_str(), to.c_str(), FALSE));
        }
        std::string first = std::string(base) + "1.rar";
        std::string third = std::string(base) + "3.rar";
        fyxtest::TempDir out;
        UnpackRun r;
        // Only in the choosing run is the moved third volume scripted; otherwise the host cancels
        // the volume question.
        if (choose) r.host.volumes.push_back({ASK_OK, dir.File(L"moved\\" + std::wstring(third.begin(), third.end()))});
        Unpack(&r, dir.File(std::wstring(first.begin(), first.end())), out.path());
        EXPECT_EQ(1, r.host.CountAsked(L"volume"));
        EXPECT_EQ(std::wstring(BuiltinLine(425)), r.host.asked[0].title);
        EXPECT_TRUE(r.host.errors.empty()) << choose;
        EXPECT_EQ(choose ? 0 : 1, r.result);
        // A refused volume ends with result 1 and the job's refusal flag, but with no error box.
        EXPECT_EQ(!choose, r.job.volumeRefused);
    }
}

TEST_F(RarEngine, CancelStopsAtTheNextBlockWithoutABox) {
    fyxtest::TempDir dir;
    std::wstring archive = dir.File(L"c.rar");
    // Each entry is 3 MiB (3145728 bytes) of 'x', so the unpack must pass several safe points
    // before it finishes.
    std::string big(3 << 20, 'x');
    ASSERT_TRUE(fyxtest::WriteFileBytes(archive, Build({{"one.bin", big}, {"two.bin", big}, {"three.bin", big}})));
    fyxtest::TempDir out;
    UnpackRun r;
    // The host confirms a cancel at the second safe point, so the unpack must stop before the
    // third file is created.
    r.host.cancelAt = 2;
    Unpack(&r, archive, out.path());
    EXPECT_EQ(1, r.result);
    EXPECT_TRUE(r.host.errors.empty());
    std::vector<std::wstring> names = fyxtest::FolderNames(out.path());
    EXPECT_EQ(names.end(), std::find(names.begin(), names.end(), L"three.bin"));
}

TEST_F(RarEngine, NotArchiveShowsTheOpenError) {
    fyxtest::TempDir dir;
    std::wstring archive = dir.File(L"n.rar");
    fyxtest::WriteFileBytes(archive, "not an archive");
    UnpackRun r;
    Unpack(&r, archive, dir.path());
    EXPECT_EQ(1, r.result);
    ASSERT_EQ(1u, r.host.errors.size());
    EXPECT_EQ(std::wstring(BuiltinLine(418)) + L"\n\n" + archive, r.host.errors[0]);
}

TEST_F(RarEngine, SeparateFolderAndRunTarget) {
    fyxtest::TempDir dir;
    std::wstring archive = dir.File(L"pack.v1.rar");
    ASSERT_TRUE(fyxtest::WriteFileBytes(archive, Build({{"src/run.bat", "@echo"}, {"run.bat", "root"}})));
    fyxtest::TempDir out;
    UnpackRun r;
    size_t slash = archive.find_last_of(L'\\');
    PluginParams p = Request(2, 8, archive.substr(0, slash), L"pack.v1.rar", out.path());
    // Options 0x21 | 2 give 0x23; with them the test expects the files under a folder named after
    // the archive without its last extension, "pack.v1".
    p.options = 0x21 | 2;
    wcscpy(p.runFile, L"run.bat");
    // The panel path points at src inside the archive, so "run.bat" must resolve to src\run.bat
    // and not to the root run.bat.
    wcscpy(p.panelPath, (archive + L"\\src").c_str());
    StartJob(&r.job, p);
    r.result = RarUnpack(&r.job, &r.host, nullptr);
    EXPECT_EQ(0, r.result);
    EXPECT_EQ("@echo", fyxtest::FileBytes(out.File(L"pack.v1\\src\\run.bat")));
    EXPECT_EQ(out.File(L"pack.v1\\src\\run.bat"), std::wstring(r.job.runPath));
    EXPECT_TRUE(r.job.runExtracted);
}

}  // namespace
