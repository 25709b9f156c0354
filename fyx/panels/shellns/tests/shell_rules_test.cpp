// The plain rules of shell panels as tables: where comments come from,
// names of drives, the folder order at the tops, root paths and start paths.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "panel_shell.h"

// Table-driven tests of the plain rules in panel_shell.h: each case goes through one function and
// its result is compared. The comment source depends on the root kind, the levels value, the
// file-system and folder bits and the path's ending. A drive name becomes "[X:]" only for a
// file-system folder whose display name ends in "(X:)". Root display paths and language line
// numbers are fixed per kind. ShellOrderTopFolders reorders a pointer array in place at My
// Computer and Network only. A start path opens the root whose parsing name is its longest prefix,
// ignoring case.
TEST(ShellRules, CommentSourceByFolderKind) {
    struct Case {
        // These four ints are copied into ShellItemFacts in this order, followed by the path, so
        // the order has to match that struct's fields; source is the expected COMMENT_ value.
        int kind, levels, fileSystem, folder;
        const wchar_t* path;
        int source;
    } cases[] = {
        {SHELL_DESKTOP, 0, 1, 1, L"C:\\users\\me\\Desktop\\work", COMMENT_PATH},
        {SHELL_DESKTOP, 0, 1, 0, L"C:\\users\\me\\Desktop\\notes.txt", COMMENT_PATH},
        {SHELL_DESKTOP, 0, 1, 0, L"C:\\users\\me\\Desktop\\Editor.LNK", COMMENT_LINK_TARGET},
        {SHELL_DESKTOP, 0, 1, 1, L"C:\\users\\me\\Desktop\\odd.lnk", COMMENT_PATH},
        {SHELL_DESKTOP, 0, 0, 1, L"", COMMENT_NONE},
        {SHELL_MY_COMPUTER, 0, 1, 1, L"C:\\", COMMENT_NORMAL_NAME},
        {SHELL_MY_COMPUTER, 0, 1, 1, L"C:\\users\\me\\Documents", COMMENT_PATH},
        {SHELL_MY_COMPUTER, 0, 0, 1, L"", COMMENT_NONE},
        {SHELL_NETWORK, 0, 1, 1, L"C:\\users\\me\\NetHood\\share", COMMENT_TARGET_LNK},
        {SHELL_NETWORK, 1, 1, 1, L"\\\\server\\share", COMMENT_TARGET_LNK},
        {SHELL_NETWORK, 2, 1, 1, L"\\\\server\\share\\dir", COMMENT_PATH},
        {SHELL_NETWORK, 0, 0, 1, L"", COMMENT_NONE},
        {SHELL_CONTROLS, 0, 1, 0, L"C:\\windows\\system32\\x.cpl", COMMENT_PATH},
        {SHELL_CONTROLS, 0, 0, 0, L"", COMMENT_NONE},
    };
    // The rows fix these outcomes: "Editor.LNK" reads its link target even in upper case, but only
    // when it is not a folder; a drive root at My Computer gives its normal name; Network items at
    // levels 0 and 1 take the target of a link and deeper items their path; any item without the
    // file-system bit gives COMMENT_NONE.
    for (const Case& c : cases) {
        ShellItemFacts facts = {c.kind, c.levels, c.fileSystem, c.folder, c.path};
        // The kind and path are streamed so that a failing row can be identified.
        EXPECT_EQ(c.source, ShellCommentSourceOf(&facts)) << c.kind << " " << c.path;
    }
    // The two flag arguments act in opposite ways for the two roots: My Computer shows comments
    // for (1, 0) and not for (0, 1), and Network the reverse.
    EXPECT_TRUE(ShellCommentsShown(SHELL_MY_COMPUTER, 1, 0));
    EXPECT_FALSE(ShellCommentsShown(SHELL_MY_COMPUTER, 0, 1));
    EXPECT_TRUE(ShellCommentsShown(SHELL_NETWORK, 0, 1));
    EXPECT_FALSE(ShellCommentsShown(SHELL_NETWORK, 1, 0));
}

TEST(ShellRules, DriveNamesAndRootDisplayPaths) {
    struct Case {
        const wchar_t* display;
        int fileSystemFolder;
        const wchar_t* name;
    } cases[] = {
        {L"Local Disk (C:)", 1, L"[C:]"}, {L"(Z:)", 1, L"[Z:]"}, {L"Local Disk (C:)", 0, L"Local Disk (C:)"},
        {L"Control Panel", 1, L"Control Panel"}, {L"a:", 1, L"a:"}, {L"", 1, L""},
    };
    // ShellEntryName writes the whole name into out; an empty display name gives an empty name,
    // and names without a "(X:)" ending are copied unchanged.
    wchar_t out[PANEL_PATH_CHARS];
    for (const Case& c : cases) {
        ShellEntryName(c.display, c.fileSystemFolder, out);
        EXPECT_STREQ(c.name, out);
    }
    // The prefixes match the '.' and '\\' characters that OpenDriveContextMenu and
    // RequestShellRoot take for these two roots.
    wchar_t path[PANEL_SHELL_PATH_CHARS];
    ShellRootDisplayPath(SHELL_MY_COMPUTER, L"My Computer", path);
    EXPECT_STREQ(L".\\My Computer", path);
    ShellRootDisplayPath(SHELL_NETWORK, L"Network Neighborhood", path);
    EXPECT_STREQ(L"\\\\Network Neighborhood", path);
    // ShellRootLine gives the language line that GoToRoot and BrowseStartPanel read each root's
    // title from.
    EXPECT_EQ(243, ShellRootLine(SHELL_MY_COMPUTER));
    EXPECT_EQ(244, ShellRootLine(SHELL_DESKTOP));
    EXPECT_EQ(242, ShellRootLine(SHELL_NETWORK));
    EXPECT_EQ(297, ShellRootLine(SHELL_CONTROLS));
}

namespace {

// Builds zeroed PanelEntry rows whose name and sortText both point at the literal; a second value
// of 1 gives file-system folder attributes and 0 gives folder only. order holds pointers into
// entries, so entries is sized once before the pointers are taken and must not grow afterwards.
struct Folders {
    std::vector<PanelEntry> entries;
    std::vector<PanelEntry*> order;
    TextStore text{};
    Folders(std::initializer_list<std::pair<const wchar_t*, int>> items) {
        entries.resize(items.size());
        size_t i = 0;
        for (const auto& item : items) {
            PanelEntry& e = entries[i++];
            // Zeroing first leaves every field that the ordering might read, other than name,
            // sortText and attributes, at zero.
            memset(&e, 0, sizeof(e));
            e.name = e.sortText = item.first;
            e.shellAttributes = item.second ? SFGAO_FILESYSTEM | SFGAO_FOLDER : SFGAO_FOLDER;
        }
        for (PanelEntry& e : entries) order.push_back(&e);
    }
    // Reads through order, so it reports the rows as ShellOrderTopFolders left them.
    std::vector<std::wstring> Names() const {
        std::vector<std::wstring> names;
        for (const PanelEntry* e : order) names.push_back(e->name);
        return names;
    }
};

}  // namespace

// At My Computer the bracketed drives come first with their brackets stripped ("[C:]" gives "C:"),
// then the non-file-system folders, then the other file-system ones. At Network "Entire Network"
// leads. At Desktop and Controls nothing moves, and "[C:]" keeps its brackets.
TEST(ShellRules, FolderOrderAtTheTops) {
    struct Case {
        int kind;
        Folders folders;
        std::vector<std::wstring> expected;
    } cases[] = {
        {SHELL_MY_COMPUTER,
         {{L"Control Panel", 0}, {L"Documents", 1}, {L"[C:]", 1}, {L"Printers", 0}, {L"[Z:]", 1}},
         {L"C:", L"Z:", L"Control Panel", L"Printers", L"Documents"}},
        {SHELL_MY_COMPUTER, {{L"[A:]", 1}}, {L"A:"}},
        {SHELL_NETWORK,
         {{L"office", 1}, {L"share", 1}, {L"Entire Network", 0}, {L"Other", 0}},
         {L"Entire Network", L"office", L"share", L"Other"}},
        {SHELL_NETWORK, {{L"office", 1}}, {L"office"}},
        {SHELL_DESKTOP, {{L"b", 0}, {L"[C:]", 1}, {L"a", 1}}, {L"b", L"[C:]", L"a"}},
        {SHELL_CONTROLS, {{L"b", 0}, {L"a", 1}}, {L"b", L"a"}},
    };
    // Each Case is taken by non-const reference because the call permutes folders.order in place.
    for (Case& c : cases) {
        ShellOrderTopFolders(c.folders.order.data(), (int)c.folders.order.size(), c.kind, &c.folders.text);
        EXPECT_EQ(c.expected, c.folders.Names()) << c.kind;
    }
}

// names is indexed by root kind; slot 0 stays NULL because 0 is the result when no root matches.
TEST(ShellRules, StartPathOpensTheRootWithTheLongestNameItBeginsWith) {
    // As wine names them: the Control panel's name begins with My Computer's.
    const wchar_t* names[SHELL_ROOT_KINDS] = {
        NULL, SHELL_DESKTOP_MARKER, L"::{20d04fe0-3aea-1069-a2d8-08002b30309d}",
        L"::{208d2c60-3aea-1069-a2d7-08002b30309d}",
        L"::{20d04fe0-3aea-1069-a2d8-08002b30309d}\\::{21ec2020-3aea-1069-a2dd-08002b30309d}"};
    struct Case {
        const wchar_t* path;
        int kind;
    } cases[] = {
        {L"::{20d04fe0-3aea-1069-a2d8-08002b30309d}", SHELL_MY_COMPUTER},
        {L"::{20D04FE0-3AEA-1069-A2D8-08002B30309D}", SHELL_MY_COMPUTER},
        {L"::{20D04FE0-3AEA-1069-A2D8-08002B30309D}\\::{21EC2020-3AEA-1069-A2DD-08002B30309D}", SHELL_CONTROLS},
        {L"::{20d04fe0-3aea-1069-a2d8-08002b30309d}\\::{21ec2020-3aea-1069-a2dd-08002b30309d}", SHELL_CONTROLS},
        {L"::{208D2C60-3AEA-1069-A2D7-08002B30309D}", SHELL_NETWORK},
        {L"::{aabbccdd-aaaa-bbbb-cccc-aabbccaabbcc}", SHELL_DESKTOP},
        {L"::{AABBCCDD-AAAA-BBBB-CCCC-AABBCCAABBCC}\\Folder", SHELL_DESKTOP},
        {L"::{00000000-0000-0000-0000-000000000000}", 0},
        {L"C:\\", 0},
        {L"", 0},
    };
    // Matching ignores case, since the upper-case forms match. The Controls path also begins with
    // names[2], yet it must give SHELL_CONTROLS, so the longest matching name wins. A drive path,
    // an empty string and NULL all give 0.
    for (const Case& c : cases) EXPECT_EQ(c.kind, ShellRootForStartPath(c.path, names)) << c.path;
    EXPECT_EQ(0, ShellRootForStartPath(NULL, names));
}
