// The 32-bit canvas of the save thumbnails and its BMP files.
//
// The canvas holds width x height pixels of 4 bytes (B, G, R and a fourth
// byte kept as it is), rows without gaps. Its rows are kept in file order:
// memory row r is the r-th row stored in the BMP file. (The header's
// height is positive, so other viewers take the first stored row as the
// bottom one; the save thumbnails store the top of the screen first and
// read it back the same way.)
//
// The file SaveBMP writes, all integers little-endian:
//   0   2  "BM"
//   2   4  file size: width x height x 4 + 54 (3 less than the real length)
//   6   4  0
//   10  4  pixel offset: 57
//   14  40 information header: 40, width, height (positive), planes 1,
//          32 bits, compression 0, then six zero fields
//   54  3  three zero bytes
//   57  .. the pixels, memory row 0 first
// LoadBMP takes the pixel offset from the file, so it also reads ordinary
// 32-bit uncompressed BMP files with the offset 54.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

class CDIB {
 public:
  // Size of the header block kept with the canvas: the 40-byte information
  // header followed by 3 zero bytes.
  static constexpr size_t kHeaderBlockSize = 43;
  static constexpr size_t kFileHeaderSize = 14;
  static constexpr uint32_t kPixelOffset = 57;

  CDIB();
  ~CDIB();
  CDIB(const CDIB&) = delete;
  CDIB& operator=(const CDIB&) = delete;

  // Frees an existing canvas, then makes a width x height one with every
  // byte 0. False (and no canvas) when a side is not positive, is beyond
  // the picture side limit, or memory cannot be had.
  bool CreateCanvas(int width, int height);
  // Frees the canvas.
  void Release();

  // Writes the canvas to the file at path (a real path; callers resolve
  // game paths first), through a temporary file beside it that replaces
  // the old file only when every byte was written. False when there is no
  // canvas or the file could not be written.
  bool SaveBMP(const std::string& path) const;
  // Reads a BMP file into a new canvas of its size. The file must be "BM"
  // with a 40-byte information header, 32 bits per pixel, no compression,
  // a positive width and height within the side limit, and a pixel offset
  // at or past the headers with all the pixels inside the file. On any
  // failure the old canvas stays as it was.
  bool LoadBMP(const std::string& path);

  // Copies pixels into the canvas: canvas pixel (x, y) (y a memory row)
  // becomes source pixel (x * step, y * step), for every pixel whose
  // source lies inside the source picture; the others keep their value.
  // source holds source_width x source_height pixels of 4 bytes, rows
  // source_pitch bytes apart, taken as they stand. With step 1 this is a
  // plain copy; the save thumbnail reduces the 800x600 screen with step 5.
  void CopyFromPixels(const uint8_t* source, int source_width, int source_height,
                      size_t source_pitch, int step);

  bool HasCanvas() const { return pixels_ != nullptr; }
  int GetWidth() const { return width_; }
  int GetHeight() const { return height_; }
  int GetBitsPerPixel() const { return bits_per_pixel_; }
  int GetByteSize() const { return byte_size_; }
  // Row r of the canvas starts at GetPixels() + r * width * 4.
  uint8_t* GetPixels() { return pixels_.get(); }
  const uint8_t* GetPixels() const { return pixels_.get(); }
  // The 43-byte header block (valid while there is a canvas).
  const std::array<uint8_t, kHeaderBlockSize>& GetHeaderBlock() const { return header_; }

 private:
  std::array<uint8_t, kHeaderBlockSize> header_{};
  std::unique_ptr<uint8_t[]> pixels_;
  int width_ = 0;
  int height_ = 0;
  int bits_per_pixel_ = 32;
  int byte_size_ = 0;
};
