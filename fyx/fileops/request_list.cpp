// List names and the shared lists of selected names, UTF-16 and 8-bit.
#include <stdio.h>
#include <string.h>
#include <wchar.h>

#include <string>

#include "request_lists_held.h"
#include "requests.h"

namespace {

// The selected entries in display order, the parent entry never among them.
template <typename Visit>
void ForEachSelected(const Panel* panel, Visit visit) {
    // Walks PanelView's entries in display order and passes only those that are selected and are
    // not the parent entry.
    int total = 0;
    PanelEntry* const* view = PanelView(panel, &total);
    for (int i = 0; i < total; ++i)
        if ((view[i]->flags & EF_SELECTED) && !(view[i]->flags & EF_PARENT)) visit(*view[i]);
}

// The record's kind character: '0' for a directory, '1' for anything else.
char KindOf(const PanelEntry& e) { return (e.flags & EF_DIRECTORY) ? '0' : '1'; }

// The section under `name` (wide or 8-bit), never one that already exists.
int CreateListSection(const wchar_t* wideName, const char* ansiName, size_t bytes, HANDLE* section, void** view,
                      DWORD* error) {
    *view = NULL;
    *section = wideName ? CreateFileMappingW(INVALID_HANDLE_VALUE, NULL, PAGE_READWRITE, 0, (DWORD)bytes, wideName)
                        : CreateFileMappingA(INVALID_HANDLE_VALUE, NULL, PAGE_READWRITE, 0, (DWORD)bytes, ansiName);
    *error = GetLastError();
    // Creation failed outright; *error keeps GetLastError's value for the caller's box.
    if (!*section) return LIST_NOT_CREATED;
    // With ERROR_ALREADY_EXISTS the handle is valid, but it refers to a section made by someone
    // else.
    if (*error == ERROR_ALREADY_EXISTS) {
        // Someone else's section: its size and content are not ours.
        CloseHandle(*section);
        *section = NULL;
        return LIST_NOT_CREATED;
    }
    *view = MapViewOfFile(*section, FILE_MAP_WRITE, 0, 0, 0);
    // Mapping failed: the section is closed again so no handle is left behind.
    if (!*view) {
        *error = GetLastError();
        CloseHandle(*section);
        *section = NULL;
        return LIST_NOT_MAPPED;
    }
    *error = 0;
    return LIST_WRITTEN;
}

// Shows box 500. An error of 0 is shown as ERROR_INVALID_PARAMETER so the box always has a system
// text, and the given result is passed through unchanged.
int Failed(HWND mainWindow, int result, DWORD error) {
    ShowRequestError(mainWindow, REQUEST_ERROR_SYSTEM, error ? error : ERROR_INVALID_PARAMETER);
    return result;
}

}  // namespace

// For example, base "L" with counter 7 gives "L7", and the counter becomes 8. The wide name is cut
// at 259 characters.
void NextListName(PluginParams* request, const wchar_t* base, unsigned* counter) {
    swprintf(request->listName, 260, L"%ls%lu", base, (unsigned long)*counter);
    request->listName[259] = 0;
    ++*counter;
    // The ANSI field is zeroed first, so it stays terminated even when the conversion writes
    // nothing or is cut at 259 bytes.
    memset(request->listNameAnsi, 0, sizeof(request->listNameAnsi));
    WideCharToMultiByte(CP_ACP, 0, request->listName, -1, request->listNameAnsi, 259, NULL, NULL);
}

// Reserves name length + 10 units for each entry. A record takes name + 4 (three digits and the
// kind), so 6 units stay spare. A new section starts zero-filled, so those spare units read as
// zeros.
size_t ListSectionUnits(const Panel* panel) {
    size_t units = 0;
    ForEachSelected(panel, [&](const PanelEntry& e) { units += wcslen(e.name) + 10; });
    return units;
}

std::u16string ComposeWideList(const Panel* panel) {
    std::u16string out;
    ForEachSelected(panel, [&](const PanelEntry& e) {
        size_t n = wcslen(e.name);
        char length[8];
        // Three zero-padded digits holding the name length plus one. For example, "a.txt" gives
        // "006", and its record is "0061a.txt".
        snprintf(length, sizeof(length), "%3.3u", (unsigned)(n + 1));
        for (int i = 0; i < 3; ++i) out += (char16_t)length[i];
        out += (char16_t)KindOf(e);
        // The name goes in without a terminator; the length field marks where it ends.
        out.append((const char16_t*)e.name, n);
    });
    return out;
}

bool ConvertNameToAnsi(const wchar_t* name, char* out, size_t capacity, size_t* length) {
    // The system ANSI code page, which is the page the 8-bit list is read in.
    UINT codePage = GetACP();
    BOOL usedDefault = FALSE;
    // UTF-8 as the ANSI code page takes neither flag nor the default check.
    bool utf8 = codePage == CP_UTF8;
    // Outside UTF-8, best-fit mapping is turned off and default-character use is reported, so
    // every lossy character is caught.
    int n = WideCharToMultiByte(codePage, utf8 ? 0 : WC_NO_BEST_FIT_CHARS, name, -1, out, (int)capacity, NULL,
                                utf8 ? NULL : &usedDefault);
    // Fails when the conversion fails (which includes a name too long for `out`) or when a default
    // character was put in.
    if (n <= 0 || usedDefault) return false;
    // Back again: a substitute that slipped through (another file's name) shows here.
    wchar_t back[PANEL_PATH_CHARS + 1];
    // The round trip must give back the same name exactly; any difference means another name would
    // be read.
    int m = MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, out, -1, back, PANEL_PATH_CHARS + 1);
    if (m <= 0 || wcscmp(back, name) != 0) return false;
    *length = (size_t)n - 1;
    return true;
}

// After the first name that cannot be converted, later entries are skipped and false is returned.
// *sectionBytes grows by name + 10 for each entry, which leaves spare zero bytes as in the wide
// list.
bool ComposeAnsiList(const Panel* panel, std::string* records, size_t* sectionBytes) {
    records->clear();
    *sectionBytes = 0;
    bool ok = true;
    ForEachSelected(panel, [&](const PanelEntry& e) {
        char name[260];
        size_t n = 0;
        if (!ok || !ConvertNameToAnsi(e.name, name, sizeof(name), &n)) {
            ok = false;
            return;
        }
        char length[8];
        snprintf(length, sizeof(length), "%3.3u", (unsigned)(n + 1));
        records->append(length, 3);
        *records += KindOf(e);
        records->append(name, n);
        *sectionBytes += n + 10;
    });
    return ok;
}

// The section holds ListSectionUnits units (2 bytes each), and only the records are copied into
// it. The rest stays zero.
int WriteWideList(HWND mainWindow, const Panel* panel, const PluginParams& request) {
    std::u16string records = ComposeWideList(panel);
    size_t units = ListSectionUnits(panel);
    HANDLE section;
    void* view;
    DWORD error;
    int r = CreateListSection(request.listName, NULL, units * 2, &section, &view, &error);
    // Returns LIST_NOT_CREATED or LIST_NOT_MAPPED after the box has been shown.
    if (r != LIST_WRITTEN) return Failed(mainWindow, r, error);
    memcpy(view, records.data(), records.size() * 2);
    UnmapViewOfFile(view);
    // From here the held list owns the handle. It is closed when the tool ends, or by
    // CloseWaitingLists if the request is not issued.
    HoldList(section);
    return LIST_WRITTEN;
}

// Returns 0 on success. Every failure returns 1 after its box.
int WriteAnsiList(HWND mainWindow, const Panel* panel, const PluginParams& request) {
    std::string records;
    size_t bytes = 0;
    if (!ComposeAnsiList(panel, &records, &bytes)) {
        // A name with no exact 8-bit form gets box 5 and no section is created.
        ShowRequestError(mainWindow, REQUEST_ERROR_ANSI_NAME, 0);
        return 1;
    }
    HANDLE section;
    void* view;
    DWORD error;
    if (CreateListSection(NULL, request.listNameAnsi, bytes, &section, &view, &error) != LIST_WRITTEN) {
        // The section failure's box 500 is shown; its LIST_ code is not passed on.
        Failed(mainWindow, 1, error);
        return 1;
    }
    memcpy(view, records.data(), records.size());
    UnmapViewOfFile(view);
    HoldList(section);
    return 0;
}
