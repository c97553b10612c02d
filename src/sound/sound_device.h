// The one sound device of the run, and the players that use it.
//
// Start-up creates the device once (gDirectSound.BeginCreate, and
// FinishCreate once the drawing device is made) and hands it with the
// start volumes to every player (SetUpSoundPlayers); when no device opens
// the game runs silent: no player gets a device and every file is refused.
#pragma once

#include <memory>

#include "base/settings.h"
#include "platform/audio_device.h"
#include "sound/ogg_stream.h"
#include "sound/wave_sound.h"

class CDirectSoundDevice {
 public:
  CDirectSoundDevice() = default;
  ~CDirectSoundDevice();
  CDirectSoundDevice(const CDirectSoundDevice&) = delete;
  CDirectSoundDevice& operator=(const CDirectSoundDevice&) = delete;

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

// Built in this order and destroyed in the reverse order, after the
// players have released their buffers.
extern CDirectSoundDevice gDirectSound;
extern CWaveSound gSystemSe[kSoundChannels];
extern CWaveSound gSe[kSoundChannels];
extern COggStream gBgm;
extern COggStream gVoice[kSoundChannels];

// The settings the start volumes come from: switches (0 off) and levels
// (0..8) of the settings record.
struct SoundStartLevels {
  int music_on = 1;
  int music_level = 8;
  int effect_on = 1;
  int effect_level = 8;
  int voice_on = 1;
  int voice_level = 8;
};

// The switches and levels of the settings record.
SoundStartLevels SoundStartLevelsOf(const SettingsBlock& settings);

// Hands the device and the start volumes to every player: gBgm gets the
// music table's percentage (0 when the music is switched off); for each
// channel i, gSe[i], then gVoice[i], then gSystemSe[i] get the device and
// the effect table's percentage for their level (0 when switched off).
// Percentage 0 is the lowest volume, not silence.
void SetUpSoundPlayers(CAudioDevice* device, const SoundStartLevels& levels);

// The option screen's level changes: the new level's percentage at once on
// every player of the channel, switches not consulted.
void ApplyMusicLevel(int level);
void ApplyEffectLevel(int level);  // gSystemSe and gSe
void ApplyVoiceLevel(int level);   // all sixteen gVoice
