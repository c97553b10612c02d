// The interface kit's drawing routines on the offscreen device: solid
// rectangles, frame boxes, window frames, the menu icon, and the sprites
// they are set up with. The kit loads the sample game's system pictures
// from an archive, as the game's set-up does.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/screenshot.h"
#include "offscreen_scene.h"
#include "pack_fixture.h"
#include "platform/sjis_literal.h"
#include "png_writer.h"
#include "recording_gfx_device.h"
#include "resources/glyph_text.h"
#include "resources/interface_kit.h"
#include "sample_system_pictures.h"
#include "temp_dir.h"

namespace {

// A 256x256 A8R8G8B8 picture of one opaque colour per 32x32 cell of its
// top-left 3x3 cells, BGRA in memory.
std::vector<uint8_t> NineTilePicture(const uint32_t colours[9]) {
  std::vector<uint8_t> bgra(256 * 256 * 4, 0);
  for (int y = 0; y < 96; ++y)
    for (int x = 0; x < 96; ++x) {
      const uint32_t c = colours[(y / 32) * 3 + x / 32];
      uint8_t* t = &bgra[(static_cast<size_t>(y) * 256 + x) * 4];
      t[0] = c & 0xFF;
      t[1] = (c >> 8) & 0xFF;
      t[2] = (c >> 16) & 0xFF;
      t[3] = 0xFF;
    }
  return bgra;
}

// The sample game's three system pictures and its interface picture,
// under the names the kit loads them by.
PackMembers SampleSystemPictures() {
  const char* names[4] = {"SYSTEM\\systex1.png", "SYSTEM\\systex2.png", "SYSTEM\\systex3.png",
                          "SYSTEM\\dialog_base1.png"};
  PackMembers members;
  for (int n = 0; n < 4; ++n) {
    std::vector<uint8_t> png;
    EXPECT_TRUE(EncodePng(MakeRgbaPicture(256, 256, DrawSampleSystemPicture(n)), &png));
    members.emplace_back(names[n], std::string(png.begin(), png.end()));
  }
  return members;
}

class AdvDrawTest : public OffscreenScene {
 protected:
  void SetUp() override {
    OffscreenScene::SetUp();
    ASSERT_TRUE(OpenPack(dir_ / "system.pkd", SampleSystemPictures(), &pack_));
    kit_ = std::make_unique<CInterfaceKit>(pack_, scratch_);
    for (int n = 1; n <= CInterfaceKit::kSystemTextureCount; ++n) kit_->LoadSystemTexture(device_.get(), n);
    kit_->SetupFrameBoxSprites();
    kit_->SetupSystemButtonUV();
  }
  void TearDown() override {
    kit_.reset();
    OffscreenScene::TearDown();
  }

  TempDir dir_;
  CPackFile pack_;
  CImage32 scratch_;
  std::unique_ptr<CInterfaceKit> kit_;
};

TEST_F(AdvDrawTest, FillRectColorKeepsTheBlendStateOfThePreviousDraw) {
  struct Case {
    int previous_mode;  // blend mode of the sprite drawn just before
    uint32_t want;      // a red fill at alpha 128 over the background
  } cases[] = {
      {0, Over(0xFF0000, 128, kBackground)},
      {1, Over(0x000000, 128, kBackground)},                   // ZERO, INVSRCALPHA: darkens only
      {2, 0xFF000000u | (0xC0 << 16) | (0x80 << 8) | 0xC0},   // SRCALPHA, ONE: 0x40 + 128 red
  };
  CSprite previous;
  previous.InitUntextured(0, 0, 8, 8);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.previous_mode);
    ASSERT_TRUE(device_->Clear(true, kBackground, true, 1.0f));
    previous.SetBlendMode(c.previous_mode);
    previous.SetAlpha(0);
    previous.Draw(device_.get(), 700, 500, 4, 4);
    kit_->FillRectColor(device_.get(), 100, 100, 50, 20, 0xFF0000, 128);
    const auto p = Read();
    for (int y : {100, 119})
      for (int x : {100, 149}) ExpectPixelNear(p, x, y, c.want, 1, "inside");
    for (const auto& outside : {std::pair{99, 100}, {150, 100}, {100, 99}, {100, 120}})
      ExpectPixelNear(p, outside.first, outside.second, kBackground, 0, "outside");
  }
}

TEST_F(AdvDrawTest, FillRectColorMakesTheNextSpriteBindItsTexture) {
  CDynamicTexture green;
  ASSERT_TRUE(green.Create(device_.get(), 256, 256, GfxFormat::A8R8G8B8));
  std::vector<uint32_t> texels(256 * 256, 0xFF00FF00u);
  ASSERT_EQ(green.Upload(texels.data(), 256, 256), 0);
  CSprite cell;
  cell.Init(0, 0, 16, 16, 0, 0, 1.0f / 16, 1.0f / 16, &green);
  cell.Draw(device_.get(), 10, 10, 16, 16);
  kit_->FillRectColor(device_.get(), 40, 10, 16, 16, 0x000000, 128);
  EXPECT_EQ(device_->GetTexture(), nullptr) << "the rectangle leaves no texture bound";
  cell.Draw(device_.get(), 70, 10, 16, 16);
  const auto p = Read();
  ExpectPixelNear(p, 75, 15, 0xFF00FF00u, 0, "the sprite after the rectangle shows its texture");
  ExpectPixelNear(p, 45, 15, Over(0x000000, 128, kBackground), 1, "the rectangle darkens to half");
}

TEST_F(AdvDrawTest, FrameBoxesCoverTheirBoxAndLeaveTheDepthTestOn) {
  struct Case {
    const char* name;
    int kind;  // 0 DrawFrameBox, 1 DrawFrameBoxAlpha (255), 2 DrawFrameBoxBordered
  } cases[] = {{"plain", 0}, {"alpha", 1}, {"bordered", 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(device_->Clear(true, kBackground, true, 1.0f));
    device_->SetRenderState(GfxState::ZEnable, 0);
    switch (c.kind) {
      case 0: kit_->DrawFrameBox(device_.get(), 100, 100, 200, 50, 0x336699); break;
      case 1: kit_->DrawFrameBoxAlpha(device_.get(), 100, 100, 200, 50, 0x336699, 255); break;
      case 2: kit_->DrawFrameBoxBordered(device_.get(), 100, 100, 200, 50, 0x336699, 0xFF0000); break;
    }
    EXPECT_EQ(device_->GetRenderState(GfxState::ZEnable), 1u);
    const auto p = Read();
    // Pixels (92, 92) to (307, 157).
    const InkBox b = InkOf(p);
    EXPECT_EQ(b.left, 92);
    EXPECT_EQ(b.top, 92);
    EXPECT_EQ(b.right, 308);
    EXPECT_EQ(b.bottom, 158);
    // Rounded corners: each corner picture is turned so that its rounding
    // faces outwards.
    for (const auto& [x, y] : {std::pair{92, 92}, {307, 92}, {307, 157}, {92, 157}})
      ExpectPixelNear(p, x, y, kBackground, 0, "the outermost corner pixel");
    const uint32_t fill = Over(0x336699, c.kind == 1 ? 255 : 192, kBackground);
    for (const auto& [x, y] : {std::pair{99, 99}, {300, 99}, {300, 150}, {99, 150}, {200, 125}, {200, 96}})
      ExpectPixelNear(p, x, y, fill, 2, "inside the box");
  }
}

TEST_F(AdvDrawTest, DepthTestIsOnAfterAFrameBox) {
  // A sprite nearer the viewer, a box over it (drawn whatever the depth),
  // then a sprite at the usual z over both: hidden where the near one is.
  CSprite quad;
  quad.InitUntextured(0, 0, 8, 8);
  quad.SetColor(0x000000);
  device_->SetSpriteDepth(0.0f);
  quad.Draw(device_.get(), 400, 300, 50, 50);
  device_->SetSpriteDepth(0.9f);
  kit_->DrawFrameBoxAlpha(device_.get(), 400, 300, 50, 50, 0xFFFFFF, 255);
  quad.SetColor(0xFF0000);
  quad.Draw(device_.get(), 380, 320, 100, 10);
  const auto p = Read();
  ExpectPixelNear(p, 420, 325, 0xFFFFFFFFu, 0, "the box is drawn over the nearer sprite");
  ExpectPixelNear(p, 385, 325, 0xFFFF0000u, 0, "the later sprite shows where nothing nearer is");
}

TEST_F(AdvDrawTest, BorderedBoxHasItsOutlineInsideItsEdge) {
  kit_->DrawFrameBoxBordered(device_.get(), 100, 100, 200, 50, 0x336699, 0xFF0000);
  const auto p = Read();
  const uint32_t box = Over(0x336699, 192, kBackground);
  const uint32_t border = Over(0xFF0000, 192, box);
  struct Probe {
    int x, y;
    uint32_t want;
  } probes[] = {
      {200, 92, border}, {200, 94, border}, {200, 95, box},    // top bar, y - 8 .. y - 6
      {200, 155, border}, {200, 157, border}, {200, 154, box}, // bottom bar
      {92, 125, border}, {94, 125, border}, {95, 125, box},    // left bar
      {305, 125, border}, {307, 125, border}, {304, 125, box}, // right bar
      {200, 91, kBackground}, {308, 125, kBackground},
  };
  for (const Probe& probe : probes)
    ExpectPixelNear(p, probe.x, probe.y, probe.want, 2, std::to_string(probe.x) + "," + std::to_string(probe.y));
}

TEST_F(AdvDrawTest, WindowFrameTiles) {
  const uint32_t colours[9] = {0x800000, 0x008000, 0x000080, 0x808000, 0x008080,
                               0x800080, 0xFF8000, 0x0080FF, 0x80FF00};
  CDynamicTexture dialog;
  ASSERT_TRUE(dialog.Create(device_.get(), 256, 256, GfxFormat::A8R8G8B8));
  ASSERT_EQ(dialog.Upload(NineTilePicture(colours).data(), 256, 256), 0);
  kit_->SetupWindowFrameTiles(&dialog);
  for (int piece = 0; piece < 9; ++piece) EXPECT_EQ(kit_->WindowFrameTile(piece).GetAlpha(0), 168) << piece;

  // The tiles blend at 168: where two overlap, the one on top blends over
  // the one below.
  struct Probe {
    int x, y;
    int tile;       // -1: the background
    int under = -1;  // the tile below it, -1: the background
  };
  struct Case {
    float x, y, cols, rows;
    std::vector<Probe> probes;
  } cases[] = {
      // 1 x 1: only the four corners.
      {100, 100, 1, 1, {{116, 116, 0}, {148, 116, 2}, {116, 148, 6}, {148, 148, 8}, {116, 165, -1}, {165, 116, -1}}},
      // 2.5 x 1: top edges at x + 32 and x + 64, the right corners at x + 80
      // over the second edge tile.
      {100, 300, 2.5f, 1,
       {{110, 310, 0}, {140, 310, 1}, {170, 310, 1}, {190, 310, 2, 1}, {211, 310, 2}, {212, 310, -1},
        {140, 340, 7}, {170, 340, 7}, {190, 340, 8, 7}}},
      // 3 x 2: edges, sides and centre.
      {400, 100, 3, 2,
       {{416, 116, 0}, {448, 116, 1}, {480, 116, 1}, {512, 116, 2}, {416, 148, 3}, {448, 148, 4}, {480, 148, 4},
        {512, 148, 5}, {416, 180, 6}, {448, 180, 7}, {480, 180, 7}, {512, 180, 8}, {530, 180, -1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.cols << " x " << c.rows);
    ASSERT_TRUE(device_->Clear(true, kBackground, true, 1.0f));
    kit_->DrawWindowFrame(device_.get(), c.x, c.y, c.cols, c.rows);
    const auto p = Read();
    for (const Probe& probe : c.probes) {
      const uint32_t below = probe.under < 0 ? kBackground : Over(colours[probe.under], 168, kBackground);
      ExpectPixelNear(p, probe.x, probe.y, probe.tile < 0 ? kBackground : Over(colours[probe.tile], 168, below), 2,
                      "tile " + std::to_string(probe.tile));
    }
  }
}

// A scene of everything text and lines draw, left in build/fonts-scene.png
// for a person to look at: the window frame of the sample game's interface
// picture, the seven interface fonts, aligned texts, a choice row with its
// glyph line, frame boxes and dashed outlines.
TEST_F(AdvDrawTest, FontsScene) {
  kit_->LoadInterfaceTexture(device_.get());
  kit_->CreateFonts(device_.get());
  for (int f = 0; f < kInterfaceFontCount; ++f) ASSERT_TRUE(kit_->Font(f).IsCreated()) << f;

  kit_->DrawWindowFrame(device_.get(), 0, 0, 24, 17.75f);
  // A dark panel under the font samples (it blends as the frame tiles did).
  kit_->FillRectColor(device_.get(), 40, 32, 528, 220, 0x000000, 176);
  const char* samples[kInterfaceFontCount] = {
      SJIS("小 12: セーブデータ 01  2026/01/01 12:34"),
      SJIS("中 14: サウンドモード  01 オープニング"),
      SJIS("標準 16: 本当に終了しますか？ 文字の速さ"),
      "Latin 12: CG MODE  Page 1/3  12/30",
      SJIS("大 18: セーブ  ロード  No.25"),
      SJIS("大 斜体 18: どの画面も使わない書体"),
      SJIS("見出し 20: オプション設定"),
  };
  int y = 40;
  for (int f = 0; f < kInterfaceFontCount; ++f) {
    const int height = kit_->Font(f).DrawText(samples[f], TextRect{48, y, 560, y + 40}, 0xFFFFFFFF, DT_LEFT);
    EXPECT_EQ(height, kit_->Font(f).Metrics().height) << f;
    y += 30;
  }

  // Aligned texts over the rectangles they are laid in.
  const TextRect aligned[3] = {{48, 270, 288, 290}, {48, 296, 288, 316}, {48, 322, 288, 342}};
  const uint32_t formats[3] = {DT_LEFT, DT_CENTER, DT_RIGHT};
  const char* names[3] = {SJIS("左寄せ DT_LEFT"), SJIS("中央 DT_CENTER"), SJIS("右寄せ DT_RIGHT")};
  for (int i = 0; i < 3; ++i) {
    const TextRect& r = aligned[i];
    kit_->FillRectColor(device_.get(), static_cast<float>(r.left), static_cast<float>(r.top), static_cast<float>(r.right - r.left),
                        static_cast<float>(r.bottom - r.top), 0x000000, 128);
    kit_->Font(kFontStandard).DrawText(names[i], r, 0xFFFFCC66, formats[i] | DT_VCENTER);
  }
  kit_->Font(kFontStandard).DrawText(SJIS("折り返しのある文: DT_WORDBREAK は長い行を矩形の幅で折り返します。"),
                                      TextRect{320, 270, 560, 342}, 0xC0FFFFFF, DT_WORDBREAK);

  // A choice row: the bordered box and its glyph line, centred.
  kit_->DrawFrameBoxBordered(device_.get(), 48, 380, 512, 28, 0x203060, 0xFFB060);
  CGlyphText label;
  label.Init(device_.get());
  ASSERT_EQ(label.SetText(SJIS("選択肢①：北の森へ向かう▽")), 0);
  label.Render();
  label.SetPosition(48 + (512 - label.GetWidth()) / 2, 378);
  label.Draw(device_.get());

  // A dialog-style box, a half-transparent box, and dashed outlines, one of
  // them crawled on by 120 milliseconds and one translucent.
  kit_->DrawFrameBox(device_.get(), 600, 60, 150, 80, 0x666666);
  kit_->Font(kFontStandard).DrawText(SJIS("タイトルに戻りますか？"), TextRect{590, 90, 760, 110}, 0xFFFFFFFF, DT_CENTER);
  kit_->DrawFrameBoxAlpha(device_.get(), 600, 180, 150, 40, 0xFFCC99, 128);
  const LinePoint outline[5] = {{592, 250}, {758, 250}, {758, 330}, {592, 330}, {592, 250}};
  kit_->Line().Draw(device_.get(), outline, 5, 0xFFFFAAAA, 0);
  const LinePoint crawled[5] = {{592, 350}, {758, 350}, {758, 430}, {592, 430}, {592, 350}};
  kit_->Line().Draw(device_.get(), crawled, 5, 0xFFCC3300, 120);
  const LinePoint pulsing[5] = {{48, 440}, {560, 440}, {560, 470}, {48, 470}, {48, 440}};
  kit_->FillRectColor(device_.get(), 48, 440, 512, 30, 0xFFB060, 96);
  kit_->Line().Draw(device_.get(), pulsing, 5, 0x80FF6060, 0);
  kit_->Font(kFontSmall).DrawText(SJIS("点線は 50 ms ごとに 2 px 進む"), TextRect{592, 440, 760, 460}, 0xFFFFFFFF, DT_LEFT);

  const auto p = Read();
  std::string error;
  EXPECT_TRUE(WriteScreenshotPng(ADV_BINARY_DIR "/fonts-scene.png", p, kScreenWidth, kScreenHeight, &error)) << error;
  // The dashed outline's first dash on its top edge, and a gap after it.
  ExpectPixelNear(p, 600, 250, 0xFFFFAAAA, 0, "dash");
  EXPECT_GT(ColourDistance(At(p, 610, 250), 0xFFFFAAAA), 16) << "gap";
}

TEST(AdvDrawSetup, SystemButtonSpritesShowTheirTexels) {
  CRecordingGfxDevice device;
  CPackFile pack;
  CImage32 scratch;
  CInterfaceKit kit(pack, scratch);
  kit.SetupSystemButtonUV();
  kit.DrawMenuIcon(&device, true, 100);
  EXPECT_NEAR(kit.MenuIconAngle(), 36.0f, 0.01f);
  kit.SetupSystemButtonUV();
  EXPECT_EQ(kit.MenuIconAngle(), 0) << "a set-up again stands the icon up";
  struct Case {
    const CSprite* sprite;
    int w, h, tx, ty;
  } cases[] = {
      {&kit.SystemMenuIcon(0), 128, 32, 0, 32},   {&kit.SystemMenuIcon(1), 128, 32, 128, 32},
      {&kit.SystemMenuIcon(2), 128, 32, 0, 64},   {&kit.SystemMenuIcon(3), 128, 32, 128, 64},
      {&kit.SystemMenuIcon(6), 128, 32, 0, 128},  {&kit.SystemMenuIcon(7), 128, 32, 128, 128},
      {&kit.MenuIcon(0), 32, 32, 192, 160},         {&kit.MenuIcon(1), 32, 32, 224, 160},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.tx << "," << c.ty);
    CSprite sprite = *c.sprite;
    EXPECT_EQ(sprite.GetTexture(), &kit.SystemTexture(0));
    EXPECT_EQ(sprite.GetWidth(), c.w);
    EXPECT_EQ(sprite.GetHeight(), c.h);
    EXPECT_EQ(sprite.GetX(), 0);
    sprite.Draw(&device, 0, 0, c.w, c.h);
    const SpriteVertex* v = sprite.GetVertices();
    EXPECT_FLOAT_EQ(v[0].u * 256, c.tx);
    EXPECT_FLOAT_EQ(v[0].v * 256, c.ty);
    EXPECT_FLOAT_EQ(v[3].u * 256, c.tx + c.w);
    EXPECT_FLOAT_EQ(v[3].v * 256, c.ty + c.h);
    EXPECT_EQ(v[0].diffuse, 0xFFFFFFFFu);
  }
}

}  // namespace
