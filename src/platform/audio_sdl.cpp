// The real audio output through SDL's audio subsystem. The window is
// initialised elsewhere; this only takes the audio driver in and out.
#include <SDL.h>

#include "platform/audio_device.h"

namespace {

class CSdlAudioDevice : public CAudioDevice {
 public:
  CSdlAudioDevice() : CAudioDevice(kAudioOutputRate) {}

  ~CSdlAudioDevice() override {
    if (device_ != 0) SDL_CloseAudioDevice(device_);
    if (driver_) SDL_AudioQuit();
  }

  // The driver is taken in with SDL_AudioInit rather than
  // SDL_InitSubSystem: the latter also counts references of the audio and
  // event subsystems, without a lock, and the opening runs beside the main
  // thread's own use of SDL.
  bool Open() {
    if (SDL_AudioInit(nullptr) != 0) return false;
    driver_ = true;
    SDL_AudioSpec want;
    SDL_zero(want);
    want.freq = static_cast<int>(kAudioOutputRate);
    want.format = AUDIO_S16SYS;
    want.channels = kAudioOutputChannels;
    want.samples = 1024;
    want.callback = &CSdlAudioDevice::Callback;
    want.userdata = this;
    SDL_AudioSpec have;
    // No changes allowed: SDL converts to whatever the hardware wants.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ == 0) return false;
    SDL_PauseAudioDevice(device_, 0);
    return true;
  }

 private:
  static void Callback(void* userdata, Uint8* stream, int len) {
    auto* self = static_cast<CSdlAudioDevice*>(userdata);
    const uint32_t frames = static_cast<uint32_t>(len) / (sizeof(int16_t) * kAudioOutputChannels);
    self->Mixer().Render(reinterpret_cast<int16_t*>(stream), frames);
  }

  SDL_AudioDeviceID device_ = 0;
  bool driver_ = false;
};

}  // namespace

std::unique_ptr<CAudioDeviceOpening> StartOpeningSystemAudioDevice() {
  return std::make_unique<CAudioDeviceOpening>([](const CAudioDeviceOpening::Decide& decide) {
    auto device = std::make_unique<CSdlAudioDevice>();
    if (device->Open()) {
      decide(std::move(device));
    } else {
      decide(nullptr);
      // Shutting the driver down after the failure is what takes long.
      device.reset();
    }
    // SDL keeps per-thread data (its error text) for a thread it did not
    // start until told to let it go; this thread ends here.
    SDL_TLSCleanup();
  });
}
