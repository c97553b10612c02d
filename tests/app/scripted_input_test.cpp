/*
 * Checks scripted input from text to device state. ParseScriptedInput turns lines of "FRAME ACTION
 * ARGS" into events sorted by frame, or reports an error with its line number. CScriptedInput then
 * applies the events of a given frame to a CVirtualInputSource, which the tests poll as the game
 * would. Apply is called with rising frame numbers, and before the poll of that frame.
 */
#include "app/scripted_input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/platform_input.h"

namespace {

using Action = ScriptedInputEvent::Action;

// An event as a short text: "frame action args".
std::string Describe(const ScriptedInputEvent& e) {
  // Only the fields that belong to the action are printed, so a mismatch shows as readable text
  // such as "5 down 1".
  std::string s = std::to_string(e.frame) + " ";
  switch (e.action) {
    case Action::kMove: return s + "move " + std::to_string(e.x) + " " + std::to_string(e.y);
    case Action::kButtonDown: return s + "down " + std::to_string(e.button);
    case Action::kButtonUp: return s + "up " + std::to_string(e.button);
    case Action::kWheel: return s + "wheel " + std::to_string(e.wheel);
    case Action::kKeyDown: return s + "keydown " + std::to_string(e.key);
    case Action::kKeyUp: return s + "keyup " + std::to_string(e.key);
  }
  return s;
}

// A click or key line makes two events, the release one frame later: 5 gives 6. A press in frame 0
// is released in frame 2, not 1. Events of one frame keep script order, so the release made by "1
// key Esc" comes before the "2 keydown Esc" written after it. A wheel turn of 1 becomes 120, key
// names ignore case, and positions off the screen are kept.
TEST(ScriptedInputTest, ParsesEveryActionInFrameOrder) {
  const struct {
    const char* script;
    std::vector<std::string> want;
  } cases[] = {
      {"1 move 10 20", {"1 move 10 20"}},
      {"3 move -5 900  # off the screen", {"3 move -5 900"}},
      {"2 down left\n4 up left", {"2 down 0", "4 up 0"}},
      {"5 click right", {"5 down 1", "6 up 1"}},
      {"0 click middle", {"0 down 2", "2 up 2"}},
      {"7 wheel 1\n8 wheel -2", {"7 wheel 120", "8 wheel -240"}},
      {"1 key Enter", {"1 keydown 28", "2 keyup 28"}},
      {"1 keydown kpenter\r\n1 keydown ALT\r\n", {"1 keydown 156", "1 keydown 56"}},
      {"9 keyup S\n1 keydown S", {"1 keydown 31", "9 keyup 31"}},
      {"1 key Esc\n2 keydown Esc", {"1 keydown 1", "2 keyup 1", "2 keydown 1"}},
      {"# nothing\n\n   \n", {}},
      {"1 key PgUp\n1 key PgDn\n1 key KP9\n1 key KP3\n1 key Backspace",
       {"1 keydown 201", "1 keydown 209", "1 keydown 73", "1 keydown 81", "1 keydown 14", "2 keyup 201",
        "2 keyup 209", "2 keyup 73", "2 keyup 81", "2 keyup 14"}},
  };
  for (const auto& c : cases) {
    std::vector<ScriptedInputEvent> events;
    std::string error;
    ASSERT_TRUE(ParseScriptedInput(c.script, &events, &error)) << c.script << ": " << error;
    std::vector<std::string> got;
    for (const ScriptedInputEvent& e : events) got.push_back(Describe(e));
    EXPECT_EQ(got, c.want) << c.script;
  }
}

// Lines count from 1, and the messages are compared whole, so a change of wording in the parser
// has to be made here too.
TEST(ScriptedInputTest, ReportsTheFirstBadLine) {
  const struct {
    const char* script;
    const char* want;
  } cases[] = {
      {"1 move 1 1\nx move 1 1", "line 2: bad frame number 'x'"},
      {"-1 key Enter", "line 1: bad frame number '-1'"},
      {"1 press Enter", "line 1: unknown action 'press'"},
      {"1 key Hyper", "line 1: unknown key 'Hyper'"},
      {"1 click up", "line 1: unknown button 'up' (left, right or middle)"},
      {"1 move 10", "line 1: 'move' takes 2 arguments"},
      {"1 key", "line 1: 'key' takes 1 argument"},
      {"1 wheel 1.5", "line 1: bad wheel turn '1.5'"},
      {"1", "line 1: expected FRAME ACTION ARGS"},
  };
  for (const auto& c : cases) {
    std::vector<ScriptedInputEvent> events;
    std::string error;
    EXPECT_FALSE(ParseScriptedInput(c.script, &events, &error)) << c.script;
    EXPECT_EQ(error, c.want) << c.script;
  }
}

TEST(ScriptedInputTest, AppliesEachFramesEventsBeforeItsPoll) {
  std::vector<ScriptedInputEvent> events;
  std::string error;
  ASSERT_TRUE(ParseScriptedInput("1 move 30 40\n2 click left\n2 wheel 1\n3 keydown Space\n5 keyup Space", &events,
                                 &error));
  CScriptedInput scripted(events);
  CVirtualInputSource source;
  uint8_t keys[256];
  MouseSample mouse;

  scripted.Apply(1, &source);
  EXPECT_EQ(source.PointerX(), 30);
  EXPECT_EQ(source.PointerY(), 40);
  // The click belongs to frame 2, so applying frame 1 must not press the button early.
  EXPECT_FALSE(source.IsButtonSet(0));

  scripted.Apply(2, &source);
  EXPECT_TRUE(source.IsButtonSet(0));
  ASSERT_TRUE(source.PollMouse(&mouse));
  // One turn in the script reads as 120 in the mouse sample.
  EXPECT_EQ(mouse.wheel, 120);

  scripted.Apply(3, &source);
  EXPECT_FALSE(source.IsButtonSet(0)) << "a click is up in the next frame";
  ASSERT_TRUE(source.PollKeyboard(keys));
  // The key table is indexed by key code, and the poll right after frame 3 already sees Space
  // down.
  EXPECT_EQ(keys[kDikSpace], kInputHeld);

  scripted.Apply(4, &source);
  // Frame 4 has no events: Space stays down from frame 3, and the script is not done because the
  // release in frame 5 is still waiting.
  EXPECT_TRUE(source.IsKeySet(kDikSpace));
  EXPECT_FALSE(scripted.Done());
  scripted.Apply(5, &source);
  EXPECT_FALSE(source.IsKeySet(kDikSpace));
  // Done turns true once the last event has been applied.
  EXPECT_TRUE(scripted.Done());
}

}  // namespace
