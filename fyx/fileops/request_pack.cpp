// The pack command: the default archive name, the pack dialog, the 8-bit
// names the archiver needs, the list and the request for fyxarc.exe.
#include <string.h>
#include <wchar.h>

#include "archive_request_text.h"
#include "archive_requests.h"
#include "fsk.h"
#include "panel_select.h"

using namespace archivereq;

namespace {

// Line ids for the pack text and the path label, plus the dialog flag bit set when PackRecursive
// is 1.
enum {
    LINE_PACK = 129,
    LINE_PATH = 429,
    PACK_RECURSIVE_FLAG = 16,
};

// True only when the text converts exactly to the ANSI code page; the converted bytes are thrown
// away.
bool Convertible(const wchar_t* text) {
    char bytes[260];
    size_t length = 0;
    return ConvertNameToAnsi(text, bytes, sizeof bytes, &length);
}

}  // namespace

// A shell panel on either side refuses pack and unpack.
bool EitherPanelIsShell(const Panel* a, const Panel* b) {
    return a->settings.panelMode == PANEL_SHELL || b->settings.panelMode == PANEL_SHELL;
}

// For example, file "report.txt" gives "report.zip"; ".profile" gives ".profile.zip"; folder
// "my.dir" gives "my.dir.zip". A selection in C:\Work gives "Work.zip", and one at a root gives
// "archive.zip".
void DefaultArchiveName(const RequestSubject& subject, const wchar_t* activeDir, wchar_t* out, size_t capacity) {
    wchar_t base[260] = L"";
    if (subject.kind == SUBJECT_SINGLE) {
        Put(base, subject.item.name);
        if (!(subject.item.flags & EF_DIRECTORY)) {
            // A dot that begins or ends the name starts no extension.
            wchar_t* dot = wcsrchr(base, L'.');
            size_t n = wcslen(base);
            // The extension is cut only at the last dot, and only when that dot is neither the
            // first nor the last character.
            if (dot && dot != base && dot != base + n - 1) *dot = 0;
        }
    } else if (IsRoot(activeDir) || !FYX_FSK_GetLastPathString(activeDir)[0]) {
        Put(base, L"archive");
    } else {
        Put(base, FYX_FSK_GetLastPathString(activeDir));
    }
    // _snwprintf leaves the buffer unterminated when the text fills it, so the next line ends it.
    _snwprintf(out, capacity, L"%ls.zip", base);
    out[capacity - 1] = 0;
}

// text1 is the pack line with the subject text and text2 the path label. text3 is the proposed
// name and text4 the inactive folder with a trailing backslash.
void FillPackDialog(const RequestSubject& subject, const ConfigRecord& config, const wchar_t* defaultName,
                    const wchar_t* inactiveDir, DialogData* data) {
    memset(data, 0, sizeof *data);
    LineAndSubject(data->text1, 260, LINE_PACK, subject.text);
    Put(data->text2, Line(LINE_PATH));
    Put(data->text3, defaultName);
    WithBackslash(data->text4, inactiveDir);
    // Only a PackRecursive value of exactly 1 sets the flag.
    data->flags = config.PackRecursive == 1 ? PACK_RECURSIVE_FLAG : 0;
}

// The archive name, target, source folder and program folder must all convert exactly, with null
// counted as empty. Otherwise code 5 is returned before the request is touched.
DWORD BuildPackRequest(const RequestSubject& subject, const PanelSummary& active, const PackChoice& choice,
                       const wchar_t* programFolder, PluginParams* request) {
    const wchar_t* names[] = {choice.archiveName, choice.targetDir, active.currentPath, programFolder};
    for (const wchar_t* name : names)
        if (!Convertible(name ? name : L"")) return REQUEST_ERROR_ANSI_NAME;
    request->operation = 4;
    request->sourceKind = 0;
    request->options = 0;
    // A single item counts as 1; a selection counts its files plus its folders.
    request->itemCount = subject.kind == SUBJECT_SINGLE ? 1 : subject.selectedFiles + subject.selectedDirs;
    Put(request->itemName, choice.archiveName);
    Put(request->targetDir, choice.targetDir);
    Put(request->sourceDir, active.currentPath);
    return 0;
}

// Order: reset, refuse shell panels, settle the subject (marking a lone item), run the dialog,
// build the request, write the 8-bit list, issue the request, clear the selection.
ArchiveOutcome RunPackCommand(const ArchiveCommand& c) {
    Panel* source = c.source;
    ResetRequest(c.request, c.mainWindow);
    if (EitherPanelIsShell(source, c.target)) {
        ShowRequestError(c.mainWindow, REQUEST_ERROR_FILE_SYSTEM_ONLY, 0);
        return ARCHIVE_REQUEST_REFUSED;
    }
    static RequestSubject subject;
    // markSingle is true, so a lone unselected item is marked selected and ends up in the list. No
    // subject gives box 0.
    if (PrepareSubject(source, false, true, &subject) == SUBJECT_NONE) {
        ShowRequestError(c.mainWindow, REQUEST_ERROR_NO_SELECTION, 0);
        return ARCHIVE_REQUEST_REFUSED;
    }
    PanelSummary active;
    PanelGetSummary(source, &active);
    wchar_t defaultName[260];
    DefaultArchiveName(subject, active.currentPath, defaultName, 260);

    static PackChoice choice;
    // Without the dialog, the default name and the inactive panel's folder are used.
    if (c.config->PackShowDialog == 1) {
        static DialogData data;
        static DialogResult result;
        FillPackDialog(subject, *c.config, defaultName, c.target->currentPath, &data);
        data.owner = c.mainWindow;
        result = DialogResult();
        // On cancel the temporary mark is taken away again.
        if (!c.packDialog(c.mainWindow, &data, &result)) {
            ReleaseSubject(source, &subject);
            return ARCHIVE_REQUEST_CANCELLED;
        }
        // An empty name from the dialog falls back to the proposed one. The dialog's text is the
        // target folder.
        Put(choice.archiveName, result.text2[0] ? result.text2 : defaultName);
        Put(choice.targetDir, result.text);
    } else {
        Put(choice.archiveName, defaultName);
        Put(choice.targetDir, c.target->currentPath);
    }

    DWORD refused = BuildPackRequest(subject, active, choice, c.programFolder, c.request);
    if (refused) {
        ShowRequestError(c.mainWindow, refused, 0);
        ReleaseSubject(source, &subject);
        return ARCHIVE_REQUEST_REFUSED;
    }
    // The counter goes up before the list is written, even if the write then fails.
    NextListName(c.request, c.listNameBase, c.listCounter);
    // WriteAnsiList has already shown its box.
    if (WriteAnsiList(c.mainWindow, source, *c.request) != LIST_WRITTEN) {
        ReleaseSubject(source, &subject);
        return ARCHIVE_REQUEST_FAILED;
    }
    // The selection is cleared below whether or not the tool started.
    DWORD error = IssueRequest(c.mainWindow, c.request, c.programFolder, L"fyxarc.exe");
    // What was packed is no longer shown as selected.
    if (subject.kind == SUBJECT_SINGLE)
        PanelUnselectEntry(source, subject.position);
    else
        PanelUnselectAll(source);
    // The mark was already removed with the selection; clearing the flag keeps a later
    // ReleaseSubject from unselecting again.
    subject.markedNow = false;
    return error ? ARCHIVE_REQUEST_FAILED : ARCHIVE_REQUEST_ISSUED;
}
