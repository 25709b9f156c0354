// The job state of one fyxarc run and the host the engines talk to.
//
// Who writes what: the worker writes every field but cancelRequested,
// zipCancelMark and the bars' reset after a confirmed cancel, which the
// window thread writes while the worker waits at a safe point. The window
// thread only reads the lines and bars for painting. No locks: each field has
// one writer at a time.
#pragma once

#include <windows.h>

#include "arc_rules.h"
#include "ask.h"
#include "plugin.h"

namespace fyxarc {

enum ArcPart {
    kPartTop = 1,        // action label and both path lines
    kPartFileBar = 2,
    kPartTotalBar = 4,
};

// The window's side, as the engines see it. The real host opens the dialog
// library's questions over the tool window and repaints; tests answer by script.
class ArcHost {
public:
    virtual ~ArcHost() {}
    // The overwrite question: the dialog library's answer (6, 7, 1, 2 or 4).
    virtual int AskOverwrite(DialogData* data) = 0;
    // Password question: 5, 8 (text filled), 1, 2 or 4.
    virtual int AskPassword(DialogData* data, wchar_t text[260]) = 0;
    // Volume question: 5 (path filled) or 4.
    virtual int AskVolume(DialogData* data, wchar_t path[260]) = 0;
    virtual int Ask4B(int type, const wchar_t* title, const wchar_t* label1, const wchar_t* label2,
                      const wchar_t* text1, const wchar_t* text2) = 0;
    // An error box: caption line 286, error icon.
    virtual void ShowError(const wchar_t* text) = 0;
    virtual void Changed(unsigned parts) = 0;
    virtual void SetTitle(const wchar_t* text) = 0;
    // Called by the worker at every callback: returns only when no question
    // of the window thread is open, so the worker is never stopped while it
    // holds a lock of the C runtime or the heap.
    virtual void SafePoint() = 0;
    // After a pack that could not start: the window stays with its title
    // until the user cancels.
    virtual void WaitForCancel() {}
};

struct ArcJob {
    PluginParams request;
    bool overwriteAll;
    bool overwriteOlder;
    bool separateDir;
    bool skipAll;
    bool passwordForAll;
    bool skipAllEncrypted;   // "Skip all" in the password question
    bool volumeRefused;
    volatile LONG cancelRequested;
    volatile LONG zipCancelMark;
    volatile LONG zipUnpackRunning;
    volatile LONG zipPackRunning;
    char password[128];
    int actionLine;
    wchar_t sourceLine[260];
    wchar_t targetLine[260];
    wchar_t archivePath[260];
    BarFigures fileBar;
    BarFigures totalBar;
    bool fileValues, totalValues;     // the bars show their amounts
    bool filePercent, totalPercent;   // and their percent
    int lastTitlePercent;    // -1 before the first title
    // Options 0x20: the file to run, and whether this run wrote it.
    wchar_t runPath[260];
    bool runExtracted;
};

// Fresh state for a request: flags from the option bits, label 252.
void InitJob(ArcJob* job, const PluginParams& request);

// --- Helpers of the engines (Win32 side) ---

const wchar_t* Line(unsigned id);
void SetText(wchar_t* field, const std::wstring& text);  // field of 260
// UTF-16 to the ANSI code page; false when a character has no form there.
bool ToAnsi(const std::wstring& text, char* out, size_t size);
std::wstring FromAnsi(const char* text);
std::wstring Compact(const std::wstring& path, int pixels);
// "%1.0f%% (%s)" with the total bar and the line, set only when the percent changed.
void UpdateTitle(ArcJob* job, ArcHost* host, unsigned line);
// "%s\n\n%s" (and more parts) into an error box.
void ShowError2(ArcHost* host, const std::wstring& a, const std::wstring& b);
// The last-write time of a file in local 100 ns units, 0 when it has none.
uint64_t LocalWriteTime(const std::wstring& path);
uint64_t DosToLocal(DWORD dosDateTime);
// An entry point of a library loaded at run time, or null.
template <typename Fn>
Fn Bind(HMODULE library, const char* name) {
    return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(library, name)));
}
// The file options 0x20 run, when it lies under the target: set in runPath.
void SetRunTarget(ArcJob* job, const std::wstring& destination, const std::wstring& inArchiveFolder);

}  // namespace fyxarc
