// The block's reset, the operation subject of the active panel and its text.
#include <string.h>
#include <wchar.h>

#include "fsk.h"
#include "panel_select.h"
#include "requests.h"

namespace {

// Language line ids for the subject text: single-item wordings, count wordings, and the singular
// and plural words placed into LINE_BOTH.
enum {
    LINE_SINGLE_DIRECTORY = 120,
    LINE_SINGLE_FILE = 121,
    LINE_DIRECTORIES = 122,
    LINE_FILES = 123,
    LINE_BOTH = 124,
    LINE_WORD_DIRECTORY = 125,
    LINE_WORD_DIRECTORIES = 126,
    LINE_WORD_FILE = 127,
    LINE_WORD_FILES = 128,
    LINE_SINGLE_ARCHIVE = 413,
    LINE_ARCHIVES = 414,
};

// Width passed to FYX_FSK_PathCompactPath when a single item's name is shortened.
const int kSubjectNamePixels = 300;

const wchar_t* Line(unsigned id) { return FYXPLG_GetLineFromLanguageBuffer(id); }

}  // namespace

// Zeroes the whole block and then stores the main window in the form PluginWindowValue gives.
void ResetRequest(PluginParams* request, HWND mainWindow) {
    memset(request, 0, sizeof(*request));
    request->mainWindow = PluginWindowValue(mainWindow);
}

// For example, "%u %s and %u %s to" with words {"folders","files"} and numbers {3,2} gives "3
// folders and 2 files to". A missing text is filled as "", a missing number as 0, and output is
// cut at capacity-1.
void FormatLine(const wchar_t* line, const wchar_t* const* texts, size_t textCount, const unsigned* numbers,
                size_t numberCount, wchar_t* out, size_t capacity) {
    // With no room at all, nothing is written, not even a terminator.
    if (!capacity) return;
    size_t n = 0, nextText = 0, nextNumber = 0;
    auto put = [&](const wchar_t* s, size_t count) {
        // Stops one short of capacity, which keeps room for the terminator at out[n].
        for (size_t i = 0; i < count && n + 1 < capacity; ++i) out[n++] = s[i];
    };
    // A null line is treated as empty and gives "".
    for (const wchar_t* c = line ? line : L""; *c; ++c) {
        if (c[0] == L'%' && c[1] == L's') {
            // A null entry in `texts` is also filled as "".
            const wchar_t* t = nextText < textCount && texts[nextText] ? texts[nextText] : L"";
            ++nextText;
            put(t, wcslen(t));
            // Steps over the specifier letter. A lone "%" or "%x" falls through to the plain copy.
            ++c;
        } else if (c[0] == L'%' && c[1] == L'u') {
            wchar_t digits[16];
            swprintf(digits, 16, L"%u", nextNumber < numberCount ? numbers[nextNumber] : 0u);
            ++nextNumber;
            put(digits, wcslen(digits));
            ++c;
        } else if (c[0] == L'%' && c[1] == L'%') {
            put(L"%", 1);
            ++c;
        } else {
            put(c, 1);
        }
    }
    // n is at most capacity-1, so this write stays in bounds.
    out[n] = 0;
}

void BuildSubjectText(const RequestSubject& subject, bool unpackWording, wchar_t* out, size_t capacity) {
    if (!capacity) return;
    out[0] = 0;
    if (subject.kind == SUBJECT_SINGLE) {
        // The shortened name lives in fsk's buffer until its next call: copied first.
        wchar_t name[PANEL_PATH_CHARS];
        // Copied before Line() runs; the copy is cut at PANEL_PATH_CHARS-1 characters.
        wcsncpy(name, FYX_FSK_PathCompactPath(subject.item.name, kSubjectNamePixels), PANEL_PATH_CHARS - 1);
        name[PANEL_PATH_CHARS - 1] = 0;
        const wchar_t* texts[] = {name};
        // A directory takes priority; among files, unpack wording picks the archive line.
        unsigned id = (subject.item.flags & EF_DIRECTORY) ? LINE_SINGLE_DIRECTORY
                      : unpackWording                    ? LINE_SINGLE_ARCHIVE
                                                         : LINE_SINGLE_FILE;
        FormatLine(Line(id), texts, 1, NULL, 0, out, capacity);
        return;
    }
    // SUBJECT_NONE leaves the text empty.
    if (subject.kind != SUBJECT_SELECTION) return;
    unsigned dirs = subject.selectedDirs, files = subject.selectedFiles;
    if (files == 0) {
        // Only folders selected: one number, no words.
        FormatLine(Line(LINE_DIRECTORIES), NULL, 0, &dirs, 1, out, capacity);
    } else if (dirs == 0) {
        FormatLine(Line(unpackWording ? LINE_ARCHIVES : LINE_FILES), NULL, 0, &files, 1, out, capacity);
    } else {
        // "%u %s and %u %s to": the numbers and words take turns.
        const wchar_t* words[] = {Line(dirs > 1 ? LINE_WORD_DIRECTORIES : LINE_WORD_DIRECTORY),
                                  Line(files > 1 ? LINE_WORD_FILES : LINE_WORD_FILE)};
        unsigned numbers[] = {dirs, files};
        FormatLine(Line(LINE_BOTH), words, 2, numbers, 2, out, capacity);
    }
}

// Counts the selected non-parent entries. Two or more give a selection; exactly one gives that
// item even if the cursor is elsewhere; none gives the cursor item, unless the cursor is out of
// range or on the parent entry.
SubjectKind PrepareSubject(Panel* panel, bool unpackWording, bool markSingle, RequestSubject* subject) {
    memset(subject, 0, sizeof(*subject));
    // -1 stays for a selection and for none.
    subject->position = -1;
    int total = 0;
    PanelEntry* const* view = PanelView(panel, &total);
    int onlySelected = -1;
    for (int i = 0; i < total; ++i) {
        DWORD flags = view[i]->flags;
        if (!(flags & EF_SELECTED) || (flags & EF_PARENT)) continue;
        if (flags & EF_DIRECTORY) ++subject->selectedDirs;
        else ++subject->selectedFiles;
        onlySelected = i;
    }
    uint32_t selected = subject->selectedDirs + subject->selectedFiles;
    if (selected >= 2) {
        subject->kind = SUBJECT_SELECTION;
    } else if (selected == 1) {
        subject->kind = SUBJECT_SINGLE;
        subject->position = onlySelected;
        subject->wasSelected = true;
    } else {
        int cursor = panel->cursor;
        // Returns before any text is built, so the text stays zeroed from the memset.
        if (cursor < 0 || cursor >= total || (view[cursor]->flags & EF_PARENT)) return SUBJECT_NONE;
        subject->kind = SUBJECT_SINGLE;
        subject->position = cursor;
    }
    if (subject->kind == SUBJECT_SINGLE) {
        subject->isCursorItem = subject->position == panel->cursor;
        PanelGetSnapshot(panel, subject->position, &subject->item);
        // markedNow is set only when this call itself marked the item, so ReleaseSubject undoes
        // only its own mark.
        if (markSingle && !subject->wasSelected && PanelSelectEntry(panel, subject->position) == SELECT_DONE)
            subject->markedNow = true;
    }
    // The capacity is given in characters, not bytes.
    BuildSubjectText(*subject, unpackWording, subject->text, sizeof(subject->text) / sizeof(subject->text[0]));
    return subject->kind;
}

// Does nothing unless this request set the mark; clearing the flag makes a second call do nothing
// too.
void ReleaseSubject(Panel* panel, RequestSubject* subject) {
    if (!subject->markedNow) return;
    PanelUnselectEntry(panel, subject->position);
    subject->markedNow = false;
}
