// The background layer on screen: the whole frame in-process on the
// offscreen device with a fixed-step clock, a story row that draws the
// layers as the story frame does, and backgrounds whose colours encode
// their own coordinates.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "adv_test_host.h"
#include "layer_fixture.h"
#include "pack_fixture.h"
#include "resources/pack_file.h"
#include "temp_dir.h"

namespace {

constexpr uint32_t kRed = 0xF00000;
constexpr uint32_t kBlue = 0x0000F0;

const PackMembers& BackgroundMembers() {
  static const PackMembers members = {
      {"BG\\a.png", AsString(CoordinatePng(1))},
      {"BG\\b.png", AsString(CoordinatePng(2))},
      {"BG\\red.png", AsString(SolidPng(kRed))},
      {"BG\\blue.png", AsString(SolidPng(kBlue))},
      {"BG\\small.png", AsString(CoordinatePng(3, 100, 50))},
      {"BG\\wide.png", AsString(CoordinatePng(4, 1000, 700))},
  };
  return members;
}

// Counts the screen pixels that do not show what expected() names for
// them: a picture pixel {tag, x, y}, or tag 0 for black.
template <typename Expected>
int Mismatches(const std::vector<uint32_t>& shot, Expected expected, std::string* first) {
  int bad = 0;
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      const Decoded want = expected(x, y);
      const uint32_t pixel = PixelAt(shot, x, y);
      const bool ok = want.tag == 0 ? (pixel & 0xFFFFFF) == 0 : Decode(pixel) == want;
      if (!ok && bad++ == 0) {
        const Decoded got = Decode(pixel);
        *first = "at (" + std::to_string(x) + ", " + std::to_string(y) + ") want tag " + std::to_string(want.tag) +
                 " (" + std::to_string(want.x) + ", " + std::to_string(want.y) + "), got tag " +
                 std::to_string(got.tag) + " (" + std::to_string(got.x) + ", " + std::to_string(got.y) + ")";
      }
    }
  }
  return bad;
}

// Picture `tag` moved by (dx, dy); black where it does not reach.
Decoded Moved(int tag, int x, int y, int dx, int dy) {
  const int px = x - dx, py = y - dy;
  if (px < 0 || px >= 800 || py < 0 || py >= 600) return {0, 0, 0};
  return {tag, px, py};
}

class BgLayerScreen : public ::testing::Test {
 protected:
  explicit BgLayerScreen(uint32_t step_ms = 50) : host_(step_ms) {}

  void SetUp() override {
    ASSERT_FALSE(dir_.path().empty());
    chdir_ = std::make_unique<ScopedChdir>(dir_.path());
    ASSERT_TRUE(OpenPack(dir_ / "bg.pkd", BackgroundMembers(), &host_.archives().bg));
    ASSERT_TRUE(host_.Start());
    screens_.Install(adv());
    adv().ShowMode(kModeStory);
    adv().Story().State().SetScript(0);
  }

  void TearDown() override {
    host_.Stop();
    chdir_.reset();
  }

  CADV& adv() { return host_.adv(); }

  // Channel 0 shows first, channel 1 holds second; channel 0 is current.
  void Show(const std::string& first, const std::string& second) {
    ASSERT_TRUE(adv().Links().LoadBgPicture("BG\\" + first, 0));
    ASSERT_TRUE(adv().Links().LoadBgPicture("BG\\" + second, 1));
    adv().Story().Bg().ShowChannel(0);
    adv().LayerPictures().SetBGAlpha(255);
  }

  std::vector<uint32_t> FrameShot() {
    host_.Frame();
    return host_.Shot();
  }

  TempDir dir_;
  std::unique_ptr<ScopedChdir> chdir_;
  AdvTestHost host_;
  CTestScreens screens_ = StoryLayersScreens();
};

TEST_F(BgLayerScreen, AtRestEveryPixelShowsItsOwnPlaceOfTheCurrentPicture) {
  Show("a.png", "b.png");
  std::string first;
  std::vector<uint32_t> shot = FrameShot();
  EXPECT_EQ(Mismatches(shot, [](int x, int y) { return Decoded{1, x, y}; }, &first), 0) << first;

  // An instant change shows the other channel alone, also where the
  // current one is transparent.
  RunCommand(adv(), "@bg_change", "0");
  shot = FrameShot();
  EXPECT_EQ(Mismatches(shot, [](int x, int y) { return Decoded{2, x, y}; }, &first), 0) << first;
  EXPECT_EQ(adv().Story().State().Script(), 0);
}

// A picture larger than the screen shows its top-left 800 x 600; a
// smaller one shows what it has, transparent elsewhere.
TEST_F(BgLayerScreen, PicturesOfOtherSizesShowTheirTopLeftPart) {
  Show("wide.png", "small.png");
  std::string first;
  std::vector<uint32_t> shot = FrameShot();
  EXPECT_EQ(Mismatches(shot, [](int x, int y) { return Decoded{4, x, y}; }, &first), 0) << first;
  RunCommand(adv(), "@bg_change", "0");
  shot = FrameShot();
  const auto small = [](int x, int y) { return x < 100 && y < 50 ? Decoded{3, x, y} : Decoded{0, 0, 0}; };
  EXPECT_EQ(Mismatches(shot, small, &first), 0) << first;
}

class BgQuakeScreen : public BgLayerScreen {
 protected:
  BgQuakeScreen() : BgLayerScreen(16) {}
};

// The quake moves the picture at rest by its displacement; the cells
// below the picture (rows 600 to 607) are transparent, so a picture moved
// up leaves black behind it.
TEST_F(BgQuakeScreen, DisplacementMovesThePictureAndDiesAway) {
  Show("a.png", "b.png");
  struct Case {
    int direction;
    std::vector<int> displacements;  // frames 1, 2, ... at 16 ms a frame
  } cases[] = {
      {0, {8, -3, -4, 7, -1}},
      {1, {8, -3, -4, 7, -1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("direction " + std::to_string(c.direction));
    RunCommand(adv(), "@effect_quake", c.direction == 1 ? "hor,1000" : "ver,1000");
    for (size_t i = 0; i < c.displacements.size(); ++i) {
      const std::vector<uint32_t> shot = FrameShot();
      const int dx = c.direction == 1 ? c.displacements[i] : 0;
      const int dy = c.direction == 0 ? c.displacements[i] : 0;
      EXPECT_EQ(adv().Story().Effects().QuakeDx(), dx) << "frame " << i + 1;
      EXPECT_EQ(adv().Story().Effects().QuakeDy(), dy) << "frame " << i + 1;
      std::string first;
      EXPECT_EQ(Mismatches(shot, [&](int x, int y) { return Moved(1, x, y, dx, dy); }, &first), 0)
          << "frame " << i + 1 << " " << first;
    }
    int frames = static_cast<int>(c.displacements.size());
    while (adv().Story().Effects().QuakeRunning() && frames < 200) {
      host_.Frame();
      ++frames;
      EXPECT_LE(std::abs(adv().Story().Effects().QuakeDx()) + std::abs(adv().Story().Effects().QuakeDy()), 8);
    }
    // Elapsed reaches the 1000 ms at the 64th frame (63 x 16 = 1008).
    EXPECT_EQ(frames, 64);
    EXPECT_EQ(adv().Story().Effects().QuakeDx(), 0);
    EXPECT_EQ(adv().Story().Effects().QuakeDy(), 0);
    EXPECT_FALSE(adv().Story().State().EffectBusy());
    EXPECT_EQ(adv().Story().State().Script(), 0);
  }
}

TEST_F(BgLayerScreen, SlidesMoveBothPicturesUntilTheNewOneArrives) {
  Show("a.png", "b.png");
  // Durations giving 1 pixel per millisecond: 50 pixels a frame.
  struct Case {
    const char* argument;
    int distance;
    // Where the shown and the new picture lie after p pixels.
    int shown_dx, shown_dy, new_dx, new_dy;  // per pixel moved
    int new_start_x, new_start_y;
  } cases[] = {
      {"up,600", 600, 0, -1, 0, -1, 0, 600},
      {"down,600", 600, 0, 1, 0, 1, 0, -600},
      {"left,800", 800, -1, 0, -1, 0, 800, 0},
      {"right,800", 800, 1, 0, 1, 0, -800, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.argument);
    const int shown_tag = adv().Story().Bg().Channel() == 0 ? 1 : 2;
    const int new_tag = 3 - shown_tag;
    RunCommand(adv(), "@bg_scroll", c.argument);
    EXPECT_EQ(adv().Story().State().Script(), 4);
    int frame = 0;
    for (int p = 0; p <= c.distance; p += 50) {
      const std::vector<uint32_t> shot = FrameShot();
      ++frame;
      ASSERT_EQ(adv().Story().State().EffectBusy(), p < c.distance) << "after " << p << " pixels";
      if (p != 300 && p != c.distance) continue;
      std::string first;
      const auto expected = [&](int x, int y) {
        const Decoded fresh = Moved(new_tag, x, y, c.new_start_x + c.new_dx * p, c.new_start_y + c.new_dy * p);
        return fresh.tag != 0 ? fresh : Moved(shown_tag, x, y, c.shown_dx * p, c.shown_dy * p);
      };
      EXPECT_EQ(Mismatches(shot, expected, &first), 0) << "after " << p << " pixels: " << first;
    }
    EXPECT_EQ(frame, c.distance / 50 + 1);
    EXPECT_EQ(adv().Story().State().Script(), 0);
    EXPECT_FALSE(adv().Story().State().SlidePending());
    const std::vector<uint32_t> shot = FrameShot();
    std::string first;
    EXPECT_EQ(Mismatches(shot, [&](int x, int y) { return Decoded{new_tag, x, y}; }, &first), 0) << first;
  }
}

TEST_F(BgLayerScreen, CrossFadeBlendsByTimeBothWays) {
  Show("red.png", "blue.png");
  struct Case {
    const char* what;
    int from_red;  // red part of the screen, 240 = all red
    int from_blue;
  };
  RunCommand(adv(), "@bg_change", "1000");
  ASSERT_EQ(adv().Story().State().Script(), 4);
  // Frame n draws with 1000 - 50 (n - 1) ms left.
  std::vector<uint32_t> shot = FrameShot();
  EXPECT_EQ(PixelAt(shot, 400, 300) & 0xFFFFFF, kRed);
  for (int n = 2; n <= 11; ++n) shot = FrameShot();
  // Half time: channel 1 at alpha 127.
  EXPECT_NEAR(Red(PixelAt(shot, 10, 10)), 240 * 128 / 255, 2);
  EXPECT_NEAR(Blue(PixelAt(shot, 790, 590)), 240 * 127 / 255, 2);
  EXPECT_TRUE(adv().Story().State().EffectBusy());
  for (int n = 12; n <= 21; ++n) shot = FrameShot();
  EXPECT_EQ(PixelAt(shot, 400, 300) & 0xFFFFFF, kBlue);
  EXPECT_EQ(adv().Story().Bg().Channel(), 1);
  EXPECT_FALSE(adv().Story().State().EffectBusy());
  EXPECT_EQ(adv().Story().State().Script(), 0);

  // Back to channel 0: channel 1 fades out over it.
  RunCommand(adv(), "@bg_change", "1000");
  shot = FrameShot();
  EXPECT_EQ(PixelAt(shot, 400, 300) & 0xFFFFFF, kBlue);
  for (int n = 2; n <= 11; ++n) shot = FrameShot();
  EXPECT_NEAR(Red(PixelAt(shot, 400, 300)), 240 * 128 / 255, 2);
  for (int n = 12; n <= 21; ++n) shot = FrameShot();
  EXPECT_EQ(adv().Story().Bg().Channel(), 0);
  shot = FrameShot();
  EXPECT_EQ(PixelAt(shot, 400, 300) & 0xFFFFFF, kRed);
}

// The wipe takes the current picture away cell by cell: the top and
// bottom bands from the right edge, the middle band from the left.
TEST_F(BgLayerScreen, WipeUncoversTheOtherPictureInBands) {
  Show("red.png", "blue.png");
  RunCommand(adv(), "@bg_wipe3", "1000");
  ASSERT_EQ(adv().Story().State().Script(), 4);
  // 50 ms x 0.755 = 37 grid units a frame; after 7 frames the cells of
  // value 255 are gone and those of 745 still whole.
  std::vector<uint32_t> shot;
  for (int n = 1; n <= 7; ++n) shot = FrameShot();
  struct Cell {
    int c, r;
    uint32_t shows;
  } cells[] = {
      {49, 0, kBlue}, {0, 0, kRed}, {49, 37, kBlue}, {0, 36, kRed}, {0, 12, kBlue}, {49, 25, kRed},
  };
  for (const Cell& cell : cells) {
    EXPECT_EQ(PixelAt(shot, cell.c * 16 + 8, std::min(cell.r * 16 + 8, 599)) & 0xFFFFFF, cell.shows)
        << "cell (" << cell.c << ", " << cell.r << ")";
  }
  EXPECT_EQ(adv().Story().Bg().Channel(), 0);
  // The timer runs out in the 21st frame (1000 - 21 x 50 < 0).
  for (int n = 8; n <= 20; ++n) host_.Frame();
  EXPECT_EQ(adv().Story().Bg().WipeRunning(), 1);
  shot = FrameShot();
  EXPECT_EQ(adv().Story().Bg().WipeRunning(), 0);
  EXPECT_EQ(adv().Story().Bg().Channel(), 1);
  EXPECT_EQ(adv().Story().State().Script(), 0);
  shot = FrameShot();
  for (const Cell& cell : cells) EXPECT_EQ(PixelAt(shot, cell.c * 16 + 8, cell.r * 16 + 4) & 0xFFFFFF, kBlue);
}

// The wave shears every cell row sideways on a sine whose amplitude grows
// by b / 10,000 pixels per millisecond; rows are a degrees apart.
TEST_F(BgLayerScreen, WaveShiftsEachRowByItsSine) {
  Show("a.png", "b.png");
  RunCommand(adv(), "@bg_raster", "10,20,3000,0");
  ASSERT_EQ(adv().Story().History().Live().bg_wave, 1);
  ASSERT_EQ(adv().Story().State().Script(), 4);
  for (int n : {11, 26, 51}) {
    std::vector<uint32_t> shot;
    while (static_cast<int>(host_.clock().NowMs() - 1000) / 50 < n) shot = FrameShot();
    // Frame n draws after n - 1 ticks of 50 ms.
    const double elapsed = 50.0 * (n - 1);
    const double amplitude = elapsed * 20 * 0.1 * 0.001;  // pixels
    const double phase = std::fmod(3000.0 - elapsed, 360.0);
    const auto shift = [&](int row) { return std::sin((row * 10 + phase) * 0.017453289) * amplitude; };
    SCOPED_TRACE("frame " + std::to_string(n));
    for (int r = 0; r < 37; ++r) {
      const int y = r * 16 + 8;
      const Decoded got = Decode(PixelAt(shot, 400, y));
      ASSERT_EQ(got.tag, 1) << "row " << r;
      EXPECT_EQ(got.y, y) << "row " << r;
      EXPECT_NEAR(400 - got.x, (shift(r) + shift(r + 1)) / 2, 1.0) << "row " << r;
    }
  }
  // The wave ends when its 3000 ms are over, at 6 pixels.
  while (adv().Story().History().Live().bg_wave != 0 && host_.clock().NowMs() < 10000) host_.Frame();
  EXPECT_NEAR(adv().Story().Effects().WaveAmplitude() * 0.001, 6.0, 0.15);
  EXPECT_EQ(adv().Story().State().Script(), 0);
  EXPECT_FALSE(adv().Story().State().EffectBusy());
  std::string first;
  const std::vector<uint32_t> shot = FrameShot();
  EXPECT_EQ(Mismatches(shot, [](int x, int y) { return Decoded{1, x, y}; }, &first), 0) << first;
}

}  // namespace
