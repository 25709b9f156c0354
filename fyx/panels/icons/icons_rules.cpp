// Which icon a row shows and when the shell is asked: plain decisions.
#include "entry_icons.h"

#include <wchar.h>

namespace {

wchar_t Lower(wchar_t c) { return c >= L'A' && c <= L'Z' ? (wchar_t)(c + 32) : c; }

}  // namespace

// Returns 0 after appending, or 1 without writing when the table is full or the name is null,
// empty or longer than EXT_NAME_CHARS. Names are stored lower-cased so lookups ignore ASCII case.
// Duplicates are appended again, and a lookup finds the earliest.
int ExtTableAdd(ExtTable* table, const wchar_t* name, int index) {
    size_t n = name ? wcslen(name) : 0;
    if (table->count >= EXT_TABLE_MAX || n == 0 || n > (size_t)EXT_NAME_CHARS) return 1;
    ExtIcon& e = table->entries[table->count++];
    for (size_t i = 0; i < n; i++) e.name[i] = Lower(name[i]);
    e.name[n] = 0;
    e.index = index;
    return 0;
}

// Takes the text after the last dot and lower-cases it, so "a.b.JPG" looks up "jpg". It returns
// the index of the first entry with that name, or -1 when there is no dot, nothing follows it
// ("trailing."), the extension is over 10 characters, or nothing matches.
int ExtTableLookUp(const ExtTable* table, const wchar_t* fileName) {
    const wchar_t* dot = fileName ? wcsrchr(fileName, L'.') : NULL;
    if (!dot) return -1;
    size_t n = wcslen(dot + 1);
    // The 10-character limit keeps the copy, plus its terminator, inside ext[11].
    if (n < 1 || n > 10) return -1;
    wchar_t ext[11];
    for (size_t i = 0; i < n; i++) ext[i] = Lower(dot[1 + i]);
    ext[n] = 0;
    for (int i = 0; i < table->count; i++)
        if (wcscmp(table->entries[i].name, ext) == 0) return table->entries[i].index;
    return -1;
}

// A fresh listing of a visited path wins and leaves ready alone, so the warm-up result waits for a
// later paint. Otherwise a ready result is always consumed, even when it is rejected, and it loads
// only if path, top row and count all still match.
LoadNowResult DecideLoadNow(const LoadNowInput& in) {
    LoadNowResult r = {0, 0, 0};
    if (in.fresh && in.pathVisited) {
        r.loadNow = 1;
        r.clearVisited = 1;
    } else if (in.ready) {
        r.clearReady = 1;
        r.loadNow = in.samePath && in.sameTop && in.sameCount;
    }
    return r;
}

RowIconDecision DecideRowIcon(const RowIconInput& in) {
    RowIconDecision d = {ROW_ICON_GENERIC, 0, 0, 0};
    int directory = (in.flags & EF_DIRECTORY) != 0;
    // A row counts as resolved only if it has the flag and is not still marked pending.
    int resolved = !in.iconPending && (in.flags & EF_ICON_RESOLVED);
    // The parent row gets its own picture in every mode, before any other rule.
    if (in.flags & EF_PARENT) {
        d.source = ROW_ICON_PARENT;
        return d;
    }
    // Archive rows never ask the shell and never record a pending name.
    if (in.mode == PANEL_ARCHIVE) {
        if (directory) {
            d.source = ROW_ICON_FOLDER;
        } else if (in.extIndex >= 0) {
            d.source = ROW_ICON_SHARED;
            d.index = in.extIndex;
            d.resolveShared = 1;
        }
        return d;
    }
    if (in.mode == PANEL_SHELL) {
        // With shell icons hidden, rows get placeholders and nothing is recorded, even when
        // loadNow is set.
        if (!in.shellShowIcons) {
            d.source = directory ? ROW_ICON_FOLDER : ROW_ICON_GENERIC;
            return d;
        }
        if (resolved) {
            d.source = (in.flags & EF_SHARED_ICON) ? ROW_ICON_SHARED : ROW_ICON_PANEL;
            d.index = in.iconIndex;
        } else if (in.fresh) {
            d.source = ROW_ICON_GENERIC;
        } else if (in.loadNow) {
            d.source = ROW_ICON_ASK_SHELL;
        } else {
            d.source = ROW_ICON_GENERIC;
            d.recordPending = 1;
        }
        return d;
    }
    // The file system.
    int customised = directory && (in.attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_SYSTEM)) && !in.onCdRom;
    if (directory && !customised) {
        d.source = ROW_ICON_FOLDER;
        return d;
    }
    // For files, a match in the extension table comes before a resolved icon and before freshness
    // or loading.
    if (!directory && in.extIndex >= 0) {
        d.source = ROW_ICON_SHARED;
        d.index = in.extIndex;
        d.resolveShared = 1;
        return d;
    }
    if (resolved) {
        d.source = (in.flags & EF_SHARED_ICON) ? ROW_ICON_SHARED : ROW_ICON_PANEL;
        d.index = in.iconIndex;
        return d;
    }
    int placeholder = directory ? ROW_ICON_FOLDER : ROW_ICON_GENERIC;
    // The shell is asked only when loading is on. With loadNow set but loadIconsBit clear, the row
    // falls through to the pending branch.
    if (in.loadNow && in.loadIconsBit) {
        d.source = ROW_ICON_ASK_SHELL;
    } else if (in.fresh) {
        d.source = placeholder;
    } else {
        d.source = placeholder;
        // Unlike shell mode, a pending name is recorded here only while the entry is still marked
        // pending.
        d.recordPending = in.iconPending != 0;
    }
    return d;
}
