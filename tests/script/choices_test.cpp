// @select in the running story: the rows and their places, the pointer and
// the keys, the targets, the block's reading and what a choice (of either
// kind) does to auto and skip mode and to the read text, and with blocks
// that hold nothing to choose.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/screenshot.h"
#include "choice_fixture.h"
#include "platform/platform_input.h"
#include "platform/sjis_literal.h"

namespace {

constexpr int kBoxX = 144;

// A script of a choice with the given lines, then MARK (a token that is no
// command: it shows where the story went on after the block) and the
// labels "*a" and "*b".
std::string SelectScript(const std::vector<std::string>& lines) {
  std::string script = "@select\n{\n";
  for (const std::string& line : lines) script += line + "\n";
  return script + "}\nMARK\na:\nAT_A\nb:\nAT_B\n";
}

// The choice lines "1,*a", "2,*a", ... (one-character texts).
std::vector<std::string> Lines(int count) {
  std::vector<std::string> lines;
  for (int i = 0; i < count; ++i) lines.push_back(std::to_string(i + 1) + ",*a");
  return lines;
}

TEST_F(ChoiceTest, RowsStandAtTheirPlacesForEachCount) {
  struct Case {
    int count;
    std::vector<int> ys;
  } cases[] = {
      {1, {262}},
      {2, {232, 292}},
      {3, {202, 262, 322}},
      {4, {172, 232, 292, 352}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    Play({{"t.scp", SelectScript(Lines(c.count))}});
    ASSERT_TRUE(RunUntilState(5));
    input().SetPointer(10, 10);
    host_.Frame();
    ASSERT_EQ(adv().Story().Choices().Count(), c.count);
    const std::vector<uint32_t> shot = host_.Shot();
    for (int i = 0; i < c.count; ++i) {
      const int y = c.ys[i];
      const CGlyphText& label = adv().ChoicePieces().Label(i);
      EXPECT_EQ(label.GetY(), y) << "row " << i;
      EXPECT_EQ(label.GetX(), kBoxX + (512 - 28) / 2) << "row " << i;
      // The box's top border three pixels deep, 8 above the row; nothing
      // just above it or below its bottom border.
      EXPECT_NE(At(shot, kBoxX + 20, y - 7), 0u) << "row " << i;
      EXPECT_EQ(At(shot, kBoxX + 20, y - 12), 0u) << "row " << i;
      EXPECT_EQ(At(shot, kBoxX + 20, y + 40), 0u) << "row " << i;
    }
    // The selected first row is filled with its blue, the others are dark.
    EXPECT_NE(At(shot, kBoxX + 20, c.ys[0] + 14), 0u);
    if (c.count > 1) {
      EXPECT_EQ(At(shot, kBoxX + 20, c.ys[1] + 14), 0u);
    }
  }
}

TEST_F(ChoiceTest, UpAndDownWrapAroundTheRows) {
  struct Case {
    const char* name;
    std::vector<uint8_t> keys;
    int selection;
  } cases[] = {
      {"up from the first row", {kDikUp}, 2},
      {"down", {kDikDown}, 1},
      {"down past the last row", {kDikDown, kDikDown, kDikDown}, 0},
      {"up twice", {kDikUp, kDikUp}, 1},
      {"down then up", {kDikDown, kDikUp}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Play({{"t.scp", SelectScript(Lines(3))}});
    input().SetPointer(10, 10);
    ASSERT_TRUE(RunUntilState(5));
    for (uint8_t key : c.keys) Tap(key);
    EXPECT_EQ(adv().Story().Choices().Selection(), c.selection);
    EXPECT_EQ(adv().Story().State().Script(), 5) << "the keys only move the selection";
  }
}

// A click decides only over a row (bounds exclusive); Enter decides the row
// last selected, by the pointer or the keys, wherever the pointer is.
TEST_F(ChoiceTest, AClickDecidesOnlyOverARowAndEnterDecidesTheLastSelected) {
  // Two rows at y 232 and 292, from x 144 to 656.
  struct Case {
    int x, y;
    int decided;  // row, or -1
  } cases[] = {
      {145, 246, 0}, {655, 246, 0}, {400, 233, 0}, {400, 259, 0}, {400, 300, 1},
      {144, 246, -1}, {656, 246, -1}, {400, 232, -1}, {400, 260, -1}, {400, 276, -1}, {400, 20, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    Play({{"t.scp", SelectScript({"A,*a", "B,*b"})}});
    ASSERT_TRUE(RunUntilState(5));
    Tap(kDikDown);  // row 1 selected by the keys
    Click(c.x, c.y);
    const std::string log = TakeLog();
    if (c.decided < 0) {
      EXPECT_EQ(adv().Story().State().Script(), 5);
      EXPECT_EQ(adv().Story().Choices().Selection(), 1) << "the selection stays";
      EXPECT_FALSE(Has(log, "JUMP"));
    } else {
      EXPECT_EQ(adv().Story().State().Script(), 0);
      EXPECT_TRUE(Has(log, c.decided == 0 ? SJIS("JUMP : ラベル *a ") : SJIS("JUMP : ラベル *b "))) << log;
    }
  }

  // The pointer selects the first row and leaves it; the keys then move on.
  for (const bool key_after : {false, true}) {
    SCOPED_TRACE(key_after);
    Play({{"t.scp", SelectScript({"A,*a", "B,*b"})}});
    ASSERT_TRUE(RunUntilState(5));
    input().SetPointer(400, 246);
    host_.Frame();
    input().SetPointer(400, 20);
    host_.Frame();
    if (key_after) Tap(kDikDown);
    Tap(kDikReturn);
    EXPECT_EQ(adv().Story().State().Script(), 0);
    EXPECT_TRUE(Has(TakeLog(), key_after ? SJIS("JUMP : ラベル *b ") : SJIS("JUMP : ラベル *a ")));
  }
}

TEST_F(ChoiceTest, TargetsJumpToALabelOrStartAnotherScript) {
  struct Case {
    const char* target;
    const char* log;
    const char* script;  // the stream's name afterwards
    const char* next;    // the token the story goes on with
  } cases[] = {
      {"*b", SJIS("JUMP : ラベル *b "), "SCP\\t.scp", "AT_B"},
      {"other", "Load Script [other]", "SCP\\other.scp", "OTHER_START"},
      {"*none", SJIS("ERROR : ラベル *none はスクリプトファイル SCP\\t.scp にありません。"), "SCP\\t.scp", "MARK"},
      {"missing", "ERROR: Load fail [missing]", "SCP\\missing.scp", nullptr},
      {"", "the choice has no target", "SCP\\t.scp", "MARK"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    Play({{"t.scp", SelectScript({std::string("go,") + c.target})}, {"other.scp", "OTHER_START\n"}});
    ASSERT_TRUE(RunUntilState(5));
    // The decision's frame follows the target; the story goes on in the
    // next.
    input().SetKey(kDikReturn, true);
    host_.Frame();
    input().SetKey(kDikReturn, false);
    EXPECT_EQ(adv().Story().State().Script(), 0);
    const std::string log = TakeLog();
    EXPECT_TRUE(Has(log, c.log)) << log;
    EXPECT_EQ(adv().Story().Interpreter().Tokens().GetName(), c.script);
    if (std::string(c.target) == "other") {
      EXPECT_EQ(adv().Story().Interpreter().Tokens().line, 1) << "the new script starts on its line 1";
    }
    host_.Frame();
    const std::string after = TakeLog();
    if (c.next != nullptr) {
      EXPECT_TRUE(Has(after, std::string("(") + c.next + ")")) << after;
    } else {
      EXPECT_FALSE(Has(after, "(MARK)")) << "a script that failed to load has ended: " << after;
    }
  }
}

TEST_F(ChoiceTest, TheBlockKeepsFourChoicesAndPassesOverOtherTokens) {
  Play({{"t.scp", SelectScript({"one,*a", "no comma here", "two,*b", "three,x,y", "four,*a", "five,*b"})}});
  ASSERT_TRUE(RunUntilState(5));
  EXPECT_EQ(adv().Story().Choices().Count(), 4);
  const std::string texts[] = {"one", "two", "three", "four"};
  const std::string targets[] = {"*a", "*b", "x,y", "*a"};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(adv().Story().Choices().Select().texts[i], texts[i]);
    EXPECT_EQ(adv().Story().Choices().Select().targets[i], targets[i]) << "everything after the first comma";
    EXPECT_EQ(adv().ChoicePieces().Label(i).GetText(), texts[i]);
  }
  // The fifth line is not a row: Up from the first goes to the fourth.
  Tap(kDikUp);
  EXPECT_EQ(adv().Story().Choices().Selection(), 3);
}

// A choice text of 64 characters or more is refused by its label: its row
// stays, empty, and the argument error line names the text. 63 characters
// (two-byte ones too) fit and are not logged.
TEST_F(ChoiceTest, AChoiceTextTooLongForItsLabelIsLoggedAndLeavesItsRowEmpty) {
  const std::string too_long(64, 'x');
  std::string wide;
  for (int i = 0; i < 63; ++i) wide += "\x82\xA0";  // a two-byte character
  struct Case {
    const char* command;
    std::string block;  // "{" up to the closing token
    int32_t state;
  } cases[] = {
      {"@select", "{\n" + too_long + ",*a\n" + wide + ",*b\n}\n", 5},
      {"@battle_select", "{\n" + too_long + ",*a,0\n" + wide + ",*b,0\n},10,*a\n", 50},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    Play({{"t.scp", std::string(c.command) + "\n" + c.block + "MARK\na:\nAT_A\nb:\nAT_B\n"}});
    ASSERT_TRUE(RunUntilState(c.state));
    const std::string log = TakeLog();
    EXPECT_TRUE(Has(log, std::string("'") + c.command + " " + too_long + SJIS("' :　コマンド引数に問題があります。")))
        << log;
    EXPECT_FALSE(Has(log, wide)) << log;
    EXPECT_EQ(adv().Story().Choices().Count(), 2);
    EXPECT_EQ(adv().ChoicePieces().Label(0).GetCount(), -1);
    EXPECT_EQ(adv().ChoicePieces().Label(1).GetCount(), 63);
  }
}

TEST_F(ChoiceTest, BlocksThatCannotBeChosenLeaveTheStoryGoingOn) {
  struct Case {
    const char* script;
    const char* log;
    bool goes_on;  // MARK runs afterwards
  } cases[] = {
      {"@select\n{\n}\nMARK\n", "@select: the block holds no choice; the story goes on", true},
      {"@select\n{\nonly words\n}\nMARK\n", "@select: the block holds no choice; the story goes on", true},
      {"@select\nMARK\n", "not found { in @select", false},
      {"@select\n{\na,*a\nMARK\n", "not found } in @select", false},
      {"@battle_select\n{\n},5,*a\nMARK\n", "@battle_select: the block holds no choice; the story goes on", true},
      {"@battle_select\nMARK\n", "not found { in @battle_select", false},
      {"@battle_select\n{\na,*a,0\n}\nMARK\n", "not found } in @battle_select", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    Play({{"t.scp", c.script}});
    host_.Frame();
    host_.Frame();
    const std::string log = TakeLog();
    EXPECT_TRUE(Has(log, c.log)) << log;
    EXPECT_EQ(adv().Story().State().Script(), 0);
    EXPECT_EQ(Has(log, "(MARK)"), c.goes_on) << log;
    EXPECT_EQ(sounds_.calls, std::vector<std::string>{}) << "no ticking";
    // No key reaches a row that does not exist.
    Tap(kDikUp);
    Tap(kDikReturn);
    EXPECT_EQ(adv().Story().State().Script(), 0);
  }
}

// Both choice commands: auto and skip mode end at a choice unless the
// settings keep them; the running script counts as read up to the block's
// end.
TEST_F(ChoiceTest, AChoiceEndsAutoAndSkipModeUnlessKeptAndMarksTheTextRead) {
  const std::string select = "@select\n{\na,*a\n}\n";
  const std::string timed = "@battle_select\n{\na,*a,0\n},10,*a\n";
  struct Case {
    const std::string* script;
    int32_t state;
    uint8_t keep_auto, keep_skip;
  } cases[] = {
      {&select, 5, 0, 0}, {&select, 5, 1, 0}, {&select, 5, 0, 1}, {&select, 5, 1, 1},
      {&timed, 50, 0, 0}, {&timed, 50, 1, 0}, {&timed, 50, 0, 1}, {&timed, 50, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << *c.script << " auto " << int(c.keep_auto) << " skip " << int(c.keep_skip));
    Play({{"t.scp", "\n\n" + *c.script + "a:\n"}});
    adv().Settings().Record().auto_at_choice = c.keep_auto;
    adv().Settings().Record().skip_at_choice = c.keep_skip;
    adv().Story().State().SetAutoMode(true);
    adv().Story().State().SetSkipMode(true);
    ASSERT_TRUE(RunUntilState(c.state));
    EXPECT_EQ(adv().Story().State().AutoMode(), c.keep_auto);
    EXPECT_EQ(adv().Story().State().SkipMode(), c.keep_skip);
    EXPECT_EQ(adv().ReadText().ReadTextLine("SCP\\t.scp"), 6) << "the line of the closing brace";
  }
}

TEST_F(ChoiceTest, NothingHappensWhileTheSystemMenuOrTheDialogIsOpen) {
  Play({{"t.scp", SelectScript({"A,*a", "B,*b"})}});
  ASSERT_TRUE(RunUntilState(5));
  adv().SystemMenu().OpenSystemMenu();
  Click(400, 300);
  Tap(kDikReturn);
  EXPECT_EQ(adv().Story().State().Script(), 5);
  EXPECT_EQ(adv().Story().Choices().Selection(), 0) << "the pointer is not followed";
  adv().SystemMenu().Close();

  adv().ConfirmDialog().Open(adv().FrameInput());
  input().SetPointer(400, 300);
  host_.Frame();
  Tap(kDikDown);
  EXPECT_EQ(adv().Story().State().Script(), 5);
  EXPECT_EQ(adv().Story().Choices().Selection(), 0);
  adv().ConfirmDialog().Close(adv().FrameInput());
}

TEST_F(ChoiceTest, Screenshot) {
  Play({{"t.scp", SelectScript({SJIS("森の小道へ,*a"), SJIS("川辺の道へ,*b"), SJIS("引き返す,*a")})}}, true);
  ASSERT_TRUE(RunUntilState(5));
  input().SetPointer(400, 276);  // over the middle row
  host_.Frame();
  EXPECT_EQ(adv().Story().Choices().Selection(), 1);
  const std::vector<uint32_t> shot = host_.Shot();
  std::string error;
  EXPECT_TRUE(WriteScreenshotPng(ADV_BINARY_DIR "/choice-select.png", shot, kScreenWidth, kScreenHeight, &error))
      << error;
  // The selected row: the blue fill (alpha 192 over black) beside its label.
  const uint32_t fill = At(shot, kBoxX + 20, 262 + 14);
  EXPECT_NEAR(static_cast<int>(fill >> 8 & 0xFF), 0x40 * 192 / 255, 2);
  EXPECT_NEAR(static_cast<int>(fill & 0xFF), 0xA0 * 192 / 255, 2);
}

}  // namespace
