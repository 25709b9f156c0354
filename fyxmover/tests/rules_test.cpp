// The copy/move tool's decisions, bar figures and self-target paths as tables.
#include <gtest/gtest.h>

#include "mover_decisions.h"
#include "mover_figures.h"
#include "mover_paths.h"

namespace {

// --- Decisions after each answer ---

struct FlagsSeen {
    // The field order must match Seen and the case tables, because the tables list only the
    // leading flags and leave the rest false.
    bool overwriteAll, overwriteOnce, skipAllExisting, skipAllErrors;
    bool overwriteAllHidden, skipAllHidden, overwriteAllReadOnly, skipAllReadOnly, skipAllDirErrors;
};

FlagsSeen Seen(const MoverDecisions& d) {
    return {d.overwriteAll,         d.overwriteOnce,  d.skipAllExisting,      d.skipAllErrors,  d.overwriteAllHidden,
            d.skipAllHidden,        d.overwriteAllReadOnly, d.skipAllReadOnly, d.skipAllDirErrors};
}

// Compares all nine bool fields at once, byte for byte.
bool operator==(const FlagsSeen& a, const FlagsSeen& b) { return memcmp(&a, &b, sizeof a) == 0; }

// With option 0 the copy flags are 3 and the move flags 10. Option 1 sets overwriteAll and changes
// them to 2 and 11, and a single overwrite answer produces the same values.
TEST(MoverDecisions, StartAndSystemCallFlags) {
    MoverDecisions d;
    MoverDecisionsInit(&d, 0);
    EXPECT_EQ(MoverCopyFlags(d), 3u);
    EXPECT_EQ(MoverMoveFlags(d), 10u);
    MoverDecisionsInit(&d, 4);  // "older files" changes nothing in the engine
    EXPECT_EQ(MoverCopyFlags(d), 3u);
    MoverDecisionsInit(&d, 1);
    EXPECT_TRUE(d.overwriteAll);
    EXPECT_EQ(MoverCopyFlags(d), 2u);
    EXPECT_EQ(MoverMoveFlags(d), 11u);
    MoverAttemptDone(&d);  // overwrite all outlives an attempt
    EXPECT_EQ(MoverCopyFlags(d), 2u);

    MoverDecisionsInit(&d, 0);
    // An overwrite-once answer retries the file with the same system-call flags as overwrite-all,
    // but MoverAttemptDone clears it again.
    EXPECT_EQ(MoverAnswerOverwrite(&d, ANSWER_OVERWRITE), STEP_RETRY);
    EXPECT_EQ(MoverCopyFlags(d), 2u);
    EXPECT_EQ(MoverMoveFlags(d), 11u);
    MoverAttemptDone(&d);  // overwrite once lasts one attempt
    EXPECT_EQ(MoverCopyFlags(d), 3u);
    EXPECT_EQ(MoverMoveFlags(d), 10u);
}

TEST(MoverDecisions, OverwriteAndErrorAnswers) {
    struct Case {
        int question;  // 0 overwrite, 1 error, 2 directory
        int answer;
        MoverStep step;
        FlagsSeen after;
    } cases[] = {
        {0, ANSWER_OVERWRITE, STEP_RETRY, {false, true}},
        {0, ANSWER_OVERWRITE_ALL, STEP_RETRY, {true}},
        {0, ANSWER_SKIP, STEP_SKIP, {}},
        {0, ANSWER_SKIP_ALL, STEP_SKIP, {false, false, true}},
        {0, ANSWER_CANCEL, STEP_END_RUN, {}},
        {0, 0, STEP_END_RUN, {}},  // closed
        {1, ANSWER_RETRY, STEP_RETRY, {}},
        {1, ANSWER_SKIP, STEP_SKIP, {}},
        {1, ANSWER_SKIP_ALL, STEP_SKIP, {false, false, false, true}},
        {1, ANSWER_CANCEL, STEP_END_RUN, {}},
        {2, ANSWER_RETRY, STEP_RETRY, {}},
        {2, ANSWER_SKIP, STEP_GO_ON, {}},
        {2, ANSWER_SKIP_ALL, STEP_GO_ON, {false, false, false, false, false, false, false, false, true}},
        {2, ANSWER_CANCEL, STEP_END_RUN, {}},
    };
    // Each case starts from freshly initialised decisions, so the flags checked after it come from
    // that one answer alone.
    for (const Case& c : cases) {
        MoverDecisions d;
        MoverDecisionsInit(&d, 0);
        // Question 2 (directory) differs from the others: skip and skip-all give STEP_GO_ON
        // instead of STEP_SKIP.
        MoverStep step = c.question == 0   ? MoverAnswerOverwrite(&d, c.answer)
                         : c.question == 1 ? MoverAnswerError(&d, c.answer)
                                           : MoverAnswerDirectory(&d, c.answer);
        EXPECT_EQ(step, c.step) << c.question << "/" << c.answer;
        EXPECT_TRUE(Seen(d) == c.after) << c.question << "/" << c.answer;
    }
    // The sticky flags decide before any question.
    MoverDecisions d;
    // Before any skip-all answer, each of the three kinds asks.
    MoverDecisionsInit(&d, 0);
    EXPECT_EQ(MoverExistingStep(d), STEP_ASK);
    EXPECT_EQ(MoverErrorStep(d), STEP_ASK);
    EXPECT_EQ(MoverDirectoryStep(d), STEP_ASK);
    MoverAnswerOverwrite(&d, ANSWER_SKIP_ALL);
    MoverAnswerError(&d, ANSWER_SKIP_ALL);
    MoverAnswerDirectory(&d, ANSWER_SKIP_ALL);
    EXPECT_EQ(MoverExistingStep(d), STEP_SKIP);
    EXPECT_EQ(MoverErrorStep(d), STEP_SKIP);
    EXPECT_EQ(MoverDirectoryStep(d), STEP_GO_ON);
    // Option 1 makes existing targets retry without asking, because overwriteAll is already set.
    MoverDecisionsInit(&d, 1);
    EXPECT_EQ(MoverExistingStep(d), STEP_RETRY);
}

TEST(MoverDecisions, ProtectedTargets) {
    const uint32_t R = MOVER_ATTRIBUTE_READONLY, H = MOVER_ATTRIBUTE_HIDDEN, S = MOVER_ATTRIBUTE_SYSTEM;
    struct Case {
        uint32_t attributes;
        int answer;        // to the question when one is asked
        MoverStep first;   // before the question
        bool hidden;
        MoverStep after;   // the answer's step
        MoverStep second;  // the same target again, after that answer
    } cases[] = {
        {0x20, 0, STEP_GO_ON, false, STEP_GO_ON, STEP_GO_ON},
        {MOVER_ATTRIBUTES_UNREADABLE, 0, STEP_GO_ON, false, STEP_GO_ON, STEP_GO_ON},
        {R, ANSWER_OVERWRITE, STEP_ASK, false, STEP_UNPROTECT, STEP_ASK},
        {R, ANSWER_OVERWRITE_ALL, STEP_ASK, false, STEP_UNPROTECT, STEP_UNPROTECT},
        {R, ANSWER_SKIP, STEP_ASK, false, STEP_SKIP, STEP_ASK},
        {R, ANSWER_SKIP_ALL, STEP_ASK, false, STEP_SKIP, STEP_SKIP},
        {R, ANSWER_CANCEL, STEP_ASK, false, STEP_END_RUN, STEP_ASK},
        {H, ANSWER_OVERWRITE_ALL, STEP_ASK, true, STEP_UNPROTECT, STEP_UNPROTECT},
        {S, ANSWER_SKIP_ALL, STEP_ASK, true, STEP_SKIP, STEP_SKIP},
        {H | R, ANSWER_SKIP_ALL, STEP_ASK, true, STEP_SKIP, STEP_SKIP},  // hidden decides first
    };
    for (const Case& c : cases) {
        MoverDecisions d;
        // Option 1 sets overwrite-all for existing files, yet read-only, hidden and system targets
        // still ask, so that flag does not cover protected targets.
        MoverDecisionsInit(&d, 1);
        // hidden starts as the opposite of the expected value, so the check below proves
        // MoverProtectedStep writes it.
        bool hidden = !c.hidden;
        EXPECT_EQ(MoverProtectedStep(d, c.attributes, &hidden), c.first) << c.attributes;
        EXPECT_EQ(hidden, c.hidden) << c.attributes;
        // The first two rows are never asked about, so they have no answer to check.
        if (c.first != STEP_ASK) continue;
        EXPECT_EQ(MoverAnswerProtected(&d, hidden, c.answer), c.after) << c.attributes << "/" << c.answer;
        // A single answer leaves the same target asking again, while an all answer settles it for
        // the next time.
        EXPECT_EQ(MoverProtectedStep(d, c.attributes, &hidden), c.second) << c.attributes << "/" << c.answer;
    }
    // The all-flags of one kind leave the other kind asking.
    MoverDecisions d;
    MoverDecisionsInit(&d, 1);
    // An overwrite-all given for a hidden target leaves a read-only target still asking.
    MoverAnswerProtected(&d, true, ANSWER_OVERWRITE_ALL);
    bool hidden;
    EXPECT_EQ(MoverProtectedStep(d, R, &hidden), STEP_ASK);
}

TEST(MoverDecisions, FreeSpace) {
    // In these rows the result is true exactly when the first value is below the second. Equal
    // values give false, as the existing comment notes.
    EXPECT_TRUE(MoverFreeSpaceEnough(99, 100));
    EXPECT_FALSE(MoverFreeSpaceEnough(100, 100));  // equal is not enough
    EXPECT_FALSE(MoverFreeSpaceEnough(101, 100));
    EXPECT_TRUE(MoverFreeSpaceEnough(1ull << 40, ~0ull));  // unreadable: nothing asked
    EXPECT_TRUE(MoverFreeSpaceEnough(0, 1));
}

// --- The progress routine's figures ---

TEST(MoverFigures, ReportsOfOneFileAndTheTitle) {
    MoverFigures f;
    MoverFiguresInit(&f);
    BarSetTotal(&f.total, 1000);
    // Total bar: 1000 bytes. The percent reported is for the total bar, so 104 bytes is 10.4 %.
    f.startTick = 10000;
    struct Step {
        uint64_t fileSize, transferred;
        long long now;
        double fileTotal, fileDone, totalDone;
        bool newTitle;
        double percent;
    } steps[] = {
        {400, 0, 10000, 400, 0, 0, true, 0},          // a new file: its size becomes the file bar's total
        {400, 100, 10100, 400, 100, 100, true, 10},
        {400, 104, 10110, 400, 104, 104, false, 10.4},  // same whole percentage: no title
        {400, 400, 10400, 400, 400, 400, true, 40},    // whole: the next report starts a new file
        {600, 0, 10400, 600, 0, 400, false, 40},
        {600, 300, 10700, 600, 300, 700, true, 70},
    };
    // Each report is applied to the same figures in turn. A transferred count of 0 after a whole
    // file starts the next file's bar, while the total bar keeps its 400.
    for (const Step& s : steps) {
        MoverReport r = MoverProgress(&f, s.fileSize, s.transferred, s.now);
        EXPECT_EQ(f.file.total, s.fileTotal) << s.transferred;
        EXPECT_EQ(f.file.done, s.fileDone) << s.transferred;
        EXPECT_EQ(f.total.done, s.totalDone) << s.transferred;
        EXPECT_EQ(r.newTitle, s.newTitle) << s.transferred;
        EXPECT_NEAR(r.percent, s.percent, 1e-9) << s.transferred;
        EXPECT_TRUE(f.valuesShown);
    }
}

TEST(MoverFigures, TimeLineOnThe51stAndEvery50thReport) {
    MoverFigures f;
    MoverFiguresInit(&f);
    BarSetTotal(&f.total, 1000000);
    f.startTick = 0;
    std::vector<int> redrawn;
    long long remainingAt51 = -1;
    // Report i comes i*10 ms after the start with i*1000 bytes transferred, so 160 reports cover
    // 1.6 s and 160 000 bytes.
    for (int i = 1; i <= 160; i++) {
        MoverReport r = MoverProgress(&f, 1000000, (uint64_t)i * 1000, i * 10);
        if (r.redrawTime) {
            redrawn.push_back(i);
            if (i == 51) remainingAt51 = r.remainingMs;
        }
    }
    EXPECT_EQ(redrawn, (std::vector<int>{51, 101, 151}));
    // 51 000 of 1 000 000 bytes in 510 ms: 10 000 ms in all, 9 490 left.
    EXPECT_EQ(remainingAt51, 9490);
}

TEST(MoverFigures, TimeLineAfterFilesAtMostOncePerSecond) {
    MoverFigures f;
    MoverFiguresInit(&f);
    BarSetTotal(&f.total, 1000);
    MoverFileDone(&f, 100);
    long long remaining = -1;
    // At 500 ms less than a second has passed, so no time line is produced. At 1000 ms one is due,
    // and the next is due no earlier than 2000 ms.
    EXPECT_FALSE(MoverTimeAfterFile(&f, 500, &remaining));
    EXPECT_TRUE(MoverTimeAfterFile(&f, 1000, &remaining));
    EXPECT_EQ(remaining, 9000);  // 100 of 1000 bytes in one second
    EXPECT_FALSE(MoverTimeAfterFile(&f, 1999, &remaining));
    MoverFileDone(&f, 900);
    EXPECT_TRUE(MoverTimeAfterFile(&f, 2000, &remaining));
    // All 1000 bytes are done, so nothing remains.
    EXPECT_EQ(remaining, 0);
}

TEST(MoverFigures, UnreportedBytesSkipsAndFailuresKeepTheBarsTrue) {
    MoverFigures f;
    MoverFiguresInit(&f);
    BarSetTotal(&f.total, 1000);
    BarSetTotal(&f.count, 5);
    // A file the routine never reported (as under wine): taken in after it.
    MoverFileStart(&f);
    // The whole 300 bytes are added at once, and the file counts as one done.
    MoverFileDone(&f, 300);
    EXPECT_EQ(f.total.done, 300);
    EXPECT_EQ(f.count.done, 1);
    // A file reported in part, then whole.
    MoverFileStart(&f);
    MoverProgress(&f, 200, 50, 0);
    MoverFileDone(&f, 200);
    // The 50 reported bytes are not counted twice: the file brings the total to 200 + 300 = 500.
    EXPECT_EQ(f.total.done, 500);
    // A failed attempt gives its reported bytes back; its skip leaves the totals.
    MoverFileStart(&f);
    MoverProgress(&f, 400, 100, 0);
    MoverFileFailed(&f);
    EXPECT_EQ(f.total.done, 500);
    // Skipping takes the file's 400 bytes out of the total, so 1000 becomes 600, and one file out
    // of the count, so 5 becomes 4.
    MoverFileSkipped(&f, 400);
    EXPECT_EQ(f.total.total, 600);
    EXPECT_EQ(f.count.total, 4);
    // An unreadable size counts 0.
    MoverFileStart(&f);
    MoverFileSkipped(&f, ~0ull);
    EXPECT_EQ(f.total.total, 600);
    EXPECT_EQ(f.count.total, 3);
    // The last file brings both bars to 100 % exactly.
    MoverFileStart(&f);
    // 500 + 100 = 600 of 600 bytes, and the count is 3 of 3 files (the first, the second and this
    // one).
    MoverFileDone(&f, 100);
    EXPECT_EQ(BarPercent(f.total), 100);
    EXPECT_EQ(f.count.done, f.count.total);
    // An empty file: its bar is full at once.
    MoverFileStart(&f);
    MoverFileDone(&f, 0);
    EXPECT_EQ(BarPercent(f.file), 100);
}

TEST(MoverFigures, MovesByRenameCountItems) {
    MoverFigures f;
    MoverFiguresInit(&f);
    f.itemsNotBytes = true;
    BarSetTotal(&f.total, 3);
    BarSetTotal(&f.count, 3);
    // When counting items, bytes reported in progress add nothing, and the values are not shown.
    MoverProgress(&f, 5000, 5000, 0);  // a rename that reports bytes adds no bytes
    EXPECT_EQ(f.total.done, 0);
    EXPECT_FALSE(f.valuesShown);
    MoverFileDone(&f, 5000);
    MoverFileSkipped(&f, 7000);
    // Each done file counts one item whatever its size, and a skip removes one item from the
    // total, so 3 becomes 2.
    EXPECT_EQ(f.total.done, 1);
    EXPECT_EQ(f.total.total, 2);
    MoverFileDone(&f, 1);
    EXPECT_EQ(BarPercent(f.total), 100);
    // A list moved by renames: the records count, not the files inside them.
    MoverFiguresInit(&f);
    f.itemsNotBytes = f.recordUnits = true;
    BarSetTotal(&f.total, 2);
    BarSetTotal(&f.count, 2);
    MoverFileDone(&f, 10);
    MoverFileDone(&f, 10);
    // With record units, done files do not advance the count. Only MoverRecordDone does, and two
    // records bring both bars to 100 %.
    EXPECT_EQ(f.count.done, 0);
    MoverRecordDone(&f);
    MoverRecordDone(&f);
    EXPECT_EQ(BarPercent(f.count), 100);
    EXPECT_EQ(BarPercent(f.total), 100);
}

// --- Self-target paths ---

TEST(MoverPaths, TargetsItself) {
    struct Case {
        const wchar_t *sourceDir, *targetDir, *name, *targetName;
        bool directory, itself;
    } cases[] = {
        {L"C:\\data", L"C:\\data", L"a.txt", L"a.txt", false, true},
        {L"C:\\data", L"C:\\data", L"a.txt", L"copy_a.txt", false, false},
        {L"C:\\data", L"c:\\DATA", L"a.txt", L"A.TXT", false, true},  // another case
        {L"C:\\data", L"C:\\other", L"a.txt", L"a.txt", false, false},
        {L"C:\\data", L"C:\\data\\a.txt", L"a.txt", L"a.txt", false, false},  // a file: only the same place
        {L"C:\\data", L"C:\\data\\dir\\sub", L"dir", L"dir", true, true},
        {L"C:\\data", L"C:\\DATA\\DIR", L"dir", L"dir", true, true},
        {L"C:\\data", L"C:\\data\\dir2", L"dir", L"dir", true, false},  // a prefix, not a component
        {L"C:\\data", L"C:\\data", L"dir", L"dir", true, true},
        {L"C:\\data", L"C:\\data", L"dir", L"dir_copy", true, false},
        {L"C:\\", L"C:\\dir\\x", L"dir", L"dir", true, true},
        {L"C:\\data", L"D:\\data\\dir", L"dir", L"dir", true, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MoverTargetsItself(c.sourceDir, c.targetDir, c.name, c.targetName, c.directory), c.itself)
            << c.name << " into " << (int)wcslen(c.targetDir);
}

TEST(MoverPaths, Within) {
    // The first path must equal the second, or lie under it at a backslash boundary. A drive root
    // contains every path on that drive, and a server name in a UNC path matches in any case.
    EXPECT_TRUE(MoverPathWithin(L"C:\\a\\b", L"C:\\a"));
    EXPECT_TRUE(MoverPathWithin(L"C:\\a", L"C:\\a"));
    EXPECT_TRUE(MoverPathWithin(L"C:\\a", L"C:\\"));
    EXPECT_FALSE(MoverPathWithin(L"C:\\ab", L"C:\\a"));
    EXPECT_FALSE(MoverPathWithin(L"C:\\", L"C:\\a"));
    EXPECT_TRUE(MoverPathWithin(L"\\\\srv\\share\\x", L"\\\\SRV\\share"));
}

}  // namespace
