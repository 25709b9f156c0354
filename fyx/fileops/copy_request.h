// The copy and move commands: refusals, the copy dialog, the typed target
// turned into a target directory and mask, and the request for the copy/move
// tool (or, inside an archive panel, the extraction request for the
// pack/unpack tool). Runs on the main window's thread.
#pragma once

#include <windows.h>

#include <stddef.h>

#include "ask.h"
#include "panel.h"
#include "plugin.h"
#include "prefs.h"
#include "requests.h"

// The questions target validation may ask; the main program shows boxes,
// tests answer directly.
struct TargetQuestions {
    void* context;
    // "Any directory/ies do not exist ... would you like to create it?": true for Yes.
    bool (*askCreate)(void* context, const wchar_t* missingPart);
    // "Any directory/ies cannot create!"
    void (*cannotCreate)(void* context);
};

enum { TARGET_SET = 0, TARGET_ASK_AGAIN = 1 };

// Step one of the validation: doubled "\" made single (a network path keeps
// its leading pair), doubled "*" single, and runs of "." single except where a
// whole component is "..".
void CleanTypedTarget(const wchar_t* typed, wchar_t* out, size_t capacity);
// The typed text made into `targetDir` and `targetMask` (260 units each):
// TARGET_SET, or TARGET_ASK_AGAIN when the dialog has to be shown again.
int ValidateCopyTarget(const wchar_t* typed, const wchar_t* sourcePath, const TargetQuestions& questions,
                       wchar_t* targetDir, wchar_t* targetMask);

// The boxes of the main program for the create question; `owner` is their parent.
TargetQuestions MainWindowTargetQuestions(HWND* owner);

// Everything the command takes of the main program.
struct CopyCommand {
    HWND mainWindow;
    Panel* source;   // the active panel
    Panel* target;   // the other panel
    PluginParams* request;
    const wchar_t* listNameBase;
    unsigned* listCounter;
    const wchar_t* programFolder;
    const ConfigRecord* config;
    // The copy dialog; the dialog library's unless a test replaces it.
    BOOL (*copyDialog)(HWND owner, const DialogData* data, DialogResult* result);
    // The create question's boxes (MainWindowTargetQuestions unless a test replaces them).
    TargetQuestions questions;
};

// What the command did, for the caller's redraw and for tests.
enum CopyOutcome {
    COPY_REFUSED = 0,     // error box shown (6 or 0)
    COPY_CANCELLED = 1,   // the dialog was cancelled
    COPY_ISSUED = 2,      // the request was stored and the tool started
    COPY_FAILED = 3,      // the list or the start failed (the box was shown)
};

// The copy (move 0) or move (move 1) command on the active panel.
CopyOutcome RunCopyCommand(const CopyCommand& command, int move);

// The extraction request of an archive panel's entries (fields only).
void FillArchiveCopyRequest(const Panel* panel, const RequestSubject& subject, PluginParams* request);
