// Requests issued for real: the list written, the block stored, the tool
// (a probe under the tool's name) started from the program folder, and the
// failures that must not pass unseen.
#include <gtest/gtest.h>

#include <objbase.h>
#include <string.h>

#include "box_reader.h"
#include "fsk.h"
#include "handoff_common.h"
#include "language.h"
#include "memory_panel.h"
#include "panel_select.h"
#include "requests.h"

using namespace fyxtest;
using namespace handoff;

namespace {

// The fixture sets up COM and the language once for the whole suite. Each test then gets a fresh
// probe folder, a main window and a list-name base built from that window. counter_ starts at 0 in
// every test.
class Issue : public ::testing::Test {
protected:
    // COM is entered apartment-threaded once for all tests. The built-in language table is loaded
    // and published before any test can show a message box. If the load fails, the suite set-up
    // stops.
    static void SetUpTestSuite() {
        CoInitializeEx(NULL, COINIT_APARTMENTTHREADED);
        LanguageTable table = {};
        ASSERT_EQ(0, LanguageLoadBuiltin(&table));
        LanguagePublish(&table);
        LanguageFree(&table);
    }
    void SetUp() override {
        ASSERT_TRUE(MakeProbeFolder(&folder_));
        Drain(folder_);
        // For a window value of 1234 the base is L"C1234C". An unsigned long is 32-bit here, so at
        // most 10 digits plus two letters and the terminator fit in the 32 characters.
        swprintf(base_, 32, L"C%luC", (unsigned long)PluginWindowValue(main_.window()));
    }
    // Every held list is released here as well, so a test that stops before its tool ends leaves
    // no section behind for the next test.
    void TearDown() override { ReleaseAllLists(); }

    // Waits, answering the tools, until `done` holds; false on time-out.
    template <typename Done>
    bool PumpUntil(Done done, DWORD ms = 20000) {
        // The unsigned subtraction GetTickCount() - start stays correct across the tick counter's
        // wraparound. By default the wait ends after 20000 ms.
        DWORD start = GetTickCount();
        while (!done()) {
            if (GetTickCount() - start > ms) return false;
            // Messages are dispatched on every round so that the main window can handle what the
            // tools send it; without this the finish count would never rise.
            MSG msg;
            while (PeekMessageW(&msg, NULL, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
            Sleep(20);
        }
        return true;
    }

    ProgramFolder folder_;
    FinishCounter main_;
    wchar_t base_[32];
    unsigned counter_ = 0;
};

// One entry with the second field true and two with it false. In the written lists the first entry
// carries 0 and the others 1, as the expected texts below show.
std::vector<Item> Selection() {
    return {{L"d1", true, 0, false}, {L"a.txt", false, 1, false}, {L"b.txt", false, 2, false}};
}

TEST_F(Issue, CopyRequestReachesItsToolWithItsList) {
    MemoryPanel panel(Selection(), true);
    PanelSelectAll(panel.get());
    PluginParams request;
    ResetRequest(&request, main_.window());
    NextListName(&request, base_, &counter_);
    // The list has to exist before IssueRequest, because the stored block carries the list name
    // that NextListName put into the request.
    ASSERT_EQ(LIST_WRITTEN, WriteWideList(main_.window(), panel.get(), request));
    request.operation = 6;
    request.sourceKind = 10;
    request.itemCount = 3;
    wcscpy(request.sourceDir, L"C:\\src");
    // The count is read before issuing, so the wait below reacts only to a finish that comes after
    // this request.
    int before = FinishCounter::count();
    // IssueRequest returns 0 on success and a system error code on failure. On success it also
    // sets requestMark, which the block comparison below then includes.
    ASSERT_EQ(0u, IssueRequest(main_.window(), &request, folder_.path().c_str(), L"fyxmover.exe"));
    EXPECT_NE(0u, request.requestMark);
    ASSERT_TRUE(PumpUntil([&] { return FinishCounter::count() > before; }));

    PluginParams taken;
    // The probe writes "<tool>.list" once it has read the list. Waiting for that file keeps
    // TakeProbeBlock from racing the probe.
    ASSERT_TRUE(PumpUntil([&] { return FileExists(folder_.File(L"fyxmover.exe.list")); }));
    ASSERT_TRUE(TakeProbeBlock(folder_, L"fyxmover.exe", &taken));
    // The whole struct is compared byte for byte, so every field the test set, and requestMark,
    // must arrive unchanged.
    EXPECT_EQ(0, memcmp(&taken, &request, sizeof(taken)));
    EXPECT_EQ(L"0d1\n1a.txt\n1b.txt\n", TakeProbeList(folder_, L"fyxmover.exe"));

    // The list is held until its tool has ended, then released.
    EXPECT_EQ(1u, HeldListCount());
    // ReleaseFinishedLists is polled inside the pump because the tool's end may be noticed only
    // after the finish count has already risen.
    EXPECT_TRUE(PumpUntil([] {
        ReleaseFinishedLists();
        return HeldListCount() == 0;
    }));

    // Stored again as the view command does: no tool takes it.
    wcscpy(request.itemName, L"viewed.txt");
    // RunTool exits with 0, yet TakeProbeBlock finds nothing: a block stored through
    // FYXPLG_SavePluginParams is not queued as a request.
    FYXPLG_SavePluginParams(request);
    EXPECT_EQ(0, RunTool(folder_, L"fyxmover.exe"));
    EXPECT_FALSE(TakeProbeBlock(folder_, L"fyxmover.exe", &taken));
}

TEST_F(Issue, MissingToolShowsTheSystemErrorAndLeavesNothingQueued) {
    // With the tool deleted from the probe folder, starting it fails inside IssueRequest.
    ASSERT_TRUE(DeleteFileW(folder_.File(L"fyxerase.exe").c_str()));
    MemoryPanel panel(Selection(), true);
    PanelSelectAll(panel.get());
    PluginParams request;
    ResetRequest(&request, main_.window());
    NextListName(&request, base_, &counter_);
    ASSERT_EQ(LIST_WRITTEN, WriteWideList(main_.window(), panel.get(), request));
    request.operation = 1;
    request.sourceKind = 10;
    request.itemCount = 3;
    // The reader must exist before the call, since the box is shown during IssueRequest. Stop
    // returns what it caught.
    BoxReader reader;
    DWORD error = IssueRequest(main_.window(), &request, folder_.path().c_str(), L"fyxerase.exe");
    const BoxSeen& box = reader.Stop();
    ASSERT_NE(0u, error);
    ASSERT_TRUE(box.seen);
    EXPECT_EQ(L"Fyx", box.caption);
    // The box text is the system message for the very code that IssueRequest returned.
    EXPECT_EQ(std::wstring(FYX_FSK_GetErrorStringFromSystem(error)), box.text);
    EXPECT_EQ(0u, HeldListCount());  // its list is closed at once

    // Withdrawn: the tool, once it is there, finds nothing of it.
    ASSERT_TRUE(CopyFileW(JoinPath(TestProgramDir(), L"tool_probe.exe").c_str(), folder_.File(L"fyxerase.exe").c_str(),
                          FALSE));
    // The probe is copied back under the tool's name and run. It still finds no block, so the
    // failed request was withdrawn rather than left queued.
    EXPECT_EQ(0, RunTool(folder_, L"fyxerase.exe"));
    PluginParams taken;
    EXPECT_FALSE(TakeProbeBlock(folder_, L"fyxerase.exe", &taken));
}

TEST_F(Issue, ExistingSectionUnderTheNameIsNotReused) {
    MemoryPanel panel(Selection(), true);
    PanelSelectAll(panel.get());
    PluginParams request;
    ResetRequest(&request, main_.window());
    // The name is predicted on copies, peek and next, so counter_ itself does not advance. The
    // real NextListName call below then produces that same name.
    unsigned peek = counter_;
    PluginParams next = request;
    NextListName(&next, base_, &peek);
    // Someone else's section already has the name the next list gets.
    HANDLE foreign = CreateFileMappingW(INVALID_HANDLE_VALUE, NULL, PAGE_READWRITE, 0, 4096, next.listName);
    ASSERT_TRUE(foreign);
    char* view = (char*)MapViewOfFile(foreign, FILE_MAP_WRITE, 0, 0, 0);
    ASSERT_TRUE(view);
    strcpy(view, "foreign");

    NextListName(&request, base_, &counter_);
    BoxReader reader;
    // With a section of that name already present, WriteWideList fails with ERROR_ALREADY_EXISTS
    // instead of writing into it. The foreign text is still there afterwards and no list is held.
    EXPECT_EQ(LIST_NOT_CREATED, WriteWideList(main_.window(), panel.get(), request));
    const BoxSeen& box = reader.Stop();
    ASSERT_TRUE(box.seen);
    EXPECT_EQ(std::wstring(FYX_FSK_GetErrorStringFromSystem(ERROR_ALREADY_EXISTS)), box.text);
    EXPECT_STREQ("foreign", view);
    EXPECT_EQ(0u, HeldListCount());
    UnmapViewOfFile(view);
    CloseHandle(foreign);

    // The next name is free again: written.
    NextListName(&request, base_, &counter_);
    EXPECT_EQ(LIST_WRITTEN, WriteWideList(main_.window(), panel.get(), request));
}

TEST_F(Issue, AnsiListRefusesNamesThatDoNotConvert) {
    // When the ANSI code page is UTF-8, every name converts, so there is no failure to test.
    if (GetACP() == CP_UTF8) GTEST_SKIP() << "every name converts to UTF-8";
    for (const wchar_t* bad : {L"\x0436.txt", L"\xFF21.txt"}) {
        MemoryPanel panel({{L"plain.txt", false, 1, false}, {bad, false, 1, false}}, false);
        PanelSelectAll(panel.get());
        PluginParams request;
        ResetRequest(&request, main_.window());
        NextListName(&request, base_, &counter_);
        BoxReader reader;
        // WriteAnsiList returns int 1 on failure and 0 on success, rather than the LIST_ values of
        // the wide writer.
        EXPECT_EQ(1, WriteAnsiList(main_.window(), panel.get(), request));
        const BoxSeen& box = reader.Stop();
        ASSERT_TRUE(box.seen);
        EXPECT_EQ(std::wstring(L"Error with converting UNICODE string to ANSI code page.\nPlease rename the file(s) to "
                               L"solve the problem."),
                  box.text);
        // No section exists under the ANSI name, so not even plain.txt was written: one bad name
        // refuses the whole list.
        HANDLE none = OpenFileMappingA(FILE_MAP_READ, FALSE, request.listNameAnsi);
        EXPECT_EQ(NULL, none);  // no list, and so no tool
        if (none) CloseHandle(none);
    }

    // A convertible selection: the 8-bit records with their spare zeros.
    MemoryPanel panel({{L"plain.txt", false, 1, false}, {L"dir", true, 0, false}}, false);
    PanelSelectAll(panel.get());
    PluginParams request;
    ResetRequest(&request, main_.window());
    NextListName(&request, base_, &counter_);
    ASSERT_EQ(0, WriteAnsiList(main_.window(), panel.get(), request));
    HANDLE section = OpenFileMappingA(FILE_MAP_READ, FALSE, request.listNameAnsi);
    ASSERT_TRUE(section);
    const char* bytes = (const char*)MapViewOfFile(section, FILE_MAP_READ, 0, 0, 0);
    ASSERT_TRUE(bytes);
    // Each record is three digits, a flag and the name. In every record here the digits are the
    // name length plus one: "plain.txt" has 9 characters and gets "010", "dir" has 3 and gets
    // "004".
    std::string expected = "0101plain.txt0040dir";
    EXPECT_EQ(expected, std::string(bytes, expected.size()));
    // The records take 13 + 7 = 20 bytes, and bytes 20 through 31 must be zero. Each record's
    // share is six longer than its text: 13→19 and 7→13.
    for (size_t i = expected.size(); i < 19 + 13; ++i) EXPECT_EQ(0, bytes[i]) << i;
    UnmapViewOfFile(bytes);
    CloseHandle(section);
}

TEST_F(Issue, WideListSectionHoldsRecordsThenSpareZeros) {
    MemoryPanel panel(Selection(), true);
    PanelSelectAll(panel.get());
    PluginParams request;
    ResetRequest(&request, main_.window());
    NextListName(&request, base_, &counter_);
    ASSERT_EQ(LIST_WRITTEN, WriteWideList(main_.window(), panel.get(), request));
    HANDLE section = OpenFileMappingW(FILE_MAP_READ, FALSE, request.listName);
    ASSERT_TRUE(section);
    const char16_t* units = (const char16_t*)MapViewOfFile(section, FILE_MAP_READ, 0, 0, 0);
    ASSERT_TRUE(units);
    // These are 6 + 9 + 9 = 24 UTF-16 units. Here too the digits are the name length plus one, for
    // example "003" for "d1".
    std::u16string records = u"0030d1" u"0061a.txt" u"0061b.txt";
    EXPECT_EQ(records, std::u16string(units, records.size()));
    size_t size = ListSectionUnits(panel.get());
    // Each record again gets six more units than its text: 6→12, 9→15, 9→15. That makes 42 units,
    // and units 24 through 41 must be zero.
    EXPECT_EQ(12u + 15u + 15u, size);
    for (size_t i = records.size(); i < size; ++i) EXPECT_EQ(0, units[i]) << i;
    UnmapViewOfFile(units);
    CloseHandle(section);
}

}  // namespace
