// Managed textures: one device texture that the game fills from
// system-memory pictures and draws through sprites (sprite.h).
//
// Every texture of the game is 256x256 with one level; larger pictures are
// cut into 256x256 pieces by their users. The device keeps texture contents
// across resets, lost states and window-mode switches, so nothing is
// uploaded again after a reset.
//
// Formats, with their bytes per texel (the device numbers):
//   A8R8G8B8 (21) 4, X8R8G8B8 (22) 4, R5G6B5 (23) 2, A1R5G5B5 (25) 2,
//   A4R4G4B4 (26) 2, A8P8 (40) 2, P8 (41) 1.
// The device draws no palette formats, so A8P8 and P8 fail like any format
// the device cannot make. Any other value (X1R5G5B5 among them) makes
// Create return false without a message.
//
// Uploads copy only the part of the source that lies inside the texture:
// texels outside the source keep what they held, source texels outside the
// texture are not read beyond the source's own size.
//
// Empty cells: a holder told to (TrackEmptyCells) keeps, for an A8R8G8B8
// texture cut into square cells, which cells hold only texels of alpha 0,
// as its uploads write them. Sprites do not draw what shows only such
// texels (sprite.h): the character pictures' transparent ground.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/gfx_device.h"

class CImage16;
class CImage32;

// The palette formats of the table above, which the device lacks.
constexpr GfxFormat kGfxFormatA8P8 = static_cast<GfxFormat>(40);
constexpr GfxFormat kGfxFormatP8 = static_cast<GfxFormat>(41);

// Bytes per texel of a format that Create accepts; 0 for any other.
int DynamicTextureBytesPerTexel(GfxFormat format);

class CDynamicTexture {
 public:
  CDynamicTexture();
  // Releases the texture.
  ~CDynamicTexture();
  CDynamicTexture(const CDynamicTexture&) = delete;
  CDynamicTexture& operator=(const CDynamicTexture&) = delete;

  // Makes a width x height texture of the format on the device (every
  // caller passes 256x256); its texels start at 0. A holder that already
  // has a texture releases it first. When the device cannot make the
  // texture, a message box names the reason (out of video memory, or a
  // size or format it cannot load) and the result is false; the program
  // goes on. False without a box for a null device, a format outside the
  // table and a device that is gone.
  bool Create(CGfxDevice* device, int width, int height, GfxFormat format);

  // Copies a tightly packed src_width x src_height picture (rows of
  // src_width x bytes-per-texel bytes) into the texture with its top-left
  // texel at (0, 0). 0 done (also when nothing overlaps); -1 when the holder
  // is not created, pixels is null, or the device refuses the upload.
  int Upload(const void* pixels, int src_width, int src_height);
  // The same with a picture; -1 also when its pixel size does not match
  // the texture's bytes per texel (4 for CImage32, 2 for CImage16).
  int Upload(const CImage32& picture);
  int Upload(const CImage16& picture);

  // Copies a tightly packed w x h block with its top-left texel at (x, y);
  // only the part inside the texture is written. 0 done (also when nothing
  // overlaps); -1 when not created, pixels is null, or the device refuses.
  int UploadRect(const void* pixels, int x, int y, int w, int h);

  // Releases the texture now and clears the created flag; releasing an
  // empty holder does nothing.
  void Release();

  // From now on (and across Create) records which cell_size x cell_size
  // cells hold only texels of alpha 0; cell_size divides the texture's
  // sides. Only A8R8G8B8 textures are tracked; 0 stops the tracking.
  void TrackEmptyCells(int cell_size);
  // True when every texel of the rectangle (left, top, width, height, in
  // texels) is known to have alpha 0: it lies in tracked cells that are
  // empty. False for anything outside the texture or not tracked.
  bool IsTexelRectEmpty(int left, int top, int width, int height) const;

  bool IsCreated() const { return created_ != 0; }
  int GetWidth() const { return width_; }
  int GetHeight() const { return height_; }
  int GetBytesPerTexel() const { return bytes_per_texel_; }
  // The device texture (empty when there is none); sprites bind it.
  const std::shared_ptr<CGfxTexture>& GetTexture() const { return texture_; }

 private:
  // Records what an upload of the w x h block at (x, y) (rows pitch bytes
  // apart) leaves in the cells it touches.
  void NoteUpload(const uint8_t* pixels, int x, int y, int w, int h, size_t pitch);
  // Whether the tracked cells are kept for this texture.
  bool Tracking() const { return cell_size_ > 0 && !empty_cells_.empty(); }

  std::shared_ptr<CGfxTexture> texture_;
  int cell_size_ = 0;
  int cell_columns_ = 0;
  std::vector<uint8_t> empty_cells_;  // 1: only alpha 0, row by row
  int width_ = 0;
  int height_ = 0;
  uint8_t created_ = 0;
  int bytes_per_texel_ = 0;
};
