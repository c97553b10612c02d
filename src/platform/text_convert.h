// Conversions between the game's Shift-JIS (CP932) texts and UTF-8 /
// Unicode, through iconv.
#pragma once

#include <cstdint>
#include <string>

// Invalid or unmapped bytes become U+FFFD.
std::string SjisToUtf8(const std::string& sjis);
// Characters without a CP932 form become "?".
std::string Utf8ToSjis(const std::string& utf8);
// A character code as the glyph routines take it: a one-byte character, or
// lead * 256 + trail. Returns 0 when the code has no Unicode mapping.
uint32_t SjisCodeToUnicode(uint32_t code);
