// The copy/move engine on real files: a scripted host answers its questions
// and records what it was asked and shown.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "mover_engine.h"
#include "testkit.h"

using namespace fyxtest;

namespace {

// Holds the state of the scripted host. Every callback built by ScriptHost reads and writes one
// Script through the context pointer.
struct Script {
    std::deque<int> answers;           // given in order to whatever question comes
    std::vector<std::wstring> asked;   // "overwrite:<target>", "protected-ro:", "error:", "free:", "self:"
    bool cancelAt = false;             // the checkpoint says stop
    int cancelAfterChecks = -1;        // ... from this many checkpoints on
    // Counts checkpoint calls; the count is compared with cancelAfterChecks.
    int checks = 0;
    // Counts calls of the stop callback.
    int stopped = 0;
    // Holds the last figures shown, so tests can read the final state of the bars.
    MoverFigures lastFigures = {};
    std::wstring title;

    // Hands out the scripted answers in order. An unplanned question gets ANSWER_CANCEL rather
    // than an invented answer.
    int Next() {
        if (answers.empty()) return ANSWER_CANCEL;
        int a = answers.front();
        answers.pop_front();
        return a;
    }
};

// Turns the host's void context back into the Script.
Script* S(void* c) { return (Script*)c; }

// The callbacks are captureless lambdas that reach their Script only through the context pointer.
// Tests that swap one callback therefore keep extra data in statics.
MoverHost ScriptHost(Script* s) {
    MoverHost h;
    h.context = s;
    // Each call is counted. The checkpoint says stop when cancelAt is set, or when
    // cancelAfterChecks is n ≥ 0 and the call is number n+1 or later. With 0, the very first call
    // returns true.
    h.checkpoint = [](void* c) {
        Script* s = S(c);
        s->checks++;
        return s->cancelAt || (s->cancelAfterChecks >= 0 && s->checks > s->cancelAfterChecks);
    };
    h.stop = [](void* c) { S(c)->stopped++; };
    // Records the target only and returns the next answer; the other paths and the two info
    // strings are ignored.
    h.askOverwrite = [](void* c, const wchar_t* target, const wchar_t* ti, const wchar_t*, const wchar_t* si) {
        S(c)->asked.push_back(std::wstring(L"overwrite:") + target);
        return S(c)->Next();
    };
    // The prefix tells read-only (protected-ro:) apart from hidden or system (protected-hs:), so
    // tests can check which line the engine chose.
    h.askProtected = [](void* c, const wchar_t* target, bool hidden) {
        S(c)->asked.push_back(std::wstring(hidden ? L"protected-hs:" : L"protected-ro:") + target);
        return S(c)->Next();
    };
    // Records the error code only, not the target.
    h.askError = [](void* c, const wchar_t* target, DWORD error) {
        S(c)->asked.push_back(L"error:" + std::to_wstring(error));
        return S(c)->Next();
    };
    h.askFreeSpace = [](void* c, unsigned long long, unsigned long long) {
        S(c)->asked.push_back(L"free:");
        return S(c)->Next();
    };
    h.askDirectory = [](void* c, const wchar_t* d, DWORD) {
        S(c)->asked.push_back(L"directory:");
        return S(c)->Next();
    };
    // Records the item warned about. A warning takes no answer, so no scripted answer is used.
    h.warnSelfTarget = [](void* c, const wchar_t* item) { S(c)->asked.push_back(std::wstring(L"self:") + item); };
    // Paths and time are dropped; only figures and title are kept for the checks.
    h.showPaths = [](void*, const wchar_t*, const wchar_t*) {};
    h.showFigures = [](void* c, const MoverFigures* f) { S(c)->lastFigures = *f; };
    h.showTitle = [](void* c, const wchar_t* t) { S(c)->title = t; };
    h.showTime = [](void*, long long) {};
    return h;
}

// Builds a zeroed PluginParams. lstrcpynW with 260 copies at most 259 characters and always ends
// the string, so a long path is cut short rather than running past its field. The tests pass
// options 1 for overwrite all.
PluginParams Request(uint32_t operation, uint32_t kind, const std::wstring& sourceDir, const std::wstring& targetDir,
                     const wchar_t* item, const wchar_t* mask = L"*.*", uint32_t options = 0) {
    PluginParams p;
    memset(&p, 0, sizeof p);
    p.operation = operation;
    p.sourceKind = kind;
    p.options = options;
    lstrcpynW(p.sourceDir, sourceDir.c_str(), 260);
    lstrcpynW(p.targetDir, targetDir.c_str(), 260);
    lstrcpynW(p.itemName, item, 260);
    lstrcpynW(p.targetMask, mask, 260);
    return p;
}

// Gives each test a temporary folder with empty src and dst, plus one Script and one MoverRun that
// every Run of the test reuses.
struct Fixture : public ::testing::Test {
    TempDir dir;
    std::wstring src, dst;
    Script script;
    MoverRun run = {};

    void SetUp() override {
        src = dir.File(L"src");
        dst = dir.File(L"dst");
        MakeFolder(src);
        MakeFolder(dst);
    }
    // Sets both titles before MoverRunInit, then does the whole work on the test thread. When Run
    // returns, the disk and the Script hold the final state. Each call initialises the same run
    // again.
    void Run(const PluginParams& p) {
        run.operationTitle = L"Copy";
        run.preparingTitle = L"Preparing...";
        MoverRunInit(&run, p, ScriptHost(&script));
        MoverRunWork(&run);
    }
    std::wstring In(const std::wstring& d, const wchar_t* name) { return JoinPath(d, name); }
};

TEST_F(Fixture, FileOntoItselfWarnsAndCopiesNothingAMaskCopiesBeside) {
    WriteFileBytes(In(src, L"a.txt"), "alpha");
    // With the target folder equal to the source, exactly one self: warning comes and src still
    // holds only a.txt.
    Run(Request(6, 8, src, src, L"a.txt"));
    ASSERT_EQ(script.asked.size(), 1u);
    EXPECT_EQ(script.asked[0].substr(0, 5), L"self:");
    EXPECT_EQ(FolderNames(src), (std::vector<std::wstring>{L"a.txt"}));

    // Assigning a default Script clears the answers, the records and the counters before the
    // second run.
    Script fresh;
    script = fresh;
    // With the mask copy_*, the same request makes copy_a.txt beside the original without any
    // question.
    Run(Request(6, 8, src, src, L"a.txt", L"copy_*"));
    EXPECT_TRUE(script.asked.empty());
    EXPECT_EQ(FileBytes(In(src, L"copy_a.txt")), "alpha");
    EXPECT_EQ(FileBytes(In(src, L"a.txt")), "alpha");
}

TEST_F(Fixture, DirectoryIntoItselfWarnsUnderEverySpelling) {
    MakeFolder(In(src, L"tree"));
    MakeFolder(In(src, L"tree\\sub"));
    WriteFileBytes(In(src, L"tree\\sub\\f.txt"), "x");
    // Four spellings of a target inside or equal to the tree: the sub folder, its name in upper
    // case, a path through .., and the tree itself.
    const std::wstring targets[] = {
        In(src, L"tree\\sub"),
        In(src, L"TREE\\SUB"),
        In(src, L"tree\\sub\\..\\sub"),
        In(src, L"tree"),
    };
    for (const std::wstring& t : targets) {
        // Both operations run for each spelling, eight runs in all. Each must give exactly one
        // self: warning and ask nothing else.
        for (uint32_t op : {6u, 7u}) {
            Script fresh;
            script = fresh;
            Run(Request(op, 9, src, t, L"tree"));
            ASSERT_EQ(script.asked.size(), 1u) << t.c_str();
            EXPECT_EQ(script.asked[0].substr(0, 5), L"self:");
        }
    }
    // f.txt is still the only entry under tree\sub, so no run copied or moved into it.
    EXPECT_EQ(FolderNames(In(src, L"tree\\sub")), (std::vector<std::wstring>{L"f.txt"}));
}

TEST_F(Fixture, SameFileUnderAnotherSpellingIsTheSelfTargetCaseEvenWithOverwriteAll) {
    WriteFileBytes(In(src, L"one.txt"), "only copy");
    // The source directory spelled through "..": the names differ, the file is one.
    std::wstring other = In(dst, L"..\\src");
    // Operation 7 with option 1: overwrite all must not let the file replace itself. One self:
    // warning comes and the content is kept.
    Run(Request(7, 8, src, other, L"one.txt", L"*.*", 1));
    ASSERT_EQ(script.asked.size(), 1u);
    EXPECT_EQ(script.asked[0].substr(0, 5), L"self:");
    EXPECT_EQ(FileBytes(In(src, L"one.txt")), "only copy");
}

TEST_F(Fixture, OverwriteAnswersAndTheirAccounting) {
    WriteFileBytes(In(src, L"a.txt"), "new a");
    WriteFileBytes(In(src, L"b.txt"), "new bb");
    WriteFileBytes(In(src, L"c.txt"), "new ccc");
    for (const wchar_t* n : {L"a.txt", L"b.txt", L"c.txt"}) WriteFileBytes(In(dst, n), "old");
    // Directory copy: a, b, c in name order under wine's and Windows' listing.
    MakeFolder(dir.File(L"top"));
    // top holds copies of the three source files and dst\top holds three old files, so copying top
    // meets three conflicts.
    for (const wchar_t* n : {L"a.txt", L"b.txt", L"c.txt"})
        CopyFileW(In(src, n).c_str(), (dir.File(L"top\\") + n).c_str(), FALSE);
    MakeFolder(In(dst, L"top"));
    for (const wchar_t* n : {L"a.txt", L"b.txt", L"c.txt"}) WriteFileBytes(In(dst, std::wstring(L"top\\" ) .append(n).c_str()), "old");

    // Answers go in question order: skip the first, overwrite the second, skip all at the third.
    // That makes three questions in all.
    script.answers = {ANSWER_SKIP, ANSWER_OVERWRITE, ANSWER_SKIP_ALL};
    Run(Request(6, 9, dir.path(), dst, L"top"));
    EXPECT_EQ(script.asked.size(), 3u);
    std::vector<std::string> contents;
    for (const wchar_t* n : {L"a.txt", L"b.txt", L"c.txt"})
        contents.push_back(FileBytes(In(dst, (std::wstring(L"top\\") + n).c_str())));
    // One skipped, one replaced, one skipped: which one depends on the listing order.
    int replaced = 0;
    // rfind("new", 0) == 0 tests whether the content starts with "new", so the loop counts
    // replaced files.
    for (const std::string& c : contents) replaced += c.rfind("new", 0) == 0;
    EXPECT_EQ(replaced, 1);
    // Skips leave the totals: both bars at 100 %.
    EXPECT_EQ(BarPercent(script.lastFigures.total), 100);
    EXPECT_EQ(BarPercent(script.lastFigures.count), 100);
    // With two of the three files skipped, the count total drops to 1, the one copied file, and 1
    // of 1 reads 100 %.
    EXPECT_EQ(script.lastFigures.count.total, 1);
}

TEST_F(Fixture, OptionOverwriteAllReplacesWithoutAskingProtectedTargetsAsk) {
    WriteFileBytes(In(src, L"plain.txt"), "new plain");
    WriteFileBytes(In(src, L"ro.txt"), "new ro");
    WriteFileBytes(In(src, L"hid.txt"), "new hid");
    WriteFileBytes(In(dst, L"plain.txt"), "old");
    WriteFileBytes(In(dst, L"ro.txt"), "old");
    WriteFileBytes(In(dst, L"hid.txt"), "old");
    SetFileAttributesW(In(dst, L"ro.txt").c_str(), FILE_ATTRIBUTE_READONLY);
    SetFileAttributesW(In(dst, L"hid.txt").c_str(), FILE_ATTRIBUTE_HIDDEN);

    // Option 1 replaces plain.txt without a question.
    Run(Request(6, 8, src, dst, L"plain.txt", L"*.*", 1));
    EXPECT_TRUE(script.asked.empty());
    EXPECT_EQ(FileBytes(In(dst, L"plain.txt")), "new plain");

    script.answers = {ANSWER_OVERWRITE};
    // The read-only target raises the protected question even under option 1, and the answer
    // overwrite replaces it. asked is still empty from the first run, so its size is 1.
    Run(Request(6, 8, src, dst, L"ro.txt", L"*.*", 1));
    ASSERT_EQ(script.asked.size(), 1u);
    EXPECT_EQ(script.asked[0].substr(0, 13), L"protected-ro:");
    EXPECT_EQ(FileBytes(In(dst, L"ro.txt")), "new ro");

    script.asked.clear();
    // After asked is cleared, the hidden target raises protected-hs:, and SKIP leaves both its
    // content and its hidden flag.
    script.answers = {ANSWER_SKIP};
    Run(Request(6, 8, src, dst, L"hid.txt", L"*.*", 1));
    ASSERT_EQ(script.asked.size(), 1u);
    EXPECT_EQ(script.asked[0].substr(0, 13), L"protected-hs:");
    EXPECT_EQ(FileBytes(In(dst, L"hid.txt")), "old");
    EXPECT_TRUE(GetFileAttributesW(In(dst, L"hid.txt").c_str()) & FILE_ATTRIBUTE_HIDDEN);
    EXPECT_EQ(BarPercent(script.lastFigures.total), 100);  // the skip left the totals
}

TEST_F(Fixture, OverwriteKeepsContentTimesAndAttributesOfTheSourceAndLeavesNoTemporary) {
    WriteFileBytes(In(src, L"a.txt"), "fresh content");
    // The source is read-only and archive. The old target is longer than the new content, so an
    // equal compare shows that no old tail remains.
    SetFileAttributesW(In(src, L"a.txt").c_str(), FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_READONLY);
    WriteFileBytes(In(dst, L"a.txt"), "old content that is longer");
    script.answers = {ANSWER_OVERWRITE};
    Run(Request(6, 8, src, dst, L"a.txt"));
    EXPECT_EQ(FileBytes(In(dst, L"a.txt")), "fresh content");
    WIN32_FILE_ATTRIBUTE_DATA s, t;
    GetFileAttributesExW(In(src, L"a.txt").c_str(), GetFileExInfoStandard, &s);
    GetFileAttributesExW(In(dst, L"a.txt").c_str(), GetFileExInfoStandard, &t);
    // The target's last write time must equal the source's, and the target must carry the
    // read-only flag.
    EXPECT_EQ(CompareFileTime(&s.ftLastWriteTime, &t.ftLastWriteTime), 0);
    EXPECT_TRUE(t.dwFileAttributes & FILE_ATTRIBUTE_READONLY);
    // a.txt alone in dst means no temporary file remains beside it.
    EXPECT_EQ(FolderNames(dst), (std::vector<std::wstring>{L"a.txt"}));
    // Both files are now read-only, and DeleteFileW refuses such files, so the flags are cleared.
    SetFileAttributesW(In(src, L"a.txt").c_str(), FILE_ATTRIBUTE_NORMAL);
    SetFileAttributesW(In(dst, L"a.txt").c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST_F(Fixture, MoveOnOneRootRenamesTheDirectoryAtOnce) {
    MakeFolder(In(src, L"tree"));
    WriteFileBytes(In(src, L"tree\\f.txt"), "moved");
    // A move within one temporary folder asks nothing. The title never became Preparing..., so no
    // pre-scan ran, and both bars still end at 100 %.
    Run(Request(7, 9, src, dst, L"tree"));
    EXPECT_TRUE(script.asked.empty());
    EXPECT_NE(script.title, L"Preparing...");  // no pre-scan
    EXPECT_FALSE(FileExists(In(src, L"tree")));
    EXPECT_EQ(FileBytes(In(dst, L"tree\\f.txt")), "moved");
    EXPECT_EQ(BarPercent(script.lastFigures.total), 100);
    EXPECT_EQ(BarPercent(script.lastFigures.count), 100);
}

TEST_F(Fixture, MoveOfATreeOntoAnExistingDirectoryFallsBackAndRemovesTheSource) {
    MakeFolder(In(src, L"tree"));
    MakeFolder(In(src, L"tree\\sub"));
    WriteFileBytes(In(src, L"tree\\f.txt"), "f");
    WriteFileBytes(In(src, L"tree\\sub\\g.txt"), "g");
    // An existing dst\tree is in the way. The move must still finish without a question, carry the
    // subfolder, and leave no src\tree.
    MakeFolder(In(dst, L"tree"));
    Run(Request(7, 9, src, dst, L"tree"));
    EXPECT_TRUE(script.asked.empty());
    EXPECT_FALSE(FileExists(In(src, L"tree")));
    EXPECT_EQ(FileBytes(In(dst, L"tree\\f.txt")), "f");
    EXPECT_EQ(FileBytes(In(dst, L"tree\\sub\\g.txt")), "g");
    EXPECT_EQ(BarPercent(script.lastFigures.count), 100);
}

TEST_F(Fixture, EmptyFileIsFullAtOnce) {
    WriteFileBytes(In(src, L"empty"), "");
    // For a zero-byte file all three bars must read 100 %, even though there are no bytes to
    // count.
    Run(Request(6, 8, src, dst, L"empty"));
    EXPECT_TRUE(FileExists(In(dst, L"empty")));
    EXPECT_EQ(BarPercent(script.lastFigures.file), 100);
    EXPECT_EQ(BarPercent(script.lastFigures.total), 100);
    EXPECT_EQ(BarPercent(script.lastFigures.count), 100);
}

TEST_F(Fixture, CancelBeforeTheFirstFileCopiesNothing) {
    MakeFolder(In(src, L"tree"));
    WriteFileBytes(In(src, L"tree\\a"), "a");
    WriteFileBytes(In(src, L"tree\\b"), "b");
    // With 0, the first checkpoint already stops the run: dst\tree lists nothing and both source
    // files stay.
    script.cancelAfterChecks = 0;
    Run(Request(6, 9, src, dst, L"tree"));
    EXPECT_TRUE(FolderNames(In(dst, L"tree")).empty());
    EXPECT_EQ(FolderNames(In(src, L"tree")).size(), 2u);
}

TEST_F(Fixture, SourceGoneWhileWaitingAsksTheErrorQuestionAndSkipCountsOut) {
    WriteFileBytes(In(src, L"a.txt"), "aa");
    WriteFileBytes(In(dst, L"a.txt"), "old");
    // The overwrite question stands; meanwhile the source disappears.
    MoverHost host = ScriptHost(&script);
    // A captureless lambda cannot hold the path, so the file to delete lives in a static.
    static std::wstring gone;
    gone = In(src, L"a.txt");
    // This askOverwrite deletes the source while the question stands, then answers overwrite.
    host.askOverwrite = [](void* c, const wchar_t*, const wchar_t*, const wchar_t*, const wchar_t*) {
        S(c)->asked.push_back(L"overwrite:");
        DeleteFileW(gone.c_str());
        return (int)ANSWER_OVERWRITE;
    };
    // The only scripted answer, SKIP, goes to the error question that the missing source raises.
    script.answers = {ANSWER_SKIP};
    run.operationTitle = L"Copy";
    run.preparingTitle = L"";
    MoverRunInit(&run, Request(6, 8, src, dst, L"a.txt"), host);
    MoverRunWork(&run);
    ASSERT_EQ(script.asked.size(), 2u);
    EXPECT_EQ(script.asked[1].substr(0, 6), L"error:");
    EXPECT_EQ(FileBytes(In(dst, L"a.txt")), "old");  // the old target is whole
    // a.txt is the only entry, so no temporary is left beside it.
    EXPECT_EQ(FolderNames(dst), (std::vector<std::wstring>{L"a.txt"}));
}

TEST_F(Fixture, DotNamedFilesAreCopiedOnlyDotEntriesAreLeft) {
    MakeFolder(In(src, L"tree"));
    WriteFileBytes(In(src, L"tree\\.hidden"), "h");
    WriteFileBytes(In(src, L"tree\\_first"), "1");
    Run(Request(6, 9, src, dst, L"tree"));
    // .hidden is copied like any other file, and the listing of the copy shows exactly the two
    // names.
    EXPECT_EQ(FolderNames(In(dst, L"tree")), (std::vector<std::wstring>{L".hidden", L"_first"}));
}

}  // namespace

namespace {

// Needed bytes equal to the free bytes are not enough. On the small drive X:
// (mounted by scripts/test.sh) nothing else writes, so its free space holds still.
TEST(MoverFreeSpace, EqualIsNotEnoughAndEachAnswer) {
    // Free space is read once; every case relies on it holding still through the loop.
    ULARGE_INTEGER freeBytes, total;
    // Runs only when X: exists and holds at most 4u << 20 = 4,194,304 bytes.
    if (!GetDiskFreeSpaceExW(L"X:\\", &freeBytes, &total, NULL) || total.QuadPart > 4u << 20)
        GTEST_SKIP() << "*** SKIPPED: no small drive X: (scripts/test.sh mounts it when run as root) ***";
    // Each case gives the needed bytes as an offset from the free bytes, the scripted answers, the
    // expected result and how many questions come.
    struct Case {
        long long delta;  // needed = free + delta
        std::deque<int> answers;
        bool goOn;
        size_t asked;
    } cases[] = {
        {-1, {}, true, 0},
        {0, {FREE_CONTINUE}, true, 1},
        {0, {FREE_TRY_AGAIN, FREE_TRY_AGAIN, FREE_CONTINUE}, true, 3},
        {0, {FREE_CANCEL}, false, 1},
        {4096, {FREE_TRY_AGAIN, FREE_CANCEL}, false, 2},
    };
    // Delta -1 fits with no question. Delta 0 asks once, and CONTINUE goes on; two TRY_AGAIN
    // answers make three questions before CONTINUE; CANCEL stops after one. Delta 4096 asks again
    // after TRY_AGAIN, and CANCEL stops after two.
    for (const Case& c : cases) {
        Script script;
        script.answers = c.answers;
        MoverRun run = {};
        PluginParams p = {};
        p.operation = 6;
        p.sourceKind = 8;
        lstrcpyW(p.sourceDir, L"C:\\");
        lstrcpyW(p.targetDir, L"X:\\");
        MoverRunInit(&run, p, ScriptHost(&script));
        EXPECT_EQ(MoverCheckFreeSpace(&run, freeBytes.QuadPart + c.delta), c.goOn) << c.delta;
        EXPECT_EQ(script.asked.size(), c.asked) << c.delta;
        // run.ended must be set exactly when the check says stop.
        EXPECT_EQ(run.ended, !c.goOn);
    }
}

}  // namespace

namespace {

// A read-only target is unprotected for the overwrite; when the attempt then
// fails and the file is skipped, its attributes are put back.
TEST_F(Fixture, SkippedTargetGetsItsProtectionBack) {
    WriteFileBytes(In(src, L"r.txt"), "new");
    WriteFileBytes(In(dst, L"r.txt"), "old");
    SetFileAttributesW(In(dst, L"r.txt").c_str(), FILE_ATTRIBUTE_READONLY);
    // As above, the captureless callback reaches the path only through a static.
    static std::wstring source;
    source = In(src, L"r.txt");
    MoverHost host = ScriptHost(&script);
    // Deleting the source here makes the overwrite attempt fail after the read-only flag was
    // lifted. The failure raises the error question.
    host.askProtected = [](void* c, const wchar_t*, bool) {
        S(c)->asked.push_back(L"protected:");
        DeleteFileW(source.c_str());  // the next attempt fails
        return (int)ANSWER_OVERWRITE;
    };
    // SKIP answers that error question.
    script.answers = {ANSWER_SKIP};
    run.operationTitle = L"Copy";
    run.preparingTitle = L"";
    MoverRunInit(&run, Request(6, 8, src, dst, L"r.txt", L"*.*", 1), host);
    MoverRunWork(&run);
    ASSERT_EQ(script.asked.size(), 2u);
    EXPECT_EQ(script.asked[1].substr(0, 6), L"error:");
    EXPECT_EQ(FileBytes(In(dst, L"r.txt")), "old");
    // After the skip the target is read-only again and holds its old content; the flag is then
    // cleared for cleanup.
    EXPECT_TRUE(GetFileAttributesW(In(dst, L"r.txt").c_str()) & FILE_ATTRIBUTE_READONLY);
    SetFileAttributesW(In(dst, L"r.txt").c_str(), FILE_ATTRIBUTE_NORMAL);
}

}  // namespace
