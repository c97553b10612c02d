/*
 * Checks how game paths, written with either slash and with Shift-JIS names, become real files. A
 * table drives SplitGamePath alone, both for paths it takes apart and for paths it refuses. The
 * GamePathTree fixture then writes a small tree whose names differ in letter case and encoding,
 * and resolves paths below it. The remaining tests depend on the process itself: its working
 * directory, from which OpenGameFile finds files, and the directory of the running program.
 */
#include "platform/game_path.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/sjis_literal.h"
#include "platform/text_convert.h"
#include "temp_dir.h"

namespace {

TEST(GamePath, Split) {
  struct Case {
    std::string path;
    std::vector<std::string> parts;  // empty: refused
  } cases[] = {
      {"SOUND\\BGM\\x.ogg", {"SOUND", "BGM", "x.ogg"}},
      {"a/b", {"a", "b"}},
      {"system.dat", {"system.dat"}},
      {SJIS("表示\\ソ.ogg"), {SJIS("表示"), SJIS("ソ.ogg")}},  // 0x95 0x5C and 0x83 0x5C are characters, not separators
      {"..x\\y..", {"..x", "y.."}},
      {"", {}},
      {"\\abs", {}},
      {"/abs", {}},
      {"C:\\x", {}},
      {"C:x", {}},
      {"a\\..\\b", {}},
      {"..", {}},
      {"a\\.\\b", {}},
      {"a\\\\b", {}},
      {"a\\", {}},
      {std::string("a\0b", 3), {}},
      {"a\tb", {}},
      {"a\x7F", {}},
      {"x:stream", {}},
  };
  for (const Case& c : cases) {
    // Starts with an old entry, so an accepted path must replace the contents and not append to
    // them.
    std::vector<std::string> parts = {"stale"};
    EXPECT_EQ(SplitGamePath(c.path, &parts), !c.parts.empty()) << c.path;
    if (!c.parts.empty()) {
      EXPECT_EQ(parts, c.parts) << c.path;
    }
  }
}

class GamePathTree : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_.Write("Sound/BGM/Track01.OGG", "bgm");
    dir_.Write("Sound/se/a.wav", "se");
    // These two names differ only in letter case, so the tree needs a file system that tells case
    // apart.
    dir_.Write("exact/Name.txt", "upper");
    dir_.Write("exact/name.txt", "lower");
    // Japanese names as a Linux copy has them (UTF-8) and as a raw copy has
    // them (Shift-JIS bytes).
    dir_.Write(SjisToUtf8(SJIS("声")) + "/" + SjisToUtf8(SJIS("ソ.ogg")), "utf8");
    dir_.Write("\x95\x5C/x.ogg", "sjis");  // "表" in Shift-JIS
    dir_.Write("file", "f");
  }
  std::string Resolve(const std::string& rel, bool create = false) {
    std::string real;
    if (!ResolveGamePath(dir_.path(), rel, &real, create)) return "refused";
    // Cuts off the game directory but keeps the slash after it, so a result such as "/file" cannot
    // be mistaken for "refused".
    return real.substr(dir_.path().size());
  }
  TempDir dir_;
};

TEST_F(GamePathTree, Resolve) {
  struct Case {
    std::string rel;
    bool create;
    std::string real;  // below the game directory, or "refused"
  } cases[] = {
      {"SOUND\\BGM\\track01.ogg", false, "/Sound/BGM/Track01.OGG"},
      {"sound/Se/A.WAV", false, "/Sound/se/a.wav"},
      {"exact\\name.txt", false, "/exact/name.txt"},  // the exact name wins
      {"exact\\Name.txt", false, "/exact/Name.txt"},
      {"exact\\NAME.TXT", false, "/exact/Name.txt"},  // the first in byte order
      {SJIS("声\\ソ.OGG"), false, "/" + SjisToUtf8(SJIS("声")) + "/" + SjisToUtf8(SJIS("ソ.ogg"))},
      {SJIS("表\\X.OGG"), false, "/\x95\x5C/x.ogg"},
      {"sound\\missing.ogg", false, "refused"},
      {"sound\\missing.ogg", true, "/Sound/missing.ogg"},
      {"save\\0.dat", true, "refused"},  // folders must exist
      {"file\\x", true, "refused"},     // a file is no folder
      {SJIS("声\\新.dat"), true, "/" + SjisToUtf8(SJIS("声")) + "/" + SjisToUtf8(SJIS("新.dat"))},
      {"..\\file", false, "refused"},
      {"\\file", false, "refused"},
      {"FILE", false, "/file"},
  };
  for (const Case& c : cases) EXPECT_EQ(Resolve(c.rel, c.create), c.real) << c.rel;
}

TEST_F(GamePathTree, OpenGameFile) {
  ScopedChdir cd(dir_.path());
  // canonical resolves symbolic links in the temporary path; the working directory is expected
  // without them.
  EXPECT_EQ(GetWorkDir(), std::filesystem::canonical(dir_.path()).string());
  FILE* f = OpenGameFile("SOUND\\BGM\\TRACK01.ogg", "rb");
  ASSERT_NE(f, nullptr);
  // Zero-filled and longer than the three bytes of the file, so the text read is null-terminated
  // for EXPECT_STREQ.
  char buf[8] = {};
  EXPECT_EQ(std::fread(buf, 1, sizeof buf, f), 3u);
  std::fclose(f);
  EXPECT_STREQ(buf, "bgm");

  EXPECT_EQ(OpenGameFile("SOUND", "rb"), nullptr);  // a folder
  EXPECT_EQ(OpenGameFile("..\\x", "rb"), nullptr);
  EXPECT_EQ(OpenGameFile("missing.dat", "rb"), nullptr);
  f = OpenGameFile("sound\\new.dat", "wb");
  ASSERT_NE(f, nullptr);
  std::fclose(f);
  // The new file must land in the existing folder "Sound", although it was asked for as "sound".
  EXPECT_TRUE(std::filesystem::exists(dir_ / "Sound/new.dat"));
}

TEST(GamePath, ExeDirHoldsTheRunningProgram) {
  const std::string dir = GetExeDir();
  ASSERT_FALSE(dir.empty());
  EXPECT_NE(dir.back(), '/');
  // Holds only while the test binary itself is called test_platform.
  EXPECT_TRUE(std::filesystem::exists(dir + "/test_platform"));
}

}  // namespace
