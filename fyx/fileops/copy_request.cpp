// The copy and move commands: subject, dialog, target, the request and its tool.
#include <string.h>
#include <wchar.h>

#include <string>

#include "copy_request.h"
#include "fsk.h"
#include "list.h"
#include "panel_select.h"

namespace {

// Language line ids used for the copy dialog's title and label; a move uses the same line for
// both.
enum {
    LINE_COPY_TITLE = 119,
    LINE_COPY_LABEL = 130,
    LINE_MOVE = 346,
};

const wchar_t* Line(unsigned id) { return FYXPLG_GetLineFromLanguageBuffer(id); }

// Adds a backslash only when the directory is non-empty and lacks one: "D:\x" and "a.txt" give
// "D:\x\a.txt", and "" gives just "a.txt".
std::wstring Join(const wchar_t* dir, const wchar_t* name) {
    std::wstring s = dir;
    if (!s.empty() && s.back() != L'\\') s += L'\\';
    return s + name;
}

// Copies at most 259 units plus the terminator into a 260-unit field, so longer text is cut.
void Put(wchar_t* out, const std::wstring& text) { lstrcpynW(out, text.c_str(), 260); }

// The copy dialog until a target is settled: false after Cancel.
bool AskTarget(const CopyCommand& c, int move, const RequestSubject& subject, const wchar_t* targetPath,
               uint32_t* options) {
    // Both are static and outlive the call, so they are reset to defaults here and before every
    // dialog round.
    static DialogData data;
    static DialogResult result;
    data = DialogData();
    data.owner = c.mainWindow;
    const ConfigRecord& cfg = *c.config;
    // Bit 1 is set when the overwrite setting is 1 and bit 4 when overwrite-older is 1, taken from
    // the move or copy settings. For example, a copy with CopyOverwrite 1 and CopyOverwriteOlder 0
    // gives flags 1.
    data.flags = ((move ? cfg.MoveOverwrite : cfg.CopyOverwrite) == 1 ? 1u : 0u) |
                 ((move ? cfg.MoveOverwriteOlder : cfg.CopyOverwriteOlder) == 1 ? 4u : 0u);
    Put(data.text0, Line(move ? LINE_MOVE : LINE_COPY_TITLE));
    // _snwprintf leaves no terminator when the text fills the buffer, so the last unit is zeroed
    // by hand.
    _snwprintf(data.text1, 260, L"%ls %ls", Line(move ? LINE_MOVE : LINE_COPY_LABEL), subject.text);
    data.text1[259] = 0;
    // Only a single non-directory entry proposes its own name under the target path; directories
    // and selections propose "*.*".
    bool oneFile = subject.kind == SUBJECT_SINGLE && !(subject.item.flags & EF_DIRECTORY);
    Put(data.text3, Join(targetPath, oneFile ? subject.item.name : L"*.*"));
    // TARGET_ASK_AGAIN shows the dialog again with the same proposal. Only Cancel or a settled
    // target leaves the loop.
    for (;;) {
        result = DialogResult();
        if (!c.copyDialog(c.mainWindow, &data, &result)) return false;
        if (ValidateCopyTarget(result.text, c.source->currentPath, c.questions, c.request->targetDir,
                               c.request->targetMask) == TARGET_SET) {
            *options = result.flags;
            return true;
        }
    }
}

}  // namespace

void FillArchiveCopyRequest(const Panel* panel, const RequestSubject& subject, PluginParams* request) {
    // The request names the archive file: its folder is the source directory and its file name is
    // the item. The directory inside the archive goes to panelPath.
    Put(request->sourceDir, FYX_FSK_GetPathWithoutLastPath(panel->archivePath));
    Put(request->itemName, FYX_FSK_GetLastPathString(panel->archivePath));
    Put(request->panelPath, panel->archiveDir);
    request->archiveType = (uint32_t)FYXLST_GetArchiveType(panel->archivePath);
    // A single entry sends its own name and size with a zero count. A selection sends the number
    // of marked files and directories and the panel's selected byte total.
    if (subject.kind == SUBJECT_SINGLE) {
        request->operation = 6;
        request->sourceKind = (subject.item.flags & EF_DIRECTORY) ? 9 : 8;
        request->itemCount = 0;
        Put(request->entryName, subject.item.name);
        request->totalSize = subject.item.size;
    } else {
        request->operation = 3;
        request->sourceKind = 6;
        request->itemCount = subject.selectedFiles + subject.selectedDirs;
        request->totalSize = panel->selectedBytes;
    }
}

CopyOutcome RunCopyCommand(const CopyCommand& c, int move) {
    Panel* source = c.source;
    // A shell panel on either side refuses both copy and move with the file-system-only box.
    if (source->settings.panelMode == PANEL_SHELL || c.target->settings.panelMode == PANEL_SHELL) {
        ShowRequestError(c.mainWindow, REQUEST_ERROR_FILE_SYSTEM_ONLY, 0);
        return COPY_REFUSED;
    }
    // A move inside an archive extracts like a copy: the archive stays as it is.
    bool archive = source->settings.panelMode == PANEL_ARCHIVE;
    // From here on the command is a copy in every respect: the PotCopy setting picks the dialog,
    // the operation is a copy, and the selection is cleared as for a copy.
    if (archive) move = 0;

    // The shared request is reset before any field is written, so nothing from an earlier command
    // is left in it.
    ResetRequest(c.request, c.mainWindow);
    static RequestSubject subject;
    if (PrepareSubject(source, false, true, &subject) == SUBJECT_NONE) {
        ShowRequestError(c.mainWindow, REQUEST_ERROR_NO_SELECTION, 0);
        return COPY_REFUSED;
    }
    const wchar_t* targetPath = c.target->currentPath;
    uint32_t options = 0;
    // The dialog appears only when the setting is exactly 1. Otherwise the other panel's path with
    // mask "*.*" is the target, and the options stay 0.
    bool dialog = (move ? c.config->PotMove : c.config->PotCopy) == 1;
    if (dialog) {
        if (!AskTarget(c, move, subject, targetPath, &options)) {
            // On cancel the subject's selection is released here, because the later cleanup is not
            // reached.
            ReleaseSubject(source, &subject);
            return COPY_CANCELLED;
        }
    } else {
        Put(c.request->targetDir, targetPath);
        Put(c.request->targetMask, L"*.*");
    }
    c.request->options = options;

    bool single = subject.kind == SUBJECT_SINGLE;
    if (archive) {
        FillArchiveCopyRequest(source, subject, c.request);
    } else {
        c.request->operation = move ? 7 : 6;
        Put(c.request->sourceDir, source->currentPath);
        if (single) {
            c.request->sourceKind = (subject.item.flags & EF_DIRECTORY) ? 9 : 8;
            Put(c.request->itemName, subject.item.name);
        } else {
            c.request->sourceKind = 10;
            c.request->itemCount = subject.selectedFiles + subject.selectedDirs;
        }
    }
    // Several entries are also written to a list file, named by NextListName from the base and
    // counter. If writing fails, the tool is not started.
    if (!single) {
        NextListName(c.request, c.listNameBase, c.listCounter);
        if (WriteWideList(c.mainWindow, source, *c.request) != LIST_WRITTEN) return COPY_FAILED;
    }
    // Archive panels go to the pack/unpack tool and file panels to the copy/move tool.
    // IssueRequest's nonzero result counts as failure below.
    DWORD error = IssueRequest(c.mainWindow, c.request, c.programFolder, archive ? L"fyxarc.exe" : L"fyxmover.exe");

    // A copy leaves nothing selected; a move's temporary mark goes (the panels are read again at its end).
    if (!move) {
        if (single)
            PanelUnselectEntry(source, subject.position);
        else
            PanelUnselectAll(source);
        subject.markedNow = false;
    } else {
        ReleaseSubject(source, &subject);
    }
    return error ? COPY_FAILED : COPY_ISSUED;
}
