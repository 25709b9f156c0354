// What the pack/unpack tool decides, as plain functions over plain data:
// which entries go where, how the ZIP library's questions are answered,
// what its progress lines say, what happens to existing files and to the
// bars. No Win32 here, so it builds natively for sanitizers.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <string>
#include <vector>

#include "bar_figures.h"

namespace fyxarc {

// --- Paths ---------------------------------------------------------------

// a + "\" + b with exactly one backslash between; an empty part adds nothing.
std::wstring JoinArcPath(const std::wstring& a, const std::wstring& b);
// The folder of the archive a panel shows: panelPath after archivePath and
// its backslash, without a trailing backslash. Empty when panelPath does not
// lie inside archivePath (ASCII letters compared without case).
std::wstring InArchiveFolder(const std::wstring& panelPath, const std::wstring& archivePath);
// True when `path` is `target` + "\" + a relative path of plain parts (no
// empty, "." or ".." part, no ':' or '/'). Letters of the target part are
// compared without case.
bool PathIsUnder(const std::wstring& target, const std::wstring& path);
// The last part of a file name without its extension (the part from the last
// dot on, unless the dot is the first character): the separate folder's name.
std::wstring SeparateFolderName(const std::wstring& archiveName);

// --- Selection of entries ------------------------------------------------

enum SelectKind {
    kSelectEntry = 8,    // one entry named entryName
    kSelectFolder = 9,   // one folder named entryName, with its subtree
    kSelectList = 10,    // the records of the shared list
};

struct ListItem {
    bool folder;
    std::wstring name;
};

struct Selection {
    int kind;
    std::wstring inArchiveFolder;  // no trailing backslash; may be empty
    std::wstring entryName;        // kinds 8 and 9
    std::vector<ListItem> list;    // kind 10
};

// Whether a RAR entry (its safe relative name, '\' between parts, no
// trailing '\') is chosen, and where it goes relative to the target folder.
// Only inArchiveFolder + a selected name matches; the output keeps the part
// after inArchiveFolder, so a selected folder comes with its subtree and a
// selected file lands directly in the target.
bool ChooseEntry(const Selection& s, const std::wstring& safeName, bool directory, std::wstring* relative);

// Answers of the ZIP library's per-entry query.
enum {
    kZipAnswerFullPath = -2,
    kZipAnswerLastPart = -1,
    kZipAnswerSkip = -3,
    kZipFolderMark = 1000,  // added to a position for a folder entry
};

// The selection answer for an entry name as the ZIP library asks ('/' or
// '\', folder entries end with a separator): -1 for a selected file, the
// position after inArchiveFolder and its backslash for what lies in a
// selected folder (+1000 for a folder entry), -3 otherwise.
int ZipSelectAnswer(const Selection& s, const std::wstring& name);

// The ZIP replace query: state kept between queries of one unpack.
struct ZipReplaceState {
    bool accepted;    // the current entry was answered with a place
    bool barShown;    // the file bar shows its amounts
};

enum ZipReplaceNext {
    kZipReplaceAnswer = 0,  // answer with *answer
    kZipReplaceAsk = 1,     // ask the overwrite question (ZipOverwriteAnswer)
};

// kind: 1 existing older, 2 existing not older, 3 folder exists, 4 selection.
// `selectAnswer` is ZipSelectAnswer's for kind 4 in the partial modes.
ZipReplaceNext ZipReplace(ZipReplaceState* state, int kind, bool partial, bool overwriteOlder, int selectAnswer,
                          int* answer);

// --- Existing files and the overwrite question -----------------------------

enum ExistingOutcome {
    kExistingExtract = 0,   // write it
    kExistingSkipAll = 1,   // skip without asking (skip all chosen before)
    kExistingAsk = 2,       // ask the overwrite question
};

// Times are 100 ns units of local time; 0 when unknown.
ExistingOutcome CheckExisting(bool exists, bool isFolder, bool overwriteAll, bool skipAll, bool overwriteOlder,
                              uint64_t targetTime, uint64_t entryTime);

enum OverwriteAction {
    kOverwriteWrite = 0,
    kOverwriteSkip = 1,
    kOverwriteStop = 2,
};

struct OverwriteEffect {
    OverwriteAction action;
    bool setOverwriteAll;
    bool setSkipAll;
    bool removeFromTotal;  // the skipped entry's size leaves the total
    bool resetBars;
};

// The overwrite question's answer (6, 7, 1, 2, 4) for a RAR unpack: Cancel stops.
OverwriteEffect RarOverwriteAnswer(int answer);
// The same for a ZIP unpack: Cancel skips this and every later existing file.
OverwriteEffect ZipOverwriteAnswer(int answer);

// The password question's answer (5 OK, 8 All, 1 Skip, 2 Skip all, 4 Cancel).
enum PasswordAction {
    kPasswordUse = 0,      // the entered text is the password
    kPasswordSkip = 1,     // this file is left out
    kPasswordStop = 2,     // the user cancelled
};
PasswordAction PasswordAnswer(int answer, bool* forAll, bool* skipAllEncrypted);

// --- Bars ------------------------------------------------------------------

// When done equals total: total 1000 and done 0; true when it reset, and the
// bar then shows neither its percent nor its values.
bool BarResetIfDone(BarFigures* b);
// The title text's percent as shown ("%1.0f"): the title changes only when it does.
int TitlePercent(const BarFigures& total);

// --- Progress lines of the ZIP libraries -----------------------------------

enum UnzipLineKind {
    kUnzipOther = 0,
    kUnzipFileSize = 1,   // "filesize: <total done> <block>"
    kUnzipEntry = 2,      // "  inflating: <path>" or " extracting: <path>"
};

struct UnzipLine {
    UnzipLineKind kind;
    uint64_t first, second;
    std::string path;  // '\' between parts
};
UnzipLine ParseUnzipLine(const char* text, size_t length);

enum PackLineKind {
    kPackOther = 0,
    kPackAdding = 1,
    kPackUpdating = 2,
    kPackBytes = 3,
};

struct PackLine {
    PackLineKind kind;
    uint64_t bytes;
    std::string name;  // after the keyword, its colon and the blank
};
PackLine ParsePackLine(const char* text, size_t length);

// The pack's names as one block: the pointer array (filled in by the caller
// for the block's address) followed by the zero-terminated names; sized to
// the names. Offsets of each name in the block come back in `offsets`.
std::vector<char> PackNameBlock(const std::vector<std::string>& names, size_t pointerSize,
                                std::vector<size_t>* offsets);

// --- RAR codes -------------------------------------------------------------

// The fixed text for a code of a failed entry (never empty).
const wchar_t* RarCodeText(int code);

enum HeaderEnd {
    kHeaderEndQuiet = 0,     // end of archive, or the user stopped it
    kHeaderEndBroken = 1,    // "File header broken!"
    kHeaderEndCode = 2,      // RarCodeText of the code
};
HeaderEnd RarHeaderEnd(int code, bool volumeRefused, bool cancelled);

// Whether a failed entry stops without a message.
bool RarProcessQuiet(int code, bool volumeRefused, bool cancelled);

// --- The end -----------------------------------------------------------------

// Options 0x20: run the file only when its entry was written in this run.
bool ShouldRunFile(uint32_t options, bool extractedThisRun);

}  // namespace fyxarc
