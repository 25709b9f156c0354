// Records of the shared list: "%3.3u" length, kind character, name. Portable
// (no Win32) so the parser builds natively for sanitizers and fuzzing.
#pragma once

#include <stddef.h>
#include <stdint.h>

enum ListRecordResult {
    LIST_RECORD_OK = 0,
    LIST_RECORD_END = 1,  // every record asked for was read
    LIST_RECORD_BAD = 2,  // malformed: the length is not three digits, is 0 or runs past
                          // the section, or the name is unsafe; reading stops
};

struct ListRecord {
    uint16_t kind;       // '0' directory, '1' file, anything else as stored
    uint16_t name[260];  // zero-terminated, at most 259 units
};

// A name a tool may join to its source directory: not empty, not "." or "..",
// at most 259 units, no '\', '/' or ':'.
bool ListNameIsSafe(const uint16_t* name, size_t length);

// Parses the record at *position of a list of `units` code units; on OK
// advances *position past it. The 8-bit form widens each byte as it is (the
// caller converts from the ANSI code page).
ListRecordResult ListParseRecord16(const uint16_t* data, size_t units, size_t* position, ListRecord* record);
ListRecordResult ListParseRecord8(const uint8_t* data, size_t units, size_t* position, ListRecord* record);
