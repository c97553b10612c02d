/*
 * Builds small packs in a temporary directory and checks how the entry CONFIG\APPDATA.TXT becomes
 * the title, window class and log prefix of an AppData. The first test sends a table of texts
 * through LoadAppData, the second calls CopyAppText directly to see where it cuts, and the last
 * loads from a pack without the entry. The last one reads the failure from gLog, which outlives a
 * single test, so it clears the log before loading.
 */
#include "app/app_data.h"

#include <gtest/gtest.h>

#include <cstring>

#include "base/log.h"
#include "pack_fixture.h"
#include "platform/sjis_literal.h"
#include "temp_dir.h"

namespace {

TEST(AppData, ReadsTheKeys) {
  std::string wide;  // 50 two-byte characters, 100 bytes
  for (int i = 0; i < 50; ++i) wide += SJIS("あ");
  struct Case {
    const char* what;
    std::string text;
    std::string title;
    std::string prefix;
  } cases[] = {
      {"both keys", SJIS("APP_TITLE 試作ゲーム\r\nLOG_PREFIX game\r\n"), SJIS("試作ゲーム"), "game"},
      {"comments and blank lines", "// c\r\n\r\n  APP_TITLE  T // x\r\nLOG_PREFIX\tp", "T", "p"},
      {"no LOG_PREFIX", "APP_TITLE T\r\n", "T", ""},
      {"the later value wins", "APP_TITLE A\r\nAPP_TITLE B\r\n", "B", ""},
      {"values as the tokenizer gives them", "APP_TITLE \"a b\"\r\n", "\"a b\"", ""},
      {"reading ends at EOF", "LOG_PREFIX p EOF APP_TITLE late\r\n", "", "p"},
      {"120 letters keep 99", "APP_TITLE " + std::string(120, 'x'), std::string(99, 'x'), ""},
      {"no character is split: 49 of 50 two-byte characters fit", "APP_TITLE " + wide, wide.substr(0, 98), ""},
  };

  TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CPackFile pack;
    ASSERT_TRUE(OpenPack(dir / "system.pkd", {{"CONFIG\\APPDATA.TXT", c.text}}, &pack));
    AppData data;
    ASSERT_TRUE(LoadAppData(pack, &data));
    EXPECT_EQ(std::string(data.title), c.title);
    // The texts hold no key for the window class: it repeats the title, with the same cut.
    EXPECT_EQ(std::string(data.window_class), c.title);
    EXPECT_EQ(std::string(data.log_prefix), c.prefix);
  }
}

TEST(AppData, CopyCutsOnACharacterBoundary) {
  struct Case {
    std::string text;
    // Bytes kept before the terminator. After 97 letters a two-byte character takes bytes 97 and
    // 98, so 99 are kept; after 98 letters it would also need byte 99, the terminator's place, and
    // is dropped whole.
    size_t kept;
  } cases[] = {
      {std::string(98, 'a') + SJIS("あ"), 98},  // the two-byte character would end at 100
      {std::string(97, 'a') + SJIS("あ"), 99},
      {std::string(99, 'a') + "b", 99},
      {std::string(98, 'a') + "\xA1\xA2", 99},  // half-width katakana are one byte
  };
  for (const Case& c : cases) {
    char buf[kAppTextSize];
    // Leaves no zero in the buffer, so the end that strlen finds must have been written by
    // CopyAppText.
    std::memset(buf, 'z', sizeof buf);
    CopyAppText(buf, c.text.c_str());
    EXPECT_EQ(std::strlen(buf), c.kept);
    EXPECT_EQ(std::string(buf), c.text.substr(0, c.kept));
    EXPECT_EQ(buf[kAppTextSize - 1], 0);
  }
}

TEST(AppData, AMissingFileIsLogged) {
  TempDir dir;
  CPackFile pack;
  ASSERT_TRUE(OpenPack(dir / "system.pkd", {{"SCP\\startup.scp", "x"}}, &pack));
  gLog.Clear();
  AppData data;
  EXPECT_FALSE(LoadAppData(pack, &data));
  ASSERT_EQ(gLog.Lines().size(), 1u);
  EXPECT_EQ(gLog.Lines()[0], SJIS("[ : 0] コンフィグファイル CONFIG\\APPDATA.TXT の読み込みに失敗しました\n"));
}

}  // namespace
