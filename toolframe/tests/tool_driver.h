// What the tools' end-to-end drivers share, each acting as the main program
// around a real tool process: pumping the test's own messages, finding the
// tool's dialogs and window, pressing buttons as a click would, and writing a
// shared list the way the main program does.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "plugin.h"
#include "testkit.h"

namespace tooldriver {

// Dispatches the test's messages for `ms` (the WM_TOOL_FINISHED window lives here).
void Pump(DWORD ms);
// The first dialog of the process (only a visible one when asked), pumping
// meanwhile; NULL on time-out or when the process ended.
HWND WaitDialog(const fyxtest::Process& process, bool visibleOnly, DWORD ms);
// The tool's own window of that class; NULL on time-out or when the process ended.
HWND WaitToolWindow(const fyxtest::Process& process, const wchar_t* className, DWORD ms);
// Posted to the button itself where there is one, as a click would come (the
// overwrite question's "Overwrite all" has the id IDCANCEL, which as a command
// means Esc); waits for the dialog to go.
void Press(HWND dialog, int id);
// Texts of a dialog and its controls, joined by "|".
std::wstring DialogTexts(HWND dialog);

struct ListEntry {
    bool directory;
    std::wstring name;
};
// Writes the records into a new named section (UTF-16, or 8-bit in the ANSI
// code page), sets listName, listNameAnsi and itemCount; the caller keeps the
// returned handle open until the tool has read the list.
HANDLE WriteList(PluginParams* request, const std::vector<ListEntry>& entries, bool eightBit, unsigned* counter);

}  // namespace tooldriver
