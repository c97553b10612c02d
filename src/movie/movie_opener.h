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

class CSoundDevice;

// CMoviePlayer::Open with the sound of the sound device (silent while it
// holds none, read at each open) and the player's clock.
class CMovieOpener final : public IMovieOpener {
 public:
  explicit CMovieOpener(const CSoundDevice& sound) : sound_(sound) {}
  MovieResult Open(CMoviePlayer* player, CGfxDevice* device, const std::string& path, float percent) override;

 private:
  const CSoundDevice& sound_;
};
