// The shell's own context menu for files, folders and drives: the items are
// bound to their parent folder, the shell fills and carries out the menu,
// and the menu messages reach its object while it is open.
#include "popup_menus.h"

#include <string.h>
#include <wchar.h>

#include <string>
#include <vector>

#include "input.h"
#include "panel_shell.h"
#include "requests.h"

namespace {

// Shows the shell's own context menu for panel items. Paths or special folders become absolute id
// lists; ShowFor binds them to the first item's parent; ShowForChildren asks that folder for an
// IContextMenu through g_contextSeam, fills a popup, tracks it and invokes the chosen command.
// While the popup is open, g_open holds the menu's IContextMenu3 or IContextMenu2, and
// ContextMenuMessage forwards submenu and owner-draw messages to it. On Windows major version 5
// the forwarding comes from a replacement window procedure; otherwise it comes from the main
// window procedure, which checks ContextMenuIsOpen. g_contextSeam allows the UI-object call, the
// tracking and the version to be replaced.
HRESULT DefaultGetUIObject(IShellFolder* folder, HWND owner, UINT count, LPCITEMIDLIST* items, IContextMenu** out) {
    return folder->GetUIObjectOf(owner, count, items, IID_IContextMenu, NULL, (void**)out);
}

UINT DefaultTrack(HMENU menu, HWND window, POINT screen) {
    // TPM_RETURNCMD makes the call return the chosen id, or 0 when cancelled, instead of posting
    // WM_COMMAND, so the caller invokes the command itself.
    return (UINT)TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON, screen.x, screen.y, 0, window, NULL);
}

// The menu object while its menu is open.
struct OpenMenu {
    IContextMenu2* menu2;
    IContextMenu3* menu3;
    int byMainProcedure;  // the main window procedure passes the messages
    WNDPROC previous;     // the replaced procedure, on version 5
};
// One global record, so only one menu is served at a time; it is reset to zeros after each menu.
OpenMenu g_open;

LRESULT CALLBACK ReplacementProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    // Messages the menu object does not take go on to the procedure it replaced.
    if (ContextMenuMessage(message, wParam, lParam, &result)) return result;
    return CallWindowProcW(g_open.previous, window, message, wParam, lParam);
}

// Shows the menu of items of one folder and carries out the choice; 0 when
// it opened.
int ShowForChildren(HWND window, IShellFolder* parent, std::vector<LPCITEMIDLIST>& children) {
    if (!parent || children.empty()) return 1;
    IContextMenu* menu = NULL;
    HRESULT hr = g_contextSeam.getUIObject(parent, window, (UINT)children.size(), children.data(), &menu);
    int result = 1;
    HMENU popup = (SUCCEEDED(hr) && menu) ? CreatePopupMenu() : NULL;
    // Ids run from 1 to 0x7FFF, leaving 0 free to mean nothing was chosen.
    if (popup && SUCCEEDED(menu->QueryContextMenu(popup, 0, 1, 0x7FFF, CMF_EXPLORE))) {
        g_open = OpenMenu{};
        // IContextMenu3 is preferred; IContextMenu2 is requested only when 3 is missing. With
        // neither, no messages are forwarded.
        if (FAILED(menu->QueryInterface(IID_IContextMenu3, (void**)&g_open.menu3))) g_open.menu3 = NULL;
        if (!g_open.menu3 && FAILED(menu->QueryInterface(IID_IContextMenu2, (void**)&g_open.menu2)))
            g_open.menu2 = NULL;
        int passing = g_open.menu3 || g_open.menu2;
        // A nonzero version in the seam overrides the program's own.
        DWORD major = g_contextSeam.windowsMajor ? g_contextSeam.windowsMajor : g_app.windowsMajor;
        // On version 5 the window is subclassed while the menu tracks; otherwise byMainProcedure
        // tells the main procedure to pass the messages.
        if (passing && major == 5) {
            g_open.previous = (WNDPROC)SetWindowLongPtrW(window, GWLP_WNDPROC, (LONG_PTR)ReplacementProc);
        } else {
            g_open.byMainProcedure = passing;
        }
        POINT at;
        GetCursorPos(&at);
        UINT chosen = g_contextSeam.track(popup, window, at);
        // The procedure is restored, the interfaces are released and g_open is cleared before the
        // command runs, so ContextMenuMessage stops forwarding once tracking ends.
        if (g_open.previous) SetWindowLongPtrW(window, GWLP_WNDPROC, (LONG_PTR)g_open.previous);
        if (g_open.menu3) g_open.menu3->Release();
        if (g_open.menu2) g_open.menu2->Release();
        g_open = OpenMenu{};
        if (chosen) {
            CMINVOKECOMMANDINFO invoke = {};
            invoke.cbSize = sizeof(invoke);
            invoke.fMask = 0;
            invoke.hwnd = window;
            // The verb is the offset from the first id: a chosen id of 5 invokes offset 4.
            invoke.lpVerb = MAKEINTRESOURCEA(chosen - 1);
            invoke.nShow = SW_SHOWNORMAL;
            menu->InvokeCommand(&invoke);
        }
        // Returns 0 once the menu has opened, even if it was cancelled.
        result = 0;
    }
    // The popup and the menu object are released on every path, including when QueryContextMenu
    // fails.
    if (popup) DestroyMenu(popup);
    if (menu) menu->Release();
    return result;
}

// Binds every absolute id list to its parent; all share the first one's.
int ShowFor(HWND window, const std::vector<LPITEMIDLIST>& absolute) {
    if (absolute.empty()) return 1;
    IShellFolder* parent = NULL;
    LPCITEMIDLIST firstChild = NULL;
    // firstChild points into absolute[0] and the later children point into their own lists, so
    // every list must live until the menu closes; OpenForLists frees them only after ShowFor
    // returns.
    if (FAILED(SHBindToParent(absolute[0], IID_IShellFolder, (void**)&parent, &firstChild)) || !parent) return 1;
    std::vector<LPCITEMIDLIST> children;
    children.push_back(firstChild);
    // ILFindLastID returns a pointer into the list and allocates nothing.
    for (size_t i = 1; i < absolute.size(); i++) children.push_back(ILFindLastID(absolute[i]));
    int r = ShowForChildren(window, parent, children);
    parent->Release();
    return r;
}

// A shell panel's folder: the last one entered, or its root's.
IShellFolder* ShellPanelFolder(const Panel* panel) {
    // A root kind outside 1 to SHELL_ROOT_KINDS - 1 gives NULL, which ShowForChildren treats as
    // nothing to show.
    if (!panel->shellFolders.empty()) return static_cast<IShellFolder*>(panel->shellFolders.back());
    int kind = panel->shellRootKind;
    return kind > 0 && kind < SHELL_ROOT_KINDS ? g_shellRoots.folders[kind] : NULL;
}

#if defined(_WIN64)
// The invoke structure's size is checked for each pointer width, so a build with a different
// layout fails to compile.
static_assert(sizeof(CMINVOKECOMMANDINFO) == 56, "the 64-bit invoke structure");
#else
static_assert(sizeof(CMINVOKECOMMANDINFO) == 36, "the 32-bit invoke structure");
#endif

std::vector<LPITEMIDLIST> ParsePaths(const wchar_t* const* paths, int count) {
    std::vector<LPITEMIDLIST> lists;
    for (int i = 0; i < count; i++) {
        LPITEMIDLIST pidl = NULL;
        // One failing path frees the lists parsed so far and returns an empty vector, so no menu
        // opens for any of the items.
        if (FAILED(SHParseDisplayName(paths[i], NULL, &pidl, 0, NULL)) || !pidl) {
            for (LPITEMIDLIST p : lists) CoTaskMemFree(p);
            return std::vector<LPITEMIDLIST>();
        }
        lists.push_back(pidl);
    }
    return lists;
}

// Takes the lists by value and frees every id list after the menu returns.
int OpenForLists(HWND window, std::vector<LPITEMIDLIST> lists) {
    int r = ShowFor(window, lists);
    for (LPITEMIDLIST p : lists) CoTaskMemFree(p);
    return r;
}

std::wstring Join(const wchar_t* directory, const wchar_t* name) {
    std::wstring path = directory;
    // "C:\\" with "a.txt" gives "C:\\a.txt"; "C:\\work" with "a.txt" gives "C:\\work\\a.txt".
    if (!path.empty() && path.back() != L'\\') path += L'\\';
    return path + name;
}

}  // namespace

ContextMenuSeam g_contextSeam = {DefaultGetUIObject, DefaultTrack, 0};

// Nonzero only while a menu is open and the main procedure does the forwarding.
int ContextMenuIsOpen() { return g_open.byMainProcedure; }

int ContextMenuMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    // Returns 0, meaning not handled, whenever no menu object is held.
    if (!g_open.menu3 && !g_open.menu2) return 0;
    switch (message) {
    case WM_INITMENUPOPUP:
        if (g_open.menu3) g_open.menu3->HandleMenuMsg(message, wParam, lParam);
        else g_open.menu2->HandleMenuMsg(message, wParam, lParam);
        *result = 0;
        return 1;
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
        // A wParam of 0 marks items that belong to menus; items of controls are left to the
        // caller.
        if (wParam != 0) return 0;
        if (g_open.menu3) {
            *result = 0;
            g_open.menu3->HandleMenuMsg2(message, wParam, lParam, result);
        } else {
            // HandleMenuMsg of IContextMenu2 returns no result, so TRUE is reported as handled.
            g_open.menu2->HandleMenuMsg(message, wParam, lParam);
            *result = TRUE;
        }
        return 1;
    case WM_MENUCHAR:
        // WM_MENUCHAR is forwarded only to IContextMenu3.
        if (!g_open.menu3) return 0;
        *result = 0;
        g_open.menu3->HandleMenuMsg2(message, wParam, lParam, result);
        return 1;
    }
    return 0;
}

int OpenContextMenuForPaths(HWND window, const wchar_t* const* paths, int count) {
    std::vector<LPITEMIDLIST> lists = ParsePaths(paths, count);
    if (lists.empty()) return 1;
    return OpenForLists(window, lists);
}

void OpenSelectionContextMenu(HWND window, int side) {
    Panel* panel = g_app.panels[side];
    // Archive entries are no shell items.
    if (!panel || panel->settings.panelMode == PANEL_ARCHIVE) return;
    int shell = panel->settings.panelMode == PANEL_SHELL;
    RequestSubject subject;
    // The subject is the single entry at the cursor or the selection; it is released at the end.
    if (PrepareSubject(panel, false, true, &subject) == SUBJECT_NONE) return;
    std::vector<const PanelEntry*> entries;
    int total = 0;
    PanelEntry* const* view = PanelView(panel, &total);
    for (int i = 0; i < total; i++) {
        bool single = subject.kind == SUBJECT_SINGLE && i == subject.position;
        bool selected = subject.kind == SUBJECT_SELECTION && (view[i]->flags & EF_SELECTED);
        // The ".." parent row is never part of the menu.
        if ((single || selected) && !(view[i]->flags & EF_PARENT)) entries.push_back(view[i]);
    }
    // The panel is repainted and updated before the modal menu, so it is drawn while the menu
    // tracks.
    InputRepaintPanel(side);
    UpdateWindow(window);
    if (shell) {
        std::vector<LPCITEMIDLIST> children;
        for (const PanelEntry* e : entries)
            if (e->shellItem) children.push_back(static_cast<LPCITEMIDLIST>(e->shellItem));
        // The menu opens only when every entry has a shell item; its ids are relative to the
        // panel's current folder.
        if (children.size() == entries.size()) ShowForChildren(window, ShellPanelFolder(panel), children);
    } else {
        std::vector<std::wstring> paths;
        // File-system entries are joined to full paths and parsed again.
        for (const PanelEntry* e : entries) paths.push_back(Join(panel->currentPath, e->name));
        std::vector<const wchar_t*> texts;
        for (const std::wstring& p : paths) texts.push_back(p.c_str());
        OpenContextMenuForPaths(window, texts.data(), (int)texts.size());
    }
    ReleaseSubject(panel, &subject);
    InputRepaintPanel(side);
}

void OpenFolderContextMenu(HWND window, int side) {
    Panel* panel = g_app.panels[side];
    // Only file-system panels have a folder path to show.
    if (!panel || panel->settings.panelMode != PANEL_FILESYSTEM) return;
    const wchar_t* path = panel->currentPath;
    OpenContextMenuForPaths(window, &path, 1);
}

void OpenDriveContextMenu(HWND window, int side, wchar_t drive) {
    (void)side;
    // '.' opens the menu for My Computer and '\\' for Network; any other character is taken as a
    // drive letter and opened as "X:\\".
    if (drive == L'.' || drive == L'\\') {
        LPITEMIDLIST pidl = NULL;
        if (FAILED(SHGetSpecialFolderLocation(NULL, drive == L'.' ? CSIDL_DRIVES : CSIDL_NETWORK, &pidl)) || !pidl)
            return;
        // OpenForLists frees pidl after the menu closes.
        OpenForLists(window, std::vector<LPITEMIDLIST>{pidl});
        return;
    }
    wchar_t root[4] = {drive, L':', L'\\', 0};
    const wchar_t* path = root;
    OpenContextMenuForPaths(window, &path, 1);
}
