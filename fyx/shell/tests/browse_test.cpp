// Archive and shell panels through the real main window: Enter and
// Backspace reach the browsing, the path line and titles follow the mode,
// the stored paths reopen the panels, and pictures of both for a person.
#include <gtest/gtest.h>

#include <string>

#include "archive_test_support.h"
#include "browse.h"
#include "list.h"
#include "panel_shell.h"
#include "testkit.h"
#include "window_under_test.h"

using namespace fyxtest;

namespace {

// A fixed window size, so that pictures from different runs match in size.
const int kWidth = 900, kHeight = 560;

class BrowseWindow : public ::testing::Test {
protected:
    ProgramFolder folder;
    TempDir left, right;
    HWND window = NULL;

    void Open(void (*edit)(ConfigRecord*) = nullptr) {
        ConfigRecord settings = TestSettings(left.path(), right.path());
        settings.FYXLeftUpdateSize = 0;  // exact sizes
        // The edit hook changes the settings before the window is created, so the panels start
        // from them.
        if (edit) edit(&settings);
        window = CreateMainWindowFrom(folder.path(), settings);
        ASSERT_TRUE(window != NULL);
        MoveWindow(window, 0, 0, kWidth, kHeight, FALSE);
        ShowWindow(window, SW_SHOWNORMAL);
        UpdateWindow(window);
    }
    // ShutDown runs before DestroyWindow, as in the program. The queue is then drained so that
    // posted messages do not reach the next test.
    void TearDown() override {
        if (!window) return;
        ShutDown(window);
        DestroyWindow(window);
        MSG msg;
        while (PeekMessageW(&msg, NULL, 0, 0, PM_REMOVE)) {
        }
    }
    // Returns the index in the panel's view order, or -1 when the name is absent.
    int Find(int side, const wchar_t* name) {
        const Panel* p = g_app.panels[side];
        for (int i = 0; i < p->total; i++)
            if (wcscmp(p->view[i]->name, name) == 0) return i;
        return -1;
    }
    void CursorOn(int side, const wchar_t* name) {
        int at = Find(side, name);
        ASSERT_GE(at, 0) << "no entry " << std::string(name, name + wcslen(name));
        NavSetCursor(g_app.panels[side], at);
    }
    // A picture for a person to look at, when FYX_PICTURES names a folder.
    void Picture(const wchar_t* name) {
        wchar_t dir[MAX_PATH];
        // Nothing is captured unless FYX_PICTURES is set. The redraw makes the capture show the
        // current state.
        if (!GetEnvironmentVariableW(L"FYX_PICTURES", dir, MAX_PATH)) return;
        RedrawWindow(window, NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        EXPECT_TRUE(CaptureWindow(window, JoinPath(dir, name)));
    }
};

TEST_F(BrowseWindow, EnterOpensAnArchiveAndBackspaceLeavesItOnTheArchive) {
    // The archive holds six entries, and the folder Fotos contains two files of 2500000 and 70000
    // bytes.
    ASSERT_TRUE(archivetest::WriteZip(left.File(L"Pr\x00fc" L"fung.zip"),
                                      {{"\xd0\x94\xd0\xbe\xd0\xba\xd1\x83\xd0\xbc\xd0\xb5\xd0\xbd\xd1\x82\xd1\x8b/"
                                        "\xd0\xbe\xd1\x82\xd1\x87\xd1\x91\xd1\x82.txt", 123456, 0},
                                       {"\xd0\x94\xd0\xbe\xd0\xba\xd1\x83\xd0\xbc\xd0\xb5\xd0\xbd\xd1\x82\xd1\x8b/"
                                        "\xd0\xbf\xd0\xbb\xd0\xb0\xd0\xbd.txt", 4000, 0},
                                       {"Fotos/Stra\xc3\x9f" "e.jpg", 2500000, 0},
                                       {"Fotos/caf\xc3\xa9/cr\xc3\xa8me.jpg", 70000, 0},
                                       {"Ni\xc3\xb1o \xe2\x98\x83 \xf0\x9f\x92\xa9.txt", 34, 0},
                                       {"\xc3\x84rger.txt", 12, 0}}));
    Open();
    Panel* p = g_app.panels[0];
    CursorOn(0, L"Pr\x00fc" L"fung.zip");
    EnterEntry(window, 0);
    ASSERT_EQ(PANEL_ARCHIVE, p->settings.panelMode);
    EXPECT_EQ(left.File(L"Pr\x00fc" L"fung.zip"), p->currentPath);
    int photos = Find(0, L"Fotos");
    ASSERT_GE(photos, 0);
    // The folder size is the sum of its files, 2500000 + 70000 = 2570000, and it is there as soon
    // as the archive opens.
    EXPECT_EQ(2570000u, p->view[photos]->size) << "folder sizes at once";
    EXPECT_GE(Find(0, L"Ni\x00f1o \x2603 \xD83D\xDCA9.txt"), 0);
    Picture(L"archive_panel.bmp");

    // Shift+Space asks the library again; the size stays right.
    NavSetCursor(p, photos);
    EXPECT_EQ(2570000u, BrowseArchiveFolderSize(p, p->view[photos]));
    // Entering a folder appends its name to the archive path.
    EnterEntry(window, 0);
    EXPECT_EQ(left.File(L"Pr\x00fc" L"fung.zip\\Fotos"), p->currentPath);
    // A file inside reaches the extract-and-execute request with the panel's archive.
    CursorOn(0, L"Stra\x00df" L"e.jpg");
    // Entering a file keeps the panel inside the archive, and the archive type and byte count stay
    // those of the panel's archive.
    EnterEntry(window, 0);
    EXPECT_EQ(PANEL_ARCHIVE, p->settings.panelMode);
    EXPECT_EQ(FYXLST_TYPE_ZIP, p->archiveType);
    EXPECT_EQ(2570000u, p->archiveBytes);

    // A copy of the settings is stored into, so the test leaves g_app.config unchanged.
    ConfigRecord saved = g_app.config;
    StorePanelsInSettings(&saved);
    EXPECT_EQ(left.path(), saved.FYXLeftWinPath) << "inside an archive: its directory";

    // Each step up moves one level and puts the cursor on the entry just left: first Fotos in the
    // archive root, then the archive in its directory.
    GoUpOneLevel(window, 0);
    EXPECT_EQ(left.File(L"Pr\x00fc" L"fung.zip"), p->currentPath);
    EXPECT_EQ(std::wstring(L"Fotos"), p->view[p->cursor]->name);
    GoUpOneLevel(window, 0);
    EXPECT_EQ(PANEL_FILESYSTEM, p->settings.panelMode);
    EXPECT_EQ(left.path(), p->currentPath);
    EXPECT_EQ(std::wstring(L"Pr\x00fc" L"fung.zip"), p->view[p->cursor]->name);
}

TEST_F(BrowseWindow, MyComputerInAShellPanelAndBackToTheFileSystem) {
    Open([](ConfigRecord* c) { c->WiewRootDir = 1; });
    Panel* p = g_app.panels[1];
    // '.' opens My Computer in the right panel, and the test expects drives C: and Z: at the first
    // two positions.
    RequestShellRoot(window, 1, L'.');
    ASSERT_EQ(PANEL_SHELL, p->settings.panelMode);
    EXPECT_EQ(std::wstring(L"C:"), p->view[0]->name);
    EXPECT_EQ(std::wstring(L"Z:"), p->view[1]->name);
    Picture(L"my_computer_panel.bmp");

    ConfigRecord saved = g_app.config;
    StorePanelsInSettings(&saved);
    // The stored right path must map back to My Computer. Position 0 of the names array is NULL,
    // and positions 1 to 4 hold the shell roots' parsing names.
    EXPECT_EQ(SHELL_MY_COMPUTER, ShellRootForStartPath(saved.FYXRightWinPath,
                                                       (const wchar_t* const[]){NULL, g_shellRoots.parsingNames[1],
                                                                                g_shellRoots.parsingNames[2],
                                                                                g_shellRoots.parsingNames[3],
                                                                                g_shellRoots.parsingNames[4]}));

    NavSetCursor(p, 0);
    // Entering a drive in My Computer switches the panel to the file system at that drive's root.
    EnterEntry(window, 1);
    ASSERT_EQ(PANEL_FILESYSTEM, p->settings.panelMode);
    EXPECT_STREQ(L"C:\\", p->currentPath);
    // ".." at the drive root leads to My Computer with the cursor on the drive.
    ASSERT_TRUE(p->view[0]->flags & EF_PARENT);
    NavSetCursor(p, 0);
    EnterEntry(window, 1);
    ASSERT_EQ(PANEL_SHELL, p->settings.panelMode);
    EXPECT_EQ(std::wstring(L"C:"), p->view[p->cursor]->name);
    // Asking for the browsed root while already at My Computer leaves the panel a shell panel.
    RequestBrowsedRoot(window, 1);
    EXPECT_EQ(PANEL_SHELL, p->settings.panelMode) << "at the top nothing happens";
}

TEST_F(BrowseWindow, StoredRootPathsReopenThePanelThere) {
    // The two stored strings differ in letter case, and the right one has two parts joined by a
    // backslash. The assertions need each string to reopen a shell panel at the root they name.
    Open([](ConfigRecord* c) {
        wcscpy(c->FYXLeftWinPath, L"::{20D04FE0-3AEA-1069-A2D8-08002B30309D}");
        wcscpy(c->FYXRightWinPath, L"::{20d04fe0-3aea-1069-a2d8-08002b30309d}\\::{21ec2020-3aea-1069-a2dd-08002b30309d}");
    });
    EXPECT_EQ(PANEL_SHELL, g_app.panels[0]->settings.panelMode);
    EXPECT_EQ(SHELL_MY_COMPUTER, g_app.panels[0]->shellRootKind);
    EXPECT_EQ(PANEL_SHELL, g_app.panels[1]->settings.panelMode);
    EXPECT_EQ(SHELL_CONTROLS, g_app.panels[1]->shellRootKind);
}

}  // namespace
