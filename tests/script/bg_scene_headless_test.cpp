// The sample game's background scenes run by the built program without a
// display: the pictures load in turn, the story goes on past every effect,
// the CG pictures unlock their flags in data.dat and the first picture
// reaches the screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/adv_process.h"
#include "resources/image.h"
#include "sample_backgrounds.h"
#include "sample_game.h"
#include "script/gallery_unlock.h"
#include "temp_dir.h"

namespace {

TEST(BgSceneHeadless, TheSampleScenesLoadChangeAndUnlockTheirPictures) {
  TempDir temp;
  const std::string game = temp / "game";
  ASSERT_TRUE(BuildFreshSampleGame(game));
  // 50 ms a frame: the cross-fade, the two slides and the wipe before the
  // fifth picture take about 90 frames.
  const AdvRun run = RunSampleGame(game, {"--headless", "--start", "bg_scene", "--frames", "120", "--step-ms", "50",
                                   "--shot", "3:first.png", "--log-stderr"});
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_TRUE(InOrder(run.output, {"@bg_load. channel1 : bg01.png", "@bg_load. channel0 : bg02.png",
                                   "@bg_load. channel1 : bg03.png", "@bg_load. channel0 : bg04.png",
                                   "@bg_load. channel1 : bg05.png"}))
      << run.output;
  EXPECT_EQ(run.output.find("not built yet"), std::string::npos) << run.output;

  // bg02 to bg05 are the CG list's first four names.
  std::string expected(kGalleryUnlockSize, '\0');
  for (size_t i = 0; i < 4; ++i) expected[i] = 1;
  EXPECT_EQ(ReadFileBytes(game + "/data.dat"), expected);

  // Frame 3 shows bg01 at rest.
  const std::string shot = ReadFileBytes(game + "/first.png");
  CImage32 picture;
  ASSERT_EQ(picture.LoadPngFromMemory(reinterpret_cast<const uint8_t*>(shot.data()), shot.size()), 0);
  ASSERT_EQ(picture.GetWidth(), 800);
  for (int y : {0, 30, 200, 450, 590, 599}) {
    for (int x : {0, 20, 128, 200, 333, 650, 790}) {
      const uint8_t* p = picture.GetPixels() + (static_cast<size_t>(y) * 800 + x) * 4;
      const uint32_t rgb = static_cast<uint32_t>(p[2]) << 16 | p[1] << 8 | p[0];
      EXPECT_EQ(rgb, SampleBackgroundPattern(0, x, y)) << "at (" << x << ", " << y << ")";
    }
  }
}

}  // namespace
