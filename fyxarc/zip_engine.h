// ZIP packing and unpacking through the two ZIP libraries, loaded at run
// time: "UNZIP32.DLL" from the search path, "Zip32.dll" by name.
#pragma once

#include <string>
#include <vector>

#include "arc_job.h"

namespace fyxarc {

// Unpacks job->archivePath; `selection` as for RarUnpack. Returns 1 when the
// user cancelled a folder question, else 0.
int ZipUnpack(ArcJob* job, ArcHost* host, const Selection* selection);

// One record of the pack's list: its 8-bit name as listed.
struct PackItem {
    bool folder;
    std::string name;
};

// Bytes to pack: files and whole folders under sourceDir; what cannot be
// read counts 0.
uint64_t PackTotal(const std::wstring& sourceDir, const std::vector<PackItem>& items);

// Packs the items into targetDir + itemName. Returns 0 when the library
// ran, 1 when it could not start (the reason is in the window title).
int ZipPack(ArcJob* job, ArcHost* host, const std::vector<PackItem>& items);

}  // namespace fyxarc
