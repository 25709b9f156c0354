// Create shortcut (F9): a link to the cursor item on the desktop and in the
// Start Menu.
#include "fileops_local.h"

#include <objbase.h>
#include <shlobj.h>
#include <shlwapi.h>
#include <wchar.h>

#include "ask.h"

namespace {

// Caption of every error box that the shortcut command shows.
const wchar_t kErrorCaption[] = L"Chyba!!!";

// The dialog's in/out record. `name` goes in as the proposal and comes out as the typed text. The
// two flags are 1 or 0 from the check boxes and are written only when OK passes the name check.
struct ShortcutChoice {
    wchar_t name[PANEL_PATH_CHARS];
    int onDesktop, inStartMenu;
};

// The record pointer comes in as lParam at WM_INITDIALOG and is kept in DWLP_USER. Messages that
// arrive before that read NULL, which is why WM_ACTIVATE tests `c`. On OK, an empty name still
// closes the dialog so the caller can complain and reopen it. A name with path parts keeps the
// dialog open.
INT_PTR CALLBACK ShortcutProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    ShortcutChoice* c = (ShortcutChoice*)GetWindowLongPtrW(dialog, DWLP_USER);
    switch (message) {
    case WM_INITDIALOG:
        c = (ShortcutChoice*)lParam;
        SetWindowLongPtrW(dialog, DWLP_USER, (LONG_PTR)c);
        SetWindowTextW(dialog, Line(161));
        SetDlgItemTextW(dialog, IDC_NAME_GROUP, Line(162));
        SetDlgItemTextW(dialog, IDC_SECOND_LABEL, Line(163));
        SetDlgItemTextW(dialog, IDC_ON_DESKTOP, Line(164));
        SetDlgItemTextW(dialog, IDC_IN_START_MENU, Line(165));
        SetDlgItemTextW(dialog, IDOK, Line(131));
        SetDlgItemTextW(dialog, IDCANCEL, Line(118));
        // The desktop box starts checked and the Start Menu box unchecked.
        CheckDlgButton(dialog, IDC_ON_DESKTOP, BST_CHECKED);
        // The limit leaves room for the terminator, so the 260-wide read on OK always fits `name`.
        SendDlgItemMessageW(dialog, IDC_EDIT, EM_LIMITTEXT, PANEL_PATH_CHARS - 1, 0);
        SetDlgItemTextW(dialog, IDC_EDIT, c->name);
        MarkEdit(dialog, IDC_EDIT);
        // FALSE because MarkEdit has already set the focus; returning TRUE would let the system
        // move it to the default control.
        return FALSE;
    case WM_ACTIVATE:
        // Each reactivation selects the whole text again, so typing replaces it.
        if (LOWORD(wParam) != WA_INACTIVE && c) MarkEdit(dialog, IDC_EDIT);
        return FALSE;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK) {
            GetDlgItemTextW(dialog, IDC_EDIT, c->name, PANEL_PATH_CHARS);
            // A name with path parts would put the link outside the folder.
            if (c->name[0] && !IsPlainName(c->name)) {
                ShowSystemError(dialog, ERROR_INVALID_NAME, Line(161));
                MarkEdit(dialog, IDC_EDIT);
                return TRUE;
            }
            c->onDesktop = IsDlgButtonChecked(dialog, IDC_ON_DESKTOP) == BST_CHECKED;
            c->inStartMenu = IsDlgButtonChecked(dialog, IDC_IN_START_MENU) == BST_CHECKED;
            // 1 is the only result that RequestCreateShortcut treats as OK.
            EndDialog(dialog, 1);
            return TRUE;
        }
        if (LOWORD(wParam) == IDCANCEL) {
            EndDialog(dialog, 0);
            return TRUE;
        }
        return FALSE;
    }
    return FALSE;
}

// Fills the overwrite dialog's six texts: two language lines, then the link and the target, each
// as a path compacted to 350 and its file information. If the dialog cannot be created, the answer
// is ASK_CANCEL.
int AskOverwriteLink(HWND owner, const wchar_t* link, const wchar_t* target) {
    DialogData data = {};
    data.owner = owner;
    wcsncpy(data.text1, Line(213), 259);
    wcsncpy(data.text2, Line(214), 259);
    wcsncpy(data.text3, FYX_FSK_PathCompactPath(link, 350), 259);
    wcsncpy(data.text4, FYX_FSK_GetFileInformationBuffer(link), 259);
    wcsncpy(data.text5, FYX_FSK_PathCompactPath(target, 350), 259);
    wcsncpy(data.text6, FYX_FSK_GetFileInformationBuffer(target), 259);
    DialogResult result = {};
    if (!FYXASK_CreateFileOverwriteDialog(owner, &data, &result)) return ASK_CANCEL;
    return (int)result.answer;
}

}  // namespace

// MakeShortcutIn asks through this pointer, so the question can be swapped for another function.
int (*g_askOverwriteLink)(HWND owner, const wchar_t* link, const wchar_t* target) = AskOverwriteLink;

// Builds a shell link object, sets the target and description, and writes it to `link` through
// IPersistFile. COM must be initialised on the calling thread for CoCreateInstance. The HRESULT
// returned comes from the creation, the QueryInterface or the Save.
HRESULT SaveShellLink(const wchar_t* link, const wchar_t* target, const wchar_t* description) {
    IShellLinkW* shellLink = NULL;
    HRESULT hr = CoCreateInstance(CLSID_ShellLink, NULL, CLSCTX_INPROC_SERVER, IID_IShellLinkW, (void**)&shellLink);
    if (FAILED(hr)) return hr;
    shellLink->SetPath(target);
    shellLink->SetDescription(description);
    IPersistFile* file = NULL;
    hr = shellLink->QueryInterface(IID_IPersistFile, (void**)&file);
    if (SUCCEEDED(hr)) {
        hr = file->Save(link, TRUE);
        file->Release();
    }
    shellLink->Release();
    return hr;
}

// 0 made or left as the user chose; else the failure.
HRESULT MakeShortcutIn(HWND window, int csidl, const wchar_t* name, const wchar_t* target,
                       const wchar_t* description) {
    // The extra 8 characters let a result longer than MAX_PATH be formatted and then caught by the
    // length check. Example: a 250-character folder plus "\" plus a 6-character name plus ".lnk"
    // gives 261, which is at least 260 and so is refused.
    wchar_t folder[MAX_PATH], link[MAX_PATH + 8];
    HRESULT hr = SHGetFolderPathW(NULL, csidl, NULL, SHGFP_TYPE_CURRENT, folder);
    // A success code other than S_OK, such as S_FALSE, becomes E_FAIL, because the caller tests
    // for S_OK alone.
    if (hr != S_OK) return FAILED(hr) ? hr : E_FAIL;
    _snwprintf(link, MAX_PATH + 8, L"%ls\\%ls.lnk", folder, name);
    // _snwprintf writes no terminator when the output fills the buffer.
    link[MAX_PATH + 7] = 0;
    if (wcslen(link) >= MAX_PATH) return HRESULT_FROM_WIN32(ERROR_FILENAME_EXCED_RANGE);
    // An existing link is replaced only when the user says so.
    if (GetFileAttributesW(link) != INVALID_FILE_ATTRIBUTES) {
        // Any answer except the two overwrite answers returns S_OK: the old link stays and no
        // error box follows.
        int answer = g_askOverwriteLink(window, link, target);
        if (answer != ASK_OVERWRITE && answer != ASK_OVERWRITE_ALL) return S_OK;
    }
    return SaveShellLink(link, target, description);
}

// The loop runs again only after OK with an empty name; every other path returns.
void RequestCreateShortcut(HWND window) {
    int side = ActiveSide();
    Panel* panel = g_app.panels[side];
    if (!panel || RefusedForPanel(window, panel)) return;
    for (;;) {
        EntrySnapshot entry;
        // The entry is read afresh each round, so a changed cursor or list is seen.
        if (!PanelCursorOnEntry(panel) || PanelGetSnapshot(panel, panel->cursor, &entry) != 0) return;
        int cursor = panel->cursor;
        // The cursor item is shown selected while the dialog is open and unselected afterwards
        // only if it was not selected before.
        bool wasSelected = (entry.flags & EF_SELECTED) != 0;
        ShortcutChoice choice = {};
        MakeDirectoryProposal(&entry, choice.name);
        if (!wasSelected) {
            PanelSelectEntry(panel, cursor);
            ViewInvalidateRow(side, cursor);
        }
        INT_PTR ok = DialogBoxParamW(g_app.instance, MAKEINTRESOURCEW(IDD_CREATE_SHORTCUT), window, ShortcutProc,
                                     (LPARAM)&choice);
        // An item selected before the command stays selected.
        if (!wasSelected) {
            PanelUnselectEntry(panel, cursor);
            ViewInvalidateRow(side, cursor);
        }
        // Cancel gives 0 and a failed DialogBoxParamW gives -1; both end the command.
        if (ok != 1) return;
        if (!choice.name[0]) {
            MessageBoxW(window, L"Nebylo zadáno jméno!", kErrorCaption, MB_OK | MB_ICONERROR);
            continue;
        }
        wchar_t directory[PANEL_PATH_CHARS], target[MAX_PATH];
        NavPanelDirectory(panel, directory);
        // PathCombineW returns NULL when the result is too long; the command then ends without a
        // box.
        if (!PathCombineW(target, directory, entry.name)) return;
        HRESULT desktop = S_OK, startMenu = S_OK;
        // The link's description is the panel's directory. Both links are attempted before any box
        // is shown.
        if (choice.onDesktop) desktop = MakeShortcutIn(window, CSIDL_DESKTOPDIRECTORY, choice.name, target, directory);
        if (choice.inStartMenu) startMenu = MakeShortcutIn(window, CSIDL_STARTMENU, choice.name, target, directory);
        // Only one box is shown: a desktop failure wins with its fixed text, while a Start Menu
        // failure shows the system text of HRESULT_CODE.
        if (desktop != S_OK)
            MessageBoxW(window, L" Vytvoření zástupce na plochu se nezdařilo!\n\n", kErrorCaption,
                        MB_OK | MB_ICONERROR);
        else if (startMenu != S_OK)
            MessageBoxW(window, FYX_FSK_GetErrorStringFromSystem(HRESULT_CODE(startMenu)), kErrorCaption,
                        MB_OK | MB_ICONERROR);
        return;
    }
}
