// F8 and Delete: the delete command on the main program's state. Built into
// the shell's library, whose state it reads.
#include "app.h"
#include "input.h"
#include "request_delete.h"

void RequestDelete(HWND window) {
    DeleteCommand c;
    c.mainWindow = window;
    c.panel = ActivePanel();
    c.config = &g_app.config;
    c.request = &g_app.request;
    c.listNameBase = g_app.listNameBase;
    c.listCounter = &g_app.listCounter;
    c.programFolder = g_app.programFolder;
    c.shiftHeld = GetKeyState(VK_SHIFT) < 0;
    c.dialog = ShowDeleteDialog;
    c.dialogContext = NULL;
    RunDeleteCommand(c);
}
