// View (F3) and edit (F4): the cursor file opened in the configured program.
#include "fileops_local.h"

#include <shellapi.h>
#include <wchar.h>

namespace {

// Names go to the program as one parameter, whatever blanks they hold.
void Quoted(const wchar_t* name, wchar_t* out, size_t chars) {
    _snwprintf(out, chars, L"\"%ls\"", name);
    out[chars - 1] = 0;
}

void OpenCursorFile(HWND window, bool view) {
    int side = ActiveSide();
    Panel* panel = g_app.panels[side];
    if (!panel || RefusedForPanel(window, panel)) return;
    EntrySnapshot entry;
    if (!PanelCursorOnFile(panel) || PanelGetSnapshot(panel, panel->cursor, &entry) != 0) {
        ShowRequestError(window, 1, 0);
        return;
    }
    wchar_t directory[PANEL_PATH_CHARS];
    NavPanelDirectory(panel, directory);
    const ConfigRecord& c = g_app.config;
    const wchar_t* program = view ? (c.ViewFileInternal ? L"notepad.exe" : c.ViewFile)
                                  : (c.EditFileInternal ? L"notepad.exe" : c.EditFile);
    if (view) {
        // A block naming only the viewed file: nothing a tool could take for
        // a request of its own.
        PluginParams block;
        ZeroMemory(&block, sizeof(block));
        block.mainWindow = PluginWindowValue(window);
        wcsncpy(block.sourceDir, directory, 259);
        wcsncpy(block.itemName, entry.name, 259);
        FYXPLG_SavePluginParams(block);
    }
    wchar_t parameters[PANEL_PATH_CHARS + 3];
    Quoted(entry.name, parameters, PANEL_PATH_CHARS + 3);
    SHELLEXECUTEINFOW info = {sizeof(info)};
    info.fMask = SEE_MASK_FLAG_NO_UI;  // the failure is shown by our own box
    info.hwnd = window;
    info.lpVerb = L"open";
    info.lpFile = program;
    info.lpParameters = parameters;
    info.lpDirectory = directory;
    info.nShow = SW_SHOWNORMAL;
    if (!ShellExecuteExW(&info)) ShowRequestError(window, 500, GetLastError());
}

}  // namespace

void RequestView(HWND window) { OpenCursorFile(window, true); }
void RequestEdit(HWND window) { OpenCursorFile(window, false); }
