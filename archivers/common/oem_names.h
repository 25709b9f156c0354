// 8-bit entry names that are not UTF-8: read in the OEM code page of the
// system that wrote them. The portable cores know code page 437; a platform
// installs its own decoder once, before any archive is read.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <string>

namespace fyxarchive {

// Bytes to UTF-8; an empty result means the decoder could not read them.
typedef std::string (*OemNameDecoder)(const uint8_t* bytes, size_t length);
void SetOemNameDecoder(OemNameDecoder decoder);
// The installed decoder, or code page 437 (also when the decoder fails).
std::string OemNameToUtf8(const uint8_t* bytes, size_t length);
std::string Cp437NameToUtf8(const uint8_t* bytes, size_t length);

}  // namespace fyxarchive
