/*
 * Holds a 32-bit picture beside a ready-made BMP information header and moves both to and from
 * files. CreateCanvas allocates the pixels and fills the header; LoadBMP goes through it on a
 * temporary object, and SaveBMP writes both blocks as they stand. CopyFromPixels only fills a
 * canvas that already exists. Rows are packed at width * 4 bytes and are not reordered by loading
 * or saving.
 */
#include "resources/dib.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

#include "platform/stored_file.h"
#include "resources/image.h"

namespace {

constexpr size_t kInfoHeaderSize = 40;
constexpr size_t kHeadersSize = CDIB::kFileHeaderSize + kInfoHeaderSize;  // 54

void PutU16(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}

// Writes the low byte first whatever the host's byte order, as BMP fields require.
void PutU32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

uint16_t GetU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

uint32_t GetU32(const uint8_t* p) {
  // Each byte is widened to unsigned before its shift, so a top byte of 0x80 or more does not
  // reach the sign bit of an int.
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

// Failures that a player never sees go to the developer's console.
void DebugOutput(const char* text) { std::fputs(text, stderr); }

// Closes the file when the loader returns.
struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

}  // namespace

CDIB::CDIB() = default;
CDIB::~CDIB() = default;

void CDIB::Release() {
  pixels_.reset();
  header_.fill(0);
  width_ = 0;
  height_ = 0;
  byte_size_ = 0;
}

bool CDIB::CreateCanvas(int width, int height) {
  // The old picture goes before the size is checked, so a failed call leaves the object empty.
  Release();
  if (width <= 0 || height <= 0 || width > kMaxPictureSide || height > kMaxPictureSide) {
    DebugOutput("Quillmere: (CDIB::CreateCanvas) : CreateDIBSection Failed\n");
    return false;
  }
  const size_t bytes = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
  // The nothrow form returns null when memory runs out, which the next test relies on; the
  // trailing () zeroes every pixel byte.
  pixels_.reset(new (std::nothrow) uint8_t[bytes]());
  if (!pixels_) {
    DebugOutput("Quillmere: (CDIB::CreateCanvas) : CreateDIBSection Failed\n");
    return false;
  }
  // The information header: size, width, height, planes 1, 32 bits; the
  // compression and the remaining fields stay 0, as do the 3 filler bytes.
  PutU32(&header_[0], static_cast<uint32_t>(kInfoHeaderSize));
  PutU32(&header_[4], static_cast<uint32_t>(width));
  PutU32(&header_[8], static_cast<uint32_t>(height));
  PutU16(&header_[12], 1);
  PutU16(&header_[14], 32);
  width_ = width;
  height_ = height;
  bits_per_pixel_ = 32;
  byte_size_ = static_cast<int>(bytes);
  return true;
}

bool CDIB::SaveBMP(const std::string& path) const {
  if (!pixels_) return false;
  const size_t pixel_bytes = static_cast<size_t>(byte_size_);
  std::vector<uint8_t> file(kPixelOffset + pixel_bytes);
  uint8_t* p = file.data();
  p[0] = 'B';
  p[1] = 'M';
  // The size field counts the usual 54 header bytes, not the 57 written.
  PutU32(p + 2, static_cast<uint32_t>(pixel_bytes + kHeadersSize));
  PutU32(p + 6, 0);
  // Readers find the pixels through this field, so the filler bytes after the information header
  // do no harm.
  PutU32(p + 10, kPixelOffset);
  std::memcpy(p + kFileHeaderSize, header_.data(), kHeaderBlockSize);
  std::memcpy(p + kPixelOffset, pixels_.get(), pixel_bytes);
  // The file is assembled in memory first so that it can replace the old one in a single atomic
  // write.
  return WriteFileAtomic(path, file.data(), file.size());
}

bool CDIB::LoadBMP(const std::string& path) {
  std::unique_ptr<std::FILE, FileCloser> f(std::fopen(path.c_str(), "rb"));
  if (!f) return false;
  if (std::fseek(f.get(), 0, SEEK_END) != 0) return false;
  const long length = std::ftell(f.get());
  // A failed ftell gives -1 and is refused here too.
  if (length < static_cast<long>(kHeadersSize)) return false;  // also the empty file
  if (std::fseek(f.get(), 0, SEEK_SET) != 0) return false;

  uint8_t headers[kHeadersSize];
  if (std::fread(headers, 1, kHeadersSize, f.get()) != kHeadersSize) return false;
  const uint8_t* info = headers + kFileHeaderSize;
  if (headers[0] != 'B' || headers[1] != 'M') return false;
  if (GetU32(info) != kInfoHeaderSize) return false;
  if (GetU16(info + 14) != 32 || GetU32(info + 16) != 0) return false;  // 32 bits, uncompressed
  const int32_t width = static_cast<int32_t>(GetU32(info + 4));
  const int32_t height = static_cast<int32_t>(GetU32(info + 8));
  // Checked before the product below is formed. A negative height, which BMP uses for top-down
  // rows, is refused.
  if (width <= 0 || height <= 0 || width > kMaxPictureSide || height > kMaxPictureSide) return false;
  const uint64_t offset = GetU32(headers + 10);
  const uint64_t pixel_bytes = static_cast<uint64_t>(width) * static_cast<uint64_t>(height) * 4;
  // The 64-bit sum cannot wrap. A 2x2 picture at offset 54 needs 54 + 16 = 70 bytes of file.
  if (offset < kHeadersSize || offset + pixel_bytes > static_cast<uint64_t>(length)) return false;

  // Read into a new canvas so that a failure keeps the old one.
  CDIB loaded;
  // This builds a fresh header, so fields of the file's header other than the size are not carried
  // over.
  if (!loaded.CreateCanvas(width, height)) return false;
  if (std::fseek(f.get(), static_cast<long>(offset), SEEK_SET) != 0) return false;
  if (std::fread(loaded.pixels_.get(), 1, pixel_bytes, f.get()) != pixel_bytes) return false;

  // Nothing from here on can fail, so the object changes completely or not at all. The pixel
  // buffer changes owner without being copied.
  header_ = loaded.header_;
  pixels_ = std::move(loaded.pixels_);
  width_ = loaded.width_;
  height_ = loaded.height_;
  bits_per_pixel_ = loaded.bits_per_pixel_;
  byte_size_ = loaded.byte_size_;
  return true;
}

// Shrinks by taking one pixel of every step in both directions, without averaging: step 2 turns a
// 640x480 source into 320x240. The source must have 4 bytes per pixel, and source_pitch is its row
// length in bytes. Canvas pixels beyond the source's reach keep their old content.
void CDIB::CopyFromPixels(const uint8_t* source, int source_width, int source_height,
                          size_t source_pitch, int step) {
  if (!pixels_ || source == nullptr || step <= 0 || source_width <= 0 || source_height <= 0) return;
  for (int y = 0; y < height_; ++y) {
    const int64_t sy = static_cast<int64_t>(y) * step;
    // The source row only grows with y, so no later row could fit either.
    if (sy >= source_height) break;
    const uint8_t* src_row = source + static_cast<size_t>(sy) * source_pitch;
    uint8_t* dst_row = pixels_.get() + static_cast<size_t>(y) * static_cast<size_t>(width_) * 4;
    for (int x = 0; x < width_; ++x) {
      const int64_t sx = static_cast<int64_t>(x) * step;
      if (sx >= source_width) break;
      std::memcpy(dst_row + static_cast<size_t>(x) * 4, src_row + static_cast<size_t>(sx) * 4, 4);
    }
  }
}
