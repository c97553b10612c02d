// The rollback screen over the sample rollback scene: how the story opens
// it, paging, the arrows and the scroll bar, leaving with the story as it
// was, and the restore button returning the story to the entry shown. A
// picture of the screen is left in build/rollback-screen.png.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/screenshot.h"
#include "platform/sjis_literal.h"
#include "rollback_scene_fixture.h"

namespace {

// The sample interface picture's colours of the restore button.
constexpr uint32_t kRestoreNormal = 0x1F5A7A;
constexpr uint32_t kRestoreLit = 0x40B4F0;

// Points on the screen.
constexpr int kRestoreX = 640, kButtonY = 580;
constexpr int kUpArrowX = 762, kUpArrowY = 448;
constexpr int kDownArrowX = 762, kDownArrowY = 535;
constexpr int kTrackX = 768;

class RollbackScreenTest : public RollbackSceneTest {
 protected:
  // The scene played to its fourth text, then the screen opened with Page
  // Up and its buttons at rest.
  void OpenAtTheLastText() {
    StartScene();
    PlayToText(4);
    Press(kDikPrior);
    ASSERT_EQ(adv().Mode(), kModeRollback);
    Frames(25);
    ASSERT_FALSE(adv().RollbackScreen().Sliding());
  }

  // Pixels of the colour inside the restore button's place.
  int RestoreButtonPixels(uint32_t rgb) {
    const std::vector<uint32_t> shot = host_.Shot();
    int n = 0;
    for (int y = 572; y < 588; ++y)
      for (int x = 576; x < 704; ++x)
        if ((shot[static_cast<size_t>(y) * kScreenWidth + x] & 0xFFFFFF) == rgb) ++n;
    return n;
  }
};

TEST_F(RollbackScreenTest, OpensFromTheStoryAndLeavingPutsTheStoryBackAsItWas) {
  // With one text only there is nothing to go back to.
  StartScene();
  PlayToText(1);
  Press(kDikPrior);
  EXPECT_EQ(adv().Mode(), kModeStory);

  PlayToText(4);
  const struct {
    const char* way;
    std::function<void()> open;
  } ways[] = {
      {"Page Up", [this] { Press(kDikPrior); }},
      {"keypad 9", [this] { Press(kDikNumpad9); }},
      {"the wheel turned up", [this] { Wheel(1); }},
  };
  for (const auto& w : ways) {
    SCOPED_TRACE(w.way);
    w.open();
    ASSERT_EQ(adv().Mode(), kModeRollback);
    // The newest text but one, whole at once, in the rollback colour.
    EXPECT_EQ(adv().RollbackScreen().Entry(), 2);
    EXPECT_EQ(adv().MessageWindow().Box().GetLine(0), kTexts[2]);
    EXPECT_EQ(adv().MessageWindow().Box().GetName(), SJIS("案内役"));
    EXPECT_EQ(adv().MessageWindow().Box().GetTextColor(), 0xFFF0);
    EXPECT_EQ(adv().MessageWindow().Box().IsWaitIconShown(), 0);
    EXPECT_EQ(adv().RollbackScreen().Selection(), CRollbackScreen::kRollbackCloseButton);

    // Enter right away decides on the close button: the page, its
    // speaker, colour, name plate and wait icon are back, and so is the
    // wait.
    Press(kDikReturn);
    EXPECT_EQ(adv().Mode(), kModeStory);
    EXPECT_EQ(adv().MessageWindow().Box().GetLine(0), kTexts[3]);
    EXPECT_EQ(adv().MessageWindow().Box().GetName(), SJIS("ミナ"));
    EXPECT_EQ(adv().MessageWindow().Box().GetTextColor(), 0x0FCE);
    EXPECT_EQ(adv().MessageWindow().Box().IsNameWindowShown(), 1);
    EXPECT_EQ(adv().MessageWindow().Box().IsWaitIconShown(), 1);
    EXPECT_EQ(adv().Story().State().Script(), CStoryState::kScriptPageDone);
    EXPECT_EQ(adv().Story().History().Count(), 4);
  }

  // Where the panel does not let the story into the screen.
  const struct {
    const char* what;
    std::function<void(CADV&)> set, undo;
  } refusals[] = {
      {"the window hidden by the player", [](CADV& a) { a.MessageWindow().HideByPlayer(); },
       [](CADV& a) { a.MessageWindow().ShowByPlayer(); }},
      {"an effect running", [](CADV& a) { a.Story().State().StartEffectWait(); },
       [](CADV& a) {
         a.Story().State().EndEffect();
         a.Story().State().SetScript(CStoryState::kScriptPageDone);
       }},
      {"the system menu open", [](CADV& a) { a.SystemMenu().OpenSystemMenu(); }, [](CADV& a) { a.SystemMenu().Close(); }},
  };
  for (const auto& r : refusals) {
    SCOPED_TRACE(r.what);
    r.set(adv());
    Press(kDikPrior);
    Wheel(1);
    EXPECT_EQ(adv().Mode(), kModeStory);
    r.undo(adv());
  }
}

TEST_F(RollbackScreenTest, PagesThroughTheOlderTextsAndLeavesPastTheNewest) {
  OpenAtTheLastText();
  const struct {
    const char* action;
    std::function<void()> act;
    int entry;  // -1: the screen was left
  } steps[] = {
      {"Page Up", [this] { Press(kDikPrior); }, 1},
      {"keypad 9", [this] { Press(kDikNumpad9); }, 0},
      {"the wheel up, at the oldest", [this] { Wheel(1); }, 0},
      {"Page Down", [this] { Press(kDikNext); }, 1},
      {"keypad 3", [this] { Press(kDikNumpad3); }, 2},
      {"the down arrow, at the newest", [this] { ClickAt(kDownArrowX, kDownArrowY); }, 2},
      {"the up arrow", [this] { ClickAt(kUpArrowX, kUpArrowY); }, 1},
      {"Enter on the up arrow", [this] { Press(kDikReturn); }, 0},
      {"the down arrow", [this] { ClickAt(kDownArrowX, kDownArrowY); }, 1},
      {"the wheel down", [this] { Wheel(-1); }, 2},
      {"the wheel down, at the newest", [this] { Wheel(-1); }, -1},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.action);
    s.act();
    if (s.entry < 0) {
      EXPECT_EQ(adv().Mode(), kModeStory);
      EXPECT_EQ(adv().MessageWindow().Box().GetLine(0), kTexts[3]);
      continue;
    }
    ASSERT_EQ(adv().Mode(), kModeRollback);
    EXPECT_EQ(adv().RollbackScreen().Entry(), s.entry);
    EXPECT_EQ(adv().MessageWindow().Box().GetLine(0), kTexts[s.entry]);
  }

  // Esc and a right click inside the window leave too.
  for (const bool esc : {true, false}) {
    Press(kDikPrior);
    ASSERT_EQ(adv().Mode(), kModeRollback);
    if (esc) {
      Press(kDikEscape);
    } else {
      ClickAt(300, 100, 1);
    }
    EXPECT_EQ(adv().Mode(), kModeStory) << (esc ? "Esc" : "right click");
  }
}

TEST_F(RollbackScreenTest, TheThumbFollowsADragAndTheRestoreButtonRestoresTheEntryShown) {
  OpenAtTheLastText();
  const SaveRecord first = adv().Story().History().Entry(0);
  adv().Story().State().SetAutoMode(true);

  // Three entries on 63 pixels: 21 to an entry, the thumb held at its
  // middle.
  host_.input().SetButton(0, true);
  const struct {
    int y;
    int entry;
  } drags[] = {{465, 0}, {524, 2}, {500, 1}, {470, 0}};
  for (const auto& d : drags) {
    host_.input().SetPointer(kTrackX, d.y);
    Frame();
    EXPECT_EQ(adv().RollbackScreen().Entry(), d.entry) << d.y;
    EXPECT_EQ(adv().MessageWindow().Box().GetLine(0), kTexts[d.entry]) << d.y;
    EXPECT_EQ(adv().RollbackScreen().Selection(), CRollbackScreen::kRollbackScrollBar);
    EXPECT_EQ(adv().Mode(), kModeRollback);
  }
  host_.input().SetButton(0, false);
  Frame();

  sound_.calls.clear();
  ClickAt(kRestoreX, kButtonY);
  ASSERT_EQ(adv().Mode(), kModeStory);
  EXPECT_FALSE(adv().Story().State().AutoMode());
  EXPECT_FALSE(adv().Story().State().SkipMode());
  EXPECT_EQ(*adv().Story().Interpreter().ScriptVariable(ScriptVarKind::kFav, 1), 1);
  EXPECT_EQ(adv().Story().History().Live().token_position, first.token_position);

  // The scene's sounds fade before the entry replaces them: the music and
  // the bell at once, the voices slowly.
  const std::vector<std::string> fades(sound_.calls.begin(), sound_.calls.begin() + 10);
  EXPECT_EQ(fades, (std::vector<std::string>{"bgm fade 0", "voice0 fade 2", "voice1 fade 2", "se2 fade 0",
                                             "voice2 fade 2", "voice3 fade 2", "voice4 fade 2", "voice5 fade 2",
                                             "voice6 fade 2", "voice7 fade 2"}));
  EXPECT_EQ(sound_.calls.at(10), "bgm stop");

  PlayToText(1, 1);
}

TEST_F(RollbackScreenTest, AnEntryRecordedWithTheRollbackOffCannotBeRestored) {
  OpenAtTheLastText();
  ASSERT_EQ(adv().Story().History().Entry(2).rollback_enabled, 0);

  // Neither drawn nor chosen by the pointer; the Left arrow chooses it, but
  // Enter then decides nothing.
  Frame();
  EXPECT_EQ(RestoreButtonPixels(kRestoreNormal), 0);
  EXPECT_EQ(RestoreButtonPixels(kRestoreLit), 0);
  host_.input().SetPointer(kRestoreX, kButtonY);
  Frame();
  EXPECT_EQ(adv().RollbackScreen().Selection(), CRollbackScreen::kRollbackCloseButton);
  Press(kDikLeft);
  EXPECT_EQ(adv().RollbackScreen().Selection(), CRollbackScreen::kRollbackRestoreButton);
  Press(kDikReturn);
  ClickAt(kRestoreX, kButtonY);
  EXPECT_EQ(adv().Mode(), kModeRollback);
  EXPECT_EQ(adv().Story().History().Count(), 4);
  EXPECT_EQ(*adv().Story().Interpreter().ScriptVariable(ScriptVarKind::kFav, 1), 4);

  // The entry before may be returned to: its button is there, lit under
  // the pointer.
  Press(kDikPrior);
  ASSERT_EQ(adv().RollbackScreen().Entry(), 1);
  EXPECT_EQ(adv().RollbackScreen().Selection(), CRollbackScreen::kRollbackRestoreButton);
  EXPECT_GT(RestoreButtonPixels(kRestoreLit), 1000);
  // The choice stays when the pointer leaves; the Right arrow takes it to
  // the close button.
  host_.input().SetPointer(300, 100);
  Frame();
  EXPECT_GT(RestoreButtonPixels(kRestoreLit), 1000);
  Press(kDikRight);
  EXPECT_GT(RestoreButtonPixels(kRestoreNormal), 1000);
  Press(kDikLeft);

  std::string error;
  EXPECT_TRUE(WriteScreenshotPng(ADV_BINARY_DIR "/rollback-screen.png", host_.Shot(), 800, 600, &error)) << error;
}

// Enter on the restore button in the frame that pages onto an entry
// recorded with the rollback off restores nothing: the screen stays on
// that entry and the story is as it was.
TEST_F(RollbackScreenTest, PagingOntoAnEntryThatCannotBeRestoredInTheDecidingFrameRestoresNothing) {
  OpenAtTheLastText();
  ASSERT_EQ(adv().Story().History().Entry(2).rollback_enabled, 0);
  Press(kDikPrior);
  ASSERT_EQ(adv().RollbackScreen().Entry(), 1);
  Press(kDikLeft);
  ASSERT_EQ(adv().RollbackScreen().Selection(), CRollbackScreen::kRollbackRestoreButton);

  host_.input().SetKey(kDikNext, true);
  host_.input().SetKey(kDikReturn, true);
  Frame();
  host_.input().SetKey(kDikNext, false);
  host_.input().SetKey(kDikReturn, false);
  Frame();
  EXPECT_EQ(adv().Mode(), kModeRollback);
  EXPECT_EQ(adv().RollbackScreen().Entry(), 2);
  EXPECT_EQ(adv().Story().History().Count(), 4);
  EXPECT_EQ(*adv().Story().Interpreter().ScriptVariable(ScriptVarKind::kFav, 1), 4);
}

TEST_F(RollbackScreenTest, TheButtonsSlideInFromTheRight) {
  StartScene();
  PlayToText(2);
  host_.input().SetKey(kDikPrior, true);
  Frame();  // the story opens the screen
  host_.input().SetKey(kDikPrior, false);
  ASSERT_EQ(adv().Mode(), kModeRollback);
  const struct {
    int frames;  // of 16 ms, drawn so far
    float restore_x;
    float close_x;
    bool sliding;
  } stages[] = {
      {1, 800 - 14.336f, 1056 - 14.336f, true},
      {15, 800 - 15 * 14.336f, 1056 - 15 * 14.336f, true},
      {16, 576, 1056 - 16 * 14.336f, true},
      {24, 576, 1056 - 24 * 14.336f, true},
      {25, 576, 704, false},
  };
  int drawn = 0;
  for (const auto& s : stages) {
    Frames(s.frames - drawn);
    drawn = s.frames;
    EXPECT_NEAR(adv().RollbackScreen().RestoreButtonX(), s.restore_x, 0.01f) << s.frames;
    EXPECT_NEAR(adv().RollbackScreen().CloseButtonX(), s.close_x, 0.01f) << s.frames;
    EXPECT_EQ(adv().RollbackScreen().Sliding(), s.sliding) << s.frames;
  }
}

}  // namespace
