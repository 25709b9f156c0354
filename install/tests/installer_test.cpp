// The x86_64 setup program run for real: a silent install into a temporary
// folder, Fyx started from there, and the uninstaller removing what was
// installed while the user's settings stay unless asked for.
#include <gtest/gtest.h>
#include <shlobj.h>

#include <string>
#include <vector>

#include "testkit.h"

using namespace fyxtest;

namespace {

std::wstring SetupPath() { return FromUnixPath(FYX_SETUP_PATH); }

// The release's files, relative, with Windows separators.
std::vector<std::wstring> ReleaseFiles() {
    // The list is read as bytes and split on '\n'; a last line without a newline still counts
    // because the missing newline ends it at the text's end, and empty lines are skipped.
    std::string text = FileBytes(FromUnixPath(FYX_RELEASE_LIST));
    std::vector<std::wstring> names;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        if (line.empty()) continue;
        // Each byte becomes one wide character, so the names are taken as plain ASCII; each '/'
        // then turns into '\\' so the names join onto the install folder.
        std::wstring name(line.begin(), line.end());
        for (wchar_t& c : name)
            if (c == L'/') c = L'\\';
        names.push_back(name);
    }
    return names;
}

std::wstring StartMenuFolder() {
    wchar_t path[MAX_PATH] = {};
    // This is the all-users Start menu programs folder; its Fyx subfolder must appear after
    // install and be gone after uninstall.
    SHGetFolderPathW(NULL, CSIDL_COMMON_PROGRAMS, NULL, SHGFP_TYPE_CURRENT, path);
    return JoinPath(path, L"Fyx");
}

bool UninstallEntryExists() {
    HKEY key;
    // Only the presence of the machine-wide uninstall key is tested; it is closed at once and no
    // value is read.
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Fyx", 0,
                      KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    RegCloseKey(key);
    return true;
}

// Names of `files` under `dir` that still exist.
std::vector<std::wstring> Remaining(const std::wstring& dir, const std::vector<std::wstring>& files) {
    std::vector<std::wstring> left;
    for (const std::wstring& f : files)
        if (FileExists(JoinPath(dir, f))) left.push_back(f);
    return left;
}

// The uninstaller copies itself away and returns at once: wait for the files to go.
std::vector<std::wstring> UninstallAndWait(const std::wstring& dir, const std::wstring& args,
                                           const std::vector<std::wstring>& installed) {
    // The uninstaller must exit with 0 within 60 s, but removal goes on after that, so the files
    // and the Start menu folder are polled every 100 ms for up to 600 rounds (about 60 s);
    // whatever still exists then is returned.
    EXPECT_EQ(0, RunProgram(JoinPath(dir, L"uninstall.exe"), args, 60000));
    std::vector<std::wstring> left = Remaining(dir, installed);
    for (int i = 0; i < 600 && (!left.empty() || FileExists(StartMenuFolder())); ++i) {
        Sleep(100);
        left = Remaining(dir, installed);
    }
    return left;
}

std::wstring VersionString(const std::vector<char>& block, const wchar_t* name) {
    struct Translation {
        WORD language, codePage;
    }* t = nullptr;
    UINT size = 0;
    // The first translation entry picks the language and code page, e.g. 0x0409 and 0x04b0 give
    // the query \StringFileInfo\040904b0\ProductName; a missing table or string yields an empty
    // string.
    if (!VerQueryValueW(block.data(), L"\\VarFileInfo\\Translation", (void**)&t, &size) || size < sizeof(*t))
        return L"";
    wchar_t query[128];
    swprintf(query, 128, L"\\StringFileInfo\\%04x%04x\\%ls", t->language, t->codePage, name);
    wchar_t* value = nullptr;
    if (!VerQueryValueW(block.data(), query, (void**)&value, &size)) return L"";
    return value;
}

std::vector<char> VersionBlock(const std::wstring& file) {
    DWORD handle = 0;
    DWORD size = GetFileVersionInfoSizeW(file.c_str(), &handle);
    // A size of 0 means there is no version resource or the file could not be read; either failure
    // leaves an empty block, which the version test asserts against.
    std::vector<char> block(size);
    if (!size || !GetFileVersionInfoW(file.c_str(), 0, size, block.data())) block.clear();
    return block;
}

// The main window of Fyx once it is shown: visible, titled after the product.
HWND WaitForMainWindow(DWORD pid, DWORD ms) {
    // Windows are polled every 100 ms and hidden ones are passed over; rfind at position 0 tests
    // that the title begins with "Fyx".
    for (DWORD waited = 0; waited < ms; waited += 100) {
        for (HWND w : WindowsOfProcess(pid, NULL))
            if (IsWindowVisible(w) && WindowText(w).rfind(L"Fyx", 0) == 0) return w;
        Sleep(100);
    }
    return NULL;
}

class Installer : public ::testing::Test {
protected:
    TempDir root;
    std::wstring dir;
    std::vector<std::wstring> release;

    void SetUp() override {
        release = ReleaseFiles();
        ASSERT_FALSE(release.empty()) << "no release list: build the fyx_package target";
        ASSERT_TRUE(FileExists(SetupPath()));
        // A space in the folder name, as under Program Files.
        dir = root.File(L"Program Files\\Fyx");
        // The folder follows /D= without quotes, space and all; setup must exit with 0 within 120
        // s, or SetUp stops the test.
        ASSERT_EQ(0, RunProgram(SetupPath(), L"/S /D=" + dir, 120000));
    }
};

TEST_F(Installer, SilentInstallRunsFyxAndUninstallKeepsTheUsersSettings) {
    // The lambda gathers every release file missing from the folder, so a failure prints that list
    // against the expected empty one.
    EXPECT_EQ(std::vector<std::wstring>(), [&] {
        std::vector<std::wstring> missing;
        for (const std::wstring& f : release)
            if (!FileExists(JoinPath(dir, f))) missing.push_back(f);
        return missing;
    }()) << "installed files missing";
    ASSERT_TRUE(FileExists(JoinPath(dir, L"uninstall.exe")));
    EXPECT_TRUE(FileExists(JoinPath(StartMenuFolder(), L"Fyx.lnk")));
    EXPECT_TRUE(UninstallEntryExists());
    // The help shortcut names the installed manual.
    std::string url = FileBytes(JoinPath(dir, L"Web.url"));
    // The space in the folder name appears as %20 in the shortcut's URL.
    EXPECT_NE(std::string::npos, url.find("Program%20Files/Fyx/manual.txt")) << url;

    Process fyx;
    ASSERT_TRUE(StartProgram(JoinPath(dir, L"Fyx.exe"), L"", dir, &fyx));
    HWND main = WaitForMainWindow(fyx.pid, 30000);
    EXPECT_TRUE(main != NULL) << "Fyx showed no window";
    if (main) {
        PostMessageW(main, WM_CLOSE, 0, 0);
        // A close question, when the settings ask for one, is answered with OK.
        DWORD code = 0;
        // If Fyx has not ended within 3 s, a dialog of its process is awaited for 5 s and answered
        // with OK; FinishProgram then allows 15 s for the end.
        if (!WaitForExit(fyx, 3000, &code)) {
            HWND question = WaitForDialog(fyx.pid, 5000);
            if (question) PressButton(question, IDOK);
        }
    }
    FinishProgram(fyx, 15000);

    // Settings the user made, and a file of the user's own.
    std::string settings = FileBytes(JoinPath(dir, L"Fyx.ini"));
    EXPECT_FALSE(settings.empty()) << "Fyx wrote no settings when closed";
    // These files are written after Fyx closed, so none of them came from setup; the uninstaller
    // must leave each one byte for byte.
    ASSERT_TRUE(WriteFileBytes(JoinPath(dir, L"color.ini"), "255\r\n"));
    ASSERT_TRUE(WriteFileBytes(JoinPath(dir, L"notes.txt"), "mine"));
    ASSERT_TRUE(WriteFileBytes(JoinPath(dir, L"Language\\Mine.lng"), "x"));

    std::vector<std::wstring> installed = release;
    // uninstall.exe is not in the release list but is installed, so it must go too.
    installed.push_back(L"uninstall.exe");
    EXPECT_EQ(std::vector<std::wstring>(), UninstallAndWait(dir, L"/S", installed)) << "left after uninstall";
    EXPECT_FALSE(FileExists(StartMenuFolder()));
    EXPECT_FALSE(UninstallEntryExists());
    EXPECT_EQ(settings, FileBytes(JoinPath(dir, L"Fyx.ini")));
    EXPECT_EQ("255\r\n", FileBytes(JoinPath(dir, L"color.ini")));
    EXPECT_EQ("mine", FileBytes(JoinPath(dir, L"notes.txt")));
    EXPECT_EQ("x", FileBytes(JoinPath(dir, L"Language\\Mine.lng")));
}

TEST_F(Installer, RemovingTheSettingsOnRequestLeavesNoFolder) {
    for (const wchar_t* name : {L"Fyx.ini", L"fav.ini", L"font.ini", L"color.ini"})
        ASSERT_TRUE(WriteFileBytes(JoinPath(dir, name), "user"));
    std::vector<std::wstring> installed = release;
    installed.push_back(L"uninstall.exe");
    EXPECT_EQ(std::vector<std::wstring>(), UninstallAndWait(dir, L"/S /REMOVESETTINGS", installed));
    // All files being gone does not mean the folder is gone; up to 10 s more are allowed for it to
    // vanish.
    for (int i = 0; i < 100 && FileExists(dir); ++i) Sleep(100);
    std::wstring left;
    // Whatever remains is listed in the failure message, with each wide character cut to one byte.
    for (const std::wstring& n : FolderNames(dir)) left += n + L" ";
    EXPECT_FALSE(FileExists(dir)) << "the program folder stayed with: " << std::string(left.begin(), left.end());
}

TEST(InstallerVersion, NamesTheProductAndItsVersion) {
    std::vector<char> setup = VersionBlock(SetupPath());
    std::vector<char> program = VersionBlock(JoinPath(ProductDir(), L"Fyx.exe"));
    ASSERT_FALSE(setup.empty());
    ASSERT_FALSE(program.empty());
    // Each key must be non-empty in Fyx.exe and equal in the setup program; both are read through
    // their first translation entry.
    for (const wchar_t* key : {L"ProductName", L"ProductVersion", L"CompanyName"}) {
        EXPECT_FALSE(VersionString(program, key).empty()) << key;
        EXPECT_EQ(VersionString(program, key), VersionString(setup, key)) << key;
    }
    VS_FIXEDFILEINFO *a = nullptr, *b = nullptr;
    UINT size = 0;
    // The root query "\\" yields the fixed info, whose two product version words must match as
    // well.
    ASSERT_TRUE(VerQueryValueW(setup.data(), L"\\", (void**)&a, &size));
    ASSERT_TRUE(VerQueryValueW(program.data(), L"\\", (void**)&b, &size));
    EXPECT_EQ(b->dwProductVersionMS, a->dwProductVersionMS);
    EXPECT_EQ(b->dwProductVersionLS, a->dwProductVersionLS);
}

}  // namespace
