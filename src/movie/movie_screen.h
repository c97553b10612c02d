// The movie frame: one movie at a time plays full screen through the one
// player. Whoever starts one (the opening, @movie_play, the movie gallery)
// opens the player (OpenPlayer) and runs it (RunPlayer), which sets
// Playing() and clears Finished(); then, every frame, the screen showing it
// runs Flip, which draws the picture, ends the movie at its end or when the
// player skips it (right click inside the window or Esc, see
// SkipRequested), deletes the player and sets Finished(). The story frame
// draws it between the background and the character layer, holds the
// story while it plays and has not finished, and clears Finished() when it
// goes on.
//
// As GameMode 1's screen it is the opening: OpenOpening at the end of the
// set-up, and its procedure shows the title once the opening has finished.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "base/screen.h"
#include "movie/movie_opener.h"
#include "resources/sprite.h"

class CDynamicTexture;
class CFrameInput;
class CGfxDevice;
class CMoviePlayer;
class IClock;
class INavigator;
struct SettingsBlock;

class CMovieScreen final : public IScreen {
 public:
  // navigator: the opening's way to the title; settings: the movie
  // resolution and level; opener: how movies are opened; clock: the engine
  // clock of the movies it opens.
  CMovieScreen(INavigator& navigator, const SettingsBlock& settings, IMovieOpener& opener, IClock& clock);
  ~CMovieScreen() override;
  CMovieScreen(const CMovieScreen&) = delete;
  CMovieScreen& operator=(const CMovieScreen&) = delete;

  // The device players open their pictures on (the game's set-up; null
  // at its clean-up).
  void SetDevice(CGfxDevice* device) { device_ = device; }
  // How movies are opened (a test may point it at its own).
  void SetOpener(IMovieOpener* opener) { opener_ = opener; }

  // The opening: "DATA\1\opening" (settings.movie_full_res nonzero) or
  // "DATA\2\opening", started at the end of the set-up. A file that is
  // missing or cannot be played counts as finished at once, so the title
  // follows on the first frame.
  void OpenOpening();
  // GameMode 1's procedure: the title follows a finished opening.
  void Proc(FrameContext& frame) override;
  // The movie frame (GameMode 1's drawing step; also the story frame and
  // the movie gallery): nothing unless Playing().
  void Flip(FrameContext& frame) override;

  // Makes a player and opens the movie at a game path at the movie volume
  // of the settings; its extents go into the movie quad. False when the
  // file cannot be read (a player already there is kept) or the movie does
  // not open (the previous player has been deleted, none is left).
  bool OpenPlayer(const std::string& path);
  // Starts the opened player: its texture is taken, Playing() set and
  // Finished() cleared.
  void RunPlayer();
  // Deletes the player (picture and sound stop at once); the flags are
  // left as they are.
  void DeletePlayer();
  // Deletes the player, clears Playing() and sets Finished(): a movie that
  // ended, was skipped or is cut off (--start).
  void End();
  // The movie is taken away without finishing (the movie gallery's skip,
  // @movie_stop, a timed choice's end): Playing() cleared, Finished() and
  // the player as they are.
  void StopShowing() { playing_ = 0; }
  // The story goes on after a finished movie.
  void ClearFinished() { finished_ = 0; }
  // The skip of a playing movie: a right click with the pointer inside the
  // window or Esc newly pressed (consumed), neither while Alt+Enter is
  // held, the window is inactive or the confirm dialog is open.
  static bool SkipRequested(CFrameInput& input);

  // Corner i (0..3) of the full-screen quad, rows bottom-up (the layer
  // set-up's).
  void SetQuadCorner(int i, const SpriteVertex& corner) { quad_[i] = corner; }

  // A movie is shown: the layers neither draw nor advance.
  bool Playing() const { return playing_ != 0; }
  // The last movie ended, was skipped or could not start.
  bool Finished() const { return finished_ != 0; }
  // The one player, or null.
  const CMoviePlayer* Player() const { return player_.get(); }
  // Bound for the last movie draw (the player's), or null.
  const CDynamicTexture* Texture() const { return texture_; }
  const SpriteVertex* Quad() const { return quad_; }

 private:
  INavigator& navigator_;
  const SettingsBlock& settings_;
  IClock& clock_;
  CGfxDevice* device_ = nullptr;
  IMovieOpener* opener_;

  uint8_t playing_ = 0;
  std::unique_ptr<CMoviePlayer> player_;
  CDynamicTexture* texture_ = nullptr;
  SpriteVertex quad_[4] = {};
  uint8_t finished_ = 0;
};
