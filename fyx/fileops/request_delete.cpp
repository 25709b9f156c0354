// The delete command: route, question, dialog boxes, request fields, issue.
#include "request_delete.h"

#include <stdio.h>

#include "requests.h"

// Shift wins over the setting. Without it, PotDelDel 1 shows the dialog and any other value
// deletes for good.
DeleteRoute DecideDeleteRoute(bool shiftHeld, const ConfigRecord& config) {
    if (shiftHeld) return DELETE_ROUTE_RECYCLE;
    return config.PotDelDel == 1 ? DELETE_ROUTE_DIALOG : DELETE_ROUTE_FOR_GOOD;
}

// Each box starts checked only when its setting is exactly 1.
DeleteBoxes DeleteBoxesFromSettings(const ConfigRecord& config) {
    DeleteBoxes b;
    b.recycle = config.PotDelRec == 1;
    b.hidden = config.DeleteHS == 1;
    b.readOnly = config.DeleteREADONLY == 1;
    b.errors = config.DeleteERRORS == 1;
    return b;
}

void ApplyDeleteBoxes(const DeleteBoxes& boxes, PluginParams* request) {
    request->operation = boxes.recycle ? 1 : 0;
    // Example: hidden and errors checked give 1 | 4 = 5.
    request->options = (boxes.hidden ? 1u : 0u) | (boxes.readOnly ? 2u : 0u) | (boxes.errors ? 4u : 0u);
}

void BuildDeleteQuestion(const wchar_t* subjectText, wchar_t* out, size_t capacity) {
    wchar_t subject[512];
    lstrcpynW(subject, subjectText, 512);
    size_t n = wcslen(subject);
    // Example: an 11-character subject keeps its first 8. A subject of 3 characters or fewer
    // becomes empty.
    subject[n > 3 ? n - 3 : 0] = 0;  // the trailing " to" of the subject lines
    const wchar_t* texts[] = {FYXPLG_GetLineFromLanguageBuffer(138), subject};
    FormatLine(L"%s %s ?", texts, 2, NULL, 0, out, capacity);
}

DeleteOutcome RunDeleteCommand(const DeleteCommand& c) {
    // The request is reset before any check, so even a refused command leaves it reset.
    ResetRequest(c.request, c.mainWindow);
    // Only file system panels: in an archive the names are entries, not files beside it.
    if (c.panel->settings.panelMode != PANEL_FILESYSTEM) {
        ShowRequestError(c.mainWindow, REQUEST_ERROR_FILE_SYSTEM_ONLY, 0);
        return DELETE_REFUSED;
    }
    RequestSubject subject;
    // PrepareSubject marks the items; every cancelled or failed path below calls ReleaseSubject.
    if (PrepareSubject(c.panel, false, true, &subject) == SUBJECT_NONE) {
        ShowRequestError(c.mainWindow, REQUEST_ERROR_NO_SELECTION, 0);
        return DELETE_REFUSED;
    }
    wchar_t question[600];
    BuildDeleteQuestion(subject.text, question, 600);

    switch (DecideDeleteRoute(c.shiftHeld, *c.config)) {
    case DELETE_ROUTE_RECYCLE:
        c.request->operation = 1;
        c.request->options = 0;
        break;
    case DELETE_ROUTE_DIALOG: {
        DeleteBoxes boxes = DeleteBoxesFromSettings(*c.config);
        if (!c.dialog(c.mainWindow, question, &boxes, c.dialogContext)) {
            ReleaseSubject(c.panel, &subject);
            return DELETE_CANCELLED;
        }
        ApplyDeleteBoxes(boxes, c.request);
        break;
    }
    case DELETE_ROUTE_FOR_GOOD:
        c.request->operation = 0;
        c.request->options = 0;
        break;
    }

    // Each request gets the next list name from the shared counter.
    NextListName(c.request, c.listNameBase, c.listCounter);
    lstrcpynW(c.request->sourceDir, c.panel->currentPath, 260);
    if (subject.kind == SUBJECT_SINGLE) {
        // A single item is passed by name: 9 when it is a directory, 8 otherwise.
        c.request->sourceKind = (subject.item.attributes & FILE_ATTRIBUTE_DIRECTORY) ? 9 : 8;
        lstrcpynW(c.request->itemName, subject.item.name, 260);
        c.request->itemCount = 1;
    } else {
        // Several items go through a list file; kind 10, and the count is the selected directories
        // plus files.
        if (WriteWideList(c.mainWindow, c.panel, *c.request) != LIST_WRITTEN) {
            ReleaseSubject(c.panel, &subject);
            return DELETE_FAILED;
        }
        c.request->sourceKind = 10;
        c.request->itemCount = subject.selectedDirs + subject.selectedFiles;
    }
    // A failure to start the tool releases the mark, like a failed list.
    if (IssueRequest(c.mainWindow, c.request, c.programFolder, L"fyxerase.exe") != 0) {
        ReleaseSubject(c.panel, &subject);
        return DELETE_FAILED;
    }
    // The temporary mark stays until the panels are read again at the tool's end.
    return DELETE_ISSUED;
}
