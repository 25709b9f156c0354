// The page tables and what their plain controls do to the record.
#include "pages.h"

#include "opts.h"

// F gives a field's byte offset, so one table type can point at any field of ConfigRecord.
#define F(field) offsetof(ConfigRecord, field)
// CHECK and CHECK_W store value 1 and partner 0. OPTION stores the value to write, and PAIR stores
// the offset of the field it turns off.
#define CHECK(line, y, field) {CONTROL_CHECK, line, y, CONTROL_WIDTH, CONTROL_HEIGHT, F(field), 1, 0}
#define CHECK_W(line, y, w, h, field) {CONTROL_CHECK, line, y, w, h, F(field), 1, 0}
#define OPTION(line, y, field, value) {CONTROL_OPTION, line, y, CONTROL_WIDTH, CONTROL_HEIGHT, F(field), value, 0}
#define PAIR(line, y, field, partner) \
    {CONTROL_EXCLUSIVE, line, y, CONTROL_WIDTH, CONTROL_HEIGHT, F(field), 1, F(partner)}
#define COUNT(a) (int)(sizeof(a) / sizeof(a[0]))

namespace {

const PageControl kConfirmations[] = {CHECK(402, 25, PotClosing)};

// The three FunFyxMinimizeIcon options and the three FunPosition options each form a group chosen
// by value.
const PageControl kFunction[] = {
    CHECK(193, 25, FunFyxInstance),
    OPTION(194, 80, FunFyxMinimizeIcon, 0),
    OPTION(195, 100, FunFyxMinimizeIcon, 1),
    OPTION(196, 120, FunFyxMinimizeIcon, 2),
    OPTION(398, 175, FunPosition, 0),
    OPTION(399, 195, FunPosition, 1),
    OPTION(400, 215, FunPosition, 2),
    CHECK(401, 240, FunSavePosition),
};

// Shown in the order rectangle, full, full with rectangle.
const PageControl kDisplay[] = {
    OPTION(310, 25, CursorType, 1),
    OPTION(311, 45, CursorType, 0),
    OPTION(312, 65, CursorType, 2),
    CHECK_W(290, 120, CONTROL_WIDTH, 28, WiewRootDir),
};

const PageControl kDelete[] = {
    CHECK(225, 25, PotDelRec), CHECK(438, 45, DeleteHS), CHECK(439, 65, DeleteREADONLY),
    CHECK(437, 85, DeleteERRORS), CHECK(201, 105, PotDelDel),
};

const PageControl kDrives[] = {
    CHECK_W(258, 25, 150, CONTROL_HEIGHT, DrvRemovableIcons),
    CHECK_W(258, 80, 150, CONTROL_HEIGHT, DrvFixedIcons),
    CHECK_W(258, 135, 150, CONTROL_HEIGHT, DrvCDROMIcons),
    CHECK_W(258, 190, 150, CONTROL_HEIGHT, DrvNetworkIcons),
};

const PageControl kShell[] = {
    CHECK(381, 25, ShellShowComment), CHECK(382, 45, ShellShowIcons),
    CHECK(384, 65, ShellShowCommentNetwork), CHECK(385, 85, ShellShowIconsNetwork),
};

const PageControl kPack[] = {CHECK(443, 25, PackShowDialog)};

// Long texts get two lines, so translations have room.
const PageControl kUnpack[] = {
    PAIR(415, 25, UnpackOverwrite, UnpackOverwriteOlder),
    PAIR(440, 45, UnpackOverwriteOlder, UnpackOverwrite),
    CHECK_W(416, 66, CONTROL_WIDTH, 28, UnpackSeparateDir),
    CHECK(444, 96, UnpackShowDialog),
};

// Each PAIR names the other as its partner, so turning one on turns the other off; both may be
// off.
const PageControl kCopy[] = {
    PAIR(415, 25, CopyOverwrite, CopyOverwriteOlder),
    PAIR(440, 45, CopyOverwriteOlder, CopyOverwrite),
    CHECK(197, 65, PotCopy),
};

const PageControl kMove[] = {
    PAIR(415, 25, MoveOverwrite, MoveOverwriteOlder),
    PAIR(440, 45, MoveOverwriteOlder, MoveOverwrite),
    CHECK(199, 65, PotMove),
};

}  // namespace

// Rows are indexed by the PAGE_* constants. The rows with no controls (NULL, 0) are the language,
// colours, pictures and edit/view pages, which have their own handlers.
const PageDef kPages[PAGE_COUNT] = {
    {184, L"potvrzovani", {{403, 10, 45}}, 1, kConfirmations, COUNT(kConfirmations)},
    {185, L"funkce", {{366, 10, 45}, {367, 65, 85}, {397, 160, 110}}, 3, kFunction, COUNT(kFunction)},
    {188, L"jazyk", {{190, 10, 304}}, 1, NULL, 0},
    {309, L"colors", {{314, 10, 75}, {315, 97, 217}}, 2, NULL, 0},
    {308, L"view", {{313, 10, 85}, {296, 105, 53}}, 2, kDisplay, COUNT(kDisplay)},
    {357, L"pictures", {{358, 10, 150}, {359, 170, 140}}, 2, NULL, 0},
    {209, L"delete", {{211, 10, 125}}, 1, kDelete, COUNT(kDelete)},
    {30, L"drives", {{31, 10, 45}, {32, 65, 45}, {61, 120, 45}, {254, 175, 45}}, 4, kDrives, COUNT(kDrives)},
    {380, L"shell", {{383, 10, 105}}, 1, kShell, COUNT(kShell)},
    {404, L"editview", {{406, 10, 75}, {407, 95, 75}}, 2, NULL, 0},
    {432, L"pack", {{211, 10, 45}}, 1, kPack, COUNT(kPack)},
    {433, L"unpack", {{211, 10, 120}}, 1, kUnpack, COUNT(kUnpack)},
    {441, L"copy", {{211, 10, 85}}, 1, kCopy, COUNT(kCopy)},
    {442, L"move", {{211, 10, 85}}, 1, kMove, COUNT(kMove)},
};

// Every table field is read as a uint32_t at the given byte offset.
static uint32_t* FieldAt(ConfigRecord* config, size_t offset) { return (uint32_t*)((char*)config + offset); }

// One click is applied to the record. An option stores its value; for example, the second minimise
// option writes 1 to FunFyxMinimizeIcon. An exclusive control zeroes its partner only when it
// turns on, so clicks never leave both fields of a pair on.
void ApplyPageControl(const PageControl& c, ConfigRecord* config) {
    uint32_t* field = FieldAt(config, c.field);
    switch (c.kind) {
    case CONTROL_CHECK:
        *field = *field ? 0 : 1;
        break;
    case CONTROL_OPTION:
        *field = c.value;
        break;
    case CONTROL_EXCLUSIVE:
        *field = *field ? 0 : 1;
        if (*field) *FieldAt(config, c.partner) = 0;
        break;
    }
}

// An option is checked when the field equals its value, and any other control when the field is
// nonzero. For example, CursorType 2 checks only the third display option.
bool PageControlChecked(const PageControl& c, const ConfigRecord* config) {
    uint32_t field = *FieldAt((ConfigRecord*)config, c.field);
    return c.kind == CONTROL_OPTION ? field == c.value : field != 0;
}
