// The character layer: the point interpolation of moves, where a slot
// buffer's cells land on the screen, the picture loader's cell mapping
// and name cache, the wave, and the silhouettes.
#include <cmath>
#include <string>
#include <vector>

#include "chr_fixture.h"
#include "script/lerp_point.h"
#include "test_screens.h"

namespace {

using chr_test::Blend;
using chr_test::ChrHost;
using chr_test::CodedAlpha;
using chr_test::CodedColour;
using chr_test::Distance;
using chr_test::kBackdrop;

TEST(LerpPoint, TruncatesTowardZeroAndNeverPassesTheEnd) {
  struct Case {
    int32_t x0, y0, x1, y1;
    uint32_t duration, elapsed;
    int32_t x, y;
  } cases[] = {
      {0, 0, 288, 0, 1000, 500, 144, 0},
      {0, 0, 288, 0, 1000, 1000, 288, 0},
      {0, 0, 288, 0, 1000, 5000, 288, 0},
      {0, 0, -100, 0, 3, 1, -33, 0},       // -33.3 toward zero
      {0, 0, 100, 0, 3, 1, 33, 0},         // 33.3
      {144, 600, 144, 0, 1000, 250, 144, 450},
      {0, -600, 0, 0, 7, 3, 0, -342},      // -342.857 toward zero
      {376, 0, 800, 0, 0, 0, 800, 0},      // no duration: at the end
      {10, 20, 30, 40, 100, 0, 10, 20},
      {0, 0, 5, 5, 1000000, 999999, 4, 4},
  };
  for (const Case& c : cases) {
    int32_t point[2] = {-1, -1};
    LerpPoint(c.x0, c.y0, c.x1, c.y1, c.duration, c.elapsed, point);
    EXPECT_EQ(point[0], c.x) << c.x0 << "->" << c.x1 << " " << c.elapsed << "/" << c.duration;
    EXPECT_EQ(point[1], c.y) << c.y0 << "->" << c.y1 << " " << c.elapsed << "/" << c.duration;
  }
}

class ChrLayerTest : public ChrHost {
 protected:
  // Every screen pixel against the coded picture with its top-left corner
  // at (left, top) over the backdrop; the number of wrong pixels.
  int CheckCodedPicture(const std::vector<uint32_t>& shot, int left, int top, int width = 512, int height = 600) {
    int wrong = 0;
    for (int sy = 0; sy < kScreenHeight; ++sy) {
      for (int sx = 0; sx < kScreenWidth; ++sx) {
        const int px = sx - left, py = sy - top;
        uint32_t want = kBackdrop;
        int tolerance = 0;
        if (px >= 0 && px < width && py >= 0 && py < height) {
          const int a = CodedAlpha(px, py);
          want = Blend(CodedColour(px, py), kBackdrop, a);
          tolerance = (a == 0 || a == 255) ? 0 : 2;
        }
        if (Distance(At(shot, sx, sy), want) > tolerance) {
          if (++wrong <= 5)
            ADD_FAILURE() << "pixel " << sx << "," << sy << " is " << std::hex << At(shot, sx, sy) << " not "
                          << want;
        }
      }
    }
    return wrong;
  }
};

// The picture shows at the x of its position code, moved by the quake's
// displacement; the last cell row holds picture rows 592 to 599 in its top
// half and nothing below (seen with the picture raised by 8 pixels).
TEST_F(ChrLayerTest, PictureLandsAtItsPositionCodeToThePixel) {
  struct Case {
    int code, dx, dy, left;
  } cases[] = {
      {0, 0, 0, -86}, {1, 0, 0, 0}, {2, 0, 0, 144}, {3, 0, 0, 288}, {4, 0, 0, 376},
      {2, 5, -3, 149},  // quake
      {1, 0, -8, 0},    // the bottom half of the last cell row
  };
  ASSERT_TRUE(adv().Links().LoadChrPicture(0, 0, "CHR\\x.png"));
  for (const Case& c : cases) {
    SCOPED_TRACE("code " + std::to_string(c.code) + " quake " + std::to_string(c.dx) + "," + std::to_string(c.dy));
    StoryDriver(adv()).Command("@chr_setpos A," + std::to_string(c.code));
    StoryDriver(adv()).Command("@chr_show A");
    adv().Story().Effects().SetQuakeRunning(c.dx != 0 || c.dy != 0);
    adv().Story().Effects().SetQuakeOffset(c.dx, c.dy);
    host_.Frame();
    EXPECT_EQ(CheckCodedPicture(Shot(), c.left, c.dy), 0);
  }
}

// A picture smaller than 512x600 fills the cells it covers; every cell
// beyond it stays transparent.
TEST_F(ChrLayerTest, SmallerPictureLeavesTheRestTransparent) {
  ASSERT_TRUE(adv().Links().LoadChrPicture(1, 0, "CHR\\small.png"));
  StoryDriver(adv()).Command("@chr_setpos B,1");
  StoryDriver(adv()).Command("@chr_show B");
  host_.Frame();
  EXPECT_EQ(CheckCodedPicture(Shot(), 0, 0, 100, 50), 0);
}

// The cache entry of each slot buffer, compared byte for byte.
TEST_F(ChrLayerTest, NameCachePerSlotBufferByExactBytes) {
  struct Step {
    int slot, buffer;
    const char* member;
    bool result;
    bool cache_hit;
  } steps[] = {
      {0, 1, "CHR\\x.png", true, false},
      {0, 1, "CHR\\x.png", true, true},
      {0, 1, "CHR\\X.png", true, false},  // the archive finds it; the cache does not
      {0, 0, "CHR\\X.png", true, false},  // another slot buffer
      {1, 0, "CHR\\X.png", true, false},
      {1, 0, "CHR\\y.png", true, false},
      {1, 0, "CHR\\missing.png", false, false},
      {1, 0, "CHR\\y.png", true, true},  // the failed load kept the entry
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(std::string(step.member) + " into " + std::to_string(step.slot) + "," + std::to_string(step.buffer));
    gLog.Clear();
    host_.clock().Advance(7);
    EXPECT_EQ(adv().Links().LoadChrPicture(step.slot, step.buffer, step.member), step.result);
    EXPECT_EQ(Logged("@chr_load PNG load cache."), step.cache_hit);
    EXPECT_EQ(Logged("PNG Load failed. -> " + std::string(step.member)), !step.result);
    if (step.cache_hit) {
      const uint32_t now = host_.clock().NowMs();
      EXPECT_EQ(adv().LayerPictures().LoadStamp(0), now);
      EXPECT_EQ(adv().LayerPictures().LoadStamp(1), now);
      EXPECT_EQ(adv().LayerPictures().LoadStamp(2), now);
      EXPECT_EQ(adv().LayerPictures().LoadStamp(3), now);
    }
  }
  EXPECT_EQ(adv().LayerPictures().ChrNameCache(1), "CHR\\X.png");
  EXPECT_EQ(adv().LayerPictures().ChrNameCache(0), "CHR\\X.png");
  EXPECT_EQ(adv().LayerPictures().ChrNameCache(2), "CHR\\y.png");
}

// A failed load leaves the pictures in the textures as they were.
TEST_F(ChrLayerTest, FailedLoadKeepsThePicture) {
  ASSERT_TRUE(adv().Links().LoadChrPicture(0, 0, "CHR\\x.png"));
  EXPECT_FALSE(adv().Links().LoadChrPicture(0, 0, "CHR\\missing.png"));
  StoryDriver(adv()).Command("@chr_setpos A,1");
  StoryDriver(adv()).Command("@chr_show A");
  host_.Frame();
  EXPECT_EQ(CheckCodedPicture(Shot(), 0, 0), 0);
}

// Emptying a slot buffer makes every texel transparent.
TEST_F(ChrLayerTest, UploadChrImageEmptiesTheBuffer) {
  ASSERT_TRUE(adv().Links().LoadChrPicture(2, 1, "CHR\\y.png"));
  StoryDriver(adv()).Command("@chr_swap_screen C");
  StoryDriver(adv()).Command("@chr_setpos C,2");
  StoryDriver(adv()).Command("@chr_show C");
  adv().Story().Chr().EmptyBuffer(2, 1);
  host_.Frame();
  const std::vector<uint32_t> shot = Shot();
  int wrong = 0;
  for (size_t i = 0; i < shot.size(); ++i) wrong += (shot[i] & 0xFFFFFF) != kBackdrop;
  EXPECT_EQ(wrong, 0);
}

// With the character wave each cell row is shifted sideways by the sine of
// row x step + phase, the phase being the effect timer modulo 360.
TEST_F(ChrLayerTest, WaveShiftsEachRowBySine) {
  ASSERT_TRUE(adv().Links().LoadChrPicture(0, 0, "CHR\\x.png"));
  StoryDriver(adv()).Command("@chr_setpos A,2");
  StoryDriver(adv()).Command("@chr_show A");
  adv().Story().History().Live().chr_wave = 1;
  adv().Story().Effects().SetWaveRowStep(20);
  adv().Story().Effects().SetEffectTimer(450);     // phase 90
  adv().Story().Effects().SetWaveAmplitude(8000);  // 8 pixels
  host_.Frame();
  const std::vector<uint32_t> shot = Shot();
  for (int r : {0, 3, 9, 14, 25, 33}) {  // rows outside the half-transparent band
    // The top pixel row of cell row r, where the shift is that of row r.
    const int sy = 16 * r;
    const double shift = std::sin((r * 20.0 + 90.0) * 0.017453289) * 8.0;
    const int sx = 400;
    const Decoded got = Decode(At(shot, sx, sy));
    EXPECT_EQ(got.tag, chr_test::kCodedTag) << "row " << r;
    EXPECT_NEAR(got.x, sx - 144 - shift, 1.01) << "row " << r;
    EXPECT_EQ(got.y, sy) << "row " << r;
  }
}

// The silhouettes are drawn only in the memories gallery's mode: a dark
// copy 8 pixels right of and below the picture, at half its alpha.
TEST_F(ChrLayerTest, SilhouetteOnlyInTheMemoriesMode) {
  ASSERT_TRUE(adv().Links().LoadChrPicture(0, 0, "CHR\\y.png"));
  StoryDriver(adv()).Command("@chr_setpos A,1");
  StoryDriver(adv()).Command("@chr_show A");
  for (int mode : {kModeStory, kModeMemories}) {
    adv().ShowMode(mode);
    host_.Frame();
    const std::vector<uint32_t> shot = Shot();
    // Right of the picture, in the silhouette's strip: (512..519, 8..).
    const uint32_t want = mode == kModeMemories ? Blend(0x000000, kBackdrop, 127) : kBackdrop;
    EXPECT_LE(Distance(At(shot, 515, 300), want), 2) << "mode " << mode;
    EXPECT_EQ(At(shot, 515, 4), kBackdrop) << "mode " << mode;
    EXPECT_EQ(At(shot, 100, 100), 0xC02020u) << "mode " << mode;
  }
}

// The background layer, then the character layer, as the story draws
// them.
void DrawLayers(CADV& adv) {
  adv.Story().Bg().UpdateBGLayer();
  adv.Story().Chr().UpdateChrLayer();
}

// Over a background whose colours name their own coordinates, slot A's
// coded picture at position code 2 shows each of its pixels exactly where
// it belongs, blended by its own alpha, and slot C at code 4 lies on top
// of it where they overlap.
TEST_F(ChrLayerTest, CharacterOverACodedBackgroundToThePixel) {
  ASSERT_TRUE(OpenPack(dir_ / "bg.pkd", {{"BG\\coded.png", AsString(CoordinatePng(3))}}, &host_.archives().bg));
  CTestScreens screens;
  screens.Set(kModeStory, nullptr, DrawLayers);
  screens.Install(adv());
  ASSERT_TRUE(adv().Links().LoadBgPicture("BG\\coded.png", 0));
  ASSERT_TRUE(adv().Links().LoadChrPicture(0, 0, "CHR\\x.png"));
  ASSERT_TRUE(adv().Links().LoadChrPicture(2, 1, "CHR\\y.png"));
  StoryDriver(adv()).Command("@chr_setpos A,2");
  StoryDriver(adv()).Command("@chr_setpos C,4");
  StoryDriver(adv()).Command("@chr_swap_screen C");
  StoryDriver(adv()).Command("@chr_show A");
  StoryDriver(adv()).Command("@chr_show C");
  host_.Frame();
  const std::vector<uint32_t> shot = Shot();
  int wrong = 0;
  for (int sy = 0; sy < kScreenHeight; ++sy) {
    for (int sx = 0; sx < kScreenWidth; ++sx) {
      uint32_t want = CoordinateColour(3, sx, sy);
      int tolerance = 0;
      const int px = sx - 144;
      if (px >= 0 && px < 512) {
        const int a = CodedAlpha(px, sy);
        want = Blend(CodedColour(px, sy), want, a);
        if (a != 0 && a != 255) tolerance = 2;
      }
      if (sx >= 376) {
        want = 0xC02020;
        tolerance = 0;
      }
      if (Distance(At(shot, sx, sy), want) > tolerance && ++wrong <= 5)
        ADD_FAILURE() << "pixel " << sx << "," << sy << " is " << std::hex << At(shot, sx, sy) << " not " << want;
    }
  }
  EXPECT_EQ(wrong, 0);
}

}  // namespace
