// The system menu over a story that waits at the end of a page: opening
// it from the panel, the slide in and out on the frame's milliseconds, the
// arrows and the pointer at rest, the ways to close it, and the screens it
// leads to (save, load, options, the question before the title), which
// leave it open. A picture of the open menu is left in
// build/system-menu.png.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/screenshot.h"
#include "platform/sjis_literal.h"
#include "sample_system_pictures.h"
#include "script/story_frame_fixture.h"

namespace {

constexpr int kIconTop = 412;

class SystemMenu : public StoryFrameTest {
 protected:
  void SetUp() override {
    StoryFrameTest::SetUp();
    Load(SJIS("@text,0\n{\nあいう\n}\n@text,0\n{\nかき\n}\n"));
    ASSERT_GT(FramesUntilState(CStoryState::kScriptPageDone), 0);
    ASSERT_EQ(box().IsWaitIconShown(), 1);
  }

  // Backspace opens the menu; the frames it takes to come to rest (-1: it
  // did not within 100 frames).
  int OpenAndRest() {
    Press(kDikBack);
    if (!adv().SystemMenu().MenuOpen() || adv().SystemMenu().State() != 1) return -1;
    return FramesWhile([this] { return adv().SystemMenu().State() == 1; });
  }
  // Frames run while the condition holds, the last one included.
  template <typename Condition>
  int FramesWhile(Condition holds) {
    for (int n = 1; n <= 100; ++n) {
      Frame();
      if (!holds()) return n;
    }
    return -1;
  }
  // A click where the pointer already lies for a frame.
  void ClickAt(int x, int y, int button = 0) {
    MoveTo(x, y);
    Frame();
    Click(button);
  }

  static uint32_t At(const std::vector<uint32_t>& p, int x, int y) {
    return p[static_cast<size_t>(y) * 800 + x] & 0xFFFFFF;
  }
  // The screen shows icon k (lit or not) with its left edge at x.
  static bool ShowsIcon(const std::vector<uint32_t>& p, int k, bool lit, int x) {
    static const std::vector<uint8_t> skin = DrawSampleSystemPicture(0);
    for (const auto& [dx, dy] : {std::pair{5, 5}, std::pair{64, 27}, std::pair{120, 10}}) {
      const uint8_t* t = &skin[(static_cast<size_t>(32 * (k + 1) + dy) * 256 + (lit ? 128 : 0) + dx) * 4];
      const uint32_t texel = static_cast<uint32_t>(t[0] << 16 | t[1] << 8 | t[2]);
      if (At(p, x + dx, kIconTop + dy) != texel) return false;
    }
    return true;
  }
};

// Backspace opens the menu with the close item chosen and the click-wait
// icon hidden; the icons come in from 800, 1400, 2000 and 2600 at 5.12
// pixels a millisecond (16 ms frames: the last is at rest after 25) and go
// out at 2.56 (14 frames for the first), and then the click-wait icon is
// back. The story stands still meanwhile.
TEST_F(SystemMenu, OpensSlidesInComesToRestAndSlidesOut) {
  Press(kDikBack);
  EXPECT_TRUE(adv().SystemMenu().MenuOpen());
  EXPECT_EQ(adv().SystemMenu().State(), 1);
  EXPECT_EQ(adv().SystemMenu().Selection(), CSystemMenu::kMenuClose);
  EXPECT_EQ(adv().SystemMenu().IconX(0), 800.0f);
  EXPECT_EQ(adv().SystemMenu().IconX(3), 2600.0f);
  EXPECT_EQ(box().IsWaitIconShown(), 0);

  Frames(6);
  EXPECT_GT(adv().SystemMenu().IconX(0), 240.0f) << "icon 0 takes 7 frames";
  Frame();
  EXPECT_EQ(adv().SystemMenu().IconX(0), 240.0f);
  EXPECT_EQ(adv().SystemMenu().State(), 1);
  EXPECT_EQ(FramesWhile([this] { return adv().SystemMenu().State() == 1; }), 18) << "25 frames in all";
  for (int k = 0; k < 4; ++k) EXPECT_EQ(adv().SystemMenu().IconX(k), 240.0f + 128.0f * k);
  EXPECT_EQ(adv().Story().State().Script(), CStoryState::kScriptPageDone);

  // The picture: the four icons at rest, the load icon lit under the
  // pointer.
  MoveTo(240 + 128 + 60, 420);
  Frame();
  EXPECT_EQ(adv().SystemMenu().Selection(), CSystemMenu::kMenuLoad);
  // The close icon was drawn before the pointer chose; from the next frame
  // it stands at half alpha.
  EXPECT_EQ(adv().Kit().MenuIcon(1).GetAlpha(0), 255);
  const float angle = adv().Kit().MenuIconAngle();
  Frame();
  EXPECT_EQ(adv().Kit().MenuIcon(0).GetAlpha(0), 128);
  EXPECT_EQ(adv().Kit().MenuIconAngle(), angle);
  const std::vector<uint32_t> p = host().Shot();
  EXPECT_TRUE(ShowsIcon(p, 0, false, 240));
  EXPECT_TRUE(ShowsIcon(p, 1, true, 368));
  EXPECT_TRUE(ShowsIcon(p, 2, false, 496));
  EXPECT_TRUE(ShowsIcon(p, 3, false, 624));
  std::string error;
  EXPECT_TRUE(WriteScreenshotPng(ADV_BINARY_DIR "/system-menu.png", p, 800, 600, &error)) << error;

  MoveTo(400, 300);
  Press(kDikEscape);
  EXPECT_EQ(adv().SystemMenu().State(), -1);
  EXPECT_EQ(adv().SystemMenu().Selection(), CSystemMenu::kMenuClose);
  EXPECT_EQ(FramesWhile([this] { return adv().SystemMenu().MenuOpen(); }), 14);
  EXPECT_EQ(adv().SystemMenu().State(), 0);
  EXPECT_EQ(box().IsWaitIconShown(), 1);
  EXPECT_EQ(adv().Story().State().Script(), CStoryState::kScriptPageDone) << "the Esc did not pass the page";
  // Closed, the panel is back: Backspace opens the menu again.
  Press(kDikBack);
  EXPECT_TRUE(adv().SystemMenu().MenuOpen());
}

// The panel's menu icon clicked opens the menu; clicked again at rest (it
// is the close item) the menu slides out.
TEST_F(SystemMenu, TheMenuIconOpensAndClosesIt) {
  ClickAt(768, 428);
  ASSERT_TRUE(adv().SystemMenu().MenuOpen());
  EXPECT_EQ(adv().Story().State().Script(), CStoryState::kScriptPageDone);
  FramesWhile([this] { return adv().SystemMenu().State() == 1; });
  Click();
  EXPECT_EQ(adv().SystemMenu().State(), -1);
  EXPECT_EQ(adv().Story().State().Script(), CStoryState::kScriptPageDone) << "the click stays with the menu";
}

// At rest the arrows step through the icons offered and the close item,
// wrapping; in a scene replayed from a gallery only options and the title
// are offered.
TEST_F(SystemMenu, ArrowsWrapWithinTheIconsOffered) {
  struct Row {
    const char* name;
    uint8_t layout;
    std::vector<uint8_t> keys;
    int32_t selection;
  };
  const Row rows[] = {
      {"Right from close wraps to save", 1, {kDikRight}, CSystemMenu::kMenuSave},
      {"Left from close", 1, {kDikLeft}, CSystemMenu::kMenuTitle},
      {"Right, Right, Right", 1, {kDikRight, kDikRight, kDikRight}, CSystemMenu::kMenuOptions},
      {"Left from save wraps to close", 1, {kDikRight, kDikLeft}, CSystemMenu::kMenuClose},
      {"Right five times comes round", 1, {kDikRight, kDikRight, kDikRight, kDikRight, kDikRight}, CSystemMenu::kMenuClose},
      {"replayed: Right from close wraps to options", 0, {kDikRight}, CSystemMenu::kMenuOptions},
      {"replayed: Left from options wraps to close", 0, {kDikRight, kDikLeft}, CSystemMenu::kMenuClose},
      {"replayed: Left, Left", 0, {kDikLeft, kDikLeft}, CSystemMenu::kMenuOptions},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    adv().SystemMenu().Close();
    adv().SystemMenu().SetLayout(row.layout);
    ASSERT_GT(OpenAndRest(), 0);
    for (uint8_t key : row.keys) Press(key);
    EXPECT_EQ(adv().SystemMenu().Selection(), row.selection);
  }
}

// A replayed scene shows only the options and title icons, at 496 and 624;
// the pointer cannot choose where the save and load icons would be.
TEST_F(SystemMenu, AReplayedSceneOffersOnlyOptionsAndTheTitle) {
  adv().SystemMenu().SetLayout(0);
  EXPECT_EQ(OpenAndRest(), 25);
  MoveTo(300, 420);
  Frame();
  EXPECT_EQ(adv().SystemMenu().Selection(), CSystemMenu::kMenuClose);
  MoveTo(650, 420);
  Frame();
  EXPECT_EQ(adv().SystemMenu().Selection(), CSystemMenu::kMenuTitle);
  const std::vector<uint32_t> p = host().Shot();
  EXPECT_TRUE(ShowsIcon(p, 2, false, 496));
  EXPECT_TRUE(ShowsIcon(p, 3, true, 624));
  EXPECT_FALSE(ShowsIcon(p, 0, false, 240));
  EXPECT_FALSE(ShowsIcon(p, 1, false, 368));
  MoveTo(400, 300);
  Press(kDikEscape);
  EXPECT_EQ(FramesWhile([this] { return adv().SystemMenu().MenuOpen(); }), 8) << "from 496 to 800";
}

// With the pointer over an icon only a click decides; with the pointer
// elsewhere Enter decides the chosen icon. Backspace and a right click
// close the menu like Esc. While the icons slide nothing can be chosen.
TEST_F(SystemMenu, ClicksKeysAndTheSlidesDecideAsThePointerLies) {
  ASSERT_GT(OpenAndRest(), 0);
  MoveTo(496 + 60, 420);  // options
  Frame();
  ASSERT_EQ(adv().SystemMenu().Selection(), CSystemMenu::kMenuOptions);
  Press(kDikReturn);
  EXPECT_EQ(adv().Mode(), kModeStory) << "Enter over an icon does nothing";
  MoveTo(400, 300);
  Frame();
  Press(kDikReturn);
  EXPECT_EQ(adv().Mode(), kModeOptions) << "Enter elsewhere decides the chosen icon";
  Press(kDikEscape);
  ASSERT_EQ(adv().Mode(), kModeStory);

  for (const bool backspace : {true, false}) {
    SCOPED_TRACE(backspace ? "Backspace" : "a right click");
    adv().SystemMenu().Close();
    ASSERT_GT(OpenAndRest(), 0);
    if (backspace) {
      Press(kDikBack);
    } else {
      Click(1);
    }
    EXPECT_EQ(adv().SystemMenu().State(), -1);
    EXPECT_FALSE(adv().MessageWindow().HiddenByPlayer()) << "the right click is the menu's";
    // During the slide out neither a click on an icon nor a key decides.
    ClickAt(300, 420);
    Press(kDikReturn);
    EXPECT_EQ(adv().Mode(), kModeStory);
    EXPECT_EQ(adv().SystemMenu().State(), -1);
  }

  // During the slide in neither.
  adv().SystemMenu().Close();
  Press(kDikBack);
  Frames(8);
  ASSERT_EQ(adv().SystemMenu().State(), 1);
  ASSERT_EQ(adv().SystemMenu().IconX(0), 240.0f);
  ClickAt(300, 420);
  Press(kDikReturn);
  EXPECT_EQ(adv().Mode(), kModeStory);
  EXPECT_EQ(adv().SystemMenu().State(), 1);
}

// Save and load open the save/load screen and options the option screen,
// each returning to the story, where the menu is still open at rest with
// the same selection.
TEST_F(SystemMenu, SaveLoadAndOptionsOpenTheirScreensAndComeBackToTheOpenMenu) {
  struct Row {
    const char* name;
    int icon;
    int32_t mode;
  };
  const Row rows[] = {
      {"save", 0, kModeSaveLoad},
      {"load", 1, kModeSaveLoad},
      {"options", 2, kModeOptions},
  };
  ASSERT_GT(OpenAndRest(), 0);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ClickAt(240 + 128 * row.icon + 60, 420);
    ASSERT_EQ(adv().Mode(), row.mode);
    if (row.mode == kModeSaveLoad) {
      EXPECT_EQ(adv().SaveLoadScreen().Saving(), row.icon == 0);
      EXPECT_EQ(adv().SaveLoadScreen().ReturnMode(), kModeStory);
    } else {
      EXPECT_EQ(adv().Options().ReturnMode(), kModeStory);
    }
    Frame();
    MoveTo(400, 300);
    Press(kDikEscape);
    ASSERT_EQ(adv().Mode(), kModeStory);
    Frame();
    EXPECT_TRUE(adv().SystemMenu().MenuOpen());
    EXPECT_EQ(adv().SystemMenu().State(), 0);
    EXPECT_EQ(adv().SystemMenu().Selection(), row.icon);
    EXPECT_EQ(adv().Story().State().Script(), CStoryState::kScriptPageDone);
  }
}

// The title icon asks first, with "no" chosen; no leaves the menu open at
// rest, yes goes to the title.
TEST_F(SystemMenu, TheTitleIconAsksFirst) {
  ASSERT_GT(OpenAndRest(), 0);
  ClickAt(624 + 60, 420);
  EXPECT_TRUE(adv().FrameInput().DialogOpen());
  EXPECT_EQ(adv().ConfirmDialog().Kind(), CConfirmDialog::kDialogReturnToTitle);
  EXPECT_EQ(adv().ConfirmDialog().Choice(), 1);
  EXPECT_EQ(adv().Mode(), kModeStory);

  // With the dialog open the arrows are the dialog's and the menu icon
  // stands still, even as the close item: "no" closes the dialog, the
  // arrow steps from the title to close, and the dialog opens again.
  MoveTo(400, 300);
  Press(kDikReturn);
  ASSERT_FALSE(adv().FrameInput().DialogOpen());
  Press(kDikRight);
  ASSERT_EQ(adv().SystemMenu().Selection(), CSystemMenu::kMenuClose);
  adv().ConfirmDialog().Open(adv().FrameInput());
  const float angle = adv().Kit().MenuIconAngle();
  Frames(3);
  EXPECT_EQ(adv().Kit().MenuIconAngle(), angle);
  Press(kDikReturn);
  EXPECT_FALSE(adv().FrameInput().DialogOpen());
  EXPECT_TRUE(adv().SystemMenu().MenuOpen());
  EXPECT_EQ(adv().SystemMenu().State(), 0);

  Press(kDikLeft);  // close -> title
  ASSERT_EQ(adv().SystemMenu().Selection(), CSystemMenu::kMenuTitle);
  Press(kDikReturn);
  ASSERT_TRUE(adv().FrameInput().DialogOpen());
  Press(kDikLeft);
  EXPECT_EQ(adv().ConfirmDialog().Choice(), 0);
  EXPECT_EQ(adv().SystemMenu().Selection(), CSystemMenu::kMenuTitle) << "the arrow was the dialog's";
  Press(kDikReturn);
  EXPECT_EQ(adv().Mode(), kModeTitle);
}

}  // namespace
