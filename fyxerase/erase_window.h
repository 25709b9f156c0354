// The delete tool's window: the path line, one bar, Cancel and Minimize, and
// the questions the worker asks through it.
#pragma once

#include <windows.h>

#include "erase_engine.h"
#include "tool_frame.h"

enum { ERASE_LINE_PATH = 0 };

struct EraseTool {
    ToolFrame frame;
    EraseRun run;
    ProgressBar bar;
    HDC pathSurface;
    HBITMAP pathBitmap;
    HGDIOBJ pathOld;
    int labelWidth;  // line 222, measured once
};

// Registers the class (its name from string 109) and makes the window for the
// request; NULL when it cannot. The worker starts 50 ms after.
HWND EraseOpenWindow(HINSTANCE instance, EraseTool* tool, const PluginParams& request);
// Whole request: "version", the window, the loop. The program's entry calls it.
int EraseMain(HINSTANCE instance, const wchar_t* commandLine);
