// Pixel rules of the drawing device, on tiny scenes read back from the
// offscreen device.
#include <gtest/gtest.h>
#include <pthread.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/gfx_device.h"

namespace {

constexpr uint32_t kBlack = 0xFF000000u;

// Picks one 8-bit channel of a 0xAARRGGBB colour: shift 16 is red, 8 green, 0 blue and 24 alpha.
uint32_t Channel(uint32_t argb, int shift) { return (argb >> shift) & 0xFF; }

// A quad placed as the sprites place it: half a pixel up and left.
void SpriteQuad(GfxVertex v[4], float x, float y, float w, float h, uint32_t argb, float z = 0.5f,
                float u0 = 0, float v0 = 0, float u1 = 1, float v1 = 1) {
  // Pixel centres lie on whole coordinates, so a quad at x 10 with width 16 runs from 9.5 to 25.5
  // and covers the centres 10 to 25, with none on an edge. The corners follow as top left, top
  // right, bottom left, bottom right, the order of a triangle strip.
  const float l = x - 0.5f, t = y - 0.5f, r = x + w - 0.5f, b = y + h - 0.5f;
  v[0] = {l, t, z, 1.0f, argb, 0, u0, v0};
  v[1] = {r, t, z, 1.0f, argb, 0, u1, v0};
  v[2] = {l, b, z, 1.0f, argb, 0, u0, v1};
  v[3] = {r, b, z, 1.0f, argb, 0, u1, v1};
}

// Gives each test a new offscreen device with a scene already open, so a test can draw at once.
// Until SpriteState is called the device has its default states, among them blending off and
// culling of counter-clockwise triangles.
class GfxDeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    device_ = CreateOffscreenGfxDevice(&error);
    // A fatal failure in SetUp keeps the test body from running, so the tests use device_ without
    // checking it.
    ASSERT_NE(device_, nullptr) << error;
    ASSERT_TRUE(device_->BeginScene());
  }

  // The fixed state the frame loop sets.
  void SpriteState() {
    device_->SetRenderState(GfxState::AlphaBlendEnable, 1);
    device_->SetRenderState(GfxState::SrcBlend, kBlendSrcAlpha);
    device_->SetRenderState(GfxState::DestBlend, kBlendInvSrcAlpha);
    // The default culling would drop sprites that are mirrored, since mirroring turns their
    // winding round.
    device_->SetRenderState(GfxState::CullMode, kCullNone);
    device_->SetTextureStageState(GfxStageState::ColorOp, kTopModulate);
    // The default alpha operation takes the alpha of the texture alone; without modulate the
    // vertex alpha would not fade a textured quad.
    device_->SetTextureStageState(GfxStageState::AlphaOp, kTopModulate);
  }

  // Draws one quad in whatever texture and states are set at that moment, with texture coordinates
  // from 0 to 1. The ASSERT inside leaves only Fill: a failed draw marks the test as failed, but
  // the caller goes on.
  void Fill(float x, float y, float w, float h, uint32_t argb, float z = 0.5f) {
    GfxVertex v[4];
    SpriteQuad(v, x, y, w, h, argb, z);
    ASSERT_TRUE(device_->DrawQuad(v));
  }

  // Works in the middle of a scene: quads drawn so far are in the result, and the caller may go on
  // drawing without a new BeginScene.
  std::vector<uint32_t> Read() {
    std::vector<uint32_t> pixels;
    EXPECT_TRUE(device_->ReadBackBuffer(&pixels));
    EXPECT_EQ(pixels.size(), static_cast<size_t>(kScreenWidth * kScreenHeight));
    return pixels;
  }

  // Rows lie one after another from the top, so pixel (2, 1) is element kScreenWidth + 2. There is
  // no range check; x and y must be on the screen.
  static uint32_t At(const std::vector<uint32_t>& p, int x, int y) { return p[y * kScreenWidth + x]; }

  std::unique_ptr<CGfxDevice> device_;
};

// Compares blue, green and red one by one, so the tolerance applies to each channel and not to
// their sum. Alpha is not compared.
void ExpectNear(uint32_t actual, uint32_t expected, int tolerance, const std::string& what) {
  for (int shift : {0, 8, 16}) {
    int a = static_cast<int>(Channel(actual, shift));
    int e = static_cast<int>(Channel(expected, shift));
    EXPECT_LE(std::abs(a - e), tolerance) << what << std::hex << ": got 0x" << actual << ", want 0x" << expected;
  }
}

TEST_F(GfxDeviceTest, TexturedQuadCoversExactlyItsPixelsTexelForTexel) {
  SpriteState();
  auto texture = device_->CreateTexture(256, 256, GfxFormat::A8R8G8B8);
  ASSERT_NE(texture, nullptr);
  std::vector<uint32_t> texels(256 * 256);
  for (int y = 0; y < 256; ++y) {
    // Red holds x and green holds y, so the colour tells which texel a pixel was sampled from:
    // texel (32, 48) is 0xFF203010, its blue being (32 * 7 + 48) & 0xFF = 0x10.
    for (int x = 0; x < 256; ++x) texels[y * 256 + x] = 0xFF000000u | (x << 16) | (y << 8) | ((x * 7 + y) & 0xFF);
  }
  ASSERT_TRUE(texture->Upload(texels.data()));
  // No texel has this colour: the only one with red 0x10 and green 0x20 is (16, 32), whose blue is
  // 0x90. A pixel left undrawn therefore cannot pass for a drawn one.
  device_->Clear(true, 0xFF102030u, true, 1.0f);
  device_->SetTexture(texture);

  struct Case {
    float x, y, w, h;
    int tx, ty;  // texel at the top-left pixel
  };
  const Case cases[] = {
      {10, 20, 16, 16, 32, 48},    // one 16x16 cell
      {100, 100, 32, 32, 224, 0},  // a glyph-sized cell
      {300, 50, 256, 256, 0, 0},   // a whole texture
  };
  for (const Case& c : cases) {
    GfxVertex v[4];
    // The texture span is as many texels as the quad has pixels. For the first case pixel 10 lies
    // half a pixel inside the quad, so its u is 32.5 / 256, the centre of texel 32; sampling at
    // texel centres is what makes an exact comparison possible.
    SpriteQuad(v, c.x, c.y, c.w, c.h, 0xFFFFFFFFu, 0.5f, c.tx / 256.0f, c.ty / 256.0f, (c.tx + c.w) / 256.0f,
               (c.ty + c.h) / 256.0f);
    ASSERT_TRUE(device_->DrawQuad(v));
  }
  auto pixels = Read();
  for (const Case& c : cases) {
    int x0 = static_cast<int>(c.x), y0 = static_cast<int>(c.y), w = static_cast<int>(c.w),
        h = static_cast<int>(c.h);
    int mismatches = 0;
    // The scan goes one pixel beyond each side, so a quad that draws too much is caught as well as
    // one that draws too little. The cases must keep that distance from the screen edge and from
    // each other.
    for (int y = y0 - 1; y <= y0 + h; ++y) {
      for (int x = x0 - 1; x <= x0 + w; ++x) {
        bool inside = x >= x0 && x < x0 + w && y >= y0 && y < y0 + h;
        uint32_t want = inside ? texels[(c.ty + y - y0) * 256 + (c.tx + x - x0)] : 0xFF102030u;
        // The count goes up only for a pixel that differs, because && stops before it otherwise.
        // The first three are printed in full and the rest only counted.
        if (At(pixels, x, y) != want && mismatches++ < 3) {
          ADD_FAILURE() << "quad at " << c.x << "," << c.y << " pixel " << x << "," << y << std::hex << " got 0x"
                        << At(pixels, x, y) << " want 0x" << want;
        }
      }
    }
    EXPECT_EQ(mismatches, 0) << "quad at " << c.x << "," << c.y;
  }
}

TEST_F(GfxDeviceTest, BlendFactorsAndOpsOverAKnownBackground) {
  const uint32_t background = 0xFF4080C0u;
  const uint32_t source = 0x80F06010u;  // alpha 128
  const double sa = 128 / 255.0;
  struct Case {
    const char* name;
    uint32_t enable, src, dst, op;
    // Expected per channel from source s, destination d (0..1).
    double (*f)(double s, double d, double sa);
  };
  // The formulas clamp where a sum can pass 1 or a difference can fall below 0, as the back buffer
  // does. The "bothsrcalpha" row passes kBlendOne as its destination factor yet expects 1 - a:
  // this source factor decides the destination factor as well.
  const Case cases[] = {
      {"normal", 1, kBlendSrcAlpha, kBlendInvSrcAlpha, kBlendOpAdd,
       [](double s, double d, double a) { return s * a + d * (1 - a); }},
      {"darken", 1, kBlendZero, kBlendInvSrcAlpha, kBlendOpAdd,
       [](double, double d, double a) { return d * (1 - a); }},
      {"additive", 1, kBlendSrcAlpha, kBlendOne, kBlendOpAdd,
       [](double s, double d, double a) { return std::min(1.0, s * a + d); }},
      {"off", 0, kBlendSrcAlpha, kBlendInvSrcAlpha, kBlendOpAdd, [](double s, double, double) { return s; }},
      {"one-one", 1, kBlendOne, kBlendOne, kBlendOpAdd,
       [](double s, double d, double) { return std::min(1.0, s + d); }},
      {"srccolor", 1, kBlendSrcColor, kBlendInvSrcColor, kBlendOpAdd,
       [](double s, double d, double) { return s * s + d * (1 - s); }},
      {"multiply", 1, kBlendDestColor, kBlendZero, kBlendOpAdd, [](double s, double d, double) { return s * d; }},
      {"invdest", 1, kBlendInvDestColor, kBlendZero, kBlendOpAdd,
       [](double s, double d, double) { return s * (1 - d); }},
      {"destalpha", 1, kBlendDestAlpha, kBlendInvDestAlpha, kBlendOpAdd,
       [](double s, double, double) { return s; }},  // the back buffer's alpha reads as 1
      {"bothsrcalpha", 1, kBlendBothSrcAlpha, kBlendOne, kBlendOpAdd,
       [](double s, double d, double a) { return s * a + d * (1 - a); }},
      {"subtract", 1, kBlendOne, kBlendOne, kBlendOpSubtract,
       [](double s, double d, double) { return std::max(0.0, s - d); }},
      {"revsubtract", 1, kBlendOne, kBlendOne, kBlendOpRevSubtract,
       [](double s, double d, double) { return std::max(0.0, d - s); }},
      {"min", 1, kBlendOne, kBlendOne, kBlendOpMin, [](double s, double d, double) { return std::min(s, d); }},
      {"max", 1, kBlendOne, kBlendOne, kBlendOpMax, [](double s, double d, double) { return std::max(s, d); }},
  };
  // No texture is bound in this test, so the source of each blend is the plain vertex colour with
  // its alpha of 128.
  device_->SetTextureStageState(GfxStageState::AlphaOp, kTopModulate);
  device_->Clear(true, background, true, 1.0f);
  int i = 0;
  for (const Case& c : cases) {
    device_->SetRenderState(GfxState::AlphaBlendEnable, c.enable);
    device_->SetRenderState(GfxState::SrcBlend, c.src);
    device_->SetRenderState(GfxState::DestBlend, c.dst);
    device_->SetRenderState(GfxState::BlendOp, c.op);
    // Case i fills the columns from 8 * i to 8 * i + 7, so no blend lands on the result of another
    // and each one sees the cleared background.
    Fill(static_cast<float>(8 * i), 0, 8, 8, source);
    ++i;
  }
  auto pixels = Read();
  i = 0;
  for (const Case& c : cases) {
    uint32_t want = 0xFF000000u;
    for (int shift : {0, 8, 16}) {
      // For "normal" the red channel is 240 over 64: 240 * 0.502 + 64 * 0.498 gives 152.
      double value = c.f(Channel(source, shift) / 255.0, Channel(background, shift) / 255.0, sa);
      want |= static_cast<uint32_t>(std::lround(value * 255.0)) << shift;
    }
    // Read from the middle of the quad. One step of difference is allowed, as the device may round
    // a blend differently from lround.
    ExpectNear(At(pixels, 8 * i + 4, 4), want, 1, c.name);
    ++i;
  }
}

TEST_F(GfxDeviceTest, BlackInTheNormalBlendDarkensExactlyAsTheDarkeningBlend) {
  SpriteState();
  // Glyph-like texels: every coverage level of A4R4G4B4 in white, and an
  // A8R8G8B8 ramp of every alpha, over a background of many colours.
  auto glyph = device_->CreateTexture(16, 16, GfxFormat::A4R4G4B4);
  auto ramp = device_->CreateTexture(16, 16, GfxFormat::A8R8G8B8);
  std::vector<uint16_t> levels(256);
  std::vector<uint32_t> alphas(256);
  for (int i = 0; i < 256; ++i) {
    // The top four bits of the word are alpha and the rest is white: level 5 is 0x5FFF. As i % 16
    // is also the column, each row of the texture runs through all 16 levels.
    levels[i] = static_cast<uint16_t>((i % 16) << 12 | 0x0FFF);
    alphas[i] = static_cast<uint32_t>(i) << 24 | 0xFFFFFFu;
  }
  ASSERT_TRUE(glyph->Upload(levels.data()));
  ASSERT_TRUE(ramp->Upload(alphas.data()));
  device_->Clear(true, kBlack, true, 1.0f);
  device_->SetTexture(nullptr);
  for (int i = 0; i < 64; ++i) {
    const uint32_t colour = 0xFF000000u | static_cast<uint32_t>(i * 4) << 16 | static_cast<uint32_t>(255 - i * 3) << 8 |
                            static_cast<uint32_t>((i * 37) & 0xFF);
    // The 64 squares form a 128 by 128 field. Their alpha is 255, so the normal blend set by
    // SpriteState writes the colours unchanged.
    Fill(static_cast<float>(i % 8) * 16, static_cast<float>(i / 8) * 16, 16, 16, colour);
    // The same square 200 pixels to the right: both blends must start from equal pixels, or their
    // results could not be compared.
    Fill(200 + static_cast<float>(i % 8) * 16, static_cast<float>(i / 8) * 16, 16, 16, colour);
  }
  // Taken before the darkening draws, so the last check can tell that they changed the picture.
  // Otherwise two sides that both drew nothing would count as equal.
  const auto background = Read();
  // Left: the darkening blend in white; right: black in the normal blend.
  const struct {
    std::shared_ptr<CGfxTexture> texture;
    int vertex_alpha;
  } draws[] = {{glyph, 153}, {glyph, 255}, {ramp, 153}, {ramp, 60}};
  for (int k = 0; k < 4; ++k) {
    for (int side = 0; side < 2; ++side) {
      device_->SetTexture(draws[k].texture);
      // Only the source factor changes; the destination factor stays kBlendInvSrcAlpha from
      // SpriteState. Zero times white on the left and alpha times black on the right both add
      // nothing, which leaves d * (1 - a) on either side.
      device_->SetRenderState(GfxState::SrcBlend, side == 0 ? kBlendZero : kBlendSrcAlpha);
      const uint32_t rgb = side == 0 ? 0xFFFFFFu : 0x000000u;
      GfxVertex v[4];
      // Draw k is a strip 16 pixels wide at 32 * k. Its v runs from 0 to 8 over 128 pixels, so the
      // 16 texel rows repeat eight times by wrapping, one texel a pixel, and pass over eight rows
      // of background squares.
      SpriteQuad(v, 200.0f * side + 32 * k, 0, 16, 128, static_cast<uint32_t>(draws[k].vertex_alpha) << 24 | rgb, 0.5f,
                 0, 0, 1, 8);
      ASSERT_TRUE(device_->DrawQuad(v));
    }
  }
  auto pixels = Read();
  int differ = 0, darkened = 0;
  for (int y = 0; y < 128; ++y) {
    for (int x = 0; x < 128; ++x) {
      // Whole pixels are compared with no tolerance: a difference of one step in one channel
      // counts.
      differ += At(pixels, x, y) != At(pixels, 200 + x, y);
      darkened += At(pixels, x, y) != At(background, x, y);
    }
  }
  EXPECT_EQ(differ, 0);
  // The four strips cover 4 * 16 * 128 = 8192 pixels. Some keep their colour, such as those under
  // alpha 0, so the bound lies well below that number.
  EXPECT_GT(darkened, 3000);
}

TEST_F(GfxDeviceTest, TextureFormatsExpandAsStored) {
  SpriteState();
  // Blend off shows the colour; (ZERO, SRCALPHA) over white shows the alpha.
  struct Case {
    const char* name;
    GfxFormat format;
    std::vector<uint8_t> texel;  // bytes of one texel as stored in memory
    uint32_t rgb;                // 0xRRGGBB expected
    uint32_t alpha;              // 0..255 expected
  };
  // The bytes are in little-endian order, lowest first. Narrow channels widen so that their
  // largest value becomes 0xFF: in the word 0x8F3C the alpha 8 becomes 0x88 and the green 3
  // becomes 0x33. Formats that store no alpha read as 0xFF.
  const Case cases[] = {
      {"A8R8G8B8", GfxFormat::A8R8G8B8, {0x30, 0x20, 0x10, 0x40}, 0x102030, 0x40},
      {"X8R8G8B8 ignores its alpha byte", GfxFormat::X8R8G8B8, {0x30, 0x20, 0x10, 0x00}, 0x102030, 0xFF},
      {"A4R4G4B4", GfxFormat::A4R4G4B4, {0x3C, 0x8F}, 0xFF33CC, 0x88},  // word 0x8F3C
      {"A1R5G5B5 opaque", GfxFormat::A1R5G5B5, {0x1F, 0xFC}, 0xFF00FF, 0xFF},  // word 0xFC1F
      {"A1R5G5B5 clear", GfxFormat::A1R5G5B5, {0xE0, 0x03}, 0x00FF00, 0x00},   // word 0x03E0
      {"R5G6B5", GfxFormat::R5G6B5, {0xE0, 0x07}, 0x00FF00, 0xFF},             // word 0x07E0
  };
  device_->Clear(true, 0xFFFFFFFFu, true, 1.0f);
  std::vector<std::shared_ptr<CGfxTexture>> textures;
  int i = 0;
  for (const Case& c : cases) {
    auto texture = device_->CreateTexture(4, 4, c.format);
    ASSERT_NE(texture, nullptr) << c.name;
    std::vector<uint8_t> data;
    for (int n = 0; n < 16; ++n) data.insert(data.end(), c.texel.begin(), c.texel.end());
    ASSERT_TRUE(texture->Upload(data.data()));
    device_->SetTexture(texture);
    device_->SetRenderState(GfxState::AlphaBlendEnable, 0);
    Fill(static_cast<float>(8 * i), 0, 4, 4, 0xFFFFFFFFu);
    device_->SetRenderState(GfxState::AlphaBlendEnable, 1);
    device_->SetRenderState(GfxState::SrcBlend, kBlendZero);
    device_->SetRenderState(GfxState::DestBlend, kBlendSrcAlpha);
    // Drawn 8 rows below the colour quad, over the white clear, so that each quad can be read by
    // itself.
    Fill(static_cast<float>(8 * i), 8, 4, 4, 0xFFFFFFFFu);
    textures.push_back(texture);
    ++i;
  }
  auto pixels = Read();
  i = 0;
  for (const Case& c : cases) {
    EXPECT_EQ(At(pixels, 8 * i + 1, 1), 0xFF000000u | c.rgb) << c.name;
    // White times the alpha leaves the alpha in all three channels: 0x40 * 0x010101 is 0x404040.
    EXPECT_EQ(At(pixels, 8 * i + 1, 9), 0xFF000000u | (c.alpha * 0x010101u)) << c.name;
    ++i;
  }
}

TEST_F(GfxDeviceTest, StageOperationsAndUntexturedDraws) {
  device_->SetRenderState(GfxState::AlphaBlendEnable, 1);
  device_->SetRenderState(GfxState::SrcBlend, kBlendSrcAlpha);
  device_->SetRenderState(GfxState::DestBlend, kBlendInvSrcAlpha);
  auto texture = device_->CreateTexture(2, 2, GfxFormat::A8R8G8B8);
  const uint8_t texel[4] = {50, 100, 200, 255};  // B, G, R, A: 0xFFC86432
  std::vector<uint8_t> data;
  for (int n = 0; n < 4; ++n) data.insert(data.end(), texel, texel + 4);
  ASSERT_TRUE(texture->Upload(data.data()));
  device_->Clear(true, kBlack, true, 1.0f);

  struct Case {
    const char* name;
    bool textured;
    uint32_t color_op, alpha_op;
    uint32_t diffuse;
    uint32_t want;
  };
  // Modulate multiplies channels: texel red 200 times 0x80 / 255 gives 100, which is 0x64.
  // Blending is on over black, so alpha shows as a darker colour: vertex alpha 0x80 halves
  // 0xC86432 to 0x643219. With kTopSelectArg1 for alpha the vertex alpha of 0 has no effect, and
  // the texel shows in full.
  const Case cases[] = {
      {"untextured shows the vertex colour", false, kTopModulate, kTopModulate, 0xFF20C040u, 0xFF20C040u},
      {"untextured keeps the vertex alpha", false, kTopModulate, kTopModulate, 0x80FF0000u, 0xFF800000u},
      {"modulate colour", true, kTopModulate, kTopModulate, 0xFF80FF00u, 0xFF646400u},
      {"modulate alpha", true, kTopModulate, kTopModulate, 0x80FFFFFFu, 0xFF643219u},
      {"default alpha takes the texture only", true, kTopModulate, kTopSelectArg1, 0x00FFFFFFu, 0xFFC86432u},
      {"select texture", true, kTopSelectArg1, kTopModulate, 0xFF000000u, 0xFFC86432u},
      {"select diffuse", true, kTopSelectArg2, kTopModulate, 0xFF123456u, 0xFF123456u},
  };
  int i = 0;
  for (const Case& c : cases) {
    // The binding carries over from case to case, so the untextured rows have to unbind the
    // texture explicitly.
    device_->SetTexture(c.textured ? texture : nullptr);
    device_->SetTextureStageState(GfxStageState::ColorOp, c.color_op);
    device_->SetTextureStageState(GfxStageState::AlphaOp, c.alpha_op);
    Fill(static_cast<float>(4 * i), 0, 2, 2, c.diffuse);
    ++i;
  }
  auto pixels = Read();
  i = 0;
  for (const Case& c : cases) {
    ExpectNear(At(pixels, 4 * i, 0), c.want, 1, c.name);
    ++i;
  }
}

TEST_F(GfxDeviceTest, AlphaTestComparesWithTheReferenceValue) {
  SpriteState();
  // With blending off, a pixel that passes the test is written as full white whatever its alpha.
  // Each case therefore ends in one of two colours, white or the black of the clear.
  device_->SetRenderState(GfxState::AlphaBlendEnable, 0);
  device_->SetRenderState(GfxState::AlphaRef, 0x80);
  device_->Clear(true, kBlack, true, 1.0f);
  struct Case {
    uint32_t enable, func, alpha;
    bool shown;
  };
  // The alphas lie on the reference value and one above it, which tells the comparisons apart:
  // 0x80 fails kCmpGreater and passes kCmpGreaterEqual. In the first row the test is off, so 0x10
  // shows although it is not greater.
  const Case cases[] = {{0, kCmpGreater, 0x10, true},         {1, kCmpGreater, 0x80, false},
                        {1, kCmpGreater, 0x81, true},         {1, kCmpGreaterEqual, 0x80, true},
                        {1, kCmpLess, 0x80, false},           {1, kCmpNever, 0xFF, false},
                        {1, kCmpAlways, 0x00, true}};
  int i = 0;
  for (const Case& c : cases) {
    device_->SetRenderState(GfxState::AlphaTestEnable, c.enable);
    device_->SetRenderState(GfxState::AlphaFunc, c.func);
    Fill(static_cast<float>(4 * i), 0, 2, 2, (c.alpha << 24) | 0xFFFFFFu);
    ++i;
  }
  auto pixels = Read();
  i = 0;
  for (const Case& c : cases) {
    EXPECT_EQ(At(pixels, 4 * i, 0), c.shown ? 0xFFFFFFFFu : kBlack) << "func " << c.func << " alpha " << c.alpha;
    ++i;
  }
}

TEST_F(GfxDeviceTest, StripSplitsAlongTheTopRightToBottomLeftDiagonal) {
  SpriteState();
  device_->SetRenderState(GfxState::AlphaBlendEnable, 0);
  device_->Clear(true, kBlack, true, 1.0f);
  // Red only at the top-right corner of a 2x2 quad covering pixels 0..1.
  GfxVertex v[4];
  SpriteQuad(v, 0, 0, 2, 2, 0xFF000000u);
  // Corner 1 is the top right one, an end of the diagonal that both triangles of the strip share.
  v[1].diffuse = 0xFFFF0000u;
  ASSERT_TRUE(device_->DrawQuad(v));
  auto pixels = Read();
  // Along the diagonal, red falls from 3/4 to 1/4; off it, each pixel is a
  // quarter of the way from the diagonal's far corners. Split the other
  // way, (0, 0) and (1, 1) would have no red and (1, 0) only half.
  struct Case {
    int x, y;
    int red;
  };
  // The pixel centres lie at 0.25 and 0.75 of the quad. In the upper left triangle red equals the
  // share across, so (0, 0) has 0.25. In the lower right one it is 1 minus the share down, so (1,
  // 1) has 1 - 0.75. 0.25 * 255 is about 64 and 0.75 * 255 about 191.
  const Case cases[] = {{1, 0, 191}, {0, 1, 64}, {0, 0, 64}, {1, 1, 64}};
  for (const Case& c : cases) {
    EXPECT_NEAR(static_cast<int>(Channel(At(pixels, c.x, c.y), 16)), c.red, 2) << c.x << "," << c.y;
  }
}

TEST_F(GfxDeviceTest, EdgesThroughPixelCentresFollowTheTopLeftRule) {
  // The default states are enough here: blending is off, and the corners run clockwise, which the
  // default culling keeps.
  device_->Clear(true, kBlack, true, 1.0f);
  // Corners on whole coordinates: the left and top rows of centres are on
  // the edges and belong to the quad, the right and bottom ones do not.
  GfxVertex v[4] = {{2, 2, 0.5f, 1, 0xFFFFFFFFu, 0, 0, 0},
                    {5, 2, 0.5f, 1, 0xFFFFFFFFu, 0, 0, 0},
                    {2, 5, 0.5f, 1, 0xFFFFFFFFu, 0, 0, 0},
                    {5, 5, 0.5f, 1, 0xFFFFFFFFu, 0, 0, 0}};
  ASSERT_TRUE(device_->DrawQuad(v));
  auto pixels = Read();
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      // From 2 to 5 the quad owns the centres 2, 3 and 4. Two quads that share an edge thus fill
      // each pixel along it once, with no gap and no overlap.
      bool inside = x >= 2 && x < 5 && y >= 2 && y < 5;
      EXPECT_EQ(At(pixels, x, y), inside ? 0xFFFFFFFFu : kBlack) << x << "," << y;
    }
  }
}

TEST_F(GfxDeviceTest, DepthTestLessEqualWritesOnlyWhileEnabled) {
  SpriteState();
  device_->SetRenderState(GfxState::AlphaBlendEnable, 0);
  device_->Clear(true, kBlack, true, 1.0f);
  struct Step {
    uint32_t zenable, zwrite;
    float x, z;
    uint32_t color;
  };
  // Each column of 8 pixels gets a sequence of draws; the last row of the
  // table says what must show.
  struct Column {
    const char* name;
    std::vector<Step> steps;
    uint32_t want;
  };
  // The two columns about unwritten depth start with a near quad, at 0.0 or 0.1. Had its depth
  // been stored, the quad at 0.9 after it would be hidden and red would remain.
  const Column columns[] = {
      {"farther is hidden", {{1, 1, 0, 0.5f, 0xFFFF0000u}, {1, 1, 0, 0.9f, 0xFF00FF00u}}, 0xFFFF0000u},
      {"equal passes", {{1, 1, 0, 0.5f, 0xFFFF0000u}, {1, 1, 0, 0.5f, 0xFF0000FFu}}, 0xFF0000FFu},
      {"nearer passes", {{1, 1, 0, 0.9f, 0xFFFF0000u}, {1, 1, 0, 0.1f, 0xFF00FF00u}}, 0xFF00FF00u},
      {"test off ignores depth", {{1, 1, 0, 0.1f, 0xFFFF0000u}, {0, 1, 0, 0.9f, 0xFF00FF00u}}, 0xFF00FF00u},
      {"test off writes no depth",
       {{0, 1, 0, 0.0f, 0xFFFF0000u}, {1, 1, 0, 0.9f, 0xFF00FF00u}},
       0xFF00FF00u},
      {"write off keeps the depth",
       {{1, 0, 0, 0.1f, 0xFFFF0000u}, {1, 1, 0, 0.9f, 0xFF00FF00u}},
       0xFF00FF00u},
  };
  int i = 0;
  for (const Column& c : columns) {
    for (const Step& s : c.steps) {
      // Both states are set for each step, because they stay as the step before left them.
      device_->SetRenderState(GfxState::ZEnable, s.zenable);
      device_->SetRenderState(GfxState::ZWriteEnable, s.zwrite);
      Fill(static_cast<float>(8 * i), 0, 8, 8, s.color, s.z);
    }
    ++i;
  }
  auto pixels = Read();
  i = 0;
  for (const Column& c : columns) {
    EXPECT_EQ(At(pixels, 8 * i + 4, 4), c.want) << c.name;
    ++i;
  }
  // A depth clear lets the far quad through again.
  device_->SetRenderState(GfxState::ZEnable, 1);
  // Clears the depth alone and keeps the picture. The first column still holds the depth 0.5,
  // which would hide a quad at 0.9.
  device_->Clear(false, 0, true, 1.0f);
  Fill(0, 0, 8, 8, 0xFF00FF00u, 0.9f);
  EXPECT_EQ(At(Read(), 4, 4), 0xFF00FF00u);
}

TEST_F(GfxDeviceTest, SubRectangleUploadsTouchOnlyTheirTexels) {
  SpriteState();
  device_->SetRenderState(GfxState::AlphaBlendEnable, 0);
  auto texture = device_->CreateTexture(256, 256, GfxFormat::A4R4G4B4);
  ASSERT_NE(texture, nullptr);
  std::vector<uint16_t> base(256 * 256, 0xF00F);  // blue
  ASSERT_TRUE(texture->Upload(base.data()));
  std::vector<uint16_t> block(32 * 32, 0xFF00);  // red
  // Without a pitch the rows of the source follow each other directly, here 32 texels each. The
  // rectangle is given as x, y, width and height.
  ASSERT_TRUE(texture->UploadRect(block.data(), 32, 64, 32, 32));
  // A 4x2 block from rows with a pitch of 10 texels.
  std::vector<uint16_t> pitched(10 * 2, 0xF0F0);  // green
  // The last argument is the distance between source rows in bytes: 10 texels of 2 bytes make 20,
  // of which the first 8 bytes of each row are used.
  ASSERT_TRUE(texture->UploadRect(pitched.data(), 200, 10, 4, 2, 10 * 2));
  // Rectangles that leave the texture are refused and change nothing.
  EXPECT_FALSE(texture->UploadRect(block.data(), 240, 0, 32, 32));
  // Besides the overrun above, where 240 + 32 passes the width of 256, a negative origin and a
  // width of 0 are refused.
  EXPECT_FALSE(texture->UploadRect(block.data(), -1, 0, 32, 32));
  EXPECT_FALSE(texture->UploadRect(block.data(), 0, 0, 0, 32));

  device_->Clear(true, kBlack, true, 1.0f);
  device_->SetTexture(texture);
  Fill(0, 0, 256, 256, 0xFFFFFFFFu);
  auto pixels = Read();
  for (int y = 0; y < 256; ++y) {
    for (int x = 0; x < 256; ++x) {
      uint32_t want = 0xFF0000FFu;
      if (x >= 32 && x < 64 && y >= 64 && y < 96) want = 0xFFFF0000u;
      if (x >= 200 && x < 204 && y >= 10 && y < 12) want = 0xFF00FF00u;
      // ASSERT stops at the first wrong pixel; EXPECT could print a failure for each of the
      // 65,536.
      ASSERT_EQ(At(pixels, x, y), want) << x << "," << y;
    }
  }
}

TEST_F(GfxDeviceTest, TextureCoordinatesWrap) {
  SpriteState();
  auto texture = device_->CreateTexture(4, 1, GfxFormat::X8R8G8B8);
  const uint32_t texels[4] = {0xFF0000FFu, 0xFF00FF00u, 0xFFFF0000u, 0xFFFFFFFFu};
  ASSERT_TRUE(texture->Upload(texels));
  device_->Clear(true, kBlack, true, 1.0f);
  device_->SetTexture(texture);
  GfxVertex v[4];
  // u runs from -1 to 1 over 8 pixels, which is twice across the 4 texels. Pixel 0 samples at -1 +
  // 0.125 = -0.875, which wraps to 0.125, the centre of texel 0.
  SpriteQuad(v, 0, 0, 8, 1, 0xFFFFFFFFu, 0.5f, -1.0f, 0.0f, 1.0f, 1.0f);
  ASSERT_TRUE(device_->DrawQuad(v));
  auto pixels = Read();
  for (int x = 0; x < 8; ++x) EXPECT_EQ(At(pixels, x, 0), texels[x % 4]) << x;
}

TEST_F(GfxDeviceTest, BatchesKeepDrawOrderAcrossStateChangesAndUploads) {
  SpriteState();
  device_->Clear(true, kBlack, true, 1.0f);
  auto texture = device_->CreateTexture(1, 1, GfxFormat::A8R8G8B8);
  const uint32_t red = 0xFFFF0000u, green = 0xFF00FF00u;
  ASSERT_TRUE(texture->Upload(&red));
  device_->SetTexture(texture);
  Fill(0, 0, 4, 4, 0xFFFFFFFFu);
  // The upload must not reach the quad already drawn.
  ASSERT_TRUE(texture->Upload(&green));
  Fill(4, 0, 4, 4, 0xFFFFFFFFu);
  // Additive over the first quad: red + green.
  device_->SetRenderState(GfxState::DestBlend, kBlendOne);
  // Covers only a corner of the first quad, so (3, 3) keeps its plain red for the check. The
  // texture is green by now, and adding it to red gives yellow.
  Fill(0, 0, 2, 2, 0xFFFFFFFFu);
  auto pixels = Read();
  EXPECT_EQ(At(pixels, 3, 3), red);
  EXPECT_EQ(At(pixels, 5, 1), green);
  EXPECT_EQ(At(pixels, 0, 0), 0xFFFFFF00u);

  // Many quads with one texture and state go out as one batch.
  device_->SetRenderState(GfxState::DestBlend, kBlendInvSrcAlpha);
  auto before = device_->GetStats();
  // Fifty quads of 16 pixels fill a row of 800, so the thousand lie in 20 rows without
  // overlapping.
  for (int i = 0; i < 1000; ++i) Fill(static_cast<float>(i % 50) * 16, static_cast<float>(i / 50) * 16, 16, 16, 0xFFFFFFFFu);
  // The frame is finished before the counters are read again, so that quads still waiting in the
  // batch are counted too.
  ASSERT_TRUE(device_->EndScene());
  ASSERT_TRUE(device_->Present());
  auto after = device_->GetStats();
  EXPECT_EQ(after.draw_calls - before.draw_calls, 1000u);
  EXPECT_EQ(after.batches - before.batches, 1u);
}

TEST_F(GfxDeviceTest, ChangingTexturesEndsNoBatchAndEachDrawShowsItsOwnTexture) {
  SpriteState();
  device_->Clear(true, kBlack, true, 1.0f);
  // Textures of two formats and of several sizes (each size in textures of
  // its own), more of them than a batch can sample from at once, and
  // untextured draws between them.
  struct Made {
    std::shared_ptr<CGfxTexture> texture;
    uint32_t colour;
  };
  std::vector<Made> made;
  for (int i = 0; i < 40; ++i) {
    // The sizes 1 to 20 come once in each of the two formats, so no two of the 40 textures agree
    // in both.
    const int size = 1 + i % 20;
    const GfxFormat format = i < 20 ? GfxFormat::A8R8G8B8 : GfxFormat::X8R8G8B8;
    auto texture = device_->CreateTexture(size, size, format);
    ASSERT_NE(texture, nullptr);
    // Red goes up by 6 and green down by 1 from texture to texture, so each has a colour of its
    // own. The last red is 39 * 6 = 234, still within a byte.
    const uint32_t colour = 0xFF000000u | static_cast<uint32_t>(i * 6) << 16 | static_cast<uint32_t>(255 - i) << 8 | 0x40;
    ASSERT_TRUE(texture->Upload(std::vector<uint32_t>(size * size, colour).data()));
    made.push_back({texture, colour});
  }
  // Place n is a square of 8 pixels, 50 to a row. The second round adds 50, which moves it down
  // exactly one row, so the rounds do not cover each other.
  auto place = [](int i) { return std::pair<float, float>(static_cast<float>(8 * (i % 50)), static_cast<float>(8 * (i / 50))); };
  const auto before = device_->GetStats();
  for (int round = 0; round < 2; ++round) {
    for (int i = 0; i < static_cast<int>(made.size()); ++i) {
      device_->SetTexture(made[i].texture);
      const auto [x, y] = place(i + 50 * round);
      Fill(x, y, 4, 4, 0xFFFFFFFFu);
      // Unbinding between two textured draws must neither end the batch nor let the texture reach
      // the small blue quad.
      device_->SetTexture(nullptr);
      Fill(x + 4, y, 2, 2, 0xFF0000FFu);
    }
  }
  const auto drawn = device_->GetStats();
  auto pixels = Read();
  for (int round = 0; round < 2; ++round) {
    for (int i = 0; i < static_cast<int>(made.size()); ++i) {
      const auto [x, y] = place(i + 50 * round);
      EXPECT_EQ(At(pixels, static_cast<int>(x) + 1, static_cast<int>(y) + 1), made[i].colour) << "texture " << i;
      EXPECT_EQ(At(pixels, static_cast<int>(x) + 4, static_cast<int>(y)), 0xFF0000FFu) << "untextured after " << i;
    }
  }
  // Two rounds of 40 textures with two draws each make 160.
  EXPECT_EQ(drawn.draw_calls - before.draw_calls, 160u);
  // 23 kinds of texture in turn, more than one batch samples from: more
  // batches, but not one a change.
  EXPECT_LT(drawn.batches - before.batches, 40u);

  // Eight textures of one kind (one array) and three of another format by
  // turns, and untextured draws between them, as a story frame draws its
  // window and glyphs: one batch.
  std::vector<std::shared_ptr<CGfxTexture>> cells, glyphs;
  for (int i = 0; i < 8; ++i) cells.push_back(device_->CreateTexture(24, 24, GfxFormat::A8R8G8B8));
  for (int i = 0; i < 3; ++i) glyphs.push_back(device_->CreateTexture(16, 16, GfxFormat::A4R4G4B4));
  // The read above has already sent what was drawn before, so the count starts with an empty
  // batch.
  const auto same_before = device_->GetStats();
  for (int i = 0; i < 400; ++i) {
    // Of each five draws three take a cell, one is untextured and one takes a glyph. Stepping by 7
    // among 8 cells changes the cell from draw to draw, as 7 and 8 have no common factor.
    device_->SetTexture(i % 5 == 4 ? glyphs[i % 3] : i % 5 == 3 ? nullptr : cells[(i * 7) % cells.size()]);
    Fill(static_cast<float>(i % 50), 100, 1, 1, 0xFFFFFFFFu);
  }
  // Reading the picture back sends the batch that is still open, so the counter is complete when
  // it is compared.
  ASSERT_TRUE(device_->ReadBackBuffer(&pixels));
  EXPECT_EQ(device_->GetStats().batches - same_before.batches, 1u);
}

TEST_F(GfxDeviceTest, CellsThatContinueEachOtherGoAsOneQuadAndDrawTheSamePixels) {
  SpriteState();
  auto texture = device_->CreateTexture(256, 256, GfxFormat::A8R8G8B8);
  std::vector<uint32_t> texels(256 * 256);
  for (int y = 0; y < 256; ++y) {
    for (int x = 0; x < 256; ++x) texels[y * 256 + x] = 0xFF000000u | (x << 16) | (y << 8) | ((x * 7 + y) & 0xFF);
  }
  ASSERT_TRUE(texture->Upload(texels.data()));
  device_->Clear(true, kBlack, true, 1.0f);
  device_->SetTexture(texture);
  auto cell = [&](float x, float y, int tx, int ty, float w = 16, float h = 16, uint32_t argb = 0xFFFFFFFFu) {
    GfxVertex v[4];
    // The texture span is 16 texels whatever w is, so a w of 32 stretches the cell to two pixels a
    // texel.
    SpriteQuad(v, x, y, w, h, argb, 0.5f, tx / 256.0f, ty / 256.0f, (tx + 16) / 256.0f, (ty + 16) / 256.0f);
    ASSERT_TRUE(device_->DrawQuad(v));
  };
  // A row of 16 cells, as the layers draw a row of their 16x16 cells, and
  // a column of 4, as the message window draws its cells.
  auto before = device_->GetStats();
  // Each cell starts where the one before ended, both on the screen and in the texture: cell 1
  // lies at x 16 and shows the texels from 16 on. That is what allows the sixteen draws to count
  // as one quad.
  for (int c = 0; c < 16; ++c) cell(16.0f * c, 0, 16 * c, 32);
  EXPECT_EQ(device_->GetStats().quads - before.quads, 1u);
  before = device_->GetStats();
  // The same downwards: place and texels both move on by 16 rows, while the column of texels stays
  // at 48.
  for (int r = 0; r < 4; ++r) cell(300, 100 + 16.0f * r, 48, 16 * r);
  EXPECT_EQ(device_->GetStats().quads - before.quads, 1u);
  auto pixels = Read();
  int wrong = 0;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 256; ++x) wrong += At(pixels, x, y) != texels[(32 + y) * 256 + x];
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 16; ++x) wrong += At(pixels, 300 + x, 100 + y) != texels[y * 256 + 48 + x];
  EXPECT_EQ(wrong, 0);

  // Pairs that must stay two quads.
  struct Case {
    const char* what;
    float x2, y2;     // the second cell's place (the first is at 0, 200)
    int tx2, ty2;     // its texels (the first shows 0, 0)
    float w2;         // its width
    uint32_t argb2;   // its colour (the first is white)
  };
  // Each row breaks one condition for joining and keeps the others: equal alpha, equal colour,
  // touching edges, texels that go on, an equal scale and the same row on the screen.
  const Case cases[] = {
      {"another alpha", 16, 200, 16, 0, 16, 0x80FFFFFFu},
      {"another colour", 16, 200, 16, 0, 16, 0xFFFF0000u},
      {"a gap", 17, 200, 16, 0, 16, 0xFFFFFFFFu},
      {"texels that do not go on", 16, 200, 32, 0, 16, 0xFFFFFFFFu},
      {"texels stretched", 16, 200, 16, 0, 32, 0xFFFFFFFFu},
      {"another row", 16, 201, 16, 0, 16, 0xFFFFFFFFu},
  };
  for (const Case& c : cases) {
    device_->Clear(true, kBlack, true, 1.0f);
    before = device_->GetStats();
    cell(0, 200, 0, 0);
    cell(c.x2, c.y2, c.tx2, c.ty2, c.w2, 16, c.argb2);
    EXPECT_EQ(device_->GetStats().quads - before.quads, 2u) << c.what;
  }
  // Half-pixel places: their pixel centres may sample either neighbour.
  before = device_->GetStats();
  // Edges and texels of these two cells do follow on, as in the joined row; only the half pixel
  // keeps them apart.
  cell(0.5f, 300, 0, 0);
  cell(16.5f, 300, 16, 0);
  EXPECT_EQ(device_->GetStats().quads - before.quads, 2u) << "off the pixel grid";
  // A stretched cell, then one texel a pixel after it.
  before = device_->GetStats();
  // This cell spreads 16 texels over 32 pixels and the next shows 16 over 16. They meet on the
  // screen and in the texture, but one quad could not hold both scales.
  cell(0, 400, 0, 0, 32);
  cell(32, 400, 16, 0);
  EXPECT_EQ(device_->GetStats().quads - before.quads, 2u) << "after a stretched cell";
}

TEST_F(GfxDeviceTest, ATextureMadeWhereAReleasedOneWasStartsClearAndLeavesEarlierDrawsAlone) {
  SpriteState();
  device_->Clear(true, kBlack, true, 1.0f);
  const uint32_t red = 0xFFFF0000u, green = 0xFF00FF00u;
  // Released while the batch still draws with it, the red texture's place
  // goes to the next texture of its kind: the red quad stays red, the new
  // texture draws as all 0 and then as it is filled.
  auto red_one = device_->CreateTexture(8, 8, GfxFormat::A8R8G8B8);
  ASSERT_TRUE(red_one->Upload(std::vector<uint32_t>(64, red).data()));
  device_->SetTexture(red_one);
  Fill(0, 0, 8, 8, 0xFFFFFFFFu);
  red_one->Release();
  auto second = device_->CreateTexture(8, 8, GfxFormat::A8R8G8B8);
  device_->SetTexture(second);
  // With blending off the texels are written whatever their alpha, so a colour left over from the
  // released texture would show even where alpha is 0.
  device_->SetRenderState(GfxState::AlphaBlendEnable, 0);
  Fill(8, 0, 8, 8, 0xFFFFFFFFu);
  device_->SetRenderState(GfxState::AlphaBlendEnable, 1);
  ASSERT_TRUE(second->Upload(std::vector<uint32_t>(64, green).data()));
  Fill(16, 0, 8, 8, 0xFFFFFFFFu);
  auto pixels = Read();
  EXPECT_EQ(At(pixels, 3, 3), red);
  // The texel is 0 in all channels, alpha included, yet the pixel reads 0xFF000000, since the
  // alpha of the back buffer reads as opaque.
  EXPECT_EQ(At(pixels, 11, 3), kBlack);
  EXPECT_EQ(At(pixels, 19, 3), green);

  // A part uploaded into a texture made where a filled one was: the rest
  // of its texels are 0.
  second->Release();
  auto third = device_->CreateTexture(8, 8, GfxFormat::A8R8G8B8);
  ASSERT_TRUE(third->UploadRect(&green, 2, 2, 1, 1));
  device_->Clear(true, kBlack, true, 1.0f);
  device_->SetTexture(third);
  device_->SetRenderState(GfxState::AlphaBlendEnable, 0);
  Fill(0, 0, 8, 8, 0xFFFFFFFFu);
  device_->SetRenderState(GfxState::AlphaBlendEnable, 1);
  pixels = Read();
  // The quad shows one texel a pixel, so (2, 2) is the texel just uploaded and (5, 5) one that
  // nothing was written to.
  EXPECT_EQ(At(pixels, 2, 2), green);
  EXPECT_EQ(At(pixels, 5, 5), kBlack);
}

TEST_F(GfxDeviceTest, ALargeTextureMadeWhereAFilledOneWasStartsClearToItsLastRow) {
  SpriteState();
  const uint32_t green = 0xFF00FF00u;
  // 512 x 512 textures share a texture array; the one made in the place
  // of a filled one is cleared band by band, down to its last row.
  auto filled = device_->CreateTexture(512, 512, GfxFormat::A8R8G8B8);
  auto neighbour = device_->CreateTexture(512, 512, GfxFormat::A8R8G8B8);
  ASSERT_TRUE(filled->Upload(std::vector<uint32_t>(512 * 512, green).data()));
  ASSERT_TRUE(neighbour->Upload(std::vector<uint32_t>(512 * 512, green).data()));
  filled->Release();
  auto fresh = device_->CreateTexture(512, 512, GfxFormat::A8R8G8B8);
  // Writes a single texel, so green anywhere but at (0, 0) can only come from the released
  // texture.
  ASSERT_TRUE(fresh->UploadRect(&green, 0, 0, 1, 1));
  device_->Clear(true, kBlack, true, 1.0f);
  device_->SetTexture(fresh);
  device_->SetRenderState(GfxState::AlphaBlendEnable, 0);
  Fill(0, 0, 512, 512, 0xFFFFFFFFu);
  device_->SetRenderState(GfxState::AlphaBlendEnable, 1);
  const auto pixels = Read();
  EXPECT_EQ(At(pixels, 0, 0), green);
  int green_rows = 0;
  // Row 0 is left out because its first texel is green on purpose. A row counts once however many
  // of its pixels are wrong, so the total tells how many rows kept old texels.
  for (int y = 1; y < 512; ++y) {
    bool any = false;
    for (int x = 0; x < 512; ++x) any = any || At(pixels, x, y) != kBlack;
    green_rows += any;
  }
  EXPECT_EQ(green_rows, 0) << "rows of the texture before that were not cleared";
}

TEST_F(GfxDeviceTest, FramesOfMoreQuadsThanOneFrameHoldsDrawEveryQuad) {
  SpriteState();
  auto texture = device_->CreateTexture(1, 1, GfxFormat::A8R8G8B8);
  const uint32_t blue = 0xFF0000FFu;
  ASSERT_TRUE(texture->Upload(&blue));
  for (int frame = 0; frame < 3; ++frame) {
    device_->Clear(true, kBlack, true, 1.0f);
    // 50,000 one-pixel quads, textured and untextured by turns, as strips
    // and as triangle lists; the last ones land on the pixels checked.
    for (int i = 0; i < 50000; ++i) {
      // The pair of remainders repeats only every 1200 draws, the least common multiple of 400 and
      // 300. The last ten quads of a frame thus lie on ten different pixels, and nothing is drawn
      // over them.
      const float x = static_cast<float>(i % 400), y = static_cast<float>(i % 300);
      device_->SetTexture(i % 2 ? texture : nullptr);
      if (i % 3 == 0) {
        GfxVertex q[4];
        SpriteQuad(q, x, y, 1, 1, 0xFFFFFFFFu);
        // Splits the strip into separate triangles. The second is listed as 1, 3, 2, not 1, 2, 3,
        // so that it runs clockwise like the first.
        GfxVertex list[6] = {q[0], q[1], q[2], q[1], q[3], q[2]};
        // The count is in triangles, not vertices: 2 for the six vertices of the list.
        ASSERT_TRUE(device_->DrawPrimitiveUP(GfxPrimitive::TriangleList, 2, list));
      } else {
        Fill(x, y, 1, 1, 0xFFFFFFFFu);
      }
    }
    auto pixels = Read();
    // Pixel (i % 400, i % 300) last drawn by i = 49,999 - k for small k.
    for (int i = 49990; i < 50000; ++i)
      EXPECT_EQ(At(pixels, i % 400, i % 300), i % 2 ? blue : 0xFFFFFFFFu) << "frame " << frame << " quad " << i;
    ASSERT_TRUE(device_->EndScene());
    ASSERT_TRUE(device_->Present());
    // The next round clears and draws again, and a draw outside a scene is refused.
    ASSERT_TRUE(device_->BeginScene());
  }
}

TEST_F(GfxDeviceTest, DrawsNeedAScene) {
  GfxVertex v[4];
  SpriteQuad(v, 0, 0, 4, 4, 0xFFFFFFFFu);
  // SetUp has opened the scene, so the first EndScene succeeds and the second finds none to end.
  // In the same way a second BeginScene fails while a scene is open.
  ASSERT_TRUE(device_->EndScene());
  EXPECT_FALSE(device_->EndScene());
  EXPECT_FALSE(device_->DrawQuad(v));
  EXPECT_TRUE(device_->BeginScene());
  EXPECT_FALSE(device_->BeginScene());
  EXPECT_TRUE(device_->DrawQuad(v));
  // The scene is open here, so it is the count of 0 that gets the draw refused.
  EXPECT_FALSE(device_->DrawPrimitiveUP(GfxPrimitive::TriangleStrip, 0, v));
}

TEST_F(GfxDeviceTest, TriangleListsAndFansDrawTheirTriangles) {
  device_->Clear(true, kBlack, true, 1.0f);
  const uint32_t w = 0xFFFFFFFFu;
  // A list of two triangles forming the square 0..4, and a fan square 8..12.
  GfxVertex list[6] = {{-0.5f, -0.5f, 0.5f, 1, w, 0, 0, 0}, {3.5f, -0.5f, 0.5f, 1, w, 0, 0, 0},
                       {-0.5f, 3.5f, 0.5f, 1, w, 0, 0, 0},  {3.5f, -0.5f, 0.5f, 1, w, 0, 0, 0},
                       {3.5f, 3.5f, 0.5f, 1, w, 0, 0, 0},   {-0.5f, 3.5f, 0.5f, 1, w, 0, 0, 0}};
  // In a fan each triangle starts from the first corner, here 0, 1, 2 and 0, 2, 3, so the corners
  // go round the square and not in the zigzag order of a strip.
  GfxVertex fan[4] = {{7.5f, -0.5f, 0.5f, 1, w, 0, 0, 0},
                      {11.5f, -0.5f, 0.5f, 1, w, 0, 0, 0},
                      {11.5f, 3.5f, 0.5f, 1, w, 0, 0, 0},
                      {7.5f, 3.5f, 0.5f, 1, w, 0, 0, 0}};
  // The default culling is still in force, so the triangles show only because their corners run
  // clockwise on the screen.
  ASSERT_TRUE(device_->DrawPrimitiveUP(GfxPrimitive::TriangleList, 2, list));
  ASSERT_TRUE(device_->DrawPrimitiveUP(GfxPrimitive::TriangleFan, 2, fan));
  auto pixels = Read();
  for (int x = 0; x < 14; ++x) {
    bool inside = x < 4 || (x >= 8 && x < 12);
    EXPECT_EQ(At(pixels, x, 1), inside ? w : kBlack) << x;
  }
}

TEST_F(GfxDeviceTest, CullingGoesByWindingOnTheScreen) {
  // A sprite strip runs clockwise on the screen; mirrored left to right it
  // runs counter-clockwise.
  struct Case {
    uint32_t mode;
    bool mirrored;
    bool shown;
  };
  // A culling mode names the winding that is dropped: kCullCCW keeps the plain sprite and drops
  // the mirrored one, and kCullCW does the reverse.
  const Case cases[] = {{kCullNone, false, true}, {kCullNone, true, true}, {kCullCCW, false, true},
                        {kCullCCW, true, false},  {kCullCW, false, false}, {kCullCW, true, true}};
  device_->Clear(true, kBlack, true, 1.0f);
  int i = 0;
  for (const Case& c : cases) {
    device_->SetRenderState(GfxState::CullMode, c.mode);
    GfxVertex v[4];
    SpriteQuad(v, static_cast<float>(8 * i), 0, 4, 4, 0xFFFFFFFFu);
    if (c.mirrored) {
      // Swapping the x of each left and right pair mirrors the quad over the same pixels. The
      // order of the corners in the strip stays, and that turns the winding round.
      std::swap(v[0].x, v[1].x);
      std::swap(v[2].x, v[3].x);
    }
    ASSERT_TRUE(device_->DrawQuad(v));
    ++i;
  }
  auto pixels = Read();
  i = 0;
  for (const Case& c : cases) {
    EXPECT_EQ(At(pixels, 8 * i + 2, 2), c.shown ? 0xFFFFFFFFu : kBlack) << "mode " << c.mode << " mirrored " << c.mirrored;
    ++i;
  }
}

TEST_F(GfxDeviceTest, LostAndNeedsResetStatesRecoverWithTexturesIntact) {
  SpriteState();
  auto texture = device_->CreateTexture(2, 2, GfxFormat::X8R8G8B8);
  const uint32_t texels[4] = {0xFF123456u, 0xFF123456u, 0xFF123456u, 0xFF123456u};
  ASSERT_TRUE(texture->Upload(texels));
  device_->SetTexture(texture);
  GfxVertex v[4];
  SpriteQuad(v, 0, 0, 2, 2, 0xFFFFFFFFu);

  device_->InjectCooperativeLevel(GfxCoopLevel::kLost);
  EXPECT_EQ(device_->TestCooperativeLevel(), GfxCoopLevel::kLost);
  // A device that is lost cannot be reset yet; it has to report kNeedsReset first. Until then
  // drawing, clearing and presenting are refused too.
  EXPECT_FALSE(device_->Reset());
  EXPECT_FALSE(device_->DrawQuad(v));
  EXPECT_FALSE(device_->Clear(true, kBlack, true, 1.0f));
  EXPECT_FALSE(device_->Present());

  device_->InjectCooperativeLevel(GfxCoopLevel::kNeedsReset);
  EXPECT_EQ(device_->TestCooperativeLevel(), GfxCoopLevel::kNeedsReset);
  // The next two resets fail and leave the device at kNeedsReset, so a caller can simply try
  // again; the third succeeds.
  device_->InjectResetFailures(2);
  EXPECT_FALSE(device_->Reset());
  EXPECT_FALSE(device_->Reset());
  EXPECT_EQ(device_->TestCooperativeLevel(), GfxCoopLevel::kNeedsReset);
  EXPECT_TRUE(device_->Reset());
  EXPECT_EQ(device_->TestCooperativeLevel(), GfxCoopLevel::kOk);

  // A reset brings back the default states and unbinds the texture...
  EXPECT_EQ(device_->GetRenderState(GfxState::AlphaBlendEnable), 0u);
  EXPECT_EQ(device_->GetRenderState(GfxState::CullMode), kCullCCW);
  EXPECT_EQ(device_->GetRenderState(GfxState::ZFunc), kCmpLessEqual);
  EXPECT_EQ(device_->GetTextureStageState(GfxStageState::AlphaOp), kTopSelectArg1);
  EXPECT_EQ(device_->GetTexture(), nullptr);
  // ... and ends the scene; the texture still holds its texels.
  EXPECT_FALSE(device_->DrawQuad(v));
  ASSERT_TRUE(device_->BeginScene());
  // The reset put the states back to their defaults, so they have to be set again before drawing,
  // just as the texture has to be bound again.
  SpriteState();
  ASSERT_TRUE(device_->Clear(true, kBlack, true, 1.0f));
  device_->SetTexture(texture);
  ASSERT_TRUE(device_->DrawQuad(v));
  EXPECT_EQ(At(Read(), 1, 1), 0xFF123456u);
  // Counts successful resets only: of the four calls above, three were refused.
  EXPECT_EQ(device_->GetStats().resets, 1u);
}

TEST_F(GfxDeviceTest, ReleasedTexturesAndTexturesThatOutliveTheirDevice) {
  SpriteState();
  device_->Clear(true, kBlack, true, 1.0f);
  auto texture = device_->CreateTexture(2, 2, GfxFormat::A8R8G8B8);
  const uint32_t red[4] = {0xFFFF0000u, 0xFFFF0000u, 0xFFFF0000u, 0xFFFF0000u};
  ASSERT_TRUE(texture->Upload(red));
  device_->SetTexture(texture);
  Fill(0, 0, 2, 2, 0xFF00FF00u);  // red * green: black
  // The quad above has not been read back yet, so its pixels must still come from the texels after
  // the release. Drawn untextured it would be green and not black.
  texture->Release();
  EXPECT_TRUE(texture->IsReleased());
  // A second release is allowed and changes nothing.
  texture->Release();
  EXPECT_FALSE(texture->Upload(red));
  // Bound but released: the quad is untextured, its vertex colour shows.
  Fill(4, 0, 2, 2, 0xFF00FF00u);
  auto pixels = Read();
  EXPECT_EQ(At(pixels, 0, 0), kBlack);
  EXPECT_EQ(At(pixels, 4, 0), 0xFF00FF00u);

  auto survivor = device_->CreateTexture(2, 2, GfxFormat::A8R8G8B8);
  ASSERT_NE(survivor, nullptr);
  // Shutting the device down releases a texture that is still held outside. Its calls then fail
  // quietly, and the device itself makes no more textures.
  device_->Shutdown();
  EXPECT_TRUE(survivor->IsReleased());
  EXPECT_FALSE(survivor->Upload(red));
  survivor->Release();
  EXPECT_EQ(device_->CreateTexture(2, 2, GfxFormat::A8R8G8B8), nullptr);
  EXPECT_FALSE(device_->Present());
  // The device is destroyed before the texture, so dropping the texture afterwards must not need
  // the device.
  device_.reset();
  survivor.reset();
}

TEST_F(GfxDeviceTest, OtherThreadsCannotTouchTheDevice) {
  SpriteState();
  device_->Clear(true, kBlack, true, 1.0f);
  auto texture = device_->CreateTexture(1, 1, GfxFormat::A8R8G8B8);
  const uint32_t red = 0xFFFF0000u;
  ASSERT_TRUE(texture->Upload(&red));
  // The results start as true, so a call that the thread did not make would fail the checks below.
  struct Job {
    CGfxDevice* device;
    CGfxTexture* texture;
    bool upload_ok, create_ok, clear_ok;
  } job{device_.get(), texture.get(), true, true, true};
  pthread_t thread;
  ASSERT_EQ(pthread_create(
                &thread, nullptr,
                [](void* arg) -> void* {
                  // Only a lambda without captures converts to the plain function pointer that
                  // pthread_create takes, so the thread gets everything through arg.
                  Job* j = static_cast<Job*>(arg);
                  const uint32_t green = 0xFF00FF00u;
                  j->upload_ok = j->texture->Upload(&green);
                  j->create_ok = j->device->CreateTexture(1, 1, GfxFormat::A8R8G8B8) != nullptr;
                  j->clear_ok = j->device->Clear(true, 0xFFFFFFFFu, true, 1.0f);
                  return nullptr;
                },
                &job),
            0);
  // job lives on this stack and the thread writes to it, so the thread must have ended before the
  // results are read.
  pthread_join(thread, nullptr);
  EXPECT_FALSE(job.upload_ok);
  EXPECT_FALSE(job.create_ok);
  EXPECT_FALSE(job.clear_ok);
  // The main thread still owns a working context.
  device_->SetTexture(texture);
  Fill(0, 0, 2, 2, 0xFFFFFFFFu);
  // Red shows that neither the green upload nor the white clear tried on the other thread had any
  // effect.
  EXPECT_EQ(At(Read(), 1, 1), red);
}

TEST_F(GfxDeviceTest, CreateTextureRefusesBadSizesAndFormats) {
  GfxTextureError error = GfxTextureError::kNone;
  EXPECT_EQ(device_->CreateTexture(0, 256, GfxFormat::A8R8G8B8, &error), nullptr);
  EXPECT_EQ(error, GfxTextureError::kBadSize);
  // One texel past the limit the device itself reports, so the check holds whatever that limit is.
  EXPECT_EQ(device_->CreateTexture(256, device_->MaxTextureSize() + 1, GfxFormat::A8R8G8B8, &error), nullptr);
  EXPECT_EQ(error, GfxTextureError::kBadSize);
  EXPECT_EQ(device_->CreateTexture(256, 256, static_cast<GfxFormat>(24), &error), nullptr);  // X1R5G5B5
  EXPECT_EQ(error, GfxTextureError::kBadFormat);
  auto movie = device_->CreateTexture(1024, 512, GfxFormat::X8R8G8B8, &error);
  ASSERT_NE(movie, nullptr);
  // A success overwrites the kBadFormat left by the call before, so error always belongs to the
  // latest call here.
  EXPECT_EQ(error, GfxTextureError::kNone);
  EXPECT_EQ(movie->Width(), 1024);
  EXPECT_EQ(movie->Height(), 512);
  EXPECT_EQ(movie->BytesPerTexel(), 4);
  EXPECT_EQ(GfxBytesPerTexel(GfxFormat::A4R4G4B4), 2);
}

TEST_F(GfxDeviceTest, BackBufferRowsComeTopFirst) {
  device_->Clear(true, kBlack, true, 1.0f);
  Fill(0, 0, 1, 1, 0xFFFF0000u);
  // The last pixel of a screen of 800 by 600, element 479,999 of the result.
  Fill(799, 599, 1, 1, 0xFF0000FFu);
  auto pixels = Read();
  // If the rows came bottom first, this red pixel would be at element 599 * 800 = 479,200.
  EXPECT_EQ(pixels[0], 0xFFFF0000u);
  EXPECT_EQ(pixels[800 * 600 - 1], 0xFF0000FFu);
  EXPECT_EQ(pixels[799], kBlack);
  // Memory order per pixel is B, G, R, X.
  const uint8_t* bytes = reinterpret_cast<const uint8_t*>(pixels.data());
  // The red pixel 0xFFFF0000 lies in little-endian memory as 00 00 FF FF, so byte 0 is its blue,
  // byte 2 its red and byte 3 the top byte.
  EXPECT_EQ(bytes[0], 0x00);
  EXPECT_EQ(bytes[2], 0xFF);
  EXPECT_EQ(bytes[3], 0xFF);
}

}  // namespace
