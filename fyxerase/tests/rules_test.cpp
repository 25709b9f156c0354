// The delete tool's decisions as tables: modes, flags, steps after every
// answer, links and dot names, and what a shell delete's result means.
#include <gtest/gtest.h>

#include "erase_decisions.h"

namespace {

// Short aliases for the attribute bits, so each row of the protected-step table fits on one line.
const uint32_t RO = ERASE_ATTRIBUTE_READONLY, HID = ERASE_ATTRIBUTE_HIDDEN, SYS = ERASE_ATTRIBUTE_SYSTEM;

// Only operation codes 0 and 1 map to the two delete modes. Neighbouring codes 2, 3, 6 and 7 and
// the all-ones value must all come back as not a delete.
TEST(EraseRules, OnlyOperationsZeroAndOneAreDeletes) {
    struct Case {
        uint32_t operation;
        EraseMode mode;
    } cases[] = {{0, ERASE_FOR_GOOD},         {1, ERASE_TO_RECYCLE_BIN},   {2, ERASE_NOT_A_DELETE},
                 {3, ERASE_NOT_A_DELETE},     {6, ERASE_NOT_A_DELETE},     {7, ERASE_NOT_A_DELETE},
                 {0xFFFFFFFFu, ERASE_NOT_A_DELETE}};
    // The operation is streamed into the failure message, so a failing row names its input.
    for (const Case& c : cases) EXPECT_EQ(c.mode, EraseModeOf(c.operation)) << c.operation;
}

TEST(EraseRules, OptionsSetTheirFlagsAndNothingElse) {
    // All 16 combinations of the low four bits are checked. Bit 3 has no flag, so it must leave
    // every flag clear.
    for (uint32_t options = 0; options < 16; options++) {
        EraseDecisions d;
        // Bits 4 to 7 are ORed in on every pass, so a flag that reacted to a higher bit would fail
        // every case. For example, options 5 becomes 0xF5 and must set only deleteAllHidden and
        // ignoreAllErrors.
        EraseDecisionsInit(&d, options | 0xF0);
        EXPECT_EQ((options & 1) != 0, d.deleteAllHidden) << options;
        EXPECT_EQ((options & 2) != 0, d.deleteAllReadOnly) << options;
        EXPECT_EQ((options & 4) != 0, d.ignoreAllErrors) << options;
        // The three skip flags start clear whatever the options, so only answers can set them.
        EXPECT_FALSE(d.skipAllHidden || d.skipAllReadOnly || d.skipAllDirErrors) << options;
    }
}

// The rows show the rules. Hidden or system decides before read-only. Bit 0 answers for hidden and
// system, bit 1 for read-only. A skip-all flag beats an option bit. Unreadable attributes count as
// unprotected.
TEST(EraseRules, ProtectedStepByAttributesAndFlags) {
    struct Case {
        const char* label;
        uint32_t attributes;
        uint32_t options;
        bool skipHidden, skipReadOnly;
        EraseStep step;
        bool hiddenKind;
    } cases[] = {
        {"plain", 0x20, 0, false, false, ERASE_STEP_DELETE, false},
        {"unreadable", ERASE_ATTRIBUTES_UNREADABLE, 0, false, false, ERASE_STEP_DELETE, false},
        {"read-only asks", RO, 0, false, false, ERASE_STEP_ASK, false},
        {"read-only, bit 1", RO, 2, false, false, ERASE_STEP_UNPROTECT, false},
        {"read-only, bit 0 only", RO, 1, false, false, ERASE_STEP_ASK, false},
        {"read-only, skip all", RO, 2, false, true, ERASE_STEP_SKIP, false},
        {"hidden asks", HID, 0, false, false, ERASE_STEP_ASK, true},
        {"system asks", SYS, 0, false, false, ERASE_STEP_ASK, true},
        {"hidden, bit 0", HID, 1, false, false, ERASE_STEP_UNPROTECT, true},
        {"system, bit 1 only", SYS, 2, false, false, ERASE_STEP_ASK, true},
        {"hidden, skip all", HID, 1, true, false, ERASE_STEP_SKIP, true},
        {"hidden and read-only: hidden decides", HID | RO, 1, false, false, ERASE_STEP_UNPROTECT, true},
        {"hidden and read-only, bit 1 only", HID | RO, 2, false, false, ERASE_STEP_ASK, true},
    };
    for (const Case& c : cases) {
        EraseDecisions d;
        EraseDecisionsInit(&d, c.options);
        // The skip flags are set directly after init, because init never sets them.
        d.skipAllHidden = c.skipHidden;
        d.skipAllReadOnly = c.skipReadOnly;
        // hidden starts as the opposite of the expected value, so the check below proves the
        // function wrote it rather than leaving it alone.
        bool hidden = !c.hiddenKind;
        EXPECT_EQ(c.step, EraseProtectedStep(d, c.attributes, &hidden)) << c.label;
        EXPECT_EQ(c.hiddenKind, hidden) << c.label;
    }
}

// Which flags an answer leaves set, as a word: H delete all hidden, R delete
// all read-only, h skip all hidden, r skip all read-only, E ignore errors, D skip dir errors.
std::string Flags(const EraseDecisions& d) {
    // Letters are appended in a fixed order, so an expected word such as "hE" has only one
    // spelling.
    std::string s;
    if (d.deleteAllHidden) s += 'H';
    if (d.deleteAllReadOnly) s += 'R';
    if (d.skipAllHidden) s += 'h';
    if (d.skipAllReadOnly) s += 'r';
    if (d.ignoreAllErrors) s += 'E';
    if (d.skipAllDirErrors) s += 'D';
    return s;
}

// Each answer is tried for both kinds. Delete-all and skip-all set exactly one flag, chosen by
// hiddenKind. The plain answers set none. Cancel and 0 end the run with no flag.
TEST(EraseRules, EveryAnswerOfTheProtectedQuestion) {
    struct Case {
        int answer;
        bool hiddenKind;
        EraseStep step;
        const char* flags;
    } cases[] = {
        {ERASE_ANSWER_DELETE, true, ERASE_STEP_UNPROTECT, ""},
        {ERASE_ANSWER_DELETE, false, ERASE_STEP_UNPROTECT, ""},
        {ERASE_ANSWER_DELETE_ALL, true, ERASE_STEP_UNPROTECT, "H"},
        {ERASE_ANSWER_DELETE_ALL, false, ERASE_STEP_UNPROTECT, "R"},
        {ERASE_ANSWER_SKIP, true, ERASE_STEP_SKIP, ""},
        {ERASE_ANSWER_SKIP, false, ERASE_STEP_SKIP, ""},
        {ERASE_ANSWER_SKIP_ALL, true, ERASE_STEP_SKIP, "h"},
        {ERASE_ANSWER_SKIP_ALL, false, ERASE_STEP_SKIP, "r"},
        {ERASE_ANSWER_CANCEL, true, ERASE_STEP_END_RUN, ""},
        {0, false, ERASE_STEP_END_RUN, ""},  // the question could not be shown
    };
    for (const Case& c : cases) {
        EraseDecisions d;
        // Options 0 leaves every flag clear, so any letter in Flags comes only from the answer.
        EraseDecisionsInit(&d, 0);
        EXPECT_EQ(c.step, EraseAnswerProtected(&d, c.hiddenKind, c.answer)) << c.answer << " " << c.hiddenKind;
        EXPECT_EQ(c.flags, Flags(d)) << c.answer << " " << c.hiddenKind;
    }
}

TEST(EraseRules, EveryAnswerOfTheErrorAndDirectoryQuestions) {
    struct Case {
        int answer;
        EraseStep step;
        const char* errorFlags;
        const char* directoryFlags;
    } cases[] = {
        {ERASE_ANSWER_SKIP, ERASE_STEP_SKIP, "", ""},
        {ERASE_ANSWER_SKIP_ALL, ERASE_STEP_SKIP, "E", "D"},
        {ERASE_ANSWER_RETRY, ERASE_STEP_RETRY, "", ""},
        {ERASE_ANSWER_CANCEL, ERASE_STEP_END_RUN, "", ""},
        {0, ERASE_STEP_END_RUN, "", ""},
    };
    for (const Case& c : cases) {
        // Two separate decision sets keep the error question's flag from leaking into the
        // directory check. The same answer must give the same step, but skip-all leaves E on one
        // set and D on the other.
        EraseDecisions e, d;
        EraseDecisionsInit(&e, 0);
        EraseDecisionsInit(&d, 0);
        EXPECT_EQ(c.step, EraseAnswerError(&e, c.answer)) << c.answer;
        EXPECT_EQ(c.errorFlags, Flags(e)) << c.answer;
        EXPECT_EQ(c.step, EraseAnswerDirectory(&d, c.answer)) << c.answer;
        EXPECT_EQ(c.directoryFlags, Flags(d)) << c.answer;
    }
    // The sticky flags answer before any question.
    EraseDecisions d;
    EraseDecisionsInit(&d, 0);
    // Fresh decisions have no sticky flag, so both questions must be asked.
    EXPECT_EQ(ERASE_STEP_ASK, EraseErrorStep(d));
    EXPECT_EQ(ERASE_STEP_ASK, EraseDirectoryStep(d));
    // Options 4 sets ignoreAllErrors (bit 2), so the error step skips without asking. The
    // directory flag has no option bit and can only come from an answer, hence the call below.
    EraseDecisionsInit(&d, 4);
    EXPECT_EQ(ERASE_STEP_SKIP, EraseErrorStep(d));
    EraseAnswerDirectory(&d, ERASE_ANSWER_SKIP_ALL);
    EXPECT_EQ(ERASE_STEP_SKIP, EraseDirectoryStep(d));
}

TEST(EraseRules, DotNamesAndDirectoryLinks) {
    // Only exactly "." and ".." are dot names; longer dotted names are ordinary.
    EXPECT_TRUE(EraseIsDotName(L"."));
    EXPECT_TRUE(EraseIsDotName(L".."));
    EXPECT_FALSE(EraseIsDotName(L"..."));
    EXPECT_FALSE(EraseIsDotName(L".a"));
    EXPECT_FALSE(EraseIsDotName(L"a"));
    // A directory link needs both the directory and reparse-point bits. The unreadable-attributes
    // value must not count as a link.
    EXPECT_TRUE(EraseIsDirectoryLink(ERASE_ATTRIBUTE_DIRECTORY | ERASE_ATTRIBUTE_REPARSE_POINT));
    EXPECT_FALSE(EraseIsDirectoryLink(ERASE_ATTRIBUTE_DIRECTORY));
    EXPECT_FALSE(EraseIsDirectoryLink(ERASE_ATTRIBUTE_REPARSE_POINT));  // a file link is a file
    EXPECT_FALSE(EraseIsDirectoryLink(ERASE_ATTRIBUTES_UNREADABLE));
}

// A zero result counts as deleted only when nothing was aborted and the file is gone. The shell's
// own codes that have a system twin are translated (0x78 to 5, 0x79 to 206 and so on). Codes with
// no twin, unknown codes, and target errors come back tagged with ERASE_SHELL_CODE_FLAG.
TEST(EraseRules, ShellResultsCountAsTheyTurnedOut) {
    struct Case {
        const char* label;
        int result;
        bool aborted, stillThere;
        EraseShellOutcome outcome;
        uint32_t error;
    } cases[] = {
        {"deleted", 0, false, false, ERASE_SHELL_DELETED, 0},
        {"question answered No", 0, true, false, ERASE_SHELL_KEPT, 0},
        {"success, file still there", 0, false, true, ERASE_SHELL_KEPT, 0},
        {"cancelled code", 0x75, false, true, ERASE_SHELL_KEPT, 0},
        {"system code passes", 5, false, true, ERASE_SHELL_FAILED, 5},
        {"sharing violation passes", 32, false, true, ERASE_SHELL_FAILED, 32},
        {"own code: access denied", 0x78, false, true, ERASE_SHELL_FAILED, 5},
        {"own code: path too deep", 0x79, false, true, ERASE_SHELL_FAILED, 206},
        {"own code: invalid files", 0x7C, false, true, ERASE_SHELL_FAILED, 161},
        {"own code: file too large", 0x85, false, true, ERASE_SHELL_FAILED, 223},
        {"own code: read-only medium", 0x86, false, true, ERASE_SHELL_FAILED, 19},
        {"own code without a twin", 0x71, false, true, ERASE_SHELL_FAILED, ERASE_SHELL_CODE_FLAG | 0x71},
        {"unknown", 0x402, false, true, ERASE_SHELL_FAILED, ERASE_SHELL_CODE_FLAG | 0x402},
        {"error at the target", 0x10074, false, true, ERASE_SHELL_FAILED, ERASE_SHELL_CODE_FLAG | 0x10074},
    };
    for (const Case& c : cases) {
        // error starts at a sentinel, so rows expecting 0 prove the function writes 0 for deleted
        // and kept outcomes rather than leaving it untouched.
        uint32_t error = 12345;
        EXPECT_EQ(c.outcome, EraseShellResult(c.result, c.aborted, c.stillThere, &error)) << c.label;
        EXPECT_EQ(c.error, error) << c.label;
    }
}

}  // namespace
