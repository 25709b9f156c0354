// Reads the message box this process shows: a second thread finds the
// dialog, takes its caption, text and icon, optionally a picture, and
// presses OK, so the modal call on the test thread returns.
#pragma once

#include <windows.h>

#include <string>
#include <thread>

#include "testkit.h"

enum BoxIcon { BOX_ICON_NONE = 0, BOX_ICON_WARNING = 1, BOX_ICON_ERROR = 2, BOX_ICON_OTHER = 3 };

struct BoxSeen {
    bool seen = false;
    std::wstring caption, text;
    int icon = BOX_ICON_NONE;
};

class BoxReader {
public:
    // Looks for a box for up to `ms`; `picture` (optional) receives a BMP of it.
    explicit BoxReader(DWORD ms = 10000, std::wstring picture = L"") : picture_(std::move(picture)) {
        thread_ = std::thread([this, ms] { Run(ms); });
    }
    ~BoxReader() { Stop(); }
    // Ends the search and returns what was read.
    const BoxSeen& Stop() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
        return seen_;
    }

private:
    static BOOL CALLBACK FindBox(HWND w, LPARAM out) {
        DWORD pid = 0;
        GetWindowThreadProcessId(w, &pid);
        wchar_t cls[16];
        if (pid == GetCurrentProcessId() && IsWindowVisible(w) && GetClassNameW(w, cls, 16) && !lstrcmpW(cls, L"#32770")) {
            *(HWND*)out = w;
            return FALSE;
        }
        return TRUE;
    }
    static BOOL CALLBACK ReadChild(HWND c, LPARAM self) {
        BoxSeen& s = ((BoxReader*)self)->seen_;
        wchar_t cls[16];
        if (!GetClassNameW(c, cls, 16) || lstrcmpiW(cls, L"Static")) return TRUE;
        if ((GetWindowLongW(c, GWL_STYLE) & SS_TYPEMASK) == SS_ICON) {
            HICON icon = (HICON)SendMessageW(c, STM_GETICON, 0, 0);
            if (icon == LoadIconW(NULL, IDI_WARNING)) s.icon = BOX_ICON_WARNING;
            else if (icon == LoadIconW(NULL, IDI_ERROR)) s.icon = BOX_ICON_ERROR;
            else if (icon) s.icon = BOX_ICON_OTHER;
        } else {
            std::wstring t = fyxtest::WindowText(c);
            if (!t.empty()) s.text = t;
        }
        return TRUE;
    }
    void Run(DWORD ms) {
        DWORD start = GetTickCount();
        HWND box = NULL;
        while (!stop_ && GetTickCount() - start < ms) {
            EnumWindows(FindBox, (LPARAM)&box);
            if (box) break;
            Sleep(20);
        }
        if (!box) return;
        Sleep(100);  // let it finish drawing before it is read and pictured
        seen_.seen = true;
        seen_.caption = fyxtest::WindowText(box);
        EnumChildWindows(box, ReadChild, (LPARAM)this);
        if (!picture_.empty()) fyxtest::CaptureWindow(box, picture_);
        HWND ok = GetDlgItem(box, IDOK);
        if (ok) SendMessageW(ok, BM_CLICK, 0, 0);
        else PostMessageW(box, WM_COMMAND, IDOK, 0);
    }

    std::wstring picture_;
    BoxSeen seen_;
    volatile bool stop_ = false;
    std::thread thread_;
};
