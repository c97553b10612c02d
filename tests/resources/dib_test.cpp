/*
 * Checks the canvas class against real files in a temporary folder and against pixel buffers in
 * memory. Painted canvases are saved, compared byte by byte and loaded again; hand-built bitmaps,
 * whole or damaged, are written out to see what loading accepts. Two rules run through the tests:
 * pixel rows keep their stored order, and a failed load leaves the canvas as it was, whereas a
 * refused canvas size drops it.
 */
#include "resources/dib.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "resources/image.h"
#include "temp_dir.h"

namespace {

class DibTest : public testing::Test {
 protected:
  std::string Path(const char* name) const { return dir_ / name; }

  static std::vector<uint8_t> ReadFile(const std::string& path) {
    const std::string bytes = ReadFileBytes(path);
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
  }

  void WriteFile(const char* name, const std::vector<uint8_t>& bytes) const { dir_.Write(name, bytes); }

  // Gives every byte of the canvas a value that depends on its place.
  static void Paint(CDIB* dib) {
    uint8_t* p = dib->GetPixels();
    // 640 is the byte length of a row 160 pixels wide. 31 * 640 is 128 modulo 256, so without the
    // added row number every second row would be equal and a swap of such rows would go unseen.
    for (int i = 0; i < dib->GetByteSize(); ++i) p[i] = static_cast<uint8_t>(i * 31 + i / 640);
  }

  static std::vector<uint8_t> Pixels(const CDIB& dib) {
    return std::vector<uint8_t>(dib.GetPixels(), dib.GetPixels() + dib.GetByteSize());
  }

  TempDir dir_;
};

// Writes the low byte first whatever the host's byte order, so 54 becomes 36 00 00 00 in hex. The
// vector must already hold the four bytes; it is not grown.
void PutU32(std::vector<uint8_t>* b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) (*b)[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

TEST_F(DibTest, SavesTheThumbnailFileByteForByte) {
  CDIB dib;
  ASSERT_TRUE(dib.CreateCanvas(160, 120));
  Paint(&dib);
  ASSERT_TRUE(dib.SaveBMP(Path("0.bmp")));

  const std::vector<uint8_t> file = ReadFile(Path("0.bmp"));
  // 57 bytes before the pixels plus 160 * 120 * 4 = 76800.
  ASSERT_EQ(file.size(), 76857u);
  const uint8_t expected_headers[57] = {
      'B', 'M', 0x36, 0x2C, 0x01, 0x00,  // size field 76854: 54 + pixels, 3 short
      0, 0, 0, 0,                        // reserved
      57, 0, 0, 0,                       // pixel offset
      40, 0, 0, 0,                       // information header size
      160, 0, 0, 0, 120, 0, 0, 0,        // width, height (positive)
      1, 0, 32, 0,                       // planes, bits per pixel
      0, 0, 0, 0, 0, 0, 0, 0,            // compression, image size
      0, 0, 0, 0, 0, 0, 0, 0,            // resolutions
      0, 0, 0, 0, 0, 0, 0, 0,            // colours used, important
      0, 0, 0,                           // filler
  };
  EXPECT_EQ(std::vector<uint8_t>(file.begin(), file.begin() + 57),
            std::vector<uint8_t>(expected_headers, expected_headers + 57));
  EXPECT_EQ(std::vector<uint8_t>(file.begin() + 57, file.end()), Pixels(dib));

  // Read back: the same size and pixels, memory row 0 first as stored.
  CDIB loaded;
  ASSERT_TRUE(loaded.LoadBMP(Path("0.bmp")));
  EXPECT_EQ(loaded.GetWidth(), 160);
  EXPECT_EQ(loaded.GetHeight(), 120);
  EXPECT_EQ(loaded.GetByteSize(), 76800);
  // The pixels start at 57 here, so a loader that assumed the usual 54 would be three bytes off.
  EXPECT_EQ(Pixels(loaded), Pixels(dib));
  EXPECT_EQ(loaded.GetHeaderBlock(), dib.GetHeaderBlock());

  // Saving again replaces the file.
  ASSERT_TRUE(loaded.CreateCanvas(2, 1));
  ASSERT_TRUE(loaded.SaveBMP(Path("0.bmp")));
  // 2 * 1 * 4 = 8 pixel bytes. The new file is far shorter than the old one, so any tail left from
  // it would show in the size.
  EXPECT_EQ(ReadFile(Path("0.bmp")).size(), 57u + 8u);
}

// A 32-bit file with the usual 54-byte headers and a correct size field.
std::vector<uint8_t> OrdinaryBmp(int32_t width, int32_t height) {
  // Both sides must be positive: a negative one would turn into a huge size_t.
  const size_t pixels = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
  std::vector<uint8_t> b(54 + pixels, 0);
  b[0] = 'B';
  b[1] = 'M';
  PutU32(&b, 2, static_cast<uint32_t>(b.size()));
  PutU32(&b, 10, 54);
  PutU32(&b, 14, 40);
  PutU32(&b, 18, static_cast<uint32_t>(width));
  PutU32(&b, 22, static_cast<uint32_t>(height));
  b[26] = 1;
  b[28] = 32;
  // Counting from 1 makes the first pixels differ from the zeros of a new canvas.
  for (size_t i = 0; i < pixels; ++i) b[54 + i] = static_cast<uint8_t>(i + 1);
  return b;
}

TEST_F(DibTest, LoadsOrdinaryThirtyTwoBitFilesAtTheirOffset) {
  std::vector<uint8_t> file = OrdinaryBmp(2, 2);
  file.push_back(0xEE);  // trailing bytes past the pixels are ignored
  WriteFile("plain.bmp", file);
  CDIB dib;
  ASSERT_TRUE(dib.LoadBMP(Path("plain.bmp")));
  EXPECT_EQ(dib.GetWidth(), 2);
  EXPECT_EQ(dib.GetHeight(), 2);
  // 2 * 2 * 4 = 16 pixel bytes, 54 to 69, in file order without turning the rows over.
  EXPECT_EQ(Pixels(dib), std::vector<uint8_t>(file.begin() + 54, file.begin() + 70));
}

TEST_F(DibTest, DamagedFilesAreRefusedAndKeepTheOldCanvas) {
  const std::vector<uint8_t> good = OrdinaryBmp(4, 3);
  struct Case {
    const char* name;
    size_t at;      // byte to overwrite (SIZE_MAX: none)
    uint32_t value; // little-endian word written there
    size_t keep;    // bytes of the file kept (SIZE_MAX: all)
  };
  const size_t kNone = SIZE_MAX;
  // The undamaged 4x3 file has 54 + 48 = 102 bytes. Offset 55 would need 103, one too many. Offset
  // 0xFFFFFFF0 plus 48 wraps to 32 in 32-bit arithmetic, which would pass a careless bounds check.
  const Case cases[] = {
      {"empty", kNone, 0, 0},
      {"headers cut short", kNone, 0, 53},
      {"pixels cut short", kNone, 0, good.size() - 1},
      {"signature", 0, 0x4E42, kNone},  // "BN"
      {"header size 108", 14, 108, kNone},
      {"header size 12", 14, 12, kNone},
      {"24 bits", 28, 24, kNone},
      {"compressed", 30, 3, kNone},
      {"width 0", 18, 0, kNone},
      {"negative width", 18, 0xFFFFFFFC, kNone},
      {"negative height", 22, 0xFFFFFFFD, kNone},
      {"height beyond the limit", 22, kMaxPictureSide + 1, kNone},
      {"huge height", 22, 0x7FFFFFFF, kNone},
      {"offset inside the headers", 10, 20, kNone},
      {"offset pushes pixels past the end", 10, 55, kNone},
      {"offset far past the end", 10, 0xFFFFFFF0, kNone},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> file = good;
    if (c.at != kNone) {
      // Only two bytes are changed here, because a four-byte word would also overwrite the start
      // of the size field and the signature would no longer be the only damage.
      if (c.at == 0) {
        file[0] = 'B';
        file[1] = 'N';
      } else {
        PutU32(&file, c.at, c.value);
      }
    }
    // Cut after any overwrite, since the word needs its place in the full-length file.
    if (c.keep != kNone) file.resize(c.keep);
    WriteFile("bad.bmp", file);

    CDIB dib;
    // 5x7 differs from the file's 4x3, so a load that fails after changing the size or pixels is
    // noticed.
    ASSERT_TRUE(dib.CreateCanvas(5, 7));
    Paint(&dib);
    const std::vector<uint8_t> before = Pixels(dib);
    EXPECT_FALSE(dib.LoadBMP(Path("bad.bmp")));
    ASSERT_TRUE(dib.HasCanvas());
    EXPECT_EQ(dib.GetWidth(), 5);
    EXPECT_EQ(dib.GetHeight(), 7);
    EXPECT_EQ(Pixels(dib), before);
  }

  CDIB dib;
  ASSERT_TRUE(dib.CreateCanvas(1, 1));
  EXPECT_FALSE(dib.LoadBMP(Path("missing.bmp")));
  EXPECT_TRUE(dib.HasCanvas());
}

TEST_F(DibTest, CreateCanvasReplacesTheOldCanvasAndRefusesBadSizes) {
  CDIB dib;
  ASSERT_TRUE(dib.CreateCanvas(4, 4));
  Paint(&dib);
  ASSERT_TRUE(dib.CreateCanvas(3, 2));
  EXPECT_EQ(dib.GetWidth(), 3);
  EXPECT_EQ(dib.GetHeight(), 2);
  EXPECT_EQ(dib.GetBitsPerPixel(), 32);
  // 3 * 2 * 4 = 24 zero bytes: nothing painted on the old canvas may remain.
  EXPECT_EQ(Pixels(dib), std::vector<uint8_t>(24, 0));

  // Keeps anything the refused sizes print out of the test log; the text itself is not checked.
  testing::internal::CaptureStderr();
  EXPECT_FALSE(dib.CreateCanvas(0, 5));
  EXPECT_FALSE(dib.CreateCanvas(5, -1));
  EXPECT_FALSE(dib.CreateCanvas(kMaxPictureSide + 1, 1));
  testing::internal::GetCapturedStderr();
  // A refused size still gives up the previous canvas, so callers cannot go on using the old
  // picture after a failure.
  EXPECT_FALSE(dib.HasCanvas());
  EXPECT_EQ(dib.GetByteSize(), 0);
  EXPECT_FALSE(dib.SaveBMP(Path("none.bmp")));
  EXPECT_TRUE(ReadFile(Path("none.bmp")).empty());
}

TEST_F(DibTest, SaveIntoAMissingFolderFails) {
  CDIB dib;
  ASSERT_TRUE(dib.CreateCanvas(2, 2));
  // Saving does not create the folders of its path.
  EXPECT_FALSE(dib.SaveBMP(Path("no/such/folder/0.bmp")));
}

// The screen pixel (x, y) of an 800x600 picture as one word.
uint32_t ScreenPixel(int x, int y) { return static_cast<uint32_t>(y) << 16 | static_cast<uint32_t>(x); }

// Rows are taken as tightly packed, GetWidth() * 4 bytes each; the copy avoids reading a word
// through a byte pointer.
uint32_t CanvasPixel(const CDIB& dib, int x, int y) {
  uint32_t v;
  std::memcpy(&v, dib.GetPixels() + (static_cast<size_t>(y) * dib.GetWidth() + x) * 4, 4);
  return v;
}

TEST_F(DibTest, CopyFromPixelsSamplesEveryStepthPixel) {
  // Source rows are padded to show that the pitch is honoured.
  const int w = 800, h = 600;
  // 3200 bytes of pixels and 12 of padding. Each pixel holds its own coordinates, so stepping by
  // 3200 instead of 3212 would give visibly wrong values.
  const size_t pitch = w * 4 + 12;
  std::vector<uint8_t> screen(pitch * h, 0xCC);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const uint32_t v = ScreenPixel(x, y);
      std::memcpy(&screen[y * pitch + x * 4], &v, 4);
    }
  }

  CDIB thumb;
  ASSERT_TRUE(thumb.CreateCanvas(160, 120));
  // With step 5, 800x600 fills 160x120 exactly; the last canvas pixel (159, 119) comes from (795,
  // 595).
  thumb.CopyFromPixels(screen.data(), w, h, pitch, 5);
  EXPECT_EQ(CanvasPixel(thumb, 0, 0), ScreenPixel(0, 0));
  EXPECT_EQ(CanvasPixel(thumb, 1, 0), ScreenPixel(5, 0));
  EXPECT_EQ(CanvasPixel(thumb, 0, 1), ScreenPixel(0, 5));
  EXPECT_EQ(CanvasPixel(thumb, 159, 119), ScreenPixel(795, 595));

  // A source smaller than the canvas covers only its part.
  CDIB part;
  ASSERT_TRUE(part.CreateCanvas(4, 3));
  // The given 2x1 size bounds the copy although the buffer is larger; the other pixels keep the
  // zeros from CreateCanvas.
  part.CopyFromPixels(screen.data(), 2, 1, pitch, 1);
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 4; ++x) {
      EXPECT_EQ(CanvasPixel(part, x, y), (x < 2 && y < 1) ? ScreenPixel(x, y) : 0u) << x << "," << y;
    }
  }
}

}  // namespace
