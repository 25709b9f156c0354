// The tools' common start: the "version" answer, the request read once and
// checked, and the shared list mapped and read record by record.
#include "tool_request.h"

#include <string.h>

namespace {

template <size_t N>
void EndWithin(wchar_t (&field)[N]) {
    field[N - 1] = 0;
}

template <size_t N>
void EndWithin(char (&field)[N]) {
    field[N - 1] = 0;
}

// Every text field ends within its 260 units, whatever another process stored.
void TerminateTexts(PluginParams* p) {
    EndWithin(p->sourceDir);
    EndWithin(p->targetDir);
    EndWithin(p->itemName);
    EndWithin(p->targetMask);
    EndWithin(p->listName);
    EndWithin(p->listNameAnsi);
    EndWithin(p->entryName);
    EndWithin(p->panelPath);
    EndWithin(p->runDirectory);
    EndWithin(p->runFile);
}

}  // namespace

bool ToolOwnsRequest(ToolProgram program, const PluginParams& request) {
    return (int)PluginRequestTool(request) == (int)program;
}

bool ToolItemNameIsSafe(const wchar_t* itemName) {
    if (!itemName) return false;
    size_t n = 0;
    while (n < 260 && itemName[n]) ++n;
    if (n == 260) return false;
    return ListNameIsSafe((const uint16_t*)itemName, n);
}

ToolStart ToolBeginRequest(ToolProgram program, const wchar_t* commandLine, unsigned versionSlot,
                           const wchar_t* version, PluginParams* request) {
    memset(request, 0, sizeof(*request));
    if (PluginAnswerVersionRequest(commandLine, versionSlot, version)) return TOOL_START_END;
    *request = FYXPLG_LoadPluginParams();
    TerminateTexts(request);
    if (request->mainWindow == 0) return TOOL_START_END;
    // Another tool's request (the plugin hands out only our own; this keeps a
    // stray block from being run as something else).
    if (!ToolOwnsRequest(program, *request)) return TOOL_START_END;
    return TOOL_START_WORK;
}

DWORD ToolOpenList(const PluginParams& request, bool wide, ToolList* list) {
    memset(list, 0, sizeof(*list));
    list->wide = wide;
    list->section = wide ? OpenFileMappingW(FILE_MAP_READ, FALSE, request.listName)
                         : OpenFileMappingA(FILE_MAP_READ, FALSE, request.listNameAnsi);
    if (!list->section) return GetLastError() ? GetLastError() : ERROR_FILE_NOT_FOUND;
    list->view = MapViewOfFile(list->section, FILE_MAP_READ, 0, 0, 0);
    if (!list->view) {
        DWORD error = GetLastError();
        CloseHandle(list->section);
        list->section = NULL;
        return error ? error : ERROR_NOT_ENOUGH_MEMORY;
    }
    // The view's size is the section's, rounded up to whole pages of zeros;
    // zeros never parse as a record, so reading stops there at the latest.
    MEMORY_BASIC_INFORMATION info;
    size_t bytes = VirtualQuery(list->view, &info, sizeof(info)) ? info.RegionSize : 0;
    list->units = wide ? bytes / 2 : bytes;
    list->left = request.itemCount;
    return 0;
}

ListRecordResult ToolNextRecord(ToolList* list, ListRecord* record) {
    if (list->broken || !list->view) return LIST_RECORD_BAD;
    if (list->left == 0) return LIST_RECORD_END;
    ListRecordResult r = list->wide
                             ? ListParseRecord16((const uint16_t*)list->view, list->units, &list->position, record)
                             : ListParseRecord8((const uint8_t*)list->view, list->units, &list->position, record);
    if (r != LIST_RECORD_OK) {
        list->broken = true;
        return LIST_RECORD_BAD;
    }
    --list->left;
    return LIST_RECORD_OK;
}

void ToolCloseList(ToolList* list) {
    if (list->view) UnmapViewOfFile(list->view);
    if (list->section) CloseHandle(list->section);
    list->view = NULL;
    list->section = NULL;
    list->left = 0;
}

bool ToolJoinPath(wchar_t* out, const wchar_t* dir, const wchar_t* name) {
    out[0] = 0;
    if (!dir || !name || !dir[0]) return false;
    size_t d = wcsnlen(dir, 260), n = wcsnlen(name, 260);
    bool separator = dir[d - 1] != L'\\';
    size_t total = d + (separator ? 1 : 0) + n;
    if (d == 260 || n == 260 || total > 259) return false;
    memcpy(out, dir, d * sizeof(wchar_t));
    if (separator) out[d] = L'\\';
    memcpy(out + d + (separator ? 1 : 0), name, n * sizeof(wchar_t));
    out[total] = 0;
    return true;
}
