// The real main window created in this process, drawn into a memory
// canvas: both panels, their path lines, the command line band and the
// scroll bar hosts.
#include <gtest/gtest.h>

#include <string>

#include "infolines.h"
#include "testkit.h"
#include "window_under_test.h"
#include "view.h"

using namespace fyxtest;

namespace {

// These tests build the real main window from a program folder and two temporary panel folders,
// fix it at 800 by 600, and check it in two ways: through the shared view and application state,
// or by drawing the whole client area into a memory canvas and counting pixel colours. Open must
// run before any helper that draws or looks up rows, because it sets the window handle and the
// layout they read. TearDown shuts the window down and empties the thread's message queue, so the
// next test starts with no leftover messages. The last test checks the scroll position arithmetic
// on its own, with no window.
const int kWidth = 800, kHeight = 600;

class MainWindowView : public ::testing::Test {
protected:
    ProgramFolder folder;
    // Folders that TestSettings gives to the left and right panels, so each test controls what
    // each panel lists.
    TempDir left, right;
    HWND window = NULL;

    // Writes file000.txt, file001.txt and so on, one byte each, so a panel lists a known number of
    // entries. An ASSERT failure here ends only this helper, not the test that called it.
    void FillFolder(const TempDir& dir, int files) {
        for (int i = 0; i < files; ++i) {
            wchar_t name[32];
            swprintf(name, 32, L"file%03d.txt", i);
            ASSERT_TRUE(WriteFileBytes(dir.File(name), "x"));
        }
    }

    // The edit callback runs after CursorType is set to 1, so a test can change any setting, that
    // one included. MoveWindow passes FALSE so it does not repaint; ShowWindow and UpdateWindow do
    // the first paint, and ViewArrange then computes the layout for the final size.
    void Open(void (*edit)(ConfigRecord*) = nullptr) {
        ConfigRecord settings = TestSettings(left.path(), right.path());
        settings.CursorType = 1;
        if (edit) edit(&settings);
        window = CreateMainWindowFrom(folder.path(), settings);
        ASSERT_TRUE(window != NULL);
        MoveWindow(window, 0, 0, kWidth, kHeight, FALSE);
        ShowWindow(window, SW_SHOWNORMAL);
        UpdateWindow(window);
        ViewArrange(window);
    }

    void TearDown() override {
        // Skipped when Open never created a window, for example after its ASSERT failed.
        if (!window) return;
        ShutDown(window);
        DestroyWindow(window);
        MSG msg;
        while (PeekMessageW(&msg, NULL, 0, 0, PM_REMOVE)) {
        }
    }

    // The whole client area as the window would show it.
    void Draw(Canvas& canvas) {
        // The layout is arranged again first, so state changed since the last paint is reflected
        // before the full canvas rectangle is used as the clip.
        ViewArrange(window);
        RECT all = {0, 0, canvas.width(), canvas.height()};
        ViewDraw(canvas.dc(), all);
    }

    // Counts pixels of exactly this colour; the right and bottom edges of r are excluded.
    int CountColor(const Canvas& canvas, const RECT& r, COLORREF color) {
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) n += canvas.At(x, y) == color;
        return n;
    }

    // Asks the painting code itself for the rectangle of row index, using the panel's geometry,
    // row height, visible row count and top row, so the test samples the same pixels the painter
    // used.
    RECT RowRect(int side, int index) {
        RECT r = {};
        const Panel* panel = g_app.panels[side];
        PaintRowRect(&PaintStateOf(side)->geometry, g_view.surfaces.rows.rowHeight, ViewVisibleRows(side),
                     panel->topRow, index, &r);
        return r;
    }
};

TEST_F(MainWindowView, OnlyTheActivePanelDrawsItsCursor) {
    FillFolder(left, 5);
    FillFolder(right, 5);
    Open();
    Canvas canvas(kWidth, kHeight);
    // A colour nothing else uses (the default frame is as black as the text).
    const COLORREF frame = RGB(1, 2, 3);
    g_view.colors.cursorRectangle = frame;
    // Each side takes the active role in turn: focus 1 marks the active panel and 2 the other. The
    // cursor frame must cover more than 20 pixels of the active row and none of the other panel's
    // cursor row.
    for (int active = 0; active < 2; ++active) {
        g_app.panels[active]->focus = 1;
        g_app.panels[1 - active]->focus = 2;
        Draw(canvas);
        RECT activeRow = RowRect(active, g_app.panels[active]->cursor);
        RECT otherRow = RowRect(1 - active, g_app.panels[1 - active]->cursor);
        ASSERT_GT(activeRow.bottom, activeRow.top);
        EXPECT_GT(CountColor(canvas, activeRow, frame), 20) << "side " << active;
        EXPECT_EQ(0, CountColor(canvas, otherRow, frame)) << "side " << 1 - active;

        // The path line of the active panel takes the active caption colour.
        const PanelGeometry& a = PaintStateOf(active)->geometry;
        const PanelGeometry& o = PaintStateOf(1 - active)->geometry;
        // The sample point lies inside the path line band, which PaintOnePanel spans from titleY -
        // 22 to titleY - 2, two pixels to the right of the icon box.
        EXPECT_EQ(GetSysColor(COLOR_ACTIVECAPTION), canvas.At(a.left + INFO_PATH_ICON_BOX + 2, a.titleY - 12));
        EXPECT_EQ(GetSysColor(COLOR_INACTIVECAPTION), canvas.At(o.left + INFO_PATH_ICON_BOX + 2, o.titleY - 12));
    }
}

TEST_F(MainWindowView, PanelsFillTheSplitAndTheirListsReachTheInformationLines) {
    // The left panel size of 30 is passed to PaintSplitX. The left panel ends at the split, and
    // the right panel runs from 4 pixels after the split to 4 pixels before the client edge.
    Open([](ConfigRecord* c) { c->FYXLeftPanelSize = 30; });
    const MainLayout& l = g_view.layout;
    RECT client;
    GetClientRect(window, &client);
    EXPECT_EQ(PaintSplitX(client.right, 30), l.split);
    EXPECT_EQ(l.split, PaintStateOf(0)->geometry.right);
    EXPECT_EQ(l.split + 4, PaintStateOf(1)->geometry.left);
    EXPECT_EQ(client.right - 4, PaintStateOf(1)->geometry.right);
    for (int side = 0; side < 2; ++side) {
        const Panel* panel = g_app.panels[side];
        int lines = (panel->settings.showInfoLine1 == 1) + (panel->settings.showInfoLine2 == 1);
        int bar = PaintStateOf(side)->horizontalNeeded ? GetSystemMetrics(SM_CYHSCROLL) : 0;
        // The list ends 2 pixels above the panel bottom, minus one INFO_LINE_HEIGHT for each shown
        // info line and minus the horizontal bar when one is needed. For example, with both lines
        // shown and no bar it ends at bottom - 2 - 2 * INFO_LINE_HEIGHT.
        EXPECT_EQ(l.panels[side].bottom - 2 - lines * INFO_LINE_HEIGHT - bar, PaintStateOf(side)->geometry.listBottom);
        EXPECT_GT(ViewVisibleRows(side), 10);
    }
}

TEST_F(MainWindowView, CommandLineOffMovesTheKeysUpAndPutsTheEditAway) {
    Open();
    HWND edit = g_view.commandEdit;
    ASSERT_TRUE(edit != NULL);
    EXPECT_TRUE(IsWindowVisible(edit)) << "placed by the first paint";
    int keysTop = g_view.layout.keys.top, panelsBottom = g_view.layout.panelsBottom;
    EXPECT_EQ(g_view.layout.commandBand.top + 22, keysTop);
    RECT r;
    GetWindowRect(edit, &r);
    // Converts the edit's screen rectangle to client coordinates of the main window, where it must
    // sit 7 pixels after the prompt and 5 below the band top.
    MapWindowPoints(NULL, window, (POINT*)&r, 2);
    EXPECT_EQ(g_view.commandBand.promptWidth + 7, r.left);
    EXPECT_EQ(g_view.layout.commandBand.top + 5, r.top);

    g_app.config.FYXShowCommandLine = 0;
    // Turning the setting off and placing the command line again arranges the layout afresh,
    // without a paint in between.
    ViewPlaceCommandLine(window);
    UpdateWindow(window);
    EXPECT_FALSE(IsWindowVisible(edit));
    // The key row keeps the bottom edge and starts where the band started:
    // 22 pixels higher relative to it; the panels take the band's room.
    EXPECT_EQ(keysTop, g_view.layout.keys.top);
    EXPECT_EQ(panelsBottom + 22, g_view.layout.panelsBottom);
    EXPECT_TRUE(IsRectEmpty(&g_view.layout.commandBand));
}

TEST_F(MainWindowView, NewSettingsBringTheSecondProfile) {
    Open();
    ColorProfile second = {};
    PREFS_LoadColorProfileDefault2(&second);
    Canvas canvas(kWidth, kHeight);
    Draw(canvas);
    const PanelGeometry& g = PaintStateOf(0)->geometry;
    // The point lies near the bottom of the left panel's list area. Before the change its colour
    // differs from the first slot of the second profile; after the settings are saved and
    // WM_SETTINGS_CHANGED is sent, it must match.
    POINT empty = {g.left + 100, g.listBottom - 5};  // below the few rows of an empty folder
    EXPECT_NE((COLORREF)second.slots[0].color, canvas.At(empty.x, empty.y));

    ConfigRecord changed = g_app.config;
    wcscpy(changed.ColorProfileFile, L"Default2");
    ASSERT_EQ(0, PREFS_SaveAllExtConfiguration(changed));
    SendMessageW(window, WM_SETTINGS_CHANGED, 0, 0);
    Draw(canvas);
    EXPECT_EQ((COLORREF)second.slots[0].color, canvas.At(empty.x, empty.y));
}

TEST_F(MainWindowView, VerticalScrollHostMovesTheList) {
    FillFolder(left, 200);
    Open();
    // Paints at once, so the visible row count and the scroll host already reflect a painted
    // layout.
    RedrawWindow(window, NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW);
    Panel* panel = g_app.panels[0];
    int rows = ViewVisibleRows(0);
    ASSERT_GT(rows, 0);
    HWND host = g_view.verticalBars[0];
    EXPECT_TRUE(IsWindowVisible(host));
    // With 201 entries and, say, 25 visible rows, the top row goes 1, 26, 25, 176, 176, 0, 0. A
    // line down at the bottom and a line up at the top leave it unchanged.
    struct Step {
        int request;
        int topRow;
    } steps[] = {
        {SB_LINEDOWN, 1},
        {SB_PAGEDOWN, 1 + rows},
        {SB_LINEUP, rows},
        {SB_BOTTOM, 201 - rows},  // 200 files and the parent entry
        {SB_LINEDOWN, 201 - rows},
        {SB_TOP, 0},
        {SB_LINEUP, 0},
    };
    for (const Step& s : steps) {
        SendMessageW(host, WM_VSCROLL, s.request, 0);
        EXPECT_EQ(s.topRow, panel->topRow) << "request " << s.request;
    }
}

// A short listing hides a window scroll bar (its range is empty); a longer or
// wider one later must bring it back with arrows and thumb.
TEST_F(MainWindowView, ScrollHostsComeBackAfterAShortListing) {
    // 62 numbered files plus one 150-character name make 63 files, or 64 entries with the parent
    // entry, so the vertical maximum is 63. The right panel's 2 files need no vertical bar until
    // it lists this folder.
    FillFolder(left, 62);
    ASSERT_TRUE(WriteFileBytes(left.File(std::wstring(150, L'n') + L".txt"), "x"));
    FillFolder(right, 2);
    Open();
    RedrawWindow(window, NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW);
    ASSERT_FALSE(PaintStateOf(1)->verticalNeeded);
    // The right panel now lists the left panel's long and wide folder.
    SendMessageW(window, WM_COMMAND, IDM_TARGET_EQUALS_SOURCE, 0);
    // RDW_ALLCHILDREN also repaints the scroll host windows, so their bars are updated before they
    // are read.
    RedrawWindow(window, NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    const PanelPaintState* s = PaintStateOf(1);
    ASSERT_TRUE(s->verticalNeeded);
    ASSERT_TRUE(s->horizontalNeeded) << "a 150-character name is wider than the panel";
    struct Bar {
        HWND host;
        LONG style;
        int kind, max, page, thickness;
    } bars[] = {
        {g_view.verticalBars[1], WS_VSCROLL, SB_VERT, 63, s->visibleRows, GetSystemMetrics(SM_CXVSCROLL)},  // 64 entries with ".."
        {g_view.horizontalBars[1], WS_HSCROLL, SB_HORZ, s->columns.total, s->usableWidth, GetSystemMetrics(SM_CYHSCROLL)},
    };
    for (const Bar& b : bars) {
        EXPECT_TRUE(IsWindowVisible(b.host)) << b.kind;
        EXPECT_TRUE(GetWindowLongW(b.host, GWL_STYLE) & b.style) << "window scroll bar of kind " << b.kind;
        // The bar is drawn only where the window's frame makes room for it.
        RECT window, client;
        GetWindowRect(b.host, &window);
        GetClientRect(b.host, &client);
        // Window size minus client size along the bar's thickness axis must equal exactly the
        // system bar thickness.
        int room = b.kind == SB_VERT ? (window.right - window.left) - client.right
                                     : (window.bottom - window.top) - client.bottom;
        EXPECT_EQ(b.thickness, room) << "room for the bar of kind " << b.kind;
        // The horizontal bar's range ends at the total column width, and its page is the usable
        // width.
        SCROLLINFO info = {sizeof(info), SIF_RANGE | SIF_PAGE};
        ASSERT_TRUE(GetScrollInfo(b.host, b.kind, &info)) << b.kind;
        EXPECT_EQ(b.max, info.nMax) << b.kind;
        EXPECT_EQ((UINT)b.page, info.nPage) << b.kind;
    }
}

TEST_F(MainWindowView, ActivationGivesTheWindowTheKeys) {
    Open();
    // Focus is cleared first, so only the activation message can put the focus back on the window.
    SetFocus(NULL);
    SendMessageW(window, WM_ACTIVATE, WA_ACTIVE, 0);
    // Without a focus window every key would arrive as a system key.
    EXPECT_EQ(window, GetFocus());
}

// Vertical lines move 1 and pages move 10. Both clamp to 0 and 90, which is 99 - 10 + 1, yet
// SB_BOTTOM gives the raw maximum, 99. Horizontal lines move 10, like pages, and SB_THUMBTRACK
// takes the track position, 70.
TEST(ScrollHostPosition, FollowsEachRequest) {
    // Range 0..99, page 10, at 50 (tracking 70).
    SCROLLINFO at = {sizeof(at), SIF_ALL, 0, 99, 10, 50, 70};
    SCROLLINFO top = at, end = at;
    top.nPos = 0;
    end.nPos = 90;
    struct Case {
        int vertical, request;
        const SCROLLINFO* info;
        int expected;
    } cases[] = {
        {1, SB_LINEUP, &at, 49},   {1, SB_LINEUP, &top, 0},    {1, SB_LINEDOWN, &at, 51},
        {1, SB_LINEDOWN, &end, 90}, {1, SB_PAGEUP, &at, 40},   {1, SB_PAGEUP, &top, 0},
        {1, SB_PAGEDOWN, &at, 60}, {1, SB_PAGEDOWN, &end, 90}, {1, SB_TOP, &at, 0},
        {1, SB_BOTTOM, &at, 99},   {0, SB_LINEUP, &at, 40},    {0, SB_LINEUP, &top, 0},
        {0, SB_LINEDOWN, &at, 60}, {0, SB_LINEDOWN, &end, 90}, {0, SB_PAGEUP, &at, 40},
        {0, SB_PAGEDOWN, &at, 60}, {0, SB_THUMBTRACK, &at, 70},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, ScrollHostNewPosition(c.vertical, c.request, *c.info))
            << "vertical " << c.vertical << " request " << c.request << " at " << c.info->nPos;
}

}  // namespace
