// Figures of one progress bar: its range and position. Portable (no Win32),
// so the arithmetic of every tool's bars is tested on its own.
#pragma once

struct BarFigures {
    double total;
    double done;
};

// 100 when done reaches total (an empty range is full), else done / (total / 100);
// never below 0.
double BarPercent(const BarFigures& bar);
// Pixels of the filled part of a bar `width` wide: percent / 100 * (width - 3), truncated.
int BarFilledWidth(double percent, int width);

void BarSetTotal(BarFigures* bar, double total);  // done goes back to 0
void BarSetDone(BarFigures* bar, double done);
void BarAddDone(BarFigures* bar, double amount);
// Takes `amount` off the total; an amount above the total leaves it unchanged.
void BarRemoveFromTotal(BarFigures* bar, double amount);
