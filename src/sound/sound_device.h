// The one sound device of the run (CSoundSystem holds it with the players
// that use it: sound/sound_system.h).
//
// Start-up creates the device once (BeginCreate, and FinishCreate once the
// drawing device is made) and hands it with the start volumes to every
// player (CSoundSystem::SetUp).
#pragma once

#include <memory>

#include "platform/audio_device.h"
#include "sound/ogg_stream.h"
#include "sound/wave_sound.h"

class CSoundDevice {
 public:
  CSoundDevice() = default;
  ~CSoundDevice();
  CSoundDevice(const CSoundDevice&) = delete;
  CSoundDevice& operator=(const CSoundDevice&) = delete;

  // Drops a device already held, then opens the system's default output.
  // False (holding nothing) when none opens. The window is only kept.
  bool Create(void* window);
  // Create in two halves, so that the caller goes on while the output
  // opens on a thread of its own: BeginCreate drops a device already held
  // and starts opening; FinishCreate waits until the outcome is known and
  // returns what Create would. Nothing else may be asked in between.
  void BeginCreate(void* window);
  bool FinishCreate();
  // Takes the given device instead (tests and tools use a null device).
  // False when device is null.
  bool Adopt(std::unique_ptr<CAudioDevice> device, void* window = nullptr);
  // The held device, or nullptr.
  CAudioDevice* GetDevice() const { return device_.get(); }
  void* GetWindow() const { return window_; }
  // Drops the device. Every player must have released its buffers (be
  // stopped) before; the buffers keep the mixer alive either way.
  void Release();

 private:
  std::unique_ptr<CAudioDeviceOpening> opening_;  // from BeginCreate until Release
  std::unique_ptr<CAudioDevice> device_;
  void* window_ = nullptr;
};

constexpr int kSoundChannels = 16;
// Voices play on channels 0..7 in turn; 8..15 only receive the volume.
constexpr int kVoicePlayChannels = 8;
