// Stand-in tool for the hand-off tests, copied under a tool's file name into
// a program folder. It starts as the tools do (ToolBeginRequest, as the
// program its own file name says) and, when it has a request, writes down
// next to itself "<name>.block" (the block's bytes) and "<name>.list" (the
// records it read: kind, name, line feed; a last line "BAD" when reading
// stopped at a malformed record), then reports its end to the main window.
#include <windows.h>

#include <stdio.h>
#include <string.h>
#include <wchar.h>

#include <string>

#include "tool_request.h"

namespace {

bool WriteBytes(const wchar_t* path, const void* data, size_t size) {
    FILE* f = _wfopen(path, L"wb");
    if (!f) return false;
    bool ok = fwrite(data, 1, size, f) == size;
    return fclose(f) == 0 && ok;
}

ToolProgram ProgramOf(const wchar_t* file) {
    if (!_wcsicmp(file, L"fyxerase.exe")) return TOOL_ERASER;
    if (!_wcsicmp(file, L"fyxarc.exe")) return TOOL_ARC;
    return TOOL_MOVER;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR commandLine, int) {
    wchar_t self[MAX_PATH];
    if (!GetModuleFileNameW(NULL, self, MAX_PATH)) return 3;
    const wchar_t* file = wcsrchr(self, L'\\') ? wcsrchr(self, L'\\') + 1 : self;
    PluginParams request;
    if (ToolBeginRequest(ProgramOf(file), commandLine, 7, L"probe", &request) != TOOL_START_WORK) return 0;

    wchar_t out[MAX_PATH + 8];
    _snwprintf(out, MAX_PATH + 8, L"%ls.block", self);
    out[MAX_PATH + 7] = 0;
    WriteBytes(out, &request, sizeof(request));

    if (request.sourceKind == 10 || request.operation == 4) {
        ToolList list;
        std::wstring text;
        if (ToolOpenList(request, request.operation != 4, &list) == 0) {
            ListRecord r;
            ListRecordResult result;
            while ((result = ToolNextRecord(&list, &r)) == LIST_RECORD_OK) {
                text += (wchar_t)r.kind;
                text += (const wchar_t*)r.name;
                text += L'\n';
            }
            if (result == LIST_RECORD_BAD) text += L"BAD\n";
            ToolCloseList(&list);
        } else {
            text = L"NOLIST\n";
        }
        _snwprintf(out, MAX_PATH + 8, L"%ls.list", self);
        WriteBytes(out, text.data(), text.size() * sizeof(wchar_t));
    }
    SendMessageW(PluginParamsWindow(request), 0x8002, 0, 0);
    return 0;
}
