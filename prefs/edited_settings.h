// The fields of the configuration record that the options program edits.
// The options program puts only these into a freshly loaded "Fyx.ini" before
// it saves, and the main program takes only these into its live record, so
// neither undoes what the other holds unsaved (panel folders and views,
// window position, command line).
#pragma once

#include <stddef.h>

#include "prefs.h"

struct EditedSetting {
    const char* name;
    size_t offset;
    size_t size;
};

extern const EditedSetting kEditedSettings[];
extern const size_t kEditedSettingCount;

// Copies every edited field from `from` into `into`; other fields stay.
void TakeEditedSettings(ConfigRecord* into, const ConfigRecord* from);
// True when `a` and `b` hold the same value in every edited field.
bool EditedSettingsEqual(const ConfigRecord* a, const ConfigRecord* b);
