// The delete command: route by Shift and settings, the question texts, the
// refusals, Cancel, the request each case stores (read back by a probe tool),
// the real dialog, and the real delete tool started for Shift and for good.
#include <gtest/gtest.h>

#include <objbase.h>
#include <string.h>

#include <thread>

#include "box_reader.h"
#include "delete_dialog_ids.h"
#include "handoff_common.h"
#include "language.h"
#include "memory_panel.h"
#include "panel_select.h"
#include "request_delete.h"
#include "requests.h"

using namespace fyxtest;
using namespace handoff;

namespace {

// Every field not named here stays zero.
ConfigRecord Settings(uint32_t showDialog, uint32_t recycle = 0, uint32_t hs = 0, uint32_t ro = 0, uint32_t err = 0) {
    ConfigRecord c;
    memset(&c, 0, sizeof c);
    c.PotDelDel = showDialog;
    c.PotDelRec = recycle;
    c.DeleteHS = hs;
    c.DeleteREADONLY = ro;
    c.DeleteERRORS = err;
    return c;
}

// Shift always recycles. Without Shift, only showDialog 1 opens the dialog, and any other value, 0
// or 2, deletes for good.
TEST(DeleteRules, ShiftDecidesBeforeTheSettings) {
    struct Case {
        bool shift;
        uint32_t showDialog;
        DeleteRoute route;
    } cases[] = {
        {true, 1, DELETE_ROUTE_RECYCLE},   {true, 0, DELETE_ROUTE_RECYCLE},   {false, 1, DELETE_ROUTE_DIALOG},
        {false, 0, DELETE_ROUTE_FOR_GOOD}, {false, 2, DELETE_ROUTE_FOR_GOOD},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.route, DecideDeleteRoute(c.shift, Settings(c.showDialog))) << c.shift << " " << c.showDialog;
}

TEST(DeleteRules, BoxesFromSettingsAndIntoTheRequest) {
    // All 16 combinations: bit 0 becomes operation and the other three bits become options. For
    // example, bits 13 (recycle, read-only, errors) give operation 1 and options 6.
    for (uint32_t bits = 0; bits < 16; bits++) {
        ConfigRecord c = Settings(1, bits & 1, (bits >> 1) & 1, (bits >> 2) & 1, (bits >> 3) & 1);
        DeleteBoxes b = DeleteBoxesFromSettings(c);
        PluginParams p;
        memset(&p, 0, sizeof p);
        ApplyDeleteBoxes(b, &p);
        EXPECT_EQ(bits & 1, p.operation) << bits;
        EXPECT_EQ(bits >> 1, p.options) << bits;
    }
}

class DeleteCommandTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Set up once for the suite on this thread, before any test shows a dialog.
        CoInitializeEx(NULL, COINIT_APARTMENTTHREADED);
        LanguageTable table = {};
        ASSERT_EQ(0, LanguageLoadBuiltin(&table));
        LanguagePublish(&table);
        LanguageFree(&table);
    }
    // The base has the form "C<value>C", from the main test window; the list names are built from
    // it.
    void SetUp() override { swprintf(base_, 32, L"C%luC", (unsigned long)PluginWindowValue(main_.window())); }
    // Releases the lists the command stored, so no test sees lists left by the one before.
    void TearDown() override { ReleaseAllLists(); }

    DeleteCommand Command(Panel* panel, const ConfigRecord* config, bool shift, const ProgramFolder& folder) {
        DeleteCommand c;
        c.mainWindow = main_.window();
        c.panel = panel;
        c.config = config;
        c.request = &request_;
        c.listNameBase = base_;
        c.listCounter = &counter_;
        c.programFolder = folder.path().c_str();
        c.shiftHeld = shift;
        // The scripted dialog replaces the real one, with the fixture as its context.
        c.dialog = Scripted;
        c.dialogContext = this;
        return c;
    }
    // The dialog as a script: remembers the question and answers as told.
    static bool Scripted(HWND, const wchar_t* question, DeleteBoxes* boxes, void* context) {
        // Counts the call and keeps the question and the preset boxes. Only when answering OK are
        // the scripted boxes written back; false acts as Cancel.
        DeleteCommandTest* t = (DeleteCommandTest*)context;
        t->dialogShown_++;
        t->question_ = question;
        t->presetSeen_ = *boxes;
        if (t->answerOk_) *boxes = t->answerBoxes_;
        return t->answerOk_;
    }
    template <typename Done>
    bool PumpUntil(Done done, DWORD ms = 20000) {
        DWORD start = GetTickCount();
        while (!done()) {
            if (GetTickCount() - start > ms) return false;
            MSG msg;
            while (PeekMessageW(&msg, NULL, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
            Sleep(20);
        }
        return true;
    }

    FinishCounter main_;
    wchar_t base_[32];
    unsigned counter_ = 0;
    PluginParams request_;
    int dialogShown_ = 0;
    std::wstring question_;
    DeleteBoxes presetSeen_ = {};
    bool answerOk_ = true;
    DeleteBoxes answerBoxes_ = {};
};

std::vector<Item> DirsAndFiles() {
    return {{L"d1", true, 0, false}, {L"d2", true, 0, false}, {L"a", false, 1, false},
            {L"b", false, 2, false}, {L"c", false, 3, false}};
}

TEST_F(DeleteCommandTest, QuestionTextsForAFileADirectoryAndASelection) {
    ProgramFolder folder;
    ASSERT_TRUE(MakeProbeFolder(&folder));
    // Recycle and read-only are set in the settings, so the dialog must open with exactly those
    // two boxes checked.
    ConfigRecord config = Settings(1, 1, 0, 1, 0);
    struct Case {
        int cursor;
        std::vector<const wchar_t*> selected;
        const wchar_t* question;
    } cases[] = {
        {3, {}, L"Delete file  'a' ?"},
        {1, {}, L"Delete directory  'd1' ?"},
        {0, {L"d1", L"d2", L"a", L"b", L"c"}, L"Delete 2 directories and 3 files ?"},
    };
    // Every case is cancelled, so only the question and the preset boxes are checked.
    answerOk_ = false;
    for (const Case& c : cases) {
        MemoryPanel panel(DirsAndFiles(), true);
        panel->settings.panelMode = PANEL_FILESYSTEM;
        for (const wchar_t* n : c.selected) PanelSelectByName(panel.get(), n, 0);
        panel->cursor = c.cursor;
        EXPECT_EQ(DELETE_CANCELLED, RunDeleteCommand(Command(panel.get(), &config, false, folder)));
        EXPECT_EQ(c.question, question_);
        // The boxes come preset from the settings.
        EXPECT_TRUE(presetSeen_.recycle && presetSeen_.readOnly && !presetSeen_.hidden && !presetSeen_.errors);
    }
}

TEST_F(DeleteCommandTest, RefusalsAndCancelStartNothing) {
    ProgramFolder folder;
    ASSERT_TRUE(MakeProbeFolder(&folder));
    Drain(folder);
    ConfigRecord config = Settings(1);
    struct Case {
        const char* label;
        int mode;
        int cursor;
        const wchar_t* text;
    } cases[] = {
        {"shell namespace", PANEL_SHELL, 3, L"This operation is allowed only when both of paths are file system paths!"},
        {"archive", PANEL_ARCHIVE, 3, L"This operation is allowed only when both of paths are file system paths!"},
        {"nothing under the cursor", PANEL_FILESYSTEM, 0, L"You must select at least one file or directory!"},
    };
    for (const Case& c : cases) {
        MemoryPanel panel(DirsAndFiles(), true);
        panel->settings.panelMode = c.mode;
        panel->cursor = c.cursor;
        BoxReader reader;
        EXPECT_EQ(DELETE_REFUSED, RunDeleteCommand(Command(panel.get(), &config, false, folder))) << c.label;
        const BoxSeen& box = reader.Stop();
        EXPECT_TRUE(box.seen) << c.label;
        EXPECT_EQ(c.text, box.text) << c.label;
    }
    // No refusal reaches the dialog.
    EXPECT_EQ(0, dialogShown_);

    // Cancel in the dialog: nothing stored, the temporary mark gone.
    MemoryPanel panel(DirsAndFiles(), true);
    panel->settings.panelMode = PANEL_FILESYSTEM;
    panel->cursor = 4;
    answerOk_ = false;
    EXPECT_EQ(DELETE_CANCELLED, RunDeleteCommand(Command(panel.get(), &config, false, folder)));
    EXPECT_EQ(1, dialogShown_);
    // After Cancel, b at index 4 has lost its temporary mark.
    EXPECT_FALSE(panel.IsSelected(4));
    EXPECT_EQ(0, RunTool(folder, L"fyxerase.exe"));
    PluginParams taken;
    // Cancel stored no request, so the probe finds no block for fyxerase.exe.
    EXPECT_FALSE(TakeProbeBlock(folder, L"fyxerase.exe", &taken));
}

TEST_F(DeleteCommandTest, RequestsAsTheToolReadsThem) {
    ProgramFolder folder;
    ASSERT_TRUE(MakeProbeFolder(&folder));
    Drain(folder);
    struct Case {
        const char* label;
        bool shift;
        uint32_t showDialog;
        int cursor;
        std::vector<const wchar_t*> selected;
        bool dialogOk;
        DeleteBoxes boxes;
        uint32_t operation, options, kind, count;
        const wchar_t* item;
        const wchar_t* list;
        int dialogs;
    } cases[] = {
        {"one directory, dialog", false, 1, 1, {}, true, {false, true, false, true}, 0, 5, 9, 1, L"d1", L"<none>", 1},
        {"one file, Shift", true, 1, 3, {}, true, {}, 1, 0, 8, 1, L"a", L"<none>", 0},
        {"selection, no dialog", false, 0, 0, {L"d2", L"b"}, true, {}, 0, 0, 10, 2, L"", L"0d2\n1b\n", 0},
        {"selection, Shift", true, 0, 0, {L"a", L"c"}, true, {}, 1, 0, 10, 2, L"", L"1a\n1c\n", 0},
        {"one selected file, dialog recycle", false, 1, 0, {L"c"}, true, {true, false, true, false}, 1, 2, 8, 1, L"c",
         L"<none>", 1},
    };
    for (const Case& c : cases) {
        ConfigRecord config = Settings(c.showDialog);
        MemoryPanel panel(DirsAndFiles(), true);
        panel->settings.panelMode = PANEL_FILESYSTEM;
        lstrcpyW(panel->currentPath, L"C:\\here");
        for (const wchar_t* n : c.selected) PanelSelectByName(panel.get(), n, 0);
        panel->cursor = c.cursor;
        answerOk_ = c.dialogOk;
        answerBoxes_ = c.boxes;
        dialogShown_ = 0;
        // Taken before the command, so the wait below sees the count rise only for this request.
        int before = FinishCounter::count();
        ASSERT_EQ(DELETE_ISSUED, RunDeleteCommand(Command(panel.get(), &config, c.shift, folder))) << c.label;
        EXPECT_EQ(c.dialogs, dialogShown_) << c.label;
        // Waits for the finish count to rise first, then for the probe's block.
        ASSERT_TRUE(PumpUntil([&] { return FinishCounter::count() > before; })) << c.label;
        PluginParams taken;
        ASSERT_TRUE(PumpUntil([&] { return TakeProbeBlock(folder, L"fyxerase.exe", &taken); })) << c.label;
        EXPECT_EQ(c.operation, taken.operation) << c.label;
        EXPECT_EQ(c.options, taken.options) << c.label;
        EXPECT_EQ(c.kind, taken.sourceKind) << c.label;
        EXPECT_EQ(c.count, taken.itemCount) << c.label;
        EXPECT_EQ(std::wstring(L"C:\\here"), taken.sourceDir) << c.label;
        EXPECT_EQ(std::wstring(c.item), taken.itemName) << c.label;
        // A list name is built also for one item; only a selection has a list ("<none>": the probe found none).
        EXPECT_NE(L'\0', taken.listName[0]) << c.label;
        EXPECT_EQ(std::wstring(c.list), TakeProbeList(folder, L"fyxerase.exe")) << c.label;
    }
}

// The real dialog of template 444: texts, preset boxes, focus on OK, read back.
TEST_F(DeleteCommandTest, RealDialogShowsTheQuestionAndItsBoxes) {
    // The shots folder is made once; it is fine if it exists already.
    std::wstring shots = FromUnixPath(FYX_SHOT_DIR);
    CreateDirectoryW(shots.c_str(), NULL);
    struct Seen {
        std::wstring title, question, group, recycle;
        bool checks[4] = {};
        bool focusOnOk = false;
    } seen;
    // Runs on another thread, because ShowDeleteDialog blocks this one until the dialog closes.
    std::thread presser([&] {
        HWND box = NULL;
        for (int i = 0; i < 500 && !box; i++) {
            Sleep(20);
            // Only one dialog-class window comes back from each call. A window of another process,
            // or a hidden one, is dropped and the search goes on.
            box = FindWindowW(L"#32770", NULL);
            DWORD pid = 0;
            if (box) GetWindowThreadProcessId(box, &pid);
            if (pid != GetCurrentProcessId() || !IsWindowVisible(box)) box = NULL;
        }
        if (!box) return;
        // Gives the dialog time to set its texts and checks before they are read.
        Sleep(300);
        seen.title = WindowText(box);
        seen.question = ControlText(box, IDC_DELETE_QUESTION);
        seen.group = ControlText(box, IDC_DELETE_GROUP);
        seen.recycle = ControlText(box, IDC_DELETE_RECYCLE);
        for (int i = 0; i < 4; i++)
            seen.checks[i] = SendMessageW(GetDlgItem(box, IDC_DELETE_RECYCLE + i), BM_GETCHECK, 0, 0) == BST_CHECKED;
        GUITHREADINFO gui = {sizeof gui};
        GetGUIThreadInfo(GetWindowThreadProcessId(box, NULL), &gui);
        seen.focusOnOk = gui.hwndFocus == GetDlgItem(box, IDOK);
        CaptureWindow(box, JoinPath(FromUnixPath(FYX_SHOT_DIR), L"delete_dialog.bmp"));
        // Sent, so errors is checked before OK is pressed.
        SendMessageW(GetDlgItem(box, IDC_DELETE_ERRORS), BM_CLICK, 0, 0);
        // Posted, so the dialog's own thread handles OK.
        PostMessageW(GetDlgItem(box, IDOK), BM_CLICK, 0, 0);
    });
    DeleteBoxes boxes = {true, false, true, false};
    bool ok = ShowDeleteDialog(main_.window(), L"Delete file  'a.txt' ?", &boxes, NULL);
    presser.join();
    ASSERT_TRUE(ok);
    EXPECT_EQ(L"Delete", seen.title);
    EXPECT_EQ(L"Delete file  'a.txt' ?", seen.question);
    EXPECT_EQ(L"Options", seen.group);
    EXPECT_EQ(L"Delete file to recycle bin", seen.recycle);
    EXPECT_TRUE(seen.checks[0] && !seen.checks[1] && seen.checks[2] && !seen.checks[3]);
    EXPECT_TRUE(seen.focusOnOk);
    // errors is now true because of the click; the other boxes come back as they were preset.
    EXPECT_TRUE(boxes.recycle && !boxes.hidden && boxes.readOnly && boxes.errors) << "read back on OK";
}

// The XDG trash the test run points wine to.
std::wstring TrashFolder() {
    wchar_t home[MAX_PATH];
    DWORD n = GetEnvironmentVariableW(L"XDG_DATA_HOME", home, MAX_PATH);
    // Gives "" when the variable is unset or too long, and the test then skips.
    if (!n || n >= MAX_PATH) return L"";
    std::string unix;
    // Each wide character is narrowed to a single char.
    for (const wchar_t* p = home; *p; p++) unix += (char)*p;
    return JoinPath(FromUnixPath(unix), L"Trash");
}

// The real delete tool: Shift recycles without a dialog whatever the settings
// say; without Shift and with the dialog off the items go for good unasked.
TEST_F(DeleteCommandTest, RealToolRecyclesWithShiftAndDeletesForGoodWithoutTheDialog) {
    std::wstring trash = TrashFolder();
    if (trash.empty()) GTEST_SKIP() << "no XDG_DATA_HOME given";
    ProgramFolder folder;
    ASSERT_GT(folder.CopyProducts(), 0);
    TempDir data;
    // The tick count makes the names unique, so files left in the trash by an earlier run cannot
    // match.
    std::wstring tag = std::to_wstring(GetTickCount());
    std::wstring shifted = L"shift" + tag + L".txt", good = L"good" + tag + L".txt";
    WriteFileBytes(data.File(shifted), "shift");
    WriteFileBytes(data.File(good), "good");
    struct Case {
        const std::wstring* name;
        bool shift;
        uint32_t showDialog;
        bool inTrash;
    } cases[] = {{&shifted, true, 1, true}, {&good, false, 0, false}};
    for (const Case& c : cases) {
        // With the parent entry at index 0, the file is at index 1, where the cursor goes.
        MemoryPanel panel({{c.name->c_str(), false, 5, true}}, true);
        panel->settings.panelMode = PANEL_FILESYSTEM;
        lstrcpyW(panel->currentPath, data.path().c_str());
        panel->cursor = 1;
        ConfigRecord config = Settings(c.showDialog);
        dialogShown_ = 0;
        int before = FinishCounter::count();
        ASSERT_EQ(DELETE_ISSUED, RunDeleteCommand(Command(panel.get(), &config, c.shift, folder)));
        // Neither case shows the dialog: Shift bypasses it, and the setting 0 turns it off.
        EXPECT_EQ(0, dialogShown_);
        // The real tool may take longer than the probe, so the wait goes up to thirty seconds.
        ASSERT_TRUE(PumpUntil([&] { return FinishCounter::count() > before; }, 30000));
        EXPECT_FALSE(FileExists(data.File(*c.name)));
        std::wstring kept = JoinPath(JoinPath(trash, L"files"), *c.name);
        // Only the Shift case leaves a copy under the trash's files folder.
        EXPECT_EQ(c.inTrash, FileExists(kept));
        DeleteFileW(kept.c_str());
        // Both the trashed file and its .trashinfo record are removed, so the trash does not grow
        // from run to run.
        DeleteFileW(JoinPath(JoinPath(trash, L"info"), *c.name + L".trashinfo").c_str());
    }
}

}  // namespace
