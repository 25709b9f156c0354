/*
 * Helpers that drive the program's real main window inside the test process and answer its modal
 * dialogs. A command started by Key or Command runs its modal dialog inside that SendMessageW
 * call, which blocks the test thread. DialogAnswers therefore starts a second thread before the
 * key is sent. That thread finds each expected dialog by its title, acts on it with posted
 * messages (Click, CloseBox), and then watches for dialogs that nobody expected. FileopsWindow
 * creates the window in Start, and either Close or TearDown ends it; the panels it reads come from
 * g_app.
 */
#include "fileops_window.h"

#include <wchar.h>

#include <tlhelp32.h>

using namespace fyxtest;

// Runs at least one pass, because it is a do-while loop, and keeps dispatching until ms
// milliseconds have passed. The unsigned subtraction stays correct when the tick count wraps.
void Pump(DWORD ms) {
    DWORD start = GetTickCount();
    do {
        MSG msg;
        while (PeekMessageW(&msg, NULL, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        Sleep(5);
    } while (GetTickCount() - start < ms);
}

// Changes only this thread's keyboard state table. Both the generic and the left Shift entries are
// set, and Control is always cleared, so a handler that reads either entry sees the same state.
void SetKeys(bool shift) {
    BYTE keys[256];
    GetKeyboardState(keys);
    keys[VK_SHIFT] = keys[VK_LSHIFT] = shift ? 0x80 : 0;
    keys[VK_CONTROL] = keys[VK_LCONTROL] = 0;
    SetKeyboardState(keys);
}

// Upper-cases only ASCII a to z; every other character is left as it is.
std::wstring Upper(std::wstring s) {
    for (wchar_t& c : s)
        if (c >= L'a' && c <= L'z') c = (wchar_t)(c - 32);
    return s;
}

// Detection rests only on ntdll exporting wine_get_version.
bool RunningUnderWine() {
    HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll && GetProcAddress(ntdll, "wine_get_version");
}

void CloseNotepads() {
    // Every notepad the commands started is ended: one left running would hold
    // the test's output open (and the test runner with it). Each may start late.
    DWORD quietSince = GetTickCount();
    // Stops after ten seconds at most, or once 1.5 seconds pass without ending a process, so a
    // notepad that starts late is still caught.
    for (DWORD start = GetTickCount(); GetTickCount() - start < 10000 && GetTickCount() - quietSince < 1500;) {
        HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
        PROCESSENTRY32W entry = {sizeof(entry)};
        for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry)) {
            if (_wcsicmp(entry.szExeFile, L"notepad.exe") != 0) continue;
            HANDLE process = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, entry.th32ProcessID);
            if (!process) continue;
            TerminateProcess(process, 0);
            // Waits up to two seconds for the process to exit before the next snapshot entry is
            // handled.
            WaitForSingleObject(process, 2000);
            CloseHandle(process);
            // Each process ended restarts the quiet period.
            quietSince = GetTickCount();
        }
        CloseHandle(snapshot);
        Sleep(100);
    }
}

// Walks only the dialog's direct children, in z-order. For example, a box with statics
// "Overwrite?", "" and "b.txt" gives "Overwrite?|b.txt".
std::wstring StaticTexts(HWND dialog) {
    std::wstring all;
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        // A class name longer than 31 characters is cut off, but "Static" fits.
        wchar_t className[32];
        GetClassNameW(child, className, 32);
        if (_wcsicmp(className, L"Static") != 0) continue;
        std::wstring text = WindowText(child);
        if (text.empty()) continue;
        if (!all.empty()) all += L"|";
        all += text;
    }
    return all;
}

namespace {

// Returns the first match, and only if it is visible, enabled and has exactly this title. A
// disabled owner under a message box is skipped, so the box is found instead.
HWND FindDialogTitled(const std::wstring& title) {
    for (HWND dialog : FindDialogs(GetCurrentProcessId()))
        // A dialog under a box of its own is disabled: the box is the one meant.
        if (IsWindowVisible(dialog) && IsWindowEnabled(dialog) && WindowText(dialog) == title) return dialog;
    return NULL;
}

}  // namespace

// The thread captures this, so the object must not die before Finish joins the thread; the
// destructor calls Finish for that reason.
DialogAnswers::DialogAnswers(std::vector<DialogStep> steps) : steps_(std::move(steps)) {
    thread_ = std::thread([this] {
        for (DialogStep& step : steps_) {
            HWND dialog = NULL;
            // Polls 250 times at 20 ms, about five seconds per step.
            for (int i = 0; i < 250 && !dialog; ++i) {
                dialog = FindDialogTitled(step.title);
                if (!dialog) Sleep(20);
            }
            // A step whose dialog never appears ends the walk, so the later steps are skipped and
            // seen_ comes out lower than the number of steps.
            if (!dialog) break;
            Sleep(30);  // let it finish its activation
            step.act(dialog);
            ++seen_;
            // Wait until the dialog has gone or a box of its own covers it.
            for (int i = 0; i < 100 && IsWindow(dialog) && IsWindowVisible(dialog) && IsWindowEnabled(dialog); ++i)
                Sleep(20);
        }
        // Nothing else may stay open: a box no step expected would block the test.
        int openFor = 0;
        // Runs until Finish. If any dialog of the process stays open for more than 100 polls in a
        // row (about two seconds), IDCANCEL is posted to every open dialog and one unexpected
        // dialog is counted. Without this, an unplanned modal box would keep Key from returning.
        while (!finished_) {
            std::vector<HWND> open = FindDialogs(GetCurrentProcessId());
            // The count restarts whenever no dialog is open, so only a dialog that stays open
            // without a break is treated as unexpected.
            openFor = open.empty() ? 0 : openFor + 1;
            if (openFor > 100) {
                for (HWND d : open) PostMessageW(d, WM_COMMAND, IDCANCEL, 0);
                ++unexpected_;
                openFor = 0;
            }
            Sleep(20);
        }
    });
}

DialogAnswers::~DialogAnswers() { Finish(); }

// Sets the flag before the join, because the watch loop leaves only on that flag. unexpected_ is
// reset so that the destructor's second call reports nothing twice; that second call joins
// nothing.
int DialogAnswers::Finish() {
    finished_ = true;
    if (thread_.joinable()) thread_.join();
    EXPECT_EQ(0, unexpected_) << "dialogs nobody answered";
    unexpected_ = 0;
    return seen_;
}

void Click(HWND dialog, int id) {
    // Carries BN_CLICKED and the control's handle, so the dialog procedure receives what a real
    // button would send.
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)GetDlgItem(dialog, id));
}

void Capture(HWND dialog, const wchar_t* name) {
    wchar_t folder[MAX_PATH];
    // Without FYX_SHOTS set, nothing is drawn or saved.
    if (!GetEnvironmentVariableW(L"FYX_SHOTS", folder, MAX_PATH)) return;
    // Forces a full repaint and waits, so the bitmap shows the texts the step has just set.
    RedrawWindow(dialog, NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    Sleep(100);
    CaptureWindow(dialog, JoinPath(folder, std::wstring(name) + L".bmp"));
}

void SetText(HWND dialog, int id, const wchar_t* text) { SetDlgItemTextW(dialog, id, text); }

void FileopsWindow::Start(const std::wstring& leftPath, const std::wstring& rightPath) {
    ConfigRecord s = TestSettings(leftPath, rightPath);
    window = CreateMainWindowFrom(program.path(), s);
    // An ASSERT here returns only from Start. The calling test keeps running with a NULL window.
    ASSERT_TRUE(window != NULL);
    MoveWindow(window, 0, 0, 900, 560, TRUE);
    SendMessageW(window, WM_ACTIVATE, WA_ACTIVE, 0);
    Pump(100);
    ViewArrange(window);
}

void FileopsWindow::Close() {
    if (!window) return;
    SendMessageW(window, WM_CLOSE, 0, 0);
    // Cleared so that TearDown does not destroy the window a second time.
    window = NULL;
    Pump(20);
}

void FileopsWindow::TearDown() {
    // Destroys the window without WM_CLOSE, so unlike Close it does not go through the user's
    // closing path; DestroyPanels follows.
    if (window) DestroyWindow(window);
    window = NULL;
    DestroyPanels();
    Pump(20);
}

int FileopsWindow::IndexOf(int side, const wchar_t* name) {
    // A linear, case-sensitive search over view[0..total); it returns -1 when nothing matches.
    for (int i = 0; i < P(side)->total; i++)
        if (wcscmp(P(side)->view[i]->name, name) == 0) return i;
    return -1;
}

void FileopsWindow::CursorTo(int side, const wchar_t* name) {
    int i = IndexOf(side, name);
    // On failure the test is marked failed and the cursor stays where it was.
    ASSERT_GE(i, 0) << name;
    NavSetCursor(P(side), i);
}
