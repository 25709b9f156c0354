// The deciding parts of a request over an in-memory panel: subject texts,
// list bytes, list names, the reset block, 8-bit names; and the error box.
#include <gtest/gtest.h>

#include <string.h>

#include "box_reader.h"
#include "fsk.h"
#include "language.h"
#include "memory_panel.h"
#include "panel_select.h"
#include "requests.h"

using namespace fyxtest;

namespace {

// The built-in English lines in the plugin's language buffer, as the main
// program publishes them.
class Requests : public ::testing::Test {
protected:
    // Runs once for the suite: the built-in lines are loaded, published and then freed. A load
    // failure stops the suite's setup.
    static void SetUpTestSuite() {
        LanguageTable table = {};
        ASSERT_EQ(0, LanguageLoadBuiltin(&table));
        LanguagePublish(&table);
        LanguageFree(&table);
    }
};

// Selects the named entries.
void Select(MemoryPanel& panel, std::initializer_list<const wchar_t*> names) {
    // Each name must be found; with an empty list, nothing changes.
    for (const wchar_t* n : names) ASSERT_EQ(0, PanelSelectByName(panel.get(), n, 0)) << n;
}

// With the second MemoryPanel argument true, index 0 is the parent entry and d1 through c follow
// at 1 to 5, as the cursor cases below rely on.
std::vector<Item> DirsAndFiles() {
    return {{L"d1", true, 0, false}, {L"d2", true, 0, false}, {L"a", false, 1, false},
            {L"b", false, 2, false}, {L"c", false, 3, false}};
}

TEST_F(Requests, SubjectTexts) {
    std::wstring longName(259, L'n');
    struct Case {
        const char* label;
        std::vector<Item> items;
        std::vector<const wchar_t*> selected;
        int cursor;
        bool unpack;
        SubjectKind kind;
        std::wstring text;
    } cases[] = {
        {"2 dirs + 3 files", DirsAndFiles(), {L"c", L"d2", L"a", L"d1", L"b"}, 1, false, SUBJECT_SELECTION,
         L"2 directories and 3 files to"},
        {"1 dir + 1 file", DirsAndFiles(), {L"d2", L"b"}, 1, false, SUBJECT_SELECTION, L"1 directory and 1 file to"},
        {"dirs only", DirsAndFiles(), {L"d1", L"d2"}, 1, false, SUBJECT_SELECTION, L"2 directories to"},
        {"files only", DirsAndFiles(), {L"a", L"c"}, 1, false, SUBJECT_SELECTION, L"2 files to"},
        {"files only, unpack", DirsAndFiles(), {L"a", L"c"}, 1, true, SUBJECT_SELECTION, L"2 archives to"},
        {"cursor file", DirsAndFiles(), {}, 4, false, SUBJECT_SINGLE, L"file  'b' to"},
        {"cursor file, unpack", DirsAndFiles(), {}, 4, true, SUBJECT_SINGLE, L"archive  'b' to"},
        {"one selected directory", DirsAndFiles(), {L"d2"}, 4, true, SUBJECT_SINGLE, L"directory  'd2' to"},
        {"cursor on the parent", DirsAndFiles(), {}, 0, false, SUBJECT_NONE, L""},
    };
    for (Case& c : cases) {
        MemoryPanel panel(c.items, true);
        Select(panel, {});
        for (const wchar_t* n : c.selected) PanelSelectByName(panel.get(), n, 0);
        panel->cursor = c.cursor;
        RequestSubject s;
        EXPECT_EQ(c.kind, PrepareSubject(panel.get(), c.unpack, false, &s)) << c.label;
        EXPECT_EQ(c.text, s.text) << c.label;
    }

    // A long name is shortened to 300 pixels, as the file utility shortens it.
    std::vector<Item> items = {{longName.c_str(), false, 1, false}};
    MemoryPanel panel(items, false);
    panel->cursor = 0;
    RequestSubject s;
    ASSERT_EQ(SUBJECT_SINGLE, PrepareSubject(panel.get(), false, false, &s));
    std::wstring shortened = FYX_FSK_PathCompactPath(longName.c_str(), 300);
    EXPECT_LT(shortened.size(), longName.size());
    EXPECT_EQ(L"file  '" + shortened + L"' to", std::wstring(s.text));
    EXPECT_EQ(longName, s.item.name);  // the record keeps the whole name
}

TEST_F(Requests, EmptyPanelHasNoSubject) {
    MemoryPanel panel({}, false);
    RequestSubject s;
    // Without items, and so without a parent entry, there is no subject even with the third
    // argument true.
    EXPECT_EQ(SUBJECT_NONE, PrepareSubject(panel.get(), false, true, &s));
}

TEST_F(Requests, SingleItemMarksAndTheirRelease) {
    MemoryPanel panel(DirsAndFiles(), true);
    panel->cursor = 3;  // "a", not selected
    RequestSubject s;
    ASSERT_EQ(SUBJECT_SINGLE, PrepareSubject(panel.get(), false, true, &s));
    EXPECT_TRUE(s.isCursorItem);
    EXPECT_FALSE(s.wasSelected);
    // The cursor item carries a temporary mark while the request is prepared, which is why it
    // shows up in the list.
    EXPECT_TRUE(panel.IsSelected(3));  // in the list while the request is prepared
    EXPECT_EQ(u"0021a", ComposeWideList(panel.get()));
    ReleaseSubject(panel.get(), &s);
    EXPECT_FALSE(panel.IsSelected(3));
    // ReleaseSubject drops both the mark and the selected-file count again, back to 0.
    EXPECT_EQ(0u, panel->selectedFiles);

    // Selected before: the mark stays after the request.
    Select(panel, {L"c"});
    ASSERT_EQ(SUBJECT_SINGLE, PrepareSubject(panel.get(), false, true, &s));
    EXPECT_TRUE(s.wasSelected);
    EXPECT_FALSE(s.isCursorItem);
    EXPECT_EQ(5, s.position);
    ReleaseSubject(panel.get(), &s);
    EXPECT_TRUE(panel.IsSelected(5));
}

TEST_F(Requests, HostileLanguageLineReadsNoMissingArgument) {
    wchar_t out[64];
    const wchar_t* texts[] = {L"x"};
    unsigned numbers[] = {7};
    // Only %s and %u take arguments, from texts and numbers in turn; missing ones become empty and
    // 0. %d, %n and %ls are copied as text, and %% gives %. Traced: "x", "", 7, 0 give "x  7 0 %d
    // %n % %ls".
    FormatLine(L"%s %s %u %u %d %n %% %ls", texts, 1, numbers, 1, out, 64);
    EXPECT_STREQ(L"x  7 0 %d %n % %ls", out);
    // With room for 5 characters, four are copied and the terminator takes the last place.
    FormatLine(L"0123456789", NULL, 0, NULL, 0, out, 5);
    EXPECT_STREQ(L"0123", out);
}

TEST_F(Requests, ListBytesInPanelOrder) {
    std::wstring longName(259, L'n');
    std::vector<Item> items = DirsAndFiles();
    items.push_back({longName.c_str(), false, 4, false});
    items.push_back({L"unselected", false, 5, false});
    MemoryPanel panel(items, true);
    // The long name is selected first and the rest in scrambled order; the records must still
    // follow panel order: d1, d2, a, b, c, the long name.
    Select(panel, {longName.c_str(), L"c", L"d2", L"a", L"d1", L"b"});
    std::u16string expected = u"0030d10030d2002" u"1a0021b0021c2601" + std::u16string(259, u'n');
    EXPECT_EQ(expected, ComposeWideList(panel.get()));
    // The expected units add ten to each selected name's length: two names of 2, three of 1, and
    // one of 259.
    EXPECT_EQ((2 + 10) * 2 + (1 + 10) * 3 + (259 + 10), ListSectionUnits(panel.get()));
}

TEST_F(Requests, ListNamesFollowEachOther) {
    PluginParams p;
    // Reset first, so the name fields start empty.
    ResetRequest(&p, NULL);
    unsigned counter = 0;
    const char* expected[] = {"C612C0", "C612C1", "C612C2"};
    for (const char* e : expected) {
        // Each call appends the counter's current value in decimal to the base and then advances
        // it. So "C612C" gives "C612C0", "C612C1", "C612C2", and the counter ends at 3.
        NextListName(&p, L"C612C", &counter);
        EXPECT_STREQ(e, p.listNameAnsi);
        wchar_t wide[16];
        swprintf(wide, 16, L"%hs", e);
        EXPECT_STREQ(wide, p.listName);
    }
    EXPECT_EQ(3u, counter);
}

TEST_F(Requests, ResetBlockIsZeroButTheMainWindow) {
    PluginParams p;
    // Filled with 0xAB, so any byte the reset skips would show as nonzero.
    memset(&p, 0xAB, sizeof(p));
    ResetRequest(&p, (HWND)(uintptr_t)0x00123456);
    const unsigned char* bytes = (const unsigned char*)&p;
    for (size_t i = 0; i < sizeof(p); ++i) {
        // Bytes 12 to 15 are the only ones allowed to be nonzero; the test expects mainWindow's
        // value there.
        if (i < 12 || i >= 16) ASSERT_EQ(0, bytes[i]) << i;
    }
    EXPECT_EQ(0x00123456u, p.mainWindow);
}

TEST_F(Requests, AnsiNamesMustConvertExactly) {
    // Under a UTF-8 code page every name converts, so the refusals below cannot be tested.
    if (GetACP() == CP_UTF8) GTEST_SKIP() << "every name converts to UTF-8";
    struct {
        const wchar_t* name;
        bool ok;
    } cases[] = {{L"plain.txt", true},
                 {L"\x0436.txt", false},    // Cyrillic: outside a Western code page
                 {L"\xFF21.txt", false},    // fullwidth A: best fit would name "A.txt"
                 {L"\x4E2D\x6587", false}}; // outside too
    for (const auto& c : cases) {
        char out[260];
        size_t n = 0;
        EXPECT_EQ(c.ok, ConvertNameToAnsi(c.name, out, sizeof(out), &n)) << c.name;
    }
    MemoryPanel panel({{L"plain.txt", false, 1, false}, {L"\xFF21.txt", false, 1, false}}, false);
    Select(panel, {L"plain.txt"});
    std::string records;
    size_t bytes = 0;
    // With only the plain name selected, the list is built.
    ASSERT_TRUE(ComposeAnsiList(panel.get(), &records, &bytes));
    EXPECT_EQ("0101plain.txt", records);
    EXPECT_EQ(19u, bytes);
    Select(panel, {L"\xFF21.txt"});
    // Once the fullwidth name is also selected, the whole list fails rather than leaving that name
    // out.
    EXPECT_FALSE(ComposeAnsiList(panel.get(), &records, &bytes));
}

TEST_F(Requests, ErrorBoxPerCode) {
    struct {
        DWORD code;
        const wchar_t* caption;
        int icon;
    } cases[] = {{0, L"Fyx", BOX_ICON_WARNING}, {1, L"Fyx", BOX_ICON_WARNING}, {2, L"Fyx", BOX_ICON_WARNING},
                 {3, L"Pack", BOX_ICON_ERROR},  {4, L"Fyx", BOX_ICON_WARNING}, {5, L"Fyx", BOX_ICON_WARNING},
                 {6, L"Fyx", BOX_ICON_WARNING}, {7, L"Fyx", BOX_ICON_WARNING}, {500, L"Fyx", BOX_ICON_WARNING}};
    const wchar_t* texts[] = {L"You must select at least one file or directory!",
                              L"You must select one file for view or edit operation!",
                              L"You must select file or directory to rename!",
                              L"Error with packing!",
                              L"You must select at least one file for unpacking!",
                              L"Error with converting UNICODE string to ANSI code page.\nPlease rename the file(s) to "
                              L"solve the problem.",
                              L"This operation is allowed only when both of paths are file system paths!",
                              L"Destination directory does not exists."};
    std::wstring systemText = FYX_FSK_GetErrorStringFromSystem(ERROR_ACCESS_DENIED);
    for (const auto& c : cases) {
        // A picture is saved only for the code 5 box.
        std::wstring picture = c.code == 5 ? JoinPath(TestProgramDir(), L"request_error_box.bmp") : L"";
        // Started before the call, because for these codes ShowRequestError does not return while
        // its box is open.
        BoxReader reader(10000, picture);
        ShowRequestError(NULL, c.code, ERROR_ACCESS_DENIED);
        const BoxSeen& box = reader.Stop();
        ASSERT_TRUE(box.seen) << c.code;
        EXPECT_EQ(c.caption, box.caption) << c.code;
        // Traced: code 2 shows texts[2], and code 500 shows the system's text for
        // ERROR_ACCESS_DENIED.
        EXPECT_EQ(c.code == 500 ? systemText : std::wstring(texts[c.code]), box.text) << c.code;
        EXPECT_EQ(c.icon, box.icon) << c.code;
    }
    // Codes on either side of the known ones show no box at all.
    for (DWORD code : {8u, 9u, 499u, 501u}) {
        BoxReader reader(1500);
        ShowRequestError(NULL, code, ERROR_ACCESS_DENIED);  // returns at once: no modal box
        EXPECT_FALSE(reader.Stop().seen) << code;
    }
}

}  // namespace
