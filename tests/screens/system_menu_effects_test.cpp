// The system menu over the sample's stories, where what the player opens
// must never leave the story standing still. In the middle of the screen
// effects (SCP\effects.scp): for every effect of the scene and every frame
// of it, Backspace opens the menu in that frame, the menu comes to rest
// and closes again, and the story goes on to its next page (an out wipe or
// a page turn that ends under the open menu hides the message window; the
// menu must still take its input then). And a new story begun after the
// menu was opened with the pointer on a panel button starts.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "adv_test_host.h"
#include "resources/pack_file.h"
#include "resources/recording_gfx_device.h"
#include "script/sample_game_fixture.h"

namespace {

constexpr const char* kScene = "SCP\\effects.scp";
constexpr uint32_t kEffectStepMs = 16;
// The frames on the way to an effect and after the menu are longer, so
// that the many runs stay short.
constexpr uint32_t kQuickStepMs = 100;

// Draws nothing and keeps nothing: the many runs here look at the story's
// state only.
class CBlindDevice : public CRecordingGfxDevice {
 public:
  bool BeginScene() override {
    calls.clear();
    drawn.clear();
    return true;
  }
};

// One span of ScriptState 4 in the scene: the line of the command that
// started it and its frames at 16 ms.
struct EffectSpan {
  int line = 0;
  int occurrence = 0;  // of spans that started on this line
  int frames = 0;
};

// The runs are shared out over this many tests, which may run side by
// side.
constexpr int kShards = 8;

// The sample game, built once for the tests of this file; each start of
// the game is a fresh game object on a device that draws nothing.
class SampleStoryMenu : public SampleGameSuite {
 protected:
  void SetUp() override {
    ASSERT_TRUE(built_);
    ASSERT_NO_FATAL_FAILURE(Restart());
  }
  void TearDown() override { Stop(); }

  void Restart() {
    Stop();
    chdir_ = std::make_unique<ScopedChdir>(game_);
    host_ = std::make_unique<AdvTestHost>(kEffectStepMs);
    ASSERT_TRUE(OpenSamplePacks(host_->archives(), game_));
    ASSERT_TRUE(host_->Start(true, true, std::make_unique<CBlindDevice>()));
    host_->input().SetPointer(400, 300);
    adv().Settings().Record().text_speed = 7;
    ASSERT_TRUE(adv().Seams().Begin(kScene, StoryStart::kNewGame));
    space_down_ = false;
  }
  void Stop() {
    if (host_) host_->Stop();
    host_.reset();
    chdir_.reset();
  }

  CADV& adv() { return host_->adv(); }

  // One frame of step ms. A page that waits is passed with Space (down in
  // one frame, up in the next).
  void Frame(uint32_t step, bool pass_pages = true) {
    const bool waiting = adv().Story().State().Script() == CStoryState::kScriptPaused ||
                         adv().Story().State().Script() == CStoryState::kScriptPageDone;
    space_down_ = pass_pages && waiting && !space_down_;
    host_->input().SetKey(kDikSpace, space_down_);
    host_->clock().Advance(step - kEffectStepMs);
    host_->Frame();
  }
  void Tap(uint8_t key, uint32_t step) {
    host_->input().SetKey(key, true);
    Frame(step, false);
    host_->input().SetKey(key, false);
  }

  bool Ended() const { return host_->adv().Mode() != kModeStory; }

  std::unique_ptr<ScopedChdir> chdir_;
  std::unique_ptr<AdvTestHost> host_;
  bool space_down_ = false;
};

class MenuDuringEffects : public SampleStoryMenu, public ::testing::WithParamInterface<int> {};

// The pointer on the skip button holds the story (its clicks are the
// panel's); Backspace opens the menu there, and the title icon under the
// pointer leads to the title. The new story begins with the window hidden
// by the script, so no panel is drawn to notice that the pointer has gone:
// the story must start all the same.
TEST_F(SampleStoryMenu, ANewStoryAfterTheMenuOpenedOnAPanelButtonStarts) {
  for (int n = 0; n < 500 && adv().Story().State().Script() != CStoryState::kScriptPageDone; ++n)
    Frame(kEffectStepMs, false);
  ASSERT_EQ(adv().Story().State().Script(), CStoryState::kScriptPageDone);
  host_->input().SetPointer(650, 432);
  Frame(kEffectStepMs, false);
  ASSERT_TRUE(adv().ControlPanel().PointerOnButton());
  Tap(kDikBack, kEffectStepMs);
  for (int n = 0; n < 100 && adv().SystemMenu().State() != 0; ++n) Frame(kEffectStepMs, false);
  ASSERT_TRUE(adv().SystemMenu().MenuOpen());
  ASSERT_EQ(adv().SystemMenu().State(), 0);
  // The title icon lies under the pointer: a click asks, yes answers.
  Frame(kEffectStepMs, false);
  ASSERT_EQ(adv().SystemMenu().Selection(), CSystemMenu::kMenuTitle);
  host_->input().SetButton(0, true);
  Frame(kEffectStepMs, false);
  host_->input().SetButton(0, false);
  ASSERT_TRUE(adv().FrameInput().DialogOpen());
  Tap(kDikLeft, kEffectStepMs);
  Tap(kDikReturn, kEffectStepMs);
  ASSERT_EQ(adv().Mode(), kModeTitle);

  // The title's new game, with the pointer moved away.
  host_->input().SetPointer(400, 300);
  ASSERT_TRUE(adv().Seams().Begin(kScene, StoryStart::kNewGame));
  const int pages = adv().Story().History().Count();
  for (int n = 0; n < 200 && adv().Story().History().Count() == pages; ++n) Frame(kQuickStepMs);
  EXPECT_GT(adv().Story().History().Count(), pages) << "the new story stands at token "
                                                    << adv().Story().Interpreter().Tokens().GetIndex();
}

TEST_P(MenuDuringEffects, TheStoryGoesOnAfterTheMenuAtEveryFrameOfEveryEffect) {
  // The spans of the scene, played with 16 ms frames.
  std::vector<EffectSpan> spans;
  bool in_effect = false;
  for (int n = 0; n < 20000 && !Ended(); ++n) {
    Frame(kEffectStepMs);
    const bool effect = adv().Story().State().Script() == CStoryState::kScriptEffect;
    if (effect && !in_effect) {
      EffectSpan span;
      span.line = adv().Story().Interpreter().Tokens().line;
      for (const EffectSpan& s : spans)
        if (s.line == span.line) ++span.occurrence;
      spans.push_back(span);
    }
    if (effect) ++spans.back().frames;
    in_effect = effect;
  }
  ASSERT_TRUE(Ended()) << "the scene did not end";
  // The fades, the quakes, the wipes, the page turns and the character's
  // fade-in.
  ASSERT_GE(spans.size(), 11u);

  int run = 0;
  int menus = 0;
  for (const EffectSpan& span : spans) {
    for (int k = 0; k < span.frames; ++k) {
      if (run++ % kShards != GetParam()) continue;
      SCOPED_TRACE(testing::Message() << "the effect on line " << span.line << ", frame " << k + 1 << " of "
                                      << span.frames);
      ASSERT_NO_FATAL_FAILURE(Restart());
      // On to the effect, quickly.
      int seen = 0;
      bool was_effect = false;
      for (int n = 0; n < 2000; ++n) {
        const bool effect = adv().Story().State().Script() == CStoryState::kScriptEffect;
        if (effect && !was_effect && adv().Story().Interpreter().Tokens().line == span.line &&
            seen++ == span.occurrence)
          break;
        was_effect = effect;
        ASSERT_FALSE(Ended());
        Frame(kQuickStepMs);
      }
      ASSERT_EQ(adv().Story().State().Script(), CStoryState::kScriptEffect);
      ASSERT_EQ(adv().Story().Interpreter().Tokens().line, span.line);
      // Its frames at 16 ms, up to frame k; Backspace in the next one.
      for (int n = 0; n < k; ++n) Frame(kEffectStepMs);
      const int pages = adv().Story().History().Count();
      Tap(kDikBack, kEffectStepMs);
      // Where the script has hidden the window (under the white and black
      // fades) the panel is not there and the menu does not open.
      const bool opened = adv().SystemMenu().MenuOpen();
      if (opened) {
        ++menus;
        // The menu comes to rest, Backspace closes it, and it slides away.
        int n = 0;
        for (; n < 100 && adv().SystemMenu().State() != 0; ++n) Frame(kEffectStepMs, false);
        ASSERT_EQ(adv().SystemMenu().State(), 0) << "the menu did not come to rest";
        Tap(kDikBack, kEffectStepMs);
        for (n = 0; n < 100 && adv().SystemMenu().MenuOpen(); ++n) Frame(kEffectStepMs, false);
        ASSERT_FALSE(adv().SystemMenu().MenuOpen()) << "the menu did not close";
      }

      // The story goes on to its next page.
      for (int n = 0; n < 200 && adv().Story().History().Count() == pages && !Ended(); ++n) Frame(kQuickStepMs);
      ASSERT_GT(adv().Story().History().Count(), pages)
          << "the story stands still at line " << adv().Story().Interpreter().Tokens().line;
    }
  }
  // Most effects of the scene run with the window shown.
  EXPECT_GT(menus, run / kShards / 4);
}

INSTANTIATE_TEST_SUITE_P(Shares, MenuDuringEffects, ::testing::Range(0, kShards));

}  // namespace
