// Fyx pack and unpack tool.
#include <windows.h>

#include "arc_window.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR commandLine, int) {
    return fyxarc::ArcMain(instance, commandLine);
}
