// The delete tool's window procedure, painting and its host for the worker.
#include "erase_window.h"

#include "ask.h"
#include "fsk.h"
#include "res/resource.h"
#include "tool_request.h"

namespace {

// Every caption, label and button text below comes from the language buffer by id; Line(223) is
// also the title the run formats its percent title with.
const wchar_t* Line(unsigned id) { return FYXPLG_GetLineFromLanguageBuffer(id); }
// The host's context is the EraseTool itself, since EraseOpenWindow passes t as the context, so
// each callback casts it back here.
EraseTool* ToolOf(void* context) { return (EraseTool*)context; }

// --- Host of the worker (worker thread) ---

bool HostCheckpoint(void* c) { return ToolCheckpoint(&ToolOf(c)->frame); }
// The engine calls this from EndRun once a question is answered Cancel; the stop goes to the frame
// as a cancel request.
void HostStop(void* c) { ToolRequestCancel(&ToolOf(c)->frame); }

int HostAskProtected(void* c, const wchar_t* path, bool hiddenKind) {
    EraseTool* t = ToolOf(c);
    wchar_t shortPath[260];
    // The compacted path is copied into the 260-character buffer by lstrcpynW, which always
    // terminates it, so a longer result is cut rather than written past the end.
    lstrcpynW(shortPath, FYX_FSK_PathCompactPath(path, 300), 260);
    ToolQuestionText texts[] = {
        {IDC_PROTECTED_FILE_LABEL, Line(252)},
        {IDC_PROTECTED_FILE, shortPath},
        {IDC_PROTECTED_QUESTION, Line(hiddenKind ? 140 : 139)},
    };
    ToolQuestionButton buttons[] = {
        {IDC_PROTECTED_DELETE, Line(247), ERASE_ANSWER_DELETE},
        {IDC_PROTECTED_DELETE_ALL, Line(248), ERASE_ANSWER_DELETE_ALL},
        {IDC_PROTECTED_SKIP, Line(249), ERASE_ANSWER_SKIP},
        {IDC_PROTECTED_SKIP_ALL, Line(250), ERASE_ANSWER_SKIP_ALL},
        {IDC_PROTECTED_CANCEL, Line(251), ERASE_ANSWER_CANCEL},
    };
    // The counts 3 and 5 must match the texts and buttons arrays above.
    ToolQuestion q = {IDD_PROTECTED, Line(223), texts, 3, buttons, 5, ERASE_ANSWER_CANCEL};
    return ToolAsk(&t->frame, &q);
}

// EraseErrorText returns a static buffer for shell-only codes, so its text is copied into text at
// once and a later call cannot change what this question shows.
int HostAskError(void* c, const wchar_t* path, DWORD error) {
    EraseTool* t = ToolOf(c);
    wchar_t shortPath[260], text[260];
    lstrcpynW(shortPath, FYX_FSK_PathCompactPath(path, 300), 260);
    lstrcpynW(text, EraseErrorText(error), 260);
    ToolQuestionText texts[] = {
        {IDC_ERROR_NAME_LABEL, Line(230)},
        {IDC_ERROR_TEXT_LABEL, Line(292)},
        {IDC_ERROR_NAME, shortPath},
        {IDC_ERROR_TEXT, text},
    };
    // EraseAnswerError turns these four answers into SKIP, RETRY or END_RUN; Skip All also sets
    // the flag that skips later failures without asking.
    ToolQuestionButton buttons[] = {
        {IDC_ERROR_SKIP, Line(226), ERASE_ANSWER_SKIP},
        {IDC_ERROR_SKIP_ALL, Line(227), ERASE_ANSWER_SKIP_ALL},
        {IDC_ERROR_RETRY, Line(228), ERASE_ANSWER_RETRY},
        {IDC_ERROR_CANCEL, Line(229), ERASE_ANSWER_CANCEL},
    };
    ToolQuestion q = {IDD_ERROR, Line(223), texts, 4, buttons, 4, 0};
    return ToolAsk(&t->frame, &q);
}

// Unlike the other two questions this is the dialog library's four-button dialog, whose answers (1
// skip, 2 skip all, 3 retry, 4 cancel) are what EraseAnswerDirectory takes; the end-to-end test
// finds its Skip at control 1000.
int HostAskDirectory(void* c, const wchar_t* directory, DWORD error) {
    EraseTool* t = ToolOf(c);
    wchar_t text[260];
    lstrcpynW(text, EraseErrorText(error), 260);
    return FYXASK_Create4BDialogStandard(2, t->frame.window, Line(223), Line(147), Line(292), directory, text);
}

// The path reaches the screen as frame line ERASE_LINE_PATH, which OnPaint reads back from
// frame.lines and draws compacted.
void HostShowPath(void* c, const wchar_t* path) { ToolShowLine(&ToolOf(c)->frame, ERASE_LINE_PATH, path); }

// The engine calls this only when the filled width or whole percent changed, so the copy and
// invalidation stay rare.
void HostShowBar(void* c, const BarFigures* figures) {
    EraseTool* t = ToolOf(c);
    ProgressBarShow(&t->bar, *figures);
    ProgressBarInvalidate(&t->bar);
}

void HostShowTitle(void* c, const wchar_t* text) { ToolShowTitle(&ToolOf(c)->frame, text); }

// Runs on the worker thread: the whole delete is EraseRunWork on the run that EraseOpenWindow
// prepared.
void Work(ToolFrame* frame) { EraseRunWork(&((EraseTool*)frame->tool)->run); }

// --- Window thread ---

void Release(ToolFrame* frame) {
    // pathSurface NULL means OnCreate made nothing, and it is reset here so a second call does
    // nothing.
    EraseTool* t = (EraseTool*)frame->tool;
    if (!t->pathSurface) return;
    // The bitmap is selected out first so that it and the DC can both be deleted.
    SelectObject(t->pathSurface, t->pathOld);
    DeleteObject(t->pathBitmap);
    DeleteDC(t->pathSurface);
    t->pathSurface = NULL;
}

void OnCreate(EraseTool* t, HWND window) {
    RECT client;
    GetClientRect(window, &client);
    // The 540 width is the engine's kBarWidth, whose filled width decides when the engine sends
    // the bar again.
    ProgressBarCreate(&t->bar, window, (client.right - 540) / 2, 35, 540, 20, 1000);
    t->bar.showPercent = true;
    ToolFrameOwnBar(&t->frame, &t->bar);

    HDC screen = GetDC(window);
    t->pathSurface = CreateCompatibleDC(screen);
    // The surface is as wide as the screen and 25 pixels high; OnPaint fills 600 by 25 of it and
    // copies 585 by 20 to the window.
    t->pathBitmap = CreateCompatibleBitmap(screen, GetSystemMetrics(SM_CXSCREEN), 25);
    t->pathOld = SelectObject(t->pathSurface, t->pathBitmap);
    SelectObject(t->pathSurface, GetStockObject(DEFAULT_GUI_FONT));
    ReleaseDC(window, screen);
    // Measured once here because the label text does not change while the window lives.
    t->labelWidth = FYX_FSK_GetStringWidth(Line(222));
    SetRect(&t->frame.lineArea, 0, 0, client.right, 28);

    // Cancel at x 498 and Minimize at x 410, whatever the frame's width.
    ToolFrameCreated(&t->frame, window, client.right - 498 - 70, 65, Line(118), Line(231));
    // Moved after ToolFrameCreated placed it, so Minimize sits at x 410 whatever position the
    // frame chose.
    SetWindowPos(GetDlgItem(window, TOOL_MINIMIZE_BUTTON), NULL, 410, 65, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}

// Label and path are drawn off screen and copied in one BitBlt, so the line is never seen half
// drawn; the bar paints itself afterwards.
void OnPaint(EraseTool* t, HWND window) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window, &ps);
    HDC p = t->pathSurface;
    HBRUSH face = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
    RECT all = {0, 0, 600, 25};
    FillRect(p, &all, face);
    DeleteObject(face);
    SetBkMode(p, TRANSPARENT);
    SetTextColor(p, RGB(0, 0, 0));
    RECT label = {5, 2, 5 + t->labelWidth + 5, 22};
    DrawTextW(p, Line(222), -1, &label, DT_LEFT | DT_SINGLELINE | DT_NOPREFIX);
    RECT path = {label.right + 10, 2, 585, 22};
    DrawTextW(p, FYX_FSK_PathCompactPath(t->frame.lines[ERASE_LINE_PATH], 400), -1, &path,
              DT_LEFT | DT_SINGLELINE | DT_NOPREFIX);
    BitBlt(dc, 22, 10, 585, 20, p, 0, 0, SRCCOPY);
    ProgressBarPaint(&t->bar, dc);
    EndPaint(window, &ps);
}

// t is NULL until WM_CREATE stores it in GWLP_USERDATA, so earlier messages go only to
// DefWindowProcW.
LRESULT CALLBACK EraseProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    EraseTool* t = (EraseTool*)GetWindowLongPtrW(window, GWLP_USERDATA);
    switch (message) {
    case WM_CREATE: {
        // EraseOpenWindow passes &t->frame as the create parameter, and frame->tool leads back to
        // the EraseTool.
        ToolFrame* frame = (ToolFrame*)((CREATESTRUCTW*)lParam)->lpCreateParams;
        t = (EraseTool*)frame->tool;
        SetWindowLongPtrW(window, GWLP_USERDATA, (LONG_PTR)t);
        OnCreate(t, window);
        return 0;
    }
    case WM_PAINT:
        // With no update region there is nothing to paint, so the message falls through to the
        // frame and the default procedure.
        if (!t || !GetUpdateRect(window, NULL, FALSE)) break;
        OnPaint(t, window);
        return 0;
    }
    LRESULT result;
    if (t && ToolFrameMessage(&t->frame, window, message, wParam, lParam, &result)) return result;
    return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

// The frame is filled before the window is made because OnCreate, reached from ToolCreateWindow,
// already uses it; the run is set up last, once the window handle exists as the owner of the
// shell's questions.
HWND EraseOpenWindow(HINSTANCE instance, EraseTool* t, const PluginParams& request) {
    ToolFrameInit(&t->frame, instance);
    t->frame.mainWindow = PluginParamsWindow(request);
    t->frame.tool = t;
    // The same cases EraseRunWork acts on: kinds 8 to 10 and delete operations; any other request
    // gets the window with frame.work NULL.
    bool works = request.sourceKind >= 8 && request.sourceKind <= 10 && EraseModeOf(request.operation) != ERASE_NOT_A_DELETE;
    t->frame.work = works ? Work : NULL;
    t->frame.release = Release;
    t->pathSurface = NULL;
    lstrcpynW(t->frame.cancelText, Line(221), TOOL_TEXT);
    lstrcpynW(t->frame.cancelCaption, Line(220), TOOL_TEXT);

    wchar_t className[64];
    if (!LoadStringW(instance, IDS_CLASS_NAME, className, 64)) lstrcpyW(className, L"FYXMOVER");
    if (!ToolRegisterClass(instance, className, IDI_ERASER, EraseProcedure)) return NULL;
    HWND window = ToolCreateWindow(instance, className, 600, 130, &t->frame);
    if (!window) return NULL;

    EraseHost host = {t,           window,           HostCheckpoint, HostStop,    HostAskProtected,
                      HostAskError, HostAskDirectory, HostShowPath,   HostShowBar, HostShowTitle};
    // The titles are set before EraseRunInit, which replaces a NULL title with an empty string.
    t->run.operationTitle = Line(223);
    t->run.preparingTitle = Line(224);
    EraseRunInit(&t->run, request, host);
    return window;
}

int EraseMain(HINSTANCE instance, const wchar_t* commandLine) {
    // Static so the tool, with its run and bar, outlives the message loop while the window and
    // host hold pointers into it.
    static EraseTool tool;
    PluginParams request;
    // Any start result but TOOL_START_WORK ends with 0 and opens no window.
    if (ToolBeginRequest(TOOL_ERASER, commandLine, 3, L"1.20", &request) != TOOL_START_WORK) return 0;
    if (!EraseOpenWindow(instance, &tool, request)) return 1;
    return ToolRunMessageLoop();
}
