// System-memory pictures and their PNG decoding.
//
// CImage32 holds 32-bit pixels in the byte order of an A8R8G8B8 texture
// (B, G, R, A in memory), rows top-down without padding. CImage16 holds
// 16-bit pixels taken byte for byte from a 16-bit greyscale PNG (the
// message window's text table carries ready-made A4R4G4B4 texels that way)
// and doubles as a scratch buffer for glyph cells.
//
// Both loaders read an archive member whole and decode it with libpng in
// one pass straight into the picture. Results: 0 decoded, -1 not decoded
// (member missing, libpng could not be set up, a refused format, damaged or
// short data), -2 out of memory. They log nothing; callers report failures
// in their own words.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

class CPackFile;

// Largest width or height a PNG may declare; larger pictures are refused
// before any pixel memory is allocated.
constexpr int kMaxPictureSide = 8192;

// What both picture classes share: width x height pixels of a fixed byte
// count, rows top-down without gaps, one spare byte after the last pixel.
class CPixelPicture {
 public:
  CPixelPicture(const CPixelPicture&) = delete;
  CPixelPicture& operator=(const CPixelPicture&) = delete;

  int GetWidth() const { return width_; }
  int GetHeight() const { return height_; }
  // First pixel, or nullptr when there are no pixels.
  uint8_t* GetPixels() { return pixels_.get(); }
  const uint8_t* GetPixels() const { return pixels_.get(); }
  // width x height x bytes per pixel of the current pixels (0 when there
  // are none).
  size_t GetByteSize() const { return byte_size_; }

  // Frees the pixels; width and height keep their values.
  void Release();

  // Exchanges pixels and size with another picture of the same kind.
  void SwapWith(CPixelPicture& other);

 protected:
  CPixelPicture() = default;
  ~CPixelPicture() = default;

  // Frees the old pixels and allocates new ones (zeroed or not). False when
  // a side is negative or beyond the limit, or memory cannot be had; the
  // picture then holds no pixels.
  bool Allocate(int width, int height, size_t bytes_per_pixel, bool zeroed);
  // Repeats the value_size bytes of value over every pixel.
  void FillWith(const uint8_t* value, size_t value_size);
  // Decodes PNG bytes into pixels of bytes_per_pixel: 4 takes 8-bit RGB or
  // RGBA into B, G, R, A; 2 takes 16-bit greyscale sample bytes unchanged.
  // A refused format leaves the picture as it was; a failure after the
  // header leaves a zeroed picture of the PNG's size.
  int DecodePng(const uint8_t* data, size_t size, size_t bytes_per_pixel);
  // Reads the named member of pack whole and decodes it the same way.
  int DecodePngMember(const std::string& name, const CPackFile& pack, size_t bytes_per_pixel);

  std::unique_ptr<uint8_t[]> pixels_;
  int32_t width_ = 0;
  int32_t height_ = 0;
  size_t byte_size_ = 0;
};

class CImage32 : public CPixelPicture {
 public:
  CImage32();
  virtual ~CImage32();

  // Frees the old contents and makes a width x height picture whose bytes
  // are all 0. False when the size is negative or too large, or memory
  // cannot be had (the picture then holds no pixels).
  bool Create(int width, int height);

  // Sets every pixel to value (0xAARRGGBB, stored as a little-endian word).
  bool Fill(uint32_t value);

  // Copies the w x h rectangle at (sx, sy) of source to (dx, dy) here, row
  // by row. Copies nothing unless the rectangle lies wholly inside this
  // picture (0 <= dx, 0 <= dy, dx + w <= width, dy + h <= height) and
  // wholly inside the source, with w and h above 0.
  void Blit(const CImage32& source, int dx, int dy, int w, int h, int sx, int sy);

  // Decodes the named member of pack. Accepts 8-bit RGB (alpha becomes 255)
  // and 8-bit RGBA, interlaced or not. A refused format leaves the picture
  // as it was; a failure after the header leaves a zeroed picture of the
  // PNG's size.
  int LoadPngFromPack(const std::string& name, const CPackFile& pack);
  // The same from PNG bytes in memory (the pack loader calls it).
  int LoadPngFromMemory(const uint8_t* data, size_t size);
};

class CImage16 : public CPixelPicture {
 public:
  CImage16();
  virtual ~CImage16();

  // Frees the old pixels and makes width x height 16-bit pixels whose
  // contents are undefined. False when the size is negative or too large,
  // or memory cannot be had.
  bool Create(int width, int height);

  // Sets every pixel to value (a little-endian 16-bit word).
  bool Fill(uint16_t value);

  // Decodes a 16-bit greyscale PNG member; each sample's two bytes are
  // copied as they stand in the PNG (its high byte first in memory).
  // Every other format is refused and leaves the picture as it was.
  int LoadPngFromPack(const std::string& name, const CPackFile& pack);
  int LoadPngFromMemory(const uint8_t* data, size_t size);
};
