// Restoring a scene from its record: a rollback entry and a save slot
// bring back the pictures, the sounds, the variables and the script
// position of their text, which then runs again; a slot that cannot be
// read changes nothing; nothing of the scene before keeps running.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/sjis_literal.h"
#include "rollback_scene_fixture.h"
#include "screens/save_slot.h"
#include "story_driver.h"

namespace {

using Calls = std::vector<std::string>;

std::vector<uint8_t> Bytes(const SaveRecord& record) {
  std::vector<uint8_t> bytes(kSaveRecordSize);
  record.Serialize(bytes.data());
  return bytes;
}

// What every restore does with the channels it has no file for: each
// effect channel stopped with its voice, and emptied.
Calls EmptiedFrom(int first_channel) {
  Calls calls;
  for (int i = first_channel; i < 8; ++i) {
    calls.push_back("se" + std::to_string(i) + " stop");
    calls.push_back("voice" + std::to_string(i) + " stop");
    calls.push_back("se" + std::to_string(i) + " unload");
  }
  return calls;
}

Calls Join(Calls a, const Calls& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

class RestoreTest : public RollbackSceneTest {
 protected:
  // The fields the scene's texts differ in, read from the game object.
  int32_t Fav1() { return *adv().Story().Interpreter().ScriptVariable(ScriptVarKind::kFav, 1); }
};

TEST_F(RestoreTest, ARollbackEntryBringsBackItsSceneAndRunsItsTextAgain) {
  StartScene();
  PlayToText(1);
  const std::vector<uint32_t> first = LayerRows();
  const SaveRecord entry = adv().Story().History().Entry(0);

  PlayToText(4);
  ASSERT_NE(LayerRows(), first);
  ASSERT_EQ(Fav1(), 4);
  sound_.calls.clear();
  adv().Seams().RestoreRollback(0);

  // The record is the live one; the story runs from its text command.
  EXPECT_EQ(Bytes(adv().Story().History().Live()), Bytes(entry));
  EXPECT_EQ(adv().Story().State().Script(), CStoryState::kScriptRun);
  EXPECT_EQ(adv().Story().Interpreter().Tokens().GetName(), kScene);
  EXPECT_EQ(adv().Story().Interpreter().Tokens().GetIndex(), entry.token_position);
  EXPECT_EQ(
      adv().Story().Interpreter().Tokens().Tokens().at(static_cast<size_t>(entry.token_position)).rfind("@text,", 0),
      0u);
  EXPECT_EQ(Fav1(), 1);
  EXPECT_EQ(adv().Story().History().Count(), 0);
  for (int i = 0; i < CSceneHistory::kHistoryDepth; ++i)
    for (const auto& line : adv().Story().History().Backlog(i).lines) EXPECT_EQ(line[0], '\0');

  // The music starts again from its beginning and the rain loops again;
  // the rain is still loaded in its channel and is not read again, and the
  // bell, which came later, is stopped and emptied.
  EXPECT_EQ(sound_.calls,
            Join({"bgm stop", "bgm open SOUND\\BGM\\bgm01.ogg", "bgm play looped", "se0 stop", "voice0 stop",
                  "se0 unload", "se1 stop", "voice1 stop", "se1 play looped"},
                 EmptiedFrom(2)));
  EXPECT_EQ(adv().Story().Sound().MusicPlaying(), 1);
  EXPECT_EQ(adv().Story().Sound().MusicLooping(), 1);
  EXPECT_EQ(adv().Story().Sound().MusicName(), "bgm01.ogg");
  EXPECT_EQ(adv().Story().Sound().EffectPlaying(1), 1);
  EXPECT_EQ(adv().Story().Sound().EffectLooping(1), 1);
  EXPECT_EQ(adv().Story().Sound().EffectPlaying(2), 0);

  // The text command runs again: the same page over the same layers, and
  // the backlog and the history start with it.
  PlayToText(1);
  EXPECT_EQ(LayerRows(), first);
  EXPECT_STREQ(adv().Story().History().Backlog(0).lines[0], kTexts[0]);
  EXPECT_EQ(adv().MessageWindow().Box().GetName(), SJIS("案内役"));
  EXPECT_EQ(adv().Story().History().Entry(0).token_position, entry.token_position);
}

TEST_F(RestoreTest, ASavedSlotBringsBackItsSceneAndShowsTheWindow) {
  StartScene();
  PlayToText(2);
  const std::vector<uint32_t> second = LayerRows();
  ASSERT_TRUE(WriteSaveSlot(3, adv().Story().History().Live()));

  PlayToText(4);
  // What the slot must override: a window the script hid, the rollback
  // switched off, a voice still speaking.
  adv().MessageWindow().HideByScript();
  adv().MessageWindow().Box().SetAlpha(0);
  adv().Story().History().SetRollbackEnabled(false);
  sound_.voice_playing[0] = true;
  sound_.calls.clear();
  ASSERT_TRUE(adv().Seams().ReadSlot(3));

  // First the sounds of this scene fade (the bell still counts as
  // playing), then the slot's music starts, every effect it names is
  // loaded and every other channel emptied; the bell, played once, is not
  // heard again.
  EXPECT_EQ(sound_.calls, Join({"bgm fade 0", "voice0 fade 0", "se2 fade 0", "bgm stop",
                                "bgm open SOUND\\BGM\\bgm02.ogg", "bgm play looped", "se0 stop", "voice0 stop",
                                "se0 unload", "se1 stop", "voice1 stop", "se1 load SOUND\\SE\\rain.wav", "se2 stop",
                                "voice2 stop", "se2 load SOUND\\SE\\chime.wav"},
                               EmptiedFrom(3)));
  EXPECT_EQ(adv().Story().Sound().EffectPlaying(2), 0);
  EXPECT_EQ(adv().Story().Sound().EffectPlaying(1), 0);
  EXPECT_FALSE(adv().MessageWindow().HiddenByScript());
  EXPECT_FALSE(adv().MessageWindow().HiddenByPlayer());
  EXPECT_EQ(adv().MessageWindow().Box().GetAlpha(), 255);
  EXPECT_EQ(adv().Story().History().RollbackEnabled(), 1);
  EXPECT_EQ(Fav1(), 2);

  PlayToText(1, 2);
  EXPECT_EQ(LayerRows(), second);
  EXPECT_STREQ(adv().Story().History().Backlog(0).lines[0], kTexts[1]);
  EXPECT_EQ(adv().MessageWindow().Box().GetName(), SJIS("ミナ"));
}

TEST_F(RestoreTest, ASlotThatCannotBeReadChangesNothing) {
  StartScene();
  PlayToText(2);
  ASSERT_TRUE(MakeSaveFolder());
  std::string good(kSaveRecordSize, '\0');
  {
    const std::vector<uint8_t> bytes = Bytes(adv().Story().History().Live());
    good.assign(bytes.begin(), bytes.end());
  }
  std::string other_version = good;
  other_version[0] = static_cast<char>(0xE9);  // 1001
  const struct {
    const char* what;
    bool write;
    std::string bytes;
    bool logged;
  } cases[] = {
      {"no file", false, "", false},
      {"another version", true, other_version, true},
      {"a file shorter than a record", true, good.substr(0, 100), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(game_ + "/SAVE/4.dat");
    if (c.write) std::ofstream(game_ + "/SAVE/4.dat", std::ios::binary) << c.bytes;
    const std::vector<uint8_t> before = Bytes(adv().Story().History().Live());
    const std::string bg = adv().LayerPictures().BgCache(adv().Story().Bg().Channel());
    sound_.calls.clear();
    gLog.Clear();

    EXPECT_FALSE(adv().Seams().ReadSlot(4));
    EXPECT_EQ(LogHas("Savedata version info is Different this version."), c.logged);
    EXPECT_EQ(Bytes(adv().Story().History().Live()), before);
    EXPECT_EQ(adv().LayerPictures().BgCache(adv().Story().Bg().Channel()), bg);
    EXPECT_EQ(adv().Story().History().Count(), 2);
    EXPECT_EQ(adv().Story().State().Script(), CStoryState::kScriptPageDone);
    EXPECT_EQ(sound_.calls, Calls{});
  }
}

// A restore in the middle of effects (a slot can be loaded while one runs)
// leaves none of them behind: the story does not wait for them, the screen
// is not covered, and a slot cut off in a cross-fade takes no part in the
// next one.
TEST_F(RestoreTest, NoEffectOfTheSceneBeforeOutlivesARestore) {
  StartScene();
  PlayToText(1);
  const std::vector<uint32_t> first = LayerRows();
  ASSERT_TRUE(WriteSaveSlot(5, adv().Story().History().Live()));
  PlayToText(4);

  for (const bool load : {false, true}) {
    SCOPED_TRACE(load ? "load" : "rollback");
    CADV& a = adv();
    a.Story().State().StartEffectWait();
    // The background's cross-fade, slide and wipe, all running.
    StoryDriver(a).Command("@bg_change 100000");
    StoryDriver(a).Command("@bg_scroll up,100000");
    a.Story().State().SetSlidePending(true);
    StoryDriver(a).Command("@bg_wipe3 100000");
    // A cross-fade (slot B at 0.5 a millisecond), a fade, a move and a
    // turn, all running.
    StoryDriver story(a);
    story.Command("@chr_change B,510");
    story.Command("@chr_fade_in A,100000");
    story.Command("@chr_move C,4,1");
    story.Command("@chr_turn A,100000");
    ASSERT_EQ(a.Story().Chr().CrossFadeStep(1), 0.5f);
    a.Story().Effects().SetQuakeRunning(true);
    a.Story().Effects().SetFadeOn(true);
    a.Story().Effects().SetFadeKind(CScreenEffects::kFadeBlackOut);
    a.Story().Effects().SetFadeValue(256);
    a.Story().State().StartTimedWait(100000);
    if (load) {
      ASSERT_TRUE(a.Seams().ReadSlot(5));
    } else {
      a.Seams().RestoreRollback(0);
    }

    const CStoryState& state = a.Story().State();
    const CScreenEffects& effects = a.Story().Effects();
    for (const uint8_t flag :
         {uint8_t{state.EffectBusy()}, uint8_t{a.Story().Bg().FadeRunning()}, uint8_t{a.Story().Bg().SlideRunning()},
          uint8_t{state.SlidePending()}, uint8_t{a.Story().Bg().WipeRunning()}, uint8_t{a.Story().Chr().CrossFadeRunning()}, uint8_t{a.Story().Chr().FadeRunning()},
          uint8_t{a.Story().Chr().MoveRunning()}, uint8_t{a.Story().Chr().TurnPending()},
          uint8_t{effects.QuakeRunning()}, uint8_t{effects.FadeOn()}, uint8_t{state.TimedWaitActive()}})
      EXPECT_EQ(flag, 0);
    EXPECT_EQ(a.Story().Chr().CrossFadeStep(1), 0.0f);
    EXPECT_EQ(a.Story().State().Script(), CStoryState::kScriptRun);

    PlayToText(1);
    EXPECT_EQ(LayerRows(), first);
    PlayToText(4);
  }
}

// Indices a damaged record may hold choose no channel or buffer beyond
// the two there are.
TEST_F(RestoreTest, ADamagedRecordChoosesTheFirstChannelAndBuffer) {
  StartScene();
  PlayToText(2);
  // History entry 0 as a damaged one would hold it, restored as
  // RestoreRollback(0) restores the entry.
  SaveRecord entry = adv().Story().History().Entry(0);
  entry.bg_channel = 7;
  entry.chr_shown_buffer[0] = 9;
  entry.chr_shown_buffer[1] = -1;
  entry.chr_shown_buffer[2] = 2;
  adv().LayerPictures().ClearCaches();
  adv().Seams().RestoreScene(entry, RestoreVariant::kRollback);
  EXPECT_EQ(adv().Story().Bg().Channel(), 0);
  for (int slot = 0; slot < 3; ++slot) EXPECT_EQ(adv().Story().Chr().Shown(slot), 0) << slot;
  PlayToText(1);
}

TEST_F(RestoreTest, LoadingFromTheSaveScreenGoesBackToTheStory) {
  StartScene();
  PlayToText(1);
  ASSERT_TRUE(WriteSaveSlot(3, adv().Story().History().Live()));
  PlayToText(3);
  adv().Story().State().SetAutoMode(true);
  adv().Story().Interpreter().SetGalleryReturnMode(kModeCgGallery);
  adv().EnterSaveLoad(false, kModeStory);
  Frame();
  ASSERT_EQ(adv().Mode(), kModeSaveLoad);

  ClickAt(407 + 100, 279 + 50);  // page 0, cell 3
  EXPECT_EQ(adv().Mode(), kModeStory);
  EXPECT_EQ(adv().Story().Interpreter().GalleryReturnMode(), kModeTitle);
  EXPECT_FALSE(adv().Story().State().AutoMode());
  EXPECT_FALSE(adv().Story().State().SkipMode());
  EXPECT_FALSE(adv().SystemMenu().MenuOpen());
  PlayToText(1);

  // A slot without a file keeps the screen.
  adv().EnterSaveLoad(false, kModeStory);
  Frame();
  ClickAt(407 + 100, 144 + 50);  // cell 1: slot 1 was never saved
  EXPECT_EQ(adv().Mode(), kModeSaveLoad);
}

}  // namespace
