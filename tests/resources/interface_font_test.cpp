// Interface fonts: what DrawText asks of the device (glyph sprites from the
// atlas pages, uploads, states left as found) and where the installed fonts'
// ink lands on the offscreen device.
#include "resources/interface_font.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "base/log.h"
#include "fake_glyph_source.h"
#include "memory_gfx_device.h"
#include "offscreen_scene.h"
#include "platform/message_box.h"
#include "platform/sjis_literal.h"
#include "resources/font_table.h"

namespace {

using Call = CRecordingGfxDevice::Call;

int LogLinesWith(const std::string& part) {
  return static_cast<int>(std::count_if(gLog.Lines().begin(), gLog.Lines().end(),
                                         [&](const std::string& l) { return l.find(part) != std::string::npos; }));
}

class InterfaceFontCalls : public ::testing::Test {
 protected:
  void SetUp() override {
    device_.SetSpriteDepth(0.9f);
    gLog.Clear();
  }
  void TearDown() override { SetMessageBoxSink(nullptr); }
  bool CreateFake() { return font_.CreateWithSource(&device_, std::make_unique<CFakeGlyphSource>()); }
  int Draws() const {
    return static_cast<int>(
        std::count_if(device_.calls.begin(), device_.calls.end(), [](const Call& c) { return c.kind == Call::kDraw; }));
  }

  CMemoryGfxDevice device_;
  CInterfaceFont font_;
};

TEST_F(InterfaceFontCalls, WithoutAFontNothingIsDrawn) {
  const TextRect rect = {0, 0, 200, 40};
  EXPECT_EQ(font_.DrawText("before create", rect, 0xFFFFFFFF, DT_LEFT), 0);
  ASSERT_TRUE(CreateFake());
  font_.Release();
  EXPECT_EQ(font_.DrawText("after release", rect, 0xFFFFFFFF, DT_LEFT), 0);

  // A face that is not installed: false, one log line however often the
  // fonts are made again, and no drawing.
  for (int i = 0; i < 3; ++i) {
    auto missing = std::make_unique<CFakeGlyphSource>();
    missing->SetError("font \"Nowhere\" is not installed");
    EXPECT_FALSE(font_.CreateWithSource(&device_, std::move(missing)));
  }
  EXPECT_FALSE(font_.Create(nullptr, 16, 0, 0, SJIS("ＭＳ Ｐゴシック")));
  EXPECT_EQ(font_.DrawText("missing", rect, 0xFFFFFFFF, DT_LEFT), 0);
  EXPECT_EQ(LogLinesWith("[CD3DFont::Create : 0] font \"Nowhere\" is not installed"), 1);
  EXPECT_TRUE(device_.calls.empty());
  EXPECT_TRUE(device_.textures.empty());
}

TEST_F(InterfaceFontCalls, GlyphSpritesComeFromTheAtlasPage) {
  ASSERT_TRUE(CreateFake());
  device_.SetRenderState(GfxState::SrcBlend, kBlendOne);
  device_.SetRenderState(GfxState::DestBlend, kBlendOne);
  device_.SetRenderState(GfxState::ZEnable, 1);
  device_.calls.clear();

  // The fake one-byte glyph: a 10x16 box at origin (1, 16), advance 12,
  // under an ascent of 20.
  EXPECT_EQ(font_.DrawText("AB", TextRect{100, 50, 300, 90}, 0x80FF8040u, DT_LEFT), 24);
  ASSERT_EQ(Draws(), 2);
  ASSERT_EQ(device_.textures.size(), 1u);
  const CMemoryTexture& page = *device_.textures[0];
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    const GfxVertex* v = &device_.drawn[4 * i];
    EXPECT_FLOAT_EQ(v[0].x, 100 + 12 * i + 1 - 0.5f);
    EXPECT_FLOAT_EQ(v[0].y, 54 - 0.5f);
    EXPECT_FLOAT_EQ(v[3].x - v[0].x, 10);
    EXPECT_FLOAT_EQ(v[3].y - v[0].y, 16);
    EXPECT_EQ(v[0].diffuse, 0x80FF8040u);
    // Every texel inside the UV rectangle is white and fully covered.
    const int tx0 = static_cast<int>(v[0].u * 256 + 0.5f), ty0 = static_cast<int>(v[0].v * 256 + 0.5f);
    const int tx1 = static_cast<int>(v[3].u * 256 + 0.5f), ty1 = static_cast<int>(v[3].v * 256 + 0.5f);
    EXPECT_EQ(tx1 - tx0, 10);
    EXPECT_EQ(ty1 - ty0, 16);
    for (int y = ty0; y < ty1; ++y)
      for (int x = tx0; x < tx1; ++x) ASSERT_EQ(page.Texel32(x, y), 0xFFFFFFFFu) << x << "," << y;
  }
  // Drawn without the depth test, then the states are as they were.
  const auto z_off = std::find(device_.calls.begin(), device_.calls.end(), CRecordingGfxDevice::State(GfxState::ZEnable, 0));
  const auto first_draw = std::find(device_.calls.begin(), device_.calls.end(), CRecordingGfxDevice::StripOfTwo());
  EXPECT_LT(z_off - device_.calls.begin(), first_draw - device_.calls.begin());
  EXPECT_EQ(device_.GetRenderState(GfxState::SrcBlend), kBlendOne);
  EXPECT_EQ(device_.GetRenderState(GfxState::DestBlend), kBlendOne);
  EXPECT_EQ(device_.GetRenderState(GfxState::ZEnable), 1u);
  // The page the glyphs came from stays bound.
  ASSERT_EQ(device_.textures.size(), 1u);
  EXPECT_EQ(device_.GetTexture(), device_.textures[0].get());
}

TEST_F(InterfaceFontCalls, OnlyNewGlyphsAreUploaded) {
  ASSERT_TRUE(CreateFake());
  const TextRect rect = {0, 0, 400, 30};
  font_.DrawText("ABC", rect, 0xFFFFFFFF, DT_LEFT);
  ASSERT_EQ(device_.textures.size(), 1u);
  const CMemoryTexture& page = *device_.textures[0];
  const int uploads = page.uploads;
  EXPECT_GE(uploads, 1);
  font_.DrawText("CAB", rect, 0xFFFFFFFF, DT_CENTER);
  EXPECT_EQ(page.uploads, uploads) << "nothing new to upload";
  const int rows = page.uploaded_rows;
  font_.DrawText("ABCD", rect, 0xFFFFFFFF, DT_LEFT);
  EXPECT_EQ(page.uploads, uploads + 1);
  EXPECT_GE(page.uploaded_rows - rows, 16);
  EXPECT_LT(page.uploaded_rows - rows, 256) << "only the rows of the new glyph";
  EXPECT_EQ(device_.textures.size(), 1u);
}

TEST_F(InterfaceFontCalls, CalcRectMeasuresWithoutDrawing) {
  ASSERT_TRUE(CreateFake());
  CFakeGlyphSource same;
  CGlyphAtlas atlas(&same);
  struct Case {
    const char* text;
    uint32_t format;
  } cases[] = {{"AB", DT_LEFT}, {"ABC\nA", DT_CENTER}, {SJIS("漢字"), DT_RIGHT | DT_VCENTER}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    TextRect rect = {10, 20, 210, 120};
    const TextLayout want = LayoutText(atlas, c.text, rect, c.format);
    EXPECT_EQ(font_.DrawText(c.text, &rect, 0xFFFFFFFF, c.format | DT_CALCRECT), want.height);
    EXPECT_EQ(rect.left, want.bounds.left);
    EXPECT_EQ(rect.top, want.bounds.top);
    EXPECT_EQ(rect.right, want.bounds.right);
    EXPECT_EQ(rect.bottom, want.bounds.bottom);
  }
  EXPECT_EQ(Draws(), 0);
}

TEST_F(InterfaceFontCalls, ReleaseDropsTheTexturesAndTheNextDrawBindsTheNewPage) {
  ASSERT_TRUE(CreateFake());
  font_.DrawText("AB", TextRect{0, 0, 100, 30}, 0xFFFFFFFF, DT_LEFT);
  ASSERT_NE(device_.GetTexture(), nullptr);
  font_.Release();
  EXPECT_TRUE(device_.textures[0]->IsReleased());

  // Made again (as after a device reset): a new texture with the glyphs.
  ASSERT_TRUE(CreateFake());
  device_.drawn.clear();
  font_.DrawText("AB", TextRect{0, 0, 100, 30}, 0xFFFFFFFF, DT_LEFT);
  ASSERT_EQ(device_.textures.size(), 2u);
  EXPECT_EQ(device_.drawn.size(), 8u);
  EXPECT_EQ(device_.GetTexture(), device_.textures[1].get());
  const GfxVertex& v = device_.drawn[0];
  EXPECT_EQ(device_.textures[1]->Texel32(static_cast<int>(v.u * 256 + 0.5f), static_cast<int>(v.v * 256 + 0.5f)),
            0xFFFFFFFFu);
}

TEST_F(InterfaceFontCalls, TextureFailureStopsTheFontUntilMadeAgain) {
  int boxes = 0;
  SetMessageBoxSink([&](const std::string&, const std::string&, MessageBoxIcon) { ++boxes; });
  ASSERT_TRUE(CreateFake());
  device_.create_error = GfxTextureError::kOutOfMemory;
  for (int frame = 0; frame < 3; ++frame) EXPECT_EQ(font_.DrawText("AB", TextRect{0, 0, 100, 30}, 0xFFFFFFFF, 0), 0);
  EXPECT_EQ(boxes, 1) << "one message, not one a frame";
  EXPECT_EQ(Draws(), 0);
  device_.create_error = GfxTextureError::kNone;
  ASSERT_TRUE(CreateFake());
  EXPECT_EQ(font_.DrawText("AB", TextRect{0, 0, 100, 30}, 0xFFFFFFFF, 0), 24);
  EXPECT_EQ(Draws(), 2);
}

// The installed fonts on the offscreen device.
using InterfaceFontPixels = OffscreenScene;

TEST_F(InterfaceFontPixels, AlignedTextLandsInItsRectangle) {
  for (int f = 0; f < kInterfaceFontCount; ++f) {
    const InterfaceFontDesc& d = kInterfaceFonts[f];
    CInterfaceFont font;
    ASSERT_TRUE(font.Create(device_.get(), d.height, d.italic, d.bold, d.face)) << f;
    // The Latin font has no Japanese glyphs.
    const char* text = f == kFontLatin ? "Page 12/20" : SJIS("セーブしますか？");
    for (uint32_t format : {DT_LEFT, DT_CENTER, DT_RIGHT}) {
      SCOPED_TRACE(testing::Message() << "font " << f << " format " << format);
      ASSERT_TRUE(device_->Clear(true, kBackground, true, 1.0f));
      const TextRect rect = {150, 200, 550, 240};
      EXPECT_EQ(font.DrawText(text, rect, 0xFFFFFFFF, format), font.Metrics().height);
      const InkBox ink = InkOf(Read());
      ASSERT_TRUE(ink.Any());
      EXPECT_GE(ink.left, rect.left);
      EXPECT_LE(ink.right, rect.right);
      EXPECT_GE(ink.top, rect.top);
      EXPECT_LE(ink.bottom, rect.top + d.height + 1);
      if (format == DT_LEFT) {
        EXPECT_NEAR(ink.left, rect.left, 2);
      } else if (format == DT_RIGHT) {
        EXPECT_NEAR(ink.right, rect.right, 2);
      } else {
        // The ink's centre within 2 pixels of the rectangle's.
        EXPECT_NEAR(ink.left + ink.right, rect.left + rect.right, 2 * 2);
      }
    }
  }
}

TEST_F(InterfaceFontPixels, TextLiesOverNearerDrawsAndTakesItsAlpha) {
  // A black sprite nearer the viewer (z 0) writes its depth; text drawn at
  // the usual z still shows over it, and the depth test is on afterwards.
  CSprite black;
  black.InitUntextured(0, 0, 8, 8);
  black.SetColor(0x000000);
  device_->SetSpriteDepth(0.0f);
  black.Draw(device_.get(), 100, 100, 300, 60);
  device_->SetSpriteDepth(0.9f);
  CInterfaceFont font;
  ASSERT_TRUE(font.Create(device_.get(), 20, 0, 1, SJIS("ＭＳ Ｐゴシック")));
  font.DrawText(SJIS("■■■"), TextRect{110, 110, 390, 150}, 0xFFFFFFFF, DT_LEFT);
  font.DrawText(SJIS("■■■"), TextRect{110, 300, 390, 340}, 0x80FFFFFF, DT_LEFT);
  EXPECT_EQ(device_->GetRenderState(GfxState::ZEnable), 1u);
  const auto p = Read();
  // The middle of the first square: opaque white over black; of the
  // second: half white over the background.
  const int cx = 110 + 10, cy1 = 110 + 10, cy2 = 300 + 10;
  ExpectPixelNear(p, cx, cy1, 0xFFFFFFFF, 2, "opaque text over the nearer sprite");
  ExpectPixelNear(p, cx, cy2, Over(0xFFFFFF, 0x80, kBackground), 3, "half-transparent text");
}

}  // namespace
