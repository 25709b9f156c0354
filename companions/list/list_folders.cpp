// Folder listings of an archive.
#include "list_folders.h"

#include <stdio.h>

namespace fyxlist {
namespace {

// Folds ASCII capitals only; other letters compare exactly.
wchar_t Fold(wchar_t c) { return (c >= L'A' && c <= L'Z') ? wchar_t(c + 32) : c; }

bool SameName(const std::wstring& a, const std::wstring& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (Fold(a[i]) != Fold(b[i])) return false;
    return true;
}

// `path` lies under `prefix` ("a\b\" or empty): gives the rest.
bool Under(const std::wstring& path, const std::wstring& prefix, std::wstring* rest) {
    // The path must be longer than the prefix, so a folder's own entry equal to the prefix is not
    // under it; an empty prefix takes any nonempty path.
    if (path.size() <= prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (Fold(path[i]) != Fold(prefix[i])) return false;
    if (rest) rest->assign(path, prefix.size(), std::wstring::npos);
    return true;
}

// Strips leading backslashes and adds one at the end: "\a\b" becomes "a\b\", and "" stays "",
// meaning the root.
std::wstring Prefix(const std::wstring& folder) {
    std::wstring p = folder;
    while (!p.empty() && p[0] == L'\\') p.erase(0, 1);
    if (!p.empty() && p.back() != L'\\') p += L'\\';
    return p;
}

}  // namespace

// Example at the root with entries "a\x.txt", folder "a" and "b.txt": x.txt yields folder a
// through its slash, folder a's own entry then sets its time and attributes, and b.txt is a file,
// giving a then b.txt. Folders come first, each once by case-insensitive name with its first
// spelling, then files in archive order.
std::vector<FolderItem> ListFolder(const std::vector<ListedEntry>& entries, const std::wstring& folder) {
    const std::wstring prefix = Prefix(folder);
    std::vector<FolderItem> folders, files;
    for (const ListedEntry& e : entries) {
        std::wstring rest;
        if (!Under(e.path, prefix, &rest)) continue;
        size_t slash = rest.find(L'\\');
        // An entry deeper down makes its first path part a folder even when the archive has no
        // entry for that folder.
        bool isFolder = e.folder || slash != std::wstring::npos;
        std::wstring name = slash == std::wstring::npos ? rest : rest.substr(0, slash);
        if (!isFolder) {
            FolderItem f;
            f.name = name;
            f.size = e.size;
            f.dosTime = e.dosTime;
            f.attributes = e.attributes;
            files.push_back(f);
            continue;
        }
        FolderItem* known = nullptr;
        for (FolderItem& f : folders)
            if (SameName(f.name, name)) known = &f;
        if (!known) {
            FolderItem f;
            f.name = name;
            f.folder = true;
            f.dosTime = e.dosTime;
            folders.push_back(f);
            known = &folders.back();
        }
        // A folder's own entry gives its time and attributes.
        if (e.folder && slash == std::wstring::npos) {
            known->dosTime = e.dosTime;
            known->attributes = e.attributes;
        }
    }
    // A folder's size is the total of all files below it, at any depth.
    for (FolderItem& f : folders) f.size = SizeUnder(entries, prefix + f.name + L"\\");
    folders.insert(folders.end(), files.begin(), files.end());
    return folders;
}

uint64_t SizeUnder(const std::vector<ListedEntry>& entries, const std::wstring& folder) {
    const std::wstring prefix = Prefix(folder);
    uint64_t total = 0;
    for (const ListedEntry& e : entries)
        if (!e.folder && (prefix.empty() || Under(e.path, prefix, nullptr))) total += e.size;
    return total;
}

std::wstring DateText(uint32_t dosTime, uint32_t attributes) {
    wchar_t letters[7];
    // Letters come in a fixed order, H, S, R, A, C, E, padded with spaces to six; attributes 0x21
    // give "RA" and four spaces.
    int n = 0;
    const struct { uint32_t bit; wchar_t letter; } kLetters[] = {
        {0x02, L'H'}, {0x04, L'S'}, {0x01, L'R'}, {0x20, L'A'}, {0x800, L'C'}, {0x4000, L'E'}};
    for (const auto& l : kLetters)
        if (attributes & l.bit) letters[n++] = l.letter;
    while (n < 6) letters[n++] = L' ';
    letters[6] = 0;
    wchar_t text[64];
    // DOS time fields: day in bits 16-20, month in 21-24, year as 1980 plus bits 25 and up, hour
    // in 11-15, minute in 5-10, and halved seconds in 0-4, so a seconds field of 5 prints as 10.
    swprintf(text, 64, L"%02d.%02d.%d  %02d:%02d:%02d  %ls", int((dosTime >> 16) & 0x1F), int((dosTime >> 21) & 0x0F),
             int(1980 + (dosTime >> 25)), int((dosTime >> 11) & 0x1F), int((dosTime >> 5) & 0x3F), int((dosTime & 0x1F) * 2),
             letters);
    return text;
}

}  // namespace fyxlist
