// The sample game's CG and memories galleries in the whole game object:
// entered from the title, each unlocked thumbnail replays its script (Ctrl
// held passes the pages) without a script error, and the gallery comes
// back; a picture a replay loads unlocks its CG flag as in the story.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "adv_test_host.h"
#include "base/log.h"
#include "platform/sjis_literal.h"
#include "resources/pack_file.h"
#include "sample_game.h"
#include "temp_dir.h"

namespace {

class SampleGalleries : public ::testing::Test {
 protected:
  void SetUp() override {
    game_ = temp_ / "game";
    ASSERT_TRUE(BuildFreshSampleGame(game_));
    chdir_ = std::make_unique<ScopedChdir>(game_);
    ASSERT_TRUE(OpenSamplePacks(host_.archives(), game_));
    gLog.Clear();
    ASSERT_TRUE(host_.Start());
    // Esc skips the opening movie; the title's menu follows.
    host_.input().SetPointer(400, 10);
    host_.input().SetKey(kDikEscape, true);
    host_.Frame();
    host_.input().SetKey(kDikEscape, false);
    for (int i = 0; i < 10 && adv().Title().State() != 21; ++i) host_.Frame();
    ASSERT_EQ(adv().Mode(), kModeTitle);
    ASSERT_EQ(adv().Title().State(), 21);
  }
  void TearDown() override {
    host_.Stop();
    chdir_.reset();
    gLog.Clear();
  }

  CADV& adv() { return host_.adv(); }
  void ClickAt(int x, int y) { host_.Click(x, y); }
  // Replays the thumbnail of cell k with Ctrl held until the gallery of
  // `mode` is back; false when it does not come back.
  bool Replay(int k, int32_t mode) {
    host_.input().SetPointer(53 + 177 * (k % 4) + 40, 144 + 135 * (k / 4) + 40);
    host_.input().SetButton(0, true);
    host_.Frame();
    host_.input().SetButton(0, false);
    if (adv().Mode() != kModeStory) return false;
    host_.input().SetKey(kDikLControl, true);
    for (int i = 0; i < 600 && adv().Mode() == kModeStory; ++i) host_.Frame();
    host_.input().SetKey(kDikLControl, false);
    host_.Frame();
    return adv().Mode() == mode;
  }
  bool LogHas(const std::string& text) const {
    for (const std::string& line : gLog.Lines())
      if (line.find(text) != std::string::npos) return true;
    return false;
  }
  void ExpectNoScriptErrors() {
    EXPECT_FALSE(LogHas(SJIS("コマンド引数に問題があります")));
    EXPECT_FALSE(LogHas(SJIS("そのような命令はありません")));
    EXPECT_FALSE(LogHas("ERROR"));
  }

  TempDir temp_;
  std::string game_;
  std::unique_ptr<ScopedChdir> chdir_;
  AdvTestHost host_;
};

TEST_F(SampleGalleries, EveryCgThumbnailReplaysAndComesBack) {
  // The first picture of each thumbnail: bg02 (of bg02,bg03), bg04, bg05.
  for (int flag : {0, 2, 3}) adv().GalleryRecord().SetCgFlag(flag);
  ClickAt(100, 224 + 36 * 2 + 10);
  ASSERT_EQ(adv().Mode(), kModeCgGallery);
  EXPECT_EQ(adv().GalleryRecord().CgThumbnailCount(), 3);
  EXPECT_EQ(adv().GalleryRecord().ThumbnailCounts(0).unlocked, 1);

  for (int k = 0; k < 3; ++k) {
    SCOPED_TRACE(k);
    ASSERT_TRUE(Replay(k, kModeCgGallery));
  }
  ExpectNoScriptErrors();
  EXPECT_NE(adv().GalleryRecord().Flags().cg[1], 0) << "the first replay showed bg03";
  EXPECT_EQ(adv().GalleryRecord().ThumbnailCounts(0).unlocked, 2) << "recounted on the way back";
  EXPECT_TRUE(LogHas(SJIS("スクリプトのEOFを検知しました。強制的に復帰します。")));
}

TEST_F(SampleGalleries, EveryMemoryReplaysAndComesBack) {
  for (int n = 0; n < 3; ++n) adv().GalleryRecord().SetMemory(n);
  ClickAt(100, 224 + 36 * 3 + 10);
  ASSERT_EQ(adv().Mode(), kModeMemories);
  for (int k = 0; k < 3; ++k) {
    SCOPED_TRACE(k);
    ASSERT_TRUE(Replay(k, kModeMemories));
    EXPECT_EQ(adv().Story().Interpreter().GalleryReturnMode(), kModeTitle);
  }
  ExpectNoScriptErrors();
  host_.input().SetKey(kDikEscape, true);
  host_.Frame();
  host_.input().SetKey(kDikEscape, false);
  EXPECT_EQ(adv().Mode(), kModeTitle);
}

}  // namespace
