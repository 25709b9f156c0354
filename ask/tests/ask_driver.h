// Driving the library's dialogs in this process: the export runs on the test's
// thread while a helper thread finds the dialog it shows, types and presses.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

#include "ask.h"

namespace asktest {

// The English lines the dialogs show, put into the language buffer.
void PutEnglishLines();
const wchar_t* English(unsigned id);

// The shown, enabled dialog box of this process (the question on top); NULL on time-out.
HWND WaitForQuestion(DWORD ms);
// A shown dialog box other than `except` (a warning or a file dialog over the question).
HWND WaitForDialogOver(HWND except, DWORD ms);
bool WaitGone(HWND dialog, DWORD ms);

// Runs `call` here while `script` acts on the dialog it shows. A script that
// leaves the dialog open fails the test and the dialog is closed for it.
void Drive(const std::function<void(HWND)>& script, const std::function<void()>& call);

std::wstring Text(HWND dialog, int id);
// Typing: the whole text replaced as a paste would do it.
void Type(HWND dialog, int id, const std::wstring& text);
// A click through the button itself (as the mouse or the keyboard makes it),
// posted so that a box it opens does not block the script.
void Click(HWND dialog, int id);
// A click on a check box, done when it returns.
void Tick(HWND dialog, int id);
bool Ticked(HWND dialog, int id);
// The control that has the keyboard focus in the dialog's thread.
HWND FocusOf(HWND dialog);
bool WholeTextSelected(HWND edit);

DialogData MakeData();
std::wstring Repeat(wchar_t c, size_t n);

}  // namespace asktest
