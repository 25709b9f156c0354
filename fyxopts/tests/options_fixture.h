// The main window made in this process from a temporary program folder
// that holds the products, the sample translation and two pictures.
#pragma once

#include <gtest/gtest.h>

#include <string.h>

#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "input.h"
#include "opts_driver.h"
#include "testkit.h"
#include "view.h"
#include "window_under_test.h"

using namespace fyxtest;
using namespace optstest;


// Eight lines of 15 characters, each ending in CRLF, so every line takes 17 bytes. Tests compute
// offsets into color.ini from this.
inline const char kProfileOne[] =
    "255,255,255,001\r\n000,000,000,000\r\n000,000,000,000\r\n000,000,000,000\r\n"
    "212,212,212,000\r\n255,000,000,000\r\n000,000,000,000\r\n000,000,000,000\r\n";

// A small 24-bit picture of one colour.
inline std::string Bitmap(int w, int h, unsigned char r, unsigned char g, unsigned char b) {
    // Rows are padded to a multiple of 4 bytes: a width of 5 gives 15 bytes, rounded up to 16.
    int stride = (w * 3 + 3) & ~3;
    // 54 is the 14-byte BMP file header plus the 40-byte info header. The size, pixel offset,
    // header size, width, height, one plane and 24 bits are written at their standard offsets.
    std::string bmp(54 + stride * h, '\0');
    auto put32 = [&](int at, uint32_t v) { memcpy(&bmp[at], &v, 4); };
    bmp[0] = 'B';
    bmp[1] = 'M';
    put32(2, (uint32_t)bmp.size());
    put32(10, 54);
    put32(14, 40);
    put32(18, (uint32_t)w);
    put32(22, (uint32_t)h);
    bmp[26] = 1;
    bmp[28] = 24;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            char* p = &bmp[54 + y * stride + x * 3];
            // Pixels are stored blue, green, red, as 24-bit BMP requires.
            p[0] = (char)b, p[1] = (char)g, p[2] = (char)r;
        }
    return bmp;
}

class OptionsRoundTrip : public ::testing::Test {
protected:
    ProgramFolder folder;
    // right becomes the right panel's folder holding a.txt. pictures holds the two one-colour
    // bitmaps.
    TempDir right, pictures;
    HWND window = NULL;
    Options opts;
    Process started;  // a program the test started itself

    void SetUp() override {
        ASSERT_GT(folder.CopyProducts(), 0);
        ASSERT_TRUE(MakeFolder(folder.File(L"Language")));
        std::string german = FileBytes(JoinPath(ProductDir(), L"Language\\Deutsch.lng"));
        ASSERT_FALSE(german.empty());
        ASSERT_TRUE(WriteFileBytes(folder.File(L"Language\\Deutsch.lng"), german));
        // A folder inside is no language file.
        ASSERT_TRUE(MakeFolder(folder.File(L"Language\\Older")));
        ASSERT_TRUE(WriteFileBytes(pictures.File(L"one.bmp"), Bitmap(8, 8, 200, 10, 10)));
        ASSERT_TRUE(WriteFileBytes(pictures.File(L"two.bmp"), Bitmap(8, 8, 10, 200, 10)));
        ASSERT_TRUE(WriteFileBytes(right.File(L"a.txt"), "a"));
    }

    void Open(std::function<void(ConfigRecord*)> edit = nullptr) {
        // The edit callback runs last, so a test's values override the fixture's defaults before
        // the main window is made.
        ConfigRecord s = TestSettings(L"C:\\", right.path());
        s.FunPosition = 0;
        s.FYXWindowLeft = 10, s.FYXWindowTop = 20, s.FYXWindowRight = 810, s.FYXWindowBottom = 620;
        if (edit) edit(&s);
        window = CreateMainWindowFrom(folder.path(), s);
        ASSERT_TRUE(window != NULL);
        MoveWindow(window, 0, 0, 800, 600, FALSE);
        ShowWindow(window, SW_SHOWNORMAL);
        UpdateWindow(window);
        Pump(100);
    }

    void StartOptions() {
        // Asks the main window to start the options and waits until their window, with all its
        // pages, can be found.
        SendMessageW(window, WM_COMMAND, IDM_OPTIONS, 0);
        ASSERT_TRUE(WaitForOptions(&opts));
    }

    std::string Ini() { return FileBytes(folder.File(L"Fyx.ini")); }

    void TearDown() override {
        // Options still running are terminated before the main window goes, and a program the test
        // started is ended too.
        CloseOptions(&opts);
        if (started.handle) EndProcess(started);
        // A test that already closed the main window set window to NULL, so nothing is left to
        // shut down.
        if (!window) return;
        g_app.config.PotClosing = 0;
        ShutDown(window);
        DestroyWindow(window);
        Pump(50);
    }
};

// Splits "Fyx.ini" into its lines.
inline std::vector<std::string> Lines(const std::string& text) {
    // "a\r\nb" gives {"a", "b"}. A final CRLF adds no empty line, and a last line without CRLF is
    // still kept.
    std::vector<std::string> out;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find("\r\n", at);
        if (end == std::string::npos) end = text.size();
        out.push_back(text.substr(at, end - at));
        at = end + 2;
    }
    return out;
}

// Every line is as before except the changed keys, which hold the expected values.
inline void ExpectOnlyChangedLines(const std::string& before, const std::string& after,
                            const std::map<std::string, std::string>& changed) {
    // Both files must have the same number of lines. A line's key is the text before its first
    // colon, and each expected key must be met at least once.
    std::vector<std::string> a = Lines(before), b = Lines(after);
    ASSERT_EQ(a.size(), b.size());
    std::map<std::string, bool> seen;
    for (size_t i = 0; i < a.size(); ++i) {
        std::string key = b[i].substr(0, b[i].find(':'));
        auto it = changed.find(key);
        if (it == changed.end()) {
            EXPECT_EQ(a[i], b[i]) << "line " << i;
        } else {
            EXPECT_EQ(key + ": " + it->second, b[i]);
            seen[key] = true;
        }
    }
    for (const auto& c : changed) EXPECT_TRUE(seen[c.first]) << c.first;
}

// Presses a button of the first message box this process shows, from the side.
inline std::thread AnswerOwnMessageBox(int button, std::wstring* text) {
    // Polls up to 200 times, 25 ms apart, about five seconds in all. The caller must join the
    // returned thread and keep text alive until then.
    return std::thread([button, text] {
        for (int i = 0; i < 200; ++i) {
            std::vector<HWND> boxes = FindDialogs(GetCurrentProcessId());
            if (!boxes.empty()) {
                // Gives the found box time to finish setting up before its text is read and it is
                // answered.
                Sleep(100);
                *text = ControlText(boxes[0], 0xFFFF);
                PostMessageW(boxes[0], WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), 0);
                return;
            }
            Sleep(25);
        }
    });
}

