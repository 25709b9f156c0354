// Small helpers of the file commands: lines, name checks, error boxes.
#include "fileops_local.h"

#include <wchar.h>

const wchar_t* Line(unsigned id) { return LanguageLine(&g_app.language, id); }

// True only for a non-empty name with no backslash, slash or colon that is neither "." nor "..";
// "a.txt" passes, "a\b" and ".." fail.
bool IsPlainName(const wchar_t* name) {
    return name[0] && !wcspbrk(name, L"\\/:") && wcscmp(name, L".") != 0 && wcscmp(name, L"..") != 0;
}

void ShowSystemError(HWND owner, DWORD error, const wchar_t* caption) {
    MessageBoxW(owner, FYX_FSK_GetErrorStringFromSystem(error), caption, MB_OK | MB_ICONWARNING);
}

// Archive and shell panels get request error box 6; true tells the caller to stop the command.
bool RefusedForPanel(HWND window, const Panel* panel) {
    int mode = panel->settings.panelMode;
    if (mode == PANEL_ARCHIVE || mode == PANEL_SHELL) {
        ShowRequestError(window, 6, 0);
        return true;
    }
    return false;
}
