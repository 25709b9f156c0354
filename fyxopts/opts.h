// State of the options program and the calls between its files.
#pragma once

#include <windows.h>

#include "prefs.h"

enum {
    PAGE_COUNT = 14,
    PAGE_CONFIRMATIONS = 0,
    PAGE_FUNCTION = 1,
    PAGE_LANGUAGE = 2,
    PAGE_COLORS = 3,
    PAGE_DISPLAY = 4,
    PAGE_PICTURES = 5,
    PAGE_EDITVIEW = 9,

    PAGE_X = 150,
    PAGE_Y = 40,
    PAGE_WIDTH = 434,
    PAGE_HEIGHT = 324,

    ID_PAGE_LIST = 1,
    ID_OK = 2,
    ID_CANCEL = 3,
    // Accelerators; apart from the button ids so that a dialog-style Esc
    // (IDCANCEL = 2) can never read as OK.
    ID_ACCEL_OK = 40001,
    ID_ACCEL_CANCEL = 40002,

    IDI_FYXOPTS = 101,
    IDR_ACCELERATORS = 102,

    WM_SETTINGS_CHANGED = 0x8003,
    // Sent to a page when it is shown.
    WM_PAGE_SHOWN = WM_APP + 20,
};

struct OptsApp {
    HINSTANCE instance;
    HWND mainWindow;
    HWND fyxWindow;  // the main program's window, NULL when none is known
    HWND pageList;
    HWND pages[PAGE_COUNT];
    HFONT font;
    ConfigRecord config;  // the working record
    wchar_t programFolder[260];
};

extern OptsApp g_opts;

// texts.cpp: a language line as the main program published it, or the
// built-in English line when none was published.
const wchar_t* Line(unsigned id);

// controls.cpp
HWND MakeControl(HWND parent, const wchar_t* cls, const wchar_t* text, DWORD style, int x, int y, int w,
                 int h, int id);
// A path shortened to `pixels` in the default GUI font.
void CompactPath(const wchar_t* path, int pixels, wchar_t* out, size_t capacity);
void CopyText(wchar_t* field, size_t capacity, const wchar_t* text);
// A message box with the system's text for `error` after `what`.
void WarnSystemError(HWND owner, const wchar_t* what, DWORD error);

// pages.cpp
bool RegisterPageClasses(HINSTANCE instance);
void CreatePages(HWND mainWindow);
void ShowPage(int index);
// Reads what a page holds only in its controls (typed periods) into the record.
void CommitPages();

// page_language.cpp
void LanguagePageCreate(HWND page);
void LanguagePageCommand(HWND page, int id, int code);
// page_colors.cpp
void ColorsPageCreate(HWND page);
void ColorsPageCommand(HWND page, int id, int code);
void ColorsPageShown(HWND page);
void ColorsPagePaint(HWND page, HDC dc);
// page_pictures.cpp
void PicturesPageCreate(HWND page);
void PicturesPageCommand(HWND page, int id, int code);
void PicturesPageCommit(HWND page);
// page_editview.cpp
void EditViewPageCreate(HWND page);
void EditViewPageCommand(HWND page, int id, int code);

// main_window.cpp
bool RegisterMainClass(HINSTANCE instance);
HWND CreateMainWindow(HINSTANCE instance);
