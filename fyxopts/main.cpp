// Fyx options program: start, single instance and the message loop.
#include <windows.h>

#include <commctrl.h>
#include <shlwapi.h>
#include <wchar.h>

#include "opts.h"
#include "plugin.h"

OptsApp g_opts;

namespace {

bool IsMainProgramWindow(HWND window) {
    wchar_t cls[16] = L"";
    // A 16-character buffer is enough, because only the exact class name Fyx matches.
    return window && IsWindow(window) && GetClassNameW(window, cls, 16) && wcscmp(cls, L"Fyx") == 0;
}

// The folder and window handed over by Fyx; started alone, fyxopts.exe's own
// folder and the main window the plugin library knows, if it still is one.
void TakeHandOver() {
    InfoBlock block = {};
    PREFS_LoadInfo(&block);
    // A block left by a Fyx that is gone may name a folder that is gone too.
    DWORD attributes = block.programFolder[0] ? GetFileAttributesW(block.programFolder) : INVALID_FILE_ATTRIBUTES;
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        CopyText(g_opts.programFolder, 260, block.programFolder);
    } else {
        wchar_t exe[MAX_PATH] = L"";
        DWORD n = GetModuleFileNameW(NULL, exe, MAX_PATH);
        // Falls back to the executable's own folder. A length of MAX_PATH means the path was cut
        // short, so it is not used.
        if (n > 0 && n < MAX_PATH && PathRemoveFileSpecW(exe)) CopyText(g_opts.programFolder, 260, exe);
    }
    HWND window = block.mainWindow ? InfoBlockWindow(block) : FYXPLG_GetFYXWindowHandle();
    // A handle that is not a live Fyx window is dropped to NULL, so later notifications skip it.
    g_opts.fyxWindow = IsMainProgramWindow(window) ? window : NULL;
}

void BringFirstInstanceForward() {
    HWND first = FYXPLG_GetFyxOptsWindowHandle();
    if (!first || !IsWindow(first)) return;
    // A minimised first instance is restored before it is brought to the front.
    if (IsIconic(first)) ShowWindow(first, SW_RESTORE);
    SetForegroundWindow(first);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR commandLine, int) {
    // A version request is answered and the program exits before the single-instance mutex is
    // created, so it works even while another instance runs.
    if (PluginAnswerVersionRequest(commandLine, 0, L"1.34")) return 0;

    // The named mutex is requested as owned. A second instance sees ERROR_ALREADY_EXISTS, closes
    // its handle, raises the first instance's window and exits with 0.
    HANDLE mutex = CreateMutexW(NULL, TRUE, L"FyxOpts");
    if (mutex && GetLastError() == ERROR_ALREADY_EXISTS) {
        CloseHandle(mutex);
        BringFirstInstanceForward();
        return 0;
    }

    INITCOMMONCONTROLSEX icc = {sizeof(icc), ICC_WIN95_CLASSES | ICC_DATE_CLASSES | ICC_USEREX_CLASSES |
                                                 ICC_COOL_CLASSES | ICC_INTERNET_CLASSES | ICC_PAGESCROLLER_CLASS |
                                                 ICC_NATIVEFNTCTL_CLASS};
    InitCommonControlsEx(&icc);
    g_opts.instance = instance;
    // TakeHandOver sets programFolder, so it must run before that folder is stored and before the
    // configuration is loaded.
    TakeHandOver();
    PREFS_StoreProgramPath(g_opts.programFolder);
    PREFS_LoadAllExtConfiguration(&g_opts.config);
    g_opts.font = (HFONT)GetStockObject(DEFAULT_GUI_FONT);

    int exitCode = 0;
    // Both classes are registered before the main window is created, because its WM_CREATE builds
    // the pages.
    if (RegisterPageClasses(instance) && RegisterMainClass(instance)) {
        HWND window = CreateMainWindow(instance);
        if (window) {
            // Stored so that a second instance can find this window and bring it forward.
            FYXPLG_PutFyxOptsWindowHandle(window);
            HACCEL accelerators = LoadAcceleratorsW(instance, MAKEINTRESOURCEW(IDR_ACCELERATORS));
            MSG msg;
            // The loop ends on WM_QUIT (0) or an error (-1). The IsWindow checks guard the
            // messages still arriving after OK or Cancel destroyed the window.
            while (GetMessageW(&msg, NULL, 0, 0) > 0) {
                // Accelerators come first, so Enter and Escape reach ID_ACCEL_OK and
                // ID_ACCEL_CANCEL before dialog navigation takes the keys.
                if (accelerators && IsWindow(window) && TranslateAcceleratorW(window, accelerators, &msg))
                    continue;
                if (IsWindow(window) && IsDialogMessageW(window, &msg)) continue;
                TranslateMessage(&msg);
                DispatchMessageW(&msg);
            }
            // This holds the code given to PostQuitMessage in WM_DESTROY.
            exitCode = (int)msg.wParam;
        }
    }
    if (mutex) {
        ReleaseMutex(mutex);
        CloseHandle(mutex);
    }
    return exitCode;
}
