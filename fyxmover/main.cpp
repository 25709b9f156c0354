// Fyx copy and move tool.
#include <windows.h>

#include "mover_window.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR commandLine, int) { return MoverMain(instance, commandLine); }
