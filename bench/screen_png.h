// The screen-sized test pictures of the picture benchmarks and the plain
// libpng decode they are measured against.
#pragma once

#include <png.h>
#include <stdlib.h>
#include <unistd.h>

#include <csetjmp>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "pack_writer.h"
#include "png_writer.h"
#include "resources/pack_file.h"
#include "sample_backgrounds.h"

namespace bench {

// An 800x600 RGBA picture with gradients and some noise, so that the
// compressed data is neither trivial nor random.
inline const std::vector<uint8_t>& ScreenPng() {
  static const std::vector<uint8_t> png = [] {
    const int w = 800, h = 600;
    std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4);
    uint32_t noise = 12345;
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        noise = noise * 1103515245u + 12345u;
        uint8_t* p = &rgba[(static_cast<size_t>(y) * w + x) * 4];
        p[0] = static_cast<uint8_t>(x * 255 / w + ((noise >> 16) & 7));
        p[1] = static_cast<uint8_t>(y * 255 / h);
        p[2] = static_cast<uint8_t>((x + y) / 6);
        p[3] = static_cast<uint8_t>(((x / 40 + y / 40) % 2) ? 255 : 128);
      }
    }
    std::vector<uint8_t> bytes;
    EncodePng(MakeRgbaPicture(w, h, rgba), &bytes);
    return bytes;
  }();
  return png;
}

// The sample game's first background, "BG\bg01.png", byte for byte.
inline const std::vector<uint8_t>& SampleBackgroundPng() {
  static const std::vector<uint8_t> png = [] {
    std::vector<uint8_t> bytes;
    EncodePng(MakeRgbaPicture(800, 600, DrawSampleBackground(0)), &bytes);
    return bytes;
  }();
  return png;
}

// The 800x600 pictures the loading benchmarks run on, by their argument.
inline const std::vector<uint8_t>& BenchPicture(int64_t which) { return which == 0 ? ScreenPng() : SampleBackgroundPng(); }
inline const char* BenchPictureName(int64_t which) { return which == 0 ? "noisy RGBA" : "sample bg01"; }

// An archive holding a picture (the screen picture unless another is
// given) under each of the member names, in a temporary folder that goes
// away with it. It is opened with the given reader (its own when none is
// given).
class ScreenArchive {
 public:
  explicit ScreenArchive(const std::vector<std::string>& members, CPackFile* reader = nullptr,
                         const std::vector<uint8_t>& picture = ScreenPng())
      : reader_(reader != nullptr ? reader : &own_) {
    char folder[] = "/tmp/adv_bench_XXXXXX";
    if (mkdtemp(folder) == nullptr) return;
    folder_ = folder;
    path_ = folder_ + "/bg.pkd";
    PackWriter writer;
    std::string error;
    for (const std::string& member : members) {
      if (!writer.Add(member, picture, &error)) return;
    }
    if (!writer.Write(path_, &error)) return;
    ok_ = reader_->Open(path_);
  }
  explicit ScreenArchive(const char* member) : ScreenArchive(std::vector<std::string>{member}) {}
  ~ScreenArchive() {
    if (!path_.empty()) unlink(path_.c_str());
    if (!folder_.empty()) rmdir(folder_.c_str());
  }
  ScreenArchive(const ScreenArchive&) = delete;
  ScreenArchive& operator=(const ScreenArchive&) = delete;
  bool ok() const { return ok_; }
  const CPackFile& pack() const { return *reader_; }

 private:
  std::string folder_, path_;
  CPackFile own_;
  CPackFile* reader_;
  bool ok_ = false;
};

struct PngCursor {
  const uint8_t* data;
  size_t size;
  size_t position;
};

inline void PngCursorRead(png_structp png, png_bytep out, size_t length) {
  auto* c = static_cast<PngCursor*>(png_get_io_ptr(png));
  if (length > c->size - c->position) png_error(png, "short");
  std::memcpy(out, c->data + c->position, length);
  c->position += length;
}

// libpng alone: plain row reads into one RGBA buffer, no conversion.
inline bool DecodeWithLibpng(const std::vector<uint8_t>& bytes, std::vector<uint8_t>* rgba,
                             std::vector<png_bytep>* rows) {
  PngCursor cursor{bytes.data(), bytes.size(), 0};
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  bool ok = false;
  if (setjmp(png_jmpbuf(png)) == 0) {
    png_set_read_fn(png, &cursor, PngCursorRead);
    png_read_info(png, info);
    const png_uint_32 w = png_get_image_width(png, info);
    const png_uint_32 h = png_get_image_height(png, info);
    png_read_update_info(png, info);
    const size_t row_bytes = png_get_rowbytes(png, info);
    rgba->resize(row_bytes * h);
    rows->resize(h);
    for (png_uint_32 y = 0; y < h; ++y) (*rows)[y] = rgba->data() + y * row_bytes;
    png_read_image(png, rows->data());
    png_read_end(png, nullptr);
    ok = w == 800;
  }
  png_destroy_read_struct(&png, &info, nullptr);
  return ok;
}

}  // namespace bench
