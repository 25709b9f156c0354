// The frame every tool program runs in: one window on the window thread, one
// worker thread started by a 50 ms timer, a cancel question that pauses the
// worker, and one end routine.
//
// Who writes what (no locks; every shared field has exactly one writer):
//   window thread  writes  pauseRequested, cancelRequested (the cancel
//                          question), `lines` and the title (from the copies
//                          the worker posts), and everything at the end.
//   worker         writes  the bars' figures (ProgressBar atomics) and the
//                          tool's own worker state; it never touches a window
//                          field directly: texts travel as posted copies
//                          (ToolShowLine, ToolShowTitle), repaints as
//                          invalidated rectangles (ToolShowBars), questions as
//                          modal dialogs owned by the tool window (ToolAsk).
//                          Lines and bar repaints are merged: they reach the
//                          window at most every TOOL_REDRAW_MS, so thousands of
//                          small files do not cost thousands of paints;
//                          ToolFlushDisplay sends what is pending at once (the
//                          frame does so before each question and at the end).
//   worker reads   cancelRequested and pauseRequested in ToolCheckpoint, its
//                  own safe points (before each item, in progress routines).
//
// Pausing: while the cancel question stands the worker waits inside
// ToolCheckpoint on the `resume` event; it is never suspended by force, so it
// never stops while holding a lock of the system (a heap lock held by a
// suspended thread would hang the question itself).
//
// The end: the worker's body returns; the frame's thread routine then posts
// the end message and the thread ends. On the window thread the end routine
// waits for the thread to be gone, calls the tool's release routine, frees the
// bars it was given, sends WM_TOOL_FINISHED to the main window, destroys the
// window and posts the quit message. Nothing ends a thread by force.
#pragma once

#include <windows.h>

#include <atomic>

#include "progress_bar.h"

const UINT WM_TOOL_FINISHED = 0x8002;
// Private messages of the frame (worker -> window thread).
const UINT WM_FRAME_LINE = WM_APP + 0x40;   // wParam line index, lParam heap text (freed by the frame)
const UINT WM_FRAME_TITLE = WM_APP + 0x41;  // lParam heap text
const UINT WM_FRAME_ENDED = WM_APP + 0x42;  // the worker's body returned

const int TOOL_LINES = 4;
const int TOOL_TEXT = 260;
const UINT_PTR TOOL_START_TIMER = 1;
const int TOOL_CANCEL_BUTTON = 1;
const int TOOL_MINIMIZE_BUTTON = 2;
const int TOOL_MAX_BARS = 4;
const DWORD TOOL_REDRAW_MS = 100;

struct ToolFrame;
typedef void (*ToolWork)(ToolFrame* frame);
typedef void (*ToolRelease)(ToolFrame* frame);

struct ToolFrame {
    // Set by the window thread before the worker starts; read-only afterwards.
    HINSTANCE instance;
    HWND window;
    HWND mainWindow;            // receives WM_TOOL_FINISHED (may be NULL in tests)
    ToolWork work;              // the worker's body; NULL: the run ends at once
    ToolRelease release;        // the tool's own release at the end (window thread, worker gone)
    void* tool;                 // the tool's own state, for work and release
    wchar_t cancelText[TOOL_TEXT];     // the cancel question's text and caption
    wchar_t cancelCaption[TOOL_TEXT];
    ProgressBar* bars[TOOL_MAX_BARS];  // freed by the end routine
    int barCount;
    RECT lineArea;              // repainted when a line arrives

    // Window thread only.
    HANDLE worker;
    HANDLE resume;              // manual-reset: set while no question stands
    bool workerStarted;
    bool ending;
    bool finished;              // the end routine ran
    wchar_t lines[TOOL_LINES][TOOL_TEXT];

    // Worker only: what waits for the next merged repaint.
    wchar_t pendingLines[TOOL_LINES][TOOL_TEXT];
    unsigned pendingMask;
    bool barsPending;
    DWORD lastFlush;

    // Shared flags (one writer each, see above).
    std::atomic<int> pauseRequested;
    std::atomic<int> cancelRequested;
};

// Registers the tool's window class: redraw on size change, arrow cursor, the
// icon resource, button-face background. True when registered (or already).
bool ToolRegisterClass(HINSTANCE instance, const wchar_t* className, int iconId, WNDPROC procedure);
// A visible window with system menu and minimize box, `width` x `height`,
// centred on the screen, empty title; the frame pointer is its creation parameter.
HWND ToolCreateWindow(HINSTANCE instance, const wchar_t* className, int width, int height, ToolFrame* frame);

// Resets the frame's window-thread fields and flags (call once before the window).
void ToolFrameInit(ToolFrame* frame, HINSTANCE instance);
// In WM_CREATE: remembers the window, makes the Cancel and Minimize buttons at
// y (70 x 23 and 80 x 23, right-aligned against `margin`, default GUI font)
// and starts the 50 ms timer that starts the worker.
void ToolFrameCreated(ToolFrame* frame, HWND window, int margin, int buttonY, const wchar_t* cancelLabel,
                      const wchar_t* minimizeLabel);
// Hands a bar to the frame: it is freed by the end routine.
void ToolFrameOwnBar(ToolFrame* frame, ProgressBar* bar);

// The frame's part of the window procedure: the start timer, Cancel, Minimize,
// the close box, the posted texts and the end. True when it handled the message.
bool ToolFrameMessage(ToolFrame* frame, HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);

// Window thread: the cancel question (yes/no). The worker pauses at its next
// safe point while it stands; Yes sets cancelRequested. Returns true on Yes.
bool ToolAskCancel(ToolFrame* frame);

// Worker: a safe point. Waits while the cancel question stands; true when the
// run is to stop.
bool ToolCheckpoint(ToolFrame* frame);
// Worker: the run stops (a question's Cancel); ToolCheckpoint returns true from now on.
void ToolRequestCancel(ToolFrame* frame);
// Worker: a text for line `index` (copied; painted by the tool's paint handler
// from frame->lines), and a new window title.
void ToolShowLine(ToolFrame* frame, int index, const wchar_t* text);
void ToolShowTitle(ToolFrame* frame, const wchar_t* text);
// Worker: the bars' figures changed (repaint of every bar handed to the frame).
void ToolShowBars(ToolFrame* frame);
// Worker: pending lines and bar repaints go to the window now.
void ToolFlushDisplay(ToolFrame* frame);

// A question dialog from a template, run modally over the tool window by the
// worker: texts and button labels are set by control id, each button gives
// its answer; `escapeAnswer` 0 keeps the dialog open on Esc and the close box.
struct ToolQuestionText {
    int control;
    const wchar_t* text;
};
struct ToolQuestionButton {
    int control;
    const wchar_t* label;
    int answer;
};
struct ToolQuestion {
    int templateId;
    const wchar_t* title;
    const ToolQuestionText* texts;
    int textCount;
    const ToolQuestionButton* buttons;
    int buttonCount;
    int escapeAnswer;
};
int ToolAsk(ToolFrame* frame, const ToolQuestion* question);

// A message box over the tool window (either thread).
int ToolMessage(ToolFrame* frame, const wchar_t* text, const wchar_t* caption, UINT type);

// The message loop of a tool: runs until the end routine posts the quit
// message. With an accelerator table its keys become commands of `window`.
int ToolRunMessageLoop(HWND window = NULL, HACCEL keys = NULL);
