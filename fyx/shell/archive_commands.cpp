// Pack, unpack and extract-and-execute: the main program's state handed to
// the commands, and the panels redrawn after them.
#include "app.h"
#include "archive_requests.h"
#include "fyxaux.h"
#include "input.h"
#include "view.h"

namespace {

// Connects the archive commands to g_app. CommandFor fills an ArchiveCommand with the given side's
// panel as source and the other panel as target, with pointers to the shared request, list counter
// and config so the command updates them in place, and with the dialog and temporary-folder
// callbacks. Each Request function returns early unless both panels exist, runs its command and
// then invalidates the panels it may have changed. An unpack that the command reports as a plain
// copy is passed to RequestCopy instead.
ArchiveCommand CommandFor(HWND window, int side) {
    ArchiveCommand c = {};
    c.mainWindow = window;
    c.source = g_app.panels[side];
    c.target = g_app.panels[1 - side];
    c.request = &g_app.request;
    c.listNameBase = g_app.listNameBase;
    c.listCounter = &g_app.listCounter;
    c.programFolder = g_app.programFolder;
    c.config = &g_app.config;
    c.packDialog = FYXASK_CreatePackDialog;
    c.unpackDialog = FYXASK_CreateUnpackDialog;
    c.executeQuestion = FYXASK_CreateExtractCommandDialog;
    c.temporaryFolder = FYXFYX_GetFYXTemporaryPath;
    return c;
}

}  // namespace

void RequestPack(HWND window) {
    int side = ActiveSide();
    if (!g_app.panels[0] || !g_app.panels[1]) return;
    RunPackCommand(CommandFor(window, side));
    ViewInvalidatePanel(0);
    ViewInvalidatePanel(1);
}

void RequestUnpack(HWND window) {
    int side = ActiveSide();
    if (!g_app.panels[0] || !g_app.panels[1]) return;
    if (RunUnpackCommand(CommandFor(window, side)) == ARCHIVE_REQUEST_IS_COPY) {
        RequestCopy(window, 0);
        return;
    }
    ViewInvalidatePanel(side);
}

void RequestExtractAndExecute(HWND window, int side) {
    if (!g_app.panels[0] || !g_app.panels[1]) return;
    RunExtractAndExecute(CommandFor(window, side));
    ViewInvalidatePanel(side);
}
