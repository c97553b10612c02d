/*
 * Checks the generated character pictures twice: first as PNG data decoded by the engine's own
 * loader and probed pixel by pixel, then as members that the registered generator puts into the
 * chr archive of a SampleGame.
 */
#include "sample_characters.h"

#include <gtest/gtest.h>

#include <string>

#include "resources/image.h"
#include "sample_build.h"
#include "temp_dir.h"

namespace {

// Pixels are four bytes with alpha last, row by row: at width 512 the point (256, 5) reads byte (5
// * 512 + 256) * 4 + 3 = 11267. The coordinates are not checked and must lie inside the picture.
uint8_t AlphaAt(const CImage32& image, int x, int y) {
  return image.GetPixels()[(static_cast<size_t>(y) * image.GetWidth() + x) * 4 + 3];
}

// Every picture decodes through the engine's loader at 512x600, with
// transparent surroundings, an opaque figure standing on the bottom edge,
// anti-aliased (partly transparent) edges, and differs from every other.
TEST(SampleCharacters, PicturesAreFiguresOnTransparentGround) {
  std::vector<std::pair<std::string, std::vector<uint8_t>>> members;
  ASSERT_TRUE(BuildSampleCharacters(&members));
  ASSERT_EQ(members.size(), static_cast<size_t>(kSampleCharacterCount * kSampleCharacterExpressions));
  std::vector<std::vector<uint8_t>> pixels;
  for (const auto& [name, png] : members) {
    SCOPED_TRACE(name);
    EXPECT_EQ(name.rfind("CHR\\chara_", 0), 0u);
    CImage32 image;
    ASSERT_EQ(image.LoadPngFromMemory(png.data(), png.size()), 0);
    ASSERT_EQ(image.GetWidth(), 512);
    ASSERT_EQ(image.GetHeight(), 600);
    // The four corners and a point just above the head.
    for (auto [x, y] : {std::pair{0, 0}, {511, 0}, {0, 599}, {511, 599}, {256, 5}}) EXPECT_EQ(AlphaAt(image, x, y), 0);
    for (auto [x, y] : {std::pair{256, 160}, {256, 599}, {256, 450}}) EXPECT_EQ(AlphaAt(image, x, y), 255);
    // Counts pixels that are neither clear nor opaque; a figure with hard edges would give 0.
    int partial = 0;
    for (int y = 0; y < 600; ++y)
      for (int x = 0; x < 512; ++x) partial += AlphaAt(image, x, y) > 0 && AlphaAt(image, x, y) < 255;
    EXPECT_GT(partial, 1000);
    const uint8_t* p = image.GetPixels();
    // Copied, because the image is destroyed at the end of each round while the comparison below
    // needs all of them.
    pixels.emplace_back(p, p + image.GetByteSize());
  }
  for (size_t i = 0; i < pixels.size(); ++i)
    for (size_t j = i + 1; j < pixels.size(); ++j) EXPECT_NE(pixels[i], pixels[j]) << i << " and " << j;
}

TEST(SampleCharacters, GeneratorAddsThemToTheCharacterArchive) {
  const SampleGenerator* generator = nullptr;
  for (const auto& [name, g] : SampleGenerators()) {
    if (name == "characters") generator = &g;
  }
  ASSERT_NE(generator, nullptr);
  TempDir dir;
  SampleGame game(dir.path());
  std::string error;
  ASSERT_TRUE((*generator)(game, &error)) << error;
  // Characters count from 0 but expressions from 1, so the inner loop includes its upper limit.
  for (int c = 0; c < kSampleCharacterCount; ++c)
    for (int e = 1; e <= kSampleCharacterExpressions; ++e)
      EXPECT_TRUE(game.HasMember("chr", "CHR\\" + SampleCharacterFile(c, e))) << c << "," << e;
}

}  // namespace
