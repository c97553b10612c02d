// Pictures into a layer's cells: every texel of every texture, for each
// form a picture may take (the one-pass decoder's and libpng's), sizes
// smaller and larger than the layer, and a failed load.
#include "script/layer_cells.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "layer_fixture.h"
#include "pack_fixture.h"
#include "png_writer.h"
#include "resources/memory_gfx_device.h"
#include "resources/pack_file.h"
#include "temp_dir.h"

namespace {

// The background layer: 50 x 38 cells on 8 textures, 800 x 600 pixels.
constexpr int kColumns = 50, kRows = 38, kTextures = 8, kWidth = 800, kHeight = 600;

// The B, G, R, A texel that texel (x, y) of texture k must hold for a
// coordinate picture of the given size, with alpha 255 (0 where nothing).
uint32_t ExpectedTexel(int k, int x, int y, int width, int height) {
  const int n = 256 * k + (y / 16) * 16 + x / 16;
  if (n >= kColumns * kRows) return 0;
  const int px = 16 * (n % kColumns) + x % 16;
  const int py = 16 * (n / kColumns) + y % 16;
  if (px >= std::min(width, kWidth) || py >= std::min(height, kHeight)) return 0;
  return 0xFF000000u | CoordinateColour(1, px, py);
}

std::vector<uint8_t> CoordinatePicture(int width, int height, PngColour colour, bool interlaced) {
  std::vector<uint8_t> rgba = CoordinateRgba(1, width, height);
  PngPicture picture = MakeRgbaPicture(width, height, rgba);
  if (colour == PngColour::kRgb) {
    picture.colour = PngColour::kRgb;
    picture.rows.clear();
    for (size_t i = 0; i < rgba.size(); i += 4) picture.rows.insert(picture.rows.end(), {rgba[i], rgba[i + 1], rgba[i + 2]});
  }
  picture.interlaced = interlaced;
  std::vector<uint8_t> png;
  EXPECT_TRUE(EncodePng(picture, &png));
  return png;
}

TEST(LayerCells, EveryTexelOfEveryTextureForEachFormAndSize) {
  struct Case {
    const char* name;
    int width, height;
    PngColour colour;
    bool interlaced;
  } cases[] = {
      {"RGBA", 800, 600, PngColour::kRgba, false},
      {"RGB", 800, 600, PngColour::kRgb, false},
      {"interlaced (libpng)", 800, 600, PngColour::kRgba, true},
      {"smaller, not on cell edges", 757, 533, PngColour::kRgb, false},
      {"larger", 900, 650, PngColour::kRgba, false},
  };
  TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CPackFile pack;
    ASSERT_TRUE(OpenPack(dir / "bg.pkd",
                         {{"BG\\x.png", AsString(CoordinatePicture(c.width, c.height, c.colour, c.interlaced))},
                          {"BG\\full.png", AsString(SolidPng(0x334455, 1024, 1024))}},
                         &pack));
    CMemoryGfxDevice device;
    CDynamicTexture textures[kTextures];
    for (CDynamicTexture& t : textures) ASSERT_TRUE(t.Create(&device, 256, 256, GfxFormat::A8R8G8B8));
    // Texels a load must overwrite, so that a texel left alone shows.
    for (auto& t : device.textures) std::fill(t->bytes.begin(), t->bytes.end(), 0x77);

    // The cells have held a picture that covers everything before.
    CLayerCells cells(kColumns, kRows, kTextures, kWidth, kHeight);
    ASSERT_EQ(cells.Load("BG\\full.png", pack), 0);
    ASSERT_EQ(cells.Load("BG\\x.png", pack), 0);
    EXPECT_EQ(cells.PictureWidth(), c.width);
    EXPECT_EQ(cells.PictureHeight(), c.height);
    cells.Upload(textures);
    int wrong = 0;
    for (int k = 0; k < kTextures; ++k) {
      for (int y = 0; y < 256; ++y) {
        for (int x = 0; x < 256; ++x) {
          const uint32_t want = ExpectedTexel(k, x, y, c.width, c.height);
          const uint32_t got = device.textures[static_cast<size_t>(k)]->Texel32(x, y);
          if (got != want && ++wrong <= 3) ADD_FAILURE() << "texture " << k << " texel (" << x << ", " << y << ")";
        }
      }
    }
    EXPECT_EQ(wrong, 0);
  }
}

TEST(LayerCells, AMemberThatIsNotAPictureFailsAsTheLoaderDoes) {
  TempDir dir;
  CPackFile pack;
  std::vector<uint8_t> damaged = CoordinatePicture(800, 600, PngColour::kRgba, false);
  damaged[damaged.size() / 2] ^= 0x5A;  // inside the image data: its CRC no longer holds
  ASSERT_TRUE(OpenPack(dir / "bg.pkd", {{"BG\\damaged.png", AsString(damaged)}, {"BG\\text.png", "not a picture"}},
                       &pack));
  for (const char* member : {"BG\\damaged.png", "BG\\text.png", "BG\\missing.png"}) {
    SCOPED_TRACE(member);
    CLayerCells cells(kColumns, kRows, kTextures, kWidth, kHeight);
    EXPECT_EQ(cells.Load(member, pack), -1);
  }
}

}  // namespace
