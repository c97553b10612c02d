// Managed textures: creation and its failures, what the uploads write
// (read back by drawing the texture), and the sprite texture cache.
#include "resources/dynamic_texture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "offscreen_scene.h"
#include "platform/message_box.h"
#include "platform/sjis_literal.h"
#include "recording_gfx_device.h"
#include "resources/image.h"
#include "resources/sprite.h"

namespace {

// Collects the message boxes shown while it lives.
class BoxCatcher {
 public:
  BoxCatcher() {
    SetMessageBoxSink([this](const std::string& caption, const std::string& text, MessageBoxIcon) {
      captions.push_back(caption);
      texts.push_back(text);
    });
  }
  ~BoxCatcher() { SetMessageBoxSink(nullptr); }
  std::vector<std::string> captions;
  std::vector<std::string> texts;
};

using DynamicTextureTest = OffscreenScene;

TEST_F(DynamicTextureTest, CreateTakesTheFormatsOfItsTable) {
  struct Case {
    uint32_t format;
    int width, height;
    bool created;
    int bytes_per_texel;
    const char* box;  // caption of the message box, or nullptr for none
  };
  const Case cases[] = {
      {21, 256, 256, true, 4, nullptr},   // A8R8G8B8
      {22, 256, 256, true, 4, nullptr},   // X8R8G8B8
      {23, 256, 256, true, 2, nullptr},   // R5G6B5
      {25, 256, 256, true, 2, nullptr},   // A1R5G5B5
      {26, 256, 256, true, 2, nullptr},   // A4R4G4B4
      {40, 256, 256, false, 0, SJIS("読み込めるフォーマットではない")},  // A8P8: the device has no palettes
      {41, 256, 256, false, 0, SJIS("読み込めるフォーマットではない")},  // P8
      {24, 256, 256, false, 0, nullptr},  // X1R5G5B5 is not in the table
      {0, 256, 256, false, 0, nullptr},
      {21, 0, 256, false, 0, SJIS("読み込めるフォーマットではない")},
      {21, 256, 1 << 20, false, 0, SJIS("読み込めるフォーマットではない")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("format " + std::to_string(c.format) + " size " + std::to_string(c.width) + "x" +
                 std::to_string(c.height));
    BoxCatcher boxes;
    CDynamicTexture texture;
    EXPECT_EQ(texture.Create(device_.get(), c.width, c.height, static_cast<GfxFormat>(c.format)), c.created);
    EXPECT_EQ(texture.IsCreated(), c.created);
    const uint8_t pixels[4] = {};
    EXPECT_EQ(texture.Upload(pixels, 1, 1), c.created ? 0 : -1);
    if (c.created) {
      EXPECT_EQ(texture.GetBytesPerTexel(), c.bytes_per_texel);
      EXPECT_EQ(texture.GetWidth(), c.width);
      EXPECT_EQ(texture.GetHeight(), c.height);
      ASSERT_NE(texture.GetTexture(), nullptr);
      EXPECT_EQ(static_cast<uint32_t>(texture.GetTexture()->Format()), c.format);
    } else {
      EXPECT_EQ(texture.GetTexture(), nullptr);
    }
    if (c.box) {
      ASSERT_EQ(boxes.captions.size(), 1u);
      EXPECT_EQ(boxes.captions[0], c.box);
      EXPECT_EQ(boxes.texts[0], "");
    } else {
      EXPECT_TRUE(boxes.captions.empty());
    }
  }
}

TEST(DynamicTextureFailures, DeviceFailuresShowTheirBoxAndLeaveTheHolderEmpty) {
  struct Case {
    GfxTextureError error;
    const char* box;
  };
  const Case cases[] = {
      {GfxTextureError::kOutOfMemory, SJIS("ビデオメモリーが足りない")},
      {GfxTextureError::kBadFormat, SJIS("読み込めるフォーマットではない")},
      {GfxTextureError::kBadSize, SJIS("読み込めるフォーマットではない")},
      {GfxTextureError::kDeviceGone, nullptr},
  };
  CRecordingGfxDevice device;
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.error));
    BoxCatcher boxes;
    CDynamicTexture texture;
    // A texture made before stays released when the new one fails.
    device.create_error = GfxTextureError::kNone;
    ASSERT_TRUE(texture.Create(&device, 256, 256, GfxFormat::A8R8G8B8));
    std::shared_ptr<CGfxTexture> old = texture.GetTexture();
    device.create_error = c.error;
    EXPECT_FALSE(texture.Create(&device, 256, 256, GfxFormat::A8R8G8B8));
    EXPECT_FALSE(texture.IsCreated());
    EXPECT_TRUE(old->IsReleased());
    uint32_t texel = 0;
    EXPECT_EQ(texture.Upload(&texel, 1, 1), -1);
    EXPECT_EQ(texture.UploadRect(&texel, 0, 0, 1, 1), -1);
    if (c.box) {
      ASSERT_EQ(boxes.captions.size(), 1u);
      EXPECT_EQ(boxes.captions[0], c.box);
    } else {
      EXPECT_TRUE(boxes.captions.empty());
    }
  }
  BoxCatcher boxes;
  CDynamicTexture texture;
  EXPECT_FALSE(texture.Create(nullptr, 256, 256, GfxFormat::A8R8G8B8));
  EXPECT_TRUE(boxes.captions.empty());
}

TEST_F(DynamicTextureTest, UploadsRefuseEmptyHoldersAndMismatchedPictures) {
  CDynamicTexture texture;
  std::vector<uint32_t> pixels(256 * 256, 0xFF112233u);
  EXPECT_EQ(texture.Upload(pixels.data(), 256, 256), -1);  // before Create
  EXPECT_EQ(texture.UploadRect(pixels.data(), 0, 0, 16, 16), -1);
  ASSERT_TRUE(texture.Create(device_.get(), 256, 256, GfxFormat::A8R8G8B8));
  EXPECT_EQ(texture.Upload(pixels.data(), 256, 256), 0);
  EXPECT_EQ(texture.UploadRect(pixels.data(), 0, 0, 16, 16), 0);
  EXPECT_EQ(texture.Upload(nullptr, 256, 256), -1);
  EXPECT_EQ(texture.UploadRect(nullptr, 0, 0, 16, 16), -1);

  CImage32 picture32;
  ASSERT_TRUE(picture32.Create(256, 256));
  CImage16 picture16;
  ASSERT_TRUE(picture16.Create(32, 32));
  EXPECT_EQ(texture.Upload(picture32), 0);
  EXPECT_EQ(texture.Upload(picture16), -1);  // 2-byte texels into a 4-byte texture

  CDynamicTexture glyphs;
  ASSERT_TRUE(glyphs.Create(device_.get(), 256, 256, GfxFormat::A4R4G4B4));
  EXPECT_EQ(glyphs.Upload(picture16), 0);
  EXPECT_EQ(glyphs.Upload(picture32), -1);

  texture.Release();
  EXPECT_FALSE(texture.IsCreated());
  EXPECT_EQ(texture.Upload(pixels.data(), 256, 256), -1);
  texture.Release();  // twice does nothing
  ASSERT_TRUE(texture.Create(device_.get(), 256, 256, GfxFormat::X8R8G8B8));
  EXPECT_EQ(texture.Upload(pixels.data(), 256, 256), 0);
}

// Expands a 16-bit A4R4G4B4 texel to the 0xFFRRGGBB that shows on screen.
uint32_t Expand4444(uint16_t texel) {
  const uint32_t r = (texel >> 8) & 0xF, g = (texel >> 4) & 0xF, b = texel & 0xF;
  return 0xFF000000u | (r * 17) << 16 | (g * 17) << 8 | (b * 17);
}

TEST_F(DynamicTextureTest, UploadsCopyOnlyTheOverlapOfSourceAndTexture) {
  constexpr int kSide = 16;
  struct Case {
    const char* name;
    bool four_bit;      // A4R4G4B4 instead of A8R8G8B8
    bool whole;         // Upload (at 0, 0) instead of UploadRect
    int x, y, w, h;     // the source block and where it goes
  };
  const Case cases[] = {
      {"whole picture of the texture's size", false, true, 0, 0, 16, 16},
      {"smaller picture", false, true, 0, 0, 10, 6},
      {"larger picture", false, true, 0, 0, 20, 18},
      {"picture of one row", false, true, 0, 0, 16, 1},
      {"rectangle inside", false, false, 3, 5, 4, 4},
      {"rectangle over the bottom-right corner", false, false, 12, 12, 8, 8},
      {"rectangle over the top-left corner", false, false, -3, -2, 8, 8},
      {"rectangle wholly outside", false, false, 16, 0, 4, 4},
      {"empty rectangle", false, false, 2, 2, 0, 4},
      {"16-bit rectangle inside", true, false, 8, 4, 4, 8},
      {"16-bit rectangle over the left edge", true, false, -4, 4, 8, 8},
      {"16-bit smaller picture", true, true, 0, 0, 5, 7},
  };
  // Each case gets its own 16x16 texture, drawn 1:1 in a row of cells.
  std::vector<std::unique_ptr<CDynamicTexture>> textures;
  std::vector<CSprite> sprites(std::size(cases));
  int index = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto texture = std::make_unique<CDynamicTexture>();
    const GfxFormat format = c.four_bit ? GfxFormat::A4R4G4B4 : GfxFormat::A8R8G8B8;
    ASSERT_TRUE(texture->Create(device_.get(), kSide, kSide, format));
    // The base contents, then the upload under test.
    if (c.four_bit) {
      std::vector<uint16_t> base(kSide * kSide, 0xF00Fu);
      ASSERT_EQ(texture->Upload(base.data(), kSide, kSide), 0);
      std::vector<uint16_t> source(std::max(c.w * c.h, 1));
      for (int sy = 0; sy < c.h; ++sy)
        for (int sx = 0; sx < c.w; ++sx) source[sy * c.w + sx] = static_cast<uint16_t>(0xF000u | sx << 8 | sy << 4 | 0x5);
      EXPECT_EQ(c.whole ? texture->Upload(source.data(), c.w, c.h) : texture->UploadRect(source.data(), c.x, c.y, c.w, c.h), 0);
    } else {
      std::vector<uint32_t> base(kSide * kSide, 0xFF0000FFu);
      ASSERT_EQ(texture->Upload(base.data(), kSide, kSide), 0);
      std::vector<uint32_t> source(std::max(c.w * c.h, 1));
      for (int sy = 0; sy < c.h; ++sy)
        for (int sx = 0; sx < c.w; ++sx) source[sy * c.w + sx] = 0xFF000000u | sx << 16 | sy << 8 | 0x80;
      EXPECT_EQ(c.whole ? texture->Upload(source.data(), c.w, c.h) : texture->UploadRect(source.data(), c.x, c.y, c.w, c.h), 0);
    }
    sprites[index].Init(0, 0, kSide, kSide, 0, 0, 1, 1, texture.get());
    sprites[index].Draw(device_.get(), static_cast<float>(20 * index), 0, kSide, kSide);
    textures.push_back(std::move(texture));
    ++index;
  }
  auto pixels = Read();
  index = 0;
  for (const Case& c : cases) {
    int mismatches = 0;
    for (int ty = 0; ty < kSide; ++ty) {
      for (int tx = 0; tx < kSide; ++tx) {
        const int sx = tx - c.x, sy = ty - c.y;
        const bool from_source = sx >= 0 && sx < c.w && sy >= 0 && sy < c.h;
        uint32_t want;
        if (c.four_bit) {
          want = from_source ? Expand4444(static_cast<uint16_t>(0xF000u | sx << 8 | sy << 4 | 0x5)) : Expand4444(0xF00F);
        } else {
          want = from_source ? (0xFF000000u | sx << 16 | sy << 8 | 0x80) : 0xFF0000FFu;
        }
        const uint32_t got = At(pixels, 20 * index + tx, ty);
        if (got != want && mismatches++ < 3) {
          ADD_FAILURE() << c.name << ": texel " << tx << "," << ty << " got " << Hex(got) << " want " << Hex(want);
        }
      }
    }
    EXPECT_EQ(mismatches, 0) << c.name;
    ++index;
  }
}

TEST_F(DynamicTextureTest, CreatingAgainReleasesTheOldTextureAndTheSpriteCache) {
  const std::vector<uint32_t> red(16 * 16, 0xFFFF0000u), green(16 * 16, 0xFF00FF00u);
  CDynamicTexture holder;
  ASSERT_TRUE(holder.Create(device_.get(), 16, 16, GfxFormat::A8R8G8B8));
  ASSERT_EQ(holder.Upload(red.data(), 16, 16), 0);
  CSprite sprite;
  sprite.Init(0, 0, 16, 16, 0, 0, 1, 1, &holder);
  sprite.Draw(device_.get(), 0, 0, 16, 16);
  ASSERT_EQ(gLastSpriteTexture, &holder);

  // The holder gets a new texture: the next draw must bind it, not trust
  // the cache that still named the holder.
  std::shared_ptr<CGfxTexture> old = holder.GetTexture();
  ASSERT_TRUE(holder.Create(device_.get(), 16, 16, GfxFormat::A8R8G8B8));
  EXPECT_TRUE(old->IsReleased());
  EXPECT_NE(holder.GetTexture(), old);
  EXPECT_EQ(gLastSpriteTexture, nullptr);
  ASSERT_EQ(holder.Upload(green.data(), 16, 16), 0);
  sprite.Draw(device_.get(), 20, 0, 16, 16);

  // Released: the sprite draws untextured (its vertex colour).
  sprite.SetColor(0x0080FF);
  sprite.Draw(device_.get(), 40, 0, 16, 16);
  ASSERT_EQ(gLastSpriteTexture, &holder);
  holder.Release();
  EXPECT_EQ(gLastSpriteTexture, nullptr);
  sprite.Draw(device_.get(), 60, 0, 16, 16);

  auto pixels = Read();
  EXPECT_EQ(At(pixels, 8, 8), 0xFFFF0000u);
  EXPECT_EQ(At(pixels, 28, 8), 0xFF00FF00u);
  EXPECT_EQ(At(pixels, 48, 8), 0xFF008000u);  // green texels x the colour 0x0080FF
  EXPECT_EQ(At(pixels, 68, 8), 0xFF0080FFu);
}

TEST(DynamicTextureCache, ReleaseClearsTheCacheOnlyWhenItNamesTheHolder) {
  CRecordingGfxDevice device;
  CDynamicTexture a, b;
  ASSERT_TRUE(a.Create(&device, 256, 256, GfxFormat::A8R8G8B8));
  ASSERT_TRUE(b.Create(&device, 256, 256, GfxFormat::A8R8G8B8));
  gLastSpriteTexture = &b;
  a.Release();
  EXPECT_EQ(gLastSpriteTexture, &b);
  ASSERT_TRUE(a.Create(&device, 256, 256, GfxFormat::A8R8G8B8));
  EXPECT_EQ(gLastSpriteTexture, &b);
  b.Release();
  EXPECT_EQ(gLastSpriteTexture, nullptr);
  {
    CDynamicTexture scoped;
    ASSERT_TRUE(scoped.Create(&device, 256, 256, GfxFormat::A8R8G8B8));
    gLastSpriteTexture = &scoped;
  }
  EXPECT_EQ(gLastSpriteTexture, nullptr);  // the destructor releases
}

}  // namespace
