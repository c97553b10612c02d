// The sample game's characters scene run by the built program without a
// display: the first picture loads into the buffer slot A does not show,
// no command meets a bad argument, and a shot shows the first character at
// her position code over the background.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/adv_process.h"
#include "resources/image.h"
#include "sample_backgrounds.h"
#include "sample_characters.h"
#include "sample_game.h"
#include "temp_dir.h"

namespace {

TEST(ChrSceneHeadless, TheFirstCharacterStandsAtHerPlaceOverTheBackground) {
  TempDir temp;
  const std::string game = temp / "game";
  ASSERT_TRUE(BuildFreshSampleGame(game));
  const AdvRun run = RunSampleGame(game, {"--headless", "--start", "characters", "--frames", "80", "--step-ms", "16",
                                          "--shot", "60:chr.png", "--log-stderr"});
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("@chr_load. no(0) channel(1) : chara_a1.png"), std::string::npos) << run.output;
  EXPECT_EQ(run.output.find("error :"), std::string::npos) << run.output;
  EXPECT_EQ(run.output.find("PNG Load failed"), std::string::npos) << run.output;

  // Frame 60: A has faded in at position code 1 (x 0) over bg01 and the
  // story waits at the first page; B has not come yet, so the left part
  // above the message window and its name plate shows A alone: her opaque
  // pixels as they are, the background through her transparent ones.
  const std::string shot = ReadFileBytes(game + "/chr.png");
  CImage32 picture;
  ASSERT_EQ(picture.LoadPngFromMemory(reinterpret_cast<const uint8_t*>(shot.data()), shot.size()), 0);
  ASSERT_EQ(picture.GetWidth(), 800);
  const std::vector<uint8_t> a = DrawSampleCharacter(0, 1);
  const std::vector<uint8_t> background = DrawSampleBackground(0);
  int opaque = 0, clear = 0;
  for (int y = 0; y < 396; y += 23) {
    for (int x = 0; x < 288; x += 17) {
      const uint8_t* c = &a[(static_cast<size_t>(y) * kSampleCharacterWidth + x) * 4];
      if (c[3] != 0 && c[3] != 255) continue;
      const uint8_t* p = picture.GetPixels() + (static_cast<size_t>(y) * 800 + x) * 4;
      const uint32_t rgb = static_cast<uint32_t>(p[2]) << 16 | p[1] << 8 | p[0];
      const uint8_t* b = &background[(static_cast<size_t>(y) * 800 + x) * 4];
      const uint8_t* shown = c[3] == 255 ? c : b;
      const uint32_t want = static_cast<uint32_t>(shown[0]) << 16 | shown[1] << 8 | shown[2];
      (c[3] == 255 ? opaque : clear) += 1;
      EXPECT_EQ(rgb, want) << "at (" << x << ", " << y << ")";
    }
  }
  EXPECT_GT(opaque, 50);
  EXPECT_GT(clear, 50);
}

}  // namespace
