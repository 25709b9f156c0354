// The main program's small dialogs: volume label, shortcut, favourites,
// directory browser placement and About.
#include "fileops_window.h"

#include <objbase.h>
#include <shlobj.h>
#include <wchar.h>

using namespace fyxtest;

namespace {

// Reads a list box's items in order, one LB_GETTEXT into a 600-character buffer each.
std::vector<std::wstring> ListItems(HWND list) {
    std::vector<std::wstring> items;
    int n = (int)SendMessageW(list, LB_GETCOUNT, 0, 0);
    for (int i = 0; i < n; ++i) {
        wchar_t text[600] = L"";
        SendMessageW(list, LB_GETTEXT, i, (LPARAM)text);
        items.push_back(text);
    }
    return items;
}

// Sent, so the button's handler has run by the time Press returns and the test can read the
// dialog's new state.
void Press(HWND dialog, int id) { SendMessageW(GetDlgItem(dialog, id), BM_CLICK, 0, 0); }

// Snapshot of the stored favourites, in order, as (name, path) pairs.
std::vector<std::pair<std::wstring, std::wstring>> Favorites() {
    std::vector<std::pair<std::wstring, std::wstring>> all;
    for (int i = 0; i < FavoritesCount(); ++i) {
        wchar_t name[260], path[260];
        FavoriteAt(i, name, path);
        all.push_back({name, path});
    }
    return all;
}

class Dialogs : public FileopsWindow {};

TEST_F(Dialogs, AddCurrentDirectoryWithOnlyTheNameOrAnEmptyEdit) {
    std::wstring photos = left.File(L"Data\\Photos");
    MakeFolder(left.File(L"Data"));
    MakeFolder(photos);
    // The left panel opens in Data\Photos, which becomes the current directory the dialog
    // proposes.
    Start(photos, right.path());
    std::wstring proposed;
    // Each DialogAnswers step handles the next dialog with the given caption. Finish's result is
    // compared with the number of steps expected.
    DialogAnswers answers({{L"Add current directory", [&proposed](HWND d) {
                                // Read before any button is pressed, so it holds the dialog's own
                                // proposal.
                                proposed = ControlText(d, IDC_EDIT);
                                // After IDC_ONLY_NAME, the test expects the stored name to be
                                // "Photos" with the full path kept.
                                Press(d, IDC_ONLY_NAME);
                                Capture(d, L"add_current_directory");
                                Click(d, IDOK);
                            }}});
    FavoritesAddCurrentDirectory(window);
    EXPECT_EQ(1, answers.Finish());
    // Upper makes the comparison ignore case differences in the path.
    EXPECT_EQ(Upper(photos), Upper(proposed));

    // A second add with the edit emptied; the test then expects the full path to be stored as the
    // name.
    DialogAnswers emptied({{L"Add current directory", [](HWND d) {
                                SetText(d, IDC_EDIT, L"");
                                Click(d, IDOK);
                            }}});
    FavoritesAddCurrentDirectory(window);
    EXPECT_EQ(1, emptied.Finish());
    auto all = Favorites();
    ASSERT_EQ(2u, all.size());
    EXPECT_EQ(L"Photos", all[0].first);
    EXPECT_EQ(Upper(photos), Upper(all[0].second));
    EXPECT_EQ(Upper(photos), Upper(all[1].first));
}

TEST_F(Dialogs, FavouritesRemoveTheLastThenCancelRestoresEverything) {
    Start();
    // Four entries named a to d, with paths C:\a to C:\d.
    for (const wchar_t* n : {L"a", L"b", L"c", L"d"}) FavoriteAppend(n, (std::wstring(L"C:\\") + n).c_str());
    int selectedAfter = -1;
    std::wstring shownAfter;
    std::vector<std::wstring> listAfter;
    DialogAnswers answers({{L"Favorite directories", [&](HWND d) {
                                Capture(d, L"favorites");
                                HWND list = GetDlgItem(d, IDC_LIST);
                                // Selects index 3, the last entry, before removing it.
                                SendMessageW(list, LB_SETCURSEL, 3, 0);
                                Press(d, IDC_FAVORITE_REMOVE);
                                selectedAfter = (int)SendMessageW(list, LB_GETCURSEL, 0, 0);
                                shownAfter = ControlText(d, IDC_EDIT);
                                listAfter = ListItems(list);
                                Click(d, IDCANCEL);
                            }}});
    FavoritesConfigure(window);
    EXPECT_EQ(1, answers.Finish());
    // After the last entry is removed, the selection moves up to index 2 and the edit shows that
    // entry's path.
    EXPECT_EQ(2, selectedAfter);
    EXPECT_EQ(L"C:\\c", shownAfter);
    EXPECT_EQ((std::vector<std::wstring>{L"a", L"b", L"c"}), listAfter);
    // Cancel discards the removal, so the store still has four entries with d last.
    EXPECT_EQ(4u, Favorites().size());
    EXPECT_EQ(L"d", Favorites()[3].first);
}

TEST_F(Dialogs, FavouritesAddAfterTheSelectedEntryAndChangeInPlace) {
    Start();
    for (const wchar_t* n : {L"a", L"b", L"c", L"d"}) FavoriteAppend(n, (std::wstring(L"C:\\") + n).c_str());
    // A 40-character name, longer than the stored name length the test expects.
    const std::wstring forty(40, L'n');
    DialogAnswers answers({
        {L"Favorite directories",
         [](HWND d) {
             // Index 2 is c, so the new item goes in after it, at index 3.
             SendMessageW(GetDlgItem(d, IDC_LIST), LB_SETCURSEL, 2, 0);
             Click(d, IDC_FAVORITE_ADD);
         }},
        {L"Add item",
         [&forty](HWND d) {
             Capture(d, L"favorite_add_item");
             SetText(d, IDC_EDIT, forty.c_str());
             SetText(d, IDC_DIRECTORY_EDIT, L"C:\\new");
             Click(d, IDOK);
         }},
        {L"Favorite directories",
         [](HWND d) {
             // Index 0 is a. Only its name is changed; its path C:\a is kept.
             SendMessageW(GetDlgItem(d, IDC_LIST), LB_SETCURSEL, 0, 0);
             Click(d, IDC_FAVORITE_CHANGE);
         }},
        {L"Change item",
         [](HWND d) {
             Capture(d, L"favorite_change_item");
             SetText(d, IDC_EDIT, L"first");
             Click(d, IDOK);
         }},
        {L"Favorite directories", [](HWND d) { Click(d, IDOK); }},
    });
    FavoritesConfigure(window);
    // Five dialogs: the list shown three times, plus the add and change dialogs.
    EXPECT_EQ(5, answers.Finish());
    auto all = Favorites();
    ASSERT_EQ(5u, all.size());
    EXPECT_EQ(L"first", all[0].first);
    EXPECT_EQ(L"C:\\a", all[0].second);
    // The name is cut to its first 29 characters, and d is pushed from index 3 to index 4.
    EXPECT_EQ(forty.substr(0, 29), all[3].first);
    EXPECT_EQ(L"C:\\new", all[3].second);
    EXPECT_EQ(L"d", all[4].first);
}

// Loads the .lnk file through the shell link object and returns its target path. It returns an
// empty string if the object cannot be created or the file cannot be loaded. Each interface
// obtained is released.
std::wstring LinkTarget(const std::wstring& link) {
    IShellLinkW* shellLink = NULL;
    std::wstring target;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, NULL, CLSCTX_INPROC_SERVER, IID_IShellLinkW, (void**)&shellLink)))
        return target;
    IPersistFile* file = NULL;
    if (SUCCEEDED(shellLink->QueryInterface(IID_IPersistFile, (void**)&file))) {
        if (SUCCEEDED(file->Load(link.c_str(), STGM_READ))) {
            wchar_t path[MAX_PATH] = L"";
            shellLink->GetPath(path, MAX_PATH, NULL, 0);
            target = path;
        }
        file->Release();
    }
    shellLink->Release();
    return target;
}

// Counts calls to SkipLink, which stands in for g_askOverwriteLink during the second half of the
// shortcut test.
int g_linkQuestions;
int SkipLink(HWND, const wchar_t*, const wchar_t*) {
    ++g_linkQuestions;
    // Answers the overwrite question with ASK_SKIP so the existing link is kept.
    return ASK_SKIP;
}

TEST_F(Dialogs, ShortcutOnTheDesktopPointsAtTheFileAndAnEmptyNameAsksAgain) {
    WriteFileBytes(left.File(L"report.txt"), "x");
    Start();
    wchar_t desktop[MAX_PATH];
    ASSERT_EQ(S_OK, SHGetFolderPathW(NULL, CSIDL_DESKTOPDIRECTORY, NULL, SHGFP_TYPE_CURRENT, desktop));
    std::wstring link = JoinPath(desktop, L"report.lnk");
    // Removed first so the first F9 finds no link and asks no overwrite question.
    DeleteFileW(link.c_str());
    CursorTo(0, L"report.txt");
    std::wstring proposed, boxText;
    // Expected order: the name is emptied and OK pressed, an error box captioned "Chyba!!!"
    // follows, then the dialog returns and its proposal is accepted.
    DialogAnswers answers({{L"Create shortcut",
                            [](HWND d) {
                                SetText(d, IDC_EDIT, L"");
                                Click(d, IDOK);
                            }},
                           {L"Chyba!!!",
                            [&boxText](HWND b) {
                                boxText = StaticTexts(b);
                                // Posted to the box so this handler returns before the box closes.
                                PostMessageW(b, WM_COMMAND, IDOK, 0);
                            }},
                           {L"Create shortcut", [&proposed](HWND d) {
                                proposed = ControlText(d, IDC_EDIT);
                                Capture(d, L"create_shortcut");
                                Click(d, IDOK);
                            }}});
    Key(VK_F9);
    EXPECT_EQ(3, answers.Finish());
    EXPECT_EQ(L"Nebylo zadáno jméno!", boxText);
    // The proposed name is the file name without its extension.
    EXPECT_EQ(L"report", proposed);
    EXPECT_EQ(Upper(left.File(L"report.txt")), Upper(LinkTarget(link)));
    // The cursor item was not selected before F9 and must not be selected after it.
    EXPECT_FALSE(P(0)->view[P(0)->cursor]->flags & EF_SELECTED);

    // An existing link is kept when the question is not answered with Overwrite,
    // and an item selected before stays selected.
    std::string before = FileBytes(link);
    g_linkQuestions = 0;
    auto libraryQuestion = g_askOverwriteLink;
    g_askOverwriteLink = SkipLink;
    // Selects the cursor item so the test can check that F9 keeps the selection.
    PanelSelectEntry(P(0), P(0)->cursor);
    DialogAnswers again({{L"Create shortcut", [](HWND d) { Click(d, IDOK); }}});
    Key(VK_F9);
    again.Finish();
    // The existing link must trigger the overwrite question exactly once.
    EXPECT_EQ(1, g_linkQuestions);
    EXPECT_EQ(before, FileBytes(link));
    EXPECT_TRUE(P(0)->view[P(0)->cursor]->flags & EF_SELECTED);
    // Restored after the checks. No ASSERT stands between the swap and this line, so a failed
    // EXPECT still reaches it.
    g_askOverwriteLink = libraryQuestion;
    DeleteFileW(link.c_str());
}

TEST_F(Dialogs, VolumeLabelThatCannotBeReadShowsTheSystemTextAndNoDialog) {
    Start();
    // A panel left on a drive that has gone: its label cannot be read.
    wchar_t root[] = L"Q:\\";
    while (root[0] > L'D' && GetDriveTypeW(root) != DRIVE_NO_ROOT_DIR) --root[0];
    // The loop steps down from Q: until it finds a letter with no root directory, stopping at D:.
    // For example, if Q: is free, the loop never runs. The ASSERT fails if every letter down to D:
    // exists.
    ASSERT_EQ((UINT)DRIVE_NO_ROOT_DIR, GetDriveTypeW(root));
    // Written straight into panel 0's state, so no directory change is attempted on the missing
    // drive.
    wcscpy(P(0)->currentPath, root);
    std::wstring text;
    DialogAnswers answers({{L"Error!", [&text](HWND b) {
                                text = StaticTexts(b);
                                PostMessageW(b, WM_COMMAND, IDOK, 0);
                            }}});
    Command(IDM_VOLUME_LABEL);
    EXPECT_EQ(1, answers.Finish());
    // Only non-empty text is checked, since the system's wording can vary.
    EXPECT_FALSE(text.empty());
}

TEST_F(Dialogs, VolumeLabelShowsTheLabelAndReportsAFailedSet) {
    Start();
    wchar_t root[MAX_PATH], label[MAX_PATH] = L"";
    // The drive root is taken from the left folder, e.g. "C:\" from a path starting with C:\.
    wcscpy(root, left.path().substr(0, 3).c_str());
    ASSERT_TRUE(GetVolumeInformationW(root, label, MAX_PATH, NULL, NULL, NULL, NULL, 0));
    std::wstring shown, error = L"none";
    // A label too long for any file system: the set fails. Wine accepts any
    // label without effect, so no error box is awaited there.
    std::vector<DialogStep> steps = {{L"Volume label",
                            [&shown](HWND d) {
                                shown = ControlText(d, IDC_EDIT);
                                Capture(d, L"volume_label");
                                // Far longer than any volume label can be, so the set is expected
                                // to fail.
                                SetText(d, IDC_EDIT, L"a label far too long for a volume: 0123456789012345678901234567890123456789");
                                Click(d, IDOK);
                            }}};
    if (!RunningUnderWine())
        steps.push_back({L"Error!", [&error](HWND b) {
                             error = StaticTexts(b);
                             PostMessageW(b, WM_COMMAND, IDOK, 0);
                         }});
    DialogAnswers answers(steps);
    Command(IDM_VOLUME_LABEL);
    // One step is expected under Wine, two elsewhere.
    EXPECT_EQ((int)steps.size(), answers.Finish());
    // The dialog must show the volume's current label, read above.
    EXPECT_EQ(std::wstring(label), shown);
    if (!RunningUnderWine()) {
        EXPECT_EQ(L"Error renaming!", error);
    }
}

// Checks the pure placement function on a 1280x1024 screen.
TEST(BrowserPlacement, BesideTheLeftPanelAndOnTheScreen) {
    struct Case {
        const char* what;
        RECT main;
        SIZE browser;
        POINT expected;
    };
    const SIZE screen = {1280, 1024};
    const Case cases[] = {
        {"room enough", {100, 50, 900, 650}, {320, 400}, {100 + 10 + 50, 50 + 60 + 100}},
        {"past the right edge", {1000, 50, 1270, 650}, {320, 400}, {1280 - 320, 50 + 60 + 100}},
        {"past the bottom", {100, 700, 900, 1000}, {320, 400}, {160, 1024 - 2 * 4 - 400 - 20}},
    };
    for (const Case& c : cases) {
        // With main at (100,50), a browser that fits gets x = 100+10+50 = 160 and y = 50+60+100 =
        // 210. Past the right edge, x is clamped to 1280-320 = 960. Past the bottom, y becomes
        // 1024-2*4-400-20 = 596; 4 and 20 sit where the real test passes frame and caption
        // heights.
        POINT p = BrowserPlacement(c.main, 10, 60, c.browser, screen, 4, 20);
        EXPECT_EQ(c.expected.x, p.x) << c.what;
        EXPECT_EQ(c.expected.y, p.y) << c.what;
    }
}

// Opens the browser through favourites, Add item and choose directory, records where it appeared,
// then cancels back out.
TEST_F(Dialogs, TheDirectoryBrowserIsPlacedBesideTheLeftPanelWithItsCaption) {
    Start();
    RECT placed = {}, main;
    GetWindowRect(window, &main);
    DialogAnswers answers({
        {L"Favorite directories", [](HWND d) { Click(d, IDC_FAVORITE_ADD); }},
        {L"Add item", [](HWND d) { Click(d, IDC_CHOOSE_DIRECTORY); }},
        {L"Change drive",
         [&placed](HWND b) {
             GetWindowRect(b, &placed);
             Capture(b, L"directory_browser");
             PostMessageW(b, WM_COMMAND, IDCANCEL, 0);
         }},
        {L"Add item", [](HWND d) { Click(d, IDCANCEL); }},
        {L"Favorite directories", [](HWND d) { Click(d, IDCANCEL); }},
    });
    FavoritesConfigure(window);
    EXPECT_EQ(5, answers.Finish());
    // The browser's real size is fed back into BrowserPlacement, so only its position is tested.
    SIZE size = {placed.right - placed.left, placed.bottom - placed.top};
    SIZE screen = {GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    // The left panel's geometry supplies the offsets the placement starts from.
    const PanelGeometry& g = PaintStateOf(0)->geometry;
    POINT expected = BrowserPlacement(main, g.left, g.listTop, size, screen, GetSystemMetrics(SM_CYFRAME),
                                      GetSystemMetrics(SM_CYCAPTION));
    EXPECT_EQ(expected.x, placed.left);
    EXPECT_EQ(expected.y, placed.top);
}

TEST_F(Dialogs, AboutListsTheLibrariesAndTheToolsWithTheirVersions) {
    // Products must be copied so the About list can read the tools' versions.
    ASSERT_GT(program.CopyProducts(), 0);
    Start();
    std::vector<std::wstring> lines;
    DialogAnswers answers({{L"About Fyx", [&lines](HWND d) {
                                lines = ListItems(GetDlgItem(d, IDC_LIST));
                                Capture(d, L"about");
                                Click(d, IDOK);
                            }}});
    Command(IDM_ABOUT);
    EXPECT_EQ(1, answers.Finish());
    ASSERT_EQ(36u, lines.size());
    EXPECT_EQ(L" Fyx (version 1.1)", lines[1]);
    const wchar_t* expected[] = {L" fsk.dll (1.0)",     L" prefs.dll (",        L" plugin.dll (1.0)",
                                 L" paintkit.dll (",    L" ask.dll (",          L" list.dll (",
                                 L" fyxaux.dll (",      L" fyxopts.exe (1.34)", L" fyxmover.exe (1.40)",
                                 L" fyxerase.exe (1.20)", L" fyxarc.exe (1.00)", L" uninstall.exe (1.00)"};
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(0u, lines[24 + i].find(expected[i])) << i;
        // A line ending in "()" has an empty version; for example, " prefs.dll ()" fails here.
        EXPECT_NE(L'(', lines[24 + i][lines[24 + i].size() - 2]) << "a version is empty: " << i;
    }
}

}  // namespace
