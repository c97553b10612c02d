// The real audio output through SDL's audio subsystem. The window is
// initialised elsewhere; this only takes the audio subsystem in and out.
#include <SDL.h>

#include "platform/audio_device.h"

namespace {

class CSdlAudioDevice : public CAudioDevice {
 public:
  CSdlAudioDevice() : CAudioDevice(kAudioOutputRate) {}

  ~CSdlAudioDevice() override {
    if (device_ != 0) SDL_CloseAudioDevice(device_);
    if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  bool Open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    subsystem_ = true;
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
  bool subsystem_ = false;
};

}  // namespace

std::unique_ptr<CAudioDevice> OpenSystemAudioDevice() {
  auto device = std::make_unique<CSdlAudioDevice>();
  if (!device->Open()) return nullptr;
  return device;
}
