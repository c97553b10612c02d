// The sample game's scripts on the real story frame, in-process, clicked
// through as a player would: each script with texts sets up its own scene
// (so a save made in it brings that scene back), and a new scene does not
// show the page of the scene before it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sample_game_fixture.h"

namespace {

class SampleScenes : public SampleGameTest {
 protected:
  void SetUp() override {
    SampleGameTest::SetUp();
    if (HasFatalFailure()) return;
    // Pages type at once; the effects keep their time.
    adv().Settings().Record().text_speed = 7;
    host_.input().SetPointer(400, 300);
  }

  bool Waiting() {
    return adv().Story().State().Script() == CStoryState::kScriptPaused ||
           adv().Story().State().Script() == CStoryState::kScriptPageDone;
  }

  // One frame of play: a click when the story waits for one.
  void Play() {
    if (!Waiting()) {
      host_.Frame();
      return;
    }
    host_.input().SetButton(0, true);
    host_.Frame();
    host_.input().SetButton(0, false);
  }
};

// Each script a save can be made in, started on its own, stands at its
// first page over its own background with the window shown, and the scene
// record (what a save holds) names that background.
TEST_F(SampleScenes, EveryScriptWithTextsSetsUpItsOwnScene) {
  for (const char* name : {"startup", "sound_scene", "ch01", "ch02", "characters", "effects", "rollback"}) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(adv().Seams().Begin(std::string("SCP\\") + name + ".scp", StoryStart::kNewGame));
    int frames = 0;
    while (!Waiting() && ++frames < 600) host_.Frame();
    ASSERT_TRUE(Waiting()) << "the first page never waited: ScriptState " << adv().Story().State().Script();
    const SaveRecord& record = adv().Story().History().Live();
    EXPECT_NE(record.bg_names[record.bg_channel][0], 0) << "a save here would name no background";
    EXPECT_FALSE(adv().MessageWindow().HiddenByScript()) << "the page is not seen";
    EXPECT_EQ(adv().MessageWindow().Box().GetAlpha(), 255);
    const std::vector<uint32_t> shot = host_.Shot();
    EXPECT_NE(shot[105 * kScreenWidth + 405] & 0xFFFFFF, 0u) << "black behind the page";
  }
}

// From the characters scene into the screen effects scene: once the
// effects scene runs, the characters scene's last page is not drawn again,
// neither at once nor fading back in, before the effects scene's first
// page.
TEST_F(SampleScenes, TheEffectsSceneDoesNotShowTheCharactersScenesLastPage) {
  ASSERT_TRUE(adv().Seams().Begin("SCP\\characters.scp", StoryStart::kNewGame));
  int frames = 0;
  while (adv().Story().Interpreter().Tokens().GetName() == "SCP\\characters.scp" && ++frames < 20000) Play();
  ASSERT_EQ(adv().Story().Interpreter().Tokens().GetName(), "SCP\\effects.scp");
  const std::string last_line = adv().MessageWindow().Box().GetLine(0);
  ASSERT_FALSE(last_line.empty());
  const int32_t texts = adv().Story().History().Count();

  int shown = 0;
  for (frames = 0; adv().Story().History().Count() == texts && frames < 2000; ++frames) {
    Play();
    if (adv().Story().History().Count() != texts) break;
    const CTEXTBOX& box = adv().MessageWindow().Box();
    const bool drawn = !adv().MessageWindow().HiddenByScript() && box.GetAlpha() > 0;
    if (drawn && box.GetGlyphCount() > 0 && box.GetLine(0) == last_line) ++shown;
  }
  EXPECT_GT(adv().Story().History().Count(), texts) << "the effects scene's first page never came";
  EXPECT_EQ(shown, 0) << "frames that drew the characters scene's last page";
}

}  // namespace
