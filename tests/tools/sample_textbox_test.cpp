/*
 * Builds the text box members in memory and compares what they hold with the output of the drawing
 * functions. The two window pictures and the text table go through the PNG loaders, while the
 * glyph table is read byte by byte as a BMP. The last test runs the registered generator against a
 * game in a temporary directory. The other three each call Members() for a fresh set, so no state
 * passes between tests.
 */
#include "sample_textbox.h"

#include <gtest/gtest.h>

#include <map>

#include "resources/image.h"
#include "sample_build.h"
#include "temp_dir.h"

namespace {

// Turns the builder's list into a map so that tests can look members up by name. EXPECT is used
// because a failing ASSERT returns without a value, which a function returning a map cannot do.
// Looking up an absent name with operator[] gives an empty vector.
std::map<std::string, std::vector<uint8_t>> Members() {
  std::vector<std::pair<std::string, std::vector<uint8_t>>> built;
  EXPECT_TRUE(BuildSampleTextboxMembers(&built));
  return {built.begin(), built.end()};
}

// Decoded through the engine's loader, the two window pictures hold the
// window and the plate where the message window cuts them.
TEST(SampleTextbox, WindowPicturesHoldTheWindowWhereItIsCut) {
  auto members = Members();
  const std::vector<uint8_t> window = DrawSampleWindow();
  const std::vector<uint8_t> plate = DrawSampleNamePlate();
  CImage32 pictures[2];
  for (int i = 0; i < 2; ++i) {
    const std::vector<uint8_t>& png = members[i == 0 ? kSampleTextboxBg1 : kSampleTextboxBg2];
    ASSERT_EQ(pictures[i].LoadPngFromMemory(png.data(), png.size()), 0) << i;
    ASSERT_EQ(pictures[i].GetWidth(), 256);
    ASSERT_EQ(pictures[i].GetHeight(), 256);
  }
  // Window pixel (wx, wy) against the picture texel (B, G, R, A in memory).
  const auto same = [&](const std::vector<uint8_t>& rgba, int w, int sx, int sy, int picture, int tx, int ty) {
    // The drawn bytes are R, G, B, A, so bytes 0 and 2 are compared crosswise with the texel.
    const uint8_t* s = &rgba[(static_cast<size_t>(sy) * w + sx) * 4];
    const uint8_t* t = pictures[picture].GetPixels() + (static_cast<size_t>(ty) * 256 + tx) * 4;
    return s[0] == t[2] && s[1] == t[1] && s[2] == t[0] && s[3] == t[3];
  };
  // The 800-pixel-wide window is cut at x 256, 512 and 768. The first two pieces are stacked in
  // picture 0, the third is at the top of picture 1, and the last 32 columns lie below it.
  for (int y = 0; y < 128; ++y) {
    for (int x = 0; x < 256; ++x) {
      ASSERT_TRUE(same(window, 800, x, y, 0, x, y)) << x << "," << y;
      ASSERT_TRUE(same(window, 800, 256 + x, y, 0, x, 128 + y)) << x << "," << y;
      ASSERT_TRUE(same(window, 800, 512 + x, y, 1, x, y)) << x << "," << y;
      if (x < 32) {
        ASSERT_TRUE(same(window, 800, 768 + x, y, 1, x, 128 + y)) << x << "," << y;
      }
      // The 224 by 48 plate starts right of the 32-pixel window strip, so the two fill the
      // picture's width: 32 + 224 = 256.
      if (x < 224 && y < 48) {
        ASSERT_TRUE(same(plate, 224, x, y, 1, 32 + x, 128 + y)) << x << "," << y;
      }
    }
  }
  // The window: clear outside its rounded corners, an opaque border, a
  // translucent inside.
  const auto alpha = [&](int x, int y) { return window[(static_cast<size_t>(y) * 800 + x) * 4 + 3]; };
  EXPECT_EQ(alpha(0, 0), 0);
  EXPECT_EQ(alpha(799, 127), 0);
  EXPECT_EQ(alpha(400, 4), 255);
  EXPECT_EQ(alpha(4, 64), 255);
  EXPECT_GT(alpha(400, 64), 150);
  EXPECT_LT(alpha(400, 64), 255);
}

TEST(SampleTextbox, TheTextTableCarriesTheWaitIconFramesAsTexels) {
  auto members = Members();
  const std::vector<uint8_t>& png = members[kSampleTextTable];
  CImage16 table;
  ASSERT_EQ(table.LoadPngFromMemory(png.data(), png.size()), 0);
  ASSERT_EQ(table.GetWidth(), 256);
  ASSERT_EQ(table.GetHeight(), 256);
  const std::vector<uint16_t> want = DrawSampleTextTable();
  const uint8_t* bytes = table.GetPixels();
  std::vector<int> inked(64, 0);
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 256; ++x) {
      const size_t i = static_cast<size_t>(y) * 256 + x;
      // Each texel is stored low byte first; its top four bits count as ink below.
      const uint16_t texel = static_cast<uint16_t>(bytes[2 * i] | bytes[2 * i + 1] << 8);
      ASSERT_EQ(texel, want[i]) << x << "," << y;
      // The table is 8 cells of 32 texels across. For example, x 70, y 100 falls in cell 3 * 8 + 2
      // = 26, the first one expected to have ink.
      if (texel >> 12) ++inked[(y / 32) * 8 + x / 32];
    }
  // Ink in cells 26 to 39 only; the frames differ (the icon moves).
  for (int cell = 0; cell < 64; ++cell) {
    if (cell >= 26 && cell <= 39) EXPECT_GT(inked[cell], 40) << cell;
    else EXPECT_EQ(inked[cell], 0) << cell;
  }
  // Copies one frame's cell out of the drawn table, which the loop above has already matched to
  // the decoded one. Frame 3 is cell 29, whose origin is x 160, y 96.
  const auto frame = [&](int f) {
    std::vector<uint16_t> texels;
    const int cx = 32 * ((26 + f) % 8), cy = 32 * ((26 + f) / 8);
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x) texels.push_back(want[(cy + y) * 256 + cx + x]);
    return texels;
  };
  EXPECT_NE(frame(0), frame(3));
  EXPECT_NE(frame(3), frame(10));
}

TEST(SampleTextbox, TheGlyphTableIsA4BitBmpStoredBottomUp) {
  auto members = Members();
  const std::vector<uint8_t>& bmp = members[kSampleGlyphTable];
  // 14 bytes of file header, 40 of info header and 16 palette entries of 4 bytes make 118; 128
  // rows of 64 bytes add 8192, giving 8310.
  ASSERT_EQ(bmp.size(), 8310u);
  const auto u32 = [&](size_t at) { return bmp[at] | bmp[at + 1] << 8 | bmp[at + 2] << 16 | bmp[at + 3] << 24; };
  EXPECT_EQ(bmp[0], 'B');
  EXPECT_EQ(bmp[1], 'M');
  EXPECT_EQ(u32(2), 8310);
  EXPECT_EQ(u32(10), 118);
  EXPECT_EQ(u32(14), 40);
  EXPECT_EQ(u32(18), 128);
  // A positive height in a BMP means that the bottom row is stored first.
  EXPECT_EQ(u32(22), 128);
  EXPECT_EQ(bmp[28] | bmp[29] << 8, 4);
  const std::vector<uint8_t> levels = DrawSampleGlyphTableLevels();
  for (int row = 0; row < 128; ++row)
    for (int x = 0; x < 128; ++x) {
      // Two pixels share a byte, the left one in the high half. For row 0, x 5 this reads byte 118
      // + 127 * 64 + 2 = 8248 and takes its low half. Rows of 64 bytes need no padding to a
      // multiple of four.
      const uint8_t b = bmp[118 + (127 - row) * 64 + x / 2];
      ASSERT_EQ(x % 2 == 0 ? b >> 4 : b & 0x0F, levels[row * 128 + x]) << x << "," << row;
    }
  // Sixteen glyphs with ink, each different.
  std::vector<std::vector<uint8_t>> glyphs;
  for (int n = 0; n < 16; ++n) {
    std::vector<uint8_t> g;
    // Glyphs sit four to a row, so glyph 6 starts at x 64, y 32.
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x) g.push_back(levels[(32 * (n / 4) + y) * 128 + 32 * (n % 4) + x]);
    int ink = 0;
    for (uint8_t l : g) ink += l != 0;
    EXPECT_GT(ink, 80) << n;
    // Comparing with the earlier glyphs alone still covers each pair once.
    for (const auto& other : glyphs) EXPECT_NE(g, other) << n;
    glyphs.push_back(g);
  }
}

TEST(SampleTextbox, GeneratorAddsTheMembersToTheSystemArchive) {
  // The pointer is used after the loop, so it needs SampleGenerators() to hand out a container
  // that outlives the loop.
  const SampleGenerator* generator = nullptr;
  for (const auto& [name, g] : SampleGenerators())
    if (name == "textbox") generator = &g;
  ASSERT_NE(generator, nullptr);
  TempDir dir;
  SampleGame game(dir.path());
  std::string error;
  ASSERT_TRUE((*generator)(game, &error)) << error;
  for (const char* name : {kSampleTextboxBg1, kSampleTextboxBg2, kSampleTextTable, kSampleGlyphTable})
    EXPECT_TRUE(game.HasMember("system", name)) << name;
}

}  // namespace
