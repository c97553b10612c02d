/*
 * Checks how CImage32 and CImage16 turn PNG data into pixel bytes, and how CImage32 creates, fills
 * and blits. The tests build a PngPicture from known samples, encode it in memory and load the
 * result, so the expected pixels come from the same samples and not from stored image files.
 * CImage32 is expected to accept 8-bit RGB and RGBA and give B, G, R, A bytes, while CImage16
 * takes 16-bit grey alone. A load returns 0 or -1, and what a failed one leaves behind depends on
 * how far the data was usable: a refused format keeps the old picture, and data cut inside the
 * image leaves a zeroed picture of the new size.
 */
#include "resources/image.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "pack_fixture.h"
#include "png_writer.h"
#include "temp_dir.h"

namespace {

// A picture whose sample bytes are given row by row in the PNG's layout.
PngPicture Picture(int w, int h, PngColour colour, int depth, std::vector<uint8_t> rows,
                   bool interlaced = false) {
  // The row bytes are moved in with no check against the size, so a caller has to list w * h *
  // channels * depth / 8 of them: 6 for a 2x1 RGB picture at 8 bits, 2 for a single 16-bit grey
  // pixel.
  PngPicture p;
  p.width = w;
  p.height = h;
  p.colour = colour;
  p.bit_depth = depth;
  p.interlaced = interlaced;
  p.rows = std::move(rows);
  return p;
}

// EXPECT is used because gtest's ASSERT macros need a function returning void. A failed encode
// therefore marks the test as failed but still returns, and the caller goes on with whatever bytes
// there are.
std::vector<uint8_t> Encode(const PngPicture& p) {
  std::vector<uint8_t> bytes;
  EXPECT_TRUE(EncodePng(p, &bytes));
  return bytes;
}

// An RGBA picture with a different value in every byte, so that any
// misplaced row, column or channel changes the result.
PngPicture Pattern(int w, int h, bool interlaced) {
  std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4);
  // The cast keeps the low 8 bits. The i / 13 term stops the sequence from repeating every 256
  // bytes: byte 0 is 0, but byte 256 is (1792 + 19) mod 256 = 19.
  for (size_t i = 0; i < rgba.size(); ++i) rgba[i] = static_cast<uint8_t>(i * 7 + i / 13);
  PngPicture p = MakeRgbaPicture(w, h, rgba);
  p.interlaced = interlaced;
  return p;
}

// The B, G, R, A bytes the decoder must give for an RGBA pattern.
std::vector<uint8_t> ExpectedBgra(const PngPicture& p) {
  std::vector<uint8_t> out(p.rows.size());
  // Steps one 4-byte pixel at a time and swaps its first and third bytes, so 11 22 33 80 becomes
  // 33 22 11 80. This holds for 8-bit RGBA rows only.
  for (size_t i = 0; i < p.rows.size(); i += 4) {
    out[i] = p.rows[i + 2];
    out[i + 1] = p.rows[i + 1];
    out[i + 2] = p.rows[i];
    out[i + 3] = p.rows[i + 3];
  }
  return out;
}

// Returns a copy, so a snapshot taken before a load can be compared with the picture after it. An
// image without pixels gives an empty vector.
std::vector<uint8_t> Bytes(const CImage32& image) {
  return std::vector<uint8_t>(image.GetPixels(), image.GetPixels() + image.GetByteSize());
}

TEST(Image32Decode, ConvertsRgbAndRgbaToBgra) {
  struct Case {
    const char* name;
    PngPicture picture;
    std::vector<uint8_t> expected;
  };
  // RGB sources have no alpha, so the decoder has to supply 0xFF; RGBA keeps its own. The
  // interlaced case lists its samples in plain row order, and the result must come back in that
  // order too.
  const Case cases[] = {
      {"rgb red, blue", Picture(2, 1, PngColour::kRgb, 8, {0xFF, 0, 0, 0, 0, 0xFF}),
       {0x00, 0x00, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0xFF}},
      {"rgba keeps alpha", Picture(1, 1, PngColour::kRgba, 8, {0x11, 0x22, 0x33, 0x80}),
       {0x33, 0x22, 0x11, 0x80}},
      {"rgb rows in order",
       Picture(1, 3, PngColour::kRgb, 8, {1, 2, 3, 4, 5, 6, 7, 8, 9}),
       {3, 2, 1, 0xFF, 6, 5, 4, 0xFF, 9, 8, 7, 0xFF}},
      {"interlaced rgb",
       Picture(3, 3, PngColour::kRgb, 8, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27}, true),
       {3, 2, 1, 0xFF, 6, 5, 4, 0xFF, 9, 8, 7, 0xFF, 12, 11, 10, 0xFF, 15, 14, 13, 0xFF,
        18, 17, 16, 0xFF, 21, 20, 19, 0xFF, 24, 23, 22, 0xFF, 27, 26, 25, 0xFF}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<uint8_t> png = Encode(c.picture);
    CImage32 image;
    ASSERT_EQ(image.LoadPngFromMemory(png.data(), png.size()), 0);
    EXPECT_EQ(image.GetWidth(), c.picture.width);
    EXPECT_EQ(image.GetHeight(), c.picture.height);
    EXPECT_EQ(Bytes(image), c.expected);
  }
}

TEST(Image32Decode, InterlacedGivesTheSamePixelsAsPlain) {
  // Sizes that leave some Adam7 passes empty or partial.
  const int sizes[][2] = {{1, 1}, {5, 3}, {9, 9}, {33, 17}};
  // In 1x1 only the first pass holds a pixel. In 5x3 the pass that begins at row 4 is empty, and
  // the one that begins at column 4 has a single pixel.
  for (const auto& s : sizes) {
    SCOPED_TRACE(testing::Message() << s[0] << "x" << s[1]);
    const PngPicture plain = Pattern(s[0], s[1], false);
    const PngPicture laced = Pattern(s[0], s[1], true);
    const std::vector<uint8_t> a = Encode(plain);
    const std::vector<uint8_t> b = Encode(laced);
    // Proves that the flag reached the encoder; with equal files the comparison below would say
    // nothing about interlacing.
    ASSERT_NE(a, b);
    CImage32 first;
    CImage32 second;
    ASSERT_EQ(first.LoadPngFromMemory(a.data(), a.size()), 0);
    ASSERT_EQ(second.LoadPngFromMemory(b.data(), b.size()), 0);
    EXPECT_EQ(Bytes(first), ExpectedBgra(plain));
    // Compared with the plain picture on purpose: Pattern gives both the same samples, and only
    // the flag differs.
    EXPECT_EQ(Bytes(second), ExpectedBgra(plain));
  }
}

// Formats and data a picture must refuse, leaving what it held.
TEST(Image32Decode, RefusedFormatsAndBrokenDataKeepThePicture) {
  PngPicture palette = Picture(2, 1, PngColour::kPalette, 8, {0, 1});
  palette.palette = {255, 0, 0, 0, 0, 255};
  const std::vector<uint8_t> good = Encode(Pattern(4, 4, false));
  const std::vector<uint8_t> oversized =
      Encode(Picture(kMaxPictureSide + 1, 1, PngColour::kGrey, 8,
                     std::vector<uint8_t>(kMaxPictureSide + 1, 0)));
  const std::vector<uint8_t> tall = Encode(Picture(
      1, kMaxPictureSide + 1, PngColour::kGrey, 8, std::vector<uint8_t>(kMaxPictureSide + 1, 0)));
  std::vector<uint8_t> bad_signature = good;
  // The rest of the file stays a good 4x4 picture, so the signature is the only reason to refuse
  // it.
  bad_signature[1] ^= 0xFF;
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
  };
  // The 20 bytes of "header only" stop inside the IHDR chunk, right after the width: 8 of
  // signature, 4 of length, 4 of type and 4 of width. The height is not there yet, so no size can
  // be taken over.
  const Case cases[] = {
      {"palette", Encode(palette)},
      {"grey 8", Encode(Picture(2, 1, PngColour::kGrey, 8, {0x10, 0x20}))},
      {"grey 16", Encode(Picture(1, 1, PngColour::kGrey, 16, {0x12, 0x34}))},
      {"grey alpha", Encode(Picture(1, 1, PngColour::kGreyAlpha, 8, {0x10, 0x20}))},
      {"rgb 16", Encode(Picture(1, 1, PngColour::kRgb, 16, {1, 2, 3, 4, 5, 6}))},
      {"rgba 16", Encode(Picture(1, 1, PngColour::kRgba, 16, {1, 2, 3, 4, 5, 6, 7, 8}))},
      {"too wide", oversized},
      {"too tall", tall},
      {"bad signature", bad_signature},
      {"header only", std::vector<uint8_t>(good.begin(), good.begin() + 20)},
      {"empty", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CImage32 image;
    // The old picture has a size that no case uses and non-zero pixels, so a load that resized or
    // cleared it before refusing would show up below.
    ASSERT_TRUE(image.Create(3, 2));
    image.Fill(0x11223344);
    const std::vector<uint8_t> before = Bytes(image);
    EXPECT_EQ(image.LoadPngFromMemory(c.bytes.data(), c.bytes.size()), -1);
    EXPECT_EQ(image.GetWidth(), 3);
    EXPECT_EQ(image.GetHeight(), 2);
    EXPECT_EQ(Bytes(image), before);
  }
}

// Unlike a refused format, a readable header is enough to replace the old picture: the size
// becomes 40x30 and the rows decoded before the failure must not remain.
TEST(Image32Decode, DataCutShortInsideTheImageLeavesAZeroedPicture) {
  const PngPicture pattern = Pattern(40, 30, false);
  const std::vector<uint8_t> png = Encode(pattern);
  // Cut inside the image data and just before the end of the file, over
  // a picture of another size and over one of the same size.
  struct Case {
    size_t keep;
    int old_w, old_h;
  };
  // A PNG ends with a 12-byte IEND chunk. Dropping 13 bytes therefore also takes the last byte of
  // the chunk before it, while dropping 1 damages IEND alone. The 40x30 cases make sure that an
  // old picture of equal size is cleared as well.
  const Case cases[] = {{png.size() / 2, 2, 2}, {png.size() - 13, 2, 2}, {png.size() - 1, 2, 2},
                        {png.size() / 2, 40, 30}, {png.size() - 1, 40, 30}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.keep << " over " << c.old_w << "x" << c.old_h);
    CImage32 image;
    ASSERT_TRUE(image.Create(c.old_w, c.old_h));
    // Filled with ones so that the zeros expected below can only come from the load.
    image.Fill(0xFFFFFFFF);
    EXPECT_EQ(image.LoadPngFromMemory(png.data(), c.keep), -1);
    EXPECT_EQ(image.GetWidth(), 40);
    EXPECT_EQ(image.GetHeight(), 30);
    EXPECT_EQ(Bytes(image), std::vector<uint8_t>(40 * 30 * 4, 0));
  }
  // A damaged byte inside the compressed data fails the same way.
  std::vector<uint8_t> damaged = png;
  // XOR with a non-zero value changes the byte whatever it was. The length stays right, so this
  // failure comes from the content and not from missing data.
  damaged[png.size() / 2] ^= 0x5A;
  CImage32 image;
  EXPECT_EQ(image.LoadPngFromMemory(damaged.data(), damaged.size()), -1);
}

// Built from an iterator range because PNG data contains zero bytes, at which a C string would
// end.
std::string AsString(const std::vector<uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

// Members are found by name in any letter case, read whole and decoded;
// a missing, empty or damaged member gives -1.
TEST(ImagePackLoad, DecodesMembersOfAnArchive) {
  const std::vector<uint8_t> rgb = Encode(Picture(2, 1, PngColour::kRgb, 8, {0xFF, 0, 0, 0, 0, 0xFF}));
  const std::vector<uint8_t> table = Encode(Picture(1, 1, PngColour::kGrey, 16, {0x12, 0x34}));
  TempDir dir;
  CPackFile pack;
  // The names are stored in one letter case and asked for in another below. The cut member loses
  // its last 20 bytes, the IEND chunk and 8 bytes before it.
  ASSERT_TRUE(OpenPack(dir / "system.pkd",
                       {{"SYSTEM\\pic.png", AsString(rgb)},
                        {"textbox\\text_table1.png", AsString(table)},
                        {"SYSTEM\\cut.png", AsString(rgb).substr(0, rgb.size() - 20)},
                        {"SYSTEM\\empty.png", ""}},
                       &pack));
  struct Case {
    const char* name;
    bool sixteen;
    int result;
    std::vector<uint8_t> pixels;  // after a successful load
  };
  const Case cases[] = {
      {"system\\PIC.png", false, 0, {0x00, 0x00, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0xFF}},
      {"TEXTBOX\\text_table1.png", true, 0, {0x12, 0x34}},
      {"SYSTEM\\missing.png", false, -1, {}},
      {"SYSTEM\\cut.png", false, -1, {}},
      {"SYSTEM\\empty.png", false, -1, {}},
      {"SYSTEM\\pic.png", true, -1, {}},  // RGB is no text table
      {"TEXTBOX\\text_table1.png", false, -1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The flag picks the class that loads the member, so the same file can be a success for one
    // and a refusal for the other: the 16-bit grey table loads into CImage16 and gives -1 for
    // CImage32.
    if (c.sixteen) {
      CImage16 image;
      ASSERT_EQ(image.LoadPngFromPack(c.name, pack), c.result);
      if (c.result == 0) {
        EXPECT_EQ(std::vector<uint8_t>(image.GetPixels(), image.GetPixels() + image.GetByteSize()), c.pixels);
      }
    } else {
      CImage32 image;
      ASSERT_EQ(image.LoadPngFromPack(c.name, pack), c.result);
      if (c.result == 0) {
        EXPECT_EQ(Bytes(image), c.pixels);
      }
    }
  }
}

TEST(Image16Decode, TakesSixteenBitGreySamplesUnchanged) {
  // Six samples of two bytes each for a 3x2 picture. PNG stores the high byte first, and the image
  // must keep that order: 0x12, 0x34 stays as it is and is not swapped into a native word.
  const std::vector<uint8_t> samples = {0x12, 0x34, 0xAB, 0xCD, 0x00, 0xFF, 0xF0, 0x0F, 0x80, 0x01, 0x7E, 0xE7};
  for (bool interlaced : {false, true}) {
    SCOPED_TRACE(interlaced);
    const std::vector<uint8_t> png = Encode(Picture(3, 2, PngColour::kGrey, 16, samples, interlaced));
    CImage16 image;
    ASSERT_EQ(image.LoadPngFromMemory(png.data(), png.size()), 0);
    EXPECT_EQ(image.GetWidth(), 3);
    EXPECT_EQ(image.GetHeight(), 2);
    // Has to stop the test on a mismatch, since the next line reads samples.size() bytes from the
    // image.
    ASSERT_EQ(image.GetByteSize(), samples.size());
    EXPECT_EQ(std::vector<uint8_t>(image.GetPixels(), image.GetPixels() + samples.size()), samples);
  }
}

TEST(Image16Decode, RefusesEverythingButSixteenBitGrey) {
  PngPicture palette = Picture(1, 1, PngColour::kPalette, 8, {0});
  palette.palette = {1, 2, 3};
  const std::vector<uint8_t> grey16 = Encode(Picture(4, 4, PngColour::kGrey, 16, std::vector<uint8_t>(32, 7)));
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
  };
  const Case cases[] = {
      {"grey 8", Encode(Picture(2, 1, PngColour::kGrey, 8, {0x12, 0x34}))},
      {"rgb", Encode(Picture(1, 1, PngColour::kRgb, 8, {1, 2, 3}))},
      {"rgba", Encode(Picture(1, 1, PngColour::kRgba, 8, {1, 2, 3, 4}))},
      {"grey alpha 16", Encode(Picture(1, 1, PngColour::kGreyAlpha, 16, {1, 2, 3, 4}))},
      {"palette", Encode(palette)},
      {"truncated", std::vector<uint8_t>(grey16.begin(), grey16.begin() + grey16.size() / 2)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CImage16 image;
    ASSERT_TRUE(image.Create(1, 1));
    image.Fill(0xBEEF);
    EXPECT_EQ(image.LoadPngFromMemory(c.bytes.data(), c.bytes.size()), -1);
    // The truncated file has an accepted format, so just its return value is checked. The other
    // cases are refused for their format and must leave the 1x1 picture, whose 0xBEEF is stored
    // low byte first as EF, BE.
    if (std::string(c.name) != "truncated") {
      ASSERT_EQ(image.GetWidth(), 1);
      EXPECT_EQ(image.GetPixels()[0], 0xEF);
      EXPECT_EQ(image.GetPixels()[1], 0xBE);
    }
  }
}

TEST(Image32, CreateZeroesAndFillStoresLittleEndianWords) {
  CImage32 image;
  ASSERT_TRUE(image.Create(3, 2));
  EXPECT_EQ(Bytes(image), std::vector<uint8_t>(24, 0));
  image.Fill(0x80FF2010);
  for (size_t i = 0; i < 24; i += 4) {
    EXPECT_EQ(image.GetPixels()[i], 0x10);
    EXPECT_EQ(image.GetPixels()[i + 1], 0x20);
    EXPECT_EQ(image.GetPixels()[i + 2], 0xFF);
    EXPECT_EQ(image.GetPixels()[i + 3], 0x80);
  }
  ASSERT_TRUE(image.Create(3, 2));  // a new picture starts at zero, also at the same size
  EXPECT_EQ(Bytes(image), std::vector<uint8_t>(24, 0));
  // Dirties the pixels again, so that the zero expected after shrinking to 1x1 is not left over
  // from the previous Create.
  image.Fill(0x01010101);
  ASSERT_TRUE(image.Create(1, 1));
  EXPECT_EQ(Bytes(image), std::vector<uint8_t>(4, 0));
  EXPECT_FALSE(image.Create(-1, 4));
  EXPECT_FALSE(image.Create(4, kMaxPictureSide + 1));
  // A refused Create does not keep the old picture, unlike a load refused for its format: the 1x1
  // picture is gone, with a null pointer and a size of 0.
  EXPECT_EQ(image.GetPixels(), nullptr);
  EXPECT_EQ(image.GetByteSize(), 0u);
}

// Pixel value at (x, y) of a picture, as one word.
uint32_t At(const CImage32& image, int x, int y) {
  // Copied with memcpy because the pixels are a byte buffer. The position is not checked, so x and
  // y must lie inside the picture.
  uint32_t v;
  std::memcpy(&v, image.GetPixels() + (static_cast<size_t>(y) * image.GetWidth() + x) * 4, 4);
  return v;
}

TEST(Image32, BlitCopiesOnlyRectanglesInsideBothPictures) {
  CImage32 source;
  ASSERT_TRUE(source.Create(32, 32));
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      // Gives each source pixel its own value, for example 0xFF000305 at x 5, y 3. The top byte
      // keeps even pixel (0, 0) from being zero, which the count of changed pixels relies on.
      const uint32_t v = 0xFF000000u | static_cast<uint32_t>(y << 8 | x);
      std::memcpy(source.GetPixels() + (y * 32 + x) * 4, &v, 4);
    }
  }
  struct Case {
    int dx, dy, w, h, sx, sy;
    bool copies;
  };
  // A rectangle that leaves either picture is dropped whole, not clipped: 241 + 16 = 257 passes
  // the 256 columns of the target, and 17 + 16 = 33 the 32 of the source.
  const Case cases[] = {
      {240, 240, 16, 16, 0, 0, true},   // flush with the bottom-right corner
      {0, 0, 16, 16, 16, 16, true},
      {241, 240, 16, 16, 0, 0, false},  // one column past the right edge
      {0, 250, 16, 16, 0, 0, false},    // past the bottom
      {-1, 0, 16, 16, 0, 0, false},
      {0, -1, 16, 16, 0, 0, false},
      {10, 10, 0, 16, 0, 0, false},
      {10, 10, 16, 0, 0, 0, false},
      {10, 10, -4, 16, 0, 0, false},
      {10, 10, 16, 16, 17, 0, false},   // source rectangle leaves the source
      {10, 10, 16, 16, 0, -1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy << " " << c.w << "x" << c.h << " from "
                                    << c.sx << "," << c.sy);
    CImage32 target;
    ASSERT_TRUE(target.Create(256, 256));
    target.Blit(source, c.dx, c.dy, c.w, c.h, c.sx, c.sy);
    size_t changed = 0;
    for (int y = 0; y < 256; ++y) {
      for (int x = 0; x < 256; ++x) {
        const uint32_t v = At(target, x, y);
        // Create leaves the target at zero, so a non-zero pixel is one that Blit wrote.
        if (v == 0) continue;
        ++changed;
        const bool inside = x >= c.dx && x < c.dx + c.w && y >= c.dy && y < c.dy + c.h;
        ASSERT_TRUE(inside) << x << "," << y;
        ASSERT_EQ(v, At(source, c.sx + x - c.dx, c.sy + y - c.dy));
      }
    }
    // The loop checks just the pixels that were written; the count finds those that are missing.
    // It is 256 for a copied 16x16 rectangle and 0 for a refused one.
    EXPECT_EQ(changed, c.copies ? static_cast<size_t>(c.w * c.h) : 0u);
  }
}

}  // namespace
