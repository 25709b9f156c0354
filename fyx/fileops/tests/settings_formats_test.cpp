// The favourites file and the font file as text: exact bytes written, and
// what reading makes of damaged or unusual files.
#include <gtest/gtest.h>

#include <string.h>

#include "settings_formats.h"

namespace {

FavoritesLists Read(const std::string& text) {
    FavoritesLists lists;
    FavoritesFromFileText((const unsigned char*)text.data(), text.size(), &lists);
    return lists;
}

// Each line is a kind digit, its text and CR LF: 2 is a name, 3 the path of that name, and 0 and 1
// are the two histories. history[1] with one entry is not written at all. Once it holds two, both
// are written after history[0]. Empty lists give empty text.
TEST(FavoritesFile, WritesPairsThenHistoriesOfTwoOrMore) {
    FavoritesLists lists;
    lists.names = {L"Data", L"Temp"};
    lists.paths = {L"C:\\Data", L"C:\\Temp"};
    lists.history[0] = {L"C:\\", L"C:\\Data"};
    lists.history[1] = {L"C:\\Windows"};
    EXPECT_EQ(FavoritesFileText(lists),
              "2Data\r\n3C:\\Data\r\n2Temp\r\n3C:\\Temp\r\n0C:\\\r\n0C:\\Data\r\n");

    lists.history[1].push_back(L"D:\\");
    EXPECT_EQ(FavoritesFileText(lists),
              "2Data\r\n3C:\\Data\r\n2Temp\r\n3C:\\Temp\r\n0C:\\\r\n0C:\\Data\r\n1C:\\Windows\r\n1D:\\\r\n");
    EXPECT_EQ(FavoritesFileText(FavoritesLists()), "");
}

TEST(FavoritesFile, ReadsKindsAndSkipsWhatDoesNotFit) {
    struct Case {
        const char* what;
        std::string text;
        std::vector<std::wstring> names, paths, left, right;
    };
    // 300 characters after the kind digit. The case below expects such a line to be dropped, with
    // reading going on at the next line.
    const std::string longLine = "3C:\\" + std::string(296, 'x');
    // One reading rule per case. A path with no name before it is dropped. A second name replaces
    // the first, and a path after a finished pair is dropped. Unknown kinds, empty lines and lines
    // without a kind are ignored. A bare LF also ends a line, and the last line needs no end.
    // "<U+XXXX>" becomes that character.
    const Case cases[] = {
        {"path without a name", "3C:\\Lost\r\n2A\r\n3C:\\A\r\n", {L"A"}, {L"C:\\A"}, {}, {}},
        {"second name wins", "2First\r\n2Second\r\n3C:\\S\r\n3C:\\Orphan\r\n", {L"Second"}, {L"C:\\S"}, {}, {}},
        {"over-long line skipped", "2Long\r\n" + longLine + "\r\n0C:\\\r\n3C:\\Short\r\n", {L"Long"},
         {L"C:\\Short"}, {L"C:\\"}, {}},
        {"unknown kinds and empty lines", "9odd\r\n\r\nxx\r\n1D:\\\r\n1E:\\\r\n", {}, {}, {}, {L"D:\\", L"E:\\"}},
        {"bare line feeds and no final line end", "2N\n3C:\\N\n0C:\\", {L"N"}, {L"C:\\N"}, {L"C:\\"}, {}},
        {"escaped characters", "2<U+0414>ok\r\n3C:\\<U+043F><U+003C>\r\n", {L"\x0414ok"}, {L"C:\\\x043F<"}, {}, {}},
    };
    // All four lists are compared in every case, so a line read into the wrong list fails as well.
    for (const Case& c : cases) {
        FavoritesLists lists = Read(c.text);
        EXPECT_EQ(lists.names, c.names) << c.what;
        EXPECT_EQ(lists.paths, c.paths) << c.what;
        EXPECT_EQ(lists.history[0], c.left) << c.what;
        EXPECT_EQ(lists.history[1], c.right) << c.what;
    }
}

// Neither writing nor reading sorts the names. Cyrillic text leaves as escapes, so every byte
// stays below 0x80, and reading restores the exact characters.
TEST(FavoritesFile, KeepsTheUsersOrderAndNonLatinTextThroughARoundTrip) {
    FavoritesLists lists;
    lists.names = {L"Zeta", L"Alpha", L"\x0414\x043E\x043A\x0443\x043C\x0435\x043D\x0442\x044B"};
    lists.paths = {L"C:\\A", L"C:\\Z", L"C:\\\x0414\x043E\x043A"};
    lists.history[0] = {L"C:\\", L"C:\\\x0416"};
    std::string text = FavoritesFileText(lists);
    for (unsigned char c : text) EXPECT_LT(c, 0x80);  // every character one byte
    FavoritesLists back = Read(text);
    EXPECT_EQ(back.names, lists.names);
    EXPECT_EQ(back.paths, lists.paths);
    EXPECT_EQ(back.history[0], lists.history[0]);
    EXPECT_TRUE(back.history[1].empty());
}

// FAVORITES_MAX + 5 pairs are written. The last kept name being "n199" means the first ones are
// kept, and the test takes FAVORITES_MAX to be 200.
TEST(FavoritesFile, ReadsAtMostTheMenusNumberOfFavourites) {
    std::string text;
    for (int i = 0; i < FAVORITES_MAX + 5; ++i) text += "2n" + std::to_string(i) + "\r\n3C:\\p\r\n";
    FavoritesLists lists = Read(text);
    ASSERT_EQ((int)lists.names.size(), FAVORITES_MAX);
    EXPECT_EQ(lists.names.back(), L"n199");
}

// One field per line in a fixed order, with the face name fourth. The expected text pins down
// every default value.
TEST(FontFile, DefaultsWrittenAsFourteenLines) {
    EXPECT_EQ(FontFileText(DefaultPanelFontRecord()),
              "238\r\n2\r\n0\r\nMicrosoft Sans Serif\r\n-11\r\n0\r\n0\r\n3\r\n34\r\n1\r\n0\r\n0\r\n400\r\n0\r\n");
}

// Every field holds a non-default value and the face name holds a non-Latin character, so a field
// dropped or swapped in either direction breaks the memcmp. 0 is the success result.
TEST(FontFile, ReadsBackWhatWasWritten) {
    FontRecord f = {};
    f.height = -20;
    f.width = 7;
    f.escapement = 900;
    f.orientation = 450;
    f.weight = 700;
    f.italic = 1;
    f.underline = 1;
    f.strikeOut = 1;
    f.charSet = 204;
    f.outPrecision = 4;
    f.clipPrecision = 1;
    f.quality = 5;
    f.pitchAndFamily = 49;
    wcscpy(f.faceName, L"Courier \x0416");
    std::string text = FontFileText(f);
    FontRecord back;
    ASSERT_EQ(FontFromFileText((const unsigned char*)text.data(), text.size(), &back), 0);
    EXPECT_EQ(memcmp(&back, &f, sizeof(f)), 0);
}

// 460 keeps its low byte, 460 - 256 = 204, in charSet. The three leading blanks go, and 40 'F'
// become 31.
TEST(FontFile, ValuesAsTheRecordKeepsThem) {
    // Byte fields keep the low byte; the face name loses leading blanks and
    // keeps 31 characters.
    std::string text = "460\r\n2\r\n0\r\n   " + std::string(40, 'F') + "\r\n-13\r\n0\r\n0\r\n3\r\n34\r\n1\r\n0\r\n0\r\n400\r\n0\r\n";
    FontRecord f;
    ASSERT_EQ(FontFromFileText((const unsigned char*)text.data(), text.size(), &f), 0);
    EXPECT_EQ(f.charSet, 204);
    EXPECT_EQ(f.height, -13);
    EXPECT_EQ(std::wstring(f.faceName), std::wstring(31, L'F'));
}

// The damage is: empty text, the last line cut, a non-number, an empty face, and a height beyond
// int. Each gives result 1 and the whole record set to the defaults. The 0x55 fill shows that no
// byte is left unwritten.
TEST(FontFile, AnythingNotWholeGivesTheDefaultsWhole) {
    const std::string good = FontFileText(DefaultPanelFontRecord());
    const std::string damaged[] = {
        "",
        good.substr(0, good.size() - 3),              // last line missing
        "238\r\n2\r\nzero\r\n" + good.substr(good.find("Microsoft")),  // not a number
        "238\r\n2\r\n0\r\n\r\n-11\r\n0\r\n0\r\n3\r\n34\r\n1\r\n0\r\n0\r\n400\r\n0\r\n",  // no face
        "238\r\n2\r\n0\r\nArial\r\n99999999999\r\n0\r\n0\r\n3\r\n34\r\n1\r\n0\r\n0\r\n400\r\n0\r\n",
    };
    const FontRecord defaults = DefaultPanelFontRecord();
    for (const std::string& text : damaged) {
        FontRecord f;
        memset(&f, 0x55, sizeof(f));
        EXPECT_EQ(FontFromFileText((const unsigned char*)text.data(), text.size(), &f), 1) << text;
        EXPECT_EQ(memcmp(&f, &defaults, sizeof(f)), 0) << text;
    }
}

}  // namespace
