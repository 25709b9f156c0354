// The typed target of a copy or move: target directory and mask.
#include <string.h>
#include <wchar.h>

#include <string>

#include "copy_request.h"
#include "fsk.h"

namespace {

enum { LINE_CREATE_CAPTION = 254, LINE_CREATE_QUESTION = 255, LINE_CANNOT_CREATE = 256 };

std::wstring WithoutDuplicates(const std::wstring& text, wchar_t c) {
    return FYX_FSK_RemoveDuplicateCharInString(text.c_str(), c);
}

// Runs of dots made single inside names; a component that is exactly ".." stays.
std::wstring SingleDots(const std::wstring& text) {
    // Each backslash-separated part is handled alone, so "a...b\..\c" becomes "a.b\..\c".
    std::wstring out;
    size_t start = 0;
    // Using <= also processes the empty part after a trailing backslash: "a\" gives "a", then "\",
    // then "", so the result is again "a\".
    while (start <= text.size()) {
        size_t end = text.find(L'\\', start);
        if (end == std::wstring::npos) end = text.size();
        std::wstring part = text.substr(start, end - start);
        if (part != L"..") part = WithoutDuplicates(part, L'.');
        out += part;
        if (end < text.size()) out += L'\\';
        start = end + 1;
    }
    return out;
}

// FYX_FSK_IsValidDirectory reports an existing directory with 0.
bool IsDirectory(const std::wstring& path) { return FYX_FSK_IsValidDirectory(path.c_str()) == 0; }

// Step 6: asks to create the missing part of `path`; true when it exists afterwards.
bool CreateAsked(const std::wstring& path, const TargetQuestions& q) {
    // The library marks which leading part of the path exists, and the missing remainder is what
    // the question shows.
    std::wstring marked = FYX_FSK_CreateValidAndInvalidDirectoryString(path.c_str());
    std::wstring missing = FYX_FSK_GetInvalidDirectoryString(marked.c_str());
    // A No answer shows no further box. The path counts as created only if creation succeeds and a
    // directory check afterwards confirms it.
    if (!q.askCreate(q.context, missing.c_str())) return false;
    if (FYX_FSK_CreatePathFromInvalidPath(path.c_str()) && IsDirectory(path)) return true;
    q.cannotCreate(q.context);
    return false;
}

void Put(wchar_t* out, const std::wstring& text) { lstrcpynW(out, text.c_str(), 260); }

}  // namespace

void CleanTypedTarget(const wchar_t* typed, wchar_t* out, size_t capacity) {
    std::wstring text = typed ? typed : L"";
    // Runs of backslashes after the first two collapse, and one leading backslash of the rest is
    // dropped. So "\\\\srv\\share" becomes "\\srv\share".
    if (text.size() >= 2 && text[0] == L'\\' && text[1] == L'\\') {
        // A network path keeps exactly its leading pair, however many were typed.
        std::wstring rest = WithoutDuplicates(text.substr(2), L'\\');
        if (!rest.empty() && rest[0] == L'\\') rest.erase(0, 1);
        text = L"\\\\" + rest;
    } else {
        text = WithoutDuplicates(text, L'\\');
    }
    // Runs of stars collapse before the dots, so "**.txt" becomes "*.txt".
    text = SingleDots(WithoutDuplicates(text, L'*'));
    // The result is cut to the caller's capacity, which includes the terminator.
    lstrcpynW(out, text.c_str(), (int)capacity);
}

int ValidateCopyTarget(const wchar_t* typed, const wchar_t* sourcePath, const TargetQuestions& questions,
                       wchar_t* targetDir, wchar_t* targetMask) {
    wchar_t cleaned[1024];
    CleanTypedTarget(typed, cleaned, 1024);
    std::wstring text = cleaned;
    // When the length check rejects the cleaned text, it is not treated as a path. The source
    // directory becomes the target, and the whole text becomes the mask.
    if (!FYX_FSK_IsPathValidLength(text.c_str())) {
        Put(targetDir, sourcePath);
        Put(targetMask, text);
        return TARGET_SET;
    }
    // A relative target is placed under the source path: source "C:\work" and "out\*.txt" give
    // "C:\work\out\*.txt".
    if (!FYX_FSK_IncludePathRootPath(text.c_str())) {
        std::wstring base = sourcePath;
        if (!base.empty() && base.back() != L'\\') base += L'\\';
        text = base + text;
    }
    // A path the library sees as a directory only must exist or be created. Refusing the creation,
    // or failing at it, shows the dialog again.
    if (FYX_FSK_IsPathOnlyPath(text.c_str())) {
        std::wstring dir = FYX_FSK_UpdateDirectoryPath(text.c_str());
        if (!IsDirectory(dir) && !CreateAsked(dir, questions)) return TARGET_ASK_AGAIN;
        Put(targetDir, dir);
        Put(targetMask, L"*.*");
        return TARGET_SET;
    }
    if (IsDirectory(text)) {
        Put(targetDir, FYX_FSK_UpdateDirectoryPath(text.c_str()));
        Put(targetMask, L"*.*");
        return TARGET_SET;
    }
    // Otherwise the last component is the mask. For "C:\work\out\*.txt" the mask is "*.txt", and
    // "C:\work\out" is the directory, which must exist or be created.
    std::wstring mask = FYX_FSK_GetLastPathString(text.c_str());
    std::wstring rest = FYX_FSK_GetPathWithoutLastPath(text.c_str());
    rest = FYX_FSK_UpdateDirectoryPath(rest.c_str());
    if (!IsDirectory(rest) && !CreateAsked(rest, questions)) return TARGET_ASK_AGAIN;
    Put(targetDir, rest);
    Put(targetMask, mask);
    return TARGET_SET;
}

static bool AskCreateBox(void* context, const wchar_t* missing) {
    // The context points to a window handle and is read at every call, so the owner can change
    // after MainWindowTargetQuestions. The pointed-to handle must outlive the questions.
    HWND owner = *(HWND*)context;
    const wchar_t* texts[] = {missing};
    wchar_t text[1024];
    // The missing part is filled into the question line's single placeholder, and the result is
    // limited to 1024 units.
    FormatLine(FYXPLG_GetLineFromLanguageBuffer(LINE_CREATE_QUESTION), texts, 1, NULL, 0, text, 1024);
    return MessageBoxW(owner, text, FYXPLG_GetLineFromLanguageBuffer(LINE_CREATE_CAPTION),
                       MB_YESNO | MB_ICONQUESTION) == IDYES;
}

static void CannotCreateBox(void* context) {
    HWND owner = *(HWND*)context;
    MessageBoxW(owner, FYXPLG_GetLineFromLanguageBuffer(LINE_CANNOT_CREATE),
                FYXPLG_GetLineFromLanguageBuffer(LINE_CREATE_CAPTION), MB_OK | MB_ICONERROR);
}

TargetQuestions MainWindowTargetQuestions(HWND* owner) {
    TargetQuestions q = {owner, AskCreateBox, CannotCreateBox};
    return q;
}
