// The character commands through the interpreter on the fixed-step clock
// (16 ms a frame): their argument forms and error lines, the durations of
// moves and slides, how long each effect holds the story at every effect
// speed, with the skip key and during the ending, and the state each
// effect leaves.
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "chr_fixture.h"
#include "platform/sjis_literal.h"

namespace {

using chr_test::ChrHost;

constexpr const char* kArgError = SJIS("コマンド引数に問題があります。");

class ChrCommandsTest : public ChrHost {
 protected:
  void SetUp() override {
    ChrHost::SetUp();
    // One frame first, so that the frame stamp is that of a frame.
    host_.Frame();
  }

  // Runs the script up to its first return to the frame, as the story
  // frame's procedure would; the frame's drawing does not run.
  void RunOnce(const std::string& text) {
    Script(text);
    RunStoryScript(adv());
  }

  const CSprite& FirstCell(int slot, int buffer) { return adv().LayerPictures().ChrCell(2 * slot + buffer, 0, 0); }
};

// Bad arguments log the script's error line and leave the layer as it was;
// the handler then goes on, or returns to the frame, as each command does.
TEST_F(ChrCommandsTest, BadArgumentsLogTheErrorLineAndChangeNothing) {
  struct Case {
    const char* statement;
    int error_lines;       // lines with the argument error text
    const char* also;      // a further line expected, or ""
    bool returns;          // the interpreter went back to the frame
    bool effect_wait;      // ScriptState 4 with the effect-busy flag
  } cases[] = {
      {"@chr_load A", 1, "", true, false},
      {"@chr_load D,x.png", 1, "", true, false},
      {"@chr_load a,x.png", 1, "", true, false},
      {"@chr_load A,nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn", 1, "", true, false},
      {"@chr_change D,500", 1, "", true, true},  // the next update ends the empty cross-fade
      {"@chr_change A", 1, "", true, true},
      {"@chr_fade_in CB,500", 1, "", true, true},
      {"@chr_fade_out ,500", 1, "", true, true},
      {"@chr_turn AA,500", 1, "", true, true},
      {"@chr_move A,2", 1, "", true, false},
      {"@chr_move D,2,4", 1, "", true, false},
      {"@chr_move A,5,4", 1, "", true, false},   // no position code 5
      {"@chr_move A,-1,4", 1, "", true, false},
      {"@chr_slide_in A,left,2", 1, "", true, false},
      {"@chr_slide_in A,left,7,8", 1, "", true, false},
      {"@chr_slide_in A,up,2,8", 1, "", true, false},  // not one of the four words
      {"@chr_slide_out B,bottom", 1, "", true, false},
      {"@chr_slide_out B,down,10", 1, "", true, false},
      {"@chr_raster 20,4", 1, "", false, false},
      {"@chr_setpos A", 1, "", false, false},
      {"@chr_setpos A,9", 1, "", false, false},
      {"@chr_show a", 1, "", false, false},
      {"@chr_hide ABC", 1, "", false, false},
      {"@chr_swap_screen D", 1, SJIS("引数に指定できる数値は、(0-2)の間です。"), false, false},
      {"@chr_shadow A", 1, "", true, false},
      {"@chr_shadow D,on", 1, "", false, false},
      {"@chr_move A, 2,10", 1, "'@chr_move A,'", true, false},  // a blank ends the argument
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.statement);
    adv().Story().Chr().ResetChrForNewStory();
    adv().Story().State().SetScript(0);
    gLog.Clear();
    // A marker statement after the command shows whether the interpreter
    // went on: it is unknown, so it is logged when reached.
    RunOnce(std::string(c.statement) + "\n@marker\n");
    EXPECT_EQ(CountLogged(kArgError), c.error_lines);
    EXPECT_TRUE(Logged(SJIS("(SCP\\test.scp.SCP)1行目 : error : '")));
    if (c.also[0] != 0) {
      EXPECT_TRUE(Logged(c.also));
    }
    EXPECT_EQ(Logged("(@marker)"), !c.returns);
    EXPECT_EQ(adv().Story().State().Script() == 4 && adv().Story().State().EffectBusy(), c.effect_wait);
    for (int s = 0; s < CChrLayer::kChrSlots; ++s) {
      EXPECT_EQ(adv().Story().Chr().Visible(s), 0);
      EXPECT_EQ(adv().Story().Chr().Shown(s), 0);
      EXPECT_EQ(adv().Story().Chr().Position(s), 0);
      EXPECT_EQ(adv().Story().Chr().Silhouette(s), 1);
    }
    EXPECT_EQ(adv().Story().Chr().MoveRunning(), 0);
    EXPECT_EQ(adv().Story().History().Live().chr_wave, 0);
    EXPECT_EQ(adv().LayerPictures().ChrNameCache(1), "");
    if (c.effect_wait) {
      // Nothing to do: the first update releases the story.
      EXPECT_EQ(FramesUntilIdle(), 1);
    }
  }
}

// @chr_load fills the hidden buffer, logs the load and records the name.
TEST_F(ChrCommandsTest, LoadGoesIntoTheHiddenBufferAndIntoTheRecord) {
  struct Case {
    const char* statement;
    int slot, buffer;
    const char* name;
    bool loaded;
  } cases[] = {
      {"@chr_load A,x.png", 0, 1, "x.png", true},
      {"@chr_load C,y.png", 2, 1, "y.png", true},
      {"@chr_load B,nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn", 1, 1,
       "nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn", true},  // 63 bytes fit
      {"@chr_load A,missing.png", 0, 1, "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.statement);
    gLog.Clear();
    std::memset(adv().Story().History().Live().chr_names, 0, sizeof adv().Story().History().Live().chr_names);
    RunOnce(std::string(c.statement) + "\n@marker\n");
    EXPECT_FALSE(Logged("(@marker)"));  // back to the frame, no wait
    EXPECT_EQ(adv().Story().State().Script(), 0);
    EXPECT_EQ(adv().Story().Chr().Shown(c.slot), 0);
    EXPECT_STREQ(adv().Story().History().Live().chr_names[2 * c.slot + c.buffer], c.name);
    const std::string file = std::strchr(c.statement, ',') + 1;
    char want[256];
    if (c.loaded) {
      std::snprintf(want, sizeof want, "@chr_load. no(%d) channel(%d) : %s (DISK 0ms/VRAM 0ms)", c.slot, c.buffer,
                    file.c_str());
      EXPECT_EQ(adv().LayerPictures().ChrNameCache(2 * c.slot + c.buffer), "CHR\\" + file);
    } else {
      std::snprintf(want, sizeof want, "@chr_load failed. no(%d) channel(%d) : %s", c.slot, c.buffer, file.c_str());
      EXPECT_TRUE(Logged("PNG Load failed. -> CHR\\" + file));
    }
    EXPECT_TRUE(Logged(std::string("[SCP\\test.scp : 1] ") + want));
  }
}

// Moves run at speed pixels per 10 ms (the quotient dropping its
// fraction); slides from and to the screen's edges.
TEST_F(ChrCommandsTest, MoveAndSlideDurationsAndPoints) {
  struct Case {
    int from_code;
    const char* statement;
    uint32_t duration;
    int32_t from_x, from_y, to_x, to_y;
    int position;
  } cases[] = {
      {1, "@chr_move A,2,4", 360, 0, 0, 144, 0, 2},
      {1, "@chr_move A,2,200", 0, 0, 0, 144, 0, 2},
      {3, "@chr_move A,3,4", 0, 288, 0, 288, 0, 3},
      {1, "@chr_move A,2,0", 0, 0, 0, 144, 0, 2},   // speed 0
      {1, "@chr_move A,2,-3", 0, 0, 0, 144, 0, 2},  // negative speed
      {4, "@chr_move A,0,7", 10 * (462 / 7), 376, 0, -86, 0, 0},
      {0, "@chr_slide_in A,left,2,8", 820, -512, 0, 144, 0, 2},
      {0, "@chr_slide_in A,right,3,8", 10 * (512 / 8), 800, 0, 288, 0, 3},
      {0, "@chr_slide_in A,top,2,10", 600, 144, 600, 144, 0, 2},
      {0, "@chr_slide_in A,bottom,2,10", 600, 144, -600, 144, 0, 2},
      {2, "@chr_slide_out A,bottom,10", 600, 144, 0, 144, 608, 2},
      {4, "@chr_slide_out A,bottom,10", 600, 376, 0, 376, 608, 4},
      {2, "@chr_slide_out A,top,10", 600, 144, 0, 144, -600, 2},
      {2, "@chr_slide_out A,left,10", 650, 144, 0, -512, 0, 2},
      {2, "@chr_slide_out A,right,10", 650, 144, 0, 800, 0, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.statement);
    adv().Story().Chr().ResetChrForNewStory();
    StoryDriver(adv()).Command("@chr_setpos A," + std::to_string(c.from_code));
    adv().Story().State().SetScript(0);
    RunOnce(c.statement);
    EXPECT_EQ(adv().Story().Chr().MoveOf(0).duration, c.duration);
    EXPECT_EQ(adv().Story().Chr().MoveOf(0).from[0], c.from_x);
    EXPECT_EQ(adv().Story().Chr().MoveOf(0).from[1], c.from_y);
    EXPECT_EQ(adv().Story().Chr().MoveOf(0).to[0], c.to_x);
    EXPECT_EQ(adv().Story().Chr().MoveOf(0).to[1], c.to_y);
    EXPECT_EQ(adv().Story().Chr().Position(0), c.position);
    EXPECT_EQ(adv().Story().Chr().MoveRunning(), 1);
    EXPECT_EQ(adv().Story().Chr().Visible(0), 1);
    EXPECT_EQ(adv().Story().State().Script(), 4);
    EXPECT_TRUE(adv().Story().State().EffectBusy());
    // Slides in show the hidden buffer; moves and slides out keep it.
    const bool slide_in = std::strstr(c.statement, "slide_in") != nullptr;
    EXPECT_EQ(adv().Story().Chr().Shown(0), slide_in ? 1 : 0);
    EXPECT_EQ(FirstCell(0, adv().Story().Chr().Shown(0)).GetAlpha(0), 255);
    EXPECT_EQ(adv().Story().Chr().MoveOf(0).empty_at_end, std::strstr(c.statement, "slide_out") != nullptr ? 1 : 0);
    adv().Story().Chr().ClearChrEffects();
  }
}

// How many frames of 16 ms each effect holds the story, at each effect
// speed, with the skip key, and during the ending (plain timing).
TEST_F(ChrCommandsTest, EffectDurationsBySpeedSkipKeyAndEnding) {
  struct Case {
    const char* statement;
    int speed;
    bool skip;
    bool ending;
    int frames;
  } cases[] = {
      // Cross-fade of 1000 ms: 1000 then 500 more, counted down by 16
      // (or 32) per frame: 63 + 31 frames at the plain rate.
      {"@chr_change A,1000", 0, false, false, 94},
      {"@chr_change A,1000", 1, false, false, 47},
      {"@chr_change A,1000", 2, false, false, 1},
      {"@chr_change A,1000", 0, true, false, 1},
      {"@chr_change A,1000", 2, true, true, 94},
      {"@chr_change A,1000", 1, false, true, 94},
      // Fades of 500 ms: over once the remaining time is below 0.
      {"@chr_fade_in AB,500", 0, false, false, 32},
      {"@chr_fade_in AB,500", 1, false, false, 16},
      {"@chr_fade_in AB,500", 2, false, false, 1},
      {"@chr_fade_out C,500", 0, true, false, 1},
      {"@chr_fade_out C,500", 2, true, true, 32},
      // A move of 360 ms starts at the previous frame's stamp: 16 ms have
      // passed at the first update, 368 at the 23rd.
      {"@chr_move A,2,4", 0, false, false, 23},
      {"@chr_move A,2,4", 1, false, false, 12},
      {"@chr_move A,2,4", 2, false, false, 1},
      {"@chr_move A,2,4", 1, true, true, 23},
      // A slide of 820 ms starts at this frame's time: 832 ms at the 53rd.
      {"@chr_slide_in A,left,2,8", 0, false, false, 53},
      {"@chr_slide_in A,left,2,8", 0, true, false, 1},
      // A slide out of 600 ms.
      {"@chr_slide_out B,bottom,10", 0, false, false, 39},
      {"@chr_slide_out B,bottom,10", 2, false, true, 39},
      // A turn of 300 ms.
      {"@chr_turn A,300", 0, false, false, 19},
      {"@chr_turn A,300", 1, false, false, 10},
      {"@chr_turn A,300", 0, true, false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.statement) + " speed " + std::to_string(c.speed) + (c.skip ? " skip" : "") +
                 (c.ending ? " ending" : ""));
    adv().Story().Chr().ResetChrForNewStory();
    StoryDriver(adv()).Command("@chr_setpos A,1");
    adv().Settings().Record().effect_speed = c.speed;
    adv().Story().State().SetSkipKey(c.skip);
    if (c.ending) {
      RunCommand(adv(), "@ending_start");
    } else {
      adv().Story().State().ClearEnding();
    }
    adv().Story().State().SetScript(0);
    Script(std::string(c.statement) + "\n@marker\n");
    EXPECT_EQ(FramesUntilIdle(), c.frames);
    EXPECT_FALSE(Logged("(@marker)"));
    // The script goes on at the next frame.
    host_.Frame();
    EXPECT_TRUE(Logged("(@marker)"));
    gLog.Clear();
  }
  adv().Story().State().SetSkipKey(false);
  adv().Story().State().ClearEnding();
  adv().Settings().Record().effect_speed = 0;
}

// What each effect leaves once it is over, for ordinary times and for
// times of 0 and 1 ms, which end at the first update without dividing by
// zero. The slots start visible showing buffer 0 at position code 1.
TEST_F(ChrCommandsTest, EffectsEndInTheirEndState) {
  struct Case {
    const char* statement;
    int frames;      // updates until the story goes on
    uint8_t visible; // slot A afterwards
    int shown;       // slot A's shown buffer afterwards
    int alpha;       // the first cell of A's shown buffer, after one more frame
    int x;           // where A's picture is drawn (its left edge), or -1000 for nothing
  } cases[] = {
      {"@chr_fade_in A,0", 1, 1, 1, 255, 0},
      {"@chr_fade_in A,1", 1, 1, 1, 255, 0},
      {"@chr_fade_in A,-20", 1, 1, 1, 255, 0},
      {"@chr_fade_in A,100", 7, 1, 1, 255, 0},
      {"@chr_fade_out A,0", 1, 0, 0, 255, -1000},
      {"@chr_fade_out A,1", 1, 0, 0, 255, -1000},
      {"@chr_fade_out A,100", 7, 0, 0, -1, -1000},  // hidden: its cells keep their last alpha
      {"@chr_change A,0", 1, 1, 1, 255, 0},
      {"@chr_change A,1", 1, 1, 1, 255, 0},
      {"@chr_change A,-5", 1, 1, 1, 255, 0},
      {"@chr_change A,100", 10, 1, 1, 255, 0},
      {"@chr_move A,2,0", 1, 1, 0, 255, 144},
      {"@chr_move A,1,4", 1, 1, 0, 255, 0},  // to its own position
      {"@chr_slide_out A,left,0", 1, 1, 1, 255, -1000},  // emptied and shown
      {"@chr_slide_in A,right,3,0", 1, 1, 1, 255, 288},
      {"@chr_turn A,0", 1, 1, 1, 255, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.statement);
    adv().Story().Chr().ResetChrForNewStory();
    ASSERT_TRUE(adv().Links().LoadChrPicture(0, 0, "CHR\\y.png"));
    ASSERT_TRUE(adv().Links().LoadChrPicture(0, 1, "CHR\\z.png"));
    StoryDriver(adv()).Command("@chr_setpos A,1");
    StoryDriver(adv()).Command("@chr_show A");
    adv().Story().State().SetScript(0);
    gLog.Clear();
    Script(c.statement);
    EXPECT_EQ(FramesUntilIdle(), c.frames);
    EXPECT_EQ(adv().Story().Chr().Visible(0), c.visible);
    EXPECT_EQ(adv().Story().Chr().Shown(0), c.shown);
    host_.Frame();
    if (c.alpha >= 0) {
      EXPECT_EQ(FirstCell(0, adv().Story().Chr().Shown(0)).GetAlpha(0), c.alpha);
    }
    const std::vector<uint32_t> shot = Shot();
    const uint32_t colour = c.shown == 0 ? 0xC02020u : 0x20C020u;
    if (c.x == -1000) {
      EXPECT_EQ(At(shot, 300, 300), chr_test::kBackdrop);
    } else {
      EXPECT_EQ(At(shot, c.x + 1, 300), colour);
      if (c.x > 0) {
        EXPECT_EQ(At(shot, c.x - 1, 300), chr_test::kBackdrop);
      }
    }
    if (std::strstr(c.statement, "-5") != nullptr) {
      EXPECT_TRUE(Logged(SJIS("数値が異常です")));
    }
  }
}

// A slot buffer emptied at the end of a slide-out holds no picture any
// more: loading the picture it had loads it again (no cache hit on an empty
// buffer), and the scene record no longer names it.
TEST_F(ChrCommandsTest, APictureReloadedAfterASlideOutShows) {
  Script("@chr_load A,y.png\n@chr_setpos A,1\n@chr_fade_in A,0\n@chr_load A,z.png\n"
         "@chr_slide_out A,left,100\n@marker1\n"
         "@chr_load A,x.png\n@chr_slide_in A,left,1,100\n@chr_load A,z.png\n@chr_change A,0\n@marker2\n");
  auto run_to = [&](const std::string& marker) {
    for (int n = 0; n < 200 && !Logged("(" + marker + ")"); ++n) host_.Frame();
    ASSERT_TRUE(Logged("(" + marker + ")"));
  };
  run_to("@marker1");
  // Buffer 0 held z.png and was emptied and shown.
  EXPECT_EQ(adv().Story().Chr().Shown(0), 0);
  EXPECT_EQ(adv().LayerPictures().ChrNameCache(0), "");
  EXPECT_STREQ(adv().Story().History().Live().chr_names[0], "");
  EXPECT_EQ(At(Shot(), 300, 300), chr_test::kBackdrop);

  gLog.Clear();
  run_to("@marker2");
  EXPECT_FALSE(Logged("@chr_load PNG load cache."));
  EXPECT_EQ(adv().Story().Chr().Shown(0), 0);
  EXPECT_STREQ(adv().Story().History().Live().chr_names[0], "z.png");
  host_.Frame();
  const std::vector<uint32_t> shot = Shot();
  EXPECT_EQ(At(shot, 300, 300), 0x20C020u);
  EXPECT_EQ(At(shot, 511, 10), 0x20C020u);
}

// A turn of slot A (at x -86, its centre line at x 170) over 320 ms,
// 16 ms a frame: A closes about its centre showing its shown picture
// (red), is gone half-way, opens showing its hidden one (green) and shows
// that from the end on. Slot C (at x 376) is drawn all the while. A turn
// with a bad slot list changes nothing on the screen.
TEST_F(ChrCommandsTest, ATurnClosesAndOpensOnlyItsSlots) {
  ASSERT_TRUE(adv().Links().LoadChrPicture(0, 0, "CHR\\y.png"));
  ASSERT_TRUE(adv().Links().LoadChrPicture(0, 1, "CHR\\z.png"));
  ASSERT_TRUE(adv().Links().LoadChrPicture(2, 0, "CHR\\x.png"));
  StoryDriver(adv()).Command("@chr_setpos A,0");
  StoryDriver(adv()).Command("@chr_setpos C,4");
  StoryDriver(adv()).Command("@chr_show A");
  StoryDriver(adv()).Command("@chr_show C");
  const uint32_t kRed = 0xC02020, kGreen = 0x20C020, kBack = chr_test::kBackdrop;
  const uint32_t c_colour = chr_test::CodedColour(700 - 376, 100);

  struct Expect {
    int frames;       // frames run since the command
    int left, right;  // where A's picture spans at row 100 (left == right: nowhere)
    uint32_t colour;
  };
  auto check = [&](const Expect& e) {
    SCOPED_TRACE("after frame " + std::to_string(e.frames));
    const std::vector<uint32_t> shot = Shot();
    EXPECT_EQ(At(shot, 700, 100), c_colour);
    if (e.left == e.right) {
      for (int x : {10, 170, 300}) EXPECT_EQ(At(shot, x, 100), kBack) << x;
      return;
    }
    if (e.left > 0) {
      EXPECT_EQ(At(shot, e.left - 4, 100), kBack);
    }
    EXPECT_EQ(At(shot, e.left + 4, 100), e.colour);
    EXPECT_EQ(At(shot, 170, 100), e.colour);
    // Slot C, drawn over A, covers x 376 on.
    if (e.right < 376) {
      EXPECT_EQ(At(shot, e.right - 4, 100), e.colour);
      EXPECT_EQ(At(shot, e.right + 4, 100), kBack);
    } else {
      EXPECT_EQ(At(shot, 370, 100), e.colour);
    }
  };

  // A bad slot list: the next frame shows both slots as they were and the
  // story goes on.
  Script("@chr_turn AA,320");
  EXPECT_EQ(FramesUntilIdle(), 1);
  check({0, 0, 425, kRed});
  EXPECT_EQ(adv().Story().Chr().Shown(0), 0);

  Script("@chr_turn A,320");
  const Expect steps[] = {
      {5, 42, 298, kRed},     // a quarter: half its width
      {10, 170, 170, 0},      // half-way: closed
      {15, 42, 298, kGreen},  // three quarters: open half-way again
  };
  int ran = 0;
  for (const Expect& e : steps) {
    for (; ran < e.frames; ++ran) host_.Frame();
    EXPECT_TRUE(adv().Story().State().EffectBusy());
    check(e);
  }
  EXPECT_EQ(FramesUntilIdle(), 20 - ran);
  EXPECT_EQ(adv().Story().Chr().Shown(0), 1);
  EXPECT_EQ(adv().Story().Chr().Shown(2), 0);
  check({20, 0, 425, kGreen});
  host_.Frame();
  check({21, 0, 425, kGreen});
}

// During a cross-fade of slot A alone the other slots stay at 255; the
// incoming picture rises over the first phase, the outgoing one falls in
// the second, then the buffers swap.
TEST_F(ChrCommandsTest, CrossFadeAlphasOverTime) {
  ASSERT_TRUE(adv().Links().LoadChrPicture(0, 0, "CHR\\y.png"));
  ASSERT_TRUE(adv().Links().LoadChrPicture(0, 1, "CHR\\z.png"));
  ASSERT_TRUE(adv().Links().LoadChrPicture(1, 0, "CHR\\y.png"));
  StoryDriver(adv()).Command("@chr_setpos A,0");
  StoryDriver(adv()).Command("@chr_setpos B,4");
  StoryDriver(adv()).Command("@chr_show A");
  StoryDriver(adv()).Command("@chr_show B");
  Script("@chr_change A,160");
  struct Expect {
    int in, out;
  };
  // Frame k: the incoming alpha is 255 - remaining x 255/160 before the
  // frame's 16 ms are taken off; the second phase (80 ms) starts once the
  // first is below 1.
  std::vector<Expect> frames;
  for (int k = 0; k < 10; ++k) frames.push_back({static_cast<int>(255.0f - (160 - 16 * k) * (255.0f / 160)), 255});
  for (const Expect& e : frames) {
    host_.Frame();
    if (e.in > 0) {
      EXPECT_EQ(FirstCell(0, 1).GetAlpha(0), e.in);
    }
    EXPECT_EQ(FirstCell(0, 0).GetAlpha(0), e.out);
    EXPECT_EQ(FirstCell(1, 0).GetAlpha(0), 255);
  }
  // The outgoing alpha drops 255/80 per ms: 80 - 16 = 64 left after frame 10.
  EXPECT_FLOAT_EQ(adv().Story().Chr().CrossFadeOutAlpha(0), 64 * (255.0f / 80));
  EXPECT_EQ(FramesUntilIdle(), 4);
  EXPECT_EQ(adv().Story().Chr().Shown(0), 1);
}

// The animation's fade: slot B stands for the animated pictures of B and
// C. A fade-in under it starts at 0 and stays visible; with the skip key
// it ends at the second update with its end state.
TEST_F(ChrCommandsTest, AnimatedFadeInShowsThePattern) {
  ASSERT_TRUE(adv().Links().LoadChrPicture(1, 0, "CHR\\z.png"));
  ASSERT_TRUE(adv().Links().LoadChrPicture(1, 1, "CHR\\z.png"));
  // The animation runs on entry 0, slot B buffer 1, for longer than the
  // test.
  Script("@anime_set 0,1,1000000 @anime_start");
  RunStoryScript(adv());
  for (bool skip : {false, true}) {
    SCOPED_TRACE(skip ? "skip key" : "plain");
    adv().Story().Chr().ResetChrForNewStory();
    StoryDriver(adv()).Command("@chr_setpos B,2");
    adv().Story().State().SetSkipKey(skip);
    adv().Story().State().SetScript(0);
    Script("@chr_fade_in B,5000");
    RunStoryScript(adv());
    EXPECT_EQ(adv().Story().Chr().Visible(1), 1);
    EXPECT_EQ(adv().Story().Chr().Visible(2), 1);
    for (int q = 0; q < 4; ++q) EXPECT_EQ(FirstCell(q / 2 + 1, q % 2).GetAlpha(0), 0);
    host_.Frame();
    EXPECT_EQ(adv().Story().Chr().Visible(1), 1);
    if (!skip) {
      // Slot C follows slot B's fade: the pattern is not drawn at 255.
      EXPECT_LT(FirstCell(1, 1).GetAlpha(0), 10);
    } else {
      EXPECT_TRUE(adv().Story().State().EffectBusy());
      host_.Frame();
      EXPECT_FALSE(adv().Story().State().EffectBusy());
      EXPECT_EQ(FirstCell(1, 1).GetAlpha(0), 255);
      EXPECT_EQ(adv().Story().Chr().Visible(1), 1);
    }
  }
  adv().Story().State().SetSkipKey(false);
}

// The immediate commands go on with the next statement in the same call.
TEST_F(ChrCommandsTest, ImmediateCommands) {
  Script("@chr_setpos B,3 @chr_show B @chr_swap_screen B @chr_shadow B,off @chr_shadow C,ON @shadow anything "
         "@chr_show C @chr_hide C @marker");
  RunStoryScript(adv());
  EXPECT_TRUE(Logged("(@marker)"));
  EXPECT_EQ(adv().Story().Chr().Position(1), 3);
  EXPECT_EQ(adv().Story().Chr().Visible(1), 1);
  EXPECT_EQ(adv().Story().Chr().Shown(1), 1);
  EXPECT_EQ(adv().Story().Chr().Silhouette(1), 0);
  EXPECT_EQ(adv().Story().Chr().Silhouette(2), 1);  // only "on" and "off" are words
  EXPECT_EQ(adv().Story().Chr().Visible(2), 0);
  EXPECT_FALSE(Logged("(anything)"));
  EXPECT_EQ(adv().Story().State().Script(), 0);
}

// @chr_raster sets the wave and the record's flag, then waits.
TEST_F(ChrCommandsTest, RasterSetsTheWave) {
  adv().Story().Effects().SetWaveAmplitude(500);
  Script("@chr_raster 20,4,3000,0");
  RunStoryScript(adv());
  EXPECT_FLOAT_EQ(adv().Story().Effects().WaveRowStep(), 20);
  EXPECT_FLOAT_EQ(adv().Story().Effects().WaveTargetAmplitude(), 4);
  EXPECT_FLOAT_EQ(adv().Story().Effects().EffectTimer(), 3000);
  EXPECT_FLOAT_EQ(adv().Story().Effects().WaveAmplitude(), 0);
  EXPECT_EQ(adv().Story().History().Live().chr_wave, 1);
  EXPECT_EQ(adv().Story().State().Script(), 4);
  EXPECT_TRUE(adv().Story().State().EffectBusy());
}

// A new story waits on nothing of the previous one.
TEST_F(ChrCommandsTest, NewStoryClearsTheEffects) {
  ASSERT_TRUE(adv().Links().LoadChrPicture(0, 0, "CHR\\y.png"));
  Script("@chr_fade_in A,100000");
  RunStoryScript(adv());
  // A move, a turn and a cross-fade besides.
  RunCommand(adv(), "@chr_move", "A,2,1");
  RunCommand(adv(), "@chr_turn", "A,100000");
  RunCommand(adv(), "@chr_change", "A,100000");
  ASSERT_TRUE(adv().Story().State().EffectBusy());
  adv().Seams().Begin("SCP\\none.scp", StoryStart::kNewGame);
  EXPECT_FALSE(adv().Story().State().EffectBusy());
  EXPECT_EQ(adv().Story().Chr().FadeRunning(), 0);
  EXPECT_EQ(adv().Story().Chr().MoveRunning(), 0);
  EXPECT_EQ(adv().Story().Chr().TurnPending(), 0);
  EXPECT_EQ(adv().Story().Chr().CrossFadeRunning(), 0);
  EXPECT_EQ(adv().Story().Chr().Visible(0), 0);
  EXPECT_EQ(adv().Story().Chr().Shown(0), 0);
  EXPECT_EQ(adv().LayerPictures().ChrNameCache(0), "");
}

// What @chr_load writes into the scene record and what the text
// command's snapshot takes from the layer, at the record's offsets.
TEST_F(ChrCommandsTest, RecordFieldsAtTheirOffsets) {
  Script("@chr_load B,x.png");
  RunStoryScript(adv());
  Script("@anime_start");
  RunStoryScript(adv());
  StoryDriver(adv()).Command("@chr_setpos A,4");
  StoryDriver(adv()).Command("@chr_setpos C,2");
  StoryDriver(adv()).Command("@chr_swap_screen B");
  StoryDriver(adv()).Command("@chr_show C");
  adv().LayerPictures().SetChrAlpha(2, 1, 77);
  adv().Seams().SnapshotScene();
  uint8_t bytes[kSaveRecordSize];
  adv().Story().History().Live().Serialize(bytes);
  auto i32 = [&](size_t at) {
    return static_cast<int32_t>(bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 |
                                static_cast<uint32_t>(bytes[at + 3]) << 24);
  };
  // Picture name of slot B, buffer 1: field 3 of the six at 0x48.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes + 0x48 + 3 * 64)), "x.png");
  for (int field : {0, 1, 2, 4, 5}) EXPECT_EQ(bytes[0x48 + field * 64], 0) << field;
  EXPECT_EQ(i32(0x1C8), 0);  // shown buffers
  EXPECT_EQ(i32(0x1CC), 1);
  EXPECT_EQ(i32(0x1D0), 0);
  EXPECT_EQ(i32(0x1D4), 255);  // alphas: A0
  EXPECT_EQ(i32(0x1D4 + 4 * 5), 77);  // C1
  EXPECT_EQ(i32(0x1EC), 4);  // position codes
  EXPECT_EQ(i32(0x1F4), 2);
  EXPECT_EQ(bytes[0x1F8], 0);  // visible flags
  EXPECT_EQ(bytes[0x1FA], 1);
  EXPECT_EQ(bytes[0x1FB], 1);  // animation
}

}  // namespace
