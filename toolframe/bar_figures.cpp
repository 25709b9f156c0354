// Progress bar arithmetic shared by the tools.
#include "bar_figures.h"

double BarPercent(const BarFigures& bar) {
    if (bar.done >= bar.total) return 100.0;
    // Dividing by total / 100 gives a percentage: done 30 of total 120 gives 30 / 1.2 = 25. A
    // negative done is shown as 0.
    double percent = bar.done / (bar.total / 100.0);
    return percent > 0.0 ? percent : 0.0;
}

int BarFilledWidth(double percent, int width) {
    if (width < 3 || percent <= 0.0) return 0;
    if (percent > 100.0) percent = 100.0;
    // The outline's 3 pixels are left out, so 50 percent of a bar 103 wide fills 50 pixels.
    return (int)(percent / 100.0 * (width - 3));
}

void BarSetTotal(BarFigures* bar, double total) {
    bar->total = total;
    bar->done = 0;
}

void BarSetDone(BarFigures* bar, double done) { bar->done = done; }

void BarAddDone(BarFigures* bar, double amount) { bar->done += amount; }

void BarRemoveFromTotal(BarFigures* bar, double amount) {
    if (amount <= bar->total) bar->total -= amount;
}
