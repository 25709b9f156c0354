// Job state set-up and the small Win32 helpers the engines share.
#include "arc_job.h"

#include <stdio.h>
#include <string.h>

#include "fsk.h"

namespace fyxarc {

void InitJob(ArcJob* job, const PluginParams& request) {
    // Every field is zeroed first, so all flags and texts not set below start false or empty.
    memset(job, 0, sizeof *job);
    job->request = request;
    // Option bit 1 sets overwriteAll, bit 2 sets separateDir and bit 4 sets overwriteOlder.
    job->overwriteAll = (request.options & 1) != 0;
    job->separateDir = (request.options & 2) != 0;
    job->overwriteOlder = (request.options & 4) != 0;
    job->actionLine = 252;
    job->fileBar = {1000, 0};
    job->totalBar = {1000, 0};
    job->filePercent = job->totalPercent = true;
    // With -1 here, a 0 percent on the first UpdateTitle still counts as a change, so a title is
    // set.
    job->lastTitlePercent = -1;
}

const wchar_t* Line(unsigned id) {
    const wchar_t* text = FYXPLG_GetLineFromLanguageBuffer(id);
    // A missing line becomes an empty string, so callers can format the result without checking
    // for null.
    return text ? text : L"";
}

void SetText(wchar_t* field, const std::wstring& text) {
    // At most 259 characters are copied, and the terminator goes at index n. The field must hold
    // 260, and longer text is cut off.
    size_t n = text.size() < 259 ? text.size() : 259;
    wmemcpy(field, text.data(), n);
    field[n] = 0;
}

bool ToAnsi(const std::wstring& text, char* out, size_t size) {
    out[0] = 0;
    if (text.empty()) return true;
    // WC_NO_BEST_FIT_CHARS together with usedDefault makes any character without an exact form
    // fail the whole conversion. An output buffer that is too small also gives n <= 0.
    BOOL usedDefault = FALSE;
    int n = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, text.c_str(), -1, out, int(size), nullptr,
                                &usedDefault);
    if (n <= 0 || usedDefault) {
        // On failure the output is emptied, so a half-converted name is never used.
        out[0] = 0;
        return false;
    }
    return true;
}

std::wstring FromAnsi(const char* text) {
    if (!text || !*text) return std::wstring();
    // The size returned here includes the terminator, so the string is made one shorter and the
    // second call writes the terminator into its end.
    int n = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
    if (n <= 1) return std::wstring();
    std::wstring out(size_t(n - 1), L'\0');
    MultiByteToWideChar(CP_ACP, 0, text, -1, &out[0], n);
    return out;
}

std::wstring Compact(const std::wstring& path, int pixels) {
    const wchar_t* text = FYX_FSK_PathCompactPath(path.c_str(), pixels);
    // When the path cannot be compacted, the full path is returned.
    return text ? std::wstring(text) : path;
}

void UpdateTitle(ArcJob* job, ArcHost* host, unsigned line) {
    int percent = TitlePercent(job->totalBar);
    // The title is set only when the whole percent changes. For example, a move from 42.3 to 42.4
    // percent, which both round to 42, sends nothing.
    if (percent == job->lastTitlePercent) return;
    job->lastTitlePercent = percent;
    wchar_t title[300];
    swprintf(title, 300, L"%d%% (%ls)", percent, Line(line));
    host->SetTitle(title);
}

void ShowError2(ArcHost* host, const std::wstring& a, const std::wstring& b) {
    // The two parts are joined with a blank line between them.
    host->ShowError((a + L"\n\n" + b).c_str());
}

namespace {
// Puts the high and low halves of a FILETIME into one 64-bit count of 100 ns units.
uint64_t Value(const FILETIME& t) { return (uint64_t(t.dwHighDateTime) << 32) | t.dwLowDateTime; }
}  // namespace

uint64_t LocalWriteTime(const std::wstring& path) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    FILETIME local;
    // Returns 0 when the file's attributes or its time conversion fail.
    if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) return 0;
    if (!FileTimeToLocalFileTime(&data.ftLastWriteTime, &local)) return 0;
    return Value(local);
}

uint64_t DosToLocal(DWORD dosDateTime) {
    FILETIME t;
    // The high word is the DOS date and the low word the time. No zone change is made, so the
    // value can be compared with LocalWriteTime.
    if (!DosDateTimeToFileTime(HIWORD(dosDateTime), LOWORD(dosDateTime), &t)) return 0;
    return Value(t);
}

void SetRunTarget(ArcJob* job, const std::wstring& destination, const std::wstring& inArchiveFolder) {
    // Both fields are cleared first, so a run without option 0x20 or without a run file leaves
    // nothing to run.
    job->runPath[0] = 0;
    job->runExtracted = false;
    if (!(job->request.options & 0x20) || !job->request.runFile[0]) return;
    std::wstring path = JoinArcPath(destination, JoinArcPath(inArchiveFolder, job->request.runFile));
    // The path is destination, then the in-archive folder, then the run file. It is kept only when
    // PathIsUnder accepts it, so a run file containing ".." leaves runPath empty.
    if (PathIsUnder(destination, path)) SetText(job->runPath, path);
}

}  // namespace fyxarc
