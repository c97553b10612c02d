/*
 * Checks a picture description and has libpng encode it into a byte vector. EncodePng() prepares
 * the row pointers and palette and owns the libpng structs, while EncodeRows() makes the encoding
 * calls. An error in those calls jumps back to the setjmp in EncodeRows() and comes out as false.
 * The vectors belong to the caller, so the jump skips no destructor.
 */
#include "png_writer.h"

#include <png.h>

#include <csetjmp>

namespace {

void WriteCallback(png_structp png, png_bytep data, size_t length) {
  auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}

void FlushCallback(png_structp) {}

// libpng requires that an error handler does not return. The value 1 makes setjmp come back
// non-zero; the message is dropped.
[[noreturn]] void ErrorCallback(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void WarningCallback(png_structp, png_const_charp) {}

int ChannelCount(PngColour colour) {
  switch (colour) {
    case PngColour::kGrey:
    case PngColour::kPalette:
      return 1;
    case PngColour::kGreyAlpha:
      return 2;
    case PngColour::kRgb:
      return 3;
    case PngColour::kRgba:
      return 4;
  }
  return 0;
}

// The libpng calls, apart so that setjmp has no locals to clobber.
bool EncodeRows(png_structp png, png_infop info, const PngPicture& picture,
                std::vector<png_bytep>* rows, std::vector<png_color>* palette,
                std::vector<uint8_t>* out) {
  // Has to precede the calls below, because an error in any of them resumes here.
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_write_fn(png, out, WriteCallback, FlushCallback);
  png_set_IHDR(png, info, static_cast<png_uint_32>(picture.width),
               static_cast<png_uint_32>(picture.height), picture.bit_depth,
               static_cast<int>(picture.colour),
               picture.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (picture.colour == PngColour::kPalette) {
    png_set_PLTE(png, info, palette->data(), static_cast<int>(palette->size()));
  }
  png_write_info(png, info);
  png_write_image(png, rows->data());
  png_write_end(png, info);
  return true;
}

}  // namespace

size_t PngPicture::RowBytes() const {
  if (width <= 0) return 0;
  const size_t bits = static_cast<size_t>(width) * static_cast<size_t>(ChannelCount(colour)) *
                      static_cast<size_t>(bit_depth);
  // Rounds up to whole bytes: 10 grey pixels of 1 bit take 2 bytes, and 3 RGB pixels of 16 bits
  // take 144 bits, or 18 bytes.
  return (bits + 7) / 8;
}

bool EncodePng(const PngPicture& picture, std::vector<uint8_t>* out) {
  out->clear();
  if (picture.width <= 0 || picture.height <= 0) return false;
  const size_t row_bytes = picture.RowBytes();
  // An exact match keeps the row pointers built below inside picture.rows.
  if (picture.rows.size() != row_bytes * static_cast<size_t>(picture.height)) return false;
  if (picture.colour == PngColour::kPalette &&
      (picture.palette.empty() || picture.palette.size() % 3 != 0 || picture.palette.size() > 768)) {
    return false;
  }

  std::vector<png_bytep> rows(static_cast<size_t>(picture.height));
  for (size_t y = 0; y < rows.size(); ++y) {
    // The cast is needed because png_write_image takes non-const row pointers. They point into the
    // caller's picture, so its rows must stay in place until encoding ends.
    rows[y] = const_cast<png_bytep>(picture.rows.data() + y * row_bytes);
  }
  std::vector<png_color> palette(picture.palette.size() / 3);
  for (size_t i = 0; i < palette.size(); ++i) {
    palette[i] = {picture.palette[3 * i], picture.palette[3 * i + 1], picture.palette[3 * i + 2]};
  }

  png_structp png =
      png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, ErrorCallback, WarningCallback);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  bool ok = info != nullptr && EncodeRows(png, info, picture, &rows, &palette, out);
  // Runs after success and failure alike, and also when only the info struct could not be made.
  png_destroy_write_struct(&png, info != nullptr ? &info : nullptr);
  // A late error may leave part of a PNG in the output, which is dropped here.
  if (!ok) out->clear();
  return ok;
}

// The byte count is not checked here; EncodePng() refuses the picture unless it is width * height
// * 4.
PngPicture MakeRgbaPicture(int width, int height, const std::vector<uint8_t>& rgba) {
  PngPicture picture;
  picture.width = width;
  picture.height = height;
  picture.colour = PngColour::kRgba;
  picture.bit_depth = 8;
  picture.rows = rgba;
  return picture;
}
