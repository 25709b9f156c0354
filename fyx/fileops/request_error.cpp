// The main program's box for refused requests, chosen by a code.
#include "fsk.h"
#include "requests.h"

namespace {

enum { LINE_CAPTION_FYX = 286, LINE_CAPTION_PACK = 107 };

struct ErrorRow {
    DWORD code;
    unsigned textLine;
    unsigned captionLine;
    UINT icon;
};

const ErrorRow kRows[] = {
    {REQUEST_ERROR_NO_SELECTION, 285, LINE_CAPTION_FYX, MB_ICONWARNING},
    {REQUEST_ERROR_VIEW_EDIT, 287, LINE_CAPTION_FYX, MB_ICONWARNING},
    {REQUEST_ERROR_RENAME, 288, LINE_CAPTION_FYX, MB_ICONWARNING},
    {REQUEST_ERROR_PACKING, 108, LINE_CAPTION_PACK, MB_ICONERROR},
    {REQUEST_ERROR_UNPACK_SELECTION, 350, LINE_CAPTION_FYX, MB_ICONWARNING},
    {REQUEST_ERROR_ANSI_NAME, 141, LINE_CAPTION_FYX, MB_ICONWARNING},
    {REQUEST_ERROR_FILE_SYSTEM_ONLY, 379, LINE_CAPTION_FYX, MB_ICONWARNING},
    {REQUEST_ERROR_NO_DESTINATION, 408, LINE_CAPTION_FYX, MB_ICONWARNING},
    {REQUEST_ERROR_SYSTEM, 0, LINE_CAPTION_FYX, MB_ICONWARNING},
};

}  // namespace

bool DescribeRequestError(DWORD code, RequestErrorBox* box) {
    for (const ErrorRow& r : kRows)
        if (r.code == code) {
            *box = RequestErrorBox{r.textLine, r.captionLine, r.icon};
            return true;
        }
    return false;
}

void ShowRequestError(HWND window, DWORD code, DWORD error) {
    RequestErrorBox box;
    if (!DescribeRequestError(code, &box)) return;
    // The language buffer keeps each line in its own storage, so both texts
    // stay valid together; fsk's text is used before fsk is called again.
    const wchar_t* text = code == REQUEST_ERROR_SYSTEM ? FYX_FSK_GetErrorStringFromSystem(error)
                                                       : FYXPLG_GetLineFromLanguageBuffer(box.textLine);
    MessageBoxW(window, text, FYXPLG_GetLineFromLanguageBuffer(box.captionLine), MB_OK | box.icon);
}
