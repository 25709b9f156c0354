// The frame's worker control: start by timer, pause while the cancel question
// stands, cancel, and the one end that reports to the main window.
#include <gtest/gtest.h>

#include <atomic>

#include "testkit.h"
#include "tool_frame.h"

namespace {

// Atomic because the worker increments it while the test thread and the answering thread read it.
std::atomic<long> g_steps;
std::atomic<int> g_stopAfter;  // steps after which the worker returns by itself
// Only the test's own thread touches it, through MainProcedure.
int g_finishedReceived;

// ToolCheckpoint comes before every step, so a cancel ends the loop and a standing question holds
// it; g_stopAfter 0 lets it run until cancelled.
void CountingWork(ToolFrame* frame) {
    while (!ToolCheckpoint(frame)) {
        long n = ++g_steps;
        if (n == 3) ToolShowLine(frame, 1, L"third step");
        if (n == 4) ToolShowTitle(frame, L"50% (Copy)");
        if (g_stopAfter && n >= g_stopAfter) return;
        Sleep(2);
    }
}

LRESULT CALLBACK ToolProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Messages that come before WM_CREATE find no frame stored yet and go to DefWindowProcW.
    ToolFrame* frame = (ToolFrame*)GetWindowLongPtrW(window, GWLP_USERDATA);
    if (message == WM_CREATE) {
        frame = (ToolFrame*)((CREATESTRUCTW*)lParam)->lpCreateParams;
        SetWindowLongPtrW(window, GWLP_USERDATA, (LONG_PTR)frame);
        ToolFrameCreated(frame, window, 30, 100, L"Cancel", L"Minimize");
        return 0;
    }
    LRESULT result;
    if (frame && ToolFrameMessage(frame, window, message, wParam, lParam, &result)) return result;
    return DefWindowProcW(window, message, wParam, lParam);
}

LRESULT CALLBACK MainProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_TOOL_FINISHED) g_finishedReceived++;
    return DefWindowProcW(window, message, wParam, lParam);
}

// The -1 values mark counts that were never sampled.
struct Answerer {
    int button;
    long stepsWhenShown = -1, stepsLater = -1;
    std::wstring text;
};

// Runs on its own thread because the message box blocks the test thread that raised it. After 50
// ms for the worker to reach its checkpoint, two samples 200 ms apart show whether any step ran
// while the box stood; the posted command then closes the box with that button's answer.
DWORD WINAPI AnswerQuestion(LPVOID parameter) {
    Answerer* a = (Answerer*)parameter;
    HWND box = fyxtest::WaitForDialog(GetCurrentProcessId(), 5000);
    if (!box) return 1;
    a->text = fyxtest::ControlText(box, 0xFFFF);
    Sleep(50);
    a->stepsWhenShown = g_steps;
    Sleep(200);
    a->stepsLater = g_steps;
    PostMessageW(box, WM_COMMAND, MAKEWPARAM(a->button, BN_CLICKED), 0);
    return 0;
}

class FrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        HINSTANCE instance = GetModuleHandleW(NULL);
        // Registering again in each test's SetUp passes because an existing class counts as
        // success; RegisterClassW's result is ignored for the same reason.
        ASSERT_TRUE(ToolRegisterClass(instance, L"FYXFRAMETEST", 1, ToolProcedure));
        WNDCLASSW main = {};
        main.lpfnWndProc = MainProcedure;
        main.hInstance = instance;
        main.lpszClassName = L"FYXFRAMEMAIN";
        RegisterClassW(&main);
        mainWindow = CreateWindowExW(0, L"FYXFRAMEMAIN", L"", 0, 0, 0, 10, 10, NULL, NULL, instance, NULL);
        g_steps = 0;
        g_finishedReceived = 0;
        ToolFrameInit(&frame, instance);
        frame.mainWindow = mainWindow;
        frame.work = CountingWork;
        // The release routine is a lambda without captures so that it converts to the function
        // pointer, which is why it can reach only static members; it records whether the worker
        // thread was already gone (no handle, or signalled) when release ran.
        frame.release = [](ToolFrame* f) { releasedWithWorkerGone = f->worker == NULL || WaitForSingleObject(f->worker, 0) == WAIT_OBJECT_0; released++; };
        lstrcpyW(frame.cancelText, L"Cancel operation?");
        lstrcpyW(frame.cancelCaption, L"Copy");
        released = 0;
        releasedWithWorkerGone = false;
    }
    void TearDown() override { DestroyWindow(mainWindow); }

    HWND Open() { return ToolCreateWindow(GetModuleHandleW(NULL), L"FYXFRAMETEST", 600, 235, &frame); }

    ToolFrame frame;
    HWND mainWindow;
    static int released;
    static bool releasedWithWorkerGone;
};
int FrameTest::released;
bool FrameTest::releasedWithWorkerGone;

TEST_F(FrameTest, WorkerReturningEndsTheRunOnce) {
    g_stopAfter = 10;
    HWND window = Open();
    ASSERT_TRUE(window);
    // The worker starts only from the 50 ms timer, which is dispatched inside the message loop.
    EXPECT_EQ(g_steps, 0);  // nothing before the timer
    ToolRunMessageLoop();
    EXPECT_EQ(g_steps, 10);
    EXPECT_EQ(released, 1);
    EXPECT_TRUE(releasedWithWorkerGone);
    EXPECT_EQ(g_finishedReceived, 1);
    EXPECT_FALSE(IsWindow(window));
    EXPECT_STREQ(frame.lines[1], L"third step");
}

TEST_F(FrameTest, CancelQuestionPausesTheWorkerAndYesEndsIt) {
    g_stopAfter = 0;
    HWND window = Open();
    ASSERT_TRUE(window);
    while (g_steps < 5) {
        MSG msg;
        if (PeekMessageW(&msg, NULL, 0, 0, PM_REMOVE)) DispatchMessageW(&msg); else Sleep(1);
    }
    // The answerer starts before the click because SendMessageW returns only once the box has been
    // answered.
    Answerer answerer = {IDYES};
    HANDLE helper = CreateThread(NULL, 0, AnswerQuestion, &answerer, 0, NULL);
    SendMessageW(GetDlgItem(window, TOOL_CANCEL_BUTTON), BM_CLICK, 0, 0);
    // After Yes the worker's next checkpoint returns true, the worker returns, and the loop runs
    // until the end routine's quit message.
    ToolRunMessageLoop();
    WaitForSingleObject(helper, 5000);
    CloseHandle(helper);
    EXPECT_EQ(answerer.text, L"Cancel operation?");
    // Paused at a safe point: no step while the question stood.
    EXPECT_GE(answerer.stepsWhenShown, 5);
    EXPECT_EQ(answerer.stepsLater, answerer.stepsWhenShown);
    EXPECT_TRUE(frame.cancelRequested);
    EXPECT_EQ(g_finishedReceived, 1);
    EXPECT_EQ(released, 1);
}

TEST_F(FrameTest, NoGoesOnAndTheCloseBoxAsksInsteadOfClosing) {
    g_stopAfter = 0;
    HWND window = Open();
    ASSERT_TRUE(window);
    while (g_steps < 5) {
        MSG msg;
        if (PeekMessageW(&msg, NULL, 0, 0, PM_REMOVE)) DispatchMessageW(&msg); else Sleep(1);
    }
    Answerer answerer = {IDNO};
    HANDLE helper = CreateThread(NULL, 0, AnswerQuestion, &answerer, 0, NULL);
    // WM_CLOSE raises the question instead of closing; No leaves both the window and the worker
    // running.
    SendMessageW(window, WM_CLOSE, 0, 0);
    WaitForSingleObject(helper, 5000);
    CloseHandle(helper);
    EXPECT_TRUE(IsWindow(window));
    EXPECT_EQ(answerer.stepsLater, answerer.stepsWhenShown);
    long before = g_steps;
    g_stopAfter = before + 20;  // the worker goes on and then returns by itself
    // Only the worker's own return ends this run, so exactly one WM_TOOL_FINISHED is expected.
    ToolRunMessageLoop();
    EXPECT_GE(g_steps, before + 20);
    EXPECT_FALSE(frame.cancelRequested);
    EXPECT_EQ(g_finishedReceived, 1);
}

TEST_F(FrameTest, NoWorkEndsAtOnce) {
    // Without work no thread starts; the start posts the end message itself, and release still
    // runs.
    frame.work = NULL;
    HWND window = Open();
    ASSERT_TRUE(window);
    ToolRunMessageLoop();
    EXPECT_EQ(g_finishedReceived, 1);
    EXPECT_EQ(released, 1);
}

}  // namespace
