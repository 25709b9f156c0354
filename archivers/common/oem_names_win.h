// The system's OEM code page for 8-bit entry names (Win32 side of oem_names.h).
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <string>

namespace fyxarchive {

// Bytes of `codePage` as UTF-8, control bytes as their graphic forms; empty
// when the code page does not define them all.
std::string CodePageNameToUtf8(unsigned codePage, const uint8_t* bytes, size_t length);
// Reads 8-bit names in GetOEMCP() from now on, unless that is 437 (the
// cores' own table). Called once when a library is loaded.
void UseSystemOemCodePageForNames();

}  // namespace fyxarchive
