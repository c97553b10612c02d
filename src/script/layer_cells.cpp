/*
 * Cuts a picture into square cells and packs them as tiles into 256 by 256 textures of four bytes
 * per pixel, held in one buffer. Load takes the picture from the prefetch or decodes it, either
 * row by row straight into the tiles or whole and then through Cut. Both ways run Prepare before
 * the first PlaceRow, because it allocates the buffer and sets the cut size that PlaceRow relies
 * on. Upload hands the finished buffer to the textures.
 */
#include "script/layer_cells.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "resources/pack_file.h"
#include "resources/picture_prefetch.h"
#include "resources/png_rows.h"

namespace {

constexpr int kTextureSide = 256;
constexpr int kTilesPerRow = kTextureSide / kLayerCellSize;
constexpr size_t kTextureBytes = static_cast<size_t>(kTextureSide) * kTextureSide * 4;
constexpr size_t kTexturePitch = static_cast<size_t>(kTextureSide) * 4;

}  // namespace

// The one-pass decoder's rows into the cells.
class CLayerCells::PngSink : public IPngRowSink {
 public:
  explicit PngSink(CLayerCells* cells) : cells_(cells) {}
  bool Begin(int width, int height) override { return cells_->Prepare(width, height); }
  void Row(int y, const uint8_t* pixels, int channels) override { cells_->PlaceRow(y, pixels, channels, false); }

 private:
  // Not owned; the sink is a local of Load and ends before the cells do.
  CLayerCells* cells_;
};

// columns must not be 0, since Prepare divides by it, and columns * rows cells must fit the tiles
// of texture_count textures, since PlaceRow does not check.
CLayerCells::CLayerCells(int columns, int rows, int texture_count, int width, int height)
    : columns_(columns), rows_(rows), texture_count_(texture_count), width_(width), height_(height) {}

CLayerCells::~CLayerCells() = default;

bool CLayerCells::Prepare(int picture_width, int picture_height) {
  picture_width_ = picture_width;
  picture_height_ = picture_height;
  cut_width_ = std::clamp(picture_width, 0, std::min(width_, columns_ * kLayerCellSize));
  cut_height_ = std::clamp(picture_height, 0, std::min(height_, rows_ * kLayerCellSize));
  // The buffer is kept for later pictures, and its new bytes are uninitialized, so each tile has
  // to be either cleared below or fully written by PlaceRow.
  if (!texels_) texels_.reset(new (std::nothrow) uint8_t[kTextureBytes * static_cast<size_t>(texture_count_)]);
  if (!texels_) return false;
  // Every tile that the picture does not cover whole is cleared first:
  // those of the grid's cells beyond the picture and the tiles past the
  // grid's last cell.
  for (int n = 0; n < kTilesPerRow * kTilesPerRow * texture_count_; ++n) {
    const int c = n % columns_;
    const int r = n / columns_;
    // With 16-pixel cells and a cut width of 40, columns 0 and 1 are whole; column 2 would need
    // 48, so it is cleared and then gets only 8 pixels per row.
    const bool whole = n < columns_ * rows_ && kLayerCellSize * (c + 1) <= cut_width_ &&
                       kLayerCellSize * (r + 1) <= cut_height_;
    if (whole) continue;
    const int t = n % 256;
    // Texture, then tile row, then tile column: with 16 tiles per row, n = 300 is texture 1, t =
    // 44, row 2, column 12. The 256 matches the tiles of a texture only while kTilesPerRow is 16.
    uint8_t* tile = texels_.get() + kTextureBytes * static_cast<size_t>(n / 256) +
                    static_cast<size_t>(t / kTilesPerRow) * kLayerCellSize * kTexturePitch +
                    static_cast<size_t>(t % kTilesPerRow) * kLayerCellSize * 4;
    for (int y = 0; y < kLayerCellSize; ++y) std::memset(tile + y * kTexturePitch, 0, kLayerCellSize * 4);
  }
  return true;
}

void CLayerCells::PlaceRow(int y, const uint8_t* pixels, int channels, bool bgra) {
  // Rows outside the cut have no tile to go to.
  if (y < 0 || y >= cut_height_) return;
  const int r = y / kLayerCellSize;
  const size_t row_in_tile = static_cast<size_t>(y % kLayerCellSize) * kTexturePitch;
  for (int c = 0; kLayerCellSize * c < cut_width_; ++c) {
    const int n = columns_ * r + c;
    const int t = n % 256;
    uint8_t* out = texels_.get() + kTextureBytes * static_cast<size_t>(n / 256) +
                   static_cast<size_t>(t / kTilesPerRow) * kLayerCellSize * kTexturePitch + row_in_tile +
                   static_cast<size_t>(t % kTilesPerRow) * kLayerCellSize * 4;
    const int count = std::min(kLayerCellSize, cut_width_ - kLayerCellSize * c);
    const uint8_t* in = pixels + static_cast<size_t>(kLayerCellSize) * c * channels;
    if (bgra)
      std::memcpy(out, in, static_cast<size_t>(count) * 4);
    else
      PngPixelsToBgra(out, in, static_cast<size_t>(count), channels);
  }
}

int CLayerCells::Load(const std::string& member, const CPackFile& pack) {
  CImage32 picture;
  int result = 0;
  // Take's own negative result is passed on; -2 means that Cut could not get its buffer.
  if (CPicturePrefetch* prefetch = CPicturePrefetch::Active(); prefetch && prefetch->Take(member, pack, &picture, &result))
    return result < 0 ? result : (Cut(picture) ? 0 : -2);
  std::unique_ptr<uint8_t[]> bytes;
  const int member_size = pack.ReadMember(member, &bytes);
  if (member_size < 0) return member_size;
  PngSink sink(this);
  // Rows placed before a failure do no harm, as Cut prepares the tiles again and overwrites the
  // whole ones.
  if (DecodePlainPng(bytes.get(), static_cast<size_t>(member_size), &sink)) return 0;
  // What the one-pass decoder does not take, libpng decodes into a picture
  // that is then cut.
  result = picture.LoadPngFromMemory(bytes.get(), static_cast<size_t>(member_size));
  if (result < 0) return result;
  return Cut(picture) ? 0 : -2;
}

bool CLayerCells::Cut(const CImage32& picture) {
  const uint8_t* pixels = picture.GetPixels();
  const bool has_pixels = pixels != nullptr;
  // Without pixels the cut is 0 by 0: every tile is cleared, the row loop never touches the null
  // pointer, and the call succeeds.
  if (!Prepare(has_pixels ? picture.GetWidth() : 0, has_pixels ? picture.GetHeight() : 0)) return false;
  const size_t pitch = static_cast<size_t>(picture.GetWidth()) * 4;
  for (int y = 0; y < cut_height_; ++y) PlaceRow(y, pixels + y * pitch, 4, true);
  return true;
}

void CLayerCells::Upload(CDynamicTexture* textures) const {
  // textures must point to at least texture_count_ entries; before a buffer exists they are left
  // alone.
  if (!texels_) return;
  for (int i = 0; i < texture_count_; ++i)
    textures[i].Upload(texels_.get() + kTextureBytes * static_cast<size_t>(i), kTextureSide, kTextureSide);
}
