// The main program's file commands that run in its own process, its small
// dialogs, and its side files "fav.ini" and "font.ini".
#pragma once

#include <windows.h>

// Hidden list boxes of the main window holding the favourites: names and
// paths in pairs, unsorted, and their copies while the favourites dialog runs.
enum {
    ID_FAVORITE_NAMES = 6101,
    ID_FAVORITE_PATHS = 6102,
    ID_FAVORITE_BACKUP_NAMES = 6103,
    ID_FAVORITE_BACKUP_PATHS = 6104,
};

// --- settings_files.cpp ---
int FavoritesCount();
// Name and path of favourite i (260 characters each); 0 done, 1 no such entry.
int FavoriteAt(int index, wchar_t name[260], wchar_t path[260]);
// Appends a pair; 0 done, 1 the list is full or the texts are empty.
int FavoriteAppend(const wchar_t* name, const wchar_t* path);
// Start-up, after the child windows and the panels exist: the favourites
// and both panels' histories from "fav.ini" of the program folder.
void LoadFavoritesFile();
// 0 written whole, 1 not written (the old file stays).
int SaveFavoritesFile();
// The panel font from "font.ini", or the defaults whole; 0 read, 1 defaults.
int LoadPanelFontFile(LOGFONTW* font);
int SavePanelFontFile(const LOGFONTW* font);

// --- command_line.cpp ---
// The command line edit gets its procedure.
void CommandLineAttach(HWND edit);
// interpreter (NULL or "": "CMD.EXE") + " /c " + line; 1 for an empty or
// blank line or when it does not fit.
int BuildCommandLine(const wchar_t* interpreter, const wchar_t* line, wchar_t* out, size_t chars);

// --- dialogs_favorites.cpp: the favourites menu's two commands ---
// At most this many favourites (the menu's ids 2200 to 2399).
const int FAVORITES_LIMIT = 200;
void FavoritesAddCurrentDirectory(HWND window);
void FavoritesConfigure(HWND window);
