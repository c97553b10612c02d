// The movie gallery on the in-process host: entering from the title's
// movie-gallery state with the music going on, the list of unlocked
// movies, the selection, playing a movie from the folder of the movie
// resolution, skipping it back to the list, a movie that ends by itself,
// the files that cannot be played and the ways back to the title. The list
// is left in build/gallery-movie.png and a playing movie in
// build/gallery-movie-playing.png for a person to look at.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "movie/movie_opener.h"
#include "movie/movie_player.h"
#include "movie/movie_test_util.h"
#include "platform/sjis_literal.h"
#include "screens/gallery_buttons.h"
#include "screens/gallery_fixture.h"

namespace {

constexpr int kAwayX = 400;
constexpr int kAwayY = 30;

class MovieGalleryTest : public GalleryTest {
 protected:
  // Starts at the title's menu with the movies opened through the
  // recording opener.
  void StartGallery(uint8_t full_res = 1, int32_t movie_level = 8) {
    Start();
    adv().Settings().Record().movie_full_res = full_res;
    adv().Settings().Record().movie_level = movie_level;
    adv().MovieFrame().SetOpener(&opener_);
    Enter(kModeMovieGallery);
    ASSERT_EQ(adv().Mode(), kModeMovieGallery);
  }
  // A movie file at a game path ("/" separated).
  void WriteMovie(const std::string& relative, int32_t frames) {
    std::vector<uint8_t> bytes;
    std::string error;
    ASSERT_TRUE(EncodeMovieToMemory(RedOverBlueMovie(64, 48, frames), &bytes, &error)) << error;
    ASSERT_TRUE(game_.Write(relative, bytes));
  }
  // Next clicked until row `row` is selected.
  void SelectMovie(int32_t row) {
    for (int i = 0; i < 9 && adv().MovieGallery().Selection() != row; ++i) ClickAt(kNextX, kButtonY);
    ASSERT_EQ(adv().MovieGallery().Selection(), row);
  }
  // One frame made longer by the clock, so that the highlight's pulse ends
  // it at `phase`.
  void PulseTo(int32_t phase) {
    const int32_t step = static_cast<int32_t>(host_->clock().StepMs());
    const int32_t extra = ((phase - adv().MovieGallery().Phase() - step) % 3600 + 3600) % 3600;
    host_->clock().Advance(static_cast<uint32_t>(extra));
    Frame();
    ASSERT_EQ(adv().MovieGallery().Phase(), phase);
  }
  void RightClick() {
    input().SetButton(1, true);
    Frame();
    input().SetButton(1, false);
    Frame();
  }
  std::string Playing() { return sound().Bgm().IsPlaying() ? sound().Bgm().GetFileName() : std::string(); }

  // Bright pixels (a white title) in row k of the list.
  int TitlePixels(const std::vector<uint32_t>& p, int row) const {
    int n = 0;
    for (int y = 68 + 22 * row; y < 68 + 22 * row + 22; ++y)
      for (int x = 70; x < 422; ++x) n += ColourDistance(At(p, x, y), 0xFFFFFF) < 60 ? 1 : 0;
    return n;
  }

  RecordingOpener opener_{TitleTestSoundDevice()};
};

// The selection runs over all nine rows and wraps both ways, whether the
// movies are unlocked or not.
TEST_F(MovieGalleryTest, TheSelectionWrapsOverTheNineMovies) {
  StartGallery();
  struct Case {
    int32_t from;
    int x;
    int32_t to;
  } cases[] = {{8, kNextX, 0}, {0, kPreviousX, 8}, {3, kNextX, 4}, {3, kPreviousX, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.from) + " at " + std::to_string(c.x));
    SelectMovie(c.from);
    PulseTo(1234);
    ClickAt(c.x, kButtonY);
    EXPECT_EQ(adv().MovieGallery().Selection(), c.to);
    // A decision restarts the pulse (the frame after it adds its 16 ms).
    EXPECT_LT(adv().MovieGallery().Phase(), 100);
  }
  EXPECT_TRUE(opener_.paths.empty());
  EXPECT_EQ(Playing(), "title.ogg") << "the music that played goes on";
}

// With nothing unlocked the list is empty, the highlight still pulses on
// row 0 and play does nothing; an unlocked movie shows its title in its own
// row.
TEST_F(MovieGalleryTest, OnlyUnlockedMoviesAreListedAndPlay) {
  WriteMovie("DATA/1/f1add", 50);
  StartGallery();
  PointAt(kAwayX, kAwayY);
  const std::vector<uint32_t> empty = Shot();
  for (int row = 0; row < 9; ++row) EXPECT_EQ(TitlePixels(empty, row), 0) << "row " << row;
  ClickAt(kPlayX, kButtonY);
  EXPECT_FALSE(adv().MovieFrame().Playing());
  EXPECT_TRUE(opener_.paths.empty()) << "a locked movie is not opened";

  // The pulse on row 0: low, then high.
  PulseTo(2700 - 16);
  PointAt(kAwayX, kAwayY);
  const std::vector<uint32_t> low = Shot();
  PulseTo(900 - 16);
  Frame();
  const std::vector<uint32_t> high = Shot();
  for (int x : {500, 700}) {
    ExpectNear(high, x, 68 + 8, Over(0xA0A0FF, 192, At(low, x, 68 + 8)), 2, "highlight on row 0");
    ExpectNear(high, x, 68 + 22 + 8, At(low, x, 68 + 22 + 8), 0, "row 1 not lit");
  }

  adv().GalleryRecord().SetMovie(2);
  adv().GalleryRecord().SetMovie(7);
  Frame();
  const std::vector<uint32_t> listed = Shot();
  for (int row = 0; row < 9; ++row)
    EXPECT_EQ(TitlePixels(listed, row) > 20, row == 2 || row == 7) << "row " << row;

  // The background tiles, the heading and the back button; no frame
  // around the control buttons.
  const std::vector<uint8_t> interface = DrawSampleSystemPicture(3);
  for (auto [x, y] : {std::pair{4, 590}, std::pair{36, 52}, std::pair{770, 10}, std::pair{600, 596}})
    ExpectNear(listed, x, y, Texel(interface, 256, 224 + x % 32, 224 + y % 32), 2, "background tile");
  const std::vector<uint8_t> heading = DrawSampleTitleItem(4);
  for (auto [x, y] : {std::pair{20, 20}, std::pair{200, 8}, std::pair{250, 28}})
    ExpectNear(listed, x, y, Texel(heading, 256, x, y), 2, "the heading");
  ExpectNear(listed, 728 + 32, 528 + 40, Texel(interface, 256, 192 + 32, 64 + 40), 2, "back button");
  SaveShot("gallery-movie.png");
}

// Play opens the selected movie from "DATA\1\" or, at the low movie
// resolution, "DATA\2\", at the movie level's volume, and shows it over
// the whole screen while the music goes on; a right click goes back to the
// list (not counted as a finished movie), a second one leaves the gallery.
TEST_F(MovieGalleryTest, PlayShowsTheMovieAndARightClickComesBackToTheList) {
  struct Case {
    uint8_t full_res;
    int32_t level;
    const char* path;
    float percent;
  } cases[] = {
      {1, 8, "DATA\\1\\f3add", 98},
      {0, 3, "DATA\\2\\f3add", 50},
  };
  WriteMovie("DATA/1/f3add", 50);
  WriteMovie("DATA/2/f3add", 50);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    opener_ = RecordingOpener(TitleTestSoundDevice());
    StartGallery(c.full_res, c.level);
    adv().GalleryRecord().SetMovie(2);
    SelectMovie(2);
    ClickAt(kPlayX, kButtonY);
    EXPECT_EQ(opener_.paths, std::vector<std::string>{c.path});
    EXPECT_EQ(opener_.percents, std::vector<float>{c.percent});
    ASSERT_TRUE(adv().MovieFrame().Playing());
    EXPECT_FALSE(adv().MovieFrame().Finished());
    ASSERT_NE(adv().MovieFrame().Player(), nullptr);
    EXPECT_EQ(adv().Mode(), kModeMovieGallery);
    EXPECT_EQ(Playing(), "title.ogg") << "the music plays under the movie";

    // The picture over the whole screen, upright; the buttons take no
    // input while it plays.
    PointAt(kNextX, kButtonY);
    const std::vector<uint32_t> shot = Shot();
    EXPECT_GT(At(shot, 10, 10) >> 16 & 0xFF, 200u) << "red at the top";
    EXPECT_GT(At(shot, 790, 590) & 0xFF, 200u) << "blue at the bottom";
    EXPECT_NE(adv().MovieGallery().Action(), CGalleryKit::kGalleryNext);
    if (c.full_res != 0) SaveShot("gallery-movie-playing.png");

    RightClick();
    EXPECT_EQ(adv().Mode(), kModeMovieGallery);
    EXPECT_FALSE(adv().MovieFrame().Playing());
    EXPECT_FALSE(adv().MovieFrame().Finished());
    EXPECT_EQ(adv().MovieFrame().Player(), nullptr);
    EXPECT_FALSE(sound().SystemSe()[1].IsPlaying()) << "skipping the movie makes no sound";
    EXPECT_EQ(adv().MovieGallery().Selection(), 2);

    input().SetButton(1, true);
    Frame();
    input().SetButton(1, false);
    EXPECT_EQ(adv().Mode(), kModeTitle);
    EXPECT_TRUE(sound().SystemSe()[1].IsPlaying()) << "the cancel sound";
    EXPECT_EQ(adv().LayerPictures().BgCache(0), "SYSTEM\\TITLE\\title.png");
    EXPECT_EQ(adv().Title().State(), 21) << "the title drew from its music step";
    EXPECT_EQ(Playing(), "title.ogg");
    Frame();
  }
}

// A movie that ends by itself gives the list back; Esc skips one as the
// right click does; stop has nothing to stop in the list.
TEST_F(MovieGalleryTest, AMovieThatEndsOrIsSkippedByEscGivesTheListBack) {
  WriteMovie("DATA/1/f1add", 5);
  WriteMovie("DATA/1/f2add", 50);
  StartGallery();
  adv().GalleryRecord().SetMovie(0);
  adv().GalleryRecord().SetMovie(1);
  ClickAt(kPlayX, kButtonY);
  ASSERT_TRUE(adv().MovieFrame().Playing());
  input().SetPointer(kAwayX, kAwayY);
  int frames = 0;
  while (adv().MovieFrame().Playing() && frames < 200) {
    Frame();
    ++frames;
  }
  EXPECT_FALSE(adv().MovieFrame().Playing());
  EXPECT_EQ(adv().MovieFrame().Player(), nullptr);
  EXPECT_EQ(adv().Mode(), kModeMovieGallery);
  Frame();
  EXPECT_EQ(adv().Mode(), kModeMovieGallery);
  EXPECT_GT(TitlePixels(Shot(), 0), 20) << "the list is back";

  ClickAt(kNextX, kButtonY);
  ClickAt(kPlayX, kButtonY);
  ASSERT_TRUE(adv().MovieFrame().Playing());
  Tap(kDikEscape);
  EXPECT_FALSE(adv().MovieFrame().Playing());
  EXPECT_EQ(adv().MovieFrame().Player(), nullptr);
  EXPECT_EQ(adv().Mode(), kModeMovieGallery);
  ClickAt(kStopX, kButtonY);
  EXPECT_EQ(adv().Mode(), kModeMovieGallery);
  EXPECT_EQ(opener_.paths, (std::vector<std::string>{"DATA\\1\\f1add", "DATA\\1\\f2add"}));
}

// A missing movie file logs its path and opens nothing; a file that is no
// movie opens no player; the list stays in both cases.
TEST_F(MovieGalleryTest, AMovieThatCannotBePlayedLeavesTheList) {
  ASSERT_TRUE(game_.Write("DATA/1/f5add", std::vector<uint8_t>(4096, 0x5A)));
  CapturedBoxes boxes;
  StartGallery();
  for (int k = 0; k < 9; ++k) adv().GalleryRecord().SetMovie(k);
  SelectMovie(3);
  ClickAt(kPlayX, kButtonY);
  EXPECT_TRUE(LogHas(SJIS("[CADV::MOVIEMODE_Proc : 0] 指定されたファイル(DATA\\1\\f4add)がありません。")));
  EXPECT_TRUE(opener_.paths.empty());
  EXPECT_FALSE(adv().MovieFrame().Playing());

  ClickAt(kNextX, kButtonY);
  ClickAt(kPlayX, kButtonY);
  EXPECT_EQ(opener_.paths, std::vector<std::string>{"DATA\\1\\f5add"});
  EXPECT_FALSE(adv().MovieFrame().Playing());
  EXPECT_EQ(adv().MovieFrame().Player(), nullptr);
  EXPECT_EQ(adv().Mode(), kModeMovieGallery);
  Frame();
  EXPECT_GT(TitlePixels(Shot(), 4), 20) << "the list is shown";
}

// The back button leaves with one cancel sound and stops the music, so
// the title starts its own; Enter acts on the back button last under the
// pointer.
TEST_F(MovieGalleryTest, TheBackButtonLeavesForTheTitleMusic) {
  ASSERT_TRUE(game_.Write("SOUND/BGM/other.ogg", EncodeTone(22050, 1, 22050)));
  for (bool by_key : {false, true}) {
    SCOPED_TRACE(by_key ? "Enter" : "click");
    StartGallery();
    sound().Bgm().Stop();
    ASSERT_EQ(sound().Bgm().Open("SOUND\\BGM\\other.ogg"), 0);
    ASSERT_TRUE(sound().Bgm().Play(true));
    PointAt(kBackX, kBackY);
    EXPECT_EQ(adv().MovieGallery().HoverKind(), CGalleryKit::kGalleryHoverBack);
    if (by_key) {
      PointAt(kAwayX, kAwayY);
      input().SetKey(kDikReturn, true);
    } else {
      input().SetButton(0, true);
    }
    Frame();
    input().SetKey(kDikReturn, false);
    input().SetButton(0, false);
    // The title draws in the same frame from its music step.
    EXPECT_EQ(adv().Mode(), kModeTitle);
    EXPECT_EQ(adv().Title().State(), 21);
    EXPECT_TRUE(sound().SystemSe()[1].IsPlaying());
    EXPECT_EQ(Playing(), "title.ogg") << "the gallery stopped the other music";
  }
}

}  // namespace
