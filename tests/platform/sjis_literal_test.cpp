/*
 * Checks that SJIS(...) yields the CP932 bytes of a literal, and that Japanese literals in the
 * source tree go through it. The first tests compare the result with bytes spelled out by hand and
 * with Utf8ToSjis. The rest rests on RawNonAsciiLiterals, a small scanner of C++ text that is
 * first tried on snippets with known counts and then run over the source folders. It keeps nothing
 * between calls, so each source file is judged alone.
 */
#include "platform/sjis_literal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/text_convert.h"

namespace {

TEST(SjisLiteral, ConvertsToCp932Bytes) {
  struct Case {
    const char* converted;
    std::string bytes;
  } cases[] = {
      {SJIS("abc"), "abc"},
      {SJIS(""), ""},
      {SJIS("a\\b\n%s"), "a\\b\n%s"},
      {SJIS("あ"), "\x82\xA0"},
      {SJIS("ソ"), "\x83\x5C"},  // its trail byte is the byte of "\"
      {SJIS("ｱｲ"), "\xB1\xB2"},  // half-width katakana: one byte each
      {SJIS("　"), "\x81\x40"},
      {SJIS("▽◆"), "\x81\xA4\x81\x9F"},
      // Where CP932 differs from plain Shift-JIS: the full-width tilde and
      // minus, the NEC circled digits, the IBM extension kanji.
      {SJIS("～"), "\x81\x60"},
      {SJIS("－"), "\x81\x7C"},
      {SJIS("①⑳"), "\x87\x40\x87\x53"},
      {SJIS("髙"), "\xFB\xFC"},
      {SJIS("ＭＳ ゴシック"), "\x82\x6C\x82\x72\x20\x83\x53\x83\x56\x83\x62\x83\x4E"},
  };
  // Building a std::string from the pointer stops at the first NUL, so embedded NULs have a test
  // of their own below.
  for (const Case& c : cases) EXPECT_EQ(std::string(c.converted), c.bytes) << SjisToUtf8(c.bytes);
}

TEST(SjisLiteral, KeepsEmbeddedNulsAndTheTerminator) {
  // Two bytes for each kana, the embedded NUL and the terminator: 2 + 1 + 2 + 1 = 6. memcmp looks
  // past the NUL where a string comparison would end.
  constexpr auto& bytes = ::sjis_literal::kCp932<"あ\0い">;
  ASSERT_EQ(sizeof bytes, 6u);
  EXPECT_EQ(std::memcmp(bytes.data(), "\x82\xA0\0\x82\xA2\0", 6), 0);
}

TEST(SjisLiteral, AgreesWithTheRunTimeConversion) {
  // The u8 prefix also keeps this literal out of the report when the last test scans this very
  // file.
  const auto* utf8 = reinterpret_cast<const char*>(u8"案内役「選択肢①」～－ｱ　◆文字数制限オーバー◆");
  EXPECT_EQ(std::string(SJIS("案内役「選択肢①」～－ｱ　◆文字数制限オーバー◆")), Utf8ToSjis(utf8));
}

// Without SJIS a Japanese literal compiles silently to UTF-8 bytes, which
// the game's files, fonts and logs would show as garbage. Every string
// literal holding a byte beyond ASCII stands inside SJIS(...) (a run of
// adjacent literals as one).
std::vector<std::string> RawNonAsciiLiterals(const std::string& text, const std::string& name) {
  std::vector<std::string> found;
  const size_t n = text.size();
  auto line_of = [&](size_t at) { return std::to_string(1 + std::count(text.begin(), text.begin() + at, '\n')); };
  auto ident = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
  // Returns the first position at or after i that is neither white space nor comment, or n if
  // there is none. A line comment leaves i on its newline, which the next round takes as white
  // space.
  auto skip_blank = [&](size_t i) {
    for (;;) {
      while (i < n && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
      if (text.compare(i, 2, "//") == 0) {
        i = text.find('\n', i);
        if (i == std::string::npos) return n;
      } else if (text.compare(i, 2, "/*") == 0) {
        i = text.find("*/", i + 2);
        if (i == std::string::npos) return n;
        i += 2;
      } else {
        return i;
      }
    }
  };
  // The end of the quoted literal at i (on its closing quote).
  auto close = [&](size_t i, char quote) {
    // A backslash takes the next character with it, so \" does not end the literal.
    for (++i; i < n && text[i] != quote; ++i)
      if (text[i] == '\\') ++i;
    return i;
  };
  // Looks at the source bytes, not at the value of the literal: an escape such as \x82 is four
  // ASCII characters and does not count.
  auto non_ascii = [&](size_t from, size_t to) {
    for (size_t k = from; k < to && k < n; ++k)
      if (static_cast<unsigned char>(text[k]) >= 0x80) return true;
    return false;
  };
  // Just past the last character of code before i.
  size_t last_code_end = 0;
  for (size_t i = 0; i < n;) {
    const char c = text[i];
    if (text.compare(i, 2, "//") == 0 || text.compare(i, 2, "/*") == 0) {
      i = skip_blank(i);
      continue;
    }
    if (c == '#' && text.compare(i, 8, "#include") == 0) {
      i = text.find('\n', i);
      if (i == std::string::npos) break;
      continue;
    }
    // An apostrophe after a hex digit is taken as a digit separator, as in 1'000. Skipping a
    // character literal whole keeps '"' from opening a string.
    if (c == '\'' && (i == 0 || !std::isxdigit(static_cast<unsigned char>(text[i - 1])))) {
      i = close(i, '\'') + 1;
      continue;
    }
    // Backslashes escape nothing here. The end is found by the delimiter: R"x( runs to )x".
    if (c == 'R' && text.compare(i, 2, "R\"") == 0 && (i == 0 || !ident(text[i - 1]))) {
      const size_t open = text.find('(', i);
      const std::string end = ")" + text.substr(i + 2, open - i - 2) + "\"";
      const size_t stop = text.find(end, open);
      const size_t after = stop == std::string::npos ? n : stop + end.size();
      if (non_ascii(i, after)) found.push_back(name + ":" + line_of(i));
      i = after;
      continue;
    }
    if (c == '"') {
      // The whole run of adjacent literals.
      const size_t start = i;
      bool wide = false;
      size_t j = i;
      for (;;) {
        const size_t end = close(j, '"');
        wide = wide || non_ascii(j, end);
        // Comments between two literals do not break the run, so a literal after "a" // one still
        // belongs to the SJIS( before "a".
        const size_t next = skip_blank(end + 1);
        if (next < n && text[next] == '"') {
          j = next;
          continue;
        }
        i = end + 1;
        break;
      }
      // u8"", u"", U"" and L"" say their own encoding.
      const bool prefixed = start > 0 && ident(text[start - 1]);
      // Compares the code just before the run, with blanks and comments left out, so a literal on
      // the line after SJIS( is still inside it. The length check keeps the subtraction from
      // wrapping.
      const auto ends_in = [&](const std::string& what) {
        return last_code_end >= what.size() && text.compare(last_code_end - what.size(), what.size(), what) == 0;
      };
      const bool in_sjis = ends_in("SJIS(") || ends_in("kCp932<");
      if (wide && !prefixed && !in_sjis) found.push_back(name + ":" + line_of(start));
      last_code_end = i;
      continue;
    }
    if (!std::isspace(static_cast<unsigned char>(c))) last_code_end = i + 1;
    ++i;
  }
  return found;
}

// The snippets spell the kana as escapes, which keeps this table ASCII for the scan of the tree
// below.
TEST(SjisLiteral, TheCheckFindsRawJapaneseLiterals) {
  struct Case {
    const char* source;
    size_t raw;
  } cases[] = {
      {"f(\"\xE3\x81\x82\");", 1},
      {"f(SJIS(\"\xE3\x81\x82\"));", 0},
      {"f(SJIS(\n  \"a\"  // one\n  \"\xE3\x81\x82\"));", 0},
      {"f(SJIS(\"a\") \"\xE3\x81\x82\");", 1},
      {"// \xE3\x81\x82\n/* \"\xE3\x81\x82\" */ f('\"', \"a\");", 0},
      {"f(R\"(\xE3\x81\x82)\");", 1},
      {"f(\"\\x82\\xA0\");", 0},
      {"f(u8\"\xE3\x81\x82\");", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(RawNonAsciiLiterals(c.source, "t").size(), c.raw) << c.source;
}

TEST(SjisLiteral, EveryJapaneseLiteralGoesThroughSjis) {
  namespace fs = std::filesystem;
  std::vector<std::string> raw;
  for (const char* folder : {"src", "tools", "tests", "bench", "fuzz"}) {
    const fs::path root = fs::path(ADV_SOURCE_DIR) / folder;
    // The directory iterator would throw on a folder that does not exist.
    if (!fs::exists(root)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
      const std::string ext = entry.path().extension().string();
      if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h" && ext != ".c")) continue;
      std::ifstream in(entry.path(), std::ios::binary);
      std::ostringstream text;
      text << in.rdbuf();
      const auto found = RawNonAsciiLiterals(text.str(), fs::relative(entry.path(), ADV_SOURCE_DIR).string());
      raw.insert(raw.end(), found.begin(), found.end());
    }
  }
  std::string list;
  for (const std::string& place : raw) list += place + "\n";
  EXPECT_TRUE(raw.empty()) << "string literals beyond ASCII outside SJIS(...):\n" << list;
}

}  // namespace
