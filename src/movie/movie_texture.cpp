/*
 * Turns the decoder's 24-bit pictures into texels and shows them through two textures that swap
 * roles. SetMediaType fixes the sizes, creates both textures and picks the staging buffer for
 * their format. In each drawn frame the first call of GetFrontTexture or EndFrame pumps the
 * decoder once: a new picture is converted into the staging buffer and uploaded to the back
 * texture, which then becomes the front one. EndFrame closes the frame, so that the next call
 * pumps again.
 */
#include "movie/movie_texture.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/error_box.h"
#include "base/log.h"

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__,
              "the four-pixel copy reads the source bytes as little-endian words");

MovieMediaType MovieMediaTypeOf(const CMovieInfo& info) {
  MovieMediaType type;
  type.major = MovieMajorType::kVideo;
  type.subtype = MovieSubtype::kRgb24;
  type.format = MovieFormatBlock::kVideoInfo;
  type.width = info.width;
  type.height = info.height;  // positive: bottom row first
  return type;
}

// Doubles from 2 until the size fits: 480 gives 512, 512 stays 512 and 640 gives 1024. The stop at
// 1 << 30 keeps the shift from overflowing int32_t.
int32_t MovieTextureSize(int32_t size) {
  int32_t texture = 2;
  while (texture < size && texture < (1 << 30)) texture <<= 1;
  return texture;
}

void ConvertMovieRow32(const uint8_t* src, uint32_t* dst, int32_t width) {
  int32_t x = 0;
  // Three source words hold four pixels: b0 g0 r0 b1 | g1 r1 b2 g2 | r2 b3 g3 r3.
  for (; x + 4 <= width; x += 4) {
    uint32_t w0, w1, w2;
    // The words are copied with memcpy because a row of three-byte pixels need not start on a
    // four-byte boundary.
    std::memcpy(&w0, src, 4);
    std::memcpy(&w1, src + 4, 4);
    std::memcpy(&w2, src + 8, 4);
    dst[0] = 0xFF000000u | (w0 & 0x00FFFFFFu);
    // The top byte of w0 is b1 and the low half of w1 holds g1 and r1, which move up by 8 to give
    // 0xFFrrggbb.
    dst[1] = 0xFF000000u | (w0 >> 24) | ((w1 & 0x0000FFFFu) << 8);
    dst[2] = 0xFF000000u | (w1 >> 16) | ((w2 & 0x000000FFu) << 16);
    dst[3] = 0xFF000000u | (w2 >> 8);
    src += 12;
    dst += 4;
  }
  // The up to three pixels left over are read byte by byte, so nothing past the row's last pixel
  // is touched; a width of 642 leaves two.
  for (; x < width; ++x) {
    *dst++ = 0xFF000000u + src[2] * 65536u + src[1] * 256u + src[0];
    src += 3;
  }
}

void ConvertMovieRow16(const uint8_t* src, uint16_t* dst, int32_t width) {
  for (int32_t x = 0; x < width; ++x) {
    // Each colour keeps its top five bits below a set alpha bit: r 255, g 128, b 8 become 31, 16
    // and 1, so the texel is 32768 + 31744 + 512 + 1 = 65025, or 0xFE01.
    dst[x] = static_cast<uint16_t>(0x8000u + (src[2] / 8u) * 1024u + (src[1] / 8u) * 32u + src[0] / 8u);
    src += 3;
  }
}

CMovieTexture::CMovieTexture(MovieResult* status) {
  if (status) *status = MovieResult::kOk;
}

CMovieTexture::~CMovieTexture() { ReleaseTextures(); }

void CMovieTexture::ReleaseTextures() {
  textures_[0].Release();
  textures_[1].Release();
}

MovieResult CMovieTexture::CheckMediaType(const MovieMediaType* type) const {
  if (!type) return MovieResult::kNullPointer;
  // The format block is tested before the types, so a type wrong in both respects gives
  // kInvalidArg, not kFailed.
  if (type->format != MovieFormatBlock::kVideoInfo) return MovieResult::kInvalidArg;
  if (type->major == MovieMajorType::kVideo && type->subtype == MovieSubtype::kRgb24) {
    return MovieResult::kOk;
  }
  return MovieResult::kFailed;
}

MovieResult CMovieTexture::SetMediaType(const MovieMediaType* type) {
  if (!type) return MovieResult::kNullPointer;
  const int32_t width = type->width;
  // The sign of the height only tells the row order; sizes and buffers need the magnitude.
  const int32_t height = std::abs(type->height);
  if (width <= 0 || height <= 0) return MovieResult::kTypeNotAccepted;
  video_width_ = width;
  video_height_ = height;
  source_pitch_ = MovieRowPitch(width);
  texture_width_ = MovieTextureSize(width);
  texture_height_ = MovieTextureSize(height);

  char line[64];
  std::snprintf(line, sizeof line, "movie texture size(%d x %d)", texture_width_, texture_height_);
  LogWrite(0, line, "CMovieTexture::SetMediaType", __LINE__);

  for (CDynamicTexture& texture : textures_) {
    if (!texture.Create(device_, texture_width_, texture_height_, GfxFormat::X8R8G8B8)) {
      // Releases both, so a failure on the second texture does not leave the first one behind.
      ReleaseTextures();
      ErrorBox("Could not create the D3DX texture!  hr=0x%x", MovieResultCode(MovieResult::kTextureFailed));
      return MovieResult::kTextureFailed;
    }
  }
  // The format is read back from the texture and not assumed to be the one requested, because it
  // selects the row converter and the staging buffer.
  texture_format_ = textures_[0].GetTexture()->Format();
  if (texture_format_ != GfxFormat::X8R8G8B8 && texture_format_ != GfxFormat::A1R5G5B5) {
    ReleaseTextures();
    ErrorBox("Texture is format we can't handle! Format = 0x%x", static_cast<unsigned>(texture_format_));
    return MovieResult::kTypeNotAccepted;
  }
  // Staging covers the picture only, not the whole texture, with rows packed at the video width.
  // The buffer for the other format is emptied.
  const size_t texels = static_cast<size_t>(width) * height;
  if (texture_format_ == GfxFormat::X8R8G8B8) {
    staging32_.assign(texels, 0xFF000000u);
    staging16_.clear();
  } else {
    staging16_.assign(texels, 0x8000u);
    staging32_.clear();
  }
  write_index_ = 0;
  return MovieResult::kOk;
}

MovieResult CMovieTexture::DoRenderSample(const CMovieFrame* sample) {
  if (!sample) return MovieResult::kNullPointer;
  CDynamicTexture& target = textures_[write_index_];
  if (!target.IsCreated()) return MovieResult::kFailed;
  // The loops below trust the sizes set by SetMediaType, so a sample that differs or is too short
  // is refused before a row is read.
  if (sample->width != video_width_ || sample->height != video_height_ || sample->pitch != source_pitch_ ||
      sample->bytes.size() < static_cast<size_t>(source_pitch_) * video_height_) {
    return MovieResult::kFailed;
  }
  const uint8_t* data = sample->bytes.data();
  int result;
  if (texture_format_ == GfxFormat::X8R8G8B8) {
    for (int32_t r = 0; r < video_height_; ++r) {
      ConvertMovieRow32(data + static_cast<size_t>(r) * source_pitch_,
                        staging32_.data() + static_cast<size_t>(r) * video_width_, video_width_);
    }
    result = target.Upload(staging32_.data(), video_width_, video_height_);
  } else {
    for (int32_t r = 0; r < video_height_; ++r) {
      ConvertMovieRow16(data + static_cast<size_t>(r) * source_pitch_,
                        staging16_.data() + static_cast<size_t>(r) * video_width_, video_width_);
    }
    result = target.Upload(staging16_.data(), video_width_, video_height_);
  }
  if (result != 0) return MovieResult::kFailed;
  // The swap comes only after a successful upload; after a failed one the front texture keeps the
  // previous picture and the same back texture is used next time.
  write_index_ ^= 1;
  ++rendered_frames_;
  return MovieResult::kOk;
}

CDynamicTexture* CMovieTexture::FrontTexture() {
  CDynamicTexture* front = &textures_[write_index_ ^ 1];
  return front->IsCreated() ? front : nullptr;
}

CDynamicTexture* CMovieTexture::GetFrontTexture() {
  // Pumping here lets the picture be drawn in the same frame; the flag keeps EndFrame from pumping
  // a second time.
  if (!pumped_) Pump();
  return FrontTexture();
}

void CMovieTexture::GetVideoSize(int32_t* width, int32_t* height, int32_t* pitch) const {
  if (width) *width = video_width_;
  if (height) *height = video_height_;
  if (pitch) *pitch = source_pitch_;
}

void CMovieTexture::SetSource(CMovieDecoder* source) {
  source_ = source;
  status_ = MovieStatus::kNotRunning;
  pumped_ = false;
}

MovieStatus CMovieTexture::EndFrame() {
  // Covers a frame in which nobody asked for the front texture, so the movie still advances and
  // its end is noticed.
  if (!pumped_) Pump();
  pumped_ = false;
  return status_;
}

void CMovieTexture::Pump() {
  pumped_ = true;
  if (!source_) return;
  // Update runs before the front frame is locked, so the lock sees the picture chosen for this
  // frame.
  status_ = source_->Update();
  bool changed = false;
  const CMovieFrame* frame = source_->LockFrontFrame(&changed);
  // Before the first frame is presented the decoder's front frame is a
  // black stand-in; the textures are black already.
  if (changed && frame && frame->number >= 0) DoRenderSample(frame);
  // Unlocked only after the conversion, which reads the frame's bytes in place.
  source_->UnlockFrontFrame();
}
