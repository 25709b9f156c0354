// Archive panels on archives made by the test: leaving by other ways, two
// panels in two archives, time order, too deep folders, a large folder read
// once, and whatever a listing library might deliver.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "archive_test_support.h"
#include "panel_archive.h"
#include "testkit.h"

namespace {

using archivetest::Member;
using archivetest::OpenPanel;
using archivetest::PanelPtr;
using archivetest::Position;
using archivetest::WriteZip;

// Row count passed as the last argument of every ArchiveOpen, ArchiveEnterFolder and ArchiveGoUp
// call in these tests.
const int kRows = 20;

// Packs a date into the DOS layout the ZIP writer takes: years since 1980 from bit 25, month from
// bit 21, day from bit 16, hour from bit 11, with minutes and seconds left zero; Dos(2015, 3, 1,
// 10) is 35 << 25 | 3 << 21 | 1 << 16 | 10 << 11.
uint32_t Dos(int year, int month, int day, int hour) {
    return (uint32_t)((year - 1980) << 25 | month << 21 | day << 16 | hour << 11);
}

// Opens the archive `name` of the panel's folder.
int Open(Panel* p, const std::wstring& dir, const wchar_t* name) {
    // Position answers -1 when the name is not listed; the expectation records the failure, but
    // the cursor falls back to row 0 so the open call still runs.
    int at = Position(p, name);
    EXPECT_GE(at, 0);
    NavSetCursor(p, at < 0 ? 0 : at);
    return ArchiveOpen(p, (dir + L"\\" + name).c_str(), kRows);
}

// Names in view order, rows 0 to total - 1, so ".." is included whenever the panel shows it.
std::vector<std::wstring> Names(const Panel* p) {
    std::vector<std::wstring> names;
    for (int i = 0; i < p->total; i++) names.push_back(p->view[i]->name);
    return names;
}

// Both rounds enter folder f of a.zip, then leave by a typed path (round 0) or a drive change
// (round 1); each way must return the panel to filesystem mode with no mode hooks and end the
// listing.
TEST(ArchivePanel, TypedPathAndDriveChangeEndTheListing) {
    fyxtest::TempDir dir;
    ASSERT_TRUE(WriteZip(dir.File(L"a.zip"), {{"f/x.txt", 5, 0}}));
    ASSERT_TRUE(fyxtest::MakeFolder(dir.File(L"other")));
    PanelPtr panels[2] = {OpenPanel(dir.path(), 0), OpenPanel(dir.path(), 1)};
    Panel* both[2] = {panels[0].get(), panels[1].get()};
    FyxListRecord r;
    for (int how = 0; how < 2; how++) {
        SCOPED_TRACE(how ? "drive change" : "typed path");
        Panel* p = panels[0].get();
        ASSERT_EQ(ARCHIVE_MOVED, Open(p, dir.path(), L"a.zip"));
        ASSERT_EQ(ARCHIVE_MOVED, ArchiveEnterFolder(p, L"f", kRows));
        NavContext context = {NULL, NULL, 0};
        if (how == 0) {
            ASSERT_EQ(0u, NavChangeDirectory(p, dir.File(L"other").c_str(), &context));
            EXPECT_EQ(dir.File(L"other"), p->currentPath);
        } else {
            NavDriveResult result;
            // Picks a drive letter other than the temp folder's own: Z when that folder is on C,
            // otherwise C.
            NavChangeDrive(both, 0, dir.path()[0] == L'C' ? L'Z' : L'C', 0, &context, &result);
            EXPECT_EQ(NAV_DRIVE_DONE, result.action);
        }
        EXPECT_EQ(PANEL_FILESYSTEM, p->settings.panelMode);
        EXPECT_TRUE(p->modeHooks == NULL);
        // With the listing ended, even a first read (next 0) answers FYXLST_ERROR.
        EXPECT_EQ(FYXLST_ERROR, FYXLST_ReadList(&r, 0, L"")) << "the listing has ended";
        // Puts the panel back in the temp folder so the second round can open a.zip from there
        // again.
        ASSERT_EQ(0, PanelChangeDirectory(p, dir.path().c_str()));
    }
}

// Both archives have a folder named "same"; entering, listing and sizing in one panel must not
// take anything from the other panel's archive.
TEST(ArchivePanel, TwoPanelsInTwoArchivesListAndSizeTheirOwnFolders) {
    fyxtest::TempDir dir;
    ASSERT_TRUE(WriteZip(dir.File(L"a.zip"), {{"same/one.txt", 100, 0}, {"same/two.txt", 20, 0}, {"a.txt", 1, 0}}));
    ASSERT_TRUE(WriteZip(dir.File(L"b.zip"), {{"same/three.txt", 7, 0}, {"same/deep/four.txt", 9000, 0}}));
    PanelPtr a = OpenPanel(dir.path(), 0), b = OpenPanel(dir.path(), 1);
    ASSERT_EQ(ARCHIVE_MOVED, Open(a.get(), dir.path(), L"a.zip"));
    ASSERT_EQ(ARCHIVE_MOVED, Open(b.get(), dir.path(), L"b.zip"));
    // Each folder read after the other panel's.
    ASSERT_EQ(ARCHIVE_MOVED, ArchiveEnterFolder(a.get(), L"same", kRows));
    // a.txt sits at the root of a.zip, so only the two files of "same" follow "..".
    EXPECT_EQ((std::vector<std::wstring>{L"..", L"one.txt", L"two.txt"}), Names(a.get()));
    ASSERT_EQ(ARCHIVE_MOVED, ArchiveEnterFolder(b.get(), L"same", kRows));
    EXPECT_EQ((std::vector<std::wstring>{L"..", L"deep", L"three.txt"}), Names(b.get()));
    // Row 1 is the folder deep, whose size is its only file's 9000 bytes.
    EXPECT_EQ(9000u, b->view[1]->size);
    ASSERT_EQ(ARCHIVE_MOVED, ArchiveGoUp(a.get(), kRows));
    int same = Position(a.get(), L"same");
    ASSERT_GE(same, 0);
    // 100 + 20 bytes of one.txt and two.txt.
    EXPECT_EQ(120u, a->view[same]->size);
    // Asked again after b's moves are still to come, then once more at the end, so a's size never
    // mixes with b.zip's 7 + 9000 = 9007.
    EXPECT_EQ(120u, ArchiveFolderSize(a.get(), a->view[same])) << "Space asks the right archive";
    ASSERT_EQ(ARCHIVE_MOVED, ArchiveGoUp(b.get(), kRows));
    EXPECT_EQ(9007u, ArchiveFolderSize(b.get(), b->view[Position(b.get(), L"same")]));
    EXPECT_EQ(120u, ArchiveFolderSize(a.get(), a->view[same]));
}

// The stored dates order 2001 < 2010 < 2015 < 2020, giving b, d, a, c; reversed gives c, a, d, b,
// with ".." first in both orders.
TEST(ArchivePanel, TimeSortUsesEachMembersDate) {
    fyxtest::TempDir dir;
    ASSERT_TRUE(WriteZip(dir.File(L"t.zip"), {{"a.txt", 1, Dos(2015, 3, 1, 10)},
                                             {"b.txt", 1, Dos(2001, 6, 2, 10)},
                                             {"c.txt", 1, Dos(2020, 1, 5, 10)},
                                             {"d.txt", 1, Dos(2010, 12, 24, 23)}}));
    PanelPtr p = OpenPanel(dir.path());
    // Set before opening so the very first listing of the archive is already in time order.
    p->settings.sortMode = SORT_TIME;
    ASSERT_EQ(ARCHIVE_MOVED, Open(p.get(), dir.path(), L"t.zip"));
    EXPECT_EQ((std::vector<std::wstring>{L"..", L"b.txt", L"d.txt", L"a.txt", L"c.txt"}), Names(p.get()));
    PanelApplySortMode(p.get(), SORT_TIME | SORT_REVERSE);
    EXPECT_EQ((std::vector<std::wstring>{L"..", L"c.txt", L"a.txt", L"d.txt", L"b.txt"}), Names(p.get()));
}

TEST(ArchivePanel, AFolderWhosePathWouldNotFitIsNotEntered) {
    fyxtest::TempDir dir;
    std::string outer(200, 'o'), inner(100, 'i');
    ASSERT_TRUE(WriteZip(dir.File(L"deep.zip"), {{outer + "/" + inner + "/x.txt", 3, 0}}));
    PanelPtr p = OpenPanel(dir.path());
    ASSERT_EQ(ARCHIVE_MOVED, Open(p.get(), dir.path(), L"deep.zip"));
    std::wstring o(outer.begin(), outer.end()), i(inner.begin(), inner.end());
    // Guards the setup: the temp path, "\deep.zip" (9 characters), a backslash and the
    // 200-character folder must stay under 260 so the outer folder can be entered; adding the
    // 100-character inner folder then cannot fit.
    ASSERT_LT(dir.path().size() + 9 + 1 + o.size(), 260u) << "the test folder is too deep for this test";
    ASSERT_EQ(ARCHIVE_MOVED, ArchiveEnterFolder(p.get(), o.c_str(), kRows));
    std::wstring before = p->currentPath;
    // Row 1 is the inner folder; the refusal must leave the cursor there.
    NavSetCursor(p.get(), 1);
    EXPECT_EQ(ARCHIVE_REFUSED, ArchiveEnterFolder(p.get(), i.c_str(), kRows));
    EXPECT_EQ(before, p->currentPath) << "the path is never cut";
    EXPECT_EQ((std::vector<std::wstring>{L"..", i}), Names(p.get()));
    EXPECT_EQ(1, p->cursor);
    EXPECT_EQ(PANEL_ARCHIVE, p->settings.panelMode);
}

// A listing library that counts its calls and may deliver what it likes.
struct FakeList {
    // Records handed out in order, one per read.
    std::vector<FyxListRecord> records;
    // Read position at which FakeRead answers FYXLST_ERROR; -1 never matches.
    int errorAt = -1;  // the call that answers with an error
    // Counts FakeBrowse calls, so a test can see how often the archive is parsed.
    int browses = 0;
    // Next record to deliver; a first read resets it to 0.
    size_t next = 0;
};
// Points the plain library functions at the current test's fake; the fixture sets it in SetUp.
FakeList* g_fake;

int FakeBrowse(const wchar_t*) {
    g_fake->browses++;
    return 0;
}
// A first read (next 0) restarts at record 0; a position equal to errorAt answers an error; past
// the last record a continuing read gets FYXLST_END and a first read FYXLST_EMPTY. With errorAt 1
// and three records, record 0 is delivered and the second call fails.
int FakeRead(FyxListRecord* r, int next, const wchar_t*) {
    if (!next) g_fake->next = 0;
    if ((int)g_fake->next == g_fake->errorAt) return FYXLST_ERROR;
    if (g_fake->next >= g_fake->records.size()) return next ? FYXLST_END : FYXLST_EMPTY;
    *r = g_fake->records[g_fake->next++];
    return FYXLST_DELIVERED;
}
// Always 77; the tests find this value as the size of folders the fake lists.
uint64_t FakeSize(const wchar_t*) { return 77; }
void FakeExit() {}

FyxListRecord Record(const std::wstring& name, uint32_t flags, uint64_t size = 1) {
    FyxListRecord r;
    // Zeroed first, so a name shorter than 260 characters keeps a terminator after it.
    memset(&r, 0, sizeof(r));
    wcsncpy(r.name, name.c_str(), 260);
    r.flags = flags;
    r.size = size;
    wcscpy(r.date, L"01.02.2003  04:05:06  A     ");
    return r;
}

// Replaces the listing library with the fakes for one test; x.zip is only written so the panel
// lists a real file to open, while what the archive contains comes from fake_.records.
class FakeListTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Kept and restored in TearDown so later tests get the real library back.
        saved_ = g_archiveLibrary;
        g_fake = &fake_;
        g_archiveLibrary = ArchiveLibrary{FakeBrowse, FakeRead, FakeSize, FakeExit};
        ASSERT_TRUE(WriteZip(dir_.File(L"x.zip"), {{"a.txt", 1, 0}}));
        panel_ = OpenPanel(dir_.path());
    }
    void TearDown() override { g_archiveLibrary = saved_; }
    ArchiveLibrary saved_;
    FakeList fake_;
    fyxtest::TempDir dir_;
    PanelPtr panel_;
};

TEST_F(FakeListTest, NamesThatLeadOutAndForeignFlagBitsAreNotTaken) {
    FyxListRecord unterminated = Record(L"", 0);
    // Fills all 260 characters, leaving no terminator inside the name field.
    for (int i = 0; i < 260; i++) unterminated.name[i] = L'u';
    fake_.records = {Record(L"", 0),        Record(L".", 1),     Record(L"..", 1),    Record(L"a\\b", 1),
                     Record(L"../up", 0),   Record(L"C:", 1),    Record(L"x/y", 0),   unterminated,
                     Record(L"dir", 1),     Record(L"dir", 1),   Record(L"odd", 0xFFFFFFFE, 5),
                     Record(L"ok.txt", 0)};
    Panel* p = panel_.get();
    ASSERT_EQ(ARCHIVE_MOVED, Open(p, dir_.path(), L"x.zip"));
    // Empty, ".", "..", separators, a drive colon and the unterminated name are dropped, and the
    // second "dir" is listed only once.
    EXPECT_EQ((std::vector<std::wstring>{L"..", L"dir", L"odd", L"ok.txt"}), Names(p));
    const PanelEntry* odd = p->view[2];
    // 0xFFFFFFFE has bit 0 clear, so odd is a file, and none of the other set bits may turn into
    // panel flags.
    EXPECT_EQ(0u, odd->flags & (EF_DIRECTORY | EF_SELECTED | EF_SIZE_KNOWN | EF_PARENT)) << "a file, unselected";
    EXPECT_EQ(5u, odd->size);
    // dir's size comes from FakeSize.
    EXPECT_EQ(77u, p->view[1]->size);
    EXPECT_EQ(0u, p->selectedFiles);
    EXPECT_EQ(ARCHIVE_REFUSED, ArchiveEnterFolder(p, L"..\\..", kRows));
    EXPECT_EQ(ARCHIVE_REFUSED, ArchiveEnterFolder(p, L"C:", kRows));
    // Both refusals leave the panel at the archive's root.
    EXPECT_EQ(dir_.File(L"x.zip"), p->currentPath);
}

// 300 folders and 9000 one-byte files: total 9301 and dirCount 301 both count "..", listedBytes is
// 9000, and archiveBytes adds 300 folders at 77 bytes each, 9000 + 23100 = 32100.
TEST_F(FakeListTest, ALargeFolderIsReadOnceAndGrowsThePool) {
    for (int i = 0; i < 300; i++) fake_.records.push_back(Record(L"d" + std::to_wstring(i), 1));
    for (int i = 0; i < 9000; i++) fake_.records.push_back(Record(L"f" + std::to_wstring(i), 0));
    Panel* p = panel_.get();
    ASSERT_EQ(ARCHIVE_MOVED, Open(p, dir_.path(), L"x.zip"));
    // The whole folder of 9300 records must come from one browse.
    EXPECT_EQ(1, fake_.browses) << "one parse for one entering";
    EXPECT_EQ(9301, p->total);
    EXPECT_EQ(301, p->dirCount);
    EXPECT_EQ(9000u, p->listedBytes);
    EXPECT_EQ(9000u + 300u * 77u, p->archiveBytes);
}

TEST_F(FakeListTest, AnErrorInTheMiddleLeavesTheArchiveWithTheCursorOnIt) {
    fake_.records = {Record(L"a", 1), Record(L"b.txt", 0), Record(L"c.txt", 0)};
    Panel* p = panel_.get();
    ASSERT_EQ(ARCHIVE_MOVED, Open(p, dir_.path(), L"x.zip"));
    // Row 1 is folder a, since ".." is row 0 and folders sort first.
    NavSetCursor(p, 1);
    // Folder a's listing delivers its first record, then fails on the second read.
    fake_.errorAt = 1;
    EXPECT_EQ(ARCHIVE_FAILED, ArchiveEnterFolder(p, L"a", kRows));
    EXPECT_EQ(PANEL_FILESYSTEM, p->settings.panelMode);
    EXPECT_EQ(dir_.path(), p->currentPath);
    EXPECT_EQ(std::wstring(L"x.zip"), p->view[p->cursor]->name);
    EXPECT_EQ(0, p->backDepth);
}

}  // namespace
