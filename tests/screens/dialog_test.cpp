// The confirm dialog on the in-process host: its set-up, how the pointer,
// the arrow keys, the cancel inputs and the decide inputs act on it, the
// quit that ends the program and the return to the title.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/screenshot.h"
#include "lone_game.h"
#include "screens/title_fixture.h"
#include "story_driver.h"
#include "test_game.h"

namespace {

using DialogTest = TitleScreenTest;

constexpr int kYesX = 300, kNoX = 460, kButtonY = 345;

// Opening the dialog chooses "no" once and keeps the kind set before; it
// does nothing while the dialog is open.
TEST_F(DialogTest, OpeningChoosesNoOnceAndKeepsItsKind) {
  ASSERT_TRUE(StartAtTitle());
  host_.Frame();
  adv().AskConfirm(CConfirmDialog::kDialogReturnToTitle);
  EXPECT_TRUE(adv().FrameInput().DialogOpen());
  EXPECT_EQ(adv().ConfirmDialog().Choice(), 1);
  EXPECT_EQ(adv().ConfirmDialog().Kind(), CConfirmDialog::kDialogReturnToTitle);

  input().SetPointer(700, 100);
  Tap(kDikLeft);  // the player moved to "yes"
  ASSERT_EQ(adv().ConfirmDialog().Choice(), 0);
  adv().ConfirmDialog().Open(adv().FrameInput());
  EXPECT_EQ(adv().ConfirmDialog().Choice(), 0);
  EXPECT_EQ(adv().ConfirmDialog().Kind(), CConfirmDialog::kDialogReturnToTitle);
  adv().AskConfirm(CConfirmDialog::kDialogQuit);
  EXPECT_EQ(adv().ConfirmDialog().Choice(), 0);
  EXPECT_EQ(adv().ConfirmDialog().Kind(), CConfirmDialog::kDialogReturnToTitle);
}

// The set-up cuts its sprites from the shared interface texture.
TEST_F(DialogTest, SetUpCutsTheSharedInterfaceSprites) {
  ASSERT_TRUE(StartAtTitle());
  CADV& a = adv();
  EXPECT_TRUE(a.Kit().InterfaceTexture().IsCreated());
  struct Cut {
    const char* what;
    const CSprite* sprite;
    float u0, v0, u1, v1, w, h;
    int alpha;
  };
  const Cut cuts[] = {
      {"window frame, top-left", &a.Kit().WindowFrameTile(0), 0, 0, 32, 32, 32, 32, 168},
      {"window frame, centre", &a.Kit().WindowFrameTile(4), 32, 32, 64, 64, 32, 32, 168},
      {"window frame, bottom-right", &a.Kit().WindowFrameTile(8), 64, 64, 96, 96, 32, 32, 168},
      {"back button, normal", &a.Kit().BackButton(0), 192, 64, 256, 128, 64, 64, 255},
      {"back button, lit", &a.Kit().BackButton(1), 192, 128, 256, 192, 64, 64, 255},
      {"option tab piece 0", &a.Kit().OptionTabPiece(0), 96, 0, 128, 32, 32, 96, 255},
      {"option tab piece 5", &a.Kit().OptionTabPiece(5), 96, 160, 128, 192, 32, 96, 255},
      {"the movie gallery's piece", &a.Kit().MovieGalleryPiece(), 224, 224, 256, 256, 32, 32, 255},
  };
  for (const Cut& c : cuts) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.sprite->GetTexture(), &a.Kit().InterfaceTexture());
    EXPECT_FLOAT_EQ(c.sprite->GetWidth(), c.w);
    EXPECT_FLOAT_EQ(c.sprite->GetHeight(), c.h);
    EXPECT_EQ(c.sprite->GetAlpha(0), c.alpha);
    CSprite sprite = *c.sprite;
    ASSERT_TRUE(sprite.Draw(a.Device(), 0, 0, c.w, c.h));
    const SpriteVertex* v = sprite.GetVertices();
    EXPECT_FLOAT_EQ(v[0].u, c.u0 / 256);
    EXPECT_FLOAT_EQ(v[0].v, c.v0 / 256);
    EXPECT_FLOAT_EQ(v[3].u, c.u1 / 256);
    EXPECT_FLOAT_EQ(v[3].v, c.v1 / 256);
  }
}

// One frame of the open dialog from a given choice, with the pointer,
// keys and buttons of the case.
TEST_F(DialogTest, EachFramesInputActsOnTheChoice) {
  struct Case {
    const char* what;
    int x, y;
    std::vector<uint8_t> keys;  // newly pressed in the frame (held with it)
    bool left_click;
    bool right_held;
    int choice_before;
    int choice_after;
    bool open_after;
    bool quit;
  };
  const Case cases[] = {
      {"the pointer over yes chooses it", kYesX, kButtonY, {}, false, false, 1, 0, true, false},
      {"the pointer over no chooses it", kNoX, kButtonY, {}, false, false, 0, 1, true, false},
      {"the box at x 380 still touches yes", 380, kButtonY, {}, false, false, 1, 0, true, false},
      {"the gap between the buttons chooses nothing", 400, kButtonY, {}, false, false, 0, 0, true, false},
      {"Left chooses yes", 700, 100, {kDikLeft}, false, false, 1, 0, true, false},
      {"Right over yes chooses no for this frame", kYesX, kButtonY, {kDikRight}, false, false, 0, 1, true, false},
      {"Right and Enter over yes decide no", kYesX, kButtonY, {kDikRight, kDikReturn}, false, false, 0, 1, false,
       false},
      {"a click beside the buttons decides nothing", 400, 200, {}, true, false, 0, 0, true, false},
      {"a click on yes quits", kYesX, kButtonY, {}, true, false, 1, 0, true, true},
      {"a click on no closes", kNoX, kButtonY, {}, true, false, 0, 1, false, false},
      {"Enter anywhere decides the choice", 700, 100, {kDikReturn}, false, false, 0, 0, true, true},
      {"Space decides no", 700, 100, {kDikSpace}, false, false, 1, 1, false, false},
      {"keypad Enter decides too", 700, 100, {kDikNumpadEnter}, false, false, 0, 0, true, true},
      {"Esc closes without deciding", kYesX, kButtonY, {kDikEscape, kDikReturn}, false, false, 0, 0, false, false},
      {"the held right button closes", kYesX, kButtonY, {kDikReturn}, false, true, 0, 0, false, false},
      {"Alt+Enter decides nothing", 700, 100, {kDikLMenu, kDikReturn}, false, false, 0, 0, true, false},
      {"a choice of neither decides nothing", 700, 100, {kDikReturn}, false, false, 5, 5, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AdvTestHost host(TitleTestHostOptions());
    ASSERT_TRUE(host.Start());
    CADV& a = host.adv();
    a.ShowMode(kModeTitle);
    host.input().SetPointer(c.x, c.y);
    host.Frame();  // the entry frame: on to the menu
    ASSERT_EQ(a.Title().State(), 21);
    host.Frame();
    // The choice before the frame: "no" as the dialog opens, "yes" after a
    // frame of Left, neither only by choosing it outright.
    a.AskConfirm(CConfirmDialog::kDialogQuit);
    if (c.choice_before == 0) {
      host.input().SetKey(kDikLeft, true);
      host.Frame();
      host.input().SetKey(kDikLeft, false);
    } else if (c.choice_before != 1) {
      a.ConfirmDialog().Choose(c.choice_before);
    }
    ASSERT_EQ(a.ConfirmDialog().Choice(), c.choice_before);
    for (uint8_t key : c.keys) host.input().SetKey(key, true);
    host.input().SetButton(0, c.left_click);
    host.input().SetButton(1, c.right_held);
    host.Frame();
    EXPECT_EQ(a.ConfirmDialog().Choice(), c.choice_after);
    EXPECT_EQ(a.FrameInput().DialogOpen(), c.open_after);
    if (!c.open_after) {
      EXPECT_EQ(a.ConfirmDialog().Kind(), CConfirmDialog::kDialogQuit);
    }
    EXPECT_EQ(host.loop().QuitRequested(), c.quit);
    EXPECT_EQ(a.Title().State(), 21) << "the menu underneath takes none of it";
    host.Stop();
  }
}

// The pointer resting on a button takes the choice back in the frame after
// an arrow key changed it.
TEST_F(DialogTest, ARestingPointerTakesTheChoiceBack) {
  ASSERT_TRUE(StartAtTitle());
  host_.Frame();
  adv().ConfirmDialog().Open(adv().FrameInput());
  input().SetPointer(kYesX, kButtonY);
  host_.Frame();
  EXPECT_EQ(adv().ConfirmDialog().Choice(), 0);
  input().SetKey(kDikRight, true);
  host_.Frame();
  EXPECT_EQ(adv().ConfirmDialog().Choice(), 1);
  host_.Frame();
  EXPECT_EQ(adv().ConfirmDialog().Choice(), 0);
}

// Quitting from the title: the item, the dialog's yes, which writes the
// read text, and the program ends at the end of that frame.
TEST_F(DialogTest, QuittingFromTheTitleEndsTheProgram) {
  ASSERT_TRUE(StartAtTitle());
  host_.Frame();
  input().SetPointer(100, 224 + 36 * 6 + 10);
  host_.Frame();
  input().SetPointer(700, 100);
  Tap(kDikReturn);
  ASSERT_TRUE(adv().FrameInput().DialogOpen());
  EXPECT_EQ(adv().ConfirmDialog().Choice(), 1);
  Tap(kDikLeft);
  EXPECT_EQ(adv().ConfirmDialog().Choice(), 0);
  EXPECT_FALSE(host_.PumpMessages());
  adv().ReadText().MarkTextRead("SCP\\startup.scp", 40);
  input().SetKey(kDikReturn, true);
  host_.Frame();
  EXPECT_TRUE(adv().ConfirmDialog().QuitConfirmed());
  // The game object is larger than a thread's stack: on the heap, as the
  // program holds it in a static object.
  auto next_run = std::make_unique<CTestGame>(host_.archives());
  ASSERT_TRUE(next_run->ReadText().LoadTextDat()) << "the read text was written";
  EXPECT_EQ(next_run->ReadText().ReadTextLine("SCP\\startup.scp"), 40);
  int exit_code = -1;
  EXPECT_TRUE(host_.PumpMessages(&exit_code)) << "the quit message was posted";
  EXPECT_EQ(exit_code, 0);
}

// The system menu's question: yes ends the story and shows the title in
// the same frame; the dialog is closed and back at the quit question.
TEST_F(DialogTest, YesToReturningShowsTheTitle) {
  ASSERT_TRUE(StartAtTitle());
  adv().ShowMode(kModeStory);
  ASSERT_EQ(sound().Bgm().Open("SOUND\\BGM\\other.ogg"), 0);
  ASSERT_TRUE(sound().Bgm().Play(true));
  ASSERT_EQ(sound().Voice()[0].Open("SOUND\\VOICE\\v001.ogg"), 0);
  ASSERT_TRUE(sound().Voice()[0].Play(false));
  StoryDriver(adv()).Command("@bg_change 100000");
  adv().Story().State().SetSlidePending(true);
  std::memcpy(adv().Story().History().Live().comment, "chapter one", 12);
  adv().LayerPictures().SetBGAlpha(10);
  adv().AskConfirm(CConfirmDialog::kDialogReturnToTitle);
  input().SetPointer(700, 100);
  input().SetKey(kDikLeft, true);  // "yes", decided in the same frame
  input().SetKey(kDikReturn, true);
  host_.Frame();
  EXPECT_EQ(adv().Mode(), kModeTitle);
  EXPECT_EQ(adv().Title().State(), 20);
  EXPECT_FALSE(adv().FrameInput().DialogOpen());
  EXPECT_EQ(adv().ConfirmDialog().Kind(), CConfirmDialog::kDialogQuit);
  EXPECT_FALSE(sound().Bgm().IsPlaying()) << "the story's music stopped";
  EXPECT_TRUE(sound().Voice()[0].IsPlaying()) << "the voice fades out";
  EXPECT_EQ(adv().Story().Bg().FadeRunning(), 0);
  EXPECT_FALSE(adv().Story().State().SlidePending());
  EXPECT_EQ(adv().LayerPictures().BgCell(1, 4, 4).GetAlpha(0), 255);
  for (char c : adv().Story().History().Live().comment) ASSERT_EQ(c, 0) << "the slot comment is cleared";
  EXPECT_EQ(adv().LayerPictures().BgCache(0), "SYSTEM\\TITLE\\title.png");
  input().SetKey(kDikReturn, false);
  host_.Frame();
  EXPECT_EQ(sound().Bgm().GetFileName(), "title.ogg");
  EXPECT_EQ(adv().Title().State(), 21);
}

// Both questions as the player sees them, left for a look at
// build/dialog-quit.png and build/dialog-title.png.
TEST_F(DialogTest, Screenshots) {
  ASSERT_TRUE(StartAtTitle());
  host_.Frame();
  struct Shot {
    const char* file;
    int kind;
    int x;
  };
  const Shot shots[] = {
      {ADV_BINARY_DIR "/dialog-quit.png", CConfirmDialog::kDialogQuit, kYesX},
      {ADV_BINARY_DIR "/dialog-title.png", CConfirmDialog::kDialogReturnToTitle, kNoX},
  };
  for (const Shot& s : shots) {
    SCOPED_TRACE(s.file);
    adv().ConfirmDialog().Close(adv().FrameInput());
    adv().AskConfirm(s.kind);
    input().SetPointer(s.x, kButtonY);
    host_.Frame();
    const std::vector<uint32_t> shot = host_.Shot();
    std::string error;
    EXPECT_TRUE(WriteScreenshotPng(s.file, shot, kScreenWidth, kScreenHeight, &error)) << error;
    // The lit button shows the lit texels, the other the normal ones (the
    // sample buttons' fills, beside their labels).
    const bool yes = s.x == kYesX;
    EXPECT_EQ(At(shot, 262, 352), yes ? 0x55DC55u : 0x2A6E2Au);
    EXPECT_EQ(At(shot, 422, 352), yes ? 0x6E2A2Au : 0xDC5555u);
  }
}

}  // namespace
