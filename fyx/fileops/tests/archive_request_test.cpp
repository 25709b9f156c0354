// The pack, unpack and extract-and-execute commands over in-memory panels:
// the blocks the stand-in tool takes checked field by field with the lists
// it finds, the dialogs' inputs, refusals, cancels and the default names.
#include <gtest/gtest.h>

#include <string.h>

#include "archive_requests.h"
#include "box_reader.h"
#include "handoff_common.h"
#include "language.h"
#include "memory_panel.h"
#include "panel_select.h"
#include "tool_request.h"

using namespace fyxtest;
using namespace handoff;

namespace {

// What the scripted dialogs were given and answer.
struct Script {
    // Drives RunPackCommand, RunUnpackCommand and RunExtractAndExecute through an ArchiveCommand
    // whose dialog callbacks are the scripted functions below. Those functions record their inputs
    // in g_script and return its prepared answers. A probe program folder receives the block and
    // list each command hands out, and a FinishCounter window counts end reports. Taken waits for
    // a new report and then collects the block; ExpectBlock compares it field by field and then
    // byte by byte, and ListOf reads back the list it names. The plain TESTs check the helpers
    // that build dialog inputs, default archive names and the folder inside an archive. The three
    // counters record how often each dialog was called.
    int packShown = 0, unpackShown = 0, executeShown = 0;
    // Copies of the DialogData last given to the pack dialog and to the execute question.
    DialogData pack = {}, execute = {};
    uint32_t unpackFlags = 0;
    std::wstring unpackLabel, unpackTarget;
    bool cancel = false;
    std::wstring packTarget, packName;  // the answers; the given texts when empty
    uint32_t unpackAnswerFlags = 0;
    // When true, the unpack answer echoes the flags it was given; when false, it returns
    // unpackAnswerFlags instead.
    bool unpackKeepsFlags = true;
    // Put in r->answer by ExecuteQuestion when not cancelling; the cases use 5 and 8 to get
    // different expected blocks.
    uint32_t executeAnswer = 5;
    // Returned by Temporary(); an empty string is used to test the missing temporary folder.
    std::wstring temporary;
};
// A global, because the callbacks are plain function pointers without a context; SetUp resets it
// for each test.
Script g_script;

// Answers FALSE on cancel. Otherwise the target is packTarget, or the given text4 when packTarget
// is empty; the name is packName, empty by default; and the flags echo back unchanged.
BOOL PackDialog(HWND, const DialogData* d, DialogResult* r) {
    g_script.packShown++;
    g_script.pack = *d;
    if (g_script.cancel) return FALSE;
    lstrcpynW(r->text, g_script.packTarget.empty() ? d->text4 : g_script.packTarget.c_str(), 260);
    lstrcpynW(r->text2, g_script.packName.c_str(), 260);
    r->flags = d->flags;
    return TRUE;
}

// Always answers 5, with the target text unchanged, so only the flags can differ from what was
// given.
BOOL UnpackDialog(uint32_t flags, HWND, const wchar_t* label, wchar_t* target, DialogResult* r) {
    g_script.unpackShown++;
    g_script.unpackFlags = flags;
    g_script.unpackLabel = label;
    g_script.unpackTarget = target;
    if (g_script.cancel) return FALSE;
    r->flags = g_script.unpackKeepsFlags ? flags : g_script.unpackAnswerFlags;
    r->answer = 5;
    lstrcpynW(r->text, target, 260);
    return TRUE;
}

// On cancel, it answers 4 and returns FALSE; otherwise it returns executeAnswer and TRUE.
BOOL ExecuteQuestion(HWND, const DialogData* d, DialogResult* r) {
    g_script.executeShown++;
    g_script.execute = *d;
    r->answer = g_script.cancel ? 4 : g_script.executeAnswer;
    return !g_script.cancel;
}

const wchar_t* Temporary() { return g_script.temporary.c_str(); }

enum Kind { PACK, UNPACK, EXECUTE };

class ArchiveRequests : public ::testing::Test {
protected:
    // Runs once for the suite, so that the message texts the tests compare with come from the
    // built-in table.
    static void SetUpTestSuite() {
        LanguageTable table = {};
        ASSERT_EQ(0, LanguageLoadBuiltin(&table));
        LanguagePublish(&table);
        LanguageFree(&table);
    }
    // Builds data, out and temp\_fyx under a fresh TempDir, so every test starts with empty
    // folders apart from one.zip.
    void SetUp() override {
        src = dir.File(L"data");
        dst = dir.File(L"out");
        temp = dir.File(L"temp\\_fyx");
        MakeFolder(src);
        MakeFolder(dst);
        MakeFolder(dir.File(L"temp"));
        MakeFolder(temp);
        // A real archive, so the unpacked size is known: 12 + 41 bytes.
        ASSERT_TRUE(CopyFileW(JoinPath(TestDataDir(), L"zip\\jszip__all.windows.zip").c_str(),
                              JoinPath(src, L"one.zip").c_str(), FALSE));
        ASSERT_TRUE(MakeProbeFolder(&folder_));
        Drain(folder_);
        // Expected list names are this base followed by the counter value, for example "C<window
        // value>C0".
        swprintf(base_, 32, L"C%luC", (unsigned long)PluginWindowValue(main_.window()));
        g_script = Script();
        g_script.temporary = temp;
        memset(&config_, 0, sizeof config_);
    }
    void TearDown() override { ReleaseAllLists(); }

    // Archive panels keep the path the test gave them; other sources are pointed at data.
    // folderPath_ is a member, so programFolder's pointer stays valid after this returns.
    ArchiveCommand Command(MemoryPanel& source, MemoryPanel& target) {
        if (source->settings.panelMode != PANEL_ARCHIVE) lstrcpynW(source->currentPath, src.c_str(), 260);
        lstrcpynW(target->currentPath, dst.c_str(), 260);
        ArchiveCommand c = {};
        c.mainWindow = main_.window();
        c.source = source.get();
        c.target = target.get();
        c.request = &request_;
        c.listNameBase = base_;
        c.listCounter = &counter_;
        folderPath_ = folder_.path();
        c.programFolder = folderPath_.c_str();
        c.config = &config_;
        c.packDialog = PackDialog;
        c.unpackDialog = UnpackDialog;
        c.executeQuestion = ExecuteQuestion;
        c.temporaryFolder = Temporary;
        return c;
    }
    // Any kind other than PACK and UNPACK runs extract-and-execute.
    ArchiveOutcome Run(Kind kind, MemoryPanel& source, MemoryPanel& target) {
        ArchiveCommand c = Command(source, target);
        switch (kind) {
        case PACK: return RunPackCommand(c);
        case UNPACK: return RunUnpackCommand(c);
        default: return RunExtractAndExecute(c);
        }
    }
    // The block the stand-in fyxarc took, after it reported its end.
    bool Taken(int before, PluginParams* taken) {
        // Waits up to 20 seconds, pumping messages so the counting window can receive the end
        // report, and checks every 20 ms. The block is taken even after a timeout, and its
        // presence is the result.
        DWORD start = GetTickCount();
        while (FinishCounter::count() == before && GetTickCount() - start < 20000) {
            MSG msg;
            while (PeekMessageW(&msg, NULL, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
            Sleep(20);
        }
        TakeProbeList(folder_, L"fyxarc.exe");
        return TakeProbeBlock(folder_, L"fyxarc.exe", taken);
    }
    // Nothing reached a tool: no end report, no block, no list held.
    void ExpectNothingStarted(int before) {
        // Checks that no end report arrived, no block was left and no list is still held.
        PluginParams taken;
        EXPECT_EQ(0, RunTool(folder_, L"fyxarc.exe"));
        EXPECT_FALSE(TakeProbeBlock(folder_, L"fyxarc.exe", &taken));
        EXPECT_EQ(FinishCounter::count(), before + 0);
        EXPECT_EQ(HeldListCount(), 0u);
    }

    TempDir dir;
    std::wstring src, dst, temp, folderPath_;
    ProgramFolder folder_;
    FinishCounter main_;
    wchar_t base_[32];
    unsigned counter_ = 0;
    ConfigRecord config_;
    PluginParams request_;
};

// The records of the list a block names, read as a tool reads them.
std::wstring ListOf(const PluginParams& p, bool wide) {
    ToolList list;
    if (ToolOpenList(p, wide, &list) != 0) return L"<none>";
    std::wstring text;
    ListRecord r;
    ListRecordResult result;
    while ((result = ToolNextRecord(&list, &r)) == LIST_RECORD_OK) {
        text += (wchar_t)r.kind;
        text += (const wchar_t*)r.name;
        text += L'\n';
    }
    if (result == LIST_RECORD_BAD) text += L"BAD\n";
    ToolCloseList(&list);
    return text;
}

// The field name is streamed with each failure, so a mismatch names its field.
#define SAME_NUMBER(f) EXPECT_EQ(want.f, got.f) << #f
#define SAME_TEXT(f) EXPECT_EQ(std::wstring(want.f), std::wstring(got.f)) << #f

// requestMark is only required to be non-zero and is then copied into the expected block, so the
// memcmp covers every other byte, including those after each text's terminator; want must
// therefore start zeroed.
void ExpectBlock(const PluginParams& want, const PluginParams& got) {
    SAME_NUMBER(options);
    SAME_NUMBER(sourceKind);
    SAME_NUMBER(operation);
    SAME_NUMBER(mainWindow);
    SAME_NUMBER(itemCount);
    SAME_TEXT(sourceDir);
    SAME_TEXT(targetDir);
    SAME_TEXT(itemName);
    SAME_TEXT(targetMask);
    SAME_TEXT(listName);
    EXPECT_STREQ(want.listNameAnsi, got.listNameAnsi);
    SAME_NUMBER(archiveType);
    SAME_NUMBER(reserved1);
    SAME_TEXT(entryName);
    SAME_TEXT(panelPath);
    SAME_NUMBER(totalSize);
    EXPECT_NE(0u, got.requestMark);
    SAME_TEXT(runDirectory);
    SAME_TEXT(runFile);
    // Everything past the texts' ends is zero as well.
    PluginParams all = want;
    all.requestMark = got.requestMark;
    EXPECT_EQ(0, memcmp(&all, &got, sizeof all)) << "bytes outside the fields differ";
}

// Keeps at most 259 characters and a terminator, as lstrcpynW does with 260.
void SetText(wchar_t* out, const std::wstring& text) { lstrcpynW(out, text.c_str(), 260); }

// Each case builds panels, selects by name, places the cursor, runs the command and compares the
// block and list it produced with the expected ones.
TEST_F(ArchiveRequests, EachRequestAsTheToolTakesIt) {
    struct Case {
        const char* what;
        Kind kind;
        std::vector<Item> items;
        std::vector<const wchar_t*> selected;
        const wchar_t* cursor;
        uint32_t executeAnswer;
        // Expected, with "S" the source folder, "T" the other panel's, "X" the temporary one.
        uint32_t operation, sourceKind, itemCount, options;
        std::wstring sourceDir, targetDir, itemName, entryName, panelPath, runDirectory, runFile;
        uint32_t archiveType;
        uint64_t totalSize;
        bool list, wide;
        std::wstring records;
        std::vector<std::wstring> selectedAfter;
    };
    std::wstring S = src, T = dst, X = temp;
    // one.zip is listed at 273 bytes, but the unpack case expects a totalSize of 53, the archive's
    // unpacked 12 + 41, so the size does not come from the panel entry.
    std::vector<Item> files = {{L"docs", true, 0, false}, {L"a.txt", false, 5, false}, {L"b.txt", false, 6, false},
                               {L"one.zip", false, 273, false}, {L"two.zip", false, 300, false}};
    // Extract-and-execute expects tiny.exe's 7 bytes as totalSize; "extract all" expects 48, the
    // archiveBytes set below.
    std::vector<Item> inside = {{L"smile.gif", false, 41, false}, {L"tiny.exe", false, 7, false}};
    Case cases[] = {
        {"pack a selection", PACK, files, {L"docs", L"a.txt", L"b.txt"}, L"a.txt", 0,
         4, 0, 3, 0, S, T, L"data.zip", L"", L"", L"", L"", 0, 0, true, false, L"0docs\n1a.txt\n1b.txt\n", {}},
        {"pack the cursor's file", PACK, files, {}, L"b.txt", 0,
         4, 0, 1, 0, S, T, L"b.zip", L"", L"", L"", L"", 0, 0, true, false, L"1b.txt\n", {}},
        {"unpack one archive", UNPACK, files, {}, L"one.zip", 0,
         2, 8, 0, 3, S, T + L"\\", L"one.zip", L"", L"", L"", L"", 0, 53, false, true, L"", {}},
        {"unpack a selection, its directory left out", UNPACK, files, {L"docs", L"one.zip", L"two.zip"}, L"a.txt", 0,
         3, 8, 2, 3, S, T + L"\\", L"", L"", L"", L"", L"", 0, 0, true, true, L"1one.zip\n1two.zip\n",
         {L"one.zip", L"two.zip"}},
        {"extract and execute", EXECUTE, inside, {}, L"tiny.exe", 5,
         6, 8, 1, 0x21, S, X, L"one.zip", L"tiny.exe", S + L"\\one.zip\\bin", X, L"tiny.exe", 2, 7, false, true,
         L"", {}},
        {"extract all and execute", EXECUTE, inside, {}, L"tiny.exe", 8,
         2, 8, 0, 0x21, S, X, L"one.zip", L"tiny.exe", S + L"\\one.zip\\bin", X + L"\\bin", L"tiny.exe", 2, 48,
         false, true, L"", {}},
    };
    // These two settings hold for every case, and the expected options values of the unpack and
    // execute cases depend on them.
    config_.UnpackOverwrite = 1;
    config_.UnpackSeparateDir = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MemoryPanel source(c.items, true), target({}, true);
        // These cases turn the source into an archive panel showing one.zip\bin, which is where
        // the expected panelPath and the folder "bin" under X come from.
        if (c.kind == EXECUTE) {
            source->settings.panelMode = PANEL_ARCHIVE;
            SetText(source->archivePath, S + L"\\one.zip");
            SetText(source->currentPath, S + L"\\one.zip\\bin");
            source->archiveType = 2;
            source->archiveBytes = 48;
        }
        for (const wchar_t* name : c.selected) PanelSelectByName(source.get(), name, 0);
        // The cursor is an index into view, which also holds a ".." entry; that is why panels
        // elsewhere with a single file put the cursor at 1.
        for (int i = 0; i < source->total; i++)
            if (wcscmp(source->view[i]->name, c.cursor) == 0) source->cursor = i;
        g_script.executeAnswer = c.executeAnswer;
        // The counter is read before the run, because the expected list name uses the value the
        // command takes for its list.
        unsigned counter = counter_;
        int before = FinishCounter::count();
        ASSERT_EQ(ARCHIVE_REQUEST_ISSUED, Run(c.kind, source, target));
        PluginParams got;
        ASSERT_TRUE(Taken(before, &got));

        PluginParams want;
        memset(&want, 0, sizeof want);
        want.options = c.options;
        want.sourceKind = c.sourceKind;
        want.operation = c.operation;
        want.mainWindow = PluginWindowValue(main_.window());
        want.itemCount = c.itemCount;
        SetText(want.sourceDir, c.sourceDir);
        SetText(want.targetDir, c.targetDir);
        SetText(want.itemName, c.itemName);
        SetText(want.entryName, c.entryName);
        SetText(want.panelPath, c.panelPath);
        SetText(want.runDirectory, c.runDirectory);
        SetText(want.runFile, c.runFile);
        want.archiveType = c.archiveType;
        want.totalSize = c.totalSize;
        if (c.list) {
            swprintf(want.listName, 260, L"%ls%u", base_, counter);
            sprintf(want.listNameAnsi, "%ls%u", base_, counter);
        }
        ExpectBlock(want, got);
        EXPECT_EQ(ListOf(got, c.wide), c.list ? c.records : L"<none>");
        EXPECT_EQ(source.Selected(), c.selectedAfter);
        // Lists are released after each case, so the next case starts with none held.
        ReleaseAllLists();
    }
}

// With every entry selected, the pack dialog is given the counts, the default name "data.zip",
// taken from the source folder's name, and the other panel's folder with a trailing backslash. The
// empty answer name falls back to that default, and the answered target replaces the offered one.
TEST_F(ArchiveRequests, DialogsGetTheSubjectTheDefaultsAndTheSettings) {
    MemoryPanel source({{L"docs", true, 0, false}, {L"a.txt", false, 5, false}, {L"b.txt", false, 6, false}}, true);
    MemoryPanel target({}, true);
    PanelSelectAll(source.get());
    config_.PackShowDialog = 1;
    config_.PackRecursive = 1;
    g_script.packName = L"";  // an empty name gives the default
    g_script.packTarget = temp;
    int before = FinishCounter::count();
    ASSERT_EQ(ARCHIVE_REQUEST_ISSUED, Run(PACK, source, target));
    EXPECT_STREQ(g_script.pack.text1, L"Pack 1 directory and 2 files to");
    EXPECT_STREQ(g_script.pack.text2, L"Path:");
    EXPECT_STREQ(g_script.pack.text3, L"data.zip");
    EXPECT_EQ(std::wstring(g_script.pack.text4), dst + L"\\");
    EXPECT_EQ(g_script.pack.flags, 16u);
    PluginParams got;
    ASSERT_TRUE(Taken(before, &got));
    EXPECT_STREQ(got.itemName, L"data.zip");
    EXPECT_EQ(std::wstring(got.targetDir), temp);
    EXPECT_EQ(got.options, 0u);  // the tool always packs folders whole
    EXPECT_TRUE(source.Selected().empty());

    // The second command reuses the test's config_, and the unpack dialog's answered flags 2, not
    // the 4 it was given, reach options.
    MemoryPanel one({{L"one.zip", false, 273, false}}, true);
    one->cursor = 1;
    config_.UnpackShowDialog = 1;
    config_.UnpackOverwriteOlder = 1;
    g_script.unpackKeepsFlags = false;
    g_script.unpackAnswerFlags = 2;
    before = FinishCounter::count();
    ASSERT_EQ(ARCHIVE_REQUEST_ISSUED, Run(UNPACK, one, target));
    EXPECT_EQ(g_script.unpackLabel, L"Unpack archive  'one.zip' to");
    EXPECT_EQ(g_script.unpackTarget, dst + L"\\");
    EXPECT_EQ(g_script.unpackFlags, 4u);
    ASSERT_TRUE(Taken(before, &got));
    EXPECT_EQ(got.options, 2u);
    EXPECT_TRUE(one.Selected().empty());  // the temporary mark is gone
}

// Roots and folders that already end in a backslash are offered as given, and a zeroed config
// gives flags 0.
TEST(ArchiveRequestParts, UnpackTargetKeepsARootAsItIs) {
    RequestSubject subject = {};
    subject.kind = SUBJECT_SELECTION;
    subject.selectedFiles = 2;
    wcscpy(subject.text, L"2 archives to");
    ConfigRecord config = {};
    UnpackDialogInputs in;
    FillUnpackDialog(subject, config, L"C:\\", &in);
    EXPECT_STREQ(in.target, L"C:\\");
    EXPECT_EQ(in.flags, 0u);
    FillUnpackDialog(subject, config, L"C:\\work\\", &in);
    EXPECT_STREQ(in.target, L"C:\\work\\");
}

// A file's last extension is replaced, except for a leading dot; a trailing dot counts as no
// extension. A directory keeps its whole name. A selection takes the last folder of activeDir, and
// a drive or share root gives "archive.zip".
TEST(ArchiveRequestParts, DefaultArchiveNames) {
    struct Case {
        SubjectKind kind;
        const wchar_t* name;
        bool directory;
        const wchar_t* activeDir;
        const wchar_t* offered;
    } cases[] = {
        {SUBJECT_SINGLE, L"report.txt", false, L"C:\\x", L"report.zip"},
        {SUBJECT_SINGLE, L"a.b.c", false, L"C:\\x", L"a.b.zip"},
        {SUBJECT_SINGLE, L".profile", false, L"C:\\x", L".profile.zip"},  // a first dot is no extension
        {SUBJECT_SINGLE, L"notes.", false, L"C:\\x", L"notes..zip"},      // nor a last one
        {SUBJECT_SINGLE, L"plain", false, L"C:\\x", L"plain.zip"},
        {SUBJECT_SINGLE, L"docs.old", true, L"C:\\x", L"docs.old.zip"},  // a directory keeps its name
        {SUBJECT_SELECTION, L"", false, L"C:\\work\\data", L"data.zip"},
        {SUBJECT_SELECTION, L"", false, L"C:\\work\\data\\", L"data.zip"},
        {SUBJECT_SELECTION, L"", false, L"C:\\", L"archive.zip"},
        {SUBJECT_SELECTION, L"", false, L"\\\\server\\share\\", L"archive.zip"},
    };
    for (const Case& c : cases) {
        RequestSubject s = {};
        s.kind = c.kind;
        wcscpy(s.item.name, c.name);
        s.item.flags = c.directory ? EF_DIRECTORY : 0;
        wchar_t out[260];
        DefaultArchiveName(s, c.activeDir, out, 260);
        EXPECT_STREQ(out, c.offered) << c.name << " in " << std::wstring(c.activeDir).size();
    }
}

// The result is the path below the archive without outer backslashes. A prefix that ends mid-name,
// as in "x.zipper", or a different path gives an empty string.
TEST(ArchiveRequestParts, FolderInsideTheArchive) {
    struct Case {
        const wchar_t *archive, *shown, *inside;
    } cases[] = {
        {L"C:\\a\\x.zip", L"C:\\a\\x.zip", L""},
        {L"C:\\a\\x.zip", L"C:\\a\\x.zip\\bin", L"bin"},
        {L"C:\\a\\x.zip", L"C:\\a\\x.zip\\bin\\deep\\", L"bin\\deep"},
        {L"C:\\a\\x.zip", L"C:\\a\\x.zipper\\bin", L""},
        {L"C:\\a\\x.zip", L"C:\\other", L""},
    };
    for (const Case& c : cases) {
        wchar_t out[260];
        FolderInsideArchive(c.archive, c.shown, out, 260);
        EXPECT_STREQ(out, c.inside);
    }
}

TEST_F(ArchiveRequests, RefusalsShowTheirBoxAndStartNothing) {
    struct Case {
        const char* what;
        Kind kind;
        bool shellTarget;
        std::vector<const wchar_t*> selected;
        const wchar_t* cursor;
        const wchar_t* text;
    } cases[] = {
        {"pack with a shell panel", PACK, true, {}, L"a.txt",
         L"This operation is allowed only when both of paths are file system paths!"},
        {"unpack with a shell panel", UNPACK, true, {}, L"one.zip",
         L"This operation is allowed only when both of paths are file system paths!"},
        {"pack on the parent entry", PACK, false, {}, L"..", L"You must select at least one file or directory!"},
        {"unpack of directories only", UNPACK, false, {L"docs", L"more"}, L"one.zip",
         L"You must select at least one file for unpacking!"},
        {"unpack on a directory", UNPACK, false, {}, L"docs", L"You must select at least one file for unpacking!"},
        {"unpack on the parent entry", UNPACK, false, {}, L"..",
         L"You must select at least one file for unpacking!"},
    };
    // The dialogs are turned on, so a dialog reached before the refusal would show up in the
    // counts checked below.
    config_.PackShowDialog = 1;
    config_.UnpackShowDialog = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MemoryPanel source({{L"docs", true, 0, false}, {L"more", true, 0, false}, {L"a.txt", false, 5, false},
                            {L"one.zip", false, 273, false}},
                           true);
        MemoryPanel target({}, true);
        if (c.shellTarget) target->settings.panelMode = PANEL_SHELL;
        for (const wchar_t* name : c.selected) PanelSelectByName(source.get(), name, 0);
        for (int i = 0; i < source->total; i++)
            if (wcscmp(source->view[i]->name, c.cursor) == 0) source->cursor = i;
        int before = FinishCounter::count();
        // The reader is created before the run, so it catches the box the command shows; Stop
        // returns what it saw.
        BoxReader box;
        EXPECT_EQ(ARCHIVE_REQUEST_REFUSED, Run(c.kind, source, target));
        const BoxSeen& seen = box.Stop();
        EXPECT_EQ(seen.text, c.text);
        EXPECT_EQ(seen.caption, L"Fyx");
        EXPECT_EQ(g_script.packShown + g_script.unpackShown, 0);
        ExpectNothingStarted(before);
        if (c.kind == UNPACK && !c.shellTarget) {
            EXPECT_TRUE(source.Selected().empty());  // its directories were unselected
        }
    }
}

// The cases put a name the ANSI code page cannot hold either in the selection or as the cursor's
// file, from which the archive name is taken.
TEST_F(ArchiveRequests, NamesOutsideTheAnsiCodePageStopAPack) {
    if (GetACP() == CP_UTF8) GTEST_SKIP() << "every name converts to UTF-8";
    // One of them in the selection, or the archive name itself.
    struct Case {
        std::vector<const wchar_t*> selected;
        const wchar_t* cursor;
    } cases[] = {{{L"a.txt", L"\x4e2d\x6587.txt"}, L"a.txt"}, {{}, L"\x4e2d\x6587.txt"}};
    for (const Case& c : cases) {
        MemoryPanel source({{L"a.txt", false, 5, false}, {L"\x4e2d\x6587.txt", false, 6, false}}, true);
        MemoryPanel target({}, true);
        for (const wchar_t* name : c.selected) PanelSelectByName(source.get(), name, 0);
        for (int i = 0; i < source->total; i++)
            if (wcscmp(source->view[i]->name, c.cursor) == 0) source->cursor = i;
        int before = FinishCounter::count();
        BoxReader box;
        EXPECT_NE(ARCHIVE_REQUEST_ISSUED, Run(PACK, source, target));
        EXPECT_EQ(box.Stop().text,
                  L"Error with converting UNICODE string to ANSI code page.\nPlease rename the file(s) to solve the "
                  L"problem.");
        ExpectNothingStarted(before);
        // The user's own selection keeps its size; in the second case there was none, so it stays
        // empty.
        EXPECT_EQ(source.Selected().size(), c.selected.size());  // only a temporary mark goes
    }
}

// Each of the three dialogs is cancelled once. In the execute run, the entry one.zip is shown
// inside the archive two.zip, and the question receives these as text2 and text1.
TEST_F(ArchiveRequests, CancelInEachDialogStartsNothingAndRemovesTheMark) {
    config_.PackShowDialog = 1;
    config_.UnpackShowDialog = 1;
    g_script.cancel = true;
    for (Kind kind : {PACK, UNPACK, EXECUTE}) {
        MemoryPanel source({{L"one.zip", false, 273, false}}, true), target({}, true);
        source->cursor = 1;
        if (kind == EXECUTE) {
            source->settings.panelMode = PANEL_ARCHIVE;
            SetText(source->archivePath, src + L"\\two.zip");
            SetText(source->currentPath, src + L"\\two.zip");
            source->archiveType = 2;
        }
        int before = FinishCounter::count();
        EXPECT_EQ(ARCHIVE_REQUEST_CANCELLED, Run(kind, source, target));
        ExpectNothingStarted(before);
        EXPECT_TRUE(source.Selected().empty());
    }
    EXPECT_EQ(g_script.packShown, 1);
    EXPECT_EQ(g_script.unpackShown, 1);
    EXPECT_EQ(g_script.executeShown, 1);
    EXPECT_STREQ(g_script.execute.text1, L"two.zip");
    EXPECT_STREQ(g_script.execute.text2, L"one.zip");
}

// An empty temporary folder refuses extract-and-execute with a warning box before any question is
// asked.
TEST_F(ArchiveRequests, NoTemporaryFolderIsSaidAndStartsNothing) {
    MemoryPanel source({{L"run.exe", false, 10, false}}, true), target({}, true);
    source->cursor = 1;
    source->settings.panelMode = PANEL_ARCHIVE;
    SetText(source->archivePath, src + L"\\one.zip");
    SetText(source->currentPath, src + L"\\one.zip");
    source->archiveType = 2;
    g_script.temporary = L"";
    int before = FinishCounter::count();
    BoxReader box;
    EXPECT_EQ(ARCHIVE_REQUEST_REFUSED, Run(EXECUTE, source, target));
    const BoxSeen& seen = box.Stop();
    EXPECT_EQ(seen.text, L"Fyx cannot locate temporary folder for extracting files!");
    EXPECT_EQ(seen.caption, L"Fyx");
    EXPECT_EQ(seen.icon, BOX_ICON_WARNING);
    ExpectNothingStarted(before);
}

// In an archive panel, unpack is answered with ARCHIVE_REQUEST_IS_COPY before any dialog is shown
// or any tool is started.
TEST_F(ArchiveRequests, UnpackInAnArchivePanelIsTheCopyCommands) {
    MemoryPanel source({{L"x.txt", false, 1, false}}, true), target({}, true);
    source->settings.panelMode = PANEL_ARCHIVE;
    source->cursor = 1;
    int before = FinishCounter::count();
    EXPECT_EQ(ARCHIVE_REQUEST_IS_COPY, Run(UNPACK, source, target));
    EXPECT_EQ(g_script.unpackShown, 0);
    ExpectNothingStarted(before);
}

}  // namespace
