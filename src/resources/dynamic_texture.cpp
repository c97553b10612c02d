// Managed textures over the drawing device.
#include "resources/dynamic_texture.h"

#include <algorithm>
#include <cstddef>

#include "platform/message_box.h"
#include "platform/sjis_literal.h"
#include "resources/image.h"

// Keeps one device texture and uploads pixel blocks into it, clipped to its bounds. Create sets
// the size and the bytes per texel from which the uploads work out their row pitch. Each upload
// the device accepts is then passed to NoteUpload, which keeps a per-cell record of fully
// transparent areas, and IsTexelRectEmpty answers from that record. Release drops the texture and
// the record but keeps the cell size, so the next Create starts tracking again.
int DynamicTextureBytesPerTexel(GfxFormat format) {
  switch (static_cast<uint32_t>(format)) {
    case 21:  // A8R8G8B8
    case 22:  // X8R8G8B8
      return 4;
    case 23:  // R5G6B5
    case 25:  // A1R5G5B5
    case 26:  // A4R4G4B4
    case 40:  // A8P8
      return 2;
    case 41:  // P8
      return 1;
    default:
      return 0;
  }
}

CDynamicTexture::CDynamicTexture() = default;

CDynamicTexture::~CDynamicTexture() { Release(); }

bool CDynamicTexture::Create(CGfxDevice* device, int width, int height, GfxFormat format) {
  // The old texture goes first; sprites of this holder bind the new one.
  Release();
  if (device == nullptr) return false;
  const int bytes_per_texel = DynamicTextureBytesPerTexel(format);
  if (bytes_per_texel == 0) return false;

  GfxTextureError error = GfxTextureError::kNone;
  std::shared_ptr<CGfxTexture> texture = device->CreateTexture(width, height, format, &error);
  if (!texture) {
    // Errors without a case, such as kNone, fail silently.
    switch (error) {
      case GfxTextureError::kOutOfMemory:
        ShowMessageBox(SJIS("ビデオメモリーが足りない"), "");
        break;
      case GfxTextureError::kBadFormat:
      case GfxTextureError::kBadSize:
        ShowMessageBox(SJIS("読み込めるフォーマットではない"), "");
        break;
      default:
        break;
    }
    return false;
  }
  texture_ = std::move(texture);
  width_ = width;
  height_ = height;
  bytes_per_texel_ = bytes_per_texel;
  created_ = 1;
  // Comes last because TrackEmptyCells reads created_, the texture's format and the new sides.
  // Passing the stored cell size gives the new texture a fresh record.
  TrackEmptyCells(cell_size_);
  return true;
}

void CDynamicTexture::TrackEmptyCells(int cell_size) {
  cell_size_ = cell_size > 0 ? cell_size : 0;
  empty_cells_.clear();
  cell_columns_ = 0;
  // Leaving empty_cells_ empty is what switches tracking off, as Tracking() tests it. Cells must
  // divide both sides exactly: a 256x256 texture with 32-texel cells gives 8 columns and 64
  // entries.
  if (!created_ || cell_size_ == 0 || texture_->Format() != GfxFormat::A8R8G8B8 || width_ % cell_size_ != 0 ||
      height_ % cell_size_ != 0)
    return;
  // A texture starts with every texel 0.
  cell_columns_ = width_ / cell_size_;
  empty_cells_.assign(static_cast<size_t>(cell_columns_) * (height_ / cell_size_), 1);
}

bool CDynamicTexture::IsTexelRectEmpty(int left, int top, int width, int height) const {
  // Comparing left with width_ - width avoids the sum left + width, which could overflow for large
  // arguments.
  if (!Tracking() || width <= 0 || height <= 0 || left < 0 || top < 0 || left > width_ - width ||
      top > height_ - height)
    return false;
  // Dividing the last texel, not the one after it, gives the last cell touched. With 32-texel
  // cells, left 30 and width 4 cover texels 30 to 33, hence cells 0 and 1. One non-empty cell is
  // enough to answer false, even if the texels asked about are themselves clear.
  for (int cy = top / cell_size_; cy <= (top + height - 1) / cell_size_; ++cy) {
    for (int cx = left / cell_size_; cx <= (left + width - 1) / cell_size_; ++cx) {
      if (!empty_cells_[static_cast<size_t>(cy) * cell_columns_ + cx]) return false;
    }
  }
  return true;
}

// Expects a block already clipped to the texture, with pixels pointing at the texel that lands on
// (x, y); the cell indices are not checked here.
void CDynamicTexture::NoteUpload(const uint8_t* pixels, int x, int y, int w, int h, size_t pitch) {
  if (!Tracking()) return;
  const int cs = cell_size_;
  for (int cy = y / cs; cy <= (y + h - 1) / cs; ++cy) {
    for (int cx = x / cs; cx <= (x + w - 1) / cs; ++cx) {
      // The part of the cell the upload writes; the rest keeps its texels.
      const int x0 = std::max(x, cx * cs), x1 = std::min(x + w, (cx + 1) * cs);
      const int y0 = std::max(y, cy * cs), y1 = std::min(y + h, (cy + 1) * cs);
      const bool whole = x0 == cx * cs && x1 == (cx + 1) * cs && y0 == cy * cs && y1 == (cy + 1) * cs;
      uint8_t& empty = empty_cells_[static_cast<size_t>(cy) * cell_columns_ + cx];
      // A partly covered cell that already holds visible texels stays non-empty, since the record
      // doesn't say where those texels are. Only an upload covering the whole cell can make it
      // empty again; a partial one can keep an empty cell empty or end that state.
      if (!whole && !empty) continue;
      bool clear = true;
      for (int ty = y0; ty < y1 && clear; ++ty) {
        const uint8_t* row = pixels + static_cast<size_t>(ty - y) * pitch + static_cast<size_t>(x0 - x) * 4;
        for (int tx = x0; tx < x1; ++tx, row += 4) {
          if (row[3] != 0) {  // B, G, R, A in memory
            clear = false;
            break;
          }
        }
      }
      empty = clear ? 1 : 0;
    }
  }
}

int CDynamicTexture::Upload(const void* pixels, int src_width, int src_height) {
  if (!created_ || !texture_ || pixels == nullptr) return -1;
  if (src_width == width_ && src_height == height_) {
    if (!texture_->Upload(pixels)) return -1;
    NoteUpload(static_cast<const uint8_t*>(pixels), 0, 0, width_, height_,
               static_cast<size_t>(width_) * bytes_per_texel_);
    return 0;
  }
  // The copy is cropped to the smaller size, but the pitch still spans a full source row. A
  // 300x200 picture of 4-byte texels in a 256x256 texture copies 256x200 texels with a pitch of
  // 1200 bytes.
  const int w = std::min(src_width, width_);
  const int h = std::min(src_height, height_);
  if (w <= 0 || h <= 0) return 0;
  const int64_t pitch = static_cast<int64_t>(src_width) * bytes_per_texel_;
  if (pitch > INT32_MAX) return -1;
  if (!texture_->UploadRect(pixels, 0, 0, w, h, static_cast<int>(pitch))) return -1;
  NoteUpload(static_cast<const uint8_t*>(pixels), 0, 0, w, h, static_cast<size_t>(pitch));
  return 0;
}

int CDynamicTexture::Upload(const CImage32& picture) {
  // The raw Upload can't tell the picture's pixel size and would step through its rows with the
  // texture's, so a mismatch is refused here.
  if (!created_ || bytes_per_texel_ != 4) return -1;
  return Upload(picture.GetPixels(), picture.GetWidth(), picture.GetHeight());
}

int CDynamicTexture::Upload(const CImage16& picture) {
  if (!created_ || bytes_per_texel_ != 2) return -1;
  return Upload(picture.GetPixels(), picture.GetWidth(), picture.GetHeight());
}

int CDynamicTexture::UploadRect(const void* pixels, int x, int y, int w, int h) {
  if (!created_ || !texture_ || pixels == nullptr) return -1;
  if (w <= 0 || h <= 0) return 0;
  // The overlap of the block and the texture, in 64 bits so that no sum
  // of outside values can wrap.
  const int64_t left = std::max<int64_t>(x, 0);
  const int64_t top = std::max<int64_t>(y, 0);
  const int64_t right = std::min<int64_t>(static_cast<int64_t>(x) + w, width_);
  const int64_t bottom = std::min<int64_t>(static_cast<int64_t>(y) + h, height_);
  if (left >= right || top >= bottom) return 0;
  const size_t pitch = static_cast<size_t>(w) * bytes_per_texel_;
  if (pitch > INT32_MAX) return -1;
  // Skips the rows and texels cut off at the top and left. With x = -10 and w = 64, left is 0 and
  // right is 54, so each row starts 10 texels in while the pitch remains 64 texels.
  const uint8_t* first = static_cast<const uint8_t*>(pixels) + static_cast<size_t>(top - y) * pitch +
                         static_cast<size_t>(left - x) * bytes_per_texel_;
  const bool ok = texture_->UploadRect(first, static_cast<int>(left), static_cast<int>(top),
                                       static_cast<int>(right - left), static_cast<int>(bottom - top),
                                       static_cast<int>(pitch));
  if (!ok) return -1;
  NoteUpload(first, static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left),
             static_cast<int>(bottom - top), pitch);
  return 0;
}

void CDynamicTexture::Release() {
  if (texture_) {
    texture_->Release();
    texture_.reset();
  }
  created_ = 0;
  empty_cells_.clear();
}
