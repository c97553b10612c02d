// Fixtures of the layer tests: backgrounds whose colours encode their own
// coordinates, archives holding them, a story frame stand-in that draws
// the layers the way the story frame does, and the layer commands run as
// the interpreter runs them (through the story driver).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/adv.h"
#include "png_writer.h"
#include "script/script_command.h"
#include "story_driver.h"
#include "test_screens.h"

// A picture's pixel (x, y) holds R = x mod 256, G = y mod 256 and
// B = tag << 4 | (x / 256) << 2 | y / 256, so a screen pixel names the
// picture and the picture pixel it shows. Tags 1 to 15; black decodes as
// tag 0.
inline uint32_t CoordinateColour(int tag, int x, int y) {
  return static_cast<uint32_t>(x & 0xFF) << 16 | static_cast<uint32_t>(y & 0xFF) << 8 |
         static_cast<uint32_t>(tag << 4 | (x >> 8) << 2 | (y >> 8));
}

// The coordinate picture's R, G, B, A bytes (opaque), rows top first.
inline std::vector<uint8_t> CoordinateRgba(int tag, int width = 800, int height = 600) {
  std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
      const uint32_t colour = CoordinateColour(tag, x, y);
      p[0] = static_cast<uint8_t>(colour >> 16);
      p[1] = static_cast<uint8_t>(colour >> 8);
      p[2] = static_cast<uint8_t>(colour);
      p[3] = 255;
    }
  }
  return rgba;
}

inline std::vector<uint8_t> CoordinatePng(int tag, int width = 800, int height = 600) {
  std::vector<uint8_t> png;
  EXPECT_TRUE(EncodePng(MakeRgbaPicture(width, height, CoordinateRgba(tag, width, height)), &png));
  return png;
}

// One colour all over.
inline std::vector<uint8_t> SolidPng(uint32_t rgb, int width = 800, int height = 600) {
  std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4);
  for (size_t i = 0; i < rgba.size(); i += 4) {
    rgba[i] = static_cast<uint8_t>(rgb >> 16);
    rgba[i + 1] = static_cast<uint8_t>(rgb >> 8);
    rgba[i + 2] = static_cast<uint8_t>(rgb);
    rgba[i + 3] = 255;
  }
  std::vector<uint8_t> png;
  EXPECT_TRUE(EncodePng(MakeRgbaPicture(width, height, rgba), &png));
  return png;
}

inline std::string AsString(const std::vector<uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

struct Decoded {
  int tag;
  int x;
  int y;
  bool operator==(const Decoded&) const = default;
};

// A back-buffer pixel (B, G, R, X in memory) decoded.
inline Decoded Decode(uint32_t pixel) {
  const int r = static_cast<int>((pixel >> 16) & 0xFF);
  const int g = static_cast<int>((pixel >> 8) & 0xFF);
  const int b = static_cast<int>(pixel & 0xFF);
  return {b >> 4, ((b >> 2) & 3) << 8 | r, (b & 3) << 8 | g};
}

inline uint32_t PixelAt(const std::vector<uint32_t>& shot, int x, int y) {
  return shot[static_cast<size_t>(y) * kScreenWidth + static_cast<size_t>(x)];
}

inline int Red(uint32_t pixel) { return static_cast<int>((pixel >> 16) & 0xFF); }
inline int Blue(uint32_t pixel) { return static_cast<int>(pixel & 0xFF); }

// What the story frame does with the layers each frame, for the story
// row of a test's screen table.
inline void StoryLayersFlip(CADV& adv) {
  CStoryState& state = adv.Story().State();
  adv.Story().Effects().SetQuakeOffset(0, 0);
  if (state.Script() == 4 && adv.Story().Effects().QuakeRunning()) adv.Story().Effects().UpdateQuake(adv.FrameMs());
  adv.Story().Bg().UpdateBGLayer();
  FrameContext frame{adv.Device(),    adv.FrameInput(),  adv.Settings().Record(),
                     adv.FrameMs(), adv.FrameStamp(), adv.FrameStamp()};
  adv.MovieFrame().Flip(frame);
  adv.Story().Chr().UpdateChrLayer();
  if (adv.Story().History().Live().bg_wave != 0 || adv.Story().History().Live().chr_wave != 0) adv.Story().Bg().UpdateWave();
  if (state.Script() == 4 && !state.EffectBusy()) state.SetScript(0);
}

// Only the story's screen, drawing the layers as above.
inline CTestScreens StoryLayersScreens() {
  CTestScreens screens;
  screens.Set(kModeStory, nullptr, StoryLayersFlip);
  return screens;
}

// Runs a command through its row of the interpreter's command table, with
// the argument as the token after it (no argument: nothing follows).
inline ScriptNext RunCommand(CADV& adv, const std::string& word, const std::string& argument = "") {
  return StoryDriver(adv).Command(argument.empty() ? word : word + " " + argument);
}
