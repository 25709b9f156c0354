// The test's main program around the real pack/unpack tool.
#include "arc_driver.h"

#include <stdio.h>

#include <zlib.h>

#include <algorithm>

#include "builtin_lines.h"

using namespace fyxtest;

namespace arce2e {

// Every language line is stored first so the tool finds English texts. The driver is ready only
// when at least one product was copied and the receiving window exists.
ArcDriver::ArcDriver() : ready_(false), finishedBefore_(0), counter_(0) {
    for (unsigned id = 0; id < FYXPLG_LANGUAGE_LINES; id++) FYXPLG_PutLineToLanguageBuffer(id, BuiltinLine(id));
    ready_ = folder_.CopyProducts() > 0 && main_.window() != NULL;
}

// Ends a tool process that is still running and closes each list handle that WriteList kept.
ArcDriver::~ArcDriver() {
    if (process_.handle) EndProcess(process_);
    for (HANDLE h : lists_) CloseHandle(h);
}

PluginParams ArcDriver::Request(uint32_t operation, uint32_t kind, const std::wstring& sourceDir,
                                const std::wstring& item, const std::wstring& targetDir, uint32_t options) {
    // Fields not set here stay zero; lstrcpynW cuts each path to 259 characters plus its
    // terminator.
    PluginParams p;
    memset(&p, 0, sizeof p);
    p.mainWindow = PluginWindowValue(main_.window());
    p.operation = operation;
    p.sourceKind = kind;
    p.options = options;
    lstrcpynW(p.sourceDir, sourceDir.c_str(), 260);
    lstrcpynW(p.targetDir, targetDir.c_str(), 260);
    lstrcpynW(p.itemName, item.c_str(), 260);
    return p;
}

void ArcDriver::WriteList(PluginParams* request, const std::vector<ListItem>& items, bool eightBit) {
    std::vector<tooldriver::ListEntry> entries;
    for (const ListItem& i : items) entries.push_back({i.folder, i.name});
    // The returned handle stays open until the driver is destroyed.
    lists_.push_back(tooldriver::WriteList(request, entries, eightBit, &counter_));
}

bool ArcDriver::Start(PluginParams request) {
    // mark rises with every start in the process and the tick count is added, so each start stores
    // a fresh requestMark.
    static uint64_t mark = 0x16000;
    request.requestMark = ++mark + GetTickCount();
    FYXPLG_SavePluginParams(request);
    // The finish count is taken before the start so that Finish and Reported count only this run's
    // end report.
    finishedBefore_ = handoff::FinishCounter::count();
    return StartProgram(folder_.File(L"fyxarc.exe"), L"", folder_.path(), &process_);
}

void ArcDriver::Pump(DWORD ms) { tooldriver::Pump(ms); }

HWND ArcDriver::WaitDialog(DWORD ms) { return tooldriver::WaitDialog(process_, false, ms); }

HWND ArcDriver::ToolWindow(DWORD ms) { return tooldriver::WaitToolWindow(process_, L"FYXARC", ms); }

void ArcDriver::Press(HWND dialog, int id) { tooldriver::Press(dialog, id); }

void ArcDriver::SetEdit(HWND dialog, int id, const std::wstring& text) {
    SendMessageW(GetDlgItem(dialog, id), WM_SETTEXT, 0, (LPARAM)text.c_str());
}

bool ArcDriver::Run(const std::vector<Answer>& answers, std::vector<std::wstring>* unexpected, DWORD ms) {
    // A dialog whose texts lack the expected words is recorded but still answered, so the script
    // keeps going; a missing dialog ends the answers.
    for (const Answer& a : answers) {
        HWND d = WaitDialog();
        if (!d) {
            unexpected->push_back(std::wstring(L"<no dialog for> ") + a.expect);
            break;
        }
        std::wstring texts = DialogTexts(d);
        if (texts.find(a.expect) == std::wstring::npos) unexpected->push_back(L"<expected " + std::wstring(a.expect) +
                                                                               L"> " + texts);
        if (a.edit) SetEdit(d, 1008, a.edit);
        if (a.shot) Shot(d, a.shot);
        Press(d, a.button);
    }
    DWORD start = GetTickCount();
    // After the script, any dialog that appears before the process ends or ms runs out is recorded
    // and closed: No when it has one, else OK, then Cancel if it is still shown.
    while (WaitForSingleObject(process_.handle, 0) != WAIT_OBJECT_0 && GetTickCount() - start < ms) {
        std::vector<HWND> d = FindDialogs(process_.pid);
        if (!d.empty()) {
            Pump(100);  // a dialog still being filled
            unexpected->push_back(DialogTexts(d[0]));
            HWND no = GetDlgItem(d[0], IDNO);
            Press(d[0], no ? IDNO : IDOK);
            if (IsWindow(d[0]) && IsWindowVisible(d[0])) Press(d[0], IDCANCEL);
        }
        Pump(20);
    }
    return Finish(1000);
}

bool ArcDriver::Finish(DWORD ms) {
    long code = handoff::WaitPumping(process_.handle, ms);
    Pump(50);
    EndProcess(process_);
    process_ = Process();
    // True only for exit code 0 and exactly one new end report; the process is ended and forgotten
    // either way.
    return code == 0 && handoff::FinishCounter::count() == finishedBefore_ + 1;
}

namespace {

bool SaveBmp(HDC source, const RECT& area, const std::wstring& path) {
    int width = area.right - area.left, height = area.bottom - area.top;
    // An empty or inverted rectangle writes nothing.
    if (width <= 0 || height <= 0) return false;
    HDC memory = CreateCompatibleDC(source);
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
    bi.bmiHeader.biWidth = width;
    // A positive height makes the rows bottom-up, the order in which a BMP file stores them.
    bi.bmiHeader.biHeight = height;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 24;
    bi.bmiHeader.biCompression = BI_RGB;
    void* bits = NULL;
    HBITMAP dib = CreateDIBSection(source, &bi, DIB_RGB_COLORS, &bits, NULL, 0);
    if (!dib) {
        DeleteDC(memory);
        return false;
    }
    HGDIOBJ old = SelectObject(memory, dib);
    BitBlt(memory, 0, 0, width, height, source, area.left, area.top, SRCCOPY);
    // GdiFlush makes sure the copy has reached the section's bits before they are read below.
    GdiFlush();
    // The old object goes back before the bitmap is deleted below.
    SelectObject(memory, old);
    // Each row is padded to a multiple of 4 bytes: a width of 10 gives 30 bytes and a stride of
    // 32.
    DWORD stride = ((DWORD)width * 3 + 3) & ~3u;
    BITMAPFILEHEADER fh = {};
    fh.bfType = 0x4D42;
    fh.bfOffBits = sizeof fh + sizeof bi.bmiHeader;
    fh.bfSize = fh.bfOffBits + stride * (DWORD)height;
    std::string out((const char*)&fh, sizeof fh);
    out.append((const char*)&bi.bmiHeader, sizeof bi.bmiHeader);
    out.append((const char*)bits, stride * (DWORD)height);
    DeleteObject(dib);
    DeleteDC(memory);
    return WriteFileBytes(path, out);
}

}  // namespace

std::wstring ArcDriver::Shot(const RECT& area, const wchar_t* name) {
    std::wstring dir = FromUnixPath(FYX_SHOT_DIR);
    CreateDirectoryW(dir.c_str(), NULL);
    std::wstring bmp = JoinPath(dir, std::wstring(name) + L".bmp");
    Pump(300);  // let the windows paint
    // The screen as a user sees it: another process's window DC gives no
    // pixels of its own under wine, the screen does.
    HDC screen = GetDC(NULL);
    SaveBmp(screen, area, bmp);
    ReleaseDC(NULL, screen);
    return bmp;
}

std::wstring ArcDriver::Shot(HWND window, const wchar_t* name) {
    RECT r;
    GetWindowRect(window, &r);
    return Shot(r, name);
}

static void Walk(const std::wstring& root, const std::wstring& relative, std::vector<std::wstring>* out) {
    for (const std::wstring& n : FolderNames(relative.empty() ? root : JoinPath(root, relative))) {
        std::wstring rel = relative.empty() ? n : relative + L"\\" + n;
        std::wstring full = JoinPath(root, rel);
        // Folders get a trailing backslash and are walked. Files of more than 256 bytes are
        // written as their size and zlib CRC-32, smaller ones as their text.
        if (GetFileAttributesW(full.c_str()) & FILE_ATTRIBUTE_DIRECTORY) {
            out->push_back(rel + L"\\");
            Walk(root, rel, out);
        } else {
            std::string bytes = FileBytes(full);
            if (bytes.size() > 256) {
                wchar_t sum[64];
                _snwprintf(sum, 64, L"<%u bytes %08lx>", (unsigned)bytes.size(),
                           (unsigned long)crc32(0, (const Bytef*)bytes.data(), (uInt)bytes.size()));
                out->push_back(rel + L"=" + sum);
            } else {
                out->push_back(rel + L"=" + Wide(bytes));
            }
        }
    }
}

std::vector<std::wstring> Tree(const std::wstring& root) {
    std::vector<std::wstring> out;
    Walk(root, L"", &out);
    // Sorted so the result does not depend on the order the folder listing gives.
    std::sort(out.begin(), out.end());
    return out;
}

std::wstring Wide(const std::string& utf8) {
    // The first call only measures; a string that does not convert gives an empty result.
    int n = MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), (int)utf8.size(), nullptr, 0);
    std::wstring out(size_t(n > 0 ? n : 0), L'\0');
    if (n > 0) MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), (int)utf8.size(), &out[0], n);
    return out;
}

}  // namespace arce2e
