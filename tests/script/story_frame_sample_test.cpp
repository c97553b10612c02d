// The sample story on the story frame: in-process, typed pages with the
// panel on the screen (left under build/ as story-*.png for a person to
// look at), auto and skip switched on from the panel and clicks through
// the pages; and the built program run headless, which stands at the
// first page without input and clicks through to the next script with it.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "adv_test_host.h"
#include "app/adv_process.h"
#include "app/screenshot.h"
#include "resources/pack_file.h"
#include "sample_game.h"
#include "temp_dir.h"

namespace {

int32_t Channel(uint32_t pixel, int shift) { return static_cast<int32_t>((pixel >> shift) & 0xFF); }

// Pixels of the rectangle whose three channels are all above level.
int BrightPixels(const std::vector<uint32_t>& shot, int left, int top, int right, int bottom, int level = 200) {
  int n = 0;
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x) {
      const uint32_t c = shot[static_cast<size_t>(y) * 800 + x];
      if (Channel(c, 16) > level && Channel(c, 8) > level && Channel(c, 0) > level) ++n;
    }
  return n;
}

// Pixels of the rectangle that are not black.
int LitPixels(const std::vector<uint32_t>& shot, int left, int top, int right, int bottom) {
  int n = 0;
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x)
      if ((shot[static_cast<size_t>(y) * 800 + x] & 0xFFFFFF) != 0) ++n;
  return n;
}

class SampleStoryFrame : public ::testing::Test {
 protected:
  void SetUp() override {
    game_ = temp_ / "game";
    ASSERT_TRUE(BuildFreshSampleGame(game_));
    chdir_ = std::make_unique<ScopedChdir>(game_);
    ASSERT_TRUE(host_.archives().system.Open(game_ + "/system.pkd"));
    ASSERT_TRUE(host_.archives().bg.Open(game_ + "/bg.pkd"));
    ASSERT_TRUE(host_.Start());
    host_.input().SetPointer(400, 300);
  }
  void TearDown() override {
    host_.Stop();
    chdir_.reset();
  }

  static constexpr const char* kStartup = "SCP\\startup.scp";
  static constexpr const char* kNext = "SCP\\sound_scene.scp";

  // Runs frames until the story waits for the player at a pause sign or a
  // page end: the frames it took, or -1.
  int FramesUntilWaiting(int limit = 2000) {
    for (int n = 1; n <= limit; ++n) {
      host_.Frame();
      if (adv().Story().State().Script() == CStoryState::kScriptPaused ||
          adv().Story().State().Script() == CStoryState::kScriptPageDone)
        return n;
    }
    return -1;
  }
  void Click() {
    host_.input().SetButton(0, true);
    host_.Frame();
    host_.input().SetButton(0, false);
  }
  void Shot(const char* name) {
    std::string error;
    EXPECT_TRUE(WriteScreenshotPng(std::string(ADV_BINARY_DIR) + "/" + name, host_.Shot(), 800, 600, &error))
        << error;
  }
  CADV& adv() { return host_.adv(); }

  TempDir temp_;
  std::string game_;
  std::unique_ptr<ScopedChdir> chdir_;
  AdvTestHost host_{16};
};

TEST_F(SampleStoryFrame, TypesItsPagesWaitsForClicksAndRunsAutoAndSkipFromThePanel) {
  adv().Settings().Record().text_speed = 5;
  adv().Settings().Record().auto_speed = 0;
  ASSERT_TRUE(adv().Seams().Begin(kStartup, StoryStart::kNewGame));
  // The window fades in, then the first page types and waits.
  ASSERT_GT(FramesUntilWaiting(), 0);
  ASSERT_EQ(adv().Story().State().Script(), CStoryState::kScriptPageDone);
  EXPECT_EQ(adv().Story().History().Count(), 1);
  host_.Frames(20);
  ASSERT_EQ(adv().Story().State().Script(), CStoryState::kScriptPageDone);
  Shot("story-page.png");
  const std::vector<uint32_t> shot = host_.Shot();
  // Ink on both text lines and in the name plate; the panel's two buttons
  // and the menu icon are drawn.
  EXPECT_GT(BrightPixels(shot, 28, 456, 500, 484), 300);
  EXPECT_GT(BrightPixels(shot, 28, 488, 500, 516), 300);
  EXPECT_GT(BrightPixels(shot, 16, 404, 220, 436), 60);
  EXPECT_GT(LitPixels(shot, 624, 428, 752, 444), 1500);
  EXPECT_GT(LitPixels(shot, 752, 412, 784, 444), 300);

  // A click passes the page; the next one stops at its pause sign.
  Click();
  ASSERT_GT(FramesUntilWaiting(), 0);
  EXPECT_EQ(adv().Story().History().Count(), 2);
  EXPECT_EQ(adv().Story().State().Script(), CStoryState::kScriptPaused);
  Shot("story-pause.png");

  // Auto from its button: the pause and the page end pass by themselves,
  // a second each, and the next page comes.
  host_.input().SetPointer(700, 432);
  host_.Frame();
  Click();
  ASSERT_TRUE(adv().Story().State().AutoMode());
  host_.Frames(2);
  Shot("story-panel-auto.png");
  host_.input().SetPointer(400, 300);
  const int32_t before_auto = adv().Story().History().Count();
  int waited = 0;
  while (adv().Story().History().Count() == before_auto && waited < 400) {
    host_.Frame();
    ++waited;
  }
  EXPECT_EQ(adv().Story().History().Count(), before_auto + 1);
  EXPECT_GT(waited, 2 * 62);

  // Skip from its key (auto goes off): the new page is typed at once, but
  // it is unread, so the story stands there until a click.
  host_.input().SetKey(kDik3, true);
  host_.Frame();
  host_.input().SetKey(kDik3, false);
  EXPECT_TRUE(adv().Story().State().SkipMode());
  EXPECT_FALSE(adv().Story().State().AutoMode());
  host_.Frames(30);
  EXPECT_EQ(adv().Story().State().Script(), CStoryState::kScriptPageDone);
  EXPECT_TRUE(adv().Story().State().SkipMode());
  Click();
  EXPECT_FALSE(adv().Story().State().SkipMode());

  // Clicking on reaches the next script.
  for (int i = 0; i < 20 && adv().Story().Interpreter().Tokens().GetName() == kStartup; ++i) {
    Click();
    host_.Frames(40);
  }
  EXPECT_EQ(adv().Story().Interpreter().Tokens().GetName(), kNext);

  // The story again: now every page is read, and skip mode passes them all
  // up to the next script.
  ASSERT_TRUE(adv().Seams().Begin(kStartup, StoryStart::kNewGame));
  adv().Story().State().SetSkipMode(true);
  for (int i = 0; i < 400 && adv().Story().Interpreter().Tokens().GetName() == kStartup; ++i) host_.Frame();
  EXPECT_EQ(adv().Story().Interpreter().Tokens().GetName(), kNext);
  EXPECT_TRUE(adv().Story().State().SkipMode());

  // And once more at text speed 7, with the pointer turning the menu icon.
  adv().Story().State().SetSkipMode(false);
  adv().Settings().Record().text_speed = 7;
  ASSERT_TRUE(adv().Seams().Begin(kStartup, StoryStart::kNewGame));
  ASSERT_GT(FramesUntilWaiting(), 0);
  const float angle = adv().Kit().MenuIconAngle();
  host_.input().SetPointer(768, 428);
  host_.Frames(8);
  Shot("story-menu-icon.png");
  EXPECT_NEAR(adv().Kit().MenuIconAngle(), angle + 8 * 16 * 0.36f, 0.01f);
}

// Scripted input for a headless run: a click every 15 frames.
std::string Clicks(int from, int to) {
  std::string out;
  for (int frame = from; frame <= to; frame += 15) out += std::to_string(frame) + " click left\n";
  return out;
}

TEST(SampleStoryFrameHeadless, StandsAtTheFirstPageUntilClickedThroughToTheNextScript) {
  TempDir temp;
  const std::string game = temp / "game";
  ASSERT_TRUE(BuildFreshSampleGame(game));
  const std::string input = temp / "clicks.txt";
  {
    std::ofstream out(input);
    out << "0 move 400 300\n" << Clicks(30, 390);
  }
  const std::vector<std::string> common = {"--headless", "--start", "startup", "--frames", "400", "--step-ms", "16",
                                           "--log-stderr"};

  // Without input the story waits at its first page.
  const AdvRun waiting = RunSampleGame(game, common);
  ASSERT_EQ(waiting.status, 0) << waiting.output;
  EXPECT_EQ(waiting.output.find("Load Script [sound_scene.scp]"), std::string::npos) << waiting.output;

  // Clicked, it goes through every page of the first script and loads the
  // next.
  std::vector<std::string> clicked = common;
  clicked.push_back("--input");
  clicked.push_back(input);
  const AdvRun run = RunSampleGame(game, clicked);
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("Load Script [sound_scene.scp]"), std::string::npos) << run.output;
}

}  // namespace
