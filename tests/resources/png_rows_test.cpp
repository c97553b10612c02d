// The one-pass PNG decoder against libpng: for plain pictures and for
// every kind of odd or damaged file, the picture loader must accept what
// libpng accepts, with the same pixels, and fail where libpng fails.
#include "resources/png_rows.h"

#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <csetjmp>
#include <cstring>
#include <string>
#include <vector>

#include "png_writer.h"
#include "resources/image.h"

namespace {

// Highest byte first, as PNG stores its numbers: 37 becomes 00 00 00 25 in hex.
void PutBigEndian32(std::vector<uint8_t>* out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out->push_back(static_cast<uint8_t>(v >> shift));
}

// The length counts the body alone, while the CRC covers type and body but not the length. That is
// why start is taken after the length has been written.
void AddChunk(std::vector<uint8_t>* png, const char* type, const std::vector<uint8_t>& body) {
  PutBigEndian32(png, static_cast<uint32_t>(body.size()));
  const size_t start = png->size();
  png->insert(png->end(), type, type + 4);
  png->insert(png->end(), body.begin(), body.end());
  PutBigEndian32(png, static_cast<uint32_t>(crc32(0, png->data() + start, static_cast<uInt>(png->size() - start))));
}

// The PNG predictors for the byte to the left (a), above (b) and above left (c). They work in int
// so that a + b does not wrap at 256. In case 4 the order of the comparisons settles ties, a
// before b before c: with a = 100, b = 103, c = 101, p is 102 and the distances are 2, 1, 1, so b
// wins.
int Predict(int filter, int a, int b, int c) {
  switch (filter) {
    case 1: return a;
    case 2: return b;
    case 3: return (a + b) / 2;
    case 4: {
      const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
      return pa <= pb && pa <= pc ? a : (pb <= pc ? b : c);
    }
    default: return 0;
  }
}

// A hand-made PNG: 8-bit RGB or RGBA rows filtered with the filter of each
// row in turn (0 to 4, or the one given), the zlib stream cut into IDAT
// chunks of `chunk` bytes, and the changes a case asks for.
struct Plan {
  int width = 37;  // odd, so that no vector step lands on a row's end
  int height = 11;
  // 4 gives colour type 6 (RGBA), anything else type 2 (RGB). It is also the distance in bytes to
  // the left neighbour when filtering.
  int channels = 4;
  int only_filter = -1;
  int window_bits = 15;
  // Must be above 0, as the loop that cuts the stream advances by it.
  size_t chunk = 100;
  int extra_rows = 0;           // rows of image data beyond (or, negative, short of) the picture
  bool ancillary = false;       // tEXt before and a private chunk after the image data
  bool palette_chunk = false;   // a suggested palette in an RGB picture
  bool split_by_ancillary = false;
  bool unknown_critical = false;
  bool cut_before_end = false;
  bool trailing_bytes = false;
  // Gives this row the filter number 5, which PNG does not define; -1 matches no row.
  int bad_filter_row = -1;
  std::string damage;  // "idat-crc", "text-crc", "adler"
};

// Seeded noise, in every other row over a narrow range so that the Paeth
// predictor meets its ties.
std::vector<uint8_t> Pixels(const Plan& plan) {
  std::vector<uint8_t> px(static_cast<size_t>(plan.width) * plan.height * plan.channels);
  const size_t row = static_cast<size_t>(plan.width) * plan.channels;
  uint32_t noise = 2024;
  for (size_t i = 0; i < px.size(); ++i) {
    noise = noise * 1103515245u + 12345u;
    // Even rows use the top 8 bits of the noise, odd rows only its top 3, which gives 100 to 107.
    // The multiplier and start value are fixed, so each run gets the same picture.
    px[i] = static_cast<uint8_t>((i / row) % 2 == 0 ? noise >> 24 : 100 + (noise >> 29));
  }
  return px;
}

// Filters the pixels, compresses them and wraps the stream in chunks. Each kind of damage is
// applied at the stage where it leaves the other checks intact, so that a case fails for one
// reason only.
std::vector<uint8_t> MakePng(const Plan& plan) {
  const std::vector<uint8_t> px = Pixels(plan);
  const size_t row = static_cast<size_t>(plan.width) * plan.channels;
  const int rows = plan.height + plan.extra_rows;
  std::vector<uint8_t> raw;
  for (int y = 0; y < rows; ++y) {
    const int filter = y == plan.bad_filter_row ? 5 : (plan.only_filter >= 0 ? plan.only_filter : y % 5);
    raw.push_back(static_cast<uint8_t>(filter));
    // Rows beyond the picture start again from the top, which keeps the reads inside px: with
    // height 11, row 11 repeats row 0.
    const int sy = y % plan.height;
    for (size_t x = 0; x < row; ++x) {
      const int bpp = plan.channels;
      // Neighbours are taken from the unfiltered pixels because the decoder predicts from bytes it
      // has already restored. Those outside the picture count as 0.
      const int a = x >= static_cast<size_t>(bpp) ? px[sy * row + x - bpp] : 0;
      const int b = sy > 0 ? px[(sy - 1) * row + x] : 0;
      const int c = sy > 0 && x >= static_cast<size_t>(bpp) ? px[(sy - 1) * row + x - bpp] : 0;
      // The difference is kept modulo 256, and the decoder's addition wraps back the same way: 3 -
      // 5 is stored as 254, and 254 + 5 gives 3 again.
      raw.push_back(static_cast<uint8_t>(px[sy * row + x] - Predict(filter > 4 ? 0 : filter, a, b, c)));
    }
  }
  z_stream z{};
  deflateInit2(&z, 9, Z_DEFLATED, plan.window_bits, 8, Z_DEFAULT_STRATEGY);
  // The bound depends on the settings given to deflateInit2, so it is asked for afterwards. With
  // that much room the single deflate call with Z_FINISH can complete the stream.
  std::vector<uint8_t> stream(deflateBound(&z, static_cast<uLong>(raw.size())) + 16);
  z.next_in = raw.data();
  z.avail_in = static_cast<uInt>(raw.size());
  z.next_out = stream.data();
  z.avail_out = static_cast<uInt>(stream.size());
  deflate(&z, Z_FINISH);
  stream.resize(z.total_out);
  deflateEnd(&z);
  // A zlib stream ends with its Adler-32, so this spoils the checksum alone. It happens before the
  // stream is cut up, so the chunk CRCs still match.
  if (plan.damage == "adler") stream.back() ^= 0x01;

  std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<uint8_t> header;
  PutBigEndian32(&header, static_cast<uint32_t>(plan.width));
  PutBigEndian32(&header, static_cast<uint32_t>(plan.height));
  // Bit depth 8, the colour type, then compression, filter method and interlacing, all 0.
  header.insert(header.end(), {8, static_cast<uint8_t>(plan.channels == 4 ? 6 : 2), 0, 0, 0});
  AddChunk(&png, "IHDR", header);
  if (plan.ancillary) AddChunk(&png, "tEXt", {'T', 'i', 't', 'l', 'e', 0, 'x'});
  if (plan.damage == "text-crc") {
    AddChunk(&png, "tEXt", {'A', 0, 'b'});
    // The last byte written belongs to the CRC of the chunk just added; its contents stay as they
    // were.
    png[png.size() - 1] ^= 0x40;
  }
  if (plan.palette_chunk) AddChunk(&png, "PLTE", {1, 2, 3, 4, 5, 6});
  if (plan.unknown_critical) AddChunk(&png, "ZZZZ", {1, 2});
  for (size_t at = 0; at < stream.size(); at += plan.chunk) {
    const size_t end = std::min(stream.size(), at + plan.chunk);
    AddChunk(&png, "IDAT", std::vector<uint8_t>(stream.begin() + at, stream.begin() + end));
    // The chunk ends with 4 bytes of CRC, so size - 6 is the last byte but one of the image data,
    // changed after its CRC was computed.
    if (plan.damage == "idat-crc" && at == 0) png[png.size() - 6] ^= 0x10;
    // Placed after the first IDAT, so more IDAT chunks follow it and the run of image data is
    // broken.
    if (plan.split_by_ancillary && at == 0) AddChunk(&png, "tIME", {7, 231, 1, 2, 3, 4, 5});
  }
  AddChunk(&png, "IDAT", {});  // an empty one is allowed
  if (plan.ancillary) AddChunk(&png, "prVt", {9, 9, 9});
  if (!plan.cut_before_end) AddChunk(&png, "IEND", {});
  if (plan.trailing_bytes) png.insert(png.end(), {'j', 'u', 'n', 'k'});
  return png;
}

// libpng alone, as the loaders used it before: 8-bit RGB (alpha 255) or
// RGBA, any interlacing; anything else or any error is a failure.
bool DecodeWithLibpng(const std::vector<uint8_t>& bytes, std::vector<uint8_t>* bgra) {
  struct Cursor {
    const std::vector<uint8_t>* bytes;
    size_t at;
  } cursor{&bytes, 0};
  // An error jumps back to the setjmp below instead of returning; warnings are ignored, so they do
  // not count as a refusal.
  png_structp png = png_create_read_struct(
      PNG_LIBPNG_VER_STRING, nullptr, [](png_structp p, png_const_charp) { png_longjmp(p, 1); },
      [](png_structp, png_const_charp) {});
  png_infop info = png_create_info_struct(png);
  png_infop end = png_create_info_struct(png);
  bool ok = false;
  // Declared ahead of setjmp, so that an error jumping out of libpng does not skip its destructor.
  std::vector<png_bytep> rows;
  if (setjmp(png_jmpbuf(png)) == 0) {
    png_set_read_fn(png, &cursor, [](png_structp p, png_bytep out, size_t n) {
      auto* c = static_cast<Cursor*>(png_get_io_ptr(p));
      // at stays within the size, so the subtraction cannot wrap. png_error does not return, which
      // keeps the copy below from running past the end.
      if (n > c->bytes->size() - c->at) png_error(p, "short");
      std::memcpy(out, c->bytes->data() + c->at, n);
      c->at += n;
    });
    png_read_info(png, info);
    const int depth = png_get_bit_depth(png, info), colour = png_get_color_type(png, info);
    if (depth == 8 && (colour == PNG_COLOR_TYPE_RGB || colour == PNG_COLOR_TYPE_RGBA)) {
      png_set_bgr(png);
      if (colour == PNG_COLOR_TYPE_RGB) png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
      png_set_interlace_handling(png);
      // Has to come after the transformations are set and before the rows are read, since it puts
      // them into effect. Each pixel then takes 4 bytes, which the buffer and the row pointers
      // count on.
      png_read_update_info(png, info);
      const size_t w = png_get_image_width(png, info), h = png_get_image_height(png, info);
      bgra->assign(w * h * 4, 0);
      rows.resize(h);
      for (size_t y = 0; y < h; ++y) rows[y] = bgra->data() + y * w * 4;
      png_read_image(png, rows.data());
      // Reads on to the end chunk, so damage behind the last row counts as a failure too. ok is
      // set only after this, and a jump from any earlier call finds it still false.
      png_read_end(png, end);
      ok = true;
    }
  }
  png_destroy_read_struct(&png, &info, &end);
  return ok;
}

// Accepts a picture of any size and only counts its rows; the pixels are checked through CImage32
// instead.
class CountingRows : public IPngRowSink {
 public:
  bool Begin(int, int) override { return true; }
  void Row(int, const uint8_t*, int) override { ++rows; }
  int rows = 0;
};

TEST(PngRows, TheLoaderAcceptsAndRefusesWhatLibpngDoesWithTheSamePixels) {
  struct Case {
    const char* name;
    Plan plan;
    // False does not mean the file is bad: a small window or a suggested palette merely sends it
    // to libpng. Whether such a file should load is not listed here but asked of DecodeWithLibpng
    // during the test.
    bool one_pass;  // the one-pass decoder takes it (the others go to libpng)
  };
  std::vector<Case> cases;
  // Starts from the default plan and lets change alter it, so each case names only what differs
  // from a good RGBA picture.
  auto add = [&](const char* name, bool one_pass, auto change) {
    Plan plan;
    change(plan);
    cases.push_back({name, plan, one_pass});
  };
  add("RGBA, every filter", true, [](Plan&) {});
  add("RGB, every filter", true, [](Plan& p) { p.channels = 3; });
  for (int f = 0; f <= 4; ++f) {
    // A single filter for the whole picture also puts filters 2 to 4 on the first row, where the
    // row above counts as zeros.
    add("RGBA, one filter", true, [f](Plan& p) { p.only_filter = f; p.width = 70; });
    add("RGB, one filter", true, [f](Plan& p) { p.only_filter = f; p.channels = 3; p.width = 70; });
  }
  add("one pixel", true, [](Plan& p) { p.width = 1; p.height = 1; });
  add("the image data in one chunk", true, [](Plan& p) { p.chunk = 1 << 20; });
  add("ancillary chunks before and after", true, [](Plan& p) { p.ancillary = true; });
  add("bytes after the end", true, [](Plan& p) { p.trailing_bytes = true; });
  add("a small window", false, [](Plan& p) { p.window_bits = 9; });
  add("a suggested palette", false, [](Plan& p) { p.channels = 3; p.palette_chunk = true; });
  add("image data split by a chunk", false, [](Plan& p) { p.split_by_ancillary = true; });
  add("a damaged ancillary chunk", false, [](Plan& p) { p.damage = "text-crc"; });
  add("damaged image data", false, [](Plan& p) { p.damage = "idat-crc"; });
  add("a wrong Adler-32", false, [](Plan& p) { p.damage = "adler"; });
  add("an unknown filter", false, [](Plan& p) { p.bad_filter_row = 4; });
  add("a row short", false, [](Plan& p) { p.extra_rows = -1; });
  add("a row too many", false, [](Plan& p) { p.extra_rows = 1; });
  add("an unknown critical chunk", false, [](Plan& p) { p.unknown_critical = true; });
  add("cut before the end", false, [](Plan& p) { p.cut_before_end = true; });

  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<uint8_t> png = MakePng(c.plan);
    CountingRows counted;
    EXPECT_EQ(DecodePlainPng(png.data(), png.size(), &counted), c.one_pass);
    EXPECT_EQ(counted.rows, c.one_pass ? c.plan.height : 0) << "rows are handed out only for a whole picture";

    std::vector<uint8_t> expected;
    const bool libpng_ok = DecodeWithLibpng(png, &expected);
    if (c.one_pass) {
      EXPECT_TRUE(libpng_ok);
    }
    CImage32 image;
    // The picture already has another size, so a successful load must replace both its size and
    // its pixels.
    ASSERT_TRUE(image.Create(3, 3));
    const int result = image.LoadPngFromMemory(png.data(), png.size());
    // Stops the test on a mismatch, because the pixels can be compared only when both decoders
    // agree that the file loads.
    ASSERT_EQ(result, libpng_ok ? 0 : -1);
    if (libpng_ok) {
      EXPECT_EQ(std::vector<uint8_t>(image.GetPixels(), image.GetPixels() + image.GetByteSize()), expected);
    }
  }
}

TEST(PngRows, PicturesOtherThanPlainEightBitColourGoToLibpng) {
  // 16-bit, grey, palette and interlaced pictures: never the one-pass
  // decoder's; the loader still reads the interlaced one.
  std::vector<uint8_t> rgba(8 * 8 * 4, 0x5A);
  struct Case {
    const char* name;
    PngPicture picture;
    bool loads;
  } cases[] = {
      {"interlaced", MakeRgbaPicture(8, 8, rgba), true},
      {"16-bit", MakeRgbaPicture(8, 8, rgba), false},
      {"grey", MakeRgbaPicture(8, 8, rgba), false},
  };
  // The three pictures share the same 256 bytes in 8 rows of 32. A 16-bit RGBA pixel takes 8 bytes
  // and a grey one 1, so the widths become 4 and 32 to keep the rows at that length.
  cases[0].picture.interlaced = true;
  cases[1].picture.bit_depth = 16;
  cases[1].picture.width = 4;
  cases[2].picture.colour = PngColour::kGrey;
  cases[2].picture.width = 32;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> png;
    ASSERT_TRUE(EncodePng(c.picture, &png));
    CountingRows counted;
    EXPECT_FALSE(DecodePlainPng(png.data(), png.size(), &counted));
    CImage32 image;
    EXPECT_EQ(image.LoadPngFromMemory(png.data(), png.size()), c.loads ? 0 : -1);
  }
}

TEST(PngRows, PixelsBecomeBgraWithOpaqueAlphaForRgb) {
  // 9 pixels: the vector steps and the tail both.
  std::vector<uint8_t> rgb, rgba, expected_rgb, expected_rgba;
  for (uint8_t i = 0; i < 9; ++i) {
    // The values run from 0 to 83 and differ within each pixel, so a swapped channel or a skipped
    // pixel shows.
    const uint8_t r = static_cast<uint8_t>(10 * i), g = static_cast<uint8_t>(10 * i + 1),
                  b = static_cast<uint8_t>(10 * i + 2), a = static_cast<uint8_t>(10 * i + 3);
    rgb.insert(rgb.end(), {r, g, b});
    rgba.insert(rgba.end(), {r, g, b, a});
    expected_rgb.insert(expected_rgb.end(), {b, g, r, 0xFF});
    expected_rgba.insert(expected_rgba.end(), {b, g, r, a});
  }
  // Four zero bytes follow the last input pixel, for a load that is wider than one pixel. The
  // output has no such room: its 36 bytes end with the ninth pixel.
  rgb.resize(rgb.size() + 4);
  rgba.resize(rgba.size() + 4);
  std::vector<uint8_t> out(9 * 4);
  PngPixelsToBgra(out.data(), rgb.data(), 9, 3);
  EXPECT_EQ(out, expected_rgb);
  PngPixelsToBgra(out.data(), rgba.data(), 9, 4);
  EXPECT_EQ(out, expected_rgba);
}

}  // namespace
