// Drives the real fyxarc.exe as the main program would: English lines in the
// plugin library, a window of ours that receives WM_TOOL_FINISHED, a stored
// request block, a written shared list, and the tool's dialogs found and
// answered by pressing their buttons.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "handoff_common.h"
#include "plugin.h"
#include "testkit.h"
#include "tool_driver.h"

namespace arce2e {

struct ListItem {
    bool folder;
    std::wstring name;
};

// One answer to a dialog the tool shows: the dialog must contain `expect`
// among its texts; `edit` (when set) goes into its edit field first; `shot`
// (when set) names a picture of the dialog taken before the answer.
struct Answer {
    const wchar_t* expect;
    int button;
    const wchar_t* edit = nullptr;
    const wchar_t* shot = nullptr;
};

class ArcDriver {
public:
    ArcDriver();
    ~ArcDriver();
    bool ready() const { return ready_; }
    const fyxtest::ProgramFolder& folder() const { return folder_; }

    PluginParams Request(uint32_t operation, uint32_t kind, const std::wstring& sourceDir, const std::wstring& item,
                         const std::wstring& targetDir, uint32_t options = 0);
    // The UTF-16 list, or the 8-bit one (ANSI code page) of the pack.
    void WriteList(PluginParams* request, const std::vector<ListItem>& items, bool eightBit = false);
    bool Start(PluginParams request);
    HWND WaitDialog(DWORD ms = 20000);
    HWND ToolWindow(DWORD ms = 20000);
    // Presses the button as a click would; waits for the dialog to go.
    void Press(HWND dialog, int id);
    void SetEdit(HWND dialog, int id, const std::wstring& text);
    // Answers the dialogs in turn, then waits for the end. Every dialog not
    // scripted is recorded in `unexpected` and closed. True when the tool
    // ended with exit code 0 and reported its end exactly once.
    bool Run(const std::vector<Answer>& answers, std::vector<std::wstring>* unexpected, DWORD ms = 60000);
    bool Finish(DWORD ms = 60000);
    void Pump(DWORD ms);
    DWORD pid() const { return process_.pid; }
    // The tool has sent its end report since it was started.
    bool Reported() const { return handoff::FinishCounter::count() > finishedBefore_; }
    // The screen's pixels of a rectangle, as PNG-ready BMP in the screenshot folder.
    std::wstring Shot(const RECT& area, const wchar_t* name);
    std::wstring Shot(HWND window, const wchar_t* name);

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
// "relative\name=content" for each file, "relative\name\" for each folder, sorted.
std::vector<std::wstring> Tree(const std::wstring& root);
std::wstring Wide(const std::string& utf8);

}  // namespace arce2e
