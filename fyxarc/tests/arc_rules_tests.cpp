// The tool's decisions as tables: entry selection and output names, the ZIP
// library's answers, existing files, bars, progress lines and RAR codes.
#include <gtest/gtest.h>

#include "arc_rules.h"

using namespace fyxarc;

namespace {

// Only kind 10 rows in the tables below pass a list.
Selection Sel(int kind, const wchar_t* folder, const wchar_t* entry, std::vector<ListItem> list = {}) {
    Selection s;
    s.kind = kind;
    s.inArchiveFolder = folder;
    s.entryName = entry;
    s.list = list;
    return s;
}

// Exactly one backslash joins the parts, whatever the first ends with. An empty second part leaves
// the first as it is, and an empty first part gives the second alone.
TEST(ArcPaths, JoinWithOneBackslash) {
    struct Case {
        const wchar_t *a, *b, *joined;
    } cases[] = {
        {L"C:\\t", L"x.c", L"C:\\t\\x.c"},     {L"C:\\t\\", L"x.c", L"C:\\t\\x.c"},
        {L"C:\\", L"x.c", L"C:\\x.c"},         {L"C:\\t", L"", L"C:\\t"},
        {L"C:\\t", L"\\docs\\a", L"C:\\t\\docs\\a"}, {L"", L"a", L"a"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.joined, JoinArcPath(c.a, c.b)) << c.a << " + " << c.b;
}

// The panel path must name this archive, compared without regard to case, followed by nothing or a
// backslash. The rest, without its trailing backslash, is the folder. a.rarx only begins with the
// archive's name and gives an empty folder.
TEST(ArcPaths, InArchiveFolderOnlyInsideTheArchive) {
    struct Case {
        const wchar_t *panel, *archive, *folder;
    } cases[] = {
        {L"C:\\d\\a.rar\\src", L"C:\\d\\a.rar", L"src"},
        {L"c:\\D\\A.RAR\\src\\sub\\", L"C:\\d\\a.rar", L"src\\sub"},
        {L"C:\\d\\a.rar", L"C:\\d\\a.rar", L""},
        {L"C:\\d\\a.rar\\", L"C:\\d\\a.rar", L""},
        {L"C:\\d\\a.rarx\\src", L"C:\\d\\a.rar", L""},   // another archive's name
        {L"C:\\other\\src", L"C:\\d\\a.rar", L""},
        {L"", L"C:\\d\\a.rar", L""},
    };
    for (const Case& c : cases) EXPECT_EQ(c.folder, InArchiveFolder(c.panel, c.archive)) << c.panel;
}

// A rest that is empty, or has a dot or dot-dot part, an empty part, a colon or a forward-slash
// climb, is not under C:\t\. The prefix matches without regard to case, and C:\tx only shares its
// letters.
TEST(ArcPaths, UnderTheTarget) {
    struct Case {
        const wchar_t* path;
        bool under;
    } cases[] = {
        {L"C:\\t\\x.c", true},        {L"c:\\T\\docs\\a\\b.txt", true}, {L"C:\\t", false},
        {L"C:\\t\\", false},          {L"C:\\tx\\a", false},            {L"C:\\t\\..\\x", false},
        {L"C:\\t\\docs\\..\\..\\x", false}, {L"C:\\t\\.\\x", false},   {L"C:\\t\\a\\\\b", false},
        {L"C:\\t\\x:s", false},       {L"C:\\t\\C:\\x", false},         {L"C:\\t\\a/../../x", false},
    };
    for (const Case& c : cases) EXPECT_EQ(c.under, PathIsUnder(L"C:\\t\\", c.path)) << c.path;
}

// The extension and any leading path are dropped; .hidden, whose only dot is its first character,
// stays whole.
TEST(ArcPaths, SeparateFolderName) {
    EXPECT_EQ(L"data", SeparateFolderName(L"data.rar"));
    EXPECT_EQ(L"a.b", SeparateFolderName(L"a.b.zip"));
    EXPECT_EQ(L".hidden", SeparateFolderName(L".hidden"));
    EXPECT_EQ(L"x", SeparateFolderName(L"..\\..\\x.zip"));
}

// The RAR entry selection on safe names, each row an entry of the archive.
TEST(ArcSelection, RarEntriesAndOutputNames) {
    std::vector<ListItem> list = {{true, L"docs"}, {false, L"x.c"}, {true, L"empty"}};
    // Kind 9 rows choose a folder of the panel folder, kind 8 rows one file in it and kind 10 rows
    // the list's items. src\docsx\a is not taken for docs, and neither is a root entry of the same
    // name.
    struct Case {
        Selection sel;
        const wchar_t* entry;
        bool directory;
        const wchar_t* relative;  // nullptr: not chosen
    } cases[] = {
        // Folder docs and file x.c of src.
        {Sel(9, L"src", L"docs"), L"src\\docs\\a\\b.txt", false, L"docs\\a\\b.txt"},
        {Sel(9, L"src", L"docs"), L"src\\docs", true, L"docs"},          // the folder's own entry
        {Sel(9, L"src", L"docs"), L"src\\docs\\empty", true, L"docs\\empty"},
        {Sel(9, L"src", L"docs"), L"src\\docsx\\a", false, nullptr},
        {Sel(9, L"src", L"docs"), L"docs\\a\\b.txt", false, nullptr},    // root entry of that name
        {Sel(8, L"src", L"x.c"), L"src\\x.c", false, L"x.c"},
        {Sel(8, L"src", L"x.c"), L"x.c", false, nullptr},                // same name at the root
        {Sel(8, L"src", L"x.c"), L"src\\sub\\x.c", false, nullptr},
        {Sel(8, L"", L"x.c"), L"x.c", false, L"x.c"},
        {Sel(8, L"", L"..\\x"), L"x", false, nullptr},                   // hostile entryName
        {Sel(9, L"", L".."), L"x", false, nullptr},
        {Sel(8, L"..", L"x"), L"x", false, nullptr},                     // hostile panel folder
        // The list of src.
        {Sel(10, L"src", L"", list), L"src\\docs\\a\\b.txt", false, L"docs\\a\\b.txt"},
        {Sel(10, L"src", L"", list), L"src\\x.c", false, L"x.c"},
        {Sel(10, L"src", L"", list), L"src\\x.c", true, nullptr},       // a folder is no file record
        {Sel(10, L"src", L"", list), L"src\\empty", true, L"empty"},
        {Sel(10, L"src", L"", list), L"empty", true, nullptr},
        {Sel(10, L"src", L"", list), L"src\\y.c", false, nullptr},
        {Sel(10, L"", L"", {{false, L".."}, {true, L"."}}), L"x", false, nullptr},
        {Sel(10, L"", L"", list), L"", false, nullptr},                 // nothing safe left
    };
    // Every chosen row must also land under the target after joining, the same check RarUnpack
    // applies.
    for (const Case& c : cases) {
        std::wstring relative;
        bool chosen = ChooseEntry(c.sel, c.entry, c.directory, &relative);
        ASSERT_EQ(c.relative != nullptr, chosen) << c.entry << " kind " << c.sel.kind;
        if (chosen) {
            EXPECT_EQ(c.relative, relative) << c.entry;
            EXPECT_TRUE(PathIsUnder(L"C:\\target", JoinArcPath(L"C:\\target", relative)));
        }
    }
}

TEST(ArcSelection, ZipAnswersWithFolderEntries) {
    // The expected answer is the position just after inArchiveFolder and its separator in the
    // entry's name, plus 1000 for a folder entry. -1 accepts a selected file and -3 refuses. With
    // src the position is 4, so src/docs/ answers 1004, and src/x.c/ with its trailing slash is
    // refused.
    std::vector<ListItem> list = {{true, L"docs"}, {false, L"x.c"}};
    struct Case {
        Selection sel;
        const wchar_t* name;
        int answer;
    } cases[] = {
        {Sel(8, L"src", L"x.c"), L"src/x.c", -1},
        {Sel(8, L"src", L"x.c"), L"x.c", -3},
        {Sel(8, L"src", L"x.c"), L"src/x.c/", -3},
        // The position is inArchiveFolder and its backslash, even where the
        // folder's name occurs earlier in the entry's name.
        {Sel(9, L"src", L"docs"), L"src/docs/a/b.txt", 4},
        {Sel(9, L"src", L"docs"), L"src/docs/", 1004},
        {Sel(9, L"src", L"docs"), L"src/docs/sub/", 1004},
        {Sel(9, L"docs\\src", L"docs"), L"docs/src/docs/a.txt", 9},
        {Sel(9, L"a", L"a"), L"a\\a\\f", 2},
        {Sel(9, L"", L"docs"), L"docs/a", 0},
        {Sel(9, L"", L"docs"), L"docs/", 1000},
        {Sel(9, L"src", L"docs"), L"src/docsx/a", -3},
        {Sel(10, L"src", L"", list), L"src/docs/a.txt", 4},
        {Sel(10, L"src", L"", list), L"src/docs/", 1004},
        {Sel(10, L"src", L"", list), L"src/x.c", -1},
        {Sel(10, L"src", L"", list), L"src/y.c", -3},
        {Sel(10, L"", L"", {{false, L".."}}), L"x", -3},
    };
    for (const Case& c : cases) EXPECT_EQ(c.answer, ZipSelectAnswer(c.sel, c.name)) << c.name;
}

TEST(ArcZipReplace, QueriesInTurn) {
    // Each row is one query of a run; the state carries over.
    struct Step {
        int kind;
        bool partial, older;
        int select;
        ZipReplaceNext next;
        int answer;
    } steps[] = {
        {4, false, false, 0, kZipReplaceAnswer, -2},   // whole archive: full paths
        {1, false, false, 0, kZipReplaceAsk, 0},
        {1, false, true, 0, kZipReplaceAnswer, 6},     // older and overwriteOlder: no question
        {2, false, true, 0, kZipReplaceAsk, 0},
        {3, false, false, 0, kZipReplaceAnswer, 102},
        {4, true, false, -3, kZipReplaceAnswer, -3},
        {2, true, false, 0, kZipReplaceAnswer, 100},   // not accepted: kept
        {4, true, false, 1004, kZipReplaceAnswer, 4},  // a folder entry is not accepted
        {3, true, false, 0, kZipReplaceAnswer, 100},
        {4, true, false, -1, kZipReplaceAnswer, -1},
        {2, true, false, 0, kZipReplaceAsk, 0},
        {2, true, false, 0, kZipReplaceAnswer, 100},   // the mark went with the first query
    };
    ZipReplaceState state = {false, false};
    int i = 0;
    // Steps run in table order on one state, so moving a row changes what later rows expect. Of
    // the last two kind 2 queries, the first asks and the second answers 100.
    for (const Step& s : steps) {
        int answer = 0;
        ZipReplaceNext next = ZipReplace(&state, s.kind, s.partial, s.older, s.select, &answer);
        EXPECT_EQ(s.next, next) << "step " << i;
        if (next == kZipReplaceAnswer) {
            EXPECT_EQ(s.answer, answer) << "step " << i;
        }
        ++i;
    }
    EXPECT_TRUE(state.barShown);
}

TEST(ArcOverwrite, ExistingFileCheck) {
    // older and newer are two write times. The check compares the target's time with the entry's,
    // and an equal time asks just as an older entry does.
    const uint64_t older = 100, newer = 200;
    struct Case {
        bool exists, folder, all, skipAll, olderOnly;
        uint64_t target, entry;
        ExistingOutcome outcome;
    } cases[] = {
        {false, false, false, false, false, 0, 0, kExistingExtract},
        {true, true, false, false, false, 0, 0, kExistingExtract},
        {true, false, true, true, false, 0, 0, kExistingExtract},
        {true, false, false, true, true, older, newer, kExistingSkipAll},
        {true, false, false, false, true, older, newer, kExistingExtract},  // archive's copy newer
        {true, false, false, false, true, newer, older, kExistingAsk},      // archive's copy older
        {true, false, false, false, true, newer, newer, kExistingAsk},
        {true, false, false, false, false, older, newer, kExistingAsk},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.outcome, CheckExisting(c.exists, c.folder, c.all, c.skipAll, c.olderOnly, c.target, c.entry));
}

TEST(ArcOverwrite, AnswersOfRarAndZip) {
    struct Case {
        int answer;
        OverwriteEffect rar, zip;
    } cases[] = {
        {6, {kOverwriteWrite, false, false, false, false}, {kOverwriteWrite, false, false, false, false}},
        {7, {kOverwriteWrite, true, false, false, false}, {kOverwriteWrite, true, false, false, false}},
        {1, {kOverwriteSkip, false, false, true, false}, {kOverwriteSkip, false, false, true, false}},
        {2, {kOverwriteSkip, false, true, false, false}, {kOverwriteSkip, false, true, false, true}},
        {4, {kOverwriteStop, false, false, false, false}, {kOverwriteSkip, false, true, false, false}},
    };
    // The same answer can mean different things to the two libraries: 4 stops a RAR unpack but is
    // a skip for ZIP, and 2 also resets the ZIP bars.
    for (const Case& c : cases) {
        OverwriteEffect r = RarOverwriteAnswer(c.answer), z = ZipOverwriteAnswer(c.answer);
        EXPECT_EQ(c.rar.action, r.action) << c.answer;
        EXPECT_EQ(c.rar.setOverwriteAll, r.setOverwriteAll) << c.answer;
        EXPECT_EQ(c.rar.setSkipAll, r.setSkipAll) << c.answer;
        EXPECT_EQ(c.rar.removeFromTotal, r.removeFromTotal) << c.answer;
        EXPECT_EQ(c.zip.action, z.action) << c.answer;
        EXPECT_EQ(c.zip.setSkipAll, z.setSkipAll) << c.answer;
        EXPECT_EQ(c.zip.resetBars, z.resetBars) << c.answer;
    }
}

TEST(ArcOverwrite, PasswordAnswers) {
    struct Case {
        int answer;
        PasswordAction action;
        bool forAll, skipAll;
    } cases[] = {
        {5, kPasswordUse, false, false}, {8, kPasswordUse, true, false}, {1, kPasswordSkip, false, false},
        {2, kPasswordSkip, false, true}, {4, kPasswordStop, false, false},
    };
    // Only 8 keeps the password for all entries, only 2 sets skip-all, and 4 stops.
    for (const Case& c : cases) {
        bool forAll = false, skipAll = false;
        EXPECT_EQ(c.action, PasswordAnswer(c.answer, &forAll, &skipAll)) << c.answer;
        EXPECT_EQ(c.forAll, forAll) << c.answer;
        EXPECT_EQ(c.skipAll, skipAll) << c.answer;
    }
}

TEST(ArcBars, SkipLowersTheTotalToReachTheEnd) {
    // Three entries of 100, 50 and 30 bytes; the second is skipped.
    BarFigures total = {0, 0};
    BarSetTotal(&total, 180);
    total.done += 100;
    // Removing the skipped 50 bytes lowers the total to 130, which the 130 bytes done then reach.
    BarRemoveFromTotal(&total, 50);
    total.done += 30;
    EXPECT_EQ(100.0, BarPercent(total));
    EXPECT_EQ(100, TitlePercent(total));
}

TEST(ArcBars, TitlePercentAndReset) {
    BarFigures b = {200, 3};
    EXPECT_EQ(2, TitlePercent(b));  // 1.5 % shows as "2"
    EXPECT_FALSE(BarResetIfDone(&b));
    EXPECT_EQ(200.0, b.total);
    // A reset happens only once done reaches the total, and it leaves a total of 1000 with nothing
    // done.
    b.done = 200;
    EXPECT_TRUE(BarResetIfDone(&b));
    EXPECT_EQ(1000.0, b.total);
    EXPECT_EQ(0.0, b.done);
}

TEST(ArcLines, UnzipLines) {
    struct Case {
        const char* line;
        UnzipLineKind kind;
        uint64_t first, second;
        const char* path;
    } cases[] = {
        {"filesize: 4096 1024", kUnzipFileSize, 4096, 1024, ""},
        {"filesize: 5000000000 65536", kUnzipFileSize, 5000000000ull, 65536, ""},
        {"  inflating: C:\\t/docs/a.txt", kUnzipEntry, 0, 0, "C:\\t\\docs\\a.txt"},
        {" extracting: C:\\t\\b.bin", kUnzipEntry, 0, 0, "C:\\t\\b.bin"},
        {"   creating: C:\\t\\docs\\", kUnzipOther, 0, 0, ""},
        {"error:  x", kUnzipOther, 0, 0, ""},
        {"  inflating:", kUnzipOther, 0, 0, ""},
    };
    // The inflating row has its forward slash turned into a backslash. A creating line, or an
    // entry line without a path, counts as other.
    for (const Case& c : cases) {
        UnzipLine l = ParseUnzipLine(c.line, strlen(c.line));
        EXPECT_EQ(c.kind, l.kind) << c.line;
        EXPECT_EQ(c.first, l.first) << c.line;
        EXPECT_EQ(c.second, l.second) << c.line;
        EXPECT_EQ(c.path, l.path) << c.line;
    }
}

TEST(ArcLines, PackLines) {
    struct Case {
        const char* line;
        PackLineKind kind;
        uint64_t bytes;
        const char* name;
    } cases[] = {
        {"  adding: docs\\a.txt", kPackAdding, 0, "docs\\a.txt"},
        {"updating: b.bin", kPackUpdating, 0, "b.bin"},
        {"s: 65536", kPackBytes, 65536, ""},
        {" : 12", kPackBytes, 12, ""},
        {"zip warning: x", kPackOther, 0, ""},
        {"", kPackOther, 0, ""},
    };
    // Adding and updating lines carry the name after the colon, and a line whose colon is followed
    // by a number gives that byte count.
    for (const Case& c : cases) {
        PackLine l = ParsePackLine(c.line, strlen(c.line));
        EXPECT_EQ(c.kind, l.kind) << c.line;
        EXPECT_EQ(c.bytes, l.bytes) << c.line;
        EXPECT_EQ(c.name, l.name) << c.line;
    }
}

TEST(ArcLines, NameBlockSizedToTheNames) {
    std::vector<size_t> offsets;
    // With three names and 8 as the second argument, the names start at 24, which is 3 times 8.
    // Each name takes its length plus a terminator, so a.txt spans 6 bytes up to 30 and docs 5
    // bytes up to 35.
    std::vector<char> block = PackNameBlock({"a.txt", "docs", std::string(300, 'n')}, 8, &offsets);
    ASSERT_EQ(3u, offsets.size());
    EXPECT_EQ(24u, offsets[0]);
    EXPECT_EQ(30u, offsets[1]);
    EXPECT_EQ(35u, offsets[2]);
    EXPECT_EQ(24u + 6 + 5 + 301, block.size());
    EXPECT_STREQ("docs", &block[offsets[1]]);
    EXPECT_EQ(300u, strlen(&block[offsets[2]]));
    // A selection larger than the old fixed block still fits.
    std::vector<std::string> many(2000, std::string(40, 'x'));
    // 2000 names of 41 bytes each come to 82000, more than 65536.
    EXPECT_GT(PackNameBlock(many, 4, &offsets).size(), 65536u);
}

TEST(ArcCodes, RarTextsAndEnds) {
    EXPECT_STREQ(L"CRC error!", RarCodeText(12));
    EXPECT_STREQ(L"Wrong password!", RarCodeText(24));
    EXPECT_STREQ(L"Password for encrypted file is not specified!", RarCodeText(22));
    for (int code = 0; code < 40; ++code) EXPECT_GT(wcslen(RarCodeText(code)), 1u) << code;
    struct Case {
        int code;
        bool refused, cancelled;
        HeaderEnd end;
    } cases[] = {
        {10, false, false, kHeaderEndQuiet}, {12, false, false, kHeaderEndBroken},
        {15, false, false, kHeaderEndCode},  {15, true, false, kHeaderEndQuiet},
        {24, false, false, kHeaderEndCode},  {22, false, true, kHeaderEndQuiet},
    };
    // 10 ends quietly and 12 as a broken archive. Other codes show their text unless the volume
    // was refused or a question cancelled, as rows 15 and 22 show.
    for (const Case& c : cases) EXPECT_EQ(c.end, RarHeaderEnd(c.code, c.refused, c.cancelled)) << c.code;
    // 21 is quiet by itself, 15 only after a refused volume, and 12 shows its error.
    EXPECT_TRUE(RarProcessQuiet(21, false, false));
    EXPECT_TRUE(RarProcessQuiet(15, true, false));
    EXPECT_FALSE(RarProcessQuiet(12, false, false));
}

TEST(ArcEnd, RunOnlyWhatWasExtracted) {
    // 0x21 runs only when the file was extracted; 0x01 does not run even then.
    EXPECT_TRUE(ShouldRunFile(0x21, true));
    EXPECT_FALSE(ShouldRunFile(0x21, false));
    EXPECT_FALSE(ShouldRunFile(0x01, true));
}

}  // namespace
