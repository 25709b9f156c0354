// Helpers that find, type into and press the library's dialogs.
#include "ask_driver.h"

#include <gtest/gtest.h>

#include <thread>

#include "plugin.h"
#include "testkit.h"

namespace asktest {

namespace {

// One language line: its identifier in the language buffer and its English text.
struct Line {
    unsigned id;
    const wchar_t* text;
};
// Identifiers 252 and 448 both carry " File:", so a test that reads " File:" cannot tell which of
// the two lines a dialog used.
const Line kEnglish[] = {
    {71, L"All"},
    {118, L"Cancel"},
    {131, L"OK"},
    {213, L"Overwrite file:"},
    {214, L"With file:"},
    {215, L"&Overwrite"},
    {216, L"Overwrite &all"},
    {217, L"&Skip"},
    {218, L"S&kip all"},
    {219, L"&Cancel"},
    {252, L" File:"},
    {286, L"Fyx"},
    {293, L"Retry"},
    {294, L"Skip"},
    {295, L"Skip All"},
    {345, L"Pack"},
    {351, L"Unpack"},
    {408, L"Destination directory does not exists."},
    {415, L"Overwrite all existing files"},
    {416, L"Unpack each archive to a separate subdirectory (name of the archive)"},
    {420, L"Password:"},
    {424, L"Please insert disk with the next archive volume or locate appropriate file."},
    {426, L"Overwrite all older files"},
    {427, L"Pack path names"},
    {428, L"Recursively pack subdirectories"},
    {429, L"Path:"},
    {436, L"Confirm File Overwrite"},
    {440, L"Overwrite only older files"},
    {445, L"Extract and execute"},
    {446, L"Extract all and execute"},
    {447, L"Archive:"},
    {448, L" File:"},
    {449, L"Execute packed file"},
};

// The dialog boxes of this process, as found by the test kit.
std::vector<HWND> OurDialogs() { return fyxtest::FindDialogs(GetCurrentProcessId()); }

}  // namespace

// Called from each fixture's SetUp, and again after a test that changes lines, so every test
// starts from the same English texts.
void PutEnglishLines() {
    for (const Line& l : kEnglish) FYXPLG_PutLineToLanguageBuffer(l.id, l.text);
}

// Linear search; an unknown identifier gives an empty string, never NULL.
const wchar_t* English(unsigned id) {
    for (const Line& l : kEnglish)
        if (l.id == id) return l.text;
    return L"";
}

// Polls every 20 ms. A dialog disabled by a modal box over it is skipped, so the enabled one is
// the box that currently takes input. The unsigned subtraction keeps the time-out right when the
// tick count wraps.
HWND WaitForQuestion(DWORD ms) {
    DWORD start = GetTickCount();
    for (;;) {
        for (HWND d : OurDialogs())
            if (IsWindowEnabled(d)) return d;
        if (GetTickCount() - start > ms) return NULL;
        Sleep(20);
    }
}

// The same polling as WaitForQuestion, but `except` (the question whose own box is wanted) is
// skipped.
HWND WaitForDialogOver(HWND except, DWORD ms) {
    DWORD start = GetTickCount();
    for (;;) {
        for (HWND d : OurDialogs())
            if (d != except && IsWindowEnabled(d)) return d;
        if (GetTickCount() - start > ms) return NULL;
        Sleep(20);
    }
}

// A destroyed handle and a hidden window both count as gone; it returns false only once `ms` has
// passed.
bool WaitGone(HWND dialog, DWORD ms) {
    DWORD start = GetTickCount();
    while (IsWindow(dialog) && IsWindowVisible(dialog)) {
        if (GetTickCount() - start > ms) return false;
        Sleep(20);
    }
    return true;
}

// The export is modal and returns only when its dialog ends, so the script has to run on a second
// thread. `script` is captured by reference, which holds because join waits for that thread before
// Drive returns.
void Drive(const std::function<void(HWND)>& script, const std::function<void()>& call) {
    std::thread helper([&script] {
        HWND dialog = WaitForQuestion(10000);
        if (!dialog) {
            ADD_FAILURE() << "no dialog was shown";
            return;
        }
        script(dialog);
        // Allows 5 s for the script's last click, which is posted, to take effect.
        if (WaitGone(dialog, 5000)) return;
        ADD_FAILURE() << "the dialog stayed open";
        // Closed by whichever button ends it: the four-button question has no Cancel identifier.
        for (HWND d : OurDialogs()) {
            // Both identifiers are posted to every dialog, so that `call` returns and join does
            // not wait forever.
            PostMessageW(d, WM_COMMAND, IDCANCEL, 0);
            PostMessageW(d, WM_COMMAND, 1003, 0);
        }
    });
    call();
    helper.join();
}

std::wstring Text(HWND dialog, int id) { return fyxtest::ControlText(dialog, id); }

void Type(HWND dialog, int id, const std::wstring& text) {
    HWND edit = GetDlgItem(dialog, id);
    // Selecting 0 to -1 marks the whole text, so the replacement drops what was there.
    SendMessageW(edit, EM_SETSEL, 0, -1);
    SendMessageW(edit, EM_REPLACESEL, TRUE, (LPARAM)text.c_str());
}

// Posted, so the script keeps running while the dialog handles the click and any box it opens.
void Click(HWND dialog, int id) { PostMessageW(GetDlgItem(dialog, id), BM_CLICK, 0, 0); }

// Sent, so the check state has already changed when Ticked is asked.
void Tick(HWND dialog, int id) { SendMessageW(GetDlgItem(dialog, id), BM_CLICK, 0, 0); }

bool Ticked(HWND dialog, int id) { return SendDlgItemMessageW(dialog, id, BM_GETCHECK, 0, 0) == BST_CHECKED; }

// The focus belongs to the dialog's thread, not to the helper thread that calls this, so it is
// read from that thread's GUI information; NULL if the query fails.
HWND FocusOf(HWND dialog) {
    GUITHREADINFO info = {};
    info.cbSize = sizeof(info);
    if (!GetGUIThreadInfo(GetWindowThreadProcessId(dialog, NULL), &info)) return NULL;
    return info.hwndFocus;
}

bool WholeTextSelected(HWND edit) {
    DWORD start = 0, end = 0;
    SendMessageW(edit, EM_GETSEL, (WPARAM)&start, (LPARAM)&end);
    // Example: an edit holding "abc" passes only with a selection from 0 to 3.
    return start == 0 && end == (DWORD)GetWindowTextLengthW(edit);
}

DialogData MakeData() {
    DialogData d;
    // Every text field starts empty and every number at zero; tests fill only what they check.
    ZeroMemory(&d, sizeof(d));
    return d;
}

std::wstring Repeat(wchar_t c, size_t n) { return std::wstring(n, c); }

}  // namespace asktest

namespace {

// Under wine on a bare X server, hiding a window with a caption waits two
// seconds for a window manager that never answers. Windows with no window
// manager role for this program (wine's per-program setting) end at once.
struct UnmanagedUnderWine : ::testing::Environment {
    void SetUp() override {
        // Runs only under wine, recognised by its export in ntdll; on Windows the environment does
        // nothing.
        if (!GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version")) return;
        HKEY key;
        if (RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\Wine\\AppDefaults\\ask_test.exe\\X11 Driver", 0, NULL, 0,
                            KEY_SET_VALUE, NULL, &key, NULL) != ERROR_SUCCESS)
            return;
        // The byte count covers two wide units: "N" and its terminator.
        RegSetValueExW(key, L"Managed", 0, REG_SZ, (const BYTE*)L"N", 2 * sizeof(wchar_t));
        RegCloseKey(key);
    }
};
::testing::Environment* const g_unmanaged = ::testing::AddGlobalTestEnvironment(new UnmanagedUnderWine);

}  // namespace
