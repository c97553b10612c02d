// The screen-effect and animation commands run by scripts on the story
// frame with a fixed 16 ms clock: how long the fades last, a black-out
// holding the screen while the effects under it pass, the interpreter held
// by a wipe-in, the effect grid's corner alphas in a screenshot, the quake,
// effects without a duration, the animation's steps and the commands' bad
// arguments.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/log.h"
#include "app/screenshot.h"
#include "platform/sjis_literal.h"
#include "story_frame_fixture.h"

namespace {

constexpr int kChrWidth = 512;
constexpr int kChrHeight = 600;

bool LogHas(const std::string& part) {
  for (const std::string& line : gLog.Lines())
    if (line.find(part) != std::string::npos) return true;
  return false;
}

int32_t Local(CADV& adv, int index) { return *adv.Story().Interpreter().ScriptVariable(ScriptVarKind::kLocal, index); }

uint32_t Rgb(uint32_t pixel) { return pixel & 0xFFFFFF; }

// Backgrounds a (tag 1) and b (tag 2) in coordinate colours and a white
// one; the animation's four pictures in coordinate colours with tags 3 to
// 6 (slot B buffers 0 and 1, slot C buffers 0 and 1).
class Effects : public StoryFrameTest {
 protected:
  void SetUp() override {
    StoryFrameTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(OpenPack(packs_ / "bg.pkd",
                         {{"BG\\a.png", AsString(CoordinatePng(1))},
                          {"BG\\b.png", AsString(CoordinatePng(2))},
                          {"BG\\w.png", AsString(SolidPng(0xFFFFFF))}},
                         &host().archives().bg));
    ASSERT_TRUE(OpenPack(packs_ / "chr.pkd",
                         {{"CHR\\b0.png", AsString(CoordinatePng(3, kChrWidth, kChrHeight))},
                          {"CHR\\b1.png", AsString(CoordinatePng(4, kChrWidth, kChrHeight))},
                          {"CHR\\c0.png", AsString(CoordinatePng(5, kChrWidth, kChrHeight))},
                          {"CHR\\c1.png", AsString(CoordinatePng(6, kChrWidth, kChrHeight))}},
                         &host().archives().chr));
    gLog.Clear();
  }

  // Shows a background in both channels, so that whichever channel an
  // effect turns to shows it, with no effect left from a row before; the
  // script then stands at its end.
  void ShowBackground(const std::string& name) {
    adv().EffectCommands().ClearScreenEffects();
    Load("@bg_load " + name + "\n@bg_change 0\n@bg_load " + name + "\n");
    Frames(6);
    ASSERT_EQ(adv().Story().State().Script(), CStoryState::kScriptRun);
    ASSERT_FALSE(adv().Story().State().EffectBusy());
  }

  // Frames until the condition holds: the frames it took, or -1.
  int FramesUntil(const std::function<bool()>& done, int limit = 1000) {
    for (int n = 1; n <= limit; ++n) {
      Frame();
      if (done()) return n;
    }
    return -1;
  }

  void Save(const std::string& name) {
    std::string error;
    EXPECT_TRUE(WriteScreenshotPng(std::string(ADV_BINARY_DIR) + "/" + name, host().Shot(), kScreenWidth,
                                   kScreenHeight, &error))
        << error;
  }

  TempDir packs_;
};

TEST_F(Effects, EachFadeLastsUntilItsValuePasses255) {
  struct Row {
    const char* command;
    int lasts_ms;      // from the command's frame to the end of its wait
    bool covers;       // an out fade: the screen stays covered
    uint32_t colour;   // of the cover
  };
  const Row rows[] = {
      // 255 / 255 a millisecond: 255 is passed at 256 ms.
      {"@effect_white_in 255", 256, false, 0},
      // 256 / 256: the same.
      {"@effect_black_in 256", 256, false, 0},
      // 0.5 a millisecond: 256 at 512 ms.
      {"@effect_white_out 510", 512, true, 0xFFFFFF},
      // 256 / 500: 253.9 at 496 ms, past 255 at 512 (500 and up to a frame).
      {"@effect_black_out 500", 512, true, 0x000000},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.command);
    ShowBackground("a.png");
    Load(std::string(row.command) + "\n$[0] = 1\n");
    Frame();
    ASSERT_EQ(adv().Story().State().Script(), CStoryState::kScriptEffect);
    EXPECT_TRUE(adv().Story().State().EffectBusy());
    const int frames = FramesUntilState(CStoryState::kScriptRun);
    EXPECT_EQ(frames * static_cast<int>(kStepMs), row.lasts_ms);
    EXPECT_FALSE(adv().Story().State().EffectBusy());
    // The statement after it runs in the next frame.
    EXPECT_EQ(Local(adv(), 0), 0);
    Frame();
    EXPECT_EQ(Local(adv(), 0), 1);
    EXPECT_EQ(adv().Story().Effects().FadeOn(), row.covers);
    const std::vector<uint32_t> shot = host().Shot();
    for (int x : {10, 400, 790}) {
      if (row.covers) {
        EXPECT_EQ(Rgb(PixelAt(shot, x, 300)), row.colour) << x;
      } else {
        EXPECT_EQ(Decode(PixelAt(shot, x, 300)), (Decoded{1, x, 300})) << x;
      }
    }
    *adv().Story().Interpreter().ScriptVariable(ScriptVarKind::kLocal, 0) = 0;
  }
}

TEST_F(Effects, TheScreenStaysBlackBetweenABlackOutAndABlackInWhileTheEffectsUnderItPassAtOnce) {
  ShowBackground("a.png");
  Load(
      "@effect_black_out 500\n"
      "@bg_load b.png\n@bg_change 1000\n"
      "@effect_quake hor,1000\n"
      "@chr_load A,b0.png\n@chr_fade_in A,800\n"
      "@effect_black_in 500\n"
      "$[0] = 1\n");
  ASSERT_EQ(FramesUntil([&] { return adv().Story().Effects().FadeValue() > 255; }), 32);
  Frame();
  ASSERT_EQ(adv().Story().State().Script(), CStoryState::kScriptRun);

  // Every statement up to the black-in takes one frame: each effect's wait
  // ends in the frame it starts, and nothing of the scene shows.
  int frames = 0;
  while (adv().Story().Effects().FadeKind() == CScreenEffects::kFadeBlackOut && frames < 20) {
    Frame();
    ++frames;
    if (adv().Story().Effects().FadeKind() != CScreenEffects::kFadeBlackOut) break;
    EXPECT_EQ(adv().Story().State().Script(), CStoryState::kScriptRun) << "frame " << frames;
    EXPECT_FALSE(adv().Story().State().EffectBusy()) << "frame " << frames;
    const std::vector<uint32_t> shot = host().Shot();
    for (int x : {10, 400, 790}) EXPECT_EQ(Rgb(PixelAt(shot, x, 200)), 0u) << "frame " << frames << " x " << x;
  }
  EXPECT_EQ(frames, 6);
  // The quake under the black has ended with its wait.
  EXPECT_FALSE(adv().Story().Effects().QuakeRunning());

  // The black-in uncovers the scene in its 500 ms, and the story goes on.
  ASSERT_EQ(adv().Story().Effects().FadeKind(), CScreenEffects::kFadeBlackIn);
  EXPECT_EQ(FramesUntil([&] { return Local(adv(), 0) == 1; }), 33);
  EXPECT_FALSE(adv().Story().Effects().FadeOn());
  EXPECT_EQ(adv().Story().Effects().QuakeDx(), 0);
  // The cross-fade started under the black has been finished by the layer.
  ASSERT_GT(FramesUntil([&] { return adv().Story().Bg().FadeRunning() == 0; }), 0);
  Frame();
  EXPECT_EQ(Decode(PixelAt(host().Shot(), 790, 300)), (Decoded{2, 790, 300}));
}

TEST_F(Effects, AWipeInHoldsTheInterpreterUntilItEndsWhateverEndsTheEffectWait) {
  ShowBackground("a.png");
  // Under a black-out a character fade's wait ends at once, but the fade
  // runs on and, ending during the wipe-in, clears the effect wait.
  Load(
      "@effect_black_out 0\n"
      "@chr_load A,b0.png\n@chr_fade_in A,96\n"
      "@effect_wipe3_in 800\n"
      "$[0] = 1\n");
  ASSERT_EQ(FramesUntil([&] { return adv().Story().Effects().FadeKind() == CScreenEffects::kFadeWipeIn; }, 20), 4);
  bool released = false;
  int frames = 0;
  while (adv().Story().Effects().FadeOn() && frames < 100) {
    Frame();
    ++frames;
    if (!adv().Story().Effects().FadeOn()) break;
    released =
        released || (adv().Story().State().Script() == CStoryState::kScriptRun && !adv().Story().State().EffectBusy());
    EXPECT_EQ(Local(adv(), 0), 0) << "frame " << frames;
  }
  EXPECT_TRUE(released) << "the fade's end did not release the wait before the wipe ended";
  // 800 ms: the timer passes below 0 in the 51st frame.
  EXPECT_EQ(frames, 51);
  Frame();
  EXPECT_EQ(Local(adv(), 0), 1);
}

TEST_F(Effects, OnlyAWhiteInABlackInOrAWipeInKeepTheInterpreterFromRunning) {
  for (int32_t kind = CScreenEffects::kFadeWhiteIn; kind <= CScreenEffects::kFadePageOut; ++kind) {
    SCOPED_TRACE(kind);
    Load("$[0] = 1\n");
    adv().Story().Effects().SetFadeOn(true);
    adv().Story().Effects().SetFadeKind(kind);
    RunStoryScript(adv());
    const bool held = kind == CScreenEffects::kFadeWhiteIn || kind == CScreenEffects::kFadeBlackIn ||
                      kind == CScreenEffects::kFadeWipeIn;
    EXPECT_EQ(Local(adv(), 0), held ? 0 : 1);
    *adv().Story().Interpreter().ScriptVariable(ScriptVarKind::kLocal, 0) = 0;
  }
  adv().Story().Effects().SetFadeOn(false);
}

// The alpha a cell's quad has at (u, v) of the cell: its two triangles,
// (top-left, top-right, bottom-left) and (top-right, bottom-left,
// bottom-right), each interpolate their own three corners.
double CellAlpha(double tl, double tr, double bl, double br, double u, double v) {
  if (u + v < 1.0) return tl + (tr - tl) * u + (bl - tl) * v;
  return br + (bl - br) * (1.0 - u) + (tr - br) * (1.0 - v);
}

TEST_F(Effects, TheGridCellsTakeTheirFourCornerAlphasOnBothSidesOfTheDiagonal) {
  struct Row {
    const char* command;
    const char* shot;
    int c, r;                 // the cell sampled
    float tl, tr, bl, br;     // its corner values
  };
  // Both at 1 grid unit a millisecond: after 25 frames every value has
  // moved by 400. The wipe's cell (24, 11) lies where the top band meets
  // the middle one: its corners are 150 and 160 top, 160 and 150 bottom,
  // so its diagonal is lighter than both corners it leaves out. The page's
  // cell (10, 10) darkens from 200 at the top left to 180.
  const Row rows[] = {
      {"@effect_wipe3_out 755", "effects-grid-wipe.png", 24, 11, 150, 160, 160, 150},
      {"@effect_page_out 1135", "effects-grid-page.png", 10, 10, 200, 190, 190, 180},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.command);
    ShowBackground("w.png");
    Load(std::string(row.command) + "\n");
    Frames(25);
    Save(row.shot);
    const auto& g = adv().Story().Effects().Grid();
    const double tl = g[row.c][row.r], tr = g[row.c + 1][row.r], bl = g[row.c][row.r + 1],
                 br = g[row.c + 1][row.r + 1];
    EXPECT_EQ(tl, row.tl);
    EXPECT_EQ(tr, row.tr);
    EXPECT_EQ(bl, row.bl);
    EXPECT_EQ(br, row.br);
    const std::vector<uint32_t> shot = host().Shot();
    // Points on both sides of the diagonal, near it and near the corners.
    const int points[][2] = {{1, 1}, {4, 4}, {7, 7}, {8, 8}, {11, 11}, {14, 14}, {12, 2}, {13, 5}, {2, 12}, {5, 13}};
    for (const auto& p : points) {
      const double u = (p[0] + 0.5) / 16.0, v = (p[1] + 0.5) / 16.0;
      const double alpha = CellAlpha(tl, tr, bl, br, u, v);
      const int x = 16 * row.c + p[0], y = 16 * row.r + p[1];
      // Black at that alpha over white.
      EXPECT_NEAR(Red(PixelAt(shot, x, y)), 255.0 - alpha, 2.0) << "(" << p[0] << ", " << p[1] << ")";
    }
  }
}

TEST_F(Effects, TheQuakeShakesOneWayAndTheStoryGoesOnWhenItsTimeIsOver) {
  struct Row {
    const char* argument;
    int32_t before;     // the direction of the previous quake
    int32_t direction;  // 0 vertical, 1 horizontal
  };
  const Row rows[] = {{"hor,480", 0, 1}, {"ver,480", 1, 0}, {"side,480", 1, 1}, {"side,480", 0, 0}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.argument);
    ShowBackground("a.png");
    adv().Story().Effects().SetQuakeDirection(row.before);
    Load(std::string("@effect_quake ") + row.argument + "\n$[0] = 1\n");
    int moved = 0, across = 0;
    const int frames = FramesUntil([&] {
      moved += (row.direction == 1 ? adv().Story().Effects().QuakeDx() : adv().Story().Effects().QuakeDy()) != 0;
      across += (row.direction == 1 ? adv().Story().Effects().QuakeDy() : adv().Story().Effects().QuakeDx()) != 0;
      return adv().Story().State().Script() == CStoryState::kScriptRun;
    });
    // 480 ms of shaking, the end seen at the update after it.
    EXPECT_EQ(frames, 31);
    EXPECT_GT(moved, 10);
    EXPECT_EQ(across, 0);
    EXPECT_FALSE(adv().Story().Effects().QuakeRunning());
    Frame();
    EXPECT_EQ(Local(adv(), 0), 1);
    *adv().Story().Interpreter().ScriptVariable(ScriptVarKind::kLocal, 0) = 0;
  }
}

TEST_F(Effects, AnEffectWithoutADurationEndsInTheFrameItStarts) {
  struct Row {
    const char* command;
    bool covers;
    uint32_t colour;
  };
  const Row rows[] = {
      {"@effect_white_out", true, 0xFFFFFF}, {"@effect_white_in", false, 0},  {"@effect_black_out", true, 0},
      {"@effect_black_in", false, 0},        {"@effect_wipe3_out", true, 0}, {"@effect_wipe3_in", false, 0},
      {"@effect_page_out", true, 0},         {"@effect_page_in", false, 0},  {"@effect_quake hor,", false, 0},
  };
  for (const Row& row : rows) {
    for (const char* duration : {"0", "-40"}) {
      SCOPED_TRACE(std::string(row.command) + " " + duration);
      ShowBackground("a.png");
      adv().Story().Effects().SetFadeOn(false);
      const std::string command = row.command;
      Load(command + (command.ends_with(",") ? "" : " ") + duration + "\n$[0] = 1\n");
      Frame();
      EXPECT_EQ(adv().Story().State().Script(), CStoryState::kScriptRun);
      EXPECT_FALSE(adv().Story().State().EffectBusy());
      EXPECT_FALSE(adv().Story().Effects().QuakeRunning());
      EXPECT_EQ(adv().Story().Effects().FadeOn(), row.covers);
      const std::vector<uint32_t> shot = host().Shot();
      for (int x : {10, 400, 790}) {
        if (row.covers) {
          EXPECT_EQ(Rgb(PixelAt(shot, x, 200)), row.colour) << x;
        } else {
          EXPECT_EQ(Decode(PixelAt(shot, x, 200)), (Decoded{1, x, 200})) << x;
        }
      }
      Frame();
      EXPECT_EQ(Local(adv(), 0), 1);
      *adv().Story().Interpreter().ScriptVariable(ScriptVarKind::kLocal, 0) = 0;
    }
  }
}

// The end of a wipe-out or a page-out empties the characters' shown
// buffers: they hold no picture any more, so a later load of the picture
// one had loads it again, and the scene record no longer names it.
TEST_F(Effects, ACharacterEmptiedByAWipeOrPageOutShowsWhenLoadedAgain) {
  for (const char* out : {"@effect_wipe3_out 0", "@effect_page_out 0"}) {
    SCOPED_TRACE(out);
    ShowBackground("a.png");
    adv().Story().Chr().ResetChrForNewStory();
    adv().Story().Effects().SetFadeOn(false);
    Load(std::string("@chr_load A,b0.png\n@chr_setpos A,1\n@chr_fade_in A,0\n") + out +
         "\n$[0] = 1\n@chr_load A,b1.png\n@chr_change A,0\n@chr_load A,b0.png\n@chr_change A,0\n"
         "@effect_wipe3_in 0\n$[0] = 2\n");
    ASSERT_GT(FramesUntil([&] { return Local(adv(), 0) == 1; }, 20), 0);
    EXPECT_EQ(adv().Story().Chr().Shown(0), 1);
    EXPECT_EQ(adv().LayerPictures().ChrNameCache(1), "");
    EXPECT_STREQ(adv().Story().History().Live().chr_names[1], "");
    ASSERT_GT(FramesUntil([&] { return Local(adv(), 0) == 2; }, 20), 0);
    EXPECT_STREQ(adv().Story().History().Live().chr_names[1], "b0.png");
    Frame();
    EXPECT_EQ(Decode(PixelAt(host().Shot(), 300, 200)), (Decoded{3, 300, 200}));
    *adv().Story().Interpreter().ScriptVariable(ScriptVarKind::kLocal, 0) = 0;
  }
}

TEST_F(Effects, ANewStoryStartsWithoutTheEffectsOfTheOneBefore) {
  ShowBackground("a.png");
  // An animation running, a page turn half-way and a quake shaking.
  Load("@anime_set 0,0,100\n@anime_set 1,-1,0\n@anime_start\n@effect_page_out 2000\n");
  Frames(10);
  ASSERT_EQ(adv().Story().Effects().FadeKind(), CScreenEffects::kFadePageOut);
  ASSERT_TRUE(adv().Story().State().EffectBusy());
  ASSERT_TRUE(adv().Story().Animation().Running());
  story().Command("@effect_quake ver,5000");

  adv().Links().ResetNewStory();
  EXPECT_FALSE(adv().Story().Effects().FadeOn());
  EXPECT_FALSE(adv().Story().State().EffectBusy());
  EXPECT_FALSE(adv().Story().Effects().QuakeRunning());
  EXPECT_FALSE(adv().Story().Animation().Running());
  EXPECT_EQ(adv().Story().Effects().FadeValue(), 0);
  for (const auto& column : adv().Story().Effects().Grid())
    for (float value : column) ASSERT_EQ(value, 0.0f);

  // The new story's first picture shows at once, unshaken.
  adv().MessageWindow().ShowByScript();
  Load("@bg_load b.png\n@bg_change 0\n$[0] = 1\n");
  ASSERT_GT(FramesUntil([&] { return Local(adv(), 0) == 1; }, 10), 0);
  Frame();
  EXPECT_EQ(Decode(PixelAt(host().Shot(), 400, 200)), (Decoded{2, 400, 200}));
}

// The animation of slot B's two pictures, 100 ms each, at position code 1
// (x 0), faded in at once: the script then stands at its end.
constexpr const char* kTwoFrames =
    "@anime_init\n"
    "@anime_load 0,b0.png\n@anime_load 1,b1.png\n"
    "@anime_set 0,0,100\n@anime_set 1,1,100\n@anime_set 2,-1,0\n"
    "@chr_setpos B,1\n"
    "@anime_start\n"
    "@chr_fade_in B,0\n";

// The tag of the picture shown at (300, 200): 3 slot B buffer 0, 4 buffer 1.
int ShownTag(AdvTestHost& host) {
  const Decoded d = Decode(PixelAt(host.Shot(), 300, 200));
  return d.x == 300 && d.y == 200 ? d.tag : -1;
}

TEST_F(Effects, TheAnimationAlternatesSlotBsPicturesEvery100Ms) {
  adv().MessageWindow().HideByScript();
  Load(kTwoFrames);
  ASSERT_GT(
      FramesUntil([&] { return adv().Story().Animation().Running() && adv().Story().Chr().FadeRunning() == 0; }, 20),
      0);
  Frame();
  ASSERT_EQ(adv().Story().Animation().Look().entry, 0);
  EXPECT_EQ(ShownTag(host()), 3);
  // Each step comes at the first frame stamp more than 100 ms after the
  // one before: 112 ms apart on 16 ms frames. Entry 1 is followed by the
  // negative pattern of entry 2, so entry 0 comes again.
  std::vector<int32_t> entries;
  std::vector<uint32_t> gaps;
  uint32_t last = adv().Story().Animation().Look().last_step;
  for (int i = 0; i < 60; ++i) {
    const int32_t before = adv().Story().Animation().Look().entry;
    Frame();
    if (adv().Story().Animation().Look().entry == before) continue;
    entries.push_back(adv().Story().Animation().Look().entry);
    gaps.push_back(adv().Story().Animation().Look().last_step - last);
    last = adv().Story().Animation().Look().last_step;
    EXPECT_EQ(ShownTag(host()), 3 + adv().Story().Animation().Look().entry) << "step " << entries.size();
  }
  EXPECT_EQ(entries, (std::vector<int32_t>{1, 0, 1, 0, 1, 0, 1, 0}));
  for (size_t i = 1; i < gaps.size(); ++i) EXPECT_EQ(gaps[i], 112u) << i;
  EXPECT_GT(gaps[0], 100u);
  EXPECT_LE(gaps[0], 116u);
}

TEST_F(Effects, TheAnimationPausesResumesWithAFreshWaitAndStartsAgainAtEntry0) {
  adv().MessageWindow().HideByScript();
  Load(kTwoFrames);
  ASSERT_GT(FramesUntil([&] { return adv().Story().Animation().Look().entry == 1; }, 40), 0);

  // Paused, it stays on its entry.
  Load("@anime_pause\n");
  Frames(20);
  EXPECT_EQ(adv().Story().Animation().Look().entry, 1);
  EXPECT_EQ(ShownTag(host()), 4);
  // Resumed, the entry gets its whole wait from now.
  Load("@anime_play\n");
  Frame();
  const uint32_t resumed = adv().Story().Animation().Look().last_step;
  EXPECT_EQ(resumed, adv().FrameStamp());
  // The procedure steps on the stamp of the frame before: the stamp 112 ms
  // on is seen in the eighth frame.
  EXPECT_EQ(FramesUntil([&] { return adv().Story().Animation().Look().entry == 0; }, 20), 8);
  EXPECT_EQ(adv().Story().Animation().Look().last_step - resumed, 112u);

  ASSERT_GT(FramesUntil([&] { return adv().Story().Animation().Look().entry == 1; }, 20), 0);
  // Stopped: slots B and C are hidden and the entry is 0.
  Load("@anime_stop\n");
  Frame();
  EXPECT_FALSE(adv().Story().Animation().Running());
  EXPECT_EQ(adv().Story().Animation().Look().entry, 0);
  EXPECT_EQ(adv().Story().Chr().Visible(1), 0);
  EXPECT_EQ(adv().Story().Chr().Visible(2), 0);
  EXPECT_EQ(ShownTag(host()), -1);
  // Started again: entry 0 for its whole wait, and slot C stands where
  // slot B does.
  StoryDriver(adv()).Command("@chr_setpos B,3");
  Load("@anime_start\n@chr_fade_in B,0\n");
  Frame();
  const uint32_t started = adv().Story().Animation().Look().last_step;
  EXPECT_EQ(adv().Story().Animation().Look().entry, 0);
  EXPECT_EQ(adv().Story().Chr().Position(2), 3);
  EXPECT_EQ(FramesUntil([&] { return adv().Story().Animation().Look().entry == 1; }, 20), 8);
  EXPECT_EQ(adv().Story().Animation().Look().last_step - started, 112u);
}

// The commands that start the animation take the time handed to the
// interpreter with the frame, whatever the clock reads.
TEST_F(Effects, TheAnimationStartsAndResumesAtTheFramesTime) {
  const ScriptCommandAreas now = ScriptAreasNow(adv());
  struct Case {
    const char* script;
    uint32_t frame_ms;   // the frame's time handed to the run
    uint32_t last_step;  // where the animation's wait counts from afterwards
  } cases[] = {
      {"@anime_start\n", 12345, 12345},  // from entry 0 at the frame's time
      {"@anime_pause\n", 20000, 12345},  // the pause keeps it
      {"@anime_play\n", 54321, 54321},   // the resume counts afresh
      {"@anime_play\n", 60000, 54321},   // a resume while it runs changes nothing
      {"@anime_start\n", 7, 7},          // a start again
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    Load(c.script);
    adv().Story().Interpreter().RunScript({now.story, now.text, now.effects, now.input, c.frame_ms});
    EXPECT_EQ(adv().Story().Animation().Look().last_step, c.last_step);
  }
}

TEST_F(Effects, TheAnimationCommandsLogWhatTheyDoAndRefuseBadArguments) {
  struct Row {
    std::string line;
    const char* logged;
    std::function<bool(CADV&)> holds;
  };
  const auto untouched = [](CADV& a) {
    for (int n = 0; n < CFrameAnimation::kFrames; ++n) {
      const CFrameAnimation::Frame& f = a.Story().Animation().FrameAt(n);
      if (f.pattern != 0 || f.wait != 0) return false;
    }
    for (int g = 0; g < CChrLayer::kChrGrids; ++g)
      if (!a.LayerPictures().ChrNameCache(g).empty()) return false;
    return !a.Story().Effects().QuakeRunning() && a.Story().State().Script() == CStoryState::kScriptRun &&
           !a.Story().State().EffectBusy();
  };
  const Row rows[] = {
      {"@anime_set 5,3,250", "@anime_set : No[5]Pat[3]Wait[250]",
       [](CADV& a) { return a.Story().Animation().FrameAt(5).pattern == 3 && a.Story().Animation().FrameAt(5).wait == 250; }},
      // Without a second comma pattern and wait both come from the rest.
      {"@anime_set 6,2", "@anime_set : No[6]Pat[2]Wait[2]",
       [](CADV& a) { return a.Story().Animation().FrameAt(6).pattern == 2 && a.Story().Animation().FrameAt(6).wait == 2; }},
      {"@anime_set 31,-1,0", "@anime_set : No[31]Pat[-1]Wait[0]",
       [](CADV& a) { return a.Story().Animation().FrameAt(31).pattern == -1; }},
      {"@anime_set 7", SJIS("@anim_set failed : [引数エラー] : @anime_set 7 "), untouched},
      // Pattern 4 would be a fourth slot.
      {"@anime_set 0,4,100", SJIS("'@anime_set 0,4,100' :　コマンド引数に問題があります。"), untouched},
      {"@anime_set 32,0,100", SJIS("'@anime_set 32,0,100' :　コマンド引数に問題があります。"), untouched},
      {"@anime_set -1,0,100", SJIS("'@anime_set -1,0,100' :　コマンド引数に問題があります。"), untouched},
      {"@anime_load 2,c0.png", "@anime_load. ANIME_NO(2) [CHR(2) BUFFER(0)] : c0.png",
       [](CADV& a) {
         return a.LayerPictures().ChrNameCache(4) == "CHR\\c0.png" &&
                RecordText(a.Story().History().Live().chr_names[4]) == "c0.png";
       }},
      {"@anime_load 1,missing.png", "@anime_load failed. ANIME_NO(1) [CHR(1) BUFFER(1)] : missing.png",
       [](CADV& a) {
         return a.LayerPictures().ChrNameCache(3).empty() &&
                RecordText(a.Story().History().Live().chr_names[3]).empty();
       }},
      {"@anime_load b0.png", SJIS("'@anime_load b0.png' :　コマンド引数に問題があります。"), untouched},
      {"@anime_load 4,b0.png", SJIS("'@anime_load 4,b0.png' :　コマンド引数に問題があります。"), untouched},
      {"@anime_load -1,b0.png", SJIS("'@anime_load -1,b0.png' :　コマンド引数に問題があります。"), untouched},
      // 64 bytes with its folder: more than the scene record holds.
      {"@anime_load 0," + std::string(64, 'x'), SJIS("コマンド引数に問題があります。"), untouched},
      {"@effect_quake 500", SJIS("'@effect_quake 500' :　コマンド引数に問題があります。"), untouched},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.line);
    // Every entry of the table back to pattern 0 for 0 ms, as at the start.
    std::string clear_table;
    for (int n = 0; n < CFrameAnimation::kFrames; ++n) clear_table += "@anime_set " + std::to_string(n) + ",0,0\n";
    Load(clear_table);
    Frame();
    adv().LayerPictures().ClearChrCaches();
    adv().Story().History().Live() = SaveRecord{};
    adv().Story().State().SetScript(CStoryState::kScriptRun);
    gLog.Clear();
    Load(row.line + "\n");
    Frame();
    EXPECT_TRUE(LogHas(row.logged));
    EXPECT_TRUE(row.holds(adv()));
  }
}

}  // namespace
