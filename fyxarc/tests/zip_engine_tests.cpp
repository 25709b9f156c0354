// The ZIP engines in process over the real ZIP libraries: the shared
// samples, a pack and its unpack with selections, overwrite answers, the
// cancel of both, and the unpack library missing.
#include <gtest/gtest.h>

#include "script_host.h"
#include "zip_cases.h"
#include "arc_worker.h"
#include "list.h"
#include "zip_engine.h"

using namespace arctest;
using namespace fyxarc;

namespace {

// Each suite publishes the built-in lines once, so error texts can be compared with BuiltinLine
// values.
class ZipEngine : public testing::Test {
protected:
    static void SetUpTestSuite() { PublishEnglishLines(); }
};

struct ZipRunState {
    ArcJob job;
    ScriptHost host{&job};
    int result = 0;
};

// The first call counts the UTF-8 text including its terminator; the string gets one character
// fewer, and the second call fills it. An empty input gives n = 1 and skips the second call, and a
// failed count gives an empty string.
std::wstring Wide(const std::string& utf8) {
    int n = MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), -1, nullptr, 0);
    std::wstring out(size_t(n > 0 ? n - 1 : 0), L'\0');
    if (n > 1) MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), -1, &out[0], n);
    return out;
}

// As in the RAR tests, a selection selects operation 6 and none selects operation 2; no panel path
// is set.
void Unpack(ZipRunState* r, const std::wstring& dir, const std::wstring& name, const std::wstring& target,
            const Selection* selection = nullptr, uint32_t options = 0) {
    PluginParams p = Request(selection ? 6 : 2, 8, dir, name, target);
    p.options = options;
    StartJob(&r->job, p);
    r->result = ZipUnpack(&r->job, &r->host, selection);
}

// A source tree: docs\a.txt, docs\sub\b.txt, docs\empty\, x.c, big.bin.
void MakeSource(const std::wstring& dir) {
    fyxtest::MakeFolder(dir + L"\\docs");
    fyxtest::MakeFolder(dir + L"\\docs\\sub");
    fyxtest::MakeFolder(dir + L"\\docs\\empty");
    fyxtest::WriteFileBytes(dir + L"\\docs\\a.txt", "alpha");
    fyxtest::WriteFileBytes(dir + L"\\docs\\sub\\b.txt", "beta!");
    fyxtest::WriteFileBytes(dir + L"\\x.c", "int x;");
}

// Packs items named relative to `source` into the archive `name` inside `target`, with operation 4
// and source kind 0.
int Pack(ZipRunState* r, const std::wstring& source, const std::wstring& target, const std::wstring& name,
         const std::vector<PackItem>& items) {
    PluginParams p = Request(4, 0, source, name, target);
    StartJob(&r->job, p);
    return ZipPack(&r->job, &r->host, items);
}

TEST_F(ZipEngine, SharedSamplesUnpack) {
    std::wstring dir = fyxtest::TestDataDir() + L"\\zip";
    int checked = 0;
    for (const fyxziptest::ArchiveCase& c : fyxziptest::ArchiveCases()) {
        // Only samples that open and need no password are unpacked.
        if (c.opened != fyxziptest::kOk || c.password[0]) continue;
        SCOPED_TRACE(c.file);
        fyxtest::TempDir out;
        ZipRunState r;
        Unpack(&r, dir, Wide(c.file), out.path());
        for (const fyxziptest::ExpectedEntry& e : c.entries) {
            if (e.unpacked != fyxziptest::kOk) continue;
            std::string stored = e.name;
            // Hostile names land made safe; only that nothing left the target is checked.
            if (stored.find(':') != std::string::npos || stored.find("..") != std::string::npos || stored[0] == '/') {
                EXPECT_FALSE(fyxtest::FileExists(L"C:\\xt"));
                continue;
            }
            std::wstring name = Wide(e.name);
            for (wchar_t& ch : name)
                if (ch == L'/') ch = L'\\';
            // Entries ending in a separator are folders and carry no size to check.
            if (!name.empty() && name.back() == L'\\') continue;
            std::string bytes = fyxtest::FileBytes(out.File(name));
            EXPECT_EQ(uint64_t(e.size), bytes.size()) << e.name;
            ++checked;
        }
    }
    // More than ten entries must have been checked, so a run that skipped everything cannot pass.
    EXPECT_GT(checked, 10);
}

TEST_F(ZipEngine, PackTotalsAndRoundTripWithSelections) {
    fyxtest::TempDir src, dest;
    MakeSource(src.path());
    std::vector<PackItem> items = {{true, "docs"}, {false, "x.c"}};
    // The total counts the unpacked bytes of every file under docs plus x.c: 5 + 5 + 6 = 16.
    EXPECT_EQ(16u, PackTotal(src.path(), items));
    // Unreadable names count 0.
    EXPECT_EQ(16u, PackTotal(src.path(), {{true, "docs"}, {false, "x.c"}, {false, "missing"}}));
    ZipRunState packing;
    ASSERT_EQ(0, Pack(&packing, src.path(), dest.path(), L"p.zip", items));
    EXPECT_TRUE(packing.host.errors.empty());
    // A finished pack must leave the total bar at 100 percent.
    EXPECT_EQ(100, TitlePercent(packing.job.totalBar));

    struct Case {
        Selection sel;
        std::vector<std::wstring> tree;
    } cases[] = {
        {{9, L"", L"docs", {}},
         {L"docs\\", L"docs\\a.txt=alpha", L"docs\\empty\\", L"docs\\sub\\", L"docs\\sub\\b.txt=beta!"}},
        {{9, L"docs", L"sub", {}}, {L"sub\\", L"sub\\b.txt=beta!"}},
        {{8, L"docs", L"a.txt", {}}, {L"a.txt=alpha"}},
        {{8, L"", L"a.txt", {}}, {}},
        {{10, L"", L"", {{true, L"docs"}, {false, L"x.c"}}},
         {L"docs\\", L"docs\\a.txt=alpha", L"docs\\empty\\", L"docs\\sub\\", L"docs\\sub\\b.txt=beta!", L"x.c=int x;"}},
        {{8, L"", L"..\\x.c", {}}, {}},
    };
    for (const Case& c : cases) {
        fyxtest::TempDir out;
        ZipRunState r;
        Unpack(&r, dest.path(), L"p.zip", out.path(), &c.sel);
        // Every selection must end without an error box, even one that matches no entry.
        EXPECT_TRUE(r.host.errors.empty()) << c.sel.entryName;
        EXPECT_EQ(c.tree, Tree(out.path())) << c.sel.kind << " " << c.sel.entryName;
    }
}

TEST_F(ZipEngine, OverwriteAnswers) {
    fyxtest::TempDir src, dest;
    fyxtest::WriteFileBytes(src.File(L"a.txt"), "new a");
    fyxtest::WriteFileBytes(src.File(L"b.txt"), "new b");
    ZipRunState packing;
    ASSERT_EQ(0, Pack(&packing, src.path(), dest.path(), L"o.zip", {{false, "a.txt"}, {false, "b.txt"}}));
    struct Case {
        std::vector<int> answers;
        const char *a, *b;
        int asked;
    } cases[] = {
        {{ASK_OVERWRITE, ASK_SKIP}, "new a", "old b", 2},
        {{ASK_OVERWRITE_ALL}, "new a", "new b", 1},
        {{ASK_SKIP, ASK_OVERWRITE}, "old a", "new b", 2},
        {{ASK_SKIP_ALL}, "old a", "old b", 1},
        {{ASK_CANCEL}, "old a", "old b", 1},  // Cancel skips this and later existing files
    };
    // Fresh old copies of both files are written before every case, so each case starts from the
    // same state.
    for (const Case& c : cases) {
        fyxtest::TempDir out;
        fyxtest::WriteFileBytes(out.File(L"a.txt"), "old a");
        fyxtest::WriteFileBytes(out.File(L"b.txt"), "old b");
        ZipRunState r;
        for (int a : c.answers) r.host.overwrite.push_back(a);
        Unpack(&r, dest.path(), L"o.zip", out.path());
        EXPECT_EQ(c.a, fyxtest::FileBytes(out.File(L"a.txt"))) << c.answers[0];
        EXPECT_EQ(c.b, fyxtest::FileBytes(out.File(L"b.txt"))) << c.answers[0];
        EXPECT_EQ(c.asked, r.host.CountAsked(L"overwrite")) << c.answers[0];
        EXPECT_TRUE(r.host.errors.empty());
    }
}

TEST_F(ZipEngine, CancelKeepsOverwrittenFileAndUpdatedArchive) {
    fyxtest::TempDir src, dest;
    // Each file is 4 MiB (4194304 bytes), so both pack and unpack pass several safe points.
    std::string big(4 << 20, 'z');
    fyxtest::WriteFileBytes(src.File(L"one.bin"), big);
    fyxtest::WriteFileBytes(src.File(L"two.bin"), big);
    ZipRunState packing;
    ASSERT_EQ(0, Pack(&packing, src.path(), dest.path(), L"c.zip", {{false, "one.bin"}, {false, "two.bin"}}));
    std::string archive = fyxtest::FileBytes(dest.File(L"c.zip"));
    ASSERT_FALSE(archive.empty());

    // Unpack over an existing one.bin, cancelled while it is written.
    fyxtest::TempDir out;
    fyxtest::WriteFileBytes(out.File(L"one.bin"), "keep me");
    ZipRunState r;
    r.host.overwrite.push_back(ASK_OVERWRITE);
    // The existing one.bin is confirmed for overwrite, then cancelled at the sixth safe point
    // while it is written.
    r.host.cancelAt = 6;
    Unpack(&r, dest.path(), L"c.zip", out.path());
    EXPECT_TRUE(r.host.errors.empty());
    // The cancelled write must leave the old one.bin untouched, and two.bin must never appear.
    EXPECT_EQ("keep me", fyxtest::FileBytes(out.File(L"one.bin")));
    EXPECT_EQ((std::vector<std::wstring>{L"one.bin"}), fyxtest::FolderNames(out.path()));

    // Update the archive with a changed file, cancelled on the way: the archive stays as it was.
    fyxtest::WriteFileBytes(src.File(L"two.bin"), std::string(4 << 20, 'q'));
    ZipRunState update;
    // Cancelled at the third safe point, the update must leave the archive byte for byte as
    // before, with no other file beside it.
    update.host.cancelAt = 3;
    Pack(&update, src.path(), dest.path(), L"c.zip", {{false, "one.bin"}, {false, "two.bin"}});
    EXPECT_TRUE(update.host.errors.empty());
    EXPECT_EQ(archive, fyxtest::FileBytes(dest.File(L"c.zip")));
    EXPECT_EQ((std::vector<std::wstring>{L"c.zip"}), fyxtest::FolderNames(dest.path()));
}

TEST_F(ZipEngine, MissingUnpackLibraryIsShown) {
    // 32768 characters are enough for any environment value; n is 0 if PATH was not set, and then
    // it is removed again instead of restored.
    wchar_t saved[32768];
    DWORD n = GetEnvironmentVariableW(L"PATH", saved, 32768);
    SetEnvironmentVariableW(L"PATH", L"C:\\fyxarc-nowhere");
    fyxtest::TempDir out;
    ZipRunState r;
    Unpack(&r, out.path(), L"any.zip", out.path());
    // PATH is restored before any assertion, so a failing ASSERT cannot leave it changed for later
    // tests.
    SetEnvironmentVariableW(L"PATH", n ? saved : nullptr);
    ASSERT_EQ(1u, r.host.errors.size());
    EXPECT_EQ(std::wstring(BuiltinLine(352)) + L"\n\n" + out.File(L"any.zip") + L"\n\nUNZIP32.DLL", r.host.errors[0]);
}

TEST_F(ZipEngine, ListedArchivesHaveTheirUnpackedTotals) {
    fyxtest::TempDir src, dest;
    MakeSource(src.path());
    ZipRunState packing;
    ASSERT_EQ(0, Pack(&packing, src.path(), dest.path(), L"t.zip", {{true, "docs"}, {false, "x.c"}}));
    // The listed size is the unpacked total of 16 bytes; a file that is no archive, or a list type
    // of 0, gives 0.
    EXPECT_EQ(16u, ListedArchiveSize(dest.File(L"t.zip").c_str(), FYXLST_TYPE_ZIP));
    fyxtest::WriteFileBytes(dest.File(L"no.zip"), "no archive");
    EXPECT_EQ(0u, ListedArchiveSize(dest.File(L"no.zip").c_str(), FYXLST_TYPE_ZIP));
    EXPECT_EQ(0u, ListedArchiveSize(dest.File(L"t.zip").c_str(), 0));
}

}  // namespace
