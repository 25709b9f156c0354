// The window's side of shell-namespace panels.
#include "browse.h"

void BrowseShellEnter(HWND, int, int, const wchar_t*) {}
void BrowseShellUp(HWND, int) {}
void BrowseShellRoot(HWND, int) {}
void RequestShellRoot(HWND, int, wchar_t) {}
