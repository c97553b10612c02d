/*
 * Wires a decoder, a texture renderer and an optional sound sink into one movie and takes them
 * apart again. Open builds the parts in dependency order, and a step that fails releases what was
 * made before it returns its result. Run starts the decoder once per Open; CheckStatus then closes
 * each drawn frame through the renderer and latches the end. The decoder holds a plain pointer to
 * the sink and the renderer one to the decoder, so Cleanup has to undo them in a fixed order.
 */
#include "movie/movie_player.h"

#include <algorithm>
#include <cmath>

#include "base/error_box.h"
#include "base/settings.h"
#include "platform/game_path.h"
#include "platform/process_memory.h"
#include "sound/sound_device.h"
#include "sound/sound_volume.h"

namespace {

const char kSourceNotFoundText[] =
    "Could not add source filter to graph!  (hr==VFW_E_NOT_FOUND)\r\n\r\n"
    "This sample reads a media file from the DirectX SDK's media path.\r\n"
    "Please install the DirectX 9 SDK on this machine.";

}  // namespace

int32_t MovieVolumePercent(const SettingsBlock& settings) {
  return EffectLevelPercent(settings.movie_level);
}

int32_t MovieBufferVolume(float percentage) {
  // NaN is caught first because std::clamp would pass it through. The added 1 keeps the logarithm
  // away from zero: 0 becomes 1 and gives 2000 x ln(0.01), about -9210, while 99 and above become
  // 100 and give 0.
  const float clamped = std::isnan(percentage) ? 0.0f : std::clamp(percentage, 0.0f, 99.0f);
  return ToClampedBufferVolume(SoundAttenuation(clamped + 1.0f));
}

CMoviePlayer::CMoviePlayer(IClock* clock) : clock_(clock) {}

CMoviePlayer::~CMoviePlayer() {
  Cleanup();
  device_ = nullptr;
}

MovieResult CMoviePlayer::Open(CGfxDevice* device, const std::string& path, float volume,
                               const MoviePlayerOptions& options) {
  Cleanup();
  device_ = device;
  buffer_volume_ = MovieBufferVolume(volume);

  // The renderer, which makes its textures on the device.
  MovieResult status = MovieResult::kOk;
  renderer_ = std::make_unique<CMovieTexture>(&status);
  if (!MovieSucceeded(status) || !device) {
    if (MovieSucceeded(status)) status = MovieResult::kNullPointer;
    ErrorBox("Could not create texture renderer object!  hr=0x%x", MovieResultCode(status));
    Cleanup();
    return status;
  }
  // Has to come before SetMediaType, which creates the textures on this device.
  renderer_->SetDevice(device);

  // The sound goes to the device's ring; without a device the movie is
  // silent.
  MovieDecoderOptions decoder_options;
  // A clock named in the options wins over the one given to the constructor.
  decoder_options.clock = options.clock != nullptr ? options.clock : clock_;
  if (options.audio_device) {
    sink_ = std::make_unique<CMovieAudioSink>(options.audio_device, buffer_volume_);
    decoder_options.audio_sink = sink_.get();
  }

  // The file: only below the game directory.
  decoder_ = std::make_unique<CMovieDecoder>();
  FILE* file = OpenGameFile(path, "rb");
  const MovieOpenResult opened = file ? decoder_->Open(file, decoder_options) : MovieOpenResult::kFileNotFound;
  MovieResult result = MovieResult::kOk;
  switch (opened) {
    case MovieOpenResult::kOk:
      break;
    case MovieOpenResult::kFileNotFound:
      ErrorBox("%s", kSourceNotFoundText);
      result = MovieResult::kNotFound;
      break;
    case MovieOpenResult::kNotAMovie:
      result = MovieResult::kNotAMovie;
      ErrorBox("Could not add source filter to graph!  hr=0x%x", MovieResultCode(result));
      break;
    case MovieOpenResult::kNoVideo:
      // Like a source whose streams do not connect to the video decoder:
      // a failure without a message.
      result = MovieResult::kNoVideo;
      break;
    case MovieOpenResult::kUnsupportedVideo:
      result = MovieResult::kUnsupportedVideo;
      ErrorBox("Could not connect pins!  hr=0x%x", MovieResultCode(result));
      break;
    case MovieOpenResult::kDecoderFailed:
      result = MovieResult::kDecoderFailed;
      ErrorBox("Could not add renderer filter to graph!  MPEG Video Decoder hr=0x%x", MovieResultCode(result));
      break;
  }
  if (!MovieSucceeded(result)) {
    Cleanup();
    return result;
  }

  // The renderer accepts the decoder's pictures and makes its textures.
  const MovieMediaType type = MovieMediaTypeOf(decoder_->Info());
  // CheckMediaType only looks at the kind of format; SetMediaType also checks the size and creates
  // the textures, so either one can end the open here.
  result = renderer_->CheckMediaType(&type);
  if (MovieSucceeded(result)) result = renderer_->SetMediaType(&type);
  if (!MovieSucceeded(result)) {
    ErrorBox("Could not connect pins!  hr=0x%x", MovieResultCode(result));
    Cleanup();
    return result;
  }
  renderer_->SetSource(decoder_.get());

  // FrontTexture, unlike GetFrontTexture, does not pump the decoder, so opening takes no picture
  // from it.
  texture_ = renderer_->FrontTexture();
  renderer_->GetVideoSize(&video_width_, &video_height_, &source_pitch_);
  texture_width_ = static_cast<uint32_t>(renderer_->GetTextureWidth());
  texture_height_ = static_cast<uint32_t>(renderer_->GetTextureHeight());
  // A 640 x 480 movie in 1024 x 512 textures gives u 0.625 and v 0.9375. The divisors are never
  // zero, since SetMediaType makes each side at least 2.
  u_extent_ = static_cast<float>(video_width_) / static_cast<float>(texture_width_);
  v_extent_ = static_cast<float>(video_height_) / static_cast<float>(texture_height_);
  return MovieResult::kOk;
}

MovieResult CMoviePlayer::Run() {
  // Neither flag is cleared before the next Cleanup, so a movie that has ended cannot be run again
  // without a new Open.
  if (!decoder_ || !renderer_ || running_ || ended_) return MovieResult::kNotReady;
  if (!decoder_->Run()) {
    // A movie that cannot start counts as played, so no caller waits for it.
    ended_ = true;
    return MovieResult::kNotReady;
  }
  running_ = true;
  return MovieResult::kOk;
}

int CMoviePlayer::CheckStatus() {
  // Tested before anything else, so a movie that could not start reports -1 although running_ was
  // never set.
  if (ended_) return -1;
  if (!renderer_ || !running_) return 0;
  if (renderer_->EndFrame() != MovieStatus::kEnded) return 0;
  ended_ = true;
  // The decoder stops before the sink closes, because its thread writes into the sink.
  decoder_->Stop();
  if (sink_) sink_->Close();
  return -1;
}

void CMoviePlayer::GetTexCoordExtent(float* u, float* v) const {
  if (u) *u = u_extent_;
  if (v) *v = v_extent_;
}

MovieResult CMoviePlayer::GetTexture(CDynamicTexture** out) const {
  if (!out) return MovieResult::kNullPointer;
  *out = texture_;
  return MovieResult::kOk;
}

void CMoviePlayer::GetVideoSize(int32_t* width, int32_t* height, int32_t* pitch) const {
  if (width) *width = video_width_;
  if (height) *height = video_height_;
  if (pitch) *pitch = source_pitch_;
}

void CMoviePlayer::Cleanup() {
  // Noted before the pointers are reset. The Cleanup at the start of a first Open finds nothing
  // held and so skips the heap call at the end.
  const bool held_a_movie = decoder_ || renderer_;
  // The decoding thread first: it writes into the sink and the frames.
  if (decoder_) decoder_->Stop();
  // The renderer forgets the decoder before the decoder is destroyed, so its plain pointer never
  // dangles.
  if (renderer_) renderer_->SetSource(nullptr);
  decoder_.reset();
  sink_.reset();
  renderer_.reset();
  texture_ = nullptr;
  running_ = false;
  ended_ = false;
  // A movie's frames, queues and textures come to some 20 MB, all freed
  // here at once.
  if (held_a_movie) ReturnFreeHeapToSystem();
}
