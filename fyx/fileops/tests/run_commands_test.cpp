// View, edit, the new file and the command line start real programs: a probe
// records what it was given, and the disk is compared afterwards.
#include "fileops_window.h"

#include <wchar.h>

#include <algorithm>

using namespace fyxtest;

namespace {

std::wstring ProbePath() { return JoinPath(TestProgramDir(), L"fileops_probe.exe"); }

// What each probe run wrote: its command line and its directory.
struct ProbeRun {
    std::wstring commandLine, directory;
};

// Each round rebuilds the list from scratch, so a file is never counted twice. Files are read as
// UTF-16 and split at the first newline. A file with no newline yet is skipped, since its probe is
// still writing it. The scan repeats every 50 ms until count runs are seen or ms is used up; with
// ms 0 there is exactly one scan.
std::vector<ProbeRun> WaitForProbes(const std::wstring& folder, size_t count, DWORD ms = 8000) {
    std::vector<ProbeRun> runs;
    for (DWORD waited = 0; waited <= ms; waited += 50) {
        runs.clear();
        for (const std::wstring& name : FolderNames(folder)) {
            std::string bytes = FileBytes(JoinPath(folder, name));
            std::wstring text((const wchar_t*)bytes.data(), bytes.size() / 2);
            size_t split = text.find(L'\n');
            if (split == std::wstring::npos) continue;
            runs.push_back({text.substr(0, split), text.substr(split + 1)});
        }
        if (runs.size() >= count) break;
        Pump(50);
    }
    return runs;
}

class RunCommands : public FileopsWindow {
protected:
    // FYXPROBE_DIR points at this folder, and WaitForProbes reads the probe runs from it.
    TempDir probes;
    wchar_t savedComspec[MAX_PATH] = L"";
    void SetUp() override {
        SetEnvironmentVariableW(L"FYXPROBE_DIR", probes.path().c_str());
        // COMSPEC is saved so a test may replace it. TearDown restores it, or deletes the variable
        // when it was empty, because passing NULL removes it.
        GetEnvironmentVariableW(L"COMSPEC", savedComspec, MAX_PATH);
    }
    void TearDown() override {
        SetEnvironmentVariableW(L"COMSPEC", savedComspec[0] ? savedComspec : NULL);
        FileopsWindow::TearDown();
    }
    // Key down, the Enter character and key up are all sent, as a real key press would send them,
    // so the edit control's handler gets whichever one it acts on.
    void TypeLine(const wchar_t* line) {
        HWND edit = g_view.commandEdit;
        SetWindowTextW(edit, line);
        SendMessageW(edit, WM_KEYDOWN, VK_RETURN, 1);
        SendMessageW(edit, WM_CHAR, L'\r', 1);
        SendMessageW(edit, WM_KEYUP, VK_RETURN, 1);
    }
};

TEST_F(RunCommands, ViewPassesANameWithBlanksWholeAndStoresOnlyTheViewedFile) {
    WriteFileBytes(left.File(L"my report.txt"), "x");
    Start();
    wcscpy(g_app.config.ViewFile, ProbePath().c_str());
    // With the internal viewer off, F3 starts the configured program, which here is the probe.
    g_app.config.ViewFileInternal = 0;
    // A request stored and taken before: none of it may come back as a
    // request once the view stores its block.
    PluginParams stale;
    memset(&stale, 0, sizeof(stale));
    stale.operation = 7;
    stale.sourceKind = 10;
    stale.itemCount = 3;
    wcscpy(stale.targetDir, L"C:\\elsewhere");
    // The stale block is stored and then loaded, so it counts as taken before the view runs.
    FYXPLG_SavePluginParams(stale);
    FYXPLG_LoadPluginParams();
    CursorTo(0, L"my report.txt");
    Key(VK_F3);
    std::vector<ProbeRun> runs = WaitForProbes(probes.path(), 1);
    ASSERT_EQ(1u, runs.size());
    EXPECT_NE(std::wstring::npos, runs[0].commandLine.find(L" \"my report.txt\""));
    // Paths are compared upper-cased because their letter case may differ between the panel and
    // the probe.
    EXPECT_EQ(Upper(left.path()), Upper(runs[0].directory));

    PluginParams block = FYXPLG_LoadPluginParams();
    PluginParams expected;
    memset(&expected, 0, sizeof(expected));
    expected.mainWindow = PluginWindowValue(window);
    wcscpy(expected.itemName, L"my report.txt");
    // sourceDir is copied from the block, at most 259 characters, so the memcmp below checks only
    // the other fields. Its value is checked on its own, ignoring case.
    wcsncpy(expected.sourceDir, block.sourceDir, 259);
    EXPECT_EQ(Upper(left.path()), Upper(block.sourceDir));
    // Only mainWindow, itemName and sourceDir may be set. The stale operation 7, sourceKind,
    // itemCount and targetDir must all be gone.
    EXPECT_EQ(0, memcmp(&expected, &block, sizeof(block)));
    // Nothing was queued for a tool: the next load gives the same block.
    PluginParams again = FYXPLG_LoadPluginParams();
    EXPECT_EQ(0, memcmp(&block, &again, sizeof(block)));
}

TEST_F(RunCommands, EditUsesTheEditorAndAMissingProgramGivesTheBox) {
    WriteFileBytes(left.File(L"a b.txt"), "x");
    MakeFolder(left.File(L"folder"));
    Start();
    wcscpy(g_app.config.EditFile, ProbePath().c_str());
    g_app.config.EditFileInternal = 0;
    CursorTo(0, L"a b.txt");
    Key(VK_F4);
    std::vector<ProbeRun> runs = WaitForProbes(probes.path(), 1);
    ASSERT_EQ(1u, runs.size());
    EXPECT_NE(std::wstring::npos, runs[0].commandLine.find(L" \"a b.txt\""));

    wcscpy(g_app.config.EditFile, left.File(L"missing.exe").c_str());
    std::wstring text;
    DialogAnswers box({{LanguageLine(&g_app.language, 286), [&text](HWND b) {
                            text = StaticTexts(b);
                            PostMessageW(b, WM_COMMAND, IDOK, 0);
                        }}});
    Key(VK_F4);
    EXPECT_EQ(1, box.Finish());
    EXPECT_FALSE(text.empty());

    // A directory under the cursor is no file to edit: code 1.
    CursorTo(0, L"folder");
    DialogAnswers refusal({{LanguageLine(&g_app.language, 286), [](HWND b) { PostMessageW(b, WM_COMMAND, IDOK, 0); }}});
    Key(VK_F4);
    EXPECT_EQ(1, refusal.Finish());
    // One scan with no wait still finds a single run, so no probe was started for the directory.
    EXPECT_EQ(1u, WaitForProbes(probes.path(), 1, 0).size());
}

TEST_F(RunCommands, CommandLineRunsInTheActivePanelsDirectoryWithTheCommandAsTitle) {
    Start();
    // Activating panel 1 makes the right panel's directory the one the command runs in.
    Activate(1);
    std::wstring line = L"\"" + ProbePath() + L"\" one";
    TypeLine(line.c_str());
    std::vector<ProbeRun> runs = WaitForProbes(probes.path(), 1);
    ASSERT_EQ(1u, runs.size());
    EXPECT_EQ(Upper(right.path()), Upper(runs[0].directory));
    EXPECT_EQ(L"", WindowText(g_view.commandEdit));
    std::wstring title = WindowText(window);
    // The window title must contain the built command line, that is the interpreter, " /c " and
    // the typed line.
    EXPECT_NE(std::wstring::npos, title.find(L" /c " + line)) << title;
}

TEST_F(RunCommands, CommandLineQuotesAnInterpreterWithBlanksAndRunsOnlyTheLine) {
    MakeFolder(left.File(L"sub"));
    TempDir tools;
    std::wstring interpreter = JoinPath(tools.path(), L"my shell.exe");
    ASSERT_TRUE(CopyFileW(ProbePath().c_str(), interpreter.c_str(), FALSE));
    SetEnvironmentVariableW(L"COMSPEC", interpreter.c_str());
    Start();
    CursorTo(0, L"sub");
    TypeLine(L"x");  // one character runs
    std::vector<ProbeRun> runs = WaitForProbes(probes.path(), 1);
    ASSERT_EQ(1u, runs.size());
    EXPECT_EQ(Upper(L"\"" + interpreter + L"\" /c x"), Upper(runs[0].commandLine));
    // Enter ran the line only: the cursor item was not entered.
    EXPECT_EQ(Upper(left.path()), Upper(P(0)->currentPath));
    EXPECT_EQ(IndexOf(0, L"sub"), P(0)->cursor);
}

TEST_F(RunCommands, TwoLinesRunAtOnceWhileTheWindowAnswers) {
    Start();
    std::wstring line = L"\"" + ProbePath() + L"\" linger";
    TypeLine(line.c_str());
    TypeLine(line.c_str());
    DWORD_PTR answer = 0;
    // With two probes still running, the window must answer within 500 ms, so the starts did not
    // block its thread.
    EXPECT_TRUE(SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 500, &answer));
    std::vector<ProbeRun> runs = WaitForProbes(probes.path(), 2);
    EXPECT_EQ(2u, runs.size());
}

TEST(CommandLineText, InterpreterLineAndBlanks) {
    wchar_t out[600];
    struct Case {
        const wchar_t* interpreter;
        const wchar_t* line;
        int result;
        const wchar_t* command;
    };
    // A NULL or empty interpreter gives CMD.EXE. A path with a blank gets quotes, an already
    // quoted path gets no second pair, and an empty or blank-only line returns 1.
    const Case cases[] = {
        {NULL, L"dir", 0, L"CMD.EXE /c dir"},
        {L"", L"d", 0, L"CMD.EXE /c d"},
        {L"C:\\Windows\\system32\\cmd.exe", L"echo a b", 0, L"C:\\Windows\\system32\\cmd.exe /c echo a b"},
        {L"C:\\Program Files\\sh.exe", L"ver", 0, L"\"C:\\Program Files\\sh.exe\" /c ver"},
        {L"\"C:\\Program Files\\sh.exe\"", L"ver", 0, L"\"C:\\Program Files\\sh.exe\" /c ver"},
        {NULL, L"", 1, L""},
        {NULL, L"  \t ", 1, L""},
    };
    for (const Case& c : cases) {
        // out is cleared before each case, so a failing case cannot show the previous case's
        // output.
        out[0] = 0;
        EXPECT_EQ(c.result, BuildCommandLine(c.interpreter, c.line, out, 600)) << testing::PrintToString(std::wstring(c.line));
        if (!c.result) EXPECT_STREQ(c.command, out);
    }
    // "CMD.EXE /c dir" needs 14 characters plus the terminator, which is more than 10.
    EXPECT_EQ(1, BuildCommandLine(NULL, L"dir", out, 10));  // does not fit
}

TEST_F(RunCommands, EditNewFileKeepsAnExistingFileAndMakesANewOneEmpty) {
    WriteFileBytes(left.File(L"old.txt"), "unchanged\r\n");
    Start();
    for (const wchar_t* name : {L"old.txt", L"fresh file.txt"}) {
        DialogAnswers answers({{L"Edit New File", [name](HWND d) {
                                    Capture(d, L"edit_new_file");
                                    SetText(d, IDC_EDIT, name);
                                    Click(d, IDOK);
                                }}});
        // The keys are set only around the F4 press, so F4 opens the "Edit New File" dialog
        // instead of the plain editor.
        SetKeys(true);
        Key(VK_F4);
        SetKeys(false);
        EXPECT_EQ(1, answers.Finish());
    }
    // An existing name keeps its bytes, a new name becomes an empty file, and the new file then
    // shows in the left panel.
    EXPECT_EQ("unchanged\r\n", FileBytes(left.File(L"old.txt")));
    EXPECT_TRUE(FileExists(left.File(L"fresh file.txt")));
    EXPECT_EQ("", FileBytes(left.File(L"fresh file.txt")));
    EXPECT_GE(IndexOf(0, L"fresh file.txt"), 0);
    CloseNotepads();
}

}  // namespace
