// The movie screen on the in-process host: the opening at start-up, its
// skip keys and its end, and the movie frame drawing the picture upright
// over the whole screen.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "adv_test_host.h"
#include "app/adv.h"
#include "base/log.h"
#include "app/screenshot.h"
#include "movie/movie_opener.h"
#include "movie/movie_player.h"
#include "movie_test_util.h"
#include "pack_fixture.h"
#include "platform/sjis_literal.h"
#include "sample_movie.h"
#include "story_driver.h"

namespace {

// Runs the whole game loop on a test host, frame by frame, and checks the opening and the script
// movies by the game mode, the movie frame's state, the paths asked of the opener and the pixels
// on the 800x600 screen. The fixture owns the game directory, the recording opener and the
// archives; Start builds a new host that borrows them and initialises it, which begins the
// opening. A test therefore writes its movie files first, calls Start and then steps frames. An
// opening that ends or is skipped counts as finished in that frame, and the title mode comes one
// frame later.
uint8_t Red(uint32_t pixel) { return static_cast<uint8_t>(pixel >> 16); }
uint8_t Blue(uint32_t pixel) { return static_cast<uint8_t>(pixel); }
// Pixels lie row after row, 800 to a row, so (400, 310) is index 310 * 800 + 400 = 248400.
uint32_t At(const std::vector<uint32_t>& pixels, int x, int y) { return pixels[static_cast<size_t>(y) * 800 + x]; }

class MovieScreenTest : public ::testing::Test {
 protected:
  // The game object set up with these settings, its movies opened through
  // the recording opener; the opening starts here.
  void Start(uint8_t full_res = 1, int32_t movie_level = 8) {
    // A host of its own each time: a window is activated only once.
    host_.reset();
    // The options take plain pointers to fixture members, so those must outlive the host. The
    // member order sees to that: host_ is declared last and is therefore destroyed first.
    HostOptions options;
    options.movie_opener = &opener_;
    options.archives = &archives_;
    host_ = std::make_unique<AdvTestHost>(options);
    // A fatal assertion returns from the function it stands in, which is why Start returns void.
    ASSERT_TRUE(host_->Start(false));
    host().adv().SetDefaultSettings();
    // The overrides go in after the defaults, which would otherwise replace them, and before
    // Initialize, which opens the movie with them.
    host().adv().Settings().Record().movie_full_res = full_res;
    host().adv().Settings().Record().movie_level = movie_level;
    host().loop().Initialize();
  }

  // Frames until the opening has handed over to the title (at most limit).
  int FramesUntilTitle(int limit) {
    int frames = 0;
    while (host().adv().Mode() == kModeOpening && frames < limit) {
      host().Frame();
      ++frames;
    }
    return frames;
  }

  AdvTestHost& host() { return *host_; }

  // Declared first, so the directory stays current until the host and the archives are gone.
  MovieGameDir game_;
  RecordingOpener opener_;
  GameArchives archives_;  // the archives of every host the test starts
  std::unique_ptr<AdvTestHost> host_;
};

TEST_F(MovieScreenTest, TheOpeningComesFromTheFolderOfTheMovieResolution) {
  struct Case {
    uint8_t full_res;
    int32_t level;
    const char* path;
    float percent;
  };
  // The first two rows share a path and differ in percent, 98 for level 8 and 50 for level 3,
  // which shows that the level has no say in the folder.
  const Case cases[] = {
      {1, 8, "DATA\\1\\opening", 98},
      {2, 3, "DATA\\1\\opening", 50},  // any nonzero byte is full resolution
      {0, 0, "DATA\\2\\opening", 0},
  };
  // Both folders are filled before the loop, so a wrong choice would still play and only the
  // recorded path would give it away.
  game_.Encode("DATA/1/opening", RedOverBlueMovie(64, 48, 10));
  game_.Encode("DATA/2/opening", RedOverBlueMovie(32, 24, 10));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    // Assigning a new opener empties the recorded lists but keeps the address the hosts are given.
    // Without it the second case would compare two paths with one.
    opener_ = RecordingOpener();
    Start(c.full_res, c.level);
    CADV& adv = host().adv();
    EXPECT_EQ(opener_.paths, std::vector<std::string>{c.path});
    EXPECT_EQ(opener_.percents, std::vector<float>{c.percent});
    EXPECT_EQ(adv.Mode(), kModeOpening);
    EXPECT_TRUE(adv.MovieFrame().Playing());
    EXPECT_FALSE(adv.MovieFrame().Finished());
    ASSERT_NE(adv.MovieFrame().Player(), nullptr);
    // The reference adv belongs to the host, so the player is checked after Cleanup but before
    // Stop.
    host().loop().Cleanup();
    EXPECT_EQ(adv.MovieFrame().Player(), nullptr) << "the clean-up stops a playing movie";
    host().Stop();
  }
}

TEST_F(MovieScreenTest, TheOpeningFillsTheScreenUprightAndTheTitleFollowsItsEnd) {
  // 32x24 in a 32x32 texture: without the extents the top of the screen
  // would show the texture's empty rows.
  game_.Encode("DATA/1/opening", RedOverBlueMovie(32, 24, 5));
  Start();
  CADV& adv = host().adv();

  host().Frame();
  const std::vector<uint32_t> shot = host().Shot();
  // 24 video rows on 600 screen lines make 25 lines a row, so y 290 falls in row 11, the last red
  // one, and y 310 in row 12, the first blue one. A wrong vertical extent would move that border,
  // and a flipped picture would swap the corners.
  for (const auto& [x, y] : std::vector<std::pair<int, int>>{{0, 0}, {799, 0}, {400, 290}}) {
    // The bounds 200 and 60 accept colours that come back from the encoded movie as not quite 255
    // and 0.
    EXPECT_GT(Red(At(shot, x, y)), 200) << x << "," << y << " shows the top of the picture";
    EXPECT_LT(Blue(At(shot, x, y)), 60) << x << "," << y;
  }
  for (const auto& [x, y] : std::vector<std::pair<int, int>>{{0, 599}, {799, 599}, {400, 310}}) {
    EXPECT_GT(Blue(At(shot, x, y)), 200) << x << "," << y << " shows the bottom of the picture";
    EXPECT_LT(Red(At(shot, x, y)), 60) << x << "," << y;
  }
  ASSERT_NE(adv.MovieFrame().Texture(), nullptr);
  EXPECT_EQ(adv.Device()->GetTexture(), adv.MovieFrame().Texture()->GetTexture().get())
      << "the movie binds its texture itself";

  // Five pictures at 25 a second: the movie ends by itself and the title
  // follows in the frame after the one that finished it.
  int frames = 1;
  // The count starts at 1 for the frame already run. The limit of 100 turns a movie that does not
  // end into a failed assertion below instead of an endless loop.
  while (!adv.MovieFrame().Finished() && frames < 100) {
    host().Frame();
    ++frames;
  }
  ASSERT_TRUE(adv.MovieFrame().Finished());
  EXPECT_FALSE(adv.MovieFrame().Playing());
  EXPECT_EQ(adv.MovieFrame().Player(), nullptr);
  EXPECT_EQ(adv.Mode(), kModeOpening);
  host().Frame();
  EXPECT_EQ(adv.Mode(), kModeTitle);
}

TEST_F(MovieScreenTest, AMissingOpeningGoesToTheTitleOnTheFirstFrame) {
  struct Case {
    const char* name;
    uint8_t full_res;
    const char* file;  // written, or nullptr
  };
  const Case cases[] = {
      {"no movies at all", 1, nullptr},
      {"only the other resolution", 0, "DATA/1/opening"},
      {"not a movie", 1, "DATA/1/opening"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A directory for each case keeps the file of one row from being found by the next.
    MovieGameDir game;
    // full_res also picks what is written. With 0 a good movie lies in the folder of the other
    // resolution, which must not serve as a substitute; with 1 the wanted file exists but holds
    // plain text.
    if (c.file != nullptr && c.full_res == 0) game.Encode(c.file, RedOverBlueMovie(32, 24, 5));
    if (c.file != nullptr && c.full_res != 0) game.Write(c.file, "not a movie at all");
    // Set up before Start, so that a message box raised during the opening goes to this list.
    CapturedBoxes boxes;
    opener_ = RecordingOpener();
    Start(c.full_res);
    CADV& adv = host().adv();
    EXPECT_FALSE(adv.MovieFrame().Playing());
    EXPECT_TRUE(adv.MovieFrame().Finished());
    EXPECT_EQ(adv.MovieFrame().Player(), nullptr);
    // The opener notes a path before it tries the player, so the text file counts as one request
    // although it fails to open.
    EXPECT_EQ(opener_.paths.size(), c.file != nullptr && c.full_res != 0 ? 1u : 0u)
        << "a missing file is not even opened";
    host().Frame();
    EXPECT_EQ(adv.Mode(), kModeTitle) << "the procedure hands over before the drawing step";
    EXPECT_GT(host().device()->GetStats().draw_calls, 0u) << "the title draws in that first frame";
    host().Stop();
  }
}

TEST_F(MovieScreenTest, RightClickInsideTheWindowOrEscSkipsTheOpening) {
  struct Case {
    const char* name;
    // Lambdas without captures convert to plain function pointers, so the host comes in as an
    // argument.
    void (*act)(AdvTestHost&);
    bool skips;
  };
  const Case cases[] = {
      {"Esc", [](AdvTestHost& h) { h.input().SetKey(kDikEscape, true); }, true},
      {"Esc with the pointer outside",
       [](AdvTestHost& h) {
         // x 900 lies beyond the 800 pixel width. The key skips all the same, as the pointer
         // matters only to the mouse button.
         h.input().SetPointer(900, 300);
         h.input().SetKey(kDikEscape, true);
       },
       true},
      {"right click inside",
       [](AdvTestHost& h) {
         h.input().SetPointer(400, 300);
         h.input().SetButton(1, true);
       },
       true},
      {"right click outside",
       [](AdvTestHost& h) {
         // The same spot as in the Esc row above, now with the button: here the position alone
         // prevents the skip.
         h.input().SetPointer(900, 300);
         h.input().SetButton(1, true);
       },
       false},
      {"left click", [](AdvTestHost& h) { h.input().SetButton(0, true); }, false},
      {"Enter", [](AdvTestHost& h) { h.input().SetKey(kDikReturn, true); }, false},
      {"Alt+Enter",
       [](AdvTestHost& h) {
         h.input().SetKey(kDikLMenu, true);
         h.input().SetKey(kDikReturn, true);
       },
       false},
      {"Esc while Alt+Enter is held",
       [](AdvTestHost& h) {
         // The right Alt key here and the left one in the row before cover both. While the
         // combination is held, Esc is ignored.
         h.input().SetKey(kDikRMenu, true);
         h.input().SetKey(kDikReturn, true);
         h.input().SetKey(kDikEscape, true);
       },
       false},
      {"Esc with the confirm dialog open",
       [](AdvTestHost& h) {
         // The dialog is opened directly, before the frame runs, so it is already up when the key
         // is handled.
         h.adv().ConfirmDialog().Open(h.adv().FrameInput());
         h.input().SetKey(kDikEscape, true);
       },
       false},
      {"right click with the confirm dialog open",
       [](AdvTestHost& h) {
         h.adv().ConfirmDialog().Open(h.adv().FrameInput());
         h.input().SetPointer(400, 300);
         h.input().SetButton(1, true);
       },
       false},
  };
  // 250 pictures at 25 a second last ten seconds, far beyond the four frames a case steps, so only
  // a skip can finish this movie.
  game_.Encode("DATA/1/opening", RedOverBlueMovie(32, 24, 250));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Start();
    CADV& adv = host().adv();
    host().Frames(2);
    ASSERT_TRUE(adv.MovieFrame().Playing());
    c.act(host());
    host().Frame();
    EXPECT_EQ(adv.MovieFrame().Finished(), c.skips);
    EXPECT_EQ(adv.MovieFrame().Playing(), !c.skips);
    EXPECT_EQ(adv.MovieFrame().Player() == nullptr, c.skips);
    EXPECT_EQ(adv.Mode(), kModeOpening) << "the title follows from the next frame";
    // Releasing first keeps a held key or button out of the last frame, so the mode checked below
    // follows from the earlier input alone.
    host().input().ReleaseAll();
    host().Frame();
    EXPECT_EQ(adv.Mode(), c.skips ? kModeTitle : kModeOpening);
    host().Stop();
  }
}

TEST_F(MovieScreenTest, AScriptMovieHoldsTheStoryWhileItShowsUntilItEndsOrIsStopped) {
  struct Case {
    const char* name;
    void (*act)(AdvTestHost&);  // after the first frame of the movie
    bool finished;              // the movie counts as finished afterwards
  };
  const Case cases[] = {
      {"to its end", [](AdvTestHost&) {}, true},
      {"skipped by Esc", [](AdvTestHost& h) { h.input().SetKey(kDikEscape, true); }, true},
      {"stopped by the script", [](AdvTestHost& h) { RunStoryScript(h.adv()); }, false},
  };
  game_.Encode("MOVIE/scene.mpg", RedOverBlueMovie(32, 24, 5));
  // The archive is opened once into archives_, which the hosts of all three cases share. The
  // unknown command X closes the script as a marker: its error line in the log proves that the
  // story got past the movie.
  ASSERT_TRUE(OpenPack(game_.Path("system.pkd"),
                       {{"SCP\\t.scp", "@movie_load scene.mpg\r\n@movie_play\r\n@movie_stop\r\nX\r\n"}},
                       &archives_.system));
  // The message says that there is no such command. It is converted to Shift-JIS so that its bytes
  // match those in the log.
  const std::string after = SJIS("そのような命令はありません。(X)");
  const auto logged_after = [&] {
    for (const std::string& line : gLog.Lines())
      if (line.find(after) != std::string::npos) return true;
    return false;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    opener_ = RecordingOpener();
    Start();
    CADV& adv = host().adv();
    ASSERT_TRUE(adv.Seams().Begin("SCP\\t.scp", StoryStart::kNewGame));
    host().Frame();  // @movie_load
    // The script names scene.mpg alone; the MOVIE folder is put in front on the way to the opener.
    EXPECT_EQ(opener_.paths.back(), "MOVIE\\scene.mpg");
    EXPECT_FALSE(adv.MovieFrame().Playing()) << "loaded, not played";
    host().Frame();  // @movie_play, and its first picture
    ASSERT_TRUE(adv.MovieFrame().Playing());
    const std::vector<uint32_t> shot = host().Shot();
    EXPECT_GT(Red(At(shot, 799, 0)), 200) << "the extents of @movie_load are in the quad";
    EXPECT_GT(Blue(At(shot, 0, 599)), 200);

    // The case before left the same error line in the log, and the search would find it and take
    // the story for running on.
    gLog.Clear();
    c.act(host());
    int frames = 0;
    // With no input this plays the remaining pictures. A movie still playing after 100 frames ends
    // the loop too and then fails the player check.
    for (; adv.MovieFrame().Playing() && frames < 100; ++frames) host().Frame();
    EXPECT_FALSE(logged_after()) << "the story waits for the movie";
    EXPECT_EQ(adv.MovieFrame().Player(), nullptr);
    // The flag tells a movie that ended or was skipped from one the script stopped: stopping drops
    // the player without setting it.
    EXPECT_EQ(adv.MovieFrame().Finished(), c.finished);
    host().Frames(2);
    EXPECT_TRUE(logged_after()) << "the story goes on after it";
    EXPECT_FALSE(adv.MovieFrame().Finished()) << "the story takes the finished flag";
    host().Stop();
  }
}

TEST_F(MovieScreenTest, TheSampleOpeningLeavesAScreenshot) {
  // The sample game's own opening, shot a second in.
  const SampleMovieFile movie = SampleMovieFiles().front();
  // Stops the test if the first sample is not the file that Start plays at full resolution.
  ASSERT_EQ(movie.path, "DATA\\1\\opening");
  std::vector<uint8_t> bytes;
  std::string error;
  ASSERT_TRUE(EncodeSampleMovie(movie, &bytes, &error)) << error;
  // Building the string from a range keeps the zero bytes of the encoded data, where a C string
  // would end at the first one.
  game_.Write("DATA/1/opening", std::string(bytes.begin(), bytes.end()));
  Start();
  host().Frames(60);
  // After the movie's end the shot would show the title instead, so it must still be running here.
  ASSERT_TRUE(host().adv().MovieFrame().Playing());
  EXPECT_TRUE(WriteScreenshotPng(ADV_BINARY_DIR "/opening-movie.png", host().Shot(), 800, 600, &error)) << error;
}

}  // namespace
