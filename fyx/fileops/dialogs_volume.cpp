// Volume label: the label of the active panel's drive, read, edited, set.
#include "fileops_local.h"

#include <shlwapi.h>
#include <wchar.h>

void RequestVolumeLabel(HWND window) {
    Panel* panel = ActivePanel();
    if (!panel) return;
    wchar_t root[PANEL_PATH_CHARS];
    NavPanelDirectory(panel, root);
    if (!root[0] || !PathStripToRootW(root) || !PathIsRootW(root)) return;
    EditLineDialog d = {};
    // A label that cannot be read is never shown as empty: OK would erase it.
    if (!GetVolumeInformationW(root, d.text, PANEL_PATH_CHARS, NULL, NULL, NULL, NULL, 0)) {
        ShowSystemError(window, GetLastError(), Line(167));
        return;
    }
    d.templateId = IDD_VOLUME_LABEL;
    d.title = Line(159);
    d.label = Line(160);
    if (!RunEditLineDialog(window, &d)) return;
    // An empty text removes the label.
    if (!SetVolumeLabelW(root, d.text[0] ? d.text : NULL))
        MessageBoxW(window, Line(168), Line(167), MB_OK | MB_ICONERROR);
}
