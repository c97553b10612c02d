// How the game object opens its movies (the opening, the script's movies,
// the movie gallery): through an opener, so that a test can see which file
// was asked for at which volume and open it the way it needs.
#pragma once

#include <string>

#include "movie/movie_result.h"

class CGfxDevice;
class CMoviePlayer;

class IMovieOpener {
 public:
  virtual ~IMovieOpener() = default;
  // Opens the movie at a game path on the player for the device at the
  // percentage (CMoviePlayer::Open): kOk when it is ready to run.
  virtual MovieResult Open(CMoviePlayer* player, CGfxDevice* device, const std::string& path, float percent) = 0;
};

// CMoviePlayer::Open as it stands: the sound device of gDirectSound and
// the player's clock.
IMovieOpener& GlobalMovieOpener();
