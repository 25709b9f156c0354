// The pack, unpack and extract-and-execute commands: what each decides from
// plain data (the panels' facts, the settings, the dialogs' answers), and the
// commands that gather those, ask, write the list and start fyxarc.exe.
// Runs on the main window's thread.
#pragma once

#include <windows.h>

#include <stddef.h>
#include <stdint.h>

#include "ask.h"
#include "panel.h"
#include "plugin.h"
#include "prefs.h"
#include "requests.h"

// What the requests take of the active panel in an archive.
struct ArchivePanelFacts {
    wchar_t archivePath[260];    // the archive file's full path
    wchar_t displayedPath[260];  // the archive path, a backslash and the folder inside
    uint32_t archiveType;        // 1 RAR, 2 ZIP
    uint64_t archiveBytes;       // the sizes of the entries listed in that folder
};
void TakeArchivePanelFacts(const Panel* panel, ArchivePanelFacts* facts);

// --- Deciding parts, plain data ---

// "report.txt" -> "report.zip", a directory keeps its name, a selection takes
// the last part of the directory ("archive" at a root).
void DefaultArchiveName(const RequestSubject& subject, const wchar_t* activeDir, wchar_t* out, size_t capacity);

// The pack dialog's block: text1 "Pack <subject>", text2 line 429, text3 the
// default name, text4 the other panel's directory ending in a backslash.
void FillPackDialog(const RequestSubject& subject, const ConfigRecord& config, const wchar_t* defaultName,
                    const wchar_t* inactiveDir, DialogData* data);

// Where the pack goes, from the dialog or, without it, the defaults.
struct PackChoice {
    wchar_t targetDir[260];
    wchar_t archiveName[260];
};

// The pack request's fields but the list: 0, or REQUEST_ERROR_ANSI_NAME when
// the archive name, the target, the source directory or the program folder
// has no exact ANSI form (the archiver takes 8-bit names). `options` stays 0:
// the tool always packs folders with their contents.
DWORD BuildPackRequest(const RequestSubject& subject, const PanelSummary& active, const PackChoice& choice,
                       const wchar_t* programFolder, PluginParams* request);

// The unpack dialog's arguments: flags from the three settings, label
// "Unpack <subject>", target the other panel's directory with a backslash
// unless it is a root.
struct UnpackDialogInputs {
    uint32_t flags;
    wchar_t label[260];
    wchar_t target[260];
};
void FillUnpackDialog(const RequestSubject& subject, const ConfigRecord& config, const wchar_t* inactiveDir,
                      UnpackDialogInputs* inputs);

// Either panel shows the shell namespace: packing and unpacking are refused (6).
bool EitherPanelIsShell(const Panel* a, const Panel* b);
// REQUEST_ERROR_UNPACK_SELECTION when the subject, taken after the selected
// directories were unselected, holds no file ("..", a directory, nothing), or
// when the selection before held directories only (the cursor's file is not
// what the user chose); -1 when the unpack may go on.
int UnpackRefusal(uint32_t selectedFilesBefore, uint32_t selectedDirsBefore, const RequestSubject& subject);

// The unpack request's fields but the list: one archive (operation 2, its
// unpacked size when known) or the selected archives (operation 3).
void BuildUnpackRequest(const RequestSubject& subject, const PanelSummary& active, uint32_t options,
                        const wchar_t* target, bool sizeKnown, uint64_t unpackedSize, PluginParams* request);

// The extract-and-execute question's block: text1 archive file, text2 entry.
void FillExecuteQuestion(const ArchivePanelFacts& facts, const EntrySnapshot& entry, DialogData* data);

enum { EXECUTE_BUILT = 0, EXECUTE_NO_TEMPORARY_FOLDER = 1 };
// The request for the answer 5 (the entry) or 8 (the whole archive). The
// whole archive is unpacked with its folders, so the entry runs from the
// folder it is in inside the archive, under the temporary folder.
int BuildExecuteRequest(const ArchivePanelFacts& facts, const EntrySnapshot& entry, uint32_t answer,
                        const wchar_t* temporaryFolder, PluginParams* request);

// The folder inside the archive a panel shows ("" at the archive's root).
void FolderInsideArchive(const wchar_t* archivePath, const wchar_t* displayedPath, wchar_t* out, size_t capacity);

// --- The commands ---

struct ArchiveCommand {
    HWND mainWindow;
    Panel* source;  // the active panel (extract and execute: the panel Enter was pressed in)
    Panel* target;  // the other panel
    PluginParams* request;
    const wchar_t* listNameBase;
    unsigned* listCounter;
    const wchar_t* programFolder;
    const ConfigRecord* config;
    // The dialog library's unless a test replaces them.
    BOOL (*packDialog)(HWND owner, const DialogData* data, DialogResult* result);
    BOOL (*unpackDialog)(uint32_t flags, HWND owner, const wchar_t* label, wchar_t* target, DialogResult* result);
    BOOL (*executeQuestion)(HWND owner, const DialogData* data, DialogResult* result);
    // FYXFYX_GetFYXTemporaryPath unless a test replaces it.
    const wchar_t* (*temporaryFolder)();
};

enum ArchiveOutcome {
    ARCHIVE_REQUEST_REFUSED = 0,    // a box was shown (or nothing to act on)
    ARCHIVE_REQUEST_CANCELLED = 1,  // a dialog was cancelled
    ARCHIVE_REQUEST_ISSUED = 2,     // stored and fyxarc.exe started
    ARCHIVE_REQUEST_FAILED = 3,     // a list or the start failed (a box was shown)
    ARCHIVE_REQUEST_IS_COPY = 4,    // unpack in an archive panel: the copy command's work
};

ArchiveOutcome RunPackCommand(const ArchiveCommand& command);
ArchiveOutcome RunUnpackCommand(const ArchiveCommand& command);
ArchiveOutcome RunExtractAndExecute(const ArchiveCommand& command);

// Line 451 in a warning box over the main window.
void ShowNoTemporaryFolder(HWND mainWindow);
