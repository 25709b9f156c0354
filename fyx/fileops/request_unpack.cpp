// The unpack command: the archives under the cursor or selected, the unpack
// dialog and the request for fyxarc.exe. In an archive panel it is the copy
// command's extraction.
#include <string.h>
#include <wchar.h>

#include <string>

#include "archive_request_text.h"
#include "archive_requests.h"
#include "list.h"
#include "panel_select.h"

using namespace archivereq;

namespace {

// Line id of the unpack text shown in the dialog label.
enum { LINE_UNPACK = 347 };

// The archive's unpacked size when the listing library can read it.
bool UnpackedSize(const wchar_t* dir, const wchar_t* name, uint64_t* size) {
    std::wstring path = dir;
    if (!path.empty() && path.back() != L'\\') path += L'\\';
    path += name;
    if (FYXLST_BrowseArchive(path.c_str()) != 0) return false;
    *size = FYXLST_GetExtractedArchiveSize();
    return true;
}

}  // namespace

// Bits 1, 2 and 4 come from three config values, each counted only when it equals 1; overwrite
// plus separate folder gives 3. A root target is kept as it is; any other target gets a trailing
// backslash.
void FillUnpackDialog(const RequestSubject& subject, const ConfigRecord& config, const wchar_t* inactiveDir,
                      UnpackDialogInputs* inputs) {
    memset(inputs, 0, sizeof *inputs);
    inputs->flags = (config.UnpackOverwrite == 1 ? 1u : 0u) | (config.UnpackSeparateDir == 1 ? 2u : 0u) |
                    (config.UnpackOverwriteOlder == 1 ? 4u : 0u);
    LineAndSubject(inputs->label, 260, LINE_UNPACK, subject.text);
    if (IsRoot(inactiveDir))
        Put(inputs->target, inactiveDir);
    else
        WithBackslash(inputs->target, inactiveDir);
}

// Returns code 4 for a refused subject, or -1 when the unpack may go ahead.
int UnpackRefusal(uint32_t selectedFilesBefore, uint32_t selectedDirsBefore, const RequestSubject& subject) {
    // Only folders were selected before they were unselected, so nothing at all is left to unpack.
    if (selectedDirsBefore > 0 && selectedFilesBefore == 0) return REQUEST_ERROR_UNPACK_SELECTION;
    if (subject.kind == SUBJECT_NONE) return REQUEST_ERROR_UNPACK_SELECTION;
    // A single item must be a file; a cursor on a folder or the parent entry is refused.
    if (subject.kind == SUBJECT_SINGLE && (subject.item.flags & (EF_DIRECTORY | EF_PARENT)))
        return REQUEST_ERROR_UNPACK_SELECTION;
    if (subject.kind == SUBJECT_SELECTION && subject.selectedFiles == 0) return REQUEST_ERROR_UNPACK_SELECTION;
    return -1;
}

// Single archive: operation 2, its name in itemName, and totalSize only when known (otherwise the
// zero from the reset). Selection: operation 3, with its file count; the names travel in the list.
void BuildUnpackRequest(const RequestSubject& subject, const PanelSummary& active, uint32_t options,
                        const wchar_t* target, bool sizeKnown, uint64_t unpackedSize, PluginParams* request) {
    request->options = options;
    request->sourceKind = 8;
    Put(request->sourceDir, active.currentPath);
    Put(request->targetDir, target);
    if (subject.kind == SUBJECT_SINGLE) {
        request->operation = 2;
        request->itemCount = 0;
        Put(request->itemName, subject.item.name);
        if (sizeKnown) request->totalSize = unpackedSize;
    } else {
        request->operation = 3;
        request->itemCount = subject.selectedFiles;
    }
}

ArchiveOutcome RunUnpackCommand(const ArchiveCommand& c) {
    Panel* source = c.source;
    // An archive panel is handed back as a copy before the request block is reset.
    if (source->settings.panelMode == PANEL_ARCHIVE) return ARCHIVE_REQUEST_IS_COPY;
    ResetRequest(c.request, c.mainWindow);
    if (EitherPanelIsShell(source, c.target)) {
        ShowRequestError(c.mainWindow, REQUEST_ERROR_FILE_SYSTEM_ONLY, 0);
        return ARCHIVE_REQUEST_REFUSED;
    }
    static RequestSubject subject;
    // This first pass only records the counts from before folders are unselected.
    PrepareSubject(source, true, false, &subject);
    uint32_t filesBefore = subject.selectedFiles, dirsBefore = subject.selectedDirs;
    // An unpack acts on files only.
    PanelUnselectDirectories(source);
    // Settled again on files only. For example, 2 folders and 1 file selected become a single-file
    // subject.
    SubjectKind kind = PrepareSubject(source, true, false, &subject);
    int refusal = UnpackRefusal(filesBefore, dirsBefore, subject);
    if (refusal >= 0) {
        ShowRequestError(c.mainWindow, (DWORD)refusal, 0);
        return ARCHIVE_REQUEST_REFUSED;
    }
    // The single archive is shown selected while the request is prepared.
    if (kind == SUBJECT_SINGLE && !subject.wasSelected &&
        PanelSelectEntry(source, subject.position) == SELECT_DONE)
        subject.markedNow = true;

    uint32_t options;
    static wchar_t target[260];
    static UnpackDialogInputs inputs;
    // Filled even without the dialog, as its defaults.
    FillUnpackDialog(subject, *c.config, c.target->currentPath, &inputs);
    if (c.config->UnpackShowDialog == 1) {
        static DialogResult result;
        result = DialogResult();
        Put(target, inputs.target);
        // On cancel the temporary mark is taken away again.
        if (!c.unpackDialog(inputs.flags, c.mainWindow, inputs.label, target, &result)) {
            ReleaseSubject(source, &subject);
            return ARCHIVE_REQUEST_CANCELLED;
        }
        // The dialog's flags and target replace the defaults.
        options = result.flags;
        Put(target, result.text);
    } else {
        options = inputs.flags;
        Put(target, inputs.target);
    }

    PanelSummary active;
    PanelGetSummary(source, &active);
    uint64_t size = 0;
    // The archive is browsed only for a single subject; for a selection the && stops before the
    // call.
    bool sizeKnown = kind == SUBJECT_SINGLE && UnpackedSize(active.currentPath, subject.item.name, &size);
    BuildUnpackRequest(subject, active, options, target, sizeKnown, size, c.request);
    // A single archive travels by name, so its mark is released now. A selection is sent as a
    // UTF-16 list.
    if (kind == SUBJECT_SINGLE) {
        ReleaseSubject(source, &subject);
    } else {
        NextListName(c.request, c.listNameBase, c.listCounter);
        // WriteWideList has already shown box 500; the request is not issued.
        if (WriteWideList(c.mainWindow, source, *c.request) != LIST_WRITTEN) return ARCHIVE_REQUEST_FAILED;
    }
    // On failure IssueRequest has already shown the box and closed the waiting list.
    DWORD error = IssueRequest(c.mainWindow, c.request, c.programFolder, L"fyxarc.exe");
    return error ? ARCHIVE_REQUEST_FAILED : ARCHIVE_REQUEST_ISSUED;
}
