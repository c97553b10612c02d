// A typed page on the screen: the window, glyphs with their shadows, the
// name plate and the wait icon in pixels on the offscreen device; and the
// game object's own window typing a page in the frame loop, left in
// build/textbox-page.png for a person to look at.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "adv_test_host.h"
#include "base/log.h"
#include "app/screenshot.h"
#include "fake_glyph_source.h"
#include "platform/sjis_literal.h"
#include "resources/offscreen_scene.h"
#include "sample_textbox.h"
#include "script/textbox.h"
#include "temp_dir.h"
#include "textbox_members.h"
#include "test_screens.h"

namespace {

// (r, g, b, a) of an RGBA picture w pixels wide.
struct Rgba {
  int r, g, b, a;
};
Rgba PictureAt(const std::vector<uint8_t>& rgba, int w, int x, int y) {
  const uint8_t* p = &rgba[(static_cast<size_t>(y) * w + x) * 4];
  return {p[0], p[1], p[2], p[3]};
}

class TextboxPage : public OffscreenScene {
 protected:
  void SetUp() override {
    OffscreenScene::SetUp();
    ASSERT_TRUE(OpenPack(dir_ / "system.pkd", SampleTextboxMembers(), &pack_));
  }
  // The picture's pixel drawn over dest by a sprite of sprite_alpha.
  static uint32_t PictureOver(uint32_t dest, const Rgba& src, int sprite_alpha) {
    const int alpha = static_cast<int>(std::lround(src.a * sprite_alpha / 255.0));
    return Over(static_cast<uint32_t>(src.r << 16 | src.g << 8 | src.b), alpha, dest);
  }
  TempDir dir_;
  CPackFile pack_;  // the system archive the box reads
};

TEST_F(TextboxPage, ATypedPageShowsItsWindowGlyphsNameAndWaitIcon) {
  auto box = std::make_unique<CTEXTBOX>(pack_);
  box->SetGlyphSource(std::make_unique<CFakeGlyphSource>());  // 22x22 solid boxes at (1, 0) of the cell
  ASSERT_TRUE(box->Create(device_.get(), 0));
  box->SetPosition(0, 444);
  box->SetTextStyle(1);
  box->PutText(-1);
  box->SetName(SJIS("名前"));
  box->ShowNameWindow(1);
  box->SetLine(0, SJIS("あい▽う"));
  box->SetLine(1, SJIS("aかb"));
  ASSERT_EQ(box->PutText(1), 2);
  box->ShowWaitIcon(1);
  ASSERT_TRUE(box->Draw(16));
  const auto p = Read();

  const std::vector<uint8_t> window = DrawSampleWindow();
  const std::vector<uint8_t> plate = DrawSampleNamePlate();
  const auto window_at = [&](int x, int y) { return PictureOver(kBackground, PictureAt(window, 800, x, y - 444), 204); };

  // Window pixels from each of the four texture strips, where no text is.
  for (int x : {5, 200, 300, 500, 600, 760, 790, 797})
    for (int y : {446, 520, 570})
      ExpectPixelNear(p, x, y, window_at(x, y), 2, "window");
  // Above the window and right of the plate: the background.
  ExpectPixelNear(p, 400, 420, kBackground, 0, "background");
  // The plate, and the name's first glyph at x 76 (two characters), y 407.
  ExpectPixelNear(p, 150, 420, PictureOver(kBackground, PictureAt(plate, 224, 150, 420 - 396), 204), 2, "plate");
  for (int x : {77, 98, 105, 126}) ExpectPixelNear(p, x, 415, 0xFFFFFFFF, 0, "name glyph");
  // Typed glyphs: cell (28 + 24 column, 456); ink 22x22 from (1, 0).
  for (int x : {29, 50, 53, 74}) ExpectPixelNear(p, x, 466, 0xFFFFFFFF, 0, "glyph");
  // The drop shadow 2 pixels right and down darkens by alpha 153, as black
  // at that alpha would.
  ExpectPixelNear(p, 76, 470, Over(0x000000, 153, window_at(76, 470)), 2, "shadow right");
  ExpectPixelNear(p, 60, 479, Over(0x000000, 153, window_at(60, 479)), 2, "shadow below");
  // The pause sign types a blank in column 2 and the wait icon sits on its
  // place (88, 454): frame 0's pale yellow triangle.
  ExpectPixelNear(p, 80, 466, window_at(80, 466), 2, "blank pause sign");
  ExpectPixelNear(p, 96, 468, 0xFFFFEE99, 0, "wait icon");
  // Nothing beyond the pause sign yet, and nothing on the second line.
  ExpectPixelNear(p, 110, 466, window_at(110, 466), 2, "not typed");
  ExpectPixelNear(p, 40, 498, window_at(40, 498), 2, "second line");

  // The rest of the page: the one-byte letters pass, "か" in column 0.
  ASSERT_TRUE(device_->Clear(true, kBackground, true, 1.0f));
  ASSERT_EQ(box->PutText(1), 1);
  box->Draw(16);
  const auto q = Read();
  ExpectPixelNear(q, 110, 466, 0xFFFFFFFF, 0, "glyph after the pause");
  ExpectPixelNear(q, 40, 498, 0xFFFFFFFF, 0, "second line");
  ExpectPixelNear(q, 64, 498, window_at(64, 498), 2, "one glyph on the second line");
}

// The game object's message window as CADV::Init leaves it, typing a page
// with a speaker name in the frame loop: one character a frame, a click at
// the pause sign, then the wait icon at the end of the page.
class TypingScene {
 public:
  // A full-width band with a colour per corner.
  static void Gradient(CADV& adv, float y, float h, const std::vector<uint32_t>& corners) {
    CSprite band;
    band.InitUntextured(0, 0, 800, h);
    for (int i = 0; i < 4; ++i) band.SetCornerColor(i, corners[i]);
    band.Draw(adv.Device(), 0, y, 800, h);
  }

  static TypingScene* current;
  int paused_frames = 0;
  int last_result = 0;
  bool done = false;

  static void Proc(CADV& adv) {
    TypingScene& s = *current;
    if (s.done) return;
    if (s.last_result == 2 && ++s.paused_frames < 10) return;  // the player reads, then clicks
    if (s.last_result == 2) adv.MessageWindow().Box().ShowWaitIcon(0);
    s.last_result = adv.MessageWindow().Box().PutText(0);
    if (s.last_result != 0) adv.MessageWindow().Box().ShowWaitIcon(1);
    if (s.last_result == 1) s.done = true;
  }
  static void Flip(CADV& adv) {
    // A dusk sky and a darker ground for the window to sit on.
    Gradient(adv, 0, 420, {0x2A3F7A, 0x3B4F8C, 0xE89A6C, 0xF2B27A});
    Gradient(adv, 420, 180, {0x4A5A3A, 0x52603E, 0x1E2618, 0x222A1A});
    adv.MessageWindow().Box().Draw(static_cast<int>(adv.FrameMs()));
  }
};
TypingScene* TypingScene::current = nullptr;

TEST(TextboxInGame, TheGameObjectTypesAPageWithASpeakerName) {
  TempDir dir;
  AdvTestHost host;
  ASSERT_TRUE(OpenPack(dir / "system.pkd", SampleTextboxMembers(), &host.archives().system));
  ASSERT_TRUE(host.Start());
  CADV& adv = host.adv();
  CTEXTBOX& box = adv.MessageWindow().Box();

  // What the set-up left: an empty, opaque page in the settings' style,
  // across the bottom of the screen, without its name plate.
  EXPECT_EQ(box.GetY(), 444);
  EXPECT_EQ(box.IsNameWindowShown(), 0);
  EXPECT_EQ(box.GetWaitIconPlace().y, 454);
  EXPECT_EQ(box.GetAlpha(), 255);
  EXPECT_EQ(box.GetTextStyle(), adv.Settings().Record().text_style);
  EXPECT_EQ(box.GetCurrentLine(), 0);
  EXPECT_EQ(box.GetGlyphCount(), 0);
  EXPECT_TRUE(box.GlyphTexture(1).IsCreated());
  ASSERT_TRUE(box.GlyphSource()->IsOk()) << box.GlyphSource()->Error();

  TypingScene scene;
  TypingScene::current = &scene;
  CTestScreens screens;
  screens.Set(kModeStory, &TypingScene::Proc, &TypingScene::Flip);
  screens.Install(adv);
  adv.ShowMode(kModeStory);

  box.SetTextStyle(1);
  box.SetName(SJIS("春香"));
  box.ShowNameWindow(1);
  box.PutText(-1);
  box.SetLine(0, SJIS("「ねえ、今日の放課後って時間ある？」"));
  box.SetLine(1, SJIS("駅前に新しいお店ができたんだって。▽"));
  box.SetLine(2, SJIS("一緒に行ってみない？　①番の席、予約したの"));
  ASSERT_TRUE(box.LoadGlyphTable(kSampleGlyphTable));

  int frames = 0;
  while (!scene.done && frames < 200) {
    host.Frame();
    ++frames;
  }
  ASSERT_TRUE(scene.done);
  host.Frames(5);  // the wait icon turns
  EXPECT_EQ(box.GetGlyphCount(), 18 + 18 + 21);
  EXPECT_EQ(box.GetPauseCount(), 2);

  const std::vector<uint32_t> shot = host.Shot();
  ASSERT_EQ(shot.size(), static_cast<size_t>(800 * 600));
  std::string error;
  EXPECT_TRUE(WriteScreenshotPng(ADV_BINARY_DIR "/textbox-page.png", shot, 800, 600, &error)) << error;

  // Ink: near-white pixels in each text line, in the name, and none in the
  // window's empty right end.
  const auto white_in = [&](int left, int top, int right, int bottom) {
    int n = 0;
    for (int y = top; y < bottom; ++y)
      for (int x = left; x < right; ++x) {
        const uint32_t c = shot[y * 800 + x];
        if (((c >> 16) & 0xFF) > 220 && ((c >> 8) & 0xFF) > 220 && (c & 0xFF) > 220) ++n;
      }
    return n;
  };
  for (int line = 0; line < 3; ++line)
    EXPECT_GT(white_in(28, 456 + 32 * line, 28 + 24 * 18, 456 + 32 * line + 28), 400) << "line " << line;
  EXPECT_GT(white_in(76, 407, 76 + 56, 435), 60) << "name";
  EXPECT_EQ(white_in(620, 456, 780, 560), 0) << "the window's empty end";

  screens.Restore();
  TypingScene::current = nullptr;
  host.Stop();
}

}  // namespace
