// The list sections the main program holds open for the tools (inside fileops).
#pragma once

#include <windows.h>

// A section just written, waiting for its request to be issued.
void HoldList(HANDLE section);
// The request was issued: the waiting sections live until `process` ends
// (NULL: unknown, until the end of the program). The handle is not taken over.
void AttachWaitingLists(HANDLE process);
// The request was not issued: the waiting sections are closed.
void CloseWaitingLists();
