// Parsing of the shared list's records, every step checked against the
// section's size: the list comes from another process and is not trusted.
#include "list_records.h"

#include <string.h>

namespace {

bool IsNameUnitAllowed(uint16_t c) {
    // Separators and the drive colon would reach outside the source
    // directory; wildcards would widen a shell delete to other files.
    return c != 0 && c != '\\' && c != '/' && c != ':' && c != '*' && c != '?';
}

template <typename Unit>
ListRecordResult ParseRecord(const Unit* data, size_t units, size_t* position, ListRecord* record) {
    if (!data || !position || !record) return LIST_RECORD_BAD;
    size_t p = *position;
    if (p > units || units - p < 3) return LIST_RECORD_BAD;
    unsigned length = 0;
    for (size_t i = 0; i < 3; ++i) {
        unsigned c = data[p + i];
        if (c < '0' || c > '9') return LIST_RECORD_BAD;
        length = length * 10 + (c - '0');
    }
    if (length == 0 || units - p - 3 < length) return LIST_RECORD_BAD;
    size_t nameLength = length - 1;
    if (nameLength > 259) return LIST_RECORD_BAD;
    const Unit* source = data + p + 3;
    record->kind = source[0];
    for (size_t i = 0; i < nameLength; ++i) record->name[i] = source[1 + i];
    memset(record->name + nameLength, 0, (260 - nameLength) * sizeof(uint16_t));
    if (!ListNameIsSafe(record->name, nameLength)) return LIST_RECORD_BAD;
    *position = p + 3 + length;
    return LIST_RECORD_OK;
}

}  // namespace

bool ListNameIsSafe(const uint16_t* name, size_t length) {
    if (!name || length == 0 || length > 259) return false;
    // Windows drops trailing dots and blanks from a path component, so a name
    // of only those ("", ".", "..", "...", " ") would name the directory
    // itself or its parent.
    bool onlyDotsAndBlanks = true;
    for (size_t i = 0; i < length; ++i) {
        if (!IsNameUnitAllowed(name[i])) return false;
        if (name[i] != '.' && name[i] != ' ') onlyDotsAndBlanks = false;
    }
    return !onlyDotsAndBlanks;
}

ListRecordResult ListParseRecord16(const uint16_t* data, size_t units, size_t* position, ListRecord* record) {
    return ParseRecord(data, units, position, record);
}

ListRecordResult ListParseRecord8(const uint8_t* data, size_t units, size_t* position, ListRecord* record) {
    return ParseRecord(data, units, position, record);
}
