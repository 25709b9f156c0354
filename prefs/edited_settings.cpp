// One table of the fields that the options pages edit.
#include "edited_settings.h"

#include <string.h>

// Each entry holds the field's name as text, its byte offset and its size; sizeof on the null
// pointer is not evaluated, so nothing is dereferenced.
#define EDITED(field) {#field, offsetof(ConfigRecord, field), sizeof(((ConfigRecord*)0)->field)}

// TakeEditedSettings copies and EditedSettingsEqual compares only the fields listed here, so a
// field left out is neither carried over nor checked; the order of the entries does not matter.
const EditedSetting kEditedSettings[] = {
    EDITED(WindowOptionItem),
    EDITED(PotClosing),
    EDITED(FunFyxInstance),
    EDITED(FunFyxMinimizeIcon),
    EDITED(FunPosition),
    EDITED(FunSavePosition),
    EDITED(LanguageFile),
    EDITED(ColorProfileFile),
    EDITED(ColorEditItem),
    EDITED(CursorType),
    EDITED(WiewRootDir),
    EDITED(LeftPictureMode),
    EDITED(RightPictureMode),
    EDITED(LeftPicturePeriod),
    EDITED(RightPicturePeriod),
    EDITED(LeftPictureOver),
    EDITED(LeftPictureFile),
    EDITED(RightPictureFile),
    EDITED(PotDelRec),
    EDITED(DeleteHS),
    EDITED(DeleteREADONLY),
    EDITED(DeleteERRORS),
    EDITED(PotDelDel),
    EDITED(DrvRemovableIcons),
    EDITED(DrvFixedIcons),
    EDITED(DrvCDROMIcons),
    EDITED(DrvNetworkIcons),
    EDITED(ShellShowComment),
    EDITED(ShellShowIcons),
    EDITED(ShellShowCommentNetwork),
    EDITED(ShellShowIconsNetwork),
    EDITED(ViewFileInternal),
    EDITED(EditFileInternal),
    EDITED(ViewFile),
    EDITED(EditFile),
    EDITED(PackShowDialog),
    EDITED(UnpackOverwrite),
    EDITED(UnpackOverwriteOlder),
    EDITED(UnpackSeparateDir),
    EDITED(UnpackShowDialog),
    EDITED(CopyOverwrite),
    EDITED(CopyOverwriteOlder),
    EDITED(PotCopy),
    EDITED(MoveOverwrite),
    EDITED(MoveOverwriteOlder),
    EDITED(PotMove),
};

#undef EDITED

const size_t kEditedSettingCount = sizeof(kEditedSettings) / sizeof(kEditedSettings[0]);

// Raw bytes are copied field by field, so padding and every unlisted field of `into` keep their
// contents.
void TakeEditedSettings(ConfigRecord* into, const ConfigRecord* from) {
    for (size_t i = 0; i < kEditedSettingCount; ++i) {
        const EditedSetting& s = kEditedSettings[i];
        memcpy((char*)into + s.offset, (const char*)from + s.offset, s.size);
    }
}

// Only each field's own bytes are compared, so padding between fields plays no part; the first
// differing field returns false.
bool EditedSettingsEqual(const ConfigRecord* a, const ConfigRecord* b) {
    for (size_t i = 0; i < kEditedSettingCount; ++i) {
        const EditedSetting& s = kEditedSettings[i];
        if (memcmp((const char*)a + s.offset, (const char*)b + s.offset, s.size) != 0) return false;
    }
    return true;
}
