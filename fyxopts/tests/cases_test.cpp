// The options program's own cases and the faults it mends, each through the
// real program, beside the main window made in this process.
#include "options_fixture.h"

#include "language.h"

namespace {

// SendMessageW waits until the options process has handled the message, so the page has already
// reacted when this returns.
void TypeAndLeave(HWND page, int id, const wchar_t* text) {
    SetText(page, id, text);
    // Leaving the field: the edit tells its page it lost the focus.
    SendMessageW(GetDlgItem(page, id), WM_KILLFOCUS, 0, 0);
}

// WindowOptionItem 5 makes the options open on the pictures page. The stored periods 0 and 500 lie
// outside 1 to 120, so both are shown as 60.
TEST_F(OptionsRoundTrip, OpensOnTheLastPageAndPeriodsFollowTheirRules) {
    ASSERT_NO_FATAL_FAILURE(Open([](ConfigRecord* c) {
        c->WindowOptionItem = 5;
        c->LeftPicturePeriod = 0;
        c->RightPicturePeriod = 500;
        c->LeftPictureOver = 0;
        c->LeftPictureMode = 0;
        c->RightPictureMode = 2;
    }));
    StartOptions();
    HWND page = Page(opts, 5);
    EXPECT_TRUE(IsWindowVisible(page));
    EXPECT_FALSE(IsWindowVisible(Page(opts, 0)));
    EXPECT_EQ(5, (int)SendDlgItemMessageW(opts.window, PAGE_LIST, LB_GETCURSEL, 0, 0));
    EXPECT_EQ(L"60", Text(page, PICTURE_LEFT + PART_PERIOD));
    EXPECT_EQ(L"60", Text(page, PICTURE_RIGHT + PART_PERIOD));
    // A typed period outside 1 to 120 is put back to 60 once the field loses the focus.
    TypeAndLeave(page, PICTURE_LEFT + PART_PERIOD, L"0");
    EXPECT_EQ(L"60", Text(page, PICTURE_LEFT + PART_PERIOD));
    TypeAndLeave(page, PICTURE_RIGHT + PART_PERIOD, L"500");
    EXPECT_EQ(L"60", Text(page, PICTURE_RIGHT + PART_PERIOD));

    // The right side follows its mode (2: only the modes), is disabled while
    // the left picture serves both, and follows its mode again after.
    struct Expect { bool over; bool modes, period, select; } states[] = {
        {false, true, false, false}, {true, false, false, false}, {false, true, false, false}};
    for (int i = 0; i < 3; ++i) {
        // The first pass checks the state as opened. The second click sets the left picture's over
        // box and the third clears it again.
        if (i > 0) Click(page, PICTURE_LEFT + PART_OVER);
        EXPECT_EQ(states[i].over, Checked(page, PICTURE_LEFT + PART_OVER)) << i;
        EXPECT_EQ(states[i].modes, Enabled(page, PICTURE_RIGHT + PART_ALL_FILES)) << i;
        EXPECT_EQ(states[i].period, Enabled(page, PICTURE_RIGHT + PART_PERIOD)) << i;
        EXPECT_EQ(states[i].select, Enabled(page, PICTURE_RIGHT + PART_SELECT)) << i;
    }
    // Left mode 0 keeps its period field enabled whatever the over box holds.
    EXPECT_TRUE(Enabled(page, PICTURE_LEFT + PART_PERIOD));

    // 30 typed and confirmed with Enter, without leaving the field, is kept.
    HWND period = GetDlgItem(page, PICTURE_LEFT + PART_PERIOD);
    SetText(page, PICTURE_LEFT + PART_PERIOD, L"30");
    // Enter in the period field closes the options as OK would, so the test waits for the process
    // to end.
    PostMessageW(period, WM_KEYDOWN, VK_RETURN, 1);
    ASSERT_TRUE(PumpUntilExit(opts.process, 10000)) << "Enter is OK";
    std::string ini = Ini();
    EXPECT_EQ("LeftPicturePeriod: 30", KeyLine(ini, "LeftPicturePeriod"));
    // The stored 500 was never retyped, yet it is saved as the 60 it was shown as.
    EXPECT_EQ("RightPicturePeriod: 60", KeyLine(ini, "RightPicturePeriod"));
    // g_app.config belongs to the main window in this process, so this checks that the main window
    // took the new value.
    EXPECT_EQ(30u, g_app.config.LeftPicturePeriod);
}

TEST_F(OptionsRoundTrip, SecondProfileWithOkStoresDefault2AndPaintsThePanelsWithIt) {
    ASSERT_NO_FATAL_FAILURE(Open());
    StartOptions();
    // Page 3 is the colours page. Profile entry 1 is the built-in Default2, and the COLOR_EDIT
    // check below is made while the first built-in profile is selected.
    ChoosePage(opts, 3);
    HWND page = Page(opts, 3);
    EXPECT_FALSE(Enabled(page, COLOR_EDIT)) << "built-in profiles are not edited";
    ChooseListEntry(page, COLOR_PROFILES, 1);
    ASSERT_TRUE(PressAndWait(&opts, OK_BUTTON));
    EXPECT_EQ("ColorProfileFile: Default2", KeyLine(Ini(), "ColorProfileFile"));
    EXPECT_EQ(RGB(0, 0, 128), g_view.colors.background);

    // The main window after the change, as shown.
    UpdateWindow(window);
    Pump(100);
    std::wstring shot = JoinPath(TestProgramDir(), L"screenshots");
    CreateDirectoryW(shot.c_str(), NULL);
    shot = JoinPath(shot, L"fyx_after_color_change.bmp");
    ASSERT_TRUE(CaptureWindow(window, shot));
    RECT panel = g_view.layout.panels[1];
    // Picks the point at the horizontal middle of panel 1, 60 pixels above its bottom. It is moved
    // to screen coordinates and then made relative to the window's outer frame, because the
    // capture is read from that corner.
    POINT p = {(panel.left + panel.right) / 2, panel.bottom - 60};
    ClientToScreen(window, &p);
    RECT frame;
    GetWindowRect(window, &frame);
    EXPECT_EQ(0x000080, BmpPixel(shot, p.x - frame.left, p.y - frame.top));
}

TEST_F(OptionsRoundTrip, CancelKeepsTheEditedUserProfileAndNothingElse) {
    ASSERT_NO_FATAL_FAILURE(Open());
    std::string before = Ini();
    StartOptions();
    // This click changes the settings, so the unchanged Fyx.ini after Cancel shows that Cancel
    // drops the change.
    Click(Page(opts, 0), PLAIN + 0);
    ChoosePage(opts, 3);
    HWND page = Page(opts, 3);
    // Entry 2 is the user profile kept in color.ini, whose items can be edited.
    ChooseListEntry(page, COLOR_PROFILES, 2);
    ChooseListEntry(page, COLOR_ITEMS, 0);
    EXPECT_TRUE(Enabled(page, COLOR_USE_SYSTEM));
    EXPECT_TRUE(Checked(page, COLOR_USE_SYSTEM));
    Click(page, COLOR_USE_SYSTEM);
    ChooseListEntry(page, COLOR_ITEMS, 4);
    EXPECT_FALSE(Enabled(page, COLOR_USE_SYSTEM)) << "only the background follows the system";
    // Posted because the colour chooser is modal. A sent click would block this thread until the
    // chooser closed, and nothing would be left to answer it.
    ClickLater(page, COLOR_EDIT);
    ASSERT_TRUE(AnswerColorChooser(opts.pid, 1, 2, 3));
    ASSERT_TRUE(PressAndWait(&opts, CANCEL_BUTTON));
    EXPECT_EQ(before, Ini());
    std::string expected = kProfileOne;
    // Each line of kProfileOne is 15 characters plus CRLF, so 4 * 17 is the start of the fifth
    // line. The expectation is that item 0 ends in 000 after its use-system box was cleared, and
    // that item 4 holds 1, 2, 3 from the chooser, even though Cancel was pressed.
    expected.replace(0, 15, "255,255,255,000").replace(4 * 17, 15, "001,002,003,000");
    EXPECT_EQ(expected, FileBytes(folder.File(L"color.ini")));
}

TEST_F(OptionsRoundTrip, VersionAndASecondStartThatBringsTheFirstBack) {
    EXPECT_EQ(0, RunProgram(folder.File(L"fyxopts.exe"), L"version", 10000));
    EXPECT_STREQ(L"1.34", FYXPLG_GetLineFromVersionBuffer(0));

    // With an empty Fyx.ini and an empty info block, the options run with no main window behind
    // them.
    ASSERT_TRUE(WriteFileBytes(folder.File(L"Fyx.ini"), ""));
    InfoBlock alone = {};
    PREFS_SaveInfo(alone);
    ASSERT_TRUE(StartProgram(folder.File(L"fyxopts.exe"), L"", folder.path(), &started));
    ASSERT_TRUE(WaitForOptions(&opts));
    ShowWindow(opts.window, SW_MINIMIZE);
    Pump(100);
    ASSERT_TRUE(IsIconic(opts.window));
    // A second start without arguments exits with 0 and brings the first window back from
    // minimized instead of opening another one.
    EXPECT_EQ(0, RunProgram(folder.File(L"fyxopts.exe"), L"", 10000));
    Pump(200);
    EXPECT_FALSE(IsIconic(opts.window)) << "restored";
    EXPECT_EQ(1u, WindowsOfProcess(opts.pid, L"FYXOPTS").size());
    int windows = 0;
    // Counts FYXOPTS windows across the whole desktop, not only those of the first process.
    for (HWND w = FindWindowW(L"FYXOPTS", NULL); w; w = FindWindowExW(NULL, w, L"FYXOPTS", NULL)) ++windows;
    EXPECT_EQ(1, windows);
    // Tab goes from the list into the page, to its first control.
    GUITHREADINFO gui = {sizeof(gui)};
    DWORD thread = GetWindowThreadProcessId(opts.window, NULL);
    ASSERT_TRUE(GetGUIThreadInfo(thread, &gui));
    if (gui.hwndFocus == GetDlgItem(opts.window, PAGE_LIST)) {
        PostMessageW(gui.hwndFocus, WM_KEYDOWN, VK_TAB, 1);
        Pump(200);
        ASSERT_TRUE(GetGUIThreadInfo(thread, &gui));
        EXPECT_EQ(GetDlgItem(Page(opts, 0), PLAIN + 0), gui.hwndFocus);
    } else {
        // Without a window manager the window may not get activated.
        EXPECT_TRUE(gui.hwndFocus == NULL) << "the focus starts on the list";
    }
    // Esc is Cancel.
    PostMessageW(GetDlgItem(opts.window, PAGE_LIST), WM_KEYDOWN, VK_ESCAPE, 1);
    EXPECT_TRUE(PumpUntilExit(opts.process, 10000));
    EXPECT_EQ("", Ini()) << "nothing saved";
}

TEST_F(OptionsRoundTrip, ALongViewerPathStaysWholeAfterVisitingThePage) {
    std::wstring longPath = L"C:\\";
    while (longPath.size() < 230) longPath += L"A rather long folder name\\";
    longPath += L"viewer.exe";
    ASSERT_LT(longPath.size(), 260u);
    ASSERT_NO_FATAL_FAILURE(Open([&](ConfigRecord* c) {
        c->ViewFileInternal = 0;
        wcscpy(c->ViewFile, longPath.c_str());
    }));
    std::string line = KeyLine(Ini(), "ViewFile");
    StartOptions();
    // Page 9 is the editview page, where the viewer path is shown in VIEWER + 1.
    ChoosePage(opts, 9);
    EXPECT_EQ(longPath, Text(Page(opts, 9), VIEWER + 1));
    ASSERT_TRUE(PressAndWait(&opts, OK_BUTTON));
    // The ViewFile line after OK must match the one saved before the options opened, so the path
    // was not cut when the page showed it.
    EXPECT_EQ(line, KeyLine(Ini(), "ViewFile"));
    EXPECT_EQ(longPath, g_app.config.ViewFile);
}

TEST_F(OptionsRoundTrip, FyxClosedWhileOptionsAreOpenKeepsThePanelFoldersItSaved) {
    ASSERT_NO_FATAL_FAILURE(Open());
    StartOptions();
    TempDir elsewhere;
    // Changes the right panel's folder, so the main window has a new folder to save when it shuts
    // down.
    InputChangeDirectory(1, elsewhere.path().c_str());
    ShutDown(window);
    DestroyWindow(window);
    // Cleared so that TearDown does not shut down and destroy the window a second time.
    window = NULL;
    Pump(50);
    // This is the right-panel folder the main window saved as it closed. The OK that follows must
    // leave this line as it is.
    std::string saved = KeyLine(Ini(), "FYXRightWinPath");
    EXPECT_EQ("FYXRightWinPath: " + Narrow(elsewhere.path()), saved);
    Click(Page(opts, 0), PLAIN + 0);
    ASSERT_TRUE(PressAndWait(&opts, OK_BUTTON)) << "a gone main window does not hold OK";
    std::string ini = Ini();
    EXPECT_EQ(saved, KeyLine(ini, "FYXRightWinPath"));
    // The PotClosing line is what the click on page 0's first control changed.
    EXPECT_EQ("PotClosing: 1", KeyLine(ini, "PotClosing"));
}

TEST_F(OptionsRoundTrip, StartedAloneItUsesItsOwnFolderAndTheMainWindowThePluginKnows) {
    ASSERT_NO_FATAL_FAILURE(Open([](ConfigRecord* c) { c->WindowOptionItem = 7; }));
    InfoBlock empty = {};
    PREFS_SaveInfo(empty);
    // No lines published: the built-in English ones are shown.
    for (unsigned id = 0; id < FYXPLG_LANGUAGE_LINES; ++id) FYXPLG_PutLineToLanguageBuffer(id, L"");
    TempDir elsewhere;
    // Started with another folder as working directory, yet the program reads the Fyx.ini in its
    // own folder, as page 7 shows.
    ASSERT_TRUE(StartProgram(folder.File(L"fyxopts.exe"), L"", elsewhere.path(), &started));
    ASSERT_TRUE(WaitForOptions(&opts));
    EXPECT_TRUE(IsWindowVisible(Page(opts, 7))) << "the page of the folder's own Fyx.ini";
    LanguagePublish(&g_app.language);
    EXPECT_EQ(L"Configuration", WindowText(opts.window));
    EXPECT_EQ(L"Cancel", ControlText(opts.window, CANCEL_BUTTON));
    EXPECT_EQ(L"Retrieve Icons", ControlText(Page(opts, 7), PLAIN + 0));
    ChoosePage(opts, 4);
    // Page 4 is the view page. Clicking its second plain control is expected to save CursorType as
    // 0.
    Click(Page(opts, 4), PLAIN + 1);
    ASSERT_TRUE(PressAndWait(&opts, OK_BUTTON));
    EXPECT_EQ("CursorType: 0", KeyLine(Ini(), "CursorType"));
    EXPECT_EQ(0u, g_app.config.CursorType) << "the main window got the message";
    EXPECT_FALSE(FileExists(elsewhere.File(L"Fyx.ini")));
}

TEST_F(OptionsRoundTrip, ASettingsFileThatCannotBeWrittenIsReportedAndTheWindowStays) {
    ASSERT_NO_FATAL_FAILURE(Open());
    StartOptions();
    Click(Page(opts, 0), PLAIN + 0);
    std::wstring ini = folder.File(L"Fyx.ini");
    std::string before = Ini();
    // A read-only Fyx.ini makes the save on OK fail.
    ASSERT_TRUE(SetFileAttributesW(ini.c_str(), FILE_ATTRIBUTE_READONLY));
    PostMessageW(GetDlgItem(opts.window, OK_BUTTON), BM_CLICK, 0, 0);
    HWND box = WaitForChooser(opts.pid);
    ASSERT_TRUE(box != NULL);
    std::wstring text = ControlText(box, 0xFFFF);
    EXPECT_NE(std::wstring::npos, text.find(L"Fyx.ini")) << Narrow(text);
    // The 4 covers a little more than the file name, so the message must also carry the system's
    // text after the path.
    EXPECT_GT(text.size(), ini.size() + 4) << "the system's text follows the name";
    PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    Pump(300);
    EXPECT_TRUE(IsWindow(opts.window)) << "still open after the warning";
    // The failed save leaves Fyx.ini exactly as it was before OK.
    EXPECT_EQ(before, Ini());
    ASSERT_TRUE(SetFileAttributesW(ini.c_str(), FILE_ATTRIBUTE_NORMAL));
    ASSERT_TRUE(PressAndWait(&opts, OK_BUTTON));
    EXPECT_EQ("PotClosing: 1", KeyLine(Ini(), "PotClosing"));
}

}  // namespace

namespace {

std::wstring FirstMenuText(HWND window) {
    wchar_t text[128] = L"";
    GetMenuStringW(GetMenu(window), 0, text, 128, MF_BYPOSITION);
    return text;
}

TEST_F(OptionsRoundTrip, ALanguageChosenAndThenUndoneInTwoSessionsIsTakenUpBothTimes) {
    ASSERT_NO_FATAL_FAILURE(Open());
    LanguageApplyMenuTexts(window, &g_app.language);
    ASSERT_EQ(L"Left", FirstMenuText(window));
    // The first pass chooses language entry 1 from options opened by the main window. The second
    // pass chooses entry 0 from options started alone, and the menu must return to Left both
    // times.
    for (int entry : {1, 0}) {
        if (entry == 1) {
            StartOptions();
        } else {
            // The second time started alone: Fyx kept no copy of its own for it.
            InfoBlock alone = {};
            PREFS_SaveInfo(alone);
            ASSERT_TRUE(StartProgram(folder.File(L"fyxopts.exe"), L"", folder.path(), &started));
            ASSERT_TRUE(WaitForOptions(&opts));
        }
        ChoosePage(opts, 2);
        ChooseListEntry(Page(opts, 2), LANGUAGE_LIST, entry);
        ASSERT_TRUE(PressAndWait(&opts, OK_BUTTON));
        // Waits nothing more: the process already ended with OK, and this only releases its handle
        // so the next pass can open a new one.
        CloseOptions(&opts);
        if (entry == 1) EXPECT_NE(L"Left", FirstMenuText(window));
        else EXPECT_EQ(L"Left", FirstMenuText(window));
    }
}

}  // namespace

namespace {

TEST_F(OptionsRoundTrip, AProfileThatCannotBeSavedIsReported) {
    ASSERT_NO_FATAL_FAILURE(Open());
    StartOptions();
    std::wstring profile = folder.File(L"color.ini");
    ASSERT_TRUE(FileExists(profile));
    std::string before = FileBytes(profile);
    // The user profile is made read-only before the colours page writes it.
    ASSERT_TRUE(SetFileAttributesW(profile.c_str(), FILE_ATTRIBUTE_READONLY));
    ChoosePage(opts, 3);
    HWND page = Page(opts, 3);
    ChooseListEntry(page, COLOR_PROFILES, 2);
    ChooseListEntry(page, COLOR_ITEMS, 0);
    // Posted because the failed write of color.ini brings up a message box that this thread must
    // answer.
    ClickLater(page, COLOR_USE_SYSTEM);
    HWND box = WaitForChooser(opts.pid);
    ASSERT_TRUE(box != NULL);
    EXPECT_NE(std::wstring::npos, ControlText(box, 0xFFFF).find(L"color.ini"));
    PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    Pump(300);
    EXPECT_TRUE(IsWindow(opts.window));
    // color.ini stays byte for byte as before the failed write.
    EXPECT_EQ(before, FileBytes(profile));
    SetFileAttributesW(profile.c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_TRUE(PressAndWait(&opts, CANCEL_BUTTON));
}

}  // namespace
