// Fyx delete tool.
#include <windows.h>

#include "erase_window.h"

// The instance and command line go straight to EraseMain, whose result is the exit code.
int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR commandLine, int) { return EraseMain(instance, commandLine); }
