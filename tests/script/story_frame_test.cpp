// The story frame's waits driven by scripted input on a fixed 16 ms clock:
// typing at the text speeds, pause signs and page ends, the held Ctrl,
// skip and auto mode, the player hiding the window, the script's window
// fades and effects, the timed wait, the ending and the screen fades.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "blank_movie.h"
#include "platform/sjis_literal.h"
#include "story_frame_fixture.h"

namespace {

using Story = StoryFrameTest;

constexpr const char* kOnePage = SJIS("@text,0\n{\nあいうえお\n}\n");
// A pause sign in the first page; the second page closes the script.
constexpr const char* kPausedPage = SJIS("@text,0\n{\nあい▽うえ\n}\n@text,0\n{\nか\n}\n");

TEST_F(Story, TypingFollowsTheTextSpeed) {
  struct Row {
    int speed;
    int frames;  // after the frame that ran the text command
    int glyphs;
    int32_t state;
  };
  // Speed 0 types a character on the frame after the 250 ms countdown has
  // fallen below 0 (17 frames of 16 ms); speed 5 every second frame (the
  // 15 ms countdown falls below 0 in one); speed 7 the page at once. The
  // end of the page is reported by the call after the last glyph.
  const Row rows[] = {
      {0, 16, 0, 1}, {0, 17, 1, 1}, {0, 34, 2, 1}, {0, 101, 5, 1}, {0, 102, 5, 3},
      {5, 1, 0, 1},  {5, 2, 1, 1},  {5, 4, 2, 1},  {5, 11, 5, 1},  {5, 12, 5, 3},
      {7, 1, 5, 3},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE("speed " + std::to_string(row.speed) + " after " + std::to_string(row.frames) + " frames");
    adv().Settings().Record().text_speed = row.speed;
    Load(kOnePage);
    Frame();
    ASSERT_EQ(adv().Story().State().Script(), CStoryState::kScriptTyping);
    Frames(row.frames);
    EXPECT_EQ(box().GetGlyphCount(), row.glyphs);
    EXPECT_EQ(adv().Story().State().Script(), row.state);
    // The wait icon comes with the end of the page.
    EXPECT_EQ(box().IsWaitIconShown(), row.state == CStoryState::kScriptPageDone ? 1 : 0);
    box().ShowWaitIcon(0);
  }
}

// The story as a test drives it: the text command holds the interpreter
// in the frame it runs, the page typed at once stops at its pause sign in
// the next and shows its text, and after a decide the rest is typed in the
// frame after.
TEST_F(Story, TheDriverRunsUntilThePageWaitsAndReadsIt) {
  Load(kPausedPage);
  EXPECT_EQ(story().RunUntilWaits(), 1);
  EXPECT_EQ(story().State(), CStoryState::kScriptTyping);
  EXPECT_EQ(FramesUntilState(CStoryState::kScriptPaused), 1);
  const StoryPage page = story().Page();
  EXPECT_EQ(page, (StoryPage{"", {SJIS("あい▽うえ"), "", ""}, false})) << page;
  Press(kDikReturn);
  EXPECT_EQ(story().State(), CStoryState::kScriptTyping);
  EXPECT_EQ(FramesUntilState(CStoryState::kScriptPageDone), 1);
  EXPECT_EQ(story().RunUntilWaits(5), 1) << "it still waits";
  EXPECT_EQ(story().Shot().size(), 800u * 600u);
}

TEST_F(Story, ADecideCompletesThePageBeingTyped) {
  adv().Settings().Record().text_speed = 0;
  Load(kPausedPage);
  Frames(20);
  ASSERT_EQ(box().GetGlyphCount(), 1);
  // Up to the pause sign at once, then the rest.
  Press(kDikReturn);
  EXPECT_EQ(adv().Story().State().Script(), CStoryState::kScriptPaused);
  EXPECT_EQ(box().GetGlyphCount(), 3);
  EXPECT_EQ(box().IsWaitIconShown(), 1);
  Press(kDikReturn);
  ASSERT_EQ(adv().Story().State().Script(), CStoryState::kScriptTyping);
  Press(kDikReturn);
  EXPECT_EQ(adv().Story().State().Script(), CStoryState::kScriptPageDone);
  EXPECT_EQ(box().GetGlyphCount(), 5);
}

TEST_F(Story, EveryDecideGoesOnAtAPauseSignAndAtThePageEnd) {
  struct Row {
    const char* name;
    uint8_t key;  // 0: a left click
  };
  const Row rows[] = {{"Enter", kDikReturn}, {"Space", kDikSpace}, {"keypad Enter", kDikNumpadEnter}, {"click", 0}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const auto decide = [&] { row.key != 0 ? Press(row.key) : Click(); };
    adv().Story().History().EmptyBacklog();
    Load(kPausedPage);
    Frames(2);
    ASSERT_EQ(adv().Story().State().Script(), CStoryState::kScriptPaused);
    EXPECT_EQ(box().GetGlyphCount(), 3);
    // The story waits at the pause sign as long as nobody decides.
    Frames(30);
    ASSERT_EQ(adv().Story().State().Script(), CStoryState::kScriptPaused);

    decide();
    EXPECT_EQ(adv().Story().State().Script(), CStoryState::kScriptTyping);
    EXPECT_EQ(box().IsWaitIconShown(), 0);
    // The next part brings the next queued voice.
    EXPECT_TRUE(adv().Story().Sound().Voices().IsPending());
    Frame();
    ASSERT_EQ(adv().Story().State().Script(), CStoryState::kScriptPageDone);
    EXPECT_EQ(box().GetGlyphCount(), 5);
    Frames(30);
    ASSERT_EQ(adv().Story().State().Script(), CStoryState::kScriptPageDone);
    EXPECT_EQ(adv().Story().History().Count(), 1);

    decide();
    EXPECT_EQ(adv().Story().State().Script(), CStoryState::kScriptRun);
    EXPECT_EQ(box().IsWaitIconShown(), 0);
    Frame();  // the interpreter shows the next page
    EXPECT_EQ(adv().Story().History().Count(), 2);
    EXPECT_EQ(adv().Story().State().Script(), CStoryState::kScriptTyping);
  }
}

TEST_F(Story, AnOpenConfirmDialogTakesTheClicksAndKeys) {
  Load(kPausedPage);
  Frames(2);
  ASSERT_EQ(adv().Story().State().Script(), CStoryState::kScriptPaused);
  adv().ConfirmDialog().Open(adv().FrameInput());
  Click();
  Press(kDikSpace);
  EXPECT_EQ(adv().Story().State().Script(), CStoryState::kScriptPaused);
}

TEST_F(Story, CtrlPassesPausesAndPageEndsWithoutStartingTheNextVoices) {
  adv().Settings().Record().voice_on = 1;
  adv().Settings().Record().text_speed = 5;
  Load(SJIS("@text,0,v1,v2\n{\nあ▽い\n}\n@text,0\n{\nう▽え\n}\n"));
  Hold(kDikLControl, true);
  Frames(12);
  // Both pages passed and the script read to its end without a click.
  EXPECT_EQ(adv().Story().History().Count(), 2);
  EXPECT_EQ(adv().Story().State().Script(), CStoryState::kScriptRun);
  EXPECT_GT(adv().Story().Interpreter().Tokens().GetIndex(), adv().Story().Interpreter().Tokens().GetCount());
  EXPECT_TRUE(adv().Story().State().SkipKey());
  // The first voice took its channel (cut off, as the story is skipped);
  // the second was never due.
  EXPECT_EQ(adv().Story().Sound().Voices().Channel(), 1);
  EXPECT_FALSE(adv().Story().Sound().Voices().IsPending());
  Hold(kDikLControl, false);
  Frame();
  EXPECT_FALSE(adv().Story().State().SkipKey());
}

TEST_F(Story, TheTimedWaitCountsTheFrameTimeAndCtrlCutsItShortButNotDuringTheEnding) {
  struct Row {
    bool ctrl;
    bool ending;
    int frame_of_the_text;  // the frame whose procedure runs the next text
  };
  // 1000 ms are reached by the 63rd frame of 16 ms.
  const Row rows[] = {{false, false, 64}, {true, false, 2}, {true, true, 64}};
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.ctrl ? "Ctrl" : "no Ctrl") + (row.ending ? ", ending" : ""));
    adv().Story().History().EmptyBacklog();
    if (row.ending) story().Command("@ending_start");
    Load(SJIS("@wait 1000\n@text,0\n{\nあ\n}\n"));
    Hold(kDikLControl, row.ctrl);
    int frame = 0;
    while (adv().Story().History().Count() == 0 && frame < 100) {
      Frame();
      ++frame;
    }
    EXPECT_EQ(frame, row.frame_of_the_text);
    Hold(kDikLControl, false);
  }
}

TEST_F(Story, SkipModePassesReadTextAndStopsAtUnreadText) {
  // Three pages whose blocks close on lines 4, 8 and 12; the record says
  // the script was read up to line 9.
  const char* script = SJIS("@text,0\n{\nあ\n}\n@text,0\n{\nい\n}\n@text,0\n{\nうえお\n}\n");
  struct Row {
    bool skip_unread;
    int pages;           // pages shown when the story stands still
    bool stops_at_page;  // waits in ScriptState 3 with skip mode still on
  };
  const Row rows[] = {{false, 3, true}, {true, 3, false}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.skip_unread ? "skip also unread text" : "read text only");
    adv().Settings().Record().skip_unread = row.skip_unread ? 1 : 0;
    adv().Settings().Record().text_speed = 0;
    adv().Story().History().EmptyBacklog();
    // What the first row read is recorded too; the second skips any text.
    adv().ReadText().MarkTextRead(kScriptName, 9);
    Load(script);
    adv().Story().State().SetSkipMode(true);
    Frames(120);
    EXPECT_EQ(adv().Story().History().Count(), row.pages);
    // Skip mode types every page at once, also the one it stops at.
    EXPECT_EQ(box().GetGlyphCount(), 3);
    if (row.stops_at_page) {
      EXPECT_EQ(adv().Story().State().Script(), CStoryState::kScriptPageDone);
      EXPECT_TRUE(adv().Story().State().SkipMode());
      // A decide passes it and ends skip mode.
      Click();
      EXPECT_EQ(adv().Story().State().Script(), CStoryState::kScriptRun);
      EXPECT_FALSE(adv().Story().State().SkipMode());
    } else {
      EXPECT_EQ(adv().Story().State().Script(), CStoryState::kScriptRun);
      EXPECT_GT(adv().Story().Interpreter().Tokens().GetIndex(), adv().Story().Interpreter().Tokens().GetCount());
      adv().Story().State().SetSkipMode(false);
    }
  }
}

TEST_F(Story, AnEscOrRightClickEndsSkipModeAndHidesTheWindow) {
  adv().Settings().Record().text_speed = 0;
  Load(kOnePage);
  Frame();
  adv().Story().State().SetSkipMode(true);
  Press(kDikEscape);
  EXPECT_FALSE(adv().Story().State().SkipMode());
  EXPECT_EQ(adv().Story().State().Script(), CStoryState::kScriptPlayerHide);
  EXPECT_EQ(adv().StoryFrame().Look().return_state, CStoryState::kScriptTyping);
}

// What the window commands leave to the frame, each from the player's
// hiding of a finished page one frame on (the window's alpha 223, the
// page end to go back to): @textwindow show starts the window's fade
// transparent and hide opaque, every @textwindow forgets the state to go
// back to, and the other window commands leave both as they are.
TEST_F(Story, TheWindowCommandsStartTheWindowsFadeAndForgetTheStateToGoBackTo) {
  constexpr float kHalfHidden = 255.0f - 2 * 16;
  constexpr int32_t kPageEnd = CStoryState::kScriptPageDone;
  struct Row {
    const char* command;
    float window_alpha;
    int32_t return_state;
  };
  const Row rows[] = {
      {"@textwindow_fast show", kHalfHidden, kPageEnd}, {"@textwindow_fast hide", kHalfHidden, kPageEnd},
      {"@textwindow_fast other", kHalfHidden, kPageEnd}, {"@textwindow_fx1 show", kHalfHidden, kPageEnd},
      {"@textwindow_fx1 hide", kHalfHidden, kPageEnd},  {"@textwindow_fx1 Show", kHalfHidden, kPageEnd},
      {"@textwindow_fx2 show", kHalfHidden, kPageEnd},  {"@textwindow_fx2 hide", kHalfHidden, kPageEnd},
      {"@textwindow show", 0.0f, 0},                    {"@textwindow hide", 255.0f, 0},
      {"@textwindow fade", kHalfHidden, 0},             {"@charname_window hide", kHalfHidden, kPageEnd},
      {"@charname_window show", kHalfHidden, kPageEnd}, {"@charname_window off", kHalfHidden, kPageEnd},
      {"@text_cls", kHalfHidden, kPageEnd},             {"@text_clear", kHalfHidden, kPageEnd},
  };
  adv().Settings().Record().text_speed = 7;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.command);
    adv().MessageWindow().ShowByScript();
    adv().Story().State().SetScript(CStoryState::kScriptRun);
    Load(kOnePage);
    ASSERT_GT(FramesUntilState(CStoryState::kScriptPageDone), 0);
    Press(kDikTab);
    ASSERT_EQ(adv().Story().State().Script(), CStoryState::kScriptPlayerHide);
    ASSERT_EQ(adv().StoryFrame().Look().window_alpha, kHalfHidden);
    ASSERT_EQ(adv().StoryFrame().Look().return_state, kPageEnd);
    story().Command(row.command);
    EXPECT_EQ(adv().StoryFrame().Look().window_alpha, row.window_alpha);
    EXPECT_EQ(adv().StoryFrame().Look().return_state, row.return_state);
  }
}

TEST_F(Story, AutoModeAtSpeed3GoesOnFourSecondsAfterAPauseOrAPageEnd) {
  adv().Story().State().SetAutoMode(true);
  adv().Settings().Record().auto_speed = 3;
  Load(kPausedPage);
  ASSERT_GT(FramesUntilState(CStoryState::kScriptPaused), 0);
  // 250 frames are 4000 ms: not past the wait yet.
  Frames(250);
  EXPECT_EQ(adv().Story().State().Script(), CStoryState::kScriptPaused);
  Frame();
  EXPECT_EQ(adv().Story().State().Script(), CStoryState::kScriptTyping);
  EXPECT_TRUE(adv().Story().Sound().Voices().IsPending());
  EXPECT_EQ(box().IsWaitIconShown(), 0);

  ASSERT_EQ(FramesUntilState(CStoryState::kScriptPageDone), 1);
  Frames(250);
  EXPECT_EQ(adv().Story().State().Script(), CStoryState::kScriptPageDone);
  Frame();
  EXPECT_EQ(adv().Story().State().Script(), CStoryState::kScriptRun);
  EXPECT_EQ(box().IsWaitIconShown(), 0);
}

TEST_F(Story, ThePlayerHidesAndShowsTheWindowAndTheStoryWaitsOnWhereItWas) {
  struct Row {
    const char* name;
    uint8_t hide_key;  // 0: a right click
    uint8_t show_key;  // 0: a left click
  };
  const Row rows[] = {
      {"right click, then click", 0, 0},
      {"Esc, then Enter", kDikEscape, kDikReturn},
      {"Tab, then Tab", kDikTab, kDikTab},
      {"left Shift, then right Shift", kDikLShift, kDikRShift},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Load(SJIS("@def_text\n{\n1 名 0xFFF on\n}\n@text,1\n{\nあいう\n}\n"));
    ASSERT_GT(FramesUntilState(CStoryState::kScriptPageDone), 0);
    ASSERT_EQ(box().IsNameWindowShown(), 1);

    row.hide_key != 0 ? Press(row.hide_key) : Click(1);
    EXPECT_EQ(adv().Story().State().Script(), CStoryState::kScriptPlayerHide);
    // 2 alpha units a millisecond: below 0 in the 8th frame.
    EXPECT_EQ(box().GetAlpha(), 223);
    EXPECT_EQ(FramesUntilState(CStoryState::kScriptPageDone), 7);
    EXPECT_TRUE(adv().MessageWindow().HiddenByPlayer());
    EXPECT_EQ(box().IsNameWindowShown(), 0);
    EXPECT_EQ(box().GetAlpha(), 0);
    // Hidden, the page is not passed by waiting.
    Frames(20);
    EXPECT_EQ(adv().Story().State().Script(), CStoryState::kScriptPageDone);

    row.show_key != 0 ? Press(row.show_key) : Click();
    EXPECT_EQ(adv().Story().State().Script(), CStoryState::kScriptPlayerShow);
    EXPECT_FALSE(adv().MessageWindow().HiddenByPlayer());
    // Above 256 in the 9th frame; back to the same wait, plate and all.
    EXPECT_EQ(FramesUntilState(CStoryState::kScriptPageDone), 8);
    EXPECT_EQ(box().GetAlpha(), 255);
    EXPECT_EQ(box().IsNameWindowShown(), 1);
    Click();
    EXPECT_EQ(adv().Story().State().Script(), CStoryState::kScriptRun);
  }
}

TEST_F(Story, NothingIsTypedWhileThePlayerHidesTheWindow) {
  adv().Settings().Record().text_speed = 5;
  Load(kOnePage);
  Frames(3);
  ASSERT_EQ(box().GetGlyphCount(), 1);
  Click(1);
  ASSERT_EQ(FramesUntilState(CStoryState::kScriptTyping), 7);
  Frames(40);
  EXPECT_EQ(box().GetGlyphCount(), 1);
  EXPECT_EQ(adv().Story().State().Script(), CStoryState::kScriptTyping);
  Click();
  ASSERT_EQ(FramesUntilState(CStoryState::kScriptTyping), 8);
  Frames(2);
  EXPECT_EQ(box().GetGlyphCount(), 2);
}

TEST_F(Story, EnterWithThePointerOffTheScreenShowsTheWindowOnlyAtAPause) {
  struct Row {
    const char* script;
    int32_t state;
    bool shows_when_outside;
  };
  const Row rows[] = {{kPausedPage, CStoryState::kScriptPaused, true}, {kOnePage, CStoryState::kScriptPageDone, false}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.state);
    MoveTo(400, 300);
    Load(row.script);
    ASSERT_GT(FramesUntilState(row.state), 0);
    Click(1);
    ASSERT_EQ(FramesUntilState(row.state), 7);
    ASSERT_TRUE(adv().MessageWindow().HiddenByPlayer());

    MoveTo(-40, 300);
    Press(kDikReturn);
    ASSERT_FALSE(adv().FrameInput().PointerInside());
    if (row.shows_when_outside) {
      EXPECT_EQ(adv().Story().State().Script(), CStoryState::kScriptPlayerShow);
      continue;
    }
    // At the end of a page it neither shows the window nor passes the
    // page unseen.
    EXPECT_EQ(adv().Story().State().Script(), row.state);
    EXPECT_TRUE(adv().MessageWindow().HiddenByPlayer());
    MoveTo(400, 300);
    Press(kDikReturn);
    EXPECT_EQ(adv().Story().State().Script(), CStoryState::kScriptPlayerShow);
  }
}

TEST_F(Story, TheScriptsWindowFadesAndEffectsHoldTheStoryUntilTheyEnd) {
  struct Row {
    const char* command;
    int32_t state;
    int frames_min;  // the frame that ends it, at the earliest and latest
    int frames_max;
    uint8_t hidden_by_script;  // afterwards
    int alpha;
  };
  // Fades run 1 alpha unit a millisecond (below 0 in the 16th frame, above
  // 256 in the 17th); the cell effects take about 0.65 s.
  const Row rows[] = {
      {"@textwindow hide", CStoryState::kScriptWindowFadeOut, 16, 16, 1, 0},
      {"@textwindow show", CStoryState::kScriptWindowFadeIn, 17, 17, 0, 255},
      {"@textwindow_fx1 hide", CStoryState::kScriptWindowFxHide, 30, 50, 1, 255},
      {"@textwindow_fx1 show", CStoryState::kScriptWindowFxShow, 30, 50, 0, 255},
      {"@textwindow_fx2 hide", CStoryState::kScriptWindowFxHide, 30, 50, 1, 255},
      {"@textwindow_fx2 show", CStoryState::kScriptWindowFxShow, 30, 50, 0, 255},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.command);
    Load(std::string(row.command) + "\n");
    Frame();
    ASSERT_EQ(adv().Story().State().Script(), row.state);
    const int ended = FramesUntilState(CStoryState::kScriptRun, 100) + 1;
    EXPECT_GE(ended, row.frames_min);
    EXPECT_LE(ended, row.frames_max);
    EXPECT_EQ(adv().MessageWindow().HiddenByScript(), row.hidden_by_script);
    EXPECT_FALSE(adv().MessageWindow().HiddenByPlayer());
    EXPECT_EQ(box().GetAlpha(), row.alpha);
  }
}

// A cell effect that hides a window which is not shown (hidden by the
// script already, or by the player before Ctrl or auto mode passed the
// page) has nothing to hide and is not drawn: it ends at once instead of
// holding the story, and the window shows whole when it comes back.
TEST_F(Story, AWindowEffectHidingAWindowThatIsNotShownEndsAtOnce) {
  struct Row {
    const char* name;
    std::string script;
    bool hidden_by_player;  // the player hides the first page, Ctrl passes it
  };
  const Row rows[] = {
      {"fx1 after @textwindow hide", "@textwindow hide\n@textwindow_fx1 hide\n", false},
      {"fx2 after @textwindow hide", "@textwindow hide\n@textwindow_fx2 hide\n", false},
      {"fx2 after the player's hiding", std::string(kOnePage) + "@textwindow_fx2 hide\n", true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    adv().MessageWindow().ShowByScript();
    Load(row.script + "$[0] = 1\n@textwindow show\n$[1] = 1\n");
    if (row.hidden_by_player) {
      ASSERT_GT(FramesUntilState(CStoryState::kScriptPageDone), 0);
      Click(1);
      ASSERT_GT(FramesUntilState(CStoryState::kScriptPageDone), 0);
      ASSERT_TRUE(adv().MessageWindow().HiddenByPlayer());
      Hold(kDikLControl, true);
      Frame();
      Hold(kDikLControl, false);
    }
    // The hide of @textwindow takes 16 frames; the effect after it none.
    int frames = 0;
    while (*adv().Story().Interpreter().ScriptVariable(ScriptVarKind::kLocal, 0) == 0 && frames < 40) {
      Frame();
      ++frames;
    }
    ASSERT_EQ(*adv().Story().Interpreter().ScriptVariable(ScriptVarKind::kLocal, 0), 1)
        << "the story waits in ScriptState " << adv().Story().State().Script();
    EXPECT_LE(frames, row.hidden_by_player ? 2 : 18);
    EXPECT_TRUE(adv().MessageWindow().HiddenByScript());
    EXPECT_FALSE(adv().MessageWindow().HiddenByPlayer());
    EXPECT_EQ(box().IsWindowEffectRunning(), 0);
    ASSERT_GT(FramesUntilState(CStoryState::kScriptWindowFadeIn, 5), 0);
    ASSERT_GT(FramesUntilState(CStoryState::kScriptRun, 40), 0);
    Frame();
    EXPECT_EQ(*adv().Story().Interpreter().ScriptVariable(ScriptVarKind::kLocal, 1), 1);
    EXPECT_EQ(box().IsWindowEffectRunning(), 0);
    *adv().Story().Interpreter().ScriptVariable(ScriptVarKind::kLocal, 0) = 0;
    *adv().Story().Interpreter().ScriptVariable(ScriptVarKind::kLocal, 1) = 0;
  }
}

TEST_F(Story, AnEffectThatEndsReleasesOnlyTheEffectWait) {
  struct Row {
    const char* name;
    int32_t state_before;
    int32_t state_after;
  };
  const Row rows[] = {
      {"effect wait", CStoryState::kScriptEffect, CStoryState::kScriptRun},
      {"page end", CStoryState::kScriptPageDone, CStoryState::kScriptPageDone},
      {"choice", CStoryState::kScriptChoice, CStoryState::kScriptChoice},
  };
  for (const char* effect : {"background wipe", "wave"}) {
    for (const Row& row : rows) {
      SCOPED_TRACE(std::string(effect) + " during a " + row.name);
      Load("@wait 100000\n");
      Frame();
      // The effect of 40 ms as its command starts it, then the wait the
      // story is in meanwhile.
      story().Command(std::string(effect) == "wave" ? "@bg_raster 0,0,40,0" : "@bg_wipe3 40");
      adv().Story().State().SetScript(row.state_before);
      adv().StoryFrame().PageTyped();
      Frames(4);
      EXPECT_FALSE(adv().Story().State().EffectBusy());
      EXPECT_EQ(adv().Story().State().Script(), row.state_after);
      EXPECT_EQ(adv().Story().Bg().WipeRunning(), 0);
      EXPECT_EQ(adv().Story().History().Live().bg_wave, 0);
    }
  }
}

TEST_F(Story, TheSkipKeyFlagFollowsCtrlAlsoWhileSomethingHoldsTheStory) {
  enum HeldBy { kDialog, kMenu, kPanelButton, kMovie, kEnding };
  struct Row {
    const char* name;
    HeldBy hold;
  };
  const Row rows[] = {{"confirm dialog", kDialog},
                      {"system menu", kMenu},
                      {"pointer on a panel button", kPanelButton},
                      {"playing movie", kMovie},
                      {"ending fade", kEnding}};
  CBlankMovieOpener movies;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Load(kOnePage);
    Frames(2);
    switch (row.hold) {
      case kDialog: adv().ConfirmDialog().Open(adv().FrameInput()); break;
      case kMenu: adv().SystemMenu().OpenSystemMenu(); break;
      case kPanelButton: MoveTo(700, 432); break;
      case kMovie: PlayBlankMovie(adv(), dir(), movies); break;
      case kEnding:
        story().Command("@ending_start");
        adv().Story().State().SkipEnding();
        break;
    }
    for (bool held : {true, false, true, false}) {
      Hold(kDikRControl, held);
      Frame();
      EXPECT_EQ(adv().Story().State().SkipKey(), held);
    }
    if (row.hold == kPanelButton) {
      EXPECT_TRUE(adv().ControlPanel().PointerOnButton());
    }
    adv().ConfirmDialog().Close(adv().FrameInput());
    adv().SystemMenu().Close();
    adv().MovieFrame().End();
    adv().Story().State().ClearEnding();
    MoveTo(400, 300);
  }
}

TEST_F(Story, ARightClickOrEscSkipsTheEndingToBlackAndTheTitle) {
  for (uint8_t key : {uint8_t{0}, uint8_t{kDikEscape}}) {
    SCOPED_TRACE(key == 0 ? "right click" : "Esc");
    Load(kOnePage);
    ASSERT_GT(FramesUntilState(CStoryState::kScriptPageDone), 0);
    story().Command("@ending_start");
    key != 0 ? Press(key) : Click(1);
    EXPECT_EQ(adv().Story().State().Script(), CStoryState::kScriptEnding);
    EXPECT_EQ(adv().Story().State().EndingCounter(), 64);
    // 4 units a millisecond: opaque black in the 4th frame, the end in the
    // 5th (about 75 ms).
    Frames(3);
    const std::vector<uint32_t> shot = host().Shot();
    for (int y : {10, 300, 500})
      for (int x : {10, 400, 790}) EXPECT_EQ(PixelAt(shot, x, y) & 0xFFFFFF, 0u) << x << ", " << y;
    EXPECT_TRUE(adv().Story().State().Ending());
    EXPECT_EQ(adv().Mode(), kModeStory);
    Frame();
    EXPECT_FALSE(adv().Story().State().Ending());
    EXPECT_EQ(adv().Mode(), kModeTitle);
  }
}

TEST_F(Story, ABlackOutKeepsTheScreenCoveredAndEffectsUnderItDoNotHoldTheStory) {
  Load("@bg_load a.png\n@bg_change 0\n");
  Frames(3);
  ASSERT_EQ(Decode(PixelAt(host().Shot(), 300, 200)), (Decoded{1, 300, 200}));
  // A black-out of 500 ms.
  story().Command("@effect_black_out 500");
  // The value passes 255 after 500 ms (32 frames); the next frame ends the
  // wait.
  EXPECT_EQ(FramesUntilState(CStoryState::kScriptRun), 33);
  EXPECT_FALSE(adv().Story().State().EffectBusy());
  EXPECT_TRUE(adv().Story().Effects().FadeOn());
  EXPECT_EQ(PixelAt(host().Shot(), 300, 200) & 0xFFFFFF, 0u);

  // An effect started under it ends its wait in its first frame, and the
  // screen stays black.
  adv().Story().State().StartEffectWait();
  Frame();
  EXPECT_EQ(adv().Story().State().Script(), CStoryState::kScriptRun);
  EXPECT_FALSE(adv().Story().State().EffectBusy());
  Frames(10);
  EXPECT_EQ(PixelAt(host().Shot(), 300, 200) & 0xFFFFFF, 0u);

  // A black-in uncovers it again.
  story().Command("@effect_black_in 500");
  Frames(40);
  EXPECT_FALSE(adv().Story().Effects().FadeOn());
  EXPECT_EQ(Decode(PixelAt(host().Shot(), 300, 200)), (Decoded{1, 300, 200}));
}

TEST_F(Story, AnOutWipeLeavesABlankSceneUnderABlackOut) {
  Load("@bg_load a.png\n@bg_change 0\n@textwindow_fast show\n");
  Frames(4);
  adv().Story().Effects().SetFadeOn(true);
  adv().Story().Effects().SetFadeKind(CScreenEffects::kFadeWipeOut);
  adv().Story().Effects().SetEffectRate(755.0f / 160.0f);
  adv().Story().Effects().SetEffectTimer(160);
  for (int c = 0; c < CScreenEffects::kGridColumns; ++c)
    for (int r = 0; r < CScreenEffects::kGridRows; ++r) adv().Story().Effects().Grid()[c][r] = -10.0f * (49 - c);
  adv().Story().Effects().SetFadeValue(0);  // no fade ran before
  adv().Story().State().StartEffectWait();

  // Half-way the right side is covered and the left still shows.
  Frames(5);
  std::vector<uint32_t> shot = host().Shot();
  EXPECT_EQ(PixelAt(shot, 780, 200) & 0xFFFFFF, 0u);
  EXPECT_EQ(Decode(PixelAt(shot, 20, 200)).tag, 1);

  EXPECT_GT(FramesUntilState(CStoryState::kScriptRun, 20), 0);
  EXPECT_EQ(adv().Story().Effects().FadeKind(), CScreenEffects::kFadeBlackOut);
  EXPECT_TRUE(adv().MessageWindow().HiddenByScript());
  EXPECT_EQ(adv().LayerPictures().BgCache(adv().Story().Bg().Channel()), "SYSTEM\\blank.png");
  // The black-out holds from now on, also over a picture shown under it.
  ASSERT_TRUE(adv().Links().LoadBgPicture("BG\\a.png", adv().Story().Bg().Channel()));
  Frames(20);
  shot = host().Shot();
  for (int x : {20, 400, 780}) EXPECT_EQ(PixelAt(shot, x, 200) & 0xFFFFFF, 0u) << x;
  EXPECT_TRUE(adv().Story().Effects().FadeOn());
}

TEST_F(Story, TheQuakeStripsCoverTheEdgeThePictureLeaves) {
  Load("@bg_load a.png\n@bg_change 0\n");
  Frames(3);
  adv().MessageWindow().HideByScript();
  adv().Kit().FadeQuad().SetAlpha(255);
  struct Row {
    int32_t direction;  // 0 vertical, 1 horizontal
    int elapsed;        // ms into a 1000 ms quake of 20 swings
  };
  for (const Row row : {Row{1, 0}, Row{1, 25}, Row{0, 0}, Row{0, 25}}) {
    SCOPED_TRACE(std::to_string(row.direction) + " at " + std::to_string(row.elapsed));
    story().Command(row.direction == 1 ? "@effect_quake hor,1000" : "@effect_quake ver,1000");
    adv().Story().Effects().SetQuakeElapsed(row.elapsed);
    Frame();
    const int d = row.direction == 1 ? adv().Story().Effects().QuakeDx() : adv().Story().Effects().QuakeDy();
    ASSERT_NE(d, 0);
    const std::vector<uint32_t> shot = host().Shot();
    // The strip: (0, 0) to d for a positive shift, the 32 pixels before the
    // far edge for a negative one; the picture moved by d beside it.
    const int inside = d > 0 ? d / 2 : (row.direction == 1 ? 800 : 600) - 1;
    const int shown = d > 0 ? d + 2 : (row.direction == 1 ? 800 : 600) + d - 33;
    const int sx = row.direction == 1 ? shown : 300, sy = row.direction == 1 ? 300 : shown;
    const int ix = row.direction == 1 ? inside : 300, iy = row.direction == 1 ? 300 : inside;
    EXPECT_EQ(PixelAt(shot, ix, iy) & 0xFFFFFF, 0u);
    const Decoded got = Decode(PixelAt(shot, sx, sy));
    EXPECT_EQ(got.tag, 1);
    EXPECT_EQ(row.direction == 1 ? got.x : got.y, (row.direction == 1 ? sx : sy) - d);
  }
}

}  // namespace
