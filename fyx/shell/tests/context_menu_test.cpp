// The shell's context menu on the real main window: which items it covers,
// and, with a stand-in menu object, what reaches the object.
#include <gtest/gtest.h>

#include <wchar.h>

#include <string>
#include <vector>

#include "input.h"
#include "popup_menus.h"
#include "testkit.h"
#include "window_under_test.h"

using namespace fyxtest;

namespace {

// Runs the thread's message loop for about ms milliseconds so queued and timer messages are
// handled; the do-while drains the queue at least once, even for 0.
void Pump(DWORD ms) {
    // The deadline is tested as a signed difference, so a tick count that wraps around during the
    // wait still ends the loop on time.
    DWORD end = GetTickCount() + ms;
    do {
        MSG msg;
        while (PeekMessageW(&msg, NULL, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
        Sleep(5);
    } while ((int)(end - GetTickCount()) > 0);
}

// A menu object that records what it is given.
class FakeMenu : public IContextMenu3 {
public:
    // Starts at 1 for the test's own hold. Release only counts down and never deletes, since each
    // object lives on the test's stack, so a final value of 1 shows every AddRef was matched.
    LONG refs = 1;
    std::vector<UINT> messages;  // HandleMenuMsg and HandleMenuMsg2, in order
    // Parallel to messages: 0 for a message that came through HandleMenuMsg, 1 for HandleMenuMsg2.
    std::vector<int> viaSecond;
    // The id range and flags the window passed to QueryContextMenu.
    UINT queryFirst = 0, queryLast = 0, queryFlags = 0;
    int invoked = 0;
    CMINVOKECOMMANDINFO invoke = {};
    DWORD invokeSize = 0;

    // Answers IUnknown and each context-menu interface with the same pointer and a new reference;
    // any other interface gets NULL and E_NOINTERFACE.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (iid == IID_IUnknown || iid == IID_IContextMenu || iid == IID_IContextMenu2 || iid == IID_IContextMenu3) {
            *out = static_cast<IContextMenu3*>(this);
            AddRef();
            return S_OK;
        }
        *out = NULL;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return (ULONG)++refs; }
    ULONG STDMETHODCALLTYPE Release() override { return (ULONG)--refs; }
    // Adds one item at offset 4 from first and reports 5 in the result's code part, the count of
    // ids used from first. With first 1 the item's id is 5, which the test's track returns as the
    // choice.
    HRESULT STDMETHODCALLTYPE QueryContextMenu(HMENU menu, UINT, UINT first, UINT last, UINT flags) override {
        queryFirst = first;
        queryLast = last;
        queryFlags = flags;
        AppendMenuW(menu, MF_STRING, first + 4, L"fifth command");
        return MAKE_HRESULT(SEVERITY_SUCCESS, 0, 5);
    }
    // The verb is expected to be the chosen id less first: choice 5 with first 1 arrives as
    // MAKEINTRESOURCEA(4).
    HRESULT STDMETHODCALLTYPE InvokeCommand(CMINVOKECOMMANDINFO* info) override {
        invoked++;
        invoke = *info;
        invokeSize = info->cbSize;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetCommandString(UINT_PTR, UINT, UINT*, LPSTR, UINT) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE HandleMenuMsg(UINT message, WPARAM, LPARAM) override {
        messages.push_back(message);
        viaSecond.push_back(0);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE HandleMenuMsg2(UINT message, WPARAM, LPARAM, LRESULT* result) override {
        messages.push_back(message);
        viaSecond.push_back(1);
        // For WM_MENUCHAR it answers "execute item 2", which the window should pass back
        // unchanged; any other message gets TRUE.
        if (result) *result = message == WM_MENUCHAR ? MAKELRESULT(2, MNC_EXECUTE) : TRUE;
        return S_OK;
    }
};

// Sends key as Ctrl+key. Ctrl is marked down in the thread's keyboard state only while the
// WM_KEYDOWN is handled, then cleared so later keys arrive plain.
void CtrlKey(HWND window, WPARAM key) {
    BYTE keys[256];
    GetKeyboardState(keys);
    keys[VK_CONTROL] = keys[VK_LCONTROL] = 0x80;
    SetKeyboardState(keys);
    SendMessageW(window, WM_KEYDOWN, key, 1);
    keys[VK_CONTROL] = keys[VK_LCONTROL] = 0;
    SetKeyboardState(keys);
}

// The object FakeGetUIObject hands out; it must be set before a menu opens while that seam is
// installed.
FakeMenu* g_fake = NULL;
// How many menus the track seams were asked to show, and how many items the last one had.
int g_trackCount = 0;
int g_trackItems = 0;
// The command id TrackAndSendMessages returns as the choice; 0 means nothing chosen.
UINT g_trackAnswer = 0;
LRESULT g_menuCharAnswer = 0;
// The window procedure in place while tracking, to see whether the menu replaced it.
WNDPROC g_procDuringTrack = NULL;
// The flags of each of g_watched's rows, in view order, as they were while the menu was open.
std::vector<DWORD> g_flagsDuringTrack;
Panel* g_watched = NULL;

// Ignores the folder and items and hands out g_fake with a new reference, which the caller must
// release for refs to return to 1.
HRESULT FakeGetUIObject(IShellFolder*, HWND, UINT, LPCITEMIDLIST*, IContextMenu** out) {
    g_fake->AddRef();
    *out = g_fake;
    return S_OK;
}

// Sends the window what a real menu loop would, in the order the test checks, then returns
// g_trackAnswer as the choice without any user input.
UINT TrackAndSendMessages(HMENU menu, HWND window, POINT) {
    g_trackCount++;
    g_trackItems = GetMenuItemCount(menu);
    g_procDuringTrack = (WNDPROC)GetWindowLongPtrW(window, GWLP_WNDPROC);
    SendMessageW(window, WM_INITMENUPOPUP, (WPARAM)menu, 0);
    g_menuCharAnswer = SendMessageW(window, WM_MENUCHAR, MAKEWPARAM(L'x', MF_POPUP), (LPARAM)menu);
    // An owner-drawn menu item with id 5, the id FakeMenu added.
    MEASUREITEMSTRUCT m = {ODT_MENU, 0, 5, 0, 0, 0};
    SendMessageW(window, WM_MEASUREITEM, 0, (LPARAM)&m);
    DRAWITEMSTRUCT d = {};
    d.CtlType = ODT_MENU;
    SendMessageW(window, WM_DRAWITEM, 0, (LPARAM)&d);
    // A control's drawing (wParam not 0) is not the menu's.
    SendMessageW(window, WM_DRAWITEM, 7, (LPARAM)&d);
    return g_trackAnswer;
}

// Records the item count and a snapshot of the watched panel's row flags, then returns 0 so no
// command is chosen.
UINT CountAndClose(HMENU menu, HWND, POINT) {
    g_trackCount++;
    g_trackItems = GetMenuItemCount(menu);
    g_flagsDuringTrack.clear();
    if (g_watched)
        for (int i = 0; i < g_watched->total; i++) g_flagsDuringTrack.push_back(g_watched->view[i]->flags);
    return 0;
}

// Start must run first in each test; TearDown restores the seam whatever the test changed.
class ContextWindow : public ::testing::Test {
protected:
    ProgramFolder program;
    TempDir left, right;
    HWND window = NULL;
    // Copied when the fixture is built, before any test touches the seam.
    ContextMenuSeam saved = g_contextSeam;

    void Start() {
        for (const wchar_t* name : {L"one.txt", L"two.txt"}) WriteFileBytes(left.File(name), "x");
        MakeFolder(left.File(L"folder"));
        window = CreateMainWindowFrom(program.path(), TestSettings(left.path(), right.path()));
        ASSERT_TRUE(window != NULL);
        MoveWindow(window, 0, 0, 900, 560, TRUE);
        ViewArrange(window);
        g_trackCount = 0;
        g_trackItems = 0;
        g_watched = P(0);
        // Focus 1 on the left and 2 on the right, the same pairing MenuWindow::Activate uses,
        // makes the left panel the active one.
        P(0)->focus = 1;
        P(1)->focus = 2;
    }
    void TearDown() override {
        g_contextSeam = saved;
        if (window) DestroyWindow(window);
        DestroyPanels();
        // Lets the destroyed window's queued messages run out before the next test.
        Pump(20);
    }
    Panel* P(int side) { return g_app.panels[side]; }
    // Case-insensitive search of the left panel's rows; -1 when none has the name, which callers
    // assert against.
    int IndexOf(const wchar_t* name) {
        for (int i = 0; i < P(0)->total; i++)
            if (_wcsicmp(P(0)->view[i]->name, name) == 0) return i;
        return -1;
    }
};

TEST_F(ContextWindow, ShellMenusForFilesFoldersAndDrivesNoneForTheParentOrAnArchive) {
    Start();
    g_contextSeam.track = CountAndClose;
    struct Case {
        const char* what;
        std::vector<const wchar_t*> selected;
        const wchar_t* cursor;
        bool opens;
    };
    const Case cases[] = {
        {"a file", {}, L"one.txt", true},
        {"two files", {L"one.txt", L"two.txt"}, L"one.txt", true},
        {"a folder", {}, L"folder", true},
        {"the parent entry", {}, L"..", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears every row's selection so each case starts from its own marks alone.
        for (int i = 0; i < P(0)->total; i++) P(0)->view[i]->flags &= ~EF_SELECTED;
        for (const wchar_t* s : c.selected) P(0)->view[IndexOf(s)]->flags |= EF_SELECTED;
        int cursor = IndexOf(c.cursor);
        ASSERT_GE(cursor, 0);
        P(0)->cursor = cursor;
        g_trackCount = 0;
        CtrlKey(window, 'C');
        // The parent entry ".." opens no menu.
        EXPECT_EQ(c.opens ? 1 : 0, g_trackCount);
        if (c.opens) {
            EXPECT_GT(g_trackItems, 0);
        }
    }

    g_trackCount = 0;
    // Drive menus for C and for '.', and the folder menu between them, each add one to the count.
    OpenDriveContextMenu(window, 0, L'C');
    EXPECT_EQ(1, g_trackCount);
    OpenFolderContextMenu(window, 0);
    EXPECT_EQ(2, g_trackCount);
    OpenDriveContextMenu(window, 0, L'.');
    EXPECT_EQ(3, g_trackCount);

    // C: among My Computer's items, through the shell panel's own id lists.
    RequestShellRoot(window, 0, L'.');
    // '.' puts the left panel in the shell view that lists drives by names such as "C:".
    ASSERT_EQ(PANEL_SHELL, P(0)->settings.panelMode);
    int drive = -1;
    for (int i = 0; i < P(0)->total; i++)
        if (_wcsicmp(P(0)->view[i]->name, L"C:") == 0) drive = i;
    ASSERT_GE(drive, 0);
    P(0)->cursor = drive;
    CtrlKey(window, 'C');
    EXPECT_EQ(4, g_trackCount);
    EXPECT_GT(g_trackItems, 0);
    g_watched = NULL;
    InputChangeDirectory(0, left.path().c_str());
    g_watched = P(0);
    // Reset to 3 so the check below shows that neither call in archive mode opened a menu.
    g_trackCount = 3;

    int saved = P(0)->settings.panelMode;
    // Only the mode changes, the rows stay the folder's; the old mode is put back afterwards.
    P(0)->settings.panelMode = PANEL_ARCHIVE;
    P(0)->cursor = IndexOf(L"one.txt");
    OpenSelectionContextMenu(window, 0);
    OpenFolderContextMenu(window, 0);
    P(0)->settings.panelMode = saved;
    EXPECT_EQ(3, g_trackCount);
}

TEST_F(ContextWindow, TheSingleItemIsShownSelectedWhileOpenAndUnmarkedAfterUnlessItWasSelected) {
    Start();
    g_contextSeam.track = CountAndClose;
    int one = IndexOf(L"one.txt");
    for (bool before : {false, true}) {
        SCOPED_TRACE(before ? "selected before" : "not selected before");
        for (int i = 0; i < P(0)->total; i++) P(0)->view[i]->flags &= ~EF_SELECTED;
        P(0)->selectedFiles = 0;
        if (before) {
            P(0)->view[one]->flags |= EF_SELECTED;
            P(0)->selectedFiles = 1;
        }
        // Before: one.txt is selected and the cursor is on two.txt, so the menu is for the
        // selection. Otherwise nothing is selected and the menu is for one.txt under the cursor.
        P(0)->cursor = before ? IndexOf(L"two.txt") : one;
        OpenSelectionContextMenu(window, 0);
        ASSERT_EQ((size_t)P(0)->total, g_flagsDuringTrack.size());
        EXPECT_TRUE(g_flagsDuringTrack[one] & EF_SELECTED);
        EXPECT_EQ(before, (P(0)->view[one]->flags & EF_SELECTED) != 0);
    }
}

TEST_F(ContextWindow, MenuMessagesReachTheObjectByBothRoutesAndTheChoiceIsInvoked) {
    Start();
    // The Windows major version the window is told; only 5 is expected to replace the window
    // procedure while tracking.
    for (DWORD major : {5u, 6u}) {
        SCOPED_TRACE(major);
        // A new object each round, so its counts start at zero and refs at 1.
        FakeMenu fake;
        g_fake = &fake;
        g_contextSeam.getUIObject = FakeGetUIObject;
        g_contextSeam.track = TrackAndSendMessages;
        g_contextSeam.windowsMajor = major;
        g_trackAnswer = 5;
        WNDPROC before = (WNDPROC)GetWindowLongPtrW(window, GWLP_WNDPROC);
        OpenFolderContextMenu(window, 0);
        ASSERT_EQ(1, g_trackCount);
        g_trackCount = 0;
        // Version 5 replaces the procedure for the time the menu is open.
        EXPECT_EQ(major == 5, g_procDuringTrack != before);
        EXPECT_EQ(before, (WNDPROC)GetWindowLongPtrW(window, GWLP_WNDPROC));

        // Ids 1 to 0x7FFF are offered with CMF_EXPLORE.
        EXPECT_EQ(1u, fake.queryFirst);
        EXPECT_EQ(0x7FFFu, fake.queryLast);
        EXPECT_EQ((UINT)CMF_EXPLORE, fake.queryFlags);
        // The second WM_DRAWITEM, with wParam 7, is absent: only menu drawing reaches the object.
        EXPECT_EQ((std::vector<UINT>{WM_INITMENUPOPUP, WM_MENUCHAR, WM_MEASUREITEM, WM_DRAWITEM}), fake.messages);
        // WM_INITMENUPOPUP goes through HandleMenuMsg, the other three through HandleMenuMsg2, in
        // both versions.
        EXPECT_EQ((std::vector<int>{0, 1, 1, 1}), fake.viaSecond);
        EXPECT_EQ(MAKELRESULT(2, MNC_EXECUTE), g_menuCharAnswer);

        ASSERT_EQ(1, fake.invoked);
        EXPECT_EQ(sizeof(CMINVOKECOMMANDINFO), fake.invokeSize);
        EXPECT_EQ(0u, fake.invoke.fMask);
        EXPECT_EQ(window, fake.invoke.hwnd);
        EXPECT_EQ(MAKEINTRESOURCEA(4), fake.invoke.lpVerb);
        EXPECT_EQ(NULL, fake.invoke.lpParameters);
        EXPECT_EQ(NULL, fake.invoke.lpDirectory);
        EXPECT_EQ(SW_SHOWNORMAL, fake.invoke.nShow);
        EXPECT_EQ(1, fake.refs);  // every reference taken was given back

        // Once closed, the messages are the window's own again.
        size_t seen = fake.messages.size();
        // After closing, a WM_INITMENUPOPUP sent to the window no longer reaches the object.
        SendMessageW(window, WM_INITMENUPOPUP, 0, 0);
        EXPECT_EQ(seen, fake.messages.size());
    }

    // Nothing chosen: nothing invoked, all released.
    FakeMenu fake;
    g_fake = &fake;
    // The seams from the last round stay installed; with choice 0 the menu closes without
    // invoking, and the object is still released.
    g_trackAnswer = 0;
    OpenDriveContextMenu(window, 0, L'C');
    EXPECT_EQ(0, fake.invoked);
    EXPECT_EQ(1, fake.refs);
}

}  // namespace
