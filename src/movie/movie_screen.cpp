// The movie frame: the opening movie, GameMode 1's procedure and the
// per-frame movie drawing that the opening, the story and the movie gallery
// share.
#include "movie/movie_screen.h"

#include <cstdio>

#include "base/frame_context.h"
#include "base/frame_input.h"
#include "base/game_mode.h"
#include "base/input_devices.h"
#include "base/navigator.h"
#include "base/settings.h"
#include "movie/movie_opener.h"
#include "movie/movie_player.h"
#include "platform/game_path.h"
#include "resources/dynamic_texture.h"
#include "sound/sound_device.h"

namespace {

// True when the loose game file can be opened for reading.
bool GameFileReadable(const std::string& path) {
  FILE* file = OpenGameFile(path, "rb");
  if (file == nullptr) return false;
  std::fclose(file);
  return true;
}

}  // namespace

MovieResult CMovieOpener::Open(CMoviePlayer* player, CGfxDevice* device, const std::string& path, float percent) {
  MoviePlayerOptions options;
  options.audio_device = sound_.GetDevice();
  return player->Open(device, path, percent, options);
}

CMovieScreen::CMovieScreen(INavigator& navigator, const SettingsBlock& settings, IMovieOpener& opener, IClock& clock)
    : navigator_(navigator), settings_(settings), clock_(clock), opener_(&opener) {}

CMovieScreen::~CMovieScreen() = default;

void CMovieScreen::DeletePlayer() {
  player_.reset();
  texture_ = nullptr;
}

void CMovieScreen::End() {
  DeletePlayer();
  playing_ = 0;
  finished_ = 1;
}

bool CMovieScreen::OpenPlayer(const std::string& path) {
  if (!GameFileReadable(path)) return false;
  DeletePlayer();
  auto player = std::make_unique<CMoviePlayer>(&clock_);
  // A player that cannot open has shown its own message box, if any.
  const float percent = static_cast<float>(MovieVolumePercent(settings_));
  if (opener_->Open(player.get(), device_, path, percent) != MovieResult::kOk) return false;
  player_ = std::move(player);

  // Only the part of the power-of-two texture that the picture covers is
  // shown; the top of the screen takes the row at the v extent, because
  // the picture's rows run bottom-up.
  float u = 1.0f;
  float v = 1.0f;
  player_->GetTexCoordExtent(&u, &v);
  quad_[0].v = v;
  quad_[1].u = u;
  quad_[1].v = v;
  quad_[3].u = u;
  return true;
}

void CMovieScreen::RunPlayer() {
  player_->GetTexture(&texture_);
  player_->Run();
  playing_ = 1;
  finished_ = 0;
}

void CMovieScreen::OpenOpening() {
  const std::string path = settings_.movie_full_res != 0 ? "DATA\\1\\opening" : "DATA\\2\\opening";
  if (!OpenPlayer(path)) {
    // No opening: the title follows on the first frame.
    playing_ = 0;
    finished_ = 1;
    return;
  }
  RunPlayer();
}

void CMovieScreen::Proc(FrameContext&) {
  if (finished_ != 0 && navigator_.Mode() == kModeOpening) navigator_.ShowMode(kModeTitle);
}

bool CMovieScreen::SkipRequested(CFrameInput& input) {
  // The cancel test of the screens is exactly the skip: a right click
  // counts only with the pointer inside the window, Esc wherever it is.
  return input.CheckDecideCancel(kCancel, nullptr);
}

void CMovieScreen::Flip(FrameContext& frame) {
  if (playing_ == 0) return;
  if (!player_) {
    // Nothing left to show (the player was deleted under a playing movie).
    End();
    return;
  }

  CMovieTexture* renderer = player_->GetRenderer();
  texture_ = renderer != nullptr ? renderer->GetFrontTexture() : nullptr;

  // The frame's render state makes the picture opaque (its alpha is 255).
  // A draw that fails leaves the picture out of this frame; it is not
  // tried again.
  frame.device->SetTexture(texture_ != nullptr ? texture_->GetTexture() : nullptr);
  frame.device->DrawQuad(quad_);

  // The end is asked for once per drawn frame, after the picture, so a
  // movie that ends by itself is finished in the frame that showed its
  // last picture.
  if (player_->CheckStatus() == -1) End();

  if (SkipRequested(frame.input)) End();
}
