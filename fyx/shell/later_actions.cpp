// Actions whose work is done by later parts of the program: each command
// reaches its own handler here, which for now does nothing visible.
#include "input.h"


void RequestCopy(HWND, int) {}               // filled by the copy and move requests
void RequestDelete(HWND) {}                  // filled by the delete requests
void RequestPack(HWND) {}                    // filled by the pack requests
void RequestUnpack(HWND) {}                  // filled by the unpack requests
void RequestRename(HWND) {}                  // filled by the in-process file commands
void RequestView(HWND) {}                    // filled by the in-process file commands
void RequestEdit(HWND) {}                    // filled by the in-process file commands
void RequestMakeDirectory(HWND) {}           // filled by the in-process file commands
void RequestCreateShortcut(HWND) {}          // filled by the main program's dialogs
void RequestVolumeLabel(HWND) {}             // filled by the main program's dialogs
void RequestAbout(HWND) {}                   // filled by the main program's dialogs
void RequestExtractAndExecute(HWND, int) {}  // filled by the execute-from-archive requests
void RequestAddFavorite(HWND) {}             // filled by the main program's dialogs
void RequestConfigureFavorites(HWND) {}      // filled by the main program's dialogs
