// The copy/move tool's decisions after each answer.
#include "mover_decisions.h"

// Every flag is cleared first, and only bit 0 of the options maps to a flag. Options 3 sets
// overwriteAll alone.
void MoverDecisionsInit(MoverDecisions* d, uint32_t options) {
    *d = MoverDecisions();
    d->overwriteAll = (options & 1) != 0;
}

// overwriteOnce counts until MoverAttemptDone clears it, so a single "overwrite" answer replaces
// on exactly one attempt.
bool MoverReplacing(const MoverDecisions& d) { return d.overwriteAll || d.overwriteOnce; }

uint32_t MoverCopyFlags(const MoverDecisions& d) { return MoverReplacing(d) ? 2u : 3u; }

// 11 is 10 with replace-existing added.
uint32_t MoverMoveFlags(const MoverDecisions& d) { return MoverReplacing(d) ? 11u : 10u; }

// Only the one-time flag is cleared; overwriteAll and the skip flags last for the whole run.
void MoverAttemptDone(MoverDecisions* d) { d->overwriteOnce = false; }

MoverStep MoverProtectedStep(const MoverDecisions& d, uint32_t attributes, bool* hiddenKind) {
    *hiddenKind = false;
    // Checked before any bit test, because the all-ones value would match the hidden, system and
    // read-only bits alike.
    if (attributes == MOVER_ATTRIBUTES_UNREADABLE) return STEP_GO_ON;
    // Hidden and system are tested before read-only, so a hidden read-only target follows the
    // hidden flags.
    if (attributes & (MOVER_ATTRIBUTE_HIDDEN | MOVER_ATTRIBUTE_SYSTEM)) {
        *hiddenKind = true;
        // A skip-all answer wins over an overwrite-all flag for the same kind.
        if (d.skipAllHidden) return STEP_SKIP;
        return d.overwriteAllHidden ? STEP_UNPROTECT : STEP_ASK;
    }
    if (attributes & MOVER_ATTRIBUTE_READONLY) {
        if (d.skipAllReadOnly) return STEP_SKIP;
        return d.overwriteAllReadOnly ? STEP_UNPROTECT : STEP_ASK;
    }
    return STEP_GO_ON;
}

// Any answer outside the four handled ones ends the run, including cancel (4) and 0 from a
// question that could not be shown.
MoverStep MoverAnswerProtected(MoverDecisions* d, bool hiddenKind, int answer) {
    switch (answer) {
    case ANSWER_OVERWRITE:
        return STEP_UNPROTECT;
    case ANSWER_OVERWRITE_ALL:
        (hiddenKind ? d->overwriteAllHidden : d->overwriteAllReadOnly) = true;
        return STEP_UNPROTECT;
    case ANSWER_SKIP:
        return STEP_SKIP;
    case ANSWER_SKIP_ALL:
        (hiddenKind ? d->skipAllHidden : d->skipAllReadOnly) = true;
        return STEP_SKIP;
    default:
        return STEP_END_RUN;
    }
}

// Skip-all is checked first. RETRY is enough for overwrite-all, because overwriteAll already makes
// the next attempt replace.
MoverStep MoverExistingStep(const MoverDecisions& d) {
    if (d.skipAllExisting) return STEP_SKIP;
    return d.overwriteAll ? STEP_RETRY : STEP_ASK;
}

MoverStep MoverAnswerOverwrite(MoverDecisions* d, int answer) {
    switch (answer) {
    // Only the one-time flag is set, so the next existing target asks again.
    case ANSWER_OVERWRITE:
        d->overwriteOnce = true;
        return STEP_RETRY;
    case ANSWER_OVERWRITE_ALL:
        d->overwriteAll = true;
        return STEP_RETRY;
    case ANSWER_SKIP:
        return STEP_SKIP;
    case ANSWER_SKIP_ALL:
        d->skipAllExisting = true;
        return STEP_SKIP;
    default:
        return STEP_END_RUN;
    }
}

MoverStep MoverErrorStep(const MoverDecisions& d) { return d.skipAllErrors ? STEP_SKIP : STEP_ASK; }

MoverStep MoverAnswerError(MoverDecisions* d, int answer) {
    switch (answer) {
    case ANSWER_RETRY:
        return STEP_RETRY;
    case ANSWER_SKIP:
        return STEP_SKIP;
    case ANSWER_SKIP_ALL:
        d->skipAllErrors = true;
        return STEP_SKIP;
    default:
        return STEP_END_RUN;
    }
}

// GO_ON rather than SKIP, because a directory left in place has no file to take out of the totals.
// The caller leaves its retry loop on GO_ON.
MoverStep MoverDirectoryStep(const MoverDecisions& d) { return d.skipAllDirErrors ? STEP_GO_ON : STEP_ASK; }

MoverStep MoverAnswerDirectory(MoverDecisions* d, int answer) {
    switch (answer) {
    case ANSWER_RETRY:
        return STEP_RETRY;
    case ANSWER_SKIP:
        return STEP_GO_ON;
    case ANSWER_SKIP_ALL:
        d->skipAllDirErrors = true;
        return STEP_GO_ON;
    default:
        return STEP_END_RUN;
    }
}

// An all-ones free space means it could not be read, so the run goes on without asking.
bool MoverFreeSpaceEnough(uint64_t needed, uint64_t freeBytes) {
    if (freeBytes == ~0ull) return true;
    // Strict and signed: needing 100 bytes with exactly 100 free is not enough.
    return (int64_t)needed < (int64_t)freeBytes;
}
