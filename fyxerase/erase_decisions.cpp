// The delete tool's decisions: flags, steps after answers, shell results.
#include "erase_decisions.h"

EraseMode EraseModeOf(uint32_t operation) {
    if (operation == 0) return ERASE_FOR_GOOD;
    if (operation == 1) return ERASE_TO_RECYCLE_BIN;
    return ERASE_NOT_A_DELETE;
}

void EraseDecisionsInit(EraseDecisions* d, uint32_t options) {
    *d = EraseDecisions();
    d->deleteAllHidden = (options & 1) != 0;
    d->deleteAllReadOnly = (options & 2) != 0;
    d->ignoreAllErrors = (options & 4) != 0;
}

EraseStep EraseProtectedStep(const EraseDecisions& d, uint32_t attributes, bool* hiddenKind) {
    *hiddenKind = false;
    if (attributes == ERASE_ATTRIBUTES_UNREADABLE) return ERASE_STEP_DELETE;
    if (attributes & (ERASE_ATTRIBUTE_HIDDEN | ERASE_ATTRIBUTE_SYSTEM)) {
        *hiddenKind = true;
        if (d.skipAllHidden) return ERASE_STEP_SKIP;
        return d.deleteAllHidden ? ERASE_STEP_UNPROTECT : ERASE_STEP_ASK;
    }
    if (attributes & ERASE_ATTRIBUTE_READONLY) {
        if (d.skipAllReadOnly) return ERASE_STEP_SKIP;
        return d.deleteAllReadOnly ? ERASE_STEP_UNPROTECT : ERASE_STEP_ASK;
    }
    return ERASE_STEP_DELETE;
}

EraseStep EraseAnswerProtected(EraseDecisions* d, bool hiddenKind, int answer) {
    switch (answer) {
    case ERASE_ANSWER_DELETE: return ERASE_STEP_UNPROTECT;
    case ERASE_ANSWER_DELETE_ALL:
        (hiddenKind ? d->deleteAllHidden : d->deleteAllReadOnly) = true;
        return ERASE_STEP_UNPROTECT;
    case ERASE_ANSWER_SKIP: return ERASE_STEP_SKIP;
    case ERASE_ANSWER_SKIP_ALL:
        (hiddenKind ? d->skipAllHidden : d->skipAllReadOnly) = true;
        return ERASE_STEP_SKIP;
    default: return ERASE_STEP_END_RUN;  // Cancel, or a question that could not be shown
    }
}

EraseStep EraseErrorStep(const EraseDecisions& d) { return d.ignoreAllErrors ? ERASE_STEP_SKIP : ERASE_STEP_ASK; }

EraseStep EraseAnswerError(EraseDecisions* d, int answer) {
    switch (answer) {
    case ERASE_ANSWER_SKIP: return ERASE_STEP_SKIP;
    case ERASE_ANSWER_SKIP_ALL: d->ignoreAllErrors = true; return ERASE_STEP_SKIP;
    case ERASE_ANSWER_RETRY: return ERASE_STEP_RETRY;
    default: return ERASE_STEP_END_RUN;
    }
}

EraseStep EraseDirectoryStep(const EraseDecisions& d) {
    return d.skipAllDirErrors ? ERASE_STEP_SKIP : ERASE_STEP_ASK;
}

EraseStep EraseAnswerDirectory(EraseDecisions* d, int answer) {
    switch (answer) {
    case ERASE_ANSWER_SKIP: return ERASE_STEP_SKIP;
    case ERASE_ANSWER_SKIP_ALL: d->skipAllDirErrors = true; return ERASE_STEP_SKIP;
    case ERASE_ANSWER_RETRY: return ERASE_STEP_RETRY;
    default: return ERASE_STEP_END_RUN;
    }
}

bool EraseIsDirectoryLink(uint32_t attributes) {
    return attributes != ERASE_ATTRIBUTES_UNREADABLE && (attributes & ERASE_ATTRIBUTE_DIRECTORY) &&
           (attributes & ERASE_ATTRIBUTE_REPARSE_POINT);
}

bool EraseIsDotName(const wchar_t* name) {
    return name[0] == L'.' && (name[1] == 0 || (name[1] == L'.' && name[2] == 0));
}

namespace {

// The shell's own codes from before the system's error codes (they overlap
// system codes of other meanings), with the system code of the same meaning.
struct ShellCode {
    int result;
    uint32_t systemError;  // 0: none has the meaning
};
const ShellCode kShellCodes[] = {
    {0x71, 0},    // source and target are one file
    {0x72, 0},    {0x73, 0},
    {0x74, 0},    // a root directory
    {0x76, 0},    {0x78, 5},     // access denied
    {0x79, 206},  // path too deep: name too long
    {0x7A, 0},    {0x7C, 161},   // invalid path
    {0x7D, 0},    {0x7E, 0},    {0x80, 0},
    {0x81, 206},  // name too long
    {0x82, 0},    {0x83, 0},    {0x84, 0},
    {0x85, 223},  // file too large
    {0x86, 19},   {0x87, 19},   {0x88, 19},  // read-only media: write protected
    {0xB7, 0},    {0x402, 0},
};

}  // namespace

EraseShellOutcome EraseShellResult(int result, bool aborted, bool stillThere, uint32_t* error) {
    *error = 0;
    const int cancelled = 0x75;
    if (result == 0 || result == cancelled) {
        // Success that left the file, or a question answered No, deletes nothing.
        return (aborted || stillThere || result == cancelled) ? ERASE_SHELL_KEPT : ERASE_SHELL_DELETED;
    }
    if (result >= 0x10000) {  // an error at the target
        *error = ERASE_SHELL_CODE_FLAG | (uint32_t)result;
        return ERASE_SHELL_FAILED;
    }
    for (const ShellCode& c : kShellCodes) {
        if (c.result == result) {
            *error = c.systemError ? c.systemError : ERASE_SHELL_CODE_FLAG | (uint32_t)result;
            return ERASE_SHELL_FAILED;
        }
    }
    *error = (uint32_t)result;
    return ERASE_SHELL_FAILED;
}
