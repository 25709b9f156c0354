// Icons at the start of every panel row: the program's own extension table
// and fixed icons, the rule that picks a row's icon, and the lazy loading
// that asks the shell only for visible rows after a warm-up in the
// background.
#pragma once

#include <windows.h>
#include <commctrl.h>
#include <shlobj.h>

#include <atomic>
#include <string>
#include <unordered_map>
#include <vector>

#include "panel.h"

const int EXT_TABLE_MAX = 200;
const int EXT_NAME_CHARS = 9;

struct ExtIcon {
    wchar_t name[EXT_NAME_CHARS + 1];
    int index;  // in the shared list
};

struct ExtTable {
    int count;
    ExtIcon entries[EXT_TABLE_MAX];
};

// --- icons_rules.cpp: plain decisions ---

// 0 added; 1 when the table is full or the name is empty or longer than
// nine characters (such an entry is left out whole).
int ExtTableAdd(ExtTable* table, const wchar_t* name, int index);
// The shared index of the name's extension (1 to 10 characters after the
// last dot, compared in lower case), or -1.
int ExtTableLookUp(const ExtTable* table, const wchar_t* fileName);

// What a panel knows at the start of a paint.
struct LoadNowInput {
    int fresh;         // first paint after a read
    int pathVisited;   // the read found its path in the visited list
    int ready;         // a warm-up finished since the last look
    int samePath;      // the painted path is the one the worker warmed
    int sameTop;       // the top row is the worker's
    int sameCount;     // the pending count is the worker's
};
struct LoadNowResult {
    int loadNow;
    int clearVisited;
    int clearReady;
};
LoadNowResult DecideLoadNow(const LoadNowInput& in);

enum RowIconSource {
    ROW_ICON_SHARED,   // the shared list at `index`
    ROW_ICON_PANEL,    // the panel's own list at `index`
    ROW_ICON_FOLDER,
    ROW_ICON_PARENT,
    ROW_ICON_GENERIC,
    ROW_ICON_ASK_SHELL,  // ask the shell now (then the panel's list, or the fallback)
};

struct RowIconInput {
    int mode;           // PanelMode
    DWORD flags;        // entry flags
    DWORD attributes;
    int iconPending;
    int iconIndex;
    int extIndex;       // the extension table's index, -1 none (files only)
    int fresh;
    int loadNow;
    int loadIconsBit;   // the panel's WM_LOAD_ICONS
    int onCdRom;
    int shellShowIcons; // shell mode: the configuration shows icons for this folder kind
};
struct RowIconDecision {
    int source;       // RowIconSource
    int index;
    int recordPending;  // the row's name goes to the pending names
    int resolveShared;  // the entry becomes resolved with the shared index
};
RowIconDecision DecideRowIcon(const RowIconInput& in);

// --- icons_shared.cpp: the shared list and the fixed icons ---

// The shell's icon call, counted by tests.
typedef DWORD_PTR (*ShellFileInfoCall)(const wchar_t* path, DWORD attributes, SHFILEINFOW* info, UINT flags);
extern ShellFileInfoCall g_iconShellCall;

struct SharedIcons {
    HIMAGELIST list;  // extension icons, then the generic and the fallback icon
    ExtTable table;
    int generic;
    int fallback;
    int folder;   // in the shared list as well
    int parent;
};
extern SharedIcons g_sharedIcons;

// Loads the "Ext" folder and "a.aaa" of the program folder; our own generic
// and fallback pictures from `resources` stand in for what is missing.
void SharedIconsLoad(HINSTANCE resources, const wchar_t* programFolder, COLORREF background);
void SharedIconsRelease();

// --- icons_paint.cpp: per panel, on the window thread ---

struct IconPanelState {
    int fresh;
    int loadNow;
    int iconsPending;
    // The last paint's warm-up record.
    std::wstring paintedPath;
    int paintedTop;
    std::vector<std::wstring> pendingNames;
    int paintedCount;
    // Icons the worker fetched, by name, for the paint that loads now.
    std::unordered_map<std::wstring, HICON> handedIcons;
};

// Called after every read of the panel's listing.
void EntryIconsAfterRead(Panel* panel);
// At the start and at the end of a panel's paint; EndPaint returns 1 when
// the 2-second warm-up timer is to start, and sets *invalidateIcons when the
// icon column wants a second paint at once.
void EntryIconsBeginPaint(Panel* panel, int topRow);
int EntryIconsEndPaint(Panel* panel, int* invalidateIcons);
// icons_shell.cpp: a shell item's icon from its folder's extractor; the
// call is counted by tests.
typedef HICON (*ShellExtractCall)(IShellFolder* folder, LPCITEMIDLIST item);
extern ShellExtractCall g_iconExtractCall;
void ResolveShellItem(const Panel* panel, PanelEntry* entry);

// Draws the row's icon at (x, y), asking the shell when the rules say so.
void EntryIconsDrawRow(const Panel* panel, PanelEntry* entry, HDC dc, int x, int y);
IconPanelState* EntryIconsState(int side);
// Configuration of the shell mode's icons.
void EntryIconsSetShellOptions(int showIcons, int showIconsNetwork);

// --- icons_warmup.cpp: the watcher and its worker ---

// Runs for the program's life from Start to Stop; Stop waits for it, so
// nothing of the panels is read after it returns.
void IconWarmupStart(HWND mainWindow, DWORD periodMs);
void IconWarmupStop();
// WM_ICONS_NEEDED of a panel's message window: the panel's pending names
// and its icon column are handed over with the request.
void IconWarmupRequest(int side, const IconPanelState* state, const RECT& iconColumn);
// 1 (once) when the panel's warm-up finished; the worker's copies of path,
// top row and count are given with it, and the icons it fetched, by name,
// become the caller's.
int IconWarmupTakeReady(int side, std::wstring* path, int* topRow, int* count,
                        std::unordered_map<std::wstring, HICON>* icons);
// Jobs done since the start, for tests.
int IconWarmupJobsDone();
