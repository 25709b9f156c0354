// The drawn progress bar of the tool windows (copy/move, delete, pack/unpack).
//
// Threads: the window thread creates, paints and frees a bar; the worker only
// publishes new figures (ProgressBarShow and the flag setters, each field
// written by the worker alone) and asks for a repaint. Figures are atomics, so
// the painter never reads half a value; all drawing happens in the owner's
// paint handler (ProgressBarPaint), never on the worker.
#pragma once

#include <windows.h>

#include <atomic>

#include "bar_figures.h"

struct ProgressBar {
    int x, y, width, height;          // place in the owner's client area
    std::atomic<double> total, done;  // written by the worker
    std::atomic<bool> showValues;     // done at the left, total at the right
    std::atomic<bool> showPercent;    // percentage centred
    std::atomic<bool> wholeNumbers;   // values with digit groups, else the short size form
    wchar_t suffix[32];               // after the percentage when not empty; set before the worker starts
    COLORREF barColor, backColor, borderColor, textColor;
    HWND owner;
    HDC surface;                      // (width + 10) x (height + 10), window thread only
    HBITMAP surfaceBitmap;
    HGDIOBJ surfaceOld;
};

// Window thread: place, size, initial total (done 0), owner; green on white, black
// text, border in the button-face colour; makes the drawing surface.
void ProgressBarCreate(ProgressBar* bar, HWND owner, int x, int y, int width, int height, double total);
void ProgressBarFree(ProgressBar* bar);

// Either thread (one writer at a time): figures in and out.
BarFigures ProgressBarFigures(const ProgressBar* bar);
void ProgressBarShow(ProgressBar* bar, const BarFigures& figures);
void ProgressBarSetTotal(ProgressBar* bar, double total);
void ProgressBarSetDone(ProgressBar* bar, double done);
void ProgressBarAddDone(ProgressBar* bar, double amount);
void ProgressBarRemoveFromTotal(ProgressBar* bar, double amount);
double ProgressBarPercent(const ProgressBar* bar);
// Asks the owner to repaint the bar's rectangle (any thread).
void ProgressBarInvalidate(const ProgressBar* bar);

// Window thread, in the paint handler: draws onto the surface, then one copy to `dc`.
void ProgressBarPaint(ProgressBar* bar, HDC dc);
