// F8 and Delete in the real Fyx.exe: the keys reach the delete command, the
// delete dialog is answered, the real delete tool does the work.
#include <gtest/gtest.h>

#include "prefs.h"
#include "testkit.h"

using namespace fyxtest;

namespace {

// The same 30 s timeout covers start, the dialog, deletion polling and the exit in TearDown.
const DWORD kWait = 30000;
// Control ids used to read and click the delete dialog's recycle check box and to read its
// question text.
const int kRecycleBox = 1030;
const int kQuestion = 1029;

// The dst panel holds other.txt so the tests can show that a delete never touches the other panel.
class FyxDeleteKeys : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_GE(folder_.CopyProducts(), 10);
        src_ = dir_.File(L"src");
        dst_ = dir_.File(L"dst");
        MakeFolder(src_);
        MakeFolder(dst_);
        WriteFileBytes(JoinPath(dst_, L"other.txt"), "other");
        MakeFolder(JoinPath(src_, L"dir"));
        WriteFileBytes(JoinPath(src_, L"dir\\inner.txt"), "inner");
        WriteFileBytes(JoinPath(src_, L"a.txt"), "alpha");
        WriteFileBytes(JoinPath(src_, L"b.txt"), "beta");
        PREFS_GetDefaultConfiguration(&config_);
        config_.PotClosing = 0;
        config_.FunFyxMinimizeIcon = 2;
        wcscpy(config_.FYXLeftWinPath, src_.c_str());
        wcscpy(config_.FYXRightWinPath, dst_.c_str());
    }
    void TearDown() override {
        // Posts WM_CLOSE, then ends the process if it is still running after kWait.
        if (fyx_.handle) {
            if (window_) PostMessageW(window_, WM_CLOSE, 0, 0);
            DWORD code;
            if (!WaitForExit(fyx_, kWait, &code)) EndProcess(fyx_);
        }
    }
    void Start() {
        PREFS_StoreProgramPath(folder_.path().c_str());
        // The config must be saved before the launch so Fyx starts with this test's settings.
        ASSERT_EQ(0, PREFS_SaveAllExtConfiguration(config_));
        ASSERT_TRUE(StartProgram(folder_.File(L"Fyx.exe"), L"", folder_.path(), &fyx_));
        window_ = WaitForWindow(fyx_.pid, L"Fyx", kWait);
        ASSERT_TRUE(window_);
        Sleep(500);
    }
    void Key(UINT key, int times = 1) {
        for (int i = 0; i < times; i++) {
            PostMessageW(window_, WM_KEYDOWN, key, 1);
            // 0xC0000001 sets the previous-state and transition bits a key release carries, with a
            // repeat count of one.
            PostMessageW(window_, WM_KEYUP, key, 0xC0000001);
            Sleep(100);
        }
    }
    bool WaitGone(const std::wstring& path) {
        DWORD start = GetTickCount();
        while (GetTickCount() - start < kWait && FileExists(path)) Sleep(100);
        // Rechecked after the loop so a path gone right at the deadline still counts.
        return !FileExists(path);
    }
    std::wstring Shot(HWND w, const wchar_t* name) {
        std::wstring d = FromUnixPath(FYX_SHOT_DIR);
        CreateDirectoryW(d.c_str(), NULL);
        std::wstring bmp = JoinPath(d, std::wstring(name) + L".bmp");
        Sleep(300);
        CaptureWindow(w, bmp);
        return bmp;
    }

    TempDir dir_;
    ProgramFolder folder_;
    ConfigRecord config_;
    std::wstring src_, dst_;
    Process fyx_;
    HWND window_ = NULL;
};

TEST_F(FyxDeleteKeys, F8OnOneFileThroughTheDialogDeletesItForGood) {
    // With PotDelDel and PotDelRec set, the test expects the dialog with the recycle box checked.
    // The other Delete* options are cleared.
    config_.PotDelDel = 1;
    config_.PotDelRec = 1;
    config_.DeleteHS = 0;
    config_.DeleteREADONLY = 0;
    config_.DeleteERRORS = 0;
    Start();
    // "..", "dir", "a.txt", "b.txt": two steps down is a.txt.
    Key(VK_DOWN, 2);
    Key(VK_F8);
    HWND dialog = WaitForDialog(fyx_.pid, kWait);
    ASSERT_TRUE(dialog);
    EXPECT_EQ(L"Delete", WindowText(dialog));
    // The two spaces before the quote are part of the expected text.
    EXPECT_EQ(L"Delete file  'a.txt' ?", ControlText(dialog, kQuestion));
    EXPECT_EQ(BST_CHECKED, (int)SendMessageW(GetDlgItem(dialog, kRecycleBox), BM_GETCHECK, 0, 0));
    Shot(dialog, L"fyx_delete_dialog");
    // For good this time: the recycle box cleared, then OK.
    SendMessageW(GetDlgItem(dialog, kRecycleBox), BM_CLICK, 0, 0);
    PostMessageW(GetDlgItem(dialog, IDOK), BM_CLICK, 0, 0);
    // With the box cleared, the file must leave src, while b.txt and dst's other.txt must remain.
    EXPECT_TRUE(WaitGone(JoinPath(src_, L"a.txt")));
    EXPECT_EQ(FileBytes(JoinPath(src_, L"b.txt")), "beta");
    EXPECT_EQ(FileBytes(JoinPath(dst_, L"other.txt")), "other");
}

TEST_F(FyxDeleteKeys, DeleteOnASelectionWithoutTheDialogDeletesItUnasked) {
    // With PotDelDel cleared, the Delete key is expected to delete without asking.
    config_.PotDelDel = 0;
    Start();
    Key(VK_DOWN);       // dir
    Key(VK_INSERT, 2);  // dir and a.txt selected
    Key(VK_DELETE);
    EXPECT_TRUE(WaitGone(JoinPath(src_, L"a.txt")));
    EXPECT_TRUE(WaitGone(JoinPath(src_, L"dir")));
    // Checked after both deletions have finished, so no dialog opened at any point in the
    // operation.
    EXPECT_TRUE(FindDialogs(fyx_.pid).empty());
    EXPECT_EQ(FileBytes(JoinPath(src_, L"b.txt")), "beta");
}

}  // namespace
