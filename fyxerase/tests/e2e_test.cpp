// The real delete tool from a program folder: requests stored as the main
// program stores them, its questions answered through their buttons, its end
// report received, and the disk checked.
#include <gtest/gtest.h>

#include "erase_driver.h"
#include "resource.h"

using namespace fyxtest;
using namespace erase;

namespace {

// The dialog library's four-button question numbers its buttons from this id, so the directory
// question's Skip is pressed by it.
const int FOUR_BUTTON_FIRST = 1000;  // the directory question's Skip

// Each test gets a fresh temporary folder holding an empty src and a driver that runs the real
// tool; SetUp stops the test at once when the driver is not ready.
class EraseEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(driver.ready());
        src = dir.File(L"src");
        MakeFolder(src);
    }
    TempDir dir;
    std::wstring src;
    Driver driver;
};

void Attributes(const std::wstring& path, DWORD a) { SetFileAttributesW(path.c_str(), a); }

// Option bit 0 stands for Delete All on hidden or system files and bit 1 for read-only ones, so
// each of the four combinations expects its own question counts.
TEST_F(EraseEndToEnd, ProtectedTreeUnderEachOptionsCombination) {
    for (uint32_t options = 0; options < 4; options++) {
        std::wstring top = JoinPath(src, L"tree" + std::to_wstring(options));
        MakeFolder(top);
        MakeFolder(JoinPath(top, L"sub"));
        WriteFileBytes(JoinPath(top, L"plain.txt"), "p");
        WriteFileBytes(JoinPath(top, L"ro.txt"), "r");
        WriteFileBytes(JoinPath(top, L"sub\\hid.txt"), "h");
        WriteFileBytes(JoinPath(top, L"sub\\sys.txt"), "s");
        Attributes(JoinPath(top, L"ro.txt"), FILE_ATTRIBUTE_READONLY);
        Attributes(JoinPath(top, L"sub\\hid.txt"), FILE_ATTRIBUTE_HIDDEN);
        Attributes(JoinPath(top, L"sub\\sys.txt"), FILE_ATTRIBUTE_SYSTEM);
        std::wstring name = L"tree" + std::to_wstring(options);
        ASSERT_TRUE(driver.Start(driver.Request(0, 9, src, name.c_str(), options)));
        int hiddenAsked = 0, readOnlyAsked = 0;
        // Every question answered Delete through its button.
        for (HWND q; (q = driver.WaitDialog(5000)) != NULL;) {
            std::wstring texts = DialogTexts(q);
            // Questions are told apart by their text; any other question fails the test.
            if (texts.find(L"SYSTEM or HIDDEN") != std::wstring::npos) hiddenAsked++;
            else if (texts.find(L"READONLY") != std::wstring::npos) readOnlyAsked++;
            else ADD_FAILURE() << "unexpected question: " << std::string(texts.begin(), texts.end());
            // Pictures are taken only at the very first question of the run without options.
            if (options == 0 && hiddenAsked + readOnlyAsked == 1) {
                HWND window = driver.ToolWindow();
                driver.Screenshot(q, L"erase_protected_question");
                // The question covers the window: moved below it for the picture.
                RECT w;
                GetWindowRect(window, &w);
                SetWindowPos(q, NULL, w.left, w.bottom + 10, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
                driver.Screenshot(window, L"erase_window_held_at_question");
            }
            // Delete, not Delete All, is pressed, so every protected file still brings its own
            // question.
            driver.Press(q, IDC_PROTECTED_DELETE);
        }
        ASSERT_TRUE(driver.Finish()) << options;
        // Without bit 0 both hid.txt and sys.txt are asked about, since system files share the
        // hidden question; with options 2, for example, hiddenAsked is 2 and readOnlyAsked 0.
        EXPECT_EQ((options & 1) ? 0 : 2, hiddenAsked) << options;
        EXPECT_EQ((options & 2) ? 0 : 1, readOnlyAsked) << options;
        EXPECT_FALSE(FileExists(top)) << options;
    }
    EXPECT_TRUE(FolderNames(src).empty());
}

TEST_F(EraseEndToEnd, HeldOpenFileSkipLeavesItRetryAfterClosingDeletesIt) {
    std::wstring path = JoinPath(src, L"held.txt");
    WriteFileBytes(path, "held");
    // The handle shares only reading, so the delete fails while it is open and the error question
    // appears.
    HANDLE held = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, 0, NULL);
    ASSERT_NE(INVALID_HANDLE_VALUE, held);

    ASSERT_TRUE(driver.Start(driver.Request(0, 8, src, L"held.txt")));
    HWND q = driver.WaitDialog();
    ASSERT_TRUE(q);
    std::wstring texts = DialogTexts(q);
    EXPECT_NE(std::wstring::npos, texts.find(L"Name:")) << texts.c_str();
    EXPECT_NE(std::wstring::npos, texts.find(L"held.txt"));
    // Skip must be the default button, so a stray Enter leaves the file.
    EXPECT_TRUE(GetWindowLongW(GetDlgItem(q, IDC_ERROR_SKIP), GWL_STYLE) & BS_DEFPUSHBUTTON) << "Skip is the default";
    driver.Screenshot(q, L"erase_error_question");
    driver.Press(q, IDC_ERROR_SKIP);
    ASSERT_TRUE(driver.Finish());
    EXPECT_EQ("held", FileBytes(path));

    ASSERT_TRUE(driver.Start(driver.Request(0, 8, src, L"held.txt")));
    q = driver.WaitDialog();
    ASSERT_TRUE(q);
    // The handle is closed while the question stands, so the Retry attempt finds the file free and
    // deletes it.
    CloseHandle(held);
    driver.Press(q, IDC_ERROR_RETRY);
    ASSERT_TRUE(driver.Finish());
    EXPECT_FALSE(FileExists(path));
}

TEST_F(EraseEndToEnd, DirectoryThatStaysIsAskedAboutWithSkipFirst) {
    std::wstring top = JoinPath(src, L"keep");
    MakeFolder(top);
    std::wstring path = JoinPath(top, L"held.txt");
    WriteFileBytes(path, "held");
    HANDLE held = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, 0, NULL);
    ASSERT_NE(INVALID_HANDLE_VALUE, held);
    // Ignore all errors: the file is skipped silently, its directory is asked about.
    ASSERT_TRUE(driver.Start(driver.Request(0, 9, src, L"keep", 4)));
    HWND q = driver.WaitDialog();
    ASSERT_TRUE(q);
    std::wstring texts = DialogTexts(q);
    EXPECT_NE(std::wstring::npos, texts.find(L"Directory:")) << texts.c_str();
    EXPECT_EQ(L"Skip", ControlText(q, FOUR_BUTTON_FIRST));
    driver.Screenshot(q, L"erase_directory_question");
    driver.Press(q, FOUR_BUTTON_FIRST);
    ASSERT_TRUE(driver.Finish());
    // Closed only after the run, so the file was still held when the directory question came.
    CloseHandle(held);
    EXPECT_EQ("held", FileBytes(path));
}

TEST_F(EraseEndToEnd, CancelDuringALargeDeleteStopsAtOnceAndDeletesNothingMore) {
    std::wstring top = JoinPath(src, L"many");
    MakeFolder(top);
    // 20 directories of 400 empty files keep the run going long enough to cancel it in the middle.
    const int directories = 20, files = 400;
    for (int d = 0; d < directories; d++) {
        std::wstring sub = JoinPath(top, L"d" + std::to_wstring(d));
        MakeFolder(sub);
        for (int i = 0; i < files; i++) WriteFileBytes(JoinPath(sub, L"f" + std::to_wstring(i)), "");
    }
    ASSERT_TRUE(driver.Start(driver.Request(0, 9, src, L"many")));
    HWND window = driver.ToolWindow();
    ASSERT_TRUE(window);
    // The question comes once the delete is under way: the first directory gone.
    auto oneGone = [&] {
        for (int d = 0; d < directories; d++)
            if (!FileExists(JoinPath(top, L"d" + std::to_wstring(d)))) return true;
        return false;
    };
    DWORD start = GetTickCount();
    while (!oneGone() && GetTickCount() - start < 20000) driver.Pump(5);
    // A click of control 1 is posted as the tool's Cancel; the cancel question that follows is
    // checked below.
    PostMessageW(window, WM_COMMAND, MAKEWPARAM(1, BN_CLICKED), 0);
    HWND box = driver.WaitDialog();
    ASSERT_TRUE(box) << "the run ended before the question";
    EXPECT_NE(std::wstring::npos, DialogTexts(box).find(L"Cancel operation?"));
    // Counted while the question stands, then compared twice: the worker must not delete while
    // asked, nor after Yes.
    size_t during = CountBelow(top);
    driver.Screenshot(box, L"erase_cancel_question");
    RECT w;  // the question covers the window: moved below it for the picture
    GetWindowRect(window, &w);
    SetWindowPos(box, NULL, w.left, w.bottom + 10, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    driver.Screenshot(window, L"erase_window_running");
    EXPECT_EQ(during, CountBelow(top)) << "the worker pauses while the question stands";
    driver.Press(box, IDYES);
    ASSERT_TRUE(driver.Finish());
    EXPECT_EQ(during, CountBelow(top)) << "nothing more after Yes";
    EXPECT_GT(during, 0u);
    // Something was deleted and something stays: fewer than all 20 times 401 entries (8020)
    // remain.
    EXPECT_LT(during, (size_t)(directories * (files + 1)));
}

TEST_F(EraseEndToEnd, EmptyNamesNeverRemoveTheSourceDirectory) {
    WriteFileBytes(JoinPath(src, L"a.txt"), "a");
    WriteFileBytes(JoinPath(src, L"b.txt"), "b");
    for (uint32_t kind : {8u, 9u}) {
        // Option 7 sets all three flags so no question stops the run; an empty name joined to src
        // would name src itself, so kinds 8 and 9 must leave both files.
        ASSERT_TRUE(driver.Start(driver.Request(0, kind, src, L"", 7)));
        ASSERT_TRUE(driver.Finish()) << kind;
        EXPECT_EQ(2u, FolderNames(src).size()) << kind;
    }
    // A list whose second record has an empty name: the first goes, reading stops there.
    PluginParams p = driver.Request(0, 10, src, nullptr, 7);
    // The bool marks a directory; reading stops at the empty second name, so a.txt goes and b.txt
    // stays.
    driver.WriteList(&p, {{false, L"a.txt"}, {true, L""}, {false, L"b.txt"}});
    ASSERT_TRUE(driver.Start(p));
    ASSERT_TRUE(driver.Finish());
    EXPECT_FALSE(FileExists(JoinPath(src, L"a.txt")));
    EXPECT_TRUE(FileExists(JoinPath(src, L"b.txt")));
}

TEST_F(EraseEndToEnd, ListOfFilesAndDirectoriesGoesForGood) {
    MakeFolder(JoinPath(src, L"d"));
    MakeFolder(JoinPath(src, L"d\\e"));
    WriteFileBytes(JoinPath(src, L"d\\e\\x.txt"), "x");
    WriteFileBytes(JoinPath(src, L"one.txt"), "1");
    WriteFileBytes(JoinPath(src, L"stay.txt"), "s");
    PluginParams p = driver.Request(0, 10, src, nullptr);
    // Only the listed directory with its subtree and one.txt go; stay.txt is not listed.
    driver.WriteList(&p, {{true, L"d"}, {false, L"one.txt"}});
    ASSERT_TRUE(driver.Start(p));
    ASSERT_TRUE(driver.Finish());
    EXPECT_EQ(std::vector<std::wstring>{L"stay.txt"}, FolderNames(src));
}

typedef BOOLEAN(WINAPI* CreateLink)(LPCWSTR, LPCWSTR, DWORD);

TEST_F(EraseEndToEnd, DirectoryLinkInsideATreeGoesItsTargetStays) {
    std::wstring target = dir.File(L"target");
    MakeFolder(target);
    WriteFileBytes(JoinPath(target, L"precious.txt"), "keep me");
    std::wstring top = JoinPath(src, L"top");
    MakeFolder(top);
    WriteFileBytes(JoinPath(top, L"a.txt"), "a");
    std::wstring link = JoinPath(top, L"link");
    // Looked up at run time; flag 1 asks for a directory link, and the test is skipped where none
    // can be made.
    CreateLink create = (CreateLink)(void*)GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "CreateSymbolicLinkW");
    if (!create || !create(link.c_str(), target.c_str(), 1)) GTEST_SKIP() << "directory links cannot be made here";
    DWORD a = GetFileAttributesW(link.c_str());
    // The engine recognises a directory link from its attributes, so a link reported without the
    // reparse-point bit would not exercise that case.
    if (a == INVALID_FILE_ATTRIBUTES || !(a & FILE_ATTRIBUTE_REPARSE_POINT))
        GTEST_SKIP() << "links are not reported as reparse points here";
    ASSERT_TRUE(driver.Start(driver.Request(0, 9, src, L"top")));
    ASSERT_TRUE(driver.Finish());
    EXPECT_FALSE(FileExists(top));
    // The link is removed as a link: its target and the file in it stay.
    EXPECT_EQ("keep me", FileBytes(JoinPath(target, L"precious.txt")));
}

// The XDG trash that the test run points wine to.
std::wstring TrashFolder() {
    wchar_t home[MAX_PATH];
    DWORD n = GetEnvironmentVariableW(L"XDG_DATA_HOME", home, MAX_PATH);
    // Empty when the variable is unset or too long, and the callers then skip their tests.
    if (!n || n >= MAX_PATH) return L"";
    std::string unix;
    // Each wide character is narrowed by a plain cast, so only ASCII paths come through intact.
    for (const wchar_t* p = home; *p; p++) unix += (char)*p;
    return JoinPath(FromUnixPath(unix), L"Trash");
}

TEST_F(EraseEndToEnd, RecycleBinPutsTheFileIntoTheTrashWithItsOriginalPath) {
    std::wstring trash = TrashFolder();
    if (trash.empty()) GTEST_SKIP() << "no XDG_DATA_HOME given";
    // The tick count in the name keeps files left in the trash by earlier runs from matching.
    std::wstring name = L"recycled" + std::to_wstring(GetTickCount()) + L".txt";
    std::wstring path = JoinPath(src, name);
    WriteFileBytes(path, "to the bin");
    ASSERT_TRUE(driver.Start(driver.Request(1, 8, src, name.c_str())));
    ASSERT_TRUE(driver.Finish());
    EXPECT_FALSE(FileExists(path));
    // The trash keeps the file under files and its record under info as name.trashinfo, which
    // holds the original path.
    std::wstring kept = JoinPath(JoinPath(trash, L"files"), name);
    std::wstring info = JoinPath(JoinPath(trash, L"info"), name + L".trashinfo");
    EXPECT_EQ("to the bin", FileBytes(kept));
    std::string infoText = FileBytes(info);
    std::string narrow(name.begin(), name.end());
    EXPECT_NE(std::string::npos, infoText.find("Path=")) << infoText;
    EXPECT_NE(std::string::npos, infoText.find(narrow)) << infoText;
    DeleteFileW(kept.c_str());
    DeleteFileW(info.c_str());
}

// X: is a small tmpfs (scripts/test.sh mounts it as root), another file
// system than the trash's. A file there is never gone without a trace: either
// the system asks before deleting it for good (Windows, a drive without a
// recycle bin; answered No it stays, counted as skipped, no error question), or
// it arrives in the trash (wine copies it across file systems).
TEST_F(EraseEndToEnd, FileOnAnotherFileSystemIsNeverGoneWithoutTheSystemsQuestion) {
    ULARGE_INTEGER total;
    // 4u << 20 is 4 MiB: only a drive at most that large counts as the small X: drive.
    if (!GetDiskFreeSpaceExW(L"X:\\", NULL, &total, NULL) || total.QuadPart > 4u << 20)
        GTEST_SKIP() << "*** SKIPPED: no small drive X: (scripts/test.sh mounts it when run as root) ***";
    std::wstring trash = TrashFolder();
    if (trash.empty()) GTEST_SKIP() << "no XDG_DATA_HOME given";
    std::wstring name = L"nuke" + std::to_wstring(GetTickCount()) + L".txt";
    std::wstring path = L"X:\\" + name;
    WriteFileBytes(path, "not silently");
    ASSERT_TRUE(driver.Start(driver.Request(1, 8, L"X:\\", name.c_str())));
    HWND q = driver.WaitDialog(3000);
    // Either the system asks before deleting for good, or no question comes and the file must be
    // in the trash.
    if (q) {
        driver.Screenshot(q, L"erase_system_nuke_question");
        driver.Press(q, IDNO);
        // A No counts as skipped, so no error question may follow.
        EXPECT_FALSE(driver.WaitDialog(1500)) << "a No is no error";
        ASSERT_TRUE(driver.Finish());
        EXPECT_EQ("not silently", FileBytes(path));
        DeleteFileW(path.c_str());
        return;
    }
    ASSERT_TRUE(driver.Finish());
    std::wstring kept = JoinPath(JoinPath(trash, L"files"), name);
    EXPECT_FALSE(FileExists(path));
    EXPECT_EQ("not silently", FileBytes(kept)) << "gone without a question and not in the trash";
    DeleteFileW(kept.c_str());
    DeleteFileW(JoinPath(JoinPath(trash, L"info"), name + L".trashinfo").c_str());
}

// A trash that cannot take the file (its folder is a file): the system must
// ask before deleting for good. Answered No the file stays and no error
// question follows; answered Yes it goes.
TEST_F(EraseEndToEnd, FileThatCannotBeRecycledIsNeverDeletedForGoodWithoutTheSystemsQuestion) {
    std::wstring home = dir.File(L"xdg");
    MakeFolder(home);
    // A file named Trash in the new data home leaves the trash no folder to keep files in.
    WriteFileBytes(JoinPath(home, L"Trash"), "not a folder");
    wchar_t unixHome[MAX_PATH * 2];
    char* u = nullptr;
    typedef char*(CDECL * ToUnix)(const wchar_t*);
    // The converted path comes back on the process heap and is freed right after being widened.
    ToUnix toUnix = (ToUnix)(void*)GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name");
    if (!toUnix || !(u = toUnix(home.c_str()))) GTEST_SKIP() << "wine's own path conversion is missing";
    MultiByteToWideChar(CP_UTF8, 0, u, -1, unixHome, MAX_PATH * 2);
    HeapFree(GetProcessHeap(), 0, u);
    wchar_t saved[MAX_PATH * 2] = L"";
    GetEnvironmentVariableW(L"XDG_DATA_HOME", saved, MAX_PATH * 2);
    // The old value is saved first and restored after both runs.
    SetEnvironmentVariableW(L"XDG_DATA_HOME", unixHome);

    std::wstring path = JoinPath(src, L"bin.txt");
    WriteFileBytes(path, "ask first");
    // The first run answers No and the second Yes.
    for (int yes = 0; yes < 2; yes++) {
        ASSERT_TRUE(driver.Start(driver.Request(1, 8, src, L"bin.txt")));
        HWND q = driver.WaitDialog(5000);
        ASSERT_TRUE(q) << "no question";
        if (!yes) driver.Screenshot(q, L"erase_system_nuke_question");
        driver.Press(q, yes ? IDYES : IDNO);
        if (!yes) {
            EXPECT_FALSE(driver.WaitDialog(1500)) << "a No is no error";
        }
        ASSERT_TRUE(driver.Finish());
        // The file remains after No and is gone after Yes.
        EXPECT_EQ(yes == 0, FileExists(path)) << yes;
    }
    // An empty saved value removes the variable instead of setting it to an empty string.
    SetEnvironmentVariableW(L"XDG_DATA_HOME", saved[0] ? saved : NULL);
}

}  // namespace
