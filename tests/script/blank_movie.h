// A movie that plays behind the story and never ends, for the tests that
// need one playing: a player opened without decoding anything (it shows
// nothing), run through the movie screen as the script's @movie_play runs
// it.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "app/adv.h"
#include "movie/movie_opener.h"
#include "temp_dir.h"

class CBlankMovieOpener final : public IMovieOpener {
 public:
  MovieResult Open(CMoviePlayer*, CGfxDevice*, const std::string&, float) override { return MovieResult::kOk; }
};

// The opener must outlive the movie; dir is the game directory.
inline void PlayBlankMovie(CADV& adv, const TempDir& dir, CBlankMovieOpener& opener) {
  adv.MovieFrame().SetOpener(&opener);
  dir.Write("MOVIE/blank.mpg", "m");
  ASSERT_TRUE(adv.MovieFrame().OpenPlayer("MOVIE\\blank.mpg"));
  adv.MovieFrame().RunPlayer();
  ASSERT_TRUE(adv.MovieFrame().Playing());
}
