/*
 * Checks the list of sample movies against the paths, sizes and lengths expected of it, then
 * encodes one movie of each format and plays it back through CMovieReader. Rates, frame count,
 * sound length and a few pixels of the first frame show whether the result is playable and the
 * right way up.
 */
#include "sample_movie.h"

#include <gtest/gtest.h>

#include <set>

#include "platform/movie_decoder.h"
#include "temp_dir.h"

namespace {

TEST(SampleMovies, TheOpeningAndGalleryMoviesInBothFoldersAndOneScriptMovie) {
  std::set<std::string> paths;
  for (const SampleMovieFile& m : SampleMovieFiles()) {
    EXPECT_TRUE(paths.insert(m.path).second) << m.path;
    // The prefix is seven characters long, each backslash counting once. These files are the small
    // ones; everything else is 800x600.
    const bool low = m.path.compare(0, 7, "DATA\\2\\") == 0;
    EXPECT_EQ(m.width, low ? 320 : 800) << m.path;
    EXPECT_EQ(m.height, low ? 240 : 600) << m.path;
    EXPECT_GT(m.frames, 0);
    EXPECT_LE(m.frames, 5 * 25) << "a few seconds at most";
  }
  // One script movie plus ten files in each of two folders makes 21 paths.
  std::set<std::string> expected = {"MOVIE\\f1add.mpg"};
  for (const char* dir : {"DATA\\1\\", "DATA\\2\\"}) {
    expected.insert(std::string(dir) + "opening");
    for (int k = 1; k <= 9; ++k) expected.insert(std::string(dir) + "f" + std::to_string(k) + "add");
  }
  EXPECT_EQ(paths, expected);
}

TEST(SampleMovies, EncodeIntoPlayableMoviesThatShowTheirNumberUpright) {
  TempDir tmp;
  for (const SampleMovieFile& m : SampleMovieFiles()) {
    // One of each format: full and low resolution, and the script's movie.
    if (m.path != "DATA\\1\\opening" && m.path != "DATA\\2\\f9add" && m.path != "MOVIE\\f1add.mpg") continue;
    SCOPED_TRACE(m.path);
    std::vector<uint8_t> bytes;
    std::string error;
    ASSERT_TRUE(EncodeSampleMovie(m, &bytes, &error)) << error;
    const std::string file = tmp.Write("movie", bytes);
    CMovieReader reader;
    ASSERT_EQ(reader.OpenPath(file), MovieOpenResult::kOk);
    reader.SetAudioEnabled(false);
    EXPECT_EQ(reader.Info().width, m.width);
    EXPECT_EQ(reader.Info().height, m.height);
    EXPECT_DOUBLE_EQ(reader.Info().FrameRate(), 25.0);
    EXPECT_TRUE(reader.Info().has_audio);
    EXPECT_EQ(reader.Info().sample_rate, m.sample_rate);
    EXPECT_EQ(reader.Info().channels, m.channels);
    int frames = 0;
    CMovieFrame frame;
    while (reader.NextVideoFrame()) {
      // Only the first frame is converted for the pixel checks; the others are just counted.
      if (frames == 0) {
        ASSERT_TRUE(reader.ConvertVideo(&frame));
      }
      ++frames;
    }
    EXPECT_EQ(frames, m.frames);
    // The white bar is the top of the picture: the last row in memory.
    const uint8_t* top = frame.Row(m.height - 2) + 3 * (m.width / 2);
    // At height 600 this is row 600 - 30 - 4 = 566, a little below the bar. Adding up all three
    // colour bytes makes the order of the channels irrelevant.
    const uint8_t* bottom_of_bar = frame.Row(m.height - m.height / 20 - 4) + 3 * (m.width / 2);
    EXPECT_GT(top[0] + top[1] + top[2], 3 * 220);
    EXPECT_LT(bottom_of_bar[0] + bottom_of_bar[1] + bottom_of_bar[2], 3 * 160);
    // The digit's middle bar crosses the centre for 9, not for 0 or 1.
    const uint8_t* centre = frame.Row(m.height / 2) + 3 * (m.width / 2);
    EXPECT_EQ(centre[0] + centre[1] + centre[2] > 3 * 220, m.number == 9);
    // A frame lasts 40 ms at 25 per second, so the sound may end at most one frame before the
    // picture: 125 frames need at least 4960 ms.
    EXPECT_GE(reader.AudioEndMs(), m.frames * 40 - 40);
  }
}

}  // namespace
