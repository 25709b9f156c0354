// The extension table, the load-now decision and the icon of a row, as
// plain decisions.
#include <gtest/gtest.h>

#include <string>

#include "entry_icons.h"

namespace {

// Checks what ExtTableAdd refuses, and that a lookup uses the lower-cased text after the last dot.
TEST(ExtTable, MatchesLowerCaseExtensionsAndSkipsWhatItCannotHold) {
    ExtTable t = {};
    EXPECT_EQ(0, ExtTableAdd(&t, L"JPG", 3));
    EXPECT_EQ(0, ExtTableAdd(&t, L"txt", 4));
    // "." is one character long, so the table takes it.
    EXPECT_EQ(0, ExtTableAdd(&t, L".", 9));  // never matches: no extension is "."
    // Ten characters would be cut into a false "abcdefghi" entry: left out whole.
    EXPECT_EQ(1, ExtTableAdd(&t, L"abcdefghij", 5));
    // An empty name is refused like an over-long one.
    EXPECT_EQ(1, ExtTableAdd(&t, L"", 6));
    EXPECT_EQ(0, ExtTableAdd(&t, L"abcdefghi", 7));
    const struct {
        const wchar_t* name;
        int index;
    } cases[] = {
        {L"photo.JPG", 3}, {L"a.b.jpg", 3}, {L"notes.TxT", 4}, {L"jpg", -1}, {L"photo.jpeg", -1},
        {L"x.abcdefghij", -1}, {L"x.abcdefghi", 7}, {L"trailing.", -1}, {L"x.abcdefghijk", -1}, {L"", -1},
    };
    // Streaming the name's length labels a failing case. "x.abcdefghij" passes the 10-character
    // lookup limit but has no entry. "x.abcdefghijk" fails the limit, and "" has no dot.
    for (const auto& c : cases) EXPECT_EQ(c.index, ExtTableLookUp(&t, c.name)) << std::wstring(c.name).size();

    // Filling up with the same name "e" shows that duplicates are accepted until the table is
    // full.
    for (int i = t.count; i < EXT_TABLE_MAX; i++) EXPECT_EQ(0, ExtTableAdd(&t, L"e", 0));
    EXPECT_EQ(1, ExtTableAdd(&t, L"one", 1));  // past 200: not written
    // The refused add leaves count at the maximum.
    EXPECT_EQ(EXT_TABLE_MAX, t.count);
}

// Inputs are written in field order: fresh, visited, ready, same path, same top, same count. The
// outputs are loadNow, clearVisited, clearReady. For "nothing", the path is visited but the
// listing is not fresh, and no result is ready.
TEST(LoadNow, VisitedFreshListingOrAMatchingWarmUp) {
    struct Case {
        const char* what;
        LoadNowInput in;
        LoadNowResult out;
    };
    const Case cases[] = {
        {"fresh and visited", {1, 1, 0, 0, 0, 0}, {1, 1, 0}},
        {"fresh, first visit", {1, 0, 0, 0, 0, 0}, {0, 0, 0}},
        {"ready and all the same", {0, 0, 1, 1, 1, 1}, {1, 0, 1}},
        {"ready, scrolled since", {0, 0, 1, 1, 0, 1}, {0, 0, 1}},
        {"ready, other directory", {0, 0, 1, 0, 1, 1}, {0, 0, 1}},
        {"ready, other count", {0, 0, 1, 1, 1, 0}, {0, 0, 1}},
        {"fresh and visited while ready: ready waits", {1, 1, 1, 1, 1, 1}, {1, 1, 0}},
        {"nothing", {0, 1, 0, 1, 1, 1}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        // Labels any failure with the case's name.
        SCOPED_TRACE(c.what);
        LoadNowResult r = DecideLoadNow(c.in);
        EXPECT_EQ(c.out.loadNow, r.loadNow);
        EXPECT_EQ(c.out.clearVisited, r.clearVisited);
        EXPECT_EQ(c.out.clearReady, r.clearReady);
    }
}

// Builds a row that is pending unless it has the resolved flag. Index 12 lets resolved cases check
// that it passes through. extIndex -1 means no table match, and loading and shell icons are both
// on.
RowIconInput Row(int mode, DWORD flags) {
    RowIconInput in = {};
    in.mode = mode;
    in.flags = flags;
    in.iconPending = (flags & EF_ICON_RESOLVED) ? 0 : 1;
    in.iconIndex = 12;
    in.extIndex = -1;
    in.loadIconsBit = 1;
    in.shellShowIcons = 1;
    return in;
}

TEST(RowIcon, EachModeByTheRules) {
    const int FS = PANEL_FILESYSTEM, SH = PANEL_SHELL, AR = PANEL_ARCHIVE;
    struct Case {
        const char* what;
        RowIconInput in;
        int source, index, recordPending, resolveShared;
    };
    // Copies the row and lets a captureless lambda, taken as a function pointer, change it. Commas
    // in the lambdas set several fields.
    auto with = [](RowIconInput in, void (*f)(RowIconInput*)) {
        f(&in);
        return in;
    };
    // In shell mode a directory with icons shown is not given the folder picture. "shell pending"
    // therefore expects the generic icon with the name recorded.
    const Case cases[] = {
        {"parent", Row(FS, EF_DIRECTORY | EF_PARENT), ROW_ICON_PARENT, 0, 0, 0},
        {"plain folder", Row(FS, EF_DIRECTORY), ROW_ICON_FOLDER, 0, 0, 0},
        {"file in the table, fresh, loading off",
         with(Row(FS, 0), [](RowIconInput* i) { i->extIndex = 4, i->fresh = 1, i->loadIconsBit = 0; }), ROW_ICON_SHARED, 4,
         0, 1},
        {"fresh file", with(Row(FS, 0), [](RowIconInput* i) { i->fresh = 1; }), ROW_ICON_GENERIC, 0, 0, 0},
        {"pending file", Row(FS, 0), ROW_ICON_GENERIC, 0, 1, 0},
        {"pending file, load now", with(Row(FS, 0), [](RowIconInput* i) { i->loadNow = 1; }), ROW_ICON_ASK_SHELL, 0, 0,
         0},
        {"load now but loading off: pending",
         with(Row(FS, 0), [](RowIconInput* i) { i->loadNow = 1, i->loadIconsBit = 0; }), ROW_ICON_GENERIC, 0, 1, 0},
        {"visited fresh listing loads", with(Row(FS, 0), [](RowIconInput* i) { i->loadNow = 1, i->fresh = 1; }),
         ROW_ICON_ASK_SHELL, 0, 0, 0},
        {"resolved own", Row(FS, EF_ICON_RESOLVED), ROW_ICON_PANEL, 12, 0, 0},
        {"resolved shared", Row(FS, EF_ICON_RESOLVED | EF_SHARED_ICON), ROW_ICON_SHARED, 12, 0, 0},
        {"read-only folder pending",
         with(Row(FS, EF_DIRECTORY), [](RowIconInput* i) { i->attributes = FILE_ATTRIBUTE_READONLY; }),
         ROW_ICON_FOLDER, 0, 1, 0},
        {"system folder, load now",
         with(Row(FS, EF_DIRECTORY), [](RowIconInput* i) { i->attributes = FILE_ATTRIBUTE_SYSTEM, i->loadNow = 1; }),
         ROW_ICON_ASK_SHELL, 0, 0, 0},
        {"read-only folder on a CD-ROM",
         with(Row(FS, EF_DIRECTORY), [](RowIconInput* i) { i->attributes = FILE_ATTRIBUTE_READONLY, i->onCdRom = 1; }),
         ROW_ICON_FOLDER, 0, 0, 0},
        {"archive file in the table, never the shell",
         with(Row(AR, 0), [](RowIconInput* i) { i->extIndex = 2, i->loadNow = 1; }), ROW_ICON_SHARED, 2, 0, 1},
        {"archive file", with(Row(AR, 0), [](RowIconInput* i) { i->loadNow = 1; }), ROW_ICON_GENERIC, 0, 0, 0},
        {"archive folder", Row(AR, EF_DIRECTORY), ROW_ICON_FOLDER, 0, 0, 0},
        {"shell, icons hidden, folder", with(Row(SH, EF_DIRECTORY), [](RowIconInput* i) { i->shellShowIcons = 0; }),
         ROW_ICON_FOLDER, 0, 0, 0},
        {"shell, icons hidden, item", with(Row(SH, 0), [](RowIconInput* i) { i->shellShowIcons = 0, i->loadNow = 1; }),
         ROW_ICON_GENERIC, 0, 0, 0},
        {"shell pending", Row(SH, EF_DIRECTORY), ROW_ICON_GENERIC, 0, 1, 0},
        {"shell load now", with(Row(SH, 0), [](RowIconInput* i) { i->loadNow = 1; }), ROW_ICON_ASK_SHELL, 0, 0, 0},
        {"shell resolved", Row(SH, EF_ICON_RESOLVED), ROW_ICON_PANEL, 12, 0, 0},
        {"shell parent", Row(SH, EF_PARENT | EF_DIRECTORY), ROW_ICON_PARENT, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RowIconDecision d = DecideRowIcon(c.in);
        EXPECT_EQ(c.source, d.source);
        // Index is checked only where it names an icon in a list. Other sources leave it at 0.
        if (c.source == ROW_ICON_SHARED || c.source == ROW_ICON_PANEL) {
            EXPECT_EQ(c.index, d.index);
        }
        // Every case checks both flags, so a wrong extra request fails too.
        EXPECT_EQ(c.recordPending, d.recordPending);
        EXPECT_EQ(c.resolveShared, d.resolveShared);
    }
}

}  // namespace
