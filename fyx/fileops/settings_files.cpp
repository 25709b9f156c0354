// "fav.ini" and "font.ini" of the program folder: the favourites in the main
// window's hidden lists, the panels' histories and the panel font.
#include "fileops.h"

#include <wchar.h>

#include "app.h"
#include "file_io.h"
#include "settings_formats.h"

namespace {

// Loads and saves two settings files that sit in the program folder: "fav.ini" with the favourites
// and both panels' histories, and "font.ini" with the panel font. The favourites live in two list
// boxes of the main window, names and paths, which are kept in step by index. On load, the file is
// parsed into FavoritesLists, the lists are refilled and the histories are handed to the panels.
// On save, the lists and the panels' visited arrays are collected and the file is replaced whole.
// g_favoritesUnreadable carries one fact from load to save. The two size caps are passed to
// ReadSmallFile, so a larger file counts as unreadable.
const size_t kFavoritesFileMaxBytes = 4u << 20;
const size_t kFontFileMaxBytes = 64u << 10;

// Set when "fav.ini" exists but could not be read: an empty list must not
// replace what the user had.
bool g_favoritesUnreadable;

// The control is looked up again on every call, so nothing here holds a handle between calls.
HWND List(int id) { return GetDlgItem(g_app.mainWindow, id); }

// False when JoinFolderFile cannot build the path; every caller then leaves its file alone.
bool SideFilePath(const wchar_t* name, wchar_t path[MAX_PATH]) {
    return JoinFolderFile(g_app.programFolder, name, path, MAX_PATH);
}

// Asks for the length first and allocates one extra slot for the terminator; an index that gives
// LB_ERR yields an empty string. The final resize drops the terminator and anything after an
// embedded zero.
std::wstring ListText(HWND list, int index) {
    LRESULT length = SendMessageW(list, LB_GETTEXTLEN, index, 0);
    if (length == LB_ERR) return std::wstring();
    std::wstring text((size_t)length + 1, L'\0');
    SendMessageW(list, LB_GETTEXT, index, (LPARAM)&text[0]);
    text.resize(wcslen(text.c_str()));
    return text;
}

// Keeps at most 259 characters and always puts the terminator at index 259; wcsncpy zero-fills the
// rest of a shorter text.
void Truncated(const wchar_t* in, wchar_t out[260]) {
    wcsncpy(out, in, 259);
    out[259] = 0;
}

// Copies field by field; the face name is cut to FONT_FACE_CHARS (31) characters and terminated at
// index 31 of its 32 slots.
FontRecord RecordOf(const LOGFONTW& f) {
    FontRecord r = {};
    r.height = f.lfHeight;
    r.width = f.lfWidth;
    r.escapement = f.lfEscapement;
    r.orientation = f.lfOrientation;
    r.weight = f.lfWeight;
    r.italic = f.lfItalic;
    r.underline = f.lfUnderline;
    r.strikeOut = f.lfStrikeOut;
    r.charSet = f.lfCharSet;
    r.outPrecision = f.lfOutPrecision;
    r.clipPrecision = f.lfClipPrecision;
    r.quality = f.lfQuality;
    r.pitchAndFamily = f.lfPitchAndFamily;
    wcsncpy(r.faceName, f.lfFaceName, FONT_FACE_CHARS);
    r.faceName[FONT_FACE_CHARS] = 0;
    return r;
}

// wcscpy expects faceName to end within its 32 slots, which RecordOf, DefaultPanelFontRecord and
// FontFromFileText all ensure.
LOGFONTW FontOf(const FontRecord& r) {
    LOGFONTW f = {};
    f.lfHeight = r.height;
    f.lfWidth = r.width;
    f.lfEscapement = r.escapement;
    f.lfOrientation = r.orientation;
    f.lfWeight = r.weight;
    f.lfItalic = r.italic;
    f.lfUnderline = r.underline;
    f.lfStrikeOut = r.strikeOut;
    f.lfCharSet = r.charSet;
    f.lfOutPrecision = r.outPrecision;
    f.lfClipPrecision = r.clipPrecision;
    f.lfQuality = r.quality;
    f.lfPitchAndFamily = r.pitchAndFamily;
    wcscpy(f.lfFaceName, r.faceName);
    return f;
}

}  // namespace

// Only the names list is counted; the paths list is taken to have the same length. LB_ERR counts
// as an empty list.
int FavoritesCount() {
    LRESULT n = SendMessageW(List(ID_FAVORITE_NAMES), LB_GETCOUNT, 0, 0);
    return n == LB_ERR ? 0 : (int)n;
}

// Returns 1 for an index outside 0..count-1 and 0 after both texts are copied from the same index
// of the two lists.
int FavoriteAt(int index, wchar_t name[260], wchar_t path[260]) {
    if (index < 0 || index >= FavoritesCount()) return 1;
    Truncated(ListText(List(ID_FAVORITE_NAMES), index).c_str(), name);
    Truncated(ListText(List(ID_FAVORITE_PATHS), index).c_str(), path);
    return 0;
}

// Returns 1 without adding anything when the name is empty or FAVORITES_LIMIT is reached; the path
// is not checked.
int FavoriteAppend(const wchar_t* name, const wchar_t* path) {
    if (!name[0] || FavoritesCount() >= FAVORITES_LIMIT) return 1;
    SendMessageW(List(ID_FAVORITE_NAMES), LB_ADDSTRING, 0, (LPARAM)name);
    SendMessageW(List(ID_FAVORITE_PATHS), LB_ADDSTRING, 0, (LPARAM)path);
    return 0;
}

void LoadFavoritesFile() {
    wchar_t path[MAX_PATH];
    // Without a path, the lists and the unreadable flag stay as they are.
    if (!SideFilePath(L"fav.ini", path)) return;
    unsigned char* data;
    size_t size;
    if (!ReadSmallFile(path, kFavoritesFileMaxBytes, &data, &size)) {
        // True only when the file exists but could not be read, for example when it is over the 4
        // MiB cap; a missing file leaves the flag false, so saving works normally.
        g_favoritesUnreadable = GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES;
        return;
    }
    g_favoritesUnreadable = false;
    FavoritesLists lists;
    FavoritesFromFileText(data, size, &lists);
    FreeFileData(data);

    // The lists are cleared only after a successful read, so a failed read keeps the current
    // favourites.
    SendMessageW(List(ID_FAVORITE_NAMES), LB_RESETCONTENT, 0, 0);
    SendMessageW(List(ID_FAVORITE_PATHS), LB_RESETCONTENT, 0, 0);
    // Each pair passes FavoriteAppend's checks again, so empty names are dropped and
    // FAVORITES_LIMIT applies on top of the parser's FAVORITES_MAX.
    for (size_t i = 0; i < lists.names.size(); ++i) FavoriteAppend(lists.names[i].c_str(), lists.paths[i].c_str());
    // History entries are replayed in file order; a side without a panel simply loses its entries.
    for (int side = 0; side < 2; ++side) {
        Panel* panel = g_app.panels[side];
        if (!panel) continue;
        for (const std::wstring& entry : lists.history[side]) PanelAddVisited(panel, entry.c_str());
    }
}

int SaveFavoritesFile() {
    // Returns 1 and leaves fav.ini untouched. Once the user adds a favourite, the count is no
    // longer zero and the file is overwritten.
    if (g_favoritesUnreadable && FavoritesCount() == 0) return 1;
    FavoritesLists lists;
    for (int i = 0, n = FavoritesCount(); i < n; ++i) {
        lists.names.push_back(ListText(List(ID_FAVORITE_NAMES), i));
        lists.paths.push_back(ListText(List(ID_FAVORITE_PATHS), i));
    }
    for (int side = 0; side < 2; ++side) {
        const Panel* panel = g_app.panels[side];
        if (!panel) continue;
        // All visited entries are collected; FavoritesFileText then drops any history with fewer
        // than two entries.
        for (int i = 0; i < panel->visitedCount; ++i) lists.history[side].push_back(panel->visited[i]);
    }
    wchar_t path[MAX_PATH];
    if (!SideFilePath(L"fav.ini", path)) return 1;
    std::string text = FavoritesFileText(lists);
    return ReplaceFileWhole(path, text.data(), text.size());
}

int LoadPanelFontFile(LOGFONTW* font) {
    FontRecord record = DefaultPanelFontRecord();
    wchar_t path[MAX_PATH];
    unsigned char* data;
    size_t size;
    int result = 1;
    // result stays 1 when the path cannot be built or the file cannot be read, and the record then
    // keeps the defaults. FontFromFileText resets the record to the defaults itself when it fails.
    if (SideFilePath(L"font.ini", path) && ReadSmallFile(path, kFontFileMaxBytes, &data, &size)) {
        result = FontFromFileText(data, size, &record);
        FreeFileData(data);
    }
    *font = FontOf(record);
    return result;
}

int SavePanelFontFile(const LOGFONTW* font) {
    wchar_t path[MAX_PATH];
    if (!SideFilePath(L"font.ini", path)) return 1;
    // A font never set (no drawing surfaces) is saved as the defaults.
    std::string text = FontFileText(font->lfFaceName[0] ? RecordOf(*font) : DefaultPanelFontRecord());
    return ReplaceFileWhole(path, text.data(), text.size());
}
