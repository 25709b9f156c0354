// "fav.ini" and "font.ini" through the real window: written by Save settings
// and at close, read at the next start.
#include "fileops_window.h"

#include <string.h>
#include <wchar.h>

using namespace fyxtest;

namespace {

class SettingsFiles : public FileopsWindow {
protected:
    std::wstring Fav() { return program.File(L"fav.ini"); }
    std::wstring Font() { return program.File(L"font.ini"); }
    // visitedCount is reset first, so the entries replace the history rather than being added to
    // it.
    void SetHistory(int side, std::vector<const wchar_t*> entries) {
        P(side)->visitedCount = 0;
        for (const wchar_t* e : entries) PanelAddVisited(P(side), e);
    }
    void Save() { Command(IDM_SAVE_SETTINGS); }
};

TEST_F(SettingsFiles, SaveWritesFavouritesAndHistoriesByteForByte) {
    Start();
    FavoriteAppend(L"Data", L"C:\\Data");
    FavoriteAppend(L"Temp", L"C:\\Temp");
    SetHistory(0, {L"C:\\", L"C:\\Data"});
    SetHistory(1, {L"C:\\Windows"});
    Save();
    // Lines start with 2 for a favourite's name, 3 for its path and 0 for the left panel's
    // history, each ending in CRLF. The right panel's C:\Windows appears nowhere in these bytes.
    EXPECT_EQ("2Data\r\n3C:\\Data\r\n2Temp\r\n3C:\\Temp\r\n0C:\\\r\n0C:\\Data\r\n", FileBytes(Fav()));
}

TEST_F(SettingsFiles, FavouritesKeepTheirPairsAndOrderAcrossARestart) {
    Start();
    // Zeta is added before Alpha, so the check below proves the file keeps insertion order and
    // does not sort. The Cyrillic pair checks that non-ASCII text makes the round trip.
    FavoriteAppend(L"Zeta", L"C:\\A");
    FavoriteAppend(L"Alpha", L"C:\\Z");
    FavoriteAppend(L"\x0414\x043E\x043A", L"C:\\\x0416");
    SetHistory(0, {L"C:\\", left.path().c_str()});
    Close();  // saves as the program's end does
    // The panels are destroyed so that the second Start reads both files afresh.
    DestroyPanels();
    Start();
    ASSERT_EQ(3, FavoritesCount());
    const wchar_t* expected[3][2] = {{L"Zeta", L"C:\\A"}, {L"Alpha", L"C:\\Z"}, {L"\x0414\x043E\x043A", L"C:\\\x0416"}};
    for (int i = 0; i < 3; ++i) {
        wchar_t name[260], path[260];
        ASSERT_EQ(0, FavoriteAt(i, name, path));
        EXPECT_STREQ(expected[i][0], name);
        EXPECT_STREQ(expected[i][1], path);
    }
    ASSERT_GE(P(0)->visitedCount, 2);
    EXPECT_STREQ(L"C:\\", P(0)->visited[0]);
}

TEST_F(SettingsFiles, AFavouritesFileThatCouldNotBeReadIsNotReplacedByEmptyLists) {
    const std::string old = "2Kept\r\n3C:\\Kept\r\n";
    WriteFileBytes(Fav(), old);
    // Opened with no sharing, the file cannot be read by Start while this handle is open.
    HANDLE held = CreateFileW(Fav().c_str(), GENERIC_READ, 0, NULL, OPEN_EXISTING, 0, NULL);
    ASSERT_NE(INVALID_HANDLE_VALUE, held);
    Start();  // the read fails while the file is held
    CloseHandle(held);
    EXPECT_EQ(0, FavoritesCount());
    Save();
    // Save leaves the old bytes in place: the empty list from the failed read is not written over
    // the file.
    EXPECT_EQ(old, FileBytes(Fav()));
}

TEST_F(SettingsFiles, AFullDriveKeepsTheOldFavouritesFile) {
    // A small drive prepared by the test script (tmpfs), filled up here.
    wchar_t full[MAX_PATH];
    if (!GetEnvironmentVariableW(L"FYX_FULL_DRIVE", full, MAX_PATH)) GTEST_SKIP() << "no small drive given";
    std::wstring folder = JoinPath(full, L"program");
    MakeFolder(folder);
    const std::string old = "2Old\r\n3C:\\Old\r\n";
    ASSERT_TRUE(WriteFileBytes(JoinPath(folder, L"fav.ini"), old));
    // Fill what is left.
    HANDLE filler = CreateFileW(JoinPath(full, L"filler").c_str(), GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
    std::string block(4096, 'f');
    DWORD written;
    // 4096-byte writes run until one fails or comes up short. Single bytes then use up whatever
    // space is left.
    while (WriteFile(filler, block.data(), (DWORD)block.size(), &written, NULL) && written == block.size()) {
    }
    while (WriteFile(filler, block.data(), 1, &written, NULL) && written == 1) {
    }
    CloseHandle(filler);
    Start();
    // The program folder is moved to the full drive after Start, so only SaveFavoritesFile writes
    // there.
    wcscpy(g_app.programFolder, folder.c_str());
    // 150 favourites make the new file far larger than the old one, so it cannot fit.
    for (int i = 0; i < 150; ++i) FavoriteAppend((L"name " + std::to_wstring(i)).c_str(), L"C:\\some\\longer\\path");
    // SaveFavoritesFile returns 1 when it fails. The old file keeps its bytes, and the folder
    // holds only fav.ini.
    EXPECT_EQ(1, SaveFavoritesFile());
    EXPECT_EQ(old, FileBytes(JoinPath(folder, L"fav.ini")));
    EXPECT_EQ((std::vector<std::wstring>{L"fav.ini"}), FolderNames(folder));  // no temporary file left
    DeleteFileW(JoinPath(full, L"filler").c_str());
    DeleteFileW(JoinPath(folder, L"fav.ini").c_str());
    RemoveDirectoryW(folder.c_str());
}

TEST_F(SettingsFiles, WithoutAFontFileTheDefaultsAreUsedAndSaved) {
    Start();
    EXPECT_EQ(-11, g_view.surfaces.fontChoice.lfHeight);
    EXPECT_STREQ(L"Microsoft Sans Serif", g_view.surfaces.fontChoice.lfFaceName);
    Save();
    // Fourteen CRLF lines. The face name is the fourth and -11, the height checked above, is the
    // fifth.
    EXPECT_EQ("238\r\n2\r\n0\r\nMicrosoft Sans Serif\r\n-11\r\n0\r\n0\r\n3\r\n34\r\n1\r\n0\r\n0\r\n400\r\n0\r\n",
              FileBytes(Font()));
}

TEST_F(SettingsFiles, AChosenFontIsBackAfterARestartAndADamagedFileGivesTheDefaults) {
    Start();
    LOGFONTW chosen = g_view.surfaces.fontChoice;
    chosen.lfHeight = -15;
    chosen.lfWeight = 700;
    chosen.lfItalic = 1;
    // The whole face array is zeroed before the name is copied in. The memcmp after the restart
    // covers every byte of the LOGFONTW, including the bytes after the name.
    memset(chosen.lfFaceName, 0, sizeof(chosen.lfFaceName));
    wcscpy(chosen.lfFaceName, L"Courier New");
    // PaintSetPanelFont returns 0 when it takes the font. The font is then saved by Close.
    ASSERT_EQ(0, PaintSetPanelFont(&g_view.surfaces, &chosen, &g_view.colors));
    Close();
    DestroyPanels();
    Start();
    EXPECT_EQ(0, memcmp(&chosen, &g_view.surfaces.fontChoice, sizeof(chosen)));
    Close();
    DestroyPanels();

    // The third line is not a number. Both the start and a direct LoadPanelFontFile call must fall
    // back to the defaults, with height -11, and agree byte for byte.
    WriteFileBytes(Font(), "238\r\n2\r\nbroken\r\n");
    Start();
    LOGFONTW defaults;
    LoadPanelFontFile(&defaults);
    EXPECT_EQ(-11, defaults.lfHeight);
    EXPECT_EQ(0, memcmp(&defaults, &g_view.surfaces.fontChoice, sizeof(defaults)));
}

}  // namespace
