// The background layer's state without a screen: a game object without a
// device, whose draws go nowhere, stepped frame by frame.
#include <gtest/gtest.h>

#include <cmath>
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

// Checks the background layer's timed effects through state getters, cell alphas and the log, with
// no picture drawn anywhere. A script command run through RunCommand starts an effect, then frames
// are stepped either with StoryLayersFlip, as FramesUntilDone does, or with UpdateBGLayer directly
// when a test wants the value after one single update. Each step advances by the frame time last
// given to RunFrameOf, so the expected frame counts follow from the duration and that time.
// Script() reads 4 while a timed effect holds the story and 0 once it is released. An effect that
// changes the picture flips Channel() between 0 and 1, so several tests compare against the
// channel they started from.
class BgLayerState : public ::testing::Test {
 protected:
  void SetUp() override {
    adv_ = std::make_unique<CTestGame>(archives_, &clock_);
    adv_->LayerPictures().InitBG(adv_->Device());
    adv_->Story().Bg().ResetBGFade();
    // Makes 16 ms the frame time that the expected frame counts rest on, unless a test calls
    // RunFrameOf again with another value.
    RunFrameOf(16);
    adv_->ShowMode(kModeStory);
    ASSERT_TRUE(adv_->Story().Interpreter().Tokens().LoadText("SCP\\test.scp", "@bg_load x"));
    // The script name and this line number come back in the expected error line of the
    // bad-argument test.
    adv_->Story().Interpreter().Tokens().line = 7;
    // Tests count the log lines they cause, so whatever the set-up logged has to go first.
    gLog.Clear();
  }
  void TearDown() override {
    adv_.reset();
  }

  // Runs the layer as the story frame does until the effect-busy flag
  // clears; the number of frames, or -1 after `limit`.
  int FramesUntilDone(int limit = 1000) {
    // Counts from 1 and includes the frame in which the flag clears. An effect that never ends
    // gives -1, which fails the comparison instead of hanging the test.
    for (int frame = 1; frame <= limit; ++frame) {
      StoryLayersFlip(*adv_);
      if (!adv_->Story().State().EffectBusy()) return frame;
    }
    return -1;
  }

  // A frame of ms milliseconds before the set-up: it does no game work
  // but is the frame time the layers step by.
  void RunFrameOf(uint32_t ms) { adv_->Frame(ms, clock_.NowMs()); }

  bool LogHas(const std::string& text) const {
    for (const std::string& line : gLog.Lines())
      if (line.find(text) != std::string::npos) return true;
    return false;
  }

  // The game gets this clock by address. It is declared before adv_, so it is also destroyed after
  // it.
  CFixedStepClock clock_{16, 5000};
  GameArchives archives_;  // outlives the game object
  std::unique_ptr<CADV> adv_;
};

// A fade or slide first tests whether it is over and then takes its step, so the first frame still
// shows the start and the count is one more than the steps needed. At effect speed 1 a frame
// counts 32 ms: 1000 - 32 x 32 < 1 ends the fade in frame 33, and 32 x 19 = 608 >= 600 ends the
// slide in frame 20.
TEST_F(BgLayerState, EffectSpeedSkipKeyAndEndingPaceCrossFadesAndSlides) {
  struct Case {
    const char* what;
    int32_t effect_speed;
    uint8_t skip_key;
    uint8_t ending;
    int cross_fade_frames;  // @bg_change 1000 at 16 ms a frame
    int slide_frames;       // @bg_scroll up,600: 1 pixel per ms
  } cases[] = {
      // 1000 - 16 x 63 < 1 ends in frame 64; 16 x 38 >= 600 in frame 39.
      {"plain", 0, 0, 0, 64, 39},
      {"effect speed 1: twice the step", 1, 0, 0, 33, 20},
      {"effect speed 2: done at the next update", 2, 0, 0, 2, 2},
      {"skip key: done at the next update", 0, 1, 0, 2, 2},
      {"ending: speed 1 does not apply", 1, 0, 1, 64, 39},
      {"ending: speed 2 does not apply", 2, 0, 1, 64, 39},
      {"ending: the skip key does not apply", 0, 1, 1, 64, 39},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // One game object runs through all the cases, so speed, skip key and ending are set anew each
    // time and nothing carries over.
    adv_->Settings().Record().effect_speed = c.effect_speed;
    adv_->Story().State().SetSkipKey(c.skip_key);
    if (c.ending) {
      RunCommand(*adv_, "@ending_start");
    } else {
      adv_->Story().State().ClearEnding();
    }

    // The fade flips the channel and the slide flips it back, so each case ends on the channel it
    // began with.
    const int channel = adv_->Story().Bg().Channel();
    RunCommand(*adv_, "@bg_change", "1000");
    EXPECT_EQ(adv_->Story().State().Script(), 4);
    EXPECT_EQ(FramesUntilDone(), c.cross_fade_frames);
    EXPECT_EQ(adv_->Story().Bg().Channel(), 1 - channel);
    EXPECT_EQ(adv_->Story().Bg().FadeRunning(), 0);
    EXPECT_EQ(adv_->Story().State().Script(), 0);

    RunCommand(*adv_, "@bg_scroll", "up,600");
    EXPECT_EQ(FramesUntilDone(), c.slide_frames);
    EXPECT_EQ(adv_->Story().Bg().Channel(), channel);
    EXPECT_FALSE(adv_->Story().State().SlidePending());
  }
}

// Channel 1 lies over channel 0, so only its alpha moves while channel 0 stays opaque up to its
// last cell (49, 37).
TEST_F(BgLayerState, CrossFadeAlphaOfChannelOneFollowsTheRemainingTime) {
  // 0 -> 1 raises channel 1 from 0 to 255; at the end it stays at 255.
  RunCommand(*adv_, "@bg_change", "1000");
  // Only sets the step to 250 ms. The updates then see 1000, 750, 500 and 250 ms left, giving 255
  // x 0.25 = 63.75, cut to 63, and so on. The fifth sees 0 and ends the fade.
  RunFrameOf(250);
  const int expected[] = {0, 63, 127, 191};
  for (int want : expected) {
    adv_->Story().Bg().UpdateBGLayer();
    EXPECT_EQ(adv_->LayerPictures().BgCell(1, 0, 0).GetAlpha(0), want);
    EXPECT_EQ(adv_->LayerPictures().BgCell(0, 49, 37).GetAlpha(3), 255);
  }
  adv_->Story().Bg().UpdateBGLayer();
  EXPECT_EQ(adv_->Story().Bg().Channel(), 1);
  EXPECT_EQ(adv_->LayerPictures().BgCell(1, 25, 20).GetAlpha(2), 255);
  // 1 -> 0 lowers it again and leaves it at 0.
  RunCommand(*adv_, "@bg_change", "1000");
  adv_->Story().Bg().UpdateBGLayer();
  EXPECT_GE(adv_->LayerPictures().BgCell(1, 0, 0).GetAlpha(0), 254);  // 1000 x (255 / 1000) in floats
  for (int i = 0; i < 4; ++i) adv_->Story().Bg().UpdateBGLayer();
  EXPECT_EQ(adv_->Story().Bg().Channel(), 0);
  EXPECT_EQ(adv_->LayerPictures().BgCell(1, 0, 0).GetAlpha(0), 0);
}

// The system menu, a confirm dialog and a hidden message window hold the
// cross-fade and the slide; the wipe, the wave and the quake go on.
TEST_F(BgLayerState, PausesHoldCrossFadeAndSlideOnly) {
  struct Pause {
    const char* what;
    // A plain function pointer is enough because the lambdas below capture nothing.
    void (*set)(CADV& adv, bool on);
  } pauses[] = {
      {"system menu", [](CADV& adv, bool on) {
         if (on) {
           adv.SystemMenu().OpenSystemMenu();
         } else {
           adv.SystemMenu().Close();
         }
       }},
      {"confirm dialog", [](CADV& adv, bool on) { on ? adv.ConfirmDialog().Open(adv.FrameInput()) : adv.ConfirmDialog().Close(adv.FrameInput()); }},
      {"window hidden by the player", [](CADV& adv, bool on) {
         if (on) {
           adv.MessageWindow().HideByPlayer();
         } else {
           adv.MessageWindow().ShowByPlayer();
         }
       }},
  };
  for (const Pause& pause : pauses) {
    SCOPED_TRACE(pause.what);
    pause.set(*adv_, true);

    RunCommand(*adv_, "@bg_change", "1000");
    for (int i = 0; i < 10; ++i) StoryLayersFlip(*adv_);
    // The full time is still left after ten held frames, so the fade needs its whole 64 frames
    // after the release.
    EXPECT_EQ(adv_->Story().Bg().FadeRemaining(), 1000);
    pause.set(*adv_, false);
    EXPECT_EQ(FramesUntilDone(), 64);
    pause.set(*adv_, true);

    RunCommand(*adv_, "@bg_scroll", "left,100");
    for (int i = 0; i < 10; ++i) StoryLayersFlip(*adv_);
    EXPECT_EQ(adv_->Story().Bg().SlideMoved(), 0.0f);
    pause.set(*adv_, false);
    EXPECT_EQ(FramesUntilDone(), 8);  // 8 px a ms: 16 x 8 x 7 >= 800
    // Paused again, so the wipe, the wave and the quake below run their full course under the
    // pause.
    pause.set(*adv_, true);

    RunCommand(*adv_, "@bg_wipe3", "100");
    EXPECT_EQ(FramesUntilDone(), 7);  // 100 - 7 x 16 < 0

    RunCommand(*adv_, "@bg_raster", "10,20,100,0");
    EXPECT_EQ(FramesUntilDone(), 7);
    EXPECT_EQ(adv_->Story().History().Live().bg_wave, 0);

    RunCommand(*adv_, "@effect_quake", "ver,100");
    // The quake tests its elapsed time before adding the frame, while the wipe and wave timers are
    // lowered first. The same 100 ms therefore takes it one frame more.
    EXPECT_EQ(FramesUntilDone(), 8);  // elapsed 7 x 16 = 112 >= 100 in the 8th
    pause.set(*adv_, false);
  }
}

// Effects without time finish at once: the picture changes (or the wave
// stops) and the story does not wait.
TEST_F(BgLayerState, ZeroAndNegativeDurationsFinishAtOnce) {
  struct Case {
    const char* command;
    const char* argument;
    bool changes_channel;
  } cases[] = {
      {"@bg_change", "0", true},       {"@bg_change", "1", true},     {"@bg_change", "-40", true},
      {"@bg_change", "x", true},       {"@bg_scroll", "up,0", true},  {"@bg_scroll", "right,-5", true},
      {"@bg_wipe3", "0", true},        {"@bg_wipe3", "-1", true},     {"@bg_raster", "10,20,0,0", false},
      {"@all_raster", "10,20,-3,0", false},
  };
  // The channel-changing cases alternate between 0 to 1 and 1 to 0, so instant changes are covered
  // in both directions.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.command) + " " + c.argument);
    const int channel = adv_->Story().Bg().Channel();
    // Both waves are marked as running so that a raster command without time has something to
    // stop.
    adv_->Story().History().Live().bg_wave = 1;  // a wave that was running
    adv_->Story().History().Live().chr_wave = 1;
    EXPECT_EQ(RunCommand(*adv_, c.command, c.argument), ScriptNext::kReturn);
    EXPECT_EQ(adv_->Story().State().Script(), 0);
    EXPECT_FALSE(adv_->Story().State().EffectBusy());
    EXPECT_EQ(adv_->Story().Bg().FadeRunning() | adv_->Story().Bg().SlideRunning() | adv_->Story().Bg().WipeRunning(), 0);
    EXPECT_EQ(adv_->Story().Bg().Channel(), c.changes_channel ? 1 - channel : channel);
    EXPECT_EQ(adv_->LayerPictures().BgCell(0, 3, 3).GetAlpha(0), 255);
    if (c.changes_channel) {
      // An instant change leaves channel 1 opaque even when going back to channel 0, whereas a
      // timed fade in that direction ends with it at alpha 0.
      EXPECT_EQ(adv_->LayerPictures().BgCell(1, 3, 3).GetAlpha(0), 255);
      adv_->Story().History().Live().bg_wave = 0;
      adv_->Story().History().Live().chr_wave = 0;
    } else {
      EXPECT_EQ(adv_->Story().History().Live().bg_wave, 0);
      EXPECT_EQ(adv_->Story().History().Live().chr_wave, 0);
    }
    // Dividing a distance or an alpha range by a duration of 0 would give an infinite rate, which
    // must not stay behind in the state.
    EXPECT_FALSE(std::isinf(adv_->Story().Bg().FadeRate()) || std::isinf(adv_->Story().Bg().SlideSpeed()) ||
                 std::isinf(adv_->Story().Effects().EffectRate()));
  }
  // Two milliseconds already cross-fade.
  RunCommand(*adv_, "@bg_change", "2");
  EXPECT_EQ(adv_->Story().State().Script(), 4);
  EXPECT_EQ(adv_->Story().Bg().FadeRemaining(), 2);
  // The first frame sees 2 ms left and the second 2 - 16 < 1.
  EXPECT_EQ(FramesUntilDone(), 2);
}

// The cases are a missing duration, an unknown direction, a direction in capitals, too few fields,
// and semicolons where commas are needed.
TEST_F(BgLayerState, BadArgumentsLogTheErrorLineAndChangeNothing) {
  struct Case {
    const char* command;
    const char* argument;
  } cases[] = {
      {"@bg_scroll", "up"},       {"@bg_scroll", "sideways,100"}, {"@bg_scroll", "UP,100"},
      {"@bg_raster", "10,20,30"}, {"@all_raster", "1,2"},         {"@bg_raster", "10;20;30;40"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.command) + " " + c.argument);
    gLog.Clear();
    const std::string command = c.command;
    EXPECT_EQ(RunCommand(*adv_, command, c.argument), ScriptNext::kReturn);
    // Asserted before the line is read, since index 0 of an empty log would be out of range.
    ASSERT_EQ(gLog.Lines().size(), 1u);
    EXPECT_EQ(gLog.Lines()[0], SJIS("[SCP\\test.scp : 7] (SCP\\test.scp.SCP)7行目 : error : '") + command + " " +
                                   c.argument + SJIS("' :　コマンド引数に問題があります。\n"));
    EXPECT_EQ(adv_->Story().State().Script(), 0);
    EXPECT_FALSE(adv_->Story().State().EffectBusy());
    EXPECT_EQ(adv_->Story().Bg().SlideRunning(), 0);
    EXPECT_EQ(adv_->Story().History().Live().bg_wave, 0);
    EXPECT_EQ(adv_->Story().Bg().Channel(), 0);
  }
}

TEST_F(BgLayerState, SyncWaitsForARunningSlideOnly) {
  RunCommand(*adv_, "@bg_sync");
  EXPECT_EQ(adv_->Story().State().Script(), 0);
  // Pending is true here with no slide running, so this flag alone does not tell that a picture is
  // moving.
  EXPECT_TRUE(adv_->Story().State().SlidePending());
  EXPECT_EQ(adv_->Story().Bg().SlideSync(), 0);

  RunCommand(*adv_, "@bg_scroll", "down,160");
  // The scroll has already made the story wait. Clearing that shows that the 4 below comes from
  // the sync command.
  adv_->Story().State().SetScript(0);
  RunCommand(*adv_, "@bg_sync");
  EXPECT_EQ(adv_->Story().State().Script(), 4);
  EXPECT_EQ(adv_->Story().Bg().SlideSync(), 1);
  EXPECT_EQ(FramesUntilDone(), 11);  // 3.75 px a ms: 16 x 3.75 x 10 = 600
  EXPECT_FALSE(adv_->Story().State().SlidePending());

  RunCommand(*adv_, "@bg_sync");
  EXPECT_EQ(adv_->Story().State().Script(), 0);
}

TEST_F(BgLayerState, SlideUpMovesZeroPointSixPixelsAMillisecond) {
  RunCommand(*adv_, "@bg_scroll", "up,1000");
  EXPECT_FLOAT_EQ(adv_->Story().Bg().SlideSpeed(), 0.6f);
  RunFrameOf(100);
  // The screen height of 600 pixels in 1000 ms gives 0.6, so a 100 ms update adds 60. Five updates
  // reach 300, well before the slide ends.
  for (int i = 1; i <= 5; ++i) {
    adv_->Story().Bg().UpdateBGLayer();
    EXPECT_NEAR(adv_->Story().Bg().SlideMoved(), 60.0 * i, 0.01);
  }
}

// Grid values run in steps of 10 per column: rows 0 to 11 and from 26 on fall from 745 at column 0
// to 255 at column 49, and rows 12 to 25 rise from 255 to 745. Column 10 of row 26 thus holds 745
// - 100 = 645. Cells with low values vanish first.
TEST_F(BgLayerState, WipeFillsBandsAndSlowFramesChangeNoCellBeforeTheEnd) {
  RunCommand(*adv_, "@bg_wipe3", "1000");
  EXPECT_FLOAT_EQ(adv_->Story().Effects().Grid()[0][0], 745);
  EXPECT_FLOAT_EQ(adv_->Story().Effects().Grid()[49][11], 255);
  EXPECT_FLOAT_EQ(adv_->Story().Effects().Grid()[0][12], 255);
  EXPECT_FLOAT_EQ(adv_->Story().Effects().Grid()[49][25], 745);
  EXPECT_FLOAT_EQ(adv_->Story().Effects().Grid()[10][26], 645);
  EXPECT_FLOAT_EQ(adv_->Story().Effects().EffectRate(), 0.755f);
  // 1 ms x 0.755 truncates to 0: nothing moves until the timer runs out.
  RunFrameOf(1);
  int frames = 0;
  while (adv_->Story().Bg().WipeRunning() != 0 && frames < 2000) {
    adv_->Story().Bg().UpdateBGLayer();
    ++frames;
    if (adv_->Story().Bg().WipeRunning() != 0) {
      // This cell starts at 255, the lowest value in the grid, so it would be among the first to
      // change.
      ASSERT_EQ(adv_->LayerPictures().BgCell(0, 49, 0).GetAlpha(0), 255) << frames;
    }
  }
  // The timer has to fall below 0, and 1000 - 1001 x 1 is the first value that does.
  EXPECT_EQ(frames, 1001);
  EXPECT_EQ(adv_->Story().Bg().Channel(), 1);
  EXPECT_EQ(adv_->LayerPictures().BgCell(0, 49, 0).GetAlpha(0), 255);
  EXPECT_EQ(adv_->LayerPictures().BgCell(1, 49, 0).GetAlpha(0), 255);
}

TEST_F(BgLayerState, QuakeWithoutDurationEndsAtOnce) {
  for (int32_t duration : {0, -100}) {
    RunCommand(*adv_, "@effect_quake", "ver," + std::to_string(duration));
    // One frame is enough: elapsed is still 0 in it, which already reaches a duration of 0 or
    // -100.
    StoryLayersFlip(*adv_);
    EXPECT_FALSE(adv_->Story().Effects().QuakeRunning());
    EXPECT_FALSE(adv_->Story().State().EffectBusy());
    EXPECT_EQ(adv_->Story().State().Script(), 0);
    EXPECT_EQ(adv_->Story().Effects().QuakeDy(), 0);
  }
}

TEST_F(BgLayerState, AllRasterWavesTheCharactersTooAndTheTickClearsBoth) {
  RunCommand(*adv_, "@all_raster", "5,-4,40,1");
  EXPECT_EQ(adv_->Story().History().Live().bg_wave, 1);
  EXPECT_EQ(adv_->Story().History().Live().chr_wave, 1);
  EXPECT_FLOAT_EQ(adv_->Story().Effects().WaveRowStep(), 5);
  // The amplitude keeps its sign.
  EXPECT_FLOAT_EQ(adv_->Story().Effects().WaveTargetAmplitude(), -4);
  EXPECT_EQ(FramesUntilDone(), 3);  // 40 - 3 x 16 < 0
  EXPECT_EQ(adv_->Story().History().Live().bg_wave, 0);
  EXPECT_EQ(adv_->Story().History().Live().chr_wave, 0);

  RunCommand(*adv_, "@bg_raster", "5,4,400,1");
  // The background command alone must not start the character wave again.
  EXPECT_EQ(adv_->Story().History().Live().chr_wave, 0);
}

}  // namespace
