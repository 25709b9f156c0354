// Extract and execute: the file under the cursor of an archive panel (or the
// whole archive) unpacked into the temporary folder and run there.
#include <string.h>
#include <wchar.h>

#include "archive_request_text.h"
#include "archive_requests.h"
#include "fsk.h"
#include "fyxaux.h"

using namespace archivereq;

namespace {

// Line ids for the language buffer plus two numeric values. ANSWER_EXTRACT_ALL is compared with
// the dialog's answer, and the two option bits are OR-ed together into every execute request this
// file builds.
enum {
    LINE_CAPTION = 286,
    LINE_NO_TEMPORARY_FOLDER = 451,
    ANSWER_EXTRACT_ALL = 8,
    OPTION_OVERWRITE_ALL = 0x01,
    OPTION_RUN_AFTER = 0x20,
};

}  // namespace

// The struct is zeroed first, so any field not copied here reads as zero. After this, the later
// steps work from the copy and do not read the panel again.
void TakeArchivePanelFacts(const Panel* panel, ArchivePanelFacts* facts) {
    memset(facts, 0, sizeof *facts);
    Put(facts->archivePath, panel->archivePath);
    Put(facts->displayedPath, panel->currentPath);
    facts->archiveType = (uint32_t)panel->archiveType;
    facts->archiveBytes = panel->archiveBytes;
}

void FolderInsideArchive(const wchar_t* archivePath, const wchar_t* displayedPath, wchar_t* out, size_t capacity) {
    out[0] = 0;
    size_t n = wcslen(archivePath);
    // The prefix compare ignores case. If the archive path is empty, if the displayed path is
    // elsewhere, or if it is the archive root itself (the next char is 0, not a backslash), the
    // result stays empty.
    if (!n || _wcsnicmp(displayedPath, archivePath, n) != 0 || displayedPath[n] != L'\\') return;
    // lstrcpynW cuts the copy at capacity-1 characters and always ends it with a terminator.
    lstrcpynW(out, displayedPath + n + 1, (int)capacity);
    // Trailing backslashes are removed in the loop below, so PathCombineW later joins a bare
    // relative folder.
    size_t m = wcslen(out);
    while (m && out[m - 1] == L'\\') out[--m] = 0;
}

// text1 gets the archive's last path part and text2 the entry's name. Every other field stays zero
// from the memset.
void FillExecuteQuestion(const ArchivePanelFacts& facts, const EntrySnapshot& entry, DialogData* data) {
    memset(data, 0, sizeof *data);
    Put(data->text1, FYX_FSK_GetLastPathString(facts.archivePath));
    Put(data->text2, entry.name);
}

// When the temporary folder is null or empty, this returns before it writes anything into the
// request. Otherwise it fills a one-entry request that extracts into and runs from that folder.
// ANSWER_EXTRACT_ALL widens the request to the whole archive.
int BuildExecuteRequest(const ArchivePanelFacts& facts, const EntrySnapshot& entry, uint32_t answer,
                        const wchar_t* temporaryFolder, PluginParams* request) {
    if (!temporaryFolder || !temporaryFolder[0]) return EXECUTE_NO_TEMPORARY_FOLDER;
    request->options = OPTION_OVERWRITE_ALL | OPTION_RUN_AFTER;
    request->operation = 6;
    request->sourceKind = 8;
    request->itemCount = 1;
    Put(request->entryName, entry.name);
    request->archiveType = facts.archiveType;
    Put(request->sourceDir, FYX_FSK_GetPathWithoutLastPath(facts.archivePath));
    Put(request->itemName, FYX_FSK_GetLastPathString(facts.archivePath));
    Put(request->panelPath, facts.displayedPath);
    request->totalSize = entry.size;
    Put(request->targetDir, temporaryFolder);
    Put(request->runDirectory, temporaryFolder);
    // Extract-all: operation 2 with no item count, and the archive's byte count as the total. The
    // run directory follows the entry's folder. For example, temp C:\T with the panel at
    // C:\a\x.zip\docs gives C:\T\docs.
    if (answer == ANSWER_EXTRACT_ALL) {
        request->operation = 2;
        request->itemCount = 0;
        request->totalSize = facts.archiveBytes;
        // The whole archive keeps its folders: the entry lies in its own one.
        wchar_t inside[260];
        FolderInsideArchive(facts.archivePath, facts.displayedPath, inside, 260);
        if (inside[0]) {
            wchar_t joined[MAX_PATH];
            // If PathCombineW fails, runDirectory keeps the temporary folder set above.
            if (PathCombineW(joined, temporaryFolder, inside)) Put(request->runDirectory, joined);
        }
    }
    // Both branches run the entry by its name.
    Put(request->runFile, entry.name);
    return EXECUTE_BUILT;
}

void ShowNoTemporaryFolder(HWND mainWindow) {
    MessageBoxW(mainWindow, Line(LINE_NO_TEMPORARY_FOLDER), Line(LINE_CAPTION), MB_OK | MB_ICONWARNING);
}

// The snapshot, facts, dialog data and result are function statics. Each call overwrites them, and
// they keep their values between calls.
ArchiveOutcome RunExtractAndExecute(const ArchiveCommand& c) {
    Panel* panel = c.source;
    // Only an archive panel can extract and execute.
    if (panel->settings.panelMode != PANEL_ARCHIVE) return ARCHIVE_REQUEST_REFUSED;
    static EntrySnapshot entry;
    // Refused when the cursor entry cannot be read, or when it is a folder or the parent entry.
    if (PanelGetSnapshot(panel, panel->cursor, &entry) != 0 || (entry.flags & (EF_DIRECTORY | EF_PARENT)))
        return ARCHIVE_REQUEST_REFUSED;
    static ArchivePanelFacts facts;
    TakeArchivePanelFacts(panel, &facts);
    static DialogData data;
    static DialogResult result;
    FillExecuteQuestion(facts, entry, &data);
    data.owner = c.mainWindow;
    // The block is reset before the question, so on cancel it is left zeroed and names only the
    // main window.
    ResetRequest(c.request, c.mainWindow);
    result = DialogResult();
    // The dialog returning false means the user cancelled; nothing is issued.
    if (!c.executeQuestion(c.mainWindow, &data, &result)) return ARCHIVE_REQUEST_CANCELLED;
    // The shell's answer is copied before anything else uses the library's buffer.
    static wchar_t temporary[260];
    Put(temporary, c.temporaryFolder());
    // BuildExecuteRequest refuses only an empty temporary folder, so this box is the only refusal
    // shown here.
    if (BuildExecuteRequest(facts, entry, result.answer, temporary, c.request) != EXECUTE_BUILT) {
        ShowNoTemporaryFolder(c.mainWindow);
        return ARCHIVE_REQUEST_REFUSED;
    }
    // On failure IssueRequest has already shown the system error box.
    DWORD error = IssueRequest(c.mainWindow, c.request, c.programFolder, L"fyxarc.exe");
    return error ? ARCHIVE_REQUEST_FAILED : ARCHIVE_REQUEST_ISSUED;
}
