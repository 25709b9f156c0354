// The progress bar's arithmetic and its picture.
#include <gtest/gtest.h>

#include "progress_bar.h"
#include "testkit.h"

namespace {

// The expected figures fit percent = done / total × 100, capped at 100, with a zero total counting
// as 100; the filled widths fit (width − 3) × percent / 100 rounded down, e.g. 50% of 540 gives
// 537 × 0.5 = 268.5 → 268, and width 3 gives 0.
TEST(BarFigures, PercentAndFilledWidth) {
    struct Case {
        double total, done, percent;
        int width, filled;
    } cases[] = {
        {1000, 0, 0, 540, 0},      {1000, 500, 50, 540, 268},   {1000, 1000, 100, 540, 537},
        {1000, 1500, 100, 540, 537}, {0, 0, 100, 540, 537},       {3, 1, 100.0 / 3, 540, 179},
        {200, 1, 0.5, 540, 2},     {1000, 999, 99.9, 3, 0},
    };
    for (const Case& c : cases) {
        BarFigures f = {c.total, c.done};
        EXPECT_NEAR(BarPercent(f), c.percent, 1e-9) << c.total << " " << c.done;
        EXPECT_EQ(BarFilledWidth(BarPercent(f), c.width), c.filled) << c.total << " " << c.done;
    }
}

// Removing 150 from a total of 100 leaves it as it was, removing 60 leaves 40, so done 40 of 40
// reads 100%; setting a new total starts done again from zero.
TEST(BarFigures, TotalChanges) {
    BarFigures f = {0, 0};
    BarSetTotal(&f, 100);
    BarAddDone(&f, 40);
    EXPECT_EQ(f.done, 40);
    BarRemoveFromTotal(&f, 150);  // more than the total: unchanged
    EXPECT_EQ(f.total, 100);
    BarRemoveFromTotal(&f, 60);
    EXPECT_EQ(f.total, 40);
    EXPECT_EQ(BarPercent(f), 100);
    BarSetTotal(&f, 10);
    EXPECT_EQ(f.done, 0);
}

TEST(ProgressBar, PaintsFilledPartAndKeepsTheRestBackground) {
    // A popup without WS_VISIBLE only serves as the bar's owner; the painting goes to the canvas.
    HWND owner = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 600, 100, NULL, NULL, NULL, NULL);
    ASSERT_TRUE(owner);
    ProgressBar bar;
    ProgressBarCreate(&bar, owner, 10, 5, 540, 20, 1000);
    bar.barColor = RGB(255, 128, 64);
    ProgressBarSetDone(&bar, 250);
    fyxtest::Canvas canvas(600, 40, RGB(1, 2, 3));
    ProgressBarPaint(&bar, canvas.dc());
    // Filled part: x from 2 to 134 + 2 inside the bar; background after it.
    EXPECT_EQ(canvas.At(10 + 3, 5 + 10), RGB(255, 128, 64));
    EXPECT_EQ(canvas.At(10 + 130, 5 + 4), RGB(255, 128, 64));
    EXPECT_EQ(canvas.At(10 + 400, 5 + 4), RGB(255, 255, 255));
    // Nothing outside the bar's rectangle is touched.
    EXPECT_EQ(canvas.At(5, 15), RGB(1, 2, 3));
    EXPECT_EQ(canvas.At(10 + 545, 15), RGB(1, 2, 3));

    // The percentage text is drawn in the middle (black pixels appear there).
    bar.showPercent = true;
    // At 1000 of 1000 the whole bar is filled, so black pixels around the bar's centre (x 270
    // inside it) can only come from the percentage text.
    ProgressBarSetDone(&bar, 1000);
    fyxtest::Canvas full(600, 40, RGB(1, 2, 3));
    ProgressBarPaint(&bar, full.dc());
    int dark = 0;
    for (int x = 10 + 250; x < 10 + 290; x++)
        for (int y = 7; y < 23; y++)
            if (full.At(x, y) == RGB(0, 0, 0)) dark++;
    EXPECT_GT(dark, 5);
    EXPECT_EQ(full.At(10 + 500, 5 + 4), RGB(255, 128, 64));
    ProgressBarFree(&bar);
    DestroyWindow(owner);
}

}  // namespace
