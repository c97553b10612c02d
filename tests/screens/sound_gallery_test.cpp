// The sound gallery on the in-process host: entering from the title with
// its music going on, the four control buttons on the music player, their
// hit boxes and the keys, the list with its pulsing highlight, tracks that
// cannot be played, and the ways back to the title music. The screen is
// left in build/gallery-sound.png for a person to look at.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "sample_game.h"
#include "screens/gallery_buttons.h"
#include "screens/gallery_fixture.h"
#include "temp_dir.h"

namespace {

// A place over no button.
constexpr int kAwayX = 400;
constexpr int kAwayY = 100;

class SoundGalleryTest : public GalleryTest {
 protected:
  // The title's menu item 4, clicked.
  void EnterFromTitle() {
    ClickAt(100, 224 + 36 * 4 + 10);
    ASSERT_EQ(adv().Mode(), kModeSoundGallery);
  }
  // The music now playing ("" when none).
  std::string Playing() { return sound().Bgm().IsPlaying() ? sound().Bgm().GetFileName() : std::string(); }

  // Bright pixels (the white titles) in row i of the list, left of the
  // highlight's reach of text.
  int TitlePixels(const std::vector<uint32_t>& p, int row) const {
    int n = 0;
    for (int y = 270 + 17 * row; y < 270 + 17 * row + 17; ++y)
      for (int x = 70; x < 422; ++x) n += ColourDistance(At(p, x, y), 0xFFFFFF) < 60 ? 1 : 0;
    return n;
  }
};

// The title's music goes on in the gallery at the settings' music level
// (the music switch is not asked); next stops it and plays entry 1, play
// is refused while that plays, stop ends it and play starts it again.
// Leaving stops the gallery's track, and the title starts its own music.
TEST_F(SoundGalleryTest, TheButtonsDriveTheMusicPlayerAndLeavingBringsBackTheTitleMusic) {
  Start();
  ASSERT_EQ(Playing(), "title.ogg");
  adv().Settings().Record().bgm_level = 3;
  adv().Settings().Record().bgm_on = 0;
  EnterFromTitle();
  EXPECT_EQ(Playing(), "title.ogg") << "entering keeps the title music";
  EXPECT_FLOAT_EQ(sound().Bgm().Volume(), 42 + 1) << "the music level's percentage";
  EXPECT_EQ(adv().SoundGallery().Selection(), 0);

  struct Step {
    const char* what;
    int x;
    int32_t selection;
    const char* playing;
  } steps[] = {
      {"next", kNextX, 1, "one.ogg"},
      {"play while playing", kPlayX, 1, "one.ogg"},
      {"stop", kStopX, 1, ""},
      {"next while stopped", kNextX, 2, ""},
      {"play", kPlayX, 2, "two.ogg"},
      {"previous while playing", kPreviousX, 1, "one.ogg"},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    ClickAt(s.x, kButtonY);
    EXPECT_EQ(adv().Mode(), kModeSoundGallery);
    EXPECT_EQ(adv().SoundGallery().Selection(), s.selection);
    EXPECT_EQ(Playing(), s.playing);
    EXPECT_FALSE(sound().SystemSe()[1].IsPlaying()) << "the control buttons make no interface sound";
  }

  // A right click anywhere leaves.
  input().SetPointer(kAwayX, kAwayY);
  input().SetButton(1, true);
  Frame();
  input().SetButton(1, false);
  // The title draws in the same frame, from its music step: the gallery's
  // track has been stopped and the title's own music starts.
  EXPECT_EQ(adv().Mode(), kModeTitle);
  EXPECT_EQ(adv().Title().State(), 21);
  EXPECT_EQ(Playing(), "title.ogg");
  EXPECT_TRUE(sound().SystemSe()[1].IsPlaying()) << "the cancel sound";
  EXPECT_EQ(adv().LayerPictures().BgCache(0), "SYSTEM\\TITLE\\title.png");
  EXPECT_EQ(adv().Story().Bg().Channel(), 0);
  Frame();

  // Each entry starts afresh.
  EnterFromTitle();
  EXPECT_EQ(adv().SoundGallery().Selection(), 0);
  EXPECT_EQ(adv().SoundGallery().Action(), CGalleryKit::kGalleryPrevious);
}

// Next on the last entry wraps to the first, previous on the first to the
// last; with an empty list both (and play) leave the selection at 0, and
// stop still stops the music.
TEST_F(SoundGalleryTest, TheSelectionWrapsAndAnEmptyListStaysPut) {
  constexpr const char* kThree = "A,title.ogg\nB,one.ogg\nC,two.ogg\n";
  struct Case {
    const char* sounds;
    int32_t from;
    int x;
    int32_t to;
    const char* playing;  // the title music gives way to the new selection
  } cases[] = {
      {kThree, 2, kNextX, 0, "title.ogg"},
      {kThree, 0, kPreviousX, 2, "two.ogg"},
      {kThree, 1, kNextX, 2, "two.ogg"},
      {"", 0, kPreviousX, 0, "title.ogg"},
      {"", 0, kNextX, 0, "title.ogg"},
      {"", 0, kPlayX, 0, "title.ogg"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.sounds) + " from " + std::to_string(c.from) + " at " + std::to_string(c.x));
    GalleryGameSetup setup;
    setup.sounds = c.sounds;
    Start(setup);
    Enter(kModeSoundGallery);
    ASSERT_EQ(adv().Mode(), kModeSoundGallery);
    // Next steps the selection to the starting entry; with the title music
    // playing, each step plays the entry it reaches, so music still plays.
    for (int32_t i = 0; i < c.from; ++i) ClickAt(kNextX, kButtonY);
    ASSERT_EQ(adv().SoundGallery().Selection(), c.from);
    ClickAt(c.x, kButtonY);
    EXPECT_EQ(adv().SoundGallery().Selection(), c.to);
    EXPECT_EQ(Playing(), c.playing);
    if (adv().GalleryRecord().SoundCount() == 0) {
      ClickAt(kStopX, kButtonY);
      EXPECT_EQ(Playing(), "");
      EXPECT_EQ(adv().SoundGallery().Selection(), 0);
    }
  }
}

// The 8x8 pointer box tests the back button, then previous, play, stop and
// next; a later match wins, so a box over two buttons takes the right one.
// What was last under the pointer stays chosen (and lit) when the pointer
// leaves, and the decide keys act on it wherever the pointer is; a left
// click away from the buttons does nothing.
TEST_F(SoundGalleryTest, ThePointerChoosesByTheHitBoxesAndTheKeysRepeatTheLastChoice) {
  Start();
  Enter(kModeSoundGallery);
  struct Case {
    int x, y;
    int32_t kind, action;
  } cases[] = {
      {296, kButtonY, CGalleryKit::kGalleryHoverItem, CGalleryKit::kGalleryPrevious},  // box ends at the boundary 304
      {300, kButtonY, CGalleryKit::kGalleryHoverItem, CGalleryKit::kGalleryPlay},      // over previous and play
      {393, kButtonY, CGalleryKit::kGalleryHoverItem, CGalleryKit::kGalleryStop},      // over play and stop
      {492, kButtonY, CGalleryKit::kGalleryHoverItem, CGalleryKit::kGalleryNext},
      {527, 585, CGalleryKit::kGalleryHoverItem, CGalleryKit::kGalleryNext},
      {712, 512, CGalleryKit::kGalleryHoverItem,
       CGalleryKit::kGalleryNext},  // the back button's box only touched: kept
      {713, 513, CGalleryKit::kGalleryHoverBack, CGalleryKit::kGalleryNext},  // the action stays as it was
      {kAwayX, kAwayY, CGalleryKit::kGalleryHoverBack, CGalleryKit::kGalleryNext},
      {kPlayX, 520, CGalleryKit::kGalleryHoverBack, CGalleryKit::kGalleryNext},  // above the buttons
      {kPlayX, 521, CGalleryKit::kGalleryHoverItem, CGalleryKit::kGalleryPlay},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    PointAt(c.x, c.y);
    EXPECT_EQ(adv().SoundGallery().HoverKind(), c.kind);
    EXPECT_EQ(adv().SoundGallery().Action(), c.action);
  }

  // Stop chosen, the pointer taken away: a left click there does nothing,
  // Enter stops the title music.
  PointAt(kStopX, kButtonY);
  PointAt(kAwayX, kAwayY);
  ClickAt(kAwayX, kAwayY);
  EXPECT_EQ(Playing(), "title.ogg");
  EXPECT_EQ(adv().Mode(), kModeSoundGallery);
  struct Key {
    uint8_t key;
    const char* playing;
  } keys[] = {{kDikReturn, ""}, {kDikSpace, ""}};
  for (const Key& k : keys) {
    Tap(k.key);
    EXPECT_EQ(Playing(), k.playing);
  }
  // Next, then play, both by keys.
  PointAt(kNextX, kButtonY);
  PointAt(kAwayX, kAwayY);
  Tap(kDikNumpadEnter);
  EXPECT_EQ(adv().SoundGallery().Selection(), 1);
  EXPECT_EQ(Playing(), "");
  PointAt(kPlayX, kButtonY);
  PointAt(kAwayX, kAwayY);
  Tap(kDikSpace);
  EXPECT_EQ(Playing(), "one.ogg");

  // The back button, then Enter away from it: back to the title.
  PointAt(kBackX, kBackY);
  PointAt(kAwayX, kAwayY);
  input().SetKey(kDikReturn, true);
  Frame();
  input().SetKey(kDikReturn, false);
  EXPECT_EQ(adv().Mode(), kModeTitle);
  EXPECT_EQ(adv().Title().State(), 21);
  EXPECT_TRUE(sound().SystemSe()[1].IsPlaying());
  EXPECT_EQ(Playing(), "title.ogg") << "one.ogg gave way to the title music";
}

// Tracks that cannot be played: a missing file, and a name that reaches
// out of the music folder (its file exists one folder up). Nothing plays
// and the selection stays.
TEST_F(SoundGalleryTest, ATrackThatCannotBeOpenedPlaysNothing) {
  GalleryGameSetup setup;
  setup.sounds = "A,title.ogg\nGone,gone.ogg\nOut,..\\outside.ogg\nIn,one.ogg\n";
  ASSERT_TRUE(game_.Write("SOUND/outside.ogg", EncodeTone(22050, 1, 22050)));
  Start(setup);
  Enter(kModeSoundGallery);
  ClickAt(kStopX, kButtonY);
  for (int32_t entry : {1, 2}) {
    SCOPED_TRACE(entry);
    ClickAt(kNextX, kButtonY);
    ClickAt(kPlayX, kButtonY);
    EXPECT_EQ(adv().SoundGallery().Selection(), entry);
    EXPECT_EQ(Playing(), "");
  }
  ClickAt(kNextX, kButtonY);
  ClickAt(kPlayX, kButtonY);
  EXPECT_EQ(Playing(), "one.ogg") << "the player still works";
}

// What the screen shows: the background picture in its 16x16 cells, the
// list frame with the highlight pulsing on the selected row, the titles of
// the entries, the framed control buttons lit by the action, the back
// button lit by the hover kind. Without its picture the background is
// black.
TEST_F(SoundGalleryTest, TheScreenShowsTheListTheHighlightAndTheButtons) {
  const SampleGalleryPicture background = DrawSampleGalleryPicture("CONFIG\\SOUNDMODE.png");
  const std::vector<uint8_t> systex2 = DrawSampleSystemPicture(1);
  const std::vector<uint8_t> interface = DrawSampleSystemPicture(3);
  GalleryGameSetup setup;
  setup.sounds = "Title,title.ogg\nOne,one.ogg\nTwo,two.ogg\n";
  Start(setup);
  Enter(kModeSoundGallery);
  // Entry 1 chosen by next, previous lit again as on entry (the pointer
  // over it), then the pointer away.
  ClickAt(kNextX, kButtonY);
  PointAt(kPreviousX, kButtonY);
  PointAt(kAwayX, kAwayY);
  ASSERT_EQ(adv().SoundGallery().Selection(), 1);

  // Bring the phase to the given value by one longer frame, so that, after
  // the next frame's 16 ms, the pulse is at its low (alpha 0) and then at
  // its high (alpha 192).
  const auto phase_to = [&](int32_t phase) {
    const int32_t step = static_cast<int32_t>(host_->clock().StepMs());
    const int32_t extra = ((phase - adv().SoundGallery().Phase() - step) % 3600 + 3600) % 3600;
    host_->clock().Advance(static_cast<uint32_t>(extra));
    Frame();
    ASSERT_EQ(adv().SoundGallery().Phase(), phase);
  };
  phase_to(2700 - 16);
  Frame();
  const std::vector<uint32_t> low = Shot();
  phase_to(900 - 16);
  Frame();
  const std::vector<uint32_t> high = Shot();
  EXPECT_EQ(adv().SoundGallery().Phase(), 900);
  const int bar_y = 270 + 17 * 1 + 8;
  for (int x : {66, 500, 730}) {
    SCOPED_TRACE(x);
    ExpectNear(high, x, bar_y, Over(0xCC3300, 192, At(low, x, bar_y)), 2, "the highlight at its high");
    ExpectNear(high, x, bar_y - 17, At(low, x, bar_y - 17), 0, "the row above is not lit");
    ExpectNear(high, x, bar_y + 17, At(low, x, bar_y + 17), 0, "the row below is not lit");
  }
  EXPECT_EQ(adv().Kit().GalleryQuad().GetAlpha(0), 192);

  for (int row = 0; row < 3; ++row) EXPECT_GT(TitlePixels(low, row), 20) << "title of entry " << row;
  EXPECT_EQ(TitlePixels(low, 3), 0) << "no entry 3";

  // The background, also in the last row of cells, which is only 8 pixels
  // of the picture.
  for (auto [x, y] : {std::pair{20, 20}, std::pair{600, 140}, std::pair{40, 470}, std::pair{700, 596},
                      std::pair{10, 590}})
    ExpectNear(low, x, y, Texel(background, x, y), 0, "background");

  // Previous is lit (the action on entry), the others are not; the back
  // button is at rest.
  struct Button {
    const char* what;
    int x, tx, ty;
  } buttons[] = {
      {"previous, lit", 272, 0, 64},
      {"play, normal", 304, 96, 0},
      {"stop, normal", 400, 96, 128},
      {"next, normal", 496, 160, 64},
  };
  for (const Button& b : buttons)
    for (auto [dx, dy] : {std::pair{4, 4}, std::pair{20, 60}})
      ExpectNear(low, b.x + dx, 528 + dy, Texel(systex2, 256, b.tx + dx, b.ty + dy), 2, b.what);
  ExpectNear(low, 728 + 32, 528 + 40, Texel(interface, 256, 192 + 32, 64 + 40), 2, "back button");
  // The button frame shows below the buttons.
  EXPECT_GT(ColourDistance(At(low, 400, 596), Texel(background, 400, 596)), 8) << "the button frame";

  PointAt(kStopX, kButtonY);
  PointAt(kBackX, kBackY);
  const std::vector<uint32_t> lit = Shot();
  ExpectNear(lit, 400 + 20, 528 + 60, Texel(systex2, 256, 20, 128 + 60), 2, "stop, lit");
  ExpectNear(lit, 272 + 20, 528 + 60, Texel(systex2, 256, 96 + 20, 64 + 60), 2, "previous, normal");
  ExpectNear(lit, 728 + 32, 528 + 40, Texel(interface, 256, 192 + 32, 128 + 40), 2, "back button, lit");
  SaveShot("gallery-sound.png");

  // Without the picture: black.
  Tap(kDikEscape);
  setup.backgrounds = false;
  Start(setup);
  Enter(kModeSoundGallery);
  Frame();
  ExpectNear(Shot(), 20, 20, 0x000000, 0, "no background picture");
  EXPECT_EQ(adv().Mode(), kModeSoundGallery);
}

}  // namespace

namespace {

// The sample game as built for players: every track of its sound gallery
// plays, and its movies play in the movie gallery once unlocked.
class SampleGalleriesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TitleTestSoundDevice();
    game_ = temp_.path() + "/game";
    ASSERT_TRUE(BuildFreshSampleGame(game_));
    chdir_ = std::make_unique<ScopedChdir>(game_);
    ASSERT_TRUE(OpenSamplePacks(host_.archives(), game_));
    ASSERT_TRUE(host_.Start());
    adv().ShowMode(kModeTitle);
    host_.input().SetPointer(400, 10);
    host_.Frames(2);
    ASSERT_EQ(adv().Title().State(), 21);
  }
  void TearDown() override {
    host_.Stop();  // the players stop with the program
    chdir_.reset();
  }
  void ClickAt(int x, int y) { host_.Click(x, y); }
  CADV& adv() { return host_.adv(); }
  CSoundSystem& sound() { return host_.sound(); }

  TempDir temp_;
  std::string game_;
  std::unique_ptr<ScopedChdir> chdir_;
  AdvTestHost host_{TitleTestHostOptions()};
};

TEST_F(SampleGalleriesTest, EveryTrackPlaysAndTheMoviesPlayOnceUnlocked) {
  ClickAt(100, 224 + 36 * 4 + 10);
  ASSERT_EQ(adv().Mode(), kModeSoundGallery);
  ASSERT_EQ(adv().GalleryRecord().SoundCount(), 4);
  for (int32_t i = 1; i <= adv().GalleryRecord().SoundCount(); ++i) {
    ClickAt(kNextX, kButtonY);
    const int32_t entry = i % adv().GalleryRecord().SoundCount();
    EXPECT_EQ(adv().SoundGallery().Selection(), entry);
    EXPECT_TRUE(sound().Bgm().IsPlaying()) << adv().GalleryRecord().SoundEntry(entry).file;
    EXPECT_EQ(sound().Bgm().GetFileName(), adv().GalleryRecord().SoundEntry(entry).file);
  }
  ClickAt(kNextX, kButtonY);
  std::string error;
  EXPECT_TRUE(WriteScreenshotPng(std::string(ADV_BINARY_DIR) + "/gallery-sound-sample.png", host_.Shot(),
                                 kScreenWidth, kScreenHeight, &error))
      << error;
  ClickAt(kBackX, kBackY);
  ASSERT_EQ(adv().Mode(), kModeTitle);

  // The movie gallery at both movie resolutions.
  for (uint8_t full_res : {1, 0}) {
    SCOPED_TRACE(static_cast<int>(full_res));
    adv().Settings().Record().movie_full_res = full_res;
    for (int k = 0; k < CMovieGallery::kEntries; ++k) adv().GalleryRecord().SetMovie(k);
    adv().Title().SelectGallery(kModeMovieGallery);
    host_.Frame();
    ASSERT_EQ(adv().Mode(), kModeMovieGallery);
    for (int k = 0; k < CMovieGallery::kEntries; ++k) {
      SCOPED_TRACE(k);
      ClickAt(kPlayX, kButtonY);
      EXPECT_TRUE(adv().MovieFrame().Playing());
      EXPECT_NE(adv().MovieFrame().Player(), nullptr);
      host_.input().SetKey(kDikEscape, true);
      host_.Frame();
      host_.input().SetKey(kDikEscape, false);
      host_.Frame();
      EXPECT_FALSE(adv().MovieFrame().Playing());
      ClickAt(kNextX, kButtonY);
    }
    ClickAt(kBackX, kBackY);
    ASSERT_EQ(adv().Mode(), kModeTitle);
  }
}

}  // namespace
