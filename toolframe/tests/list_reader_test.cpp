// Reading shared lists through real named sections, and the checks every
// tool makes of its request block.
#include <gtest/gtest.h>

#include <string.h>

#include <string>
#include <vector>

#include "list_cases.h"
#include "testkit.h"
#include "tool_request.h"

namespace {

// A named section holding exactly `bytes` (at least one byte).
struct Section {
    HANDLE handle = NULL;
    Section(const wchar_t* name, const void* bytes, size_t size) {
        // A section backed by the paging file must have a nonzero size, so an empty content asks
        // for 1 byte. New pages read as zeros.
        handle = CreateFileMappingW(INVALID_HANDLE_VALUE, NULL, PAGE_READWRITE, 0, (DWORD)(size ? size : 1), name);
        if (!handle) return;
        // Size 0 maps the whole section.
        void* view = MapViewOfFile(handle, FILE_MAP_WRITE, 0, 0, 0);
        if (view) {
            memcpy(view, bytes, size);
            // The view goes right away. The open handle alone keeps the named section alive until
            // the destructor closes it.
            UnmapViewOfFile(view);
        }
    }
    ~Section() {
        if (handle) CloseHandle(handle);
    }
};

// This builds a request naming the section in both the wide and the ANSI field. The item count
// limits how many records the reader is asked for.
PluginParams ListRequest(const wchar_t* name, unsigned count) {
    PluginParams p;
    memset(&p, 0, sizeof(p));
    p.operation = 6;
    p.sourceKind = 10;
    p.mainWindow = 612;
    p.itemCount = count;
    wcscpy(p.listName, name);
    // The ANSI copy uses the ANSI code page and is at most 260 bytes, terminator included.
    WideCharToMultiByte(CP_ACP, 0, name, -1, p.listNameAnsi, 260, NULL, NULL);
    return p;
}

// Reads the whole list: kind + name of each record, and whether it ended bad.
std::vector<std::u16string> ReadAll(const PluginParams& request, bool wide, bool* bad, DWORD* openError) {
    std::vector<std::u16string> out;
    ToolList list;
    *openError = ToolOpenList(request, wide, &list);
    // When opening fails, nothing is read and the list is not closed here.
    if (*openError) return out;
    ListRecord r;
    ListRecordResult result;
    // This reads until a result other than OK. That is END once every record asked for is read, or
    // BAD at a malformed record.
    while ((result = ToolNextRecord(&list, &r)) == LIST_RECORD_OK)
        out.push_back(std::u16string(1, (char16_t)r.kind) + std::u16string((const char16_t*)r.name));
    *bad = result == LIST_RECORD_BAD;
    // Once bad, always bad: nothing after a malformed record is read.
    EXPECT_EQ(result, ToolNextRecord(&list, &r));
    ToolCloseList(&list);
    // ToolCloseList must clear the section handle.
    EXPECT_EQ(NULL, list.section);
    return out;
}

TEST(ListReader, WideListsWellFormedAndMalformed) {
    int n = 0;
    for (const ListCase& c : ListCases()) {
        // The process id and case index give each case its own section name, so cases and parallel
        // runs do not meet. Each Section closes at the end of its pass.
        std::wstring name = L"FyxReaderTest" + std::to_wstring(GetCurrentProcessId()) + L"_" + std::to_wstring(n++);
        // The size is in bytes: two per char16_t unit.
        Section s(name.c_str(), c.content.data(), c.content.size() * 2);
        ASSERT_TRUE(s.handle) << c.label;
        bool bad = false;
        DWORD error = 0;
        std::vector<std::u16string> read = ReadAll(ListRequest(name.c_str(), c.itemCount), true, &bad, &error);
        // An open failure stops the test, since the case's expectations only apply to a list that
        // opened.
        ASSERT_EQ(0u, error) << c.label;
        EXPECT_EQ(c.read, read) << c.label;
        EXPECT_EQ(c.bad, bad) << c.label;
    }
}

TEST(ListReader, EightBitListsWellFormedAndMalformed) {
    int n = 0;
    for (const ListCase& c : ListCases()) {
        std::string bytes;
        // Every unit in the cases is below 128, so narrowing keeps each value.
        for (char16_t u : c.content) bytes += (char)u;
        std::wstring name = L"FyxReader8Test" + std::to_wstring(GetCurrentProcessId()) + L"_" + std::to_wstring(n++);
        Section s(name.c_str(), bytes.data(), bytes.size());
        ASSERT_TRUE(s.handle) << c.label;
        bool bad = false;
        DWORD error = 0;
        std::vector<std::u16string> read = ReadAll(ListRequest(name.c_str(), c.itemCount), false, &bad, &error);
        ASSERT_EQ(0u, error) << c.label;
        EXPECT_EQ(c.read, read) << c.label;
        EXPECT_EQ(c.bad, bad) << c.label;
    }
}

TEST(ListReader, RecordRunningToTheLastByteOfAFullPage) {
    // A section of exactly one page, filled to its end: the last record may
    // end on the last unit, and a length one more runs past the section.
    std::u16string content;
    while (content.size() + 7 + 8 <= 2048) content += u"0041abc";
    // The loop stops at 2037 units. At that point 2037 + 15 > 2048, so there are 291 records of 7
    // units each.
    size_t records = content.size() / 7;
    // 2048 - 2037 leaves 11 units for the last record: 3 length digits, the kind and 7 x's.
    size_t left = 2048 - content.size();
    std::u16string last = Repeat(u'x', left - 4);
    wchar_t digits[4];
    // A buffer of 4 holds three digits and the terminator. Here "008" is the kind plus 7 name
    // units, ending on unit 2048.
    swprintf(digits, 4, L"%03u", (unsigned)(left - 3));
    content += std::u16string((const char16_t*)digits, 3) + u"1" + last;
    ASSERT_EQ(2048u, content.size());
    // 4096 bytes are exactly the 2048 units, so the section holds nothing past the content.
    Section ok(L"FyxReaderFullPage", content.data(), 4096);
    bool bad = true;
    DWORD error = 0;
    std::vector<std::u16string> read = ReadAll(ListRequest(L"FyxReaderFullPage", (unsigned)records + 1), true, &bad,
                                               &error);
    EXPECT_EQ(records + 1, read.size());
    EXPECT_FALSE(bad);

    swprintf(digits, 4, L"%03u", (unsigned)(left - 2));
    // The last record's length field starts at 291 * 7 = 2037. "009" now asks for one unit beyond
    // the section.
    content.replace(records * 7, 3, (const char16_t*)digits, 3);
    Section past(L"FyxReaderPastPage", content.data(), 4096);
    read = ReadAll(ListRequest(L"FyxReaderPastPage", (unsigned)records + 1), true, &bad, &error);
    EXPECT_EQ(records, read.size());
    EXPECT_TRUE(bad);
}

TEST(ListReader, MissingListIsAnOpenError) {
    ToolList list;
    // A name with no section behind it is a nonzero open error.
    EXPECT_NE(0u, ToolOpenList(ListRequest(L"FyxNoSuchList", 1), true, &list));
    ListRecord r;
    // A list that never opened still answers BAD and can still be closed.
    EXPECT_EQ(LIST_RECORD_BAD, ToolNextRecord(&list, &r));
    ToolCloseList(&list);
}

TEST(ToolItemName, SameRulesAsListNames) {
    struct {
        const wchar_t* name;
        bool safe;
    } cases[] = {{L"a.txt", true}, {L"..a", true}, {L"a b", true}, {L"", false}, {L".", false},
                 {L"..", false},   {L" ", false},   {L"a\\b", false}, {L"a/b", false}, {L"c:", false},
                 {L"*.*", false},  {L"a?", false}};
    for (const auto& c : cases) EXPECT_EQ(c.safe, ToolItemNameIsSafe(c.name)) << c.name;
    wchar_t longest[261];
    for (int i = 0; i < 260; ++i) longest[i] = L'n';
    longest[260] = 0;
    EXPECT_FALSE(ToolItemNameIsSafe(longest));  // 260 units: over the limit
    longest[259] = 0;
    EXPECT_TRUE(ToolItemNameIsSafe(longest));
}

TEST(ToolJoinPath, JoinsOrRefusesNeverCuts) {
    wchar_t out[260];
    EXPECT_TRUE(ToolJoinPath(out, L"C:\\dir", L"a.txt"));
    EXPECT_STREQ(L"C:\\dir\\a.txt", out);
    // A directory ending in a backslash gets no second one.
    EXPECT_TRUE(ToolJoinPath(out, L"C:\\", L"a.txt"));
    EXPECT_STREQ(L"C:\\a.txt", out);
    EXPECT_FALSE(ToolJoinPath(out, L"", L"a.txt"));
    // A refused join leaves out empty rather than holding a cut path.
    EXPECT_STREQ(L"", out);

    std::wstring dir = L"C:\\" + std::wstring(250, L'd');  // 253 units
    EXPECT_TRUE(ToolJoinPath(out, dir.c_str(), L"12345"));  // 253 + 1 + 5 = 259
    EXPECT_EQ(259u, wcslen(out));
    EXPECT_FALSE(ToolJoinPath(out, dir.c_str(), L"123456"));  // 260: does not fit
    EXPECT_STREQ(L"", out);
}

// The blocks below are read in this process (not a tool), which gets the block
// stored last.
TEST(ToolBeginRequest, TextsEndWithinTheirFieldsAndOwnershipDecides) {
    PluginParams p;
    // Every byte is 'A', so no text field holds a zero unit until the reader ends it.
    memset(&p, 'A', sizeof(p));  // no terminator anywhere
    p.operation = 0;
    p.sourceKind = 8;
    p.archiveType = 0;
    p.mainWindow = 612;
    FYXPLG_SavePluginParams(p);
    PluginParams got;
    // Operation 0 from kind 8 belongs to the erase tool, as the ownership table below also lists.
    // So this call works and returns the block.
    ASSERT_EQ(TOOL_START_WORK, ToolBeginRequest(TOOL_ERASER, L"", 3, L"1.20", &got));
    const wchar_t* fields[] = {got.sourceDir, got.targetDir, got.itemName,  got.targetMask,   got.listName,
                               got.entryName, got.panelPath, got.runFile, got.runDirectory};
    // Each text must end within its 260-unit field, at 259 units.
    for (const wchar_t* f : fields) EXPECT_EQ(259u, wcsnlen(f, 260));
    EXPECT_EQ(259u, strnlen(got.listNameAnsi, 260));

    // Not this program's operation, or no main window: end at once.
    EXPECT_EQ(TOOL_START_END, ToolBeginRequest(TOOL_MOVER, L"", 2, L"1.40", &got));
    // The same stored block belongs to neither the move tool nor the archive tool, so both end at
    // once.
    EXPECT_EQ(TOOL_START_END, ToolBeginRequest(TOOL_ARC, L"", 5, L"1.00", &got));
    // The erase tool owns the request, but without a main window it must still end.
    p.mainWindow = 0;
    FYXPLG_SavePluginParams(p);
    EXPECT_EQ(TOOL_START_END, ToolBeginRequest(TOOL_ERASER, L"", 3, L"1.20", &got));

    // "version" is answered and nothing else happens.
    FYXPLG_InitVersionBuffer();
    EXPECT_EQ(TOOL_START_END, ToolBeginRequest(TOOL_ERASER, L"version", 3, L"1.20", &got));
    EXPECT_STREQ(L"1.20", FYXPLG_GetLineFromVersionBuffer(3));

    // Nothing of this test stays queued for a tool started later.
    FYXPLG_WithdrawPluginParams(p);
    // Both blocks stored above are withdrawn, one with each main window value.
    p.mainWindow = 612;
    FYXPLG_WithdrawPluginParams(p);
}

TEST(ToolOwnsRequest, EachOperationHasOneTool) {
    struct {
        uint32_t operation, sourceKind, archiveType;
        int tool;  // 0 none
    } cases[] = {{0, 0, 0, 0},          {0, 8, 0, TOOL_ERASER}, {1, 10, 0, TOOL_ERASER}, {6, 8, 0, TOOL_MOVER},
                 {7, 10, 0, TOOL_MOVER}, {6, 8, 2, TOOL_ARC},    {7, 8, 1, TOOL_ARC},     {2, 8, 0, TOOL_ARC},
                 {3, 6, 1, TOOL_ARC},    {4, 0, 0, TOOL_ARC},    {5, 0, 0, TOOL_ARC}};
    // Each row is checked against all three tools. Only the listed tool may own it, and a row with
    // 0 must be owned by none.
    for (const auto& c : cases) {
        PluginParams p;
        memset(&p, 0, sizeof(p));
        p.operation = c.operation;
        p.sourceKind = c.sourceKind;
        p.archiveType = c.archiveType;
        for (ToolProgram t : {TOOL_MOVER, TOOL_ERASER, TOOL_ARC})
            EXPECT_EQ(c.tool == (int)t, ToolOwnsRequest(t, p)) << c.operation << "/" << c.archiveType << " " << t;
    }
}

}  // namespace
