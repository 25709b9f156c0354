// The pack/unpack tool's decisions over plain data.
#include "arc_rules.h"

#include <stdio.h>
#include <stdlib.h>

namespace fyxarc {
namespace {

// Only A to Z are folded. Any other character, including letters outside ASCII, must match
// exactly.
wchar_t FoldAscii(wchar_t c) { return c >= L'A' && c <= L'Z' ? wchar_t(c - L'A' + L'a') : c; }

bool StartsWithFolded(const std::wstring& text, const std::wstring& prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (FoldAscii(text[i]) != FoldAscii(prefix[i])) return false;
    return true;
}

std::wstring Slashes(const std::wstring& name) {
    std::wstring out = name;
    for (wchar_t& c : out)
        if (c == L'/') c = L'\\';
    return out;
}

// An empty folder leaves the name unchanged. Otherwise the name is joined under the folder with
// one backslash.
std::wstring WithFolder(const std::wstring& inArchiveFolder, const std::wstring& name) {
    return inArchiveFolder.empty() ? name : inArchiveFolder + L"\\" + name;
}

// Characters that inArchiveFolder and its backslash take at the front of a name.
size_t FolderPrefixLength(const std::wstring& inArchiveFolder) {
    // For example, "docs\img" has 8 characters and takes 9 with its backslash. An empty folder
    // takes 0.
    return inArchiveFolder.empty() ? 0 : inArchiveFolder.size() + 1;
}

bool BeginsWith(const std::wstring& text, const std::wstring& prefix) {
    return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

bool PlainPart(const std::wstring& part) {
    // Empty parts, "." and "..", and parts with ':', '/' or NUL are not plain. An empty part comes
    // from a doubled or trailing backslash.
    if (part.empty() || part == L"." || part == L"..") return false;
    for (wchar_t c : part)
        if (c == L':' || c == L'/' || c == 0) return false;
    return true;
}

uint64_t ReadNumber(const char* text, size_t length, size_t* pos) {
    while (*pos < length && text[*pos] == ' ') ++*pos;
    uint64_t value = 0;
    while (*pos < length && text[*pos] >= '0' && text[*pos] <= '9') {
        value = value * 10 + uint64_t(text[*pos] - '0');
        ++*pos;
    }
    return value;
}

bool LineHas(const char* text, size_t length, const char* word) {
    // Copying into a string limits the search to the first length bytes, so text needs no NUL at
    // its end.
    std::string line(text, length);
    return line.find(word) != std::string::npos;
}

}  // namespace

std::wstring JoinArcPath(const std::wstring& a, const std::wstring& b) {
    // An empty side returns the other side unchanged. Otherwise trailing backslashes of a and
    // leading ones of b become a single one: "C:\x\\" and "\y" give "C:\x\y".
    if (b.empty()) return a;
    if (a.empty()) return b;
    std::wstring left = a;
    while (!left.empty() && left.back() == L'\\') left.pop_back();
    size_t start = 0;
    while (start < b.size() && b[start] == L'\\') ++start;
    return left + L"\\" + b.substr(start);
}

std::wstring InArchiveFolder(const std::wstring& panelPath, const std::wstring& archivePath) {
    // The panel path must be longer than the archive path plus its backslash. For example,
    // "D:\a.zip\sub\" with archive "D:\a.zip" gives "sub", while "D:\a.zip\" gives an empty
    // string.
    if (archivePath.empty() || panelPath.size() <= archivePath.size() + 1) return std::wstring();
    if (!StartsWithFolded(panelPath, archivePath) || panelPath[archivePath.size()] != L'\\') return std::wstring();
    std::wstring folder = panelPath.substr(archivePath.size() + 1);
    while (!folder.empty() && folder.back() == L'\\') folder.pop_back();
    return folder;
}

bool PathIsUnder(const std::wstring& target, const std::wstring& path) {
    std::wstring base = target;
    while (!base.empty() && base.back() == L'\\') base.pop_back();
    // The target's trailing backslashes are removed first. An empty target, or a path no longer
    // than the target plus one character, is never under it.
    if (base.empty() || path.size() <= base.size() + 1) return false;
    if (!StartsWithFolded(path, base) || path[base.size()] != L'\\') return false;
    std::wstring rest = path.substr(base.size() + 1);
    size_t start = 0;
    // Every part after the target must be plain, so "C:\t\a\..\b" and "C:\t\a\\b" are both refused
    // under "C:\t".
    for (;;) {
        size_t slash = rest.find(L'\\', start);
        std::wstring part = rest.substr(start, slash == std::wstring::npos ? std::wstring::npos : slash - start);
        if (!PlainPart(part)) return false;
        if (slash == std::wstring::npos) return true;
        start = slash + 1;
    }
}

std::wstring SeparateFolderName(const std::wstring& archiveName) {
    size_t slash = archiveName.find_last_of(L"\\/");
    std::wstring name = slash == std::wstring::npos ? archiveName : archiveName.substr(slash + 1);
    size_t dot = name.find_last_of(L'.');
    // Only the last extension is cut, and a name starting with its dot keeps it. For example,
    // "data.tar.gz" gives "data.tar", and ".hidden" stays as it is.
    if (dot != std::wstring::npos && dot > 0) name.erase(dot);
    return name;
}

bool ChooseEntry(const Selection& s, const std::wstring& safeName, bool directory, std::wstring* relative) {
    if (safeName.empty()) return false;
    bool chosen = false;
    if (s.kind == kSelectEntry) {
        // A single entry matches only a file with exactly that name. A folder matches its contents
        // and, for a directory, the folder itself.
        chosen = !directory && safeName == WithFolder(s.inArchiveFolder, s.entryName);
    } else if (s.kind == kSelectFolder) {
        std::wstring folder = WithFolder(s.inArchiveFolder, s.entryName);
        chosen = BeginsWith(safeName, folder + L"\\") || (directory && safeName == folder);
    } else if (s.kind == kSelectList) {
        for (const ListItem& item : s.list) {
            std::wstring full = WithFolder(s.inArchiveFolder, item.name);
            if (item.folder ? BeginsWith(safeName, full + L"\\") || (directory && safeName == full)
                            : !directory && safeName == full) {
                chosen = true;
                break;
            }
        }
    }
    if (!chosen) return false;
    size_t cut = FolderPrefixLength(s.inArchiveFolder);
    // When nothing remains after the in-archive folder prefix, the entry is not chosen. Otherwise
    // relative is the name without that prefix.
    if (cut >= safeName.size()) return false;
    *relative = safeName.substr(cut);
    return true;
}

int ZipSelectAnswer(const Selection& s, const std::wstring& rawName) {
    std::wstring name = Slashes(rawName);
    // The name's slashes are turned into backslashes, and a trailing backslash marks a folder
    // entry.
    bool folderEntry = !name.empty() && name.back() == L'\\';
    int position = int(FolderPrefixLength(s.inArchiveFolder));
    // The answer is the prefix length, and kZipFolderMark is added for folder entries. For
    // example, with folder "docs", "docs\img\" gives 5 + kZipFolderMark and "docs\img\a.png" gives
    // 5.
    int folderAnswer = position + (folderEntry ? kZipFolderMark : 0);
    if (s.kind == kSelectEntry) {
        return !folderEntry && name == WithFolder(s.inArchiveFolder, s.entryName) ? kZipAnswerLastPart
                                                                                 : kZipAnswerSkip;
    }
    if (s.kind == kSelectFolder) {
        return BeginsWith(name, WithFolder(s.inArchiveFolder, s.entryName) + L"\\") ? folderAnswer : kZipAnswerSkip;
    }
    if (s.kind == kSelectList) {
        for (const ListItem& item : s.list) {
            std::wstring full = WithFolder(s.inArchiveFolder, item.name);
            if (!item.folder && !folderEntry && name == full) return kZipAnswerLastPart;
            if (item.folder && BeginsWith(name, full + L"\\")) return folderAnswer;
        }
    }
    return kZipAnswerSkip;
}

ZipReplaceNext ZipReplace(ZipReplaceState* state, int kind, bool partial, bool overwriteOlder, int selectAnswer,
                          int* answer) {
    // Kind 4 answers a selection. It records in state whether the entry was accepted as a file,
    // and a folder-marked answer has the mark taken off and is not accepted. The next call of any
    // other kind reads that flag and then clears it.
    if (kind == 4) {
        if (!partial) {
            *answer = kZipAnswerFullPath;
        } else if (selectAnswer == kZipAnswerSkip) {
            state->accepted = false;
            *answer = kZipAnswerSkip;
        } else if (selectAnswer >= kZipFolderMark) {
            state->accepted = false;
            *answer = selectAnswer - kZipFolderMark;
        } else {
            state->accepted = true;
            *answer = selectAnswer;
        }
        // barShown is set for every answer except 100.
        if (*answer != 100) state->barShown = true;
        return kZipReplaceAnswer;
    }
    bool wasAccepted = state->accepted;
    state->accepted = false;
    // For a partial selection, an entry not accepted by the kind 4 call before it gets 100 and no
    // question.
    if (partial && !wasAccepted) {
        *answer = 100;
        return kZipReplaceAnswer;
    }
    state->barShown = true;
    if (kind == 3) {
        *answer = 102;
        return kZipReplaceAnswer;
    }
    // Kind 1 with overwriteOlder is answered 6 without a question. Every other case is left to the
    // caller to ask.
    if (kind == 1 && overwriteOlder) {
        *answer = 6;
        return kZipReplaceAnswer;
    }
    return kZipReplaceAsk;
}

ExistingOutcome CheckExisting(bool exists, bool isFolder, bool overwriteAll, bool skipAll, bool overwriteOlder,
                              uint64_t targetTime, uint64_t entryTime) {
    // A missing target, a folder or overwriteAll always extract, and these are checked before
    // skipAll.
    if (!exists || isFolder || overwriteAll) return kExistingExtract;
    if (skipAll) return kExistingSkipAll;
    // Only a target that is strictly older is replaced without asking. Equal times still ask.
    if (overwriteOlder && targetTime < entryTime) return kExistingExtract;
    return kExistingAsk;
}

OverwriteEffect RarOverwriteAnswer(int answer) {
    switch (answer) {
    case 6: return {kOverwriteWrite, false, false, false, false};
    case 7: return {kOverwriteWrite, true, false, false, false};
    case 1: return {kOverwriteSkip, false, false, true, false};
    case 2: return {kOverwriteSkip, false, true, false, false};
    // Any answer other than 6, 7, 1 or 2 stops the RAR run.
    default: return {kOverwriteStop, false, false, false, false};
    }
}

OverwriteEffect ZipOverwriteAnswer(int answer) {
    switch (answer) {
    case 6: return {kOverwriteWrite, false, false, false, false};
    case 7: return {kOverwriteWrite, true, false, false, false};
    case 1: return {kOverwriteSkip, false, false, true, false};
    case 2: return {kOverwriteSkip, false, true, false, true};
    // Unlike RarOverwriteAnswer, an unknown answer skips here instead of stopping.
    default: return {kOverwriteSkip, false, true, false, false};
    }
}

PasswordAction PasswordAnswer(int answer, bool* forAll, bool* skipAllEncrypted) {
    switch (answer) {
    // Only 8 sets forAll and only 2 sets skipAllEncrypted. Other answers leave both flags as they
    // were.
    case 8: *forAll = true; return kPasswordUse;
    case 5: return kPasswordUse;
    case 2: *skipAllEncrypted = true; return kPasswordSkip;
    case 1: return kPasswordSkip;
    default: return kPasswordStop;
    }
}

bool BarResetIfDone(BarFigures* b) {
    // Only a bar whose done equals its total is reset, to a total of 1000 and done of 0. Any other
    // bar is left as it is.
    if (b->done != b->total) return false;
    b->total = 1000;
    b->done = 0;
    return true;
}

int TitlePercent(const BarFigures& total) {
    char text[32];
    // Rounding goes through "%1.0f" and atoi, so the title rounds the same way printf does: 49.6
    // gives 50.
    snprintf(text, sizeof text, "%1.0f", BarPercent(total));
    return atoi(text);
}

UnzipLine ParseUnzipLine(const char* text, size_t length) {
    UnzipLine line = {kUnzipOther, 0, 0, std::string()};
    std::string s(text, length);
    // A "filesize:" line carries two numbers. For example, "filesize: 120 45" gives 120 and 45.
    if (s.compare(0, 9, "filesize:") == 0) {
        size_t pos = 9;
        line.kind = kUnzipFileSize;
        line.first = ReadNumber(text, length, &pos);
        line.second = ReadNumber(text, length, &pos);
    } else if ((s.compare(0, 12, "  inflating:") == 0 || s.compare(0, 12, " extracting:") == 0) && length > 13) {
        line.kind = kUnzipEntry;
        line.path = s.substr(13);
        for (char& c : line.path)
            if (c == '/') c = '\\';
    }
    return line;
}

PackLine ParsePackLine(const char* text, size_t length) {
    PackLine line = {kPackOther, 0, std::string()};
    bool adding = LineHas(text, length, "adding:");
    bool updating = LineHas(text, length, "updating:");
    if (adding || updating) {
        line.kind = updating ? kPackUpdating : kPackAdding;
        // Either word may appear anywhere in the line, but the name is always taken from offset 10
        // onward. When both words appear, updating wins.
        if (length > 10) line.name.assign(text + 10, length - 10);
    } else if (length > 3 && (text[0] == 's' || text[1] == ':')) {
        size_t pos = 3;
        line.kind = kPackBytes;
        line.bytes = ReadNumber(text, length, &pos);
    }
    return line;
}

std::vector<char> PackNameBlock(const std::vector<std::string>& names, size_t pointerSize,
                                std::vector<size_t>* offsets) {
    // The block starts with one zeroed pointer slot per name, followed by the names, each ending
    // in NUL. For example, the names "a" and "bc" with 8-byte pointers give offsets 16 and 18 and
    // a size of 21.
    size_t size = names.size() * pointerSize;
    offsets->clear();
    for (const std::string& n : names) {
        offsets->push_back(size);
        size += n.size() + 1;
    }
    std::vector<char> block(size, 0);
    // Only the characters are copied. Each terminator and the pointer slots come from the zeroed
    // block.
    for (size_t i = 0; i < names.size(); ++i) names[i].copy(&block[(*offsets)[i]], names[i].size());
    return block;
}

const wchar_t* RarCodeText(int code) {
    switch (code) {
    case 11: return L"Not enough memory!";
    case 12: return L"CRC error!";
    case 13: return L"Bad volume!";
    case 14: return L"Unknown archive format!";
    case 15: return L"Volume open error!";
    case 16: return L"File create error!";
    case 17: return L"File close error!";
    case 18: return L"Read error!";
    case 19: return L"Write error!";
    case 22: return L"Password for encrypted file is not specified!";
    case 23: return L"Missing file reference!";
    case 24: return L"Wrong password!";
    case 25: return L"Dictionary too large!";
    default: return L"Unknown error!";
    }
}

HeaderEnd RarHeaderEnd(int code, bool volumeRefused, bool cancelled) {
    // Codes 0 and 10, a refused volume or a cancel all end the header loop without a message. Code
    // 12 counts as a broken archive, and any other code is shown with its text.
    if (code == 10 || code == 0 || volumeRefused || cancelled) return kHeaderEndQuiet;
    if (code == 12) return kHeaderEndBroken;
    return kHeaderEndCode;
}

bool RarProcessQuiet(int code, bool volumeRefused, bool cancelled) {
    // Only code 21, a refused volume or a cancel keep processing quiet.
    return code == 21 || volumeRefused || cancelled;
}

// A file is run only with option 0x20 and only when this run extracted it.
bool ShouldRunFile(uint32_t options, bool extractedThisRun) { return (options & 0x20) != 0 && extractedThisRun; }

}  // namespace fyxarc
