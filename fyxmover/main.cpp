// Fyx copy and move tool: answers "version", takes its own request and reports its end.
#include <windows.h>

#include "tool_request.h"

namespace {
const UINT WM_TOOL_FINISHED = 0x8002;
}

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR commandLine, int) {
    PluginParams request;
    if (ToolBeginRequest(TOOL_MOVER, commandLine, 2, L"1.40", &request) != TOOL_START_WORK) return 0;
    SendMessageW(PluginParamsWindow(request), WM_TOOL_FINISHED, 0, 0);
    return 0;
}
