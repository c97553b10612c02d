// The game object in-process with character pictures in chr.pkd, and a
// story row that draws the layers the way the story frame does (and lets
// the script go on once an effect has ended), for tests of the character
// layer and its commands on the fixed-step clock.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "adv_test_host.h"
#include "base/log.h"
#include "layer_fixture.h"
#include "pack_fixture.h"
#include "png_writer.h"
#include "resources/pack_file.h"
#include "temp_dir.h"

namespace chr_test {

// The character test picture: the coordinate picture with tag 5, its
// alpha 0 in the columns below 16 (transparent surroundings), 128 in the
// rows 300 to 363, 255 elsewhere.
constexpr int kCodedTag = 5;

inline uint8_t CodedAlpha(int x, int y) { return x < 16 ? 0 : (y >= 300 && y < 364) ? 128 : 255; }

inline std::vector<uint8_t> CodedRgba(int width, int height) {
  std::vector<uint8_t> rgba = CoordinateRgba(kCodedTag, width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) rgba[(static_cast<size_t>(y) * width + x) * 4 + 3] = CodedAlpha(x, y);
  return rgba;
}

// The colour (0xRRGGBB) of the character test picture at (x, y).
inline uint32_t CodedColour(int x, int y) { return CoordinateColour(kCodedTag, x, y); }

// A solid picture of one colour and alpha.
inline std::vector<uint8_t> SolidRgba(int width, int height, uint32_t rgb, uint8_t alpha) {
  std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4);
  for (size_t i = 0; i < rgba.size(); i += 4) {
    rgba[i] = static_cast<uint8_t>(rgb >> 16);
    rgba[i + 1] = static_cast<uint8_t>(rgb >> 8);
    rgba[i + 2] = static_cast<uint8_t>(rgb);
    rgba[i + 3] = alpha;
  }
  return rgba;
}

inline std::string Png(int width, int height, const std::vector<uint8_t>& rgba) {
  std::vector<uint8_t> bytes;
  EXPECT_TRUE(EncodePng(MakeRgbaPicture(width, height, rgba), &bytes));
  return std::string(bytes.begin(), bytes.end());
}

// src over dst at alpha a, per channel (0xRRGGBB).
inline uint32_t Blend(uint32_t src, uint32_t dst, int a) {
  uint32_t out = 0;
  for (int shift : {0, 8, 16}) {
    const int s = (src >> shift) & 0xFF, d = (dst >> shift) & 0xFF;
    out |= static_cast<uint32_t>((s * a + d * (255 - a) + 127) / 255) << shift;
  }
  return out;
}

inline int Distance(uint32_t a, uint32_t b) {
  int worst = 0;
  for (int shift : {0, 8, 16}) {
    const int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
    worst = std::max(worst, d < 0 ? -d : d);
  }
  return worst;
}

// The background the test story row paints before the layer.
constexpr uint32_t kBackdrop = 0x305070;

// The story row: a plain backdrop, the character layer, and the end of an
// effect wait as the story frame does it. Mode 9 draws the layer too (the
// silhouettes belong to it).
inline void DrawStory(CADV& adv) {
  adv.Kit().FadeQuad().SetColor(kBackdrop);
  adv.Kit().FadeQuad().SetAlpha(255);
  adv.Kit().FadeQuad().Draw(adv.Device(), 0, 0, 800, 600);
  adv.Story().Chr().UpdateChrLayer();
  CStoryState& state = adv.Story().State();
  if (state.Script() == 4 && !state.EffectBusy()) state.SetScript(0);
}

inline void RunStory(CADV& adv) {
  if (adv.Story().State().Script() == 0 && !adv.Story().State().EffectBusy()) RunStoryScript(adv);
}

inline CTestScreens StoryScreens() {
  CTestScreens screens;
  screens.Set(kModeStory, RunStory, DrawStory);
  screens.Set(kModeMemories, nullptr, DrawStory);
  return screens;
}

class ChrHost : public ::testing::Test {
 protected:
  // The pictures of chr.pkd: a coded 512x600 picture under several names,
  // two solid ones and a small coded one.
  virtual PackMembers Members() {
    const std::string coded = Png(512, 600, CodedRgba(512, 600));
    return {{"CHR\\x.png", coded},
            {"CHR\\y.png", Png(512, 600, SolidRgba(512, 600, 0xC02020, 255))},
            {"CHR\\z.png", Png(512, 600, SolidRgba(512, 600, 0x20C020, 255))},
            {"CHR\\small.png", Png(100, 50, CodedRgba(100, 50))},
            {"CHR\\" + std::string(63, 'n'), coded}};
  }

  void SetUp() override {
    ASSERT_TRUE(OpenPack(dir_ / "chr.pkd", Members(), &host_.archives().chr));
    ASSERT_TRUE(host_.Start());
    screens_.Install(adv());
    adv().ShowMode(kModeStory);
    adv().Story().State().SetScript(0);
    gLog.Clear();
  }

  void TearDown() override { gLog.Clear(); }

  CADV& adv() { return host_.adv(); }

  // Loads a script (text as in a .scp file) into the token stream.
  // Line ends are written "\n" (stored as CR LF, as in a script member);
  // the source line starts at 1.
  void Script(const std::string& text) {
    ASSERT_TRUE(adv().Story().Interpreter().Tokens().LoadText("SCP\\test.scp", CrlfScript(text)));
    adv().Story().Interpreter().Tokens().line = 1;
  }

  // Runs frames until the effect wait is over (at most limit); the number
  // of frames that ran.
  int FramesUntilIdle(int limit = 1000) {
    for (int n = 1; n <= limit; ++n) {
      host_.Frame();
      if (!adv().Story().State().EffectBusy()) return n;
    }
    return -1;
  }

  bool Logged(const std::string& text) const {
    for (const std::string& line : gLog.Lines())
      if (line.find(text) != std::string::npos) return true;
    return false;
  }
  int CountLogged(const std::string& text) const {
    int n = 0;
    for (const std::string& line : gLog.Lines())
      if (line.find(text) != std::string::npos) ++n;
    return n;
  }

  std::vector<uint32_t> Shot() {
    std::vector<uint32_t> pixels = host_.Shot();
    pixels.resize(static_cast<size_t>(kScreenWidth) * kScreenHeight);
    return pixels;
  }
  static uint32_t At(const std::vector<uint32_t>& p, int x, int y) { return p[y * kScreenWidth + x] & 0xFFFFFF; }

  TempDir dir_;
  AdvTestHost host_;
  CTestScreens screens_ = StoryScreens();
};

}  // namespace chr_test
