// The sample game's characters scene, run in-process through the
// interpreter with both layers drawn every frame: the characters appear
// at their position codes over the background, and the scene runs to its
// end. Screenshots of its stages are left in the build folder
// (chr_scene_*.png) to look at.
#include <functional>
#include <string>
#include <vector>

#include "adv_test_host.h"
#include "base/log.h"
#include "app/screenshot.h"
#include "layer_fixture.h"
#include "platform/sjis_literal.h"
#include "resources/pack_file.h"
#include "sample_characters.h"
#include "sample_game.h"
#include "temp_dir.h"

namespace {

// The story as far as the layers go: the interpreter runs while nothing
// holds it; a page of text counts as read and clicked at once, and the
// message window's fades and effects as over.
void RunStory(CADV& adv) {
  CStoryState& state = adv.Story().State();
  if ((state.Script() >= 1 && state.Script() <= 3) || (state.Script() >= 10 && state.Script() <= 15))
    state.SetScript(0);
  if (state.Script() == 0 && !state.EffectBusy()) RunStoryScript(adv);
}

void DrawStory(CADV& adv) { StoryLayersFlip(adv); }

// The colour 0xRRGGBB of a sample character's picture at (x, y).
uint32_t CharacterColour(int character, int x, int y) {
  const std::vector<uint8_t> rgba = DrawSampleCharacter(character, 1);
  const uint8_t* p = &rgba[(static_cast<size_t>(y) * kSampleCharacterWidth + x) * 4];
  return static_cast<uint32_t>(p[0]) << 16 | static_cast<uint32_t>(p[1]) << 8 | p[2];
}

class ChrSampleSceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(BuildFreshSampleGame(dir_ / "game"));
    ASSERT_TRUE(host_.archives().system.Open(dir_ / "game/system.pkd"));
    ASSERT_TRUE(host_.archives().bg.Open(dir_ / "game/bg.pkd"));
    ASSERT_TRUE(host_.archives().chr.Open(dir_ / "game/chr.pkd"));
    ASSERT_TRUE(host_.Start());
    screens_.Set(kModeStory, RunStory, DrawStory);
    screens_.Install(host_.adv());
  }

  // Frames until the condition holds (true) or limit frames have run.
  bool RunUntil(const std::function<bool(CADV&)>& done, int limit = 2000) {
    for (int i = 0; i < limit; ++i) {
      host_.Frame();
      if (done(host_.adv())) return true;
    }
    return false;
  }

  std::vector<uint32_t> Shot(const std::string& name) {
    std::vector<uint32_t> pixels = host_.Shot();
    std::string error;
    EXPECT_TRUE(WriteScreenshotPng(std::string(ADV_BINARY_DIR) + "/chr_scene_" + name + ".png", pixels, kScreenWidth,
                                   kScreenHeight, &error))
        << error;
    return pixels;
  }
  static uint32_t At(const std::vector<uint32_t>& p, int x, int y) { return p[y * kScreenWidth + x] & 0xFFFFFF; }

  TempDir dir_;
  AdvTestHost host_;
  CTestScreens screens_;
};

TEST_F(ChrSampleSceneTest, CharactersEnterAtTheirPositionsAndLeave) {
  CADV& adv = host_.adv();
  ASSERT_TRUE(adv.Seams().Begin("SCP\\characters.scp", StoryStart::kNewGame));

  // A has faded in at position code 1 (x 0): her face at its pixels.
  ASSERT_TRUE(RunUntil([](CADV& a) { return a.Story().Chr().Visible(0) != 0 && a.Story().Chr().FadeRunning() == 0; }));
  std::vector<uint32_t> shot = Shot("1_fade_in");
  EXPECT_EQ(At(shot, 0 + 256, 160), CharacterColour(0, 256, 160));
  EXPECT_EQ(At(shot, 0 + 256, 80), CharacterColour(0, 256, 80));

  // B has slid in from the right to position code 3 (x 288).
  ASSERT_TRUE(RunUntil([](CADV& a) { return a.Story().Chr().Visible(1) != 0 && a.Story().Chr().MoveRunning() == 0; }));
  shot = Shot("2_slide_in");
  EXPECT_EQ(At(shot, 288 + 256, 80), CharacterColour(1, 256, 80));
  EXPECT_EQ(At(shot, 256, 160), CharacterColour(0, 256, 160));

  // A's cross-fade to her second face, then her move to code 0 (x -86).
  ASSERT_TRUE(RunUntil([](CADV& a) { return a.Story().Chr().Position(0) == 0 && a.Story().Chr().MoveRunning() == 0; }));
  shot = Shot("3_move");
  EXPECT_EQ(adv.Story().Chr().Shown(0), 0);
  EXPECT_EQ(At(shot, -86 + 256, 100), CharacterColour(0, 256, 100));

  // C has risen from below into the middle (x 144), on top of A and B.
  ASSERT_TRUE(RunUntil([](CADV& a) { return a.Story().Chr().Visible(2) != 0 && a.Story().Chr().MoveRunning() == 0; }));
  shot = Shot("4_three");
  EXPECT_EQ(At(shot, 144 + 256, 80), CharacterColour(2, 256, 80));

  // B turns round to her second face: while she turns, A and C stay on
  // the screen; afterwards she shows the picture loaded for it.
  ASSERT_TRUE(RunUntil([](CADV& a) { return a.Story().Chr().TurnPending() != 0; }));
  host_.Frame();
  shot = Shot("5_turn");
  EXPECT_EQ(At(shot, 144 + 256, 80), CharacterColour(2, 256, 80));
  EXPECT_EQ(At(shot, -86 + 256, 100), CharacterColour(0, 256, 100));
  ASSERT_TRUE(RunUntil([](CADV& a) { return a.Story().Chr().TurnPending() == 0; }));
  EXPECT_EQ(adv.LayerPictures().ChrNameCache(2 + adv.Story().Chr().Shown(1)), "CHR\\chara_b2.png");

  // The scene ends with every slot emptied or hidden: A's slide out to
  // the left is the last effect.
  ASSERT_TRUE(RunUntil([](CADV& a) { return a.Story().Chr().MoveOf(0).to[0] == -512 && a.Story().Chr().MoveRunning() == 0; }));
  shot = Shot("6_end");
  EXPECT_EQ(adv.Story().Chr().Visible(1), 0);
  EXPECT_EQ(adv.Story().History().Live().chr_wave, 0);
  for (int x : {100, 300, 500, 700}) {
    for (int c = 0; c < 3; ++c) EXPECT_NE(At(shot, x, 160), CharacterColour(c, 256, 160)) << x;
  }
  EXPECT_FALSE([] {
    for (const std::string& line : gLog.Lines())
      if (line.find(SJIS("コマンド引数に問題があります")) != std::string::npos) return true;
    return false;
  }());
}

}  // namespace
