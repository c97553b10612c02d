// The layers' pictures on their own, without the game object: the loads
// stamp their times on the clock handed to them, the background's cache
// holds in the story only, and the caches empty as the game empties them.
#include "script/layer_pictures.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "base/game_mode.h"
#include "base/log.h"
#include "base/navigator.h"
#include "layer_fixture.h"
#include "pack_fixture.h"
#include "platform/platform_clock.h"
#include "resources/image.h"
#include "resources/pack_file.h"
#include "temp_dir.h"

namespace {

// A navigator that only has a mode.
class ModeOnly : public INavigator {
 public:
  int32_t Mode() const override { return mode; }
  void ShowMode(int32_t m) override { mode = m; }
  void EnterSaveLoad(bool, int32_t) override {}
  void EnterOptions(int32_t) override {}
  void EnterRollback() override {}
  void EnterGallery(int32_t) override {}
  void ReturnToGallery(int32_t, bool) override {}
  void LeaveGalleryForTitle(bool) override {}
  void ReturnToTitle(TitleReturn) override {}
  void AskConfirm(int32_t) override {}

  int32_t mode = kModeStory;
};

class LayerPicturesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(dir_.path().empty());
    const std::string picture = AsString(SolidPng(0x102030));
    ASSERT_TRUE(OpenPack(dir_ / "system.pkd", {{"SYSTEM\\blank.png", picture}}, &system_pack_));
    ASSERT_TRUE(OpenPack(dir_ / "bg.pkd", {{"BG\\a.png", picture}}, &bg_pack_));
    ASSERT_TRUE(OpenPack(dir_ / "chr.pkd", {{"CHR\\x.png", AsString(SolidPng(0x405060, 512, 600))}}, &chr_pack_));
    pictures_ = std::make_unique<CLayerPictures>(navigator_, system_pack_, bg_pack_, chr_pack_, work_picture_);
    pictures_->InitBG(nullptr);
    pictures_->InitChr(nullptr);
  }
  void TearDown() override { pictures_.reset(); }

  void ExpectStampsAt(uint32_t ms) {
    for (int i = 0; i < 4; ++i) EXPECT_EQ(pictures_->LoadStamp(i), ms) << "stamp " << i;
  }

  TempDir dir_;
  CFixedStepClock clock_{16, 7000};
  ModeOnly navigator_;
  CPackFile system_pack_, bg_pack_, chr_pack_;
  CImage32 work_picture_;
  std::unique_ptr<CLayerPictures> pictures_;
};

// Every load, the first and the cached second, takes its stamps from the
// clock it is handed; a background's second load is a cache hit in the
// story only, a character's in every mode.
TEST_F(LayerPicturesTest, LoadsStampTheClockTheyAreHanded) {
  struct Case {
    int32_t mode;
    bool bg_second_is_cached;
  } cases[] = {{kModeStory, true}, {kModeTitle, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE("mode " + std::to_string(c.mode));
    navigator_.mode = c.mode;
    pictures_->ClearCaches();
    for (const std::string& bg : {"BG\\a.png", "SYSTEM\\blank.png"}) {
      SCOPED_TRACE(bg);
      clock_.Advance(100);
      ASSERT_TRUE(pictures_->SubBGLoadFromPNG(bg, 1, clock_));
      ExpectStampsAt(clock_.NowMs());
      EXPECT_EQ(pictures_->BgCache(1), bg);
      EXPECT_EQ(pictures_->BgCache(0), "");
      gLog.Clear();
      clock_.Advance(100);
      ASSERT_TRUE(pictures_->SubBGLoadFromPNG(bg, 1, clock_));
      ExpectStampsAt(clock_.NowMs());
      ASSERT_EQ(gLog.Lines().size(), 1u);
      EXPECT_EQ(gLog.Lines()[0],
                c.bg_second_is_cached ? "[ : 0] @bg_load PNG load cache.\n" : "[ : 0] @bg_load load time. 0\n");
    }
    for (int pass = 0; pass < 2; ++pass) {
      clock_.Advance(100);
      ASSERT_TRUE(pictures_->SubChrLoadFromPNG(2, 1, "CHR\\x.png", clock_));
      ExpectStampsAt(clock_.NowMs());
      EXPECT_EQ(pictures_->ChrNameCache(5), "CHR\\x.png");
    }
  }
}

// The caches empty as the game empties them: a blanked channel's, an
// emptied slot buffer's, every character cache, and all of them.
TEST_F(LayerPicturesTest, CachesEmptyWithWhatEmptiesThem) {
  struct Case {
    const char* what;
    void (*empty)(CLayerPictures&);
    bool bg0, bg1, chr0, chr5;  // the caches left
  } cases[] = {
      {"blank channel 0", [](CLayerPictures& p) { p.BlankBGChannel(0); }, false, true, true, true},
      {"empty slot C buffer 1", [](CLayerPictures& p) { EXPECT_TRUE(p.UploadChrImage(2, 1)); }, true, true, true,
       false},
      {"no slot D", [](CLayerPictures& p) { EXPECT_FALSE(p.UploadChrImage(3, 0)); }, true, true, true, true},
      {"character caches", [](CLayerPictures& p) { p.ClearChrCaches(); }, true, true, false, false},
      {"every cache", [](CLayerPictures& p) { p.ClearCaches(); }, false, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(pictures_->SubBGLoadFromPNG("BG\\a.png", 0, clock_));
    ASSERT_TRUE(pictures_->SubBGLoadFromPNG("BG\\a.png", 1, clock_));
    ASSERT_TRUE(pictures_->SubChrLoadFromPNG(0, 0, "CHR\\x.png", clock_));
    ASSERT_TRUE(pictures_->SubChrLoadFromPNG(2, 1, "CHR\\x.png", clock_));
    c.empty(*pictures_);
    EXPECT_EQ(!pictures_->BgCache(0).empty(), c.bg0);
    EXPECT_EQ(!pictures_->BgCache(1).empty(), c.bg1);
    EXPECT_EQ(!pictures_->ChrNameCache(0).empty(), c.chr0);
    EXPECT_EQ(!pictures_->ChrNameCache(5).empty(), c.chr5);
  }
}

}  // namespace
