// Every dialog shown with the English lines and texts of realistic length:
// each control lies inside the dialog, none overlaps another and every text
// fits its control. With FYX_SCREENSHOTS naming a folder, pictures land there.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <string>
#include <vector>

#include "ask_driver.h"
#include "fsk.h"
#include "testkit.h"

using namespace asktest;

namespace {

// The class name is read into a 64-unit buffer and decides how a control's text is measured.
std::wstring ClassOf(HWND w) {
    wchar_t name[64] = {0};
    GetClassNameW(w, name, 64);
    return name;
}

// The control's screen rectangle, mapped into the dialog's client coordinates so it can be
// compared with the client rectangle; its two corners are passed as two POINTs.
RECT RectIn(HWND dialog, HWND control) {
    RECT r;
    GetWindowRect(control, &r);
    MapWindowPoints(NULL, dialog, (POINT*)&r, 2);
    return r;
}

// Height and width the control's text needs in its own font, wrapped to its width where it wraps.
SIZE TextNeed(HWND control, bool wraps, UINT extraFormat) {
    std::wstring text = fyxtest::WindowText(control);
    RECT client;
    GetClientRect(control, &client);
    HDC dc = GetDC(control);
    // The control's own font has to be selected, or the DC's default font would give a different
    // size.
    HGDIOBJ old = SelectObject(dc, (HFONT)SendMessageW(control, WM_GETFONT, 0, 0));
    // A wrapping text is held to the control's client width, so DrawTextW reports the height after
    // wrapping. A single-line text gets 10000 pixels, so its full width is measured.
    RECT need = {0, 0, wraps ? client.right : 10000, 0};
    DrawTextW(dc, text.c_str(), -1, &need, DT_CALCRECT | extraFormat | (wraps ? DT_WORDBREAK : DT_SINGLELINE));
    SelectObject(dc, old);
    ReleaseDC(control, dc);
    // DT_CALCRECT leaves the needed size in right and bottom, because left and top start at zero.
    return SIZE{need.right, need.bottom};
}

void ExpectTextFits(HWND control) {
    std::wstring cls = ClassOf(control);
    LONG style = GetWindowLongW(control, GWL_STYLE);
    RECT client;
    GetClientRect(control, &client);
    std::wstring text = fyxtest::WindowText(control);
    SCOPED_TRACE(testing::Message() << "control " << GetDlgCtrlID(control) << " " << testing::PrintToString(text));
    // Only labels and buttons are measured; other classes, such as edits, pass unchecked.
    if (cls == L"Static") {
        // The label's own SS_NOPREFIX and SS_EDITCONTROL styles are carried over, so "&" and
        // wrapping are measured the way the label draws them.
        UINT format = ((style & SS_NOPREFIX) ? DT_NOPREFIX : 0) | ((style & SS_EDITCONTROL) ? DT_EDITCONTROL : 0);
        SIZE need = TextNeed(control, true, format);
        EXPECT_LE(need.cx, client.right);
        EXPECT_LE(need.cy, client.bottom);
    } else if (cls == L"Button") {
        SIZE need = TextNeed(control, false, 0);
        LONG kind = style & BS_TYPEMASK;
        // A check box's square and gap; a push button's frame and a little air.
        int room = (kind == BS_CHECKBOX || kind == BS_AUTOCHECKBOX)
                       ? client.right - GetSystemMetrics(SM_CXMENUCHECK) - 4
                       : client.right - 8;
        // Example: a push button whose client area is 75 pixels wide leaves 67 pixels for its
        // text.
        EXPECT_LE(need.cx, room);
        EXPECT_LE(need.cy, client.bottom);
    }
}

// Hidden children are skipped, so controls a dialog keeps hidden may overlap freely.
void ExpectCleanLayout(HWND dialog) {
    RECT client;
    GetClientRect(dialog, &client);
    std::vector<HWND> controls;
    for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
        if (IsWindowVisible(c)) controls.push_back(c);
    ASSERT_FALSE(controls.empty());
    // Each pair is tested once, with j starting after i. Rectangles that only share an edge do not
    // count as overlapping, since a RECT excludes its right and bottom.
    for (size_t i = 0; i < controls.size(); i++) {
        RECT r = RectIn(dialog, controls[i]);
        EXPECT_TRUE(r.left >= 0 && r.top >= 0 && r.right <= client.right && r.bottom <= client.bottom)
            << "control " << GetDlgCtrlID(controls[i]) << " leaves the dialog";
        for (size_t j = i + 1; j < controls.size(); j++) {
            RECT other = RectIn(dialog, controls[j]), both;
            EXPECT_FALSE(IntersectRect(&both, &r, &other))
                << "controls " << GetDlgCtrlID(controls[i]) << " and " << GetDlgCtrlID(controls[j]) << " overlap";
        }
        ExpectTextFits(controls[i]);
    }
}

void Capture(HWND dialog, const char* name) {
    const char* folder = getenv("FYX_SCREENSHOTS");
    if (!folder || !folder[0]) return;
    std::wstring path =
        fyxtest::JoinPath(fyxtest::FromUnixPath(folder), L"ask-" + std::wstring(name, name + strlen(name)) + L".bmp");
    EXPECT_TRUE(fyxtest::CaptureWindow(dialog, path));
}

// Shows one dialog, checks it, pictures it and closes it with `closeId`.
void Inspect(const char* name, int closeId, const std::function<void()>& call) {
    SCOPED_TRACE(name);
    Drive(
        [&](HWND d) {
            // The pause lets the dialog finish its first layout and paint. The redraw then forces
            // every child to paint before the checks and the picture.
            Sleep(150);
            RedrawWindow(d, NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
            ExpectCleanLayout(d);
            Capture(d, name);
            // closeId is chosen per dialog: 1003 for the four-button question, 5 for the overwrite
            // question and IDCANCEL elsewhere.
            Click(d, closeId);
        },
        call);
}

// Long enough that the dialogs show it shortened by FYX_FSK_PathCompactPath at width 350.
const wchar_t kLongSource[] =
    L"C:\\Documents and Settings\\Someone\\My Documents\\Projects\\Quarterly reports\\2024\\summary of the year.doc";
const wchar_t kLongTarget[] =
    L"D:\\Backup\\Documents and Settings\\Someone\\My Documents\\Projects\\Quarterly reports\\2024\\summary of the "
    L"year.doc";

// Copies at most 259 units plus the terminator into a 260-unit field.
void Put(wchar_t* field, const wchar_t* text) { lstrcpynW(field, text, 260); }

// Texts are chosen near the longest each dialog is built for. Each Inspect drives one dialog to
// its end before the next one starts, so only one question is ever open.
TEST(AskLayout, EveryDialogFitsItsTexts) {
    PutEnglishLines();
    Inspect("four-button-retry", 1003, [] {
        // Types 1 and 2 are the two button orders of the four-button question, and both are
        // inspected.
        FYXASK_Create4BDialogStandard(1, NULL, L"Copy", L"Directory:", L"Error:",
                                      FYX_FSK_PathCompactPath(kLongSource, 350),
                                      L"The process cannot access the file because it is being used by another "
                                      L"process.");
    });
    Inspect("four-button-skip", 1003, [] {
        FYXASK_Create4BDialogStandard(2, NULL, L"Delete", L"Directory:", L"Error:", L"C:\\work\\old",
                                      L"Access is denied.");
    });
    Inspect("overwrite", 5, [] {
        DialogData d = MakeData();
        Put(d.text1, L"Overwrite file:");
        Put(d.text2, L"With file:");
        Put(d.text3, FYX_FSK_PathCompactPath(kLongTarget, 350));
        Put(d.text4, L"1 234 567 890 bytes   31.12.2024   23:59:59   ARHS");
        Put(d.text5, FYX_FSK_PathCompactPath(kLongSource, 350));
        Put(d.text6, L"1 234 567 891 bytes   01.01.2025   00:00:01   A");
        DialogResult r;
        FYXASK_CreateFileOverwriteDialog(NULL, &d, &r);
    });
    Inspect("copy", IDCANCEL, [] {
        DialogData d = MakeData();
        Put(d.text0, L"Copy");
        Put(d.text1, L"Copy 1 234 files and 56 directories to:");
        Put(d.text3, L"D:\\Backup\\Documents and Settings\\");
        d.flags = 4;
        DialogResult r;
        FYXASK_CreateCopyDialog(NULL, &d, &r);
    });
    Inspect("pack", IDCANCEL, [] {
        DialogData d = MakeData();
        Put(d.text1, (std::wstring(L"Pack ") + FYX_FSK_PathCompactPath(kLongSource, 300)).c_str());
        Put(d.text2, L"Path:");
        Put(d.text3, L"summary of the year.zip");
        Put(d.text4, L"D:\\Backup\\");
        d.flags = 16;
        DialogResult r;
        FYXASK_CreatePackDialog(NULL, &d, &r);
    });
    Inspect("unpack", IDCANCEL, [] {
        wchar_t target[260] = L"D:\\Backup\\";
        DialogResult r;
        FYXASK_CreateUnpackDialog(2, NULL, L"Unpack 12 archives to:", target, &r);
    });
    Inspect("password", IDCANCEL, [] {
        DialogData d = MakeData();
        Put(d.text0, L"Unpack");
        Put(d.text3, L"This file is encrypted. Please enter password.");
        Put(d.text4, FYX_FSK_PathCompactPath(kLongSource, 350));
        DialogResult r;
        FYXASK_CreateEnterPasswordDialog(NULL, &d, &r);
    });
    Inspect("volume", IDCANCEL, [] {
        DialogData d = MakeData();
        Put(d.text0, L"Select archive volume");
        Put(d.text3, L"C:\\disks\\backup.part02.rar");
        DialogResult r;
        FYXASK_CreateSelectArchiveVolumeDialog(NULL, &d, &r);
    });
    Inspect("extract", IDCANCEL, [] {
        DialogData d = MakeData();
        Put(d.text1, kLongSource);
        Put(d.text2, L"Program Files\\Application with a long name\\setup of the application.exe");
        DialogResult r;
        FYXASK_CreateExtractCommandDialog(NULL, &d, &r);
    });
}

}  // namespace
