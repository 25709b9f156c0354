// Rename, make directory, view, edit and the new file through the real main
// window: disks changed for real, the dialogs answered as a user would.
#include "fileops_window.h"

#include <wchar.h>

using namespace fyxtest;

namespace {

// Rename answers given by the test instead of the library's questions.
int g_overwriteAnswer, g_overwriteAsked, g_replaceFailedAsked;
// Put in place by SetUp as the overwrite question. It counts each call and returns the answer the
// running case stored in g_overwriteAnswer, so a test can check that the question came exactly
// once.
int AnswerOverwrite(HWND, const wchar_t*, const wchar_t*) {
    ++g_overwriteAsked;
    return g_overwriteAnswer;
}
// Put in place as the question shown after a failed replace. It is counted and answers ASK_CANCEL
// every time.
int AnswerReplaceFailed(HWND, const wchar_t*, DWORD) {
    ++g_replaceFailedAsked;
    return ASK_CANCEL;
}

// Copied during static initialisation, before any SetUp replaces g_renameQuestions, so one test
// can put the library's own questions back.
const RenameQuestions kLibraryQuestions = g_renameQuestions;

class Commands : public FileopsWindow {
protected:
    // Every test starts with the scripted questions, Overwrite as the default answer, and both
    // counters at zero.
    void SetUp() override {
        g_renameQuestions = RenameQuestions{AnswerOverwrite, AnswerReplaceFailed};
        g_overwriteAnswer = ASK_OVERWRITE;
        g_overwriteAsked = g_replaceFailedAsked = 0;
    }
    // F2 on the item, the new name typed and OK; further steps follow it.
    int Rename(const wchar_t* item, const wchar_t* newName, std::vector<DialogStep> more = {}) {
        // Fails the test at once if the item is not in panel 0's view.
        CursorTo(0, item);
        // The Rename dialog is always the first step: the new name is typed, the dialog is
        // optionally captured, and then OK is clicked.
        std::vector<DialogStep> steps = {{L"Rename", [newName](HWND d) {
                                              SetText(d, IDC_EDIT, newName);
                                              Capture(d, L"rename");
                                              Click(d, IDOK);
                                          }}};
        // Extra steps are answered in order after the Rename dialog, for example an error box and
        // then the Rename dialog shown again.
        for (DialogStep& s : more) steps.push_back(s);
        // Must exist before Key, because SendMessageW runs the whole modal dialog inside the call
        // and the answering thread has to be waiting already.
        DialogAnswers answers(steps);
        Key(VK_F2);
        // The count of steps whose dialog appeared, so 1 means only the Rename dialog was shown.
        return answers.Finish();
    }
};

DialogStep CloseBox(const wchar_t* caption, std::wstring* text = nullptr) {
    return {caption, [text](HWND box) {
                // Texts are read before the close is posted, while the box still exists.
                if (text) *text = StaticTexts(box);
                // Posted, not sent, so the box's own thread handles the close and this answering
                // thread is not blocked.
                PostMessageW(box, WM_COMMAND, IDOK, 0);
            }};
}
DialogStep Cancel(const wchar_t* title) {
    return {title, [](HWND d) { Click(d, IDCANCEL); }};
}

TEST_F(Commands, RenameToANewNameKeepsTheCursorOnIt) {
    WriteFileBytes(left.File(L"old.txt"), "data");
    Start();
    // Exactly one dialog, so no overwrite question or error box came up.
    EXPECT_EQ(1, Rename(L"old.txt", L"new name.txt"));
    EXPECT_EQ((std::vector<std::wstring>{L"new name.txt"}), FolderNames(left.path()));
    EXPECT_EQ("data", FileBytes(left.File(L"new name.txt")));
    ASSERT_GE(IndexOf(0, L"new name.txt"), 0);
    // The cursor follows the item under its new name, wherever the new name now sorts.
    EXPECT_EQ(IndexOf(0, L"new name.txt"), P(0)->cursor);
    EXPECT_FALSE(P(0)->view[P(0)->cursor]->flags & EF_SELECTED);  // the mark of the dialog is gone
}

TEST_F(Commands, RenameOntoAnExistingFileReplacesItOnlyAfterTheQuestion) {
    struct Case {
        const char* what;
        int answer;
        DWORD targetAttributes;
        std::string sourceLeft, targetLeft;
    };
    // An empty sourceLeft means a.txt must be gone, because a missing file is compared as "".
    const Case cases[] = {
        {"overwrite", ASK_OVERWRITE, 0, "", "source"},
        {"overwrite a read-only target", ASK_OVERWRITE_ALL, FILE_ATTRIBUTE_READONLY, "", "source"},
        {"skip keeps both", ASK_SKIP, 0, "source", "target"},
        {"cancel keeps both", ASK_CANCEL, FILE_ATTRIBUTE_READONLY, "source", "target"},
    };
    Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFileBytes(left.File(L"a.txt"), "source");
        WriteFileBytes(left.File(L"b.txt"), "target");
        // An attribute value of zero leaves the target as it was written.
        if (c.targetAttributes) SetFileAttributesW(left.File(L"b.txt").c_str(), c.targetAttributes);
        // Without the refresh, the view would not list the files just written and CursorTo would
        // fail.
        PanelRefresh(P(0));
        g_overwriteAnswer = c.answer;
        // Reset for each case, because the check below expects one question per rename.
        g_overwriteAsked = 0;
        Rename(L"a.txt", L"b.txt");
        EXPECT_EQ(1, g_overwriteAsked);
        EXPECT_EQ(c.sourceLeft, FileExists(left.File(L"a.txt")) ? FileBytes(left.File(L"a.txt")) : "");
        EXPECT_EQ(c.targetLeft, FileBytes(left.File(L"b.txt")));
        // The read-only attribute is cleared and a.txt is removed, so the next case can write both
        // files again.
        SetFileAttributesW(left.File(L"b.txt").c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileW(left.File(L"a.txt").c_str());
    }
}

TEST_F(Commands, TheLibrarysOverwriteQuestionNamesBothFilesAndOverwrites) {
    WriteFileBytes(left.File(L"a.txt"), "source");
    WriteFileBytes(left.File(L"b.txt"), "target");
    Start();
    g_renameQuestions = kLibraryQuestions;
    std::wstring texts;
    Rename(L"a.txt", L"b.txt", {{LanguageLine(&g_app.language, 436), [&texts](HWND d) {
                                     texts = StaticTexts(d);
                                     Capture(d, L"rename_overwrite_question");
                                     Click(d, IDOK);  // Overwrite
                                 }}});
    EXPECT_NE(std::wstring::npos, texts.find(LanguageLine(&g_app.language, 213))) << texts;
    EXPECT_NE(std::wstring::npos, texts.find(L"b.txt")) << texts;
    EXPECT_NE(std::wstring::npos, texts.find(L"a.txt")) << texts;
    EXPECT_EQ((std::vector<std::wstring>{L"b.txt"}), FolderNames(left.path()));
    EXPECT_EQ("source", FileBytes(left.File(L"b.txt")));
}

TEST_F(Commands, ASourceHeldOpenKeepsTheTargetAndAsksFourButtons) {
    WriteFileBytes(left.File(L"a.txt"), "source");
    WriteFileBytes(left.File(L"b.txt"), "target");
    SetFileAttributesW(left.File(L"b.txt").c_str(), FILE_ATTRIBUTE_READONLY);
    Start();
    // Opened without delete sharing: the source cannot be renamed.
    HANDLE held = CreateFileW(left.File(L"a.txt").c_str(), GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, 0, NULL);
    ASSERT_NE(INVALID_HANDLE_VALUE, held);
    // The default Overwrite answer is given, the replace fails, and AnswerReplaceFailed cancels.
    Rename(L"a.txt", L"b.txt");
    // Closed only after Rename has returned, so the source stays locked for the whole command.
    CloseHandle(held);
    EXPECT_EQ(1, g_overwriteAsked);
    EXPECT_EQ(1, g_replaceFailedAsked);
    // The target keeps its contents and the source stays in place after the cancel.
    EXPECT_EQ("target", FileBytes(left.File(L"b.txt")));
    EXPECT_EQ("source", FileBytes(left.File(L"a.txt")));
    // The target's read-only attribute is back.
    EXPECT_TRUE(GetFileAttributesW(left.File(L"b.txt").c_str()) & FILE_ATTRIBUTE_READONLY);
    // Cleared again because a read-only file cannot be deleted.
    SetFileAttributesW(left.File(L"b.txt").c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST_F(Commands, ACaseOnlyChangeRenamesWithoutAQuestion) {
    WriteFileBytes(left.File(L"report.txt"), "keep me");
    Start();
    Rename(L"report.txt", L"Report.TXT");
    // The new name equals the old one apart from case, yet no overwrite question is asked.
    EXPECT_EQ(0, g_overwriteAsked);
    std::vector<std::wstring> names = FolderNames(left.path());
    ASSERT_EQ(1u, names.size());
    // The upper-cased comparison holds on both file systems. The exact spelling is checked only
    // outside Wine.
    EXPECT_EQ(L"REPORT.TXT", Upper(names[0]));
    // Wine keeps the old case on its Unix file system; Windows takes the new one.
    if (!RunningUnderWine()) EXPECT_EQ(L"Report.TXT", names[0]);
    EXPECT_EQ("keep me", FileBytes(left.File(L"Report.TXT")));
}

TEST_F(Commands, NamesWithPathPartsAreRefusedAndTheDialogStays) {
    WriteFileBytes(left.File(L"a.txt"), "x");
    MakeFolder(left.File(L"sub"));
    Start();
    // A backslash, a drive prefix, a forward slash and the parent name; each one must be refused
    // the same way.
    for (const wchar_t* bad : {L"sub\\a.txt", L"C:a.txt", L"x/y", L".."}) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(bad)));
        std::wstring text;
        // The error box is closed and its text recorded, then the Rename dialog that comes back is
        // cancelled.
        int steps = Rename(L"a.txt", bad, {CloseBox(L"Rename", &text), Cancel(L"Rename")});
        EXPECT_EQ(3, steps);  // the box, then the dialog again
        // The box shows the system's text for ERROR_INVALID_NAME, word for word.
        EXPECT_EQ(std::wstring(FYX_FSK_GetErrorStringFromSystem(ERROR_INVALID_NAME)), text);
        EXPECT_EQ((std::vector<std::wstring>{L"a.txt", L"sub"}), FolderNames(left.path()));
        // Nothing moved into sub, not even for "sub\\a.txt".
        EXPECT_TRUE(FolderNames(left.File(L"sub")).empty());
    }
}

TEST_F(Commands, RenamingADirectoryOntoAnExistingOneShowsTheSystemText) {
    MakeFolder(left.File(L"one"));
    MakeFolder(left.File(L"two"));
    WriteFileBytes(left.File(L"two\\inside.txt"), "x");
    Start();
    std::wstring text;
    // Only the error box appears and no overwrite question; after it, the Rename dialog returns
    // and is cancelled.
    Rename(L"one", L"two", {CloseBox(L"Rename", &text), Cancel(L"Rename")});
    EXPECT_FALSE(text.empty());
    // Replacing a directory never reaches the overwrite question.
    EXPECT_EQ(0, g_overwriteAsked);
    EXPECT_EQ((std::vector<std::wstring>{L"one", L"two"}), FolderNames(left.path()));
    // The existing directory keeps its contents.
    EXPECT_EQ((std::vector<std::wstring>{L"inside.txt"}), FolderNames(left.File(L"two")));
}

TEST_F(Commands, ArchiveAndShellPanelsRefuseCommandsOnRealFiles) {
    WriteFileBytes(left.File(L"a.txt"), "x");
    Start();
    CursorTo(0, L"a.txt");
    struct Refusal {
        int mode;
        std::vector<WPARAM> keys;
    };
    // An archive panel refuses F2, F7, F3, F4 and F9, and a shell panel refuses F2 and F9. Only
    // panelMode changes; the listed file stays real.
    const Refusal refusals[] = {{PANEL_ARCHIVE, {VK_F2, VK_F7, VK_F3, VK_F4, VK_F9}}, {PANEL_SHELL, {VK_F2, VK_F9}}};
    for (const Refusal& r : refusals) {
        int mode = r.mode;
        // Set directly on the panel's settings without a refresh, so the view and cursor stay on
        // a.txt.
        P(0)->settings.panelMode = mode;
        for (WPARAM key : r.keys) {
            SCOPED_TRACE(testing::Message() << "mode " << mode << " key " << key);
            std::wstring text;
            DialogAnswers answers({CloseBox(LanguageLine(&g_app.language, 286), &text)});
            Key(key);
            EXPECT_EQ(1, answers.Finish());
            EXPECT_FALSE(text.empty());
        }
    }
    // Restored so that the rest of the test sees a file-system panel again.
    P(0)->settings.panelMode = PANEL_FILESYSTEM;
    // No refused key touched the disk.
    EXPECT_EQ((std::vector<std::wstring>{L"a.txt"}), FolderNames(left.path()));
}

TEST_F(Commands, MakeDirectoryProposesFromTheCursorItem) {
    EntrySnapshot e = {};
    wchar_t out[PANEL_PATH_CHARS];
    struct Case {
        const wchar_t* name;
        DWORD flags;
        const wchar_t* proposal;
    };
    // The name is cut at its last dot only for a file whose name does not start with the dot. For
    // example, "a.tar.gz" gives "a.tar", ".profile" stays whole, and a directory keeps its dots.
    // The parent entry gives "".
    const Case cases[] = {{L"report.txt", 0, L"report"},  {L"a.tar.gz", 0, L"a.tar"},
                          {L".profile", 0, L".profile"},  {L"photos.2024", EF_DIRECTORY, L"photos.2024"},
                          {L"..", EF_DIRECTORY | EF_PARENT, L""}};
    for (const Case& c : cases) {
        // The same record is reused; only name and flags change between cases.
        wcscpy(e.name, c.name);
        e.flags = c.flags;
        MakeDirectoryProposal(&e, out);
        EXPECT_STREQ(c.proposal, out) << testing::PrintToString(std::wstring(c.name));
    }
    // A NULL entry, as on an empty panel, also gives "".
    MakeDirectoryProposal(NULL, out);
    EXPECT_STREQ(L"", out);
}

TEST_F(Commands, MakeDirectoryCreatesAndAnExistingNameKeepsTheDialog) {
    WriteFileBytes(left.File(L"report.txt"), "x");
    Start();
    CursorTo(0, L"report.txt");
    std::wstring proposed, text;
    DialogAnswers answers({{L"Create Directory",
                            [&proposed](HWND d) {
                                // The edit box is read before OK, so this is the proposal taken
                                // from report.txt under the cursor.
                                proposed = ControlText(d, IDC_EDIT);
                                Capture(d, L"make_directory");
                                Click(d, IDOK);  // "report" is made
                            }}});
    Key(VK_F7);
    answers.Finish();
    EXPECT_EQ(L"report", proposed);
    EXPECT_EQ((std::vector<std::wstring>{L"report", L"report.txt"}), FolderNames(left.path()));
    // The cursor moves onto the new directory.
    EXPECT_EQ(IndexOf(0, L"report"), P(0)->cursor);

    // A second F7: "report" now exists, so an error box comes up, the dialog returns, and "second"
    // is made instead.
    DialogAnswers again({{L"Create Directory",
                          [](HWND d) {
                              SetText(d, IDC_EDIT, L"report");
                              Click(d, IDOK);
                          }},
                         CloseBox(L"Create Directory", &text),
                         {L"Create Directory",
                          [](HWND d) {
                              SetText(d, IDC_EDIT, L"second");
                              Click(d, IDOK);
                          }}});
    Key(VK_F7);
    // Three steps: the dialog, the box, and the dialog again.
    EXPECT_EQ(3, again.Finish());
    // The box shows the system's text for ERROR_ALREADY_EXISTS.
    EXPECT_EQ(std::wstring(FYX_FSK_GetErrorStringFromSystem(ERROR_ALREADY_EXISTS)), text);
    EXPECT_EQ((std::vector<std::wstring>{L"report", L"report.txt", L"second"}), FolderNames(left.path()));
}

}  // namespace
