// The four-button question, the overwrite question, the language lines and the version.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ask_driver.h"
#include "plugin.h"
#include "testkit.h"

using namespace asktest;

namespace {

// Loads the English lines before each test, since the expected button texts and titles are
// English.
class AskQuestions : public ::testing::Test {
protected:
    void SetUp() override { PutEnglishLines(); }
};

// One row: the dialog type, the position pressed and the answer expected.
struct FourButtonCase {
    int type;
    int button;  // 0..3: the position pressed
    int expected;
};

TEST_F(AskQuestions, FourButtonAnswersByMeaningWhateverThePosition) {
    // Type 1 orders the buttons Retry, Skip, Skip All, Cancel and type 2 orders them Skip, Skip
    // All, Retry, Cancel. Cancel is last in both, so the same position means different answers by
    // type. Example: position 0 gives ASK_RETRY in type 1 but ASK_SKIP in type 2.
    const FourButtonCase cases[] = {
        {1, 0, ASK_RETRY}, {1, 1, ASK_SKIP},     {1, 2, ASK_SKIP_ALL}, {1, 3, ASK_CANCEL},
        {2, 0, ASK_SKIP},  {2, 1, ASK_SKIP_ALL}, {2, 2, ASK_RETRY},    {2, 3, ASK_CANCEL},
    };
    const std::vector<std::wstring> retryFirst = {L"Retry", L"Skip", L"Skip All", L"Cancel"};
    const std::vector<std::wstring> skipFirst = {L"Skip", L"Skip All", L"Retry", L"Cancel"};
    for (const FourButtonCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " button " << c.button);
        std::vector<std::wstring> buttons, texts;
        std::wstring title;
        int result = -1;
        Drive(
            [&](HWND d) {
                title = fyxtest::WindowText(d);
                // The buttons hold ids 1000 to 1003 from first to last, and the four caller texts
                // hold 1004 to 1007 in argument order.
                for (int id = 1000; id <= 1003; id++) buttons.push_back(Text(d, id));
                for (int id = 1004; id <= 1007; id++) texts.push_back(Text(d, id));
                // Example: position 2 in type 2 presses id 1002, which reads "Retry".
                Click(d, 1000 + c.button);
            },
            [&] {
                result = FYXASK_Create4BDialogStandard(c.type, NULL, L"Delete", L"Directory:", L"Error:",
                                                       L"C:\\work\\old", L"Access is denied.");
            });
        EXPECT_EQ(c.expected, result);
        EXPECT_EQ(L"Delete", title);
        EXPECT_EQ(c.type == 2 ? skipFirst : retryFirst, buttons);
        EXPECT_EQ((std::vector<std::wstring>{L"Directory:", L"Error:", L"C:\\work\\old", L"Access is denied."}), texts);
    }
}

TEST_F(AskQuestions, FourButtonClosesOnlyThroughItsButtons) {
    int result = -1;
    bool stayed = false;
    Drive(
        [&](HWND d) {
            // Sent, so each message has been handled before the wait: neither IDCANCEL, WM_CLOSE
            // nor IDOK may end the question.
            SendMessageW(d, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
            SendMessageW(d, WM_CLOSE, 0, 0);
            SendMessageW(d, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
            // A dialog still visible after 300 ms counts as having stayed.
            stayed = !WaitGone(d, 300);
            // 1001 is the second button, which in type 2 is "Skip All", so the answer shows that
            // this click ended the dialog and not an earlier message.
            Click(d, 1001);
        },
        [&] { result = FYXASK_Create4BDialogStandard(2, NULL, L"t", L"a", L"b", L"c", L"d"); });
    EXPECT_TRUE(stayed);
    EXPECT_EQ(ASK_SKIP_ALL, result);
}

TEST_F(AskQuestions, FourButtonOfAnotherTypeShowsNothing) {
    // Types 0 and 3 return 0 at once. No Drive runs here, so a dialog shown for them would block
    // the test.
    EXPECT_EQ(0, FYXASK_Create4BDialogStandard(0, NULL, L"t", L"a", L"b", L"c", L"d"));
    EXPECT_EQ(0, FYXASK_Create4BDialogStandard(3, NULL, L"t", L"a", L"b", L"c", L"d"));
}

// text1 and text2 are the two labels, text3 and text5 the paths, and text4 and text6 the details
// beside them.
DialogData OverwriteData() {
    DialogData data = MakeData();
    wcscpy(data.text1, L"Overwrite file:");
    wcscpy(data.text2, L"With file:");
    wcscpy(data.text3, L"C:\\target\\report.txt");
    wcscpy(data.text4, L"1 024 bytes  01.02.2024 10:00");
    wcscpy(data.text5, L"D:\\source\\report.txt");
    wcscpy(data.text6, L"2 048 bytes  03.04.2024 11:30");
    return data;
}

TEST_F(AskQuestions, OverwriteShowsTheTextsAndAnswersPerButton) {
    // Buttons 1 to 5 are Overwrite, Overwrite all, Skip, Skip all and Cancel; only Cancel returns
    // FALSE.
    const struct {
        int button;
        BOOL result;
        uint32_t answer;
    } cases[] = {{1, TRUE, ASK_OVERWRITE},
                 {2, TRUE, ASK_OVERWRITE_ALL},
                 {3, TRUE, ASK_SKIP},
                 {4, TRUE, ASK_SKIP_ALL},
                 {5, FALSE, ASK_CANCEL}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        DialogData data = OverwriteData();
        DialogResult result = {};
        BOOL ok = -1;
        std::vector<std::wstring> shown;
        HWND focus = NULL, first = NULL;
        LRESULT defId = 0;
        Drive(
            [&](HWND d) {
                shown.push_back(fyxtest::WindowText(d));
                for (int id : {1004, 1005, 1010, 1011, 1012, 1013, 1, 2, 3, 4, 5}) shown.push_back(Text(d, id));
                focus = FocusOf(d);
                first = GetDlgItem(d, 1);
                // DM_GETDEFID gives the default button's id with DC_HASDEFID in the high word;
                // IDOK is 1, the "Overwrite" button.
                defId = SendMessageW(d, DM_GETDEFID, 0, 0);
                Click(d, c.button);
            },
            [&] { ok = FYXASK_CreateFileOverwriteDialog(NULL, &data, &result); });
        EXPECT_EQ(c.result, ok);
        EXPECT_EQ(c.answer, result.answer);
        EXPECT_EQ((std::vector<std::wstring>{L"Confirm File Overwrite", L"Overwrite file:", L"With file:",
                                             L"C:\\target\\report.txt", L"1 024 bytes  01.02.2024 10:00",
                                             L"D:\\source\\report.txt", L"2 048 bytes  03.04.2024 11:30", L"&Overwrite",
                                             L"Overwrite &all", L"&Skip", L"S&kip all", L"&Cancel"}),
                  shown);
        EXPECT_EQ(first, focus);
        EXPECT_EQ(MAKELRESULT(IDOK, DC_HASDEFID), defId);
    }
}

// Esc and the close box send the identifier of "Overwrite all": they cancel.
TEST_F(AskQuestions, OverwriteEscapeAndCloseBoxCancel) {
    // Each act reaches the dialog a different way. All of them must end with FALSE and ASK_CANCEL,
    // even though IDCANCEL (2) is also the identifier of "Overwrite all".
    const struct {
        const char* name;
        std::function<void(HWND)> act;
    } cases[] = {
        {"IDCANCEL command",
         [](HWND d) {
             PostMessageW(d, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), (LPARAM)GetDlgItem(d, IDCANCEL));
         }},
        {"close box", [](HWND d) { PostMessageW(d, WM_CLOSE, 0, 0); }},
        {"system close", [](HWND d) { PostMessageW(d, WM_SYSCOMMAND, SC_CLOSE, 0); }},
        {"Esc key", [](HWND d) { PostMessageW(FocusOf(d), WM_KEYDOWN, VK_ESCAPE, 1); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DialogData data = OverwriteData();
        DialogResult result = {};
        // A marker, so an answer that is never written cannot pass as ASK_CANCEL.
        result.answer = 99;
        BOOL ok = -1;
        Drive(c.act, [&] { ok = FYXASK_CreateFileOverwriteDialog(NULL, &data, &result); });
        EXPECT_FALSE(ok);
        EXPECT_EQ((uint32_t)ASK_CANCEL, result.answer);
    }
}

// Injects a key press and its release into the system input stream. These reach whichever window
// has the foreground, which is why the test below checks that first.
void PressKey(WORD key) {
    INPUT input[2] = {};
    input[0].type = input[1].type = INPUT_KEYBOARD;
    input[0].ki.wVk = input[1].ki.wVk = key;
    input[1].ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(2, input, sizeof(INPUT));
}

// Real keys with the focus on "Overwrite all": Enter chooses it, Esc still cancels.
TEST_F(AskQuestions, OverwriteKeysOnTheOverwriteAllButton) {
    const struct {
        WORD key;
        BOOL result;
        uint32_t answer;
    } cases[] = {{VK_RETURN, TRUE, ASK_OVERWRITE_ALL}, {VK_ESCAPE, FALSE, ASK_CANCEL}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        DialogData data = OverwriteData();
        DialogResult result = {};
        BOOL ok = -1;
        bool focused = false;
        Drive(
            [&](HWND d) {
                // IDCANCEL is the "Overwrite all" button in this dialog.
                HWND all = GetDlgItem(d, IDCANCEL);
                // TRUE in lParam makes wParam a control handle, so the focus goes to that button.
                SendMessageW(d, WM_NEXTDLGCTL, (WPARAM)all, TRUE);
                focused = FocusOf(d) == all && GetForegroundWindow() == d;
                PressKey(c.key);
            },
            [&] { ok = FYXASK_CreateFileOverwriteDialog(NULL, &data, &result); });
        // Asserted only after Drive returns, so the dialog has already ended when a failure stops
        // the test.
        ASSERT_TRUE(focused) << "the dialog did not take the keyboard";
        EXPECT_EQ(c.result, ok);
        EXPECT_EQ(c.answer, result.answer);
    }
}

TEST_F(AskQuestions, CallerTextsAreCutAt259) {
    DialogData data = OverwriteData();
    // A field without its end: the library reads no further than 259 units.
    for (int i = 0; i < 260; i++) data.text3[i] = L'a' + i % 26;
    std::wstring shown;
    DialogResult result = {};
    Drive(
        [&](HWND d) {
            shown = Text(d, 1010);
            Click(d, 1);
        },
        [&] { FYXASK_CreateFileOverwriteDialog(NULL, &data, &result); });
    EXPECT_EQ(259u, shown.size());
    // The first 259 units of the field must be shown unchanged.
    EXPECT_EQ(std::wstring(data.text3, 259), shown);
}

TEST_F(AskQuestions, EmptyLanguageLinesShowTheBuiltInEnglish) {
    // Empty lines for the title (436) and the Overwrite button (215) must fall back to the
    // built-in English, while a non-empty line (216) is shown as given.
    FYXPLG_PutLineToLanguageBuffer(436, L"");
    FYXPLG_PutLineToLanguageBuffer(215, L"");
    FYXPLG_PutLineToLanguageBuffer(216, L"Alles \u00fcberschreiben");
    std::wstring title, first, second;
    DialogData data = OverwriteData();
    DialogResult result = {};
    Drive(
        [&](HWND d) {
            title = fyxtest::WindowText(d);
            first = Text(d, 1);
            second = Text(d, 2);
            Click(d, 5);
        },
        [&] { FYXASK_CreateFileOverwriteDialog(NULL, &data, &result); });
    // Restores the English lines for the tests that run after this one.
    PutEnglishLines();
    EXPECT_EQ(L"Confirm File Overwrite", title);
    EXPECT_EQ(L"&Overwrite", first);
    EXPECT_EQ(L"Alles \u00fcberschreiben", second);
}

TEST(AskVersion, TextAndResource) {
    // The text from FYXASK_GetVersion must match the FileVersion string in the DLL's version
    // resource.
    EXPECT_STREQ(L"1.01", FYXASK_GetVersion());
    HMODULE module = GetModuleHandleW(L"ask.dll");
    ASSERT_NE(nullptr, module);
    wchar_t path[MAX_PATH];
    ASSERT_NE(0u, GetModuleFileNameW(module, path, MAX_PATH));
    DWORD handle = 0, size = GetFileVersionInfoSizeW(path, &handle);
    ASSERT_NE(0u, size);
    std::vector<char> info(size);
    ASSERT_TRUE(GetFileVersionInfoW(path, 0, size, info.data()));
    struct Translation {
        WORD language, codePage;
    }* translation = NULL;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueW(info.data(), L"\\VarFileInfo\\Translation", (void**)&translation, &length));
    wchar_t key[64];
    // The string-table key is built from the first translation's language and code page as eight
    // hex digits.
    wsprintfW(key, L"\\StringFileInfo\\%04x%04x\\FileVersion", translation->language, translation->codePage);
    wchar_t* version = NULL;
    ASSERT_TRUE(VerQueryValueW(info.data(), key, (void**)&version, &length));
    EXPECT_STREQ(L"1.01", version);
}

}  // namespace
