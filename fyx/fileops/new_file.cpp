// "Edit New File" (Shift+F4): a name asked for, the file made empty in the
// active panel's directory unless it exists, and opened in the text editor.
#include "fileops_local.h"

#include <shellapi.h>
#include <shlwapi.h>
#include <wchar.h>

// Returns NEW_FILE_CREATED, NEW_FILE_EXISTED or NEW_FILE_FAILED; on failure the last error holds
// the reason. CREATE_NEW never opens an existing file, so an existing file is never truncated.
int CreateEmptyFileIn(const wchar_t* directory, const wchar_t* name) {
    // The file belongs in this directory: no other folder or drive.
    if (!name[0] || wcspbrk(name, L"\\/:") || !wcscmp(name, L".") || !wcscmp(name, L"..")) {
        SetLastError(ERROR_INVALID_NAME);
        return NEW_FILE_FAILED;
    }
    wchar_t path[MAX_PATH];
    if (!PathCombineW(path, directory, name)) {
        SetLastError(ERROR_FILENAME_EXCED_RANGE);
        return NEW_FILE_FAILED;
    }
    HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, NULL, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, NULL);
    if (file != INVALID_HANDLE_VALUE) {
        CloseHandle(file);
        return NEW_FILE_CREATED;
    }
    DWORD error = GetLastError();
    // An existing name is not a failure: the caller goes on to open it.
    if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS) return NEW_FILE_EXISTED;
    SetLastError(error);
    return NEW_FILE_FAILED;
}

namespace {

int OnNewFileOk(HWND dialog, EditLineDialog* d) {
    // Unlike make directory, an empty name does not close the dialog.
    if (!d->text[0]) return EDIT_LINE_KEEP_OPEN;
    if (!IsPlainName(d->text)) {
        ShowSystemError(dialog, ERROR_INVALID_NAME, Line(63));
        return EDIT_LINE_KEEP_OPEN;
    }
    return EDIT_LINE_CLOSE_OK;
}

}  // namespace

void CommandEditNewFile(HWND window) {
    int side = ActiveSide();
    Panel* panel = g_app.panels[side];
    if (!panel) return;
    EditLineDialog d = {};
    d.templateId = IDD_EDIT_NEW_FILE;
    d.title = Line(63);
    d.label = Line(202);
    wcscpy(d.text, L"new.txt");
    d.onOk = OnNewFileOk;
    if (!RunEditLineDialog(window, &d)) return;

    wchar_t directory[PANEL_PATH_CHARS];
    NavPanelDirectory(panel, directory);
    // Without a directory, only a beep; nothing is made or opened.
    if (!directory[0]) {
        MessageBeep(MB_ICONEXCLAMATION);
        return;
    }
    int made = CreateEmptyFileIn(directory, d.text);
    if (made == NEW_FILE_FAILED) {
        ShowRequestError(window, NAV_REQUEST_ERROR_CODE, GetLastError());
        return;
    }
    // A refresh happens only for a newly made file in a file system panel; an existing file needs
    // none.
    if (made == NEW_FILE_CREATED && panel->settings.panelMode == PANEL_FILESYSTEM) {
        PanelRefresh(panel);
        ViewInvalidatePanel(side);
    }
    // The quotes keep a name with spaces as one argument: 2 quotes plus the terminator give the
    // +3. The name is relative, and lpDirectory makes it resolve in the panel's directory.
    wchar_t parameters[PANEL_PATH_CHARS + 3];
    _snwprintf(parameters, PANEL_PATH_CHARS + 3, L"\"%ls\"", d.text);
    parameters[PANEL_PATH_CHARS + 2] = 0;
    SHELLEXECUTEINFOW info = {sizeof(info)};
    info.fMask = SEE_MASK_FLAG_NO_UI;  // the failure is shown by our own box
    info.hwnd = window;
    info.lpVerb = L"open";
    info.lpFile = L"notepad.exe";
    info.lpParameters = parameters;
    info.lpDirectory = directory;
    info.nShow = SW_SHOWNORMAL;
    if (!ShellExecuteExW(&info)) ShowRequestError(window, NAV_REQUEST_ERROR_CODE, GetLastError());
}
