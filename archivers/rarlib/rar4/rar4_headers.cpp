// Parsing of RAR 1.5-4.x block headers, names and times.
#include "rar4_headers.h"

#include <string.h>
#include <time.h>
#include <zlib.h>

#include "oem_names.h"

namespace fyxrar {
namespace rar4 {

namespace {

// Little-endian 16- and 32-bit reads; the caller must make sure the bytes exist.
uint16_t Get2(const uint8_t* p) { return (uint16_t)(p[0] | (p[1] << 8)); }
uint32_t Get4(const uint8_t* p) {
    return (uint32_t)p[0] | ((uint32_t)p[1] << 8) | ((uint32_t)p[2] << 16) | ((uint32_t)p[3] << 24);
}

// Bounds-checked reading over one header.
struct Cursor {
    const uint8_t* data;
    size_t size;
    size_t pos;
    // Cleared by the first read that would pass size; Has then refuses everything, so later reads
    // return 0 and one check of ok after a run of reads is enough.
    bool ok;
    bool Has(size_t n) const { return ok && pos + n <= size; }
    uint8_t U8() {
        if (!Has(1)) return Fail();
        return data[pos++];
    }
    uint16_t U16() {
        if (!Has(2)) return Fail();
        pos += 2;
        return Get2(data + pos - 2);
    }
    uint32_t U32() {
        if (!Has(4)) return Fail();
        pos += 4;
        return Get4(data + pos - 4);
    }
    // Returns 0 so a failed read can hand back its result directly.
    uint8_t Fail() {
        ok = false;
        return 0;
    }
};

// Encodes one code point as 1 to 4 UTF-8 bytes; 0x1F600 takes the four-byte form F0 9F 98 80.
void AppendUtf8(std::string* out, uint32_t c) {
    if (c < 0x80) {
        out->push_back((char)c);
    } else if (c < 0x800) {
        out->push_back((char)(0xC0 | (c >> 6)));
        out->push_back((char)(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out->push_back((char)(0xE0 | (c >> 12)));
        out->push_back((char)(0x80 | ((c >> 6) & 0x3F)));
        out->push_back((char)(0x80 | (c & 0x3F)));
    } else {
        out->push_back((char)(0xF0 | (c >> 18)));
        out->push_back((char)(0x80 | ((c >> 12) & 0x3F)));
        out->push_back((char)(0x80 | ((c >> 6) & 0x3F)));
        out->push_back((char)(0x80 | (c & 0x3F)));
    }
}

// Strict check: stray continuation bytes, lead bytes above F7, cut-off sequences, overlong forms,
// values past 0x10FFFF and surrogates all fail.
bool IsValidUtf8(const uint8_t* s, size_t n) {
    size_t i = 0;
    while (i < n) {
        uint8_t c = s[i];
        size_t extra;
        uint32_t min;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            extra = 1;
            min = 0x80;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
            min = 0x800;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3;
            min = 0x10000;
        } else {
            return false;
        }
        // The sequence needs extra more bytes, so its last byte, at i + extra, must still be below
        // n.
        if (i + extra >= n) return false;
        // Keeps the payload bits of the lead byte: 0x1F with one extra byte, 0x0F with two, 0x07
        // with three.
        uint32_t v = c & (0x3F >> extra);
        for (size_t k = 1; k <= extra; ++k) {
            if ((s[i + k] & 0xC0) != 0x80) return false;
            v = (v << 6) | (s[i + k] & 0x3F);
        }
        // Overlong forms fail the minimum: C0 80 decodes to 0, below 0x80.
        if (v < min || v > 0x10FFFF || (v >= 0xD800 && v < 0xE000)) return false;
        i += extra + 1;
    }
    return true;
}

void SlashesForward(std::string* name) {
    for (char& c : *name)
        if (c == '\\') c = '/';
}

// Reads one extended time group; `base` is the DOS time it refines.
bool ReadExtTime(Cursor* c, unsigned mode, uint32_t dosTime, uint64_t* out) {
    // The low two bits of mode count the extra time bytes and bit 4 adds one second; the bytes
    // fill a 24-bit value from the top, so a single byte lands in bits 16-23, while with three
    // bytes the first is the lowest.
    unsigned count = mode & 3;
    uint32_t rest = 0;
    for (unsigned j = 0; j < count; ++j) rest |= (uint32_t)c->U8() << ((j + 3 - count) * 8);
    // A short header leaves *out untouched and reports failure.
    if (!c->ok) return false;
    *out = DosTimeToFileTime(dosTime, (mode & 4) ? 1 : 0, rest);
    return true;
}

}  // namespace

// Assumes at least 7 bytes; ADD_SIZE at offset 7 is read only when the long-block flag is set and
// 11 bytes are present, otherwise it stays 0.
void ParseBlockHead(const uint8_t* bytes, size_t length, BlockHead* head) {
    head->crc = Get2(bytes);
    head->type = bytes[2];
    head->flags = Get2(bytes + 3);
    head->size = Get2(bytes + 5);
    head->addSize = (head->flags & 0x8000) && length >= 11 ? Get4(bytes + 7) : 0;
}

bool HeaderCrcMatches(const uint8_t* header, size_t size) {
    if (size < kBaseHeaderSize) return false;
    // CRC-32 over everything after the CRC field; only its low 16 bits are stored in the header.
    uint32_t crc = (uint32_t)crc32(0L, header + 2, (uInt)(size - 2));
    return (crc & 0xFFFF) == Get2(header);
}

// The first encoded byte is a high byte shared by later characters; each flag byte then gives four
// 2-bit opcodes, most significant first: 0 is a byte with high byte 0, 1 a byte with the shared
// high byte, 2 a full little-endian 16-bit unit, 3 a run copied from the 8-bit name.
std::u16string DecodeUnicodeName(const uint8_t* plain, size_t plainLength, const uint8_t* enc,
                                 size_t encLength, size_t maxChars) {
    std::u16string out;
    size_t pos = 0;
    // An empty encoded part leaves high at 0 and the loop never runs, so the result is empty.
    uint8_t high = pos < encLength ? enc[pos++] : 0;
    unsigned flags = 0, flagBits = 0;
    while (pos < encLength && out.size() < maxChars) {
        if (flagBits == 0) {
            flags = enc[pos++];
            flagBits = 8;
        }
        flagBits -= 2;
        switch ((flags >> flagBits) & 3) {
            case 0:
                // Cut-off input ends the name with what was decoded so far instead of failing.
                if (pos >= encLength) return out;
                out.push_back(enc[pos++]);
                break;
            case 1:
                if (pos >= encLength) return out;
                out.push_back((char16_t)(enc[pos++] | (high << 8)));
                break;
            case 2:
                if (pos + 1 >= encLength) return out;
                out.push_back((char16_t)(enc[pos] | (enc[pos + 1] << 8)));
                pos += 2;
                break;
            default: {
                if (pos >= encLength) return out;
                // Run byte: bit 7 announces a correction byte and the low 7 bits plus 2 give the
                // count, so 0x83 copies 5 characters with the correction added and the shared high
                // byte set.
                unsigned length = enc[pos++];
                bool corrected = (length & 0x80) != 0;
                uint8_t correction = 0;
                if (corrected) {
                    if (pos >= encLength) return out;
                    correction = enc[pos++];
                }
                // Copies the 8-bit characters at the same positions as the output, so a run never
                // goes past the plain name or maxChars.
                for (length = (length & 0x7F) + 2; length > 0 && out.size() < maxChars && out.size() < plainLength; --length) {
                    uint8_t b = plain[out.size()];
                    if (corrected)
                        out.push_back((char16_t)(((b + correction) & 0xFF) | (high << 8)));
                    else
                        out.push_back(b);
                }
                break;
            }
        }
    }
    return out;
}

std::string Utf16ToUtf8(const std::u16string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        uint32_t c = text[i];
        // A high surrogate followed by a low one joins into one code point: D83D DE00 gives
        // 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c < 0xE000) {
            c = 0xFFFD;
        }
        AppendUtf8(&out, c);
    }
    return out;
}

std::string EightBitNameToUtf8(const uint8_t* bytes, size_t length) {
    // Names already in valid UTF-8 are kept byte for byte; pure ASCII always passes this check.
    if (IsValidUtf8(bytes, length)) return std::string((const char*)bytes, length);
    return fyxarchive::OemNameToUtf8(bytes, length);
}

// DOS fields: bits 0-4 are seconds divided by 2, 5-10 minutes, 11-15 hours, 16-20 day, 21-24
// month, and 25-31 the year offset added to 80 in tm_year.
uint64_t DosTimeToFileTime(uint32_t dosTime, uint32_t extraSeconds, uint32_t hundredNs) {
    struct tm t;
    memset(&t, 0, sizeof(t));
    // Odd seconds cannot be stored: a field value of 15 means 30 seconds, and extraSeconds can add
    // the missing one.
    t.tm_sec = (int)(dosTime & 31) * 2;
    t.tm_min = (int)(dosTime >> 5) & 63;
    t.tm_hour = (int)(dosTime >> 11) & 31;
    t.tm_mday = (int)(dosTime >> 16) & 31;
    t.tm_mon = (int)((dosTime >> 21) & 15) - 1;
    t.tm_year = (int)(dosTime >> 25) + 80;
    // -1 lets mktime decide whether daylight saving applies to that local time.
    t.tm_isdst = -1;
    // A zero day, a month outside 1-12, hours over 23 or minutes over 59 give 0, the value that
    // means absent.
    if (t.tm_mday == 0 || t.tm_mon < 0 || t.tm_mon > 11 || t.tm_hour > 23 || t.tm_min > 59) return 0;
    // The stored time is local time, so the C library's time zone rules apply.
    time_t seconds = mktime(&t);
    if (seconds == (time_t)-1) return 0;
    const uint64_t kEpochDelta = 116444736000000000ULL;  // 1601 to 1970 in 100 ns
    int64_t s = (int64_t)seconds + extraSeconds;
    if (s < 0) return 0;
    // Whole seconds are scaled to 100 ns units on the FILETIME base; hundredNs is reduced modulo
    // 10,000,000, so it never adds a full second.
    return kEpochDelta + (uint64_t)s * 10000000ULL + (hundredNs % 10000000U);
}

bool ParseFileHeader(const uint8_t* header, size_t size, FileHeader* out) {
    // Fixed layout after the size field at 5, which is skipped: packed size at 7, unpacked size
    // 11, host OS 15, CRC 16, DOS time 20, version 24, method 25, name size 26, attributes 28,
    // then the high size words at 32 and 36 when kFileLarge is set.
    Cursor c = {header, size, 0, true};
    c.pos = 3;
    out->flags = c.U16();
    c.pos = 7;
    uint32_t lowPack = c.U32();
    uint32_t lowUnp = c.U32();
    out->hostOs = c.U8();
    out->crc = c.U32();
    out->dosTime = c.U32();
    out->unpackVersion = c.U8();
    out->method = c.U8();
    uint16_t nameSize = c.U16();
    out->attributes = c.U32();
    uint32_t highPack = 0, highUnp = 0;
    if (out->flags & kFileLarge) {
        highPack = c.U32();
        highUnp = c.U32();
    }
    // Every Cursor failure above is caught here in one check, together with room for the name.
    if (!c.ok || !c.Has(nameSize)) return false;
    out->packedSize = ((uint64_t)highPack << 32) | lowPack;
    out->unpackedSize = ((uint64_t)highUnp << 32) | lowUnp;
    // An all-ones 64-bit unpacked size means unknown; it needs the high word, so only large-file
    // headers can say so.
    out->unpackedSizeUnknown = (out->flags & kFileLarge) && lowUnp == 0xFFFFFFFF && highUnp == 0xFFFFFFFF;
    const uint8_t* name = header + c.pos;
    c.pos += nameSize;
    out->rawName.assign((const char*)name, nameSize);
    // Only file blocks get name decoding; sub-block names such as "CMT" keep their raw bytes.
    if (header[2] == kBlockFile) {
        // With the Unicode flag the field holds the 8-bit form, a zero byte, then the compact
        // UTF-16 form; without a zero byte the whole field is the 8-bit name.
        const uint8_t* zero = (out->flags & kFileUnicode) ? (const uint8_t*)memchr(name, 0, nameSize) : nullptr;
        if (zero) {
            size_t plain = (size_t)(zero - name);
            // nameSize - plain - 1 is the encoded length after the zero byte: a 20-byte field with
            // the zero at 8 leaves 11 bytes.
            std::u16string wide = DecodeUnicodeName(name, plain, zero + 1, nameSize - plain - 1, 0x10000);
            // An empty decode falls back to the 8-bit part before the zero byte.
            out->name = wide.empty() ? EightBitNameToUtf8(name, plain) : Utf16ToUtf8(wide);
        } else {
            out->name = EightBitNameToUtf8(name, nameSize);
        }
        SlashesForward(&out->name);
    } else {
        out->name = out->rawName;
    }
    // The 8-byte salt follows the name; the reader passes it with the password to derive the AES
    // key.
    if (out->flags & kFileSalt) {
        if (!c.Has(8)) return false;
        memcpy(out->salt, header + c.pos, 8);
        out->hasSalt = true;
        c.pos += 8;
    }
    // The DOS time is the default; the extended-time block below may replace it.
    out->modified = DosTimeToFileTime(out->dosTime, 0, 0);
    if ((out->flags & kFileExtTime) && c.Has(2)) {
        unsigned timeFlags = c.U16();
        // Four nibbles of timeFlags, from the top: modified, created, accessed, and a fourth time
        // that is read past but not kept.
        uint64_t* slots[4] = {&out->modified, &out->created, &out->accessed, nullptr};
        for (int i = 0; i < 4 && c.ok; ++i) {
            // Bit 8 of a nibble marks its time as present; the whole nibble goes to ReadExtTime.
            unsigned mode = (timeFlags >> ((3 - i) * 4)) & 15;
            if (!(mode & 8)) continue;
            // The modification time reuses the header's DOS time; each other present time brings
            // its own 4-byte DOS value.
            uint32_t dos = i == 0 ? out->dosTime : c.U32();
            uint64_t value = 0;
            if (!ReadExtTime(&c, mode, dos, &value)) break;
            if (slots[i]) *slots[i] = value;
        }
        // A damaged time field costs the precise times, not the entry.
        if (!c.ok) out->modified = DosTimeToFileTime(out->dosTime, 0, 0);
    }
    // Bits 5-7 of the flags: from version 20 on, 7 marks a directory; otherwise the value sizes
    // the window as 64 KiB shifted left by it, so 2 gives 256 KiB.
    unsigned dictBits = (out->flags & kFileDictMask) >> 5;
    if (out->unpackVersion < 20)
        out->directory = (out->attributes & 0x10) != 0 && out->hostOs != kHostUnix;
    else
        out->directory = dictBits == 7;
    // A Unix mode whose file type bits equal 0x4000 is a directory whatever the flags say.
    if (out->hostOs == kHostUnix && (out->attributes & 0xF000) == 0x4000) out->directory = true;
    // Value 7 on a non-directory, possible only before version 20, counts as 6, giving 4 MiB.
    out->dictionarySize = out->directory ? 0 : (uint64_t)0x10000 << (dictBits == 7 ? 6 : dictBits);
    return true;
}

}  // namespace rar4
}  // namespace fyxrar
