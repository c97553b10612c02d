// When the pictures of a movie are due, read straight from the file (no
// decoding thread), for tests of what a player shows at a given time.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/movie_decoder.h"

// The presentation time of every picture of the movie at path.
inline std::vector<int64_t> ReferencePts(const std::string& path) {
  std::vector<int64_t> pts;
  CMovieReader reader;
  EXPECT_EQ(reader.OpenPath(path), MovieOpenResult::kOk);
  reader.SetAudioEnabled(false);
  while (reader.NextVideoFrame()) pts.push_back(reader.VideoPtsMs());
  return pts;
}

// The picture that should be in front at movie time t: the newest one due,
// the first one as soon as the movie runs.
inline int64_t DueFrame(const std::vector<int64_t>& pts, int64_t t) {
  int64_t k = 0;
  while (k + 1 < static_cast<int64_t>(pts.size()) && pts[k + 1] <= t) ++k;
  return k;
}
