// The shared icon list: the "Ext" folder's pictures by extension, the
// generic icon of "a.aaa", and our own pictures for what the shell lacks.
#include "entry_icons.h"

#include <shellapi.h>
#include <wchar.h>

#include "entry_icons_res.h"

namespace {

// Default target of g_iconShellCall. It passes the size of the SHFILEINFOW that the caller handed
// in.
DWORD_PTR RealShellCall(const wchar_t* path, DWORD attributes, SHFILEINFOW* info, UINT flags) {
    return SHGetFileInfoW(path, attributes, info, sizeof(*info), flags);
}

const int kParentIconId = 358;  // the program's parent picture

// Returns -1 when there is no icon or no list. The image list keeps its own copy, so callers
// destroy their handle afterwards.
int AddIcon(HICON icon) {
    if (!icon || !g_sharedIcons.list) return -1;
    return ImageList_AddIcon(g_sharedIcons.list, icon);
}

// Loads a 16x16 icon resource, adds it and frees the loaded handle. A missing resource gives -1.
int AddOwn(HINSTANCE resources, int id) {
    HICON icon = (HICON)LoadImageW(resources, MAKEINTRESOURCEW(id), IMAGE_ICON, 16, 16, 0);
    int index = AddIcon(icon);
    if (icon) DestroyIcon(icon);
    return index;
}

// The shell's small icon of a file; an entry that is itself an icon file
// shows its own picture.
int AddFileIcon(const wchar_t* path) {
    // Loading the file as an icon succeeds only for icon files. Anything else falls through to the
    // shell's icon for the path.
    HICON own = (HICON)LoadImageW(NULL, path, IMAGE_ICON, 16, 16, LR_LOADFROMFILE);
    if (own) {
        int index = AddIcon(own);
        DestroyIcon(own);
        return index;
    }
    SHFILEINFOW info = {};
    // A failed shell call, or one that returns no icon, yields -1.
    if (!g_iconShellCall(path, 0, &info, SHGFI_ICON | SHGFI_SMALLICON) || !info.hIcon) return -1;
    int index = AddIcon(info.hIcon);
    DestroyIcon(info.hIcon);
    return index;
}

// A backslash is added only between a non-empty folder and the name, so "C:\p" and "Ext" give
// "C:\p\Ext". An empty folder gives the bare name.
std::wstring Join(const wchar_t* folder, const wchar_t* name) {
    std::wstring s = folder;
    if (!s.empty() && s.back() != L'\\') s += L'\\';
    return s + name;
}

void LoadExtFolder(const wchar_t* programFolder) {
    std::wstring ext = Join(programFolder, L"Ext");
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW(Join(ext.c_str(), L"*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return;
    do {
        // Names the table cannot hold are left out before their icon is taken.
        size_t n = wcslen(found.cFileName);
        // These are the same checks ExtTableAdd makes, so no icon is added to the list for a name
        // the table would refuse.
        if (g_sharedIcons.table.count >= EXT_TABLE_MAX || n == 0 || n > (size_t)EXT_NAME_CHARS) continue;
        // "." and ".." would pass the length check, so they are dropped here.
        if (wcscmp(found.cFileName, L".") == 0 || wcscmp(found.cFileName, L"..") == 0) continue;
        int index = AddFileIcon(Join(ext.c_str(), found.cFileName).c_str());
        // Only names whose icon could be added get a table entry.
        if (index >= 0) ExtTableAdd(&g_sharedIcons.table, found.cFileName, index);
    } while (FindNextFileW(search, &found));
    FindClose(search);
}

}  // namespace

ShellFileInfoCall g_iconShellCall = RealShellCall;
SharedIcons g_sharedIcons;

// Releasing first lets this run again without leaking the old list. Each slot has a fallback:
// generic tries "a.aaa" and then a resource, fallback uses generic, folder tries the shell and
// then a resource, and parent uses folder. A slot can still end at -1 if the list could not be
// created.
void SharedIconsLoad(HINSTANCE resources, const wchar_t* programFolder, COLORREF background) {
    SharedIconsRelease();
    g_sharedIcons.list = ImageList_Create(16, 16, ILC_COLOR32 | ILC_MASK, 75, 5);
    if (g_sharedIcons.list) ImageList_SetBkColor(g_sharedIcons.list, background);
    LoadExtFolder(programFolder);
    g_sharedIcons.generic = AddFileIcon(Join(programFolder, L"a.aaa").c_str());
    if (g_sharedIcons.generic < 0) g_sharedIcons.generic = AddOwn(resources, IDI_ENTRY_GENERIC);
    g_sharedIcons.fallback = AddOwn(resources, IDI_ENTRY_FALLBACK);
    if (g_sharedIcons.fallback < 0) g_sharedIcons.fallback = g_sharedIcons.generic;

    SHFILEINFOW info = {};
    g_sharedIcons.folder = -1;
    // SHGFI_USEFILEATTRIBUTES means "folder" need not exist: the directory attribute alone picks
    // the shell's generic folder icon.
    if (g_iconShellCall(L"folder", FILE_ATTRIBUTE_DIRECTORY, &info,
                        SHGFI_ICON | SHGFI_SMALLICON | SHGFI_USEFILEATTRIBUTES) &&
        info.hIcon) {
        g_sharedIcons.folder = AddIcon(info.hIcon);
        DestroyIcon(info.hIcon);
    }
    if (g_sharedIcons.folder < 0) g_sharedIcons.folder = AddOwn(resources, IDI_ENTRY_FOLDER);
    g_sharedIcons.parent = AddOwn(resources, kParentIconId);
    if (g_sharedIcons.parent < 0) g_sharedIcons.parent = g_sharedIcons.folder;
}

// Besides destroying the list, this empties the extension table and sets every shared index back
// to -1.
void SharedIconsRelease() {
    if (g_sharedIcons.list) ImageList_Destroy(g_sharedIcons.list);
    g_sharedIcons.list = NULL;
    g_sharedIcons.table.count = 0;
    g_sharedIcons.generic = g_sharedIcons.fallback = g_sharedIcons.folder = g_sharedIcons.parent = -1;
}
