// Program folders whose tools are stand-in probes, a window that counts the
// tools' end reports, and running a tool while that window answers.
#pragma once

#include <windows.h>

#include <string.h>

#include <string>

#include "plugin.h"
#include "testkit.h"

namespace handoff {

const wchar_t* const kTools[] = {L"fyxmover.exe", L"fyxerase.exe", L"fyxarc.exe"};

// A program folder holding the product with each tool replaced by the probe.
inline bool MakeProbeFolder(fyxtest::ProgramFolder* folder) {
    if (folder->CopyProducts() == 0) return false;
    std::wstring probe = fyxtest::JoinPath(fyxtest::TestProgramDir(), L"tool_probe.exe");
    for (const wchar_t* tool : kTools)
        if (!CopyFileW(probe.c_str(), folder->File(tool).c_str(), FALSE)) return false;
    return true;
}

// A top-level window of this thread that counts WM_TOOL_FINISHED.
class FinishCounter {
public:
    FinishCounter() {
        WNDCLASSW wc = {};
        wc.lpfnWndProc = Proc;
        wc.hInstance = GetModuleHandleW(NULL);
        wc.lpszClassName = L"FyxHandoffMain";
        RegisterClassW(&wc);
        window_ = CreateWindowW(L"FyxHandoffMain", L"main", WS_OVERLAPPED, 0, 0, 100, 100, NULL, NULL,
                                GetModuleHandleW(NULL), NULL);
        count_ = 0;
    }
    ~FinishCounter() { DestroyWindow(window_); }
    HWND window() const { return window_; }
    static int count() { return count_; }

private:
    static LRESULT CALLBACK Proc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
        if (m == 0x8002) {
            ++count_;
            return 0;
        }
        return DefWindowProcW(w, m, wp, lp);
    }
    HWND window_;
    static inline int count_ = 0;
};

// Waits for a started process while this thread's windows get their messages
// (a tool sends its end report and waits for it). Exit code, -1 on time-out.
inline long WaitPumping(HANDLE process, DWORD ms) {
    DWORD start = GetTickCount();
    for (;;) {
        DWORD left = ms - (GetTickCount() - start);
        if ((long)left <= 0) return -1;
        DWORD r = MsgWaitForMultipleObjects(1, &process, FALSE, left, QS_ALLINPUT);
        if (r == WAIT_OBJECT_0) {
            DWORD code = 0;
            GetExitCodeProcess(process, &code);
            return (long)code;
        }
        MSG msg;
        while (PeekMessageW(&msg, NULL, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    }
}

// Starts a tool of the folder and waits for it as above.
inline long RunTool(const fyxtest::ProgramFolder& folder, const wchar_t* tool) {
    fyxtest::Process p;
    if (!fyxtest::StartProgram(folder.File(tool), L"", folder.path(), &p)) return -2;
    long code = WaitPumping(p.handle, 30000);
    fyxtest::EndProcess(p);
    return code;
}

// The block a probe wrote down (and removes the file), false when it had none.
inline bool TakeProbeBlock(const fyxtest::ProgramFolder& folder, const wchar_t* tool, PluginParams* out) {
    std::wstring file = folder.File(std::wstring(tool) + L".block");
    std::string bytes;
    if (!fyxtest::ReadFileBytes(file, &bytes)) return false;
    DeleteFileW(file.c_str());
    if (bytes.size() != sizeof(*out)) return false;
    memcpy(out, bytes.data(), sizeof(*out));
    return true;
}

// The records a probe read from its list, one "kind+name" a line.
inline std::wstring TakeProbeList(const fyxtest::ProgramFolder& folder, const wchar_t* tool) {
    std::wstring file = folder.File(std::wstring(tool) + L".list");
    std::string bytes;
    if (!fyxtest::ReadFileBytes(file, &bytes)) return L"<none>";
    DeleteFileW(file.c_str());
    return std::wstring((const wchar_t*)bytes.data(), bytes.size() / sizeof(wchar_t));
}

// Lets every probe take what is still queued for it, so a test starts clean.
inline void Drain(const fyxtest::ProgramFolder& folder) {
    PluginParams p;
    for (const wchar_t* tool : kTools)
        for (int i = 0; i < 40; ++i) {
            RunTool(folder, tool);
            TakeProbeList(folder, tool);
            if (!TakeProbeBlock(folder, tool, &p)) break;
        }
}

}  // namespace handoff
