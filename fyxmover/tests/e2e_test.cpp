// The real copy/move tool from a program folder: requests stored as the main
// program stores them, its dialogs answered, the disk compared byte for byte.
#include <gtest/gtest.h>

#include "mover_driver.h"
#include "resource.h"

using namespace fyxtest;
using namespace mover;

namespace {

// Buttons of the dialog library's overwrite question.
const int OVERWRITE = 1, OVERWRITE_ALL = 2, SKIP = 3;

// Each test gets a fresh temporary folder with empty src and dst folders and its own Driver, which
// starts the tool and reaches its window and dialogs.
class MoverEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        // An ASSERT in SetUp ends the test before its body runs, so no body runs when the driver
        // cannot start the tool.
        ASSERT_TRUE(driver.ready());
        src = dir.File(L"src");
        dst = dir.File(L"dst");
        MakeFolder(src);
        MakeFolder(dst);
    }
    TempDir dir;
    std::wstring src, dst;
    Driver driver;
};

// Kind 10 takes its items from the list that WriteList stores: one tree and two files, one of them
// zero bytes long. The same three names are then moved on with operation 7.
TEST_F(MoverEndToEnd, CopiesAListOfFilesAndTreesByteForByteAndMovesThem) {
    MakeTree(JoinPath(src, L"tree"), 3, 2, 1000);
    WriteFileBytes(JoinPath(src, L"one.txt"), "first file");
    WriteFileBytes(JoinPath(src, L"empty"), "");
    PluginParams p = driver.Request(6, 10, src, dst, nullptr);
    driver.WriteList(&p, {{true, L"tree"}, {false, L"one.txt"}, {false, L"empty"}});
    ASSERT_TRUE(driver.Start(p));
    ASSERT_TRUE(driver.Finish());
    std::wstring why;
    EXPECT_TRUE(SameTree(src, dst, &why)) << why.c_str();
    // The tree and the two files, three entries, are still in src after the copy.
    EXPECT_EQ(FolderNames(src).size(), 3u);  // the source is unchanged

    // Move the copies on: the same drive, renamed at once; the source is gone.
    std::wstring moved = dir.File(L"moved");
    MakeFolder(moved);
    // dst and moved lie in the same temporary folder. Comparing moved against src works because
    // src still holds the originals.
    PluginParams m = driver.Request(7, 10, dst, moved, nullptr);
    driver.WriteList(&m, {{true, L"tree"}, {false, L"one.txt"}, {false, L"empty"}});
    ASSERT_TRUE(driver.Start(m));
    ASSERT_TRUE(driver.Finish());
    EXPECT_TRUE(SameTree(src, moved, &why)) << why.c_str();
    EXPECT_TRUE(FolderNames(dst).empty());
}

TEST_F(MoverEndToEnd, OverwriteQuestionAndProgressWindowWhileItStands) {
    WriteFileBytes(JoinPath(src, L"a.txt"), "new content");
    WriteFileBytes(JoinPath(dst, L"a.txt"), "old");
    ASSERT_TRUE(driver.Start(driver.Request(6, 8, src, dst, L"a.txt")));
    // The tool window is fetched before the question, so the test knows the window exists while
    // the question stands.
    HWND window = driver.ToolWindow();
    ASSERT_TRUE(window);
    HWND question = driver.WaitDialog();
    ASSERT_TRUE(question);
    std::wstring texts = DialogTexts(question);
    EXPECT_NE(texts.find(L"Overwrite file:"), std::wstring::npos) << texts.c_str();
    EXPECT_NE(texts.find(L"With file:"), std::wstring::npos);
    driver.Screenshot(question, L"mover_overwrite_question");
    // OVERWRITE (1) answers for this file only. Finish waits until the tool has ended.
    driver.Press(question, OVERWRITE);
    ASSERT_TRUE(driver.Finish());
    EXPECT_EQ(FileBytes(JoinPath(dst, L"a.txt")), "new content");
    // A single entry means the replaced a.txt and nothing left beside it.
    EXPECT_EQ(FolderNames(dst).size(), 1u);  // no temporary left beside
}

TEST_F(MoverEndToEnd, SkipLeavesTheTarget) {
    WriteFileBytes(JoinPath(src, L"a.txt"), "new content");
    WriteFileBytes(JoinPath(dst, L"a.txt"), "old");
    ASSERT_TRUE(driver.Start(driver.Request(7, 8, src, dst, L"a.txt")));
    HWND question = driver.WaitDialog();
    ASSERT_TRUE(question);
    // SKIP (3) keeps both files as they were, and each side is checked below.
    driver.Press(question, SKIP);
    ASSERT_TRUE(driver.Finish());
    EXPECT_EQ(FileBytes(JoinPath(dst, L"a.txt")), "old");
    EXPECT_EQ(FileBytes(JoinPath(src, L"a.txt")), "new content");
}

TEST_F(MoverEndToEnd, ReadOnlyTargetWithOverwriteAllAsksTheProtectedQuestion) {
    WriteFileBytes(JoinPath(src, L"r.txt"), "replacement");
    WriteFileBytes(JoinPath(dst, L"r.txt"), "old");
    SetFileAttributesW(JoinPath(dst, L"r.txt").c_str(), FILE_ATTRIBUTE_READONLY);
    // The final 1 asks for overwrite all, so no plain overwrite question comes. The read-only
    // target still raises the protected question, whose text names READONLY.
    ASSERT_TRUE(driver.Start(driver.Request(6, 8, src, dst, L"r.txt", 1)));
    HWND question = driver.WaitDialog();
    ASSERT_TRUE(question);
    std::wstring texts = DialogTexts(question);
    EXPECT_NE(texts.find(L"READONLY"), std::wstring::npos) << texts.c_str();
    driver.Screenshot(question, L"mover_protected_question");
    // Esc answers Cancel here: the target stays as it was.
    PostMessageW(question, WM_COMMAND, IDCANCEL, 0);
    ASSERT_TRUE(driver.Finish());
    EXPECT_EQ(FileBytes(JoinPath(dst, L"r.txt")), "old");
    EXPECT_TRUE(GetFileAttributesW(JoinPath(dst, L"r.txt").c_str()) & FILE_ATTRIBUTE_READONLY);
    // Clearing the flag keeps r.txt from staying read-only for the rest of the test and its
    // cleanup, since DeleteFileW refuses read-only files.
    SetFileAttributesW(JoinPath(dst, L"r.txt").c_str(), FILE_ATTRIBUTE_NORMAL);

    // Hidden: the other line; Overwrite replaces it.
    WriteFileBytes(JoinPath(src, L"h.txt"), "replacement");
    WriteFileBytes(JoinPath(dst, L"h.txt"), "old");
    // A hidden target, rather than a read-only one, switches the question to its SYSTEM or HIDDEN
    // line.
    SetFileAttributesW(JoinPath(dst, L"h.txt").c_str(), FILE_ATTRIBUTE_HIDDEN);
    ASSERT_TRUE(driver.Start(driver.Request(6, 8, src, dst, L"h.txt", 1)));
    question = driver.WaitDialog();
    ASSERT_TRUE(question);
    EXPECT_NE(DialogTexts(question).find(L"SYSTEM or HIDDEN"), std::wstring::npos);
    // IDC_PROTECTED_OVERWRITE answers the protected question, and the target then holds the source
    // bytes.
    driver.Press(question, IDC_PROTECTED_OVERWRITE);
    ASSERT_TRUE(driver.Finish());
    EXPECT_EQ(FileBytes(JoinPath(dst, L"h.txt")), "replacement");
}

TEST_F(MoverEndToEnd, SelfTargetWarningCopiesNothing) {
    WriteFileBytes(JoinPath(src, L"self.txt"), "mine");
    // Operation 7 uses the same folder as source and target and has no mask. The tool shows a
    // warning box instead of a question, and OK is its only answer.
    ASSERT_TRUE(driver.Start(driver.Request(7, 8, src, src, L"self.txt", 1)));
    HWND box = driver.WaitDialog();
    ASSERT_TRUE(box);
    std::wstring texts = DialogTexts(box);
    EXPECT_NE(texts.find(L"You cannot move file or directory:"), std::wstring::npos) << texts.c_str();
    EXPECT_NE(texts.find(L"Move"), std::wstring::npos);
    driver.Screenshot(box, L"mover_self_target_warning");
    driver.Press(box, IDOK);
    ASSERT_TRUE(driver.Finish());
    EXPECT_EQ(FileBytes(JoinPath(src, L"self.txt")), "mine");
    // Only self.txt is in src, so no copy was made beside it.
    EXPECT_EQ(FolderNames(src).size(), 1u);
}

TEST_F(MoverEndToEnd, CancelQuestionStopsBetweenFilesAndEveryCopiedFileIsWhole) {
    // With 3000 files the worker stays busy long enough for the Cancel question to arrive while
    // files remain.
    MakeTree(JoinPath(src, L"many"), 3000, 0, 1000);
    ASSERT_TRUE(driver.Start(driver.Request(6, 9, src, dst, L"many")));
    HWND window = driver.ToolWindow();
    ASSERT_TRUE(window);
    // Pumping for 1100 ms lets the run start and the bars move before the screenshot.
    driver.Pump(1100);
    driver.Screenshot(window, L"mover_progress_running");
    // Clicking control 1 of the tool window brings up Cancel operation?. The click is posted, so
    // the test thread goes on to wait for the dialog.
    PostMessageW(window, WM_COMMAND, MAKEWPARAM(1, BN_CLICKED), 0);
    HWND box = driver.WaitDialog();
    ASSERT_TRUE(box) << "the run ended before the question";
    EXPECT_NE(DialogTexts(box).find(L"Cancel operation?"), std::wstring::npos);
    driver.Screenshot(box, L"mover_cancel_question");
    // While the question stands the worker pauses: the target does not grow.
    size_t before = FolderNames(JoinPath(dst, L"many")).size();
    driver.Pump(500);
    EXPECT_EQ(FolderNames(JoinPath(dst, L"many")).size(), before);
    // IDYES confirms the cancel. Fewer than 3000 files then exist, and each one that does must
    // equal its source byte for byte, so no half-written file is left.
    driver.Press(box, IDYES);
    ASSERT_TRUE(driver.Finish());
    std::vector<std::wstring> copied = FolderNames(JoinPath(dst, L"many"));
    EXPECT_LT(copied.size(), 3000u);
    for (const std::wstring& n : copied)
        EXPECT_EQ(FileBytes(JoinPath(JoinPath(dst, L"many"), n)), FileBytes(JoinPath(JoinPath(src, L"many"), n)))
            << n.c_str();
}

}  // namespace

namespace {

// A move whose skipped file keeps its directory: the directory question,
// then the tool goes on and reports its end.
TEST_F(MoverEndToEnd, DirectoryThatCannotBeRemovedAsksAndSkipLeavesIt) {
    MakeFolder(JoinPath(src, L"tree"));
    WriteFileBytes(JoinPath(src, L"tree\\keep.txt"), "stays");
    WriteFileBytes(JoinPath(src, L"tree\\go.txt"), "goes");
    MakeFolder(JoinPath(dst, L"tree"));  // the rename fails: moved file by file
    WriteFileBytes(JoinPath(dst, L"tree\\keep.txt"), "there");
    // The only conflict is keep.txt, so the first dialog is its overwrite question. SKIP leaves
    // keep.txt in src\tree, the source directory cannot be removed, and the directory question
    // follows.
    ASSERT_TRUE(driver.Start(driver.Request(7, 9, src, dst, L"tree")));
    HWND overwrite = driver.WaitDialog();
    ASSERT_TRUE(overwrite);
    driver.Press(overwrite, SKIP);
    HWND question = driver.WaitDialog();
    ASSERT_TRUE(question);
    std::wstring texts = DialogTexts(question);
    EXPECT_NE(texts.find(L"Directory:"), std::wstring::npos) << texts.c_str();
    driver.Screenshot(question, L"mover_directory_question");
    EXPECT_EQ(ControlText(question, 1001), L"Skip");  // type 1: Retry, Skip, Skip All, Cancel
    // Pressing 1001 skips the directory. The run then ends with go.txt moved and keep.txt left on
    // both sides with its own content.
    driver.Press(question, 1001);
    ASSERT_TRUE(driver.Finish());
    EXPECT_EQ(FileBytes(JoinPath(src, L"tree\\keep.txt")), "stays");
    EXPECT_FALSE(FileExists(JoinPath(src, L"tree\\go.txt")));
    EXPECT_EQ(FileBytes(JoinPath(dst, L"tree\\go.txt")), "goes");
    EXPECT_EQ(FileBytes(JoinPath(dst, L"tree\\keep.txt")), "there");
}

// Minimizing does not pause the work; the title keeps the percentage.
TEST_F(MoverEndToEnd, MinimizedWindowGoesOnWorking) {
    // With 1500 files the run keeps going past the minimize click.
    MakeTree(JoinPath(src, L"many"), 1500, 0, 500);
    ASSERT_TRUE(driver.Start(driver.Request(6, 9, src, dst, L"many")));
    HWND window = driver.ToolWindow();
    ASSERT_TRUE(window);
    // Control 2 is Minimize. After 300 ms the window must be iconic, or already gone if the run
    // ended first, and after Finish the copy must be whole.
    PostMessageW(window, WM_COMMAND, MAKEWPARAM(2, BN_CLICKED), 0);
    driver.Pump(300);
    EXPECT_TRUE(IsIconic(window) || !IsWindow(window));
    ASSERT_TRUE(driver.Finish());
    std::wstring why;
    EXPECT_TRUE(SameTree(JoinPath(src, L"many"), JoinPath(dst, L"many"), &why)) << why.c_str();
}

}  // namespace
