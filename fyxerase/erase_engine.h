// The delete tool's worker: one file, one directory tree or the shared list,
// deleted for good or sent to the recycle bin, questions through the host.
//
// The engine runs on the worker thread and touches no window: every question
// and every display goes to its host (the tool window, or a test). It stops
// only at its own safe points (the host's checkpoint, before each delete and
// each directory), so after a cancel nothing more is deleted and it returns.
#pragma once

#include <windows.h>

#include "bar_figures.h"
#include "erase_decisions.h"
#include "plugin.h"

struct EraseHost {
    void* context;
    HWND owner;  // owner of the shell's own questions (NULL in tests)
    // A safe point: waits while the cancel question stands; true when the run is to stop.
    bool (*checkpoint)(void* context);
    // The run stops (a question answered Cancel).
    void (*stop)(void* context);
    int (*askProtected)(void* context, const wchar_t* path, bool hiddenKind);  // EraseAnswer
    int (*askError)(void* context, const wchar_t* path, DWORD error);         // EraseAnswer
    int (*askDirectory)(void* context, const wchar_t* directory, DWORD error);  // dialog library answer
    void (*showPath)(void* context, const wchar_t* path);
    void (*showBar)(void* context, const BarFigures* bar);
    void (*showTitle)(void* context, const wchar_t* text);
};

struct EraseRun {
    PluginParams request;
    EraseMode mode;
    EraseDecisions decisions;
    BarFigures bar;
    EraseHost host;
    bool ended;
    bool inTree;  // deleting a directory's own files: its removal notifies the shell
    // What was last shown, so only a change is written.
    int shownPercent;   // whole percent in the title, -1 none yet
    int shownFilled;    // filled pixels of the 540-pixel bar, -1 none yet
    wchar_t shownPath[MAX_PATH];
    DWORD pathShownAt;     // tick of the last path shown
    DWORD pathIntervalMs;  // a new path at most this often (40 ms); 0: every path
    // Language lines the engine formats with.
    const wchar_t* operationTitle;  // 223 "Delete"
    const wchar_t* preparingTitle;  // 224 "Preparing for delete..."
    // Counts, for the tests and the benchmark.
    unsigned long deleted, skipped, directoriesRemoved, titlesShown, pathsShown;
};

// Takes the request: mode and decisions, the bar at 0 of 1000.
void EraseRunInit(EraseRun* run, const PluginParams& request, const EraseHost& host);
// The whole run on the calling thread by sourceKind (8, 9, 10); other kinds,
// and operations that are no deletes, do nothing. Returns when the run ends.
void EraseRunWork(EraseRun* run);

// Steps, exposed for tests.
// Deletes one file (attributes as found, or ERASE_ATTRIBUTES_UNREADABLE to
// read them): 0 go on (deleted or skipped), 1 the run ends.
int EraseOneFile(EraseRun* run, const wchar_t* path, DWORD attributes);
// The same, with the path line and one more file on the bar.
int EraseOneFileWithProgress(EraseRun* run, const wchar_t* path, DWORD attributes);
// Removes the tree built for a directory (FYX_FSK_DoDirTree), children first;
// false when the run ends.
bool EraseRemoveTree(EraseRun* run);
// The error question's text for a failure code (system codes and the shell's own).
const wchar_t* EraseErrorText(DWORD error);
