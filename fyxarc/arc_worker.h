// The worker of fyxarc: which job the request asks for, and running it.
#pragma once

#include "arc_job.h"

namespace fyxarc {

enum ArcWork {
    kWorkNone = 0,
    kWorkOneArchive = 1,       // operation 2, or 6: one archive, whole or one entry
    kWorkEntries = 2,          // operation 3 with the entries of a panel's archive
    kWorkListedArchives = 3,   // operation 3: each listed archive
    kWorkPack = 4,             // operation 4
};

ArcWork ChooseWork(const PluginParams& request);

// Unpacked bytes of a listed archive of the listing library's type, 0 when
// it cannot be read.
uint64_t ListedArchiveSize(const wchar_t* path, int type);

// Runs the request's job on the worker thread.
void RunWork(ArcJob* job, ArcHost* host);

}  // namespace fyxarc
