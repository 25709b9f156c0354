// The real fyxarc.exe from a program folder, this test acting as the main
// program: English lines published, the request stored, the overwrite
// question answered by pressing its buttons, WM_TOOL_FINISHED counted.
#include <gtest/gtest.h>

#include "builtin_lines.h"
#include "handoff_common.h"
#include "rar5_builder.h"

namespace {

void PumpFor(DWORD ms) {
    DWORD start = GetTickCount();
    while (GetTickCount() - start < ms) {
        MSG msg;
        while (PeekMessageW(&msg, NULL, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
        Sleep(20);
    }
}

HWND WaitDialogPumping(DWORD pid, DWORD ms) {
    DWORD start = GetTickCount();
    while (GetTickCount() - start < ms) {
        std::vector<HWND> d = fyxtest::FindDialogs(pid);
        if (!d.empty()) return d[0];
        PumpFor(50);
    }
    return NULL;
}

std::wstring Shot(HWND window, const wchar_t* name) {
    std::wstring dir = fyxtest::FromUnixPath(FYX_SHOT_DIR);
    CreateDirectoryW(dir.c_str(), NULL);
    std::wstring bmp = fyxtest::JoinPath(dir, std::wstring(name) + L".bmp");
    PumpFor(300);
    fyxtest::CaptureWindow(window, bmp);
    return bmp;
}

TEST(FyxarcProgram, UnpackAnsweringTheOverwriteQuestion) {
    for (unsigned id = 0; id < LANGUAGE_LINE_COUNT; ++id) FYXPLG_PutLineToLanguageBuffer(id, BuiltinLine(id));
    fyxtest::ProgramFolder folder;
    ASSERT_GT(folder.CopyProducts(), 0);
    fyxtest::TempDir work;
    ASSERT_TRUE(fyxtest::WriteFileBytes(work.File(L"a.rar"),
                                        unrartest::BuildStoredRar5({{"docs/a.txt", "from the archive"},
                                                                    {"b.txt", std::string(200000, 'b')}})));
    fyxtest::MakeFolder(work.File(L"out"));
    fyxtest::MakeFolder(work.File(L"out\\docs"));
    fyxtest::WriteFileBytes(work.File(L"out\\docs\\a.txt"), "old");

    handoff::FinishCounter main;
    int before = handoff::FinishCounter::count();
    PluginParams p;
    memset(&p, 0, sizeof p);
    p.operation = 2;
    p.sourceKind = 8;
    p.mainWindow = PluginWindowValue(main.window());
    wcscpy(p.sourceDir, work.path().c_str());
    wcscpy(p.itemName, L"a.rar");
    wcscpy(p.targetDir, work.File(L"out").c_str());
    p.totalSize = 200016;
    FYXPLG_SavePluginParams(p);
    fyxtest::Process process;
    ASSERT_TRUE(fyxtest::StartProgram(folder.File(L"fyxarc.exe"), L"", folder.path(), &process));

    HWND question = WaitDialogPumping(process.pid, 20000);
    ASSERT_TRUE(question != NULL);
    HWND tool = fyxtest::WaitForWindow(process.pid, L"FYXARC", 5000);
    ASSERT_TRUE(tool != NULL);
    Shot(tool, L"fyxarc_window_asking");
    Shot(question, L"fyxarc_overwrite_question");
    EXPECT_NE(std::wstring::npos, fyxtest::ControlText(question, 1010).find(L"a.txt"));
    fyxtest::PressButton(question, 1);  // Overwrite

    EXPECT_GE(handoff::WaitPumping(process.handle, 30000), 0);
    fyxtest::EndProcess(process);
    EXPECT_EQ(before + 1, handoff::FinishCounter::count());
    EXPECT_EQ("from the archive", fyxtest::FileBytes(work.File(L"out\\docs\\a.txt")));
    EXPECT_EQ(std::string(200000, 'b'), fyxtest::FileBytes(work.File(L"out\\b.txt")));
}

}  // namespace
