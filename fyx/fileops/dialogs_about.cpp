// About: fixed lines, the libraries' versions and the tools' versions, which
// each tool puts into the version buffer when started with "version".
#include "fileops_local.h"

#include <shellapi.h>
#include <shlwapi.h>
#include <wchar.h>

#include "ask.h"
#include "list.h"
#include "paintkit.h"

namespace {

// These lines head the list; the library and tool versions are added after them.
const wchar_t* const kFixedLines[] = {
    L" ----------------------",
    L" Fyx (version 1.1)",
    L" ----------------------",
    L" ",
    L" Used resources:",
    L" ",
    L" Free libraries Zip32 and Unzip32",
    L" ZIP packing and unpacking: our own library",
    L" RAR extraction: our own library",
    L" ",
    L" Contact:",
    L" ",
    L" Through the project's issue tracker",
    L" ",
    L" ",
    L" Special thanks to:",
    L" ",
    L" the users of Fyx,",
    L" everyone who sends a fault report",
    L" and everyone who translates the texts",
    L" ",
    L" ",
    L" Version information:",
    L" ",
};

// A tool's program file and the version buffer slot where its answer is read.
struct Tool {
    const wchar_t* file;
    int slot;
};
const Tool kTools[] = {{L"fyxopts.exe", 0}, {L"fyxmover.exe", 2}, {L"fyxerase.exe", 3}, {L"fyxarc.exe", 5}};
// One limit for the whole wait on all tools together, not a separate one per tool.
const DWORD kToolWaitMs = 5000;

// The format must hold exactly one %ls. A null value prints as empty, and lines are cut to 399
// units with the terminator set by hand.
void AddLine(HWND list, const wchar_t* format, const wchar_t* value) {
    wchar_t line[400];
    _snwprintf(line, 400, format, value ? value : L"");
    line[399] = 0;
    SendMessageW(list, LB_ADDSTRING, 0, (LPARAM)line);
}

// Starts each tool with "version" and waits until all have ended, or the
// time is up; a tool that has not answered keeps an empty version.
void CollectToolVersions() {
    // The buffer is prepared before any tool starts, because each tool writes its answer into it.
    FYXPLG_InitVersionBuffer();
    // Four slots, one for each entry of kTools.
    HANDLE started[4];
    DWORD count = 0;
    for (const Tool& tool : kTools) {
        wchar_t path[MAX_PATH];
        // A tool whose path cannot be combined is skipped and keeps an empty version.
        if (!PathCombineW(path, g_app.programFolder, tool.file)) continue;
        SHELLEXECUTEINFOW info = {sizeof(info)};
        // NOCLOSEPROCESS returns a process handle to wait on. FLAG_NO_UI shows no error box when a
        // tool cannot start.
        info.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_NO_UI;
        info.lpVerb = L"open";
        info.lpFile = path;
        info.lpParameters = L"version";
        info.lpDirectory = g_app.programFolder;
        info.nShow = SW_SHOWNORMAL;
        if (ShellExecuteExW(&info) && info.hProcess) started[count++] = info.hProcess;
    }
    // TRUE waits for every started tool. On timeout the dialog goes on, showing whatever answers
    // have arrived.
    if (count) WaitForMultipleObjects(count, started, TRUE, kToolWaitMs);
    for (DWORD i = 0; i < count; ++i) CloseHandle(started[i]);
}

INT_PTR CALLBACK AboutProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_INITDIALOG: {
        SetWindowTextW(dialog, Line(246));
        SetDlgItemTextW(dialog, IDOK, Line(131));
        HWND list = GetDlgItem(dialog, IDC_LIST);
        for (const wchar_t* line : kFixedLines) SendMessageW(list, LB_ADDSTRING, 0, (LPARAM)line);
        AddLine(list, L" fsk.dll (%ls)", FYX_FSK_GetVersion());
        AddLine(list, L" prefs.dll (%ls)", PREFS_GetVersion());
        AddLine(list, L" plugin.dll (%ls)", FYXPLG_GetVersion());
        AddLine(list, L" paintkit.dll (%ls)", GUILIB_GetVersion());
        AddLine(list, L" ask.dll (%ls)", FYXASK_GetVersion());
        AddLine(list, L" list.dll (%ls)", FYXLST_GetVersion());
        AddLine(list, L" fyxaux.dll (%ls)", FYXFYX_GetVersion());
        // This runs inside WM_INITDIALOG, so the dialog appears only after every tool has ended or
        // the five seconds are up.
        CollectToolVersions();
        for (const Tool& tool : kTools) {
            wchar_t format[40];
            // "%%" survives as a literal "%", so for fyxmover.exe the format becomes "
            // fyxmover.exe (%ls)".
            _snwprintf(format, 40, L" %ls (%%ls)", tool.file);
            format[39] = 0;
            AddLine(list, format, FYXPLG_GetLineFromVersionBuffer(tool.slot));
        }
        SendMessageW(list, LB_ADDSTRING, 0, (LPARAM)L" uninstall.exe (1.00)");
        return TRUE;
    }
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
            // OK and Cancel both end the dialog with 1.
            EndDialog(dialog, 1);
            return TRUE;
        }
        return FALSE;
    }
    return FALSE;
}

}  // namespace

void RequestAbout(HWND window) {
    DialogBoxParamW(g_app.instance, MAKEINTRESOURCEW(IDD_ABOUT), window, AboutProc, 0);
}
