// What a full story frame asks of the drawing device: the sample game's
// layers (both background channels in a cross-fade, characters standing),
// a full page of glyphs with their drop shadows, the name plate and the
// panel, counted through the offscreen device's counters.
#include <gtest/gtest.h>

#include <string>

#include "sample_game_fixture.h"
#include "story_driver.h"

namespace {

// A line of 30 two-byte characters (hiragana).
std::string FullLine(int first) {
  std::string line;
  for (int i = 0; i < CTEXTBOX::kMaxLineChars; ++i) {
    line += static_cast<char>(0x82);
    line += static_cast<char>(0x9F + (first + i) % 83);
  }
  return line;
}

class StoryFrameBatches : public SampleGameTest {
 protected:
  // The counters of one story frame with the given characters standing.
  CGfxDevice::Stats FrameWith(int characters) {
    CADV& a = adv();
    a.MovieFrame().End();
    EXPECT_TRUE(a.Links().LoadBgPicture("BG\\bg01.png", 0));
    EXPECT_TRUE(a.Links().LoadBgPicture("BG\\bg02.png", 1));
    const char* const pictures[] = {"CHR\\chara_a1.png", "CHR\\chara_b1.png", "CHR\\chara_c1.png"};
    for (int s = 0; s < CChrLayer::kChrSlots; ++s) {
      if (s < characters) {
        EXPECT_TRUE(a.Links().LoadChrPicture(s, 0, pictures[s]));
      }
      const std::string slot(1, static_cast<char>('A' + s));
      EXPECT_EQ(a.Story().Chr().Shown(s), 0);
      StoryDriver(a).Command("@chr_setpos " + slot + "," + std::to_string(2 * s));
      StoryDriver(a).Command((s < characters ? "@chr_show " : "@chr_hide ") + slot);
    }
    a.ShowMode(kModeStory);
    std::string token = "@bg_change";
    a.Story().Bg().BgChangeCommand(token, "100000");
    a.MessageWindow().ShowByScript();
    a.MessageWindow().Box().SetTextStyle(1);
    a.MessageWindow().Box().PutText(-1);
    for (int line = 0; line < CTEXTBOX::kLineCount; ++line) a.MessageWindow().Box().SetLine(line, FullLine(30 * line));
    a.MessageWindow().Box().PutText(1);
    a.MessageWindow().Box().SetName(FullLine(0).substr(0, 8));
    a.MessageWindow().Box().ShowNameWindow(1);
    a.Story().State().SetScript(CStoryState::kScriptPageDone);
    EXPECT_EQ(a.MessageWindow().Box().GetGlyphCount(), CTEXTBOX::kMaxGlyphs);
    host_.Frames(2);
    EXPECT_EQ(a.Story().Bg().FadeRunning(), 1) << "the cross-fade still runs";
    const CGfxDevice::Stats before = host_.device()->GetStats();
    host_.Frame();
    const CGfxDevice::Stats after = host_.device()->GetStats();
    CGfxDevice::Stats frame;
    frame.draw_calls = after.draw_calls - before.draw_calls;
    frame.batches = after.batches - before.batches;
    frame.quads = after.quads - before.quads;
    return frame;
  }
};

TEST_F(StoryFrameBatches, AFullStoryFrameTakesAFewBatchesAndLeavesOutTheCharactersClearCells) {
  ASSERT_TRUE(built_);
  const CGfxDevice::Stats empty = FrameWith(0);
  const CGfxDevice::Stats full = FrameWith(3);
  // Both channels' 1900 cells, the window's 100 cells and 180 glyph
  // copies at least.
  EXPECT_GE(empty.draw_calls, 2u * 1900 + 100 + 180);
  // Texture changes and the shadows end no batch; the textures of the
  // layers lie in a few texture arrays.
  EXPECT_LE(empty.batches, 12u);
  EXPECT_LE(full.batches, 12u);
  // The characters' transparent ground (more than a quarter of each
  // picture's 1216 cells) is not drawn.
  EXPECT_LT(full.draw_calls, empty.draw_calls + 3 * 1216 * 3 / 4);
  EXPECT_GT(full.draw_calls, empty.draw_calls + 3 * 1216 / 4);
  // Rows of cells go to GL as a few quads.
  EXPECT_LT(full.quads, full.draw_calls / 4);
}

}  // namespace
