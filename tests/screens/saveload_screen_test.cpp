// The save/load screen in the frame loop: what it draws (pictures, panels,
// thumbnails, labels, tabs, switch, question), how the pointer and keys
// choose and decide, the overwrite question, and the save taken inside the
// drawing step. The last picture of a save is left in
// build/saveload-screen.png for a person to look at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "adv_test_host.h"
#include "app/frame_log_device.h"
#include "base/log.h"
#include "app/screenshot.h"
#include "pack_fixture.h"
#include "platform/sjis_literal.h"
#include "png_writer.h"
#include "resources/offscreen_scene.h"
#include "resources/pack_file.h"
#include "sample_saveload.h"
#include "sample_system_pictures.h"
#include "story_driver.h"
#include "temp_dir.h"

namespace {

constexpr int kInterfacePicture = 3;  // dialog_base1 among the sample system pictures
constexpr int kSystex2 = 1;
constexpr int kSystex3 = 2;

// The cells' top-left corners.
struct CellPlace {
  int left, top;
};
constexpr CellPlace kCells[5] = {{53, 144}, {407, 144}, {53, 279}, {407, 279}, {53, 414}};

std::string Le32(uint32_t v) {
  std::string s(4, '\0');
  for (int i = 0; i < 4; ++i) s[i] = static_cast<char>(v >> (8 * i));
  return s;
}

// A thumbnail file as another installation wrote it: the 57-byte headers
// and 160x120 pixels, file row y coloured by its quarter of the picture.
uint32_t ThumbnailPixel(int x, int y) {
  const uint32_t quarter[4] = {0xE02020, 0x20E020, 0x2020E0, 0xE0E020};
  return quarter[(x >= 80 ? 1 : 0) + (y >= 60 ? 2 : 0)];
}
std::string ThumbnailFile() {
  std::string file = "BM" + Le32(76854) + Le32(0) + Le32(57) + Le32(40) + Le32(160) + Le32(120);
  file += std::string("\x01\x00\x20\x00", 4) + std::string(24, '\0') + std::string(3, '\0');
  for (int y = 0; y < 120; ++y)
    for (int x = 0; x < 160; ++x) file += Le32(ThumbnailPixel(x, y));
  return file;
}

std::string SlotFile(uint32_t version, const std::string& comment) {
  std::string bytes(kSaveRecordSize, '\0');
  bytes.replace(0, 4, Le32(version));
  bytes.replace(0x17F9, comment.size(), comment);
  return bytes;
}

// The RGB of an RGBA picture's texel.
uint32_t Texel(const std::vector<uint8_t>& rgba, int width, int x, int y) {
  const uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
  return 0xFF000000u | static_cast<uint32_t>(p[0] << 16 | p[1] << 8 | p[2]);
}

// Texture colour times a sprite tint, channel by channel.
uint32_t Tinted(uint32_t texel, uint32_t tint) {
  uint32_t out = 0xFF000000u;
  for (int shift : {0, 8, 16})
    out |= static_cast<uint32_t>((((texel >> shift) & 0xFF) * ((tint >> shift) & 0xFF) + 127) / 255) << shift;
  return out;
}

// A story background: every pixel its own colour by position.
std::vector<uint8_t> StoryBackground() {
  std::vector<uint8_t> rgba(800 * 600 * 4);
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 800; ++x) {
      uint8_t* p = &rgba[(static_cast<size_t>(y) * 800 + x) * 4];
      p[0] = static_cast<uint8_t>(x * 255 / 799);
      p[1] = static_cast<uint8_t>(y * 255 / 599);
      p[2] = static_cast<uint8_t>((x + y) & 0xFF);
      p[3] = 255;
    }
  return rgba;
}

// The game on the offscreen device with the frame calls logged, in a game
// directory of its own; the system archive holds the sample interface
// pictures and the save/load pictures, the background archive one story
// picture.
class SaveLoadScreen : public OffscreenScene {
 protected:
  void SetUp() override {
    cd_ = std::make_unique<ScopedChdir>(dir_.path());
    gLog.Clear();
    PackMembers system;
    std::vector<std::pair<std::string, std::vector<uint8_t>>> built;
    ASSERT_TRUE(BuildSampleSystemPictures(&built));
    ASSERT_TRUE(BuildSampleSaveLoadPictures(&built));
    for (auto& [name, data] : built) system.emplace_back(name, std::string(data.begin(), data.end()));
    ASSERT_TRUE(OpenPack(dir_ / "system.pkd", system, &host_.archives().system));
    std::vector<uint8_t> png;
    ASSERT_TRUE(EncodePng(MakeRgbaPicture(800, 600, story_), &png));
    ASSERT_TRUE(
        OpenPack(dir_ / "bg.pkd", {{"BG\\story.png", std::string(png.begin(), png.end())}}, &host_.archives().bg));
    std::vector<uint8_t> girl(512 * 600 * 4);
    for (size_t i = 0; i < girl.size(); i += 4) {
      girl[i] = kGirl >> 16;
      girl[i + 1] = (kGirl >> 8) & 0xFF;
      girl[i + 2] = kGirl & 0xFF;
      girl[i + 3] = 255;
    }
    ASSERT_TRUE(EncodePng(MakeRgbaPicture(512, 600, girl), &png));
    ASSERT_TRUE(
        OpenPack(dir_ / "chr.pkd", {{"CHR\\girl.png", std::string(png.begin(), png.end())}}, &host_.archives().chr));
  }
  void TearDown() override {
    host_.Stop();
    cd_.reset();
    gLog.Clear();
    OffscreenScene::TearDown();
  }

  // Starts the game (the slot files the test wrote are there by then).
  void Start() {
    std::string error;
    std::unique_ptr<CGfxDevice> inner = CreateOffscreenGfxDevice(&error);
    ASSERT_NE(inner, nullptr) << error;
    auto device = std::make_unique<CFrameLogDevice>(std::move(inner), frame_log_);
    frame_device_ = device.get();
    ASSERT_TRUE(host_.Start(true, true, std::move(device)));
    adv().Settings().Record().confirm_overwrite = 1;
    host_.input().SetPointer(400, 40);  // over no item
  }

  CADV& adv() { return host_.adv(); }

  // A story with the test picture on its shown channel and a character of
  // one colour in slot A at x 144 to 655, then the save screen over it.
  static constexpr uint32_t kGirl = 0xF040C0;
  static bool ShowsGirl(int screen_x) { return screen_x >= 144 && screen_x < 144 + 512; }
  void EnterSaveFromStory() {
    adv().ShowMode(kModeStory);
    ASSERT_TRUE(adv().Links().LoadBgPicture("BG\\story.png", 0));
    adv().Story().Bg().ShowChannel(0);
    adv().LayerPictures().SetBGAlpha(0);
    ASSERT_TRUE(adv().Links().LoadChrPicture(0, 0, "CHR\\girl.png"));
    ASSERT_EQ(adv().Story().Chr().Shown(0), 0);
    StoryDriver(adv()).Command("@chr_setpos A,2");
    StoryDriver(adv()).Command("@chr_show A");
    adv().EnterSaveLoad(true, kModeStory);
  }

  void Frame() { host_.Frame(); }
  void Press(uint8_t key) {
    host_.input().SetKey(key, true);
    Frame();
    host_.input().SetKey(key, false);
  }
  void ClickAt(int x, int y, int button = 0) {
    host_.input().SetPointer(x, y);
    host_.input().SetButton(button, true);
    Frame();
    host_.input().SetButton(button, false);
  }
  void PointAt(int x, int y) {
    host_.input().SetPointer(x, y);
    Frame();
  }

  bool LogHas(const std::string& text) const {
    for (const std::string& line : gLog.Lines())
      if (line.find(text) != std::string::npos) return true;
    return false;
  }

  // The frame calls of the next frame.
  FrameLog FrameCalls() {
    frame_log_->clear();
    Frame();
    FrameLog calls;
    for (const std::string& call : *frame_log_)
      if (call != "level") calls.push_back(call);
    return calls;
  }

  TempDir dir_;
  std::unique_ptr<ScopedChdir> cd_;
  std::vector<uint8_t> story_ = StoryBackground();
  std::shared_ptr<FrameLog> frame_log_ = std::make_shared<FrameLog>();
  CFrameLogDevice* frame_device_ = nullptr;
  AdvTestHost host_;
};

TEST_F(SaveLoadScreen, TheLoadScreenShowsASaveFolderFromAnotherInstallation) {
  dir_.Write("SAVE/0.dat", SlotFile(1000, "abc"));
  dir_.Write("SAVE/0.bmp", ThumbnailFile());
  dir_.Write("SAVE/1.dat", SlotFile(999, "old"));
  dir_.Write("SAVE/1.bmp", ThumbnailFile());
  dir_.Write("SAVE/2.bmp", ThumbnailFile());  // a picture without its data file
  Start();
  for (int slot = 0; slot < kSaveSlotCount; ++slot)
    EXPECT_FALSE(adv().SaveLoadScreen().Slot(slot).thumbnail.IsCreated()) << "before a scan";
  adv().EnterSaveLoad(false, kModeTitle);
  Frame();
  EXPECT_EQ(adv().SaveLoadScreen().Slot(0).valid, 1);
  EXPECT_EQ(adv().SaveLoadScreen().Slot(1).valid, 0);
  EXPECT_EQ(adv().SaveLoadScreen().Slot(2).valid, 0);
  // Only a slot that holds a game has a thumbnail texture.
  for (int slot = 0; slot < kSaveSlotCount; ++slot)
    EXPECT_EQ(adv().SaveLoadScreen().Slot(slot).thumbnail.IsCreated(), slot == 0) << "slot " << slot;
  const std::vector<uint32_t> p = host_.Shot();
  ASSERT_EQ(p.size(), 800u * 600u);

  // The load picture, cell by cell, where nothing lies over it; the half
  // cells of the last row too.
  const std::vector<uint8_t> load = DrawSampleSaveLoadPicture(kSampleSaveLoadLoad);
  for (const auto& [x, y] : std::vector<std::pair<int, int>>{
           {0, 0}, {5, 1}, {400, 40}, {799, 0}, {15, 16}, {16, 15}, {300, 100}, {560, 560}, {10, 599}, {799, 599}})
    ExpectPixelNear(p, x, y, Texel(load, 800, x, y), 0, "load picture");

  // Slot 0: the thumbnail's file rows from the top, then the panel beside it.
  // (The selection's outline runs along the cell's edges.)
  for (const auto& [x, y] : std::vector<std::pair<int, int>>{{2, 2}, {157, 2}, {2, 117}, {157, 117}, {79, 59}, {80, 60}})
    ExpectPixelNear(p, 53 + x, 144 + y, 0xFF000000u | ThumbnailPixel(x, y), 0, "thumbnail");
  const auto panel = [&](int x, int y) { return Over(0xA0A0FF, 128, Texel(load, 800, x, y)); };
  ExpectPixelNear(p, 53 + 165, 144 + 110, panel(53 + 165, 144 + 110), 2, "load panel of slot 0");
  // Slots 1 (refused) and 2 (no data file): the panel alone.
  for (int cell : {1, 2}) {
    const int x = kCells[cell].left + 20, y = kCells[cell].top + 20;
    ExpectPixelNear(p, x, y, panel(x, y), 2, "empty slot " + std::to_string(cell));
  }

  // The label in black in slot 0's label box; none in the empty slots.
  const auto dark_in = [&](const CellPlace& c) {
    int n = 0;
    for (int y = c.top + 9; y < c.top + 120; ++y)
      for (int x = c.left + 169; x < c.left + 319; ++x) n += ColourDistance(At(p, x, y), 0xFF000000u) < 40 ? 1 : 0;
    return n;
  };
  EXPECT_GT(dark_in(kCells[0]), 100);
  EXPECT_EQ(dark_in(kCells[1]), 0);
  EXPECT_EQ(dark_in(kCells[2]), 0);

  // Load mode has no overwrite switch; page 0's tab is tinted as the page,
  // the others white; the back button is not lit.
  ExpectPixelNear(p, 60, 580, Texel(load, 800, 60, 580), 0, "no switch");
  const std::vector<uint8_t> systex2 = DrawSampleSystemPicture(kSystex2);
  ExpectPixelNear(p, 576 + 29, 512 + 2, Tinted(Texel(systex2, 256, 192 + 29, 2), 0xCCFF99), 2, "tab 0");
  ExpectPixelNear(p, 608 + 29, 512 + 2, Texel(systex2, 256, 192 + 29, 32 + 2), 0, "tab 1");
  const std::vector<uint8_t> interface = DrawSampleSystemPicture(kInterfacePicture);
  ExpectPixelNear(p, 728 + 61, 528 + 2, Texel(interface, 256, 192 + 61, 64 + 2), 0, "back button");
}

TEST_F(SaveLoadScreen, ASaveFromTheStoryCapturesTheLayersInsideTheDrawingStep) {
  Start();
  EnterSaveFromStory();
  SetDisplayText(adv().Story().History().Live().comment, "the cafe");
  SetRecordName(adv().Story().History().Live().bg_names[0], "story.png");
  Frame();
  EXPECT_EQ(FrameCalls(), (FrameLog{"clear", "begin", "end", "present"}));

  // A click on the third cell saves into slot 2: the scene ends, the back
  // buffer is read, the scene begins again on a cleared target, and the
  // screen is drawn in the same frame.
  host_.input().SetPointer(kCells[2].left + 100, kCells[2].top + 50);
  host_.input().SetButton(0, true);
  EXPECT_EQ(FrameCalls(), (FrameLog{"clear", "begin", "end", "read back", "clear", "begin", "end", "present"}));
  host_.input().SetButton(0, false);

  uint8_t record[kSaveRecordSize];
  adv().Story().History().Live().Serialize(record);
  EXPECT_EQ(ReadFileBytes(dir_ / "SAVE/2.dat"), std::string(reinterpret_cast<char*>(record), sizeof record));
  const std::string bmp = ReadFileBytes(dir_ / "SAVE/2.bmp");
  ASSERT_EQ(bmp.size(), 76857u);
  // Only the story's layers are in it: thumbnail (x, y) is screen (5x, 5y)
  // of the background and the character, also where the save screen's
  // panels, tabs and back button lie.
  const auto story_at = [&](int x, int y) {
    return ShowsGirl(x) ? (0xFF000000u | kGirl) : Texel(story_, 800, x, y);
  };
  for (const auto& [x, y] :
       std::vector<std::pair<int, int>>{{0, 0}, {20, 40}, {28, 60}, {29, 60}, {131, 5}, {132, 5}, {150, 110}, {159, 119}}) {
    const uint32_t want = story_at(5 * x, 5 * y) & 0x00FFFFFFu;
    const size_t at = 57 + (static_cast<size_t>(y) * 160 + x) * 4;
    const uint32_t got = static_cast<uint8_t>(bmp[at]) | static_cast<uint8_t>(bmp[at + 1]) << 8 |
                         static_cast<uint8_t>(bmp[at + 2]) << 16 | static_cast<uint32_t>(static_cast<uint8_t>(bmp[at + 3])) << 24;
    EXPECT_EQ(got, want) << x << "," << y;
  }

  // The screen stays, showing the new thumbnail and the label.
  EXPECT_EQ(adv().Mode(), kModeSaveLoad);
  EXPECT_EQ(adv().SaveLoadScreen().Slot(2).valid, 1);
  EXPECT_NE(adv().SaveLoadScreen().Slot(2).label.find("\n\nthe cafe"), std::string::npos)
      << adv().SaveLoadScreen().Slot(2).label;
  const std::vector<uint32_t> p = host_.Shot();
  for (const auto& [x, y] : std::vector<std::pair<int, int>>{{2, 2}, {28, 50}, {29, 50}, {157, 117}})
    ExpectPixelNear(p, kCells[2].left + x, kCells[2].top + y, story_at(5 * x, 5 * y), 0, "new thumbnail");
  std::string error;
  EXPECT_TRUE(WriteScreenshotPng(ADV_BINARY_DIR "/saveload-screen.png", p, 800, 600, &error)) << error;
}

TEST_F(SaveLoadScreen, WithoutTheBackBufferTheThumbnailIsBlankAndTheSlotIsStillWritten) {
  dir_.Write("SAVE/0.bmp", ThumbnailFile());
  Start();
  EnterSaveFromStory();
  frame_device_->fail_readbacks = 1;
  Press(kDikReturn);  // the first entry: the selection is the first cell
  EXPECT_TRUE(LogHas(SJIS("[CADV::SaveLoad_Flip : 0] GetBackBuffer()に失敗しました。画像の保存をあきらめます。")));
  EXPECT_EQ(ReadFileBytes(dir_ / "SAVE/0.bmp").substr(57), std::string(160 * 120 * 4, '\0'));
  EXPECT_EQ(ReadFileBytes(dir_ / "SAVE/0.dat").size(), kSaveRecordSize);
  EXPECT_EQ(adv().SaveLoadScreen().Slot(0).valid, 1);
}

TEST_F(SaveLoadScreen, ADataFileThatCannotBeWrittenIsLogged) {
  dir_.Write("SAVE", "a file where the folder belongs");
  Start();
  EnterSaveFromStory();
  Press(kDikReturn);
  EXPECT_TRUE(LogHas(SJIS("[CADV::SaveLoad_Flip : 0] セーブデーターの保存に失敗しました。")));
  EXPECT_EQ(adv().SaveLoadScreen().Slot(0).valid, 0);
  EXPECT_EQ(adv().SaveLoadScreen().Slot(0).modified_time, 0);
  EXPECT_FALSE(adv().SaveLoadScreen().CapturePending());
  EXPECT_EQ(adv().Mode(), kModeSaveLoad);
}

TEST_F(SaveLoadScreen, KeysActOnTheItemLastUnderThePointer) {
  Start();
  adv().EnterSaveLoad(true, kModeStory);
  Frame();

  // The pointer rests on each place for a frame; the selection is the item
  // last under it.
  struct Step {
    const char* what;
    int x, y;
    int32_t selection;
  };
  const Step steps[] = {
      {"the first cell", 100, 200, 0},
      {"between two rows of cells", 100, 268, 0},
      {"the second column", 417, 200, 1},
      {"the sixth place of the grid", 507, 464, 1},
      {"the fifth cell", 100, 470, 4},
      {"a tab", 576 + 3 * 32 + 10, 520, CSaveLoadScreen::kSaveLoadTab},
      {"the back button", 740, 540, CSaveLoadScreen::kSaveLoadBack},
      {"the overwrite switch", 60, 570, CSaveLoadScreen::kSaveLoadSwitch},
      {"an empty place", 300, 40, CSaveLoadScreen::kSaveLoadSwitch},
  };
  for (const Step& s : steps) {
    PointAt(s.x, s.y);
    EXPECT_EQ(adv().SaveLoadScreen().Selection(), s.selection) << s.what;
  }

  // After a tab was under the pointer, Enter elsewhere keeps the page.
  PointAt(576 + 3 * 32 + 10, 520);
  PointAt(300, 40);
  Press(kDikReturn);
  EXPECT_EQ(adv().SaveLoadScreen().Page(), 0);
  EXPECT_EQ(adv().Mode(), kModeSaveLoad);

  // A click on a tab turns the page; the page is kept for the next visit.
  ClickAt(576 + 3 * 32 + 10, 520);
  EXPECT_EQ(adv().SaveLoadScreen().Page(), 3);
  adv().EnterSaveLoad(false, kModeTitle);
  Frame();
  EXPECT_EQ(adv().SaveLoadScreen().Page(), 3);

  // In load mode the switch's place is neither drawn nor hit.
  PointAt(60, 570);
  EXPECT_EQ(adv().SaveLoadScreen().Selection(), CSaveLoadScreen::kSaveLoadTab);
  EXPECT_FALSE(adv().SaveLoadScreen().SwitchHovered());

  // After the back button was under the pointer, Enter anywhere leaves.
  PointAt(740, 540);
  PointAt(300, 40);
  Press(kDikReturn);
  EXPECT_EQ(adv().Mode(), kModeTitle);

  // The right button and Esc go back too.
  for (bool right_button : {true, false}) {
    adv().EnterSaveLoad(true, kModeStory);
    Frame();
    if (right_button) {
      ClickAt(300, 40, 1);
    } else {
      Press(kDikEscape);
    }
    EXPECT_EQ(adv().Mode(), kModeStory) << (right_button ? "right button" : "Esc");
  }
}

TEST_F(SaveLoadScreen, TheTitleOpensTheLoadScreen) {
  Start();
  adv().ShowMode(kModeTitle);
  // The entry frame, then the menu with the pointer on item 1 (load).
  PointAt(100, 270);
  PointAt(100, 270);
  ASSERT_EQ(adv().Title().State(), 21);
  ASSERT_EQ(adv().Title().Hover(), 1);
  host_.input().SetPointer(400, 40);  // over no item
  Press(kDikReturn);
  EXPECT_EQ(adv().Mode(), kModeSaveLoad);
  EXPECT_FALSE(adv().SaveLoadScreen().Saving());
  EXPECT_EQ(adv().SaveLoadScreen().ReturnMode(), kModeTitle);
  ClickAt(740, 540);
  EXPECT_EQ(adv().Mode(), kModeTitle);
}

TEST_F(SaveLoadScreen, OverwritingAValidSlotAsksFirstWhenTheSettingSaysSo) {
  dir_.Write("SAVE/0.dat", SlotFile(1000, "first"));
  Start();
  EnterSaveFromStory();
  SetDisplayText(adv().Story().History().Live().comment, "second");
  Frame();
  const std::string first = ReadFileBytes(dir_ / "SAVE/0.dat");
  const auto saved_comment = [&] { return ReadFileBytes(dir_ / "SAVE/0.dat").substr(0x17F9, 6); };

  // The question opens with yes chosen the first time; Esc answers no.
  ClickAt(kCells[0].left + 50, kCells[0].top + 50);
  EXPECT_TRUE(adv().SaveLoadScreen().QuestionOpen());
  EXPECT_EQ(adv().SaveLoadScreen().QuestionChoice(), 0);
  const std::vector<uint32_t> asked = host_.Shot();
  const std::vector<uint8_t> systex3 = DrawSampleSystemPicture(kSystex3);
  ExpectPixelNear(asked, 256 + 125, 332 + 2, Texel(systex3, 256, 128 + 125, 2), 0, "yes lit");
  ExpectPixelNear(asked, 416 + 125, 332 + 2, Texel(systex3, 256, 125, 32 + 2), 0, "no");
  Press(kDikEscape);
  EXPECT_FALSE(adv().SaveLoadScreen().QuestionOpen());
  EXPECT_EQ(adv().Mode(), kModeSaveLoad) << "Esc answered the question, it did not leave";
  EXPECT_EQ(ReadFileBytes(dir_ / "SAVE/0.dat"), first);

  // Asked again, it opens with no; the right button and a click beside the
  // buttons do nothing.
  Press(kDikReturn);
  ASSERT_TRUE(adv().SaveLoadScreen().QuestionOpen());
  EXPECT_EQ(adv().SaveLoadScreen().QuestionChoice(), 1);
  ClickAt(300, 40, 1);
  ClickAt(400, 300);
  EXPECT_TRUE(adv().SaveLoadScreen().QuestionOpen());
  EXPECT_EQ(adv().Mode(), kModeSaveLoad);
  EXPECT_EQ(ReadFileBytes(dir_ / "SAVE/0.dat"), first);

  // The pointer on yes and Enter: saved.
  PointAt(256 + 20, 332 + 10);
  Press(kDikReturn);
  EXPECT_FALSE(adv().SaveLoadScreen().QuestionOpen());
  EXPECT_EQ(saved_comment(), "second");

  // With the setting off the slot is overwritten at once.
  adv().Settings().Record().confirm_overwrite = 0;
  SetDisplayText(adv().Story().History().Live().comment, "third!");
  ClickAt(kCells[0].left + 50, kCells[0].top + 50);
  EXPECT_FALSE(adv().SaveLoadScreen().QuestionOpen());
  EXPECT_EQ(saved_comment(), "third!");
}

TEST_F(SaveLoadScreen, TheSwitchTogglesTheSettingAndItsExplanationFades) {
  Start();
  adv().EnterSaveLoad(true, kModeStory);
  Frame();
  const std::vector<uint8_t> interface = DrawSampleSystemPicture(kInterfacePicture);
  ExpectPixelNear(host_.Shot(), 53 + 29, 560 + 2, Texel(interface, 256, 224 + 29, 192 + 2), 0, "switch on");

  // 16 ms frames: the explanation rises by 8 a frame while the switch is
  // under the pointer, and falls by 3.2 a frame afterwards.
  PointAt(60, 570);
  EXPECT_EQ(adv().SaveLoadScreen().Selection(), CSaveLoadScreen::kSaveLoadSwitch);
  EXPECT_FLOAT_EQ(adv().SaveLoadScreen().TipAlpha(), 8.0f);
  for (int i = 0; i < 31; ++i) Frame();
  EXPECT_FLOAT_EQ(adv().SaveLoadScreen().TipAlpha(), 255.0f);
  ClickAt(60, 570);
  EXPECT_EQ(adv().Settings().Record().confirm_overwrite, 0);
  const std::string stored = ReadFileBytes(dir_ / "system.dat");
  ASSERT_EQ(stored.size(), kSettingsSize);
  EXPECT_EQ(stored[0x6E], 0);
  ExpectPixelNear(host_.Shot(), 53 + 29, 560 + 2, Texel(interface, 256, 192 + 29, 192 + 2), 0, "switch off");

  PointAt(300, 40);
  EXPECT_NEAR(adv().SaveLoadScreen().TipAlpha(), 255.0f - 3.2f, 1e-3);
  for (int i = 0; i < 80; ++i) Frame();
  EXPECT_FLOAT_EQ(adv().SaveLoadScreen().TipAlpha(), 0.0f);
}

}  // namespace
