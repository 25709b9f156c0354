// Drives the real fyxmover.exe as the main program would: English lines in
// the plugin library, a window that pumps and counts WM_TOOL_FINISHED, a
// stored request block, a written shared list, and the tool's dialogs found
// and answered.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "handoff_common.h"
#include "plugin.h"
#include "testkit.h"
#include "tool_driver.h"

namespace mover {

struct ListItem {
    bool directory;
    std::wstring name;
};

class Driver {
public:
    Driver();
    ~Driver();
    bool ready() const { return ready_; }

    // A request from this "main program"; its list (when given) is written under a fresh name.
    PluginParams Request(uint32_t operation, uint32_t kind, const std::wstring& sourceDir,
                         const std::wstring& targetDir, const wchar_t* item, uint32_t options = 0,
                         const wchar_t* mask = L"*.*");
    void WriteList(PluginParams* request, const std::vector<ListItem>& items);
    // Stores the block and starts the tool.
    bool Start(PluginParams request);
    // The next dialog or message box of the tool (pumping meanwhile); NULL on time-out.
    HWND WaitDialog(DWORD ms = 20000);
    // The tool's progress window.
    HWND ToolWindow(DWORD ms = 20000);
    void Press(HWND dialog, int id);
    // Waits (pumping) until the tool has reported its end; false on time-out.
    bool WaitReported(DWORD ms);
    // Waits for the tool's end: true when it ended and reported exactly once.
    bool Finish(DWORD ms = 60000);
    // Picture of a window, kept as PNG under the build's screenshot folder.
    std::wstring Screenshot(HWND window, const wchar_t* name);
    DWORD pid() const { return process_.pid; }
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
// Two trees equal byte for byte (names, kinds, contents).
bool SameTree(const std::wstring& a, const std::wstring& b, std::wstring* difference);
// A small tree: files of given sizes with patterned contents.
void MakeTree(const std::wstring& root, int files, int depth, size_t size);

}  // namespace mover
