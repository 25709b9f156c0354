// The comparators, the full sort after a read and the re-sort on the view.
#include "panel.h"

#include <algorithm>

// Orders a panel's entries. After a read, PanelSort sorts the pool, where the parent entry comes
// first, directories end at dirCount and files start just after dirArea, and copies it into view
// with directories first. PanelResort sorts view in place after a mode change: it refreshes the
// sort-key texts and follows the cursor entry with a temporary flag. Directories use the mode's
// key only with SORT_DIRS and are otherwise ordered by name. Shell panels keep only the reverse
// bit of their mode, and the mode's afterSort hook runs last.
int PanelCompareNames(const wchar_t* a, const wchar_t* b) {
    for (;; a++, b++) {
        unsigned x = *a, y = *b;
        if (x >= L'A' && x <= L'Z') x += 32;
        if (y >= L'A' && y <= L'Z') y += 32;
        if (x != y) return x < y ? -1 : 1;
        if (!x) return 0;
    }
}

// Equal keys fall back to the names, so a listing comes out the same way
// every time.
static int CompareKey(const PanelEntry* a, const PanelEntry* b, int key) {
    int r = 0;
    switch (key) {
    case SORT_EXT:
        r = PanelCompareNames(a->sortText, b->sortText);
        break;
    case SORT_SIZE:
        r = a->size < b->size ? -1 : a->size > b->size ? 1 : 0;
        break;
    case SORT_TIME:
        r = CompareFileTime(&a->lastWriteTime, &b->lastWriteTime);
        break;
    default:
        break;
    }
    return r ? r : PanelCompareNames(a->name, b->name);
}

// With several key bits set, name wins over extension, then time, then size.
static int KeyOf(int sortMode) {
    if (sortMode & SORT_NAME) return SORT_NAME;
    if (sortMode & SORT_EXT) return SORT_EXT;
    if (sortMode & SORT_TIME) return SORT_TIME;
    if (sortMode & SORT_SIZE) return SORT_SIZE;
    return SORT_NAME;
}

int PanelCompareEntries(const PanelEntry* a, const PanelEntry* b, int sortMode) {
    int r = CompareKey(a, b, KeyOf(sortMode));
    // Reversing negates the whole result, name tie-break included, so equal keys also reverse
    // their name order.
    return (sortMode & SORT_REVERSE) ? -r : r;
}

static void SortRange(PanelEntry** first, PanelEntry** last, int sortMode) {
    // std::sort is not stable, but CompareKey's name fallback gives equal-key entries a fixed
    // order anyway.
    if (last - first < 2) return;
    std::sort(first, last, [sortMode](const PanelEntry* a, const PanelEntry* b) {
        return PanelCompareEntries(a, b, sortMode) < 0;
    });
}

// Shell folders are always ordered by name; the stored mode stays.
static int EffectiveMode(const Panel* panel) {
    int mode = panel->settings.sortMode;
    if (panel->settings.panelMode == PANEL_SHELL) return SORT_NAME | (mode & SORT_REVERSE);
    return mode;
}

void PanelSort(Panel* panel) {
    if (panel->total == 0) return;
    int mode = EffectiveMode(panel);
    PanelEntry** pool = panel->pool.data();
    // The parent entry at pool[0] is never sorted, so it stays at the top.
    int start = panel->dirCount > 0 && (pool[0]->flags & EF_PARENT) ? 1 : 0;
    PanelEntry** dirs = pool + start;
    PanelEntry** dirsEnd = pool + panel->dirCount;
    PanelEntry** files = pool + panel->dirArea + 1;
    if (mode & SORT_DIRS) SortRange(dirs, dirsEnd, mode);
    SortRange(files, files + panel->fileCount, mode);
    // Without SORT_DIRS, directories go in plain ascending name order even when SORT_REVERSE is
    // set.
    if (!(mode & SORT_DIRS)) SortRange(dirs, dirsEnd, SORT_NAME);

    PanelEntry** view = panel->view.data();
    std::copy(pool, dirsEnd, view);
    // Files sit right after the directories in view, so the gap between dirCount and dirArea in
    // pool does not appear there.
    std::copy(files, files + panel->fileCount, view + panel->dirCount);
    if (panel->modeHooks && panel->modeHooks->afterSort) panel->modeHooks->afterSort(panel);
}

void PanelResort(Panel* panel) {
    if (panel->total == 0) return;
    int mode = EffectiveMode(panel);
    int shell = panel->settings.panelMode == PANEL_SHELL;
    PanelEntry** view = panel->view.data();
    int start = view[0]->flags & EF_PARENT ? 1 : 0;
    // Key texts are refreshed only for the entries that this mode sorts by key.
    for (int i = (mode & SORT_DIRS) ? 0 : panel->dirCount; i < panel->total; i++)
        PanelSetSortKeyText(panel, view[i], mode);

    // The cursor entry is flagged because its index changes; an out-of-range cursor is treated as
    // 0.
    int cursor = panel->cursor >= 0 && panel->cursor < panel->total ? panel->cursor : 0;
    view[cursor]->flags |= EF_CURSOR_MARK;
    if (mode & SORT_DIRS) SortRange(view + start, view + panel->dirCount, mode);
    SortRange(view + panel->dirCount, view + panel->total, mode);
    // A shell panel's mode never has SORT_DIRS, so its folders keep the order they had after the
    // read.
    if (!shell && !(mode & SORT_DIRS)) {
        // Resets sortText to the name, since a previous key's text may still be there.
        for (int i = 0; i < panel->dirCount; i++) view[i]->sortText = view[i]->name;
        SortRange(view + start, view + panel->dirCount, SORT_NAME);
    }
    for (int i = 0; i < panel->total; i++) {
        if (view[i]->flags & EF_CURSOR_MARK) {
            view[i]->flags &= ~EF_CURSOR_MARK;
            panel->cursor = i;
            break;
        }
    }
    if (panel->modeHooks && panel->modeHooks->afterSort) panel->modeHooks->afterSort(panel);
}

int PanelSortModeForKey(int sortMode, int key) {
    // Keeps the reverse and other flag bits and replaces only the key bits; a mode that already
    // has exactly this key comes back unchanged.
    if ((sortMode & SORT_KEY_BITS) == key) return sortMode;
    return (sortMode & ~SORT_KEY_BITS) | key;
}

int PanelSortModeForTitle(int sortMode, int key) {
    // Choosing the current key's title toggles reverse; another key keeps the direction.
    if (KeyOf(sortMode) == key) return sortMode ^ SORT_REVERSE;
    return PanelSortModeForKey(sortMode, key);
}

int PanelApplySortMode(Panel* panel, int sortMode) {
    // Returns 1 only when the mode changed and the view was sorted again.
    if (sortMode == panel->settings.sortMode) return 0;
    panel->settings.sortMode = sortMode;
    PanelResort(panel);
    return 1;
}
