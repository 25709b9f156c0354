// Row icon benchmark, not a test: the main window's longest gap between
// handling two messages while a directory of 10 000 files is read, warmed
// up, paged and visited again, with icon loading off (the baseline) and on.
// A probe thread posts a time-stamped message every 2 ms; the gap is how
// late the window thread takes one.
#include <windows.h>

#include <stdio.h>

#include <atomic>
#include <string>

#include "entry_icons.h"
#include "input.h"
#include "testkit.h"
#include "window_under_test.h"

using namespace fyxtest;

namespace {

// wmain builds a 10 000-file folder, a one-file folder and a program folder, installs the counting
// icon hook, starts the probe thread and calls Run twice. Run opens a main window, switches
// WM_LOAD_ICONS on the left panel and measures each step with Phase. Phase pumps the queue and
// keeps the worst probe lateness in g_worstMs. The state shared by both threads is the window
// thread id, the counter frequency and the probing flag.
const UINT WM_PROBE = WM_APP + 77;
// Set in wmain before the probe starts or NowMs is called; every millisecond conversion divides by
// it.
LARGE_INTEGER g_frequency;
double g_worstMs = 0;
// Written by the window thread and read by the probe thread in its loop, hence atomic.
std::atomic<bool> g_probing{false};
DWORD g_windowThread = 0;

double NowMs() {
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    return t.QuadPart * 1000.0 / g_frequency.QuadPart;
}

DWORD WINAPI Probe(void*) {
    while (g_probing) {
        LARGE_INTEGER t;
        QueryPerformanceCounter(&t);
        // The stamp here and the reading in Pump are masked the same way, so their difference is
        // the delay in counts. A thread message has no window, which is how Pump recognises it.
        PostThreadMessageW(g_windowThread, WM_PROBE, 0, (LPARAM)(t.QuadPart & 0x7FFFFFFFFFFFLL));
        Sleep(2);
    }
    return 0;
}

// Runs the window thread's message loop for ms milliseconds, sleeping 1 ms between drains. Probe
// messages are measured and swallowed; all other messages are dispatched so the window keeps
// working.
void Pump(DWORD ms) {
    double end = NowMs() + ms;
    while (NowMs() < end) {
        MSG msg;
        while (PeekMessageW(&msg, NULL, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_PROBE && !msg.hwnd) {
                LARGE_INTEGER now;
                QueryPerformanceCounter(&now);
                // For example, with a frequency of 10 000 000 counts a second, a difference of 35
                // 000 counts is 3.5 ms late.
                double late = ((now.QuadPart & 0x7FFFFFFFFFFFLL) - msg.lParam) * 1000.0 / g_frequency.QuadPart;
                if (late > g_worstMs) g_worstMs = late;
                continue;
            }
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        Sleep(1);
    }
}

// The worst lateness of a phase.
template <typename Step>
double Phase(Step step, DWORD pumpMs) {
    // Draining first keeps lateness left over from the previous phase out of this one's figure.
    Pump(20);
    g_worstMs = 0;
    step();
    Pump(pumpMs);
    return g_worstMs;
}

struct Figures {
    double read, warm, page, revisit;
    int shellCalls;
};

std::atomic<int> g_calls{0};
// Passes through to SHGetFileInfoW but counts only calls made on the window thread; icon work done
// on other threads does not add to the figure.
DWORD_PTR Counting(const wchar_t* path, DWORD attributes, SHFILEINFOW* info, UINT flags) {
    if (GetCurrentThreadId() == g_windowThread) g_calls++;
    return SHGetFileInfoW(path, attributes, info, sizeof(*info), flags);
}

Figures Run(const std::wstring& program, const std::wstring& big, const std::wstring& small, bool load) {
    HWND window = CreateMainWindowFrom(program, TestSettings(small, small));
    Figures f = {};
    if (!window) return f;
    MoveWindow(window, 0, 0, 1000, 700, TRUE);
    ShowWindow(window, SW_SHOWNORMAL);
    // Lets the new window settle before the measured phases begin.
    Pump(300);
    Panel* panel = g_app.panels[0];
    // Only the left panel is switched, because InputChangeDirectory(0, ...) fills that panel.
    if (load) panel->settings.windowMode |= WM_LOAD_ICONS;
    else panel->settings.windowMode &= ~WM_LOAD_ICONS;
    g_calls = 0;
    f.read = Phase([&] { InputChangeDirectory(0, big.c_str()); UpdateWindow(window); }, 300);
    // An empty step followed by 3.5 s of pumping catches whatever work continues after the read.
    f.warm = Phase([] {}, 3500);
    f.page = 0;
    // Each of the three page-down keys has its own phase; f.page keeps the worst of them.
    for (int i = 0; i < 3; i++) {
        double p = Phase([&] { SendMessageW(window, WM_KEYDOWN, VK_NEXT, 1); UpdateWindow(window); }, 3500);
        if (p > f.page) f.page = p;
    }
    // Leaving for the small folder and coming back makes the revisit phase a second read of the
    // big folder.
    InputChangeDirectory(0, small.c_str());
    Pump(200);
    f.revisit = Phase([&] { InputChangeDirectory(0, big.c_str()); UpdateWindow(window); }, 300);
    f.shellCalls = g_calls;
    DestroyWindow(window);
    // The panels are destroyed after the window, so the second Run starts with new panels; the
    // last pump clears the messages still queued.
    DestroyPanels();
    Pump(100);
    return f;
}

}  // namespace

int wmain() {
    QueryPerformanceFrequency(&g_frequency);
    g_windowThread = GetCurrentThreadId();
    MSG msg;
    PeekMessageW(&msg, NULL, 0, 0, PM_NOREMOVE);  // the thread's queue exists for the probe

    TempDir big, small;
    ProgramFolder program;
    printf("making 10000 files...\n");
    const wchar_t* kinds[] = {L".dat", L".doc", L".jpg", L".exe", L".txt"};
    // Numbering from 100000 gives every name the same length, and i % 5 spreads the five
    // extensions evenly.
    for (int i = 0; i < 10000; i++)
        WriteFileBytes(big.File(L"file" + std::to_wstring(100000 + i) + kinds[i % 5]), "x");
    WriteFileBytes(small.File(L"one.dat"), "x");
    std::wstring bin = ProductDir();
    // Run opens the window from this folder, so the product's Ext files and a.aaa are copied
    // beside it.
    MakeFolder(program.File(L"Ext"));
    for (const std::wstring& name : FolderNames(JoinPath(bin, L"Ext")))
        CopyFileW(JoinPath(JoinPath(bin, L"Ext"), name).c_str(), JoinPath(program.File(L"Ext"), name).c_str(), FALSE);
    CopyFileW(JoinPath(bin, L"a.aaa").c_str(), program.File(L"a.aaa").c_str(), FALSE);

    g_iconShellCall = Counting;
    g_probing = true;
    HANDLE probe = CreateThread(NULL, 0, Probe, NULL, 0, NULL);
    // Both runs share one probe thread, and loading off runs first.
    Figures off = Run(program.path(), big.path(), small.path(), false);
    Figures on = Run(program.path(), big.path(), small.path(), true);
    g_probing = false;
    WaitForSingleObject(probe, INFINITE);
    CloseHandle(probe);

    printf("longest gap of the window thread, ms   loading off   loading on   on - off\n");
    const struct {
        const char* name;
        double a, b;
    } rows[] = {{"read and first paint", off.read, on.read},
                {"warm-up and its paint", off.warm, on.warm},
                {"page down (worst of 3)", off.page, on.page},
                {"revisit, first paint", off.revisit, on.revisit}};
    // The last column is on minus off; a positive value means icon loading made the window thread
    // later.
    for (const auto& r : rows) printf("%-38s %10.1f %12.1f %10.1f\n", r.name, r.a, r.b, r.b - r.a);
    printf("shell icon calls on the window thread: off %d, on %d\n", off.shellCalls, on.shellCalls);
    return 0;
}
