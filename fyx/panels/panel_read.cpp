// Reading a file-system directory into a panel, the growth loop of every
// reader, and the preparation that follows a read.
#include "panel.h"

#include <shellapi.h>
#include <shlwapi.h>
#include <string.h>
#include <wchar.h>

#include <algorithm>
#include <new>

#include "panel_format.h"

// Every field a mode does not fill points here. This text lives outside the text store, so
// TextStoreReset does not make it invalid.
static const wchar_t kEmpty[] = L"";

// Stores width as the last measure and keeps the running maximum: widths 40, 90 and 60 leave
// current 60 and maximum 90.
static void Raise(int width, int* current, int* maximum) {
    *current = width;
    if (width > *maximum) *maximum = width;
}

// A null result means the text store could not take the text. Callers treat it as out of memory
// (result 2) or fall back to kEmpty.
static const wchar_t* Store(Panel* panel, const wchar_t* text, size_t length) {
    return TextStoreAdd(&panel->text, text, length);
}

// Every field is set, so slot 0 keeps nothing from an earlier listing when it is used again. The
// ".." name is a literal, not a stored text.
void PanelFillBlankParent(Panel* panel, PanelEntry* e) {
    e->name = L"..";
    e->sortText = e->name;
    e->attributes = FILE_ATTRIBUTE_DIRECTORY;
    e->flags = EF_DIRECTORY | EF_PARENT;
    e->size = 0;
    e->lastWriteTime = FILETIME{0, 0};
    e->sizeText = kEmpty;
    e->iconIndex = 0;
    e->iconPending = 0;
    e->dosName = kEmpty;
    e->typeText = kEmpty;
    e->shellItem = NULL;
    e->shellAttributes = 0;
    PanelBlankDateText(e->dateText);
}

// The cache key is "\\" for a directory. For a file it is the extension from its last dot, dot
// included, with only A-Z lowered, or empty when there is no dot. So "Report.TXT" and "b.txt"
// share ".txt".
static const wchar_t* TypeName(Panel* panel, const WIN32_FIND_DATAW* found, size_t nameLength) {
    // With SHGFI_USEFILEATTRIBUTES the answer depends only on the kind and
    // the extension, so one question per extension and read is enough.
    std::wstring key;
    if (found->dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        key = L"\\";
    } else {
        const wchar_t* dot = wcsrchr(found->cFileName, L'.');
        if (dot) key.assign(dot);
        for (wchar_t& c : key)
            if (c >= L'A' && c <= L'Z') c = (wchar_t)(c + 32);
    }
    auto known = panel->typeNames.find(key);
    if (known != panel->typeNames.end()) return known->second;

    wchar_t path[MAX_PATH * 2];
    size_t dirLength = wcslen(panel->currentPath);
    const wchar_t* name = found->cFileName;
    // A path too long for the buffer gives an empty type and is not cached, so the same extension
    // is asked about again on its next entry.
    if (dirLength + 1 + nameLength + 1 > MAX_PATH * 2) return kEmpty;
    memcpy(path, panel->currentPath, dirLength * sizeof(wchar_t));
    if (dirLength && path[dirLength - 1] != L'\\') path[dirLength++] = L'\\';
    memcpy(path + dirLength, name, (nameLength + 1) * sizeof(wchar_t));
    SHFILEINFOW info;
    memset(&info, 0, sizeof(info));
    const wchar_t* text = kEmpty;
    if (SHGetFileInfoW(path, found->dwFileAttributes, &info, sizeof(info),
                       SHGFI_TYPENAME | SHGFI_USEFILEATTRIBUTES) && info.szTypeName[0]) {
        // The type name is cut to at most 79 characters. If storing it fails, the answer is still
        // cached as empty for the rest of the read.
        const wchar_t* stored = Store(panel, info.szTypeName, wcsnlen(info.szTypeName, 79));
        if (stored) text = stored;
    }
    // Empty answers are cached too, so an extension with no type name costs only one shell call
    // per read.
    panel->typeNames.emplace(std::move(key), text);
    return text;
}

// The extension as the sort key: a pointer into the name when it is its tail.
static const wchar_t* ExtensionKey(Panel* panel, const wchar_t* name) {
    wchar_t ext[260];
    PanelFileExtension(name, ext);
    size_t n = wcslen(name), k = wcslen(ext);
    // If the name is 11 characters long and its extension text is the same 3 characters as its
    // end, the key is name + 8 and nothing is stored.
    if (k <= n && wmemcmp(name + n - k, ext, k) == 0) return name + n - k;
    const wchar_t* stored = Store(panel, ext, k);
    // If the copy cannot be stored, the key is empty and the entry sorts with entries that have no
    // extension.
    return stored ? stored : kEmpty;
}

void PanelSetSortKeyText(Panel* panel, PanelEntry* e, int sortMode) {
    e->sortText = (sortMode & SORT_EXT) ? ExtensionKey(panel, e->name) : e->name;
}

// Returns 1 for a filtered entry before anything is written, so the caller keeps the slot for the
// next item found.
int PanelFillEntry(Panel* panel, PanelEntry* e, const WIN32_FIND_DATAW* found) {
    const PanelSettings& s = panel->settings;
    DWORD attributes = found->dwFileAttributes;
    if (s.showHidden == 0 && (attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)))
        return 1;
    // Names are cut to at most MAX_PATH - 1 characters before they are stored and measured.
    size_t nameLength = wcsnlen(found->cFileName, MAX_PATH - 1);
    e->name = Store(panel, found->cFileName, nameLength);
    if (!e->name) return 2;
    e->attributes = attributes;
    e->lastWriteTime = found->ftLastWriteTime;
    e->size = ((uint64_t)found->nFileSizeHigh << 32) | found->nFileSizeLow;
    e->shellItem = NULL;
    e->shellAttributes = 0;
    e->iconIndex = 0;
    PanelFormatDateText(&found->ftLastWriteTime, attributes, panel->timeBias, panel->timeBiasOk,
                        e->dateText);

    // A directory name is measured whole with dirCase. A file name, when extensions are shown, is
    // measured as its stem and its extension apart: "notes.txt" gives a dot at 5, so a 5-character
    // stem and the 3-character extension after the dot.
    int directory = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    ColumnMeasure& m = panel->columns;
    if (directory) {
        Raise(TextMeasureWidth(&panel->measure, e->name, nameLength, s.dirCase), &m.nameWidth,
              &m.nameMax);
    } else {
        int dot = s.showExt == 1 ? PanelExtensionDot(e->name, nameLength) : -1;
        size_t stem = dot < 0 ? nameLength : (size_t)dot;
        Raise(TextMeasureWidth(&panel->measure, e->name, stem, s.fileCase), &m.nameWidth,
              &m.nameMax);
        if (s.showExt == 1) {
            // A file without an extension still counts as an extension measure of 0, so extWidth
            // shows 0 while extMax keeps its value.
            int extWidth = dot < 0 ? 0
                                   : TextMeasureWidth(&panel->measure, e->name + dot + 1,
                                                      nameLength - dot - 1, s.fileCase);
            Raise(extWidth, &m.extWidth, &m.extMax);
        }
    }

    // The type text is needed for the type column, and also when either info line shows the file
    // type (kind 2).
    int typeWanted = s.showType == 1 || (s.showInfoLine1 == 1 && s.infoLine1Kind == 2) ||
                     (s.showInfoLine2 == 1 && s.infoLine2Kind == 2);
    e->typeText = kEmpty;
    if (typeWanted) {
        e->typeText = TypeName(panel, found, nameLength);
        Raise(TextMeasureWidth(&panel->measure, e->typeText, wcslen(e->typeText), 2), &m.typeWidth,
              &m.typeMax);
    }
    e->dosName = kEmpty;
    if (s.showDosName == 1) {
        // The alternate name is at most 13 characters. When it is empty, dosName stays kEmpty and
        // a width of 0 characters is measured.
        size_t n = wcsnlen(found->cAlternateFileName, 13);
        if (n) {
            const wchar_t* dos = Store(panel, found->cAlternateFileName, n);
            if (!dos) return 2;
            e->dosName = dos;
        }
        Raise(TextMeasureWidth(&panel->measure, e->dosName, n, 2), &m.dosWidth, &m.dosMax);
    }

    e->sizeText = kEmpty;
    // Directories get size 0 and no size text, so listedBytes and the size column only count
    // files.
    if (directory) {
        e->size = 0;
    } else {
        wchar_t text[PANEL_SIZE_TEXT_CHARS];
        PanelFormatSizeText(e->size, s.sizeFormat, text);
        size_t n = wcslen(text);
        const wchar_t* stored = Store(panel, text, n);
        if (!stored) return 2;
        e->sizeText = stored;
        Raise(TextMeasureWidth(&panel->measure, text, n, 2), &m.sizeWidth, &m.sizeMax);
    }

    int sortMode = s.sortMode;
    // Without SORT_DIRS, directories always sort by name, whatever the key. Files, and directories
    // when SORT_DIRS is set, follow the mode's key.
    if (directory && !(sortMode & SORT_DIRS)) {
        e->sortText = e->name;
    } else {
        // Remembered directory sizes order the list only while a refresh
        // reads the same directory again.
        if (directory && (sortMode & SORT_SIZE))
            e->size = panel->keepCursor && wcscmp(panel->rememberedPath, panel->currentPath) == 0
                          ? PanelLookUpRememberedSize(panel, e->name)
                          : 0;
        PanelSetSortKeyText(panel, e, sortMode);
    }
    return 0;
}

// A name that is not remembered gives 0. The map holds indexes into the remembered vector.
uint64_t PanelLookUpRememberedSize(const Panel* panel, const wchar_t* name) {
    auto it = panel->rememberedByName.find(std::wstring_view(name));
    if (it == panel->rememberedByName.end()) return 0;
    return panel->remembered[it->second].size;
}

// After this reset, every text pointer of the previous listing is invalid. Files start at dirArea
// + 1, which leaves slot dirArea unused between the two areas.
void PanelResetListing(Panel* panel) {
    panel->selectedDirs = 0;
    panel->selectedFiles = 0;
    panel->cursor = 0;
    panel->listedBytes = 0;
    panel->selectedBytes = 0;
    panel->columns = ColumnMeasure{};
    panel->dirCount = 0;
    panel->fileCount = 0;
    panel->total = 0;
    panel->nextFileSlot = panel->dirArea + 1;
    panel->dirSlot = 0;
    TextStoreReset(&panel->text);
    panel->typeNames.clear();
    panel->timeBias = PanelLocalTimeBias(&panel->timeBiasOk);
    panel->listingCleared = 1;
}

// The file area simply gets longer: nothing in it moves.
int PanelEnsureFileRoom(Panel* panel) {
    // Keeps the next file slot two short of capacity: with capacity 4000 the area grows once
    // nextFileSlot reaches 3998. The loop repeats until that holds or growth fails.
    while (panel->nextFileSlot + 2 >= panel->capacity)
        if (PanelGrowFileArea(panel)) return 1;
    return 0;
}

// A larger directory area shifts the files listed so far behind it.
static int GrowDirectoryAreaInPlace(Panel* panel) {
    int oldArea = panel->dirArea;
    if (PanelGrowDirectoryArea(panel)) {
        // If growth fails, the old size is put back, in case the grower left dirArea changed.
        panel->dirArea = oldArea;
        return 1;
    }
    int shift = panel->dirArea - oldArea;
    panel->nextFileSlot += shift;
    // The file room is checked for the shifted position. If that fails, both changes are undone,
    // so the pool is as it was before the call.
    if (PanelEnsureFileRoom(panel)) {
        panel->nextFileSlot -= shift;
        panel->dirArea = oldArea;
        return 1;
    }
    // The pointers are only reordered, not copied. With an area of 200 grown to 700 and 50 files
    // in slots 201..250, the files move to 701..750, and the 500 free entries that were after them
    // move to 201..700 and join the directory area.
    auto first = panel->pool.begin() + oldArea + 1;
    std::rotate(first, first + panel->fileCount, first + panel->fileCount + shift);
    return 0;
}

int PanelEnsureDirectoryRoom(Panel* panel) {
    // The && means growth is tried only when dirSlot + 2 reaches dirArea. The result is 1 only
    // when that growth fails.
    return panel->dirSlot + 2 >= panel->dirArea && GrowDirectoryAreaInPlace(panel);
}

static int BuildPattern(const wchar_t* dir, wchar_t* out, size_t chars) {
    size_t n = wcslen(dir);
    // The check needs room for a separator, "*.*" and the terminator: n + 5 characters.
    if (n + 5 > chars) return 1;
    memcpy(out, dir, n * sizeof(wchar_t));
    if (n && out[n - 1] != L'\\') out[n++] = L'\\';
    memcpy(out + n, L"*.*", 4 * sizeof(wchar_t));
    return 0;
}

static int IsDotName(const wchar_t* name, int dots) {
    // With dots 1 this matches only "."; with any other value it matches only "..".
    return name[0] == L'.' && (dots == 1 ? name[1] == 0 : name[1] == L'.' && name[2] == 0);
}

int PanelReadFileSystem(Panel* panel) {
    wchar_t pattern[MAX_PATH + 8];
    if (BuildPattern(panel->currentPath, pattern, MAX_PATH + 8)) {
        SetLastError(ERROR_FILENAME_EXCED_RANGE);
        return READ_ERROR;
    }
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW(pattern, &found);
    // Any failure other than "no files" returns before PanelResetListing, so the previous listing
    // stays usable. An empty folder goes on to give a listing that holds at most the parent entry.
    if (search == INVALID_HANDLE_VALUE) {
        DWORD error = GetLastError();
        if (error != ERROR_FILE_NOT_FOUND && error != ERROR_NO_MORE_FILES) {
            // The previous listing stays as it was.
            SetLastError(error);
            return READ_ERROR;
        }
    }
    PanelResetListing(panel);
    // Recorded so the icon list is rebuilt only when this read grew the pool.
    int startCapacity = panel->capacity;

    panel->atRoot = PathIsRootW(panel->currentPath) ? 1 : 0;
    wcscpy(panel->rootPath, panel->currentPath);
    PathStripToRootW(panel->rootPath);
    // Slot 0 holds the parent below a root, or at a root when the option asks for it.
    if (!panel->atRoot || panel->options.showParentAtRoot) {
        PanelFillBlankParent(panel, panel->pool[0]);
        panel->dirSlot = 1;
        panel->dirCount = 1;
    }

    int result = READ_DONE;
    if (search != INVALID_HANDLE_VALUE) {
        do {
            // "." is skipped before the room checks, so it never makes the pool grow.
            if (IsDotName(found.cFileName, 1)) continue;
            // Room in both areas is made before each item, even one that will then be filtered
            // out.
            if (PanelEnsureFileRoom(panel) || PanelEnsureDirectoryRoom(panel)) {
                result = READ_ERROR;
                break;
            }
            int directory = (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
            // A ".." found below a root refills the parent that slot 0 already holds, with its
            // real attributes and time; it is not counted again. At a root it is dropped.
            if (directory && IsDotName(found.cFileName, 2)) {
                if (panel->atRoot) continue;
                PanelEntry* parent = panel->pool[0];
                PanelFillBlankParent(panel, parent);
                parent->attributes = found.dwFileAttributes;
                parent->lastWriteTime = found.ftLastWriteTime;
                continue;
            }
            if (directory) {
                PanelEntry* e = panel->pool[panel->dirSlot];
                int filled = PanelFillEntry(panel, e, &found);
                if (filled == 2) {
                    result = READ_ERROR;
                    break;
                }
                if (filled == 0) {
                    e->flags = EF_DIRECTORY;
                    e->iconPending = 1;
                    panel->dirSlot++;
                    panel->dirCount++;
                }
            } else {
                PanelEntry* e = panel->pool[panel->nextFileSlot];
                int filled = PanelFillEntry(panel, e, &found);
                if (filled == 2) {
                    result = READ_ERROR;
                    break;
                }
                if (filled == 0) {
                    e->flags = 0;
                    e->iconPending = 1;
                    panel->listedBytes += e->size;
                    panel->nextFileSlot++;
                    panel->fileCount++;
                }
            }
        } while (FindNextFileW(search, &found));
        FindClose(search);
    }
    // The text store was already reset, so a failed read leaves an empty listing, not the old one.
    if (result == READ_ERROR) {
        panel->dirCount = panel->fileCount = panel->total = 0;
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return READ_ERROR;
    }
    panel->total = panel->dirCount + panel->fileCount;
    // The icon list is rebuilt only if the pool grew during this read.
    if (panel->capacity != startCapacity) PanelRecreateIconList(panel);
    return READ_DONE;
}

// Any mode other than shell or archive reads the file system. A shell or archive reader may be
// null.
static PanelReader ReaderOf(const Panel* panel) {
    switch (panel->settings.panelMode) {
    case PANEL_SHELL: return panel->shellReader;
    case PANEL_ARCHIVE: return panel->archiveReader;
    default: return PanelReadFileSystem;
    }
}

// Grows the pool for a reader that ran full, at least one step, and on to
// what the reader says it has seen.
static int GrowForReader(Panel* panel, int result) {
    // Nonzero means growth failed. The area that ran full grows one step first. Then both areas
    // grow until neededDirs + 1 < dirArea and dirArea + neededFiles + 2 < capacity. For example,
    // with dirArea 200 and neededFiles 9000, the file area grows until capacity passes 9202.
    int grown = result == READ_FILE_AREA_FULL ? PanelGrowFileArea(panel)
                                              : PanelGrowDirectoryArea(panel);
    while (!grown && panel->neededDirs + 1 >= panel->dirArea) grown = PanelGrowDirectoryArea(panel);
    while (!grown && panel->dirArea + panel->neededFiles + 2 >= panel->capacity)
        grown = PanelGrowFileArea(panel);
    return grown;
}

// Returns 0 on success, or 1 with the reason as the last error. A missing reader fails before
// anything about the panel changes.
int PanelReadAndPrepare(Panel* panel) {
    PanelReader reader = ReaderOf(panel);
    if (!reader) {
        SetLastError(ERROR_NOT_SUPPORTED);
        return 1;
    }
    panel->readPasses = 0;
    for (;;) {
        panel->readPasses++;
        // The size hints are cleared before each pass, so a stale count from an earlier pass
        // cannot grow the pool.
        panel->neededDirs = 0;
        panel->neededFiles = 0;
        int result = reader(panel);
        if (result == READ_ERROR) return 1;
        if (result == READ_DONE) break;
        if (GrowForReader(panel, result)) {
            SetLastError(ERROR_NOT_ENOUGH_MEMORY);
            return 1;
        }
        // The icon list is rebuilt for the larger pool before the reader runs again.
        PanelRecreateIconList(panel);
    }
    // The steps after a read run in this order: sort, column layout, the afterRead hook, then the
    // visited list. Only the FileSystem mode adds the path to the visited list.
    PanelSort(panel);
    if (panel->columnLayout) panel->columnLayout(panel);
    if (panel->afterRead) panel->afterRead(panel);
    panel->pathVisited = 0;
    if (panel->settings.panelMode == PANEL_FILESYSTEM)
        panel->pathVisited = PanelAddVisited(panel, panel->currentPath);
    // A fresh listing starts at the top and the left edge; a refresh that keeps the cursor keeps
    // the scroll positions.
    if (!panel->keepCursor) {
        panel->topRow = 0;
        panel->horizontalScroll = 0;
    }
    return 0;
}
