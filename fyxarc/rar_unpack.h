// RAR unpacking through unrar.dll: a listing pass for the total size and the
// unpack of one archive, whole or the entries a panel selected.
#pragma once

#include "arc_job.h"

namespace fyxarc {

// Unpacked bytes of all entries; 0 when the archive cannot be opened.
uint64_t RarArchiveSize(const wchar_t* path);

// Unpacks job->archivePath. `selection` is null for the whole archive, else
// the entries to take (operation 6). Returns 1 when the archive could not be
// opened, a question was cancelled or an entry failed, else 0.
int RarUnpack(ArcJob* job, ArcHost* host, const Selection* selection);

}  // namespace fyxarc
