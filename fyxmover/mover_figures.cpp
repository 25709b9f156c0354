// Bars of the copy/move tool: what each report, file and skip does to them.
#include "mover_figures.h"

#include <math.h>

// Estimates the run's whole duration by scaling elapsed time by total over done of the total bar.
// For example, 10000 ms at 250 of 1000 gives 40000 ms. With nothing done it returns the elapsed
// time, so the remaining time comes out as 0.
static long long Estimated(const MoverFigures& f, long long elapsed) {
    if (f.total.done <= 0) return elapsed;
    return (long long)((double)elapsed * f.total.total / f.total.done);
}

void MoverFiguresInit(MoverFigures* f) {
    *f = MoverFigures();
    f->file.total = 1000;
    f->total.total = 1000;
    f->count.total = 1000;
    // -1 matches no whole percentage, so the first report always asks for a title.
    f->titlePercent = -1;
}

void MoverFileStart(MoverFigures* f) {
    f->lastSeen = 0;
    f->reported = 0;
}

MoverReport MoverProgress(MoverFigures* f, uint64_t fileSize, uint64_t transferred, long long nowMs) {
    MoverReport r = {};
    if (!f->itemsNotBytes) f->valuesShown = true;
    // A lastSeen of 0 marks a file's first report: the file bar takes the file's size as its
    // total.
    if (f->lastSeen == 0) {
        BarSetTotal(&f->file, (double)fileSize);
        if (f->singleFile) f->total.total = (double)fileSize;
    }
    BarSetDone(&f->file, (double)transferred);
    // Only forward steps reach the total bar. If lastSeen is 300 and transferred is 500, 200 is
    // added there and to `reported`. A smaller count adds nothing but becomes the new lastSeen.
    if (transferred >= f->lastSeen) {
        uint64_t step = transferred - f->lastSeen;
        if (!f->itemsNotBytes) {
            BarAddDone(&f->total, (double)step);
            f->reported += step;
        }
    }
    f->lastSeen = transferred;

    long long elapsed = nowMs - f->startTick;
    long long estimated = Estimated(*f, elapsed);
    f->reports++;
    // The counter starts at 0, so the first redraw comes at report 51. Restarting at 1 makes every
    // 50th report after that redraw.
    if (f->reports == 51) {
        r.redrawTime = true;
        r.remainingMs = estimated - elapsed;
        f->reports = 1;
    }
    // A finished file clears lastSeen, so the next file's first report sets the file bar's total
    // again.
    if (transferred == fileSize) f->lastSeen = 0;

    r.percent = BarPercent(f->total);
    // Rounds to nearest (42.5 gives 43); a new title is asked only when this whole number changes.
    int whole = (int)floor(r.percent + 0.5);
    if (whole != f->titlePercent) {
        f->titlePercent = whole;
        r.newTitle = true;
    }
    return r;
}

void MoverFileDone(MoverFigures* f, uint64_t fileSize) {
    double size = fileSize == ~0ull ? 0.0 : (double)fileSize;
    f->file.total = size;
    f->file.done = size;
    if (f->recordUnits) return;
    if (f->itemsNotBytes) {
        BarAddDone(&f->total, 1);
    } else if (fileSize != ~0ull && fileSize > f->reported) {
        BarAddDone(&f->total, (double)(fileSize - f->reported));
    }
    BarAddDone(&f->count, 1);
    f->reported = 0;
    f->lastSeen = 0;
}

void MoverFileFailed(MoverFigures* f) {
    // Takes back the failed attempt's bytes, so a retry does not count them twice.
    if (f->reported) BarAddDone(&f->total, -(double)f->reported);
    f->reported = 0;
    f->lastSeen = 0;
}

void MoverFileSkipped(MoverFigures* f, uint64_t size) {
    if (f->recordUnits) return;
    if (f->itemsNotBytes)
        BarRemoveFromTotal(&f->total, 1);
    else
        BarRemoveFromTotal(&f->total, size == ~0ull ? 0.0 : (double)size);
    BarRemoveFromTotal(&f->count, 1);
}

void MoverRecordDone(MoverFigures* f) {
    BarAddDone(&f->total, 1);
    BarAddDone(&f->count, 1);
}

bool MoverTimeAfterFile(MoverFigures* f, long long nowMs, long long* remainingMs) {
    // Draws at most once per second.
    if (nowMs - f->timeShownAt < 1000) return false;
    f->timeShownAt = nowMs;
    long long elapsed = nowMs - f->startTick;
    *remainingMs = Estimated(*f, elapsed) - elapsed;
    return true;
}
