// The real fyxarc.exe from a program folder, this test acting as the main
// program: English lines published, requests stored through plugin.dll, real
// shared lists, the tool's questions answered by pressing their buttons, the
// disk compared, WM_TOOL_FINISHED counted once per run.
#include <gtest/gtest.h>

#include "arc_driver.h"
#include "manifest.h"
#include "rar_items.h"
#include "test_support.h"
#include "zip_cases.h"

using namespace arce2e;
using arctest::Build;
using arctest::Item;

namespace {

// Buttons of the dialog library's questions and of message boxes.
const int kOverwrite = IDOK, kOverwriteAll = IDCANCEL, kSkip = 3, kSkipAll = 4, kCancelOverwrite = 5;
// Answers pair each id with the question's text, so the password buttons can share IDOK and
// IDCANCEL with the overwrite buttons above. kSkip (3) also serves as the password question's skip
// button.
const int kPasswordOk = IDOK, kPasswordAll = 1014, kPasswordCancel = IDCANCEL;
// Buttons of the not-supported-archive question, pressed in that order for the listed text file.
const int kRetry = 1000, kSkip4B = 1001;
// Edit control of the volume question; SetEdit writes the chosen volume's full path into it before
// OK is pressed.
const int kEdit = 1008;

// Overwrite-question answers are matched on this text.
const wchar_t* const kOverwriteText = L"Overwrite file:";
// Password-question answers are matched on this text.
const wchar_t* const kPasswordText = L"This file is encrypted. Please enter password.";

// Each test gets its own driver of the real tool and its own temporary folder, both made fresh by
// the fixture.
class ArcProgram : public testing::Test {
protected:
    // An ASSERT here stops every test of the fixture before it starts the tool when the driver
    // could not be set up.
    void SetUp() override { ASSERT_TRUE(driver.ready()); }
    // Resolves a shared sample, e.g. Data("zip", "a.zip") gives TestDataDir()\zip\a.zip.
    std::wstring Data(const char* folder, const std::string& file) {
        return fyxtest::TestDataDir() + L"\\" + Wide(folder) + L"\\" + Wide(file);
    }
    // Runs one request with scripted answers; the unexpected dialogs are returned.
    std::vector<std::wstring> RunRequest(PluginParams p, const std::vector<Answer>& answers = {}) {
        // EXPECT rather than ASSERT, so a failed start or an unclean end is reported and the
        // caller still gets the dialogs to check.
        std::vector<std::wstring> unexpected;
        EXPECT_TRUE(driver.Start(p));
        EXPECT_TRUE(driver.Run(answers, &unexpected)) << "no clean end";
        return unexpected;
    }
    // A fresh empty folder of the test.
    std::wstring Fresh(const std::wstring& name) {
        // Made under the fixture's TempDir, so it goes away with the test.
        std::wstring path = dir.File(name);
        fyxtest::MakeFolder(path);
        return path;
    }
    ArcDriver driver;
    fyxtest::TempDir dir;
};

// Returns the CRC and writes the size through the pointer.
uint32_t Crc(const std::wstring& path, uint64_t* size) {
    uint32_t crc = 0;
    *size = ~0ull;
    // Size starts at all ones, so it can only match a manifest size if FileCrc writes one.
    unrartest::FileCrc(path, &crc, size);
    return crc;
}

// The written archives stay for the native checkers run after this test.
void KeepForCheckers(const std::wstring& archive) {
    // The keep folder comes from a build-time define in Unix form; CreateDirectoryW failing
    // because it already exists is harmless here.
    std::wstring keep = fyxtest::FromUnixPath(FYX_WRITTEN_DIR);
    CreateDirectoryW(keep.c_str(), NULL);
    // With no backslash, find_last_of gives npos and npos + 1 wraps to 0, so the whole string is
    // taken.
    std::wstring name = archive.substr(archive.find_last_of(L'\\') + 1);
    // FALSE lets a copy from an earlier run be replaced.
    CopyFileW(archive.c_str(), fyxtest::JoinPath(keep, name).c_str(), FALSE);
}

// Packs a chosen selection into a ZIP, builds the same tree as a RAR, then unpacks both through
// each mode the engine takes and compares the trees.
TEST_F(ArcProgram, PacksASelectionAndUnpacksItInEveryMode) {
    // Names outside ASCII but inside the ANSI code page, as the pack's 8-bit list carries them.
    const std::wstring cafe = L"caf\u00e9.txt", uber = L"\u00dcber", gruss = L"gr\u00fc\u00dfe.txt";
    // The source holds one file that is not listed, so its absence proves only the selection was
    // packed.
    std::wstring src = Fresh(L"src");
    fyxtest::MakeFolder(src + L"\\docs");
    fyxtest::MakeFolder(src + L"\\docs\\empty");
    fyxtest::MakeFolder(src + L"\\" + uber);
    fyxtest::WriteFileBytes(src + L"\\docs\\a.txt", "alpha");
    fyxtest::WriteFileBytes(src + L"\\" + uber + L"\\" + gruss, "hello");
    fyxtest::WriteFileBytes(src + L"\\" + cafe, "coffee");
    fyxtest::WriteFileBytes(src + L"\\left out.txt", "not listed");
    std::wstring arch = Fresh(L"arch");
    // The list marks docs and Über as folders and café.txt as a file; "left out.txt" is never
    // named.
    PluginParams pack = driver.Request(4, 0, src, L"written.zip", arch);
    driver.WriteList(&pack, {{true, L"docs"}, {true, uber}, {false, cafe}}, true);
    // An empty result means no dialog came that the script did not answer.
    EXPECT_TRUE(RunRequest(pack).empty());
    ASSERT_TRUE(fyxtest::FileExists(arch + L"\\written.zip"));
    KeepForCheckers(arch + L"\\written.zip");

    // The same tree as a RAR, for the partial modes of both engines.
    fyxtest::WriteFileBytes(arch + L"\\written.rar",
                            Build({{"docs", "", true}, {"docs/empty", "", true}, {"docs/a.txt", "alpha"},
                                   {"\xC3\x9C" "ber/gr\xC3\xBC\xC3\x9F" "e.txt", "hello"},
                                   {"caf\xC3\xA9.txt", "coffee"}}));
    // Tree entries are "path=content" for files and "path\" for folders, so the empty docs\empty
    // folder must survive packing too.
    const std::vector<std::wstring> whole = {L"caf\u00e9.txt=coffee", L"docs\\", L"docs\\a.txt=alpha", L"docs\\empty\\",
                                             uber + L"\\", uber + L"\\" + gruss + L"=hello"};
    // One unpack mode: the operation and kind sent to the tool, where the panel stands inside the
    // archive, the single entry or run list, and the expected tree.
    struct Case {
        uint32_t operation, kind;
        const wchar_t* panelFolder;  // inside the archive
        const wchar_t* entry;
        std::vector<ListItem> list;
        std::vector<std::wstring> tree;
    } cases[] = {
        {2, 8, L"", L"", {}, whole},
        {6, 8, L"docs", L"a.txt", {}, {L"docs\\a.txt=alpha"}},
        {6, 8, L"", L"caf\u00e9.txt", {}, {L"caf\u00e9.txt=coffee"}},
        {6, 9, L"", L"\u00dcber", {}, {uber + L"\\", uber + L"\\" + gruss + L"=hello"}},
        {3, 6, L"", L"", {{true, L"docs"}, {false, cafe}},
         {L"caf\u00e9.txt=coffee", L"docs\\", L"docs\\a.txt=alpha", L"docs\\empty\\"}},
        {3, 6, L"docs", L"", {{false, L"a.txt"}}, {L"a.txt=alpha"}},
    };
    // The ZIP written above and the RAR built from the same items go through the same cases.
    for (const wchar_t* archive : {L"written.zip", L"written.rar"}) {
        // The type is 1 for the RAR and 2 for the ZIP and is only sent when the operation is not
        // 2.
        uint32_t type = wcsstr(archive, L".rar") ? 1 : 2;
        for (const Case& c : cases) {
            // Both engines share the selection rules: each takes some of the modes, the folder both.
            size_t index = size_t(&c - cases);
            // Index is the case's position. ZIP (type 2) runs cases 0, 1, 3 and 4; RAR runs 2, 3
            // and 5. Case 3, the Über folder, is the one both take, and case 0 runs only for the
            // ZIP.
            bool taken = type == 2 ? index != 2 && index != 5 : index >= 2 && index != 4;
            if (!taken) continue;
            SCOPED_TRACE(testing::Message() << type << " op " << c.operation << " kind " << c.kind);
            // A TempDir per case keeps one mode's output from mixing with the next.
            fyxtest::TempDir outDir;
            std::wstring out = outDir.path();
            PluginParams p = driver.Request(c.operation, c.kind, arch, archive, out);
            // Operation 2 sends archive type 0 whatever the file is.
            p.archiveType = c.operation == 2 ? 0 : type;
            lstrcpynW(p.entryName, c.entry, 260);
            // The panel path is archive\name, plus \folder when the case stands inside one, e.g.
            // ...\written.zip\docs.
            std::wstring panel = arch + L"\\" + archive + (c.panelFolder[0] ? std::wstring(L"\\") + c.panelFolder : L"");
            lstrcpynW(p.panelPath, panel.c_str(), 260);
            // Only list cases write a list; the single-entry cases send the entry name alone.
            if (!c.list.empty()) driver.WriteList(&p, c.list);
            EXPECT_TRUE(RunRequest(p).empty());
            std::vector<std::wstring> tree = Tree(out);
            // A single file is unpacked without its folders.
            if (c.operation == 6 && c.kind == 8) {
                // A single entry lands directly in the target.
                std::wstring expected = c.tree[0].substr(c.tree[0].find_last_of(L'\\') + 1);
                EXPECT_EQ(std::vector<std::wstring>{expected}, tree);
            } else {
                EXPECT_EQ(c.tree, tree);
            }
        }
    }
}

// Ten archives of two kinds plus one plain text file go in one list; each archive must land in its
// own folder with the entries its manifest names.
TEST_F(ArcProgram, ListedArchivesIntoSeparateFoldersAgainstTheirManifests) {
    // Shared archives of both kinds and one file that is none, listed together.
    const char* zips[] = {"libzip__teststored.zip", "jszip__all.windows.zip", "libzip__zipcmp_zip_dir.zip",
                          "jszip__pile_of_poo.zip", "libarchive__zip_7075_utf8_paths.zip", "yauzl__zip64.zip"};
    const char* rars[] = {"libarchive__test_read_format_rar5_stored.rar", "libarchive__test_read_format_rar5_unicode.rar",
                          "libarchive__test_read_format_rar_compress_normal.rar", "rarfile__rar3-solid.rar"};
    // src holds the copies and list; out receives one folder per archive.
    std::wstring src = Fresh(L"src"), out = Fresh(L"out");
    std::vector<ListItem> list;
    for (const char* z : zips) {
        ASSERT_TRUE(CopyFileW(Data("zip", z).c_str(), (src + L"\\" + Wide(z)).c_str(), FALSE));
        list.push_back({false, Wide(z)});
    }
    // Listed between the ZIPs and the RARs, so the not-supported question comes in the middle of
    // the run.
    fyxtest::WriteFileBytes(src + L"\\notes.txt", "no archive");
    list.push_back({false, L"notes.txt"});
    for (const char* r : rars) {
        ASSERT_TRUE(CopyFileW(Data("rar", r).c_str(), (src + L"\\" + Wide(r)).c_str(), FALSE));
        list.push_back({false, Wide(r)});
    }
    // One request for the whole list, written into out.
    PluginParams p = driver.Request(3, 8, src, L"", out, 2);
    driver.WriteList(&p, list);
    ASSERT_TRUE(driver.Start(p));
    // A picture is taken of the first question before Run answers it.
    HWND question = driver.WaitDialog(60000);
    ASSERT_TRUE(question);
    driver.Shot(question, L"fyxarc_not_supported_question");
    std::vector<std::wstring> unexpected;
    // The first not-supported question is answered Retry, which brings the same question again;
    // the second gets the other button.
    EXPECT_TRUE(driver.Run({{L"This file is not supported archive!", kRetry},
                            {L"This file is not supported archive!", kSkip4B}},
                           &unexpected));
    EXPECT_TRUE(unexpected.empty()) << (unexpected.empty() ? L"" : unexpected[0]).c_str();

    // Each archive in the folder named after it, its entries as the manifests say.
    int checked = 0;
    // Only the manifest cases whose file is among the listed ZIPs are checked.
    for (const fyxziptest::ArchiveCase& c : fyxziptest::ArchiveCases()) {
        if (std::find_if(std::begin(zips), std::end(zips), [&](const char* z) { return !strcmp(z, c.file); }) ==
            std::end(zips))
            continue;
        // The folder is the file's name less its four-character ".zip".
        std::wstring folder = fyxtest::JoinPath(out, Wide(std::string(c.file, strlen(c.file) - 4)));
        for (const fyxziptest::ExpectedEntry& e : c.entries) {
            std::wstring name = Wide(e.name);
            // Manifest names use '/', the disk '\'.
            for (wchar_t& ch : name)
                if (ch == L'/') ch = L'\\';
            std::wstring full = fyxtest::JoinPath(folder, name);
            // A trailing separator marks a folder entry: only its attribute is checked and it does
            // not count.
            if (!name.empty() && name.back() == L'\\') {
                EXPECT_TRUE(GetFileAttributesW(full.c_str()) & FILE_ATTRIBUTE_DIRECTORY) << e.name;
                continue;
            }
            uint64_t size;
            uint32_t crc = Crc(full, &size);
            EXPECT_EQ(uint64_t(e.size), size) << e.name;
            // A zero CRC in the ZIP manifest means none is given, so only the size is compared.
            if (e.crc) {
                EXPECT_EQ(e.crc, crc) << e.name;
            }
            ++checked;
        }
    }
    // The RAR manifest is read from the shared data folder; only listed archives are checked.
    std::vector<unrartest::ManifestArchive> all = unrartest::LoadManifest(unrartest::RarDataDirUtf8() + "/MANIFEST.md");
    for (const unrartest::ManifestArchive& a : all) {
        if (std::find(std::begin(rars), std::end(rars), a.file) == std::end(rars)) continue;
        std::wstring folder = fyxtest::JoinPath(out, Wide(a.file.substr(0, a.file.size() - 4)));
        for (const unrartest::ManifestEntry& e : a.entries) {
            // Only file entries carry sizes and CRCs.
            if (e.kind != "file") continue;
            uint64_t size;
            uint32_t crc = Crc(fyxtest::JoinPath(folder, e.name), &size);
            EXPECT_EQ(e.unpacked, size) << e.name.c_str();
            if (e.hasCrc) {
                EXPECT_EQ(e.crc, crc) << e.name.c_str();
            }
            ++checked;
        }
    }
    // At least 15 files checked across both manifests, so an empty or unmatched manifest cannot
    // pass silently.
    EXPECT_GE(checked, 15);
    // Ten folders: six ZIPs and four RARs, none for notes.txt.
    EXPECT_EQ(10u, fyxtest::FolderNames(out).size());
}

// Each overwrite answer is pressed against a ZIP and a RAR of the same three files, and the disk
// shows which files were replaced.
TEST_F(ArcProgram, EachOverwriteAnswerOfBothEngines) {
    std::wstring src = Fresh(L"src");
    fyxtest::WriteFileBytes(src + L"\\a.txt", "new a");
    fyxtest::WriteFileBytes(src + L"\\b.txt", "new b");
    fyxtest::WriteFileBytes(src + L"\\c.txt", "new c");
    // The ZIP is written into src itself, beside the new files it packs.
    PluginParams pack = driver.Request(4, 0, src, L"o.zip", src);
    driver.WriteList(&pack, {{false, L"a.txt"}, {false, L"b.txt"}, {false, L"c.txt"}}, true);
    ASSERT_TRUE(RunRequest(pack).empty());
    // The RAR holds the same three new contents as the ZIP.
    fyxtest::WriteFileBytes(src + L"\\o.rar", Build({{"a.txt", "new a"}, {"b.txt", "new b"}, {"c.txt", "new c"}}));
    // A case lists the buttons pressed in order, one per question that comes, and the resulting
    // contents joined with '|'.
    struct Case {
        std::vector<int> buttons;
        const char* result;  // a, b and c after the run
    } cases[] = {
        {{kSkip, kOverwriteAll}, "old a|new b|new c"},
        {{kOverwrite, kSkipAll}, "new a|old b|old c"},
        {{kCancelOverwrite}, "old a|old b|old c"},  // RAR stops, ZIP skips every later file
    };
    // Only the first run across both archives takes the overwrite picture.
    bool shot = false;
    for (const wchar_t* archive : {L"o.zip", L"o.rar"}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << archive << " first button " << c.buttons[0]);
            fyxtest::TempDir out;
            for (const wchar_t* n : {L"a.txt", L"b.txt", L"c.txt"})
                fyxtest::WriteFileBytes(out.File(n), "old " + std::string(1, char(n[0])));
            std::vector<Answer> answers;
            // Every button answers the same overwrite text, in order.
            for (int b : c.buttons) answers.push_back({kOverwriteText, b});
            ASSERT_TRUE(driver.Start(driver.Request(2, 8, src, archive, out.path())));
            if (!shot) {
                HWND q = driver.WaitDialog();
                ASSERT_TRUE(q);
                driver.Shot(q, L"fyxarc_overwrite_question");
                shot = true;
            }
            std::vector<std::wstring> unexpected;
            EXPECT_TRUE(driver.Run(answers, &unexpected));
            EXPECT_TRUE(unexpected.empty()) << (unexpected.empty() ? L"" : unexpected[0]).c_str();
            // Joined in the same form as the case's result, e.g. "old a|new b|new c" after Skip
            // then Overwrite All.
            std::string result = fyxtest::FileBytes(out.File(L"a.txt")) + "|" + fyxtest::FileBytes(out.File(L"b.txt")) +
                                 "|" + fyxtest::FileBytes(out.File(L"c.txt"));
            EXPECT_EQ(c.result, result);
        }
    }
}

// Password answers of each kind against encrypted RAR and ZIP samples; the unpacked file names
// show what each answer let through.
TEST_F(ArcProgram, PasswordsRightWrongAllAndSkip) {
    // b.txt needs "password", d.txt "password2"; a.txt and c.txt are plain.
    const char* rar = "libarchive__test_read_format_rar5_encrypted.rar";
    // The error box is matched by the archive name it shows.
    const wchar_t* box = L"libarchive__test_read_format_rar5_encrypted.rar";  // an error box names the archive
    // A case names a data folder and file, the scripted answers (with the text typed into the
    // password edit), and the names expected in the target.
    struct Case {
        const char* folder;
        const char* file;
        std::vector<Answer> answers;
        std::vector<std::wstring> names;
    } cases[] = {
        // Skip, then the right password for the next file.
        {"rar", rar, {{kPasswordText, kSkip}, {kPasswordText, kPasswordOk, L"password2"}},
         {L"a.txt", L"c.txt", L"d.txt"}},
        {"rar", rar, {{kPasswordText, kPasswordOk, L"wrong"}, {box, IDOK, nullptr, L"fyxarc_error_box"}}, {L"a.txt"}},
        // The same password for all: d.txt fails with it, unasked.
        {"rar", rar, {{kPasswordText, kPasswordAll, L"password"}, {box, IDOK}}, {L"a.txt", L"b.txt", L"c.txt"}},
        // Encrypted headers of both generations ask at the open.
        {"rar", "libarchive__test_read_format_rar_encryption_header.rar", {{kPasswordText, kPasswordOk, L"12345678"}},
         {}},
        {"rar", "libarchive__test_read_format_rar5_encrypted_filenames.rar",
         {{kPasswordText, kPasswordOk, L"password"}}, {}},
        // A wrong password is asked again.
        {"zip", "libzip__encrypt-1234.zip",
         {{kPasswordText, kPasswordOk, L"wrong"}, {kPasswordText, kPasswordOk, L"1234"}}, {L"sample.txt"}},
        {"zip", "libzip__encrypt-1234.zip", {{kPasswordText, kSkip}}, {}},
    };
    bool shot = false;
    // Each case unpacks the sample directly from the shared data folder into a fresh TempDir.
    for (const Case& c : cases) {
        // The trace names the file, the first button and any password typed.
        SCOPED_TRACE(testing::Message() << c.file << " " << c.answers[0].button << " "
                                        << (c.answers[0].edit ? c.answers[0].edit : L""));
        fyxtest::TempDir out;
        std::wstring path = Data(c.folder, c.file);
        size_t slash = path.find_last_of(L'\\');
        // The request needs the archive's folder and bare name, split at the last backslash.
        ASSERT_TRUE(driver.Start(driver.Request(2, 8, path.substr(0, slash), Wide(c.file), out.path())));
        if (!shot) {
            HWND q = driver.WaitDialog();
            ASSERT_TRUE(q);
            driver.Shot(q, L"fyxarc_password_question");
        }
        std::vector<std::wstring> unexpected;
        EXPECT_TRUE(driver.Run(c.answers, &unexpected));
        EXPECT_TRUE(unexpected.empty()) << (unexpected.empty() ? L"" : unexpected[0]).c_str();
        std::vector<std::wstring> names = fyxtest::FolderNames(out.path());
        // For the encrypted-header samples only some output is required.
        if (strstr(c.file, "_encryption_header") || strstr(c.file, "encrypted_filenames")) {
            EXPECT_FALSE(names.empty());
        } else {
            EXPECT_EQ(c.names, names);
        }
        // Set after the first case, so only that run is pictured.
        shot = true;
    }
}

// A four-part RAR whose parts 3 and 4 sit in a subfolder: the tool must ask for the next volume,
// and the test either points it at part 3 or cancels.
TEST_F(ArcProgram, MovedVolumeChosenOrCancelled) {
    // Each part is base plus a digit, e.g. "...part0001.rar".
    const std::string base = "libarchive__test_read_format_rar_multivolume.part000";
    std::wstring vols = Fresh(L"volumes");
    fyxtest::MakeFolder(vols + L"\\moved");
    for (int i = 1; i <= 4; ++i) {
        std::wstring name = Wide(base + char('0' + i) + ".rar");
        // Parts 1 and 2 stay beside each other; 3 and 4 go into moved.
        std::wstring to = i >= 3 ? vols + L"\\moved\\" + name : vols + L"\\" + name;
        ASSERT_TRUE(CopyFileW(Data("rar", base + char('0' + i) + ".rar").c_str(), to.c_str(), FALSE));
    }
    std::wstring first = Wide(base + "1.rar"), third = vols + L"\\moved\\" + Wide(base + "3.rar");
    std::wstring chosen = Fresh(L"chosen"), refused = Fresh(L"refused");
    // The first run writes to chosen, the second to refused, so the two trees can be compared.
    ASSERT_TRUE(driver.Start(driver.Request(2, 8, vols, first, chosen)));
    HWND q = driver.WaitDialog();
    ASSERT_TRUE(q);
    EXPECT_NE(std::wstring::npos, DialogTexts(q).find(L"Select archive volume"));
    // The full path of part 3 is typed before the picture, so the picture shows the filled
    // question.
    driver.SetEdit(q, kEdit, third);
    driver.Shot(q, L"fyxarc_volume_question");
    std::vector<std::wstring> unexpected;
    EXPECT_TRUE(driver.Run({{L"Select archive volume", IDOK}}, &unexpected));
    EXPECT_TRUE(unexpected.empty()) << (unexpected.empty() ? L"" : unexpected[0]).c_str();

    // Cancelled: no error box at all.
    unexpected = RunRequest(driver.Request(2, 8, vols, first, refused), {{L"Select archive volume", IDCANCEL}});
    EXPECT_TRUE(unexpected.empty()) << (unexpected.empty() ? L"" : unexpected[0]).c_str();
    // The chosen run read every volume, so it must have more than the refused run.
    std::vector<std::wstring> all = Tree(chosen), part = Tree(refused);
    EXPECT_GT(all.size(), part.size());
    for (const std::wstring& e : part) {
        // What a refused run kept is whole: the same as in the chosen run.
        if (e.back() != L'\\') {
            EXPECT_NE(all.end(), std::find(all.begin(), all.end(), e)) << e.c_str();
        }
    }
}

// Random bytes: neither engine can make them small, so the work takes a while.
std::string Noise(size_t size, uint32_t seed) {
    // The same size and seed always give the same bytes, so a test can rebuild the content to
    // compare with what was unpacked.
    std::string s(size, '\0');
    for (size_t i = 0; i < size; ++i) {
        // A linear congruential step; the top byte of the state is taken because the low bits of
        // such a generator repeat quickly.
        seed = seed * 1664525u + 1013904223u;
        s[i] = char(seed >> 24);
    }
    return s;
}

// Adds a helper that opens the tool's Cancel question while work is in progress, for runs whose
// files are large enough to still be busy.
class ArcCancel : public ArcProgram {
protected:
    // Starts the request, presses the window's Cancel as soon as it shows and
    // answers the question; false when the question never came.
    // Without a picture the click comes before the worker's first callback,
    // where it then waits; with one, once the title shows progress.
    bool StartAndCancel(const PluginParams& p, bool yes, const wchar_t* shot, bool escape = false) {
        // false on any failed step, so the caller's ASSERT names the step only by the result.
        if (!driver.Start(p)) return false;
        HWND window = driver.ToolWindow();
        if (!window) return false;
        // The window is found while it is still being made: wait for its button.
        for (int i = 0; i < 1000 && !(GetDlgItem(window, 1) && IsWindowVisible(window)); ++i) driver.Pump(2);
        // Only with a picture: up to 2000 pumps of 5 until the title shows a percentage other than
        // 0%.
        for (int i = 0; shot && i < 2000; ++i) {
            std::wstring title = fyxtest::WindowText(window);
            // E.g. "12%" ends the wait; "0%" or a title with no '%' keeps waiting.
            if (title.find(L'%') != std::wstring::npos && title.compare(0, 2, L"0%") != 0) break;
            driver.Pump(5);
        }
        // The Cancel button, or Esc through the tool's accelerator table.
        if (escape)
            PostMessageW(window, WM_KEYDOWN, VK_ESCAPE, 1);
        else
            PostMessageW(GetDlgItem(window, 1), BM_CLICK, 0, 0);
        HWND box = driver.WaitDialog();
        // Any other dialog, or none, counts as failure; the caller's ASSERT then stops the test.
        if (!box || DialogTexts(box).find(L"Cancel operation?") == std::wstring::npos) return false;
        if (shot) {
            // Below the window, so that both show: the window held at the question.
            RECT w, b;
            GetWindowRect(window, &w);
            GetWindowRect(box, &b);
            // Moved to sit 10 pixels below the window's bottom, left edges aligned, size kept and
            // not activated.
            SetWindowPos(box, NULL, w.left, w.bottom + 10, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            // Lets both windows repaint before the screen is captured.
            driver.Pump(300);
            // Covers the window and the moved box with a 5-pixel margin; the box's width is
            // measured from the window's left, where it was placed.
            RECT both = {std::min(w.left, b.left) - 5, w.top - 5, std::max(w.right, w.left + (b.right - b.left)) + 5,
                         w.bottom + 10 + (b.bottom - b.top) + 5};
            std::wstring bmp = driver.Shot(both, shot);
            // Held at the question, the window shows the progress made: the
            // total bar's left end is filled.
            RECT client;
            GetClientRect(window, &client);
            // x is 3 pixels into a 540-wide area centred in the client, e.g. a 600-wide client
            // gives 33; y is 100.
            POINT filled = {(client.right - 540) / 2 + 3, 100};
            ClientToScreen(window, &filled);
            // The pixel is read from the saved picture after converting client coordinates to
            // screen and then relative to the captured rectangle.
            EXPECT_EQ(0x00C800, fyxtest::BmpPixel(bmp, filled.x - both.left, filled.y - both.top));
        }
        // The answer is pressed last, so the picture shows the held state.
        driver.Press(box, yes ? IDYES : IDNO);
        return true;
    }
};

// Four 16 MiB random files in a RAR, cancelled once with No and once with Yes; every file on disk
// must match its source.
TEST_F(ArcCancel, RarUnpackNoGoesOnYesStopsWithWholeFiles) {
    std::wstring src = Fresh(L"src");
    std::vector<Item> items;
    // Seeds 7 to 10 give each part different bytes.
    for (int i = 0; i < 4; ++i) items.push_back({"part" + std::to_string(i) + ".bin", Noise(16 << 20, 7 + i)});
    fyxtest::WriteFileBytes(src + L"\\big.rar", Build(items));
    for (bool yes : {false, true}) {
        SCOPED_TRACE(yes ? "yes" : "no");
        // Separate folders per answer keep the two runs apart.
        std::wstring out = Fresh(yes ? L"yes" : L"no");
        PluginParams p = driver.Request(2, 8, src, L"big.rar", out);
        // 4 << 24 is 64 MiB, the four 16 MiB parts together.
        p.totalSize = 4ull << 24;
        // The No run takes the picture and cancels with Esc; the Yes run clicks the button with no
        // picture.
        ASSERT_TRUE(StartAndCancel(p, yes, yes ? nullptr : L"fyxarc_window_held_at_cancel", !yes));
        std::vector<std::wstring> unexpected;
        EXPECT_TRUE(driver.Run({}, &unexpected));
        EXPECT_TRUE(unexpected.empty()) << (unexpected.empty() ? L"" : unexpected[0]).c_str();
        std::vector<std::wstring> names = fyxtest::FolderNames(out);
        // No lets all four files finish; Yes must stop before the fourth.
        EXPECT_EQ(yes ? names.size() < 4 : names.size() == 4, true) << names.size();
        for (size_t i = 0; i < items.size(); ++i) {
            std::wstring file = out + L"\\" + Wide(items[i].name);
            // A file present after a cancel must be complete, never cut short.
            if (fyxtest::FileExists(file)) {
                EXPECT_TRUE(fyxtest::FileBytes(file) == items[i].content) << i;
            }
        }
    }
}

// A ZIP of two 4 MiB random files is unpacked over an existing one.bin and then updated, each
// cancelled; No or Yes must leave only whole files and an unchanged archive.
TEST_F(ArcCancel, ZipUnpackAndPackKeepTheOverwrittenFileAndTheArchive) {
    std::wstring src = Fresh(L"src"), arch = Fresh(L"arch");
    fyxtest::WriteFileBytes(src + L"\\one.bin", Noise(4 << 20, 1));
    fyxtest::WriteFileBytes(src + L"\\two.bin", Noise(4 << 20, 2));
    PluginParams pack = driver.Request(4, 0, src, L"c.zip", arch);
    driver.WriteList(&pack, {{false, L"one.bin"}, {false, L"two.bin"}}, true);
    ASSERT_TRUE(RunRequest(pack).empty());
    std::string archive = fyxtest::FileBytes(arch + L"\\c.zip");
    // The random data cannot shrink, so the archive holds at least the 8 MiB of content.
    ASSERT_GT(archive.size(), 8u << 20);

    // Unpack over an existing one.bin, answered No, then Yes.
    for (bool yes : {false, true}) {
        SCOPED_TRACE(yes ? "yes" : "no");
        fyxtest::TempDir out;
        // An existing one.bin, so the run has an older file to write over.
        fyxtest::WriteFileBytes(out.File(L"one.bin"), "keep me");
        PluginParams p = driver.Request(2, 8, arch, L"c.zip", out.path(), 1);
        // 8 << 20 is the two 4 MiB files.
        p.totalSize = 8 << 20;
        ASSERT_TRUE(StartAndCancel(p, yes, nullptr));
        std::vector<std::wstring> unexpected;
        EXPECT_TRUE(driver.Run({}, &unexpected));
        EXPECT_TRUE(unexpected.empty()) << (unexpected.empty() ? L"" : unexpected[0]).c_str();
        // Each file is whole or absent: the old one.bin, or the new one; nothing partial beside.
        std::string one = fyxtest::FileBytes(out.File(L"one.bin"));
        bool oneNew = one == Noise(4 << 20, 1);
        EXPECT_TRUE(one == "keep me" || oneNew);
        bool twoThere = fyxtest::FileExists(out.File(L"two.bin"));
        if (twoThere) {
            EXPECT_TRUE(fyxtest::FileBytes(out.File(L"two.bin")) == Noise(4 << 20, 2));
        }
        // Nothing besides one.bin and possibly two.bin may be left, such as a temporary file.
        EXPECT_EQ(twoThere ? 2u : 1u, fyxtest::FolderNames(out.path()).size());
        // No must let both files finish; Yes must not.
        EXPECT_EQ(!yes, oneNew && twoThere);
        if (yes) {
            EXPECT_EQ("keep me", one);  // stopped before it was written over
        }
    }

    // Update the archive with a changed file, cancelled with Yes: the archive stays as it was.
    fyxtest::WriteFileBytes(src + L"\\two.bin", Noise(4 << 20, 3));
    PluginParams update = driver.Request(4, 0, src, L"c.zip", arch);
    driver.WriteList(&update, {{false, L"one.bin"}, {false, L"two.bin"}}, true);
    ASSERT_TRUE(StartAndCancel(update, true, nullptr));
    std::vector<std::wstring> unexpected;
    EXPECT_TRUE(driver.Run({}, &unexpected));
    EXPECT_TRUE(unexpected.empty()) << (unexpected.empty() ? L"" : unexpected[0]).c_str();
    // Byte for byte the archive read before this update.
    EXPECT_TRUE(archive == fyxtest::FileBytes(arch + L"\\c.zip"));
    // No temporary file is left beside the archive.
    EXPECT_EQ((std::vector<std::wstring>{L"c.zip"}), fyxtest::FolderNames(arch));
}

// Without its two ZIP libraries, an unpack must show an error naming UNZIP32.DLL, and a pack must
// report in its title and wait for Cancel.
TEST_F(ArcProgram, MissingZipLibrariesAreShown) {
    // Deleted from the tool's own folder, so a later copy of the tool would need them back.
    DeleteFileW(driver.folder().File(L"UNZIP32.DLL").c_str());
    DeleteFileW(driver.folder().File(L"Zip32.dll").c_str());
    // The libraries of the build are on the search path too: the tool gets a bare one.
    wchar_t saved[32768];
    // PATH is saved so it can be put back; n is 0 when PATH is not set.
    DWORD n = GetEnvironmentVariableW(L"PATH", saved, 32768);
    SetEnvironmentVariableW(L"PATH", L"C:\\windows\\system32;C:\\windows");
    std::wstring src = Fresh(L"src"), out = Fresh(L"out");
    // 22 bytes: the ZIP end-of-central-directory record of an archive with no entries.
    fyxtest::WriteFileBytes(src + L"\\a.zip", "PK\5\6" + std::string(18, '\0'));
    fyxtest::WriteFileBytes(src + L"\\a.txt", "a");
    ASSERT_TRUE(driver.Start(driver.Request(2, 8, src, L"a.zip", out)));
    HWND box = driver.WaitDialog();
    ASSERT_TRUE(box);
    std::wstring texts = DialogTexts(box);
    EXPECT_NE(std::wstring::npos, texts.find(L"Error with unpacking!")) << texts.c_str();
    EXPECT_NE(std::wstring::npos, texts.find(L"UNZIP32.DLL")) << texts.c_str();
    driver.Shot(box, L"fyxarc_unzip_library_missing");
    std::vector<std::wstring> unexpected;
    EXPECT_TRUE(driver.Run({{L"UNZIP32.DLL", IDOK}}, &unexpected));
    EXPECT_TRUE(unexpected.empty());

    // The pack cannot start: its title says why and the window waits for Cancel.
    PluginParams pack = driver.Request(4, 0, src, L"p.zip", out);
    driver.WriteList(&pack, {{false, L"a.txt"}}, true);
    ASSERT_TRUE(driver.Start(pack));
    HWND window = driver.ToolWindow();
    ASSERT_TRUE(window);
    std::wstring title;
    // Up to 200 pumps of 25 for the title to change.
    for (int i = 0; i < 200 && title != L"Could not load dll."; ++i) {
        driver.Pump(25);
        title = fyxtest::WindowText(window);
    }
    EXPECT_EQ(L"Could not load dll.", title);
    driver.Shot(window, L"fyxarc_pack_library_missing");
    // Button 1 is the window's Cancel; the tool must still ask before it ends.
    PostMessageW(GetDlgItem(window, 1), BM_CLICK, 0, 0);
    EXPECT_TRUE(driver.Run({{L"Cancel operation?", IDYES}}, &unexpected));
    EXPECT_TRUE(unexpected.empty());
    // Neither run may leave anything in out.
    EXPECT_TRUE(fyxtest::FolderNames(out).empty());
    // Restores the saved value, or removes PATH if it was not set before.
    SetEnvironmentVariableW(L"PATH", n ? saved : nullptr);
}

// RAR and ZIP entries that climb out, name a drive or a device, together with run files and panel
// paths that climb, must write nothing outside inner\target.
TEST_F(ArcProgram, HostileNamesWriteNothingOutsideTheTarget) {
    // The process id keeps this drive path unique to the run.
    std::wstring drivePath = L"C:\\fyxarc-hostile-" + std::to_wstring(GetCurrentProcessId());
    // Copied one character to one byte, which keeps the ASCII path intact.
    std::string driveName(drivePath.begin(), drivePath.end());
    std::wstring src = Fresh(L"src");
    fyxtest::WriteFileBytes(src + L"\\h.rar", Build({{"../../x", "1"}, {"docs/../../x", "2"}, {driveName, "3"},
                                                    {"x:s", "4"}, {"CON", "5"}, {"ok.txt", "ok"}}));
    // The RAR built above and three shared ZIP samples of the same kind.
    std::vector<ListItem> archives = {{false, L"h.rar"}};
    for (const char* z : {"yauzl__absolute-path-C.zip", "yauzl__invalid-relative-path.zip",
                          "zt-zip__zip-malicious-traversal-backslashes.zip"}) {
        ASSERT_TRUE(CopyFileW(Data("zip", z).c_str(), (src + L"\\" + Wide(z)).c_str(), FALSE));
        archives.push_back({false, Wide(z)});
    }
    // Every mode as extract-and-execute, with a run file, a panel path and
    // entry names that climb out; the first run unpacks all four archives whole.
    struct Mode {
        uint32_t operation, kind;
        const wchar_t* entry;
        std::vector<ListItem> list;
    } modes[] = {
        {3, 8, L"", archives},
        {6, 8, L"..\\..\\x", {}},
        {6, 9, L"..", {}},
        {3, 6, L"", {{false, L"..\\..\\x"}, {true, L".."}, {false, L"C:\\x"}}},
    };
    for (const Mode& m : modes) {
        SCOPED_TRACE(testing::Message() << "op " << m.operation << " kind " << m.kind);
        fyxtest::TempDir work;
        // Nested two deep, so "..\.." from the target lands still inside work, where it can be
        // seen.
        std::wstring target = work.File(L"inner\\target");
        fyxtest::MakeFolder(work.File(L"inner"));
        fyxtest::MakeFolder(target);
        // The archive name sent is h.rar in each mode; the first mode lists all four archives.
        PluginParams p = driver.Request(m.operation, m.kind, src, L"h.rar", target, 0x21);
        // The list mode over whole archives sends type 0; the others say RAR.
        p.archiveType = m.operation == 3 && m.kind == 8 ? 0 : 1;
        lstrcpynW(p.entryName, m.entry, 260);
        // The panel claims a folder above the archive.
        lstrcpynW(p.panelPath, (src + L"\\h.rar\\..\\..").c_str(), 260);
        lstrcpynW(p.runDirectory, target.c_str(), 260);
        lstrcpynW(p.runFile, L"..\\..\\x", 260);
        driver.WriteList(&p, m.list);
        std::vector<std::wstring> unexpected = RunRequest(p);
        for (const std::wstring& u : unexpected)
            EXPECT_EQ(std::wstring::npos, u.find(L"Error with opening")) << u.c_str();
        // inner must hold only target, and work only inner.
        EXPECT_EQ(std::vector<std::wstring>{L"target"}, fyxtest::FolderNames(work.File(L"inner")));
        EXPECT_EQ(std::vector<std::wstring>{L"inner"}, fyxtest::FolderNames(work.path()));
        // Nothing written at the drive path or C:\x.
        EXPECT_FALSE(fyxtest::FileExists(drivePath));
        EXPECT_FALSE(fyxtest::FileExists(L"C:\\x"));
        if (m.kind == 8 && m.operation == 3) {
            // The plain entry must still be unpacked, proving the run did not stop at the first
            // hostile name.
            EXPECT_TRUE(fyxtest::FileExists(target + L"\\ok.txt"));
        }
    }
    // src holds only the four archives.
    EXPECT_EQ(4u, fyxtest::FolderNames(src).size());
}

// A batch file is unpacked and run; when its extraction fails because an older copy is held open,
// the older copy must not be run.
TEST_F(ArcProgram, ExtractAndExecuteRunsOnlyWhatItExtracted) {
    std::wstring src = Fresh(L"src");
    // Run, the batch writes ran.txt, so its running can be seen on disk.
    fyxtest::WriteFileBytes(src + L"\\r.rar", Build({{"tools/run.bat", "@echo ran> ran.txt\r\n"}}));
    struct Case {
        uint32_t operation;
        bool stale;  // a copy in the target, held open: the extraction fails
        bool ran;
    } cases[] = {
        {6, false, true},
        {2, false, true},
        {6, true, false},
    };
    for (const Case& c : cases) {
        fyxtest::TempDir work;
        std::wstring target = work.path();
        // The older batch writes the same ran.txt, so running it would also show.
        if (c.stale) {
            fyxtest::WriteFileBytes(work.File(L"run.bat"), "@echo stale> ran.txt\r\n");
        }
        // Readable by anyone, writable by no one while the run lasts.
        HANDLE held = c.stale ? CreateFileW(work.File(L"run.bat").c_str(), GENERIC_READ, FILE_SHARE_READ, NULL,
                                            OPEN_EXISTING, 0, NULL)
                              : INVALID_HANDLE_VALUE;
        // The run file and entry name are the bare run.bat, and the panel stands in tools inside
        // the archive.
        PluginParams p = driver.Request(c.operation, 8, src, L"r.rar", target, 0x21);
        // Operation 6 sends RAR as the type; the other sends 0.
        p.archiveType = c.operation == 6 ? 1 : 0;
        lstrcpynW(p.entryName, L"run.bat", 260);
        lstrcpynW(p.panelPath, (src + L"\\r.rar\\tools").c_str(), 260);
        lstrcpynW(p.runDirectory, target.c_str(), 260);
        lstrcpynW(p.runFile, L"run.bat", 260);
        std::vector<Answer> answers;
        // The held file makes writing fail; this error box is expected and answered OK.
        if (c.stale) answers.push_back({L"File create error!", IDOK});
        std::vector<std::wstring> unexpected = RunRequest(p, answers);
        EXPECT_TRUE(unexpected.empty()) << (unexpected.empty() ? L"" : unexpected[0]).c_str();
        // Operation 6 writes the entry straight into the target; the other keeps its tools folder.
        std::wstring folder = c.operation == 6 ? target : target + L"\\tools";
        bool ran = false;
        // Up to 40 pumps of 50 for the batch to start and write ran.txt.
        for (int i = 0; i < 40 && !ran; ++i) {
            driver.Pump(50);
            ran = fyxtest::FileExists(folder + L"\\ran.txt");
        }
        EXPECT_EQ(c.ran, ran) << c.operation;
        // Closed only after the check, so the file stays held for the whole run.
        if (held != INVALID_HANDLE_VALUE) CloseHandle(held);
    }
}

}  // namespace
