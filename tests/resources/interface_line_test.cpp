// The interface line object: its dash phase, what it leaves on the device,
// and the pixels of dashed outlines on the offscreen device.
#include "resources/interface_line.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "base/log.h"
#include "offscreen_scene.h"
#include "recording_gfx_device.h"
#include "resources/sprite.h"

namespace {

using Call = CRecordingGfxDevice::Call;

// A closed path: the last point repeats the first, which gives four sides of 108, 64, 108 and 64
// pixels and a length of 344.
const LinePoint kBox[5] = {{100, 100}, {208, 100}, {208, 164}, {100, 164}, {100, 100}};

class InterfaceLineCalls : public ::testing::Test {
 protected:
  void SetUp() override { gLog.Clear(); }
  CRecordingGfxDevice device_;
  CInterfaceLine line_;
};

TEST_F(InterfaceLineCalls, PhaseAdvancesWithEachDraw) {
  struct Case {
    std::vector<int> steps;
    // The expected phase is the sum of the steps, kept within 0 to 350 with both ends included:
    // above 350 it loses 350, below 0 it gains 350. So 300 + 60 gives 10, 350 stays, and -10 gives
    // 340. The pattern index is the phase divided by 50, rounded down: 200 gives 4, and only 350
    // itself gives 7.
    int phase;
    int index;
  } cases[] = {
      {{0}, 0, 0},           {{300, 60}, 10, 0},  {{350}, 350, 7}, {{349, 2}, 1, 0},
      {{120, 80}, 200, 4},   {{-10}, 340, 6},     {{100, -30}, 70, 1}, {{16, 16, 16}, 48, 0},
  };
  for (const Case& c : cases) {
    // Create also sets the phase back to 0, so the cases don't add up.
    ASSERT_TRUE(line_.Create(3.0f, 0.5f, &device_));
    for (int step : c.steps) line_.Draw(&device_, kBox, 5, 0xFFFFFFFF, step);
    EXPECT_EQ(line_.GetPhase(), c.phase) << c.steps[0];
    EXPECT_EQ(line_.GetPatternIndex(), c.index) << c.steps[0];
  }
  // Made again (after a device reset) the line starts at phase 0.
  ASSERT_TRUE(line_.Create(3.0f, 0.5f, &device_));
  EXPECT_EQ(line_.GetPhase(), 0);
}

// Draw before Create and after Release must neither reach the device nor move the phase, and a
// second Release must do no harm.
TEST_F(InterfaceLineCalls, WithoutALineObjectNothingHappens) {
  line_.Draw(&device_, kBox, 5, 0xFFFFFFFF, 10);
  ASSERT_TRUE(line_.Create(3.0f, 0.5f, &device_));
  line_.Release();
  line_.Release();
  line_.Draw(&device_, kBox, 5, 0xFFFFFFFF, 10);
  EXPECT_TRUE(device_.calls.empty());
  EXPECT_EQ(line_.GetPhase(), 0);
}

TEST_F(InterfaceLineCalls, CreateFailuresAreLogged) {
  struct Case {
    bool device;
    float width;
    GfxTextureError error;
    const char* line;  // nullptr: no log line
  } cases[] = {
      {false, 3.0f, GfxTextureError::kNone, "[CDirectLine::Create : 0] D3DERR_INVALIDCALL"},
      {true, 0.0f, GfxTextureError::kNone, "[CDirectLine::Create : 0] D3DERR_INVALIDCALL"},
      {true, 3.0f, GfxTextureError::kOutOfMemory, "[CDirectLine::Create : 0] E_OUTOFMEMORY"},
      {true, 3.0f, GfxTextureError::kDeviceGone, nullptr},
  };
  for (const Case& c : cases) {
    gLog.Clear();
    // Makes the device refuse the texture that Create asks for. A device that is gone is the one
    // failure here that must stay out of the log.
    device_.create_error = c.error;
    EXPECT_FALSE(line_.Create(c.width, 0.5f, c.device ? &device_ : nullptr));
    EXPECT_FALSE(line_.IsCreated());
    if (c.line) {
      ASSERT_EQ(gLog.Lines().size(), 1u) << c.line;
      // rfind with position 0 can only match at the start, so this tests for a prefix and lets the
      // log line go on after it.
      EXPECT_EQ(gLog.Lines()[0].rfind(c.line, 0), 0u) << gLog.Lines()[0];
    } else {
      EXPECT_TRUE(gLog.Lines().empty());
    }
  }
}

TEST_F(InterfaceLineCalls, StatesAreLeftAsFoundAndTheNextSpriteBindsItsTexture) {
  ASSERT_TRUE(line_.Create(3.0f, 0.5f, &device_));
  device_.SetRenderState(GfxState::SrcBlend, kBlendSrcAlpha);
  device_.SetRenderState(GfxState::DestBlend, kBlendOne);
  device_.SetRenderState(GfxState::ZEnable, 1);
  CDynamicTexture held;
  ASSERT_TRUE(held.Create(&device_, 256, 256, GfxFormat::A8R8G8B8));
  CSprite sprite;
  sprite.Init(0, 0, 16, 16, 0, 0, 1.0f / 16, 1.0f / 16, &held);
  sprite.SetBlendMode(3);  // sets no blend state
  sprite.Draw(&device_, 0, 0, 16, 16);
  ASSERT_EQ(device_.GetTexture(), held.GetTexture().get());
  device_.calls.clear();
  device_.drawn.clear();
  line_.Draw(&device_, kBox, 5, 0x80FF0000u, 0);

  ASSERT_FALSE(device_.calls.empty());
  EXPECT_EQ(device_.calls[0].kind, Call::kSetTexture);
  EXPECT_NE(device_.calls[0].texture, nullptr) << "the ramp is bound";
  EXPECT_NE(device_.calls[0].texture, held.GetTexture().get());
  // Normal blending and no depth test while drawing.
  const auto first_draw = std::find(device_.calls.begin(), device_.calls.end(), CRecordingGfxDevice::StripOfTwo());
  ASSERT_NE(first_draw, device_.calls.end());
  for (const Call& want : {CRecordingGfxDevice::State(GfxState::SrcBlend, kBlendSrcAlpha),
                           CRecordingGfxDevice::State(GfxState::DestBlend, kBlendInvSrcAlpha),
                           CRecordingGfxDevice::State(GfxState::ZEnable, 0)}) {
    EXPECT_NE(std::find(device_.calls.begin(), first_draw, want), first_draw);
  }
  EXPECT_EQ(device_.GetRenderState(GfxState::SrcBlend), kBlendSrcAlpha);
  EXPECT_EQ(device_.GetRenderState(GfxState::DestBlend), kBlendOne);
  EXPECT_EQ(device_.GetRenderState(GfxState::ZEnable), 1u);
  for (const GfxVertex& v : device_.drawn) EXPECT_EQ(v.diffuse, 0x80FF0000u);

  // The sprite after the line binds its texture again.
  device_.calls.clear();
  sprite.Draw(&device_, 0, 0, 16, 16);
  ASSERT_FALSE(device_.calls.empty());
  EXPECT_EQ(device_.calls[0], CRecordingGfxDevice::Bind(held.GetTexture().get()));
}

// Dashed outlines on the offscreen device.
class InterfaceLinePixels : public OffscreenScene {
 protected:
  void SetUp() override {
    OffscreenScene::SetUp();
    ASSERT_TRUE(line_.Create(3.0f, 0.5f, device_.get()));
  }
  CInterfaceLine line_;
};

TEST_F(InterfaceLinePixels, DashedRectangleIsThreePixelsWideWithCornersBlendedOnce) {
  // At phase 0 the pattern 0x0FFFF000 draws 8 pixels from 6 to 14 of every
  // 16 along the path. The sides (108 and 64) put every corner inside a
  // dash: at path lengths 108, 172, 280 and 344.
  line_.Draw(device_.get(), kBox, 5, 0x80FF0000u, 0);
  const auto p = Read();
  const uint32_t once = Over(0xFF0000, 128, kBackground);
  // The path lengths 108, 172, 280 and 344 leave 12, 12, 8 and 8 when divided by 16, all within
  // the dash from 6 to 14. The colour is half transparent, so a corner pixel covered by both sides
  // would be blended twice and miss the expected value.
  for (const LinePoint& c : {kBox[0], kBox[1], kBox[2], kBox[3]}) {
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx)
        ExpectPixelNear(p, static_cast<int>(c.x) + dx, static_cast<int>(c.y) + dy, once, 2, "corner, blended once");
  }
  // Along the top: dashes at x 106..113, 122..129, ...; gaps at 114..121.
  struct Probe {
    int x, y;
    bool line;
  } probes[] = {
      {106, 100, true},  {113, 100, true},  {110, 99, true},   {110, 101, true},  {110, 98, false},
      {110, 102, false}, {105, 100, false}, {114, 100, false}, {121, 100, false}, {122, 100, true},
      // Down the right side (path length 108 + y - 100): dashes at y
      // 110..117 and 126..133.
      {208, 110, true},  {208, 117, true},  {208, 118, false}, {208, 125, false}, {208, 126, true},
      {206, 113, false}, {210, 113, false},
  };
  // For example, y 110 on the right side is path length 118, which leaves 6 and starts a dash; y
  // 118 is length 126, which leaves 14 and is a gap. Across the path, one pixel to either side of
  // the centre belongs to the line and the second does not.
  for (const Probe& probe : probes) {
    ExpectPixelNear(p, probe.x, probe.y, probe.line ? once : kBackground, 2,
                    probe.line ? "inside a dash" : "outside the line");
  }
}

TEST_F(InterfaceLinePixels, DashesCrawlAlongThePath) {
  auto top_row = [&]() {
    const auto p = Read();
    std::vector<bool> covered(kScreenWidth);
    for (int x = 0; x < kScreenWidth; ++x) covered[x] = ColourDistance(At(p, x, 100), kBackground) > 8;
    return covered;
  };
  line_.Draw(device_.get(), kBox, 5, 0xFFFFFFFFu, 0);
  const std::vector<bool> before = top_row();
  // 50 milliseconds on: the next pattern, its dashes 4 pixels further on.
  ASSERT_TRUE(device_->Clear(true, kBackground, true, 1.0f));
  line_.Draw(device_.get(), kBox, 5, 0xFFFFFFFFu, 50);
  const std::vector<bool> after = top_row();
  int dashes = 0;
  // Stays well inside the top side, which runs from 100 to 208, so that the corners and the dashes
  // of the other sides have no part in the comparison.
  for (int x = 112; x < 200; ++x) {
    EXPECT_EQ(after[x], before[x - 4]) << x;
    // Counts the starts of dashes, since two empty rows would also compare equal. At phase 50 they
    // lie at x 126, 142, 158, 174 and 190, which makes 5.
    dashes += after[x] && !after[x - 1];
  }
  EXPECT_GE(dashes, 5);
}

TEST_F(InterfaceLinePixels, LineOffThePixelGridIsAntialiased) {
  // A line through y = 400.5 covers rows 400 and 401 whole and half of rows
  // 399 and 402.
  const LinePoint path[2] = {{300, 400.5f}, {500, 400.5f}};
  line_.Draw(device_.get(), path, 2, 0xFFFF0000u, 0);
  const auto p = Read();
  const int x = 310;  // inside the first dash (306..313)
  ExpectPixelNear(p, x, 398, kBackground, 0, "beyond the line");
  ExpectPixelNear(p, x, 399, Over(0xFF0000, 128, kBackground), 3, "half covered");
  ExpectPixelNear(p, x, 400, 0xFFFF0000, 0, "covered");
  ExpectPixelNear(p, x, 401, 0xFFFF0000, 0, "covered");
  ExpectPixelNear(p, x, 402, Over(0xFF0000, 128, kBackground), 3, "half covered");
  ExpectPixelNear(p, x, 403, kBackground, 0, "beyond the line");
  ExpectPixelNear(p, 300, 400, kBackground, 0, "an open path starts in a gap, not extended");
}

}  // namespace
