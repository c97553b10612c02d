// The recording device with textures that keep what is uploaded into them,
// so that tests can read back the texels a piece of code produced and
// count its uploads.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "recording_gfx_device.h"

class CMemoryTexture : public CGfxTexture {
 public:
  // The base class is constructed before the members, which is why BytesPerTexel() can already be
  // used to size the buffer. Texels start at zero.
  CMemoryTexture(int width, int height, GfxFormat format)
      : CGfxTexture(width, height, format), bytes(static_cast<size_t>(width) * height * BytesPerTexel(), 0) {}

  // Reads a full texture from the caller with no gaps between rows. It counts as an upload but
  // adds nothing to uploaded_rows.
  bool Upload(const void* pixels) override {
    if (released_) return false;
    std::memcpy(bytes.data(), pixels, bytes.size());
    ++uploads;
    return true;
  }
  // The source pointer is the first texel of the rectangle, not of a whole page. A src_pitch of 0
  // means packed rows, 40 bytes for 10 texels of 4 bytes. An empty rectangle, or one that leaves
  // the texture, is refused and not counted.
  bool UploadRect(const void* pixels, int x, int y, int w, int h, int src_pitch) override {
    if (released_ || w <= 0 || h <= 0 || x < 0 || y < 0 || x + w > Width() || y + h > Height()) return false;
    const int bpt = BytesPerTexel();
    const int pitch = src_pitch ? src_pitch : w * bpt;
    for (int row = 0; row < h; ++row) {
      std::memcpy(&bytes[(static_cast<size_t>(y + row) * Width() + x) * bpt],
                  static_cast<const uint8_t*>(pixels) + static_cast<size_t>(row) * pitch, static_cast<size_t>(w) * bpt);
    }
    ++uploads;
    uploaded_rows += h;
    return true;
  }
  // Only sets the flag; the bytes stay readable, while later uploads fail.
  void Release() override { released_ = true; }
  bool IsReleased() const override { return released_; }

  uint16_t Texel16(int x, int y) const {
    uint16_t t;
    std::memcpy(&t, &bytes[(static_cast<size_t>(y) * Width() + x) * 2], 2);
    return t;
  }
  uint32_t Texel32(int x, int y) const {
    uint32_t t;
    std::memcpy(&t, &bytes[(static_cast<size_t>(y) * Width() + x) * 4], 4);
    return t;
  }

  std::vector<uint8_t> bytes;
  int uploads = 0;
  int uploaded_rows = 0;

 private:
  bool released_ = false;
};

class CMemoryGfxDevice : public CRecordingGfxDevice {
 public:
  std::shared_ptr<CGfxTexture> CreateTexture(int width, int height, GfxFormat format,
                                             GfxTextureError* error) override {
    if (error) *error = create_error;
    if (create_error != GfxTextureError::kNone) return nullptr;
    auto texture = std::make_shared<CMemoryTexture>(width, height, format);
    // Sharing ownership keeps a texture alive for the test after the code under test lets go of
    // it.
    textures.push_back(texture);
    return texture;
  }
  // Every texture made, in order.
  std::vector<std::shared_ptr<CMemoryTexture>> textures;
};
