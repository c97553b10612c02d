// The movie frames of the game object: the opening movie, GameMode 1's
// procedure and the per-frame movie drawing that the opening, the story and
// the movie gallery share.
#include <cstdio>

#include "app/adv.h"
#include "base/input_devices.h"
#include "movie/movie_opener.h"
#include "movie/movie_player.h"
#include "platform/game_path.h"

namespace {

class CGlobalMovieOpener : public IMovieOpener {
 public:
  MovieResult Open(CMoviePlayer* player, CGfxDevice* device, const std::string& path, float percent) override {
    return player->Open(device, path, percent);
  }
};

// True when the loose game file can be opened for reading.
bool GameFileReadable(const std::string& path) {
  FILE* file = OpenGameFile(path, "rb");
  if (file == nullptr) return false;
  std::fclose(file);
  return true;
}

}  // namespace

IMovieOpener& GlobalMovieOpener() {
  static CGlobalMovieOpener opener;
  return opener;
}

void CADV::DeleteMoviePlayer() {
  movie_player.reset();
  movie_texture = nullptr;
}

void CADV::EndMovie() {
  DeleteMoviePlayer();
  movie_playing = 0;
  movie_finished = 1;
}

bool CADV::OpenMoviePlayer(const std::string& path) {
  if (!GameFileReadable(path)) return false;
  DeleteMoviePlayer();
  auto player = std::make_unique<CMoviePlayer>();
  // A player that cannot open has shown its own message box, if any.
  const float percent = static_cast<float>(MovieVolumePercent(Settings().Record()));
  if (movie_opener->Open(player.get(), device, path, percent) != MovieResult::kOk) return false;
  movie_player = std::move(player);

  // Only the part of the power-of-two texture that the picture covers is
  // shown; the top of the screen takes the row at the v extent, because
  // the picture's rows run bottom-up.
  float u = 1.0f;
  float v = 1.0f;
  movie_player->GetTexCoordExtent(&u, &v);
  movie_quad[0].v = v;
  movie_quad[1].u = u;
  movie_quad[1].v = v;
  movie_quad[3].u = u;
  return true;
}

void CADV::RunMoviePlayer() {
  movie_player->GetTexture(&movie_texture);
  movie_player->Run();
  movie_playing = 1;
  movie_finished = 0;
}

void CADV::OpenOpeningMovie() {
  const std::string path = Settings().Record().movie_full_res != 0 ? "DATA\\1\\opening" : "DATA\\2\\opening";
  if (!OpenMoviePlayer(path)) {
    // No opening: the title follows on the first frame.
    movie_playing = 0;
    movie_finished = 1;
    return;
  }
  RunMoviePlayer();
}

void CADV::OPENING_Proc() {
  if (movie_finished != 0 && Mode() == kModeOpening) ShowMode(kModeTitle);
}

bool CADV::SkipMovieRequested() {
  // The cancel test of the screens is exactly the skip: a right click
  // counts only with the pointer inside the window, Esc wherever it is.
  return frame_input.CheckDecideCancel(kCancel, nullptr);
}

void CADV::MOVIEPLAY_Flip() {
  if (movie_playing == 0) return;
  if (!movie_player) {
    // Nothing left to show (the player was deleted under a playing movie).
    EndMovie();
    return;
  }

  CMovieTexture* renderer = movie_player->GetRenderer();
  movie_texture = renderer != nullptr ? renderer->GetFrontTexture() : nullptr;

  // The frame's render state makes the picture opaque (its alpha is 255).
  // A draw that fails leaves the picture out of this frame; it is not
  // tried again.
  device->SetTexture(movie_texture != nullptr ? movie_texture->GetTexture() : nullptr);
  gLastSpriteTexture = nullptr;
  device->DrawQuad(movie_quad);

  // The end is asked for once per drawn frame, after the picture, so a
  // movie that ends by itself is finished in the frame that showed its
  // last picture.
  if (movie_player->CheckStatus() == -1) EndMovie();

  if (SkipMovieRequested()) EndMovie();
}
