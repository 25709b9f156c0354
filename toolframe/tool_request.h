// What every tool does with its request before any work: answer "version",
// read the block once, refuse a request that is not its own, and read the
// shared list record by record with every record checked.
#pragma once

#include <windows.h>

#include "plugin.h"
#include "list_records.h"

enum ToolProgram {
    TOOL_MOVER = 1,   // fyxmover: operations 6 and 7 without an archive type
    TOOL_ERASER = 2,  // fyxerase: operations 0 and 1
    TOOL_ARC = 3,     // fyxarc: the other operations
};

// Whether the program acts on this request's operation (the same rule the
// plugin library uses to hand each tool its own requests).
bool ToolOwnsRequest(ToolProgram program, const PluginParams& request);

// `itemName` by the rules of a list record's name: not empty, not only dots
// and blanks, at most 259 units, no '\', '/', ':', '*' or '?'. A tool leaves
// an item whose name fails untouched.
bool ToolItemNameIsSafe(const wchar_t* itemName);

enum ToolStart {
    TOOL_START_WORK = 0,  // a request of this program's: make the window
    TOOL_START_END = 1,   // "version" answered, no request, or another program's: end at once, no window
};

// Answers "version" into `versionSlot`, else loads the block once, forces every
// text field to end within its 260 units and decides whether to work.
ToolStart ToolBeginRequest(ToolProgram program, const wchar_t* commandLine, unsigned versionSlot,
                           const wchar_t* version, PluginParams* request);

// The shared list as the tool maps it for its run.
struct ToolList {
    HANDLE section;
    const void* view;
    size_t units;      // code units in the view (16-bit or 8-bit as the list is)
    size_t position;   // next record's first unit
    unsigned left;     // records still to read of `itemCount`
    bool wide;         // UTF-16 list (every request but pack)
    bool broken;       // a malformed record was met: nothing more is read
};

// Opens `listName` (wide) or `listNameAnsi` (8-bit) and maps it: 0, or the
// system error code when the section cannot be opened or mapped.
DWORD ToolOpenList(const PluginParams& request, bool wide, ToolList* list);
// The next record: LIST_RECORD_OK, LIST_RECORD_END after `itemCount` records,
// or LIST_RECORD_BAD (reading stops for good; the item is not touched).
ListRecordResult ToolNextRecord(ToolList* list, ListRecord* record);
void ToolCloseList(ToolList* list);

// dir + "\" + name into out[260]; false (and out empty) when it does not fit
// or `dir` is empty. A joined path is never cut.
bool ToolJoinPath(wchar_t* out, const wchar_t* dir, const wchar_t* name);
