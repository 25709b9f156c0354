// What the file commands and dialogs share inside this folder.
#pragma once

#include "input.h"

#include "ask.h"
#include "fsk.h"

#include "dialog_ids.h"
#include "fileops.h"

// A language line by id.
const wchar_t* Line(unsigned id);

// A name that stays inside its directory: not empty, no '\', '/' or ':',
// not "." or "..".
bool IsPlainName(const wchar_t* name);
// The system's text of an error in a warning box with the given caption.
void ShowSystemError(HWND owner, DWORD error, const wchar_t* caption);
// Commands that act on real files refuse shell panels and archive panels
// (whose directory is the archive's folder) with the request error box
// code 6; true when refused.
bool RefusedForPanel(HWND window, const Panel* panel);

// --- edit_line_dialog.cpp: a label and one edit line, from a template ---
enum { EDIT_LINE_KEEP_OPEN = 0, EDIT_LINE_CLOSE_OK = 1, EDIT_LINE_CLOSE_CANCELLED = 2 };
struct EditLineDialog {
    int templateId;
    const wchar_t* title;
    const wchar_t* label;
    wchar_t text[PANEL_PATH_CHARS];  // initial text in, the answer out
    int (*onOk)(HWND dialog, EditLineDialog* d);  // NULL: OK closes
    void* context;
};
// 1 closed with OK, 0 cancelled.
int RunEditLineDialog(HWND owner, EditLineDialog* d);
// Focus into the edit with its whole text selected.
void MarkEdit(HWND dialog, int id);

// --- rename.cpp ---
enum { RENAME_DONE = 0, RENAME_FAILED = 1, RENAME_CANCELLED = 2 };
struct RenameQuestions {
    // The overwrite question's answer (ASK_ codes).
    int (*overwrite)(HWND owner, const wchar_t* target, const wchar_t* source);
    // The four-button question after a failed replace (ASK_ codes).
    int (*replaceFailed)(HWND owner, const wchar_t* target, DWORD error);
};
extern RenameQuestions g_renameQuestions;
// Renames source to target in one directory. A target that is the source
// itself (case-only change, short-name alias) is renamed, never replaced; an
// existing file is replaced in one step after the overwrite question.
// RENAME_FAILED leaves the error in *error.
int RenameItem(HWND owner, const wchar_t* source, const wchar_t* target, bool directory, DWORD* error);

// --- make_directory.cpp ---
// The proposed name: "" for the parent entry or none, a directory's name, a
// file's name without its extension.
void MakeDirectoryProposal(const EntrySnapshot* entry, wchar_t out[PANEL_PATH_CHARS]);

// --- dialogs_browse.cpp ---
// Where the directory browser goes: near the left panel, kept on the screen.
POINT BrowserPlacement(RECT mainWindow, int panelLeft, int panelListTop, SIZE browser, SIZE screen, int frame,
                       int captionHeight);
// The system's folder browser under the main window; "" when cancelled.
void BrowseForDirectory(HWND owner, const wchar_t* instruction, wchar_t out[PANEL_PATH_CHARS]);

// --- dialogs_shortcut.cpp ---
// The overwrite question for an existing link (ASK_ codes).
extern int (*g_askOverwriteLink)(HWND owner, const wchar_t* link, const wchar_t* target);
HRESULT SaveShellLink(const wchar_t* link, const wchar_t* target, const wchar_t* description);
