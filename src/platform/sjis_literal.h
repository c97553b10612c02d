// The engine's Japanese texts are Shift-JIS (CP932) bytes, as the game's
// own files are, while the sources are UTF-8. SJIS("...") converts a UTF-8
// string literal when it is compiled and stands for a constant
// NUL-terminated CP932 byte string (a const char*):
//
//   LogMessage(0, SJIS("フルインストール"));
//   constexpr const char* kWeekdays[7] = {SJIS("日"), SJIS("月"), ...};
//
// The codes come from the table generated at build time from iconv's
// "CP932" (platform/cp932_table.h). A character without a CP932 form, or a
// literal that is not UTF-8 (such as a "\x81" escape), stops the build.
// Every Japanese literal goes through SJIS; ASCII passes unchanged.
#pragma once

#include <array>
#include <iterator>
#include <cstddef>
#include <cstdint>

#include "platform/cp932_table.h"

namespace sjis_literal {

template <std::size_t N>
struct Utf8Literal {
  char bytes[N];
  constexpr Utf8Literal(const char (&text)[N]) {
    for (std::size_t i = 0; i < N; ++i) bytes[i] = text[i];
  }
};

// Never defined and not constexpr: reaching either while converting
// stops the build with its name in the message.
void CharacterHasNoCp932Form();
void LiteralIsNotUtf8();

// Decodes the UTF-8 character at text[i] and steps i past it.
template <std::size_t N>
constexpr char32_t NextCharacter(const Utf8Literal<N>& text, std::size_t& i) {
  const auto byte = [&](std::size_t at) { return static_cast<unsigned char>(text.bytes[at]); };
  const unsigned char lead = byte(i);
  std::size_t length = 1;
  char32_t c = lead;
  if (lead >= 0xF0 && lead < 0xF8) {
    length = 4;
    c = lead & 0x07;
  } else if (lead >= 0xE0) {
    length = 3;
    c = lead & 0x0F;
  } else if (lead >= 0xC2 && lead < 0xE0) {
    length = 2;
    c = lead & 0x1F;
  } else if (lead >= 0x80) {
    LiteralIsNotUtf8();
  }
  if (i + length > N) LiteralIsNotUtf8();
  for (std::size_t k = 1; k < length; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) LiteralIsNotUtf8();
    c = (c << 6) | (byte(i + k) & 0x3F);
  }
  i += length;
  return c;
}

// A byte, or lead * 256 + trail.
constexpr uint16_t Cp932Code(char32_t c) {
  if (c < 0x80) return static_cast<uint16_t>(c);
  std::size_t low = 0;
  std::size_t high = std::size(kCp932Table);
  while (low < high) {
    const std::size_t mid = (low + high) / 2;
    if (kCp932Table[mid].unicode < c) {
      low = mid + 1;
    } else {
      high = mid;
    }
  }
  if (low == std::size(kCp932Table) || kCp932Table[low].unicode != c) CharacterHasNoCp932Form();
  return kCp932Table[low].code;
}

// Bytes of the converted text, its terminating NUL included.
template <std::size_t N>
constexpr std::size_t Cp932Size(const Utf8Literal<N>& text) {
  std::size_t size = 0;
  for (std::size_t i = 0; i < N;) size += Cp932Code(NextCharacter(text, i)) > 0xFF ? 2 : 1;
  return size;
}

template <Utf8Literal Text>
constexpr auto ToCp932() {
  std::array<char, Cp932Size(Text)> out{};
  std::size_t at = 0;
  for (std::size_t i = 0; i < sizeof Text.bytes;) {
    const uint16_t code = Cp932Code(NextCharacter(Text, i));
    if (code > 0xFF) out[at++] = static_cast<char>(code >> 8);
    out[at++] = static_cast<char>(code & 0xFF);
  }
  return out;
}

template <Utf8Literal Text>
inline constexpr auto kCp932 = ToCp932<Text>();

}  // namespace sjis_literal

#define SJIS(text) (::sjis_literal::kCp932<text>.data())
