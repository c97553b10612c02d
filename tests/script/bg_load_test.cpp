// Loading backgrounds: the name cache, the archives, failures, the load
// command's log lines, the scene-record name and the CG unlock in data.dat.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/adv.h"
#include "base/log.h"
#include "layer_fixture.h"
#include "lone_game.h"
#include "pack_fixture.h"
#include "platform/platform_clock.h"
#include "platform/sjis_literal.h"
#include "resources/pack_file.h"
#include "temp_dir.h"
#include "test_game.h"

namespace {

class BgLoad : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(dir_.path().empty());
    chdir_ = std::make_unique<ScopedChdir>(dir_.path());
    const std::string small = AsString(SolidPng(0x102030));
    // A real picture whose image data is damaged: its chunk's CRC fails.
    std::string damaged = AsString(CoordinatePng(1));
    damaged[damaged.size() / 2] = static_cast<char>(damaged[damaged.size() / 2] ^ 0x5A);
    ASSERT_TRUE(OpenPack(dir_ / "bg.pkd",
                         {{"BG\\a.png", small},
                          {"BG\\b.png", small},
                          {"BG\\red.png", small},
                          {"BG\\SYSTEM.png", small},
                          {"BG\\" + std::string(62, 'x') + SJIS("あ.png"), small},
                          {"BG\\" + std::string(59, 'y') + ".png", small},
                          {"BG\\grey.png", std::string("\x89PNG not really", 15)},
                          {"BG\\damaged.png", damaged}},
                         &archives_.bg));
    ASSERT_TRUE(OpenPack(dir_ / "system.pkd",
                         {{"SYSTEM\\blank.png", small}, {"CONFIG\\CGMODE.TXT", "a,B\r\nmissing\r\n"}},
                         &archives_.system));
    adv_ = std::make_unique<CTestGame>(archives_, &clock_);
    adv_->LayerPictures().InitBG(adv_->Device());
    adv_->Story().Bg().ResetBGFade();
    adv_->ShowMode(kModeStory);
    adv_->GalleryRecord().LoadGalleryConfig(archives_.system);
    ASSERT_EQ(adv_->GalleryRecord().CgCount(), 3);
    ASSERT_TRUE(adv_->Story().Interpreter().Tokens().LoadText("SCP\\test.scp", "@bg_load a.png"));
    adv_->Story().Interpreter().Tokens().line = 3;
    gLog.Clear();
  }
  void TearDown() override {
    adv_.reset();
    chdir_.reset();
  }

  std::vector<std::string> Log() const { return {gLog.Lines().begin(), gLog.Lines().end()}; }

  TempDir dir_;
  std::unique_ptr<ScopedChdir> chdir_;
  CFixedStepClock clock_{16, 5000};
  GameArchives archives_;  // outlives the game object
  std::unique_ptr<CADV> adv_;
};

TEST_F(BgLoad, LoadGoesToTheHiddenChannelWithItsLogLinesAndRecordName) {
  RunCommand(*adv_, "@bg_load", "a.png");
  EXPECT_EQ(adv_->LayerPictures().BgCache(1), "BG\\a.png");
  EXPECT_STREQ(adv_->Story().History().Live().bg_names[1], "a.png");
  EXPECT_EQ(Log(), (std::vector<std::string>{"[ : 0] @bg_load load time. 0\n",
                                              "[SCP\\test.scp : 3] @bg_load. channel1 : a.png (DISK 0ms/VRAM 0ms)\n"}));
  // A second load replaces the first in the same channel.
  RunCommand(*adv_, "@bg_load", "b.png");
  EXPECT_EQ(adv_->LayerPictures().BgCache(1), "BG\\b.png");
  EXPECT_STREQ(adv_->Story().History().Live().bg_names[1], "b.png");
  EXPECT_EQ(adv_->LayerPictures().BgCache(0), "");
  // Once channel 1 is shown, the next load goes to channel 0.
  RunCommand(*adv_, "@bg_change", "0");
  RunCommand(*adv_, "@bg_load", "red.png");
  EXPECT_EQ(adv_->LayerPictures().BgCache(0), "BG\\red.png");
  EXPECT_STREQ(adv_->Story().History().Live().bg_names[0], "red.png");
}

TEST_F(BgLoad, TheStoryLoadsAPictureItsChannelHoldsOnlyOnce) {
  struct Case {
    int32_t mode;
    bool cached;
  } cases[] = {{kModeStory, true}, {kModeTitle, false}, {kModeCgGallery, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE("mode " + std::to_string(c.mode));
    adv_->ShowMode(c.mode);
    adv_->LayerPictures().BlankBGChannel(0);
    ASSERT_TRUE(adv_->Links().LoadBgPicture("BG\\red.png", 0));
    clock_.Advance(30);
    gLog.Clear();
    ASSERT_TRUE(adv_->Links().LoadBgPicture("BG\\red.png", 0));
    ASSERT_EQ(gLog.Lines().size(), 1u);
    EXPECT_EQ(gLog.Lines()[0], c.cached ? "[ : 0] @bg_load PNG load cache.\n" : "[ : 0] @bg_load load time. 0\n");
    for (int stamp = 0; stamp < 4; ++stamp) EXPECT_EQ(adv_->LayerPictures().LoadStamp(stamp), clock_.NowMs());
  }
  // The cache is per channel.
  adv_->ShowMode(kModeStory);
  gLog.Clear();
  ASSERT_TRUE(adv_->Links().LoadBgPicture("BG\\red.png", 1));
  EXPECT_EQ(gLog.Lines()[0], "[ : 0] @bg_load load time. 0\n");
}

TEST_F(BgLoad, NamesWithSystemComeFromTheSystemArchive) {
  struct Case {
    const char* member;
    bool loads;
  } cases[] = {
      {"SYSTEM\\blank.png", true},  // only in system.pkd
      {"BG\\a.png", true},          // only in bg.pkd
      {"BG\\SYSTEM.png", false},    // in bg.pkd, but the name sends it to system.pkd
      {"system\\blank.png", false}, // the test is case-sensitive: bg.pkd has no such member
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.member);
    EXPECT_EQ(adv_->Links().LoadBgPicture(c.member, 0), c.loads);
  }
}

TEST_F(BgLoad, AFailedLoadKeepsTheChannelCacheAndRecord) {
  RunCommand(*adv_, "@bg_load", "a.png");
  for (const char* file : {"nothing.png", "grey.png", "damaged.png"}) {
    SCOPED_TRACE(file);
    gLog.Clear();
    RunCommand(*adv_, "@bg_load", file);
    const std::string name = file;
    EXPECT_EQ(Log(), (std::vector<std::string>{
                         SJIS("[CADV::SubBGLoadFromPNG : 0] 指定されたファイル BG\\") + name + SJIS(" のロードに失敗\n"),
                         "[SCP\\test.scp : 3] @bg_load failed. channel1 : " + name + "\n"}));
    EXPECT_EQ(adv_->LayerPictures().BgCache(1), "BG\\a.png");
    EXPECT_STREQ(adv_->Story().History().Live().bg_names[1], "a.png");
  }
  // The picture it still holds is a cache hit.
  gLog.Clear();
  RunCommand(*adv_, "@bg_load", "a.png");
  EXPECT_EQ(gLog.Lines()[0], "[ : 0] @bg_load PNG load cache.\n");
}

// The CG list is "a,B" and "missing": flags 0, 1 and 2.
TEST_F(BgLoad, LoadingACgPictureUnlocksItsFlagInDataDat) {
  struct Case {
    const char* file;
    int flag;  // -1: not a CG
  } cases[] = {
      {"A.png", 0},        // letter case does not matter
      {"b.PNG", 1},        // nor does the extension
      {"missing.png", 2},  // unlocked although the picture is not there
      {"a.b.png", 0},      // the name ends at its first dot
      {"red.png", -1},
      {"missing", 2},
  };
  const std::string data = dir_ / "data.dat";
  std::string expected(kGalleryUnlockSize, '\0');
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    std::filesystem::remove(data);
    RunCommand(*adv_, "@bg_load", c.file);
    if (c.flag < 0) {
      EXPECT_FALSE(std::filesystem::exists(data));
      continue;
    }
    expected[static_cast<size_t>(c.flag)] = 1;
    EXPECT_EQ(ReadFileBytes(data), expected);
  }
}

// The record holds a name of 63 bytes; a longer one would come back cut
// from a save, naming another picture, so the command refuses it.
TEST_F(BgLoad, ANameTooLongForTheRecordIsABadArgument) {
  const std::string longest = std::string(59, 'y') + ".png";
  RunCommand(*adv_, "@bg_load", longest);
  EXPECT_EQ(adv_->LayerPictures().BgCache(1), "BG\\" + longest);
  EXPECT_EQ(std::string(adv_->Story().History().Live().bg_names[1]), longest);

  const std::string too_long = std::string(62, 'x') + SJIS("あ.png");
  gLog.Clear();
  RunCommand(*adv_, "@bg_load", too_long);
  EXPECT_EQ(Log(), (std::vector<std::string>{SJIS("[SCP\\test.scp : 3] (SCP\\test.scp.SCP)3行目 : error : '@bg_load ") +
                                              too_long + SJIS("' :　コマンド引数に問題があります。\n")}));
  EXPECT_EQ(adv_->LayerPictures().BgCache(1), "BG\\" + longest) << "nothing loaded";
  EXPECT_EQ(std::string(adv_->Story().History().Live().bg_names[1]), longest) << "nothing recorded";
}

}  // namespace
