// The title's game directory with the sample option picture in system.pkd
// and the default settings, for the option screen and the system menu.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "sample_option.h"
#include "screens/title_fixture.h"

class OptionScreenFixture : public TitleScreenTest {
 protected:
  void AddSystemMembers(PackMembers* members) override {
    if (!with_option_picture_) return;
    std::vector<std::pair<std::string, std::vector<uint8_t>>> picture;
    ASSERT_TRUE(BuildSampleOptionPicture(&picture));
    members->emplace_back(picture[0].first, std::string(picture[0].second.begin(), picture[0].second.end()));
  }

  // Starts the game with the default settings, as start-up leaves them
  // without a system.dat, and the pointer over nothing.
  ::testing::AssertionResult StartGame() {
    ::testing::AssertionResult started = host_.Start();
    if (!started) return started;
    adv().SetDefaultSettings();
    adv().Settings().Record().window_mode = 1;
    adv().MessageWindow().SetTextStyle(adv().Settings().Record().text_style);
    input().SetPointer(600, 580);
    return started;
  }

  // A key or a button pressed for one frame and released for the next (a
  // press is new only after a frame that saw it up).
  void PressKey(uint8_t code) { host_.Tap(code); }
  void ClickAt(int x, int y, int button = 0) { host_.Click(x, y, button); }
  void PointAt(int x, int y) {
    input().SetPointer(x, y);
    host_.Frame();
  }

  // The largest difference of the R, G and B channels.
  static int Distance(uint32_t a, uint32_t b) {
    int worst = 0;
    for (int shift : {0, 8, 16}) {
      const int d = std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF));
      if (d > worst) worst = d;
    }
    return worst;
  }
  // Pixels of the rectangle within tolerance of the colour.
  static int CountNear(const std::vector<uint32_t>& pixels, int left, int top, int right, int bottom, uint32_t rgb,
                       int tolerance) {
    int n = 0;
    for (int y = top; y < bottom; ++y)
      for (int x = left; x < right; ++x) n += Distance(At(pixels, x, y), rgb) <= tolerance ? 1 : 0;
    return n;
  }
  // The RGB of an RGBA picture's texel.
  static uint32_t Texel(const std::vector<uint8_t>& rgba, int width, int x, int y) {
    const uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
    return static_cast<uint32_t>(p[0] << 16 | p[1] << 8 | p[2]);
  }

  bool with_option_picture_ = true;
};
