// The tools' window frame: worker start, pause and cancel, posted texts, the end.
#include "tool_frame.h"

#include <stdlib.h>

bool ToolRegisterClass(HINSTANCE instance, const wchar_t* className, int iconId, WNDPROC procedure) {
    WNDCLASSEXW wc = {};
    wc.cbSize = sizeof(wc);
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = procedure;
    wc.hInstance = instance;
    wc.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(iconId));
    wc.hIconSm = (HICON)LoadImageW(instance, MAKEINTRESOURCEW(iconId), IMAGE_ICON, 16, 16, 0);
    wc.hCursor = LoadCursorW(NULL, (LPCWSTR)IDC_ARROW);
    wc.hbrBackground = (HBRUSH)(COLOR_BTNFACE + 1);
    wc.lpszClassName = className;
    // A class that is already registered counts as success, so registering twice in one process
    // passes.
    return RegisterClassExW(&wc) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

HWND ToolCreateWindow(HINSTANCE instance, const wchar_t* className, int width, int height, ToolFrame* frame) {
    // Centred: on a 1920-pixel-wide screen a 600-wide window gets x = (1920 − 600) / 2 = 660.
    int x = (GetSystemMetrics(SM_CXSCREEN) - width) / 2;
    int y = (GetSystemMetrics(SM_CYSCREEN) - height) / 2;
    // The frame goes in as the creation parameter, which the window procedure takes from
    // CREATESTRUCTW in WM_CREATE.
    return CreateWindowExW(0, className, L"", WS_VISIBLE | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, x, y, width,
                           height, NULL, NULL, instance, frame);
}

void ToolFrameInit(ToolFrame* frame, HINSTANCE instance) {
    frame->instance = instance;
    frame->window = NULL;
    frame->worker = NULL;
    // Manual-reset and created set, so checkpoints pass straight through until a question resets
    // it. mainWindow, work, release, tool and the cancel texts are left for the caller to set.
    frame->resume = CreateEventW(NULL, TRUE, TRUE, NULL);
    frame->workerStarted = false;
    frame->ending = false;
    frame->finished = false;
    frame->barCount = 0;
    SetRectEmpty(&frame->lineArea);
    for (int i = 0; i < TOOL_LINES; i++) frame->lines[i][0] = 0;
    frame->pendingMask = 0;
    frame->barsPending = false;
    frame->lastFlush = 0;
    frame->pauseRequested = 0;
    frame->cancelRequested = 0;
}

static HWND MakeButton(HWND parent, int id, const wchar_t* label, int x, int y, int width) {
    HWND b = CreateWindowExW(0, L"BUTTON", label, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, x, y, width, 23,
                             parent, (HMENU)(INT_PTR)id, (HINSTANCE)GetWindowLongPtrW(parent, GWLP_HINSTANCE), NULL);
    SendMessageW(b, WM_SETFONT, (WPARAM)GetStockObject(DEFAULT_GUI_FONT), FALSE);
    return b;
}

void ToolFrameCreated(ToolFrame* frame, HWND window, int margin, int buttonY, const wchar_t* cancelLabel,
                      const wchar_t* minimizeLabel) {
    frame->window = window;
    RECT client;
    GetClientRect(window, &client);
    // With margin 30 Cancel's right edge is 30 px from the client's right edge; Minimize ends 10
    // px left of Cancel (160 − 70 − 80).
    MakeButton(window, TOOL_CANCEL_BUTTON, cancelLabel, client.right - margin - 70, buttonY, 70);
    MakeButton(window, TOOL_MINIMIZE_BUTTON, minimizeLabel, client.right - margin - 160, buttonY, 80);
    // Because the worker starts from this timer, it begins only once the message loop runs and the
    // window exists.
    SetTimer(window, TOOL_START_TIMER, 50, NULL);
}

void ToolFrameOwnBar(ToolFrame* frame, ProgressBar* bar) {
    // Bars beyond TOOL_MAX_BARS are not recorded, so the end routine does not free them.
    if (frame->barCount < TOOL_MAX_BARS) frame->bars[frame->barCount++] = bar;
}

static DWORD WINAPI WorkerThread(LPVOID parameter) {
    ToolFrame* frame = (ToolFrame*)parameter;
    frame->work(frame);
    // Flushing before the post puts the last lines in the queue ahead of WM_FRAME_ENDED, so they
    // are handled before the end.
    ToolFlushDisplay(frame);
    PostMessageW(frame->window, WM_FRAME_ENDED, 0, 0);
    return 0;
}

static void StartWorker(ToolFrame* frame) {
    // The timer is killed first and workerStarted guards against repeats, so a late tick cannot
    // start a second thread.
    KillTimer(frame->window, TOOL_START_TIMER);
    if (frame->workerStarted) return;
    frame->workerStarted = true;
    if (frame->work) frame->worker = CreateThread(NULL, 0, WorkerThread, frame, 0, NULL);
    // With no work, or when CreateThread fails, worker stays NULL and the run ends at once through
    // the same end message.
    if (!frame->worker) PostMessageW(frame->window, WM_FRAME_ENDED, 0, 0);
}

// Waits for the worker's thread while still answering messages sent to this
// thread, so a worker finishing a sent call (a title, a dialog owned by the
// window) cannot hang the end.
static void WaitForWorker(ToolFrame* frame) {
    if (!frame->worker) return;
    for (;;) {
        // WAIT_OBJECT_0 + 1 means a sent message arrived; the peek with PM_QS_SENDMESSAGE runs the
        // pending sent messages. Any other result, the thread's end or a failure, leaves the loop.
        DWORD r = MsgWaitForMultipleObjects(1, &frame->worker, FALSE, INFINITE, QS_SENDMESSAGE);
        if (r != WAIT_OBJECT_0 + 1) break;
        MSG msg;
        PeekMessageW(&msg, NULL, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    }
    CloseHandle(frame->worker);
    frame->worker = NULL;
}

static void EndRun(ToolFrame* frame) {
    // finished turns a second WM_FRAME_ENDED into a no-op.
    if (frame->finished) return;
    frame->finished = true;
    // ending is set first so that no new question starts; setting resume frees a worker waiting at
    // a checkpoint, which has to finish before the wait below can return.
    frame->ending = true;
    SetEvent(frame->resume);
    WaitForWorker(frame);
    // release and the freeing of the bars run only after the worker is gone, so nothing the worker
    // uses is freed under it.
    if (frame->release) frame->release(frame);
    for (int i = 0; i < frame->barCount; i++) ProgressBarFree(frame->bars[i]);
    frame->barCount = 0;
    CloseHandle(frame->resume);
    frame->resume = NULL;
    // Sent, not posted, so the main window handles it before this window is destroyed.
    if (frame->mainWindow) SendMessageW(frame->mainWindow, WM_TOOL_FINISHED, 0, 0);
    DestroyWindow(frame->window);
    // The quit message makes ToolRunMessageLoop return.
    PostQuitMessage(0);
}

bool ToolAskCancel(ToolFrame* frame) {
    if (frame->ending || frame->cancelRequested) return false;
    // The event is reset before the flag is raised: a worker that sees the flag then finds the
    // event clear and waits, instead of passing through an event that is still set.
    ResetEvent(frame->resume);
    frame->pauseRequested = 1;
    // The modal box runs its own message loop, so posted lines and the end message go on being
    // handled while it stands.
    int answer = MessageBoxW(frame->window, frame->cancelText, frame->cancelCaption, MB_YESNO | MB_ICONQUESTION);
    // cancelRequested is set before resume, so the released worker's same checkpoint already
    // returns true.
    if (answer == IDYES) frame->cancelRequested = 1;
    frame->pauseRequested = 0;
    SetEvent(frame->resume);
    return answer == IDYES;
}

bool ToolCheckpoint(ToolFrame* frame) {
    // The wait is skipped once the end routine has closed and cleared resume.
    if (frame->pauseRequested && frame->resume) {
        // While the question stands the window shows where the work stopped.
        ToolFlushDisplay(frame);
        WaitForSingleObject(frame->resume, INFINITE);
    }
    return frame->cancelRequested != 0;
}

void ToolRequestCancel(ToolFrame* frame) { frame->cancelRequested = 1; }

static wchar_t* HeapCopy(const wchar_t* text) {
    // A null text counts as empty; longer texts are cut to TOOL_TEXT − 1 characters, so 300
    // characters give 259 plus the terminator.
    size_t n = wcslen(text ? text : L"");
    if (n >= TOOL_TEXT) n = TOOL_TEXT - 1;
    wchar_t* copy = (wchar_t*)malloc((n + 1) * sizeof(wchar_t));
    if (!copy) return NULL;
    if (n) memcpy(copy, text, n * sizeof(wchar_t));
    copy[n] = 0;
    return copy;
}

static void PostText(ToolFrame* frame, UINT message, WPARAM index, const wchar_t* text) {
    wchar_t* copy = HeapCopy(text);
    // Once posted, the copy belongs to the window thread, which frees it; when the post fails it
    // is freed here, and a failed allocation drops the text.
    if (copy && !PostMessageW(frame->window, message, index, (LPARAM)copy)) free(copy);
}

void ToolFlushDisplay(ToolFrame* frame) {
    // Bit i of pendingMask marks line i as changed; each changed line is posted as its own heap
    // copy.
    for (int i = 0; i < TOOL_LINES; i++)
        if (frame->pendingMask & (1u << i)) PostText(frame, WM_FRAME_LINE, (WPARAM)i, frame->pendingLines[i]);
    frame->pendingMask = 0;
    if (frame->barsPending)
        for (int i = 0; i < frame->barCount; i++) ProgressBarInvalidate(frame->bars[i]);
    frame->barsPending = false;
    frame->lastFlush = GetTickCount();
}

static void FlushWhenDue(ToolFrame* frame) {
    // The unsigned tick difference stays right across the wrap; with lastFlush 0 from init, the
    // first change is normally flushed at once.
    if (GetTickCount() - frame->lastFlush >= TOOL_REDRAW_MS) ToolFlushDisplay(frame);
}

void ToolShowLine(ToolFrame* frame, int index, const wchar_t* text) {
    // Indices outside 0 to TOOL_LINES − 1 are ignored; the text is cut to TOOL_TEXT − 1
    // characters.
    if (index < 0 || index >= TOOL_LINES) return;
    lstrcpynW(frame->pendingLines[index], text ? text : L"", TOOL_TEXT);
    frame->pendingMask |= 1u << index;
    FlushWhenDue(frame);
}

void ToolShowBars(ToolFrame* frame) {
    frame->barsPending = true;
    FlushWhenDue(frame);
}

// Titles are not merged: every call posts its own copy.
void ToolShowTitle(ToolFrame* frame, const wchar_t* text) { PostText(frame, WM_FRAME_TITLE, 0, text); }

int ToolMessage(ToolFrame* frame, const wchar_t* text, const wchar_t* caption, UINT type) {
    return MessageBoxW(frame->window, text, caption, type);
}

bool ToolFrameMessage(ToolFrame* frame, HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    *result = 0;
    switch (message) {
    case WM_TIMER:
        // Other timers are left to the tool's own procedure.
        if (wParam != TOOL_START_TIMER) return false;
        StartWorker(frame);
        return true;
    case WM_COMMAND:
        // The button's click, or a key of the tool's accelerator table (1).
        if (LOWORD(wParam) == TOOL_CANCEL_BUTTON && (HIWORD(wParam) == BN_CLICKED || HIWORD(wParam) == 1)) {
            ToolAskCancel(frame);
            return true;
        }
        if (LOWORD(wParam) == TOOL_MINIMIZE_BUTTON && HIWORD(wParam) == BN_CLICKED) {
            ShowWindow(window, SW_MINIMIZE);
            return true;
        }
        return false;
    case WM_CLOSE:
        // The close box asks; the window goes only through the end routine.
        if (!frame->ending) ToolAskCancel(frame);
        // Returning true keeps DefWindowProcW from destroying the window.
        return true;
    case WM_FRAME_LINE: {
        wchar_t* text = (wchar_t*)lParam;
        // The text is freed even when the index is out of range; the repaint covers only lineArea,
        // without erasing.
        if (wParam < (WPARAM)TOOL_LINES && text) {
            lstrcpynW(frame->lines[wParam], text, TOOL_TEXT);
            InvalidateRect(window, &frame->lineArea, FALSE);
        }
        free(text);
        return true;
    }
    case WM_FRAME_TITLE: {
        wchar_t* text = (wchar_t*)lParam;
        if (text) SetWindowTextW(window, text);
        free(text);
        return true;
    }
    case WM_FRAME_ENDED:
        EndRun(frame);
        return true;
    }
    return false;
}

int ToolRunMessageLoop(HWND window, HACCEL keys) {
    MSG msg;
    // GetMessageW returns 0 on the quit message and −1 on failure; both end the loop.
    while (GetMessageW(&msg, NULL, 0, 0) > 0) {
        // Accelerator keys are translated only when both a window and a table are given.
        if (keys && window && TranslateAcceleratorW(window, keys, &msg)) continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return 0;
}
