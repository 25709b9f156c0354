// Make directory (F7): a new directory in the active panel's directory,
// named from the cursor item as a proposal.
#include "fileops_local.h"

#include <shlobj.h>
#include <shlwapi.h>
#include <wchar.h>

namespace {

// The panel's directory, captured before the dialog opens and read by OnMakeOk.
struct MakeContext {
    wchar_t directory[PANEL_PATH_CHARS];
};

// An empty name closes as cancelled, so RequestMakeDirectory makes no refresh. A bad name, an
// overlong path or a failed CreateDirectoryW shows the error and keeps the dialog open for another
// try.
int OnMakeOk(HWND dialog, EditLineDialog* d) {
    MakeContext* c = (MakeContext*)d->context;
    if (!d->text[0]) return EDIT_LINE_CLOSE_CANCELLED;
    DWORD error = 0;
    wchar_t path[MAX_PATH];
    if (!IsPlainName(d->text))
        error = ERROR_INVALID_NAME;
    else if (!PathCombineW(path, c->directory, d->text))
        error = ERROR_FILENAME_EXCED_RANGE;
    else if (!CreateDirectoryW(path, NULL))
        error = GetLastError();
    if (error) {
        ShowSystemError(dialog, error, Line(132));
        return EDIT_LINE_KEEP_OPEN;
    }
    // The shell hears of the new directory only after it was made.
    SHChangeNotify(SHCNE_MKDIR, SHCNF_PATHW, path, NULL);
    return EDIT_LINE_CLOSE_OK;
}

}  // namespace

// The proposal is cut to PANEL_PATH_CHARS - 1 characters. The parent entry and a NULL entry both
// give "".
void MakeDirectoryProposal(const EntrySnapshot* entry, wchar_t out[PANEL_PATH_CHARS]) {
    out[0] = 0;
    if (!entry || (entry->flags & EF_PARENT)) return;
    const wchar_t* name = entry->flags & EF_DIRECTORY ? entry->name : FYX_FSK_PathRemoveExtension(entry->name);
    wcsncpy(out, name, PANEL_PATH_CHARS - 1);
    out[PANEL_PATH_CHARS - 1] = 0;
}

void RequestMakeDirectory(HWND window) {
    int side = ActiveSide();
    Panel* panel = g_app.panels[side];
    if (!panel || RefusedForPanel(window, panel)) return;
    MakeContext c = {};
    NavPanelDirectory(panel, c.directory);
    EditLineDialog d = {};
    d.templateId = IDD_MAKE_DIRECTORY;
    d.title = Line(132);
    d.label = Line(133);
    EntrySnapshot entry;
    // The cursor entry is used only when the panel lists anything; otherwise the proposal is "".
    bool onEntry = panel->total > 0 && PanelGetSnapshot(panel, panel->cursor, &entry) == 0;
    MakeDirectoryProposal(onEntry ? &entry : NULL, d.text);
    d.onOk = OnMakeOk;
    d.context = &c;
    if (!RunEditLineDialog(window, &d)) return;
    // After the refresh, the panel puts its cursor on the new directory.
    wcscpy(panel->requestedCursorName, d.text);
    panel->cursorNameRequest = 1;
    PanelRefresh(panel);
    ViewInvalidatePanel(side);
}
