// Actions whose work is done by later parts of the program: each command
// reaches its own handler here, which for now does nothing visible.
#include "input.h"


void OpenSelectionContextMenu(HWND, int) {}  // filled by the pop-up menus
void OpenFolderContextMenu(HWND, int) {}     // filled by the pop-up menus
void OpenDriveContextMenu(HWND, int, wchar_t) {}  // filled by the pop-up menus
void OpenDriveMenu(HWND, int) {}             // filled by the pop-up menus
void OpenFavoritesMenu(HWND, int) {}         // filled by the pop-up menus
void OpenParentsMenu(HWND, int) {}           // filled by the pop-up menus
void OpenVisitedMenu(HWND, int) {}           // filled by the pop-up menus
void CarryOutDriveMenuChoice(HWND) {}        // filled by the pop-up menus
void DynamicMenuCommand(HWND, int) {}        // filled by the pop-up menus
