// Icons of shell-namespace items: the item's own icon extractor, asked in
// its folder, else in the parent that binding its parsing name gives.
#include "entry_icons.h"

#include <shlobj.h>
#include <shellapi.h>
#include <shlwapi.h>

#include "panel_shell.h"

namespace {

// Asks the folder for the item's IExtractIconW. With GIL_NOTFILENAME, the extractor draws the icon
// itself and the large one is thrown away. Otherwise the location names a file, and ExtractIconExW
// takes the small icon at that index. The caller owns the returned icon, which is NULL on any
// failure.
HICON FromFolder(IShellFolder* folder, LPCITEMIDLIST item) {
    IExtractIconW* extract = NULL;
    if (FAILED(folder->GetUIObjectOf(NULL, 1, &item, IID_IExtractIconW, NULL, (void**)&extract)) || !extract)
        return NULL;
    wchar_t location[MAX_PATH] = L"";
    int index = 0;
    UINT flags = 0;
    HICON small = NULL;
    if (extract->GetIconLocation(GIL_FORSHELL, location, MAX_PATH, &index, &flags) == S_OK) {
        if (flags & GIL_NOTFILENAME) {
            HICON large = NULL;
            // The low word carries the large size and the high word the small size.
            UINT size = MAKELONG(GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CXSMICON));
            if (extract->Extract(location, (UINT)index, &large, &small, size) != S_OK) small = NULL;
            if (large) DestroyIcon(large);
        } else {
            ExtractIconExW(location, index, NULL, &small, 1);
        }
    }
    extract->Release();
    return small;
}

// Without a folder this gives NULL. When the folder yields no icon, the item's parsing name is
// parsed again into an absolute ID list, and its bound parent is asked instead. The child list
// points into absolute, so absolute is freed only after the second try.
HICON RealExtract(IShellFolder* folder, LPCITEMIDLIST item) {
    HICON icon = folder ? FromFolder(folder, item) : NULL;
    if (icon || !folder) return icon;
    STRRET name;
    wchar_t parsing[MAX_PATH];
    if (FAILED(folder->GetDisplayNameOf(item, SHGDN_FORPARSING, &name)) ||
        FAILED(StrRetToBufW(&name, item, parsing, MAX_PATH)))
        return NULL;
    LPITEMIDLIST absolute = NULL;
    if (FAILED(SHParseDisplayName(parsing, NULL, &absolute, 0, NULL)) || !absolute) return NULL;
    IShellFolder* parent = NULL;
    LPCITEMIDLIST child = NULL;
    if (SUCCEEDED(SHBindToParent(absolute, IID_IShellFolder, (void**)&parent, &child)) && parent) {
        icon = FromFolder(parent, child);
        parent->Release();
    }
    CoTaskMemFree(absolute);
    return icon;
}

}  // namespace

ShellExtractCall g_iconExtractCall = RealExtract;

// The folder is the last one pushed, else a root in the range 1 to SHELL_ROOT_KINDS-1, else none.
// On success the icon goes into the panel's own list and the shared flag is cleared. On failure
// the entry points at the shared fallback. Either way the entry ends resolved and no longer
// pending.
void ResolveShellItem(const Panel* panel, PanelEntry* entry) {
    IShellFolder* folder = NULL;
    if (!panel->shellFolders.empty()) {
        folder = static_cast<IShellFolder*>(panel->shellFolders.back());
    } else if (panel->shellRootKind > 0 && panel->shellRootKind < SHELL_ROOT_KINDS) {
        folder = g_shellRoots.folders[panel->shellRootKind];
    }
    HICON icon = entry->shellItem ? g_iconExtractCall(folder, static_cast<LPCITEMIDLIST>(entry->shellItem)) : NULL;
    int index = -1;
    if (icon) {
        if (panel->iconList) index = ImageList_AddIcon(panel->iconList, icon);
        DestroyIcon(icon);
    }
    entry->iconPending = 0;
    if (index >= 0) {
        entry->iconIndex = index;
        entry->flags = (entry->flags & ~EF_SHARED_ICON) | EF_ICON_RESOLVED;
    } else {
        entry->iconIndex = g_sharedIcons.fallback;
        entry->flags |= EF_SHARED_ICON | EF_ICON_RESOLVED;
    }
}
