// 8-bit names in the system's OEM code page, through the system's tables.
#include "oem_names_win.h"

#include <windows.h>

#include "oem_names.h"

namespace fyxarchive {
namespace {

// Adapter with the OemNameDecoder signature, reading bytes in the code page the system reports as
// its OEM page.
std::string OemDecoder(const uint8_t* bytes, size_t length) { return CodePageNameToUtf8(CP_OEMCP, bytes, length); }

}  // namespace

// Two passes each way: MultiByteToWideChar and WideCharToMultiByte are first asked for the needed
// length, then fill a buffer of exactly that size.
std::string CodePageNameToUtf8(unsigned codePage, const uint8_t* bytes, size_t length) {
    // Empty input and names over 0x10000 bytes give the empty failure result; the cap keeps the
    // length inside the int the API takes.
    if (!length || length > 0x10000) return std::string();
    const char* text = reinterpret_cast<const char*>(bytes);
    // MB_ERR_INVALID_CHARS makes one undefined byte fail the whole conversion; MB_USEGLYPHCHARS
    // maps control bytes to graphic characters.
    const DWORD flags = MB_USEGLYPHCHARS | MB_ERR_INVALID_CHARS;
    int n = MultiByteToWideChar(codePage, flags, text, int(length), nullptr, 0);
    if (n <= 0) return std::string();
    std::wstring wide(size_t(n), L'\0');
    MultiByteToWideChar(codePage, flags, text, int(length), &wide[0], n);
    int m = WideCharToMultiByte(CP_UTF8, 0, wide.data(), n, nullptr, 0, nullptr, nullptr);
    if (m <= 0) return std::string();
    std::string out(size_t(m), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), n, &out[0], m, nullptr, nullptr);
    return out;
}

void UseSystemOemCodePageForNames() {
    // Code page 437 is left to the portable table, so no decoder is installed for it.
    if (GetOEMCP() != 437) SetOemNameDecoder(OemDecoder);
}

}  // namespace fyxarchive
