// The title screen on the in-process host: the entry frame, the menu's
// pointer and keys, the new game's fade into the story, the title music,
// the menu under the open dialog, and the return to the title.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/screenshot.h"
#include "screens/title_fixture.h"
#include "story_driver.h"

namespace {

constexpr int kItemTop = 224;
constexpr int kItemPitch = 36;

int ItemY(int item, int offset) { return kItemTop + kItemPitch * item + offset; }

// On the first start (here without an opening movie, so the title follows
// in the first frame) the hover index is 0, so Enter starts a new game;
// the Enter that arrives with the title's first frame is used up. The
// title fades to black in 500 ms of frame time and then starts the story.
TEST_F(TitleScreenTest, EnterOnTheFirstStartFadesIntoANewStory) {
  ASSERT_TRUE(host_.Start());
  EXPECT_EQ(adv().Mode(), kModeOpening);
  EXPECT_EQ(adv().Title().State(), 0);
  EXPECT_EQ(adv().Kit().TitleTileCount(), 864) << "seven items and the timed-choice panel";

  Tap(kDikReturn);
  EXPECT_EQ(adv().Mode(), kModeTitle);
  EXPECT_EQ(adv().Title().State(), 21) << "the entry frame passes the music step and uses the key up";
  EXPECT_TRUE(sound().Bgm().IsPlaying());
  EXPECT_EQ(sound().Bgm().GetFileName(), "title.ogg");

  // What the new story must not find: a cross-fade of the last scene.
  StoryDriver(adv()).Command("@bg_change 300");
  adv().LayerPictures().SetBGAlpha(40);
  adv().MessageWindow().HideByPlayer();
  adv().MessageWindow().Box().SetAlpha(10);
  adv().MessageWindow().Box().ShowNameWindow(1);
  adv().Story().History().SetRollbackEnabled(false);

  input().SetKey(kDikReturn, true);
  host_.Frame();
  EXPECT_EQ(adv().Title().Hover(), 0);
  EXPECT_EQ(adv().Title().State(), 22);
  EXPECT_TRUE(sound().SystemSe()[0].IsPlaying()) << "the decide sound";
  EXPECT_EQ(adv().Mode(), kModeTitle);

  // 0.512 alpha a millisecond at 16 ms a frame: past 256 in the 32nd frame.
  host_.Frames(31);
  EXPECT_EQ(adv().Mode(), kModeTitle);
  EXPECT_EQ(adv().Kit().FadeQuad().GetAlpha(0), 253);
  host_.Frame();
  EXPECT_EQ(adv().Mode(), kModeStory);
  EXPECT_EQ(adv().Story().State().Script(), 0);
  EXPECT_EQ(adv().Story().Interpreter().Tokens().GetName(), "SCP\\startup.scp");
  EXPECT_TRUE(adv().MessageWindow().HiddenByScript());
  EXPECT_FALSE(adv().MessageWindow().HiddenByPlayer());
  EXPECT_FALSE(adv().SystemMenu().MenuOpen());
  EXPECT_EQ(adv().Kit().FadeQuad().GetAlpha(0), 255);
  EXPECT_EQ(adv().Story().Interpreter().GalleryReturnMode(), kModeTitle) << "the story's end returns to no gallery";
  EXPECT_EQ(adv().Story().History().RollbackEnabled(), 1);
  EXPECT_EQ(adv().MessageWindow().Box().GetAlpha(), 255);
  EXPECT_EQ(adv().MessageWindow().Box().IsNameWindowShown(), 0);
  EXPECT_EQ(adv().Story().Bg().FadeRunning(), 0);
  EXPECT_EQ(adv().Story().Bg().FadeRemaining(), 0);
  EXPECT_EQ(adv().Story().Bg().Channel(), 0);
  EXPECT_EQ(adv().LayerPictures().BgCell(1, 0, 0).GetAlpha(0), 255);
  EXPECT_TRUE(adv().LayerPictures().BgCache(0).empty() && adv().LayerPictures().BgCache(1).empty())
      << "the title's pictures load again";
}

// The 4x4 pointer box against the items' 256x32 hit boxes, 36 pixels
// apart: the 4 pixels between two boxes belong to neither, the last item
// under the pointer stays chosen, and a click decides only on an item.
TEST_F(TitleScreenTest, ThePointerChoosesItemsByTheirHitBoxes) {
  ASSERT_TRUE(StartAtTitle());
  host_.Frame();
  struct Step {
    const char* what;
    int x, y;
    bool click;
    int hover;
    int state;
    bool dialog;
  };
  const Step steps[] = {
      {"over item 2", 100, ItemY(2, 5), false, 2, 21, false},
      {"left of the boxes: the box touches x 32 only", 28, ItemY(4, 10), false, 2, 21, false},
      {"one pixel further in", 29, ItemY(4, 10), false, 4, 21, false},
      {"right of the boxes", 288, ItemY(1, 10), false, 4, 21, false},
      {"in the gap between items 0 and 1", 100, 256, false, 4, 21, false},
      {"the box reaching into item 0 from above the gap", 100, 253, false, 0, 21, false},
      {"the box reaching into item 1 from the gap", 100, 257, false, 1, 21, false},
      {"away from every item the last one stays", 700, 100, false, 1, 21, false},
      {"a click away from the items does nothing", 700, 100, true, 1, 21, false},
      {"a click on the quit item opens the dialog", 100, ItemY(6, 8), true, 6, 21, true},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    if (s.click) {
      Click(s.x, s.y);
    } else {
      input().SetPointer(s.x, s.y);
      host_.Frame();
    }
    EXPECT_EQ(adv().Title().Hover(), s.hover);
    EXPECT_EQ(adv().Title().State(), s.state);
    EXPECT_EQ(adv().FrameInput().DialogOpen(), s.dialog);
  }
  EXPECT_EQ(adv().ConfirmDialog().Choice(), 1) << "the dialog opens with no chosen";
  EXPECT_EQ(adv().ConfirmDialog().Kind(), CConfirmDialog::kDialogQuit);
}

// A decide key acts on the item last under the pointer, wherever the
// pointer is; coming back from the load screen goes straight to the menu
// with the load item still chosen.
TEST_F(TitleScreenTest, KeysActOnTheItemLastUnderThePointer) {
  ASSERT_TRUE(StartAtTitle());
  host_.Frame();
  input().SetPointer(60, ItemY(1, 16));
  host_.Frame();
  input().SetPointer(600, 500);
  Tap(kDikSpace);
  ASSERT_EQ(adv().Mode(), kModeSaveLoad);
  EXPECT_FALSE(adv().SaveLoadScreen().Saving()) << "the load form";
  EXPECT_EQ(adv().SaveLoadScreen().ReturnMode(), kModeTitle);
  EXPECT_EQ(adv().Story().Interpreter().GalleryReturnMode(), kModeStory);

  Tap(kDikEscape);
  ASSERT_EQ(adv().Mode(), kModeTitle);
  EXPECT_EQ(adv().Title().State(), 21) << "no entry frame and no music step";
  EXPECT_EQ(adv().Title().Hover(), 1);
  input().SetKey(kDikNumpadEnter, true);
  host_.Frame();
  EXPECT_EQ(adv().Mode(), kModeSaveLoad) << "the key of the first frame back counts";
}

// With the dialog open the items are still drawn, the pointer changes no
// item and the keys reach only the dialog.
TEST_F(TitleScreenTest, TheOpenDialogTakesTheMenusInput) {
  ASSERT_TRUE(StartAtTitle());
  host_.Frame();
  adv().ConfirmDialog().Open(adv().FrameInput());
  input().SetPointer(100, ItemY(3, 10));
  host_.Frame();
  EXPECT_EQ(adv().Title().Hover(), 0);
  const std::vector<uint32_t> shot = host_.Shot();
  EXPECT_NE(At(shot, 40, ItemY(3, 28)), 0u) << "item 3 is drawn under the dialog";

  // Enter decides the dialog's no (it closes); the menu does not start a
  // new game with it.
  input().SetPointer(600, 500);
  Tap(kDikReturn);
  EXPECT_FALSE(adv().FrameInput().DialogOpen());
  EXPECT_EQ(adv().Title().State(), 21);
  // A click on an item while the dialog is open does nothing to the menu.
  adv().ConfirmDialog().Open(adv().FrameInput());
  Click(100, ItemY(5, 10));
  EXPECT_EQ(adv().Title().State(), 21);
  EXPECT_EQ(adv().Title().Hover(), 0);
  EXPECT_TRUE(adv().FrameInput().DialogOpen());
}

// The music step keeps the title music that plays, replaces any other,
// and tries again on its next entry when the file could not be opened.
TEST_F(TitleScreenTest, TheMusicStepKeepsTheTitleMusicAndReplacesOtherMusic) {
  ASSERT_TRUE(StartAtTitle());
  host_.Frame();
  ASSERT_TRUE(sound().Bgm().IsPlaying());
  // Once the worker has set the ring going, the device plays a little.
  ASSERT_TRUE(WaitUntil([] { return MusicRing().playing; }));
  TitleTestSoundDevice()->Advance(4800);
  const uint32_t played = MusicRingPosition();
  ASSERT_GT(played, 0u);

  // Back from a gallery while it plays: it goes on where it was.
  adv().Title().EnterAtMusicStep();
  host_.Frame();
  EXPECT_EQ(adv().Title().State(), 21);
  EXPECT_TRUE(sound().Bgm().IsPlaying());
  EXPECT_EQ(MusicRingPosition(), played) << "not started again";

  // Back after a scene left other music playing: the title music starts
  // from its beginning.
  sound().Bgm().Stop();
  ASSERT_EQ(sound().Bgm().Open("SOUND\\BGM\\other.ogg"), 0);
  ASSERT_TRUE(sound().Bgm().Play(true));
  adv().Title().EnterAtMusicStep();
  host_.Frame();
  EXPECT_TRUE(sound().Bgm().IsPlaying());
  EXPECT_EQ(sound().Bgm().GetFileName(), "title.ogg");
  EXPECT_EQ(MusicRingPosition(), 0u);

  // Without its file the title stays silent, and tries again next time.
  sound().Bgm().Stop();
  ASSERT_EQ(std::remove((game_.Dir() + "/SOUND/BGM/title.ogg").c_str()), 0);
  adv().Title().EnterAtMusicStep();
  host_.Frame();
  EXPECT_FALSE(sound().Bgm().IsPlaying());
  EXPECT_EQ(adv().Title().State(), 21);
  ASSERT_TRUE(game_.Write("SOUND/BGM/title.ogg", EncodeTone(22050, 1, 22050)));
  adv().Title().EnterAtMusicStep();
  host_.Frame();
  EXPECT_TRUE(sound().Bgm().IsPlaying());
}

// The return to the title from a story: music and effects stop at once,
// a voice keeps fading out while the title music starts, and the Enter of
// the first title frame is used up.
TEST_F(TitleScreenTest, ReturningToTheTitleStopsTheStorysSoundsButLetsVoicesFade) {
  ASSERT_TRUE(StartAtTitle());
  adv().ShowMode(kModeStory);
  ASSERT_EQ(sound().Bgm().Open("SOUND\\BGM\\other.ogg"), 0);
  ASSERT_TRUE(sound().Bgm().Play(true));
  ASSERT_TRUE(sound().Se()[0].Load("SOUND\\SE\\rain.wav"));
  ASSERT_TRUE(sound().Se()[0].Play(true));
  ASSERT_EQ(sound().Voice()[0].Open("SOUND\\VOICE\\v001.ogg"), 0);
  ASSERT_TRUE(sound().Voice()[0].Play(false));
  adv().AskConfirm(CConfirmDialog::kDialogReturnToTitle);
  adv().Kit().SetTitleTileCount(0);
  // A picture of the story on channel 0.
  ASSERT_TRUE(adv().Links().LoadBgPicture("SYSTEM\\TITLE\\0.png", 0));

  adv().ReturnToTitle();
  EXPECT_EQ(adv().LayerPictures().BgCache(0), "SYSTEM\\TITLE\\title.png") << "the title's background on channel 0";
  EXPECT_EQ(adv().Mode(), kModeTitle);
  EXPECT_EQ(adv().Title().State(), 20);
  EXPECT_FALSE(adv().FrameInput().DialogOpen());
  EXPECT_EQ(adv().ConfirmDialog().Kind(), CConfirmDialog::kDialogQuit);
  EXPECT_EQ(adv().Kit().TitleTileCount(), 864) << "the title is prepared again";
  EXPECT_FALSE(sound().Bgm().IsPlaying());
  EXPECT_FALSE(sound().Se()[0].IsPlaying());
  EXPECT_TRUE(sound().Voice()[0].IsPlaying()) << "the voice fades out";

  Tap(kDikReturn);
  EXPECT_EQ(adv().Title().State(), 21);
  EXPECT_EQ(sound().Bgm().GetFileName(), "title.ogg");
  EXPECT_TRUE(sound().Bgm().IsPlaying());
  EXPECT_TRUE(sound().Voice()[0].IsPlaying());
}

// The menu as the player sees it: the item under the pointer in its own
// colour, the others dimmed by the yellowish tint. Left for a look at
// build/title-menu.png.
TEST_F(TitleScreenTest, Screenshot) {
  ASSERT_TRUE(StartAtTitle());
  host_.Frame();
  input().SetPointer(200, ItemY(2, 12));
  host_.Frame();
  const std::vector<uint32_t> shot = host_.Shot();
  std::string error;
  EXPECT_TRUE(WriteScreenshotPng(ADV_BINARY_DIR "/title-menu.png", shot, kScreenWidth, kScreenHeight, &error))
      << error;
  // Below the names, 28 rows into each band.
  EXPECT_EQ(At(shot, 40, ItemY(2, 28)), SampleTitleItemColour(2)) << "the chosen item, untinted";
  const uint32_t c = SampleTitleItemColour(0);
  const uint32_t dimmed = ((c >> 16) * 0xCC / 255) << 16 | (((c >> 8) & 0xFF) * 0xCC / 255) << 8 | (c & 0xFF) * 0x55 / 255;
  const uint32_t got = At(shot, 40, ItemY(0, 28));
  for (int shift : {16, 8, 0}) {
    EXPECT_NEAR(static_cast<int>((got >> shift) & 0xFF), static_cast<int>((dimmed >> shift) & 0xFF), 2)
        << "item 0 tinted 0xCCCC55, channel " << shift;
  }
  // The white notch of item 2's top-left tile: the tile is not turned.
  EXPECT_EQ(At(shot, 33, ItemY(2, 1)), 0xFFFFFFu);
  // The title picture behind: its corner notch and its gradient.
  EXPECT_EQ(At(shot, 1, 1), 0xFFFFFFu);
  EXPECT_NE(At(shot, 620, 420), 0u);
}

}  // namespace
