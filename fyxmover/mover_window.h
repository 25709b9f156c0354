// The copy/move tool's window: three bars, two path lines, the time line,
// Cancel and Minimize, and the questions the worker asks through it.
#pragma once

#include <windows.h>

#include "mover_engine.h"
#include "tool_frame.h"

// Lines of the window, index into ToolFrame::lines.
enum { MOVER_LINE_SOURCE = 0, MOVER_LINE_TARGET = 1, MOVER_LINE_TIME = 2 };

struct MoverTool {
    ToolFrame frame;
    MoverRun run;
    ProgressBar fileBar, totalBar, countBar;
    HDC pathSurface, timeSurface;
    HBITMAP pathBitmap, timeBitmap;
    HGDIOBJ pathOld, timeOld;
    int surfaceWidth;
    bool titleSet;  // the worker has set a title
};

// Registers the class (its name from string 109) and makes the window for the
// request; NULL when it cannot. The worker starts 50 ms after.
HWND MoverOpenWindow(HINSTANCE instance, MoverTool* tool, const PluginParams& request);
// The language line the window and its questions use.
const wchar_t* MoverLine(unsigned id);
// Whole request: "version", the window, the loop. The program's entry calls it.
int MoverMain(HINSTANCE instance, const wchar_t* commandLine);
