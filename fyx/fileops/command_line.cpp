// The command line under the panels: each entered line runs through the
// system's command interpreter in a console of its own, on a thread that
// waits for it, in the active panel's directory.
#include "fileops_local.h"

#include <wchar.h>

namespace {

WNDPROC g_editProc;

// What a thread gets: its own copy of the line and where it runs.
struct CommandJob {
    wchar_t command[2 * MAX_PATH + 16];
    wchar_t directory[PANEL_PATH_CHARS];
};

DWORD WINAPI RunCommand(void* parameter) {
    CommandJob* job = (CommandJob*)parameter;
    DWORD_PTR ignored;
    SendMessageTimeoutW(g_app.mainWindow, WM_SETTEXT, 0, (LPARAM)job->command, SMTO_ABORTIFHUNG, 2000, &ignored);
    STARTUPINFOW start = {sizeof(start)};
    start.dwFlags = STARTF_USESHOWWINDOW;
    start.wShowWindow = SW_SHOWNORMAL;
    PROCESS_INFORMATION process = {};
    if (CreateProcessW(NULL, job->command, NULL, NULL, FALSE, CREATE_NEW_CONSOLE, NULL, job->directory, &start, &process)) {
        WaitForSingleObject(process.hProcess, INFINITE);
        DWORD exitCode;
        GetExitCodeProcess(process.hProcess, &exitCode);
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    } else {
        ShowRequestError(g_app.mainWindow, NAV_REQUEST_ERROR_CODE, GetLastError());
    }
    delete job;
    return 0;
}

bool IsBlankLine(const wchar_t* line) {
    for (; *line; ++line)
        if (*line != L' ' && *line != L'\t') return false;
    return true;
}

void EnterLine(HWND edit) {
    wchar_t line[PANEL_PATH_CHARS] = L"";
    GetWindowTextW(edit, line, PANEL_PATH_CHARS);
    SetWindowTextW(edit, L"");
    SetFocus(g_app.mainWindow);
    CommandJob* job = new CommandJob;
    Panel* panel = ActivePanel();
    job->directory[0] = 0;
    if (panel) NavPanelDirectory(panel, job->directory);
    if (!job->directory[0]) wcscpy(job->directory, g_app.programFolder);
    wchar_t interpreter[MAX_PATH] = L"";
    DWORD length = GetEnvironmentVariableW(L"COMSPEC", interpreter, MAX_PATH);
    if (length >= MAX_PATH) interpreter[0] = 0;
    if (BuildCommandLine(interpreter, line, job->command, sizeof(job->command) / sizeof(wchar_t)) != 0) {
        delete job;
        return;
    }
    HANDLE thread = CreateThread(NULL, 0, RunCommand, job, 0, NULL);
    if (thread)
        CloseHandle(thread);
    else
        delete job;
}

LRESULT CALLBACK CommandLineProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
    case WM_SYSCHAR:
        return 0;
    case WM_CHAR:
        if (wParam == L'\r') {
            EnterLine(edit);
            return 0;
        }
        break;
    }
    return CallWindowProcW(g_editProc, edit, message, wParam, lParam);
}

}  // namespace

int BuildCommandLine(const wchar_t* interpreter, const wchar_t* line, wchar_t* out, size_t chars) {
    if (!line || IsBlankLine(line)) return 1;
    if (!interpreter || !interpreter[0]) interpreter = L"CMD.EXE";
    // Quoted so that a path with blanks names one program.
    const wchar_t* quote = wcschr(interpreter, L' ') && interpreter[0] != L'"' ? L"\"" : L"";
    int n = _snwprintf(out, chars, L"%ls%ls%ls /c %ls", quote, interpreter, quote, line);
    if (n < 0 || (size_t)n >= chars) return 1;
    return 0;
}

void CommandLineAttach(HWND edit) {
    if (!edit) return;
    SendMessageW(edit, EM_LIMITTEXT, PANEL_PATH_CHARS - 1, 0);
    // Every edit of the class has the same procedure to fall back on.
    WNDPROC old = (WNDPROC)SetWindowLongPtrW(edit, GWLP_WNDPROC, (LONG_PTR)CommandLineProc);
    if (old != CommandLineProc) g_editProc = old;
}
