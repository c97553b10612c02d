// Managed textures: creation and its failures, what the uploads write
// (read back by drawing the texture), and what sprites bind after a release.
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
  // The sink captures this, so a catcher must stay where it was built and be the one in use. Two
  // with overlapping lifetimes would not nest: the inner one's destructor sets the sink to nullptr
  // rather than putting the outer one back.
  BoxCatcher() {
    SetMessageBoxSink([this](const std::string& caption, const std::string& text, MessageBoxIcon) {
      captions.push_back(caption);
      texts.push_back(text);
    });
  }
  // The destructor body runs before the members are destroyed, so the sink is gone before the
  // vectors it writes to.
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

// Walks one holder through empty, created, released and created again. Uploads return 0 on success
// and -1 when there is no texture, no source or a different texel size.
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
  // The 32x32 picture is smaller than the 256x256 texture it goes into below and is still
  // accepted: the bytes per texel must match, the dimensions need not.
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
  // A released holder can be used again, and with another format than before.
  ASSERT_TRUE(texture.Create(device_.get(), 256, 256, GfxFormat::X8R8G8B8));
  EXPECT_EQ(texture.Upload(pixels.data(), 256, 256), 0);
}

// Expands a 16-bit A4R4G4B4 texel to the 0xFFRRGGBB that shows on screen.
uint32_t Expand4444(uint16_t texel) {
  const uint32_t r = (texel >> 8) & 0xF, g = (texel >> 4) & 0xF, b = texel & 0xF;
  // Multiplying by 17 repeats the nibble, so 0x0 to 0xF spread evenly over 0x00 to 0xFF: 0x5
  // becomes 0x55 and 0xF becomes 0xFF. The texel's own alpha is dropped, which suits the opaque
  // texels used here.
  return 0xFF000000u | (r * 17) << 16 | (g * 17) << 8 | (b * 17);
}

// Each case fills a texture with plain blue, uploads a block over it and draws the result. The
// screen is read once after the loop, and each texel is then compared with what clipping the block
// to the texture should leave.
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
  // Every sprite is given a raw pointer to its texture holder. The holders are therefore allocated
  // one by one and owned through unique_ptr, so their addresses stay the same while the textures
  // vector grows.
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
      // At least one element, because the empty rectangle has 0 * 4 texels and an empty vector may
      // return a null data(). A null source is refused with -1, but this case expects 0.
      std::vector<uint16_t> source(std::max(c.w * c.h, 1));
      // Each source texel carries its own position, so a wrong offset or row length shows up as a
      // wrong colour. Column 3, row 2 gives 0xF325, expected on screen as 0xFF332255. The 16-bit
      // blocks are at most 8 texels a side, so both coordinates fit a nibble.
      for (int sy = 0; sy < c.h; ++sy)
        for (int sx = 0; sx < c.w; ++sx) source[sy * c.w + sx] = static_cast<uint16_t>(0xF000u | sx << 8 | sy << 4 | 0x5);
      EXPECT_EQ(c.whole ? texture->Upload(source.data(), c.w, c.h) : texture->UploadRect(source.data(), c.x, c.y, c.w, c.h), 0);
    } else {
      std::vector<uint32_t> base(kSide * kSide, 0xFF0000FFu);
      ASSERT_EQ(texture->Upload(base.data(), kSide, kSide), 0);
      std::vector<uint32_t> source(std::max(c.w * c.h, 1));
      // The same scheme with 8 bits per channel: column 3, row 2 gives 0xFF030280. Blue is 0x80
      // against the base's 0xFF, so even source texel (0, 0) can be told from the base.
      for (int sy = 0; sy < c.h; ++sy)
        for (int sx = 0; sx < c.w; ++sx) source[sy * c.w + sx] = 0xFF000000u | sx << 16 | sy << 8 | 0x80;
      // The result is 0 for the blocks that are empty or wholly outside as well: having nothing to
      // copy counts as success.
      EXPECT_EQ(c.whole ? texture->Upload(source.data(), c.w, c.h) : texture->UploadRect(source.data(), c.x, c.y, c.w, c.h), 0);
    }
    sprites[index].Init(0, 0, kSide, kSide, 0, 0, 1, 1, texture.get());
    // A step of 20 leaves 4 pixels between the 16-pixel cells, so neighbours cannot touch.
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
        // Maps the texture texel back into the source block. With the block at (-3, -2), texel (0,
        // 0) shows source texel (3, 2), so 0xFF030280 is wanted there; texel (5, 0) maps to column
        // 8 of an 8-wide block and keeps the base.
        const int sx = tx - c.x, sy = ty - c.y;
        const bool from_source = sx >= 0 && sx < c.w && sy >= 0 && sy < c.h;
        uint32_t want;
        if (c.four_bit) {
          want = from_source ? Expand4444(static_cast<uint16_t>(0xF000u | sx << 8 | sy << 4 | 0x5)) : Expand4444(0xF00F);
        } else {
          want = from_source ? (0xFF000000u | sx << 16 | sy << 8 | 0x80) : 0xFF0000FFu;
        }
        const uint32_t got = At(pixels, 20 * index + tx, ty);
        // The increment runs for each mismatch but only the first three are printed, so a broken
        // upload does not flood the log and the total below stays right.
        if (got != want && mismatches++ < 3) {
          ADD_FAILURE() << c.name << ": texel " << tx << "," << ty << " got " << Hex(got) << " want " << Hex(want);
        }
      }
    }
    EXPECT_EQ(mismatches, 0) << c.name;
    ++index;
  }
}

TEST_F(DynamicTextureTest, TrackedCellsAreEmptyWhileTheUploadsLeaveOnlyClearTexels) {
  CDynamicTexture texture;
  ASSERT_TRUE(texture.Create(device_.get(), 256, 256, GfxFormat::A8R8G8B8));
  EXPECT_FALSE(texture.IsTexelRectEmpty(0, 0, 16, 16)) << "not tracked";
  texture.TrackEmptyCells(16);
  EXPECT_TRUE(texture.IsTexelRectEmpty(0, 0, 256, 256)) << "a texture starts clear";

  // A picture of clear texels but two: alpha 1 in cell (1, 0), and black
  // of alpha 255 in cell (15, 15); colour without alpha counts as clear.
  std::vector<uint32_t> picture(256 * 256, 0x00FFFFFFu);
  picture[5 * 256 + 20] = 0x01000000u;
  picture[255 * 256 + 255] = 0xFF000000u;
  ASSERT_EQ(texture.Upload(picture.data(), 256, 256), 0);
  // Then a 2x2 block of colour into cell (2, 2), a clear 4x4 block over
  // the texel of cell (1, 0), and a clear whole cell (4, 0) after colour.
  const std::vector<uint32_t> colour(16 * 16, 0x80102030u), clear(16 * 16, 0u);
  ASSERT_EQ(texture.UploadRect(colour.data(), 40, 40, 2, 2), 0);
  ASSERT_EQ(texture.UploadRect(clear.data(), 18, 3, 4, 4), 0);
  ASSERT_EQ(texture.UploadRect(colour.data(), 64, 0, 16, 16), 0);
  ASSERT_EQ(texture.UploadRect(clear.data(), 64, 0, 16, 16), 0);
  // A picture smaller than the texture, coloured: it reaches into cells
  // (0..2, 0..1) and leaves the rest of those cells as they were.
  std::vector<uint32_t> small(40 * 20, 0xFF00FF00u);
  ASSERT_EQ(texture.Upload(small.data(), 40, 20), 0);

  struct Case {
    const char* what;
    int x, y, w, h;
    bool empty;
  };
  const Case cases[] = {
      {"cell (0, 2)", 0, 32, 16, 16, true},
      {"cell (1, 0): written over in part only, it keeps its colour", 16, 0, 16, 16, false},
      {"cell (15, 15)", 240, 240, 16, 16, false},
      {"cell (2, 2)", 32, 32, 16, 16, false},
      {"cell (3, 2) beside it", 48, 32, 16, 16, true},
      {"cell (4, 0), coloured, then cleared whole", 64, 0, 16, 16, true},
      {"cells (0..2, 0..1) of the small picture", 0, 0, 48, 16, false},
      {"cell (2, 1), partly in it", 32, 16, 16, 16, false},
      {"cell (3, 1) beside it", 48, 16, 16, 16, true},
      {"a part of an empty cell", 52, 36, 4, 4, true},
      {"three empty cells", 32, 48, 48, 16, true},
      {"a row with a coloured cell", 0, 240, 256, 16, false},
      {"outside the texture", 250, 0, 16, 16, false},
      {"nothing", 48, 32, 0, 16, false},
  };
  for (const Case& c : cases) EXPECT_EQ(texture.IsTexelRectEmpty(c.x, c.y, c.w, c.h), c.empty) << c.what;

  // Made again, the texture is clear again; released, nothing is known.
  ASSERT_TRUE(texture.Create(device_.get(), 256, 256, GfxFormat::A8R8G8B8));
  EXPECT_TRUE(texture.IsTexelRectEmpty(240, 240, 16, 16));
  texture.Release();
  EXPECT_FALSE(texture.IsTexelRectEmpty(0, 0, 16, 16));
  // Other formats are not tracked.
  CDynamicTexture glyphs;
  ASSERT_TRUE(glyphs.Create(device_.get(), 256, 256, GfxFormat::A4R4G4B4));
  glyphs.TrackEmptyCells(16);
  EXPECT_FALSE(glyphs.IsTexelRectEmpty(0, 0, 16, 16));
}

TEST_F(DynamicTextureTest, CreatingAgainReleasesTheOldTextureAndSpritesBindTheNewOne) {
  const std::vector<uint32_t> red(16 * 16, 0xFFFF0000u), green(16 * 16, 0xFF00FF00u);
  CDynamicTexture holder;
  ASSERT_TRUE(holder.Create(device_.get(), 16, 16, GfxFormat::A8R8G8B8));
  ASSERT_EQ(holder.Upload(red.data(), 16, 16), 0);
  CSprite sprite;
  sprite.Init(0, 0, 16, 16, 0, 0, 1, 1, &holder);
  sprite.Draw(device_.get(), 0, 0, 16, 16);
  ASSERT_EQ(device_->GetTexture(), holder.GetTexture().get());

  // The holder gets a new texture: the next draw must bind it, not keep
  // the old one the device still has bound.
  std::shared_ptr<CGfxTexture> old = holder.GetTexture();
  ASSERT_TRUE(holder.Create(device_.get(), 16, 16, GfxFormat::A8R8G8B8));
  EXPECT_TRUE(old->IsReleased());
  EXPECT_NE(holder.GetTexture(), old);
  EXPECT_NE(device_->GetTexture(), holder.GetTexture().get());
  ASSERT_EQ(holder.Upload(green.data(), 16, 16), 0);
  sprite.Draw(device_.get(), 20, 0, 16, 16);

  // Released: the sprite draws untextured (its vertex colour).
  sprite.SetColor(0x0080FF);
  sprite.Draw(device_.get(), 40, 0, 16, 16);
  ASSERT_EQ(device_->GetTexture(), holder.GetTexture().get());
  holder.Release();
  EXPECT_EQ(holder.GetTexture(), nullptr);
  sprite.Draw(device_.get(), 60, 0, 16, 16);

  auto pixels = Read();
  EXPECT_EQ(At(pixels, 8, 8), 0xFFFF0000u);
  EXPECT_EQ(At(pixels, 28, 8), 0xFF00FF00u);
  EXPECT_EQ(At(pixels, 48, 8), 0xFF008000u);  // green texels x the colour 0x0080FF
  EXPECT_EQ(At(pixels, 68, 8), 0xFF0080FFu);
}

TEST(DynamicTextureBinding, ReleasingAHolderChangesOnlyWhatItsOwnSpritesBind) {
  using Call = CRecordingGfxDevice::Call;
  CRecordingGfxDevice device;
  CDynamicTexture a, b;
  ASSERT_TRUE(a.Create(&device, 256, 256, GfxFormat::A8R8G8B8));
  ASSERT_TRUE(b.Create(&device, 256, 256, GfxFormat::A8R8G8B8));
  CSprite of_b;
  of_b.Init(0, 0, 16, 16, 0, 0, 1.0f / 16, 1.0f / 16, &b);
  const auto binds = [&] {
    return std::any_of(device.calls.begin(), device.calls.end(),
                       [](const Call& call) { return call.kind == Call::kSetTexture; });
  };
  of_b.Draw(&device, 0, 0, 16, 16);
  // Another holder released and made again: b stays bound.
  a.Release();
  ASSERT_TRUE(a.Create(&device, 256, 256, GfxFormat::A8R8G8B8));
  device.calls.clear();
  of_b.Draw(&device, 0, 0, 16, 16);
  EXPECT_FALSE(binds());
  // b itself made again: its sprite binds the new texture.
  b.Release();
  ASSERT_TRUE(b.Create(&device, 256, 256, GfxFormat::A8R8G8B8));
  device.calls.clear();
  of_b.Draw(&device, 0, 0, 16, 16);
  ASSERT_FALSE(device.calls.empty());
  EXPECT_EQ(device.calls.front(), CRecordingGfxDevice::Bind(b.GetTexture().get()));
  std::shared_ptr<CGfxTexture> kept;
  {
    CDynamicTexture scoped;
    ASSERT_TRUE(scoped.Create(&device, 256, 256, GfxFormat::A8R8G8B8));
    kept = scoped.GetTexture();
  }
  EXPECT_TRUE(kept->IsReleased());  // the destructor releases
}

}  // namespace
