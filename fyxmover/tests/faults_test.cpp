// Faults made real on a small drive X: (a 1 MiB tmpfs that scripts/test.sh
// mounts as root; Y: is the same folder under a second letter): the tool never
// loses a source without a whole copy, leaves no partial target, keeps an
// overwritten target old or new but whole, and always reports its end.
#include <gtest/gtest.h>

#include "mover_driver.h"
#include "resource.h"

using namespace fyxtest;
using namespace mover;

namespace {

// X: is the small drive, and Y: reaches the same folder under a second letter.
const wchar_t* const kSmall = L"X:\\";
const wchar_t* const kSecond = L"Y:\\";
// The Overwrite all button of the overwrite question.
const int OVERWRITE_ALL = 2;

// Byte i is seed + (i*13) % 61, a cycle of 61. With seed 'a', byte 0 is 'a', byte 1 is 'n', and
// byte 5 is 'e' because 65 % 61 = 4. Different seeds give different contents of the same length.
std::string Pattern(size_t size, char seed) {
    std::string s(size, '\0');
    for (size_t i = 0; i < size; i++) s[i] = (char)(seed + (i * 13) % 61);
    return s;
}

// Equal bytes, reported by size and first difference instead of the whole text.
::testing::AssertionResult SameBytes(const std::string& got, const std::string& want) {
    // Scans to the first unequal byte. For "abc" against "abd" it reports 3 bytes, expected 3,
    // first difference at 2.
    if (got == want) return ::testing::AssertionSuccess();
    size_t i = 0;
    while (i < got.size() && i < want.size() && got[i] == want[i]) i++;
    return ::testing::AssertionFailure() << got.size() << " bytes, expected " << want.size()
                                         << ", first difference at " << i;
}

// Empties the top level of X:. Attributes are reset first because DeleteFileW refuses read-only
// files.
void ClearDrive() {
    for (const std::wstring& n : FolderNames(kSmall)) {
        std::wstring p = JoinPath(kSmall, n);
        SetFileAttributesW(p.c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileW(p.c_str());
    }
}

// Fills the drive until `keep` bytes stay free (a filler file).
void FillLeaving(unsigned long long keep) {
    // With 900 KiB free and keep at 100 KiB, this writes an 800 KiB filler. When free space is at
    // or under keep, nothing is written.
    ULARGE_INTEGER freeBytes;
    GetDiskFreeSpaceExW(kSmall, &freeBytes, NULL, NULL);
    if (freeBytes.QuadPart > keep) WriteFileBytes(JoinPath(kSmall, L"filler"), std::string(freeBytes.QuadPart - keep, 'f'));
}

// Tests that need X: and Y:. Each test starts and ends with X: cleared, so one test's files never
// meet the next.
class SmallDrive : public ::testing::Test {
protected:
    // Skips when X: is missing, is larger than 4 MiB (4u << 20), or when Y: is absent.
    void SetUp() override {
        ULARGE_INTEGER total;
        if (!GetDiskFreeSpaceExW(kSmall, NULL, &total, NULL) || total.QuadPart > 4u << 20 ||
            GetFileAttributesW(kSecond) == INVALID_FILE_ATTRIBUTES)
            GTEST_SKIP() << "*** SKIPPED: no small drive X:/Y: (scripts/test.sh mounts it when run as root) ***";
        ASSERT_TRUE(driver.ready());
        ClearDrive();
        src = dir.File(L"src");
        MakeFolder(src);
    }
    void TearDown() override { ClearDrive(); }
    // True when no name at the top of X: starts with ~fyx; rfind(..., 0) == 0 is a prefix test.
    bool NoTemporaries() {
        for (const std::wstring& n : FolderNames(kSmall))
            if (n.rfind(L"~fyx", 0) == 0) return false;
        return true;
    }
    TempDir dir;
    std::wstring src;
    Driver driver;
};

TEST_F(SmallDrive, FullDiskNewTargetLeavesNothingAndMoveKeepsTheSource) {
    // 2 << 20 is 2 MiB, more than the whole small drive, so the target cannot fit. Both operations
    // are tried.
    std::string big = Pattern(2 << 20, 'a');
    WriteFileBytes(JoinPath(src, L"big.dat"), big);
    for (uint32_t op : {6u, 7u}) {
        ASSERT_TRUE(driver.Start(driver.Request(op, 8, src, kSmall, L"big.dat")));
        HWND question = driver.WaitDialog();
        ASSERT_TRUE(question);
        std::wstring texts = DialogTexts(question);
        EXPECT_NE(texts.find(L"There is not free space"), std::wstring::npos) << texts.c_str();
        EXPECT_NE(texts.find(L"To free:"), std::wstring::npos);
        if (op == 6) driver.Screenshot(question, L"mover_free_space_question");
        // Esc does not close it.
        PostMessageW(question, WM_COMMAND, IDCANCEL, 0);
        // After 300 ms the question must still be visible.
        driver.Pump(300);
        ASSERT_TRUE(IsWindowVisible(question));
        // Continue tries the copy anyway. The write fails, and the error question with Retry comes
        // next; Skip then ends the run.
        driver.Press(question, IDC_FREE_CONTINUE);
        HWND error = driver.WaitDialog();
        ASSERT_TRUE(error);
        texts = DialogTexts(error);
        EXPECT_NE(texts.find(L"Retry"), std::wstring::npos) << texts.c_str();
        if (op == 6) driver.Screenshot(error, L"mover_error_question");
        driver.Press(error, IDC_ERROR_SKIP);
        ASSERT_TRUE(driver.Finish());
        // No partial big.dat may remain, and for the move the source must still be whole.
        EXPECT_FALSE(FileExists(JoinPath(kSmall, L"big.dat"))) << "partial target left, operation " << op;
        EXPECT_TRUE(SameBytes(FileBytes(JoinPath(src, L"big.dat")), big)) << "source lost, operation " << op;
    }
}

TEST_F(SmallDrive, FullDiskDuringOverwriteKeepsTheOldTargetWhole) {
    // The old target is 400 KiB and the new source 500 KiB. The filler leaves only 100 KiB free,
    // so the new content cannot fit in the free space.
    std::string old = Pattern(400 << 10, 'o');
    std::string fresh = Pattern(500 << 10, 'n');
    WriteFileBytes(JoinPath(src, L"keep.dat"), fresh);
    for (uint32_t op : {6u, 7u}) {
        ClearDrive();
        WriteFileBytes(JoinPath(kSmall, L"keep.dat"), old);
        FillLeaving(100 << 10);
        // Overwrite all from the request: no overwrite question, only the full disk.
        ASSERT_TRUE(driver.Start(driver.Request(op, 8, src, kSmall, L"keep.dat", 1)));
        HWND question = driver.WaitDialog();
        ASSERT_TRUE(question);
        // After Continue and then Cancel at the error, the old target must be intact byte for
        // byte, no ~fyx name may remain, and the source must be whole.
        driver.Press(question, IDC_FREE_CONTINUE);
        HWND error = driver.WaitDialog();
        ASSERT_TRUE(error) << "operation " << op;
        driver.Press(error, IDC_ERROR_CANCEL);
        ASSERT_TRUE(driver.Finish());
        EXPECT_TRUE(SameBytes(FileBytes(JoinPath(kSmall, L"keep.dat")), old)) << "operation " << op;
        EXPECT_TRUE(NoTemporaries());
        EXPECT_TRUE(SameBytes(FileBytes(JoinPath(src, L"keep.dat")), fresh)) << "operation " << op;
    }
}

TEST_F(SmallDrive, MoveAcrossVolumesOntoAnExistingTargetReplacesItThenRemovesTheSource) {
    // 100 KiB fits on the drive. OVERWRITE_ALL answers the overwrite question; the target then
    // holds the new bytes and the move removes the source.
    std::string fresh = Pattern(100 << 10, 'm');
    WriteFileBytes(JoinPath(src, L"m.dat"), fresh);
    WriteFileBytes(JoinPath(kSmall, L"m.dat"), "old");
    ASSERT_TRUE(driver.Start(driver.Request(7, 8, src, kSmall, L"m.dat")));
    HWND question = driver.WaitDialog();
    ASSERT_TRUE(question);
    driver.Press(question, OVERWRITE_ALL);
    ASSERT_TRUE(driver.Finish());
    EXPECT_TRUE(SameBytes(FileBytes(JoinPath(kSmall, L"m.dat")), fresh));
    EXPECT_FALSE(FileExists(JoinPath(src, L"m.dat")));
    EXPECT_TRUE(NoTemporaries());
}

TEST_F(SmallDrive, SameFileThroughASecondLetterWithOverwriteAllWarnsAndKeepsIt) {
    WriteFileBytes(JoinPath(kSmall, L"same.txt"), "the only copy");
    for (uint32_t op : {6u, 7u}) {
        // Source X:, target Y: and option 1: the names differ but the file is one. The warning
        // with "to itself" must come, and the file must stay.
        ASSERT_TRUE(driver.Start(driver.Request(op, 8, kSmall, kSecond, L"same.txt", 1)));
        HWND box = driver.WaitDialog();
        ASSERT_TRUE(box);
        EXPECT_NE(DialogTexts(box).find(L"to itself"), std::wstring::npos);
        driver.Press(box, IDOK);
        ASSERT_TRUE(driver.Finish());
        EXPECT_EQ(FileBytes(JoinPath(kSmall, L"same.txt")), "the only copy") << "operation " << op;
    }
}

TEST_F(SmallDrive, SourceRemovedWhileTheOverwriteQuestionStands) {
    WriteFileBytes(JoinPath(src, L"s.txt"), "source");
    WriteFileBytes(JoinPath(kSmall, L"s.txt"), "old target");
    ASSERT_TRUE(driver.Start(driver.Request(7, 8, src, kSmall, L"s.txt")));
    HWND question = driver.WaitDialog();
    ASSERT_TRUE(question);
    // The source is deleted while the overwrite question stands, so answering Overwrite meets a
    // missing source and raises the error question. Skip leaves the old target and no temporary.
    DeleteFileW(JoinPath(src, L"s.txt").c_str());
    driver.Press(question, 1);  // Overwrite
    HWND error = driver.WaitDialog();
    ASSERT_TRUE(error);
    driver.Press(error, IDC_ERROR_SKIP);
    ASSERT_TRUE(driver.Finish());
    EXPECT_EQ(FileBytes(JoinPath(kSmall, L"s.txt")), "old target");
    EXPECT_TRUE(NoTemporaries());
}

}  // namespace
