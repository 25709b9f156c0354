// What the delete tool decides: the sticky "all" flags, the step after each
// answer, which operations are deletes, and what a shell delete's result
// means. Portable (no Win32), so the tables are tested on their own.
#pragma once

#include <stdint.h>

// Answers of the delete tool's questions (the directory question is the
// dialog library's: 1 skip, 2 skip all, 3 retry, 4 cancel).
enum EraseAnswer {
    ERASE_ANSWER_SKIP = 1,
    ERASE_ANSWER_SKIP_ALL = 2,
    ERASE_ANSWER_RETRY = 3,
    ERASE_ANSWER_CANCEL = 4,
    ERASE_ANSWER_DELETE = 6,
    ERASE_ANSWER_DELETE_ALL = 7,
};

struct EraseDecisions {
    bool deleteAllHidden;    // options bit 0, or Delete All for a hidden or system file
    bool deleteAllReadOnly;  // options bit 1, or Delete All for a read-only file
    bool ignoreAllErrors;    // options bit 2, or Skip All in the error question
    bool skipAllHidden, skipAllReadOnly;
    bool skipAllDirErrors;
};

enum EraseStep {
    ERASE_STEP_DELETE = 0,     // go on and delete
    ERASE_STEP_UNPROTECT = 1,  // clear the attributes, then delete
    ERASE_STEP_SKIP = 2,       // leave it (still counted on the bar)
    ERASE_STEP_RETRY = 3,      // try the same again
    ERASE_STEP_END_RUN = 4,    // nothing more is deleted
    ERASE_STEP_ASK = 5,        // the question decides
};

enum EraseMode {
    ERASE_FOR_GOOD = 0,
    ERASE_TO_RECYCLE_BIN = 1,
    ERASE_NOT_A_DELETE = 2,  // any other operation: the tool deletes nothing
};

const uint32_t ERASE_ATTRIBUTE_READONLY = 0x1;
const uint32_t ERASE_ATTRIBUTE_HIDDEN = 0x2;
const uint32_t ERASE_ATTRIBUTE_SYSTEM = 0x4;
const uint32_t ERASE_ATTRIBUTE_DIRECTORY = 0x10;
const uint32_t ERASE_ATTRIBUTE_REPARSE_POINT = 0x400;
const uint32_t ERASE_ATTRIBUTES_UNREADABLE = 0xFFFFFFFFu;

// Only 0 (for good) and 1 (recycle bin) are deletes.
EraseMode EraseModeOf(uint32_t operation);

// Flags from the request's options; everything else clear.
void EraseDecisionsInit(EraseDecisions* d, uint32_t options);

// Before a file is deleted: DELETE (not protected, or unreadable attributes),
// SKIP, UNPROTECT or ASK; *hiddenKind tells which question (hidden or system
// before read-only).
EraseStep EraseProtectedStep(const EraseDecisions& d, uint32_t attributes, bool* hiddenKind);
// The protected-file question's answer: UNPROTECT, SKIP or END_RUN.
EraseStep EraseAnswerProtected(EraseDecisions* d, bool hiddenKind, int answer);
// A failed delete before asking: SKIP (ignore all errors) or ASK.
EraseStep EraseErrorStep(const EraseDecisions& d);
// The error question's answer: SKIP, RETRY or END_RUN.
EraseStep EraseAnswerError(EraseDecisions* d, int answer);
// A directory that cannot be removed (after the retry with cleared
// attributes): SKIP (skip all) or ASK; after the answer SKIP, RETRY or END_RUN.
EraseStep EraseDirectoryStep(const EraseDecisions& d);
EraseStep EraseAnswerDirectory(EraseDecisions* d, int answer);

// A directory entry found in a tree that the tree walk leaves out: a
// directory link, removed as a link and never entered.
bool EraseIsDirectoryLink(uint32_t attributes);
// "." and "..", by name.
bool EraseIsDotName(const wchar_t* name);

// The shell's delete of one path, as the tool counts it.
enum EraseShellOutcome {
    ERASE_SHELL_DELETED = 0,
    ERASE_SHELL_KEPT = 1,    // aborted (a question answered No) or still there: not deleted, skipped
    ERASE_SHELL_FAILED = 2,  // *error holds the failure as the error question shows it
};
// Error codes of the shell operation that are no system error codes are
// mapped to the system code of the same meaning where there is one, else
// marked ERASE_SHELL_CODE_FLAG | result (bit 29: an application's own code,
// never the system's), whose text is the bare number.
const uint32_t ERASE_SHELL_CODE_FLAG = 0x20000000u;
EraseShellOutcome EraseShellResult(int result, bool aborted, bool stillThere, uint32_t* error);
