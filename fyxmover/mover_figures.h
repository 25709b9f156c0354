// The copy/move tool's three bars and the progress report's arithmetic.
// Portable (no Win32): the worker calls these and then publishes the bars.
#pragma once

#include <stdint.h>

#include "bar_figures.h"

struct MoverFigures {
    BarFigures file;   // the file being copied, bytes
    BarFigures total;  // the whole request: bytes, or items for a move by renames
    BarFigures count;  // files (or list records) handled
    bool itemsNotBytes;   // move on one root: the total bar counts what the count bar counts
    bool recordUnits;     // list moved on one root: the record loop advances the bars, not each file
    bool singleFile;      // one-file request: the total bar's total is the file's size
    bool valuesShown;     // file and total bars show their values (from the first report)
    bool countShown;      // the count bar shows its values (from the first file)
    uint64_t lastSeen;    // transferred count of the current file at its last report
    uint64_t reported;    // bytes of the current file the reports brought to the total bar
    unsigned reports;     // reports since the time line was last drawn
    bool timeDrawnOnce;
    long long startTick;
    int titlePercent;     // whole percentage of the title last set, -1 before any
    long long timeShownAt;  // when the time line was last drawn after a file
};

struct MoverReport {
    bool redrawTime;
    long long remainingMs;
    bool newTitle;
    double percent;       // total bar's percentage for the title
};

void MoverFiguresInit(MoverFigures* f);
// Before each attempt at a file.
void MoverFileStart(MoverFigures* f);
// The progress routine's figures for one report at `nowMs`.
MoverReport MoverProgress(MoverFigures* f, uint64_t fileSize, uint64_t transferred, long long nowMs);
// A file done: the file bar full, the bytes the reports did not bring added, the count up.
void MoverFileDone(MoverFigures* f, uint64_t fileSize);
// A failed attempt: the bytes its reports brought are given back.
void MoverFileFailed(MoverFigures* f);
// A skipped file leaves the totals (unreadable size, all ones, counts 0).
void MoverFileSkipped(MoverFigures* f, uint64_t size);
// After each file: true (with the remaining time) when the time line was not
// drawn for a second, so it moves also when the system reports no progress.
bool MoverTimeAfterFile(MoverFigures* f, long long nowMs, long long* remainingMs);
// A list record done in record units.
void MoverRecordDone(MoverFigures* f);
