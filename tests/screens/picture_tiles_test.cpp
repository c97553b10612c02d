// Cutting pictures into 16x16 tiles: where each tile's texels land, the
// UV rectangle and texture of its sprite, short and missing pictures, and
// the atlas between textures.
#include "screens/picture_tiles.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "resources/memory_gfx_device.h"

namespace {

// A picture whose every pixel names itself: B = x & 0xFF, G = y, R = id,
// A = x >> 8 | 0x80 (never 0, so a copied texel is told from a clear one).
void CodedPicture(CImage32* picture, int w, int h, uint8_t id) {
  ASSERT_TRUE(picture->Create(w, h));
  uint8_t* p = picture->GetPixels();
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      uint8_t* px = p + (static_cast<size_t>(y) * w + x) * 4;
      px[0] = static_cast<uint8_t>(x & 0xFF);
      px[1] = static_cast<uint8_t>(y);
      px[2] = id;
      px[3] = static_cast<uint8_t>((x >> 8) | 0x80);
    }
  }
}

uint32_t Coded(int x, int y, uint8_t id) {
  return static_cast<uint32_t>(x & 0xFF) | static_cast<uint32_t>(y & 0xFF) << 8 | static_cast<uint32_t>(id) << 16 |
         static_cast<uint32_t>((x >> 8) | 0x80) << 24;
}

class TileCutterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (CDynamicTexture& t : textures_) ASSERT_TRUE(t.Create(&device_, 256, 256, GfxFormat::A8R8G8B8));
  }
  // The texel (x, y) of texture i as the device holds it.
  uint32_t Texel(int i, int x, int y) {
    return static_cast<const CMemoryTexture&>(*textures_[i].GetTexture()).Texel32(x, y);
  }
  int Uploads(int i) { return static_cast<const CMemoryTexture&>(*textures_[i].GetTexture()).uploads; }

  CMemoryGfxDevice device_;
  CDynamicTexture textures_[3];
};

// The title's layout: seven 16x3 items then a 44x12 panel; here one item
// and the panel, so the tiles run over two texture boundaries.
TEST_F(TileCutterTest, TilesGoToTheirSlotsWithTheirSprites) {
  CImage32 item;
  CImage32 panel;
  CodedPicture(&item, 256, 48, 1);
  CodedPicture(&panel, 704, 192, 2);
  static CSprite item_sprites[16][3];
  static CSprite panel_sprites[44][12];
  CTileCutter cutter(textures_, 3, CTileCutter::kKeepAtlas);
  ASSERT_TRUE(cutter.Begin());
  cutter.Cut(item, 16, 3, &item_sprites[0][0]);
  EXPECT_EQ(cutter.Counter(), 48);
  cutter.Cut(panel, 44, 12, &panel_sprites[0][0]);
  cutter.Finish();
  EXPECT_EQ(cutter.Counter(), 48 + 528);

  struct Case {
    const char* what;
    CSprite* sprite;
    int col, row;  // in the picture
    uint8_t id;
    int tile;      // running index: 16 * row + col in the item, 48 + 44 * row + col in the panel
  };
  const Case cases[] = {
      {"the first tile", &item_sprites[0][0], 0, 0, 1, 0},
      {"the item's last column of its first row", &item_sprites[15][0], 15, 0, 1, 15},
      {"the item's second row", &item_sprites[0][1], 0, 1, 1, 16},
      {"the item's last tile", &item_sprites[15][2], 15, 2, 1, 47},
      {"the panel's first tile follows on", &panel_sprites[0][0], 0, 0, 2, 48},
      {"the last slot of texture 0", &panel_sprites[31][4], 31, 4, 2, 255},
      {"the first slot of texture 1", &panel_sprites[32][4], 32, 4, 2, 256},
      {"the last slot of texture 1", &panel_sprites[23][10], 23, 10, 2, 511},
      {"the last tile, in texture 2", &panel_sprites[43][11], 43, 11, 2, 575},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int texture = c.tile / 256;
    const int slot = c.tile % 256;
    const int sx = (slot % 16) * 16;
    const int sy = (slot / 16) * 16;
    EXPECT_EQ(c.sprite->GetTexture(), &textures_[texture]);
    EXPECT_FLOAT_EQ(c.sprite->GetX(), 16.0f * c.col);
    EXPECT_FLOAT_EQ(c.sprite->GetY(), 16.0f * c.row);
    EXPECT_FLOAT_EQ(c.sprite->GetWidth(), 16.0f);
    EXPECT_FLOAT_EQ(c.sprite->GetHeight(), 16.0f);
    EXPECT_EQ(c.sprite->GetAlpha(0), 255);
    // Drawn at (0, 0), the quad's corners carry the slot's UV rectangle.
    ASSERT_TRUE(c.sprite->Draw(&device_, 0, 0, 16, 16));
    const SpriteVertex* v = c.sprite->GetVertices();
    EXPECT_FLOAT_EQ(v[0].u, sx / 256.0f);
    EXPECT_FLOAT_EQ(v[0].v, sy / 256.0f);
    EXPECT_FLOAT_EQ(v[3].u, (sx + 16) / 256.0f);
    EXPECT_FLOAT_EQ(v[3].v, (sy + 16) / 256.0f);
    // The block's corners hold the picture's texels.
    for (int dy : {0, 15}) {
      for (int dx : {0, 15}) {
        EXPECT_EQ(Texel(texture, sx + dx, sy + dy), Coded(16 * c.col + dx, 16 * c.row + dy, c.id))
            << "texel " << dx << "," << dy;
      }
    }
  }
  // Texture 0 and 1 went up when their last slot was filled, texture 2 at
  // the end.
  EXPECT_EQ(Uploads(0), 1);
  EXPECT_EQ(Uploads(1), 1);
  EXPECT_EQ(Uploads(2), 1);
}

// Where the picture does not reach, the tile's texels are clear; its
// sprite is 16x16 all the same. Tiles past the last texture show nothing.
TEST_F(TileCutterTest, ShortMissingAndOverflowingPictures) {
  CImage32 short_picture;
  CodedPicture(&short_picture, 40, 40, 3);  // the third row and column have 8 pixels
  CImage32 missing;                          // no pixels at all
  static CSprite a[3][3];
  static CSprite b[2][1];
  CTileCutter cutter(textures_, 1, CTileCutter::kKeepAtlas);
  ASSERT_TRUE(cutter.Begin());
  cutter.Cut(short_picture, 3, 3, &a[0][0]);
  cutter.Cut(missing, 2, 1, &b[0][0]);
  cutter.SetCounter(255);
  static CSprite c[2][1];
  cutter.Cut(short_picture, 2, 1, &c[0][0]);
  cutter.Finish();

  // Tile (2, 2) is slot 8: texels 0..7 across and down copied, the rest 0.
  EXPECT_EQ(Texel(0, 128 + 7, 7), Coded(39, 39, 3));
  EXPECT_EQ(Texel(0, 128 + 8, 7), 0u);
  EXPECT_EQ(Texel(0, 128 + 7, 8), 0u);
  EXPECT_EQ(Texel(0, 128 + 15, 15), 0u);
  EXPECT_FLOAT_EQ(a[2][2].GetHeight(), 16.0f);
  // Tile (1, 0) of the missing picture is slot 10: clear.
  for (int x = 160; x < 176; ++x) EXPECT_EQ(Texel(0, x, 0), 0u);
  EXPECT_EQ(b[1][0].GetTexture(), &textures_[0]);
  // Slot 255 takes the first tile; the second has no texture left.
  EXPECT_EQ(Texel(0, 240, 240), Coded(0, 0, 3));
  EXPECT_EQ(c[0][0].GetTexture(), &textures_[0]);
  EXPECT_EQ(c[1][0].GetTexture(), nullptr);
  EXPECT_EQ(c[1][0].GetAlpha(0), 0);
  EXPECT_EQ(cutter.Counter(), 257);
}

// The galleries clear the atlas after each texture; a picture that ends on
// a texture's last slot keeps that texture's texels through Finish.
TEST_F(TileCutterTest, AClearedAtlasNeverOverwritesAFilledTexture) {
  CImage32 picture;
  CodedPicture(&picture, 256, 256, 4);  // exactly 256 tiles
  static CSprite sprites[16][16];
  CTileCutter cutter(textures_, 3, CTileCutter::kClearAtlas);
  ASSERT_TRUE(cutter.Begin());
  cutter.Cut(picture, 16, 16, &sprites[0][0]);
  cutter.Finish();
  EXPECT_EQ(Texel(0, 0, 0), Coded(0, 0, 4));
  EXPECT_EQ(Texel(0, 255, 255), Coded(255, 255, 4));
  EXPECT_EQ(Uploads(0), 1);

  // One more tile: texture 1 holds it and nothing of texture 0's tiles.
  static CSprite one[1][1];
  cutter.Cut(picture, 1, 1, &one[0][0]);
  cutter.Finish();
  EXPECT_EQ(Texel(1, 0, 0), Coded(0, 0, 4));
  EXPECT_EQ(Texel(1, 16, 0), 0u);
  EXPECT_EQ(Texel(1, 255, 255), 0u);
}

}  // namespace
