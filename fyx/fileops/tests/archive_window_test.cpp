// Pack, unpack and extract-and-execute through the real main window made in
// this process, with the real fyxarc.exe, ask.dll and archive libraries in a
// program folder: the dialogs as the main program fills them (answered and
// pictured from a second thread), the disk compared afterwards, both panels
// read again once the tool has reported its end.
#include <gtest/gtest.h>

#include <shlobj.h>
#include <zlib.h>

#include <functional>
#include <map>
#include <thread>

#include "app.h"
#include "input.h"
#include "manifest.h"
#include "panel_select.h"
#include "testkit.h"
#include "win32_files.h"
#include "window_under_test.h"
#include "zip_writer.h"

using namespace fyxtest;

namespace {

const DWORD kWait = 30000;
// Dialog control ids that the steps read or fill. EDIT_TARGET and TEXT_ENTRY share a value and are
// used on different dialogs: the pack dialog and the extract-and-execute dialog.
enum { EDIT_FIRST = 1008, EDIT_TARGET = 1011, BUTTON_EXTRACT_ALL = 1014, TEXT_ARCHIVE = 1010, TEXT_ENTRY = 1011 };

// Answers the dialogs this process opens, one step per dialog, in order.
class DialogSteps {
public:
    using Step = std::function<void(HWND)>;
    explicit DialogSteps(std::vector<Step> steps) : steps_(std::move(steps)) {
        thread_ = std::thread([this] { Run(); });
    }
    // Setting stop_ ends whichever wait Run is in, so join returns even if a dialog never appeared
    // or is still showing.
    ~DialogSteps() {
        stop_ = true;
        thread_.join();
    }
    int answered() const { return answered_; }

private:
    // EnumWindows callback. It picks the first visible top-level window of this process whose
    // class is the standard dialog class "#32770". Returning FALSE stops the enumeration at that
    // match.
    static BOOL CALLBACK Find(HWND w, LPARAM out) {
        DWORD pid = 0;
        GetWindowThreadProcessId(w, &pid);
        wchar_t cls[16];
        if (pid == GetCurrentProcessId() && IsWindowVisible(w) && GetClassNameW(w, cls, 16) &&
            !lstrcmpW(cls, L"#32770")) {
            *(HWND*)out = w;
            return FALSE;
        }
        return TRUE;
    }
    // For each step it polls every 30 ms for a dialog. The dialog found must not be the previously
    // answered one, unless that one has already been destroyed. This stops a step from being
    // applied twice to a dialog that is still closing.
    void Run() {
        HWND last = NULL;
        for (const Step& step : steps_) {
            HWND dialog = NULL;
            DWORD start = GetTickCount();
            while (!stop_ && GetTickCount() - start < kWait) {
                HWND found = NULL;
                EnumWindows(Find, (LPARAM)&found);
                if (found && (found != last || !IsWindow(last))) {
                    dialog = found;
                    break;
                }
                Sleep(30);
            }
            if (!dialog) return;
            Sleep(300);  // drawn before it is read and pictured
            step(dialog);
            ++answered_;
            last = dialog;
            while (!stop_ && IsWindow(dialog) && IsWindowVisible(dialog)) Sleep(30);
        }
    }
    std::vector<Step> steps_;
    std::thread thread_;
    volatile bool stop_ = false;
    volatile int answered_ = 0;
};

// Posted rather than sent. The helper thread does not block on the dialog's thread, and the click
// is handled by the modal loop running on the test thread.
void Click(HWND dialog, int id) { PostMessageW(GetDlgItem(dialog, id), BM_CLICK, 0, 0); }

// A picture of a dialog for a person to look at.
void Picture(HWND window, const wchar_t* name) {
    // The folder is created if it is missing. If it already exists, the failure of
    // CreateDirectoryW is ignored.
    std::wstring dir = FromUnixPath(FYX_SHOT_DIR);
    CreateDirectoryW(dir.c_str(), NULL);
    EXPECT_TRUE(CaptureWindow(window, JoinPath(dir, std::wstring(name) + L".bmp")));
}

// Dispatches this thread's messages between checks. The main window's work, such as panel rereads
// after the tool reports its end, happens only while messages are pumped. done is tested once more
// at the timeout, so a state reached at the last moment still counts. With a predicate that is
// always false, it simply pumps for ms milliseconds.
bool PumpUntil(const std::function<bool()>& done, DWORD ms = kWait) {
    DWORD start = GetTickCount();
    while (GetTickCount() - start < ms) {
        MSG msg;
        while (PeekMessageW(&msg, NULL, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        if (done()) return true;
        Sleep(20);
    }
    return done();
}

// Looks only at the first `total` entries of the panel's view, so it reflects what the panel last
// read, not the disk.
bool Lists(int side, const wchar_t* name) {
    const Panel* p = g_app.panels[side];
    for (int i = 0; i < p->total; i++)
        if (wcscmp(p->view[i]->name, name) == 0) return true;
    return false;
}

bool IsFolder(const std::wstring& path) {
    DWORD a = GetFileAttributesW(path.c_str());
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

// Relative path -> bytes ("/" for a folder), '\' between parts.
void Tree(const std::wstring& dir, const std::wstring& prefix, std::map<std::wstring, std::string>* out) {
    for (const std::wstring& name : FolderNames(dir)) {
        std::wstring path = JoinPath(dir, name), rel = prefix + name;
        if (IsFolder(path)) {
            (*out)[rel] = "/";
            Tree(path, rel + L"\\", out);
        } else {
            (*out)[rel] = FileBytes(path);
        }
    }
}

// Used only for test messages. Every character at or above 128 becomes '?'.
std::string Narrow(const std::wstring& w) {
    std::string s;
    for (wchar_t c : w) s += c < 128 ? (char)c : '?';
    return s;
}

// What differs from a shared RAR archive's manifest in `dir` (every file and
// folder of it); empty when nothing does.
std::string RarManifestDifferences(const std::string& file, const std::wstring& dir) {
    // If FYX_TESTDATA_DIR is unset, the manifest is looked up at "/rar/MANIFEST.md".
    std::string root = getenv("FYX_TESTDATA_DIR") ? getenv("FYX_TESTDATA_DIR") : "";
    std::vector<unrartest::ManifestArchive> all = unrartest::LoadManifest(root + "/rar/MANIFEST.md");
    const unrartest::ManifestArchive* archive = nullptr;
    // With several matching archives, the last one in the manifest wins.
    for (const auto& a : all)
        if (a.file == file) archive = &a;
    // A non-empty result here makes a PumpUntil on the emptiness of this result time out instead
    // of passing vacuously.
    if (!archive || archive->entries.empty()) return "no manifest entries for " + file;
    std::string out;
    for (const unrartest::ManifestEntry& e : archive->entries) {
        std::wstring path = JoinPath(dir, e.name);
        // Entries of kind "dir" are checked only for existence, entries of kind "file" by size and
        // zlib CRC-32, and any other kind is ignored.
        if (e.kind == "dir" && !IsFolder(path)) out += "missing folder " + Narrow(e.name) + "; ";
        if (e.kind != "file") continue;
        std::string bytes = FileBytes(path);
        if (bytes.size() != e.unpacked || crc32(0, (const Bytef*)bytes.data(), (uInt)bytes.size()) != e.crc)
            out += "wrong " + Narrow(e.name) + "; ";
    }
    return out;
}

// The same for the shared ZIP archive's two members as its manifest states them.
std::string ZipManifestDifferences(const std::wstring& dir) {
    std::string out;
    // Fixed contents for the two members. The CRC for smile.gif is compared as given.
    if (FileBytes(JoinPath(dir, L"Hello.txt")) != "Hello World\n") out += "wrong Hello.txt; ";
    std::string smile = FileBytes(JoinPath(dir, L"images\\smile.gif"));
    if (smile.size() != 41 || crc32(0, (const Bytef*)smile.data(), (uInt)smile.size()) != 0x8aeb3f3cu)
        out += "wrong images/smile.gif; ";
    return out;
}

const wchar_t* const kZip = L"jszip__all.windows.zip";
const wchar_t* const kRar = L"libarchive__test_read_format_rar_windows.rar";

class ArchiveWindow : public ::testing::Test {
protected:
    ProgramFolder folder;
    TempDir left, right;
    std::wstring src;
    HWND window = NULL;

    // src is a folder named "data" inside the left temporary folder. Its name becomes the archive
    // name that the pack dialog offers, "data.zip".
    void SetUp() override {
        ASSERT_GT(folder.CopyProducts(), 0);
        ASSERT_TRUE(FileExists(folder.File(L"fyxarc.exe")));
        src = left.File(L"data");
        MakeFolder(src);
    }
    // The left panel starts on src and the right panel on the right temporary folder. edit may
    // change settings before the window reads them. The left side must be active because the
    // commands act on the active panel.
    void Open(void (*edit)(ConfigRecord*) = nullptr) {
        ConfigRecord settings = TestSettings(src, right.path());
        if (edit) edit(&settings);
        window = CreateMainWindowFrom(folder.path(), settings);
        ASSERT_TRUE(window != NULL);
        MoveWindow(window, 0, 0, 900, 560, FALSE);
        ShowWindow(window, SW_SHOWNORMAL);
        UpdateWindow(window);
        ASSERT_EQ(0, ActiveSide());
    }
    // Pumps briefly so pending work can finish, then shuts down, then discards whatever messages
    // the destruction left behind.
    void TearDown() override {
        if (!window) return;
        PumpUntil([] { return false; }, 300);
        ShutDown(window);
        DestroyWindow(window);
        MSG msg;
        while (PeekMessageW(&msg, NULL, 0, 0, PM_REMOVE)) {
        }
    }
    // Sets the cursor index directly, without messages. A missing name is recorded as a failure
    // and the cursor stays where it was.
    void CursorOn(int side, const wchar_t* name) {
        Panel* p = g_app.panels[side];
        for (int i = 0; i < p->total; i++)
            if (wcscmp(p->view[i]->name, name) == 0) {
                p->cursor = i;
                return;
            }
        ADD_FAILURE() << "no entry " << Narrow(name);
    }
    // SendMessageW returns only after the handler does, including any modal dialog it opens.
    void Command(int id) { SendMessageW(window, WM_COMMAND, id, 0); }
    void Shared(const wchar_t* kind, const wchar_t* name) {
        ASSERT_TRUE(CopyFileW(JoinPath(JoinPath(TestDataDir(), kind), name).c_str(), JoinPath(src, name).c_str(),
                              FALSE));
    }
};

TEST_F(ArchiveWindow, PackASelectionIntoTheOtherPanelThenUnpackItElsewhere) {
    std::string random(200000, 0);
    // Fills 200000 bytes with a deterministic pattern, so the archived data is more than a run of
    // one repeated byte.
    for (size_t i = 0; i < random.size(); i++) random[i] = (char)((i * 2654435761u) >> 13);
    WriteFileBytes(JoinPath(src, L"a.txt"), "alpha");
    WriteFileBytes(JoinPath(src, L"b.bin"), random);
    MakeFolder(JoinPath(src, L"sub"));
    MakeFolder(JoinPath(src, L"sub\\deep"));
    WriteFileBytes(JoinPath(src, L"sub\\inner.txt"), "inner");
    WriteFileBytes(JoinPath(src, L"sub\\deep\\x.txt"), std::string(3000, 'x'));
    WriteFileBytes(JoinPath(src, L"left out.txt"), "not selected");
    Open([](ConfigRecord* s) {
        s->PackShowDialog = 1;
        s->PackRecursive = 0;
    });

    Panel* p = g_app.panels[0];
    // Only these three entries are marked. "left out.txt" checks that unmarked files stay out of
    // the archive.
    for (const wchar_t* name : {L"a.txt", L"b.bin", L"sub"}) PanelSelectByName(p, name, 0);
    std::wstring seenName, seenTarget, seenLabel;
    {
        DialogSteps steps({[&](HWND d) {
            seenName = ControlText(d, EDIT_FIRST);
            seenTarget = ControlText(d, EDIT_TARGET);
            Picture(d, L"fyx_pack_dialog");
            Click(d, IDOK);
        }});
        Command(IDM_PACK);
        EXPECT_EQ(steps.answered(), 1);
    }
    EXPECT_EQ(seenName, L"data.zip");
    EXPECT_EQ(seenTarget, right.path() + L"\\");
    // A successful pack clears the selection.
    EXPECT_EQ(0u, p->selectedFiles + p->selectedDirs);
    // Written behind the panel's back: only a new read shows it.
    WriteFileBytes(JoinPath(src, L"late.txt"), "late");
    ASSERT_TRUE(PumpUntil([] { return Lists(1, L"data.zip") && Lists(0, L"late.txt"); }));
    std::wstring zip = right.File(L"data.zip");
    // The right panel may list the archive before it has contents, so the test waits for non-empty
    // bytes.
    ASSERT_TRUE(PumpUntil([&] { return !FileBytes(zip).empty(); }));

    // Kept for the native judges (unzip, bsdtar) with the files it must hold.
    std::wstring keep = FromUnixPath(FYX_E2E_DIR);
    CreateDirectoryW(keep.c_str(), NULL);
    EXPECT_TRUE(CopyFileW(zip.c_str(), JoinPath(keep, L"packed_selection.zip").c_str(), FALSE));
    // Member names use "/" and are listed in the order the judges compare against.
    WriteFileBytes(JoinPath(keep, L"packed_selection.zip.names"), "a.txt\nb.bin\nsub/deep/x.txt\nsub/inner.txt\n");

    // Unpacked from the right panel into a new folder named in the dialog.
    std::wstring back = right.File(L"back");
    MakeFolder(back);
    MakePanelActive(1);
    // Lets the side switch settle before the cursor is placed on the right panel.
    PumpUntil([] { return false; }, 300);
    CursorOn(1, L"data.zip");
    // Set on the live configuration, because the window already read its settings when it was
    // created.
    g_app.config.UnpackShowDialog = 1;
    std::wstring offered, label;
    {
        DialogSteps steps({[&](HWND d) {
            offered = ControlText(d, EDIT_FIRST);
            Picture(d, L"fyx_unpack_dialog");
            SetDlgItemTextW(d, EDIT_FIRST, back.c_str());
            Click(d, IDOK);
        }});
        Command(IDM_UNPACK_SPECIFIC);
        EXPECT_EQ(steps.answered(), 1);
    }
    // The unpack dialog offers the other panel's folder, with a trailing backslash.
    EXPECT_EQ(offered, src + L"\\");
    std::map<std::wstring, std::string> want, got;
    Tree(src, L"", &want);
    // The expected tree is src without the unselected file and without the one written after
    // packing.
    want.erase(L"left out.txt");
    want.erase(L"late.txt");
    // The result is not asserted here. The checks below report which entries differ if the wait
    // times out.
    PumpUntil([&] {
        got.clear();
        Tree(back, L"", &got);
        return got == want;
    });
    std::string names;
    for (const auto& kv : got) names += Narrow(kv.first) + " ";
    EXPECT_EQ(want.size(), got.size()) << names;
    for (const auto& kv : want) {
        SCOPED_TRACE(Narrow(kv.first));
        ASSERT_TRUE(got.count(kv.first));
        EXPECT_TRUE(got[kv.first] == kv.second);
    }
}

TEST_F(ArchiveWindow, SharedArchivesUnpackWithAndWithoutTheDialogAndIntoSeparateFolders) {
    // Both archives are copied into the left panel's folder. CursorOn can find them only after the
    // window has read that folder in Open.
    Shared(L"zip", kZip);
    Shared(L"rar", kRar);
    Open([](ConfigRecord* s) {
        s->UnpackShowDialog = 0;
        s->UnpackSeparateDir = 0;
        s->UnpackOverwrite = 0;
        s->UnpackOverwriteOlder = 0;
    });

    // One ZIP under the cursor, no dialog: into the other panel's folder.
    CursorOn(0, kZip);
    Command(IDM_UNPACK_SPECIFIC);
    // Without the dialog, the archive is unpacked into the other panel's folder.
    EXPECT_TRUE(PumpUntil([&] { return ZipManifestDifferences(right.path()).empty(); }))
        << ZipManifestDifferences(right.path());
    EXPECT_TRUE(PumpUntil([] { return Lists(1, L"Hello.txt") && Lists(1, L"images"); }));

    // One RAR through the dialog, into a folder typed there.
    std::wstring typed = right.File(L"typed");
    MakeFolder(typed);
    g_app.config.UnpackShowDialog = 1;
    CursorOn(0, kRar);
    {
        DialogSteps steps({[&](HWND d) {
            SetDlgItemTextW(d, EDIT_FIRST, typed.c_str());
            Click(d, IDOK);
        }});
        Command(IDM_UNPACK_SPECIFIC);
        EXPECT_EQ(steps.answered(), 1);
    }
    const std::string rar = "libarchive__test_read_format_rar_windows.rar";
    EXPECT_TRUE(PumpUntil([&] { return RarManifestDifferences(rar, typed).empty(); }))
        << RarManifestDifferences(rar, typed);

    // Both selected, without the dialog, each into a folder of its own name.
    g_app.config.UnpackShowDialog = 0;
    g_app.config.UnpackSeparateDir = 1;
    PanelSelectByName(g_app.panels[0], kZip, 0);
    PanelSelectByName(g_app.panels[0], kRar, 0);
    Command(IDM_UNPACK_SPECIFIC);
    const wchar_t* zipFolder = L"jszip__all.windows";
    const wchar_t* rarFolder = L"libarchive__test_read_format_rar_windows";
    EXPECT_TRUE(PumpUntil([&] { return ZipManifestDifferences(right.File(zipFolder)).empty(); }))
        << ZipManifestDifferences(right.File(zipFolder));
    EXPECT_TRUE(PumpUntil([&] { return RarManifestDifferences(rar, right.File(rarFolder)).empty(); }))
        << RarManifestDifferences(rar, right.File(rarFolder));
    // Read again after the tool's end: the new folders are listed.
    EXPECT_TRUE(PumpUntil([&] { return Lists(1, zipFolder) && Lists(1, rarFolder); }));
}

// The extraction folder's parent as fyxaux finds it; under wine the test makes it.
class TemporaryParent {
public:
    // The folder is derived as the parent of Documents plus "Local Settings\Temp". existed_ and
    // madeSettings_ record what was already there. If the Documents lookup fails, temp_ stays
    // empty and Make returns false.
    TemporaryParent() {
        wchar_t documents[MAX_PATH];
        if (SHGetFolderPathW(NULL, CSIDL_PERSONAL, NULL, 0, documents) != S_OK) return;
        std::wstring d = documents;
        settings_ = d.substr(0, d.find_last_of(L'\\')) + L"\\Local Settings";
        temp_ = settings_ + L"\\Temp";
        existed_ = IsFolder(temp_);
        madeSettings_ = !IsFolder(settings_);
    }
    ~TemporaryParent() { Remove(); }
    bool Make() {
        if (madeSettings_) CreateDirectoryW(settings_.c_str(), NULL);
        CreateDirectoryW(temp_.c_str(), NULL);
        return IsFolder(temp_);
    }
    // Only what this test made goes.
    bool Remove() {
        // Returns false without touching anything when Temp existed before the test or its path is
        // unknown. The last test then skips instead of deleting a folder it did not make.
        if (existed_ || temp_.empty()) return false;
        RemoveTree(temp_);
        if (madeSettings_) RemoveDirectoryW(settings_.c_str());
        return !IsFolder(temp_);
    }
    std::wstring extraction() const { return temp_ + L"\\_fyx"; }

private:
    // Depth-first: it deletes files and subfolders, then the now-empty folder.
    static void RemoveTree(const std::wstring& dir) {
        for (const std::wstring& name : FolderNames(dir)) {
            std::wstring path = JoinPath(dir, name);
            if (IsFolder(path)) RemoveTree(path);
            else DeleteFileW(path.c_str());
        }
        RemoveDirectoryW(dir.c_str());
    }
    std::wstring settings_, temp_;
    bool existed_ = false, madeSettings_ = false;
};

// The path and working directory the probe wrote down when it ran.
bool ProbeRan(const std::wstring& exe, std::wstring* path, std::wstring* cwd) {
    // The probe writes UTF-16 text to "<exe>.ran" as a path line followed by a cwd line, each
    // ending in '\n'. A missing or half-written file returns false, so PumpUntil keeps waiting.
    // For example, for "p\nc\n" the size is 4 and nl is 1, so path is "p" and cwd is substr(2,
    // 4-1-2), which is "c".
    std::string bytes = FileBytes(exe + L".ran");
    std::wstring text((const wchar_t*)bytes.data(), bytes.size() / sizeof(wchar_t));
    size_t nl = text.find(L'\n');
    if (nl == std::wstring::npos || text.empty() || text.back() != L'\n') return false;
    *path = text.substr(0, nl);
    *cwd = text.substr(nl + 1, text.size() - nl - 2);
    return true;
}

TEST_F(ArchiveWindow, ExtractAndExecuteRunsTheEntryJustExtractedInItsFolder) {
    // tools.zip: bin/run_probe.exe and readme.txt.
    std::wstring probe = JoinPath(TestProgramDir(), L"run_probe.exe");
    // Builds tools.zip with a folder entry for bin, the probe under bin, and readme.txt at the top
    // level, written through the project's own ZIP writer.
    std::vector<fyxzip::NewItem> items(3);
    items[0].name = "bin/";
    items[0].attributes = 0x10;
    items[1].name = "bin/run_probe.exe";
    items[1].sourcePath = fyxzipwin::WideToUtf8(probe);
    items[1].size = FileBytes(probe).size();
    items[1].attributes = 0x20;
    items[2].name = "readme.txt";
    items[2].sourcePath = fyxzipwin::WideToUtf8(JoinPath(src, L"readme.txt"));
    WriteFileBytes(JoinPath(src, L"readme.txt"), "read me");
    // The length of "read me". The content is written just above, before WriteArchive reads
    // sourcePath.
    items[2].size = 7;
    items[2].attributes = 0x20;
    // Every item gets the same fixed DOS time, so the archive does not depend on the clock.
    for (auto& item : items) item.dosTime = (44u << 25) | (1u << 21) | (1u << 16);
    {
        // The scope closes the output before the window opens, so the archive is complete on disk
        // when the panel reads it.
        auto out = fyxzipwin::Win32Output::Create(JoinPath(src, L"tools.zip"), false);
        ASSERT_TRUE(out != nullptr);
        fyxzipwin::Win32Opener opener;
        fyxzip::WriteProgress progress;
        fyxzip::WriteOptions options;
        ASSERT_EQ(fyxzip::kOk, fyxzip::WriteArchive(*out, NULL, fyxzip::BuildPlan(NULL, items, fyxzip::kAddAndReplace),
                                                    items, opener, options, progress));
        ASSERT_TRUE(out->Close());
    }
    TemporaryParent parent;
    // The parent must exist before the window runs the command. The extraction folder x is created
    // beneath it.
    ASSERT_TRUE(parent.Make());
    std::wstring x = parent.extraction();
    Open();

    CursorOn(0, L"tools.zip");
    // Entering the archive switches the left panel into archive mode. Entering bin then lists the
    // probe.
    EnterEntry(window, 0);
    ASSERT_EQ(PANEL_ARCHIVE, g_app.panels[0]->settings.panelMode);
    CursorOn(0, L"bin");
    EnterEntry(window, 0);
    ASSERT_TRUE(Lists(0, L"run_probe.exe"));

    // IDOK extracts only the entry and runs it from x. The extract-all button unpacks the whole
    // archive and runs the probe from x\bin, with x\bin as its working directory.
    struct Case {
        int button;
        std::wstring ranFrom, folder;
    } cases[] = {
        {IDOK, x + L"\\run_probe.exe", x},                                  // the entry alone
        {BUTTON_EXTRACT_ALL, x + L"\\bin\\run_probe.exe", x + L"\\bin"},  // the whole archive
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        std::wstring archiveText, entryText;
        {
            DialogSteps steps({[&](HWND d) {
                archiveText = ControlText(d, TEXT_ARCHIVE);
                entryText = ControlText(d, TEXT_ENTRY);
                if (c.button == IDOK) Picture(d, L"fyx_extract_execute_dialog");
                Click(d, c.button);
            }});
            CursorOn(0, L"run_probe.exe");
            EnterEntry(window, 0);
            EXPECT_EQ(steps.answered(), 1);
        }
        EXPECT_EQ(archiveText, L"tools.zip");
        EXPECT_EQ(entryText, L"run_probe.exe");
        std::wstring ranFrom, cwd;
        // The probe's record sits next to where it ran, so waiting on c.ranFrom also checks the
        // location. Paths are compared case-insensitively.
        ASSERT_TRUE(PumpUntil([&] { return ProbeRan(c.ranFrom, &ranFrom, &cwd); }));
        EXPECT_EQ(0, lstrcmpiW(ranFrom.c_str(), c.ranFrom.c_str())) << Narrow(ranFrom);
        EXPECT_EQ(0, lstrcmpiW(cwd.c_str(), c.folder.c_str())) << Narrow(cwd);
    }
    // readme.txt is not needed to run the entry, so its presence shows that the second case
    // unpacked everything.
    EXPECT_EQ(FileBytes(x + L"\\readme.txt"), "read me");  // all of it was unpacked the second time

    // Without "Local Settings\Temp" there is no extraction folder: said, nothing started.
    if (!parent.Remove()) GTEST_SKIP() << "the prefix had its own temporary folder";
    std::wstring boxText, boxCaption;
    {
        // Two steps: OK in the extract-and-execute dialog, then the message box that follows when
        // no extraction folder can be found.
        DialogSteps steps({[&](HWND d) { Click(d, IDOK); },
                           [&](HWND d) {
                               boxCaption = WindowText(d);
                               boxText = ControlText(d, 0xFFFF);
                               Click(d, IDOK);
                           }});
        CursorOn(0, L"run_probe.exe");
        EnterEntry(window, 0);
        EXPECT_EQ(steps.answered(), 2);
    }
    EXPECT_EQ(boxCaption, L"Fyx");
    EXPECT_EQ(boxText, L"Fyx cannot locate temporary folder for extracting files!");
    PumpUntil([] { return false; }, 1000);
    // After a second of pumping, the extraction folder must still be absent: nothing was extracted
    // or started.
    EXPECT_FALSE(IsFolder(x));
}

}  // namespace
