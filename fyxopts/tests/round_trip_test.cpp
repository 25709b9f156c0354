// The real fyxopts.exe driven through its controls, beside the real main
// window made in this process: what OK writes to "Fyx.ini" and "color.ini",
// and what the main window takes up at once.
#include <gtest/gtest.h>

#include <wchar.h>

#include <map>
#include <string>
#include <thread>

#include "input.h"
#include "opts_driver.h"
#include "testkit.h"
#include "view.h"
#include "window_under_test.h"
#include "options_fixture.h"
#include "edited_settings.h"

using namespace fyxtest;
using namespace optstest;

namespace {
struct Step {
    int page;
    enum Action { CLICK, TEXT, LIST } action;
    int id;
    const wchar_t* text;  // TEXT: typed; LIST: unused
    int entry;            // LIST: entry index
};

TEST_F(OptionsRoundTrip, EverySettingThroughItsControlReachesTheFileAndTheMainWindow) {
    ASSERT_NO_FATAL_FAILURE(Open());
    ASSERT_FALSE(FileExists(folder.File(L"color.ini")));
    ASSERT_EQ(0, (int)(g_app.panels[0]->view[0]->flags & EF_PARENT)) << "no parent entry at the root yet";
    // Unsaved state of the main program: a sort mode and a split of its own.
    g_app.panels[1]->settings.sortMode = 4;
    g_app.config.FYXLeftPanelSize = 30;
    std::string before = Ini();
    StartOptions();
    // Opening writes the first built-in profile as the user profile.
    EXPECT_EQ(kProfileOne, FileBytes(folder.File(L"color.ini")));

    const std::wstring viewer = L"C:\\Tools\\Viewer\\view.exe";
    const std::wstring editor = L"C:\\Tools\\edit.exe";
    const Step steps[] = {
        {0, Step::CLICK, PLAIN + 0},                       // close question on
        {1, Step::CLICK, PLAIN + 0},                       // more than one Fyx
        {1, Step::CLICK, PLAIN + 1},                       // tray icon always
        {1, Step::CLICK, PLAIN + 6},                       // saved position
        {1, Step::CLICK, PLAIN + 7},                       // no saving of the position
        {2, Step::LIST, LANGUAGE_LIST, nullptr, 1},        // Deutsch.lng
        {3, Step::LIST, COLOR_PROFILES, nullptr, 2},       // user profile
        {3, Step::LIST, COLOR_ITEMS, nullptr, 4},          // "Cursor full"
        {4, Step::CLICK, PLAIN + 1},                       // full cursor without rectangle
        {4, Step::CLICK, PLAIN + 3},                       // ".." at roots
        {5, Step::CLICK, PICTURE_LEFT + PART_ALL_FILES},
        {5, Step::TEXT, PICTURE_LEFT + PART_PERIOD, L"30"},
        {5, Step::CLICK, PICTURE_LEFT + PART_OVER},
        {5, Step::CLICK, PICTURE_RIGHT + PART_ONE_FILE},
        {6, Step::CLICK, PLAIN + 0}, {6, Step::CLICK, PLAIN + 1}, {6, Step::CLICK, PLAIN + 2},
        {6, Step::CLICK, PLAIN + 3}, {6, Step::CLICK, PLAIN + 4},
        {7, Step::CLICK, PLAIN + 0}, {7, Step::CLICK, PLAIN + 1}, {7, Step::CLICK, PLAIN + 2},
        {7, Step::CLICK, PLAIN + 3},
        {8, Step::CLICK, PLAIN + 0}, {8, Step::CLICK, PLAIN + 1}, {8, Step::CLICK, PLAIN + 2},
        {8, Step::CLICK, PLAIN + 3},
        {9, Step::CLICK, VIEWER + 0}, {9, Step::TEXT, VIEWER + 1, viewer.c_str()},
        {9, Step::CLICK, EDITOR + 0}, {9, Step::TEXT, EDITOR + 1, editor.c_str()},
        {10, Step::CLICK, PLAIN + 0},
        {11, Step::CLICK, PLAIN + 0}, {11, Step::CLICK, PLAIN + 1}, {11, Step::CLICK, PLAIN + 2},
        {11, Step::CLICK, PLAIN + 3},
        {12, Step::CLICK, PLAIN + 1}, {12, Step::CLICK, PLAIN + 0}, {12, Step::CLICK, PLAIN + 2},
        {13, Step::CLICK, PLAIN + 1}, {13, Step::CLICK, PLAIN + 2},
    };
    // "English (default)" and the one file; the folder inside is left out.
    EXPECT_EQ(2, (int)SendDlgItemMessageW(Page(opts, 2), LANGUAGE_LIST, LB_GETCOUNT, 0, 0));
    EXPECT_EQ(0, (int)SendDlgItemMessageW(Page(opts, 2), LANGUAGE_LIST, LB_GETCURSEL, 0, 0));
    for (const Step& s : steps) {
        ChoosePage(opts, s.page);
        HWND page = Page(opts, s.page);
        ASSERT_TRUE(IsWindowVisible(page)) << s.page;
        if (s.action == Step::CLICK) Click(page, s.id);
        if (s.action == Step::TEXT) SetText(page, s.id, s.text);
        if (s.action == Step::LIST) ChooseListEntry(page, s.id, s.entry);
    }
    // The choosers, for real: a picture file and the colour of "Cursor full".
    HWND picturesPage = Page(opts, 5);
    ChoosePage(opts, 5);
    ClickLater(picturesPage, PICTURE_LEFT + PART_SELECT);
    ASSERT_TRUE(AnswerFileChooser(opts.pid, pictures.File(L"one.bmp")));
    EXPECT_NE(std::wstring::npos, Text(picturesPage, PICTURE_LEFT + PART_NAME).find(L"one.bmp"));
    ChoosePage(opts, 3);
    ClickLater(Page(opts, 3), COLOR_EDIT);
    ASSERT_TRUE(AnswerColorChooser(opts.pid, 1, 2, 3));
    // The chooser is gone before fyxopts has written the edit: give it time.
    const std::string edited = std::string(kProfileOne).replace(4 * 17, 15, "001,002,003,000");
    std::string profile = FileBytes(folder.File(L"color.ini"));
    for (DWORD end = GetTickCount() + 5000; profile != edited && (LONG)(end - GetTickCount()) > 0;) {
        Pump(50);
        profile = FileBytes(folder.File(L"color.ini"));
    }
    EXPECT_EQ(edited, profile);
    ChoosePage(opts, 13);

    ASSERT_TRUE(PressAndWait(&opts, OK_BUTTON));
    std::string after = Ini();
    const std::string profilePath = Narrow(folder.File(L"color.ini"));
    ExpectOnlyChangedLines(before, after, {
        {"WindowOptionItem", "13"}, {"PotClosing", "1"}, {"FunFyxInstance", "0"}, {"FunFyxMinimizeIcon", "0"},
        {"FunPosition", "2"}, {"FunSavePosition", "0"}, {"LanguageFile", "Deutsch.lng"},
        {"ColorProfileFile", profilePath}, {"ColorEditItem", "4"}, {"CursorType", "0"}, {"WiewRootDir", "1"},
        {"LeftPictureMode", "0"}, {"LeftPicturePeriod", "30"}, {"LeftPictureOver", "0"},
        {"RightPictureMode", "1"}, {"LeftPictureFile", Narrow(pictures.File(L"one.bmp"))},
        {"PotDelRec", "0"}, {"DeleteHS", "1"}, {"DeleteREADONLY", "1"}, {"DeleteERRORS", "1"}, {"PotDelDel", "0"},
        {"DrvRemovableIcons", "0"}, {"DrvFixedIcons", "0"}, {"DrvCDROMIcons", "1"}, {"DrvNetworkIcons", "1"},
        {"ShellShowComment", "0"}, {"ShellShowIcons", "0"}, {"ShellShowCommentNetwork", "0"},
        {"ShellShowIconsNetwork", "1"}, {"ViewFileInternal", "0"}, {"ViewFile", Narrow(viewer)},
        {"EditFileInternal", "0"}, {"EditFile", Narrow(editor)}, {"PackShowDialog", "0"},
        {"UnpackOverwrite", "0"}, {"UnpackOverwriteOlder", "1"}, {"UnpackSeparateDir", "1"},
        {"UnpackShowDialog", "0"}, {"CopyOverwrite", "1"}, {"CopyOverwriteOlder", "0"}, {"PotCopy", "0"},
        {"MoveOverwriteOlder", "1"}, {"PotMove", "0"}});

    // The main window took the settings up while fyxopts ran: every edited
    // field of its live record is the file's.
    const ConfigRecord& live = g_app.config;
    ConfigRecord disk;
    PREFS_LoadAllExtConfiguration(&disk);
    EXPECT_TRUE(EditedSettingsEqual(&disk, &live));
    EXPECT_EQ(0u, live.CursorType);
    EXPECT_EQ(viewer, live.ViewFile);
    EXPECT_EQ(0u, live.ViewFileInternal);
    EXPECT_EQ(0u, live.DrvFixedIcons);
    EXPECT_EQ(0, g_app.panels[0]->options.fixedIcons);
    // ".." at the root.
    ASSERT_GT(g_app.panels[0]->view.size(), 0u);
    EXPECT_TRUE(g_app.panels[0]->view[0]->flags & EF_PARENT);
    // Its own unsaved state stayed.
    EXPECT_EQ(4, g_app.panels[1]->settings.sortMode);
    EXPECT_EQ(30.0, g_app.config.FYXLeftPanelSize);
    // German menu texts.
    LanguageTable german = {};
    ASSERT_EQ(0, LanguageLoadFile(&german, folder.path().c_str(), L"Deutsch.lng"));
    wchar_t menuText[128] = L"";
    GetMenuStringW(GetMenu(window), 0, menuText, 128, MF_BYPOSITION);
    EXPECT_EQ(std::wstring(LanguageLine(&german, 38)), menuText);
    EXPECT_STRNE(L"Left", menuText);
    LanguageFree(&german);
    // The picture rotates: timer 9 runs (killing it answers whether it ran).
    EXPECT_EQ(2u, g_view.pictures[0].files.size());
    EXPECT_TRUE(KillTimer(window, 9));
    // The cursor row is filled with the user's "Cursor full" colour.
    Canvas canvas(800, 600);
    ViewArrange(window);
    RECT all = {0, 0, 800, 600};
    EXPECT_EQ(RGB(1, 2, 3), g_view.colors.cursorFull);
    g_app.panels[0]->focus = 1;
    g_app.panels[1]->focus = 2;
    ViewDraw(canvas.dc(), all);
    int cursorPixels = 0;
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 400; ++x) cursorPixels += canvas.At(x, y) == RGB(1, 2, 3);
    EXPECT_GT(cursorPixels, 100);
    // The close question is asked now.
    std::wstring question;
    std::thread answer = AnswerOwnMessageBox(IDCANCEL, &question);
    EXPECT_FALSE(ConfirmClose(window));
    answer.join();
    EXPECT_FALSE(question.empty());

    // Start-time settings: another Fyx may start, at the saved position.
    Process second;
    ASSERT_TRUE(StartProgram(folder.File(L"Fyx.exe"), L"", folder.path(), &second));
    HWND w2 = NULL;
    for (int i = 0; i < 300 && !w2; ++i) {
        Pump(30);
        for (HWND w : WindowsOfProcess(second.pid, L"Fyx"))
            if (IsWindowVisible(w)) w2 = w;
    }
    ASSERT_TRUE(w2 != NULL) << "a second Fyx runs when only one is not enforced";
    RECT r;
    GetWindowRect(w2, &r);
    EXPECT_EQ(10, r.left);
    EXPECT_EQ(20, r.top);
    EXPECT_EQ(800, r.right - r.left);
    EndProcess(second);
}

}  // namespace

namespace {

TEST_F(OptionsRoundTrip, AMainWindowThatDoesNotAnswerCannotHoldOk) {
    ASSERT_NO_FATAL_FAILURE(Open());
    StartOptions();
    Click(Page(opts, 0), PLAIN + 0);
    PostMessageW(GetDlgItem(opts.window, OK_BUTTON), BM_CLICK, 0, 0);
    // This thread, the main window's, pumps nothing while the program ends.
    EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(opts.process, 20000));
    EXPECT_EQ("PotClosing: 1", KeyLine(Ini(), "PotClosing"));
    Pump(100);
}

}  // namespace
