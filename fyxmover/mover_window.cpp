// The copy/move tool's window procedure, painting and its host for the worker.
#include "mover_window.h"

#include <stdio.h>

#include "ask.h"
#include "fsk.h"
#include "res/resource.h"
#include "tool_request.h"

const wchar_t* MoverLine(unsigned id) { return FYXPLG_GetLineFromLanguageBuffer(id); }

namespace {

// The host context is the MoverTool itself, as placed in the MoverHost built by MoverOpenWindow.
MoverTool* ToolOf(void* context) { return (MoverTool*)context; }
bool Moving(const MoverTool* t) { return t->run.move; }
const wchar_t* Caption(const MoverTool* t) { return MoverLine(Moving(t) ? 270 : 271); }

// --- Host of the worker (worker thread) ---

bool HostCheckpoint(void* c) { return ToolCheckpoint(&ToolOf(c)->frame); }
void HostStop(void* c) { ToolRequestCancel(&ToolOf(c)->frame); }

int HostAskOverwrite(void* c, const wchar_t* target, const wchar_t* targetInfo, const wchar_t* source,
                     const wchar_t* sourceInfo) {
    MoverTool* t = ToolOf(c);
    static DialogData data;
    static DialogResult result;
    // The static dialog buffers are reset for each question, so no field of an earlier question
    // carries over.
    data = DialogData();
    result = DialogResult();
    data.owner = t->frame.window;
    lstrcpynW(data.text1, MoverLine(213), 260);
    lstrcpynW(data.text2, MoverLine(214), 260);
    // Paths are compacted to 350 and then cut by lstrcpynW to the 260-character fields.
    lstrcpynW(data.text3, FYX_FSK_PathCompactPath(target, 350), 260);
    lstrcpynW(data.text4, targetInfo, 260);
    lstrcpynW(data.text5, FYX_FSK_PathCompactPath(source, 350), 260);
    lstrcpynW(data.text6, sourceInfo, 260);
    ToolFlushDisplay(&t->frame);
    // A dialog that cannot be created answers Cancel.
    if (!FYXASK_CreateFileOverwriteDialog(t->frame.window, &data, &result)) return ANSWER_CANCEL;
    return (int)result.answer;
}

int HostAskProtected(void* c, const wchar_t* target, bool hiddenKind) {
    MoverTool* t = ToolOf(c);
    wchar_t path[260];
    lstrcpynW(path, FYX_FSK_PathCompactPath(target, 350), 260);
    ToolQuestionText texts[] = {
        {IDC_PROTECTED_FILE_LABEL, MoverLine(291)},
        {IDC_PROTECTED_FILE, path},
        {IDC_PROTECTED_QUESTION, MoverLine(hiddenKind ? 371 : 372)},
    };
    ToolQuestionButton buttons[] = {
        {IDC_PROTECTED_OVERWRITE, MoverLine(215), ANSWER_OVERWRITE},
        {IDC_PROTECTED_OVERWRITE_ALL, MoverLine(216), ANSWER_OVERWRITE_ALL},
        {IDC_PROTECTED_SKIP, MoverLine(217), ANSWER_SKIP},
        {IDC_PROTECTED_SKIP_ALL, MoverLine(218), ANSWER_SKIP_ALL},
        {IDC_PROTECTED_CANCEL, MoverLine(219), ANSWER_CANCEL},
    };
    ToolQuestion q = {IDD_PROTECTED, Caption(t), texts, 3, buttons, 5, ANSWER_CANCEL};
    return ToolAsk(&t->frame, &q);
}

int HostAskError(void* c, const wchar_t* target, DWORD error) {
    MoverTool* t = ToolOf(c);
    wchar_t path[260], text[260];
    // The error question compacts the path to 240, shorter than the other questions.
    lstrcpynW(path, FYX_FSK_PathCompactPath(target, 240), 260);
    lstrcpynW(text, FYX_FSK_GetErrorStringFromSystem(error), 260);
    ToolQuestionText texts[] = {
        {IDC_ERROR_FILE_LABEL, MoverLine(291)},
        {IDC_ERROR_TEXT_LABEL, MoverLine(292)},
        {IDC_ERROR_FILE, path},
        {IDC_ERROR_TEXT, text},
    };
    ToolQuestionButton buttons[] = {
        {IDC_ERROR_RETRY, MoverLine(293), ANSWER_RETRY},
        {IDC_ERROR_SKIP, MoverLine(294), ANSWER_SKIP},
        {IDC_ERROR_SKIP_ALL, MoverLine(295), ANSWER_SKIP_ALL},
        {IDC_ERROR_CANCEL, MoverLine(118), ANSWER_CANCEL},
    };
    ToolQuestion q = {IDD_ERROR, Caption(t), texts, 4, buttons, 4, 0};
    return ToolAsk(&t->frame, &q);
}

void AmountText(unsigned long long value, wchar_t* out, size_t size) {
    wchar_t digits[32], grouped[64];
    _snwprintf(digits, 32, L"%lld", (long long)value);
    // _snwprintf leaves no terminator when it truncates, so the last character is forced to 0; the
    // same holds for `out` and the self-target text.
    digits[31] = 0;
    lstrcpynW(grouped, FYX_FSK_ConvertSValueToSValueWithSpaces(digits), 64);
    _snwprintf(out, size, L"%ls %ls (%ls)", grouped, MoverLine(265), FYX_FSK_GetFYXFormatValueShortString(value));
    out[size - 1] = 0;
}

int HostAskFreeSpace(void* c, unsigned long long needed, unsigned long long available) {
    MoverTool* t = ToolOf(c);
    wchar_t need[128], avail[128], toFree[128];
    AmountText(needed, need, 128);
    AmountText(available, avail, 128);
    // The amount to free is clamped at 0 when enough space is available, so the unsigned
    // subtraction cannot wrap. For example, 5 GB needed and 3 GB available gives 2 GB.
    AmountText(needed > available ? needed - available : 0, toFree, 128);
    ToolQuestionText texts[] = {
        {IDC_FREE_MESSAGE, MoverLine(260)},       {IDC_FREE_TARGET, t->run.request.targetDir},
        {IDC_FREE_NEED_LABEL, MoverLine(266)},    {IDC_FREE_AVAIL_LABEL, MoverLine(267)},
        {IDC_FREE_TO_FREE_LABEL, MoverLine(272)}, {IDC_FREE_NEED, need},
        {IDC_FREE_AVAIL, avail},                  {IDC_FREE_TO_FREE, toFree},
    };
    // These buttons answer with the FREE_* codes, which the engine reads as its free-space
    // answers.
    ToolQuestionButton buttons[] = {
        {IDC_FREE_TRY_AGAIN, MoverLine(268), FREE_TRY_AGAIN},
        {IDC_FREE_CONTINUE, MoverLine(269), FREE_CONTINUE},
        {IDC_FREE_CANCEL, MoverLine(118), FREE_CANCEL},
    };
    ToolQuestion q = {IDD_FREE_SPACE, Caption(t), texts, 8, buttons, 3, 0};
    return ToolAsk(&t->frame, &q);
}

int HostAskDirectory(void* c, const wchar_t* directory, DWORD error) {
    MoverTool* t = ToolOf(c);
    wchar_t text[260];
    lstrcpynW(text, FYX_FSK_GetErrorStringFromSystem(error), 260);
    ToolFlushDisplay(&t->frame);
    // The standard dialog's result goes back to the engine unchanged as the answer.
    return FYXASK_Create4BDialogStandard(1, t->frame.window, MoverLine(119), MoverLine(147), MoverLine(292),
                                         directory, text);
}

void HostWarnSelfTarget(void* c, const wchar_t* item) {
    MoverTool* t = ToolOf(c);
    wchar_t text[1024];
    _snwprintf(text, 1024, MoverLine(Moving(t) ? 262 : 264), item);
    text[1023] = 0;
    ToolFlushDisplay(&t->frame);
    ToolMessage(&t->frame, text, MoverLine(Moving(t) ? 261 : 263), MB_OK | MB_ICONWARNING);
}

void HostShowPaths(void* c, const wchar_t* source, const wchar_t* target) {
    MoverTool* t = ToolOf(c);
    // OnPaint draws these two lines from frame.lines through the path surface.
    ToolShowLine(&t->frame, MOVER_LINE_SOURCE, source);
    ToolShowLine(&t->frame, MOVER_LINE_TARGET, target);
}

void HostShowFigures(void* c, const MoverFigures* f) {
    MoverTool* t = ToolOf(c);
    ProgressBarShow(&t->fileBar, f->file);
    ProgressBarShow(&t->totalBar, f->total);
    ProgressBarShow(&t->countBar, f->count);
    // The file and total bars share one flag; the count bar follows its own.
    t->fileBar.showValues = f->valuesShown;
    t->totalBar.showValues = f->valuesShown;
    t->countBar.showValues = f->countShown;
    ToolShowBars(&t->frame);
}

void HostShowTitle(void* c, const wchar_t* text) {
    MoverTool* t = ToolOf(c);
    // Once the worker has set a title, WM_ACTIVATE no longer puts the operation's caption back.
    t->titleSet = true;
    ToolShowTitle(&t->frame, text);
}

void HostShowTime(void* c, long long remainingMs) {
    ToolShowLine(&ToolOf(c)->frame, MOVER_LINE_TIME, FYX_FSK_GetTimeStringFromMillisecond(remainingMs));
}

// Runs the engine on the frame's worker thread; it is installed only for source kinds 8 to 10.
void Work(ToolFrame* frame) {
    MoverTool* t = (MoverTool*)frame->tool;
    MoverRunWork(&t->run);
}

// --- Window thread ---

void Release(ToolFrame* frame) {
    // Each surface gets its original object selected back before its bitmap and DC are deleted.
    // The NULL makes a second call do nothing.
    MoverTool* t = (MoverTool*)frame->tool;
    if (t->pathSurface) {
        SelectObject(t->pathSurface, t->pathOld);
        DeleteObject(t->pathBitmap);
        DeleteDC(t->pathSurface);
        t->pathSurface = NULL;
    }
    if (t->timeSurface) {
        SelectObject(t->timeSurface, t->timeOld);
        DeleteObject(t->timeBitmap);
        DeleteDC(t->timeSurface);
        t->timeSurface = NULL;
    }
}

// Creates a memory DC and a bitmap compatible with the window's screen DC and selects the default
// GUI font into it. The displaced object is kept so Release can restore it.
void MakeSurface(HWND window, int width, int height, HDC* dc, HBITMAP* bitmap, HGDIOBJ* old) {
    HDC screen = GetDC(window);
    *dc = CreateCompatibleDC(screen);
    *bitmap = CreateCompatibleBitmap(screen, width, height);
    *old = SelectObject(*dc, *bitmap);
    SelectObject(*dc, GetStockObject(DEFAULT_GUI_FONT));
    ReleaseDC(window, screen);
}

void OnCreate(MoverTool* t, HWND window) {
    RECT client;
    GetClientRect(window, &client);
    // Centres the 540-pixel bars; a client width of 600 would give x = 30.
    int x = (client.right - 540) / 2;
    ProgressBarCreate(&t->fileBar, window, x, 65, 540, 20, 1000);
    ProgressBarCreate(&t->totalBar, window, x, 90, 540, 20, 1000);
    ProgressBarCreate(&t->countBar, window, x, 143, 540, 20, 1000);
    t->countBar.barColor = RGB(255, 128, 64);
    // The count bar counts files or records, so it shows whole numbers.
    t->countBar.wholeNumbers = true;
    t->fileBar.showPercent = true;
    t->totalBar.showPercent = true;
    ToolFrameOwnBar(&t->frame, &t->fileBar);
    ToolFrameOwnBar(&t->frame, &t->totalBar);
    ToolFrameOwnBar(&t->frame, &t->countBar);
    // Both surfaces are as wide as the screen. The path surface is 40 high for two rows; the time
    // surface is 20 high.
    t->surfaceWidth = GetSystemMetrics(SM_CXSCREEN);
    MakeSurface(window, t->surfaceWidth, 40, &t->pathSurface, &t->pathBitmap, &t->pathOld);
    MakeSurface(window, t->surfaceWidth, 20, &t->timeSurface, &t->timeBitmap, &t->timeOld);
    // The line area spans the top 145 pixels, which covers the path rows and the time line drawn
    // at y 126.
    SetRect(&t->frame.lineArea, 0, 0, client.right, 145);
    ToolFrameCreated(&t->frame, window, x, 172, MoverLine(118), MoverLine(203));
}

void DrawLabel(HDC dc, const wchar_t* text, int left, int top, int right, int bottom, UINT align) {
    RECT r = {left, top, right, bottom};
    DrawTextW(dc, text, -1, &r, align | DT_SINGLELINE | DT_NOPREFIX);
}

void OnPaint(MoverTool* t, HWND window) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window, &ps);
    ProgressBarPaint(&t->fileBar, dc);
    ProgressBarPaint(&t->totalBar, dc);
    ProgressBarPaint(&t->countBar, dc);

    COLORREF face = GetSysColor(COLOR_BTNFACE);
    HBRUSH faceBrush = CreateSolidBrush(face);
    HDC p = t->pathSurface;
    // The fill and the drawing are limited to 585 pixels and paths compacted to 300, so the two
    // BitBlt copies stay within the surface.
    RECT all = {0, 0, 600, 40};
    FillRect(p, &all, faceBrush);
    SetBkMode(p, TRANSPARENT);
    SetTextColor(p, RGB(0, 0, 0));
    DrawLabel(p, FYX_FSK_PathCompactPath(t->frame.lines[MOVER_LINE_SOURCE], 300), 0, 1, 585, 19, DT_LEFT);
    DrawLabel(p, FYX_FSK_PathCompactPath(t->frame.lines[MOVER_LINE_TARGET], 300), 0, 19, 585, 37, DT_LEFT);
    // Surface rows 0 to 17 (source) go to y 15 and rows 18 to 35 (target) go to y 35. Both land at
    // x 70, right of the labels drawn between 5 and 60.
    BitBlt(dc, 70, 15, 585, 18, p, 0, 0, SRCCOPY);
    BitBlt(dc, 70, 35, 585, 18, p, 0, 18, SRCCOPY);

    // The time line starts after its label, however wide the label's font makes it.
    HGDIOBJ labelFont = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    SIZE label = {0, 0};
    const wchar_t* countLabel = MoverLine(450);
    // The measuring font is selected only for the measurement and restored at once, so the width
    // matches the font used to draw the label below.
    GetTextExtentPoint32W(dc, countLabel, lstrlenW(countLabel), &label);
    SelectObject(dc, labelFont);
    // The time line starts at the greater of label end plus margins and 235. A 120-pixel label
    // gives 152, so 235 is used; a 250-pixel label gives 282.
    int timeX = 26 + label.cx + 6 > 235 ? 26 + label.cx + 6 : 235;
    HDC s = t->timeSurface;
    RECT line = {0, 0, 585, 18};
    FillRect(s, &line, faceBrush);
    SetBkMode(s, TRANSPARENT);
    SetTextColor(s, RGB(0, 0, 0));
    DrawLabel(s, t->frame.lines[MOVER_LINE_TIME], 0, 0, 585, 17, DT_LEFT);
    BitBlt(dc, timeX, 126, 585, 17, s, 0, 0, SRCCOPY);
    // The brush is deleted only after both surfaces are filled with it.
    DeleteObject(faceBrush);

    HGDIOBJ oldFont = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    SetBkColor(dc, face);
    SetBkMode(dc, OPAQUE);
    SetTextColor(dc, RGB(0, 0, 0));
    // Label 64 when moving, 204 when copying, right-aligned between x 5 and 60.
    DrawLabel(dc, MoverLine(Moving(t) ? 64 : 204), 5, 15, 60, 33, DT_RIGHT);
    DrawLabel(dc, MoverLine(205), 5, 36, 60, 54, DT_RIGHT);
    // The count label ends at timeX, where the copied time line begins.
    DrawLabel(dc, countLabel, 26, 126, timeX, 144, DT_LEFT);
    SelectObject(dc, oldFont);
    EndPaint(window, &ps);
}

LRESULT CALLBACK MoverProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // GWLP_USERDATA holds nothing until WM_CREATE stores the tool, so earlier messages see a null
    // `t`; hence the checks below.
    MoverTool* t = (MoverTool*)GetWindowLongPtrW(window, GWLP_USERDATA);
    switch (message) {
    case WM_CREATE: {
        // lpCreateParams carries the frame passed to ToolCreateWindow; its `tool` field leads to
        // this MoverTool.
        ToolFrame* frame = (ToolFrame*)((CREATESTRUCTW*)lParam)->lpCreateParams;
        t = (MoverTool*)frame->tool;
        SetWindowLongPtrW(window, GWLP_USERDATA, (LONG_PTR)t);
        OnCreate(t, window);
        return 0;
    }
    case WM_PAINT:
        // Without an update region the message falls through to the frame's handler and
        // DefWindowProcW.
        if (!t || !GetUpdateRect(window, NULL, FALSE)) break;
        OnPaint(t, window);
        return 0;
    case WM_ACTIVATE:
        // The operation's name until the worker shows its percentage.
        if (t && !t->titleSet) SetWindowTextW(window, Caption(t));
        break;
    }
    LRESULT result;
    // Messages not answered above are offered to the frame first, then to DefWindowProcW.
    if (t && ToolFrameMessage(&t->frame, window, message, wParam, lParam, &result)) return result;
    return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

HWND MoverOpenWindow(HINSTANCE instance, MoverTool* t, const PluginParams& request) {
    ToolFrameInit(&t->frame, instance);
    t->frame.mainWindow = PluginParamsWindow(request);
    t->frame.tool = t;
    // Only source kinds 8 to 10 get a worker, matching the kinds MoverRunWork handles.
    t->frame.work = (request.sourceKind >= 8 && request.sourceKind <= 10) ? Work : NULL;
    t->frame.release = Release;
    t->titleSet = false;
    // Both surfaces start NULL, so Release skips any that were never made.
    t->pathSurface = t->timeSurface = NULL;

    // This is aggregate initialisation, so the callbacks must follow the field order of MoverHost.
    MoverHost host = {t,
                      HostCheckpoint,
                      HostStop,
                      HostAskOverwrite,
                      HostAskProtected,
                      HostAskError,
                      HostAskFreeSpace,
                      HostAskDirectory,
                      HostWarnSelfTarget,
                      HostShowPaths,
                      HostShowFigures,
                      HostShowTitle,
                      HostShowTime};
    // Operation 7 selects a move; every other operation copies.
    bool move = request.operation == 7;
    t->run.operationTitle = MoverLine(move ? 270 : 271);
    t->run.preparingTitle = MoverLine(241);
    MoverRunInit(&t->run, request, host);
    lstrcpynW(t->frame.cancelText, MoverLine(208), TOOL_TEXT);
    lstrcpynW(t->frame.cancelCaption, MoverLine(move ? 270 : 271), TOOL_TEXT);

    wchar_t className[64];
    // The class name comes from the resources; if the string is missing, a fixed name is used.
    if (!LoadStringW(instance, IDS_CLASS_NAME, className, 64)) lstrcpyW(className, L"FYXMOVER");
    if (!ToolRegisterClass(instance, className, IDI_MOVER, MoverProcedure)) return NULL;
    // A 600 by 235 window is created with the frame as its creation parameter, which WM_CREATE
    // reads back.
    return ToolCreateWindow(instance, className, 600, 235, &t->frame);
}

int MoverMain(HINSTANCE instance, const wchar_t* commandLine) {
    // The static tool lives for the whole process, shared by the window thread and the worker.
    static MoverTool tool;
    PluginParams request;
    // Only TOOL_START_WORK goes on; any other outcome exits with 0.
    if (ToolBeginRequest(TOOL_MOVER, commandLine, 2, L"1.40", &request) != TOOL_START_WORK) return 0;
    // A window that cannot be opened exits with 1.
    if (!MoverOpenWindow(instance, &tool, request)) return 1;
    return ToolRunMessageLoop();
}
