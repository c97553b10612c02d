// An offscreen device inside a scene, with the fixed render state the
// frame code sets, for pixel tests of textures and sprites.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/gfx_device.h"
#include "resources/sprite.h"

class OffscreenScene : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    device_ = CreateOffscreenGfxDevice(&error);
    ASSERT_NE(device_, nullptr) << error;
    // What the frame code does after creating the device.
    device_->SetRenderState(GfxState::AlphaBlendEnable, 1);
    device_->SetRenderState(GfxState::SrcBlend, kBlendSrcAlpha);
    device_->SetRenderState(GfxState::DestBlend, kBlendInvSrcAlpha);
    device_->SetRenderState(GfxState::AlphaTestEnable, 0);
    device_->SetRenderState(GfxState::CullMode, kCullNone);
    device_->SetTextureStageState(GfxStageState::ColorOp, kTopModulate);
    device_->SetTextureStageState(GfxStageState::AlphaOp, kTopModulate);
    device_->SetSpriteDepth(0.9f);
    ASSERT_TRUE(device_->Clear(true, kBackground, true, 1.0f));
    ASSERT_TRUE(device_->BeginScene());
  }

  std::vector<uint32_t> Read() {
    std::vector<uint32_t> pixels;
    EXPECT_TRUE(device_->ReadBackBuffer(&pixels));
    pixels.resize(static_cast<size_t>(kScreenWidth) * kScreenHeight);
    return pixels;
  }

  static uint32_t At(const std::vector<uint32_t>& p, int x, int y) { return p[y * kScreenWidth + x]; }

  static std::string Hex(uint32_t value) {
    std::ostringstream s;
    s << "0x" << std::hex << value;
    return s.str();
  }

  // The largest difference of the R, G and B channels.
  static int ColourDistance(uint32_t a, uint32_t b) {
    int worst = 0;
    for (int shift : {0, 8, 16}) {
      int d = std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF));
      if (d > worst) worst = d;
    }
    return worst;
  }

  // Expects the pixel's colour within tolerance of want, channel by channel.
  static void ExpectPixelNear(const std::vector<uint32_t>& p, int x, int y, uint32_t want, int tolerance,
                              const std::string& what) {
    EXPECT_LE(ColourDistance(At(p, x, y), want), tolerance)
        << what << ": pixel " << x << "," << y << " got " << Hex(At(p, x, y)) << " want " << Hex(want);
  }

  // The colour of src (0xRRGGBB) at alpha over dst with normal blending,
  // as the device rounds it.
  static uint32_t Over(uint32_t src, int alpha, uint32_t dst) {
    uint32_t out = 0xFF000000u;
    for (int shift : {0, 8, 16}) {
      const int s = (src >> shift) & 0xFF, d = (dst >> shift) & 0xFF;
      out |= static_cast<uint32_t>((s * alpha + d * (255 - alpha) + 127) / 255) << shift;
    }
    return out;
  }

  // The box of the pixels that differ from the background: left and top
  // inclusive, right and bottom exclusive; right < 0 when there are none.
  struct InkBox {
    int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;
    bool Any() const { return right >= 0; }
  };
  static InkBox InkOf(const std::vector<uint32_t>& p) {
    InkBox ink;
    for (int y = 0; y < kScreenHeight; ++y)
      for (int x = 0; x < kScreenWidth; ++x)
        if (ColourDistance(At(p, x, y), kBackground) > 0) {
          if (x < ink.left) ink.left = x;
          if (x + 1 > ink.right) ink.right = x + 1;
          if (y < ink.top) ink.top = y;
          if (y + 1 > ink.bottom) ink.bottom = y + 1;
        }
    return ink;
  }

  static constexpr uint32_t kBackground = 0xFF4080C0u;
  std::unique_ptr<CGfxDevice> device_;
};
