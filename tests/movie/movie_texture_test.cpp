/*
 * Checks the texture side of movie playback: CMovieTexture takes a media type, makes its textures
 * large enough for it, and copies incoming frames into one texture while another is in front. The
 * order of calls matters: the device is set before SetMediaType, which makes the textures, and
 * samples are accepted only at the size given there. The row converters are tested on plain arrays
 * without a device. One test draws the front texture with sprites and reads the pixels back, so
 * row pitch and colour order are compared as they appear on the screen.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/log.h"
#include "movie/movie_texture.h"
#include "movie_test_util.h"
#include "resources/offscreen_scene.h"
#include "resources/sprite.h"

namespace {

class MovieTextureTest : public OffscreenScene {};

TEST_F(MovieTextureTest, TextureSizesPitchesAndExtentsFollowTheVideo) {
  struct Case {
    int32_t width, height;
    int32_t texture_width, texture_height;
    int32_t pitch;
  };
  // Texture sides are rounded up to a power of two, at least 2: 320 gives 512, 256 stays 256, 257
  // gives 512 and 1 gives 2. The pitch is three bytes a pixel rounded up to a multiple of 4: 350 *
  // 3 = 1050 gives 1052, and 513 * 3 = 1539 gives 1540.
  const Case cases[] = {
      {320, 240, 512, 256, 960},   {352, 240, 512, 256, 1056},  {640, 480, 1024, 512, 1920},
      {800, 600, 1024, 1024, 2400}, {350, 200, 512, 256, 1052}, {1, 1, 2, 2, 4},
      {2, 3, 2, 4, 8},             {513, 257, 1024, 512, 1540}, {256, 128, 256, 128, 768},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
    EXPECT_EQ(MovieTextureSize(c.width), c.texture_width);
    EXPECT_EQ(MovieTextureSize(c.height), c.texture_height);
    gLog.Clear();
    // Starts as a failure, so kOk below proves that the constructor wrote the result.
    MovieResult status = MovieResult::kFailed;
    CMovieTexture renderer(&status);
    EXPECT_EQ(status, MovieResult::kOk);
    EXPECT_EQ(renderer.FrontTexture(), nullptr);
    renderer.SetDevice(device_.get());
    MovieMediaType type;
    type.width = c.width;
    type.height = -c.height;  // top-down rows describe the same size
    ASSERT_EQ(renderer.SetMediaType(&type), MovieResult::kOk);
    int32_t w = 0, h = 0, pitch = 0;
    renderer.GetVideoSize(&w, &h, &pitch);
    EXPECT_EQ(w, c.width);
    EXPECT_EQ(h, c.height);
    EXPECT_EQ(pitch, c.pitch);
    EXPECT_EQ(renderer.GetTextureWidth(), c.texture_width);
    EXPECT_EQ(renderer.GetTextureHeight(), c.texture_height);
    EXPECT_EQ(renderer.GetTextureFormat(), GfxFormat::X8R8G8B8);
    CDynamicTexture* front = renderer.FrontTexture();
    ASSERT_NE(front, nullptr);
    EXPECT_EQ(front->GetWidth(), c.texture_width);
    EXPECT_EQ(front->GetHeight(), c.texture_height);
    ASSERT_EQ(gLog.Lines().size(), 1u);
    const std::string want = "movie texture size(" + std::to_string(c.texture_width) + " x " +
                             std::to_string(c.texture_height) + ")\n";
    const std::string& line = gLog.Lines()[0];
    // rfind with position 0 matches only at the start of the line. The text between this prefix
    // and the size is not compared.
    EXPECT_EQ(line.rfind("[CMovieTexture::SetMediaType : ", 0), 0u) << line;
    EXPECT_EQ(line.substr(line.size() - want.size()), want);
  }
  gLog.Clear();
}

TEST_F(MovieTextureTest, OnlyTwentyFourBitVideoIsAccepted) {
  // No device is set: judging a media type does not need one.
  CMovieTexture renderer;
  struct Case {
    MovieMajorType major;
    MovieSubtype subtype;
    MovieFormatBlock format;
    MovieResult expected;
  };
  // The last row is wrong in all three fields yet expects kInvalidArg, so the missing format block
  // is reported ahead of a wrong major type or subtype.
  const Case cases[] = {
      {MovieMajorType::kVideo, MovieSubtype::kRgb24, MovieFormatBlock::kVideoInfo, MovieResult::kOk},
      {MovieMajorType::kVideo, MovieSubtype::kRgb24, MovieFormatBlock::kNone, MovieResult::kInvalidArg},
      {MovieMajorType::kAudio, MovieSubtype::kRgb24, MovieFormatBlock::kVideoInfo, MovieResult::kFailed},
      {MovieMajorType::kVideo, MovieSubtype::kOther, MovieFormatBlock::kVideoInfo, MovieResult::kFailed},
      {MovieMajorType::kOther, MovieSubtype::kOther, MovieFormatBlock::kNone, MovieResult::kInvalidArg},
  };
  for (const Case& c : cases) {
    MovieMediaType type;
    type.major = c.major;
    type.subtype = c.subtype;
    type.format = c.format;
    type.width = 320;
    type.height = 240;
    EXPECT_EQ(renderer.CheckMediaType(&type), c.expected);
  }
  EXPECT_EQ(renderer.CheckMediaType(nullptr), MovieResult::kNullPointer);
  EXPECT_EQ(renderer.SetMediaType(nullptr), MovieResult::kNullPointer);
  CMovieInfo info;
  info.width = 350;
  info.height = 200;
  // A type built from the movie's own information must pass the same check, and its size must come
  // through unchanged.
  const MovieMediaType offer = MovieMediaTypeOf(info);
  EXPECT_EQ(renderer.CheckMediaType(&offer), MovieResult::kOk);
  EXPECT_EQ(offer.width, 350);
  EXPECT_EQ(offer.height, 200);
}

// One pixel of the reference conversion.
uint32_t Expected32(const uint8_t* bgr) { return 0xFF000000u + bgr[2] * 65536u + bgr[1] * 256u + bgr[0]; }
// Dividing by 8 keeps the top five bits of a colour, so 255 becomes 31. Red is shifted by ten
// bits, green by five, and 0x8000 sets the alpha bit.
uint16_t Expected16(const uint8_t* bgr) {
  return static_cast<uint16_t>(0x8000 + (bgr[2] / 8) * 1024 + (bgr[1] / 8) * 32 + bgr[0] / 8);
}

TEST(MovieRowConversionTest, EveryWidthConvertsEachPixelAndWritesNothingPastTheRow) {
  // Widths with every remainder after the four-pixel steps.
  for (int32_t width : {1, 2, 3, 4, 5, 6, 7, 8, 9, 350, 803}) {
    SCOPED_TRACE(width);
    // The 16 spare bytes are filled by the loop below as well, so a pixel wrongly taken from past
    // the row would get a stray colour.
    std::vector<uint8_t> src(static_cast<size_t>(width) * 3 + 16);
    uint32_t x = 7;
    for (uint8_t& b : src) {
      // A fixed seed gives the same bytes on every run. The byte is taken from bits 23 to 30
      // because the low bits of such a generator repeat after a short period.
      x = x * 1103515245u + 12345u;
      b = static_cast<uint8_t>(x >> 23);
    }
    // The extra elements keep their fill value unless a converter writes too far; the one at index
    // width is checked after the row.
    std::vector<uint32_t> out32(width + 2, 0x12345678u);
    std::vector<uint16_t> out16(width + 2, 0x1234u);
    ConvertMovieRow32(src.data(), out32.data(), width);
    ConvertMovieRow16(src.data(), out16.data(), width);
    for (int32_t i = 0; i < width; ++i) {
      ASSERT_EQ(out32[i], Expected32(&src[3 * i])) << "pixel " << i;
      ASSERT_EQ(out16[i], Expected16(&src[3 * i])) << "pixel " << i;
    }
    EXPECT_EQ(out32[width], 0x12345678u);
    EXPECT_EQ(out16[width], 0x1234u);
  }
  // Byte order: blue in the lowest byte, alpha 255.
  const uint8_t bgr[3] = {0x11, 0x22, 0x33};
  uint32_t px32 = 0;
  uint16_t px16 = 0;
  ConvertMovieRow32(bgr, &px32, 1);
  ConvertMovieRow16(bgr, &px16, 1);
  EXPECT_EQ(px32, 0xFF332211u);
  // 0x33, 0x22 and 0x11 divided by 8 are 6, 4 and 2, which makes 0x9882.
  EXPECT_EQ(px16, 0x8000 | (0x33 / 8) << 10 | (0x22 / 8) << 5 | (0x11 / 8));
}

// A 350x200 frame (pitch 1052, two bytes of padding a row) whose pixel
// (x, row) encodes x and row, with the padding bytes set to junk.
CMovieFrame KnownFrame(int32_t seed) {
  CMovieFrame frame;
  frame.Reset(350, 200);
  for (int32_t r = 0; r < 200; ++r) {
    uint8_t* row = frame.bytes.data() + static_cast<size_t>(r) * frame.pitch;
    for (int32_t x = 0; x < 350; ++x) {
      // The low byte of x repeats after 256 columns, so the third byte adds x >> 8: columns 44 and
      // 300 both store 44 here but differ by 100 there.
      row[3 * x + 0] = static_cast<uint8_t>(x);
      row[3 * x + 1] = static_cast<uint8_t>(r + seed);
      row[3 * x + 2] = static_cast<uint8_t>((x >> 8) * 100 + seed);
    }
    // A row's pixels end at byte 1049. A copy that took rows as 1050 bytes apart would pull this
    // junk into the picture and shift the rows after it.
    row[1050] = 0xEE;
    row[1051] = 0xDD;
  }
  frame.number = seed;
  return frame;
}

TEST_F(MovieTextureTest, ASampleIsCopiedRowForRowIntoTheWriteTextureWhichThenComesToTheFront) {
  CMovieTexture renderer;
  renderer.SetDevice(device_.get());
  MovieMediaType type;
  type.width = 350;
  type.height = 200;
  ASSERT_EQ(renderer.SetMediaType(&type), MovieResult::kOk);
  // Kept to follow the swapping by address: the first sample must bring another texture to the
  // front, and the second must bring this one back.
  CDynamicTexture* first_front = renderer.FrontTexture();
  EXPECT_EQ(renderer.GetWriteIndex(), 0);

  const CMovieFrame older = KnownFrame(1);
  const CMovieFrame newer = KnownFrame(7);
  ASSERT_EQ(renderer.DoRenderSample(&older), MovieResult::kOk);
  EXPECT_EQ(renderer.GetWriteIndex(), 1);
  EXPECT_NE(renderer.FrontTexture(), first_front);
  // Two samples before a draw: the newer one is in front.
  ASSERT_EQ(renderer.DoRenderSample(&newer), MovieResult::kOk);
  EXPECT_EQ(renderer.GetWriteIndex(), 0);
  EXPECT_EQ(renderer.FrontTexture(), first_front);
  EXPECT_EQ(renderer.RenderedFrames(), 2);

  // Refused samples leave the index and the front texture alone.
  EXPECT_EQ(renderer.DoRenderSample(nullptr), MovieResult::kNullPointer);
  // 352x200 would fit the same 512x256 texture, so the refusal comes from the video size and not
  // from a lack of room.
  CMovieFrame wrong;
  wrong.Reset(352, 200);
  EXPECT_EQ(renderer.DoRenderSample(&wrong), MovieResult::kFailed);
  EXPECT_EQ(renderer.GetWriteIndex(), 0);
  EXPECT_EQ(renderer.RenderedFrames(), 2);

  // Texel by texel on the screen: texel (x, r) at pixel (x, r).
  CSprite sprite;
  // The extents 350/512 and 200/256 cut out just the video part, and the sprite has the same size
  // in pixels, so the picture is not scaled.
  sprite.Init(0, 0, 350, 200, 0.0f, 0.0f, 350.0f / 512.0f, 200.0f / 256.0f, renderer.FrontTexture());
  ASSERT_TRUE(sprite.Draw(device_.get(), 0, 0, 350, 200));
  // The texture beyond the video stays black.
  CSprite beyond;
  // Takes texels 360 to 460 across and 210 to 256 down, again one to a pixel. Both ranges start
  // ten texels past the video, and x 400 keeps the sprite clear of the first one.
  beyond.Init(400, 0, 100, 46, 360.0f / 512.0f, 210.0f / 256.0f, 460.0f / 512.0f, 1.0f, renderer.FrontTexture());
  ASSERT_TRUE(beyond.Draw(device_.get(), 400, 0, 100, 46));
  const std::vector<uint32_t> pixels = Read();
  for (int32_t r : {0, 1, 99, 198, 199}) {
    // Column 256 is where the first colour byte wraps to 0. Columns 348 and 349 are the two left
    // over after 87 steps of four pixels.
    for (int32_t x : {0, 1, 2, 3, 4, 255, 256, 345, 346, 347, 348, 349}) {
      // Compared with the second frame: the green byte of the first one would be lower by 6, the
      // difference of the seeds.
      const uint8_t* bgr = newer.Row(r) + 3 * x;
      const uint32_t want = 0xFF000000u | bgr[2] << 16 | bgr[1] << 8 | bgr[0];
      ASSERT_EQ(At(pixels, x, r), want) << "texel " << x << "," << r;
    }
  }
  for (int32_t y : {0, 20, 45}) {
    // The mask leaves the alpha byte out; only the colour has to be black.
    for (int32_t x : {400, 450, 499}) ASSERT_EQ(At(pixels, x, y) & 0xFFFFFFu, 0u) << x << "," << y;
  }
}

TEST_F(MovieTextureTest, TexturesThatCannotBeMadeGiveTheirMessage) {
  // Must exist before SetMediaType, which raises the message during the call.
  CapturedBoxes boxes;
  CMovieTexture renderer;  // no device
  MovieMediaType type;
  type.width = 320;
  type.height = 240;
  EXPECT_EQ(renderer.SetMediaType(&type), MovieResult::kTextureFailed);
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].caption, "");
  EXPECT_EQ(boxes.boxes[0].text, "Could not create the D3DX texture!  hr=0xa");
  EXPECT_EQ(boxes.boxes[0].icon, MessageBoxIcon::kStop);
  EXPECT_EQ(renderer.FrontTexture(), nullptr);
  const CMovieFrame frame = KnownFrame(0);
  // After the failed set-up a sample gives an error result instead of reaching for a texture that
  // was not made.
  EXPECT_EQ(renderer.DoRenderSample(&frame), MovieResult::kFailed);
}

}  // namespace
