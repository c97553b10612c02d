// @battle_select in the running story on a fixed clock: the gauge's
// segments against the time limit, the beeps of the last segments, the
// time-out and its target, the choices hidden by their thresholds, and
// the sounds and the movie a decision ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/screenshot.h"
#include "choice_fixture.h"
#include "blank_movie.h"
#include "movie/movie_player.h"
#include "platform/platform_input.h"
#include "platform/sjis_literal.h"

namespace {

// A timed choice with the given lines and closing token, then MARK (no
// command: where the story goes on after the block) and the labels a, b
// and late.
std::string TimedScript(const std::vector<std::string>& lines, const std::string& closing) {
  std::string script = "@battle_select\n{\n";
  for (const std::string& line : lines) script += line + "\n";
  return script + closing + "\nMARK\na:\nAT_A\nb:\nAT_B\nlate:\nAT_LATE\n";
}

const std::vector<std::string> kTwoChoices = {"A,*a,0", "B,*b,0"};

uint32_t SegmentColour(int i) { return i < 15 ? 0x55CC66 : (i < 21 ? 0xCCCC55 : 0xCC3300); }

// The segments drawn with the elapsed cell: the opaque light cell tinted
// by the segment's colour shows its colour almost at full strength over
// the black trough, the remaining cell (additive, half alpha) at less than
// a third. Each segment is probed where neither of its neighbours lies.
std::vector<bool> ElapsedSegments(const std::vector<uint32_t>& shot) {
  std::vector<bool> elapsed;
  for (int i = 0; i < 30; ++i) {
    const uint32_t p = At(shot, 193 + 10 * i, 199);
    const uint32_t c = SegmentColour(i);
    const int strongest = std::max({c >> 16 & 0xFF, c >> 8 & 0xFF, c & 0xFF});
    const int got = std::max({p >> 16 & 0xFF, p >> 8 & 0xFF, p & 0xFF});
    elapsed.push_back(got > strongest * 6 / 10);
  }
  return elapsed;
}

std::vector<bool> FirstOfThirty(int n) {
  std::vector<bool> v(30, false);
  std::fill(v.begin(), v.begin() + n, true);
  return v;
}

// A clock of 1 ms a frame: the gauge can be seen at any time of the choice.
class BattleSelectFineClockTest : public ChoiceTest {
 protected:
  BattleSelectFineClockTest() : ChoiceTest(1) {}

  // Runs frames until the next one draws the gauge with elapsed ms: each
  // frame draws with the time before its own milliseconds, so one frame
  // takes the missing ones.
  void RunToElapsed(int32_t elapsed) {
    const int32_t missing = elapsed - adv().Story().Choices().BattleElapsed();
    ASSERT_GE(missing, 0);
    if (missing > 0) {
      host_.clock().Advance(static_cast<uint32_t>(missing - 1));
      host_.Frame();
    }
    ASSERT_EQ(adv().Story().Choices().BattleElapsed(), elapsed);
  }
};

TEST_F(BattleSelectFineClockTest, SegmentsRunOutAtTheirShareOfTheTimeLimit) {
  Play({{"t.scp", TimedScript(kTwoChoices, "},10,*late")}});
  ASSERT_TRUE(RunUntilState(50, 1));
  EXPECT_EQ(adv().Story().Choices().BattleSelect().time_limit, 10000);
  // The frame that opened the choice drew it with nothing elapsed.
  EXPECT_EQ(ElapsedSegments(host_.Shot()), FirstOfThirty(0)) << "the opening frame";

  // Segment i is elapsed once more than 10000 i / 30 ms have passed.
  const struct {
    int32_t elapsed;
    int segments;
  } cases[] = {{1, 1}, {333, 1}, {334, 2}, {4999, 15}, {5000, 15}, {5001, 16}, {9666, 29}, {9667, 30}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.elapsed);
    RunToElapsed(c.elapsed);
    host_.Frame();
    EXPECT_EQ(ElapsedSegments(host_.Shot()), FirstOfThirty(c.segments));
  }
}

// A clock of 100 ms a frame: the segments 21 to 29 beep once each, in the
// frame in which they run out; the time-out plays its sound.
class BattleSelectClockTest : public ChoiceTest {
 protected:
  BattleSelectClockTest() : ChoiceTest(100) {}
};

TEST_F(BattleSelectClockTest, TheLastNineSegmentsBeepAndTheTimeOutSounds) {
  Play({{"t.scp", TimedScript(kTwoChoices, "},10,*late")}});
  ASSERT_TRUE(RunUntilState(50, 1));
  EXPECT_EQ(sounds_.calls, (std::vector<std::string>{"stop 4", "play 4 loop"})) << "the ticking starts looped";
  sounds_.calls.clear();

  std::vector<int32_t> beeps;  // the elapsed time each beeping frame drew with
  while (adv().Story().State().Script() == 50 && beeps.size() < 20) {
    const int32_t before = adv().Story().Choices().BattleElapsed();
    host_.Frame();
    if (std::count(sounds_.calls.begin(), sounds_.calls.end(), "play 5") > static_cast<long>(beeps.size()))
      beeps.push_back(before);
  }
  // 10000 i / 30 for i = 21..29 is 7000, 7333, 7666, 8000, ... 9666.
  EXPECT_EQ(beeps, (std::vector<int32_t>{7100, 7400, 7700, 8100, 8400, 8700, 9100, 9400, 9700}));
  std::vector<std::string> want;
  for (int i = 21; i <= 29; ++i) want.insert(want.end(), {"stop 5", "play 5"});
  want.insert(want.end(), {"stop 4", "play 6"});
  EXPECT_EQ(sounds_.calls, want);
  EXPECT_EQ(adv().Story().Choices().BattleElapsed(), 10100) << "the time-out comes once the limit is passed";
  EXPECT_EQ(adv().Story().State().Script(), 0);

  // Segments that run out together beep one after another, one a frame.
  Play({{"t.scp", TimedScript(kTwoChoices, "},10,*late")}});
  ASSERT_TRUE(RunUntilState(50, 1));
  sounds_.calls.clear();
  // One frame takes the time up to 9800 ms (drawing with 100), the next
  // draws with 9800.
  host_.clock().Advance(9800 - 100 - 100);
  host_.Frame();
  ASSERT_EQ(adv().Story().Choices().BattleElapsed(), 9800);
  EXPECT_EQ(adv().Story().Choices().BattleLastBeep(), 0);
  host_.Frame();
  EXPECT_EQ(adv().Story().Choices().BattleLastBeep(), 21);
  host_.Frame();
  EXPECT_EQ(adv().Story().Choices().BattleLastBeep(), 22);
}

TEST_F(ChoiceTest, TheTimeOutTakesTheFifthTarget) {
  struct Case {
    const char* closing;
    const char* log;   // nullptr: nothing is followed
    const char* next;  // the token the story goes on with
    const char* script;
  } cases[] = {
      {"},1,*late", SJIS("JUMP : ラベル *late "), "AT_LATE", "SCP\\t.scp"},
      {"},1,other", "Load Script [other]", "OTHER_START", "SCP\\other.scp"},
      // Without a time-out target the story goes on after the block.
      {"},1", "the choice has no target", "MARK", "SCP\\t.scp"},
      {"},1,", "the choice has no target", "MARK", "SCP\\t.scp"},
      // Without a time limit the time is out after the first frame.
      {"},,*late", SJIS("JUMP : ラベル *late "), "AT_LATE", "SCP\\t.scp"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.closing);
    Play({{"t.scp", TimedScript(kTwoChoices, c.closing)}, {"other.scp", "OTHER_START\n"}});
    host_.Frame();  // the choice opens (and, without a limit, times out)
    ASSERT_TRUE(RunUntilState(0, 80));
    EXPECT_EQ(adv().Story().Choices().Selection(), 4);
    EXPECT_EQ(sounds_.calls.back(), "play 6");
    EXPECT_EQ(adv().Story().Interpreter().Tokens().GetName(), c.script);
    host_.Frame();
    const std::string log = TakeLog();
    EXPECT_TRUE(Has(log, c.log)) << log;
    EXPECT_TRUE(Has(log, std::string("(") + c.next + ")")) << log;
  }
}

TEST_F(ChoiceTest, ChoicesBelowTheirThresholdAreNeitherDrawnNorPointedAt) {
  // $[99] is 5: the second choice (threshold 4) is hidden.
  const std::string script = "$[99] = 5\n" + TimedScript({"A,*a,5", "B,*b,4", "C,*a,6"}, "},100,*late");
  Play({{"t.scp", script}});
  ASSERT_TRUE(RunUntilState(50));
  input().SetPointer(10, 10);
  host_.Frame();
  // The labels are the fake glyph source's white boxes.
  const std::vector<uint32_t> shot = host_.Shot();
  for (int row = 0; row < 3; ++row) {
    int white = 0;
    for (int y = 221 + 32 * row; y < 251 + 32 * row; ++y)
      for (int x = 100; x < 700; ++x) white += At(shot, x, y) == 0xFFFFFFu;
    EXPECT_EQ(white > 0, row != 1) << "row " << row;
  }

  // The pointer passes over the hidden row; a click there decides nothing.
  Click(400, 268);
  EXPECT_EQ(adv().Story().Choices().Selection(), 0);
  EXPECT_EQ(adv().Story().State().Script(), 50);
  input().SetPointer(400, 300);
  host_.Frame();
  EXPECT_EQ(adv().Story().Choices().Selection(), 2);

  // Nor do the keys reach it.
  input().SetPointer(10, 10);
  Tap(kDikUp);
  EXPECT_EQ(adv().Story().Choices().Selection(), 0);
  Tap(kDikReturn);
  EXPECT_EQ(adv().Story().State().Script(), 0);
  EXPECT_TRUE(Has(TakeLog(), SJIS("JUMP : ラベル *a ")));
}

// Up and Down pass over the rows hidden by their thresholds, and the
// selection starts on the first shown row, so that Enter takes a shown
// choice; with no row shown nothing but the time-out decides.
TEST_F(ChoiceTest, TheKeysPassOverHiddenChoices) {
  struct Case {
    const char* name;
    std::vector<std::string> lines;               // $[99] is 5
    int start;                                    // the selection when the choice opens
    std::vector<std::pair<uint8_t, int>> keys;    // a key and the selection after it
    int decided;                                  // the row Enter takes, or -1: none
  } cases[] = {
      {"the middle row hidden", {"A,*a,5", "B,*b,4", "C,*a,6"}, 0,
       {{kDikDown, 2}, {kDikDown, 0}, {kDikUp, 2}, {kDikUp, 0}, {kDikDown, 2}}, 2},
      {"the first row hidden", {"A,*a,4", "B,*b,5", "C,*a,9"}, 1,
       {{kDikUp, 2}, {kDikUp, 1}, {kDikDown, 2}, {kDikDown, 1}}, 1},
      {"only the first row shown", {"A,*a,5", "B,*b,1", "C,*b,2", "D,*b,3"}, 0, {{kDikUp, 0}, {kDikDown, 0}}, 0},
      {"no row shown", {"A,*a,1", "B,*b,2"}, 0, {{kDikUp, 0}, {kDikDown, 0}}, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    input().SetPointer(10, 10);
    Play({{"t.scp", "$[99] = 5\n" + TimedScript(c.lines, "},1,*late")}});
    ASSERT_TRUE(RunUntilState(50));
    EXPECT_EQ(adv().Story().Choices().Selection(), c.start);
    for (const auto& [key, selection] : c.keys) {
      Tap(key);
      EXPECT_EQ(adv().Story().Choices().Selection(), selection);
    }
    Tap(kDikReturn);
    if (c.decided >= 0) {
      EXPECT_EQ(adv().Story().State().Script(), 0);
      EXPECT_EQ(adv().Story().Choices().Selection(), c.decided);
      continue;
    }
    EXPECT_EQ(adv().Story().State().Script(), 50) << "Enter decided a hidden choice";
    ASSERT_TRUE(RunUntilState(0, 80));
    EXPECT_EQ(adv().Story().Choices().Selection(), 4);
    EXPECT_TRUE(Has(TakeLog(), SJIS("JUMP : ラベル *late ")));
  }
}

TEST_F(ChoiceTest, ADecisionStopsTheTickingAndEndsTheMovieBehindThePanel) {
  struct Case {
    const char* name;
    bool click;  // else Enter
  } cases[] = {{"click", true}, {"enter", false}};
  CBlankMovieOpener movies;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    input().SetPointer(10, 10);
    Play({{"t.scp", TimedScript(kTwoChoices, "},100,*late")}});
    ASSERT_TRUE(RunUntilState(50, 1));
    // A movie plays behind the panel (a player that shows nothing).
    PlayBlankMovie(adv(), dir_, movies);
    host_.Frame();
    ASSERT_NE(adv().MovieFrame().Player(), nullptr);
    if (c.click) {
      Click(400, 266);  // the second row
    } else {
      Tap(kDikDown);
      Tap(kDikReturn);
    }
    EXPECT_EQ(adv().Story().State().Script(), 0);
    EXPECT_TRUE(Has(TakeLog(), SJIS("JUMP : ラベル *b ")));
    EXPECT_EQ(sounds_.calls, (std::vector<std::string>{"stop 4", "play 4 loop", "stop 4"}))
        << "the ticking stops at once; no time-out sound";
    EXPECT_FALSE(adv().MovieFrame().Playing());
    EXPECT_EQ(adv().MovieFrame().Player(), nullptr) << "the movie's picture and sound end with it";
  }
}

TEST_F(ChoiceTest, TimedChoiceLinesAndClosingToken) {
  const std::string script = TimedScript(
      {"one,*a,3", "short,*a", "two,other,-2", "three,*b,x", "four,*a,1", "five,*b,1"}, "},7,*late,extra");
  Play({{"t.scp", script}});
  ASSERT_TRUE(RunUntilState(50));
  const CChoices::BattleSelectChoices& d = adv().Story().Choices().BattleSelect();
  EXPECT_EQ(adv().Story().Choices().Count(), 4);
  EXPECT_EQ(d.texts[0], "one");
  EXPECT_EQ(d.texts[1], "two");
  EXPECT_EQ(d.thresholds[1], -2);
  EXPECT_EQ(d.texts[2], "three");
  EXPECT_EQ(d.thresholds[2], 0) << "a threshold without digits is 0";
  EXPECT_EQ(d.texts[3], "four");
  EXPECT_EQ(d.targets[1], "other");
  EXPECT_EQ(d.time_limit, 7000);
  EXPECT_EQ(d.targets[4], "*late");
  EXPECT_TRUE(Has(TakeLog(), SJIS("'@battle_select short,*a' :　コマンド引数に問題があります。")))
      << "a line of two fields is an argument error";
}

TEST_F(ChoiceTest, TimedChoiceScreenshot) {
  Play({{"t.scp", TimedScript({SJIS("橋を渡る,*a,0"), SJIS("引き返す,*b,0")}, "},10,*late")}}, true);
  ASSERT_TRUE(RunUntilState(50, 1));
  input().SetPointer(400, 266);  // over the second row
  host_.Frames(20);               // 320 ms of 10 s: the first segment has run out
  EXPECT_EQ(adv().Story().Choices().Selection(), 1);
  const std::vector<uint32_t> shot = host_.Shot();
  std::string error;
  EXPECT_TRUE(WriteScreenshotPng(ADV_BINARY_DIR "/choice-timed.png", shot, kScreenWidth, kScreenHeight, &error))
      << error;
  EXPECT_EQ(ElapsedSegments(shot), FirstOfThirty(1));
  // The panel's top-left cell with its white notch, untinted.
  EXPECT_EQ(At(shot, 51, 175), 0xFFFFFFu);
}

}  // namespace
