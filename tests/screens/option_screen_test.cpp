// The option screen on the in-process host: what it draws, how a decided
// button changes and applies a setting, the window-mode switch, the ways
// out with system.dat written, the keys on the item last touched, the open
// dialog, a missing background picture and the way in from the title. A
// picture of page 0 is left in build/option-screen.png and of page 1 in
// build/option-screen-sound.png.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/frame_loop.h"
#include "base/log.h"
#include "app/screenshot.h"
#include "platform/sjis_literal.h"
#include "sample_option.h"
#include "sample_system_pictures.h"
#include "screens/option_fixture.h"
#include "sound/sound_volume.h"

namespace {

constexpr int kInterfacePicture = 3;  // dialog_base1 among the sample system pictures

// Where a button of a row lies: row r at y = 64 (r + 1), 16 high.
struct Layout {
  int first_x, width, step;
};
constexpr Layout kTwoWide = {376, 128, 160};
constexpr Layout kThreeWide = {216, 128, 160};
constexpr Layout kEight = {56, 48, 80};
constexpr Layout kNine = {56, 40, 71};

int ButtonLeft(const Layout& l, int column) { return l.first_x + l.step * column; }
int ButtonCentreX(const Layout& l, int column) { return ButtonLeft(l, column) + l.width / 2 - 4; }
int ButtonCentreY(int row) { return 64 * (row + 1) + 4; }

class OptionScreenTest : public OptionScreenFixture {
 protected:
  void EnterFrom(int32_t mode) {
    adv().ShowMode(mode);
    adv().EnterOptions(mode);
  }
  std::string SystemDat() const {
    std::ifstream in(game_.Dir() + "/system.dat", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // The page chosen as the player does: a click on its tab.
  void ChoosePage(int page) { ClickAt(740, page == 0 ? 100 : 200); }
  bool HasSystemDat() const { return std::filesystem::exists(game_.Dir() + "/system.dat"); }
  // The button of a row shows the current value (its box is lit), seen
  // below its text.
  bool Lit(const std::vector<uint32_t>& p, const Layout& l, int row, int column) {
    return Distance(At(p, ButtonLeft(l, column) + 2, 64 * (row + 1) + 17), 0xFFB060) <= 2;
  }
  bool Grey(const std::vector<uint32_t>& p, const Layout& l, int row, int column) {
    return Distance(At(p, ButtonLeft(l, column) + 2, 64 * (row + 1) + 17), 0x8F8F8F) <= 2;
  }
};

TEST_F(OptionScreenTest, PageZeroShowsThePictureTabsRowsAndTheCurrentValues) {
  ASSERT_TRUE(StartGame());
  adv().Settings().Record().text_speed = 6;
  adv().Settings().Record().effect_speed = 1;  // fast: the third button
  EnterFrom(kModeTitle);
  host_.Frame();
  const std::vector<uint32_t> p = host_.Shot();
  ASSERT_EQ(p.size(), 800u * 600u);

  // The picture where nothing lies over it, the half cells of the last row
  // included.
  const std::vector<uint8_t> picture = DrawSampleOptionPicture();
  for (const auto& [x, y] :
       std::vector<std::pair<int, int>>{{790, 10}, {799, 0}, {760, 400}, {795, 300}, {770, 596}, {799, 599}})
    EXPECT_LE(Distance(At(p, x, y), Texel(picture, 800, x, y)), 0) << x << "," << y;

  // Tab 0 is the current page: its selected pieces and its full label over
  // tab 1's unselected pieces and faint label.
  const std::vector<uint8_t> skin = DrawSampleSystemPicture(kInterfacePicture);
  EXPECT_EQ(At(p, 720 + 20, 22 + 5), Texel(skin, 256, 96 + 20, 96 + 5)) << "tab 0 top, selected";
  EXPECT_EQ(At(p, 720 + 25, 22 + 64 + 10), Texel(skin, 256, 96 + 25, 128 + 10)) << "tab 0 middle, selected";
  EXPECT_EQ(At(p, 720 + 20, 22 + 128 + 20), Texel(skin, 256, 96 + 20, 160 + 20)) << "tab 0 bottom over tab 1";
  EXPECT_EQ(At(p, 720 + 25, 150 + 32 + 18), Texel(skin, 256, 96 + 25, 32 + 18)) << "tab 1 middle, not selected";
  EXPECT_EQ(At(p, 720 + 20, 150 + 128 + 5), Texel(skin, 256, 96 + 20, 64 + 5)) << "tab 1 bottom, not selected";
  EXPECT_EQ(At(p, 728 + 2, 54 + 6), Texel(skin, 256, 2, 96 + 6)) << "tab 0 label";
  EXPECT_NE(At(p, 728 + 2, 182 + 6), Texel(skin, 256, 16 + 2, 96 + 6)) << "tab 1 label at alpha 64";
  EXPECT_EQ(At(p, 728 + 61, 528 + 2), Texel(skin, 256, 192 + 61, 64 + 2)) << "back button, normal";

  // The current values lit, the others grey.
  EXPECT_TRUE(Lit(p, kTwoWide, 0, 0) && Grey(p, kTwoWide, 0, 1)) << "in a window";
  EXPECT_TRUE(Lit(p, kEight, 1, 6) && Grey(p, kEight, 1, 5) && Grey(p, kEight, 1, 7)) << "text speed 7";
  EXPECT_TRUE(Lit(p, kThreeWide, 2, 1) && Grey(p, kThreeWide, 2, 0)) << "drop shadow";
  EXPECT_TRUE(Lit(p, kEight, 3, 3)) << "auto speed 4";
  EXPECT_TRUE(Lit(p, kTwoWide, 4, 0) && Lit(p, kTwoWide, 5, 0) && Lit(p, kTwoWide, 6, 0));
  EXPECT_TRUE(Lit(p, kThreeWide, 7, 2) && Grey(p, kThreeWide, 7, 0) && Grey(p, kThreeWide, 7, 1)) << "fast";

  // The row labels in white, the button texts in black, and no outline
  // while the pointer is over no button.
  EXPECT_GT(CountNear(p, 48, 32, 688, 64, 0xFFFFFF, 12), 60) << "row 0's label";
  EXPECT_GT(CountNear(p, 48, 480, 688, 512, 0xFFFFFF, 12), 30) << "row 7's label";
  EXPECT_GT(CountNear(p, 376, 64, 504, 84, 0x000000, 40), 20) << SJIS("ウィンドウモード");
  EXPECT_EQ(CountNear(p, 0, 0, 720, 600, 0xCC3300, 30), 0);

  // Over a button, a dashed outline in orange around it.
  PointAt(ButtonCentreX(kEight, 2), ButtonCentreY(3));
  const std::vector<uint32_t> q = host_.Shot();
  const int left = ButtonLeft(kEight, 2) - 9, right = ButtonLeft(kEight, 2) + 48 + 7;
  const int top = 64 * 4 - 4, bottom = 64 * 4 + 16 + 2;
  EXPECT_GT(CountNear(q, left - 2, top - 2, right + 3, top + 3, 0xCC3300, 40), 10) << "top edge";
  EXPECT_GT(CountNear(q, left - 2, bottom - 2, right + 3, bottom + 3, 0xCC3300, 40), 10) << "bottom edge";
  EXPECT_GT(CountNear(q, left - 2, top, left + 3, bottom, 0xCC3300, 40), 3) << "left edge";
  EXPECT_EQ(CountNear(q, 0, 0, 720, top - 4, 0xCC3300, 30), 0) << "nothing elsewhere";
  std::string error;
  EXPECT_TRUE(WriteScreenshotPng(ADV_BINARY_DIR "/option-screen.png", q, 800, 600, &error)) << error;
}

// Each button stores its value at once; the text style and the volumes
// also take effect at once, the volumes whatever the channel's switch.
TEST_F(OptionScreenTest, ADecidedButtonStoresAndAppliesItsValue) {
  ASSERT_TRUE(StartGame());
  struct Case {
    const char* what;
    int page, row, column;
    Layout layout;
    int32_t want;
  };
  const Case cases[] = {
      {"text speed 1", 0, 1, 0, kEight, 0},
      {"text speed 8", 0, 1, 7, kEight, 7},
      {"no text decoration", 0, 2, 0, kThreeWide, 0},
      {"outlined text", 0, 2, 2, kThreeWide, 2},
      {"auto speed 2", 0, 3, 1, kEight, 1},
      {"skip unread too", 0, 4, 1, kTwoWide, 1},
      {"auto goes on at a choice", 0, 5, 1, kTwoWide, 1},
      {"skip goes on at a choice", 0, 6, 1, kTwoWide, 1},
      {"effect speed none", 0, 7, 0, kThreeWide, 2},
      {"effect speed normal", 0, 7, 1, kThreeWide, 0},
      {"effect speed fast", 0, 7, 2, kThreeWide, 1},
      {"music off", 1, 0, 0, kNine, 0},
      {"music 3", 1, 0, 3, kNine, 3},
      {"effects 8", 1, 1, 8, kNine, 8},
      {"effects 1", 1, 1, 1, kNine, 1},
      {"voices 5", 1, 2, 5, kNine, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    adv().SetDefaultSettings();
    adv().Settings().Record().bgm_on = 0;
    adv().Settings().Record().se_on = 0;
    adv().Settings().Record().voice_on = 0;
    adv().Settings().Record().skip_unread = 0;
    sound().Bgm().SetVolume(50);
    for (int i = 0; i < kSoundChannels; ++i) {
      sound().Se()[i].SetVolume(50);
      sound().SystemSe()[i].SetVolume(50);
      sound().Voice()[i].SetVolume(50);
    }
    EnterFrom(kModeTitle);
    ChoosePage(c.page);
    StopEveryPlayer(sound());
    ClickAt(ButtonCentreX(c.layout, c.column), ButtonCentreY(c.row));
    EXPECT_EQ(adv().Mode(), kModeOptions);
    EXPECT_TRUE(sound().SystemSe()[0].IsPlaying()) << "the decide sound";
    const SettingsBlock& s = adv().Settings().Record();
    const int32_t values[2][8] = {{-1, s.text_speed, s.text_style, s.auto_speed, s.skip_unread, s.auto_at_choice,
                                   s.skip_at_choice, s.effect_speed},
                                  {s.bgm_level, s.se_level, s.voice_level}};
    EXPECT_EQ(values[c.page][c.row], c.want);
    if (c.page == 0 && c.row == 2) {
      EXPECT_EQ(adv().MessageWindow().Box().GetTextStyle(), c.want);
    }
    if (c.page == 1 && c.row == 0) {
      EXPECT_FLOAT_EQ(sound().Bgm().Volume(), MusicLevelPercent(c.want) + 1.0f);
    }
    if (c.page == 1 && c.row == 1) {
      EXPECT_FLOAT_EQ(sound().Se()[15].Volume(), EffectLevelPercent(c.want) + 1.0f);
      EXPECT_FLOAT_EQ(sound().SystemSe()[0].Volume(), EffectLevelPercent(c.want) + 1.0f);
      EXPECT_FLOAT_EQ(sound().Voice()[0].Volume(), 51.0f) << "the voices keep theirs";
    }
    if (c.page == 1 && c.row == 2) {
      EXPECT_FLOAT_EQ(sound().Voice()[15].Volume(), EffectLevelPercent(c.want) + 1.0f);
      EXPECT_FLOAT_EQ(sound().Bgm().Volume(), 51.0f) << "the music keeps its";
    }
    EXPECT_FALSE(HasSystemDat()) << "written only when the screen is left";
    host_.Frame();
  }

  // Page 1 shows the levels from "OFF" up, the current one lit.
  ChoosePage(1);
  adv().Settings().Record().bgm_level = 0;
  adv().Settings().Record().se_level = 4;
  adv().Settings().Record().voice_level = 8;
  PointAt(600, 580);
  const std::vector<uint32_t> p = host_.Shot();
  EXPECT_TRUE(Lit(p, kNine, 0, 0) && Grey(p, kNine, 0, 1));
  EXPECT_TRUE(Lit(p, kNine, 1, 4) && Grey(p, kNine, 1, 3) && Grey(p, kNine, 1, 5));
  EXPECT_TRUE(Lit(p, kNine, 2, 8) && Grey(p, kNine, 2, 7));
  EXPECT_FALSE(Lit(p, kEight, 3, 3) || Grey(p, kEight, 3, 3)) << "page 0's rows are not drawn";
  std::string error;
  EXPECT_TRUE(WriteScreenshotPng(ADV_BINARY_DIR "/option-screen-sound.png", p, 800, 600, &error)) << error;
}

// A tab decided by a click or by a key while the pointer is on it changes
// the page; the page is kept for the next visit.
TEST_F(OptionScreenTest, TabsChooseThePageWhichIsKeptForTheNextVisit) {
  ASSERT_TRUE(StartGame());
  EnterFrom(kModeTitle);
  host_.Frame();
  EXPECT_EQ(adv().Options().Page(), 0);
  ClickAt(740, 200);
  EXPECT_EQ(adv().Options().Page(), 1);
  EXPECT_TRUE(sound().SystemSe()[0].IsPlaying());
  PointAt(740, 100);
  EXPECT_EQ(adv().Options().Page(), 1) << "touching a tab does not choose it";
  PressKey(kDikSpace);
  EXPECT_EQ(adv().Options().Page(), 0);
  PointAt(740, 220);
  PressKey(kDikReturn);
  EXPECT_EQ(adv().Options().Page(), 1);

  PointAt(600, 580);
  PressKey(kDikEscape);
  EXPECT_EQ(adv().Mode(), kModeTitle);
  adv().EnterOptions(kModeTitle);
  host_.Frame();
  EXPECT_EQ(adv().Options().Page(), 1);
}

// Esc, a right click inside the screen and the back button leave to the
// return mode with only the cancel sound, and write system.dat with the
// settings as they are (byte 0 as loaded).
TEST_F(OptionScreenTest, LeavingWritesSystemDatWithTheCancelSound) {
  ASSERT_TRUE(StartGame());
  struct Case {
    const char* what;
    int32_t return_mode;
    int x, y;
    int button;   // -1: none
    uint8_t key;  // 0: none
  };
  const Case cases[] = {
      {"Esc to the title", kModeTitle, 600, 580, -1, kDikEscape},
      {"Esc with the pointer outside the window", kModeStory, 900, 700, -1, kDikEscape},
      {"a right click to the story", kModeStory, 100, 100, 1, 0},
      {"a right click on a button", kModeTitle, ButtonCentreX(kEight, 1), ButtonCentreY(1), 1, 0},
      {"the back button", kModeStory, 760, 560, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(game_.Dir() + "/system.dat");
    EnterFrom(c.return_mode);
    adv().ShowMode(kModeOptions);
    adv().Settings().Record().auto_speed = 6;
    adv().Settings().Record().window_mode = 0;  // the live mode's byte; the file keeps the loaded one
    PointAt(c.x, c.y);
    StopEveryPlayer(sound());
    if (c.key != 0) input().SetKey(c.key, true);
    if (c.button >= 0) input().SetButton(c.button, true);
    host_.Frame();
    input().ReleaseAll();
    EXPECT_EQ(adv().Mode(), c.return_mode);
    EXPECT_TRUE(sound().SystemSe()[1].IsPlaying()) << "the cancel sound";
    EXPECT_FALSE(sound().SystemSe()[0].IsPlaying()) << "no decide sound";
    const std::string file = SystemDat();
    ASSERT_EQ(file.size(), kSettingsSize);
    EXPECT_EQ(file[0], 1) << "the loaded window-mode byte";
    EXPECT_EQ(file[0x0C], 6) << "the auto speed";
  }

  // A right click outside the window leaves nothing.
  EnterFrom(kModeTitle);
  adv().ShowMode(kModeOptions);
  input().SetPointer(900, 100);
  input().SetButton(1, true);
  host_.Frame();
  input().SetButton(1, false);
  EXPECT_EQ(adv().Mode(), kModeOptions);
}

// A decide key acts on the button last touched; over empty space after a
// button it does nothing, but after the back button it leaves: the back
// button stays lit until another button or a tab is touched.
TEST_F(OptionScreenTest, DecideKeysActOnTheItemLastTouched) {
  ASSERT_TRUE(StartGame());
  EnterFrom(kModeTitle);
  host_.Frame();

  PointAt(ButtonCentreX(kEight, 2), ButtonCentreY(1));
  PointAt(600, 580);  // empty space: no button row, the column stays
  EXPECT_EQ(adv().Options().HoveredRow(), -1);
  EXPECT_EQ(adv().Options().HoveredColumn(), 2);
  PressKey(kDikReturn);
  EXPECT_EQ(adv().Settings().Record().text_speed, 5) << "unchanged";
  EXPECT_EQ(adv().Mode(), kModeOptions);

  // A key decides the button under the pointer without a click.
  PointAt(ButtonCentreX(kEight, 2), ButtonCentreY(1));
  PressKey(kDikNumpadEnter);
  EXPECT_EQ(adv().Settings().Record().text_speed, 2);

  // The back button, then empty space: still lit.
  const std::vector<uint8_t> skin = DrawSampleSystemPicture(kInterfacePicture);
  PointAt(760, 560);
  PointAt(600, 300);
  std::vector<uint32_t> p = host_.Shot();
  EXPECT_EQ(At(p, 728 + 61, 528 + 2), Texel(skin, 256, 192 + 61, 128 + 2)) << "back button lit";
  // A tab puts the back button out.
  PointAt(740, 100);
  PointAt(600, 300);
  p = host_.Shot();
  EXPECT_EQ(At(p, 728 + 61, 528 + 2), Texel(skin, 256, 192 + 61, 64 + 2)) << "back button normal";
  PressKey(kDikReturn);
  EXPECT_EQ(adv().Mode(), kModeOptions) << "the tab's column is 0 and no row: nothing";

  PointAt(760, 560);
  PointAt(600, 300);
  StopEveryPlayer(sound());
  PressKey(kDikSpace);
  EXPECT_EQ(adv().Mode(), kModeTitle);
  EXPECT_TRUE(sound().SystemSe()[1].IsPlaying());
  EXPECT_FALSE(sound().SystemSe()[0].IsPlaying());
  EXPECT_EQ(SystemDat().size(), kSettingsSize);
}

// "Full screen" switches a window at the end of the frame, and from the
// next frame the row shows full screen; in full screen it does nothing.
// The window-mode byte follows the live mode while the page is drawn, but
// system.dat keeps the byte that was loaded.
TEST_F(OptionScreenTest, TheWindowModeRowSwitchesTowardsTheOtherModeOnly) {
  ASSERT_TRUE(StartGame());
  EnterFrom(kModeTitle);
  host_.Frame();
  ASSERT_TRUE(host_.loop().Windowed());

  ClickAt(ButtonCentreX(kTwoWide, 0), ButtonCentreY(0));
  EXPECT_TRUE(host_.loop().Windowed()) << "a window asked for in a window";
  ClickAt(ButtonCentreX(kTwoWide, 1), ButtonCentreY(0));
  EXPECT_FALSE(host_.loop().Windowed()) << "switched at the end of the frame";
  EXPECT_EQ(adv().Settings().Record().window_mode, 0);
  PointAt(600, 580);
  std::vector<uint32_t> p = host_.Shot();
  EXPECT_TRUE(Lit(p, kTwoWide, 0, 1) && Grey(p, kTwoWide, 0, 0)) << "full screen shown";
  EXPECT_TRUE(host_.window().IsFullscreen());

  ClickAt(ButtonCentreX(kTwoWide, 1), ButtonCentreY(0));
  EXPECT_FALSE(host_.loop().Windowed()) << "full screen asked for in full screen";
  EXPECT_EQ(adv().Settings().Record().window_mode, 0);

  // The byte out of step with the live mode (a switch that failed): the
  // page draws it back into step before the next decision.
  adv().Settings().Record().window_mode = 1;
  PointAt(600, 580);
  EXPECT_EQ(adv().Settings().Record().window_mode, 0);
  ClickAt(ButtonCentreX(kTwoWide, 0), ButtonCentreY(0));
  EXPECT_TRUE(host_.loop().Windowed());
  PointAt(600, 580);
  EXPECT_EQ(adv().Settings().Record().window_mode, 1);

  ClickAt(ButtonCentreX(kTwoWide, 1), ButtonCentreY(0));
  ASSERT_FALSE(host_.loop().Windowed());
  PressKey(kDikEscape);
  EXPECT_EQ(SystemDat()[0], 1) << "the loaded byte, not the live mode";
}

// While the confirm dialog is open the screen takes no input: a click on a
// button changes nothing, and Esc closes the dialog, not the screen.
TEST_F(OptionScreenTest, AnOpenDialogTakesTheInput) {
  ASSERT_TRUE(StartGame());
  EnterFrom(kModeTitle);
  host_.Frame();
  adv().ConfirmDialog().Open(adv().FrameInput());
  StopEveryPlayer(sound());
  ClickAt(ButtonCentreX(kEight, 0), ButtonCentreY(1));
  EXPECT_EQ(adv().Settings().Record().text_speed, 5);
  EXPECT_FALSE(sound().SystemSe()[0].IsPlaying());
  PressKey(kDikEscape);
  EXPECT_FALSE(adv().FrameInput().DialogOpen());
  EXPECT_EQ(adv().Mode(), kModeOptions);
  EXPECT_FALSE(HasSystemDat());
}

// The title's option item opens the screen; leaving comes back to the
// title's menu as it was left, without the music step.
TEST_F(OptionScreenTest, TheTitleLeadsHereAndBack) {
  ASSERT_TRUE(StartGame());
  adv().ShowMode(kModeTitle);
  host_.Frames(2);
  ASSERT_EQ(adv().Title().State(), 21);
  Click(40, 224 + 36 * 5 + 10);
  EXPECT_EQ(adv().Mode(), kModeOptions);
  EXPECT_EQ(adv().Options().ReturnMode(), kModeTitle);
  EXPECT_EQ(adv().Story().Interpreter().GalleryReturnMode(), kModeStory);
  ClickAt(ButtonCentreX(kThreeWide, 2), ButtonCentreY(7));
  EXPECT_EQ(adv().Settings().Record().effect_speed, 1);
  ClickAt(760, 560);
  EXPECT_EQ(adv().Mode(), kModeTitle);
  EXPECT_EQ(adv().Title().State(), 21);
  EXPECT_EQ(adv().Title().Hover(), 5);
  EXPECT_EQ(SystemDat()[0x18], 1);
}

class MissingOptionPicture : public OptionScreenTest {
 protected:
  MissingOptionPicture() { with_option_picture_ = false; }
};

// Without CONFIG\OPTION.png the background is black and the screen works.
TEST_F(MissingOptionPicture, GivesABlackBackgroundAndAWorkingScreen) {
  gLog.Clear();
  ASSERT_TRUE(StartGame());
  bool logged = false;
  for (const std::string& line : gLog.Lines())
    logged = logged || line.find("CONFIG\\OPTION.png: the picture cannot be loaded") != std::string::npos;
  EXPECT_TRUE(logged);
  EnterFrom(kModeTitle);
  host_.Frame();
  const std::vector<uint32_t> p = host_.Shot();
  for (const auto& [x, y] : std::vector<std::pair<int, int>>{{790, 10}, {760, 400}, {799, 599}})
    EXPECT_EQ(At(p, x, y), 0u) << x << "," << y;
  ClickAt(ButtonCentreX(kEight, 3), ButtonCentreY(3));
  EXPECT_EQ(adv().Settings().Record().auto_speed, 3);
  ClickAt(ButtonCentreX(kEight, 0), ButtonCentreY(3));
  EXPECT_EQ(adv().Settings().Record().auto_speed, 0);
}

}  // namespace
