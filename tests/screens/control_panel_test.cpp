// The in-game panel over a story that waits at the end of a page: its
// buttons hit by the 8x8 pointer box, its keys, the turning menu icon, and
// clicks on it that do not pass the page; and what the player had open of
// it when an out wipe hid the window.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/sjis_literal.h"
#include "script/story_frame_fixture.h"

namespace {

class Panel : public StoryFrameTest {
 protected:
  void SetUp() override {
    StoryFrameTest::SetUp();
    // Unread text: skip mode types it but does not pass it.
    Load(SJIS("@text,0\n{\nあいう\n}\n@text,0\n{\nかき\n}\n"));
    ASSERT_GT(FramesUntilState(CStoryState::kScriptPageDone), 0);
  }
  // The pointer there for a frame (the panel sees it), then a click.
  void ClickAt(int x, int y) {
    MoveTo(x, y);
    Frame();
    Click();
  }
};

TEST_F(Panel, ButtonsAreHitByThePointerBoxAndTheirClicksStayWithThePanel) {
  struct Row {
    int x, y;
    uint8_t auto_mode, skip_mode;  // after the click
    bool passes_page;
  };
  // Auto spans (688, 428)-(752, 444), skip (624, 428)-(688, 444); the box
  // reaches 8 pixels right and down from the pointer, and boxes that only
  // touch a button miss it. Over both, skip is the one hit.
  const Row rows[] = {
      {700, 432, 1, 0, false}, {744, 432, 1, 0, false}, {751, 432, 1, 0, false}, {700, 421, 1, 0, false},
      {700, 443, 1, 0, false}, {617, 432, 0, 1, false}, {684, 432, 0, 1, false}, {616, 432, 0, 0, true},
      {700, 420, 0, 0, true},  {700, 444, 0, 0, true},
      // The menu icon is no button, but its clicks do not pass the page
      // either.
      {768, 428, 0, 0, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::to_string(row.x) + ", " + std::to_string(row.y));
    adv().Story().State().SetAutoMode(false);
    adv().Story().State().SetSkipMode(false);
    adv().Story().State().SetScript(CStoryState::kScriptPageDone);
    adv().StoryFrame().PageTyped();
    ClickAt(row.x, row.y);
    EXPECT_EQ(adv().Story().State().AutoMode(), row.auto_mode);
    EXPECT_EQ(adv().Story().State().SkipMode(), row.skip_mode);
    EXPECT_EQ(adv().ControlPanel().PointerOnButton(), (row.auto_mode | row.skip_mode) != 0);
    EXPECT_EQ(adv().Story().State().Script(), row.passes_page ? CStoryState::kScriptRun : CStoryState::kScriptPageDone);
  }
}

TEST_F(Panel, TheHoveredButtonIsLitAndTheStateShowsInItsPicture) {
  MoveTo(700, 432);
  Frame();
  EXPECT_EQ(adv().Kit().PanelPiece(0).GetAlpha(0), 255);
  EXPECT_EQ(adv().Kit().PanelPiece(2).GetAlpha(0), 170);
  MoveTo(400, 300);
  Frame();
  EXPECT_EQ(adv().Kit().PanelPiece(0).GetAlpha(0), 170);
  EXPECT_EQ(adv().Kit().PanelPiece(2).GetAlpha(0), 170);
}

TEST_F(Panel, KeysChooseAndDecideAtOnce) {
  struct Row {
    const char* name;
    std::vector<std::vector<uint8_t>> frames;  // the keys pressed in each frame
    uint8_t auto_mode, skip_mode;
  };
  const Row rows[] = {
      {"4", {{kDik4}}, 1, 0},
      {"4, 4", {{kDik4}, {kDik4}}, 0, 0},
      {"3", {{kDik3}}, 0, 1},
      {"3, 3", {{kDik3}, {kDik3}}, 0, 0},
      {"4, then 3 switches auto off", {{kDik4}, {kDik3}}, 0, 1},
      {"3 and 4 together: the later key wins", {{kDik3, kDik4}}, 1, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    adv().Story().State().SetAutoMode(false);
    adv().Story().State().SetSkipMode(false);
    for (const std::vector<uint8_t>& keys : row.frames) {
      for (uint8_t key : keys) Hold(key, true);
      Frame();
      for (uint8_t key : keys) Hold(key, false);
      Frame();
    }
    EXPECT_EQ(adv().Story().State().AutoMode(), row.auto_mode);
    EXPECT_EQ(adv().Story().State().SkipMode(), row.skip_mode);
    EXPECT_EQ(adv().Story().State().Script(), CStoryState::kScriptPageDone);
  }
}

TEST_F(Panel, TheKeys1And2OpenTheSaveAndLoadScreensThatReturnToTheStory) {
  struct Row {
    uint8_t key;
    uint8_t save_mode;
  };
  for (const Row row : {Row{kDik1, 1}, Row{kDik2, 0}}) {
    SCOPED_TRACE(row.save_mode != 0 ? "1: save" : "2: load");
    adv().ShowMode(kModeStory);
    Press(row.key);
    EXPECT_EQ(adv().Mode(), kModeSaveLoad);
    EXPECT_EQ(adv().SaveLoadScreen().Saving(), row.save_mode != 0);
    EXPECT_EQ(adv().SaveLoadScreen().ReturnMode(), kModeStory);
    // The story waits where it was.
    EXPECT_EQ(adv().Story().State().Script(), CStoryState::kScriptPageDone);
  }
}

TEST_F(Panel, AutoRestartsItsTimerAndWorksWhileAnEffectRuns) {
  // Auto mode has waited at the page end for a while when it is switched
  // off.
  adv().Story().State().SetAutoMode(true);
  Frames(3);
  adv().Story().State().SetAutoMode(false);
  ASSERT_GT(adv().StoryFrame().Look().auto_timer, 0);
  adv().Story().State().StartEffectWait();
  Press(kDik4);
  EXPECT_TRUE(adv().Story().State().AutoMode());
  EXPECT_EQ(adv().StoryFrame().Look().auto_timer, 0);
}

TEST_F(Panel, AWindowHiddenByThePlayerHidesThePanelAndStopsItsKeys) {
  Click(1);
  ASSERT_EQ(FramesUntilState(CStoryState::kScriptPageDone), 7);
  ASSERT_TRUE(adv().MessageWindow().HiddenByPlayer());
  Press(kDik4);
  Press(kDik3);
  EXPECT_FALSE(adv().Story().State().AutoMode());
  EXPECT_FALSE(adv().Story().State().SkipMode());
  MoveTo(700, 432);
  Frames(2);
  EXPECT_FALSE(adv().ControlPanel().PointerOnButton());
}

TEST_F(Panel, TheMenuIconTurnsWhileHoveredAndStaysWhereItStopped) {
  ASSERT_EQ(adv().Kit().MenuIconAngle(), 0) << "standing since the set-up";
  MoveTo(768, 428);
  Frames(10);
  // 0.36 degrees a millisecond.
  EXPECT_NEAR(adv().Kit().MenuIconAngle(), 57.6f, 0.01f);
  EXPECT_EQ(adv().Kit().MenuIcon(1).GetAlpha(0), 255);
  MoveTo(400, 300);
  Frames(10);
  EXPECT_NEAR(adv().Kit().MenuIconAngle(), 57.6f, 0.01f);
  EXPECT_EQ(adv().Kit().MenuIcon(0).GetAlpha(0), 128);
  // Past 359 degrees it wraps: 52 more frames of 5.76 degrees come to
  // 357.12, the next one past 359.
  MoveTo(768, 428);
  Frames(52);
  EXPECT_NEAR(adv().Kit().MenuIconAngle(), 357.12f, 0.01f);
  Frame();
  EXPECT_NEAR(adv().Kit().MenuIconAngle(), 2.88f, 0.01f);
}

// An out wipe that ends while the player has something of the panel open
// hides the window under it. Whatever was open, it can still be closed
// and the story goes on: the menu keeps taking its input over the hidden
// window, and a pointer left on a button no longer holds the story once
// the buttons are gone.
enum class OpenThing { kMenuAtRest, kMenuSlidingIn, kMenuSlidingOut, kTitleQuestion, kPointerOnAuto, kPointerOnSkip };

struct OpenCase {
  const char* name;
  OpenThing what;
  int frame;  // of the wipe's 50, where it is opened
};

void PrintTo(const OpenCase& c, std::ostream* out) { *out << c.name; }

class PanelUnderAnOutWipe : public StoryFrameTest, public ::testing::WithParamInterface<OpenCase> {
 protected:
  // 800 ms: 50 frames.
  static constexpr int kWipeFrames = 50;

  void SetUp() override {
    StoryFrameTest::SetUp();
    // The window is shown (the fixture's start), and the wipe begins in
    // the first frame.
    Load("@effect_wipe3_out 800\n@effect_wipe3_in 160\n$[0] = 1\n");
    ASSERT_GT(FramesUntilState(CStoryState::kScriptEffect, 5), 0);
    ASSERT_FALSE(adv().MessageWindow().HiddenByScript());
  }
  bool StoryWentOn() { return *adv().Story().Interpreter().ScriptVariable(ScriptVarKind::kLocal, 0) == 1; }
  void OpenMenuToRest() {
    Press(kDikBack);
    ASSERT_TRUE(adv().SystemMenu().MenuOpen());
    for (int n = 0; n < 100 && adv().SystemMenu().State() != 0; ++n) Frame();
  }
  void CloseMenu() {
    for (int n = 0; n < 100 && adv().SystemMenu().State() != 0; ++n) Frame();
    Press(kDikBack);
  }

  void Open(OpenThing what) {
    switch (what) {
      case OpenThing::kMenuAtRest:
        OpenMenuToRest();
        break;
      case OpenThing::kMenuSlidingIn:
        Press(kDikBack);
        break;
      case OpenThing::kMenuSlidingOut:
        OpenMenuToRest();
        Press(kDikEscape);
        break;
      case OpenThing::kTitleQuestion:
        OpenMenuToRest();
        MoveTo(690, 428);
        Frame();
        Click();
        ASSERT_TRUE(adv().FrameInput().DialogOpen());
        break;
      case OpenThing::kPointerOnAuto:
        MoveTo(700, 432);
        break;
      case OpenThing::kPointerOnSkip:
        MoveTo(650, 432);
        break;
    }
  }
  void Close(OpenThing what) {
    switch (what) {
      case OpenThing::kTitleQuestion:
        // No to the question; the menu is still there.
        Press(kDikEscape);
        ASSERT_FALSE(adv().FrameInput().DialogOpen());
        ASSERT_TRUE(adv().SystemMenu().MenuOpen());
        CloseMenu();
        break;
      case OpenThing::kMenuAtRest:
      case OpenThing::kMenuSlidingIn:
        CloseMenu();
        break;
      default:
        // Nothing to close: the slide out ends by itself, and the pointer
        // stays where it is.
        break;
    }
  }
};

TEST_P(PanelUnderAnOutWipe, WhatWasOpenCanBeClosedAndTheStoryGoesOn) {
  const OpenCase& c = GetParam();
  Frames(c.frame);
  ASSERT_NO_FATAL_FAILURE(Open(c.what));
  // The wipe ends under what is open and takes the window with it.
  for (int n = 0; n < kWipeFrames && !adv().MessageWindow().HiddenByScript(); ++n) Frame();
  ASSERT_TRUE(adv().MessageWindow().HiddenByScript());
  Frames(5);
  ASSERT_NO_FATAL_FAILURE(Close(c.what));
  for (int n = 0; n < 100 && !StoryWentOn(); ++n) Frame();
  EXPECT_FALSE(adv().SystemMenu().MenuOpen());
  EXPECT_TRUE(StoryWentOn());
}

INSTANTIATE_TEST_SUITE_P(
    Open, PanelUnderAnOutWipe,
    ::testing::Values(OpenCase{"MenuAtRest", OpenThing::kMenuAtRest, 5},
                      OpenCase{"MenuSlidingIn", OpenThing::kMenuSlidingIn, 47},
                      OpenCase{"MenuSlidingOut", OpenThing::kMenuSlidingOut, 20},
                      OpenCase{"TitleQuestion", OpenThing::kTitleQuestion, 5},
                      OpenCase{"PointerOnAuto", OpenThing::kPointerOnAuto, 5},
                      OpenCase{"PointerOnSkip", OpenThing::kPointerOnSkip, 48}),
    [](const ::testing::TestParamInfo<OpenCase>& info) { return std::string(info.param.name); });

}  // namespace
