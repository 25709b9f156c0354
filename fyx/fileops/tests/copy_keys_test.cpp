// F5 and F6 in the real Fyx.exe: the keys reach the command, the copy dialog
// and the create question are answered, the real copy/move tool does the work.
#include <gtest/gtest.h>

#include "prefs.h"
#include "testkit.h"

using namespace fyxtest;

namespace {

// Timeout in milliseconds shared by every wait here: window start, dialogs, file polling and the
// exit in TearDown. A hung Fyx therefore fails a test after 30 seconds.
const DWORD kWait = 30000;
// Control id under which the copy dialog's target edit is read and overwritten.
const int kDialogEdit = 1008;

// Each test gets a fresh src/dst pair and a config that it may change before calling Start. SetUp
// builds src so its panel lists "..", "dir", "a.txt", "b.txt", and the tests count cursor steps in
// that order.
class FyxKeys : public testing::Test {
protected:
    void SetUp() override {
        // An ASSERT in SetUp ends the test before its body runs if fewer than 10 products were
        // copied.
        ASSERT_GE(folder_.CopyProducts(), 10);
        src_ = dir_.File(L"src");
        dst_ = dir_.File(L"dst");
        MakeFolder(src_);
        MakeFolder(dst_);
        MakeFolder(JoinPath(src_, L"dir"));
        WriteFileBytes(JoinPath(src_, L"dir\\inner.txt"), "inner");
        WriteFileBytes(JoinPath(src_, L"a.txt"), "alpha");
        WriteFileBytes(JoinPath(src_, L"b.txt"), "beta");
        // Defaults are loaded first, so only the fields set here and in each test differ from
        // them. Nothing is saved until Start.
        PREFS_GetDefaultConfiguration(&config_);
        config_.PotClosing = 0;
        config_.FunFyxMinimizeIcon = 2;
        // The left panel opens on src and the right on dst, so F5/F6 target dst. wcscpy does not
        // check length, so the temp paths must fit these fields.
        wcscpy(config_.FYXLeftWinPath, src_.c_str());
        wcscpy(config_.FYXRightWinPath, dst_.c_str());
    }
    void TearDown() override {
        // Only a started process is closed. WM_CLOSE is posted first; if Fyx has not exited within
        // kWait, EndProcess ends it so no Fyx.exe outlives the test.
        if (fyx_.handle) {
            if (window_) PostMessageW(window_, WM_CLOSE, 0, 0);
            DWORD code;
            if (!WaitForExit(fyx_, kWait, &code)) EndProcess(fyx_);
        }
    }
    // The program path and config must be written before the launch so Fyx starts with this test's
    // settings. An ASSERT here returns only from Start, so the caller carries on after a failure.
    void Start() {
        PREFS_StoreProgramPath(folder_.path().c_str());
        ASSERT_EQ(0, PREFS_SaveAllExtConfiguration(config_));
        ASSERT_TRUE(StartProgram(folder_.File(L"Fyx.exe"), L"", folder_.path(), &fyx_));
        window_ = WaitForWindow(fyx_.pid, L"Fyx", kWait);
        ASSERT_TRUE(window_);
        Sleep(500);
    }
    void Key(UINT key, int times = 1) {
        for (int i = 0; i < times; i++) {
            // lParam 1 is a repeat count of one. 0xC0000001 adds the previous-state and transition
            // bits that WM_KEYUP carries. Posting routes the keys through Fyx's own message loop.
            PostMessageW(window_, WM_KEYDOWN, key, 1);
            PostMessageW(window_, WM_KEYUP, key, 0xC0000001);
            Sleep(100);
        }
    }
    // Waits until the files hold the contents (true) or time runs out.
    bool WaitFor(const std::wstring& path, const std::string& bytes) {
        // Unsigned tick subtraction stays correct across the GetTickCount wrap. The whole contents
        // must match, so a partly written file keeps the loop going.
        DWORD start = GetTickCount();
        while (GetTickCount() - start < kWait) {
            if (FileBytes(path) == bytes) return true;
            Sleep(100);
        }
        return false;
    }
    bool WaitGone(const std::wstring& path) {
        DWORD start = GetTickCount();
        while (GetTickCount() - start < kWait && FileExists(path)) Sleep(100);
        // Rechecked after the loop so a file removed right at the deadline still counts.
        return !FileExists(path);
    }
    std::wstring Shot(HWND w, const wchar_t* name) {
        std::wstring d = FromUnixPath(FYX_SHOT_DIR);
        CreateDirectoryW(d.c_str(), NULL);
        std::wstring bmp = JoinPath(d, std::wstring(name) + L".bmp");
        // Gives the window time to paint before it is captured; callers ignore the returned path.
        Sleep(300);
        CaptureWindow(w, bmp);
        return bmp;
    }

    TempDir dir_;
    ProgramFolder folder_;
    ConfigRecord config_;
    std::wstring src_, dst_;
    Process fyx_;
    // Stays NULL until Start finds the window, and TearDown posts no WM_CLOSE in that case.
    HWND window_ = NULL;
};

TEST_F(FyxKeys, F5OnOneUnselectedFileWithoutTheDialogCopiesIt) {
    config_.PotCopy = 0;
    Start();
    // "..", "dir", "a.txt", "b.txt": two steps down is a.txt.
    Key(VK_DOWN, 2);
    Key(VK_F5);
    EXPECT_TRUE(WaitFor(JoinPath(dst_, L"a.txt"), "alpha"));
    EXPECT_EQ(FileBytes(JoinPath(src_, L"a.txt")), "alpha");
    // b.txt staying absent shows that only the item under the cursor was copied. a.txt still being
    // in src shows a copy, not a move.
    EXPECT_FALSE(FileExists(JoinPath(dst_, L"b.txt")));
}

TEST_F(FyxKeys, F6OnASelectionThroughTheDialogIntoANewDirectory) {
    config_.PotMove = 1;
    Start();
    Key(VK_DOWN);        // dir
    Key(VK_INSERT, 2);   // dir and a.txt selected
    Key(VK_F6);
    HWND dialog = WaitForDialog(fyx_.pid, kWait);
    ASSERT_TRUE(dialog);
    // With two items selected, the proposed target holds the mask "*.*" rather than a file name.
    EXPECT_NE(ControlText(dialog, kDialogEdit).find(L"*.*"), std::wstring::npos);
    Shot(dialog, L"fyx_copy_dialog");
    // A folder that does not exist yet, ending in a backslash; the test expects Fyx to ask whether
    // to create it.
    std::wstring target = dir_.File(L"made\\");
    SetDlgItemTextW(dialog, kDialogEdit, target.c_str());
    // Posted, not sent, so the test thread is free to look for the question while Fyx handles the
    // click.
    PostMessageW(GetDlgItem(dialog, IDOK), BM_CLICK, 0, 0);
    // The create question.
    HWND question = NULL;
    DWORD start = GetTickCount();
    // Polls every 50 ms for a visible Fyx dialog other than the copy dialog, which may still be
    // listed.
    while (!question && GetTickCount() - start < kWait) {
        for (HWND d : FindDialogs(fyx_.pid))
            if (d != dialog && IsWindowVisible(d)) question = d;
        Sleep(50);
    }
    ASSERT_TRUE(question);
    Shot(question, L"fyx_create_question");
    PostMessageW(GetDlgItem(question, IDYES), BM_CLICK, 0, 0);
    // dir is moved with its contents, so inner.txt must appear under made\dir.
    EXPECT_TRUE(WaitFor(dir_.File(L"made\\a.txt"), "alpha"));
    EXPECT_TRUE(WaitFor(dir_.File(L"made\\dir\\inner.txt"), "inner"));
    EXPECT_TRUE(WaitGone(JoinPath(src_, L"a.txt")));
    EXPECT_TRUE(WaitGone(JoinPath(src_, L"dir")));
    // b.txt was not selected and must stay in src untouched.
    EXPECT_EQ(FileBytes(JoinPath(src_, L"b.txt")), "beta");
}

}  // namespace

namespace {

TEST_F(FyxKeys, F6OnOneUnselectedFileWithTheDialogUnchangedMovesItUnderItsName) {
    config_.PotMove = 1;
    Start();
    Key(VK_DOWN, 3);  // b.txt
    Key(VK_F6);
    HWND dialog = WaitForDialog(fyx_.pid, kWait);
    ASSERT_TRUE(dialog);
    // For one unselected file, the proposal is the other panel's folder joined with the file name.
    EXPECT_EQ(ControlText(dialog, kDialogEdit), JoinPath(dst_, L"b.txt"));
    PostMessageW(GetDlgItem(dialog, IDOK), BM_CLICK, 0, 0);
    EXPECT_TRUE(WaitFor(JoinPath(dst_, L"b.txt"), "beta"));
    EXPECT_TRUE(WaitGone(JoinPath(src_, L"b.txt")));
}

TEST_F(FyxKeys, F5OnASelectionWithoutTheDialogCopiesIntoTheOtherPanel) {
    config_.PotCopy = 0;
    Start();
    Key(VK_DOWN, 2);
    Key(VK_INSERT, 2);  // a.txt and b.txt
    Key(VK_F5);
    EXPECT_TRUE(WaitFor(JoinPath(dst_, L"a.txt"), "alpha"));
    EXPECT_TRUE(WaitFor(JoinPath(dst_, L"b.txt"), "beta"));
    // Only the two selected files are copied; dir was not selected and must not appear in dst.
    EXPECT_FALSE(FileExists(JoinPath(dst_, L"dir")));
    EXPECT_EQ(FileBytes(JoinPath(src_, L"a.txt")), "alpha");
}

}  // namespace
