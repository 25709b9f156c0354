// Requests reach the tool they were stored for, once each: real processes
// under the tools' file names take blocks from the plugin library.
#include <gtest/gtest.h>

#include "handoff_common.h"
#include "tool_request.h"

using namespace fyxtest;
using namespace handoff;

namespace {

PluginParams Block(HWND main, uint32_t operation, uint32_t sourceKind, const wchar_t* item, uint64_t mark) {
    PluginParams p;
    memset(&p, 0, sizeof(p));
    p.mainWindow = PluginWindowValue(main);
    p.operation = operation;
    p.sourceKind = sourceKind;
    p.requestMark = mark;
    wcscpy(p.sourceDir, L"C:\\src");
    wcscpy(p.itemName, item);
    return p;
}

class Handoff : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(MakeProbeFolder(&folder_));
        Drain(folder_);
    }
    // What a tool took: its item name, or "" when it had nothing.
    std::wstring Took(const wchar_t* tool) {
        int before = FinishCounter::count();
        EXPECT_EQ(0, RunTool(folder_, tool)) << tool;
        PluginParams p;
        if (!TakeProbeBlock(folder_, tool, &p)) {
            EXPECT_EQ(before, FinishCounter::count()) << tool << ": reported an end without a request";
            return L"";
        }
        EXPECT_EQ(before + 1, FinishCounter::count()) << tool;
        return p.itemName;
    }
    ProgramFolder folder_;
    FinishCounter main_;
};

TEST_F(Handoff, DeleteToolStartedFirstStillEachToolDoesItsOwn) {
    FYXPLG_SavePluginParams(Block(main_.window(), 6, 8, L"copy.txt", 0x101));
    FYXPLG_SavePluginParams(Block(main_.window(), 0, 8, L"delete.txt", 0x102));
    EXPECT_EQ(L"delete.txt", Took(L"fyxerase.exe"));
    EXPECT_EQ(L"", Took(L"fyxarc.exe"));
    EXPECT_EQ(L"copy.txt", Took(L"fyxmover.exe"));
    // Exactly once each.
    EXPECT_EQ(L"", Took(L"fyxerase.exe"));
    EXPECT_EQ(L"", Took(L"fyxmover.exe"));
}

TEST_F(Handoff, OldestOwnRequestFirstAndArchiveCopyGoesToTheArchiveTool) {
    FYXPLG_SavePluginParams(Block(main_.window(), 7, 8, L"first.txt", 0x201));
    PluginParams fromArchive = Block(main_.window(), 6, 8, L"a.zip", 0x202);
    fromArchive.archiveType = 2;
    FYXPLG_SavePluginParams(fromArchive);
    FYXPLG_SavePluginParams(Block(main_.window(), 6, 8, L"second.txt", 0x203));
    EXPECT_EQ(L"first.txt", Took(L"fyxmover.exe"));
    EXPECT_EQ(L"second.txt", Took(L"fyxmover.exe"));
    EXPECT_EQ(L"a.zip", Took(L"fyxarc.exe"));
}

TEST_F(Handoff, StartupAndViewBlocksReachNoTool) {
    // The main window's blank block.
    FYXPLG_SavePluginParams(Block(main_.window(), 0, 0, L"", 0));
    for (const wchar_t* tool : kTools) EXPECT_EQ(L"", Took(tool));

    // A request, then the view command stores it again with another item
    // before the tool has started: the tool gets the request, once.
    PluginParams request = Block(main_.window(), 0, 10, L"request.txt", 0x301);
    FYXPLG_SavePluginParams(request);
    PluginParams view = request;
    wcscpy(view.itemName, L"viewed.txt");
    FYXPLG_SavePluginParams(view);
    EXPECT_EQ(L"request.txt", Took(L"fyxerase.exe"));
    EXPECT_EQ(L"", Took(L"fyxerase.exe"));

    // And after the tool has run, a view re-store queues nothing either.
    wcscpy(view.itemName, L"viewed2.txt");
    FYXPLG_SavePluginParams(view);
    EXPECT_EQ(L"", Took(L"fyxerase.exe"));
}

TEST_F(Handoff, RequestWithoutMainWindowEndsTheToolAtOnce) {
    FYXPLG_SavePluginParams(Block(NULL, 6, 8, L"orphan.txt", 0x401));
    EXPECT_EQ(L"", Took(L"fyxmover.exe"));
    // It was taken: a later start finds nothing either.
    FYXPLG_SavePluginParams(Block(main_.window(), 0, 8, L"x", 0x402));
    EXPECT_EQ(L"", Took(L"fyxmover.exe"));
    EXPECT_EQ(L"x", Took(L"fyxerase.exe"));
}

TEST_F(Handoff, RealToolsEndWithoutWindowOrReportWhenNothingIsTheirs) {
    // The product's own tools (not probes): a delete request reaches neither
    // the copy nor the archive tool; neither reports an end for it.
    ProgramFolder real;
    ASSERT_GT(real.CopyProducts(), 0);
    PluginParams del = Block(main_.window(), 1, 8, L"keep.txt", 0x501);
    FYXPLG_SavePluginParams(del);
    for (const wchar_t* tool : {L"fyxmover.exe", L"fyxarc.exe"}) {
        int before = FinishCounter::count();
        Process p;
        ASSERT_TRUE(StartProgram(real.File(tool), L"", real.path(), &p));
        EXPECT_EQ(0, WaitPumping(p.handle, 30000)) << tool;
        EXPECT_TRUE(WindowsOfProcess(p.pid, NULL).empty()) << tool;
        EndProcess(p);
        EXPECT_EQ(before, FinishCounter::count()) << tool;
    }
    // The delete tool takes it and reports its end.
    int before = FinishCounter::count();
    EXPECT_EQ(0, RunTool(real, L"fyxerase.exe"));
    EXPECT_EQ(before + 1, FinishCounter::count());
}

}  // namespace
