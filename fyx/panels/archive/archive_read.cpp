// Reading one folder of an archive into a panel, and the plain rules it
// goes by: which member names are listed, where a member's time comes from.
#include "panel_archive.h"

#include <string.h>
#include <wchar.h>

#include <string>
#include <string_view>
#include <unordered_set>

#include "list.h"
#include "panel_format.h"

// A shared empty text for ArchiveFolderInside at the root and for an entry's unused texts.
static const wchar_t kEmpty[] = L"";

// The library's own calls by default; a test may put others in their place before reading.
ArchiveLibrary g_archiveLibrary = {FYXLST_BrowseArchive, FYXLST_ReadList, FYXLST_GetExtractedDirectorySize,
                                   FYXLST_ExitList};

// Refuses "." and ".." but allows names such as "..." or ".a". A 0 within `length` is refused too,
// so the stored name is never shorter than measured.
int ArchiveMemberNameIsSafe(const wchar_t* name, size_t length) {
    if (!name || length == 0) return 0;
    if (name[0] == L'.' && (length == 1 || (length == 2 && name[1] == L'.'))) return 0;
    for (size_t i = 0; i < length; i++)
        if (name[i] == L'\\' || name[i] == L'/' || name[i] == L':' || name[i] == 0) return 0;
    return 1;
}

// Reads `count` digits at `text`; -1 when one is not a digit.
static int Digits(const wchar_t* text, int count) {
    int value = 0;
    for (int i = 0; i < count; i++) {
        if (text[i] < L'0' || text[i] > L'9') return -1;
        value = value * 10 + (text[i] - L'0');
    }
    return value;
}

// Checks positions in "dd.mm.yyyy  hh:mm:ss": day 0-1, month 3-4, year 6-9, hour 12-13, minute
// 15-16, second 18-19, with at least 20 characters. Positions 10-11 are not checked.
FILETIME ArchiveDateTextTime(const wchar_t* t) {
    FILETIME none = {0, 0};
    if (!t || wcsnlen(t, PANEL_DATE_CHARS) < 20 || t[2] != L'.' || t[5] != L'.' || t[14] != L':' ||
        t[17] != L':')
        return none;
    SYSTEMTIME local;
    memset(&local, 0, sizeof(local));
    int day = Digits(t, 2), month = Digits(t + 3, 2), year = Digits(t + 6, 4);
    int hour = Digits(t + 12, 2), minute = Digits(t + 15, 2), second = Digits(t + 18, 2);
    if (day < 0 || month < 0 || year < 0 || hour < 0 || minute < 0 || second < 0) return none;
    local.wDay = (WORD)day;
    local.wMonth = (WORD)month;
    local.wYear = (WORD)year;
    local.wHour = (WORD)hour;
    local.wMinute = (WORD)minute;
    // A second of 60 becomes 59. Any other value out of range makes SystemTimeToFileTime fail,
    // which gives {0, 0}.
    local.wSecond = (WORD)(second > 59 ? 59 : second);
    FILETIME localTime, utc;
    if (!SystemTimeToFileTime(&local, &localTime) || !LocalFileTimeToFileTime(&localTime, &utc)) return none;
    return utc;
}

// Gives "" unless the current path starts with the archive path followed by a backslash. For
// example "C:\a.zipx\d" against "C:\a.zip" gives "". Otherwise it points into currentPath.
const wchar_t* ArchiveFolderInside(const Panel* panel) {
    size_t n = wcslen(panel->archivePath);
    if (wcsncmp(panel->currentPath, panel->archivePath, n) != 0) return kEmpty;
    const wchar_t* rest = panel->currentPath + n;
    return rest[0] == L'\\' ? rest + 1 : kEmpty;
}

// Counts the folder parts, for example "docs\img" gives 2.
int ArchiveFolderDepth(const Panel* panel) {
    const wchar_t* inside = ArchiveFolderInside(panel);
    if (!inside[0]) return 0;
    int depth = 1;
    for (const wchar_t* c = inside; *c; c++)
        if (*c == L'\\') depth++;
    return depth;
}

// Stores the width as the current one and keeps the largest seen.
static void Raise(int width, int* current, int* maximum) {
    *current = width;
    if (width > *maximum) *maximum = width;
}

// Members of one archive mostly share few dates: the last one converted.
struct DateCache {
    wchar_t text[20];
    FILETIME time;
    int valid;
};

static FILETIME MemberTime(const wchar_t* dateText, DateCache* cache) {
    // Only full 20-character texts are cached. A shorter text always converts to {0, 0}, so
    // nothing is lost by not caching it.
    if (cache->valid && wmemcmp(cache->text, dateText, 20) == 0) return cache->time;
    cache->time = ArchiveDateTextTime(dateText);
    cache->valid = wcsnlen(dateText, 20) == 20;
    if (cache->valid) wmemcpy(cache->text, dateText, 20);
    return cache->time;
}

// 0 listed, 2 out of memory.
static int FillMember(Panel* panel, PanelEntry* e, const FyxListRecord& r, size_t nameLength,
                      const std::wstring& inside, DateCache* dates) {
    // Returns 2 when the text store cannot hold the name or size text, and 0 otherwise. A folder's
    // size is asked from the library, replacing the record's size.
    const PanelSettings& s = panel->settings;
    // Only the folder bit is the listing's: other bits would read as ours.
    int directory = (r.flags & FYXLST_FOLDER) != 0;
    e->name = TextStoreAdd(&panel->text, r.name, nameLength);
    if (!e->name) return 2;
    e->attributes = directory ? FILE_ATTRIBUTE_DIRECTORY : 0;
    e->flags = directory ? EF_DIRECTORY | EF_SIZE_KNOWN : 0;
    e->size = r.size;
    size_t dateLength = wcsnlen(r.date, PANEL_DATE_CHARS - 1);
    memcpy(e->dateText, r.date, dateLength * sizeof(wchar_t));
    e->dateText[dateLength] = 0;
    e->lastWriteTime = MemberTime(e->dateText, dates);
    e->iconIndex = 0;
    e->iconPending = 1;
    e->dosName = kEmpty;
    e->typeText = kEmpty;
    e->shellItem = NULL;
    e->shellAttributes = 0;

    ColumnMeasure& m = panel->columns;
    if (directory) {
        std::wstring folder = inside;
        if (!folder.empty()) folder += L'\\';
        folder.append(e->name, nameLength);
        folder += L'\\';
        // The folder path takes the form "docs\img\", with a trailing backslash.
        e->size = g_archiveLibrary.folderSize(folder.c_str());
        Raise(TextMeasureWidth(&panel->measure, e->name, nameLength, s.dirCase), &m.nameWidth, &m.nameMax);
    } else {
        // With showExt 1, the stem and the extension after the dot are measured into separate
        // columns.
        int dot = s.showExt == 1 ? PanelExtensionDot(e->name, nameLength) : -1;
        size_t stem = dot < 0 ? nameLength : (size_t)dot;
        Raise(TextMeasureWidth(&panel->measure, e->name, stem, s.fileCase), &m.nameWidth, &m.nameMax);
        if (s.showExt == 1) {
            int extWidth = dot < 0 ? 0
                                   : TextMeasureWidth(&panel->measure, e->name + dot + 1, nameLength - dot - 1,
                                                      s.fileCase);
            Raise(extWidth, &m.extWidth, &m.extMax);
        }
    }
    wchar_t text[PANEL_SIZE_TEXT_CHARS];
    PanelFormatSizeText(e->size, s.sizeFormat, text);
    size_t n = wcslen(text);
    e->sizeText = TextStoreAdd(&panel->text, text, n);
    if (!e->sizeText) return 2;
    Raise(TextMeasureWidth(&panel->measure, text, n, 2), &m.sizeWidth, &m.sizeMax);
    panel->archiveBytes += e->size;

    // Without SORT_DIRS, folders sort by their name. Otherwise the key follows the sort mode.
    if (directory && !(s.sortMode & SORT_DIRS))
        e->sortText = e->name;
    else
        PanelSetSortKeyText(panel, e, s.sortMode);
    return 0;
}

// Browses the archive and rebuilds the listing. pool[0] becomes "..", carrying the date saved on
// entering this depth. Folders fill from slot 1 upward and files from nextFileSlot. Each folder
// name is listed once. A failure returns READ_ERROR with the last error set.
int ArchiveReadFolder(Panel* panel) {
    if (g_archiveLibrary.browse(panel->archivePath) != 0) {
        SetLastError(ERROR_INVALID_DATA);
        return READ_ERROR;
    }
    panel->atArchiveRoot = wcscmp(panel->currentPath, panel->archivePath) == 0;
    std::wstring inside = ArchiveFolderInside(panel);
    int depth = ArchiveFolderDepth(panel);

    PanelResetListing(panel);
    int startCapacity = panel->capacity;
    panel->archiveBytes = 0;
    panel->atRoot = 0;
    PanelEntry* parent = panel->pool[0];
    PanelFillBlankParent(panel, parent);
    // This is the same bound ArchiveEnterFolder keeps on depth.
    if (depth < PANEL_PATH_CHARS / 2) memcpy(parent->dateText, panel->archiveDates[depth], sizeof(parent->dateText));
    parent->dateText[PANEL_DATE_CHARS - 1] = 0;
    panel->dirSlot = 1;
    panel->dirCount = 1;

    FyxListRecord r;
    int listed = g_archiveLibrary.readList(&r, 0, inside.c_str());
    if (listed == FYXLST_ERROR) {
        SetLastError(ERROR_INVALID_DATA);
        return READ_ERROR;
    }
    // An empty folder ends like a finished listing, leaving only "..".
    if (listed == FYXLST_EMPTY) listed = FYXLST_END;
    // The keys view names in the panel's text store, not the record, which readList overwrites.
    std::unordered_set<std::wstring_view> folders;
    DateCache dates = {};
    int failed = 0;
    while (listed == FYXLST_DELIVERED) {
        size_t nameLength = wcsnlen(r.name, 260);
        // A record without its terminator, or a name that would lead out of
        // the folder, is left out.
        if (nameLength < 260 && ArchiveMemberNameIsSafe(r.name, nameLength)) {
            int directory = (r.flags & FYXLST_FOLDER) != 0;
            // Room for both kinds is ensured before the record's kind matters.
            if (PanelEnsureFileRoom(panel) || PanelEnsureDirectoryRoom(panel)) {
                failed = 1;
                break;
            }
            // A repeated folder is skipped. `continue` bypasses the loop's own readList, so the
            // next record is read here.
            if (directory && folders.count(std::wstring_view(r.name, nameLength))) {
                listed = g_archiveLibrary.readList(&r, 1, inside.c_str());
                continue;
            }
            PanelEntry* e = panel->pool[directory ? panel->dirSlot : panel->nextFileSlot];
            int filled = FillMember(panel, e, r, nameLength, inside, &dates);
            if (filled == 2) {
                failed = 1;
                break;
            }
            if (directory) {
                folders.insert(std::wstring_view(e->name, nameLength));
                panel->dirSlot++;
                panel->dirCount++;
            } else {
                panel->listedBytes += e->size;
                panel->nextFileSlot++;
                panel->fileCount++;
            }
        }
        listed = g_archiveLibrary.readList(&r, 1, inside.c_str());
    }
    // The counts are zeroed so the panel shows no entries.
    if (failed) {
        panel->dirCount = panel->fileCount = panel->total = 0;
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return READ_ERROR;
    }
    // Any result other than FYXLST_END, such as an error mid-list, fails the read.
    if (listed != FYXLST_END) {
        SetLastError(ERROR_INVALID_DATA);
        return READ_ERROR;
    }
    panel->total = panel->dirCount + panel->fileCount;
    // The icon list is rebuilt only when the pool grew during this read.
    if (panel->capacity != startCapacity) PanelRecreateIconList(panel);
    return READ_DONE;
}
