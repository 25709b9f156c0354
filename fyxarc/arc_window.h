// The pack/unpack tool's window: two bars, the action label, two path lines,
// Cancel and Minimize, on the shared tool frame.
#pragma once

#include <windows.h>

#include "arc_job.h"
#include "tool_frame.h"

namespace fyxarc {

struct ArcTool {
    ToolFrame frame;
    ArcJob job;
    ProgressBar fileBar, totalBar;
    HDC pathSurface;
    HBITMAP pathBitmap;
    HGDIOBJ pathOld;
};

// Registers "FYXARC" and makes the window; the worker starts 50 ms later.
HWND ArcOpenWindow(HINSTANCE instance, ArcTool* tool, const PluginParams& request);
// "version", the request, the window and its loop.
int ArcMain(HINSTANCE instance, const wchar_t* commandLine);

}  // namespace fyxarc
