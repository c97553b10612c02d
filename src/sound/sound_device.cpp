#include "sound/sound_device.h"

#include "sound/sound_volume.h"

// One translation unit, so that the device is built before the players and
// outlives them.
CDirectSoundDevice gDirectSound;
CWaveSound gSystemSe[kSoundChannels];
CWaveSound gSe[kSoundChannels];
COggStream gBgm;
COggStream gVoice[kSoundChannels];

CDirectSoundDevice::~CDirectSoundDevice() { Release(); }

bool CDirectSoundDevice::Create(void* window) {
  BeginCreate(window);
  return FinishCreate();
}

void CDirectSoundDevice::BeginCreate(void* window) {
  Release();
  opening_ = StartOpeningSystemAudioDevice();
  window_ = window;
}

bool CDirectSoundDevice::FinishCreate() {
  if (opening_) device_ = opening_->Take();
  if (!device_) window_ = nullptr;
  return device_ != nullptr;
}

bool CDirectSoundDevice::Adopt(std::unique_ptr<CAudioDevice> device, void* window) {
  if (!device) return false;
  Release();
  device_ = std::move(device);
  window_ = window;
  return true;
}

void CDirectSoundDevice::Release() {
  device_.reset();
  // A failed opening may still be cleaning up.
  opening_.reset();
  window_ = nullptr;
}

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

void SetUpSoundPlayers(CAudioDevice* device, const SoundStartLevels& levels) {
  gBgm.Init(device);
  gBgm.SetVolume(MusicLevelPercent(levels.music_level));
  if (levels.music_on == 0) gBgm.SetVolume(0);
  const int effect = levels.effect_on != 0 ? EffectLevelPercent(levels.effect_level) : 0;
  const int voice = levels.voice_on != 0 ? EffectLevelPercent(levels.voice_level) : 0;
  for (int i = 0; i < kSoundChannels; ++i) {
    gSe[i].SetDevice(device);
    gSe[i].SetVolume(effect);
    gVoice[i].Init(device);
    gVoice[i].SetVolume(voice);
    gSystemSe[i].SetDevice(device);
    gSystemSe[i].SetVolume(effect);
  }
}

void ApplyMusicLevel(int level) { gBgm.SetVolume(MusicLevelPercent(level)); }

void ApplyEffectLevel(int level) {
  const int percent = EffectLevelPercent(level);
  for (int i = 0; i < kSoundChannels; ++i) gSystemSe[i].SetVolume(percent);
  for (int i = 0; i < kSoundChannels; ++i) gSe[i].SetVolume(percent);
}

void ApplyVoiceLevel(int level) {
  const int percent = EffectLevelPercent(level);
  for (int i = 0; i < kSoundChannels; ++i) gVoice[i].SetVolume(percent);
}
