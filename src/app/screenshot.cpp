/*
 * Converts 32-bit back buffer words to packed RGB, encodes them as a PNG in memory through libpng,
 * and only then writes the file. An encoding failure therefore never touches the target path.
 */
#include "app/screenshot.h"

#include <png.h>

#include <cerrno>
#include <csetjmp>
#include <cstring>

#include "platform/stored_file.h"

namespace {

// libpng hands over the output in pieces; the io pointer is the vector given to png_set_write_fn.
void AppendBytes(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}

void NoFlush(png_structp) {}

// Encodes the rows; false when libpng fails.
bool Encode(const std::vector<uint8_t>& rgb, int width, int height, std::vector<uint8_t>* out) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  // Created before setjmp, because a longjmp out of libpng runs no destructors; this way the
  // vector is freed by the normal return below.
  std::vector<png_bytep> rows(static_cast<size_t>(height));
  for (int y = 0; y < height; ++y)
    rows[y] = const_cast<png_bytep>(rgb.data() + static_cast<size_t>(y) * width * 3);
  // libpng reports errors by jumping back here, where setjmp then returns nonzero. It must be set
  // before the calls below, which can fail that way.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, out, AppendBytes, NoFlush);
  png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  png_write_image(png, rows.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

bool WriteScreenshotPng(const std::string& path, const std::vector<uint32_t>& pixels, int width, int height,
                        std::string* error) {
  const size_t count = static_cast<size_t>(width) * height;
  // Negative sizes make count meaningless, but they are refused here before it is used for an
  // allocation.
  if (width <= 0 || height <= 0 || pixels.size() < count) {
    *error = "no picture to write";
    return false;
  }
  std::vector<uint8_t> rgb(count * 3);
  for (size_t i = 0; i < count; ++i) {
    const uint32_t p = pixels[i];  // B, G, R, X in memory: 0xXXRRGGBB as a word
    // The top byte is dropped: 0x00FF8040 becomes FF, 80, 40.
    rgb[i * 3 + 0] = static_cast<uint8_t>(p >> 16);
    rgb[i * 3 + 1] = static_cast<uint8_t>(p >> 8);
    rgb[i * 3 + 2] = static_cast<uint8_t>(p);
  }
  std::vector<uint8_t> png;
  if (!Encode(rgb, width, height, &png)) {
    *error = "the PNG cannot be encoded";
    return false;
  }
  if (!WriteFileAtomic(path, png.data(), png.size())) {
    *error = "cannot write " + path + ": " + std::strerror(errno);
    return false;
  }
  return true;
}
