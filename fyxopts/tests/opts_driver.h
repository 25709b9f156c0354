// Driving the real fyxopts.exe from a test: its window, pages and controls,
// its choosers, and waiting for it while this thread's windows keep working.
#pragma once

#include <windows.h>

#include <string>

#include "testkit.h"

namespace optstest {

// Control ids of the options window and its pages.
enum {
    PAGE_LIST = 1,
    OK_BUTTON = 2,
    CANCEL_BUTTON = 3,
    PLAIN = 100,            // + index in the page's table
    LANGUAGE_LIST = 200,
    PICTURE_LEFT = 200,     // + part; right side + 20
    PICTURE_RIGHT = 220,
    PART_ALL_FILES = 0, PART_ONE_FILE = 1, PART_NONE = 2, PART_PERIOD = 4, PART_SELECT = 5, PART_NAME = 6,
    PART_OVER = 7,
    VIEWER = 300,           // + 0 internal, 1 path, 2 "..."; editor 310
    EDITOR = 310,
    COLOR_PROFILES = 400,
    COLOR_ITEMS = 401,
    COLOR_USE_SYSTEM = 402,
    COLOR_EDIT = 403,
};

extern const wchar_t* const kPageClasses[14];

// Keeps this thread's windows answering for `ms`.
void Pump(DWORD ms);
// Pumps until the process ends; true when it did within `ms`.
bool PumpUntilExit(HANDLE process, DWORD ms);

struct Options {
    HWND window = NULL;
    HANDLE process = NULL;
    DWORD pid = 0;
};

// Waits (pumping) for the options window of any process and opens its process.
bool WaitForOptions(Options* o, DWORD ms = 10000);
void CloseOptions(Options* o);

HWND Page(const Options& o, int index);
// Chooses a page through the list, as a click on its entry does.
void ChoosePage(const Options& o, int index);
void Click(HWND page, int id);
// A click whose handler opens a modal chooser: posted, so this thread is free.
void ClickLater(HWND page, int id);
void SetText(HWND page, int id, const std::wstring& text);
std::wstring Text(HWND page, int id);
bool Checked(HWND page, int id);
bool Enabled(HWND page, int id);
void ChooseListEntry(HWND page, int id, int index);
// OK or Cancel, then waits for the end; true when it ended.
bool PressAndWait(Options* o, int button);

// A dialog box of the process: waited for while pumping.
HWND WaitForChooser(DWORD pid, DWORD ms = 10000);
// Answers the open-file chooser with a path.
bool AnswerFileChooser(DWORD pid, const std::wstring& path);
// Answers the colour chooser with a colour.
bool AnswerColorChooser(DWORD pid, int r, int g, int b);

// "Key: value" lines of a settings file.
std::string KeyLine(const std::string& iniText, const std::string& key);
std::string Narrow(const std::wstring& text);

}  // namespace optstest
