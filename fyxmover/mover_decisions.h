// What the copy/move tool decides after each answer: the sticky "all" flags,
// the flags of the system calls, and the next step. Portable (no Win32).
#pragma once

#include <stdint.h>

// Answer codes shared with the dialog library.
enum MoverAnswer {
    ANSWER_SKIP = 1,
    ANSWER_SKIP_ALL = 2,
    ANSWER_RETRY = 3,
    ANSWER_CANCEL = 4,
    ANSWER_OVERWRITE = 6,
    ANSWER_OVERWRITE_ALL = 7,
};

// Answers of the free-space question.
enum MoverFreeSpaceAnswer {
    FREE_TRY_AGAIN = 1,
    FREE_CONTINUE = 2,
    FREE_CANCEL = 3,
};

struct MoverDecisions {
    bool overwriteAll;          // replace existing targets without asking
    bool overwriteOnce;         // the next attempt replaces
    bool skipAllExisting;       // skip existing targets without asking
    bool skipAllErrors;         // skip failed files without asking
    bool overwriteAllHidden, skipAllHidden;      // targets with the hidden or system attribute
    bool overwriteAllReadOnly, skipAllReadOnly;  // read-only targets
    bool skipAllDirErrors;      // leave directories that cannot be removed
};

enum MoverStep {
    STEP_GO_ON = 0,        // nothing decided here: go on with the next check
    STEP_RETRY = 1,        // attempt the file again
    STEP_SKIP = 2,         // leave the file, taking it out of the totals
    STEP_END_RUN = 3,      // the run ends
    STEP_UNPROTECT = 4,    // clear the target's attributes, then attempt again
    STEP_ASK = 5,          // the question decides
};

const uint32_t MOVER_ATTRIBUTE_READONLY = 0x1;
const uint32_t MOVER_ATTRIBUTE_HIDDEN = 0x2;
const uint32_t MOVER_ATTRIBUTE_SYSTEM = 0x4;
const uint32_t MOVER_ATTRIBUTES_UNREADABLE = 0xFFFFFFFFu;

// Options bit 0 sets overwriteAll; everything else starts clear.
void MoverDecisionsInit(MoverDecisions* d, uint32_t options);
// The replacing flags are in force for the next attempt.
bool MoverReplacing(const MoverDecisions& d);
// Flags of the copy call (3 fail if exists + restartable, 2 restartable) and
// of the move call (10 copy allowed + write through, 11 also replace).
uint32_t MoverCopyFlags(const MoverDecisions& d);
uint32_t MoverMoveFlags(const MoverDecisions& d);
// After an attempt, successful or not.
void MoverAttemptDone(MoverDecisions* d);

// A failed replacing attempt on a target with these attributes: GO_ON (not
// protected), SKIP, UNPROTECT or ASK; *hiddenKind tells which question.
MoverStep MoverProtectedStep(const MoverDecisions& d, uint32_t attributes, bool* hiddenKind);
// The protected-target question's answer: UNPROTECT, SKIP or END_RUN.
MoverStep MoverAnswerProtected(MoverDecisions* d, bool hiddenKind, int answer);
// An existing target before asking: SKIP (skip all), RETRY (overwrite all) or ASK.
MoverStep MoverExistingStep(const MoverDecisions& d);
// The overwrite question's answer: RETRY (replacing), SKIP or END_RUN (cancel or closed).
MoverStep MoverAnswerOverwrite(MoverDecisions* d, int answer);
// Any other failure before asking: SKIP (skip all errors) or ASK.
MoverStep MoverErrorStep(const MoverDecisions& d);
// The error question's answer: RETRY, SKIP or END_RUN. Every skip leaves the totals.
MoverStep MoverAnswerError(MoverDecisions* d, int answer);
// A source directory that cannot be removed: GO_ON (leave it, skip all), ASK;
// after the answer: RETRY, GO_ON (leave it) or END_RUN.
MoverStep MoverDirectoryStep(const MoverDecisions& d);
MoverStep MoverAnswerDirectory(MoverDecisions* d, int answer);

// Free space: enough when needed < free (signed); an unreadable free space
// (all ones) asks nothing.
bool MoverFreeSpaceEnough(uint64_t needed, uint64_t freeBytes);
