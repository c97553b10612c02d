#include "platform/sjis_literal.h"
#include "platform/text_convert.h"

#include <gtest/gtest.h>

TEST(TextConvert, Cp932RoundTripsThroughUtf8) {
  // "▽" and the circled digit one exist in CP932 but not all in plain SHIFT_JIS.
  const std::string sjis = SJIS("abc▽①あ");
  const std::string utf8 = SjisToUtf8(sjis);
  // The UTF-8 bytes, spelled out.
  EXPECT_EQ(utf8, "abc\xE2\x96\xBD\xE2\x91\xA0\xE3\x81\x82");
  EXPECT_EQ(Utf8ToSjis(utf8), sjis);
}

TEST(TextConvert, BadBytesAreReplacedNotDropped) {
  EXPECT_EQ(SjisToUtf8(std::string("a\x81", 2)), "a\xEF\xBF\xBD");
  EXPECT_EQ(Utf8ToSjis("a\xF0\x9F\x98\x80" "b"), "a?b");
}

TEST(TextConvert, CharacterCodes) {
  struct Case { uint32_t code; uint32_t unicode; } cases[] = {
      {'A', 'A'}, {0x8740, 0x2460}, {0x81A4, 0x25BD}, {0x8140, 0x3000}, {0xB1, 0xFF71}, {0x85A0, 0}, {0, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(SjisCodeToUnicode(c.code), c.unicode) << std::hex << c.code;
}
