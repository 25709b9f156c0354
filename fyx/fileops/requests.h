// The main program's side of an operation request: the subject it acts on
// and the text that names it, the shared list of selected names, the stored
// block and the tool started for it, and the box for refused requests.
// Everything here runs on the main window's thread.
//
// A list request goes:
//   ResetRequest(&g_app.request, mainWindow)
//   PrepareSubject(activePanel, unpackWording, markSingle, &subject)   (none: ShowRequestError code 0)
//   ... the request's dialog ...   (cancel: ReleaseSubject)
//   NextListName(&g_app.request, g_app.listNameBase, &g_app.listCounter)
//   WriteWideList / WriteAnsiList   (nonzero: the box was shown; stop, ReleaseSubject)
//   fill the other fields
//   IssueRequest(mainWindow, &g_app.request, g_app.programFolder, L"fyxmover.exe")
//   ReleaseSubject
//
// List sections stay open until the tool that was started for them has ended:
// ReleaseFinishedLists on WM_TOOL_FINISHED, ReleaseAllLists at the end of the program.
#pragma once

#include <windows.h>

#include <stddef.h>
#include <stdint.h>

#include <string>

#include "panel.h"
#include "plugin.h"

// Codes of the request error box.
enum RequestErrorCode : DWORD {
    REQUEST_ERROR_NO_SELECTION = 0,
    REQUEST_ERROR_VIEW_EDIT = 1,
    REQUEST_ERROR_RENAME = 2,
    REQUEST_ERROR_PACKING = 3,
    REQUEST_ERROR_UNPACK_SELECTION = 4,
    REQUEST_ERROR_ANSI_NAME = 5,
    REQUEST_ERROR_FILE_SYSTEM_ONLY = 6,
    REQUEST_ERROR_NO_DESTINATION = 7,
    REQUEST_ERROR_SYSTEM = 500,  // the system's text of `error`
};

// Fills all 4984 bytes with zero and names the main window.
void ResetRequest(PluginParams* request, HWND mainWindow);

enum SubjectKind {
    SUBJECT_NONE = 0,       // empty listing or the cursor on the parent entry, no selection
    SUBJECT_SINGLE = 1,     // the cursor item (no selection) or the only selected item
    SUBJECT_SELECTION = 2,  // two or more selected items
};

struct RequestSubject {
    SubjectKind kind;
    int position;        // single: view position of the item
    bool isCursorItem;   // single: taken from under the cursor
    bool wasSelected;    // single: selected before the request
    bool markedNow;      // single: this request set its selection mark
    EntrySnapshot item;  // single: a copy of the item's record
    uint32_t selectedDirs, selectedFiles;
    wchar_t text[512];   // lines 120-128, 413, 414 filled in
};

// Settles the subject of the active panel and its text. `markSingle`: the
// request needs the single item in a list or shown selected (copy, move, pack,
// unpack), so it is marked selected until ReleaseSubject. Returns the kind.
SubjectKind PrepareSubject(Panel* panel, bool unpackWording, bool markSingle, RequestSubject* subject);
// Takes a temporary selection mark away again (after the request or on cancel).
void ReleaseSubject(Panel* panel, RequestSubject* subject);

// The subject text from the language lines (plugin language buffer); a single
// item's name is shortened to 300 pixels first.
void BuildSubjectText(const RequestSubject& subject, bool unpackWording, wchar_t* out, size_t capacity);

// Fills a language line's "%s" and "%u" in their order from `texts` and
// `numbers`; any other "%" sequence is copied as it stands, so a language
// file cannot make it read arguments that are not there.
void FormatLine(const wchar_t* line, const wchar_t* const* texts, size_t textCount, const unsigned* numbers,
                size_t numberCount, wchar_t* out, size_t capacity);

// `listName` = base + counter ("%s%lu"), the counter goes up by one, and
// `listNameAnsi` is the same text in the ANSI code page.
void NextListName(PluginParams* request, const wchar_t* base, unsigned* counter);

// The list's records, as they will be in the section (units without the
// spare zeros); the section holds ListSectionUnits units.
std::u16string ComposeWideList(const Panel* panel);
size_t ListSectionUnits(const Panel* panel);
// 8-bit records: false when a name does not convert exactly to the ANSI code page.
bool ComposeAnsiList(const Panel* panel, std::string* records, size_t* sectionBytes);
// Exactly convertible: no default character and no best-fit substitute.
bool ConvertNameToAnsi(const wchar_t* name, char* out, size_t capacity, size_t* length);

enum { LIST_WRITTEN = 0, LIST_NOT_CREATED = 1, LIST_NOT_MAPPED = 2 };
// The UTF-16 list of the panel's selection under `listName`. On failure the
// request error box 500 has been shown; the request must not be issued. A
// section that already exists under the name is never reused (1).
int WriteWideList(HWND mainWindow, const Panel* panel, const PluginParams& request);
// The 8-bit list under `listNameAnsi`: 0, or 1 after the box (code 5 for a
// name that does not convert exactly, 500 for a section failure).
int WriteAnsiList(HWND mainWindow, const Panel* panel, const PluginParams& request);

// Marks the block as a new request, stores it and starts `toolFile` from the
// program folder by its full path. 0, or the system error after the box 500
// was shown, the stored request withdrawn and the list written for it closed.
DWORD IssueRequest(HWND mainWindow, PluginParams* request, const wchar_t* programFolder, const wchar_t* toolFile);

// Closes the lists whose tool has ended; all of them at the end of the program.
void ReleaseFinishedLists();
void ReleaseAllLists();
// Lists still held (for tests).
size_t HeldListCount();

// What the box shows for a code: text and caption line ids (text line 0 for
// code 500: the system's text) and the icon; false for a code without a box.
struct RequestErrorBox {
    unsigned textLine;
    unsigned captionLine;
    UINT icon;  // MB_ICONWARNING or MB_ICONERROR
};
bool DescribeRequestError(DWORD code, RequestErrorBox* box);
// The box, parented to the main window; any other code shows nothing.
void ShowRequestError(HWND window, DWORD code, DWORD error);
