#include "platform/sjis_literal.h"
#include "resources/sjis_text.h"

#include <gtest/gtest.h>

namespace {

TEST(SjisText, CountChars) {
  const CSjisText t;
  struct Case {
    const char* text;
    int count;
  } cases[] = {
      {"", 0},
      {"ab", 2},
      {SJIS("abあ"), 3},
      {"ab\x80\x82\xA0", 3},     // "ab", 0x80, "あ": 0x80 is skipped
      {"\xA1\xDF", 2},           // half-width katakana: one byte each
      {SJIS("ソ\\"), 2},         // 0x83 0x5C: the trail byte is no backslash
      {"ab\x81", 3},             // a lone lead byte before the end counts once
      {"\x81", 1},
      {"\xE0\x40\xFF\x41", 2},  // 0xE0-0xFF are lead bytes
  };
  for (const Case& c : cases) {
    EXPECT_EQ(t.CountChars(c.text), c.count) << c.text;
    EXPECT_EQ(t.Length(c.text), c.count) << c.text;
  }
}

TEST(SjisText, GetChar) {
  const CSjisText t;
  struct Case {
    const char* text;
    int n;
    int result;
    std::string out;  // "unchanged" when out must keep its previous contents
  } cases[] = {
      {"abc", 1, 1, "a"},
      {SJIS("aあb"), 2, 2, SJIS("あ")},
      {SJIS("aあb"), 3, 1, "b"},
      {"a\x80\xA1", 2, 1, "\xA1"},
      {"abc", 0, -1, "unchanged"},
      {"abc", 4, -1, ""},
      {"abc", -1, -1, ""},
      {"a\x81", 2, 2, "\x81"},  // lone lead byte: itself and a NUL second byte
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " #" + std::to_string(c.n));
    char out[3] = {'u', 'n', 0};
    EXPECT_EQ(t.GetChar(out, c.text, c.n), c.result);
    if (c.out == "unchanged") {
      EXPECT_STREQ(out, "un");
    } else {
      EXPECT_EQ(std::string(out), c.out);
    }
    if (c.result == 2) EXPECT_EQ(out[2], 0);
  }
}

TEST(SjisText, SubStrAndCopyChars) {
  const CSjisText t;
  struct Case {
    const char* text;
    int first;
    int count;
    const char* result;
  } cases[] = {
      {SJIS("aいうe"), 2, 2, SJIS("いう")},
      {SJIS("aいうe"), 1, 1, "a"},
      {SJIS("aいうe"), 3, 10, SJIS("うe")},  // cut to what exists
      {SJIS("aいうe"), 4, 1, "e"},
      {SJIS("aいうe"), 5, 1, ""},
      {SJIS("aいうe"), 0, 1, ""},
      {SJIS("aいうe"), -2, 3, ""},
      {SJIS("aいうe"), 2, 0, ""},
      {SJIS("aいうe"), 2, -1, ""},
      {"a\x80\x82\xA2", 2, 1, SJIS("い")},  // "a", 0x80, "い"
      {"a\x81", 2, 1, "\x81"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " " + std::to_string(c.first) + "," + std::to_string(c.count));
    EXPECT_EQ(t.SubStr(c.text, c.first, c.count), c.result);
    char dst[16] = "garbage";
    t.CopyChars(dst, c.text, c.first, c.count);
    EXPECT_STREQ(dst, c.result);
  }
}

TEST(SjisText, SplitKeepsEveryField) {
  const CSjisText t;
  struct Case {
    std::string text;
    std::vector<std::string> fields;
  } cases[] = {
      {"A,100,200", {"A", "100", "200"}},
      {"word", {"word"}},
      {"", {""}},
      {"a,,b", {"a", "", "b"}},
      {"a,", {"a", ""}},
      {",", {"", ""}},
      {" a , b ", {" a ", " b "}},
      {"\"x,y\"", {"\"x", "y\""}},
  };
  for (const Case& c : cases) {
    // The old entry must go, since Split replaces the list instead of appending; empty text still
    // gives one empty field.
    std::vector<std::string> out = {"stale"};
    EXPECT_TRUE(t.Split(c.text, out));
    EXPECT_EQ(out, c.fields) << c.text;
  }
}

}  // namespace
