// The sound of the run: the one sound device and every player on it, and
// the narrow interfaces through which the areas drive them.
//
//   CSoundSystem& sound = program.Sound();   // the program owns it
//   sound.Device().BeginCreate(window);      // the start-up, steps 13 to 15
//   if (sound.Device().FinishCreate())
//     sound.SetUp(sound.Device().GetDevice(), SoundStartLevelsOf(settings), clock);
//   story sound, the title's and the sound gallery's music:
//                 sound.ScriptPlayers()       (IScriptSoundPlayers)
//   interface sounds (the screens, the timed choice):
//                 sound.SystemPlayers()       (ISystemSoundPlayers)
//   voice queue:  sound.VoiceChannels()       (IVoiceChannels)
//   options:      sound (ISoundLevels)
//
// The members are built in the order device, interface sounds, effects,
// music, voices and destroyed in the reverse order, after the players have
// released their buffers. When no device opens the game runs silent: no
// player gets a device and every file is refused.
#pragma once

#include "base/settings.h"
#include "sound/ogg_stream.h"
#include "sound/script_sound.h"
#include "sound/sound_device.h"
#include "sound/system_sound.h"
#include "sound/voice_queue.h"
#include "sound/wave_sound.h"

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

// The option screen's level changes: the new level's percentage at once on
// every player of the channel, switches not consulted.
class ISoundLevels {
 public:
  virtual ~ISoundLevels() = default;
  virtual void ApplyMusicLevel(int level) = 0;
  virtual void ApplyEffectLevel(int level) = 0;  // the interface sounds and the effects
  virtual void ApplyVoiceLevel(int level) = 0;   // all sixteen voices
};

class CSoundSystem final : public ISoundLevels {
 public:
  using WavePlayers = CWaveSound[kSoundChannels];
  using StreamPlayers = COggStream[kSoundChannels];

  CSoundSystem();
  ~CSoundSystem() override;
  CSoundSystem(const CSoundSystem&) = delete;
  CSoundSystem& operator=(const CSoundSystem&) = delete;

  CSoundDevice& Device() { return device_; }

  // Hands the device (the one of Device(), or a test's) and the start
  // volumes to every player: the music gets
  // the music table's percentage (0 when the music is switched off); for
  // each channel i, effect i, then voice i, then interface sound i get the
  // device and the effect table's percentage for their level (0 when
  // switched off). Percentage 0 is the lowest volume, not silence.
  // Every player's fades step on clock from then on (UseClock).
  void SetUp(CAudioDevice* device, const SoundStartLevels& levels, IClock& clock);
  // Hands the clock the fades step on to every player (not owned; it must
  // outlive its use).
  void UseClock(IClock& clock);

  void ApplyMusicLevel(int level) override;
  void ApplyEffectLevel(int level) override;
  void ApplyVoiceLevel(int level) override;

  // What the areas drive.
  IScriptSoundPlayers& ScriptPlayers() { return script_players_; }
  ISystemSoundPlayers& SystemPlayers() { return system_players_; }
  IVoiceChannels& VoiceChannels() { return voice_channels_; }

  // The players themselves, for the tests that look at them.
  WavePlayers& SystemSe() { return system_se_; }
  WavePlayers& Se() { return se_; }
  COggStream& Bgm() { return bgm_; }
  StreamPlayers& Voice() { return voice_; }

 private:
  CSoundDevice device_;
  CWaveSound system_se_[kSoundChannels];
  CWaveSound se_[kSoundChannels];
  COggStream bgm_;
  COggStream voice_[kSoundChannels];
  CScriptSoundPlayers script_players_{se_, bgm_, voice_};
  CSystemSoundPlayers system_players_{system_se_};
  CVoicePlayers voice_channels_{voice_};
};
