// The copy/move tool's worker: one file, one directory or the shared list,
// copied or moved with the system's calls, questions through the host.
//
// The engine runs on the worker thread and touches no window: it asks its
// host (the tool window, or a test) for every question and every display.
#pragma once

#include <windows.h>

#include "mover_decisions.h"
#include "mover_figures.h"
#include "plugin.h"

// What the engine needs from its surroundings. Every answer is one of the
// MoverAnswer codes (the free-space question: MoverFreeSpaceAnswer).
struct MoverHost {
    void* context;
    // A safe point: waits while the cancel question stands; true when the run is to stop.
    bool (*checkpoint)(void* context);
    // The run stops (a question answered Cancel).
    void (*stop)(void* context);
    int (*askOverwrite)(void* context, const wchar_t* target, const wchar_t* targetInfo, const wchar_t* source,
                        const wchar_t* sourceInfo);
    int (*askProtected)(void* context, const wchar_t* target, bool hiddenKind);
    int (*askError)(void* context, const wchar_t* target, DWORD error);
    int (*askFreeSpace)(void* context, unsigned long long needed, unsigned long long available);
    int (*askDirectory)(void* context, const wchar_t* directory, DWORD error);
    void (*warnSelfTarget)(void* context, const wchar_t* item);
    void (*showPaths)(void* context, const wchar_t* source, const wchar_t* target);
    void (*showFigures)(void* context, const MoverFigures* figures);
    void (*showTitle)(void* context, const wchar_t* text);  // "Preparing...", "42% (Copy)"
    void (*showTime)(void* context, long long remainingMs);
};

struct MoverRun {
    PluginParams request;
    bool move;
    bool sameRoot;
    MoverDecisions decisions;
    MoverFigures figures;
    MoverHost host;
    bool started;          // the first file was reached
    bool ended;            // the run ends (cancel, a question's Cancel, self-target)
    // The last target whose attributes were cleared, to put them back when it is skipped.
    wchar_t unprotectedPath[MAX_PATH];
    DWORD unprotectedAttributes;
    bool unprotected;
    // Language lines the engine formats with.
    const wchar_t* operationTitle;  // 271 "Copy" / 270 "Move"
    const wchar_t* preparingTitle;  // 241 "Preparing..."
};

// Takes the request: decisions from its options, sameRoot, the bars' starting figures.
void MoverRunInit(MoverRun* run, const PluginParams& request, const MoverHost& host);
// The whole run on the calling thread: entry point by sourceKind (8, 9, 10);
// other kinds do nothing. Returns when the run ends.
void MoverRunWork(MoverRun* run);

// Steps, exposed for tests.
// Copies or moves one file; false when the run ends. `size`: the source's
// size when the caller knows it (all ones: read after the copy).
bool MoverCopyOneFile(MoverRun* run, const wchar_t* source, const wchar_t* target,
                      unsigned long long size = ~0ull);
// The two paths name one existing file (volume serial and file index).
bool MoverSameFileObject(const wchar_t* a, const wchar_t* b);
// Source and target of an item are one (also under another spelling, or a
// directory target inside the directory); shows the warning when they are.
bool MoverSelfTarget(MoverRun* run, const wchar_t* name, const wchar_t* targetName, bool directory);
// The free-space check for `needed` bytes; false when the run ends.
bool MoverCheckFreeSpace(MoverRun* run, unsigned long long needed);
// The progress routine the system calls during each copy and move.
DWORD CALLBACK MoverProgressRoutine(LARGE_INTEGER totalFileSize, LARGE_INTEGER totalBytesTransferred,
                                    LARGE_INTEGER streamSize, LARGE_INTEGER streamBytesTransferred,
                                    DWORD streamNumber, DWORD callbackReason, HANDLE source, HANDLE target,
                                    LPVOID data);
