// Old archives store 8-bit names in the OEM code page of the system that
// wrote them: unrar.dll and list.dll read them in this system's OEM code
// page. Run once as the system comes and once under a locale whose OEM code
// page is 866 (FYX_EXPECT_OEMCP names the page the run expects).
#include <gtest/gtest.h>

#include <windows.h>

#include <stdlib.h>
#include <string.h>

#include "list.h"
#include "oem_names_win.h"
#include "rar4_test_builder.h"
#include "testkit.h"
#include "unrar.h"

namespace {

// "Привет.txt" as a system with OEM code page 866 stores it.
const char kStored[] = "\x8F\xE0\xA8\xA2\xA5\xE2.txt";
const wchar_t kRussian[] = L"\u041F\u0440\u0438\u0432\u0435\u0442.txt";
const wchar_t kAs437[] = L"\u00C5\u03B1\u00BF\u00F3\u00D1\u0393.txt";

std::wstring WriteArchive(const fyxtest::TempDir& dir) {
    rar4test::FileSpec f;
    f.name = kStored;
    f.data = "hello";
    std::vector<uint8_t> bytes = rar4test::Archive(0, {}, {rar4test::FileBlock(f)});
    std::wstring path = dir.File(L"old.rar");
    fyxtest::WriteFileBytes(path, std::string(bytes.begin(), bytes.end()));
    return path;
}

std::wstring ExpectedName() {
    // A run under another page names it; otherwise the system's own page decides.
    const char* expect = getenv("FYX_EXPECT_OEMCP");
    if (expect && *expect) EXPECT_EQ(UINT(atoi(expect)), GetOEMCP()) << "the locale of this run was not taken";
    return GetOEMCP() == 866 ? kRussian : kAs437;
}

TEST(OemNames, CodePageDecoderReadsThePageOrNothing) {
    std::string utf8 = fyxarchive::CodePageNameToUtf8(866, (const uint8_t*)kStored, strlen(kStored));
    EXPECT_EQ("\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82.txt", utf8);
    // Code page 874 leaves 0xDB undefined: no guess, the core's 437 then reads it.
    EXPECT_EQ("", fyxarchive::CodePageNameToUtf8(874, (const uint8_t*)"\xDB", 1));
}

TEST(OemNames, UnrarLibraryNamesInThisSystemsOemCodePage) {
    fyxtest::TempDir dir;
    std::wstring path = WriteArchive(dir);
    RAROpenArchiveDataEx open;
    memset(&open, 0, sizeof open);
    open.ArcNameW = const_cast<wchar_t*>(path.c_str());
    open.OpenMode = RAR_OM_EXTRACT;
    HANDLE h = RAROpenArchiveEx(&open);
    ASSERT_TRUE(h != NULL);
    RARHeaderDataEx header;
    memset(&header, 0, sizeof header);
    ASSERT_EQ(0, RARReadHeaderEx(h, &header));
    EXPECT_EQ(ExpectedName(), std::wstring(header.FileNameW));
    // Extracted under that name.
    EXPECT_EQ(0, RARProcessFileW(h, RAR_EXTRACT, const_cast<wchar_t*>(dir.path().c_str()), nullptr));
    RARCloseArchive(h);
    EXPECT_EQ("hello", fyxtest::FileBytes(dir.File(ExpectedName())));
}

TEST(OemNames, ListLibraryNamesInThisSystemsOemCodePage) {
    fyxtest::TempDir dir;
    std::wstring path = WriteArchive(dir);
    ASSERT_EQ(0, FYXLST_BrowseArchive(path.c_str()));
    FyxListRecord record;
    memset(&record, 0, sizeof record);
    ASSERT_EQ(FYXLST_DELIVERED, FYXLST_ReadList(&record, 0, L""));
    EXPECT_EQ(ExpectedName(), std::wstring(record.name));
    FYXLST_ExitList();
}

}  // namespace
