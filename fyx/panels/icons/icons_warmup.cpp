// The icon warm-up: a watcher thread that lives from Start to Stop and, for
// a panel whose request is set, runs one worker that asks the shell for the
// pending names' icons and keeps them: the next paint that may load takes
// them instead of asking the shell on the window thread.
//
// Hand-over, per panel:
//   window thread: when `request` is 0, fills `job` and stores request 1 (release);
//   watcher: sees request 1 (acquire), runs the worker on `job`, which copies
//            path, top row and count, fetches one icon per name into `icons`
//            and stores ready 1 (release); the watcher
//            invalidates the job's icon column and stores request 0 (release);
//   window thread: takes ready with an exchange (acquire) and then reads the
//            worker's copies and takes the icons over.
// The job is written only while request is 0 and read only while it is 1.
#include "entry_icons.h"

#include <shellapi.h>

namespace {

struct WarmupJob {
    std::wstring path;
    int topRow;
    int count;
    std::vector<std::wstring> names;
    RECT iconColumn;
};

struct PanelWarmup {
    std::atomic<int> request{0};
    std::atomic<int> ready{0};
    WarmupJob job;
    std::wstring workerPath;
    std::vector<HICON> icons;  // one per job name, NULL where the shell gave none
    int workerTop = 0;
    int workerCount = 0;
};

PanelWarmup g_panels[2];
HWND g_mainWindow = NULL;
DWORD g_period = 1000;
HANDLE g_watcher = NULL;
HANDLE g_stop = NULL;
std::atomic<int> g_jobsDone{0};

DWORD WINAPI Worker(void* parameter) {
    PanelWarmup& p = *static_cast<PanelWarmup*>(parameter);
    p.workerPath = p.job.path;
    p.workerTop = p.job.topRow;
    p.workerCount = p.job.count;
    CoInitialize(NULL);
    p.icons.assign(p.job.names.size(), NULL);
    for (size_t i = 0; i < p.job.names.size(); i++) {
        std::wstring path = p.workerPath;
        if (!path.empty() && path.back() != L'\\') path += L'\\';
        path += p.job.names[i];
        SHFILEINFOW info = {};
        if (g_iconShellCall(path.c_str(), 0, &info, SHGFI_ICON | SHGFI_SMALLICON)) p.icons[i] = info.hIcon;
    }
    CoUninitialize();
    p.ready.store(1, std::memory_order_release);
    return 0;
}

DWORD WINAPI Watcher(void*) {
    CoInitialize(NULL);
    while (WaitForSingleObject(g_stop, g_period) == WAIT_TIMEOUT) {
        for (int side = 0; side < 2; side++) {
            PanelWarmup& p = g_panels[side];
            if (!p.request.load(std::memory_order_acquire)) continue;
            HANDLE worker = CreateThread(NULL, 0, Worker, &p, 0, NULL);
            if (worker) {
                WaitForSingleObject(worker, INFINITE);
                CloseHandle(worker);
            }
            g_jobsDone.fetch_add(1);
            InvalidateRect(g_mainWindow, &p.job.iconColumn, FALSE);
            p.request.store(0, std::memory_order_release);
        }
    }
    CoUninitialize();
    return 0;
}

}  // namespace

void IconWarmupStart(HWND mainWindow, DWORD periodMs) {
    IconWarmupStop();
    g_mainWindow = mainWindow;
    g_period = periodMs;
    for (PanelWarmup& p : g_panels) {
        p.request.store(0);
        p.ready.store(0);
    }
    g_stop = CreateEventW(NULL, TRUE, FALSE, NULL);
    if (g_stop) g_watcher = CreateThread(NULL, 0, Watcher, NULL, 0, NULL);
}

void IconWarmupStop() {
    // A finished job's icons that nobody took go with the watcher.
    for (PanelWarmup& p : g_panels) {
        if (p.ready.exchange(0)) {
            for (HICON icon : p.icons)
                if (icon) DestroyIcon(icon);
        }
        p.icons.clear();
    }
    if (g_watcher) {
        SetEvent(g_stop);
        WaitForSingleObject(g_watcher, INFINITE);
        CloseHandle(g_watcher);
        g_watcher = NULL;
    }
    if (g_stop) CloseHandle(g_stop);
    g_stop = NULL;
}

void IconWarmupRequest(int side, const IconPanelState* state, const RECT& iconColumn) {
    PanelWarmup& p = g_panels[side ? 1 : 0];
    // One job at a time, and not while the last one's copies wait to be
    // taken: the next paint records the names again.
    if (p.request.load(std::memory_order_acquire) || p.ready.load(std::memory_order_acquire)) return;
    p.job.path = state->paintedPath;
    p.job.topRow = state->paintedTop;
    p.job.count = state->paintedCount;
    p.job.names = state->pendingNames;
    p.job.iconColumn = iconColumn;
    p.request.store(1, std::memory_order_release);
}

int IconWarmupTakeReady(int side, std::wstring* path, int* topRow, int* count,
                        std::unordered_map<std::wstring, HICON>* icons) {
    PanelWarmup& p = g_panels[side ? 1 : 0];
    if (!p.ready.exchange(0, std::memory_order_acquire)) return 0;
    *path = p.workerPath;
    *topRow = p.workerTop;
    *count = p.workerCount;
    for (size_t i = 0; i < p.icons.size(); i++) {
        if (!p.icons[i]) continue;
        HICON& slot = (*icons)[p.job.names[i]];
        if (slot) DestroyIcon(slot);
        slot = p.icons[i];
    }
    p.icons.clear();
    return 1;
}

int IconWarmupJobsDone() { return g_jobsDone.load(); }
