/*
 * Runs the sample game builder on a small source tree made for each test and inspects the game
 * directory it leaves. The fixture writes the sources into one temporary directory and builds into
 * a folder of another; a test then adds generators, damages the sources or plants files in the
 * output before building again. Results are read back through CPackFile for archive members and
 * directly from disk for loose files. The last test builds the real sample instead and loads it
 * with the engine's own readers.
 */
#include "sample_build.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "app/app_data.h"
#include "base/log.h"
#include "platform/sjis_literal.h"
#include "platform/text_convert.h"
#include "resources/pack_file.h"
#include "script/script_tokens.h"
#include "temp_dir.h"

namespace fs = std::filesystem;

namespace {

// Failures come back as the texts "no archive" and "missing", so a comparison with the expected
// content fails with a readable reason.
std::string Member(const std::string& pkd, const std::string& name) {
  CPackFile pack;
  if (!pack.Open(pkd)) return "no archive";
  const int size = pack.GetSize(name);
  if (size < 0) return "missing";
  // The extra byte keeps the buffer non-empty for a member of size 0; it is left out of the
  // returned string.
  std::vector<uint8_t> buf(size + 1);
  pack.Read(name, buf.data());
  return std::string(buf.begin(), buf.begin() + size);
}

// With the registered generators off, a build depends only on the source tree and on what a test
// puts into extra.
SampleBuildOptions NoRegistered() {
  SampleBuildOptions o;
  o.run_registered = false;
  return o;
}

class SampleBuild : public ::testing::Test {
 protected:
  // The contents are chosen to reveal wrong conversions: the script mixes CR LF with a lone LF,
  // while the picture and the sound hold line feeds that must survive unchanged.
  void SetUp() override {
    src_.Write("README.md", "not part of the game");
    // Sources are UTF-8 (a literal here is Shift-JIS).
    src_.Write("system/CONFIG/APPDATA.TXT", SjisToUtf8(SJIS("APP_TITLE 題名\nLOG_PREFIX p\n")));
    src_.Write("system/SCP/startup.scp", "@wait 1\r\n@text,0\n");
    src_.Write("bg/BG/sky.png", std::string("\x89PNG\r\n\x1A\n\n", 9));
    src_.Write("loose/SOUND/SE/a.wav", "RIFF\n");
    // The game is a subfolder, so its ".new" and ".old" siblings also land inside the temporary
    // directory and vanish with it.
    out_ = out_root_ / "game";
  }
  bool Build(const SampleBuildOptions& o = NoRegistered()) {
    error_.clear();
    return BuildSampleGame(src_.path(), out_, o, &error_);
  }
  TempDir src_, out_root_;
  std::string out_, error_;
};

TEST_F(SampleBuild, BuildsTheFourArchivesAndTheLooseFiles) {
  SampleBuildOptions o = NoRegistered();
  // This generator stands for content without source files: raw bytes, a UTF-8 text to be
  // converted, and a loose file named in Shift-JIS.
  o.extra.push_back({"extra", [](SampleGame& game, std::string* error) {
                       return game.AddMember("chr", "CHR\\gen.png", {1, 2, 3}, error) &&
                              game.AddText("thumb", "THUMB\\note.txt", SjisToUtf8(SJIS("あ\nb")), error) &&
                              game.WriteLoose(SJIS("SOUND\\BGM\\表.ogg"), {9}, error);
                     }});
  ASSERT_TRUE(Build(o)) << error_;
  for (const char* a : {"system", "bg", "chr", "thumb"}) EXPECT_TRUE(fs::exists(out_ + "/" + a + ".pkd")) << a;
  // Texts: Shift-JIS with CR LF, existing CR LF not doubled; others unchanged.
  EXPECT_EQ(Member(out_ + "/system.pkd", "CONFIG\\APPDATA.TXT"), SJIS("APP_TITLE 題名\r\nLOG_PREFIX p\r\n"));
  EXPECT_EQ(Member(out_ + "/system.pkd", "SCP\\startup.scp"), "@wait 1\r\n@text,0\r\n");
  EXPECT_EQ(Member(out_ + "/bg.pkd", "BG\\sky.png"), std::string("\x89PNG\r\n\x1A\n\n", 9));
  EXPECT_EQ(Member(out_ + "/chr.pkd", "CHR\\gen.png"), "\x01\x02\x03");
  EXPECT_EQ(Member(out_ + "/thumb.pkd", "THUMB\\note.txt"), SJIS("あ\r\nb"));
  EXPECT_EQ(ReadFileBytes(out_ + "/SOUND/SE/a.wav"), "RIFF\n");
  // The second Shift-JIS byte of this character equals a backslash, so finding the file under its
  // UTF-8 name shows that the path was not split in the middle of the character.
  EXPECT_EQ(ReadFileBytes(out_ + "/SOUND/BGM/\xE8\xA1\xA8.ogg"), "\x09");
  EXPECT_FALSE(fs::exists(out_ + ".new"));
}

// One good build comes first; every case then fails over it, and system.pkd must keep its bytes
// with no ".new" directory left behind. The first two cases collide with files from SetUp by names
// that differ only in letter case.
TEST_F(SampleBuild, ErrorsStopTheBuildAndKeepTheOldGame) {
  ASSERT_TRUE(Build()) << error_;
  const std::string old_system = ReadFileBytes(out_ + "/system.pkd");
  struct Case {
    const char* what;
    SampleGenerator generator;
    const char* message;
  } cases[] = {
      {"a member twice", [](SampleGame& g, std::string* e) { return g.AddMember("system", "scp\\STARTUP.SCP", {}, e); },
       "collides"},
      {"a loose file twice", [](SampleGame& g, std::string* e) { return g.WriteLoose("sound\\se\\A.WAV", {}, e); },
       "written twice"},
      {"a loose path leaving the game", [](SampleGame& g, std::string* e) { return g.WriteLoose("..\\x", {}, e); },
       "not a game path"},
      {"an unknown archive", [](SampleGame& g, std::string* e) { return g.AddMember("music", "x", {}, e); },
       "no archive"},
      {"a text without Shift-JIS form",
       [](SampleGame& g, std::string* e) { return g.AddText("system", "x.txt", "\xF0\x9F\x98\x80", e); },
       "Shift-JIS"},
      {"a failing generator",
       [](SampleGame&, std::string* e) {
         *e = "no encoder";
         return false;
       },
       "generator bad: no encoder"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SampleBuildOptions o = NoRegistered();
    // The name given here appears in the message of a failing generator, as in "generator bad: no
    // encoder".
    o.extra.push_back({"bad", c.generator});
    EXPECT_FALSE(Build(o));
    EXPECT_NE(error_.find(c.message), std::string::npos) << error_;
    EXPECT_EQ(ReadFileBytes(out_ + "/system.pkd"), old_system);
    EXPECT_FALSE(fs::exists(out_ + ".new"));
  }
  // An unknown folder at the top of the sources is an error, while the unknown file README.md from
  // SetUp is ignored.
  src_.Write("sytem/x.txt", "typo");
  EXPECT_FALSE(Build());
  EXPECT_NE(error_.find("unknown source folder"), std::string::npos) << error_;
}

TEST_F(SampleBuild, RebuildsCleanlyButKeepsThePlayersFiles) {
  ASSERT_TRUE(Build()) << error_;
  TempDir scratch;
  fs::copy_file(out_ + "/system.pkd", scratch / "keep.pkd");
  // The temporary stream closes at the end of the statement, so the bytes are on disk before the
  // next build.
  std::ofstream(out_ + "/system.dat") << "settings";
  fs::create_directory(out_ + "/SAVE");
  std::ofstream(out_ + "/SAVE/0.dat") << "slot";
  std::ofstream(out_ + "/stale.txt") << "left from before";
  // With its source gone, the sound must also disappear from the rebuilt game, just like
  // stale.txt, which never had a source.
  fs::remove(src_ / "loose/SOUND/SE/a.wav");

  ASSERT_TRUE(Build()) << error_;
  EXPECT_EQ(ReadFileBytes(out_ + "/system.dat"), "settings");
  EXPECT_EQ(ReadFileBytes(out_ + "/SAVE/0.dat"), "slot");
  EXPECT_FALSE(fs::exists(out_ + "/stale.txt"));
  EXPECT_FALSE(fs::exists(out_ + "/SOUND/SE/a.wav"));
  EXPECT_FALSE(fs::exists(out_ + ".old"));

  SampleBuildOptions fresh = NoRegistered();
  fresh.keep_player_files = false;
  ASSERT_TRUE(Build(fresh)) << error_;
  EXPECT_FALSE(fs::exists(out_ + "/system.dat"));
  EXPECT_FALSE(fs::exists(out_ + "/SAVE"));
}

// A directory that holds files but is no sample game must be refused and left as it was; an empty
// one may be used.
TEST_F(SampleBuild, NeverReplacesAForeignDirectory) {
  fs::create_directories(out_);
  std::ofstream(out_ + "/precious.txt") << "mine";
  EXPECT_FALSE(Build());
  EXPECT_NE(error_.find("not a sample game directory"), std::string::npos) << error_;
  EXPECT_EQ(ReadFileBytes(out_ + "/precious.txt"), "mine");
  EXPECT_FALSE(fs::exists(out_ + ".new"));

  // An empty directory is fine.
  fs::remove(out_ + "/precious.txt");
  EXPECT_TRUE(Build()) << error_;
  EXPECT_TRUE(fs::exists(out_ + "/" + kSampleMarker));
}

TEST(SampleGameSources, TheSampleGameStarts) {
  // The real sample: its app data loads and its first script tokenizes
  // without complaint.
  TempDir out;
  std::string error;
  ASSERT_TRUE(BuildSampleGame(std::string(ADV_SOURCE_DIR) + "/sample", out / "game", NoRegistered(), &error))
      << error;
  CPackFile pack;
  ASSERT_TRUE(pack.Open(out / "game/system.pkd"));
  // The log is global, so lines from earlier work must go before the check at the end means
  // anything.
  gLog.Clear();
  AppData app;
  ASSERT_TRUE(LoadAppData(pack, &app));
  EXPECT_GT(std::string(app.title).size(), 0u);
  EXPECT_GT(std::string(app.log_prefix).size(), 0u);
  CScriptTokens script;
  ASSERT_TRUE(script.Load("SCP\\startup.scp", pack));
  EXPECT_GT(script.GetCount(), 10);
  // The streamed part is evaluated only when the check fails, so front() is not called on an empty
  // log.
  EXPECT_TRUE(gLog.Lines().empty()) << gLog.Lines().front();
}

}  // namespace
