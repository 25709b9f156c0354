// The tools' progress bar: drawn off-screen, copied to the window in one step.
#include "progress_bar.h"

#include <stdio.h>

#include "fsk.h"

void ProgressBarCreate(ProgressBar* bar, HWND owner, int x, int y, int width, int height, double total) {
    bar->x = x;
    bar->y = y;
    bar->width = width;
    bar->height = height;
    bar->total = total;
    bar->done = 0;
    bar->showValues = false;
    bar->showPercent = false;
    bar->wholeNumbers = false;
    bar->suffix[0] = 0;
    bar->barColor = RGB(0, 200, 0);
    bar->backColor = RGB(255, 255, 255);
    bar->borderColor = GetSysColor(COLOR_BTNFACE);
    bar->textColor = RGB(0, 0, 0);
    bar->owner = owner;
    HDC screen = GetDC(owner);
    bar->surface = CreateCompatibleDC(screen);
    // The surface is 10 pixels wider and taller than the bar. Painting draws from its origin and
    // copies back only width x height.
    bar->surfaceBitmap = CreateCompatibleBitmap(screen, width + 10, height + 10);
    // The bitmap the new DC came with is kept so that Free can put it back before deleting this
    // one.
    bar->surfaceOld = SelectObject(bar->surface, bar->surfaceBitmap);
    ReleaseDC(owner, screen);
}

void ProgressBarFree(ProgressBar* bar) {
    // Free clears surface, so a second call, or a paint after it, does nothing.
    if (!bar->surface) return;
    SelectObject(bar->surface, bar->surfaceOld);
    DeleteObject(bar->surfaceBitmap);
    DeleteDC(bar->surface);
    bar->surface = NULL;
    bar->surfaceBitmap = NULL;
}

BarFigures ProgressBarFigures(const ProgressBar* bar) {
    // Each atomic is loaded on its own into a plain pair, so the BarFigures arithmetic works on
    // copies.
    BarFigures f = {bar->total.load(), bar->done.load()};
    return f;
}

void ProgressBarShow(ProgressBar* bar, const BarFigures& figures) {
    bar->total = figures.total;
    bar->done = figures.done;
}

void ProgressBarSetTotal(ProgressBar* bar, double total) {
    BarFigures f = ProgressBarFigures(bar);
    // This goes through BarSetTotal, so a new total also sets done back to 0. Both figures are
    // then published through ProgressBarShow.
    BarSetTotal(&f, total);
    ProgressBarShow(bar, f);
}

void ProgressBarSetDone(ProgressBar* bar, double done) { bar->done = done; }

// This is a load and then a store, not one atomic add. It depends on one writer at a time.
void ProgressBarAddDone(ProgressBar* bar, double amount) { bar->done = bar->done.load() + amount; }

void ProgressBarRemoveFromTotal(ProgressBar* bar, double amount) {
    BarFigures f = ProgressBarFigures(bar);
    BarRemoveFromTotal(&f, amount);
    // Only total is written back, so a done set meanwhile by the same writer is kept.
    bar->total = f.total;
}

double ProgressBarPercent(const ProgressBar* bar) { return BarPercent(ProgressBarFigures(bar)); }

void ProgressBarInvalidate(const ProgressBar* bar) {
    RECT r = {bar->x, bar->y, bar->x + bar->width, bar->y + bar->height};
    // FALSE skips erasing the background. Paint covers the whole rectangle with one copy, so
    // erasing first would only flash the owner's background.
    InvalidateRect(bar->owner, &r, FALSE);
}

static void ValueText(double value, bool whole, wchar_t* out, size_t size) {
    // Negative values show as 0. Fractions are truncated, so 12.9 shows as 12.
    unsigned long long v = value > 0 ? (unsigned long long)value : 0;
    if (whole) {
        wchar_t digits[32];
        _snwprintf(digits, 32, L"%llu", v);
        // _snwprintf writes no terminator when the text fills the buffer, so the last unit is set
        // by hand.
        digits[31] = 0;
        // lstrcpynW copies at most size - 1 units and always terminates the output.
        lstrcpynW(out, FYX_FSK_ConvertSValueToSValueWithSpaces(digits), (int)size);
    } else {
        lstrcpynW(out, FYX_FSK_GetFYXFormatValueShortString(v), (int)size);
    }
}

void ProgressBarPaint(ProgressBar* bar, HDC dc) {
    if (!bar->surface) return;
    HDC s = bar->surface;
    BarFigures f = ProgressBarFigures(bar);
    double percent = BarPercent(f);
    int w = bar->width, h = bar->height;

    // Pens and brushes are made for each paint. They are deleted at the end, only after the
    // originals are selected back.
    HPEN border = CreatePen(PS_SOLID, 1, bar->borderColor);
    HPEN shade = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
    HPEN light = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNHIGHLIGHT));
    HBRUSH back = CreateSolidBrush(bar->backColor);
    HBRUSH fill = CreateSolidBrush(bar->barColor);

    // Sunken outline: shadow at the left and top, light at the right and bottom.
    HGDIOBJ oldPen = SelectObject(s, shade);
    MoveToEx(s, 0, h - 1, NULL);
    LineTo(s, 0, 0);
    LineTo(s, w - 1, 0);
    SelectObject(s, light);
    LineTo(s, w - 1, h - 1);
    // LineTo leaves out its end point, so the bottom line ends at -1 to reach x 0.
    LineTo(s, -1, h - 1);
    SelectObject(s, border);
    HGDIOBJ oldBrush = SelectObject(s, back);
    Rectangle(s, 1, 1, w - 1, h - 1);
    // For a bar 103 wide at 100 percent, right = 100 + 2 = 102. The fill covers x from 2 up to
    // 101.
    RECT filled = {2, 2, BarFilledWidth(percent, w) + 2, h - 2};
    // At 0 percent right equals left and nothing is filled.
    if (filled.right > filled.left) FillRect(s, &filled, fill);

    HGDIOBJ oldFont = SelectObject(s, GetStockObject(SYSTEM_FONT));
    SetBkMode(s, TRANSPARENT);
    SetTextColor(s, bar->textColor);
    TEXTMETRICW tm;
    GetTextMetricsW(s, &tm);
    // The text is centred vertically by the font's full height.
    int textY = (h - tm.tmHeight) / 2;
    wchar_t text[96];
    if (bar->showPercent) {
        // %1.0f rounds, so 99.6 percent already reads 100%.
        if (bar->suffix[0])
            _snwprintf(text, 96, L"%1.0f%% %ls", percent, bar->suffix);
        else
            _snwprintf(text, 96, L"%1.0f%%", percent);
        text[95] = 0;
        SetTextAlign(s, TA_CENTER | TA_TOP);
        TextOutW(s, w / 2, textY, text, lstrlenW(text));
    }
    if (bar->showValues) {
        bool whole = bar->wholeNumbers;
        // Done is drawn left-aligned at x 5. Total is drawn right-aligned so that it ends at w -
        // 5.
        ValueText(f.done, whole, text, 96);
        SetTextAlign(s, TA_LEFT | TA_TOP);
        TextOutW(s, 5, textY, text, lstrlenW(text));
        ValueText(f.total, whole, text, 96);
        SetTextAlign(s, TA_RIGHT | TA_TOP);
        TextOutW(s, w - 5, textY, text, lstrlenW(text));
    }
    // This restores the default alignment so the last TA_RIGHT does not stay on the surface.
    SetTextAlign(s, TA_LEFT | TA_TOP);
    SelectObject(s, oldFont);
    SelectObject(s, oldBrush);
    SelectObject(s, oldPen);
    DeleteObject(border);
    DeleteObject(shade);
    DeleteObject(light);
    DeleteObject(back);
    DeleteObject(fill);
    BitBlt(dc, bar->x, bar->y, w, h, s, 0, 0, SRCCOPY);
}
