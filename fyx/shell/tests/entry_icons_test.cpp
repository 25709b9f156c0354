// Row icons on the real main window, with the shell's icon call counted:
// when the shell is asked, for which rows, and what the rows show.
#include <gtest/gtest.h>

#include <wchar.h>

#include <atomic>
#include <string>
#include <vector>

#include "archive_test_support.h"
#include "entry_icons.h"
#include "entry_icons_window.h"
#include "input.h"
#include "testkit.h"
#include "window_under_test.h"

using namespace fyxtest;

namespace {

// Shell-info calls split by thread: on the window's thread, or on any other, which the tests count
// as the warm-up worker's. Atomic because the worker increments them.
std::atomic<int> g_windowCalls{0}, g_otherCalls{0};
// Set in Start to the test's thread, which creates the window.
DWORD g_windowThread = 0;
// When true, CountingCall returns 0 without asking the shell, as if there were no icon.
bool g_shellGivesNone = false;

// Counts the call by thread, then asks SHGetFileInfoW with the size of the caller's structure
// unless g_shellGivesNone.
DWORD_PTR CountingCall(const wchar_t* path, DWORD attributes, SHFILEINFOW* info, UINT flags) {
    if (GetCurrentThreadId() == g_windowThread) {
        g_windowCalls++;
    } else {
        g_otherCalls++;
    }
    if (g_shellGivesNone) return 0;
    return SHGetFileInfoW(path, attributes, info, sizeof(*info), flags);
}

std::atomic<int> g_extractCalls{0};
// The icon code's extract call before any test hooked it; CountingExtract forwards to it.
ShellExtractCall g_realExtract = NULL;
HICON CountingExtract(IShellFolder* folder, LPCITEMIDLIST item) {
    g_extractCalls++;
    return g_realExtract(folder, item);
}

// Runs the thread's messages for about ms milliseconds, at least one pass; the signed difference
// keeps the deadline right across a tick-count wrap.
void Pump(DWORD ms) {
    DWORD end = GetTickCount() + ms;
    do {
        MSG msg;
        while (PeekMessageW(&msg, NULL, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
        Sleep(5);
    } while ((int)(end - GetTickCount()) > 0);
}

// Copies the product's Ext folder and a.aaa into the program folder; stops with false at the first
// failed folder or copy, so true means every file arrived.
bool CopyShipped(const std::wstring& to) {
    std::wstring bin = ProductDir();
    if (!MakeFolder(JoinPath(to, L"Ext"))) return false;
    for (const std::wstring& name : FolderNames(JoinPath(bin, L"Ext")))
        if (!CopyFileW(JoinPath(JoinPath(bin, L"Ext"), name).c_str(), JoinPath(JoinPath(to, L"Ext"), name).c_str(), FALSE))
            return false;
    return CopyFileW(JoinPath(bin, L"a.aaa").c_str(), JoinPath(to, L"a.aaa").c_str(), FALSE) != 0;
}

// big holds 120 files, a .JPG and a read-only folder, more rows than fit on screen; small holds
// one file. Both panels start in small, and only the left panel's icons are examined.
class IconWindow : public ::testing::Test {
protected:
    ProgramFolder program;
    TempDir big, small;
    HWND window = NULL;
    // The shell-info call as it was when the fixture was built, written back in TearDown.
    ShellFileInfoCall saved = g_iconShellCall;

    // shipped false leaves out the Ext pictures and a.aaa, for the test of the built-in icons.
    void Start(bool shipped = true) {
        // Names run from file1000.dat to file1119.dat.
        for (int i = 0; i < 120; i++) WriteFileBytes(big.File(L"file" + std::to_wstring(1000 + i) + L".dat"), "x");
        WriteFileBytes(big.File(L"a_photo.JPG"), "not really a picture");
        MakeFolder(big.File(L"custom"));
        SetFileAttributesW(big.File(L"custom").c_str(), FILE_ATTRIBUTE_READONLY);
        WriteFileBytes(small.File(L"one.dat"), "x");
        if (shipped) {
            ASSERT_TRUE(CopyShipped(program.path()));
        }
        g_windowThread = GetCurrentThreadId();
        g_iconShellCall = CountingCall;
        // Taken only while still NULL, so the real call is kept across tests and never replaced by
        // CountingExtract itself.
        if (!g_realExtract) g_realExtract = g_iconExtractCall;
        g_iconExtractCall = CountingExtract;
        g_extractCalls = 0;
        g_shellGivesNone = false;
        window = CreateMainWindowFrom(program.path(), TestSettings(small.path(), small.path()));
        ASSERT_TRUE(window != NULL);
        MoveWindow(window, 0, 0, 900, 560, TRUE);
        ViewArrange(window);
        // Loading is turned on after the window exists, for the left panel only.
        P()->settings.windowMode |= WM_LOAD_ICONS;
        Reset();
    }
    void TearDown() override {
        if (window) DestroyWindow(window);
        DestroyPanels();
        Pump(20);
        g_iconShellCall = saved;
        g_iconExtractCall = g_realExtract;
        // Undoes the shell options a test may have set to 0.
        EntryIconsSetShellOptions(1, 1);
        // Removes the read-only attribute Start put on the custom folder.
        SetFileAttributesW(big.File(L"custom").c_str(), FILE_ATTRIBUTE_NORMAL);
    }
    Panel* P() { return g_app.panels[0]; }
    void Reset() {
        g_windowCalls = 0;
        g_otherCalls = 0;
    }
    // Draws the whole 900 by 560 view into an off-screen canvas, so a test drives painting
    // directly instead of waiting for WM_PAINT.
    void Paint() {
        ViewArrange(window);
        Canvas canvas(900, 560);
        RECT all = {0, 0, 900, 560};
        ViewDraw(canvas.dc(), all);
    }
    // Exact, case-sensitive search of the left panel's rows; NULL when absent.
    PanelEntry* Entry(const wchar_t* name) {
        for (int i = 0; i < P()->total; i++)
            if (wcscmp(P()->view[i]->name, name) == 0) return P()->view[i];
        return NULL;
    }
    // Sends the timer's message and waits for the warm-up to finish.
    bool WarmUp() {
        int before = IconWarmupJobsDone();
        // The message the icon timer would send to the left panel's icon window.
        SendMessageW(g_view.iconWindows[0], WM_ICONS_NEEDED, 0, 0);
        // Polls every 10 ms for at most 400 rounds, about four seconds; false means no job
        // finished in that time.
        for (int i = 0; i < 400 && IconWarmupJobsDone() == before; i++) Sleep(10);
        return IconWarmupJobsDone() > before;
    }
    int Visible() { return ViewVisibleRows(0); }
};

TEST_F(IconWindow, NewDirectoryWaitsForTheWarmUpThenTakesTheVisibleRowsIconsFromTheWorker) {
    Start();
    InputChangeDirectory(0, big.path().c_str());
    Reset();
    Paint();  // fresh: no shell call, and the icon column asks for a second paint
    EXPECT_EQ(0, g_windowCalls.load());
    PanelEntry* photo = Entry(L"a_photo.JPG");
    ASSERT_TRUE(photo);
    // The photo's icon comes from the extension table at once, shared and resolved; the .JPG name
    // matches the table's lowercase jpg entry.
    EXPECT_EQ(EF_SHARED_ICON | EF_ICON_RESOLVED, photo->flags & (EF_SHARED_ICON | EF_ICON_RESOLVED));
    EXPECT_EQ(ExtTableLookUp(&g_sharedIcons.table, L"x.jpg"), photo->iconIndex);

    Paint();  // records the pending names of the visible rows
    EXPECT_EQ(0, g_windowCalls.load());
    // What the last paint recorded of the left panel's pending rows.
    IconPanelState* s = EntryIconsState(0);
    int visible = Visible();
    // Several rows shown but not all, so a second page exists.
    ASSERT_GT(visible, 5);
    ASSERT_LT(visible, P()->total);
    // Every visible row but ".." and the table's photo waits, the read-only
    // folder too where the system keeps that attribute on a folder (wine
    // does not: there it is a plain folder).
    int customWaits = (Entry(L"custom")->attributes & FILE_ATTRIBUTE_READONLY) != 0;
    EXPECT_EQ(visible - 3 + customWaits, s->paintedCount);
    int pending = s->paintedCount;

    ASSERT_TRUE(WarmUp());
    EXPECT_EQ(pending, g_otherCalls.load());  // the worker fetched exactly those
    Paint();
    // The paint takes the worker's icons: the window thread asks for none.
    EXPECT_EQ(0, g_windowCalls.load());
    PanelEntry* first = Entry(L"file1000.dat");
    ASSERT_TRUE(first);
    // A worker's icon belongs to the row itself: resolved, not shared, nothing pending.
    EXPECT_EQ(EF_ICON_RESOLVED, first->flags & (EF_ICON_RESOLVED | EF_SHARED_ICON));
    EXPECT_EQ(0, first->iconPending);
    // One image per fetched row in the panel's own list.
    EXPECT_EQ(pending, ImageList_GetImageCount(P()->iconList));
    Reset();
    Paint();
    EXPECT_EQ(0, g_windowCalls.load());  // resolved rows are not asked again

    // Another page: generic icons, names pending, no call until the next warm-up.
    P()->topRow += visible;
    // On the next page the rows show generic icons, and their names are recorded from the new top
    // row for the next warm-up.
    Paint();
    EXPECT_EQ(0, g_windowCalls.load());
    EXPECT_GT(s->paintedCount, 0);
    EXPECT_EQ(P()->topRow, s->paintedTop);
}

TEST_F(IconWindow, NamesHandedOverWithTheRequestAreTheWorkersEvenIfPaintingGoesOn) {
    Start();
    InputChangeDirectory(0, big.path().c_str());
    Paint();
    Paint();
    IconPanelState* s = EntryIconsState(0);
    int pending = s->paintedCount;
    ASSERT_GT(pending, 0);
    Reset();
    // The request is sent by hand, then the window's pending list is emptied; the worker still
    // makes pending calls, so the names travel with the request.
    SendMessageW(g_view.iconWindows[0], WM_ICONS_NEEDED, 0, 0);
    s->pendingNames.clear();  // the window thread goes on with its own list
    int before = IconWarmupJobsDone();
    for (int i = 0; i < 400 && IconWarmupJobsDone() == before; i++) Sleep(10);
    EXPECT_EQ(pending, g_otherCalls.load());
    // Scrolled after the request: the worker's rows are not the painted ones.
    P()->topRow += 1;
    Reset();
    Paint();
    // After a one-row scroll the painted rows differ from the worker's, yet the window thread
    // still makes no shell call.
    EXPECT_EQ(0, g_windowCalls.load());
}

TEST_F(IconWindow, VisitedDirectoryHasRealIconsAtItsFirstPaintAndTheListStaysBounded) {
    Start();
    InputChangeDirectory(0, big.path().c_str());
    // big, small, then big again: the third change returns to a directory already visited.
    InputChangeDirectory(0, small.path().c_str());
    Reset();
    InputChangeDirectory(0, big.path().c_str());
    Paint();
    int visible = Visible();
    // A visited directory is fetched on the window thread at its first paint: at least one call,
    // no more than the visible rows.
    EXPECT_GT(g_windowCalls.load(), 0);
    EXPECT_LE(g_windowCalls.load(), visible);
    PanelEntry* custom = Entry(L"custom");
    ASSERT_TRUE(custom);
    // A read-only folder takes the shell's icon (where the attribute is kept, see above).
    if (custom->attributes & FILE_ATTRIBUTE_READONLY) {
        EXPECT_TRUE(custom->flags & EF_ICON_RESOLVED);
    }

    // Fifty changes between the two folders, each painted.
    for (int i = 0; i < 50; i++) {
        InputChangeDirectory(0, (i % 2 ? big : small).path().c_str());
        Paint();
    }
    // The image list never grows past one screen of rows, so a left directory's icons are not
    // kept.
    EXPECT_LE(ImageList_GetImageCount(P()->iconList), visible);
}

TEST_F(IconWindow, TableIconsWithLoadingOffAndTheFallbackWhenTheShellHasNone) {
    Start();
    // Loading off: three paints ask the shell nothing, and the photo still takes the table's
    // shared icon.
    P()->settings.windowMode &= ~WM_LOAD_ICONS;
    InputChangeDirectory(0, small.path().c_str());
    InputChangeDirectory(0, big.path().c_str());
    Reset();
    for (int i = 0; i < 3; i++) Paint();
    EXPECT_EQ(0, g_windowCalls.load());
    EXPECT_TRUE(Entry(L"a_photo.JPG")->flags & EF_SHARED_ICON);

    // Loading on, the shell gives nothing: each row is asked once and keeps the fallback.
    P()->settings.windowMode |= WM_LOAD_ICONS;
    // Going away and back makes big a visited directory, whose first paint asks the shell on the
    // window thread.
    g_shellGivesNone = true;
    InputChangeDirectory(0, small.path().c_str());
    InputChangeDirectory(0, big.path().c_str());
    Reset();
    Paint();
    int asked = g_windowCalls.load();
    EXPECT_GT(asked, 0);
    PanelEntry* file = Entry(L"file1000.dat");
    ASSERT_TRUE(file);
    // A row the shell gives nothing for takes the shared fallback image.
    EXPECT_EQ(g_sharedIcons.fallback, file->iconIndex);
    EXPECT_TRUE(file->flags & EF_SHARED_ICON);
    Paint();
    // A second paint asks no row again: the fallback counts as resolved.
    EXPECT_EQ(asked, g_windowCalls.load());
}

TEST_F(IconWindow, MyComputersDrivesGetTheirIconsAndWithShellIconsOffFolderIcons) {
    Start();
    RequestShellRoot(window, 0, L'.');
    ASSERT_EQ(PANEL_SHELL, P()->settings.panelMode);
    PanelEntry* drive = Entry(L"C:");
    ASSERT_TRUE(drive);
    // Drives use the extract call, not the shell-info call, and neither early paint extracts.
    Paint();  // fresh
    Paint();  // pending recorded
    EXPECT_EQ(0, g_extractCalls.load());
    ASSERT_TRUE(WarmUp());
    Paint();
    // After warm-up and a paint, at least one extract ran, on any thread, and the drive has its
    // own icon.
    EXPECT_GT(g_extractCalls.load(), 0);
    EXPECT_TRUE(drive->flags & EF_ICON_RESOLVED);
    EXPECT_FALSE(drive->flags & EF_SHARED_ICON);  // its own icon, not the fallback
    EXPECT_EQ(0, g_windowCalls.load());

    // With both options 0 and the root opened again, three paints neither extract nor record
    // pending names.
    EntryIconsSetShellOptions(0, 0);
    RequestShellRoot(window, 0, L'.');
    g_extractCalls = 0;
    for (int i = 0; i < 3; i++) Paint();
    EXPECT_EQ(0, g_extractCalls.load());
    EXPECT_EQ(0u, EntryIconsState(0)->pendingNames.size());
}

TEST_F(IconWindow, ArchivesNeverAskTheShell) {
    Start();
    // An archive with a jpg, an extension outside the table, and a folder.
    ASSERT_TRUE(archivetest::WriteZip(small.File(L"pack.zip"),
                                      {{"photo.jpg", 10, 0}, {"notes.bin", 10, 0}, {"sub/", 0, 0}}));
    InputChangeDirectory(0, small.path().c_str());
    RequestOpenArchive(window, 0, small.File(L"pack.zip").c_str());
    ASSERT_EQ(PANEL_ARCHIVE, P()->settings.panelMode);
    Reset();
    for (int i = 0; i < 3; i++) Paint();
    // Archive rows take icons from the table only: no shell call and nothing pending after three
    // paints.
    EXPECT_EQ(0, g_windowCalls.load());
    EXPECT_EQ(0u, EntryIconsState(0)->pendingNames.size());
    PanelEntry* photo = Entry(L"photo.jpg");
    ASSERT_TRUE(photo);
    EXPECT_TRUE(photo->flags & EF_SHARED_ICON);
    EXPECT_TRUE(Entry(L"notes.bin")->flags & EF_ICON_RESOLVED);  // looked up once
}

// The colour of our own pictures at a known pixel.
COLORREF Pixel(int index, int x, int y) {
    // Prefilled with RGB(1, 2, 3), so a pixel left that colour was transparent in the image.
    Canvas canvas(16, 16, RGB(1, 2, 3));
    ImageList_Draw(g_sharedIcons.list, index, canvas.dc(), 0, 0, ILD_TRANSPARENT);
    return canvas.At(x, y);
}

TEST_F(IconWindow, OwnPicturesForExtEntriesAndWithoutAaaOurGenericIcon) {
    // Without shipped files the table is empty, yet generic and fallback images exist and differ.
    Start(false);
    EXPECT_EQ(0, g_sharedIcons.table.count);
    ASSERT_GE(g_sharedIcons.generic, 0);
    ASSERT_GE(g_sharedIcons.fallback, 0);
    EXPECT_NE(g_sharedIcons.generic, g_sharedIcons.fallback);
    EXPECT_EQ(RGB(0x40, 0x40, 0x40), Pixel(g_sharedIcons.generic, 2, 1));
    EXPECT_EQ(RGB(0xFF, 0xFF, 0xFF), Pixel(g_sharedIcons.generic, 4, 4));
    EXPECT_EQ(RGB(1, 2, 3), Pixel(g_sharedIcons.generic, 0, 0));  // transparent corner
    EXPECT_EQ(RGB(0xB0, 0x30, 0x30), Pixel(g_sharedIcons.fallback, 6, 7));
    // The window is torn down and created again after the copy, and the table count below shows
    // the new window read the shipped files.
    DestroyWindow(window);
    DestroyPanels();
    window = NULL;

    ASSERT_TRUE(CopyShipped(program.path()));
    window = CreateMainWindowFrom(program.path(), TestSettings(small.path(), small.path()));
    ASSERT_TRUE(window != NULL);
    EXPECT_EQ(10, g_sharedIcons.table.count);
    // The lookup goes by a file name, so any name ending in .jpg finds the jpg picture.
    int jpg = ExtTableLookUp(&g_sharedIcons.table, L"a.jpg");
    ASSERT_GE(jpg, 0);
    EXPECT_EQ(RGB(0x70, 0xB0, 0xF0), Pixel(jpg, 1, 2));  // the sky of our picture
    EXPECT_EQ(RGB(0x30, 0xA0, 0x40), Pixel(jpg, 1, 11));  // the hill
}

}  // namespace
