// Archive and shell-namespace panels as the window drives them: the
// requests of the input handlers, by panel mode.
#pragma once

#include "input.h"

// browse_archive.cpp
void BrowseArchiveFolder(HWND window, int side, const wchar_t* name);
void BrowseArchiveUp(HWND window, int side);
void BrowseArchiveRoot(HWND window, int side);
// Shift+Space on a folder of an archive panel.
uint64_t BrowseArchiveFolderSize(Panel* panel, const PanelEntry* entry);

// browse_shell.cpp
void BrowseShellEnter(HWND window, int side, int action, const wchar_t* path);
void BrowseShellUp(HWND window, int side);
void BrowseShellRoot(HWND window, int side);
// Start-up: the four shell roots; a stored start path naming one of them
// opens the panel there (1), else 0.
void BrowseCreateRoots();
int BrowseStartPanel(int side);
// What a panel stores so it reopens where it is.
void BrowseStoredPath(int side, wchar_t out[PANEL_PATH_CHARS]);
// Shutdown, before COM ends: id lists, bound folders and the roots.
void BrowseRelease();
