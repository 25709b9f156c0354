// The delete command of the main program: from the active panel's subject to
// a request for the delete tool. The deciding part takes plain inputs (the
// Shift state among them) so tests can give them; the dialog is a function
// the caller passes (the real one shows template 444).
#pragma once

#include <windows.h>

#include "panel.h"
#include "plugin.h"
#include "prefs.h"

// The delete dialog's four boxes.
struct DeleteBoxes {
    bool recycle;   // 1030: operation 1
    bool hidden;    // 1031: options bit 0
    bool readOnly;  // 1032: options bit 1
    bool errors;    // 1033: options bit 2
};

enum DeleteRoute {
    DELETE_ROUTE_RECYCLE = 0,   // Shift: recycle bin, options 0, no dialog
    DELETE_ROUTE_DIALOG = 1,    // the dialog decides
    DELETE_ROUTE_FOR_GOOD = 2,  // no dialog: for good, options 0
};
DeleteRoute DecideDeleteRoute(bool shiftHeld, const ConfigRecord& config);
// The boxes as the settings preset them.
DeleteBoxes DeleteBoxesFromSettings(const ConfigRecord& config);
// `operation` and `options` from the boxes (OK).
void ApplyDeleteBoxes(const DeleteBoxes& boxes, PluginParams* request);
// "%s %s ?": line 138 and the subject text without its last three characters.
void BuildDeleteQuestion(const wchar_t* subjectText, wchar_t* out, size_t capacity);

// The dialog: true on OK with the boxes read back; false on Cancel.
typedef bool (*DeleteDialog)(HWND owner, const wchar_t* question, DeleteBoxes* boxes, void* context);
// The real delete dialog (template 444 of the program's own module).
bool ShowDeleteDialog(HWND owner, const wchar_t* question, DeleteBoxes* boxes, void* context);

struct DeleteCommand {
    HWND mainWindow;
    Panel* panel;  // the active panel
    const ConfigRecord* config;
    PluginParams* request;
    const wchar_t* listNameBase;
    unsigned* listCounter;
    const wchar_t* programFolder;
    bool shiftHeld;
    DeleteDialog dialog;
    void* dialogContext;
};

enum DeleteOutcome {
    DELETE_ISSUED = 0,
    DELETE_REFUSED = 1,    // the request error box was shown
    DELETE_CANCELLED = 2,  // the dialog's Cancel: nothing started, the mark gone
    DELETE_FAILED = 3,     // list or start failed (its box was shown)
};
// The whole command on the main window's thread.
DeleteOutcome RunDeleteCommand(const DeleteCommand& command);
