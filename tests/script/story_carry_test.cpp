// The story made anew: a story that begins and a restored scene get parts
// built new, holding of the story before only what StoryCarry hands on.
// The story before sets something in every part; each row tells whether
// its value is still there after each seam.
#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "app/adv.h"
#include "lone_game.h"
#include "temp_dir.h"
#include "test_game.h"

namespace {

// Sets something in every part of the story, through the parts' own
// interfaces.
void PlayTheStoryBefore(CStory& story) {
  CStoryState& state = story.State();
  state.SetScript(CStoryState::kScriptEffect);
  state.StartEffectWait();
  state.StartTimedWait(500);
  state.SetSlidePending(true);
  state.SetAutoMode(true);
  state.SetSkipMode(true);
  state.StartEnding();

  CScreenEffects& effects = story.Effects();
  effects.SetWaveRowStep(3);
  effects.SetWaveTargetAmplitude(4);
  effects.SetWaveAmplitude(5);
  effects.SetEffectTimer(600);
  effects.SetQuakeRunning(true);
  effects.SetFadeOn(true);

  story.Animation().SetFrame(0, 2, 100);
  story.Animation().SetFrame(1, -1, 0);
  story.Animation().Start(10);

  story.Interpreter().SetIfBranches({1, 0});
  story.Interpreter().SetGalleryReturnMode(kModeCgGallery);

  CSceneHistory& history = story.History();
  SaveRecord& live = history.Live();
  live.fav[1] = 12;
  live.local_vars[3] = 4;
  std::strcpy(live.movie_name, "m.mpg");
  std::strcpy(live.bgm_name, "one.ogg");
  std::strcpy(live.comment, "before");
  std::strcpy(history.CharNames()[5].name, "speaker");
  history.SetRollbackEnabled(false);
  ClickRegionState click;
  click.region = 3;
  history.SetClickRegions(click);
  history.AddBacklogText(-1, "speaker");
  history.CountText();

  story.Sound().Voices().FillVoices("v1,v2");
  story.Chr().RestoreSlot(0, 1, 2, 1);
  story.Bg().ShowChannel(1);
}

enum class Seam { kBegin, kBeginKeepingCharacters, kRestore };

struct CarryRow {
  const char* what;
  std::function<bool(const CStory&)> as_before;  // the part holds the story before's value
  bool after[3];                                 // by Seam
};

const CarryRow kRows[] = {
    // Into a story that begins; a restored scene takes them from its
    // record (an empty one here).
    {"$FAV", [](const CStory& s) { return s.History().Live().fav[1] == 12; }, {true, true, false}},
    {"local variables", [](const CStory& s) { return s.History().Live().local_vars[3] == 4; }, {true, true, false}},
    {"movie", [](const CStory& s) { return std::strcmp(s.History().Live().movie_name, "m.mpg") == 0; },
     {true, true, false}},
    {"speakers", [](const CStory& s) { return std::strcmp(s.History().CharNames()[5].name, "speaker") == 0; },
     {true, true, false}},
    // Into both.
    {"if stack", [](const CStory& s) { return s.Interpreter().IfBranches() == std::deque<uint8_t>{1, 0}; },
     {true, true, true}},
    {"frame animation", [](const CStory& s) { return s.Animation().Running() && s.Animation().Pattern() == 2; },
     {true, true, true}},
    {"voice queue", [](const CStory& s) { return s.Sound().Voices().Name(1) == "v2"; }, {true, true, true}},
    {"clickable regions", [](const CStory& s) { return s.History().ClickRegions().region == 3; }, {true, true, true}},
    // Into a restored scene.
    {"wave",
     [](const CStory& s) {
       const CScreenEffects& e = s.Effects();
       return e.WaveRowStep() == 3 && e.WaveTargetAmplitude() == 4 && e.WaveAmplitude() == 5 &&
              e.EffectTimer() == 600;
     },
     {false, false, true}},
    {"rollback switch", [](const CStory& s) { return !s.History().RollbackEnabled(); }, {false, false, true}},
    {"gallery return", [](const CStory& s) { return s.Interpreter().GalleryReturnMode() == kModeCgGallery; },
     {false, false, true}},
    // Into a story that keeps the character pictures.
    {"character slot", [](const CStory& s) { return s.Chr().Shown(0) == 1 && s.Chr().Position(0) == 2; },
     {false, true, false}},
    // Into none.
    {"script state", [](const CStory& s) { return s.State().Script() == CStoryState::kScriptEffect; },
     {false, false, false}},
    {"effect wait", [](const CStory& s) { return s.State().EffectBusy(); }, {false, false, false}},
    {"timed wait", [](const CStory& s) { return s.State().TimedWaitActive(); }, {false, false, false}},
    {"slide", [](const CStory& s) { return s.State().SlidePending(); }, {false, false, false}},
    {"auto and skip", [](const CStory& s) { return s.State().AutoMode() || s.State().SkipMode(); },
     {false, false, false}},
    {"ending", [](const CStory& s) { return s.State().Ending(); }, {false, false, false}},
    {"quake", [](const CStory& s) { return s.Effects().QuakeRunning(); }, {false, false, false}},
    {"screen fade", [](const CStory& s) { return s.Effects().FadeOn(); }, {false, false, false}},
    {"music in the record", [](const CStory& s) { return s.History().Live().bgm_name[0] != '\0'; },
     {false, false, false}},
    {"comment", [](const CStory& s) { return s.History().Live().comment[0] != '\0'; }, {false, false, false}},
    {"backlog", [](const CStory& s) { return s.History().Count() != 0; }, {false, false, false}},
    {"character shown", [](const CStory& s) { return s.Chr().Visible(0); }, {false, false, false}},
    {"background channel", [](const CStory& s) { return s.Bg().Channel() == 1; }, {false, false, false}},
};

class StoryCarryTest : public ::testing::TestWithParam<Seam> {
 protected:
  TempDir dir_;
  ScopedChdir cd_{dir_.path()};
  GameArchives archives_;
  std::unique_ptr<CADV> adv_ = std::make_unique<CTestGame>(archives_);
};

TEST_P(StoryCarryTest, TheStoryAfterHoldsOnlyWhatIsCarried) {
  const Seam seam = GetParam();
  CStory& story = adv_->Story();
  PlayTheStoryBefore(story);
  // Every row holds the story before's value before the seam.
  for (const CarryRow& row : kRows) ASSERT_TRUE(row.as_before(story)) << row.what;

  StoryCarry carry = story.Carry();
  if (seam == Seam::kRestore) {
    story.Restore(carry, SaveRecord{});
  } else {
    carry.keep_character_slots = seam == Seam::kBeginKeepingCharacters;
    story.Begin(carry);
  }
  for (const CarryRow& row : kRows) {
    EXPECT_EQ(row.as_before(story), row.after[static_cast<int>(seam)]) << row.what;
  }
}

std::string SeamName(const ::testing::TestParamInfo<Seam>& info) {
  switch (info.param) {
    case Seam::kBegin:
      return "Begin";
    case Seam::kBeginKeepingCharacters:
      return "BeginKeepingCharacters";
    case Seam::kRestore:
      break;
  }
  return "Restore";
}

INSTANTIATE_TEST_SUITE_P(Seams, StoryCarryTest,
                         ::testing::Values(Seam::kBegin, Seam::kBeginKeepingCharacters, Seam::kRestore), SeamName);

// A restore copies its record before the parts are built new: an entry of
// the story's own rollback history becomes the live record intact.
TEST(StoryRestoreTest, AnEntryOfTheStorysOwnHistoryIsRestoredIntact) {
  TempDir dir;
  ScopedChdir cd(dir.path());
  GameArchives archives;
  auto adv = std::make_unique<CTestGame>(archives);
  CStory& story = adv->Story();
  story.History().Live().local_vars[7] = 77;
  story.History().PushRollback();
  story.History().CountText();
  story.Restore(story.Carry(), story.History().Entry(0));
  EXPECT_EQ(story.History().Live().local_vars[7], 77);
}

}  // namespace
