// The gallery configuration files of system.pkd and the unlock record's
// file data.dat.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/adv.h"
#include "base/log.h"
#include "lone_game.h"
#include "pack_fixture.h"
#include "platform/sjis_literal.h"
#include "resources/pack_file.h"
#include "temp_dir.h"
#include "test_game.h"

namespace {

// A CG list entry in a form that compares as a whole. thumbnail is the number of the entry in the
// file and position the place of the name within it, both from 0.
struct Name {
  std::string name;
  int thumbnail;
  int position;
  bool operator==(const Name&) const = default;
};

class GalleryConfig : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(dir_.path().empty());
    // The game object finds data.dat by the current directory, so the change comes before the
    // object is made and lasts until TearDown has destroyed it.
    chdir_ = std::make_unique<ScopedChdir>(dir_.path());
    adv_ = std::make_unique<CTestGame>(archives_);
    gLog.Clear();
  }
  void TearDown() override {
    // The game object goes first, while the current directory is still the temporary one; then the
    // process leaves that directory before dir_ is destroyed.
    adv_.reset();
    chdir_.reset();
  }

  void Load(const PackMembers& members) {
    // The pack is written anew with just these members, but the game object stays, so a second
    // Load in one test shows what a missing file leaves of the first. The log is cleared after
    // opening, so LogHas sees the messages of the reading alone.
    ASSERT_TRUE(OpenPack(dir_ / "system.pkd", members, &archives_.system));
    gLog.Clear();
    adv_->GalleryRecord().LoadGalleryConfig(archives_.system);
  }

  std::vector<Name> Names() const {
    // Flattens the list in its own order, which is also the order of the CG flags.
    std::vector<Name> out;
    for (const CGListEntry& e : adv_->GalleryRecord().CgList()) out.push_back({e.name, e.thumbnail, e.position});
    return out;
  }

  bool LogHas(const std::string& text) const {
    // A part of a line is enough, so the callers need not give what stands before the message or
    // its line end.
    for (const std::string& line : gLog.Lines())
      if (line.find(text) != std::string::npos) return true;
    return false;
  }

  TempDir dir_;
  std::unique_ptr<ScopedChdir> chdir_;
  GameArchives archives_;  // outlives the game object
  std::unique_ptr<CADV> adv_;
};

// Blanks and line ends separate entries, commas the names within one. In "a, b" the blank ends the
// first entry behind its comma, which gives "a" and an empty name; "b" is an entry of its own, and
// ",c," gives three names. That makes the counts 2, 1 and 3.
TEST_F(GalleryConfig, CgListEntriesFieldsCommentsAndLineEnds) {
  struct Case {
    const char* what;
    std::string text;
    std::vector<Name> names;
    std::vector<std::string> first_names;
    std::vector<int> counts;  // names of each thumbnail
  } cases[] = {
      {"two thumbnails, CR LF", "ev01a,ev01b,ev01c\r\nev02\r\n",
       {{"ev01a", 0, 0}, {"ev01b", 0, 1}, {"ev01c", 0, 2}, {"ev02", 1, 0}},
       {"ev01a", "ev02"},
       {3, 1}},
      {"comments, blank lines, a last line without its line end",
       "// the CG list\r\n\r\nev01 // first\r\n  \r\nev02,ev03",
       {{"ev01", 0, 0}, {"ev02", 1, 0}, {"ev03", 1, 1}},
       {"ev01", "ev02"},
       {1, 2}},
      {"a blank after a comma makes two entries; empty fields stay", "a, b\r\n,c,\r\n",
       {{"a", 0, 0}, {"", 0, 1}, {"b", 1, 0}, {"", 2, 0}, {"c", 2, 1}, {"", 2, 2}},
       {"a", "b", ""},
       {2, 1, 3}},
      {"LF line ends still separate the entries", "a,b\nc\n", {{"a", 0, 0}, {"b", 0, 1}, {"c", 1, 0}}, {"a", "c"},
       {2, 1}},
      {"Shift-JIS names", SJIS("絵一,絵二\r\n"), {{SJIS("絵一"), 0, 0}, {SJIS("絵二"), 0, 1}}, {SJIS("絵一")}, {2}},
      {"EOF as a word ends the file", "a\r\nEOF\r\nb\r\n", {{"a", 0, 0}}, {"a"}, {1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Load({{"CONFIG\\CGMODE.TXT", c.text}});
    EXPECT_EQ(Names(), c.names);
    EXPECT_EQ(adv_->GalleryRecord().CgCount(), static_cast<int>(c.names.size()));
    // The first name of each entry, even an empty one, stands for its thumbnail.
    EXPECT_EQ(adv_->GalleryRecord().CgFirstNames(), c.first_names);
    // Stops the test on a wrong number of thumbnails, before the loop asks for one that may not
    // exist.
    ASSERT_EQ(adv_->GalleryRecord().CgThumbnailCount(), static_cast<int>(c.counts.size()));
    for (size_t t = 0; t < c.counts.size(); ++t) EXPECT_EQ(adv_->GalleryRecord().ThumbnailCounts(t).names, c.counts[t]);
    EXPECT_TRUE(LogHas(SJIS("CGモード 全CG数 ") + std::to_string(c.names.size()) + SJIS("枚/サムネイル枚数 ") +
                       std::to_string(c.counts.size()) + SJIS("枚")));
  }
}

// The list counts through both lines: Ev01 is 0, ev02 is 1, EV01 is 2 and the Japanese name 3.
// "EV01" gives 0 because the first match ignoring case wins over the exact one at 2. The
// full-width letter keeps its case, and a part of a name or a name with an extension does not
// match.
TEST_F(GalleryConfig, FindCgListIndexIgnoresAsciiCaseAndTakesTheFirstPlace) {
  Load({{"CONFIG\\CGMODE.TXT", SJIS("Ev01,ev02\r\nEV01,絵Ａ\r\n")}});
  struct Case {
    const char* name;
    int index;
  } cases[] = {
      {"ev01", 0}, {"EV01", 0}, {"eV02", 1}, {SJIS("絵Ａ"), 3}, {SJIS("絵ａ"), -1}, {"ev0", -1}, {"ev01.png", -1}, {"", -1},
  };
  for (const Case& c : cases) EXPECT_EQ(adv_->GalleryRecord().FindCGListIndex(c.name), c.index) << c.name;
}

TEST_F(GalleryConfig, MemoriesAndSoundLists) {
  Load({{"CONFIG\\OMOIDEMODE.TXT", "// total,per page\r\n12,6\r\n9,3\r\n"},
        {"CONFIG\\SOUNDMODE.TXT", SJIS("タイトル,title.ogg\r\n日常,bgm01.ogg\r\nnofile\r\n")}});
  // Both values come from the same entry, 9,3; nothing of 12,6 is left.
  EXPECT_EQ(adv_->GalleryRecord().MemoriesTotal(), 9);  // the last entry wins
  EXPECT_EQ(adv_->GalleryRecord().MemoriesPerPage(), 3);
  EXPECT_TRUE(LogHas(SJIS("思いでモード 全サムネイル枚数 9枚/1ページの表示サムネイル数 3枚")));
  // Two of three lines count: "nofile" has no comma and so no file name. The check stops the test
  // before entries 0 and 1 are read.
  ASSERT_EQ(adv_->GalleryRecord().SoundCount(), 2);
  EXPECT_EQ(adv_->GalleryRecord().SoundEntry(0).title, SJIS("タイトル"));
  EXPECT_EQ(adv_->GalleryRecord().SoundEntry(0).file, "title.ogg");
  EXPECT_EQ(adv_->GalleryRecord().SoundEntry(1).file, "bgm01.ogg");
  EXPECT_TRUE(LogHas(SJIS("サウンドモード 全BGM数 2曲")));
  EXPECT_TRUE(LogHas("CONFIG\\SOUNDMODE.TXT: the entry nofile names no file and is left out"));
  // The CG list is missing: its failure line, and an empty list.
  EXPECT_TRUE(LogHas(SJIS("コンフィグファイル CONFIG\\CGMODE.TXT の読み込みに失敗しました")));
  // The missing CG list did not keep the other two files from being read.
  EXPECT_EQ(adv_->GalleryRecord().CgCount(), 0);
}

TEST_F(GalleryConfig, MissingFilesKeepWhatWasRead) {
  Load({{"CONFIG\\CGMODE.TXT", "a,b\r\n"}, {"CONFIG\\OMOIDEMODE.TXT", "4,2\r\n"}, {"CONFIG\\SOUNDMODE.TXT", "t,f\r\n"}});
  // None of the three files is in this pack. Each logs its failure, and the lists of the first
  // Load stay instead of being emptied.
  Load({{"CONFIG\\OTHER.TXT", "x"}});
  for (const char* file : {"CGMODE", "OMOIDEMODE", "SOUNDMODE"})
    EXPECT_TRUE(LogHas(std::string(SJIS("コンフィグファイル CONFIG\\")) + file + SJIS(".TXT の読み込みに失敗しました"))) << file;
  EXPECT_EQ(adv_->GalleryRecord().CgCount(), 2);
  EXPECT_EQ(adv_->GalleryRecord().MemoriesTotal(), 4);
  EXPECT_EQ(adv_->GalleryRecord().SoundCount(), 1);
}

// Lists longer than the flags, pictures and page tabs hold are cut from
// the end, so the places before the cut keep their flags.
TEST_F(GalleryConfig, ListsBeyondTheirLimitsAreCut) {
  std::string many_names;
  // 26 lines of ten names, n0 to n259. 256 names fit, so the last line keeps n250 to n255 and four
  // are left out; the 26 thumbnails stay below their own limit of 30.
  for (int i = 0; i < 26; ++i) {
    for (int j = 0; j < 10; ++j) many_names += (j ? "," : "") + std::string("n") + std::to_string(i * 10 + j);
    many_names += "\r\n";
  }
  std::string many_lines;
  // 35 lines of one name each reach the limit of 30 thumbnails long before that of 256 names, so
  // t0 to t29 stay.
  for (int i = 0; i < 35; ++i) many_lines += "t" + std::to_string(i) + "\r\n";
  std::string many_tracks;
  for (int i = 0; i < 25; ++i) many_tracks += "title" + std::to_string(i) + ",f" + std::to_string(i) + ".ogg\r\n";

  Load({{"CONFIG\\CGMODE.TXT", many_names}, {"CONFIG\\SOUNDMODE.TXT", many_tracks}});
  EXPECT_EQ(adv_->GalleryRecord().CgCount(), 256);
  EXPECT_EQ(adv_->GalleryRecord().CgThumbnailCount(), 26);
  EXPECT_EQ(adv_->GalleryRecord().ThumbnailCounts(25).names, 6);  // n250..n255
  EXPECT_EQ(adv_->GalleryRecord().CgList().back().name, "n255");
  EXPECT_EQ(adv_->GalleryRecord().FindCGListIndex("n256"), -1);
  EXPECT_TRUE(LogHas("CONFIG\\CGMODE.TXT: 4 names beyond the 256 CG flags or the 30 thumbnails are left out"));
  EXPECT_EQ(adv_->GalleryRecord().SoundCount(), 20);
  EXPECT_EQ(adv_->GalleryRecord().SoundEntry(19).file, "f19.ogg");
  EXPECT_TRUE(LogHas("CONFIG\\SOUNDMODE.TXT: 5 tracks beyond 20 are left out"));

  // The new CG list replaces the old one completely: 30 names remain, not a mixture with the 256
  // from before.
  Load({{"CONFIG\\CGMODE.TXT", many_lines}});
  EXPECT_EQ(adv_->GalleryRecord().CgThumbnailCount(), 30);
  EXPECT_EQ(adv_->GalleryRecord().CgCount(), 30);
  EXPECT_EQ(adv_->GalleryRecord().CgFirstNames().back(), "t29");
  EXPECT_TRUE(LogHas("CONFIG\\CGMODE.TXT: 5 thumbnails beyond the limits are left out"));

  // The total is held between 0 and 19 and to five pages, the names per page to at most 12. "19,3"
  // gives 5 * 3 = 15, while "19,4" has room for 20 and keeps 19. "8,0" is raised to 1 per page and
  // so to a total of 5; with a total of 0 the 0 per page stays.
  struct Memories {
    const char* text;
    int total;
    int per_page;
  } memories[] = {
      {"12,6", 12, 6},  {"19,4", 19, 4},  {"30,12", 19, 12}, {"19,3", 15, 3}, {"8,0", 5, 1},
      {"8,20", 8, 12},  {"0,0", 0, 0},    {"-3,4", 0, 4},    {"x,y", 0, 0},
  };
  for (const Memories& m : memories) {
    SCOPED_TRACE(m.text);
    Load({{"CONFIG\\OMOIDEMODE.TXT", m.text}});
    EXPECT_EQ(adv_->GalleryRecord().MemoriesTotal(), m.total);
    EXPECT_EQ(adv_->GalleryRecord().MemoriesPerPage(), m.per_page);
  }
}

TEST_F(GalleryConfig, DataDatHoldsTheFlagsByteForByte) {
  const std::string path = dir_ / "data.dat";
  // No file: nothing changes, no error.
  adv_->GalleryRecord().SetCgFlag(5);
  // The flag set just before must survive the call, so a missing file does not clear the record.
  adv_->GalleryRecord().LoadGalleryData();
  EXPECT_EQ(adv_->GalleryRecord().Flags().cg[5], 1);

  adv_->GalleryRecord().Clear();
  adv_->GalleryRecord().SetCgFlag(0);
  adv_->GalleryRecord().SetCgFlag(255);
  adv_->GalleryRecord().SetMemory(0);
  adv_->GalleryRecord().SetMemory(29);
  adv_->GalleryRecord().SetMovie(8);
  adv_->GalleryRecord().SaveGalleryData();
  std::string expected(kGalleryUnlockSize, '\0');
  // The file is 256 CG flags, 30 memories and 30 movies, one byte each, 316 in all. Memory 0 is
  // byte 256, memory 29 is 256 + 29 = 285, and movie 8 is 286 + 8 = 294.
  for (size_t offset : {0u, 255u, 256u, 285u, 294u}) expected[offset] = 1;
  EXPECT_EQ(ReadFileBytes(path), expected);
  // The saving leaves no temporary file beside data.dat.
  EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));

  // Each file is filled with its own byte value, which also shows that the bytes are taken as they
  // are and not turned into 1. The 257 bytes of the short file cover the CG flags and memory 0, so
  // movie 29 stays 0.
  struct Case {
    const char* what;
    std::string file;
    int cg0, cg255, memory0, movie29;
    bool logged;
  } cases[] = {
      {"whole file", std::string(kGalleryUnlockSize, '\x01'), 1, 1, 1, 1, false},
      {"longer file: the first 316 bytes", std::string(kGalleryUnlockSize, '\x02') + "tail", 2, 2, 2, 2, false},
      {"short file: what it holds", std::string(257, '\x03'), 3, 3, 3, 0, true},
      {"empty file", "", 0, 0, 0, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Sets the flags back to 0, so that what a short or empty file does not hold cannot come from
    // the case before.
    adv_->GalleryRecord().Clear();
    dir_.Write("data.dat", c.file);
    gLog.Clear();
    adv_->GalleryRecord().LoadGalleryData();
    EXPECT_EQ(adv_->GalleryRecord().Flags().cg[0], c.cg0);
    EXPECT_EQ(adv_->GalleryRecord().Flags().cg[255], c.cg255);
    EXPECT_EQ(adv_->GalleryRecord().Flags().memories[0], c.memory0);
    EXPECT_EQ(adv_->GalleryRecord().Flags().movies[29], c.movie29);
    // The message is expected for files under 316 bytes; the longer file is read without one.
    EXPECT_EQ(LogHas("data.dat holds " + std::to_string(c.file.size()) + " of 316 bytes"), c.logged);
  }
}

}  // namespace
