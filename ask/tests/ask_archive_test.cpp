// The password, archive volume and extract-and-execute questions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ask_driver.h"
#include "fsk.h"
#include "testkit.h"

using namespace asktest;

namespace {

// Loads the English lines before each test, so every caption expected below matches what the
// language buffer holds.
class AskArchive : public ::testing::Test {
protected:
    void SetUp() override { PutEnglishLines(); }
};

// Fills only the title (text0), the message (text3) and the file name (text4); every other field
// stays zeroed by MakeData.
DialogData PasswordData() {
    DialogData data = MakeData();
    wcscpy(data.text0, L"Unpack");
    wcscpy(data.text3, L"This file is encrypted. Please enter password.");
    wcscpy(data.text4, L"C:\\archives\\secret.zip");
    return data;
}

TEST_F(AskArchive, PasswordAnswersPerButton) {
    // Each row pairs a button id with what the export must give back. OK and 1014 ("All") return
    // TRUE and copy the typed password into result.text. Skip (3) and Skip all (4) return TRUE but
    // leave the text alone. Cancel is the only one that returns FALSE.
    const struct {
        int button;
        BOOL result;
        uint32_t answer;
        const wchar_t* text;  // NULL: the result's text is not written
    } cases[] = {
        {IDOK, TRUE, ASK_OK, L"s3cret"}, {1014, TRUE, ASK_ALL, L"s3cret"},    {3, TRUE, ASK_SKIP, NULL},
        {4, TRUE, ASK_SKIP_ALL, NULL},   {IDCANCEL, FALSE, ASK_CANCEL, NULL},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        DialogData data = PasswordData();
        DialogResult result = {};
        // A marker in the text field lets the check below tell an unwritten text apart from one
        // that was written.
        wcscpy(result.text, L"untouched");
        std::vector<std::wstring> shown;
        bool editFocused = false;
        BOOL ok = -1;
        Drive(
            [&](HWND d) {
                shown.push_back(fyxtest::WindowText(d));
                // The labels, the two caller texts and the five buttons are read in a fixed order,
                // so one vector comparison checks both each string and the id it sits on.
                for (int id : {1004, 1005, 1010, 1011, 1, 1014, 3, 4, 2}) shown.push_back(Text(d, id));
                // Read before typing, because Type sends straight to the edit and never moves the
                // focus, so the password edit must already have it when the dialog opens.
                editFocused = FocusOf(d) == GetDlgItem(d, 1008);
                Type(d, 1008, L"s3cret");
                Click(d, c.button);
            },
            [&] { ok = FYXASK_CreateEnterPasswordDialog(NULL, &data, &result); });
        EXPECT_EQ(c.result, ok);
        EXPECT_EQ(c.answer, result.answer);
        // A NULL text in the table means the marker must survive.
        EXPECT_STREQ(c.text ? c.text : L"untouched", result.text);
        EXPECT_TRUE(editFocused);
        EXPECT_EQ((std::vector<std::wstring>{
                      L"Unpack", L" File:", L"Password:", L"This file is encrypted. Please enter password.",
                      L"C:\\archives\\secret.zip", L"OK", L"All", L"&Skip", L"S&kip all", L"Cancel"}),
                  shown);
    }
}

// lstrcpynW cuts a name of 260 or more units to 259 units plus the terminator.
DialogData VolumeData(const std::wstring& name) {
    DialogData data = MakeData();
    wcscpy(data.text0, L"Select archive volume");
    lstrcpynW(data.text3, name.c_str(), 260);
    return data;
}

TEST_F(AskArchive, VolumeOkReturnsTheEditedName) {
    DialogData data = VolumeData(L"C:\\disks\\backup.r01");
    DialogResult result = {};
    std::vector<std::wstring> shown;
    bool selected = false;
    BOOL ok = FALSE;
    Drive(
        [&](HWND d) {
            shown.push_back(fyxtest::WindowText(d));
            for (int id : {1004, 1005, 1008, 1016, 1, 2}) shown.push_back(Text(d, id));
            HWND edit = GetDlgItem(d, 1008);
            // The edit must open focused with its whole text selected, so typing replaces the
            // suggested name rather than adding to it.
            selected = FocusOf(d) == edit && WholeTextSelected(edit);
            Type(d, 1008, L"E:\\backup.r01");
            Click(d, IDOK);
        },
        [&] { ok = FYXASK_CreateSelectArchiveVolumeDialog(NULL, &data, &result); });
    EXPECT_TRUE(ok);
    EXPECT_EQ((uint32_t)ASK_OK, result.answer);
    EXPECT_STREQ(L"E:\\backup.r01", result.text);
    EXPECT_TRUE(selected);
    EXPECT_EQ((std::vector<std::wstring>{L"Select archive volume",
                                         L"Please insert disk with the next archive volume or locate appropriate file.",
                                         L" File:", L"C:\\disks\\backup.r01", L"...", L"OK", L"Cancel"}),
              shown);
    // Second round with a short name, reusing `result` from the first round: Cancel must return
    // FALSE and overwrite the earlier ASK_OK with ASK_CANCEL.
    data = VolumeData(L"x");
    Drive([](HWND d) { Click(d, IDCANCEL); },
          [&] { ok = FYXASK_CreateSelectArchiveVolumeDialog(NULL, &data, &result); });
    EXPECT_FALSE(ok);
    EXPECT_EQ((uint32_t)ASK_CANCEL, result.answer);
}

// The browse button's file-open dialog starts at the volume's name; the chosen file lands in the edit.
TEST_F(AskArchive, VolumeBrowsePutsTheChosenFileIntoTheEdit) {
    // A real file is written so that accepting the preset name in the file-open dialog picks a
    // file that exists.
    fyxtest::TempDir dir;
    std::wstring volume = dir.File(L"backup.r01");
    ASSERT_TRUE(fyxtest::WriteFileBytes(volume, "volume"));
    DialogData data = VolumeData(volume);
    DialogResult result = {};
    std::wstring inEdit;
    bool opened = false;
    BOOL ok = FALSE;
    Drive(
        [&](HWND d) {
            Click(d, 1016);
            // The file-open dialog is found as any enabled dialog of this process other than the
            // question, which is disabled while a modal box is open over it.
            HWND open = WaitForDialogOver(d, 10000);
            opened = open != NULL;
            if (open) {
                // The name field already holds the volume: accepting it chooses that file.
                PostMessageW(open, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), (LPARAM)GetDlgItem(open, IDOK));
                WaitGone(open, 10000);
            }
            // Gives the question a moment to take the chosen name into its edit after the open
            // dialog returns.
            Sleep(100);
            inEdit = Text(d, 1008);
            Click(d, IDOK);
        },
        [&] { ok = FYXASK_CreateSelectArchiveVolumeDialog(NULL, &data, &result); });
    EXPECT_TRUE(opened);
    EXPECT_TRUE(ok);
    // Both the edit and the returned text are compared without regard to letter case.
    EXPECT_EQ(0, lstrcmpiW(volume.c_str(), inEdit.c_str())) << "edit: " << testing::PrintToString(inEdit);
    EXPECT_EQ(0, lstrcmpiW(volume.c_str(), result.text));
}

TEST_F(AskArchive, ExtractShowsShortenedPathsAndAnswersPerButton) {
    const std::wstring longPath =
        L"C:\\Documents and Settings\\Someone\\My Documents\\Downloads\\Collected archives\\2024\\archive.zip";
    // Three buttons only: OK and 1014 ("Extract all and execute") return TRUE, and Cancel returns
    // FALSE.
    const struct {
        int button;
        BOOL result;
        uint32_t answer;
    } cases[] = {{IDOK, TRUE, ASK_OK}, {1014, TRUE, ASK_ALL}, {IDCANCEL, FALSE, ASK_CANCEL}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        DialogData data = MakeData();
        lstrcpynW(data.text1, longPath.c_str(), 260);
        wcscpy(data.text2, L"setup.exe");
        DialogResult result = {};
        std::vector<std::wstring> shown;
        HWND focus = NULL, first = NULL;
        BOOL ok = -1;
        Drive(
            [&](HWND d) {
                shown.push_back(fyxtest::WindowText(d));
                // -1 is the identifier plain labels share, and GetDlgItem returns the first child
                // that has it, here expected to read "Archive:".
                for (int id : {-1, 1005, 1010, 1011, 1, 1014, 2}) shown.push_back(Text(d, id));
                focus = FocusOf(d);
                first = GetDlgItem(d, IDOK);
                Click(d, c.button);
            },
            [&] { ok = FYXASK_CreateExtractCommandDialog(NULL, &data, &result); });
        EXPECT_EQ(c.result, ok);
        EXPECT_EQ(c.answer, result.answer);
        // The focus must start on the OK button.
        EXPECT_EQ(first, focus);
        // The expected path is recomputed with the same call and the same width, 350. The two
        // checks after it make sure the sample really was shortened and holds "...", so the
        // comparison does not pass by simply echoing the long text.
        const std::wstring compacted = FYX_FSK_PathCompactPath(longPath.c_str(), 350);
        EXPECT_NE(longPath, compacted);
        EXPECT_NE(std::wstring::npos, compacted.find(L"..."));
        EXPECT_EQ((std::vector<std::wstring>{L"Execute packed file", L"Archive:", L" File:", compacted, L"setup.exe",
                                             L"Extract and execute", L"Extract all and execute", L"Cancel"}),
                  shown);
    }
}

// None of these calls runs under Drive, so a dialog shown by any of them would block the test
// thread. Returning FALSE shows that each one refused a missing data or result block before
// showing anything.
TEST_F(AskArchive, MissingBlocksAreRefusedWithoutADialog) {
    DialogData data = MakeData();
    DialogResult result = {};
    EXPECT_FALSE(FYXASK_CreateEnterPasswordDialog(NULL, NULL, &result));
    EXPECT_FALSE(FYXASK_CreateSelectArchiveVolumeDialog(NULL, &data, NULL));
    EXPECT_FALSE(FYXASK_CreateCopyDialog(NULL, NULL, &result));
    EXPECT_FALSE(FYXASK_CreateUnpackDialog(0, NULL, L"", NULL, NULL));
}

}  // namespace
