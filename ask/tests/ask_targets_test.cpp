// The copy/move target, pack and unpack dialogs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ask_driver.h"
#include "testkit.h"

using namespace asktest;

namespace {

// Fixture for every test here: SetUp calls PutEnglishLines before each test, so the dialogs show
// the English strings the tests compare against. dir is a temporary directory: its path serves as
// an existing target and its File(L"missing") as one that does not exist.
class AskTargets : public ::testing::Test {
protected:
    void SetUp() override { PutEnglishLines(); }
    fyxtest::TempDir dir;
};

// A plain top-level window as the caller's.
struct Owner {
    // Created visible with the object and destroyed with it; tests use it either as the dialog's
    // owner, to see it disabled while the dialog is open and enabled afterwards, or as another
    // window to move the foreground to.
    HWND window = CreateWindowExW(0, L"STATIC", L"owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200, NULL, NULL,
                                  NULL, NULL);
    ~Owner() { DestroyWindow(window); }
};

// The copy dialog's input: text0 becomes the window title, text1 the label read at 1020 and text3
// the starting text of edit 1008, while flags gives the starting state of the two overwrite boxes.
DialogData CopyData(uint32_t flags) {
    DialogData data = MakeData();
    data.flags = flags;
    wcscpy(data.text0, L"Copy");
    wcscpy(data.text1, L"Copy \"report.txt\" to:");
    wcscpy(data.text3, L"C:\\target\\");
    return data;
}

TEST_F(AskTargets, CopyShowsTextsAndReturnsTheTypedTarget) {
    DialogData data = CopyData(0);
    DialogResult result = {};
    std::vector<std::wstring> shown;
    bool focusedAndSelected = false;
    BOOL ok = FALSE;
    // The first lambda acts on the open dialog d and the second is the call that shows it; ok,
    // result and the values the script gathered are checked once both are done.
    Drive(
        [&](HWND d) {
            shown.push_back(fyxtest::WindowText(d));
            // The ids come in the order of the expected list: label 1020, edit 1008, boxes 1009
            // and 1010, then the OK and Cancel buttons.
            for (int id : {1020, 1008, 1009, 1010, 1, 2}) shown.push_back(Text(d, id));
            HWND edit = GetDlgItem(d, 1008);
            // The edit must start focused with all its text selected, so that typing replaces the
            // suggested target instead of adding to it.
            focusedAndSelected = FocusOf(d) == edit && WholeTextSelected(edit);
            Type(d, 1008, L"D:\\elsewhere");
            Click(d, IDOK);
        },
        [&] { ok = FYXASK_CreateCopyDialog(NULL, &data, &result); });
    EXPECT_TRUE(ok);
    EXPECT_EQ(
        (std::vector<std::wstring>{L"Copy", L"Copy \"report.txt\" to:", L"C:\\target\\",
                                   L"Overwrite all existing files", L"Overwrite all older files", L"OK", L"Cancel"}),
        shown);
    EXPECT_TRUE(focusedAndSelected);
    EXPECT_STREQ(L"D:\\elsewhere", result.text);
    // Neither box was ticked, so no flag bit comes back.
    EXPECT_EQ(0u, result.flags);
}

// Each activation puts the focus back into the edit with its whole text selected.
TEST_F(AskTargets, ActivationFocusesTheEditWithItsTextSelected) {
    Owner other;
    DialogData data = CopyData(0);
    DialogResult result = {};
    bool movedAway = false, back = false;
    Drive(
        [&](HWND d) {
            HWND edit = GetDlgItem(d, 1008);
            // Focus moves to box 1010 and only characters 2 to 4 of the edit are selected, so a
            // return to the edit with its whole text selected can only come from the reactivation.
            SendMessageW(d, WM_NEXTDLGCTL, (WPARAM)GetDlgItem(d, 1010), TRUE);
            SendMessageW(edit, EM_SETSEL, 2, 4);
            SetForegroundWindow(other.window);
            Sleep(100);
            // Checked on its own: if the system refused the foreground switch, the later check
            // would prove nothing about reactivation.
            movedAway = GetForegroundWindow() == other.window;
            SetForegroundWindow(d);
            Sleep(100);
            back = GetForegroundWindow() == d && FocusOf(d) == edit && WholeTextSelected(edit);
            Click(d, IDCANCEL);
        },
        [&] { FYXASK_CreateCopyDialog(NULL, &data, &result); });
    EXPECT_TRUE(movedAway);
    EXPECT_TRUE(back);
}

// Ticking one overwrite box unticks the other: at most one of bits 0 and 2.
TEST_F(AskTargets, CopyOverwriteBoxesExcludeEachOther) {
    // Each case gives the starting flags, the boxes ticked in order and the flags expected, and
    // ticking toggles a box. For {0, {1009, 1010}, 4}, ticking 1009 sets bit 0, then ticking 1010
    // sets bit 2 and unticks 1009, leaving 4. For {5, {}, 1}, both bits come in and only bit 0 is
    // shown and returned.
    const struct {
        uint32_t start;
        std::vector<int> ticks;
        uint32_t flags;
    } cases[] = {
        {0, {1009}, 1}, {0, {1009, 1010}, 4}, {0, {1010, 1009}, 1}, {1, {1009}, 0},
        {4, {1010}, 0}, {4, {1009}, 1},       {5, {}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "start " << c.start << " ticks " << c.ticks.size());
        DialogData data = CopyData(c.start);
        DialogResult result = {};
        bool shownAsFlags = false;
        BOOL ok = FALSE;
        Drive(
            [&](HWND d) {
                for (int id : c.ticks) Tick(d, id);
                // The boxes on screen must agree with the flags returned, not only the result.
                shownAsFlags = Ticked(d, 1009) == ((c.flags & 1) != 0) && Ticked(d, 1010) == ((c.flags & 4) != 0);
                Click(d, IDOK);
            },
            [&] { ok = FYXASK_CreateCopyDialog(NULL, &data, &result); });
        EXPECT_TRUE(ok);
        EXPECT_EQ(c.flags, result.flags);
        EXPECT_TRUE(shownAsFlags);
    }
}

TEST_F(AskTargets, CopyCancelAnswersFour) {
    DialogData data = CopyData(0);
    DialogResult result = {};
    BOOL ok = TRUE;
    Owner owner;
    // Here the dialog has a real owner; Cancel makes the call return FALSE with ASK_CANCEL as the
    // answer.
    Drive([](HWND d) { Click(d, IDCANCEL); }, [&] { ok = FYXASK_CreateCopyDialog(owner.window, &data, &result); });
    EXPECT_FALSE(ok);
    EXPECT_EQ((uint32_t)ASK_CANCEL, result.answer);
}

// The pack dialog's input: text1 and text2 are the labels at 1020 and 1005, and text3 is the
// archive name in edit 1008. text4 is the target directory in edit 1011, cut by lstrcpynW to 259
// characters plus the terminator. Flags 16 shows box 1010 ticked.
DialogData PackData(const std::wstring& target) {
    DialogData data = MakeData();
    data.flags = 16;
    wcscpy(data.text1, L"Pack 2 files to the archive:");
    wcscpy(data.text2, L"Path:");
    wcscpy(data.text3, L"report.zip");
    lstrcpynW(data.text4, target.c_str(), 260);
    return data;
}

TEST_F(AskTargets, PackReturnsBothTextsAndItsOwnBits) {
    DialogData data = PackData(dir.path());
    DialogResult result = {};
    std::vector<std::wstring> shown;
    bool focusOnName = false;
    BOOL ok = FALSE;
    Drive(
        [&](HWND d) {
            shown.push_back(fyxtest::WindowText(d));
            for (int id : {1020, 1005, 1008, 1011, 1009, 1010}) shown.push_back(Text(d, id));
            shown.push_back(Ticked(d, 1010) ? L"recursive" : L"flat");
            HWND name = GetDlgItem(d, 1008);
            focusOnName = FocusOf(d) == name && WholeTextSelected(name);
            Tick(d, 1009);
            // Starting from flags 16, 1009 ends ticked and 1010 unticked, and the result flags
            // expected for that are 8.
            Tick(d, 1010);
            Type(d, 1008, L"other.zip");
            Click(d, IDOK);
        },
        [&] { ok = FYXASK_CreatePackDialog(NULL, &data, &result); });
    EXPECT_TRUE(ok);
    EXPECT_EQ((std::vector<std::wstring>{L"Pack", L"Pack 2 files to the archive:", L"Path:", L"report.zip", dir.path(),
                                         L"Pack path names", L"Recursively pack subdirectories", L"recursive"}),
              shown);
    EXPECT_TRUE(focusOnName);
    EXPECT_EQ(8u, result.flags);
    // The target directory comes back in text and the typed archive name in text2.
    EXPECT_EQ(dir.path(), std::wstring(result.text));
    EXPECT_STREQ(L"other.zip", result.text2);
}

// What a script sees of the refusal of a missing target directory.
struct Refusal {
    bool warned = false;
    std::wstring caption;
    bool lineShown = false;
    bool stayedOpen = false;
    bool ownerStillDisabled = false;
    bool focusBack = false;
};

// Looks at direct children only and compares their window text exactly.
bool HasChildWithText(HWND window, const std::wstring& text) {
    for (HWND c = GetWindow(window, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
        if (fyxtest::WindowText(c) == text) return true;
    return false;
}

// Presses OK with a missing directory, reads the warning and closes it; then
// types an existing directory into `edit` and presses OK again.
void RefuseThenAccept(HWND d, HWND owner, int edit, const std::wstring& existing, Refusal* seen) {
    Click(d, IDOK);
    // Waits up to 5 seconds for the warning box over d; without one the rest of the script is
    // skipped and warned stays false.
    HWND box = WaitForDialogOver(d, 5000);
    seen->warned = box != NULL;
    if (!box) return;
    seen->caption = fyxtest::WindowText(box);
    seen->lineShown = HasChildWithText(box, L"Destination directory does not exists.");
    // Posted rather than sent, so the script does not block inside the warning box's message loop
    // while the box closes.
    PostMessageW(box, WM_COMMAND, IDOK, 0);
    WaitGone(box, 5000);
    Sleep(100);
    // Each state is read after the box is gone and a short pause, when the dialog should have its
    // own state back.
    seen->stayedOpen = IsWindowVisible(d) != FALSE;
    seen->ownerStillDisabled = !IsWindowEnabled(owner);
    // Focus is expected back on edit 1008 in both dialogs, even when the missing directory was in
    // the pack dialog's 1011.
    seen->focusBack = FocusOf(d) == GetDlgItem(d, 1008);
    // The existing directory goes into the edit that holds the target (1011 for pack, 1008 for
    // unpack), so the second OK is accepted.
    Type(d, edit, existing);
    Click(d, IDOK);
}

void ExpectRefused(const Refusal& seen) {
    EXPECT_TRUE(seen.warned);
    EXPECT_EQ(L"Fyx", seen.caption);
    EXPECT_TRUE(seen.lineShown);
    EXPECT_TRUE(seen.stayedOpen);
    EXPECT_TRUE(seen.ownerStillDisabled);
    EXPECT_TRUE(seen.focusBack);
}

TEST_F(AskTargets, PackWithAMissingDirectoryWarnsAndStaysOpen) {
    Owner owner;
    DialogData data = PackData(dir.File(L"missing"));
    DialogResult result = {};
    Refusal seen;
    BOOL ok = FALSE;
    // The dialog is owned by owner.window so that RefuseThenAccept can see the owner still
    // disabled while the warning is shown.
    Drive([&](HWND d) { RefuseThenAccept(d, owner.window, 1011, dir.path(), &seen); },
          [&] { ok = FYXASK_CreatePackDialog(owner.window, &data, &result); });
    ExpectRefused(seen);
    EXPECT_TRUE(ok);
    EXPECT_EQ(dir.path(), std::wstring(result.text));
    // Once the call has returned, the owner must be enabled again.
    EXPECT_TRUE(IsWindowEnabled(owner.window));
}

TEST_F(AskTargets, UnpackWithAMissingDirectoryWarnsAndStaysOpen) {
    Owner owner;
    wchar_t target[260];
    // For unpack the target is an in/out buffer of 260 characters: it starts as the missing
    // directory and, after OK, holds the accepted one.
    lstrcpynW(target, dir.File(L"missing").c_str(), 260);
    DialogResult result = {};
    Refusal seen;
    BOOL ok = FALSE;
    Drive([&](HWND d) { RefuseThenAccept(d, owner.window, 1008, dir.path(), &seen); },
          [&] { ok = FYXASK_CreateUnpackDialog(0, owner.window, L"Unpack \"a.zip\" to:", target, &result); });
    ExpectRefused(seen);
    EXPECT_TRUE(ok);
    EXPECT_EQ((uint32_t)ASK_OK, result.answer);
    EXPECT_EQ(dir.path(), std::wstring(result.text));
    EXPECT_EQ(dir.path(), std::wstring(target));
}

TEST_F(AskTargets, UnpackShowsTextsAndKeepsItsBits) {
    // Cases as in the copy test, with box 1011 toggling bit 1 on its own. For {3, {1010, 1011},
    // 4}, the start has bits 0 and 1; ticking 1010 sets bit 2 and clears 1009, giving 6, then
    // ticking 1011 clears bit 1, giving 4. For {7, {}, 3}, only bit 0 of the two overwrite bits
    // survives beside bit 1.
    const struct {
        uint32_t start;
        std::vector<int> ticks;
        uint32_t flags;
    } cases[] = {
        {0, {1009, 1010}, 4}, {4, {1009}, 1}, {0, {1011}, 2}, {3, {1010, 1011}, 4}, {7, {}, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "start " << c.start);
        wchar_t target[260];
        // The buffer starts as an existing directory, so OK is accepted in every case.
        lstrcpynW(target, dir.path().c_str(), 260);
        DialogResult result = {};
        std::vector<std::wstring> shown;
        BOOL ok = FALSE;
        Drive(
            [&](HWND d) {
                shown.push_back(fyxtest::WindowText(d));
                for (int id : {1020, 1008, 1009, 1010, 1011, 1, 2}) shown.push_back(Text(d, id));
                for (int id : c.ticks) Tick(d, id);
                Click(d, IDOK);
            },
            [&] { ok = FYXASK_CreateUnpackDialog(c.start, NULL, L"Unpack \"a.zip\" to:", target, &result); });
        EXPECT_TRUE(ok);
        EXPECT_EQ(c.flags, result.flags);
        EXPECT_EQ((std::vector<std::wstring>{L"Unpack", L"Unpack \"a.zip\" to:", dir.path(),
                                             L"Overwrite all existing files", L"Overwrite only older files",
                                             L"Unpack each archive to a separate subdirectory (name of the archive)",
                                             L"OK", L"Cancel"}),
                  shown);
    }
}

TEST_F(AskTargets, UnpackCancelLeavesTheBuffer) {
    // Typing into the edit and then cancelling must leave the caller's buffer as it was.
    wchar_t target[260] = L"C:\\keep\\";
    DialogResult result = {};
    BOOL ok = TRUE;
    Drive(
        [](HWND d) {
            Type(d, 1008, L"D:\\typed");
            Click(d, IDCANCEL);
        },
        [&] { ok = FYXASK_CreateUnpackDialog(0, NULL, L"label", target, &result); });
    EXPECT_FALSE(ok);
    EXPECT_EQ((uint32_t)ASK_CANCEL, result.answer);
    EXPECT_STREQ(L"C:\\keep\\", target);
}

// A paste of 300 characters stops at 259 in every edit, so OK returns what was shown.
TEST_F(AskTargets, EditsTakeAtMost259Characters) {
    // 300 characters, more than any of these edits accepts.
    const std::wstring pasted = Repeat(L'x', 300);
    // Each case names the dialog, the edit to paste into and a call that opens that dialog.
    const struct {
        const char* name;
        int edit;
        std::function<void()> call;
    } cases[] = {
        {"copy", 1008,
         [] {
             DialogData d = CopyData(0);
             DialogResult r;
             FYXASK_CreateCopyDialog(NULL, &d, &r);
         }},
        {"pack name", 1008,
         [] {
             DialogData d = PackData(L"");
             DialogResult r;
             FYXASK_CreatePackDialog(NULL, &d, &r);
         }},
        {"pack target", 1011,
         [] {
             DialogData d = PackData(L"");
             DialogResult r;
             FYXASK_CreatePackDialog(NULL, &d, &r);
         }},
        {"unpack", 1008,
         [] {
             wchar_t t[260] = L"";
             DialogResult r;
             FYXASK_CreateUnpackDialog(0, NULL, L"", t, &r);
         }},
        {"password", 1008,
         [] {
             DialogData d = MakeData();
             DialogResult r;
             FYXASK_CreateEnterPasswordDialog(NULL, &d, &r);
         }},
        {"volume", 1008,
         [] {
             DialogData d = MakeData();
             DialogResult r;
             FYXASK_CreateSelectArchiveVolumeDialog(NULL, &d, &r);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts at -1 so that a script that never ran fails the comparison.
        int length = -1;
        Drive(
            [&](HWND d) {
                Type(d, c.edit, pasted);
                length = GetWindowTextLengthW(GetDlgItem(d, c.edit));
                Click(d, IDCANCEL);
            },
            c.call);
        EXPECT_EQ(259, length);
    }
    // The copy dialog is opened once more and closed with OK, to show that the returned target is
    // the 259 characters the edit kept.
    DialogData data = CopyData(0);
    DialogResult result = {};
    Drive(
        [&](HWND d) {
            Type(d, 1008, pasted);
            Click(d, IDOK);
        },
        [&] { FYXASK_CreateCopyDialog(NULL, &data, &result); });
    EXPECT_EQ(Repeat(L'x', 259), std::wstring(result.text));
}

}  // namespace
