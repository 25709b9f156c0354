// Fuzz target: any bytes as a list, read as UTF-16 and as 8-bit, with the
// first byte as the number of records asked for. Every record read must be
// inside the data and have a safe name.
#include <assert.h>
#include <stdlib.h>
#include <string.h>

#include <vector>

#include "list_records.h"

namespace {

template <typename Unit, typename Parse>
void ReadAll(const Unit* data, size_t units, unsigned count, Parse parse) {
    size_t position = 0;
    ListRecord record;
    for (unsigned i = 0; i < count; ++i) {
        size_t before = position;
        if (parse(data, units, &position, &record) != LIST_RECORD_OK) {
            assert(position == before);
            return;
        }
        assert(position > before && position <= units);
        size_t n = 0;
        while (n < 260 && record.name[n]) ++n;
        assert(n < 260 && ListNameIsSafe(record.name, n));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    unsigned count = data[0];
    ++data;
    --size;
    // Copies of exactly the input's size, so a read past the end is caught.
    std::vector<uint16_t> wide(size / 2);
    if (!wide.empty()) memcpy(wide.data(), data, wide.size() * 2);
    ReadAll(wide.data(), wide.size(), count, ListParseRecord16);
    std::vector<uint8_t> narrow(data, data + size);
    ReadAll(narrow.data(), narrow.size(), count, ListParseRecord8);
    return 0;
}
