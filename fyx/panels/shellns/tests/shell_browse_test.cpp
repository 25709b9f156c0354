// Shell panels under wine with the real shell namespace: My Computer and
// its drives, the hand-over to the file system, the Desktop, the network,
// Control panel items, stored start paths, and the id lists given back.
#include <gtest/gtest.h>

#include <objbase.h>
#include <shlobj.h>
#include <shlwapi.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "panel_shell.h"
#include "testkit.h"

namespace {

// Runs shell panels against the real shell namespace under wine. COM and the shell roots are set
// up once for the suite, and each test gets a fresh panel opened on C:\. PanelDeleter destroys the
// panel, first calling its mode leave hook when one is set. Several tests check, once back in the
// file system, that g_shellIdsTaken equals g_shellIdsFreed. One test swaps g_shellInvoke for a
// recorder, another swaps the network root for the Desktop, and FailingFolder wraps a real folder
// so that display names fail after a set count.
struct PanelDeleter {
    void operator()(Panel* p) const {
        if (p->modeHooks) {
            p->modeHooks->leave(p, 0);
            p->modeHooks->leave(p, 1);
        }
        PanelDestroy(p);
    }
};
using PanelPtr = std::unique_ptr<Panel, PanelDeleter>;

const int kRows = 20;

class ShellPanel : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        CoInitialize(NULL);
        // The roots live for the whole suite; if this assertion fails, the suite's setup stops.
        ASSERT_EQ(0, ShellRootsCreate(NULL));
    }
    static void TearDownTestSuite() {
        ShellRootsRelease();
        CoUninitialize();
    }
    void SetUp() override {
        // Each test starts in the file system at C:\, so entering a root has a directory to
        // remember for the volume.
        panel_.reset(PanelCreate(0, L"C:\\"));
        ASSERT_TRUE(panel_);
        ASSERT_EQ(0, PanelChangeDirectory(panel_.get(), L"C:\\"));
    }
    // Returns the view position of the entry with exactly this name, or -1.
    int Find(const wchar_t* name) const {
        for (int i = 0; i < panel_->total; i++)
            if (wcscmp(panel_->view[i]->name, name) == 0) return i;
        return -1;
    }
    std::vector<std::wstring> Names() const {
        std::vector<std::wstring> names;
        for (int i = 0; i < panel_->total; i++) names.push_back(panel_->view[i]->name);
        return names;
    }
    PanelPtr panel_;
    // Navigation records in this the file-system directory that was left when a root was entered.
    VolumeLastPath volumes_{};
};

TEST_F(ShellPanel, MyComputerListsTheDrivesFirstWithTheirCommentsThenControlPanel) {
    Panel* p = panel_.get();
    // Comments are on, so each drive carries its normal display name.
    p->options.shellComments = 1;
    ASSERT_EQ(0, ShellGoToRoot(p, SHELL_MY_COMPUTER, L"My Computer", &volumes_));
    EXPECT_EQ(PANEL_SHELL, p->settings.panelMode);
    EXPECT_STREQ(L".\\My Computer", p->shellDisplayPath);
    EXPECT_STREQ(g_shellRoots.parsingNames[SHELL_MY_COMPUTER], p->shellParsingPath);
    EXPECT_STREQ(L"C:\\", NavLookUpVolumePath(&volumes_, p->volumeSerial)) << "the left directory is remembered";
    ASSERT_GE(p->total, 3);
    EXPECT_FALSE(p->view[0]->flags & EF_PARENT) << "no \"..\" at the top";
    // The drives the machine has (C: and Z: under wine, more when the test run
    // maps its small drives), in letter order, then the folders without a path.
    std::vector<std::wstring> names = Names();
    int drives = 0;
    while (drives < (int)names.size() && names[drives].size() == 2 && names[drives][1] == L':') drives++;
    ASSERT_GE(drives, 2);
    EXPECT_EQ(L"C:", names[0]);
    EXPECT_EQ(L"Z:", names[drives - 1]);
    EXPECT_TRUE(std::is_sorted(names.begin(), names.begin() + drives));
    int controls = -1;
    // Finds the first folder outside the file system after the drives.
    for (int i = drives; i < p->dirCount; i++)
        if (!(p->view[i]->shellAttributes & SFGAO_FILESYSTEM) && controls < 0) controls = i;
    EXPECT_EQ(drives, controls) << "folders without a path follow the drives";
    for (int i = 0; i < drives; i++) {
        EXPECT_TRUE(p->view[i]->flags & EF_DIRECTORY);
        // The drive's normal display name, as the shell gives it.
        EXPECT_NE(nullptr, wcschr(p->view[i]->typeText, p->view[i]->name[0])) << p->view[i]->typeText;
    }
    // Entries past dirCount must not be folders.
    for (int i = p->dirCount; i < p->total; i++) EXPECT_FALSE(p->view[i]->flags & EF_DIRECTORY);

    p->options.shellComments = 0;
    // A refresh rereads and resorts the listing, so the drive order has to be rebuilt.
    PanelRefresh(p);
    EXPECT_EQ(L"C:", std::wstring(p->view[0]->name)) << "the order holds over a refresh";
    EXPECT_STREQ(L"", p->view[0]->typeText) << "comments off";
}

TEST_F(ShellPanel, EnterOnADriveHandsOverToTheFileSystem) {
    Panel* p = panel_.get();
    // The panel starts in C:\windows, but entering the C: drive is expected to open the drive's
    // root.
    ASSERT_EQ(0, PanelChangeDirectory(p, L"C:\\windows"));
    ASSERT_EQ(0, ShellGoToRoot(p, SHELL_MY_COMPUTER, L"My Computer", &volumes_));
    NavSetCursor(p, Find(L"C:"));
    NavContext context = {NULL, &volumes_, 0};
    // SHELL_LEFT means the panel left the shell for the file system.
    EXPECT_EQ(SHELL_LEFT, ShellEnter(p, kRows, &context));
    EXPECT_EQ(PANEL_FILESYSTEM, p->settings.panelMode);
    EXPECT_STREQ(L"C:\\", p->currentPath);
    EXPECT_TRUE(p->modeHooks == NULL);
    EXPECT_TRUE(p->shellFolders.empty());
    EXPECT_EQ(g_shellIdsTaken, g_shellIdsFreed) << "every id list taken is freed on leaving";
}

TEST_F(ShellPanel, DesktopListsMyComputerAndEntersItAsMyComputer) {
    Panel* p = panel_.get();
    ASSERT_EQ(0, ShellGoToRoot(p, SHELL_DESKTOP, L"Desktop", &volumes_));
    EXPECT_STREQ(L".\\Desktop", p->shellDisplayPath);
    int computer = -1;
    // The candidates are folders outside the file system; each one's parsing name is compared
    // case-insensitively with the stored My Computer name.
    for (int i = 0; i < p->total; i++)
        if (!(p->view[i]->shellAttributes & SFGAO_FILESYSTEM) && (p->view[i]->flags & EF_DIRECTORY)) {
            STRRET name;
            wchar_t parsing[PANEL_SHELL_PATH_CHARS];
            g_shellRoots.desktop->GetDisplayNameOf((LPCITEMIDLIST)p->view[i]->shellItem,
                                                   SHGDN_FORPARSING | SHGDN_INFOLDER, &name);
            StrRetToBufW(&name, NULL, parsing, PANEL_SHELL_PATH_CHARS);
            if (lstrcmpiW(parsing, g_shellRoots.parsingNames[SHELL_MY_COMPUTER]) == 0) computer = i;
        }
    ASSERT_GE(computer, 0) << "My Computer is on the Desktop";
    std::wstring name = p->view[computer]->name;
    NavSetCursor(p, computer);
    NavContext context = {NULL, &volumes_, 0};
    // Entering My Computer from the Desktop makes My Computer the folder kind, while the Desktop
    // stays the root.
    ASSERT_EQ(SHELL_MOVED, ShellEnter(p, kRows, &context));
    EXPECT_EQ(SHELL_MY_COMPUTER, p->shellFolderKind);
    EXPECT_EQ(name, p->shellFirstFolder);
    EXPECT_EQ(L".\\Desktop\\" + name, p->shellDisplayPath);
    // Below the root, a parent record takes view slot 0, so the first drive is at 1.
    EXPECT_TRUE(p->view[0]->flags & EF_PARENT);
    EXPECT_EQ(L"C:", std::wstring(p->view[1]->name)) << "ordered as My Computer";
    EXPECT_EQ(SHELL_MOVED, ShellGoUp(p, kRows, &context));
    EXPECT_EQ(SHELL_DESKTOP, p->shellFolderKind);
    EXPECT_STREQ(L".\\Desktop", p->shellDisplayPath);
    EXPECT_STREQ(SHELL_DESKTOP_MARKER, p->shellParsingPath);
    EXPECT_EQ(name, p->view[p->cursor]->name) << "the cursor lands on the folder left";
    EXPECT_EQ(SHELL_REFUSED, ShellGoUp(p, kRows, &context)) << "nothing above the top";
    // The panel returns to the file system before the id-list count is checked.
    ASSERT_EQ(0, PanelChangeDirectory(p, L"C:\\"));
    EXPECT_EQ(g_shellIdsTaken, g_shellIdsFreed);
}

TEST_F(ShellPanel, NetworkRootOpensOrEndsCleanly) {
    Panel* p = panel_.get();
    // The network root may fail to open here, so both outcomes are checked.
    int r = ShellGoToRoot(p, SHELL_NETWORK, L"Network Neighborhood", &volumes_);
    if (r == 0) {
        EXPECT_EQ(PANEL_SHELL, p->settings.panelMode);
        EXPECT_STREQ(L"\\\\Network Neighborhood", p->shellDisplayPath);
        ASSERT_EQ(0, PanelChangeDirectory(p, L"C:\\"));
    } else {
        // On failure, the panel falls back to the file system at its fallback path.
        EXPECT_EQ(PANEL_FILESYSTEM, p->settings.panelMode);
        EXPECT_STREQ(p->fallbackPath, p->currentPath);
    }
    EXPECT_TRUE(p->modeHooks == NULL);
    EXPECT_EQ(g_shellIdsTaken, g_shellIdsFreed);
}

struct Invoked {
    int calls = 0;
    UINT_PTR verb = 0;
} g_invoked;

HRESULT RecordInvoke(IContextMenu*, CMINVOKECOMMANDINFO* info) {
    g_invoked.calls++;
    // lpVerb holds either a pointer to a verb string or a small command offset.
    g_invoked.verb = (UINT_PTR)info->lpVerb;
    return S_OK;
}

TEST_F(ShellPanel, ControlPanelItemReachesItsDefaultCommand) {
    Panel* p = panel_.get();
    ASSERT_EQ(0, ShellGoToRoot(p, SHELL_CONTROLS, L"Control panel", &volumes_));
    EXPECT_STREQ(L".\\Control panel", p->shellDisplayPath);
    // Applets are listed as files, so with none there is nothing to invoke.
    if (p->fileCount == 0) GTEST_SKIP() << "this wine prefix shows no applets";
    auto saved = g_shellInvoke;
    g_shellInvoke = RecordInvoke;
    // dirCount is the view index of the first file, which is the first applet.
    NavSetCursor(p, p->dirCount);
    NavContext context = {NULL, &volumes_, 0};
    int r = ShellEnter(p, kRows, &context);
    // The real invoker is restored before any expectation, so a failing check does not leave the
    // recorder in place.
    g_shellInvoke = saved;
    EXPECT_EQ(SHELL_OPENED, r);
    EXPECT_EQ(1, g_invoked.calls);
    EXPECT_LT(g_invoked.verb, 0x7FFFu) << "a command offset, not a verb text";
    EXPECT_EQ(PANEL_SHELL, p->settings.panelMode);
}

TEST_F(ShellPanel, StoredStartPathsOpenTheirRootInEitherCase) {
    const wchar_t* names[SHELL_ROOT_KINDS];
    for (int k = 0; k < SHELL_ROOT_KINDS; k++) names[k] = g_shellRoots.parsingNames[k];
    // Control panel's parsing name is long, and a cut name would not match a full stored path.
    EXPECT_GT(wcslen(names[SHELL_CONTROLS]), 60u) << "the whole name is kept";
    for (int kind = SHELL_DESKTOP; kind < SHELL_ROOT_KINDS; kind++) {
        // Both the upper-case and the lower-case copy must open the root, because matching folds
        // case.
        std::wstring upper = names[kind], lower = names[kind];
        for (wchar_t& c : upper) c = (wchar_t)towupper(c);
        for (wchar_t& c : lower) c = (wchar_t)towlower(c);
        EXPECT_EQ(kind, ShellRootForStartPath(upper.c_str(), names)) << upper;
        EXPECT_EQ(kind, ShellRootForStartPath(lower.c_str(), names)) << lower;
        // A panel closed at the root stores a path that reopens there.
        Panel* p = panel_.get();
        // Roots that fail to open are skipped.
        if (ShellGoToRoot(p, kind, L"root", &volumes_) != 0) continue;
        wchar_t stored[PANEL_PATH_CHARS];
        ShellStoredPath(p, stored);
        EXPECT_EQ(kind, ShellRootForStartPath(stored, names)) << stored;
    }
    ASSERT_EQ(0, PanelChangeDirectory(panel_.get(), L"C:\\"));
}

// A folder holding "target.lnk", entered where network places are, takes
// the panel to the shortcut's target; the shortcut is made by the test.
TEST_F(ShellPanel, NetworkPlaceGoesToTheTargetOfItsShortcut) {
    wchar_t desktop[MAX_PATH];
    // The test folder is made in the real Desktop directory, so it shows up when the Desktop is
    // read.
    ASSERT_EQ(S_OK, SHGetFolderPathW(NULL, CSIDL_DESKTOPDIRECTORY, NULL, 0, desktop));
    fyxtest::TempDir target;
    std::wstring place = std::wstring(desktop) + L"\\fyx test place";
    ASSERT_TRUE(fyxtest::MakeFolder(place));
    IShellLinkW* link = NULL;
    ASSERT_EQ(S_OK, CoCreateInstance(CLSID_ShellLink, NULL, CLSCTX_INPROC_SERVER, IID_IShellLinkW, (void**)&link));
    link->SetPath(target.path().c_str());
    IPersistFile* file = NULL;
    ASSERT_EQ(S_OK, link->QueryInterface(IID_IPersistFile, (void**)&file));
    // The shortcut inside the folder points at a fresh temporary directory.
    EXPECT_EQ(S_OK, file->Save((place + L"\\target.lnk").c_str(), TRUE));
    file->Release();
    link->Release();

    Panel* p = panel_.get();
    p->options.shellNetworkComments = 1;
    ASSERT_EQ(0, ShellGoToRoot(p, SHELL_DESKTOP, L"Desktop", &volumes_));
    // Read the Desktop as the network's top is read.
    p->shellRootKind = p->shellFolderKind = SHELL_NETWORK;
    // The extra reference keeps the real network folder alive while its slot holds the desktop
    // instead, and the desktop AddRef gives that slot its own reference.
    g_shellRoots.folders[SHELL_NETWORK]->AddRef();
    IShellFolder* network = g_shellRoots.folders[SHELL_NETWORK];
    g_shellRoots.folders[SHELL_NETWORK] = g_shellRoots.desktop;
    g_shellRoots.desktop->AddRef();
    PanelReadAndPrepare(p);
    int at = Find(L"fyx test place");
    ASSERT_GE(at, 0);
    EXPECT_EQ(target.path(), p->view[at]->typeText) << "the comment is the shortcut's target";
    NavSetCursor(p, at);
    NavContext context = {NULL, &volumes_, 0};
    // Entering the place follows its shortcut out of the shell.
    EXPECT_EQ(SHELL_LEFT, ShellEnter(p, kRows, &context));
    // Drops the slot's desktop reference and puts the network folder back; the Release below drops
    // the extra reference taken earlier.
    g_shellRoots.folders[SHELL_NETWORK]->Release();
    g_shellRoots.folders[SHELL_NETWORK] = network;
    network->Release();
    EXPECT_EQ(PANEL_FILESYSTEM, p->settings.panelMode);
    EXPECT_EQ(target.path(), p->currentPath);
    // The folder is removed from the real Desktop so later reads do not see it.
    DeleteFileW((place + L"\\target.lnk").c_str());
    RemoveDirectoryW(place.c_str());
}

}  // namespace

namespace {

// A real folder whose display names stop coming after a number of them.
class FailingFolder final : public IShellFolder {
public:
    // The wrapper holds the caller's reference to inner_ and releases it when its own count
    // reaches zero.
    explicit FailingFolder(IShellFolder* inner) : inner_(inner) {}
    // Counts the display-name calls left to pass through; it drops on every call, failing ones
    // included.
    int namesLeft = 1 << 30;
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
        if (riid == IID_IUnknown || riid == IID_IShellFolder) {
            *out = this;
            AddRef();
            return S_OK;
        }
        *out = NULL;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++refs_; }
    ULONG STDMETHODCALLTYPE Release() override {
        ULONG n = --refs_;
        if (!n) {
            inner_->Release();
            delete this;
        }
        return n;
    }
    HRESULT STDMETHODCALLTYPE ParseDisplayName(HWND h, LPBC b, LPWSTR n, ULONG* e, LPITEMIDLIST* i,
                                               ULONG* a) override {
        return inner_->ParseDisplayName(h, b, n, e, i, a);
    }
    HRESULT STDMETHODCALLTYPE EnumObjects(HWND h, SHCONTF f, IEnumIDList** e) override {
        return inner_->EnumObjects(h, f, e);
    }
    HRESULT STDMETHODCALLTYPE BindToObject(LPCITEMIDLIST i, LPBC b, REFIID r, void** o) override {
        return inner_->BindToObject(i, b, r, o);
    }
    HRESULT STDMETHODCALLTYPE BindToStorage(LPCITEMIDLIST i, LPBC b, REFIID r, void** o) override {
        return inner_->BindToStorage(i, b, r, o);
    }
    HRESULT STDMETHODCALLTYPE CompareIDs(LPARAM l, LPCITEMIDLIST a, LPCITEMIDLIST b) override {
        return inner_->CompareIDs(l, a, b);
    }
    HRESULT STDMETHODCALLTYPE CreateViewObject(HWND h, REFIID r, void** o) override {
        return inner_->CreateViewObject(h, r, o);
    }
    HRESULT STDMETHODCALLTYPE GetAttributesOf(UINT c, LPCITEMIDLIST* i, SFGAOF* a) override {
        return inner_->GetAttributesOf(c, i, a);
    }
    HRESULT STDMETHODCALLTYPE GetUIObjectOf(HWND h, UINT c, LPCITEMIDLIST* i, REFIID r, UINT* x, void** o) override {
        return inner_->GetUIObjectOf(h, c, i, r, x, o);
    }
    HRESULT STDMETHODCALLTYPE GetDisplayNameOf(LPCITEMIDLIST i, SHGDNF f, STRRET* n) override {
        // Once namesLeft is spent, every call fails with E_FAIL.
        if (namesLeft-- <= 0) return E_FAIL;
        return inner_->GetDisplayNameOf(i, f, n);
    }
    HRESULT STDMETHODCALLTYPE SetNameOf(HWND h, LPCITEMIDLIST i, LPCWSTR n, SHGDNF f, LPITEMIDLIST* o) override {
        return inner_->SetNameOf(h, i, n, f, o);
    }

private:
    IShellFolder* inner_;
    // Starts at 1 for the creator's reference.
    ULONG refs_ = 1;
};

// A shell read that fails in the middle: no record keeps an id list that
// was freed, and a refresh that fails goes back to the root's top.
TEST_F(ShellPanel, AFailedReadKeepsNoFreedIdListAndRefreshReturnsToTheTop) {
    Panel* p = panel_.get();
    ASSERT_EQ(0, ShellGoToRoot(p, SHELL_DESKTOP, L"Desktop", &volumes_));
    fyxtest::TempDir dir;
    for (const wchar_t* name : {L"a.txt", L"b.txt", L"c.txt"})
        ASSERT_TRUE(fyxtest::WriteFileBytes(dir.File(name), "x"));
    LPITEMIDLIST id = NULL;
    ULONG eaten = 0;
    ASSERT_EQ(S_OK, g_shellRoots.desktop->ParseDisplayName(NULL, NULL, (LPWSTR)dir.path().c_str(), &eaten, &id, NULL));
    IShellFolder* real = NULL;
    ASSERT_EQ(S_OK, g_shellRoots.desktop->BindToObject(id, NULL, IID_IShellFolder, (void**)&real));
    CoTaskMemFree(id);
    FailingFolder* folder = new FailingFolder(real);
    // The folder as if entered below the Desktop.
    p->shellPathLengths.push_back((int)wcslen(p->shellDisplayPath));
    p->shellPathLengths.push_back((int)wcslen(p->shellParsingPath));
    p->shellFolders.push_back(folder);
    wcscat(p->shellDisplayPath, L"\\dir");
    ASSERT_EQ(0, PanelReadAndPrepare(p));
    ASSERT_EQ(3, p->fileCount);

    // The first file record is kept so it can be checked after the failed read.
    PanelEntry* first = p->pool[p->dirArea + 1];
    long taken = g_shellIdsTaken, freed = g_shellIdsFreed;
    folder->namesLeft = 2;  // the second item's name fails
    // Each file-system file takes two names, in-folder and parsing, so the first file uses both
    // and the second file's first name call fails.
    EXPECT_NE(0, PanelReadAndPrepare(p));
    EXPECT_EQ(0, p->total);
    EXPECT_TRUE(first->shellItem == NULL) << "no record keeps a freed id list";
    // For example, if the failed read took 2 ids, 5 are freed: the 3 ids of the earlier listing
    // plus the 2 new ones, the abandoned one included.
    EXPECT_EQ(g_shellIdsTaken - taken + 3, g_shellIdsFreed - freed) << "old and new id lists all freed";

    // A refresh after the failed read cannot reread the folder, so it goes back to the root's top.
    PanelRefresh(p);
    EXPECT_EQ(PANEL_SHELL, p->settings.panelMode);
    EXPECT_TRUE(p->shellFolders.empty()) << "back at the top of the root";
    EXPECT_STREQ(L".\\Desktop", p->shellDisplayPath);
    ASSERT_EQ(0, PanelChangeDirectory(p, L"C:\\"));
    EXPECT_EQ(g_shellIdsTaken, g_shellIdsFreed);
}

}  // namespace
