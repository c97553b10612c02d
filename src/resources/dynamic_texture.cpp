// Managed textures over the drawing device.
#include "resources/dynamic_texture.h"

#include <algorithm>
#include <cstddef>

#include "platform/message_box.h"
#include "platform/sjis_literal.h"
#include "resources/image.h"
#include "resources/sprite.h"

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
  // The old texture goes first, and with it the sprite cache's claim on
  // this holder: a sprite must never skip binding the new texture because
  // the cache still names the holder.
  Release();
  if (device == nullptr) return false;
  const int bytes_per_texel = DynamicTextureBytesPerTexel(format);
  if (bytes_per_texel == 0) return false;

  GfxTextureError error = GfxTextureError::kNone;
  std::shared_ptr<CGfxTexture> texture = device->CreateTexture(width, height, format, &error);
  if (!texture) {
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
  return true;
}

int CDynamicTexture::Upload(const void* pixels, int src_width, int src_height) {
  if (!created_ || !texture_ || pixels == nullptr) return -1;
  if (src_width == width_ && src_height == height_) {
    return texture_->Upload(pixels) ? 0 : -1;
  }
  const int w = std::min(src_width, width_);
  const int h = std::min(src_height, height_);
  if (w <= 0 || h <= 0) return 0;
  const int64_t pitch = static_cast<int64_t>(src_width) * bytes_per_texel_;
  if (pitch > INT32_MAX) return -1;
  return texture_->UploadRect(pixels, 0, 0, w, h, static_cast<int>(pitch)) ? 0 : -1;
}

int CDynamicTexture::Upload(const CImage32& picture) {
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
  const uint8_t* first = static_cast<const uint8_t*>(pixels) + static_cast<size_t>(top - y) * pitch +
                         static_cast<size_t>(left - x) * bytes_per_texel_;
  const bool ok = texture_->UploadRect(first, static_cast<int>(left), static_cast<int>(top),
                                       static_cast<int>(right - left), static_cast<int>(bottom - top),
                                       static_cast<int>(pitch));
  return ok ? 0 : -1;
}

void CDynamicTexture::Release() {
  if (texture_) {
    texture_->Release();
    texture_.reset();
  }
  created_ = 0;
  if (gLastSpriteTexture == this) gLastSpriteTexture = nullptr;
}
