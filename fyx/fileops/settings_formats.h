// The text of "fav.ini" (favourites and both panels' histories) and of
// "font.ini" (the panel font): one byte a character, lines ended by CR LF,
// what a byte cannot carry as the "<U+XXXX>" escape of the settings file.
// Plain data in and out, no file access.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <string>
#include <vector>

// Favourites: names and paths in pairs, in the user's order.
const int FAVORITES_MAX = 200;
// Characters a name, path or history entry keeps; longer lines are skipped.
const int SETTINGS_LINE_CHARS = 259;

struct FavoritesLists {
    std::vector<std::wstring> names;
    std::vector<std::wstring> paths;
    std::vector<std::wstring> history[2];  // left, right, in visiting order
};

// The whole file: each favourite's "2" and "3" line, then each history of two
// or more entries as "0" (left) or "1" (right) lines.
std::string FavoritesFileText(const FavoritesLists& lists);
// Reads the lines into empty lists: "3" pairs with the last "2" before it,
// unknown kinds and over-long lines are skipped, at most FAVORITES_MAX pairs.
void FavoritesFromFileText(const unsigned char* data, size_t size, FavoritesLists* out);

// The fields of the system's font description that the file keeps.
struct FontRecord {
    int32_t height, width, escapement, orientation, weight;
    uint8_t italic, underline, strikeOut, charSet, outPrecision, clipPrecision, quality, pitchAndFamily;
    wchar_t faceName[32];
};

const int FONT_FACE_CHARS = 31;

FontRecord DefaultPanelFontRecord();
// Fourteen lines: character set, clip precision, escapement, face name,
// height, italic, orientation, output precision, pitch and family, quality,
// strike-out, underline, weight, width.
std::string FontFileText(const FontRecord& font);
// 0 read whole; 1 when any of the fourteen lines is missing or not a value
// (out then holds the defaults whole).
int FontFromFileText(const unsigned char* data, size_t size, FontRecord* out);
