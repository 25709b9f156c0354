// Driving the real options program from a test.
#include "opts_driver.h"

#include <stdio.h>

#include <vector>

namespace optstest {

// Page class names in page order, so Page(o, 13) finds the move page.
const wchar_t* const kPageClasses[14] = {L"potvrzovani", L"funkce", L"jazyk", L"colors", L"view",
                                         L"pictures", L"delete", L"drives", L"shell", L"editview",
                                         L"pack", L"unpack", L"copy", L"move"};

void Pump(DWORD ms) {
    // The difference between end and the tick count is read as signed, so a wrap of GetTickCount
    // does not end the wait early. Each wait lasts at most 20 ms, or less when less time is left.
    DWORD end = GetTickCount() + ms;
    for (;;) {
        MSG msg;
        while (PeekMessageW(&msg, NULL, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        LONG left = (LONG)(end - GetTickCount());
        if (left <= 0) return;
        MsgWaitForMultipleObjects(0, NULL, FALSE, (DWORD)(left < 20 ? left : 20), QS_ALLINPUT);
    }
}

// Keeps dispatching while waiting, because the options process may send messages to the main
// window in this thread, and a send that nobody handles would stall both processes.
bool PumpUntilExit(HANDLE process, DWORD ms) {
    DWORD end = GetTickCount() + ms;
    for (;;) {
        MSG msg;
        while (PeekMessageW(&msg, NULL, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        if (WaitForSingleObject(process, 0) == WAIT_OBJECT_0) return true;
        if ((LONG)(end - GetTickCount()) <= 0) return false;
        MsgWaitForMultipleObjects(1, &process, FALSE, 20, QS_ALLINPUT);
    }
}

bool WaitForOptions(Options* o, DWORD ms) {
    DWORD end = GetTickCount() + ms;
    while ((LONG)(end - GetTickCount()) > 0) {
        HWND w = FindWindowW(L"FYXOPTS", NULL);
        // CreatePages makes the move page last, so finding it means every page window exists.
        if (w && FindWindowExW(w, NULL, L"move", NULL)) {
            o->window = w;
            GetWindowThreadProcessId(w, &o->pid);
            // Opens the process with the rights that PumpUntilExit and CloseOptions need to wait
            // on it and terminate it. The result is true only if it could be opened.
            o->process = OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE | PROCESS_QUERY_INFORMATION, FALSE, o->pid);
            Pump(100);
            return o->process != NULL;
        }
        Pump(30);
    }
    return false;
}

void CloseOptions(Options* o) {
    if (o->process) {
        // A process that is still running is killed and given up to five seconds to end before its
        // handle is closed.
        if (WaitForSingleObject(o->process, 0) != WAIT_OBJECT_0) {
            TerminateProcess(o->process, 1);
            WaitForSingleObject(o->process, 5000);
        }
        CloseHandle(o->process);
    }
    *o = Options{};
}

HWND Page(const Options& o, int index) { return FindWindowExW(o.window, NULL, kPageClasses[index], NULL); }

void ChoosePage(const Options& o, int index) {
    HWND list = GetDlgItem(o.window, PAGE_LIST);
    SendMessageW(list, LB_SETCURSEL, index, 0);
    // LB_SETCURSEL sends no LBN_SELCHANGE, so the notification the window acts on is sent by hand.
    SendMessageW(o.window, WM_COMMAND, MAKEWPARAM(PAGE_LIST, LBN_SELCHANGE), (LPARAM)list);
    Pump(30);
}

void Click(HWND page, int id) { SendMessageW(GetDlgItem(page, id), BM_CLICK, 0, 0); }
void ClickLater(HWND page, int id) { PostMessageW(GetDlgItem(page, id), BM_CLICK, 0, 0); }
void SetText(HWND page, int id, const std::wstring& text) {
    SendMessageW(GetDlgItem(page, id), WM_SETTEXT, 0, (LPARAM)text.c_str());
}
std::wstring Text(HWND page, int id) { return fyxtest::ControlText(page, id); }
bool Checked(HWND page, int id) { return SendMessageW(GetDlgItem(page, id), BM_GETCHECK, 0, 0) == BST_CHECKED; }
bool Enabled(HWND page, int id) { return IsWindowEnabled(GetDlgItem(page, id)) != FALSE; }

void ChooseListEntry(HWND page, int id, int index) {
    HWND list = GetDlgItem(page, id);
    SendMessageW(list, LB_SETCURSEL, index, 0);
    SendMessageW(page, WM_COMMAND, MAKEWPARAM(id, LBN_SELCHANGE), (LPARAM)list);
}

bool PressAndWait(Options* o, int button) {
    // Posted so that a message box shown by the OK handling cannot block this thread. The result
    // is whether the process ended within 10 seconds.
    PostMessageW(GetDlgItem(o->window, button), BM_CLICK, 0, 0);
    return PumpUntilExit(o->process, 10000);
}

HWND WaitForChooser(DWORD pid, DWORD ms) {
    DWORD end = GetTickCount() + ms;
    while ((LONG)(end - GetTickCount()) > 0) {
        std::vector<HWND> dialogs = fyxtest::FindDialogs(pid);
        for (HWND d : dialogs)
            if (IsWindowVisible(d)) {
                // Pumps a little longer so the dialog can finish setting up before the caller
                // fills it in.
                Pump(150);
                return d;
            }
        Pump(30);
    }
    return NULL;
}

bool AnswerFileChooser(DWORD pid, const std::wstring& path) {
    HWND dialog = WaitForChooser(pid);
    if (!dialog) return false;
    // The name box is a combo box (id 1148) or an edit (id 1152).
    bool set = false;
    for (int id : {1148, 1152}) {
        HWND box = GetDlgItem(dialog, id);
        if (box && IsWindowVisible(box)) {
            SendMessageW(box, WM_SETTEXT, 0, (LPARAM)path.c_str());
            set = true;
            break;
        }
    }
    // Returns false when neither name box is visible. Otherwise the result is true only if the
    // dialog closed within five seconds.
    if (!set) return false;
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), (LPARAM)GetDlgItem(dialog, IDOK));
    DWORD end = GetTickCount() + 5000;
    while (IsWindow(dialog) && (LONG)(end - GetTickCount()) > 0) Pump(30);
    return !IsWindow(dialog);
}

bool AnswerColorChooser(DWORD pid, int r, int g, int b) {
    HWND dialog = WaitForChooser(pid);
    if (!dialog) return false;
    // Red, green and blue fields of the opened chooser.
    const int ids[3] = {706, 707, 708};
    const int values[3] = {r, g, b};
    for (int i = 0; i < 3; ++i) {
        if (!GetDlgItem(dialog, ids[i])) return false;
        SendMessageW(GetDlgItem(dialog, ids[i]), WM_SETTEXT, 0, (LPARAM)std::to_wstring(values[i]).c_str());
    }
    // The chooser takes the fields up before it is answered.
    Pump(200);
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), (LPARAM)GetDlgItem(dialog, IDOK));
    DWORD end = GetTickCount() + 5000;
    while (IsWindow(dialog) && (LONG)(end - GetTickCount()) > 0) Pump(30);
    return !IsWindow(dialog);
}

// The prefix includes ": ", so the key CursorType does not match a line starting with CursorTypeX.
// The first matching line is returned without its CRLF, or "" when there is none.
std::string KeyLine(const std::string& text, const std::string& key) {
    std::string prefix = key + ": ";
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find("\r\n", at);
        if (end == std::string::npos) end = text.size();
        if (text.compare(at, prefix.size(), prefix) == 0) return text.substr(at, end - at);
        at = end + 2;
    }
    return "";
}

std::string Narrow(const std::wstring& text) {
    std::string out;
    // Characters up to 255 are kept as single bytes; any other character becomes '?'.
    for (wchar_t c : text) out += c < 256 ? (char)c : '?';
    return out;
}

}  // namespace optstest
