// Rename (F2): the cursor item of the active panel gets a new name in its
// directory; an existing file under that name is replaced only after the
// overwrite question, in one step, so a failure keeps both files.
#include "fileops_local.h"

#include <shlobj.h>
#include <shlwapi.h>
#include <wchar.h>

#include "ask.h"

namespace {

// Same six texts as the link question: the target to be replaced first, then the source.
int AskOverwrite(HWND owner, const wchar_t* target, const wchar_t* source) {
    DialogData data = {};
    data.owner = owner;
    wcsncpy(data.text1, Line(213), 259);
    wcsncpy(data.text2, Line(214), 259);
    wcsncpy(data.text3, FYX_FSK_PathCompactPath(target, 350), 259);
    wcsncpy(data.text4, FYX_FSK_GetFileInformationBuffer(target), 259);
    wcsncpy(data.text5, FYX_FSK_PathCompactPath(source, 350), 259);
    wcsncpy(data.text6, FYX_FSK_GetFileInformationBuffer(source), 259);
    DialogResult result = {};
    if (!FYXASK_CreateFileOverwriteDialog(owner, &data, &result)) return ASK_CANCEL;
    return (int)result.answer;
}

// The target is compacted to 300 characters. The result is the four-button dialog's ASK_ code;
// only ASK_RETRY makes RenameItem try again.
int AskReplaceFailed(HWND owner, const wchar_t* target, DWORD error) {
    wchar_t path[PANEL_PATH_CHARS], text[PANEL_PATH_CHARS];
    wcsncpy(path, FYX_FSK_PathCompactPath(target, 300), PANEL_PATH_CHARS - 1);
    path[PANEL_PATH_CHARS - 1] = 0;
    wcsncpy(text, FYX_FSK_GetErrorStringFromSystem(error), PANEL_PATH_CHARS - 1);
    text[PANEL_PATH_CHARS - 1] = 0;
    return FYXASK_Create4BDialogStandard(1, owner, Line(115), Line(252), Line(292), path, text);
}

// Volume and file index of an existing item; false when it cannot be opened.
bool Identity(const wchar_t* path, BY_HANDLE_FILE_INFORMATION* info) {
    // Access 0 with backup semantics opens directories as well and reads only metadata. Full
    // sharing lets items that are open elsewhere still be compared.
    HANDLE h = CreateFileW(path, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, NULL, OPEN_EXISTING,
                           FILE_FLAG_BACKUP_SEMANTICS, NULL);
    if (h == INVALID_HANDLE_VALUE) return false;
    bool ok = GetFileInformationByHandle(h, info) != 0;
    CloseHandle(h);
    return ok;
}

// The target name reaches the source itself: a change of case or its short name.
bool SameItem(const wchar_t* source, const wchar_t* target) {
    BY_HANDLE_FILE_INFORMATION a, b;
    // If either name cannot be opened, the items count as different.
    return Identity(source, &a) && Identity(target, &b) && a.dwVolumeSerialNumber == b.dwVolumeSerialNumber &&
           a.nFileIndexHigh == b.nFileIndexHigh && a.nFileIndexLow == b.nFileIndexLow;
}

// Replaces the target by the source in one step; a read-only target is
// cleared first and gets its attributes back when the replace fails.
bool Replace(const wchar_t* source, const wchar_t* target, DWORD attributes) {
    // Attributes are cleared only when one of the three bits is set. `cleared` is true only if
    // SetFileAttributesW succeeded, so attributes are restored only when they were changed.
    bool cleared = attributes != INVALID_FILE_ATTRIBUTES &&
                   (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)) &&
                   SetFileAttributesW(target, FILE_ATTRIBUTE_NORMAL);
    if (MoveFileExW(source, target, MOVEFILE_REPLACE_EXISTING)) return true;
    // The move's error is saved before SetFileAttributesW can overwrite it, then put back for the
    // caller's GetLastError.
    DWORD error = GetLastError();
    if (cleared) SetFileAttributesW(target, attributes);
    SetLastError(error);
    return false;
}

// `newName` is written only after RENAME_DONE; RequestRename reads it for the cursor.
struct RenameContext {
    wchar_t directory[PANEL_PATH_CHARS];
    wchar_t oldName[PANEL_PATH_CHARS];
    bool isDirectory;
    wchar_t newName[PANEL_PATH_CHARS];
};

int OnRenameOk(HWND dialog, EditLineDialog* d) {
    RenameContext* c = (RenameContext*)d->context;
    // An unchanged name closes as cancelled: no rename and no refresh.
    if (wcscmp(d->text, c->oldName) == 0) return EDIT_LINE_CLOSE_CANCELLED;
    if (!IsPlainName(d->text)) {
        ShowSystemError(dialog, ERROR_INVALID_NAME, Line(115));
        return EDIT_LINE_KEEP_OPEN;
    }
    wchar_t source[MAX_PATH], target[MAX_PATH];
    if (!PathCombineW(source, c->directory, c->oldName) || !PathCombineW(target, c->directory, d->text)) {
        ShowSystemError(dialog, ERROR_FILENAME_EXCED_RANGE, Line(115));
        return EDIT_LINE_KEEP_OPEN;
    }
    DWORD error = 0;
    // The dialog owns the questions, so they appear above it.
    switch (RenameItem(dialog, source, target, c->isDirectory, &error)) {
    case RENAME_DONE:
        wcscpy(c->newName, d->text);
        return EDIT_LINE_CLOSE_OK;
    case RENAME_FAILED: ShowSystemError(GetActiveWindow(), error, Line(115)); return EDIT_LINE_KEEP_OPEN;
    // RENAME_CANCELLED closes the dialog with nothing renamed.
    default: return EDIT_LINE_CLOSE_CANCELLED;
    }
}

}  // namespace

// RenameItem asks through this table, so both questions can be replaced.
RenameQuestions g_renameQuestions = {AskOverwrite, AskReplaceFailed};

int RenameItem(HWND owner, const wchar_t* source, const wchar_t* target, bool directory, DWORD* error) {
    // Read once: this decides whether to replace and is given to Replace for restoring.
    DWORD attributes = GetFileAttributesW(target);
    // Only another file under the new name is ever replaced.
    bool replace = attributes != INVALID_FILE_ATTRIBUTES && !directory && !(attributes & FILE_ATTRIBUTE_DIRECTORY) &&
                   !SameItem(source, target);
    if (!replace) {
        if (MoveFileW(source, target)) return RENAME_DONE;
        *error = GetLastError();
        return RENAME_FAILED;
    }
    int answer = g_renameQuestions.overwrite(owner, target, source);
    if (answer != ASK_OVERWRITE && answer != ASK_OVERWRITE_ALL) return RENAME_CANCELLED;
    // Every failed replace asks again; any answer but ASK_RETRY cancels, and both files remain.
    while (!Replace(source, target, attributes)) {
        if (g_renameQuestions.replaceFailed(owner, target, GetLastError()) != ASK_RETRY) return RENAME_CANCELLED;
    }
    // Tells the shell that the old target is gone.
    SHChangeNotify(SHCNE_DELETE, SHCNF_PATHW, target, NULL);
    return RENAME_DONE;
}

void RequestRename(HWND window) {
    int side = ActiveSide();
    Panel* panel = g_app.panels[side];
    if (!panel || RefusedForPanel(window, panel)) return;
    EntrySnapshot entry;
    if (!PanelCursorOnEntry(panel) || PanelGetSnapshot(panel, panel->cursor, &entry) != 0) {
        // Error box code 2 when the cursor is on no usable entry.
        ShowRequestError(window, 2, 0);
        return;
    }
    RenameContext c = {};
    NavPanelDirectory(panel, c.directory);
    wcscpy(c.oldName, entry.name);
    c.isDirectory = (entry.flags & EF_DIRECTORY) != 0;

    int cursor = panel->cursor;
    bool wasSelected = (entry.flags & EF_SELECTED) != 0;
    if (!wasSelected) {
        PanelSelectEntry(panel, cursor);
        ViewInvalidateRow(side, cursor);
    }
    wchar_t label[600];
    _snwprintf(label, 600, Line(c.isDirectory ? 117 : 116), FYX_FSK_PathCompactPath(entry.name, 300));
    label[599] = 0;
    EditLineDialog d = {};
    d.templateId = IDD_RENAME;
    d.title = Line(115);
    d.label = label;
    wcscpy(d.text, entry.name);
    d.onOk = OnRenameOk;
    d.context = &c;
    int ok = RunEditLineDialog(window, &d);

    if (!wasSelected) {
        PanelUnselectEntry(panel, cursor);
        ViewInvalidateRow(side, cursor);
    }
    if (!ok) return;
    // `ok` is 1 only after RENAME_DONE, the only path that writes `c.newName`.
    wcscpy(panel->requestedCursorName, c.newName);
    panel->cursorNameRequest = 1;
    PanelRefresh(panel);
    ViewInvalidatePanel(side);
}
