// Writing and reading the favourites file and the font file as text.
#include "settings_formats.h"

#include <string.h>
#include <wchar.h>

#include "text_codec.h"

namespace {

// Turns favourites and font records into the bytes of their files and parses those bytes back.
// Writing goes through AppendLine: an optional kind byte, the text encoded by EncodeFileText, then
// CR LF; numbers are first turned into decimal text. Reading goes through LineReader, which splits
// lines; DecodeLine turns each into wide text with a length limit, and ParseNumber reads 32-bit
// values. FavoritesFromFileText acts on each line's first byte. FontFromFileText expects exactly
// the fourteen-line order that FontFileText writes, so changing one order means changing the
// other.
void AppendLine(std::string* out, char kind, const std::wstring& text) {
    if (kind) out->push_back(kind);
    std::string bytes(SETTINGS_LINE_CHARS * TEXT_ESCAPE_LENGTH, '\0');
    bytes.resize(EncodeFileText(text.c_str(), SETTINGS_LINE_CHARS, &bytes[0]));
    *out += bytes;
    *out += "\r\n";
}

// No kind byte is written; a height of -11, for example, becomes the line "-11" followed by CR LF.
void AppendNumber(std::string* out, long value) {
    AppendLine(out, 0, std::to_wstring(value));
}

// One line of the file at a time, without its CR LF (a lone LF ends a line too).
struct LineReader {
    // p is the next unread byte and end is one past the data; Next moves p forward only.
    const unsigned char* p;
    const unsigned char* end;

    // Returns false once p reaches end. Example: "ab\r\n\ncd" gives "ab", then an empty line, then
    // "cd". A last line without LF is still returned, and a final CR LF adds no empty line.
    bool Next(const unsigned char** start, const unsigned char** stop) {
        if (p >= end) return false;
        *start = p;
        const unsigned char* lf = (const unsigned char*)memchr(p, '\n', end - p);
        const unsigned char* lineEnd = lf ? lf : end;
        p = lf ? lf + 1 : end;
        if (lineEnd > *start && lineEnd[-1] == '\r') --lineEnd;
        *stop = lineEnd;
        return true;
    }
};

// Decodes at most `limit` characters; false when the text is longer.
bool DecodeLine(const unsigned char* p, const unsigned char* end, size_t limit, std::wstring* out) {
    // The limit is checked before each character, so exactly limit characters succeed and one more
    // fails. p moves forward by the byte count DecodeFileUnit reports for one character.
    out->clear();
    while (p < end) {
        if (out->size() == limit) return false;
        wchar_t unit;
        p += DecodeFileUnit(p, end, &unit);
        out->push_back(unit);
    }
    return true;
}

// Only a space and a tab count as blanks; CR was already removed by LineReader.
bool IsBlank(wchar_t c) { return c == L' ' || c == L'\t'; }

// A decimal integer with optional blanks around it and an optional sign.
bool ParseNumber(const std::wstring& text, long* value) {
    // Example: " -42 " skips the blank, sets negative, reads 42, skips the trailing blank and ends
    // at n, giving -42. "", "-" and "4 2" fail: the first two have no digits, and the last stops
    // before n. The in-loop bound of 2^31 lets "-2147483648" through and keeps the long long from
    // growing without limit. The final check rejects "2147483648".
    size_t i = 0, n = text.size();
    while (i < n && IsBlank(text[i])) ++i;
    bool negative = false;
    if (i < n && (text[i] == L'-' || text[i] == L'+')) negative = text[i++] == L'-';
    size_t digits = 0;
    long long v = 0;
    for (; i < n && text[i] >= L'0' && text[i] <= L'9'; ++i, ++digits) {
        v = v * 10 + (text[i] - L'0');
        if (v > 0x7FFFFFFFLL + 1) return false;
    }
    while (i < n && IsBlank(text[i])) ++i;
    if (!digits || i != n) return false;
    if (negative) v = -v;
    if (v > 0x7FFFFFFFLL || v < -0x7FFFFFFFLL - 1) return false;
    *value = (long)v;
    return true;
}

}  // namespace

std::string FavoritesFileText(const FavoritesLists& lists) {
    std::string out;
    // Only complete pairs are written; any extra names or paths are dropped.
    size_t pairs = lists.names.size() < lists.paths.size() ? lists.names.size() : lists.paths.size();
    for (size_t i = 0; i < pairs; ++i) {
        AppendLine(&out, '2', lists.names[i]);
        AppendLine(&out, '3', lists.paths[i]);
    }
    // A history of one entry is only the directory the panel starts in anyway.
    for (int side = 0; side < 2; ++side) {
        if (lists.history[side].size() < 2) continue;
        // Each entry is one line, '0' for the left side and '1' for the right, in the order
        // stored.
        for (const std::wstring& entry : lists.history[side]) AppendLine(&out, side ? '1' : '0', entry);
    }
    return out;
}

void FavoritesFromFileText(const unsigned char* data, size_t size, FavoritesLists* out) {
    *out = FavoritesLists();
    LineReader lines = {data, data + size};
    const unsigned char *start, *stop;
    std::wstring text, pendingName;
    bool namePending = false;
    while (lines.Next(&start, &stop)) {
        // Empty lines are skipped. The kind is the raw first byte, and the text is decoded from
        // the byte after it.
        if (start == stop) continue;
        char kind = (char)*start;
        if (kind < '0' || kind > '3') continue;
        // A line longer than SETTINGS_LINE_CHARS is skipped before the switch, so it changes
        // neither the lists nor the pending name.
        if (!DecodeLine(start + 1, stop, SETTINGS_LINE_CHARS, &text)) continue;
        switch (kind) {
        case '0':
        case '1': out->history[kind - '0'].push_back(text); break;
        case '2':
            // A second '2' before any '3' replaces the first, so the lines "2a", "2b", "3p" give
            // the single pair (b, p).
            pendingName = text;
            namePending = true;
            break;
        case '3':
            // A '3' with no pending name is dropped. Past FAVORITES_MAX pairs, further pairs are
            // dropped, but each '3' still clears the pending name.
            if (namePending && (int)out->names.size() < FAVORITES_MAX) {
                out->names.push_back(pendingName);
                out->paths.push_back(text);
            }
            namePending = false;
            break;
        }
    }
}

// Fields not set here stay zero from the brace initialiser; a file that fails to parse falls back
// to this whole record.
FontRecord DefaultPanelFontRecord() {
    FontRecord f = {};
    f.height = -11;
    f.weight = 400;
    f.charSet = 238;
    f.outPrecision = 3;
    f.clipPrecision = 2;
    f.quality = 1;
    f.pitchAndFamily = 34;
    wcscpy(f.faceName, L"Microsoft Sans Serif");
    return f;
}

// The face name is the fourth line. FontFromFileText reads that line as text and the other
// thirteen as numbers, in this order.
std::string FontFileText(const FontRecord& f) {
    std::string out;
    AppendNumber(&out, f.charSet);
    AppendNumber(&out, f.clipPrecision);
    AppendNumber(&out, f.escapement);
    AppendLine(&out, 0, f.faceName);
    AppendNumber(&out, f.height);
    AppendNumber(&out, f.italic);
    AppendNumber(&out, f.orientation);
    AppendNumber(&out, f.outPrecision);
    AppendNumber(&out, f.pitchAndFamily);
    AppendNumber(&out, f.quality);
    AppendNumber(&out, f.strikeOut);
    AppendNumber(&out, f.underline);
    AppendNumber(&out, f.weight);
    AppendNumber(&out, f.width);
    return out;
}

int FontFromFileText(const unsigned char* data, size_t size, FontRecord* out) {
    FontRecord f = {};
    // Only numeric lines fill values, so from the fifth line on the index trails the line number
    // by one; for example, height, line index 4, lands in values[3].
    long values[13];
    int numbers = 0;
    LineReader lines = {data, data + size};
    const unsigned char *start, *stop;
    std::wstring text;
    // Exactly fourteen lines are read, and anything after them is ignored.
    for (int line = 0; line < 14; ++line) {
        bool ok = lines.Next(&start, &stop) && DecodeLine(start, stop, 4 * SETTINGS_LINE_CHARS, &text);
        if (ok && line == 3) {
            size_t skip = 0;
            while (skip < text.size() && IsBlank(text[skip])) ++skip;
            // Leading blanks are skipped, trailing ones are kept, and the face is cut to 31
            // characters; a line of blanks alone fails.
            std::wstring face = text.substr(skip, FONT_FACE_CHARS);
            ok = !face.empty();
            wcscpy(f.faceName, face.c_str());
        } else if (ok) {
            ok = ParseNumber(text, &values[numbers++]);
        }
        // Any missing or bad line gives the whole default record, never a partly read one.
        if (!ok) {
            *out = DefaultPanelFontRecord();
            return 1;
        }
    }
    // Byte fields keep the low byte, as the system's record would.
    f.charSet = (uint8_t)values[0];
    // For example, -1 is stored as 255 and 300 is stored as 44.
    f.clipPrecision = (uint8_t)values[1];
    f.escapement = values[2];
    f.height = values[3];
    f.italic = (uint8_t)values[4];
    f.orientation = values[5];
    f.outPrecision = (uint8_t)values[6];
    f.pitchAndFamily = (uint8_t)values[7];
    f.quality = (uint8_t)values[8];
    f.strikeOut = (uint8_t)values[9];
    f.underline = (uint8_t)values[10];
    f.weight = values[11];
    f.width = values[12];
    *out = f;
    return 0;
}
