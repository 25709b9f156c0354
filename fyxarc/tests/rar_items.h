// Stored RAR 5.0 archives with folders and times, built in memory.
#pragma once

#include <string>
#include <vector>

#include "rar5_builder.h"

namespace arctest {

// A stored RAR 5.0 entry; folders have no content, times are Unix seconds.
struct Item {
    std::string name;
    std::string content;
    bool folder = false;
    uint32_t mtime = 0;
};

inline std::string Build(const std::vector<Item>& items) {
    using namespace unrartest;
    std::string out("Rar!\x1A\x07\x01\x00", 8);
    out += Rar5Block(1, Vint(0), "");
    for (const Item& f : items) {
        uint32_t crc = (uint32_t)crc32(0, (const Bytef*)f.content.data(), (uInt)f.content.size());
        uint64_t flags = (f.folder ? 1 : 4) | (f.mtime ? 2 : 0);
        std::string fields = Vint(flags) + Vint(f.content.size()) + Vint(f.folder ? 0x10 : 0x20);
        if (f.mtime) fields += Le32(f.mtime);
        if (!f.folder) fields += Le32(crc);
        fields += Vint(0) + Vint(0) + Vint(f.name.size()) + f.name;
        out += Rar5Block(2, fields, f.content);
    }
    out += Rar5Block(5, Vint(0), "");
    return out;
}

}  // namespace arctest
