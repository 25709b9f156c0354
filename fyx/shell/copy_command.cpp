// F5 and F6: the main program's state handed to the copy and move command.
#include "app.h"
#include "copy_request.h"
#include "input.h"
#include "view.h"

void RequestCopy(HWND window, int move) {
    int side = ActiveSide();
    // owner is static so the address passed to MainWindowTargetQuestions stays valid after this
    // function returns; each call overwrites it with the current window.
    static HWND owner;
    owner = window;
    CopyCommand command;
    command.mainWindow = window;
    // The source is the active panel and the target is the other one: with side 1, the target is
    // panels[0].
    command.source = g_app.panels[side];
    command.target = g_app.panels[1 - side];
    command.request = &g_app.request;
    command.listNameBase = g_app.listNameBase;
    command.listCounter = &g_app.listCounter;
    command.programFolder = g_app.programFolder;
    command.config = &g_app.config;
    command.copyDialog = FYXASK_CreateCopyDialog;
    command.questions = MainWindowTargetQuestions(&owner);
    RunCopyCommand(command, move);
    // Only the source panel is repainted here, after the command has run.
    ViewInvalidatePanel(side);
}
