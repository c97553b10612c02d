#include "sample_system_pictures.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "resources/image.h"
#include "sample_build.h"
#include "temp_dir.h"

namespace {

bool Overlap(const SampleRegion& a, const SampleRegion& b) {
  return a.picture == b.picture && a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h &&
         b.y < a.y + a.h;
}

bool Contains(const SampleRegion& r, int x, int y) {
  return x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h;
}

struct Texel {
  uint8_t b, g, r, a;
};

Texel TexelAt(const CImage32& image, int x, int y) {
  const uint8_t* p = image.GetPixels() + (static_cast<size_t>(y) * 256 + x) * 4;
  return {p[0], p[1], p[2], p[3]};
}

// The rectangles fit the pictures and share texels only where the engine
// itself cuts two sprites from the same texels (the overwrite switch's lit
// state and the timed-choice gauge cells below its upper half).
TEST(SampleSystemPictures, RectanglesFitAndOnlyTheKnownPairShareTexels) {
  const auto& regions = SampleSystemPictureRegions();
  for (size_t i = 0; i < regions.size(); ++i) {
    const SampleRegion& r = regions[i];
    SCOPED_TRACE(r.use);
    EXPECT_GE(r.picture, 0);
    EXPECT_LT(r.picture, 4);
    EXPECT_GT(r.w, 0);
    EXPECT_GT(r.h, 0);
    EXPECT_GE(r.x, 0);
    EXPECT_GE(r.y, 0);
    EXPECT_LE(r.x + r.w, 256);
    EXPECT_LE(r.y + r.h, 256);
    for (size_t j = i + 1; j < regions.size(); ++j) {
      if (!Overlap(r, regions[j])) continue;
      const bool known = r.picture == 3 && r.x == 224 && r.y == 192 && regions[j].y == 208;
      EXPECT_TRUE(known) << "overlaps " << regions[j].use;
    }
  }
}

// Decoded through the engine's own loader, every rectangle shows its own
// colour (or shape), and every texel no rectangle covers is the checker.
TEST(SampleSystemPictures, DecodedPicturesShowEveryRectangle) {
  std::vector<std::pair<std::string, std::vector<uint8_t>>> members;
  ASSERT_TRUE(BuildSampleSystemPictures(&members));
  ASSERT_EQ(members.size(), 4u);
  const auto& regions = SampleSystemPictureRegions();
  for (int picture = 0; picture < 4; ++picture) {
    SCOPED_TRACE(members[picture].first);
    EXPECT_EQ(members[picture].first, kSampleSystemPictureNames[picture]);
    CImage32 image;
    ASSERT_EQ(image.LoadPngFromMemory(members[picture].second.data(), members[picture].second.size()), 0);
    ASSERT_EQ(image.GetWidth(), 256);
    ASSERT_EQ(image.GetHeight(), 256);

    std::set<uint32_t> fills;
    for (size_t i = 0; i < regions.size(); ++i) {
      const SampleRegion& r = regions[i];
      if (r.picture != picture) continue;
      SCOPED_TRACE(r.use);
      if (r.shape == SampleShape::kCorner || r.shape == SampleShape::kRing) {
        // White, opaque where the rounding is, clear outside it.
        const Texel inner = TexelAt(image, r.x + 7, r.y + 7);
        const Texel edge = TexelAt(image, r.x + 7, r.y);
        const Texel outside = TexelAt(image, r.x, r.y);
        EXPECT_EQ(outside.a, 0);
        EXPECT_EQ(edge.a, 255);
        EXPECT_EQ(inner.a, r.shape == SampleShape::kCorner ? 255 : 0);
        EXPECT_EQ(edge.r & edge.g & edge.b, 255);
        continue;
      }
      EXPECT_TRUE(fills.insert(r.rgb).second) << "colour used twice";
      // The top-right corner inside the border shows the fill, unless a
      // later rectangle is painted there.
      const int sx = r.x + r.w - 3;
      const int sy = r.y + 2;
      bool painted_over = false;
      for (size_t j = i + 1; j < regions.size(); ++j) {
        painted_over |= regions[j].picture == picture && Contains(regions[j], sx, sy);
      }
      if (painted_over) continue;
      const Texel t = TexelAt(image, sx, sy);
      EXPECT_EQ(t.r, (r.rgb >> 16) & 0xFF);
      EXPECT_EQ(t.g, (r.rgb >> 8) & 0xFF);
      EXPECT_EQ(t.b, r.rgb & 0xFF);
      EXPECT_EQ(t.a, 255);
    }

    for (int y = 0; y < 256; ++y) {
      for (int x = 0; x < 256; ++x) {
        bool covered = false;
        for (const SampleRegion& r : regions) covered |= r.picture == picture && Contains(r, x, y);
        if (covered) continue;
        const Texel t = TexelAt(image, x, y);
        const bool magenta = t.r == 255 && t.g == 0 && t.b == 255;
        const bool black = t.r == 0 && t.g == 0 && t.b == 0;
        ASSERT_TRUE((magenta || black) && t.a == 255) << x << "," << y;
      }
    }
  }
}

// The sample builder runs the generator, which puts the four pictures into
// system.pkd under the names the engine loads.
TEST(SampleSystemPictures, GeneratorAddsTheMembersToTheSystemArchive) {
  const SampleGenerator* generator = nullptr;
  for (const auto& [name, g] : SampleGenerators()) {
    if (name == "system_pictures") generator = &g;
  }
  ASSERT_NE(generator, nullptr);
  TempDir dir;
  SampleGame game(dir.path());
  std::string error;
  ASSERT_TRUE((*generator)(game, &error)) << error;
  for (const char* name : kSampleSystemPictureNames) EXPECT_TRUE(game.HasMember("system", name)) << name;
  EXPECT_FALSE(game.HasMember("bg", kSampleSystemPictureNames[0]));
}

}  // namespace
