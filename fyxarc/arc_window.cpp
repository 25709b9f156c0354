// The pack/unpack tool's window on the shared frame: two bars, the action
// label and two path lines, and the host through which the worker asks its
// questions and shows its progress.
#include "arc_window.h"

#include <commctrl.h>
#include <shellapi.h>
#include <string.h>

#include "arc_worker.h"
#include "fsk.h"
#include "res/resource.h"
#include "tool_request.h"

namespace fyxarc {
namespace {

// Indices into frame.lines. DrawPath draws the source path at y 15 and the target path at y 35,
// and OnPaint draws the action label at the window's left edge.
enum { kLineSource = 0, kLineTarget = 1, kLineAction = 2 };

// The ArcHost that RunWork calls while it works. Each question or error box first flushes the
// display, so it appears over the latest lines and figures, and it is owned by the tool window.
class WindowHost : public ArcHost {
public:
    explicit WindowHost(ArcTool* t) : t_(t) {}
    // The dialog's answer comes back as an int. When the dialog cannot be created, the result is
    // ASK_CANCEL, the same as a user's Cancel.
    int AskOverwrite(DialogData* data) override {
        Flush();
        DialogResult result;
        // Zeroed so that any field the dialog leaves unset reads as zero.
        memset(&result, 0, sizeof result);
        data->owner = t_->frame.window;
        if (!FYXASK_CreateFileOverwriteDialog(t_->frame.window, data, &result)) return ASK_CANCEL;
        return int(result.answer);
    }
    // text is written only when the dialog opened, and then with at most 259 characters plus the
    // terminator.
    int AskPassword(DialogData* data, wchar_t text[260]) override {
        Flush();
        DialogResult result;
        memset(&result, 0, sizeof result);
        data->owner = t_->frame.window;
        if (!FYXASK_CreateEnterPasswordDialog(t_->frame.window, data, &result)) return ASK_CANCEL;
        lstrcpynW(text, result.text, 260);
        return int(result.answer);
    }
    // If the volume dialog opens, this always returns ASK_OK with the chosen path, whatever button
    // was pressed. Only a failure to create the dialog gives ASK_CANCEL.
    int AskVolume(DialogData* data, wchar_t path[260]) override {
        Flush();
        DialogResult result;
        memset(&result, 0, sizeof result);
        data->owner = t_->frame.window;
        if (!FYXASK_CreateSelectArchiveVolumeDialog(t_->frame.window, data, &result)) return ASK_CANCEL;
        lstrcpynW(path, result.text, 260);
        return ASK_OK;
    }
    // Passes straight through to the four-button dialog. Its return value, such as ASK_RETRY or
    // ASK_SKIP_ALL, is what UnpackListedArchives acts on.
    int Ask4B(int type, const wchar_t* title, const wchar_t* label1, const wchar_t* label2, const wchar_t* text1,
              const wchar_t* text2) override {
        Flush();
        return FYXASK_Create4BDialogStandard(type, t_->frame.window, title, label1, label2, text1, text2);
    }
    // Text 286 is the caption here, the same one that ArcOpenWindow sets as the cancel caption.
    void ShowError(const wchar_t* text) override {
        Flush();
        ToolMessage(&t_->frame, text, Line(286), MB_OK | MB_ICONERROR);
    }
    // parts is a mask of kPart flags, and each set part is redrawn from the job's current fields.
    // The worker therefore updates the job before it calls Changed. actionLine holds a text
    // number, which Line turns into text.
    void Changed(unsigned parts) override {
        ArcJob& job = t_->job;
        if (parts & kPartTop) {
            ToolShowLine(&t_->frame, kLineSource, job.sourceLine);
            ToolShowLine(&t_->frame, kLineTarget, job.targetLine);
            ToolShowLine(&t_->frame, kLineAction, Line(job.actionLine));
        }
        if (parts & kPartFileBar) Show(&t_->fileBar, job.fileBar, job.fileValues, job.filePercent);
        if (parts & kPartTotalBar) Show(&t_->totalBar, job.totalBar, job.totalValues, job.totalPercent);
    }
    void SetTitle(const wchar_t* text) override { ToolShowTitle(&t_->frame, text); }
    // Runs the cancel only once: the first time ToolCheckpoint reports true, cancelRequested is
    // set, and later calls return early. During a ZIP unpack it also sets zipCancelMark. Any bar
    // already at its end drops to 0 of 1000 with values and percent hidden, and then both bars are
    // repainted.
    void SafePoint() override {
        if (!ToolCheckpoint(&t_->frame) || t_->job.cancelRequested) return;
        ArcJob& job = t_->job;
        job.cancelRequested = 1;
        if (job.zipUnpackRunning) {
            job.zipCancelMark = 1;
            if (BarResetIfDone(&job.fileBar)) job.fileValues = job.filePercent = false;
            if (BarResetIfDone(&job.totalBar)) job.totalValues = job.totalPercent = false;
            Changed(kPartFileBar | kPartTotalBar);
        }
    }
    // Polls every 100 ms and returns only once ToolCheckpoint reports true. Pack calls it after a
    // failed ZipPack.
    void WaitForCancel() override {
        while (!ToolCheckpoint(&t_->frame)) Sleep(100);
    }

private:
    // The figures at once; the repaint through the frame, which merges them.
    void Show(ProgressBar* bar, const BarFigures& figures, bool values, bool percent) {
        // The figures are set first and the two flags after them, then ToolShowBars asks the frame
        // for one repaint.
        ProgressBarShow(bar, figures);
        bar->showValues = values;
        bar->showPercent = percent;
        ToolShowBars(&t_->frame);
    }
    // Before a question or a box the window shows the last lines and figures.
    void Flush() { ToolFlushDisplay(&t_->frame); }
    // Not owned. The ArcTool outlives this host, which lives on Work's stack.
    ArcTool* t_;
};

// Every frame made by ArcOpenWindow has its tool field set to its ArcTool, so this cast holds for
// those frames.
ArcTool* ToolOf(ToolFrame* frame) { return static_cast<ArcTool*>(frame->tool); }

// The frame's work callback. The host stays valid for the whole RunWork call.
void Work(ToolFrame* frame) {
    ArcTool* t = ToolOf(frame);
    WindowHost host(t);
    RunWork(&t->job, &host);
}

// Window thread, the worker gone: the file to run, then the drawing objects.
void Release(ToolFrame* frame) {
    // Option 0x20 runs the file only if its entry was written in this run. The working folder is
    // the path up to its last backslash, for example C:\out\a.txt gives C:\out.
    ArcTool* t = ToolOf(frame);
    if (ShouldRunFile(t->job.request.options, t->job.runExtracted)) {
        std::wstring path = t->job.runPath;
        std::wstring folder = path.substr(0, path.find_last_of(L'\\'));
        ShellExecuteW(NULL, L"open", path.c_str(), NULL, folder.c_str(), SW_SHOWNORMAL);
    }
    // The null check covers a window whose OnCreate never ran. Clearing pathSurface stops a second
    // Release from freeing again. The old object is selected back first, because a bitmap cannot
    // be deleted while a DC holds it.
    if (t->pathSurface) {
        SelectObject(t->pathSurface, t->pathOld);
        DeleteObject(t->pathBitmap);
        DeleteDC(t->pathSurface);
        t->pathSurface = NULL;
    }
}

// x centres the 540-pixel bars: a client 594 wide gives x 27. Both bars count to 1000, and the
// frame's controls go at y 125.
void OnCreate(ArcTool* t, HWND window) {
    RECT client;
    GetClientRect(window, &client);
    int x = (client.right - 540) / 2;
    ProgressBarCreate(&t->fileBar, window, x, 65, 540, 20, 1000);
    ProgressBarCreate(&t->totalBar, window, x, 90, 540, 20, 1000);
    t->fileBar.showPercent = true;
    t->totalBar.showPercent = true;
    ToolFrameOwnBar(&t->frame, &t->fileBar);
    ToolFrameOwnBar(&t->frame, &t->totalBar);
    HDC screen = GetDC(window);
    t->pathSurface = CreateCompatibleDC(screen);
    // An off-screen strip as wide as the screen and 25 pixels high, with the default GUI font.
    // DrawPath draws each path into it and copies the result to the window with one BitBlt.
    t->pathBitmap = CreateCompatibleBitmap(screen, GetSystemMetrics(SM_CXSCREEN), 25);
    t->pathOld = SelectObject(t->pathSurface, t->pathBitmap);
    SelectObject(t->pathSurface, GetStockObject(DEFAULT_GUI_FONT));
    ReleaseDC(window, screen);
    // The 65-pixel strip above the file bar, which holds the two paths and the action label.
    SetRect(&t->frame.lineArea, 0, 0, client.right, 65);
    // Shows text 252 until the worker sets its own action line.
    lstrcpynW(t->frame.lines[kLineAction], Line(252), TOOL_TEXT);
    ToolFrameCreated(&t->frame, window, x, 125, Line(118), Line(203));
}

// Draws a single line with DT_NOPREFIX, so an '&' in a path is shown as typed and does not become
// an underline.
void DrawLabel(HDC dc, const wchar_t* text, int left, int top, int right, int bottom, UINT align) {
    RECT r = {left, top, right, bottom};
    DrawTextW(dc, text, -1, &r, align | DT_SINGLELINE | DT_NOPREFIX);
}

// Clears 600x25 of the strip with the face colour and draws the shortened path in black in a
// 585x18 box. Those 585x18 pixels are then copied to x 70 at row y, so the window area is never
// blank between the clear and the text.
void DrawPath(ArcTool* t, HDC dc, HBRUSH face, const wchar_t* path, int y) {
    RECT strip = {0, 0, 600, 25};
    FillRect(t->pathSurface, &strip, face);
    SetBkMode(t->pathSurface, TRANSPARENT);
    SetTextColor(t->pathSurface, RGB(0, 0, 0));
    DrawLabel(t->pathSurface, FYX_FSK_PathCompactPath(path, 300), 0, 0, 585, 18, DT_LEFT);
    BitBlt(dc, 70, y, 585, 18, t->pathSurface, 0, 0, SRCCOPY);
}

// The bars are painted on every WM_PAINT; the lines only when the update region reaches above y
// 65.
void OnPaint(ArcTool* t, HWND window) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window, &ps);
    ProgressBarPaint(&t->fileBar, dc);
    ProgressBarPaint(&t->totalBar, dc);
    // A bar's repaint leaves the lines alone: shortening the paths measures text.
    if (ps.rcPaint.top >= 65) {
        EndPaint(window, &ps);
        return;
    }
    COLORREF face = GetSysColor(COLOR_BTNFACE);
    // One brush serves both paths and is deleted before the label is drawn.
    HBRUSH faceBrush = CreateSolidBrush(face);
    DrawPath(t, dc, faceBrush, t->frame.lines[kLineSource], 15);
    DrawPath(t, dc, faceBrush, t->frame.lines[kLineTarget], 35);
    DeleteObject(faceBrush);
    HGDIOBJ oldFont = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    SetBkColor(dc, face);
    SetBkMode(dc, OPAQUE);
    SetTextColor(dc, RGB(0, 0, 0));
    // A 100-pixel box of which the 60 at the window's left edge show.
    DrawLabel(dc, t->frame.lines[kLineAction], -40, 15, 60, 33, DT_RIGHT);
    // Text 205 labels the target line. It is right-aligned at x 60, just left of the path at x 70.
    DrawLabel(dc, Line(205), 0, 36, 60, 54, DT_RIGHT);
    SelectObject(dc, oldFont);
    EndPaint(window, &ps);
}

// GWLP_USERDATA stays zero until WM_CREATE stores the tool, so messages before that go straight to
// DefWindowProcW.
LRESULT CALLBACK ArcProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    ArcTool* t = reinterpret_cast<ArcTool*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    switch (message) {
    case WM_CREATE: {
        // The create parameter is the frame given to ToolCreateWindow, and its tool field was set
        // in ArcOpenWindow.
        ToolFrame* frame = static_cast<ToolFrame*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        t = ToolOf(frame);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(t));
        OnCreate(t, window);
        return 0;
    }
    case WM_PAINT:
        // With no update region there is nothing to paint, so the message falls through to the
        // frame.
        if (!t || !GetUpdateRect(window, NULL, FALSE)) break;
        OnPaint(t, window);
        return 0;
    }
    LRESULT result;
    // The frame sees every message not handled above. Whatever it does not take goes to
    // DefWindowProcW.
    if (t && ToolFrameMessage(&t->frame, window, message, wParam, lParam, &result)) return result;
    return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

// work stays NULL when ChooseWork finds nothing to do, so no worker runs. pathSurface is cleared
// before the window exists, so Release finds it null if OnCreate never ran.
HWND ArcOpenWindow(HINSTANCE instance, ArcTool* t, const PluginParams& request) {
    ToolFrameInit(&t->frame, instance);
    InitJob(&t->job, request);
    t->frame.mainWindow = PluginParamsWindow(request);
    t->frame.tool = t;
    t->frame.work = ChooseWork(request) != kWorkNone ? Work : NULL;
    t->frame.release = Release;
    t->pathSurface = NULL;
    lstrcpynW(t->frame.cancelText, Line(208), TOOL_TEXT);
    lstrcpynW(t->frame.cancelCaption, Line(286), TOOL_TEXT);
    wchar_t className[64];
    // Takes the class name from the string table, with "FYXARC" when the string is missing.
    if (!LoadStringW(instance, IDS_CLASS_NAME, className, 64)) lstrcpyW(className, L"FYXARC");
    if (!ToolRegisterClass(instance, className, IDI_ARC, ArcProcedure)) return NULL;
    return ToolCreateWindow(instance, className, 600, 195, &t->frame);
}

// static, so the tool outlives the window, its worker and the message loop.
int ArcMain(HINSTANCE instance, const wchar_t* commandLine) {
    static ArcTool tool;
    PluginParams request;
    // Any outcome other than TOOL_START_WORK ends the program with 0 before a window is made.
    if (ToolBeginRequest(TOOL_ARC, commandLine, 5, L"1.00", &request) != TOOL_START_WORK) return 0;
    INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_WIN95_CLASSES};
    InitCommonControlsEx(&controls);
    HWND window = ArcOpenWindow(instance, &tool, request);
    // Returns 1 when the class or the window could not be made, and otherwise the message loop's
    // value.
    if (!window) return 1;
    return ToolRunMessageLoop(window, LoadAcceleratorsW(instance, MAKEINTRESOURCEW(IDA_ARC)));
}

}  // namespace fyxarc
