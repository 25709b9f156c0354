// The plugin library's shared section: language lines, version slots, window
// handles and the request queue, one copy for all processes of the system.
#include "plugin.h"

#include <string.h>
#include <wchar.h>

namespace {

// Named objects shared by every process that loads the library: the section holds SharedArea and
// the mutex guards it.
const wchar_t kSectionName[] = L"FyxPluginShared_1";
const wchar_t kLockName[] = L"FyxPluginLock_1";
// Marks an area already set up; a new, zero-filled section lacks it.
const uint32_t kMagic = 0x46595850;  // "PXYF"
// Queued requests older than 60 seconds are dropped.
const DWORD kPendingLifetimeMs = 60000;

enum { kQueueSlots = 32 };

// used marks a taken slot, savedTick is the GetTickCount at saving for expiry, and sequence is the
// queueing order used to choose the oldest and newest.
struct PendingRequest {
    uint32_t used;
    DWORD savedTick;
    uint64_t sequence;
    PluginParams block;
};

// One fixed layout read and written by all processes while they hold the lock. Window handles are
// kept as 32-bit values, nextSequence only grows and numbers queued requests, and lastSaved is the
// last block any process saved.
struct SharedArea {
    uint32_t magic;
    uint32_t fyxWindow;
    uint32_t optsWindow;
    uint32_t lastSavedValid;
    uint64_t nextSequence;
    PluginParams lastSaved;
    PendingRequest pending[kQueueSlots];
    wchar_t language[FYXPLG_LANGUAGE_LINES][FYXPLG_LANGUAGE_CAPACITY];
    wchar_t version[FYXPLG_VERSION_SLOTS][FYXPLG_VERSION_CAPACITY];
};

// Per-process handles to the shared objects, set by Attach and cleared by Detach.
HANDLE g_section;
HANDLE g_lock;
SharedArea* g_area;

// Per-process copies handed to callers, one per id so several lines can be
// held at once.
wchar_t g_languageCopy[FYXPLG_LANGUAGE_LINES][FYXPLG_LANGUAGE_CAPACITY];
wchar_t g_versionCopy[FYXPLG_VERSION_SLOTS][FYXPLG_VERSION_CAPACITY];

bool Attach() {
    // Creates the mutex or opens the one another process made. It is held while mapping and
    // setting up, so two processes attaching together cannot both clear the area.
    g_lock = CreateMutexW(NULL, FALSE, kLockName);
    if (!g_lock) return false;
    WaitForSingleObject(g_lock, INFINITE);
    g_section = CreateFileMappingW(INVALID_HANDLE_VALUE, NULL, PAGE_READWRITE, 0,
                                   sizeof(SharedArea), kSectionName);
    if (g_section) {
        g_area = (SharedArea*)MapViewOfFile(g_section, FILE_MAP_ALL_ACCESS, 0, 0, sizeof(SharedArea));
        // A fresh section is zero-filled by the system; the magic marks it set up.
        if (g_area && g_area->magic != kMagic) {
            memset(g_area, 0, sizeof(SharedArea));
            g_area->magic = kMagic;
        }
    }
    ReleaseMutex(g_lock);
    // False makes DllMain refuse the load.
    return g_area != NULL;
}

void Detach() {
    if (g_area) UnmapViewOfFile(g_area);
    if (g_section) CloseHandle(g_section);
    if (g_lock) CloseHandle(g_lock);
    g_area = NULL;
    // Cleared so that a later Locked finds no area and does nothing.
    g_section = g_lock = NULL;
}

// Scoped hold of the cross-process lock; `ok` is false when the section is missing.
struct Locked {
    bool ok;
    // ok is false when no area is mapped, and then no lock is taken or released.
    Locked() : ok(g_area != NULL) {
        if (ok) {
            DWORD r = WaitForSingleObject(g_lock, INFINITE);
            // An abandoned mutex still gives us ownership; the data was written
            // field by field under the lock, so it is whole.
            ok = (r == WAIT_OBJECT_0 || r == WAIT_ABANDONED);
        }
    }
    ~Locked() {
        if (ok) ReleaseMutex(g_lock);
    }
};

void CopyText(wchar_t* to, size_t capacity, const wchar_t* from) {
    // Copies at most capacity - 1 characters and zero-fills the rest, and a null text gives all
    // zeros; with capacity 4, "hello" becomes "hel". Capacity must be at least 1.
    size_t n = 0;
    if (from) {
        while (n + 1 < capacity && from[n]) ++n;
        memcpy(to, from, n * sizeof(wchar_t));
    }
    memset(to + n, 0, (capacity - n) * sizeof(wchar_t));
}

// The tool this process is, by its own module file name; none for the main
// program, the options program and anything else.
PluginTool CallingTool() {
    wchar_t path[MAX_PATH];
    DWORD n = GetModuleFileNameW(NULL, path, MAX_PATH);
    // A failed or cut path (MAX_PATH characters or more) counts as no tool.
    if (n == 0 || n >= MAX_PATH) return PLUGIN_TOOL_NONE;
    const wchar_t* name = path;
    // Only the part after the last slash or backslash is compared.
    for (const wchar_t* c = path; *c; ++c)
        if (*c == L'\\' || *c == L'/') name = c + 1;
    static const struct {
        const wchar_t* file;
        PluginTool tool;
    } kTools[] = {{L"fyxmover.exe", PLUGIN_TOOL_MOVER},
                  {L"fyxerase.exe", PLUGIN_TOOL_ERASER},
                  {L"fyxarc.exe", PLUGIN_TOOL_ARC}};
    for (const auto& t : kTools) {
        const wchar_t* a = name;
        const wchar_t* b = t.file;
        // ASCII capitals of the module name are lowered before comparing with the lowercase names,
        // and both strings must end together, so a longer name does not match.
        while (*a && *b) {
            wchar_t ca = (*a >= L'A' && *a <= L'Z') ? (wchar_t)(*a + 32) : *a;
            if (ca != *b) break;
            ++a, ++b;
        }
        if (!*a && !*b) return t.tool;
    }
    return PLUGIN_TOOL_NONE;
}

// A block saved again with a mark already seen is a re-store, not a request.
bool IsMarkKnown(uint64_t mark) {
    // A zero mark is never known, so a block without a mark is queued on every save that names a
    // tool.
    if (mark == 0) return false;
    if (g_area->lastSavedValid && g_area->lastSaved.requestMark == mark) return true;
    for (int i = 0; i < kQueueSlots; ++i)
        if (g_area->pending[i].used && g_area->pending[i].block.requestMark == mark) return true;
    return false;
}

void DropExpired(DWORD now) {
    for (int i = 0; i < kQueueSlots; ++i) {
        PendingRequest& r = g_area->pending[i];
        // Unsigned subtraction gives the right age across the wrap of GetTickCount.
        if (r.used && now - r.savedTick > kPendingLifetimeMs) r.used = 0;
    }
}

void Enqueue(const PluginParams& p, DWORD now) {
    PendingRequest* slot = NULL;
    // The first free slot is taken.
    for (int i = 0; i < kQueueSlots && !slot; ++i)
        if (!g_area->pending[i].used) slot = &g_area->pending[i];
    if (!slot) {
        // Full queue: the oldest request gives way to the newest.
        slot = &g_area->pending[0];
        for (int i = 1; i < kQueueSlots; ++i)
            if (g_area->pending[i].sequence < slot->sequence) slot = &g_area->pending[i];
    }
    slot->used = 1;
    slot->savedTick = now;
    // Each queued request gets the next number, so a smaller sequence always means an older
    // request.
    slot->sequence = ++g_area->nextSequence;
    slot->block = p;
}

}  // namespace

BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID) {
    // Returning FALSE on attach makes the load fail when the shared area cannot be mapped.
    if (reason == DLL_PROCESS_ATTACH) return Attach() ? TRUE : FALSE;
    if (reason == DLL_PROCESS_DETACH) Detach();
    return TRUE;
}

FYXPLG_API void FYXPLG_PutLineToLanguageBuffer(unsigned id, const wchar_t* text) {
    // Ids out of range are ignored.
    if (id >= FYXPLG_LANGUAGE_LINES) return;
    Locked lock;
    if (lock.ok) CopyText(g_area->language[id], FYXPLG_LANGUAGE_CAPACITY, text);
}

FYXPLG_API const wchar_t* FYXPLG_GetLineFromLanguageBuffer(unsigned id) {
    static const wchar_t empty[1] = {0};
    if (id >= FYXPLG_LANGUAGE_LINES) return empty;
    Locked lock;
    // The line is copied into this process's copy for the id, so the returned pointer stays
    // readable after the lock is released. A later call for the same id overwrites that copy, and
    // if the lock fails the old copy is returned.
    if (lock.ok) CopyText(g_languageCopy[id], FYXPLG_LANGUAGE_CAPACITY, g_area->language[id]);
    return g_languageCopy[id];
}

FYXPLG_API void FYXPLG_InitVersionBuffer(void) {
    Locked lock;
    // Clears every version slot at once.
    if (lock.ok) memset(g_area->version, 0, sizeof(g_area->version));
}

FYXPLG_API void FYXPLG_PutLineToVersionBuffer(unsigned slot, const wchar_t* text) {
    if (slot >= FYXPLG_VERSION_SLOTS) return;
    Locked lock;
    if (lock.ok) CopyText(g_area->version[slot], FYXPLG_VERSION_CAPACITY, text);
}

FYXPLG_API const wchar_t* FYXPLG_GetLineFromVersionBuffer(unsigned slot) {
    static const wchar_t empty[1] = {0};
    if (slot >= FYXPLG_VERSION_SLOTS) return empty;
    Locked lock;
    if (lock.ok) CopyText(g_versionCopy[slot], FYXPLG_VERSION_CAPACITY, g_area->version[slot]);
    return g_versionCopy[slot];
}

FYXPLG_API const wchar_t* FYXPLG_GetVersion(void) { return L"1.0"; }

FYXPLG_API void FYXPLG_PutFYXWindowHandle(HWND window) {
    Locked lock;
    // Stored as a 32-bit value through PluginWindowValue and widened back by
    // FYXPLG_GetFYXWindowHandle.
    if (lock.ok) g_area->fyxWindow = PluginWindowValue(window);
}

FYXPLG_API HWND FYXPLG_GetFYXWindowHandle(void) {
    Locked lock;
    return lock.ok ? (HWND)(uintptr_t)g_area->fyxWindow : NULL;
}

FYXPLG_API void FYXPLG_PutFyxOptsWindowHandle(HWND window) {
    Locked lock;
    if (lock.ok) g_area->optsWindow = PluginWindowValue(window);
}

FYXPLG_API HWND FYXPLG_GetFyxOptsWindowHandle(void) {
    Locked lock;
    return lock.ok ? (HWND)(uintptr_t)g_area->optsWindow : NULL;
}

FYXPLG_API void FYXPLG_SavePluginParams(PluginParams params) {
    Locked lock;
    if (!lock.ok) return;
    DWORD now = GetTickCount();
    // Expired requests are dropped first, so they free their slots and their marks no longer count
    // as known.
    DropExpired(now);
    // Decided before lastSaved is overwritten, since IsMarkKnown compares against it; saving the
    // same marked block again then finds the mark and queues no second request.
    bool queue = PluginRequestTool(params) != PLUGIN_TOOL_NONE && !IsMarkKnown(params.requestMark);
    // Every save replaces the block that non-tool processes load, whether or not it is queued.
    g_area->lastSaved = params;
    g_area->lastSavedValid = 1;
    if (queue) Enqueue(params, now);
}

FYXPLG_API PluginParams FYXPLG_LoadPluginParams(void) {
    PluginParams result;
    memset(&result, 0, sizeof(result));
    Locked lock;
    if (!lock.ok) return result;
    // Non-tool processes read lastSaved without taking it. Each tool takes its own oldest request
    // and removes it, so a request is handed out at most once. When nothing is found the block is
    // all zeros.
    PluginTool tool = CallingTool();
    if (tool == PLUGIN_TOOL_NONE) {
        if (g_area->lastSavedValid) result = g_area->lastSaved;
        return result;
    }
    DropExpired(GetTickCount());
    PendingRequest* oldest = NULL;
    for (int i = 0; i < kQueueSlots; ++i) {
        PendingRequest& r = g_area->pending[i];
        if (r.used && PluginRequestTool(r.block) == tool && (!oldest || r.sequence < oldest->sequence))
            oldest = &r;
    }
    if (oldest) {
        result = oldest->block;
        oldest->used = 0;
    }
    return result;
}

FYXPLG_API BOOL FYXPLG_WithdrawPluginParams(PluginParams params) {
    Locked lock;
    if (!lock.ok) return FALSE;
    // Looks for the newest queued request whose whole block matches params byte for byte and
    // removes only that one; FALSE when none matches or the lock fails.
    PendingRequest* newest = NULL;
    for (int i = 0; i < kQueueSlots; ++i) {
        PendingRequest& r = g_area->pending[i];
        if (r.used && memcmp(&r.block, &params, sizeof(params)) == 0 && (!newest || r.sequence > newest->sequence))
            newest = &r;
    }
    if (!newest) return FALSE;
    newest->used = 0;
    return TRUE;
}
