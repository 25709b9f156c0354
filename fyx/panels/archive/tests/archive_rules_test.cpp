// The plain rules of archive browsing: which member names a panel lists and
// enters, and the time a member sorts by.
#include <gtest/gtest.h>

#include <wchar.h>

#include "panel_archive.h"

// Empty names, "." and "..", any slash, backslash or colon are refused; dots elsewhere, as in
// "...", ".hidden" or "a..b", and non-ASCII letters pass.
TEST(ArchiveMemberName, OnlyNamesThatStayInsideTheirFolderAreListed) {
    struct Case {
        const wchar_t* name;
        int safe;
    } cases[] = {
        {L"readme.txt", 1}, {L"...", 1},      {L".hidden", 1}, {L"a..b", 1},  {L"\x0416\x0443\x043A", 1},
        {L"", 0},           {L".", 0},        {L"..", 0},      {L"a\\b", 0},  {L"\\", 0},
        {L"a/b", 0},        {L"C:", 0},       {L"x:y", 0},     {L"..\\x", 0}, {L"/etc", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(c.safe, ArchiveMemberNameIsSafe(c.name, wcslen(c.name))) << c.name;
    // The length 5 covers the terminator at index 2, so the name is refused rather than cut there.
    EXPECT_EQ(0, ArchiveMemberNameIsSafe(L"ab\0cd", 5)) << "a terminator inside the length";
    EXPECT_EQ(0, ArchiveMemberNameIsSafe(NULL, 0));
}

// The text is read as local time: converted back to local it gives the same fields; text it cannot
// read gives an all-zero time.
TEST(ArchiveDateText, GivesTheLocalTimeItShowsOrNothing) {
    FILETIME t = ArchiveDateTextTime(L"31.07.2009  15:51:04  A     ");
    FILETIME local;
    SYSTEMTIME s;
    ASSERT_TRUE(FileTimeToLocalFileTime(&t, &local));
    ASSERT_TRUE(FileTimeToSystemTime(&local, &s));
    EXPECT_EQ(2009, s.wYear);
    EXPECT_EQ(7, s.wMonth);
    EXPECT_EQ(31, s.wDay);
    EXPECT_EQ(15, s.wHour);
    EXPECT_EQ(51, s.wMinute);
    EXPECT_EQ(4, s.wSecond);
    FILETIME later = ArchiveDateTextTime(L"01.08.2009  00:00:00        ");
    // Midnight of the next day must compare later.
    EXPECT_LT(CompareFileTime(&t, &later), 0);

    // Empty and blank text, month 13, a non-digit day, a date without its time, and a null
    // pointer.
    const wchar_t* invalid[] = {L"", L"                             ", L"31.13.2009  15:51:04", L"3x.07.2009  15:51:04",
                                L"31.07.2009", NULL};
    for (const wchar_t* text : invalid) {
        FILETIME none = ArchiveDateTextTime(text);
        EXPECT_EQ(0u, none.dwLowDateTime | none.dwHighDateTime) << (text ? text : L"(null)");
    }
}
