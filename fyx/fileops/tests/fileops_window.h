// The real main window in the test process, with helpers that answer the
// modal dialogs the commands open from a second thread.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "fileops_local.h"
#include "testkit.h"
#include "window_under_test.h"

void Pump(DWORD ms);
// The keyboard state the key handlers read.
void SetKeys(bool shift);
std::wstring Upper(std::wstring s);
bool RunningUnderWine();
// Editor windows opened by a command are closed again.
void CloseNotepads();
// The texts of a dialog's static controls, joined by "|".
std::wstring StaticTexts(HWND dialog);

// What a dialog of this process with the given title gets done to it.
struct DialogStep {
    std::wstring title;
    std::function<void(HWND)> act;
};

// Answers the dialogs in order on a thread of its own; each step waits up to
// five seconds for a visible dialog with its title. `seen` counts the steps
// that found their dialog.
class DialogAnswers {
public:
    explicit DialogAnswers(std::vector<DialogStep> steps);
    ~DialogAnswers();
    // Joins; the number of steps carried out. A dialog left open after the
    // steps is closed after a while and counted as a failure.
    int Finish();

private:
    std::vector<DialogStep> steps_;
    int seen_ = 0;
    int unexpected_ = 0;
    volatile bool finished_ = false;
    std::thread thread_;
};

// Presses a button by posting its command: the dialog's thread acts on it.
void Click(HWND dialog, int id);
// With FYX_SHOTS naming a folder, the dialog is saved there as <name>.bmp.
void Capture(HWND dialog, const wchar_t* name);
void SetText(HWND dialog, int id, const wchar_t* text);

class FileopsWindow : public ::testing::Test {
protected:
    fyxtest::ProgramFolder program;
    fyxtest::TempDir left, right;
    HWND window = NULL;

    void Start(const std::wstring& leftPath, const std::wstring& rightPath);
    void Start() { Start(left.path(), right.path()); }
    // Closes the window as the user does: the settings are saved.
    void Close();
    void TearDown() override;

    Panel* P(int side) { return g_app.panels[side]; }
    int IndexOf(int side, const wchar_t* name);
    void CursorTo(int side, const wchar_t* name);
    void Activate(int side) {
        P(side)->focus = 1;
        P(1 - side)->focus = 2;
    }
    void Key(WPARAM key) { SendMessageW(window, WM_KEYDOWN, key, 1); }
    void Command(int id) { SendMessageW(window, WM_COMMAND, id, 0); }
};
