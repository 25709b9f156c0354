// The own pop-up menus as data and on the real main window, and the shell's
// context menu reached through its seam.
#include <gtest/gtest.h>

#include <string.h>
#include <wchar.h>

#include <string>
#include <vector>

#include "input.h"
#include "popup_menus.h"
#include "testkit.h"
#include "window_under_test.h"

using namespace fyxtest;

namespace {

// One string per item: its text, or "-" for a separator, which carries id 0.
std::vector<std::wstring> Texts(const PopupMenuData& m) {
    std::vector<std::wstring> out;
    for (int i = 0; i < m.itemCount; i++) out.push_back(m.items[i].id ? m.items[i].text : L"-");
    return out;
}

std::vector<int> Ids(const PopupMenuData& m) {
    std::vector<int> out;
    for (int i = 0; i < m.itemCount; i++) out.push_back(m.items[i].id);
    return out;
}

// --- plain contents ---

TEST(ParentsMenu, ListsEachParentUpToTheRootAndAcceptsEveryListedId) {
    PopupMenuData m;
    BuildParentsMenu(&m, 0, L"C:\\A\\B\\C", L"C:\\");
    EXPECT_EQ((std::vector<std::wstring>{L"C:\\A\\B", L"C:\\A", L"C:\\"}), Texts(m));
    // Ids start at 2401 with the nearest parent and end with the root, one per level.
    EXPECT_EQ((std::vector<int>{2401, 2402, 2403}), Ids(m));
    // The root item is chosen like the others; ids around the range are not.
    ASSERT_TRUE(PopupChoice(&m, 2403));
    EXPECT_STREQ(L"C:\\", PopupChoice(&m, 2403)->path);
    // 2400 lies below and 2404 past the three items, so both give nullptr.
    EXPECT_EQ(nullptr, PopupChoice(&m, 2400));
    EXPECT_EQ(nullptr, PopupChoice(&m, 2404));

    // At the root there is no parent: an empty menu, and no id is accepted.
    BuildParentsMenu(&m, 0, L"C:\\", L"C:\\");
    EXPECT_EQ(0, m.itemCount);
    EXPECT_EQ(nullptr, PopupChoice(&m, 2401));

    // For a UNC path the share is the root: \\server\share\dir\sub gives two items, the share
    // last.
    BuildParentsMenu(&m, 1, L"\\\\server\\share\\dir\\sub", L"\\\\server\\share\\");
    EXPECT_EQ((std::vector<std::wstring>{L"\\\\server\\share\\dir", L"\\\\server\\share\\"}), Texts(m));
}

TEST(ParentsMenu, TwentyFiveLevelsGiveNineteen) {
    std::wstring path = L"C:";
    // C:\d0 through \d24 has 25 parents counting C:\, more than the menu holds.
    for (int i = 0; i < 25; i++) path += L"\\d" + std::to_wstring(i);
    PopupMenuData m;
    BuildParentsMenu(&m, 0, path.c_str(), L"C:\\");
    // Only 19 are listed, nearest first: the first is the path less its last component, the last
    // has id 2401 + 18 = 2419.
    ASSERT_EQ(19, m.itemCount);
    EXPECT_EQ(path.substr(0, path.rfind(L'\\')), m.items[0].text);
    EXPECT_EQ(2419, m.items[18].id);
    EXPECT_TRUE(PopupChoice(&m, 2419));
    EXPECT_EQ(nullptr, PopupChoice(&m, 2420));
}

TEST(VisitedMenu, OneEntryOpensNothingMoreListInOrder) {
    wchar_t visited[3][260] = {L"C:\\one", L"C:\\two", L"D:\\three"};
    PopupMenuData m;
    // A list of one gives an empty menu; three entries keep their order with ids from 2800.
    BuildVisitedMenu(&m, 0, visited, 1);
    EXPECT_EQ(0, m.itemCount);
    BuildVisitedMenu(&m, 1, visited, 3);
    EXPECT_EQ((std::vector<std::wstring>{L"C:\\one", L"C:\\two", L"D:\\three"}), Texts(m));
    EXPECT_EQ((std::vector<int>{2800, 2801, 2802}), Ids(m));
    EXPECT_EQ(nullptr, PopupChoice(&m, 2803));
    // The side passed in is kept with the menu.
    EXPECT_EQ(1, m.side);
}

TEST(FavoritesMenu, NamesLeadToTheirOwnPathsInTheUsersOrder) {
    // Neither list is sorted: the name and path of a favourite share an index,
    // and the menu keeps the order the user gave them.
    const wchar_t* names[] = {L"zeta", L"alpha", L"orphan"};
    const wchar_t* paths[] = {L"C:\\apples", L"C:\\zoo"};
    FavoriteLink links[3];
    // Name i pairs with path i: zeta gets C:\apples and alpha C:\zoo; the array takes at most 3
    // links.
    int n = PairFavorites(names, 3, paths, 2, links, 3);
    ASSERT_EQ(2, n);  // a name without its path is left out
    PopupMenuData m;
    BuildFavoritesMenu(&m, 0, links, n, L"Add current directory", L"Configure...");
    EXPECT_EQ((std::vector<std::wstring>{L"zeta", L"alpha", L"-", L"Add current directory", L"Configure..."}),
              Texts(m));
    // The separator takes no id, so the two fixed lines follow the links as 2202 and 2203.
    EXPECT_EQ((std::vector<int>{2200, 2201, 0, 2202, 2203}), Ids(m));
    EXPECT_STREQ(L"C:\\apples", PopupChoice(&m, 2200)->path);
    EXPECT_STREQ(L"C:\\zoo", PopupChoice(&m, 2201)->path);
    EXPECT_EQ(nullptr, PopupChoice(&m, 2204));
}

// A drive with its letter, the same text for both description strings, and an image index.
DriveMenuDrive Drive(wchar_t letter, int image) { return DriveMenuDrive{letter, L"Local Disk", L"Local Disk", image}; }

TEST(DriveMenu, FixedItemsSeparatorDrivesAndTheCurrentPlaceGrayed) {
    const wchar_t* lines[4] = {L"Network Neighborhood", L"My Computer", L"Desktop", L"Control panel"};
    DriveMenuDrive drives[] = {Drive(L'C', 4), Drive(L'Z', 5)};
    struct Case {
        const char* what;
        DrivePlace place;
        int grayedId;  // 0: none
    };
    const Case cases[] = {
        {"file system on c", {0, L'c'}, 2005},
        {"file system on Z", {0, L'Z'}, 2006},
        {"network root", {3, 0}, 2000},
        {"my computer root", {2, 0}, 2001},
        {"desktop root", {1, 0}, 2002},
        {"control panel root", {4, 0}, 2003},
        {"below a shell root", {0, 0}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PopupMenuData m;
        // Side 1, two drives, and the place from the case.
        BuildDriveMenu(&m, 1, lines, drives, 2, &c.place);
        EXPECT_EQ((std::vector<int>{2000, 2001, 2002, 2003, 0, 2005, 2006}), Ids(m));
        // Each fixed line starts with its shortcut character, the characters
        // TypedCharactersChooseByShortcut types.
        EXPECT_EQ((std::vector<std::wstring>{L", Network Neighborhood", L". My Computer", L"; Desktop", L"/ Control panel",
                                             L"-", L"C - Local Disk , Local Disk          ",
                                             L"Z - Local Disk , Local Disk          "}),
                  Texts(m));
        // Only the item matching the place is grayed, and the letter match ignores case: place c
        // grays drive C.
        for (int i = 0; i < m.itemCount; i++) EXPECT_EQ(m.items[i].id && m.items[i].id == c.grayedId, m.items[i].grayed != 0) << i;
        EXPECT_EQ(5, m.items[6].image);
        EXPECT_EQ(L'Z', m.items[6].letter);
        EXPECT_TRUE(PopupChoice(&m, 2006));
        EXPECT_EQ(nullptr, PopupChoice(&m, 2004));  // the separator
        EXPECT_EQ(nullptr, PopupChoice(&m, 2007));
    }
}

TEST(DriveMenu, TypedCharactersChooseByShortcut) {
    const wchar_t* lines[4] = {L"N", L"M", L"D", L"C"};
    // Two drives share C, so the first, at position 5, wins; D is at 6.
    DriveMenuDrive drives[] = {Drive(L'C', 0), Drive(L'D', 1), Drive(L'C', 2)};
    DrivePlace place = {0, 0};
    PopupMenuData m;
    BuildDriveMenu(&m, 0, lines, drives, 3, &place);
    const struct {
        wchar_t typed;
        int position;
    } cases[] = {{L',', 0}, {L'.', 1}, {L';', 2}, {L'/', 3}, {L'c', 5}, {L'C', 5}, {L'd', 6}, {L'x', -1}, {L'-', -1}};
    // , . ; / pick positions 0 to 3; drive letters match in either case; an unknown character or
    // the separator's '-' gives -1.
    for (const auto& c : cases) EXPECT_EQ(c.position, DriveMenuCharChoice(&m, c.typed)) << (char)c.typed;
}

TEST(DriveMenu, AtMostFiftyItems) {
    const wchar_t* lines[4] = {L"N", L"M", L"D", L"C"};
    std::vector<DriveMenuDrive> drives;
    // 60 drives, letters cycling A to Z, with no image.
    for (int i = 0; i < 60; i++) drives.push_back(Drive((wchar_t)(L'A' + i % 26), -1));
    DrivePlace place = {0, 0};
    PopupMenuData m;
    BuildDriveMenu(&m, 0, lines, drives.data(), 60, &place);
    // Fixed lines, separator and drives together are cut at DRIVE_MENU_MAX_ITEMS; the last kept id
    // is accepted, the next is not.
    EXPECT_EQ(DRIVE_MENU_MAX_ITEMS, m.itemCount);
    EXPECT_TRUE(PopupChoice(&m, 2000 + DRIVE_MENU_MAX_ITEMS - 1));
    EXPECT_EQ(nullptr, PopupChoice(&m, 2000 + DRIVE_MENU_MAX_ITEMS));
}

// --- on the window ---

void Pump(DWORD ms) {
    DWORD end = GetTickCount() + ms;
    do {
        MSG msg;
        while (PeekMessageW(&msg, NULL, 0, 0, PM_REMOVE)) {
            // Unlike the Pump in the other tests, this one turns key messages into character
            // messages.
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        Sleep(5);
    } while ((int)(end - GetTickCount()) > 0);
}

// What RecordTrack saw of the last menu; count stays 0 when none was shown.
struct Shown {
    int count = 0;
    int kind = 0, side = -1;
    POINT at = {0, 0};
    std::vector<std::wstring> texts;
    std::vector<UINT> ids, states;
    HMENU menu = NULL;
};
Shown g_shown;

// Records kind, side, screen point and each item's id, state and text instead of showing the menu.
// It chooses nothing, so a test sends the WM_COMMAND itself.
void RecordTrack(HWND, HMENU menu, const PopupMenuData* data, POINT screen) {
    g_shown = Shown();
    g_shown.count = 1;
    g_shown.kind = data->kind;
    g_shown.side = data->side;
    g_shown.at = screen;
    g_shown.menu = menu;
    for (int i = 0; i < GetMenuItemCount(menu); i++) {
        wchar_t text[260] = L"";
        MENUITEMINFOW info = {sizeof(info)};
        info.fMask = MIIM_ID | MIIM_STATE | MIIM_FTYPE;
        GetMenuItemInfoW(menu, i, TRUE, &info);
        // Owner-drawn items and separators have no menu string, so their text stays empty; this is
        // why the drive test checks ids and states.
        if (!(info.fType & (MFT_OWNERDRAW | MFT_SEPARATOR))) GetMenuStringW(menu, i, text, 260, MF_BYPOSITION);
        g_shown.texts.push_back(text);
        g_shown.ids.push_back(info.wID);
        g_shown.states.push_back(info.fState);
    }
}

// What the seam handlers were given: the shell root's side and character, and counts of add and
// configure calls.
struct Went {
    int side = -1;
    wchar_t character = 0;
    int add = 0, configure = 0;
};
Went g_went;

// Start must be called with both panels' folders before anything else; it swaps the pop-up seams
// for recorders.
class MenuWindow : public ::testing::Test {
protected:
    ProgramFolder program;
    TempDir left, right;
    HWND window = NULL;
    PopupMenusState saved;

    void Start(const std::wstring& l, const std::wstring& r) {
        saved = g_popupMenus;
        g_popupMenus.track = RecordTrack;
        // The lambdas capture nothing and record into the globals.
        g_popupMenus.goShellRoot = [](HWND, int side, wchar_t c) {
            g_went.side = side;
            g_went.character = c;
        };
        g_popupMenus.addFavorite = [](HWND, int) { g_went.add++; };
        g_popupMenus.configureFavorites = [](HWND) { g_went.configure++; };
        g_shown = Shown();
        g_went = Went();
        window = CreateMainWindowFrom(program.path(), TestSettings(l, r));
        ASSERT_TRUE(window != NULL);
        MoveWindow(window, 0, 0, 900, 560, TRUE);
        // The window is made active and its startup messages handled before the view is arranged.
        SendMessageW(window, WM_ACTIVATE, WA_ACTIVE, 0);
        Pump(100);
        ViewArrange(window);
    }
    void TearDown() override {
        if (window) DestroyWindow(window);
        DestroyPanels();
        Pump(20);
        // Only the callbacks are put back; menu data built during the test stays in g_popupMenus.
        g_popupMenus.track = saved.track;
        g_popupMenus.goShellRoot = saved.goShellRoot;
        g_popupMenus.goDrive = saved.goDrive;
        g_popupMenus.addFavorite = saved.addFavorite;
        g_popupMenus.configureFavorites = saved.configureFavorites;
    }
    Panel* P(int side) { return g_app.panels[side]; }
    void Command(int id) { SendMessageW(window, WM_COMMAND, id, 0); }
    // Focus 1 marks side as active and focus 2 the other.
    void Activate(int side) {
        P(side)->focus = 1;
        P(1 - side)->focus = 2;
    }
};

TEST_F(MenuWindow, ParentsMenuShowsTheParentsAndItsRootItemTakesThePanelThere) {
    std::wstring deep = left.File(L"A\\B\\C");
    ASSERT_TRUE(MakeFolder(left.File(L"A")) && MakeFolder(left.File(L"A\\B")) && MakeFolder(deep));
    Start(deep, right.path());
    SendMessageW(window, WM_KEYDOWN, VK_HOME, 1);
    OpenParentsMenu(window, 0);
    ASSERT_EQ(1, g_shown.count);
    EXPECT_EQ(POPUP_PARENTS, g_shown.kind);
    // A\B and A come first, nearest parent first.
    ASSERT_GE(g_shown.texts.size(), 4u);
    EXPECT_EQ(left.File(L"A\\B"), g_shown.texts[0]);
    EXPECT_EQ(left.File(L"A"), g_shown.texts[1]);
    EXPECT_EQ(2401u, g_shown.ids[0]);
    // The last item is the drive's root and it works.
    UINT last = g_shown.ids.back();
    // The last item is the panel's root, and its command takes the panel there.
    EXPECT_EQ(std::wstring(P(0)->rootPath), g_shown.texts.back());
    Command((int)last);
    EXPECT_STREQ(P(0)->rootPath, P(0)->currentPath);

    // At the root nothing opens.
    g_shown = Shown();
    OpenParentsMenu(window, 0);
    EXPECT_EQ(0, g_shown.count);
}

TEST_F(MenuWindow, VisitedMenuOpensOnlyAfterASecondDirectory) {
    ASSERT_TRUE(MakeFolder(left.File(L"sub")));
    Start(left.path(), right.path());
    // With one directory visited nothing opens; after moving into sub, two entries are listed.
    OpenVisitedMenu(window, 0);
    EXPECT_EQ(0, g_shown.count);
    InputChangeDirectory(0, left.File(L"sub").c_str());
    OpenVisitedMenu(window, 0);
    ASSERT_EQ(1, g_shown.count);
    ASSERT_EQ(2u, g_shown.texts.size());
    EXPECT_EQ(2800u, g_shown.ids[0]);
    int back = -1;
    for (size_t i = 0; i < g_shown.texts.size(); i++)
        if (_wcsicmp(g_shown.texts[i].c_str(), left.path().c_str()) == 0) back = (int)i;
    ASSERT_GE(back, 0);
    // The command for left's position takes the panel back, so ids go by position from 2800.
    Command(2800 + back);
    EXPECT_EQ(0, _wcsicmp(left.path().c_str(), P(0)->currentPath));
}

TEST_F(MenuWindow, FavoritesKeepTheUsersOrderAndPairsAndTheLastTwoLinesReachTheirHandlers) {
    ASSERT_TRUE(MakeFolder(left.File(L"apples")) && MakeFolder(left.File(L"zoo")));
    Start(left.path(), right.path());
    FavoritesListsAdd(window, L"zeta", left.File(L"apples").c_str());
    FavoritesListsAdd(window, L"alpha", left.File(L"zoo").c_str());
    // The right panel is made active, so the menu belongs to side 1 and its choices act there.
    Activate(1);
    OpenFavoritesMenu(window, 1);
    ASSERT_EQ(1, g_shown.count);
    EXPECT_EQ(1, g_shown.side);
    // Here the separator reads as an empty string, since RecordTrack reads no text for it.
    EXPECT_EQ((std::vector<std::wstring>{L"zeta", L"alpha", L"", L"Add current directory", L"Configure..."}),
              g_shown.texts);
    // 2201 is alpha, whose path is zoo.
    Command(2201);
    EXPECT_EQ(0, _wcsicmp(left.File(L"zoo").c_str(), P(1)->currentPath));
    // 2202 and 2203 reach the add and configure handlers once each.
    Command(2202);
    Command(2203);
    EXPECT_EQ(1, g_went.add);
    EXPECT_EQ(1, g_went.configure);
    Command(2204);  // past the menu
    EXPECT_EQ(0, _wcsicmp(left.File(L"zoo").c_str(), P(1)->currentPath));
    FavoritesListsClear(window);
}

TEST_F(MenuWindow, AltF2ActsOnTheRightPanelTypedDotChoosesMyComputerAndALetterItsDrive) {
    Start(left.path(), right.path());
    Activate(0);
    // Alt+F2 arrives as a system key; with the left panel active it opens the right panel's drive
    // menu.
    SendMessageW(window, WM_SYSKEYDOWN, VK_F2, 0);
    ASSERT_EQ(1, g_shown.count);
    EXPECT_EQ(POPUP_DRIVES, g_shown.kind);
    EXPECT_EQ(1, g_shown.side);
    // One pixel above the right panel's top left.
    POINT corner = {PaintStateOf(1)->geometry.left, PaintStateOf(1)->geometry.titleY - 1};
    // The expected spot in screen coordinates.
    ClientToScreen(window, &corner);
    EXPECT_EQ(corner.x, g_shown.at.x);
    EXPECT_EQ(corner.y, g_shown.at.y);
    ASSERT_GE(g_shown.ids.size(), 6u);
    // The separator sits at position 4 with id 2004.
    EXPECT_EQ(2004u, g_shown.ids[4]);
    // The panel's own drive is grayed, every other item not.
    wchar_t drive = P(1)->currentPath[0];
    // The built menu data, indexed by kind, whose items line up with the shown positions.
    const PopupMenuData& m = g_popupMenus.menus[POPUP_DRIVES];
    int zItem = -1;
    for (int i = 5; i < m.itemCount; i++) {
        // From position 5 on, a drive item is grayed exactly when its letter is the right panel's
        // current drive.
        EXPECT_EQ(m.items[i].letter == drive, (g_shown.states[i] & MFS_GRAYED) != 0) << (char)m.items[i].letter;
        if (m.items[i].letter == L'Z') zItem = i;
    }

    // Typing '.' executes position 1, My Computer, given in the low word.
    LRESULT r = SendMessageW(window, WM_MENUCHAR, MAKEWPARAM(L'.', MF_POPUP), (LPARAM)g_shown.menu);
    EXPECT_EQ(MNC_EXECUTE, HIWORD(r));
    EXPECT_EQ(1, LOWORD(r));
    // A lowercase 'z' executes the Z drive's position.
    r = SendMessageW(window, WM_MENUCHAR, MAKEWPARAM(L'z', MF_POPUP), (LPARAM)g_shown.menu);
    EXPECT_EQ(MNC_EXECUTE, HIWORD(r));
    EXPECT_EQ(zItem, (int)LOWORD(r));

    // The choice runs later on a timer, not inside WM_COMMAND, so goShellRoot has not run until
    // messages are pumped.
    Command(2001);
    EXPECT_EQ(-1, g_went.side);  // carried out by the timer
    Pump(200);
    EXPECT_EQ(1, g_went.side);
    EXPECT_EQ(L'.', g_went.character);

    // A drive item takes its own letter even when the bar changed meanwhile.
    ASSERT_GE(zItem, 0);
    // Z is chosen, then the bar's Z button is relabelled C before the timer runs; the panel still
    // ends on Z, so the item's own letter is used, not the bar's.
    Command(m.items[zItem].id);
    DriveBar& bar = g_view.driveBars[1];
    for (int i = 0; i < bar.count; i++)
        if (bar.buttons[i].character == L'Z') bar.buttons[i].character = L'C';
    Pump(200);
    // Rebuilds the bars, undoing the relabelling.
    ViewRebuildDriveBars();
    EXPECT_EQ(L'Z', P(1)->currentPath[0]);
    EXPECT_EQ(0, P(0)->currentPath[0] == L'Z');
}

TEST_F(MenuWindow, AtAShellRootItsItemIsGrayedAndTheDesktopItemGoesToTheDesktop) {
    Start(left.path(), right.path());
    // The real handler is put back so choices actually change the panel.
    g_popupMenus.goShellRoot = saved.goShellRoot;
    RequestShellRoot(window, 0, L'.');
    ASSERT_EQ(PANEL_SHELL, P(0)->settings.panelMode);
    OpenDriveMenu(window, 0);
    ASSERT_GE(g_shown.states.size(), 5u);
    // At My Computer only item 1 of the four fixed lines is grayed.
    for (int i = 0; i < 4; i++) EXPECT_EQ(i == 1, (g_shown.states[i] & MFS_GRAYED) != 0) << i;
    Command(DRIVE_MENU_DESKTOP);
    Pump(200);
    // Desktop gives kind 1 and Control panel 4, the same numbers as the DrivePlace kinds in the
    // data test.
    EXPECT_EQ(1, P(0)->shellRootKind);
    Command(DRIVE_MENU_CONTROL_PANEL);
    Pump(200);
    EXPECT_EQ(4, P(0)->shellRootKind);
    OpenDriveMenu(window, 0);
    // Now item 3, Control panel, is grayed.
    EXPECT_TRUE(g_shown.states[3] & MFS_GRAYED);
}

TEST_F(MenuWindow, DriveMenuItemsMeasureAndDrawAsOwnerDrawn) {
    Start(left.path(), right.path());
    OpenDriveMenu(window, 0);
    ASSERT_EQ(1, g_shown.count);
    const PopupMenuData& m = g_popupMenus.menus[POPUP_DRIVES];
    MEASUREITEMSTRUCT measure = {ODT_MENU, 0, (UINT)m.items[1].id, 0, 0, 1};
    ASSERT_TRUE(SendMessageW(window, WM_MEASUREITEM, 0, (LPARAM)&measure));
    // Items are 19 pixels high and wider than 40.
    EXPECT_EQ(19u, measure.itemHeight);
    EXPECT_GT(measure.itemWidth, 40u);

    // A black canvas one item high, so every drawn pixel shows.
    Canvas canvas(200, 19, RGB(0, 0, 0));
    DRAWITEMSTRUCT draw = {};
    draw.CtlType = ODT_MENU;
    draw.itemID = m.items[1].id;
    draw.itemState = ODS_SELECTED;
    draw.hDC = canvas.dc();
    draw.rcItem = RECT{0, 0, 200, 19};
    draw.itemData = 1;
    ASSERT_TRUE(SendMessageW(window, WM_DRAWITEM, 0, (LPARAM)&draw));
    // Frame shade on the right and bottom of the selected item, highlight behind the text.
    EXPECT_EQ(RGB(130, 130, 130), canvas.At(20, 5));
    EXPECT_EQ(RGB(130, 130, 130), canvas.At(10, 17));
    EXPECT_EQ(GetSysColor(COLOR_HIGHLIGHT), canvas.At(198, 1));

    // The same item drawn grayed instead of selected.
    draw.itemState = ODS_GRAYED;
    ASSERT_TRUE(SendMessageW(window, WM_DRAWITEM, 0, (LPARAM)&draw));
    EXPECT_EQ(RGB(255, 255, 255), canvas.At(20, 5));  // no frame on a grayed item
    EXPECT_EQ(RGB(255, 255, 255), canvas.At(198, 1));
}

}  // namespace

// --- pictures for a person to look at, when FYX_PICTURES names a folder ---
namespace {

// The folder named by FYX_PICTURES and the file name for the next picture.
std::wstring g_pictureDir;
std::wstring g_pictureName;
// Set by the timer once the picture has been written.
bool g_pictureTaken = false;

// The screen as a 24-bit BMP: menus are windows of their own.
bool SaveScreen(const std::wstring& path) {
    // Captures at most 1000 by 700 pixels from the screen's top left.
    int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
    if (w > 1000) w = 1000;
    if (h > 700) h = 700;
    HDC screen = GetDC(NULL);
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
    bi.bmiHeader.biWidth = w;
    // A positive height makes the DIB bottom-up, the row order a BMP file stores, so the bits are
    // written as they are.
    bi.bmiHeader.biHeight = h;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 24;
    void* bits = NULL;
    HBITMAP bitmap = CreateDIBSection(screen, &bi, DIB_RGB_COLORS, &bits, NULL, 0);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, w, h, screen, 0, 0, SRCCOPY);
    // Makes sure the BitBlt has finished before the bits are read.
    GdiFlush();
    // Each row is padded to a multiple of 4 bytes: a width of 999 gives 2997 bytes, rounded up to
    // 3000.
    DWORD stride = ((DWORD)w * 3 + 3) & ~3u;
    BITMAPFILEHEADER fh = {};
    fh.bfType = 0x4D42;
    // 24 bits need no colour table, so the pixels follow the two headers directly.
    fh.bfOffBits = sizeof(fh) + sizeof(bi.bmiHeader);
    fh.bfSize = fh.bfOffBits + stride * h;
    std::string data((const char*)&fh, sizeof(fh));
    data.append((const char*)&bi.bmiHeader, sizeof(bi.bmiHeader));
    data.append((const char*)bits, stride * h);
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(NULL, screen);
    return WriteFileBytes(path, data);
}

// Unlike CopyShipped, a failed Ext copy is passed over; only the copy of a.aaa decides the result.
bool CopyShippedIcons(const std::wstring& to) {
    std::wstring bin = ProductDir(), ext = JoinPath(bin, L"Ext");
    if (!MakeFolder(JoinPath(to, L"Ext"))) return false;
    for (const std::wstring& name : FolderNames(ext))
        CopyFileW(JoinPath(ext, name).c_str(), JoinPath(JoinPath(to, L"Ext"), name).c_str(), FALSE);
    return CopyFileW(JoinPath(bin, L"a.aaa").c_str(), JoinPath(to, L"a.aaa").c_str(), FALSE) != 0;
}

// Runs inside the open menu's modal loop: the timer is killed first so it fires once, the screen
// is saved, and EndMenu closes the menu so the call that opened it returns.
void CALLBACK TakeAndClose(HWND window, UINT, UINT_PTR id, DWORD) {
    KillTimer(window, id);
    g_pictureTaken = SaveScreen(JoinPath(g_pictureDir, g_pictureName));
    EndMenu();
}

// Opens a menu for real; a timer inside its loop takes the picture and closes it.
template <typename Open>
void PictureOfMenu(HWND window, const wchar_t* name, Open open) {
    g_pictureName = name;
    g_pictureTaken = false;
    // Timer 77 fires after 700 ms, while open() is still inside the shown menu.
    SetTimer(window, 77, 700, TakeAndClose);
    POINT p = {300, 200};
    ClientToScreen(window, &p);
    // The cursor is placed inside the window, at client point 300,200, before the menu opens.
    SetCursorPos(p.x, p.y);
    open();
    EXPECT_TRUE(g_pictureTaken) << std::string(g_pictureName.begin(), g_pictureName.end());
}

}  // namespace

TEST_F(MenuWindow, PicturesOfEachMenu) {
    wchar_t dir[MAX_PATH];
    // Skipped unless FYX_PICTURES names a folder.
    if (!GetEnvironmentVariableW(L"FYX_PICTURES", dir, MAX_PATH)) GTEST_SKIP() << "FYX_PICTURES not set";
    g_pictureDir = dir;
    std::wstring deep = left.File(L"Photos\\2024\\Summer");
    MakeFolder(left.File(L"Photos"));
    MakeFolder(left.File(L"Photos\\2024"));
    MakeFolder(deep);
    for (const wchar_t* n : {L"beach.jpg", L"notes.txt", L"archive.zip", L"report.doc", L"setup.exe"})
        WriteFileBytes(JoinPath(deep, n), "x");
    ASSERT_TRUE(CopyShippedIcons(program.path()));
    Start(deep, right.path());
    // The real track is put back so the menus appear on screen.
    g_popupMenus.track = saved.track;
    // Three directory changes fill the visited list.
    InputChangeDirectory(0, left.File(L"Photos").c_str());
    InputChangeDirectory(0, right.path().c_str());
    InputChangeDirectory(0, deep.c_str());
    FavoritesListsAdd(window, L"Summer photos", deep.c_str());
    FavoritesListsAdd(window, L"Documents", right.path().c_str());
    // Shown, brought to the front, painted and pumped so the screen holds the window before the
    // first picture.
    ShowWindow(window, SW_SHOWNORMAL);
    SetForegroundWindow(window);
    Pump(300);
    RedrawWindow(window, NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    Pump(300);
    PictureOfMenu(window, L"menu_drives.bmp", [&] { OpenDriveMenu(window, 0); });
    PictureOfMenu(window, L"menu_favorites.bmp", [&] { OpenFavoritesMenu(window, 0); });
    PictureOfMenu(window, L"menu_parents.bmp", [&] { OpenParentsMenu(window, 0); });
    PictureOfMenu(window, L"menu_visited.bmp", [&] { OpenVisitedMenu(window, 0); });
    // Cursor on row 1, so the context menu is for that row.
    NavSetCursor(P(0), 1);
    PictureOfMenu(window, L"menu_context.bmp", [&] { OpenSelectionContextMenu(window, 0); });
    // Waits for the icon warm-up, then asks again for the visible rows' icons so the last picture
    // shows them.
    Pump(2500);  // the warm-up of the visible rows
    SendMessageW(g_view.iconWindows[0], WM_ICONS_NEEDED, 0, 0);
    Pump(1500);
    RedrawWindow(window, NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    Pump(200);
    EXPECT_TRUE(CaptureWindow(window, JoinPath(g_pictureDir, L"panel_icons.bmp")));
}
