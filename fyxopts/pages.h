// The fourteen pages as tables: name, window class, groups and the plain
// controls (checks, option buttons, exclusive pairs) with the field each edits.
#pragma once

#include <stddef.h>
#include <stdint.h>

enum ControlKind {
    CONTROL_CHECK,      // toggles its field between 1 and 0
    CONTROL_OPTION,     // sets its field to `value`
    CONTROL_EXCLUSIVE,  // a check whose setting clears `partner`'s field
};

struct PageControl {
    ControlKind kind;
    int line;
    int y, width, height;
    size_t field;       // offset in ConfigRecord of a uint32_t
    uint32_t value;     // option buttons
    size_t partner;     // exclusive checks
};

struct PageGroup {
    int line;
    int top, height;
};

struct PageDef {
    int nameLine;
    const wchar_t* className;
    PageGroup groups[4];
    int groupCount;
    const PageControl* controls;
    int controlCount;
};

enum { PAGE_CONTROL_BASE = 100, CONTROL_X = 20, CONTROL_WIDTH = 400, CONTROL_HEIGHT = 20 };

extern const PageDef kPages[];

// What a click on a plain control does to the record.
struct ConfigRecord;
void ApplyPageControl(const PageControl& control, ConfigRecord* config);
// Whether the control shows as checked for the record.
bool PageControlChecked(const PageControl& control, const ConfigRecord* config);
