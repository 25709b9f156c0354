// The decoder of 8-bit names, code page 437 unless a platform sets another.
#include "oem_names.h"

#include "cp437.h"

namespace fyxarchive {
namespace {

// Null until SetOemNameDecoder runs; OemNameToUtf8 then always takes the Cp437NameToUtf8 path.
OemNameDecoder g_decoder = nullptr;

// Encodes a code point of at most 0xFFFF as one to three UTF-8 bytes; for example 0xE9 gives C3
// A9.
void AppendUtf8(std::string* out, uint32_t c) {
    if (c < 0x80) {
        *out += char(c);
    } else if (c < 0x800) {
        *out += char(0xC0 | (c >> 6));
        *out += char(0x80 | (c & 0x3F));
    } else {
        *out += char(0xE0 | (c >> 12));
        *out += char(0x80 | ((c >> 6) & 0x3F));
        *out += char(0x80 | (c & 0x3F));
    }
}

}  // namespace

// Replaces any earlier decoder; passing null goes back to the plain code page 437 path.
void SetOemNameDecoder(OemNameDecoder decoder) { g_decoder = decoder; }

std::string Cp437NameToUtf8(const uint8_t* bytes, size_t length) {
    std::string out;
    // Bytes below 0x80 map to themselves; each higher byte b takes entry b - 0x80 of kCp437High,
    // so 0x81 reads entry 1.
    for (size_t i = 0; i < length; ++i) AppendUtf8(&out, bytes[i] < 0x80 ? bytes[i] : kCp437High[bytes[i] - 0x80]);
    return out;
}

std::string OemNameToUtf8(const uint8_t* bytes, size_t length) {
    // Zero length skips the decoder, and the loop below then yields an empty string.
    if (g_decoder && length) {
        std::string out = g_decoder(bytes, length);
        // An empty result means the decoder failed, so the bytes are read as code page 437
        // instead.
        if (!out.empty()) return out;
    }
    return Cp437NameToUtf8(bytes, length);
}

}  // namespace fyxarchive
