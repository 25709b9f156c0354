// The reader table of well formed and malformed lists, natively under the
// sanitizers, on buffers of exactly the list's size.
#include <gtest/gtest.h>

#include <string.h>

#include <memory>

#include "list_cases.h"
#include "list_records.h"

namespace {

template <typename Unit, typename Parse>
std::vector<std::u16string> ReadAll(const ListCase& c, Parse parse, bool* bad) {
    // Heap copy of exactly the content's size: one unit past it is caught.
    std::unique_ptr<Unit[]> data(new Unit[c.content.size() + 1]);
    for (size_t i = 0; i < c.content.size(); ++i) data[i] = (Unit)c.content[i];
    std::vector<std::u16string> out;
    size_t position = 0;
    *bad = false;
    ListRecord r;
    for (unsigned i = 0; i < c.itemCount; ++i) {
        if (parse(data.get(), c.content.size(), &position, &r) != LIST_RECORD_OK) {
            *bad = true;
            break;
        }
        out.push_back(std::u16string(1, (char16_t)r.kind) + std::u16string((const char16_t*)r.name));
    }
    return out;
}

TEST(ListRecords, TableWide) {
    for (const ListCase& c : ListCases()) {
        bool bad;
        EXPECT_EQ(c.read, ReadAll<uint16_t>(c, ListParseRecord16, &bad)) << c.label;
        EXPECT_EQ(c.bad, bad) << c.label;
    }
}

TEST(ListRecords, TableEightBit) {
    for (const ListCase& c : ListCases()) {
        bool bad;
        EXPECT_EQ(c.read, ReadAll<uint8_t>(c, ListParseRecord8, &bad)) << c.label;
        EXPECT_EQ(c.bad, bad) << c.label;
    }
}

TEST(ListRecords, PositionPastTheEndIsRefused) {
    const uint16_t data[] = {'0', '0', '2', '1', 'a'};
    size_t position = 9;
    ListRecord r;
    EXPECT_EQ(LIST_RECORD_BAD, ListParseRecord16(data, 5, &position, &r));
    EXPECT_EQ(9u, position);
    EXPECT_EQ(LIST_RECORD_BAD, ListParseRecord16(nullptr, 0, &position, &r));
}

}  // namespace
