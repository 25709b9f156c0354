// The plugin library's buffers seen from two real processes.
#include <gtest/gtest.h>
#include <string.h>

#include "plugin.h"
#include "testkit.h"

using namespace fyxtest;

namespace {

std::wstring Peer() { return JoinPath(TestProgramDir(), L"plugin_peer.exe"); }

// Runs the peer with `args` and waits for it; true when it exited with 0.
bool RunPeer(const std::wstring& args) {
    Process p;
    if (!StartProgram(Peer(), args, L"", &p)) return false;
    DWORD code = 99;
    bool ended = WaitForExit(p, 30000, &code);
    EndProcess(p);
    return ended && code == 0;
}

bool PeerLoads(const TempDir& dir, PluginParams* out) {
    std::wstring file = dir.File(L"block.bin");
    std::string bytes;
    if (!RunPeer(L"load \"" + file + L"\"") || !ReadFileBytes(file, &bytes) || bytes.size() != sizeof(*out))
        return false;
    memcpy(out, bytes.data(), sizeof(*out));
    return true;
}

std::wstring PeerText(const TempDir& dir, const std::wstring& verb, unsigned id) {
    std::wstring file = dir.File(L"text.bin");
    std::string bytes;
    if (!RunPeer(verb + L" " + std::to_wstring(id) + L" \"" + file + L"\"") || !ReadFileBytes(file, &bytes))
        return L"<peer failed>";
    return std::wstring((const wchar_t*)bytes.data(), bytes.size() / sizeof(wchar_t));
}

PluginParams Request(uint32_t operation, uint32_t sourceKind, const wchar_t* item) {
    PluginParams p;
    memset(&p, 0, sizeof(p));
    p.operation = operation;
    p.sourceKind = sourceKind;
    p.mainWindow = 612;
    wcsncpy(p.itemName, item, 259);
    return p;
}

// Declared first: nothing has been saved in this test run yet.
TEST(PluginRequest, BlockNeverSavedReadsAsZeros) {
    TempDir dir;
    PluginParams p;
    ASSERT_TRUE(PeerLoads(dir, &p));
    PluginParams zero;
    memset(&zero, 0, sizeof(zero));
    EXPECT_EQ(0, memcmp(&p, &zero, sizeof(p)));
}

TEST(PluginRequest, BlockSavedByOneProcessIsLoadedByAnother) {
    TempDir dir;
    ASSERT_TRUE(RunPeer(L"save 6 10 4242 first.txt"));
    PluginParams p;
    ASSERT_TRUE(PeerLoads(dir, &p));
    EXPECT_EQ(6u, p.operation);
    EXPECT_EQ(10u, p.sourceKind);
    EXPECT_EQ(4242u, p.mainWindow);
    EXPECT_STREQ(L"first.txt", p.itemName);

    // Every byte crosses, including the last field and the 64-bit size.
    PluginParams full = Request(7, 8, L"x");
    full.totalSize = 0x0102030405060708ull;
    wcscpy(full.runFile, L"run.exe");
    strcpy(full.listNameAnsi, "C612C0");
    FYXPLG_SavePluginParams(full);
    ASSERT_TRUE(PeerLoads(dir, &p));
    EXPECT_EQ(0, memcmp(&p, &full, sizeof(p)));
}

// The peer copied under the tools' file names, beside the plugin library.
class ToolPeers {
public:
    ToolPeers() {
        ok_ = CopyFileW(JoinPath(ProductDir(), L"plugin.dll").c_str(), dir_.File(L"plugin.dll").c_str(), FALSE);
        for (const wchar_t* tool : {L"fyxmover.exe", L"fyxerase.exe", L"fyxarc.exe"})
            ok_ = ok_ && CopyFileW(Peer().c_str(), dir_.File(tool).c_str(), FALSE);
    }
    bool ok() const { return ok_; }
    // The block the tool loads; its item name, "" for a block of zeros.
    std::wstring Loads(const wchar_t* tool, PluginParams* out = NULL) {
        std::wstring file = dir_.File(L"block.bin");
        DeleteFileW(file.c_str());
        Process p;
        std::string bytes;
        PluginParams block;
        if (!StartProgram(dir_.File(tool), L"load \"" + file + L"\"", L"", &p)) return L"<not started>";
        DWORD code = 99;
        bool ended = WaitForExit(p, 30000, &code);
        EndProcess(p);
        if (!ended || code || !ReadFileBytes(file, &bytes) || bytes.size() != sizeof(block)) return L"<failed>";
        memcpy(&block, bytes.data(), sizeof(block));
        if (out) *out = block;
        PluginParams zero;
        memset(&zero, 0, sizeof(zero));
        return memcmp(&block, &zero, sizeof(block)) ? std::wstring(block.itemName) : L"";
    }
    // Takes whatever is still pending, so a test starts clean.
    void Drain() {
        for (const wchar_t* tool : {L"fyxmover.exe", L"fyxerase.exe", L"fyxarc.exe"})
            for (int i = 0; i < 40 && !Loads(tool).empty(); ++i) {
            }
    }

private:
    TempDir dir_;
    bool ok_;
};

TEST(PluginRequest, EachToolReadsItsOwnRequestOnce) {
    ToolPeers tools;
    ASSERT_TRUE(tools.ok());
    tools.Drain();
    // A copy and a delete request stored before either tool has started, and
    // the delete tool starts first.
    FYXPLG_SavePluginParams(Request(6, 10, L"copy.txt"));
    FYXPLG_SavePluginParams(Request(0, 8, L"delete.txt"));
    EXPECT_EQ(L"delete.txt", tools.Loads(L"fyxerase.exe"));
    EXPECT_EQ(L"", tools.Loads(L"fyxarc.exe"));
    EXPECT_EQ(L"copy.txt", tools.Loads(L"fyxmover.exe"));
    EXPECT_EQ(L"", tools.Loads(L"fyxerase.exe"));  // exactly once
    EXPECT_EQ(L"", tools.Loads(L"fyxmover.exe"));

    // Any other program reads the block stored last, and takes nothing.
    TempDir dir;
    PluginParams again;
    ASSERT_TRUE(PeerLoads(dir, &again));
    EXPECT_STREQ(L"delete.txt", again.itemName);
}

TEST(PluginRequest, BlankBlockOfNewMainWindowDoesNotQueue) {
    ToolPeers tools;
    ASSERT_TRUE(tools.ok());
    tools.Drain();
    FYXPLG_SavePluginParams(Request(4, 0, L"pack.zip"));  // pack has no source kind
    PluginParams blank;
    memset(&blank, 0, sizeof(blank));
    blank.mainWindow = 99;
    FYXPLG_SavePluginParams(blank);
    EXPECT_EQ(L"pack.zip", tools.Loads(L"fyxarc.exe"));  // the request is not lost
    for (const wchar_t* tool : {L"fyxmover.exe", L"fyxerase.exe", L"fyxarc.exe"})
        EXPECT_EQ(L"", tools.Loads(tool)) << tool;  // and the blank block reaches no tool
    TempDir dir;
    PluginParams p;
    ASSERT_TRUE(PeerLoads(dir, &p));
    EXPECT_EQ(99u, p.mainWindow);  // the main program reads it back
}

TEST(PluginRequest, BlockStoredAgainWithItsMarkIsNoNewRequest) {
    ToolPeers tools;
    ASSERT_TRUE(tools.ok());
    tools.Drain();
    PluginParams copy = Request(6, 8, L"copy.txt");
    copy.requestMark = 0x55;
    FYXPLG_SavePluginParams(copy);
    PluginParams view = copy;
    wcscpy(view.itemName, L"viewed.txt");
    FYXPLG_SavePluginParams(view);  // before the tool started
    EXPECT_EQ(L"copy.txt", tools.Loads(L"fyxmover.exe"));
    FYXPLG_SavePluginParams(view);  // after it ran
    EXPECT_EQ(L"", tools.Loads(L"fyxmover.exe"));

    // Unmarked blocks are requests each time they are stored.
    PluginParams plain = Request(7, 8, L"plain.txt");
    FYXPLG_SavePluginParams(plain);
    FYXPLG_SavePluginParams(plain);
    EXPECT_EQ(L"plain.txt", tools.Loads(L"fyxmover.exe"));
    EXPECT_EQ(L"plain.txt", tools.Loads(L"fyxmover.exe"));
    EXPECT_EQ(L"", tools.Loads(L"fyxmover.exe"));
}

TEST(PluginRequest, WithdrawnRequestReachesNoTool) {
    ToolPeers tools;
    ASSERT_TRUE(tools.ok());
    tools.Drain();
    PluginParams first = Request(0, 8, L"first.txt");
    PluginParams second = Request(1, 8, L"second.txt");
    second.requestMark = 0x77;
    FYXPLG_SavePluginParams(first);
    FYXPLG_SavePluginParams(second);
    EXPECT_TRUE(FYXPLG_WithdrawPluginParams(second));
    EXPECT_FALSE(FYXPLG_WithdrawPluginParams(second));
    EXPECT_EQ(L"first.txt", tools.Loads(L"fyxerase.exe"));
    EXPECT_EQ(L"", tools.Loads(L"fyxerase.exe"));
}

TEST(PluginLanguage, LinesCrossProcessesAndKeepPerIdStorage) {
    TempDir dir;
    ASSERT_TRUE(RunPeer(L"putline 0 Name"));
    ASSERT_TRUE(RunPeer(L"putline 451 \"Last line\""));
    const wchar_t* a = FYXPLG_GetLineFromLanguageBuffer(0);
    const wchar_t* b = FYXPLG_GetLineFromLanguageBuffer(451);
    EXPECT_STREQ(L"Name", a);  // both results held at once
    EXPECT_STREQ(L"Last line", b);

    FYXPLG_PutLineToLanguageBuffer(5, L"Datum");
    EXPECT_EQ(L"Datum", PeerText(dir, L"getline", 5));
    FYXPLG_PutLineToLanguageBuffer(5, L"Date");
    EXPECT_EQ(L"Date", PeerText(dir, L"getline", 5));
    EXPECT_STREQ(L"Name", a);  // an id's text stays while only other ids change
}

TEST(PluginLanguage, OutOfRangeAndOverlongLines) {
    FYXPLG_PutLineToLanguageBuffer(452, L"ignored");
    EXPECT_STREQ(L"", FYXPLG_GetLineFromLanguageBuffer(452));
    std::wstring longText(2000, L'x');
    FYXPLG_PutLineToLanguageBuffer(7, longText.c_str());
    EXPECT_EQ((size_t)FYXPLG_LANGUAGE_CAPACITY - 1, wcslen(FYXPLG_GetLineFromLanguageBuffer(7)));
}

TEST(PluginVersion, SlotsCrossProcessesAndInitEmptiesThem) {
    TempDir dir;
    ASSERT_TRUE(RunPeer(L"putversion 2 1.40"));
    EXPECT_STREQ(L"1.40", FYXPLG_GetLineFromVersionBuffer(2));
    FYXPLG_PutLineToVersionBuffer(5, L"1.00");
    EXPECT_EQ(L"1.00", PeerText(dir, L"getversion", 5));
    FYXPLG_InitVersionBuffer();
    EXPECT_EQ(L"", PeerText(dir, L"getversion", 5));
}

TEST(PluginWindows, HandlesTravelAs32BitValues) {
    HWND w = (HWND)(uintptr_t)0x12345678;
    FYXPLG_PutFYXWindowHandle(w);
    FYXPLG_PutFyxOptsWindowHandle((HWND)(uintptr_t)0x42);
    EXPECT_EQ(w, FYXPLG_GetFYXWindowHandle());
    EXPECT_EQ((HWND)(uintptr_t)0x42, FYXPLG_GetFyxOptsWindowHandle());
    EXPECT_STREQ(L"1.0", FYXPLG_GetVersion());
}

TEST(PluginVersion, ToolsAnswerVersionAndEndWithoutARequest) {
    struct Tool {
        const wchar_t* exe;
        unsigned slot;
        const wchar_t* version;
    } tools[] = {{L"fyxopts.exe", 0, L"1.34"},
                 {L"fyxmover.exe", 2, L"1.40"},
                 {L"fyxerase.exe", 3, L"1.20"},
                 {L"fyxarc.exe", 5, L"1.00"}};
    FYXPLG_InitVersionBuffer();
    for (const Tool& t : tools) {
        std::wstring exe = JoinPath(ProductDir(), t.exe);
        EXPECT_EQ(0, RunProgram(exe, L"version", 30000)) << t.exe;
        EXPECT_STREQ(t.version, FYXPLG_GetLineFromVersionBuffer(t.slot)) << t.exe;
    }
    // The last stored block names no main window: each tool ends at once, windowless.
    PluginParams none;
    memset(&none, 0, sizeof(none));
    FYXPLG_SavePluginParams(none);
    for (const Tool& t : tools) {
        Process p;
        ASSERT_TRUE(StartProgram(JoinPath(ProductDir(), t.exe), L"", L"", &p));
        DWORD code = 99;
        EXPECT_TRUE(WaitForExit(p, 30000, &code)) << t.exe;
        EXPECT_EQ(0u, code) << t.exe;
        EndProcess(p);
    }
}

}  // namespace
