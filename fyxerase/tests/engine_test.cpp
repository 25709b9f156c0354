// The delete engine on real files with a scripted host: questions and their
// answers, trees children first, skips on the bar, held-open files, links,
// the recycle bin, cancel at safe points, and how often the title is written.
#include <gtest/gtest.h>

#include <string.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "erase_engine.h"
#include "fsk.h"
#include "testkit.h"

using namespace fyxtest;

namespace {

// One question the engine put to the host, as recorded; error stays 0 for protected questions, and
// hiddenKind is false for error and directory questions.
struct Asked {
    char kind;  // 'p' protected, 'e' error, 'd' directory
    std::wstring path;
    bool hiddenKind;
    DWORD error;
};

// Answers questions from queues (an empty queue answers Cancel) and keeps
// everything the engine shows.
struct Script {
    // One queue per question type; each answer is consumed once, in the order the test pushed it.
    std::deque<int> protectedAnswers, errorAnswers, directoryAnswers;
    std::vector<Asked> asked;
    std::vector<std::wstring> paths, titles;
    BarFigures bar = {0, 0};
    // With 30, calls 1 to 30 return false and call 31 onward returns true; -1 leaves stopping to
    // Stop alone.
    int stopAfterCheckpoints = -1;  // the cancel question's Yes after this many safe points
    int checkpoints = 0;
    bool stopped = false;
    // Lets a test change the disk at the moment of the question, as the held-file test closes its
    // handle so a Retry finds the file free.
    std::function<void()> onError;  // runs before the error answer is taken

    // An exhausted queue answers Cancel, so a question the test did not expect ends the run
    // instead of being answered with a made-up choice.
    static int Take(std::deque<int>& q) {
        if (q.empty()) return ERASE_ANSWER_CANCEL;
        int a = q.front();
        q.pop_front();
        return a;
    }
    static Script* Of(void* c) { return (Script*)c; }
    // Counts each safe point, and once stopped keeps returning true, whether the limit or a Stop
    // call set it.
    static bool Checkpoint(void* c) {
        Script* s = Of(c);
        if (s->stopAfterCheckpoints >= 0 && s->checkpoints++ >= s->stopAfterCheckpoints) s->stopped = true;
        return s->stopped;
    }
    static void Stop(void* c) { Of(c)->stopped = true; }
    static int AskProtected(void* c, const wchar_t* path, bool hidden) {
        Of(c)->asked.push_back({'p', path, hidden, 0});
        return Take(Of(c)->protectedAnswers);
    }
    static int AskError(void* c, const wchar_t* path, DWORD error) {
        Of(c)->asked.push_back({'e', path, false, error});
        if (Of(c)->onError) Of(c)->onError();
        return Take(Of(c)->errorAnswers);
    }
    static int AskDirectory(void* c, const wchar_t* path, DWORD error) {
        Of(c)->asked.push_back({'d', path, false, error});
        return Take(Of(c)->directoryAnswers);
    }
    static void ShowPath(void* c, const wchar_t* path) { Of(c)->paths.push_back(path); }
    static void ShowBar(void* c, const BarFigures* bar) { Of(c)->bar = *bar; }
    static void ShowTitle(void* c, const wchar_t* text) { Of(c)->titles.push_back(text); }

    // Positional aggregate: the callbacks must stay in the field order of EraseHost, with this
    // Script as the context every callback casts back.
    EraseHost Host() {
        return {this, NULL, Checkpoint, Stop, AskProtected, AskError, AskDirectory, ShowPath, ShowBar, ShowTitle};
    }
};

// Zeroes the whole block so fields the test does not set read as 0; names longer than 259
// characters are cut by lstrcpynW, and a NULL item becomes an empty name.
PluginParams Request(uint32_t operation, uint32_t kind, const std::wstring& dir, const wchar_t* item,
                     uint32_t options) {
    PluginParams p;
    memset(&p, 0, sizeof p);
    p.operation = operation;
    p.sourceKind = kind;
    p.options = options;
    lstrcpynW(p.sourceDir, dir.c_str(), 260);
    lstrcpynW(p.itemName, item ? item : L"", 260);
    p.itemCount = 1;
    return p;
}

// Titles are set before EraseRunInit and the interval after it, then the whole run goes in one
// blocking EraseRunWork call.
void RunErase(EraseRun* run, Script* script, const PluginParams& request) {
    run->operationTitle = L"Delete";
    run->preparingTitle = L"Preparing for delete...";
    EraseRunInit(run, request, script->Host());
    run->pathIntervalMs = 0;  // every path shown, so the order can be read
    EraseRunWork(run);
}

// Replaces the whole attribute set, so FILE_ATTRIBUTE_NORMAL clears read-only, hidden and system
// together.
void Attributes(const std::wstring& path, DWORD attributes) { SetFileAttributesW(path.c_str(), attributes); }

// A tree: top\a.txt, top\ro.txt (read-only), top\sub\hid.txt (hidden),
// top\sub\sys.txt (system), top\sub\deep\d.txt.
std::wstring ProtectedTree(const TempDir& dir) {
    std::wstring top = dir.File(L"top");
    MakeFolder(top);
    MakeFolder(JoinPath(top, L"sub"));
    MakeFolder(JoinPath(top, L"sub\\deep"));
    for (const wchar_t* f : {L"a.txt", L"ro.txt", L"sub\\hid.txt", L"sub\\sys.txt", L"sub\\deep\\d.txt"})
        WriteFileBytes(JoinPath(top, f), "x");
    Attributes(JoinPath(top, L"ro.txt"), FILE_ATTRIBUTE_READONLY);
    Attributes(JoinPath(top, L"sub\\hid.txt"), FILE_ATTRIBUTE_HIDDEN);
    Attributes(JoinPath(top, L"sub\\sys.txt"), FILE_ATTRIBUTE_SYSTEM);
    return top;
}

// Clears the protection left on the files a skipped question kept.
void Unprotect(const std::wstring& top) {
    for (const wchar_t* f : {L"ro.txt", L"sub\\hid.txt", L"sub\\sys.txt"})
        Attributes(JoinPath(top, f), FILE_ATTRIBUTE_NORMAL);
}

// Bit 1 of options lets hidden and system files go unasked, bit 2 read-only ones; the loop walks
// all eight combinations of the low three bits.
TEST(EraseEngine, ProtectedFilesUnderEveryOptionsCombination) {
    // Questions that stand are answered Skip, so what is asked stays on disk.
    for (uint32_t options = 0; options < 8; options++) {
        TempDir dir;
        std::wstring top = ProtectedTree(dir);
        Script script;
        // At most three protected questions can come: hid.txt, sys.txt and ro.txt.
        for (int i = 0; i < 3; i++) script.protectedAnswers.push_back(ERASE_ANSWER_SKIP);
        // Up to three directories can stay non-empty after skips: sub, sub\deep and top, though
        // deep always empties.
        for (int i = 0; i < 3; i++) script.directoryAnswers.push_back(ERASE_ANSWER_SKIP);
        EraseRun run = {};
        RunErase(&run, &script, Request(0, 9, dir.path(), L"top", options));
        bool hiddenGo = options & 1, readOnlyGo = options & 2;
        int hiddenAsks = 0, readOnlyAsks = 0;
        for (const Asked& a : script.asked) {
            // hid.txt and sys.txt both count as the hidden kind, so with bit 1 clear two such
            // questions are expected and one read-only question for ro.txt.
            if (a.kind == 'p') (a.hiddenKind ? hiddenAsks : readOnlyAsks)++;
        }
        EXPECT_EQ(hiddenGo ? 0 : 2, hiddenAsks) << options;
        EXPECT_EQ(readOnlyGo ? 0 : 1, readOnlyAsks) << options;
        EXPECT_EQ(readOnlyGo, !FileExists(JoinPath(top, L"ro.txt"))) << options;
        EXPECT_EQ(hiddenGo, !FileExists(JoinPath(top, L"sub\\hid.txt"))) << options;
        EXPECT_EQ(hiddenGo, !FileExists(JoinPath(top, L"sub\\sys.txt"))) << options;
        EXPECT_FALSE(FileExists(JoinPath(top, L"a.txt")));
        EXPECT_FALSE(FileExists(JoinPath(top, L"sub\\deep"))) << "the emptied directory goes";
        // top goes only when nothing inside it was skipped, which needs both bits set.
        EXPECT_EQ(hiddenGo && readOnlyGo, !FileExists(top)) << options;
        // A skipped file keeps its protection; every file counts on the bar.
        if (!readOnlyGo) {
            EXPECT_TRUE(GetFileAttributesW(JoinPath(top, L"ro.txt").c_str()) & FILE_ATTRIBUTE_READONLY);
        }
        // Five files in the tree, and skipped files are counted as done, so the bar reaches 5 of 5
        // in every round.
        EXPECT_EQ(5.0, script.bar.total) << options;
        EXPECT_EQ(5.0, script.bar.done) << options;
        EXPECT_FALSE(run.ended) << options;
        // Only when something was skipped does top remain, and only then is there protection to
        // clear.
        if (FileExists(top)) Unprotect(top);
    }
}

// Two read-only files given straight to EraseOneFile, so each answer's effect on the next file is
// seen without a tree walk.
TEST(EraseEngine, AnswersOfTheProtectedQuestionAct) {
    struct Case {
        const char* label;
        std::vector<int> answers;
        bool firstGone, secondGone;
        size_t questions;
        bool ended;
    } cases[] = {
        {"Delete, then asked again", {ERASE_ANSWER_DELETE, ERASE_ANSWER_DELETE}, true, true, 2, false},
        {"Delete All: the next goes unasked", {ERASE_ANSWER_DELETE_ALL}, true, true, 1, false},
        {"Skip, then asked again", {ERASE_ANSWER_SKIP, ERASE_ANSWER_DELETE}, false, true, 2, false},
        {"Skip All: the next stays unasked", {ERASE_ANSWER_SKIP_ALL}, false, false, 1, false},
        {"Cancel ends the run", {ERASE_ANSWER_CANCEL}, false, false, 1, true},
    };
    for (const Case& c : cases) {
        TempDir dir;
        std::wstring a = dir.File(L"1.txt"), b = dir.File(L"2.txt");
        WriteFileBytes(a, "1");
        WriteFileBytes(b, "2");
        Attributes(a, FILE_ATTRIBUTE_READONLY);
        Attributes(b, FILE_ATTRIBUTE_READONLY);
        Script script;
        for (int x : c.answers) script.protectedAnswers.push_back(x);
        EraseRun run = {};
        run.operationTitle = L"Delete";
        EraseRunInit(&run, Request(0, 8, dir.path(), L"1.txt", 0), script.Host());
        // A non-zero result ends the pair, which is how Cancel keeps the second file from being
        // tried at all.
        int r = EraseOneFile(&run, a.c_str(), ERASE_ATTRIBUTES_UNREADABLE);
        // After Delete All or Skip All the second file is handled with no further question, so the
        // question count is 1 in those cases.
        if (r == 0) EraseOneFile(&run, b.c_str(), ERASE_ATTRIBUTES_UNREADABLE);
        EXPECT_EQ(c.firstGone, !FileExists(a)) << c.label;
        EXPECT_EQ(c.secondGone, !FileExists(b)) << c.label;
        EXPECT_EQ(c.questions, script.asked.size()) << c.label;
        EXPECT_EQ(c.ended, run.ended) << c.label;
        Attributes(a, FILE_ATTRIBUTE_NORMAL);
        Attributes(b, FILE_ATTRIBUTE_NORMAL);
    }
}

TEST(EraseEngine, HeldOpenFileSkipLeavesItRetryAfterClosingDeletesIt) {
    TempDir dir;
    std::wstring path = dir.File(L"held.txt");
    WriteFileBytes(path, "held");
    // Opened without FILE_SHARE_DELETE, so the delete fails while this handle is open and the
    // engine must raise its error question.
    HANDLE held = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, 0, NULL);
    ASSERT_NE(INVALID_HANDLE_VALUE, held);

    Script skip;
    skip.errorAnswers = {ERASE_ANSWER_SKIP};
    EraseRun run = {};
    RunErase(&run, &skip, Request(0, 8, dir.path(), L"held.txt", 0));
    // One error question, answered Skip; the file stays but the bar still advances by a whole
    // file's share.
    ASSERT_EQ(1u, skip.asked.size());
    EXPECT_EQ('e', skip.asked[0].kind);
    EXPECT_EQ(path, skip.asked[0].path);
    EXPECT_NE(0u, skip.asked[0].error);
    EXPECT_TRUE(FileExists(path));
    EXPECT_EQ(1000.0, skip.bar.done) << "a skipped file counts on the bar";

    Script retry;
    retry.errorAnswers = {ERASE_ANSWER_RETRY};
    // The handle closes inside the question, before Retry is returned, so the second attempt
    // succeeds and no second question comes.
    retry.onError = [&] { CloseHandle(held); };
    EraseRun again = {};
    RunErase(&again, &retry, Request(0, 8, dir.path(), L"held.txt", 0));
    EXPECT_EQ(1u, retry.asked.size());
    EXPECT_FALSE(FileExists(path));
    EXPECT_EQ(1ul, again.deleted);
}

// The shown-path order proves depth-first removal: a file deeper down is shown before the files of
// the directories above it.
TEST(EraseEngine, TreeGoesChildrenFirstAndAStubbornDirectoryIsAsked) {
    TempDir dir;
    std::wstring top = dir.File(L"t");
    MakeFolder(top);
    MakeFolder(JoinPath(top, L"a"));
    MakeFolder(JoinPath(top, L"a\\b"));
    WriteFileBytes(JoinPath(top, L"top.txt"), "1");
    WriteFileBytes(JoinPath(top, L"a\\mid.txt"), "2");
    WriteFileBytes(JoinPath(top, L"a\\b\\low.txt"), "3");
    // An emptied directory with the read-only attribute goes (cleared on the retry where needed).
    MakeFolder(JoinPath(top, L"a\\ro"));
    Attributes(JoinPath(top, L"a\\ro"), FILE_ATTRIBUTE_READONLY);
    // A held file keeps its directory: skipped, the directory is asked about (type 2 answers).
    std::wstring heldPath = JoinPath(top, L"a\\b\\held.txt");
    WriteFileBytes(heldPath, "h");
    HANDLE held = CreateFileW(heldPath.c_str(), GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, 0, NULL);
    ASSERT_NE(INVALID_HANDLE_VALUE, held);

    Script script;
    // One error question for held.txt; the three directory answers are for a\b, a and t, which
    // stay non-empty after it is skipped.
    script.errorAnswers = {ERASE_ANSWER_SKIP};
    script.directoryAnswers = {ERASE_ANSWER_SKIP, ERASE_ANSWER_SKIP, ERASE_ANSWER_SKIP};
    EraseRun run = {};
    RunErase(&run, &script, Request(0, 9, dir.path(), L"t", 0));
    CloseHandle(held);

    // Position of a path in the shown-path log, or -1 when it was never shown.
    auto at = [&](const wchar_t* rel) {
        std::wstring p = JoinPath(top, rel);
        for (size_t i = 0; i < script.paths.size(); i++)
            if (script.paths[i] == p) return (int)i;
        return -1;
    };
    // Asserted first so a missing low.txt fails clearly instead of passing the comparisons with
    // -1.
    ASSERT_GE(at(L"a\\b\\low.txt"), 0);
    EXPECT_LT(at(L"a\\b\\low.txt"), at(L"a\\mid.txt"));
    EXPECT_LT(at(L"a\\mid.txt"), at(L"top.txt"));
    EXPECT_FALSE(FileExists(JoinPath(top, L"a\\ro")));
    // The held file's directory and its parents are asked about, children first.
    std::vector<std::wstring> dirsAsked;
    for (const Asked& a : script.asked)
        if (a.kind == 'd') dirsAsked.push_back(a.path);
    std::vector<std::wstring> expected = {JoinPath(top, L"a\\b"), JoinPath(top, L"a"), top};
    EXPECT_EQ(expected, dirsAsked);
    EXPECT_TRUE(FileExists(heldPath));
    EXPECT_EQ(std::vector<std::wstring>{L"held.txt"}, FolderNames(JoinPath(top, L"a\\b")));
    // Four files count: top.txt, mid.txt, low.txt and the skipped held.txt; directories add
    // nothing to the bar.
    EXPECT_EQ(4.0, script.bar.done);
    EXPECT_EQ(4.0, script.bar.total);
}

// With 40 files and the stop after 30 safe points, the run ends part-way.
TEST(EraseEngine, CancelAtASafePointDeletesNothingMore) {
    TempDir dir;
    std::wstring top = dir.File(L"many");
    MakeFolder(top);
    for (int i = 0; i < 40; i++) WriteFileBytes(JoinPath(top, L"f" + std::to_wstring(i)), "x");
    Script script;
    script.stopAfterCheckpoints = 30;
    EraseRun run = {};
    RunErase(&run, &script, Request(0, 9, dir.path(), L"many", 0));
    size_t left = FolderNames(top).size();
    EXPECT_GT(left, 0u);
    EXPECT_LT(left, 40u);
    // Every file either went and was counted or is still there, so no delete happened after the
    // stop was seen.
    EXPECT_EQ(40ul, run.deleted + left);
    EXPECT_TRUE(run.ended);
    // A stop at a safe point ends the run without putting any question.
    EXPECT_TRUE(script.asked.empty());
}

TEST(EraseEngine, NamesThatWouldReachTheSourceDirectoryRemoveNothing) {
    // Empty, dot, dot-dot and a dot padded with spaces would each name the source directory or its
    // parent.
    for (const wchar_t* name : {L"", L".", L"..", L" . "}) {
        for (uint32_t kind : {8u, 9u}) {
            TempDir dir;
            std::wstring inner = dir.File(L"inner");
            MakeFolder(inner);
            WriteFileBytes(JoinPath(inner, L"keep.txt"), "k");
            Script script;
            EraseRun run = {};
            // Options 7 lets protected files go unasked, so only the name check can keep keep.txt,
            // and with no queued answers any question would cancel.
            RunErase(&run, &script, Request(0, kind, inner, name, 7));
            EXPECT_TRUE(FileExists(JoinPath(inner, L"keep.txt"))) << kind;
            EXPECT_EQ(0ul, run.deleted + run.directoriesRemoved) << kind;
        }
    }
}

TEST(EraseEngine, OperationsThatAreNoDeletesDoNothing) {
    TempDir dir;
    WriteFileBytes(dir.File(L"a.txt"), "a");
    // The same file serves all rounds because none of these operations may remove it.
    for (uint32_t operation : {2u, 3u, 6u, 7u, 99u}) {
        Script script;
        EraseRun run = {};
        RunErase(&run, &script, Request(operation, 8, dir.path(), L"a.txt", 7));
        EXPECT_TRUE(FileExists(dir.File(L"a.txt"))) << operation;
    }
}

TEST(EraseEngine, MissingFileIsAskedAboutWithTheSystemsOwnErrorInBothModes) {
    TempDir dir;
    for (uint32_t operation : {0u, 1u}) {
        Script script;
        script.errorAnswers = {ERASE_ANSWER_SKIP};
        EraseRun run = {};
        RunErase(&run, &script, Request(operation, 8, dir.path(), L"gone.txt", 0));
        ASSERT_EQ(1u, script.asked.size()) << operation;
        EXPECT_EQ((DWORD)ERROR_FILE_NOT_FOUND, script.asked[0].error) << operation;
        // Even a missing file is counted as done on the bar once skipped.
        EXPECT_EQ(1000.0, script.bar.done) << operation;
    }
}

typedef BOOLEAN(WINAPI* CreateLink)(LPCWSTR, LPCWSTR, DWORD);

TEST(EraseEngine, DirectoryLinkInATreeGoesAsALinkAndItsTargetStays) {
    TempDir dir;
    std::wstring target = dir.File(L"target");
    MakeFolder(target);
    WriteFileBytes(JoinPath(target, L"precious.txt"), "keep me");
    std::wstring top = dir.File(L"top");
    MakeFolder(top);
    WriteFileBytes(JoinPath(top, L"a.txt"), "a");
    std::wstring link = JoinPath(top, L"link");
    // Looked up at run time so the test still builds and runs where the function is absent; flag 1
    // asks for a directory link.
    CreateLink create = (CreateLink)(void*)GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "CreateSymbolicLinkW");
    if (!create || !create(link.c_str(), target.c_str(), 1))
        GTEST_SKIP() << "directory links cannot be made here";
    DWORD attributes = GetFileAttributesW(link.c_str());
    // The engine is expected to see the link by its reparse-point attribute, so without it the
    // test would not show link handling.
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_REPARSE_POINT))
        GTEST_SKIP() << "links are not reported as reparse points here";
    Script script;
    EraseRun run = {};
    RunErase(&run, &script, Request(0, 9, dir.path(), L"top", 0));
    // The link is removed as an entry of top, not walked: precious.txt under the target keeps its
    // content.
    EXPECT_TRUE(script.asked.empty());
    EXPECT_FALSE(FileExists(top));
    EXPECT_EQ("keep me", FileBytes(JoinPath(target, L"precious.txt")));
}

TEST(EraseEngine, TitleWrittenOnlyWhenItsTextChanges) {
    TempDir dir;
    std::wstring top = dir.File(L"t");
    MakeFolder(top);
    // Empty files, so progress moves by count and 400 files give many steps within each whole
    // percent.
    for (int i = 0; i < 400; i++) WriteFileBytes(JoinPath(top, L"f" + std::to_wstring(i)), "");
    Script script;
    EraseRun run = {};
    RunErase(&run, &script, Request(0, 9, dir.path(), L"t", 0));
    EXPECT_EQ(400ul, run.deleted);
    // "Preparing", then at most one per whole percent.
    EXPECT_LE(script.titles.size(), 103u);
    for (size_t i = 1; i < script.titles.size(); i++) EXPECT_NE(script.titles[i - 1], script.titles[i]);
    EXPECT_EQ(L"100% (Delete)", script.titles.back());
    // Even with pathIntervalMs at 0 the same path is never shown twice in a row.
    for (size_t i = 1; i < script.paths.size(); i++) EXPECT_NE(script.paths[i - 1], script.paths[i]);
}

// The trash of the XDG desktop, where wine puts what is recycled.
std::wstring TrashFolder() {
    wchar_t home[MAX_PATH];
    // A return of MAX_PATH or more is the size needed, so the value did not fit and no folder is
    // given.
    DWORD n = GetEnvironmentVariableW(L"XDG_DATA_HOME", home, MAX_PATH);
    if (!n || n >= MAX_PATH) return L"";
    std::string unix;
    // Each wide character is narrowed to one byte to build the Unix path handed to FromUnixPath.
    for (const wchar_t* p = home; *p; p++) unix += (char)*p;
    return JoinPath(FromUnixPath(unix), L"Trash");
}

TEST(EraseEngine, RecycleModeSendsFilesOneByOneAndRemovesTheEmptiedDirectories) {
    std::wstring trash = TrashFolder();
    if (trash.empty()) GTEST_SKIP() << "no XDG_DATA_HOME given to point the trash into the build";
    // Without the trash folders wine cannot recycle and asks whether to delete
    // for good, which nobody here answers.
    std::wstring home = trash.substr(0, trash.size() - 6);
    for (const std::wstring& d : {home, trash, JoinPath(trash, L"files"), JoinPath(trash, L"info")}) MakeFolder(d);
    ASSERT_TRUE(FileExists(JoinPath(trash, L"files")));
    TempDir dir;
    std::wstring top = dir.File(L"rb");
    MakeFolder(top);
    MakeFolder(JoinPath(top, L"sub"));
    // A marker made unique by the tick count tells this run's files apart from trash left by
    // earlier runs.
    std::string marker = "recycled " + std::to_string(GetTickCount());
    WriteFileBytes(JoinPath(top, L"sub\\one.txt"), marker);
    WriteFileBytes(JoinPath(top, L"two.txt"), marker);
    Script script;
    EraseRun run = {};
    RunErase(&run, &script, Request(1, 9, dir.path(), L"rb", 0));
    EXPECT_TRUE(script.asked.empty());
    EXPECT_FALSE(FileExists(top));
    // Two files recycled one by one, and two directories, sub and rb, removed once empty.
    EXPECT_EQ(2ul, run.deleted);
    EXPECT_EQ(2ul, run.directoriesRemoved);
    // Each file arrived as a file of its own, with its info naming the original path.
    int found = 0;
    // Only entries holding this run's marker are checked, and each is deleted from files and info
    // once checked.
    for (const std::wstring& n : FolderNames(JoinPath(trash, L"files"))) {
        if (FileBytes(JoinPath(JoinPath(trash, L"files"), n)) != marker) continue;
        found++;
        std::string info = FileBytes(JoinPath(JoinPath(trash, L"info"), n + L".trashinfo"));
        EXPECT_NE(std::string::npos, info.find("Path=")) << info;
        EXPECT_TRUE(info.find("one.txt") != std::string::npos || info.find("two.txt") != std::string::npos) << info;
        DeleteFileW(JoinPath(JoinPath(trash, L"files"), n).c_str());
        DeleteFileW(JoinPath(JoinPath(trash, L"info"), n + L".trashinfo").c_str());
    }
    EXPECT_EQ(2, found);
}

}  // namespace
