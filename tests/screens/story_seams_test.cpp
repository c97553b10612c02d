// The seams between stories, played through the real screens on the
// in-process host as a player goes from one story into the next: nothing
// of the story before (its ending, its backlog and rollback history, its
// sounds and pictures) reaches a new game, a gallery replay, a loaded slot
// or a restored scene, and the load screen leaves the overwrite switch
// alone.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "screens/gallery_fixture.h"

namespace {

constexpr uint32_t kCharacterColour = 0x3060C0;

// The scripts of the journeys (ASCII texts, CR LF added by the fixture).
constexpr const char* kStartup =
    "@textwindow show\n"
    "@text,0\n{\nnew-story-one\n}\n"
    "@text,0\n{\nnew-story-two\n}\n";
// A story with its sound and pictures running at its three texts.
constexpr const char* kPlayed =
    "@bg_load a1.png\n"
    "@bg_change 0\n"
    "@chr_load A,ca.png\n"
    "@chr_swap_screen A\n"
    "@chr_show A\n"
    "@bgm_play one.ogg\n"
    "@se_load 1,rain.wav\n"
    "@se_loop 1\n"
    "@textwindow show\n"
    "@text,0\n{\nplayed-one\n}\n"
    "@text,0\n{\nplayed-two\n}\n"
    "@text,0\n{\nplayed-three\n}\n";
// A text, then the ending with two texts.
constexpr const char* kEnding =
    "@textwindow show\n"
    "@text,0\n{\nbefore-the-ending\n}\n"
    "@ending_start\n"
    "@text,0\n{\nthe-ending-one\n}\n"
    "@text,0\n{\nthe-ending-two\n}\n";
// The ending that ends in the return to the title.
constexpr const char* kEndingQuits =
    "@textwindow show\n"
    "@ending_start\n"
    "@text,0\n{\nthe-last-words\n}\n"
    "@QUIT_TO_OP\n";
// Slot A shown with no picture at the first text; at the second its shown
// buffer holds one.
constexpr const char* kCharacterLater =
    "@textwindow show\n"
    "@chr_show A\n"
    "@text,0\n{\nnobody-here\n}\n"
    "@chr_swap_screen A\n"
    "@chr_load A,ca.png\n"
    "@chr_swap_screen A\n"
    "@text,0\n{\nsomebody-here\n}\n";
// The rain loaded after the first text, not played.
constexpr const char* kRainLater =
    "@textwindow show\n"
    "@text,0\n{\nno-rain-yet\n}\n"
    "@se_load 1,rain.wav\n"
    "@text,0\n{\nrain-loaded\n}\n";
constexpr const char* kMemory =
    "@textwindow show\n"
    "@text,0\n{\na-memory\n}\n";

class StorySeamsTest : public GalleryTest {
 protected:
  void SetUp() override {
    GalleryTest::SetUp();
    const std::vector<uint8_t> rain = BuildWavFile(WavLayout{}, PcmBytes16(std::vector<int16_t>(2205, 500)));
    ASSERT_TRUE(game_.Write("SOUND/SE/rain.wav", rain));
    const std::vector<uint8_t> figure = SolidPng(kCharacterColour, 512, 600);
    ASSERT_TRUE(OpenPack(game_.Dir() + "/chr.pkd", {{"CHR\\ca.png", std::string(figure.begin(), figure.end())}},
                         &archives_.chr));
    Restart();
  }
  // A game of its own at the title's menu, without saves or settings, the
  // first memory unlocked.
  void Restart() {
    for (const char* file : {"SAVE", "system.dat", "data.dat", "text.dat"})
      std::filesystem::remove_all(game_.Dir() + "/" + file);
    GalleryGameSetup setup;
    setup.memories = "1,6\n";
    setup.startup = Crlf(kStartup);
    setup.scripts = {{"SCP\\played.scp", Crlf(kPlayed)},
                     {"SCP\\ending.scp", Crlf(kEnding)},
                     {"SCP\\ending_quits.scp", Crlf(kEndingQuits)},
                     {"SCP\\character_later.scp", Crlf(kCharacterLater)},
                     {"SCP\\rain_later.scp", Crlf(kRainLater)},
                     {"SCP\\OMOIDE\\01.scp", Crlf(kMemory)}};
    Start(setup);
    adv().GalleryRecord().SetMemory(0);
  }

  // Plays on until `text` stands whole on the page, waiting for the
  // player: Enter completes a page and passes it.
  void PlayToPage(const std::string& text) {
    for (int i = 0; i < 400; ++i) {
      if (adv().Mode() == kModeStory && adv().Story().State().Script() == CStoryState::kScriptPageDone &&
          adv().MessageWindow().Box().GetLine(0) == text)
        return;
      if (adv().Mode() == kModeStory && (adv().Story().State().Script() == CStoryState::kScriptTyping ||
                                           adv().Story().State().Script() == CStoryState::kScriptPageDone)) {
        Tap(kDikReturn);
      } else {
        Frame();
      }
    }
    FAIL() << "the page \"" << text << "\" never came; Mode() " << adv().Mode() << ", ScriptState "
           << adv().Story().State().Script() << ", line \"" << adv().MessageWindow().Box().GetLine(0) << "\"";
  }

  void Begin(const char* script) { ASSERT_TRUE(adv().Seams().Begin(std::string("SCP\\") + script + ".scp", StoryStart::kNewGame)); }

  // The title's menu: item i under the pointer and clicked.
  void ChooseTitleItem(int item) {
    ASSERT_EQ(adv().Mode(), kModeTitle);
    Frames(2);
    ASSERT_EQ(adv().Title().State(), 21);
    ClickAt(100, 236 + 36 * item);
  }
  // The new game from the title's menu, after its fade.
  void NewGameFromTitle() {
    ChooseTitleItem(0);
    for (int i = 0; i < 60 && adv().Mode() == kModeTitle; ++i) Frame();
    ASSERT_EQ(adv().Mode(), kModeStory);
  }
  // The first memory replayed from the title's memories item.
  void ReplayFirstMemory() {
    ChooseTitleItem(3);
    Frame();
    ASSERT_EQ(adv().Mode(), kModeMemories);
    ClickAt(100, 200);
    ASSERT_EQ(adv().Mode(), kModeStory);
  }

  // The system menu opened with Backspace, at rest.
  void OpenSystemMenu() {
    Tap(kDikBack);
    ASSERT_TRUE(adv().SystemMenu().MenuOpen());
    for (int i = 0; i < 60 && adv().SystemMenu().State() != 0; ++i) Frame();
    ASSERT_EQ(adv().SystemMenu().State(), 0);
  }
  // The system menu's title icon, then yes in the dialog.
  void ReturnToTitleByMenu() {
    OpenSystemMenu();
    ClickAt(680, 428);
    ASSERT_TRUE(adv().FrameInput().DialogOpen());
    ClickAt(300, 348);
    ASSERT_EQ(adv().Mode(), kModeTitle);
  }

  // The system menu's load icon.
  void OpenLoadByMenu() {
    OpenSystemMenu();
    ClickAt(430, 428);
  }

  // The rollback screen (Page Up) restores the text before the last: its
  // restore button, once the buttons have slid in.
  void RestoreTheTextBefore() {
    Tap(kDikPrior);
    ASSERT_EQ(adv().Mode(), kModeRollback);
    Frames(25);
    ClickAt(640, 580);
    ASSERT_EQ(adv().Mode(), kModeStory);
  }

  // Saves into slot 0 from the story (key 1, the first cell) and goes back.
  void SaveIntoFirstSlot() {
    Tap(kDik1);
    ASSERT_EQ(adv().Mode(), kModeSaveLoad);
    ASSERT_TRUE(adv().SaveLoadScreen().Saving());
    ClickAt(100, 200);
    ASSERT_TRUE(adv().SaveLoadScreen().Slot(0).valid);
    Tap(kDikEscape);
    ASSERT_EQ(adv().Mode(), kModeStory);
  }
  // The load screen (open) loads slot 0.
  void LoadFirstSlot() {
    ASSERT_EQ(adv().Mode(), kModeSaveLoad);
    ASSERT_FALSE(adv().SaveLoadScreen().Saving());
    ClickAt(100, 200);
    ASSERT_EQ(adv().Mode(), kModeStory);
  }
  // A normal story's first text in slot 0.
  void SaveANormalStory() {
    Begin("startup");
    PlayToPage("new-story-one");
    SaveIntoFirstSlot();
  }

  // The rows above the message window and its name plate: the layers only.
  std::vector<uint32_t> LayerRows() {
    std::vector<uint32_t> shot = Shot();
    shot.resize(static_cast<size_t>(396) * kScreenWidth);
    for (uint32_t& pixel : shot) pixel &= 0xFFFFFFu;
    return shot;
  }
  static int NonBlack(const std::vector<uint32_t>& pixels) {
    int count = 0;
    for (uint32_t pixel : pixels) count += pixel != 0 ? 1 : 0;
    return count;
  }
};

// However the story during an ending is left, the story that follows takes
// a right click for hiding its window, not for the ending's fade to the
// title.
TEST_F(StorySeamsTest, NoWayOutOfAnEndingCarriesTheEndingIntoTheNextStory) {
  const struct {
    const char* way;
    const char* script;  // the story with the ending, played to its last page
    const char* page;
    std::function<void()> leave;  // from that page into the next story's page
  } ways[] = {
      {"loading a normal save (key 2)", "ending", "the-ending-two",
       [this] {
         Tap(kDik2);
         LoadFirstSlot();
         PlayToPage("new-story-one");
       }},
      {"menu, title, yes, new game", "ending", "the-ending-two",
       [this] {
         ReturnToTitleByMenu();
         NewGameFromTitle();
         PlayToPage("new-story-one");
       }},
      {"@QUIT_TO_OP, new game", "ending_quits", "the-last-words",
       [this] {
         Tap(kDikReturn);
         ASSERT_EQ(adv().Mode(), kModeTitle);
         NewGameFromTitle();
         PlayToPage("new-story-one");
       }},
      {"a restore from the rollback screen", "ending", "the-ending-two",
       [this] {
         RestoreTheTextBefore();
         PlayToPage("the-ending-one");
       }},
      {"menu, title, yes, a gallery replay", "ending", "the-ending-two",
       [this] {
         ReturnToTitleByMenu();
         ReplayFirstMemory();
         PlayToPage("a-memory");
       }},
  };
  for (const auto& way : ways) {
    SCOPED_TRACE(way.way);
    Restart();
    SaveANormalStory();
    Begin(way.script);
    PlayToPage(way.page);
    ASSERT_TRUE(adv().Story().State().Ending());

    way.leave();
    EXPECT_FALSE(adv().Story().State().Ending());
    ClickAt(400, 200, 1);
    EXPECT_EQ(adv().Story().State().Script(), CStoryState::kScriptPlayerHide) << "the right click hides the window";
    Frames(30);
    EXPECT_EQ(adv().Mode(), kModeStory) << "the story goes on";
    EXPECT_TRUE(adv().MessageWindow().HiddenByPlayer());
  }
}

// A new game and a gallery replay begin with an empty backlog and rollback
// history, and their scene record holds no sound or picture of the story
// played before: at their first text a save would name none of them.
TEST_F(StorySeamsTest, ANewStoryBeginsWithoutTheHistoryOrTheScenesOfTheStoryBefore) {
  const struct {
    const char* start;
    std::function<void()> begin;  // from the title to the first page
  } starts[] = {
      {"new game",
       [this] {
         NewGameFromTitle();
         PlayToPage("new-story-one");
       }},
      {"memories replay",
       [this] {
         ReplayFirstMemory();
         PlayToPage("a-memory");
       }},
  };
  for (const auto& start : starts) {
    SCOPED_TRACE(start.start);
    Restart();
    Begin("played");
    PlayToPage("played-three");
    const SaveRecord& before = adv().Story().History().Live();
    ASSERT_EQ(adv().Story().History().Count(), 3);
    ASSERT_EQ(RecordText(before.bgm_name), "one.ogg");
    ASSERT_EQ(before.bgm_playing, 1);
    ASSERT_EQ(RecordText(before.se_names[1]), "SOUND\\SE\\rain.wav");
    ASSERT_EQ(before.se_looping[1], 1);
    ASSERT_EQ(RecordText(before.bg_names[1]), "a1.png");
    ASSERT_EQ(RecordText(before.chr_names[1]), "ca.png");  // slot A, buffer 1

    ReturnToTitleByMenu();
    start.begin();
    // The story after is another one: its record is asked for anew.
    const SaveRecord& r = adv().Story().History().Live();
    EXPECT_EQ(adv().Story().History().Count(), 1) << "only the new text is recorded";
    EXPECT_EQ(RecordText(adv().Story().History().Backlog(0).lines[0]), adv().MessageWindow().Box().GetLine(0));
    EXPECT_EQ(RecordText(adv().Story().History().Entry(0).script_name),
              adv().Story().Interpreter().Tokens().GetName());
    EXPECT_EQ(RecordText(r.bgm_name), "");
    EXPECT_EQ(r.bgm_playing, 0);
    EXPECT_EQ(r.bgm_looping, 0);
    EXPECT_EQ(adv().Story().Sound().MusicName(), "");
    for (int i = 0; i < kSeRecordChannels; ++i) {
      EXPECT_EQ(RecordText(r.se_names[i]), "") << "effect " << i;
      EXPECT_EQ(r.se_playing[i], 0) << "effect " << i;
      EXPECT_EQ(r.se_looping[i], 0) << "effect " << i;
    }
    for (const auto& name : r.chr_names) EXPECT_EQ(RecordText(name), "");
    for (const auto& name : r.bg_names) EXPECT_EQ(RecordText(name), "");

    // One text: Page Up has nothing older to show.
    Tap(kDikPrior);
    EXPECT_EQ(adv().Mode(), kModeStory);
  }
}

// A restored scene shows what its record holds and nothing else: a
// background channel or a character buffer it names no picture for is
// empty, whatever the screen showed before.
TEST_F(StorySeamsTest, ARestoredSceneShowsNothingItsRecordDoesNotName) {
  const struct {
    const char* scene;
    std::function<void()> restore;
  } scenes[] = {
      {"a save before any background, loaded from the title",
       [this] {
         Begin("startup");
         PlayToPage("new-story-one");
         SaveIntoFirstSlot();
         ReturnToTitleByMenu();
         Frames(2);
         ASSERT_GT(NonBlack(LayerRows()), 0) << "the title picture";
         ChooseTitleItem(1);
         LoadFirstSlot();
         PlayToPage("new-story-one");
       }},
      {"a rollback entry from before the character's picture",
       [this] {
         Begin("character_later");
         PlayToPage("somebody-here");
         ASSERT_GT(NonBlack(LayerRows()), 0) << "the character";
         RestoreTheTextBefore();
         PlayToPage("nobody-here");
         ASSERT_EQ(adv().Story().Chr().Visible(0), 1);
       }},
  };
  for (const auto& scene : scenes) {
    SCOPED_TRACE(scene.scene);
    Restart();
    scene.restore();
    EXPECT_EQ(NonBlack(LayerRows()), 0) << "the layers show nothing";
  }
}

// An effect channel a restored record names no file for is empty, so the
// restored story's records do not name an effect of the story before.
TEST_F(StorySeamsTest, ARestoredSceneKeepsNoEffectItsRecordDoesNotName) {
  const struct {
    const char* scene;
    std::function<void()> restore;
  } scenes[] = {
      {"a save without effects, loaded in a story with one",
       [this] {
         SaveANormalStory();
         Begin("played");
         PlayToPage("played-three");
         ASSERT_EQ(adv().script_sound->EffectFileName(1), "SOUND\\SE\\rain.wav");
         Tap(kDik2);
         LoadFirstSlot();
         PlayToPage("new-story-one");
       }},
      {"a rollback entry from before the effect's load",
       [this] {
         Begin("rain_later");
         PlayToPage("rain-loaded");
         ASSERT_EQ(adv().script_sound->EffectFileName(1), "SOUND\\SE\\rain.wav");
         RestoreTheTextBefore();
         PlayToPage("no-rain-yet");
       }},
  };
  for (const auto& scene : scenes) {
    SCOPED_TRACE(scene.scene);
    Restart();
    scene.restore();
    EXPECT_EQ(adv().script_sound->EffectFileName(1), "");
    EXPECT_EQ(RecordText(adv().Story().History().Live().se_names[1]), "") << "the record of the text shown again";
  }
}

// A restored page is typed again as any page is: the click-wait sign of the
// page that waited when it was left does not stand beside the typing; it
// comes when the page is typed whole.
TEST_F(StorySeamsTest, ARestoredPageTypesWithoutTheClickWaitSign) {
  const struct {
    const char* way;
    std::function<void()> restore;  // from the second page back to the first
  } ways[] = {
      {"key 2, a slot",
       [this] {
         Tap(kDik2);
         LoadFirstSlot();
       }},
      {"the system menu's load, a slot",
       [this] {
         OpenLoadByMenu();
         LoadFirstSlot();
       }},
      {"the rollback screen's restore", [this] { RestoreTheTextBefore(); }},
  };
  for (const auto& way : ways) {
    SCOPED_TRACE(way.way);
    Restart();
    SaveANormalStory();
    Tap(kDikReturn);
    PlayToPage("new-story-two");
    ASSERT_EQ(adv().MessageWindow().Box().IsWaitIconShown(), 1) << "the page waits for the player";

    way.restore();
    int typing_frames = 0;
    int frames_with_the_sign = 0;
    for (int i = 0; i < 200; ++i) {
      Frame();
      if (adv().MessageWindow().Box().GetLine(0) != "new-story-one") continue;
      if (adv().MessageWindow().Box().GetCurrentLine() == -1) break;
      ++typing_frames;
      frames_with_the_sign += adv().MessageWindow().Box().IsWaitIconShown() != 0 ? 1 : 0;
    }
    ASSERT_GT(typing_frames, 0) << "the page was typed";
    ASSERT_EQ(adv().MessageWindow().Box().GetCurrentLine(), -1) << "the page was typed whole";
    EXPECT_EQ(frames_with_the_sign, 0) << "of " << typing_frames << " typing frames";
    Frame();
    EXPECT_EQ(adv().MessageWindow().Box().IsWaitIconShown(), 1) << "the typed page waits for the player";
  }
}

// Loading a normal slot from inside a gallery replay makes it a normal
// story: its system menu offers save and load again.
TEST_F(StorySeamsTest, ASlotLoadedFromAReplayHasTheFullSystemMenu) {
  SaveANormalStory();
  ReturnToTitleByMenu();
  ReplayFirstMemory();
  PlayToPage("a-memory");
  ASSERT_EQ(adv().SystemMenu().Layout(), 0);

  Tap(kDik2);
  LoadFirstSlot();
  PlayToPage("new-story-one");
  const std::vector<uint32_t> closed = Shot();
  OpenSystemMenu();
  EXPECT_EQ(adv().SystemMenu().Layout(), 1);
  // The save icon stands at the left of the four.
  const std::vector<uint32_t> open = Shot();
  int changed = 0;
  for (int y = 414; y < 442; ++y)
    for (int x = 242; x < 366; ++x) changed += At(open, x, y) != At(closed, x, y) ? 1 : 0;
  EXPECT_GT(changed, 0) << "the save icon is drawn";
}

// The overwrite switch is the save screen's: with the selection still on
// its place from a visit in save mode, Enter on the load screen changes
// neither the setting nor system.dat.
TEST_F(StorySeamsTest, TheLoadScreenNeverDecidesTheOverwriteSwitch) {
  Begin("startup");
  PlayToPage("new-story-one");
  const std::string system_dat = game_.Dir() + "/system.dat";
  ASSERT_TRUE(adv().Settings().SaveSystemData());
  const auto written = std::filesystem::last_write_time(system_dat);
  std::ifstream before_file(system_dat, std::ios::binary);
  const std::string before((std::istreambuf_iterator<char>(before_file)), std::istreambuf_iterator<char>());
  const uint8_t setting = adv().Settings().Record().confirm_overwrite;

  Tap(kDik1);
  ASSERT_EQ(adv().Mode(), kModeSaveLoad);
  PointAt(60, 570);
  ASSERT_EQ(adv().SaveLoadScreen().Selection(), CSaveLoadScreen::kSaveLoadSwitch);
  PointAt(400, 60);
  Tap(kDikEscape);
  ASSERT_EQ(adv().Mode(), kModeStory);

  Tap(kDik2);
  ASSERT_EQ(adv().Mode(), kModeSaveLoad);
  ASSERT_FALSE(adv().SaveLoadScreen().Saving());
  Tap(kDikReturn);
  EXPECT_EQ(adv().Settings().Record().confirm_overwrite, setting);
  EXPECT_EQ(adv().Mode(), kModeSaveLoad);
  std::ifstream after_file(system_dat, std::ios::binary);
  const std::string after((std::istreambuf_iterator<char>(after_file)), std::istreambuf_iterator<char>());
  EXPECT_EQ(after, before);
  EXPECT_EQ(std::filesystem::last_write_time(system_dat), written) << "system.dat is not written";
}

}  // namespace
