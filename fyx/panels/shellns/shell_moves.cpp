// Moving through the shell namespace: to a root, into folders (file-system
// ones hand over to the FileSystem mode), up, to the top, and opening items
// with their default command.
#include "panel_shell.h"

#include <shlwapi.h>
#include <string.h>
#include <wchar.h>

#include "fsk.h"

// Moves a panel through the shell namespace. Bound IShellFolder pointers form a stack in
// shellFolders, and shellPathLengths holds two lengths per level, display then parsing, so going
// up cuts both paths back exactly. The current folder is the top of the stack, or the root folder
// of shellRootKind when the stack is empty. Going to a root installs kShellHooks, through which
// the generic change, sort and refresh code releases items, ends the mode, orders top folders and
// recovers from a failed refresh. File-system folders are handed to NavChangeDirectory; other
// folders are bound and read in place, and failures go back up or to fallbackPath.
void ShellAfterSort(Panel* panel);

static HRESULT Invoke(IContextMenu* menu, CMINVOKECOMMANDINFO* info) { return menu->InvokeCommand(info); }
// Defaults to the menu's own InvokeCommand.
HRESULT (*g_shellInvoke)(IContextMenu* menu, CMINVOKECOMMANDINFO* info) = Invoke;

static void CopyText(wchar_t* out, size_t chars, const wchar_t* text) {
    // A null text gives an empty string; longer text is cut to chars - 1 characters.
    size_t n = text ? wcsnlen(text, chars - 1) : 0;
    if (n) memcpy(out, text, n * sizeof(wchar_t));
    out[n] = 0;
}

static void ReleaseFolders(Panel* panel) {
    // Each stored folder is released once, and its path lengths go with it.
    for (void* folder : panel->shellFolders) ((IShellFolder*)folder)->Release();
    panel->shellFolders.clear();
    panel->shellPathLengths.clear();
}

static void LeaveShell(Panel* panel, int done) {
    // Step 0 frees only the items, so a failed change can still read the shell folder again; step
    // 1, after a successful change, drops the folders and the hooks.
    if (!done) {
        ShellReleaseItems(panel);
        return;
    }
    ReleaseFolders(panel);
    panel->modeHooks = NULL;
}

void ShellReleasePanel(Panel* panel) {
    if (panel->settings.panelMode != PANEL_SHELL) return;
    ShellReleaseItems(panel);
    ReleaseFolders(panel);
}

static void RefreshFailed(Panel* panel) { ShellGoToTop(panel); }

// Order follows PanelModeHooks: leave, afterSort, refreshFailed; a failed refresh goes back to the
// root's top.
static const PanelModeHooks kShellHooks = {LeaveShell, ShellAfterSort, RefreshFailed};

static IShellFolder* CurrentFolder(const Panel* panel) {
    if (!panel->shellFolders.empty()) return (IShellFolder*)panel->shellFolders.back();
    return g_shellRoots.folders[panel->shellRootKind];
}

// Returns 0 on success and 1 on failure, with out emptied in the failure case.
static int DisplayName(IShellFolder* folder, LPCITEMIDLIST item, DWORD form, wchar_t* out, UINT chars) {
    STRRET name;
    out[0] = 0;
    if (FAILED(folder->GetDisplayNameOf(item, form, &name))) return 1;
    return FAILED(StrRetToBufW(&name, item, out, chars)) ? 1 : 0;
}

// Out of the shell namespace to a directory that exists.
static int LeaveToFallback(Panel* panel) {
    wchar_t fallback[PANEL_PATH_CHARS];
    CopyText(fallback, PANEL_PATH_CHARS, panel->fallbackPath);
    // Always ends as SHELL_LEFT; if even the fallback fails, the shell mode is ended by hand and
    // the listing emptied.
    if (PanelChangeDirectory(panel, fallback) != 0) {
        // Even the fallback cannot be read: nothing stays bound.
        if (panel->modeHooks) {
            panel->modeHooks->leave(panel, 0);
            panel->modeHooks->leave(panel, 1);
        }
        panel->settings.panelMode = PANEL_FILESYSTEM;
        panel->dirSlot = panel->dirCount = panel->fileCount = panel->total = 0;
    }
    return SHELL_LEFT;
}

int ShellGoToRoot(Panel* panel, int kind, const wchar_t* line, VolumeLastPath* volumes) {
    // Only kinds 1 to 4 whose root folder was created can be opened.
    if (kind <= 0 || kind >= SHELL_ROOT_KINDS || !g_shellRoots.folders[kind]) return 1;
    int mode = panel->settings.panelMode;
    // A drive path, not a UNC one, is remembered for its volume serial before the panel leaves.
    if (mode == PANEL_FILESYSTEM && panel->currentPath[0] != L'\\')
        NavStoreVolumePath(volumes, panel->currentPath, panel->volumeSerial);
    // Any other mode is ended fully before the shell takes the panel.
    if (mode != PANEL_FILESYSTEM && panel->modeHooks) {
        panel->modeHooks->leave(panel, 0);
        panel->modeHooks->leave(panel, 1);
    }
    panel->backDepth = 0;
    panel->shellRootKind = kind;
    panel->shellFolderKind = kind;
    panel->shellFirstFolder[0] = 0;
    ShellRootDisplayPath(kind, line, panel->shellDisplayPath);
    CopyText(panel->shellParsingPath, PANEL_SHELL_PATH_CHARS, g_shellRoots.parsingNames[kind]);
    panel->settings.panelMode = PANEL_SHELL;
    panel->shellReader = ShellReadFolder;
    panel->modeHooks = &kShellHooks;
    // A failed read of the root leaves the shell for fallbackPath.
    if (PanelReadAndPrepare(panel) == 0) return 0;
    LeaveToFallback(panel);
    return 1;
}

static int LevelsBelowKind(const Panel* panel) {
    int depth = (int)panel->shellFolders.size();
    // Under the Desktop, the first folder entered is the kind's own top. Example: Desktop root,
    // inside My Computer then C:, gives depth 2 and 1 level below.
    return panel->shellRootKind == SHELL_DESKTOP && panel->shellFolderKind != SHELL_DESKTOP ? depth - 1 : depth;
}

// An empty b never matches, so a root without a parsing name is never taken for this one.
static int SameParsingName(const wchar_t* a, const wchar_t* b) { return b[0] && lstrcmpiW(a, b) == 0; }

// Binds the folder entry and reads it; the panel goes back up on failure.
static int EnterShellFolder(Panel* panel, IShellFolder* folder, const PanelEntry* e) {
    LPCITEMIDLIST item = (LPCITEMIDLIST)e->shellItem;
    wchar_t parsing[PANEL_SHELL_PATH_CHARS];
    // Without a parsing name, the entry's display name stands in for it.
    if (DisplayName(folder, item, SHGDN_FORPARSING | SHGDN_INFOLDER, parsing, PANEL_SHELL_PATH_CHARS))
        CopyText(parsing, PANEL_SHELL_PATH_CHARS, e->name);
    size_t display = wcslen(panel->shellDisplayPath), parse = wcslen(panel->shellParsingPath);
    size_t name = wcslen(e->name), part = wcslen(parsing);
    // Paths that would not fit are not cut: the folder is not entered.
    if (display + 1 + name >= PANEL_SHELL_PATH_CHARS || parse + 1 + part >= PANEL_SHELL_PATH_CHARS) {
        MessageBeep(MB_ICONEXCLAMATION);
        return SHELL_REFUSED;
    }
    IShellFolder* sub = NULL;
    if (FAILED(folder->BindToObject(item, NULL, IID_IShellFolder, (void**)&sub)) || !sub) return SHELL_REFUSED;
    // The first step below the Desktop decides the folder kind, which orders and comments later
    // listings; shellFirstFolder keeps at most 49 characters.
    if (panel->shellFolders.empty() && panel->shellRootKind == SHELL_DESKTOP) {
        CopyText(panel->shellFirstFolder, 50, e->name);
        if (SameParsingName(parsing, g_shellRoots.parsingNames[SHELL_MY_COMPUTER]))
            panel->shellFolderKind = SHELL_MY_COMPUTER;
        else if (SameParsingName(parsing, g_shellRoots.parsingNames[SHELL_NETWORK]))
            panel->shellFolderKind = SHELL_NETWORK;
    }
    // Lengths are pushed before the names are appended, so PopTo can cut back to them.
    panel->shellPathLengths.push_back((int)display);
    panel->shellPathLengths.push_back((int)parse);
    panel->shellFolders.push_back(sub);
    swprintf(panel->shellDisplayPath + display, PANEL_SHELL_PATH_CHARS - display, L"\\%ls", e->name);
    swprintf(panel->shellParsingPath + parse, PANEL_SHELL_PATH_CHARS - parse, L"\\%ls", parsing);
    // A failed read pops this level again through ShellGoUp with one visible row.
    if (PanelReadAndPrepare(panel) == 0) return SHELL_MOVED;
    MessageBeep(MB_ICONEXCLAMATION);
    ShellGoUp(panel, 1, NULL);
    return SHELL_REFUSED;
}

int ShellEnter(Panel* panel, int visibleRows, NavContext* context) {
    // Works only on a non-empty shell listing; ".." goes up, an item without an id is refused and
    // an item that is not a folder is opened.
    if (panel->settings.panelMode != PANEL_SHELL || panel->total <= 0) return SHELL_REFUSED;
    const PanelEntry* e = panel->view[panel->cursor];
    if (e->flags & EF_PARENT) return ShellGoUp(panel, visibleRows, context);
    if (!e->shellItem) return SHELL_REFUSED;
    if (!(e->flags & EF_DIRECTORY)) return ShellOpenItem(panel, e);
    IShellFolder* folder = CurrentFolder(panel);
    if (e->shellAttributes & SFGAO_FILESYSTEM) {
        wchar_t path[PANEL_SHELL_PATH_CHARS];
        // A file-system folder is left for the FileSystem mode when its parsing path can be had.
        if (!DisplayName(folder, (LPCITEMIDLIST)e->shellItem, SHGDN_FORPARSING, path, PANEL_SHELL_PATH_CHARS)) {
            if (panel->shellFolderKind == SHELL_NETWORK && LevelsBelowKind(panel) <= 1) {
                // A network place is a folder holding a shortcut to the share.
                wchar_t link[PANEL_SHELL_PATH_CHARS];
                // Leaves 12 characters free for "\target.lnk" and its terminator.
                CopyText(link, PANEL_SHELL_PATH_CHARS - 12, path);
                PathAppendW(link, L"target.lnk");
                const wchar_t* target = FYX_FSK_GetShortcutTarget(link);
                if (target && target[0]) CopyText(path, PANEL_SHELL_PATH_CHARS, target);
            }
            // The path must fit a file-system panel; if it is not a directory yet, the shell is
            // asked to activate it before the change is tried.
            if (path[0] && wcslen(path) < PANEL_PATH_CHARS) {
                if (!PanelIsDirectory(path)) FYX_FSK_ActivatePathByShell(g_shellRoots.owner, path);
                if (NavChangeDirectory(panel, path, context) == 0) return SHELL_LEFT;
            }
        }
    }
    // Reached when no path came out, it was too long or the change failed: the folder is entered
    // as a shell folder.
    return EnterShellFolder(panel, folder, e);
}

static int FindName(const Panel* panel, const wchar_t* name) {
    for (int i = 0; i < panel->total; i++)
        if (wcscmp(panel->view[i]->name, name) == 0) return i;
    return -1;
}

// Pops levels down to `depth`, with the paths as they were there.
static void PopTo(Panel* panel, size_t depth) {
    // Each popped level releases its folder and cuts both paths to the lengths saved when it was
    // entered.
    while (panel->shellFolders.size() > depth) {
        ((IShellFolder*)panel->shellFolders.back())->Release();
        panel->shellFolders.pop_back();
        size_t n = panel->shellPathLengths.size();
        panel->shellDisplayPath[panel->shellPathLengths[n - 2]] = 0;
        panel->shellParsingPath[panel->shellPathLengths[n - 1]] = 0;
        panel->shellPathLengths.resize(n - 2);
    }
    // Back at the Desktop's top, the kind chosen by the first folder no longer applies.
    if (depth == 0 && panel->shellRootKind == SHELL_DESKTOP) {
        panel->shellFolderKind = SHELL_DESKTOP;
        panel->shellFirstFolder[0] = 0;
    }
}

int ShellGoUp(Panel* panel, int visibleRows, NavContext*) {
    if (panel->settings.panelMode != PANEL_SHELL || panel->shellFolders.empty()) return SHELL_REFUSED;
    wchar_t name[PANEL_SHELL_PATH_CHARS];
    // The last part of the display path names the folder being left, so the cursor can land on it
    // in the parent.
    const wchar_t* last = wcsrchr(panel->shellDisplayPath, L'\\');
    CopyText(name, PANEL_SHELL_PATH_CHARS, last ? last + 1 : L"");
    PopTo(panel, panel->shellFolders.size() - 1);
    if (PanelReadAndPrepare(panel) != 0) return LeaveToFallback(panel);
    int found = FindName(panel, name);
    NavSetCursor(panel, found < 0 ? 0 : found);
    // The cursor row is centred, with at least one visible row assumed.
    NavMakeRowVisible(panel, panel->cursor, visibleRows < 1 ? 1 : visibleRows, NAV_ROW_CENTRED);
    return SHELL_MOVED;
}

int ShellGoToTop(Panel* panel) {
    if (panel->settings.panelMode != PANEL_SHELL || panel->shellFolders.empty()) return SHELL_REFUSED;
    PopTo(panel, 0);
    if (PanelReadAndPrepare(panel) != 0) return LeaveToFallback(panel);
    return SHELL_MOVED;
}

// Gets the item's context menu, preferring IContextMenu3, then IContextMenu2, and carries out its
// default command without showing the menu.
int ShellOpenItem(Panel* panel, const PanelEntry* e) {
    IShellFolder* folder = CurrentFolder(panel);
    LPCITEMIDLIST item = (LPCITEMIDLIST)e->shellItem;
    IContextMenu* menu = NULL;
    if (!folder || !item ||
        FAILED(folder->GetUIObjectOf(g_shellRoots.owner, 1, &item, IID_IContextMenu, NULL, (void**)&menu)) || !menu)
        return SHELL_NO_COMMAND;
    IContextMenu* best = NULL;
    if (FAILED(menu->QueryInterface(IID_IContextMenu3, (void**)&best)) || !best)
        if (FAILED(menu->QueryInterface(IID_IContextMenu2, (void**)&best))) best = NULL;
    IContextMenu* use = best ? best : menu;
    int outcome = SHELL_NO_COMMAND;
    HMENU popup = CreatePopupMenu();
    // Ids start at 1, so 0 never stands for a command; the invoked verb is the id minus 1, the
    // offset from that first id.
    if (popup && SUCCEEDED(use->QueryContextMenu(popup, 0, 1, 0x7FFF, CMF_EXPLORE))) {
        UINT id = GetMenuDefaultItem(popup, FALSE, GMDI_USEDISABLED);
        // GetMenuDefaultItem returns -1 when there is no default item.
        if (id != (UINT)-1 && id >= 1) {
            CMINVOKECOMMANDINFO info;
            memset(&info, 0, sizeof(info));
            info.cbSize = sizeof(info);
            info.hwnd = g_shellRoots.owner;
            info.lpVerb = MAKEINTRESOURCEA(id - 1);
            info.nShow = SW_SHOWNORMAL;
            if (SUCCEEDED(g_shellInvoke(use, &info))) outcome = SHELL_OPENED;
        }
    }
    if (popup) DestroyMenu(popup);
    if (best) best->Release();
    menu->Release();
    return outcome;
}

void ShellStoredPath(const Panel* panel, wchar_t out[PANEL_PATH_CHARS]) {
    switch (panel->settings.panelMode) {
    case PANEL_ARCHIVE: CopyText(out, PANEL_PATH_CHARS, panel->archiveDir); break;
    case PANEL_SHELL:
        // A parsing path too long for the stored field is replaced by its root's parsing name.
        CopyText(out, PANEL_PATH_CHARS,
                 wcslen(panel->shellParsingPath) < PANEL_PATH_CHARS ? panel->shellParsingPath
                                                                    : g_shellRoots.parsingNames[panel->shellRootKind]);
        break;
    default: CopyText(out, PANEL_PATH_CHARS, panel->currentPath); break;
    }
}
