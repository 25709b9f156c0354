// Row icons while a panel paints: the load-now decision at the start, the
// icon of each visible row, and the warm-up record at the end.
#include "entry_icons.h"

#include <shellapi.h>
#include <wchar.h>

namespace {

// One state per side: panel index 0 uses slot 0, any other index slot 1.
IconPanelState g_states[2];
// Shell-mode icon switches, on until EntryIconsSetShellOptions changes them; the network one
// applies to shell folders of kind 3.
int g_shellShowIcons = 1;
int g_shellShowIconsNetwork = 1;

IconPanelState& StateOf(const Panel* panel) { return g_states[panel->index ? 1 : 0]; }

// The place a paint shows: a shell panel's parsing path, else its directory.
const wchar_t* PaintedPlace(const Panel* panel) {
    return panel->settings.panelMode == PANEL_SHELL ? panel->shellParsingPath : panel->currentPath;
}

void Draw(HIMAGELIST list, int index, HDC dc, int x, int y) {
    // Nothing is drawn without a list or with a negative index, such as -1 for "none".
    if (list && index >= 0) ImageList_Draw(list, index, dc, x, y, ILD_TRANSPARENT);
}

std::wstring Join(const wchar_t* folder, const wchar_t* name) {
    std::wstring s = folder;
    // Adds a backslash unless the folder is empty or already ends with one: "C:\" and "a" give
    // "C:\a".
    if (!s.empty() && s.back() != L'\\') s += L'\\';
    return s + name;
}

void DropHandedIcons(IconPanelState& s) {
    for (auto& named : s.handedIcons)
        if (named.second) DestroyIcon(named.second);
    s.handedIcons.clear();
}

// Takes the worker's icon of the entry, else asks the shell, and keeps it
// in the panel's list; an icon the shell cannot give becomes the shared
// fallback for good.
void Resolve(const Panel* panel, PanelEntry* entry, IconPanelState& s) {
    HICON icon = NULL;
    // Taken out of the map so it is destroyed here, once, and not again by DropHandedIcons.
    auto handed = s.handedIcons.find(entry->name);
    if (handed != s.handedIcons.end()) {
        icon = handed->second;
        s.handedIcons.erase(handed);
    } else {
        SHFILEINFOW info = {};
        std::wstring path = Join(panel->currentPath, entry->name);
        // Without an icon from the worker, the shell is asked for the small icon of the full path.
        if (g_iconShellCall(path.c_str(), entry->attributes, &info, SHGFI_ICON | SHGFI_SMALLICON)) icon = info.hIcon;
    }
    int index = -1;
    if (icon) {
        if (panel->iconList) index = ImageList_AddIcon(panel->iconList, icon);
        // The image list holds its own copy, so the handle is destroyed whether or not it was
        // added.
        DestroyIcon(icon);
    }
    entry->iconPending = 0;
    // index stays -1 when there was no icon, no panel list or a failed add; the entry then keeps
    // the shared fallback. Either way it is marked resolved and is not asked for again.
    if (index >= 0) {
        entry->iconIndex = index;
        entry->flags = (entry->flags & ~EF_SHARED_ICON) | EF_ICON_RESOLVED;
    } else {
        entry->iconIndex = g_sharedIcons.fallback;
        entry->flags |= EF_SHARED_ICON | EF_ICON_RESOLVED;
    }
}

}  // namespace

IconPanelState* EntryIconsState(int side) { return &g_states[side ? 1 : 0]; }

void EntryIconsSetShellOptions(int showIcons, int showIconsNetwork) {
    g_shellShowIcons = showIcons;
    g_shellShowIconsNetwork = showIconsNetwork;
}

void EntryIconsAfterRead(Panel* panel) {
    IconPanelState& s = StateOf(panel);
    // Cleared again at the end of the next paint.
    s.fresh = 1;
    // Icons of the previous listing are of no use to this one.
    if (panel->iconList) ImageList_RemoveAll(panel->iconList);
}

void EntryIconsBeginPaint(Panel* panel, int topRow) {
    IconPanelState& s = StateOf(panel);
    std::wstring workerPath;
    int workerTop = -1, workerCount = -1;
    LoadNowInput in = {};
    in.fresh = s.fresh;
    in.pathVisited = panel->pathVisited;
    // Icons handed for the previous paint are destroyed before the worker's new ones are taken.
    DropHandedIcons(s);
    in.ready = IconWarmupTakeReady(panel->index ? 1 : 0, &workerPath, &workerTop, &workerCount, &s.handedIcons);
    // The warm-up counts as matching only when the worker's path, the place painted now and the
    // path recorded at the last paint are all the same.
    in.samePath = in.ready && workerPath == PaintedPlace(panel) && s.paintedPath == workerPath;
    in.sameTop = in.ready && workerTop == topRow;
    // Compared with the pending count recorded at the end of the previous paint.
    in.sameCount = in.ready && workerCount == s.paintedCount;
    LoadNowResult r = DecideLoadNow(in);
    s.loadNow = r.loadNow;
    // A paint that does not load now has no use for the worker's icons.
    if (!s.loadNow) DropHandedIcons(s);
    if (r.clearVisited) panel->pathVisited = 0;
    s.iconsPending = 0;
    // The rows drawn in this paint refill the pending names.
    s.pendingNames.clear();
}

void EntryIconsDrawRow(const Panel* constPanel, PanelEntry* entry, HDC dc, int x, int y) {
    Panel* panel = const_cast<Panel*>(constPanel);
    IconPanelState& s = StateOf(panel);
    int directory = (entry->flags & EF_DIRECTORY) != 0;
    RowIconInput in = {};
    in.mode = panel->settings.panelMode;
    in.flags = entry->flags;
    in.attributes = entry->attributes;
    in.iconPending = entry->iconPending;
    in.iconIndex = entry->iconIndex;
    in.extIndex = -1;
    // Files look up their extension always in filesystem mode, and in archive mode only until
    // their entry is marked resolved.
    int lookUp = !directory && (in.mode == PANEL_FILESYSTEM ||
                                (in.mode == PANEL_ARCHIVE && !(entry->flags & EF_ICON_RESOLVED)));
    if (lookUp) in.extIndex = ExtTableLookUp(&g_sharedIcons.table, entry->name);
    // Archive files are marked after the first lookup so later paints skip the table.
    if (in.mode == PANEL_ARCHIVE && !directory) entry->flags |= EF_ICON_RESOLVED;  // looked up once
    in.fresh = s.fresh;
    in.loadNow = s.loadNow;
    in.loadIconsBit = (panel->settings.windowMode & WM_LOAD_ICONS) != 0;
    in.onCdRom = panel->driveType == DRIVE_CDROM;
    in.shellShowIcons = panel->shellFolderKind == 3 ? g_shellShowIconsNetwork : g_shellShowIcons;
    RowIconDecision d = DecideRowIcon(in);
    // The rules settled on a shared icon: it is stored on the entry, which is not asked about
    // again.
    if (d.resolveShared) {
        entry->iconIndex = d.index;
        entry->iconPending = 0;
        entry->flags |= EF_SHARED_ICON | EF_ICON_RESOLVED;
    }
    if (d.source == ROW_ICON_ASK_SHELL) {
        if (in.mode == PANEL_SHELL) ResolveShellItem(panel, entry);
        else Resolve(panel, entry, s);
        // After asking, the row draws from the shared list if it ended on the fallback, else from
        // the panel's list.
        d.source = (entry->flags & EF_SHARED_ICON) ? ROW_ICON_SHARED : ROW_ICON_PANEL;
        d.index = entry->iconIndex;
    }
    // Rows still waiting are named for the warm-up, which EndPaint records and IconWarmupRequest
    // hands over.
    if (d.recordPending) {
        s.pendingNames.push_back(entry->name);
        s.iconsPending = 1;
    }
    switch (d.source) {
    case ROW_ICON_SHARED: Draw(g_sharedIcons.list, d.index, dc, x, y); break;
    case ROW_ICON_PANEL: Draw(panel->iconList, d.index, dc, x, y); break;
    case ROW_ICON_FOLDER: Draw(g_sharedIcons.list, g_sharedIcons.folder, dc, x, y); break;
    case ROW_ICON_PARENT: Draw(g_sharedIcons.list, g_sharedIcons.parent, dc, x, y); break;
    // ROW_ICON_GENERIC and any unknown source draw the generic icon.
    default: Draw(g_sharedIcons.list, g_sharedIcons.generic, dc, x, y); break;
    }
}

int EntryIconsEndPaint(Panel* panel, int* invalidateIcons) {
    IconPanelState& s = StateOf(panel);
    *invalidateIcons = 0;
    int startTimer = 0;
    // Path, top row and pending count are kept so the next BeginPaint can tell whether a finished
    // warm-up fits what is painted.
    if (!s.pendingNames.empty()) {
        s.paintedPath = PaintedPlace(panel);
        s.paintedTop = panel->topRow;
        s.paintedCount = (int)s.pendingNames.size();
        int mode = panel->settings.panelMode;
        // The warm-up timer starts in filesystem mode only with WM_LOAD_ICONS set, and always in
        // shell mode; archive panels never start it.
        startTimer = (mode == PANEL_FILESYSTEM && (panel->settings.windowMode & WM_LOAD_ICONS)) || mode == PANEL_SHELL;
    } else if (s.fresh) {
        *invalidateIcons = 1;
    }
    s.fresh = 0;
    // Worker icons this paint did not use are destroyed here.
    DropHandedIcons(s);
    return startTimer;
}
