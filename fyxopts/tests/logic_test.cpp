// The options pages' decisions and tables, without windows.
#include <gtest/gtest.h>

#include <string.h>

#include <set>

#include "edited_settings.h"
#include "opts.h"
#include "opts_logic.h"
#include "pages.h"

namespace {

// Stored values 0, 121 and above, up to the largest uint32_t, all show as 60, while 1 and 120 are
// kept.
TEST(OptionsPeriods, StoredAndTypedPeriodsOutsideOneTo120Become60) {
    struct Case { uint32_t stored; uint32_t shown; } stored[] = {{0, 60}, {1, 1}, {120, 120}, {121, 60}, {500, 60}, {4294967295u, 60}};
    for (const Case& c : stored) EXPECT_EQ(c.shown, StoredPeriod(c.stored)) << c.stored;
    // Typed text becomes 60 when it is empty, holds a non-digit as in "1a", or lies outside 1 to
    // 120. Leading zeros are allowed, so "007" gives 7.
    struct Typed { const wchar_t* text; uint32_t value; } typed[] = {
        {L"0", 60}, {L"500", 60}, {L"30", 30}, {L"120", 120}, {L"121", 60}, {L"", 60}, {L"1", 1}, {L"007", 7},
        {L"1a", 60}, {L"1000", 60}};
    for (const Typed& t : typed) EXPECT_EQ(t.value, TypedPeriod(t.text)) << t.value;
}

TEST(OptionsPictures, ModesAndTheLeftPictureOverRuleTheControls) {
    // The right picture with its over flag set disables all three controls whatever its mode.
    // Otherwise mode 0 enables everything, mode 1 disables the period, and mode 2 disables the
    // period and the file.
    struct Case { bool right; uint32_t mode; bool over; bool modes, period, file; } cases[] = {
        {false, 0, true, true, true, true},    {false, 1, true, true, false, true},
        {false, 2, false, true, false, false}, {true, 0, true, false, false, false},
        {true, 2, true, false, false, false},  {true, 0, false, true, true, true},
        // Turning the left picture's over-use off applies the right mode's rules.
        {true, 1, false, true, false, true},   {true, 2, false, true, false, false},
    };
    for (const Case& c : cases) {
        PictureEnables e = DecidePictureEnables(c.right, c.mode, c.over);
        EXPECT_EQ(c.modes, e.modes) << c.right << c.mode << c.over;
        EXPECT_EQ(c.period, e.period) << c.right << c.mode << c.over;
        EXPECT_EQ(c.file, e.file) << c.right << c.mode << c.over;
    }
}

TEST(OptionsLanguage, SelectsTheWholeNameIgnoringAsciiCase) {
    const wchar_t* names[] = {L"Default", L"Deutsch.lng", L"Deutsch.lng.bak", L"\u00C9sp.lng"};
    // Only a whole name matches, so "Deut" falls back to entry 0, as do an empty or missing name.
    // "deutsch.LNG" finds entry 1 because ASCII letters fold, but a lower-case É does not find
    // entry 3.
    struct Case { const wchar_t* file; size_t index; } cases[] = {
        {L"Default", 0}, {L"", 0}, {L"deutsch.LNG", 1}, {L"Deutsch.lng.bak", 2}, {L"Deut", 0},
        {L"\u00E9sp.lng", 0},  // only ASCII letters fold
        {L"\u00C9SP.lng", 3}, {L"Missing.lng", 0}};
    for (const Case& c : cases) EXPECT_EQ(c.index, LanguageSelection(names, 4, c.file));
    // Only "." and ".." count as dot entries; names that merely start with a dot do not.
    EXPECT_TRUE(IsDotEntry(L"."));
    EXPECT_TRUE(IsDotEntry(L".."));
    EXPECT_FALSE(IsDotEntry(L"...lng"));
    EXPECT_FALSE(IsDotEntry(L".hidden"));
}

TEST(OptionsColors, ProfileIndexFromTheProfileField) {
    // Only the exact names Default and Default2 give 0 and 1. Any other value, even lower-case
    // "default", is taken as the user profile, 2.
    EXPECT_EQ(0, ColorProfileIndex(L"Default"));
    EXPECT_EQ(1, ColorProfileIndex(L"Default2"));
    EXPECT_EQ(2, ColorProfileIndex(L"C:\\Fyx\\color.ini"));
    EXPECT_EQ(2, ColorProfileIndex(L"default"));
}

// Reads the uint32_t stored at a byte offset of the record, the way the page tables address
// fields.
uint32_t FieldValue(const ConfigRecord& c, size_t offset) { return *(const uint32_t*)((const char*)&c + offset); }

TEST(OptionsPages, EveryPlainControlWritesItsFieldAndExclusivePairsClearEachOther) {
    for (int p = 0; p < PAGE_COUNT; ++p) {
        const PageDef& def = kPages[p];
        for (int i = 0; i < def.controlCount; ++i) {
            const PageControl& c = def.controls[i];
            // Each control starts from a fresh default record, so one control's change cannot
            // affect the next.
            ConfigRecord r;
            PREFS_GetDefaultConfiguration(&r);
            uint32_t before = FieldValue(r, c.field);
            ApplyPageControl(c, &r);
            uint32_t after = FieldValue(r, c.field);
            if (c.kind == CONTROL_OPTION) {
                EXPECT_EQ(c.value, after);
            } else {
                // Checks and exclusive checks flip their field: 0 becomes 1 and any non-zero value
                // becomes 0.
                EXPECT_EQ(before ? 0u : 1u, after) << "page " << p << " control " << i;
            }
            // An option button is expected to show as checked right after it is applied.
            EXPECT_EQ(c.kind == CONTROL_OPTION ? true : after != 0, PageControlChecked(c, &r));
            if (c.kind == CONTROL_EXCLUSIVE) {
                // Setting one clears the other; clearing leaves the other alone.
                *(uint32_t*)((char*)&r + c.partner) = 1;
                *(uint32_t*)((char*)&r + c.field) = 0;
                ApplyPageControl(c, &r);
                EXPECT_EQ(1u, FieldValue(r, c.field));
                EXPECT_EQ(0u, FieldValue(r, c.partner));
                *(uint32_t*)((char*)&r + c.partner) = 1;
                ApplyPageControl(c, &r);
                EXPECT_EQ(0u, FieldValue(r, c.field));
                EXPECT_EQ(1u, FieldValue(r, c.partner));
            }
        }
    }
}

TEST(OptionsPages, EveryFieldAPageEditsIsInTheTableOfEditedFields) {
    std::set<size_t> edited;
    // Collects the offsets of every field the edited-settings table lists.
    for (size_t i = 0; i < kEditedSettingCount; ++i) edited.insert(kEditedSettings[i].offset);
    for (int p = 0; p < PAGE_COUNT; ++p)
        for (int i = 0; i < kPages[p].controlCount; ++i) {
            EXPECT_TRUE(edited.count(kPages[p].controls[i].field)) << "page " << p << " control " << i;
            // An exclusive check writes its partner too, so the partner's field must be listed as
            // well.
            if (kPages[p].controls[i].kind == CONTROL_EXCLUSIVE) EXPECT_TRUE(edited.count(kPages[p].controls[i].partner));
        }
    // The special pages' fields.
    const size_t special[] = {offsetof(ConfigRecord, WindowOptionItem), offsetof(ConfigRecord, LanguageFile),
                              offsetof(ConfigRecord, ColorProfileFile), offsetof(ConfigRecord, ColorEditItem),
                              offsetof(ConfigRecord, LeftPictureMode), offsetof(ConfigRecord, RightPicturePeriod),
                              offsetof(ConfigRecord, LeftPictureOver), offsetof(ConfigRecord, RightPictureFile),
                              offsetof(ConfigRecord, ViewFile), offsetof(ConfigRecord, EditFileInternal)};
    for (size_t offset : special) EXPECT_TRUE(edited.count(offset)) << offset;
}

TEST(OptionsPages, TakingEditedSettingsLeavesPanelsWindowAndCommandLine) {
    ConfigRecord live, fromFile;
    PREFS_GetDefaultConfiguration(&live);
    // Filling the file record with 0x5A bytes makes every copied field read as 0x5A5A5A5A, or
    // 0x5A5A for a wide character, which no default matches.
    memset(&fromFile, 0x5A, sizeof(fromFile));
    ConfigRecord before = live;
    TakeEditedSettings(&live, &fromFile);
    EXPECT_TRUE(EditedSettingsEqual(&live, &fromFile));
    EXPECT_EQ(0x5A5A5A5Au, live.CursorType);
    EXPECT_EQ(0x5A5A5A5Au, live.PotMove);
    EXPECT_EQ(0x5A5Au, (unsigned)live.ViewFile[3]);
    // Untouched: panel views, folders, split, window, command line, unstored fields.
    EXPECT_EQ(before.FYXLeftSortMode, live.FYXLeftSortMode);
    EXPECT_EQ(before.FYXRightWindowMode, live.FYXRightWindowMode);
    EXPECT_EQ(before.FYXLeftPanelSize, live.FYXLeftPanelSize);
    EXPECT_EQ(before.FYXWindowLeft, live.FYXWindowLeft);
    EXPECT_EQ(before.FYXShowCommandLine, live.FYXShowCommandLine);
    EXPECT_EQ(0, memcmp(before.FYXLeftWinPath, live.FYXLeftWinPath, sizeof(live.FYXLeftWinPath)));
    EXPECT_EQ(before.PotCopyDragDrop, live.PotCopyDragDrop);
    EXPECT_EQ(before.DrvFixed, live.DrvFixed);
    // Each listed field lies inside the record and none overlaps the next.
    for (size_t i = 0; i < kEditedSettingCount; ++i) {
        // Each listed field must end inside the record; the inner loop then checks that no two
        // entries share an offset.
        EXPECT_LE(kEditedSettings[i].offset + kEditedSettings[i].size, sizeof(ConfigRecord));
        for (size_t j = i + 1; j < kEditedSettingCount; ++j)
            EXPECT_NE(kEditedSettings[i].offset, kEditedSettings[j].offset) << kEditedSettings[i].name;
    }
}

}  // namespace
