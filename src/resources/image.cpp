// Pictures in system memory and the PNG decoder behind their loaders.
#include "resources/image.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <functional>
#include <new>
#include <utility>

#include "resources/png_rows.h"

namespace {

// The memory read cursor of the decoder.
struct PngMemoryCursor {
  const uint8_t* data = nullptr;
  size_t size = 0;
  size_t position = 0;
};

// How the decoded rows are laid out in the picture.
enum class PngLayout {
  kBgra32,  // 8-bit RGB or RGBA into B, G, R, A
  kGrey16,  // 16-bit greyscale, sample bytes unchanged
};

// One decoding run over PNG bytes in memory. libpng reports errors by
// jumping back to the setjmp of the method that called it, which then
// returns its failure; no object with a destructor lives in the frames
// that jump skips.
class PngDecoder {
 public:
  PngDecoder(const uint8_t* data, size_t size);
  ~PngDecoder();
  PngDecoder(const PngDecoder&) = delete;
  PngDecoder& operator=(const PngDecoder&) = delete;

  // Reads the header and sets libpng up to deliver rows in the layout.
  // False when libpng could not be set up, the header is damaged or the
  // format does not fit the layout.
  bool Begin(PngLayout layout);
  uint32_t Width() const { return width_; }
  uint32_t Height() const { return height_; }
  // Decodes every row into pixels (rows stride bytes apart) and reads the
  // end of the file. 0, -1 damaged or short data, -2 out of memory.
  int ReadRows(uint8_t* pixels, size_t stride);

 private:
  PngMemoryCursor cursor_;
  png_structp png_ = nullptr;
  png_infop info_ = nullptr;
  png_infop end_info_ = nullptr;
  std::unique_ptr<png_bytep[]> rows_;
  png_uint_32 width_ = 0;
  png_uint_32 height_ = 0;
  int bit_depth_ = 0;
  int colour_type_ = 0;
  int interlace_ = 0;
  size_t row_bytes_ = 0;
};

void PngReadMemoryCallback(png_structp png, png_bytep out, size_t length) {
  auto* cursor = static_cast<PngMemoryCursor*>(png_get_io_ptr(png));
  if (cursor == nullptr || length > cursor->size - cursor->position) {
    png_error(png, "read past the end of the PNG data");
  }
  std::memcpy(out, cursor->data + cursor->position, length);
  cursor->position += length;
}

// libpng's own handlers print to stderr; a broken picture is the caller's
// to report, so errors only unwind to the decoder's setjmp and warnings
// are dropped.
[[noreturn]] void PngErrorCallback(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void PngWarningCallback(png_structp, png_const_charp) {}

// ---------------------------------------------------------------------------
// PngDecoder

PngDecoder::PngDecoder(const uint8_t* data, size_t size) {
  cursor_.data = data;
  cursor_.size = size;
  cursor_.position = 0;
  png_ = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, PngErrorCallback, PngWarningCallback);
  if (png_ == nullptr) return;
  info_ = png_create_info_struct(png_);
  end_info_ = png_create_info_struct(png_);
}

PngDecoder::~PngDecoder() {
  if (png_ != nullptr) {
    png_infop info = info_;
    png_infop end_info = end_info_;
    png_destroy_read_struct(&png_, info != nullptr ? &info : nullptr,
                            end_info != nullptr ? &end_info : nullptr);
  }
}

bool PngDecoder::Begin(PngLayout layout) {
  if (png_ == nullptr || info_ == nullptr || end_info_ == nullptr) return false;
  if (setjmp(png_jmpbuf(png_))) return false;

  png_set_read_fn(png_, &cursor_, PngReadMemoryCallback);
  png_set_user_limits(png_, kMaxPictureSide, kMaxPictureSide);
  png_read_info(png_, info_);
  png_get_IHDR(png_, info_, &width_, &height_, &bit_depth_, &colour_type_, &interlace_, nullptr,
               nullptr);

  size_t bytes_per_pixel = 0;
  switch (layout) {
    case PngLayout::kBgra32:
      // 8-bit RGB or RGBA only; the filler gives RGB pixels alpha 255.
      if (bit_depth_ != 8) return false;
      if (colour_type_ != PNG_COLOR_TYPE_RGB && colour_type_ != PNG_COLOR_TYPE_RGB_ALPHA) return false;
      png_set_bgr(png_);
      if (colour_type_ == PNG_COLOR_TYPE_RGB) png_set_filler(png_, 0xFF, PNG_FILLER_AFTER);
      bytes_per_pixel = 4;
      break;
    case PngLayout::kGrey16:
      // 16-bit greyscale, sample bytes as they stand (high byte first).
      if (bit_depth_ != 16 || colour_type_ != PNG_COLOR_TYPE_GRAY) return false;
      bytes_per_pixel = 2;
      break;
  }
  png_set_interlace_handling(png_);
  png_read_update_info(png_, info_);

  // The rows must come out exactly as wide as the picture's rows.
  row_bytes_ = static_cast<size_t>(width_) * bytes_per_pixel;
  return png_get_rowbytes(png_, info_) == row_bytes_;
}

int PngDecoder::ReadRows(uint8_t* pixels, size_t stride) {
  if (height_ > 0 && (pixels == nullptr || stride < row_bytes_)) return -1;
  rows_.reset(new (std::nothrow) png_bytep[static_cast<size_t>(height_) + 1]);
  if (!rows_) return -2;
  for (size_t y = 0; y < height_; ++y) rows_[y] = pixels + y * stride;

  if (setjmp(png_jmpbuf(png_))) return -1;
  png_read_image(png_, rows_.get());
  png_read_end(png_, end_info_);
  return 0;
}

}  // namespace

// ---------------------------------------------------------------------------
// CPixelPicture

bool CPixelPicture::Allocate(int width, int height, size_t bytes_per_pixel, bool zeroed) {
  if (width < 0 || height < 0 || width > kMaxPictureSide || height > kMaxPictureSide) {
    Release();
    return false;
  }
  const size_t bytes = static_cast<size_t>(width) * static_cast<size_t>(height) * bytes_per_pixel;
  // A picture loaded again at the same size (a layer's work picture) keeps
  // its memory.
  if (!pixels_ || byte_size_ != bytes) {
    Release();
    pixels_.reset(new (std::nothrow) uint8_t[bytes + 1]);
    if (!pixels_) return false;
  }
  if (zeroed) std::memset(pixels_.get(), 0, bytes + 1);
  width_ = width;
  height_ = height;
  byte_size_ = bytes;
  return true;
}

void CPixelPicture::SwapWith(CPixelPicture& other) {
  std::swap(pixels_, other.pixels_);
  std::swap(width_, other.width_);
  std::swap(height_, other.height_);
  std::swap(byte_size_, other.byte_size_);
}

void CPixelPicture::Release() {
  pixels_.reset();
  byte_size_ = 0;
}

void CPixelPicture::FillWith(const uint8_t* value, size_t value_size) {
  uint8_t* p = pixels_.get();
  if (p == nullptr || byte_size_ < value_size) return;
  if (std::all_of(value, value + value_size, [value](uint8_t b) { return b == value[0]; })) {
    std::memset(p, value[0], byte_size_);  // clearing a picture, as a rule
    return;
  }
  // The first pixel, then what is filled so far copied after itself.
  std::memcpy(p, value, value_size);
  for (size_t filled = value_size; filled < byte_size_;) {
    const size_t n = std::min(filled, byte_size_ - filled);
    std::memcpy(p + filled, p, n);
    filled += n;
  }
}

namespace {

// The one-pass decoder's rows straight into a 32-bit picture.
class PictureRows : public IPngRowSink {
 public:
  explicit PictureRows(std::function<uint8_t*(int, int)> allocate) : allocate_(std::move(allocate)) {}
  bool Begin(int width, int height) override {
    pixels_ = allocate_(width, height);
    pitch_ = static_cast<size_t>(width) * 4;
    width_ = static_cast<size_t>(width);
    return pixels_ != nullptr;
  }
  void Row(int y, const uint8_t* pixels, int channels) override {
    PngPixelsToBgra(pixels_ + static_cast<size_t>(y) * pitch_, pixels, width_, channels);
  }

 private:
  std::function<uint8_t*(int, int)> allocate_;
  uint8_t* pixels_ = nullptr;
  size_t pitch_ = 0;
  size_t width_ = 0;
};

}  // namespace

int CPixelPicture::DecodePng(const uint8_t* data, size_t size, size_t bytes_per_pixel) {
  if (bytes_per_pixel == 4) {
    // The pictures of every day first; what that decoder turns down (it
    // then has not touched the picture) is libpng's to decide.
    PictureRows rows([this](int width, int height) {
      return Allocate(width, height, 4, false) ? pixels_.get() : nullptr;
    });
    if (DecodePlainPng(data, size, &rows)) return 0;
  }
  PngDecoder decoder(data, size);
  if (!decoder.Begin(bytes_per_pixel == 4 ? PngLayout::kBgra32 : PngLayout::kGrey16)) return -1;
  // Every byte is decoded over; only a failure zeroes the new picture.
  if (!Allocate(static_cast<int>(decoder.Width()), static_cast<int>(decoder.Height()), bytes_per_pixel,
                false)) {
    return -2;
  }
  const int result = decoder.ReadRows(pixels_.get(), static_cast<size_t>(width_) * bytes_per_pixel);
  if (result != 0) std::memset(pixels_.get(), 0, byte_size_);
  return result;
}

// ---------------------------------------------------------------------------
// CImage32

CImage32::CImage32() = default;
CImage32::~CImage32() = default;

bool CImage32::Create(int width, int height) { return Allocate(width, height, 4, true); }

bool CImage32::Fill(uint32_t value) {
  const uint8_t b[4] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
                        static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
  FillWith(b, 4);
  return true;
}

void CImage32::Blit(const CImage32& source, int dx, int dy, int w, int h, int sx, int sy) {
  if (w <= 0 || h <= 0) return;
  if (dx < 0 || dy < 0 || dx > width_ - w || dy > height_ - h) return;
  if (sx < 0 || sy < 0 || sx > source.width_ - w || sy > source.height_ - h) return;
  if (!pixels_ || !source.pixels_) return;
  const size_t row = static_cast<size_t>(w) * 4;
  const size_t dst_pitch = static_cast<size_t>(width_) * 4;
  const size_t src_pitch = static_cast<size_t>(source.width_) * 4;
  uint8_t* d = pixels_.get() + static_cast<size_t>(dy) * dst_pitch + static_cast<size_t>(dx) * 4;
  const uint8_t* s =
      source.pixels_.get() + static_cast<size_t>(sy) * src_pitch + static_cast<size_t>(sx) * 4;
  for (int y = 0; y < h; ++y) {
    std::memmove(d, s, row);  // memmove: a picture may blit within itself
    d += dst_pitch;
    s += src_pitch;
  }
}

int CImage32::LoadPngFromMemory(const uint8_t* data, size_t size) { return DecodePng(data, size, 4); }

int CImage32::LoadPngFromPack(const std::string& name, const CPackFile& pack) {
  return DecodePngMember(name, pack, 4);
}

// ---------------------------------------------------------------------------
// CImage16

CImage16::CImage16() = default;
CImage16::~CImage16() = default;

bool CImage16::Create(int width, int height) { return Allocate(width, height, 2, false); }

bool CImage16::Fill(uint16_t value) {
  const uint8_t b[2] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8)};
  FillWith(b, 2);
  return true;
}

int CImage16::LoadPngFromMemory(const uint8_t* data, size_t size) { return DecodePng(data, size, 2); }

int CImage16::LoadPngFromPack(const std::string& name, const CPackFile& pack) {
  return DecodePngMember(name, pack, 2);
}
