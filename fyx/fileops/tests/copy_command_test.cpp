// The copy and move commands: target validation as a table on real folders,
// and the whole command over in-memory panels with a scripted copy dialog and
// the stand-in tool taking the stored request.
#include <gtest/gtest.h>

#include <string.h>

#include "box_reader.h"
#include "copy_request.h"
#include "fsk.h"
#include "handoff_common.h"
#include "language.h"
#include "memory_panel.h"
#include "panel_select.h"

using namespace fyxtest;
using namespace handoff;

namespace {

// The scripted answers to the target questions, and a record of how they were asked. `yes` answers
// every create question. `asked` and `cannot` count the calls. `missing` keeps the last name asked
// about.
struct Answers {
    bool yes = false;
    int asked = 0, cannot = 0;
    std::wstring missing;
};

// The callbacks are captureless lambdas, so their state travels in `context`. The Answers object
// must outlive every use of the returned questions.
TargetQuestions Scripted(Answers* a) {
    TargetQuestions q;
    q.context = a;
    q.askCreate = [](void* c, const wchar_t* missing) {
        Answers* a = (Answers*)c;
        a->asked++;
        a->missing = missing;
        return a->yes;
    };
    q.cannotCreate = [](void* c) { ((Answers*)c)->cannot++; };
    return q;
}

class CopyTarget : public ::testing::Test {
protected:
    // Loads the built-in language table once per suite and publishes it. The message texts the
    // tests compare come from it.
    static void SetUpTestSuite() {
        LanguageTable table = {};
        ASSERT_EQ(0, LanguageLoadBuiltin(&table));
        LanguagePublish(&table);
        LanguageFree(&table);
    }
    void SetUp() override {
        src = dir.File(L"src");
        dst = dir.File(L"dst");
        MakeFolder(src);
        MakeFolder(dst);
        // A plain file in the temporary folder. A typed target that runs through it as if it were
        // a folder cannot be created.
        WriteFileBytes(dir.File(L"file.txt"), "x");
    }
    TempDir dir;
    std::wstring src, dst;
};

TEST_F(CopyTarget, TypedTextsBecomeDirectoryAndMask) {
    struct Case {
        std::wstring typed;
        bool yes;
        int result;
        std::wstring dir, mask;
        int asked, cannot;
        bool createdDir;  // `dir` exists afterwards
    } cases[] = {
        {dst, false, TARGET_SET, dst, L"*.*", 0, 0, true},                        // an existing directory
        {dst + L"\\", false, TARGET_SET, dst, L"*.*", 0, 0, true},
        {dir.File(L"new1\\"), true, TARGET_SET, dir.File(L"new1"), L"*.*", 1, 0, true},  // missing, Yes
        {dir.File(L"new2\\"), false, TARGET_ASK_AGAIN, L"", L"", 1, 0, false},           // missing, No
        {dst + L"\\renamed.txt", false, TARGET_SET, dst, L"renamed.txt", 0, 0, true},   // a new name as mask
        {L"b.txt", false, TARGET_SET, src, L"b.txt", 0, 0, true},                 // a bare name: the source directory
        {L"dst2", false, TARGET_SET, src, L"dst2", 0, 0, true},
        {dir.path() + L"\\\\dst\\\\\\x.txt", false, TARGET_SET, dst, L"x.txt", 0, 0, true},  // doubled "\"
        {L"*", false, TARGET_SET, src, L"*", 0, 0, true},
        {L"**.bak", false, TARGET_SET, src, L"*.bak", 0, 0, true},                // doubled "*"
        {L".", false, TARGET_SET, src, L"*.*", 0, 0, true},
        {dir.File(L"deep\\er\\name.txt"), true, TARGET_SET, dir.File(L"deep\\er"), L"name.txt", 1, 0, true},
        {dir.File(L"file.txt\\sub\\"), true, TARGET_ASK_AGAIN, L"", L"", 1, 1, false},  // cannot be created
    };
    // Each case starts with fresh answers and empty output buffers. Directory and mask are
    // compared only for TARGET_SET. Directory names are compared case-insensitively.
    for (const Case& c : cases) {
        Answers a;
        a.yes = c.yes;
        wchar_t targetDir[260] = L"", targetMask[260] = L"";
        int r = ValidateCopyTarget(c.typed.c_str(), src.c_str(), Scripted(&a), targetDir, targetMask);
        SCOPED_TRACE(testing::Message() << "typed " << std::string(c.typed.begin(), c.typed.end()));
        EXPECT_EQ(r, c.result);
        EXPECT_EQ(a.asked, c.asked);
        EXPECT_EQ(a.cannot, c.cannot);
        if (c.result == TARGET_SET) {
            EXPECT_EQ(0, lstrcmpiW(targetDir, c.dir.c_str())) << std::string(targetDir, targetDir + wcslen(targetDir));
            EXPECT_EQ(std::wstring(targetMask), c.mask);
        }
        // This check runs only when the case names a directory. A result of 0 from
        // FYX_FSK_IsValidDirectory is taken as the directory existing.
        if (!c.dir.empty()) {
            EXPECT_EQ(FYX_FSK_IsValidDirectory(c.dir.c_str()) == 0, c.createdDir);
        }
    }
    // Answering No must not create the directory, even though the question was asked.
    EXPECT_FALSE(FileExists(dir.File(L"new2")));
}

TEST_F(CopyTarget, CleaningKeepsNetworkPairsAndParentComponents) {
    struct Case {
        const wchar_t *typed, *clean;
    } cases[] = {
        {L"\\\\\\\\srv\\\\share\\\\x", L"\\\\srv\\share\\x"},
        {L"\\\\srv\\share", L"\\\\srv\\share"},
        {L"C:\\a\\\\\\b", L"C:\\a\\b"},
        {L"C:\\a\\**.txt", L"C:\\a\\*.txt"},
        {L"C:\\a\\b..txt", L"C:\\a\\b.txt"},
        {L"C:\\a\\..\\b", L"C:\\a\\..\\b"},
        {L"..", L".."},
    };
    // Each case runs the cleaning alone. For example, four leading backslashes collapse to the two
    // of a network path, repeated separators become one, "**" becomes "*" and "b..txt" becomes
    // "b.txt". A ".." component between separators stays.
    for (const Case& c : cases) {
        wchar_t out[260];
        CleanTypedTarget(c.typed, out, 260);
        EXPECT_STREQ(out, c.clean);
    }
}

// --- The command ---

struct DialogSeen {
    int shown = 0;
    std::wstring title, label, initial;
    uint32_t flags = 0;
    // A null answer makes ScriptedDialog report Cancel: it sets result->answer and returns FALSE
    // without filling any text.
    const wchar_t* answer = nullptr;  // typed text; nullptr: Cancel
    uint32_t answerFlags = 0;
};
// Global because the dialog hook is a plain function pointer with no context argument. SetUp
// resets it for each test.
DialogSeen g_dialog;

BOOL ScriptedDialog(HWND, const DialogData* data, DialogResult* result) {
    g_dialog.shown++;
    g_dialog.title = data->text0;
    g_dialog.label = data->text1;
    g_dialog.initial = data->text3;
    g_dialog.flags = data->flags;
    if (!g_dialog.answer) {
        result->answer = 4;
        return FALSE;
    }
    lstrcpynW(result->text, g_dialog.answer, 260);
    result->flags = g_dialog.answerFlags;
    return TRUE;
}

class CopyCommandTest : public CopyTarget {
protected:
    void SetUp() override {
        CopyTarget::SetUp();
        ASSERT_TRUE(MakeProbeFolder(&folder_));
        Drain(folder_);
        swprintf(base_, 32, L"C%luC", (unsigned long)PluginWindowValue(main_.window()));
        g_dialog = DialogSeen();
        memset(&config_, 0, sizeof config_);
    }
    void TearDown() override { ReleaseAllLists(); }

    // Puts the source and target panels on the fixture's folders and runs the command with the
    // scripted dialog and questions. `folder` lives until RunCopyCommand returns.
    CopyOutcome Run(MemoryPanel& source, MemoryPanel& target, int move) {
        lstrcpynW(source->currentPath, src.c_str(), 260);
        lstrcpynW(target->currentPath, dst.c_str(), 260);
        CopyCommand c;
        c.mainWindow = main_.window();
        c.source = source.get();
        c.target = target.get();
        c.request = &request_;
        c.listNameBase = base_;
        c.listCounter = &counter_;
        std::wstring folder = folder_.path();
        c.programFolder = folder.c_str();
        c.config = &config_;
        c.copyDialog = ScriptedDialog;
        c.questions = Scripted(&answers_);
        return RunCopyCommand(c, move);
    }
    // The block the stand-in tool took, after it reported its end.
    bool Taken(int before, PluginParams* taken, const wchar_t* tool = L"fyxmover.exe") {
        // Waits up to 20 s for the finish count to move past `before`, dispatching messages
        // meanwhile. The stored block is then taken even if the count never moved, so a missing
        // block is what fails.
        DWORD start = GetTickCount();
        while (FinishCounter::count() == before && GetTickCount() - start < 20000) {
            MSG msg;
            while (PeekMessageW(&msg, NULL, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
            Sleep(20);
        }
        return TakeProbeBlock(folder_, tool, taken);
    }

    ProgramFolder folder_;
    FinishCounter main_;
    wchar_t base_[32];
    unsigned counter_ = 0;
    ConfigRecord config_;
    PluginParams request_;
    Answers answers_;
};

// One folder and two files. The tests' comments place the parent entry at cursor 0, d1 at 1 and
// a.txt at 2.
std::vector<Item> Items() {
    return {{L"d1", true, 0, false}, {L"a.txt", false, 1, false}, {L"b.txt", false, 2, false}};
}

TEST_F(CopyCommandTest, RefusesShellPanelsAndAnEmptySubject) {
    MemoryPanel source(Items(), true), target({}, true);
    target->settings.panelMode = PANEL_SHELL;
    // Each BoxReader is created before the command, so its thread finds the modal box and presses
    // OK. Stop then returns what that box said.
    BoxReader shell;
    EXPECT_EQ(COPY_REFUSED, Run(source, target, 0));
    EXPECT_EQ(shell.Stop().text, L"This operation is allowed only when both of paths are file system paths!");

    target->settings.panelMode = PANEL_FILESYSTEM;
    source->cursor = 0;  // the parent entry, nothing selected
    BoxReader none;
    EXPECT_EQ(COPY_REFUSED, Run(source, target, 1));
    EXPECT_EQ(none.Stop().text, L"You must select at least one file or directory!");
    EXPECT_EQ(g_dialog.shown, 0);
}

TEST_F(CopyCommandTest, OneUnselectedFileWithTheDialogIsCopiedUnderItsNameAndUnmarked) {
    MemoryPanel source(Items(), true), target({}, true);
    source->cursor = 2;  // a.txt
    config_.PotCopy = 1;
    config_.CopyOverwrite = 1;
    // The dialog answers with the text it was given.
    auto echo = [](HWND, const DialogData* d, DialogResult* r) -> BOOL {
        g_dialog.shown++;
        g_dialog.title = d->text0;
        g_dialog.label = d->text1;
        g_dialog.initial = d->text3;
        g_dialog.flags = d->flags;
        lstrcpynW(r->text, d->text3, 260);
        r->flags = d->flags;
        return TRUE;
    };
    lstrcpynW(source->currentPath, src.c_str(), 260);
    lstrcpynW(target->currentPath, dst.c_str(), 260);
    CopyCommand c = {};
    c.mainWindow = main_.window();
    c.source = source.get();
    c.target = target.get();
    c.request = &request_;
    c.listNameBase = base_;
    c.listCounter = &counter_;
    std::wstring folder = folder_.path();
    c.programFolder = folder.c_str();
    c.config = &config_;
    c.copyDialog = echo;
    c.questions = Scripted(&answers_);
    int before = FinishCounter::count();
    ASSERT_EQ(COPY_ISSUED, RunCopyCommand(c, 0));
    EXPECT_EQ(g_dialog.title, L"Copy");
    EXPECT_EQ(g_dialog.label, L"Copy file  'a.txt' to");
    // A single file is offered under its own name in the target folder.
    EXPECT_EQ(g_dialog.initial, dst + L"\\a.txt");
    EXPECT_EQ(g_dialog.flags, 1u);
    PluginParams taken;
    ASSERT_TRUE(Taken(before, &taken));
    EXPECT_EQ(taken.operation, 6u);
    EXPECT_EQ(taken.sourceKind, 8u);
    EXPECT_EQ(taken.options, 1u);
    EXPECT_EQ(taken.itemCount, 0u);
    EXPECT_EQ(std::wstring(taken.itemName), L"a.txt");
    EXPECT_EQ(std::wstring(taken.sourceDir), src);
    EXPECT_EQ(0, lstrcmpiW(taken.targetDir, dst.c_str()));
    EXPECT_EQ(std::wstring(taken.targetMask), L"a.txt");
    // The file under the cursor was marked for the command, and the mark is removed afterwards.
    EXPECT_TRUE(source.Selected().empty());  // the temporary mark is gone
}

TEST_F(CopyCommandTest, SelectionWithoutTheDialogMovesIntoTheOtherPanelsDirectory) {
    MemoryPanel source(Items(), true), target({}, true);
    PanelSelectAll(source.get());
    int before = FinishCounter::count();
    ASSERT_EQ(COPY_ISSUED, Run(source, target, 1));
    // With the zeroed configuration no dialog is shown, and the target is the other panel's folder
    // with the mask "*.*".
    EXPECT_EQ(g_dialog.shown, 0);
    PluginParams taken;
    ASSERT_TRUE(Taken(before, &taken));
    EXPECT_EQ(taken.operation, 7u);
    EXPECT_EQ(taken.sourceKind, 10u);
    EXPECT_EQ(taken.itemCount, 3u);
    EXPECT_EQ(taken.options, 0u);
    EXPECT_EQ(std::wstring(taken.targetDir), dst);
    EXPECT_EQ(std::wstring(taken.targetMask), L"*.*");
    // One line per item. The folder d1 starts with 0 and each file with 1.
    EXPECT_EQ(TakeProbeList(folder_, L"fyxmover.exe"), L"0d1\n1a.txt\n1b.txt\n");
    EXPECT_EQ(source.Selected().size(), 3u);  // a move keeps the selection until the panels are read again
}

TEST_F(CopyCommandTest, CancelInTheDialogStartsNothingAndRemovesTheTemporaryMark) {
    MemoryPanel source(Items(), true), target({}, true);
    source->cursor = 1;  // d1
    config_.PotMove = 1;
    int before = FinishCounter::count();
    EXPECT_EQ(COPY_CANCELLED, Run(source, target, 1));
    EXPECT_EQ(g_dialog.title, L"Move");
    EXPECT_EQ(g_dialog.label, L"Move directory  'd1' to");
    EXPECT_EQ(g_dialog.initial, dst + L"\\*.*");
    EXPECT_TRUE(source.Selected().empty());
    PluginParams taken;
    // The tool is run here to show that a cancelled command stored nothing for it to take.
    EXPECT_FALSE(RunTool(folder_, L"fyxmover.exe") != 0);
    EXPECT_FALSE(TakeProbeBlock(folder_, L"fyxmover.exe", &taken));
    EXPECT_EQ(FinishCounter::count(), before);
}

TEST_F(CopyCommandTest, AMissingTargetAnsweredNoShowsTheDialogAgain) {
    MemoryPanel source(Items(), true), target({}, true);
    PanelSelectAll(source.get());
    config_.PotCopy = 1;
    // Static because a captureless lambda cannot capture. That lets it convert to the dialog's
    // function-pointer type.
    static int calls;
    calls = 0;
    static std::wstring missing;
    missing = dir.File(L"later\\");
    auto twice = [](HWND, const DialogData*, DialogResult* r) -> BOOL {
        // First a missing directory (answered No), then Cancel.
        if (++calls > 1) return FALSE;
        lstrcpynW(r->text, missing.c_str(), 260);
        return TRUE;
    };
    lstrcpynW(source->currentPath, src.c_str(), 260);
    lstrcpynW(target->currentPath, dst.c_str(), 260);
    CopyCommand c = {};
    c.mainWindow = main_.window();
    c.source = source.get();
    c.target = target.get();
    c.request = &request_;
    c.listNameBase = base_;
    c.listCounter = &counter_;
    std::wstring folder = folder_.path();
    c.programFolder = folder.c_str();
    c.config = &config_;
    c.copyDialog = twice;
    answers_.yes = false;
    c.questions = Scripted(&answers_);
    // The first answer names a missing folder, No is answered, and the dialog is shown again. The
    // second call returns FALSE, which ends the command as cancelled.
    EXPECT_EQ(COPY_CANCELLED, RunCopyCommand(c, 0));
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(answers_.asked, 1);
    // The question receives only the name "later", not the whole typed path.
    EXPECT_EQ(answers_.missing, L"later");
    EXPECT_FALSE(FileExists(dir.File(L"later")));
}

TEST(ArchiveCopy, ExtractionBlockOfAnArchivePanel) {
    MemoryPanel panel({{L"inner", true, 0, false}, {L"x.txt", false, 7, true}}, true);
    lstrcpyW(panel->archivePath, L"C:\\data\\pack.zip");
    lstrcpyW(panel->archiveDir, L"C:\\data\\pack.zip\\docs");
    RequestSubject subject = {};
    subject.kind = SUBJECT_SINGLE;
    lstrcpyW(subject.item.name, L"x.txt");
    subject.item.size = 7;
    PluginParams p = {};
    // For one entry, the archive path splits into sourceDir and itemName, the entry goes to
    // entryName, and panelPath comes from archiveDir. totalSize is the item's size.
    FillArchiveCopyRequest(panel.get(), subject, &p);
    EXPECT_EQ(p.operation, 6u);
    EXPECT_EQ(p.sourceKind, 8u);
    EXPECT_STREQ(p.sourceDir, L"C:\\data");
    EXPECT_STREQ(p.itemName, L"pack.zip");
    EXPECT_STREQ(p.entryName, L"x.txt");
    EXPECT_STREQ(p.panelPath, L"C:\\data\\pack.zip\\docs");
    EXPECT_EQ(p.totalSize, 7u);

    subject.kind = SUBJECT_SELECTION;
    subject.selectedDirs = 1;
    subject.selectedFiles = 1;
    panel->selectedBytes = 1234;
    PluginParams s = {};
    // For a selection, itemCount is the sum of selected folders and files, 1 + 1 = 2. totalSize is
    // taken from the panel's selectedBytes.
    FillArchiveCopyRequest(panel.get(), subject, &s);
    EXPECT_EQ(s.operation, 3u);
    EXPECT_EQ(s.sourceKind, 6u);
    EXPECT_EQ(s.itemCount, 2u);
    EXPECT_EQ(s.totalSize, 1234u);
}

}  // namespace
