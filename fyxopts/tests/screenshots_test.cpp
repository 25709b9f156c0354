// Every page in English and in the sample translation: pictures to look at,
// and no text of a check, option button or label cut by its control.
#include "options_fixture.h"

#include "language.h"

namespace {

struct CutText {
    int page;
    std::wstring text;
    int needed, width;
};

// Texts wider than their control (less the box of a check or option button),
// measured in the control's own font; empty labels are reported too.
std::vector<CutText> CutTexts(const Options& o) {
    std::vector<CutText> cut;
    HDC dc = GetDC(NULL);
    for (int p = 0; p < 14; ++p) {
        HWND page = Page(o, p);
        for (HWND c = GetWindow(page, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
            wchar_t cls[32] = L"";
            GetClassNameW(c, cls, 32);
            LONG style = GetWindowLongW(c, GWL_STYLE);
            bool button = _wcsicmp(cls, L"Button") == 0;
            bool label = _wcsicmp(cls, L"Static") == 0 && !(style & SS_NOPREFIX);
            if (!button && !label) continue;
            std::wstring text = WindowText(c);
            RECT r;
            GetClientRect(c, &r);
            LONG type = style & BS_TYPEMASK;
            int box = button && type != BS_PUSHBUTTON && type != BS_DEFPUSHBUTTON ? 20 : (button ? 8 : 0);
            int lines = (button && (style & BS_MULTILINE)) ? r.bottom / 13 : 1;
            HGDIOBJ old = SelectObject(dc, (HFONT)SendMessageW(c, WM_GETFONT, 0, 0));
            SIZE size = {};
            GetTextExtentPoint32W(dc, text.c_str(), (int)text.size(), &size);
            SelectObject(dc, old);
            int width = (r.right - box) * (lines > 0 ? lines : 1);
            if (text.empty() || size.cx > width) cut.push_back(CutText{p, text, (int)size.cx, width});
        }
    }
    ReleaseDC(NULL, dc);
    return cut;
}

TEST_F(OptionsRoundTrip, EveryPageInEnglishAndGermanFitsItsTexts) {
    ASSERT_NO_FATAL_FAILURE(Open());
    std::wstring dir = JoinPath(TestProgramDir(), L"screenshots");
    CreateDirectoryW(dir.c_str(), NULL);
    for (const wchar_t* language : {L"en", L"de"}) {
        if (language[0] == L'd') {
            LanguageTable german = {};
            ASSERT_EQ(0, LanguageLoadFile(&german, folder.path().c_str(), L"Deutsch.lng"));
            LanguagePublish(&german);
            LanguageFree(&german);
        }
        StartOptions();
        for (int p = 0; p < 14; ++p) {
            ChoosePage(opts, p);
            Pump(150);
            wchar_t name[64];
            swprintf(name, 64, L"fyxopts_%ls_%02d_%ls.bmp", language, p, kPageClasses[p]);
            EXPECT_TRUE(CaptureWindow(opts.window, JoinPath(dir, name)));
        }
        for (const CutText& c : CutTexts(opts))
            ADD_FAILURE() << Narrow(language) << " page " << c.page << ": \"" << Narrow(c.text) << "\" needs "
                          << c.needed << " of " << c.width;
        ASSERT_TRUE(PressAndWait(&opts, CANCEL_BUTTON));
    }
    // Back to the English lines for whatever runs next in this process.
    LanguagePublish(&g_app.language);
}

}  // namespace
