// Sprites: the vertices they build, what they ask of the device (texture
// bindings and blend states), and the pixels they give on the offscreen
// device.
#include "resources/sprite.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "offscreen_scene.h"
#include "recording_gfx_device.h"

namespace {

using Call = CRecordingGfxDevice::Call;

// GoogleTest builds a new fixture object for each test, so each one starts with an empty call
// list, zeroed render states and no texture bound.
class SpriteRecordingTest : public ::testing::Test {
 protected:
  // The sprites take their z from the device when they draw, so a depth of 0.9 set here has to
  // turn up in each vertex.
  void SetUp() override { device_.SetSpriteDepth(0.9f); }
  CRecordingGfxDevice device_;
};

// Checks the corner positions of the four ways to draw, and that colours, alphas and texture
// coordinates stay with their corners. The corner order is top-left, top-right, bottom-left,
// bottom-right, which is what a triangle strip needs to cover the rectangle.
TEST_F(SpriteRecordingTest, VerticesOfEachKindOfDraw) {
  struct Corner {
    float x, y;
  };
  // args is read according to kind: x, y, width and height for 0, the same and an angle in degrees
  // for 1, four x, y pairs in corner order for 2, and nothing for 3, where the rectangle given to
  // Init counts.
  struct Case {
    const char* name;
    int kind;  // 0 Draw, 1 DrawRotated, 2 DrawQuad, 3 DrawStored
    float args[8];
    Corner want[4];
  };
  // Every expected position is half a pixel up and left of the one asked for: a 16 wide cell at x
  // 10 runs from 9.5 to 25.5. Turns are clockwise on the screen, about the centre of the cell. For
  // the quarter turn the centre is (104, 104), so the top-left corner (100, 100) moves to (108,
  // 100) and is stored as (107.5, 99.5).
  const Case cases[] = {
      {"cell at (10, 20)", 0, {10, 20, 16, 16}, {{9.5f, 19.5f}, {25.5f, 19.5f}, {9.5f, 35.5f}, {25.5f, 35.5f}}},
      {"stored rectangle", 3, {}, {{299.5f, 99.5f}, {331.5f, 99.5f}, {299.5f, 163.5f}, {331.5f, 163.5f}}},
      {"not turned", 1, {100, 100, 8, 8, 0}, {{99.5f, 99.5f}, {107.5f, 99.5f}, {99.5f, 107.5f}, {107.5f, 107.5f}}},
      {"a quarter turn", 1, {100, 100, 8, 8, 90}, {{107.5f, 99.5f}, {107.5f, 107.5f}, {99.5f, 99.5f}, {99.5f, 107.5f}}},
      {"a half turn", 1, {100, 100, 8, 8, 180}, {{107.5f, 107.5f}, {99.5f, 107.5f}, {107.5f, 99.5f}, {99.5f, 99.5f}}},
      {"three quarters", 1, {100, 100, 8, 8, 270}, {{99.5f, 107.5f}, {99.5f, 99.5f}, {107.5f, 107.5f}, {107.5f, 99.5f}}},
      {"free quad", 2, {1, 2, 17, 3, 0, 20, 18, 21}, {{0.5f, 1.5f}, {16.5f, 2.5f}, {-0.5f, 19.5f}, {17.5f, 20.5f}}},
  };
  CDynamicTexture texture;
  ASSERT_TRUE(texture.Create(&device_, 256, 256, GfxFormat::A8R8G8B8));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CSprite sprite;
    sprite.Init(300, 100, 32, 64, 0.25f, 0.5f, 0.375f, 0.5625f, &texture);
    // Only one corner's alpha and another corner's colour are changed, so a setter that also
    // touched the other half of the diffuse value, or another corner, would show in the diffuse
    // values expected below.
    sprite.SetCornerAlpha(CSprite::kBottomRight, 0x40);
    sprite.SetCornerColor(CSprite::kTopRight, 0x123456);
    // DrawStored takes no device argument and uses the one set here; the other draws are handed
    // theirs.
    sprite.SetDevice(&device_);
    const float* a = c.args;
    bool drawn = false;
    switch (c.kind) {
      case 0: drawn = sprite.Draw(&device_, a[0], a[1], a[2], a[3]); break;
      case 1: drawn = sprite.DrawRotated(&device_, a[0], a[1], a[2], a[3], a[4]); break;
      case 2: drawn = sprite.DrawQuad(&device_, a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7]); break;
      case 3: drawn = sprite.DrawStored(); break;
    }
    EXPECT_TRUE(drawn);
    const SpriteVertex* v = sprite.GetVertices();
    const float uv[4][2] = {{0.25f, 0.5f}, {0.375f, 0.5f}, {0.25f, 0.5625f}, {0.375f, 0.5625f}};
    const uint32_t diffuse[4] = {0xFFFFFFFFu, 0xFF123456u, 0xFFFFFFFFu, 0x40FFFFFFu};
    for (int i = 0; i < 4; ++i) {
      // Positions are compared with a tolerance because a turn goes through rounded sines and
      // cosines. The remaining fields are copied, not computed, and have to match exactly.
      EXPECT_NEAR(v[i].x, c.want[i].x, 1e-3) << "corner " << i;
      EXPECT_NEAR(v[i].y, c.want[i].y, 1e-3) << "corner " << i;
      EXPECT_EQ(v[i].z, 0.9f);
      EXPECT_EQ(v[i].rhw, 1.0f);
      EXPECT_EQ(v[i].diffuse, diffuse[i]) << "corner " << i;
      EXPECT_EQ(v[i].specular, 0u);
      EXPECT_EQ(v[i].u, uv[i][0]);
      EXPECT_EQ(v[i].v, uv[i][1]);
    }
    // One strip of two triangles, the vertices as the sprite holds them.
    ASSERT_FALSE(device_.calls.empty());
    EXPECT_EQ(device_.calls.back(), CRecordingGfxDevice::StripOfTwo());
    // The recording is not cleared between cases, so drawn grows by four vertices a case and only
    // the last four belong to this one.
    ASSERT_GE(device_.drawn.size(), 4u);
    EXPECT_EQ(device_.drawn[device_.drawn.size() - 4].x, v[0].x);
    EXPECT_EQ(device_.drawn.back().y, v[3].y);
  }
}

// Compares the whole call list, so an extra state, a missing one or another order fails just like
// a wrong value. Modes outside 0 to 2 must leave the blend states alone.
TEST_F(SpriteRecordingTest, BlendModesSetExactlyTheirTwoStates) {
  struct Case {
    int mode;
    std::vector<Call> states;  // the render states set before the draw
  };
  const Case cases[] = {
      {0, {CRecordingGfxDevice::State(GfxState::SrcBlend, kBlendSrcAlpha),
           CRecordingGfxDevice::State(GfxState::DestBlend, kBlendInvSrcAlpha)}},
      {1, {CRecordingGfxDevice::State(GfxState::SrcBlend, kBlendZero),
           CRecordingGfxDevice::State(GfxState::DestBlend, kBlendInvSrcAlpha)}},
      {2, {CRecordingGfxDevice::State(GfxState::SrcBlend, kBlendSrcAlpha),
           CRecordingGfxDevice::State(GfxState::DestBlend, kBlendOne)}},
      {3, {}},
      {4, {}},
      {-1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("mode " + std::to_string(c.mode));
    CSprite sprite;
    sprite.InitUntextured(0, 0, 8, 8);
    sprite.SetBlendMode(c.mode);
    // Drops the calls of the case before; the comparison below covers the full list.
    device_.calls.clear();
    sprite.Draw(&device_, 0, 0, 8, 8);
    // An untextured sprite binds null even when nothing is bound, so the expected list always
    // starts with that call. The source and destination states follow, and the draw comes last.
    std::vector<Call> want = {CRecordingGfxDevice::Bind(nullptr)};
    want.insert(want.end(), c.states.begin(), c.states.end());
    want.push_back(CRecordingGfxDevice::StripOfTwo());
    EXPECT_EQ(device_.calls, want);
  }
}

// Runs the steps in order on one device, each depending on the binding the step before left
// behind. Reordering them changes what is expected.
TEST_F(SpriteRecordingTest, OnlyATextureTheDeviceHasBoundIsNotBoundAgain) {
  CDynamicTexture first, second, other;
  ASSERT_TRUE(first.Create(&device_, 256, 256, GfxFormat::A8R8G8B8));
  ASSERT_TRUE(second.Create(&device_, 256, 256, GfxFormat::A8R8G8B8));
  ASSERT_TRUE(other.Create(&device_, 256, 256, GfxFormat::A8R8G8B8));
  CSprite a, b, c, solid;
  // a and b show neighbouring 16 texel cells of one texture (16 / 256 = 0.0625), so going from one
  // to the other needs no new binding. c has the same coordinates as a but another texture.
  a.Init(0, 0, 16, 16, 0, 0, 0.0625f, 0.0625f, &first);
  b.Init(16, 0, 16, 16, 0.0625f, 0, 0.125f, 0.0625f, &first);
  c.Init(32, 0, 16, 16, 0, 0, 0.0625f, 0.0625f, &second);
  solid.InitUntextured(0, 0, 8, 8);
  for (CSprite* s : {&a, &b, &c, &solid}) {
    s->SetBlendMode(3);  // no blend states: only bindings and draws are left
    s->SetDevice(&device_);
  }
  struct Step {
    const char* what;
    CSprite* sprite;     // nullptr: something else binds another texture to stage 0
    CGfxTexture* binds;  // expected binding before the draw; &kNoBinding for none
  };
  // A marker of which only the address is compared. nullptr can't mean "no binding expected",
  // because binding null is itself an expected call for the untextured sprite.
  static CRecordingTexture kNoBinding(1, 1, GfxFormat::A8R8G8B8);
  CGfxTexture* t1 = first.GetTexture().get();
  CGfxTexture* t2 = second.GetTexture().get();
  const Step steps[] = {
      {"first cell binds", &a, t1},
      {"same texture again binds nothing", &b, &kNoBinding},
      {"and again", &a, &kNoBinding},
      {"another texture binds", &c, t2},
      {"back to the first", &b, t1},
      {"an untextured sprite unbinds", &solid, nullptr},
      {"untextured again unbinds again", &solid, nullptr},
      {"after an untextured draw the texture binds", &a, t1},
      {"another texture bound by other drawing", nullptr, nullptr},
      {"so the same texture binds again", &b, t1},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    // Binds behind the sprites' back. The next step draws the texture that the last sprite used,
    // and it must bind again, so the decision has to rest on what the device holds now and not on
    // what a sprite bound last.
    if (s.sprite == nullptr) {
      device_.SetTexture(other.GetTexture());
      continue;
    }
    // Also removes the record of a binding made directly by the step before.
    device_.calls.clear();
    EXPECT_TRUE(s.sprite->DrawStored());
    std::vector<Call> want;
    if (s.binds != &kNoBinding) want.push_back(CRecordingGfxDevice::Bind(s.binds));
    want.push_back(CRecordingGfxDevice::StripOfTwo());
    EXPECT_EQ(device_.calls, want);
    // Whether or not a call was needed, the device must end up holding the sprite's own texture,
    // or none for an untextured sprite.
    const CDynamicTexture* holder = s.sprite->GetTexture();
    EXPECT_EQ(device_.GetTexture(), holder != nullptr ? holder->GetTexture().get() : nullptr);
  }
}

// A texel with alpha 0 changes nothing in modes 0 to 2: the source is multiplied by 0 or left out,
// and the destination is kept whole. Such a draw can be left out, but its binding and blend states
// must still be set, since a later sprite in mode 3 draws with whatever states are there.
TEST_F(SpriteRecordingTest, SpritesOfClearCellsSetTheirStatesButAreNotSent) {
  // The fixed state of the frame code.
  device_.SetRenderState(GfxState::AlphaBlendEnable, 1);
  // Both states are needed for the skip. The recording device starts with all states at 0, so
  // without these lines the clear cells would not meet the conditions the cases rely on.
  device_.SetRenderState(GfxState::BlendOp, kBlendOpAdd);
  CDynamicTexture texture;
  ASSERT_TRUE(texture.Create(&device_, 256, 256, GfxFormat::A8R8G8B8));
  // Divides the texture into 16x16 cells, which gives a 16 by 16 grid for 256 texels a side.
  texture.TrackEmptyCells(16);
  // Cell (1, 0) gets a texel of colour; every other cell stays clear.
  const uint32_t texel = 0x80FFFFFFu;
  // Texel (20, 4) lies in columns 16 to 31 and rows 0 to 15, which is cell (1, 0). UploadRect
  // returns 0 on success.
  ASSERT_EQ(texture.UploadRect(&texel, 20, 4, 1, 1), 0);
  struct Case {
    const char* what;
    int mode;
    int tx, ty, tw, th;  // the sprite's texels
    bool sent;
  };
  // The rectangles need not line up with the grid: what counts is whether a cell they touch has
  // colour. Texels 0 to 31 reach the coloured cell and are sent, while 4 to 11 and 0 to 14 stay
  // inside a clear one. Mode 3 is sent even for a clear cell, as the sprite does not choose the
  // blend factors there.
  const Case cases[] = {
      {"a clear cell", 0, 0, 0, 16, 16, false},
      {"a clear cell, darkening", 1, 32, 0, 16, 16, false},
      {"a clear cell, additive", 2, 0, 16, 16, 16, false},
      {"a clear cell in the states left before", 3, 0, 0, 16, 16, true},
      {"the cell with colour", 0, 16, 0, 16, 16, true},
      {"two cells, one with colour", 0, 0, 0, 32, 16, true},
      {"a part of a clear cell", 0, 4, 4, 8, 8, false},
      {"texels between whole ones", 0, 0, 0, 15, 15, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CSprite sprite;
    sprite.Init(0, 0, 16, 16, c.tx / 256.0f, c.ty / 256.0f, (c.tx + c.tw) / 256.0f, (c.ty + c.th) / 256.0f,
                &texture);
    sprite.SetBlendMode(c.mode);
    // Unbinds the texture so that each case has to bind it again; otherwise the second case would
    // record no binding and the check of the first call would fail.
    device_.SetTexture(nullptr);
    device_.calls.clear();
    sprite.Draw(&device_, 100, 100, 16, 16);
    // The binding and the mode's states always, then the draw or not.
    ASSERT_FALSE(device_.calls.empty());
    EXPECT_EQ(device_.calls.front(), CRecordingGfxDevice::Bind(texture.GetTexture().get()));
    // One binding, two blend states unless the mode is 3, and the draw if it is sent. A clear cell
    // in mode 0 gives 3 calls, the coloured one 4, and the clear cell in mode 3 gives 2.
    EXPECT_EQ(device_.calls.size(), (c.mode == 3 ? 1u : 3u) + (c.sent ? 1u : 0u));
    EXPECT_EQ(device_.calls.back() == CRecordingGfxDevice::StripOfTwo(), c.sent);
    EXPECT_EQ(device_.GetTexture(), texture.GetTexture().get());
  }
  // Without blending, or with another blend operation, a clear cell shows.
  for (const auto& [state, value] : {std::pair{GfxState::AlphaBlendEnable, 0u}, std::pair{GfxState::BlendOp, +kBlendOpMin}}) {
    // Both states go back to their normal values before one is changed, so the second round tests
    // the blend operation alone and not blending still switched off from the first.
    device_.SetRenderState(GfxState::AlphaBlendEnable, 1);
    device_.SetRenderState(GfxState::BlendOp, kBlendOpAdd);
    device_.SetRenderState(state, value);
    CSprite sprite;
    sprite.Init(0, 0, 16, 16, 0, 0, 0.0625f, 0.0625f, &texture);
    device_.calls.clear();
    sprite.Draw(&device_, 100, 100, 16, 16);
    EXPECT_EQ(device_.calls.back(), CRecordingGfxDevice::StripOfTwo()) << static_cast<int>(state);
  }
}

// One sprite goes through the whole test, so each block starts from what the one before left.
TEST_F(SpriteRecordingTest, SettersClampAndIgnoreCornersOutsideTheQuad) {
  CSprite sprite;
  EXPECT_EQ(sprite.GetBlendMode(), 0);
  EXPECT_EQ(sprite.GetAlpha(0), 0);
  EXPECT_EQ(sprite.GetWidth(), 0.0f);
  EXPECT_EQ(sprite.GetTexture(), nullptr);
  sprite.Init(1, 2, 3, 4, 0, 0, 1, 1, nullptr);
  struct Case {
    const char* what;
    void (*apply)(CSprite&);
    int alpha[4];
  };
  // The alphas carry over from case to case, so the order matters. Adding 200 to {0, 0, 77, 255}
  // gives 200, 200, 277 and 455, and the last two clamp to 255. The value AddAlpha returns matches
  // the new alpha of corner 0.
  const Case cases[] = {
      {"alpha above 255", [](CSprite& s) { s.SetAlpha(300); }, {255, 255, 255, 255}},
      {"alpha below 0", [](CSprite& s) { s.SetAlpha(-5); }, {0, 0, 0, 0}},
      {"one corner", [](CSprite& s) { s.SetCornerAlpha(2, 77); }, {0, 0, 77, 0}},
      {"one corner clamped", [](CSprite& s) { s.SetCornerAlpha(3, 999); }, {0, 0, 77, 255}},
      {"corner 4 is ignored", [](CSprite& s) { s.SetCornerAlpha(4, 1); }, {0, 0, 77, 255}},
      {"corner -1 is ignored", [](CSprite& s) { s.SetCornerAlpha(-1, 1); }, {0, 0, 77, 255}},
      {"add clamps each corner", [](CSprite& s) { EXPECT_EQ(s.AddAlpha(200), 200); }, {200, 200, 255, 255}},
      {"subtract to nothing", [](CSprite& s) { EXPECT_EQ(s.AddAlpha(-300), 0); }, {0, 0, 0, 0}},
      {"a huge delta clamps", [](CSprite& s) { EXPECT_EQ(s.AddAlpha(INT32_MAX), 255); }, {255, 255, 255, 255}},
  };
  for (const Case& c : cases) {
    c.apply(sprite);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(sprite.GetAlpha(i), c.alpha[i]) << c.what << ", corner " << i;
  }
  // The ignored corners wrote nowhere else either.
  EXPECT_EQ(sprite.GetX(), 1.0f);
  EXPECT_EQ(sprite.GetY(), 2.0f);
  // Colours keep only their low 24 bits: 0xAB123456 reads back as 0x123456, and the alpha is left
  // to its own setters. Setting corner 7 is ignored and reading it gives 0.
  sprite.SetColor(0xAB123456u);
  sprite.SetCornerColor(1, 0xFF00FF00u);
  sprite.SetCornerColor(7, 0x111111u);
  EXPECT_EQ(sprite.GetColor(0), 0x123456u);
  EXPECT_EQ(sprite.GetColor(1), 0x00FF00u);
  EXPECT_EQ(sprite.GetColor(7), 0u);
  // Moving returns 0 and leaves the size as Init set it, so the height is still 4.
  EXPECT_EQ(sprite.SetPosition(40, 50), 0);
  EXPECT_EQ(sprite.GetX(), 40.0f);
  EXPECT_EQ(sprite.GetHeight(), 4.0f);

  // InitUntextured keeps the blend mode; Init resets it.
  sprite.SetBlendMode(2);
  // Colours and alphas go back to opaque white here, while the mode 2 set just before survives.
  // Code that reuses a sprite through InitUntextured keeps its old blend mode.
  sprite.InitUntextured(0, 0, 8, 8);
  EXPECT_EQ(sprite.GetBlendMode(), 2);
  EXPECT_EQ(sprite.GetColor(1), 0xFFFFFFu);
  EXPECT_EQ(sprite.GetAlpha(3), 255);
  sprite.Init(0, 0, 8, 8, 0, 0, 1, 1, nullptr);
  EXPECT_EQ(sprite.GetBlendMode(), 0);

  // Without a device nothing is drawn.
  EXPECT_FALSE(sprite.DrawStored());
  EXPECT_FALSE(sprite.Draw(nullptr, 0, 0, 8, 8));
  EXPECT_FALSE(sprite.DrawRotated(nullptr, 0, 0, 8, 8, 45));
  EXPECT_FALSE(sprite.DrawQuad(nullptr, 0, 0, 1, 0, 0, 1, 1, 1));
}

// ---------------------------------------------------------------------------
// Pixels on the offscreen device.

using SpritePixelTest = OffscreenScene;

// A 256x256 texture whose every texel differs from its neighbours.
std::vector<uint32_t> PatternTexels() {
  std::vector<uint32_t> texels(256 * 256);
  // Red holds x and green holds y, so the colour of a wrong pixel tells which texel landed there.
  // Texel (32, 48) is 0xFF203070: blue is 32 * 7 + 48 * 3 = 368, cut to its low byte 0x70.
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 256; ++x) texels[y * 256 + x] = 0xFF000000u | x << 16 | y << 8 | ((x * 7 + y * 3) & 0xFF);
  return texels;
}

TEST_F(SpritePixelTest, CellsCoverExactlyTheirPixelsTexelForTexel) {
  const std::vector<uint32_t> texels = PatternTexels();
  CDynamicTexture texture;
  ASSERT_TRUE(texture.Create(device_.get(), 256, 256, GfxFormat::A8R8G8B8));
  ASSERT_EQ(texture.Upload(texels.data(), 256, 256), 0);
  struct Case {
    const char* name;
    float x, y, size;
    int tx, ty;       // texel at the cell's top-left
    float degrees;    // turned about the centre
  };
  // The cells lie apart because all are drawn into one picture and the pixels around each must
  // still be background. The glyph cell ends at texel 256, the right edge of the texture, where a
  // sample slightly too far would leave the picture.
  const Case cases[] = {
      {"16x16 cell at (10, 20)", 10, 20, 16, 32, 48, 0},
      {"32x32 glyph cell", 100, 40, 32, 224, 0, 0},
      {"quarter turn", 200, 40, 8, 16, 16, 90},
      {"half turn", 240, 40, 8, 16, 16, 180},
  };
  for (const Case& c : cases) {
    CSprite sprite;
    sprite.Init(c.x, c.y, c.size, c.size, c.tx / 256.0f, c.ty / 256.0f, (c.tx + c.size) / 256.0f,
                (c.ty + c.size) / 256.0f, &texture);
    if (c.degrees == 0) {
      sprite.Draw(device_.get(), c.x, c.y, c.size, c.size);
    } else {
      sprite.DrawRotated(device_.get(), c.x, c.y, c.size, c.size, c.degrees);
    }
  }
  auto pixels = Read();
  for (const Case& c : cases) {
    const int x0 = static_cast<int>(c.x), y0 = static_cast<int>(c.y), n = static_cast<int>(c.size);
    int mismatches = 0;
    // Goes one pixel past the cell on every side, where the background must be untouched, so a
    // cell that is a pixel too large or shifted also fails.
    for (int y = y0 - 1; y <= y0 + n; ++y) {
      for (int x = x0 - 1; x <= x0 + n; ++x) {
        const int i = x - x0, j = y - y0;
        uint32_t want = kBackground;
        if (i >= 0 && i < n && j >= 0 && j < n) {
          // The texel that lands on pixel (i, j) of the cell.
          int u = i, v = j;
          // Maps a pixel back to its texel, the reverse of the turn. After a quarter turn of an 8
          // pixel cell the top-right pixel (7, 0) shows u = 0 and v = 8 - 1 - 7 = 0, the texel
          // that was at the top-left.
          if (c.degrees == 90) u = j, v = n - 1 - i;
          if (c.degrees == 180) u = n - 1 - i, v = n - 1 - j;
          want = texels[(c.ty + v) * 256 + (c.tx + u)];
        }
        // The counter goes up only for a wrong pixel, since the right side of && is not evaluated
        // otherwise. All are counted but only the first three of a cell are reported.
        if (At(pixels, x, y) != want && mismatches++ < 3) {
          ADD_FAILURE() << c.name << ": pixel " << x << "," << y << " got " << Hex(At(pixels, x, y)) << " want "
                        << Hex(want);
        }
      }
    }
    EXPECT_EQ(mismatches, 0) << c.name;
  }
}

// Draws the same cells from a texture that tracks its empty cells and from one that does not, then
// compares the two halves of the screen pixel by pixel.
TEST_F(SpritePixelTest, CellsNotSentForTheirClearTexelsLeaveTheSamePicture) {
  // A character-like picture: cells clear, half-clear, faint and opaque.
  std::vector<uint32_t> texels(256 * 256, 0);
  for (int y = 0; y < 256; ++y) {
    for (int x = 0; x < 256; ++x) {
      const int cell = (y / 16) * 16 + x / 16;
      uint32_t alpha = 0;
      // Cells repeat in groups of four: clear, opaque, a checkerboard of alpha 40 and 0, and one
      // with a single texel of alpha 1 in its last corner. That last kind would be lost by a scan
      // that stops early or treats faint texels as clear.
      if (cell % 4 == 1) alpha = 255;
      if (cell % 4 == 2) alpha = (x + y) % 2 ? 40 : 0;
      if (cell % 4 == 3 && x % 16 == 15 && y % 16 == 15) alpha = 1;
      // Clear texels still carry colour, so a cell counts as clear by its alpha and not by its
      // texels being 0.
      texels[y * 256 + x] = alpha << 24 | static_cast<uint32_t>(x) << 16 | static_cast<uint32_t>(y) << 8 | 0x33;
    }
  }
  CDynamicTexture tracked, plain;
  ASSERT_TRUE(tracked.Create(device_.get(), 256, 256, GfxFormat::A8R8G8B8));
  ASSERT_TRUE(plain.Create(device_.get(), 256, 256, GfxFormat::A8R8G8B8));
  tracked.TrackEmptyCells(16);
  ASSERT_EQ(tracked.Upload(texels.data(), 256, 256), 0);
  ASSERT_EQ(plain.Upload(texels.data(), 256, 256), 0);
  // Over a background of many colours, every cell in each blend mode and
  // each alpha operation of the stage; the tracked picture on the left,
  // the plain one on the right.
  CSprite ground;
  ground.InitUntextured(0, 0, 400, 600);
  ground.SetCornerColor(CSprite::kBottomRight, 0x20A0F0);
  ground.SetCornerAlpha(CSprite::kTopLeft, 90);
  ground.Draw(device_.get(), 0, 0, 400, 600);
  ground.Draw(device_.get(), 400, 0, 400, 600);
  // Taken after the two ground sprites, so their draws stay out of the count.
  const auto before = device_->GetStats();
  const uint32_t ops[] = {kTopModulate, kTopSelectArg2};
  for (int k = 0; k < 2; ++k) {
    device_->SetTextureStageState(GfxStageState::AlphaOp, ops[k]);
    for (int mode = 0; mode < 3; ++mode) {
      for (int side = 0; side < 2; ++side) {
        CDynamicTexture* texture = side == 0 ? &tracked : &plain;
        // The cells are 16x16 but only 8 and 12 pixels apart, so they overlap and the result
        // depends on the draw order, which is the same on both sides. The furthest right edge is
        // 128 + 120 + 16 = 264, well inside a side's 400 pixels.
        for (int n = 0; n < 256; ++n) {
          const int tx = (n % 16) * 16, ty = (n / 16) * 16;
          CSprite cell;
          cell.Init(0, 0, 16, 16, tx / 256.0f, ty / 256.0f, (tx + 16) / 256.0f, (ty + 16) / 256.0f, texture);
          cell.SetBlendMode(mode);
          cell.SetAlpha(200);
          // Modes by thirds of the height, the alpha operations by halves
          // of each side.
          cell.Draw(device_.get(), static_cast<float>(400 * side + 128 * k + (n % 16) * 8),
                    static_cast<float>(200 * mode + (n / 16) * 12), 16, 16);
        }
      }
    }
  }
  device_->SetTextureStageState(GfxStageState::AlphaOp, kTopModulate);
  // Two alpha operations, three modes and two sides of 256 cells make 3072 draws. Of these, the 64
  // clear cells of the tracked texture are left out in each mode, but only under modulate, which
  // leaves 3072 - 192 = 2880.
  const auto after = device_->GetStats();
  auto pixels = Read();
  int differ = 0;
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 400; ++x) differ += At(pixels, x, y) != At(pixels, 400 + x, y);
  EXPECT_EQ(differ, 0);
  // A quarter of the cells are clear; they are not sent while the stage
  // takes the texture's alpha.
  EXPECT_EQ(after.draw_calls - before.draw_calls, 2u * 3 * 512 - 3 * 64);
}

// Works out each blend in floating point and compares it with the device, including modes that set
// no states and take those of the sprite before.
TEST_F(SpritePixelTest, BlendModesOverAKnownBackground) {
  const uint32_t rgb = 0xF06010;
  // The same alpha the sprite gets below, as a share of 1.
  const double a = 128 / 255.0;
  using Formula = double (*)(double s, double d, double a);
  // s, d and a are the source channel, the destination channel and the alpha, each from 0 to 1.
  // The darkening formula ignores the source colour, and the additive one stops at 1.
  const Formula normal = [](double s, double d, double a) { return s * a + d * (1 - a); };
  const Formula darken = [](double, double d, double a) { return d * (1 - a); };
  const Formula additive = [](double s, double d, double a) { return std::min(1.0, s * a + d); };
  struct Case {
    const char* name;
    int before;  // mode of a sprite drawn elsewhere just before; -1 none
    int mode;
    Formula f;
  };
  // Modes 3 and 9 are expected to follow the formula of the sprite before them. The last two cases
  // check the opposite: modes 0 and 1 replace both states that mode 2 left.
  const Case cases[] = {
      {"mode 0", -1, 0, normal},
      {"mode 1", -1, 1, darken},
      {"mode 2", -1, 2, additive},
      {"mode 3 after mode 2", 2, 3, additive},
      {"mode 3 after mode 1", 1, 3, darken},
      {"mode 9 after mode 2", 2, 9, additive},
      {"mode 0 after mode 2", 2, 0, normal},
      {"mode 1 after mode 2", 2, 1, darken},
  };
  CSprite other, sprite;
  other.InitUntextured(0, 0, 4, 4);
  other.SetAlpha(0);  // leaves its states without changing a pixel
  sprite.InitUntextured(0, 0, 8, 8);
  sprite.SetColor(rgb);
  sprite.SetAlpha(128);
  int i = 0;
  for (const Case& c : cases) {
    // Start each case from the frame's fixed state.
    device_->SetRenderState(GfxState::SrcBlend, kBlendSrcAlpha);
    device_->SetRenderState(GfxState::DestBlend, kBlendInvSrcAlpha);
    if (c.before >= 0) {
      other.SetBlendMode(c.before);
      other.Draw(device_.get(), 700, 500, 4, 4);
    }
    sprite.SetBlendMode(c.mode);
    sprite.Draw(device_.get(), static_cast<float>(10 * i), 0, 8, 8);
    ++i;
  }
  auto pixels = Read();
  i = 0;
  for (const Case& c : cases) {
    uint32_t want = 0xFF000000u;
    for (int shift : {0, 8, 16}) {
      const double value = c.f(((rgb >> shift) & 0xFF) / 255.0, ((kBackground >> shift) & 0xFF) / 255.0, a);
      // Rounds to the nearest step of 255. The comparison allows a difference of 1, as the device
      // may round at other points of the calculation.
      want |= static_cast<uint32_t>(std::lround(value * 255.0)) << shift;
    }
    ExpectPixelNear(pixels, 10 * i + 4, 4, want, 1, c.name);
    ++i;
  }
}

TEST_F(SpritePixelTest, OpaqueFormatsIgnoreTheirAlphaByte) {
  // Texels B, G, R with an alpha byte of 0.
  const std::vector<uint32_t> texels(4 * 4, 0x00306090u);
  struct Case {
    GfxFormat format;
    int alpha;  // the sprite's
    uint32_t want;
  };
  // The X8 format counts as alpha 1 whatever its top byte holds, so only the sprite's own alpha
  // blends it. With A8 the top byte 0 makes the same texels vanish.
  const Case cases[] = {
      {GfxFormat::X8R8G8B8, 255, 0xFF306090u},
      {GfxFormat::X8R8G8B8, 128, 0xFF3870A8u},  // halfway between the texel and the background
      {GfxFormat::A8R8G8B8, 255, kBackground},  // the same bytes with alpha are clear
  };
  // The sprites keep plain pointers to these textures. When the vector grows it moves only the
  // unique_ptrs, so the textures stay where they are.
  std::vector<std::unique_ptr<CDynamicTexture>> textures;
  int i = 0;
  for (const Case& c : cases) {
    textures.push_back(std::make_unique<CDynamicTexture>());
    ASSERT_TRUE(textures.back()->Create(device_.get(), 4, 4, c.format));
    ASSERT_EQ(textures.back()->Upload(texels.data(), 4, 4), 0);
    CSprite sprite;
    sprite.Init(0, 0, 4, 4, 0, 0, 1, 1, textures.back().get());
    sprite.SetAlpha(c.alpha);
    sprite.Draw(device_.get(), static_cast<float>(8 * i), 0, 4, 4);
    ++i;
  }
  auto pixels = Read();
  i = 0;
  for (const Case& c : cases) {
    ExpectPixelNear(pixels, 8 * i + 1, 1, c.want, 1, "case " + std::to_string(i));
    ++i;
  }
}

// The strip's two triangles share the edge from top-right to bottom-left. On that edge the weight
// of the other two corners is 0 in both triangles, so their colour and alpha must not show there.
TEST_F(SpritePixelTest, PointsOnTheDiagonalTakeOnlyTheTopRightAndBottomLeftCorners) {
  // Over black, white at some alpha gives a grey equal to that alpha, which lets the fade below be
  // read straight from a colour channel.
  device_->Clear(true, 0xFF000000u, true, 1.0f);
  // Colours: the diagonal's two corners green, the other two red and blue,
  // so any share of the off-diagonal corners shows as red or blue.
  CSprite colours;
  colours.InitUntextured(0, 0, 16, 16);
  colours.SetCornerColor(CSprite::kTopLeft, 0xFF0000);
  colours.SetCornerColor(CSprite::kTopRight, 0x00FF00);
  colours.SetCornerColor(CSprite::kBottomLeft, 0x00FF00);
  colours.SetCornerColor(CSprite::kBottomRight, 0x0000FF);
  colours.Draw(device_.get(), 0, 0, 16, 16);
  // Alphas: white fading from the top-right corner to the bottom-left one;
  // the other two corners' alphas must not reach the diagonal either.
  CSprite fade;
  fade.InitUntextured(0, 0, 16, 16);
  fade.SetCornerAlpha(CSprite::kTopLeft, 0);
  fade.SetCornerAlpha(CSprite::kTopRight, 255);
  fade.SetCornerAlpha(CSprite::kBottomLeft, 0);
  fade.SetCornerAlpha(CSprite::kBottomRight, 0);
  fade.SetCornerAlpha(4, 255);  // no such corner
  fade.Draw(device_.get(), 32, 0, 16, 16);
  auto pixels = Read();
  // Pixel (i, 15 - i) lies on the diagonal of a 16x16 cell, at the share
  // (i + 0.5) / 16 of the way from the bottom-left corner to the top-right.
  for (int i = 0; i < 16; ++i) {
    ExpectPixelNear(pixels, i, 15 - i, 0xFF00FF00u, 1, "colour on the diagonal");
    // Runs from 8 at the bottom-left pixel (255 * 0.5 / 16) to 247 at the top-right one (255 *
    // 15.5 / 16). The sample is at the pixel's centre, so neither end reaches 0 or 255.
    const int want = static_cast<int>(std::lround(255.0 * (i + 0.5) / 16));
    const int grey = static_cast<int>(At(pixels, 32 + i, 15 - i) & 0xFF);
    EXPECT_NEAR(grey, want, 2) << "alpha at " << i << "," << 15 - i;
  }
  // Off the diagonal the other corners do take part.
  EXPECT_GT((At(pixels, 0, 0) >> 16) & 0xFF, 0x80u);
  EXPECT_GT(At(pixels, 15, 15) & 0xFF, 0x80u);
}

// Draws red and then green over the same pixels. Green must win when its z is smaller or equal;
// equal has to pass so that sprites at one depth cover each other in draw order.
TEST_F(SpritePixelTest, DepthHidesALaterDrawAtALargerZ) {
  struct Case {
    const char* name;
    float first_z, second_z;
    bool second_shows;
  };
  const Case cases[] = {
      {"larger z is hidden", 0.5f, 0.9f, false},
      {"equal z passes", 0.9f, 0.9f, true},
      {"smaller z passes", 0.9f, 0.0f, true},
  };
  CSprite red, green;
  red.InitUntextured(0, 0, 8, 8);
  red.SetColor(0xFF0000);
  green.InitUntextured(0, 0, 8, 8);
  green.SetColor(0x00FF00);
  int i = 0;
  for (const Case& c : cases) {
    // The depth must be set before each draw, as the vertices take it at that moment; the check of
    // the z of green's vertices confirms it.
    device_->SetSpriteDepth(c.first_z);
    red.Draw(device_.get(), static_cast<float>(10 * i), 0, 8, 8);
    device_->SetSpriteDepth(c.second_z);
    green.Draw(device_.get(), static_cast<float>(10 * i), 0, 8, 8);
    EXPECT_EQ(green.GetVertices()[0].z, c.second_z);
    ++i;
  }
  auto pixels = Read();
  i = 0;
  for (const Case& c : cases) {
    // Both sprites are opaque, so the pixel is pure green if the second draw passed the depth test
    // and pure red if it was hidden.
    EXPECT_EQ(At(pixels, 10 * i + 4, 4), c.second_shows ? 0xFF00FF00u : 0xFFFF0000u) << c.name;
    ++i;
  }
}

}  // namespace
