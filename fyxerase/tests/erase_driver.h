// Drives the real fyxerase.exe as the main program would: English lines in
// the plugin library, a window that counts WM_TOOL_FINISHED, a stored request
// block, a written shared list, and the tool's dialogs found and answered.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "handoff_common.h"
#include "plugin.h"
#include "testkit.h"
#include "tool_driver.h"

namespace erase {

struct ListItem {
    bool directory;
    std::wstring name;
};

class Driver {
public:
    Driver();
    ~Driver();
    bool ready() const { return ready_; }

    PluginParams Request(uint32_t operation, uint32_t kind, const std::wstring& sourceDir, const wchar_t* item,
                         uint32_t options = 0);
    // Records as given (kind character and name); `count` records announced.
    void WriteList(PluginParams* request, const std::vector<ListItem>& items);
    bool Start(PluginParams request);
    // The next visible dialog or message box of the tool; NULL on time-out or end.
    HWND WaitDialog(DWORD ms = 20000);
    HWND ToolWindow(DWORD ms = 20000);
    void Press(HWND dialog, int id);
    // True when the tool ended and reported exactly once.
    bool Finish(DWORD ms = 60000);
    std::wstring Screenshot(HWND window, const wchar_t* name);
    void Pump(DWORD ms);

private:
    bool ready_;
    fyxtest::ProgramFolder folder_;
    handoff::FinishCounter main_;
    fyxtest::Process process_;
    int finishedBefore_;
    std::vector<HANDLE> lists_;
    unsigned counter_;
};

using tooldriver::DialogTexts;
// Files and folders below a folder, counted.
size_t CountBelow(const std::wstring& dir);

}  // namespace erase
