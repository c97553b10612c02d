/*
 * Turns the saved switches and levels into percentages and spreads them, with the device and the
 * fade clock, over the music, effect, voice and interface players. SetUp does all of this at
 * start-up; the Apply methods later change volumes alone.
 */
#include "sound/sound_system.h"

#include "sound/sound_volume.h"

CSoundSystem::CSoundSystem() = default;

// Each stream's destructor stops and joins its worker, so no stream thread is left when device_,
// declared first, is destroyed last.
CSoundSystem::~CSoundSystem() = default;

SoundStartLevels SoundStartLevelsOf(const SettingsBlock& settings) {
  SoundStartLevels levels;
  levels.music_on = settings.bgm_on;
  levels.music_level = settings.bgm_level;
  levels.effect_on = settings.se_on;
  levels.effect_level = settings.se_level;
  levels.voice_on = settings.voice_on;
  levels.voice_level = settings.voice_level;
  return levels;
}

void CSoundSystem::UseClock(IClock& clock) {
  bgm_.SetClock(&clock);
  for (int i = 0; i < kSoundChannels; ++i) {
    se_[i].SetClock(&clock);
    voice_[i].SetClock(&clock);
    system_se_[i].SetClock(&clock);
  }
}

void CSoundSystem::SetUp(CAudioDevice* device, const SoundStartLevels& levels, IClock& clock) {
  UseClock(clock);
  // Init resets the stream's volume to 99, so SetVolume has to come after it, here and for the
  // voices below.
  bgm_.Init(device);
  bgm_.SetVolume(MusicLevelPercent(levels.music_level));
  // The stream stores the percentage plus one, so switched-off music gets volume 1 where the full
  // 99 gives 100.
  if (levels.music_on == 0) bgm_.SetVolume(0);
  const int effect = levels.effect_on != 0 ? EffectLevelPercent(levels.effect_level) : 0;
  const int voice = levels.voice_on != 0 ? EffectLevelPercent(levels.voice_level) : 0;
  for (int i = 0; i < kSoundChannels; ++i) {
    se_[i].SetDevice(device);
    se_[i].SetVolume(effect);
    voice_[i].Init(device);
    voice_[i].SetVolume(voice);
    system_se_[i].SetDevice(device);
    system_se_[i].SetVolume(effect);
  }
}

void CSoundSystem::ApplyMusicLevel(int level) { bgm_.SetVolume(MusicLevelPercent(level)); }

void CSoundSystem::ApplyEffectLevel(int level) {
  const int percent = EffectLevelPercent(level);
  for (int i = 0; i < kSoundChannels; ++i) system_se_[i].SetVolume(percent);
  for (int i = 0; i < kSoundChannels; ++i) se_[i].SetVolume(percent);
}

void CSoundSystem::ApplyVoiceLevel(int level) {
  const int percent = EffectLevelPercent(level);
  for (int i = 0; i < kSoundChannels; ++i) voice_[i].SetVolume(percent);
}
