// Language page: "English (default)" and every file of the "Language" folder;
// a hidden list beside it holds the values for `LanguageFile`.
#include <shlwapi.h>
#include <wchar.h>

#include <string>
#include <vector>

#include "opts.h"
#include "opts_logic.h"

namespace {

enum { ID_LANGUAGE_LIST = 200 };

// g_hidden runs parallel to the list rows: entry i is the LanguageFile value for row i.
std::vector<std::wstring> g_hidden;  // "Default", then the file names

// g_hidden is reset, but the list box is only appended to, so the list must start empty.
void FillLists(HWND list) {
    g_hidden.assign(1, L"Default");
    SendMessageW(list, LB_ADDSTRING, 0, (LPARAM)L"English (default)");
    wchar_t pattern[MAX_PATH];
    // If the pattern cannot be built or the search finds nothing, only the English row remains.
    if (!PathCombineW(pattern, g_opts.programFolder, L"Language\\*.*")) return;
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW(pattern, &found);
    if (search == INVALID_HANDLE_VALUE) return;
    do {
        // Subfolders and names of 260 characters or more are skipped, so visible rows and hidden
        // entries stay one-to-one.
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
        if (IsDotEntry(found.cFileName)) continue;
        if (wcslen(found.cFileName) >= 260) continue;
        g_hidden.push_back(found.cFileName);
        SendMessageW(list, LB_ADDSTRING, 0, (LPARAM)found.cFileName);
    } while (FindNextFileW(search, &found));
    FindClose(search);
}

}  // namespace

void LanguagePageCreate(HWND page) {
    // Unsorted, so the visible entries keep the hidden list's order.
    HWND list = MakeControl(page, L"LISTBOX", L"",
                            WS_TABSTOP | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT, 20, 28, 394, 276,
                            ID_LANGUAGE_LIST);
    FillLists(list);
    std::vector<const wchar_t*> names;
    for (const std::wstring& n : g_hidden) names.push_back(n.c_str());
    // For example, a stored "a.lng" matches a file "A.lng" at row 3 and selects row 3; an
    // unmatched value selects row 0.
    size_t selected = LanguageSelection(names.data(), names.size(), g_opts.config.LanguageFile);
    SendMessageW(list, LB_SETCURSEL, selected, 0);
}

void LanguagePageCommand(HWND page, int id, int code) {
    if (id != ID_LANGUAGE_LIST || code != LBN_SELCHANGE) return;
    LRESULT index = SendDlgItemMessageW(page, ID_LANGUAGE_LIST, LB_GETCURSEL, 0, 0);
    // LB_ERR and any row past g_hidden are rejected.
    if (index < 0 || (size_t)index >= g_hidden.size()) return;
    CopyText(g_opts.config.LanguageFile, PREFS_TEXT_CAPACITY, g_hidden[(size_t)index].c_str());
}
