/*
 * Turns levels into percentages, and a player's volume with its fade progress into buffer volumes.
 */
#include "sound/sound_volume.h"

#include <algorithm>
#include <cmath>

const int32_t kMusicVolumeTable[kVolumeLevels] = {0, 30, 36, 42, 48, 54, 60, 66, 72};
const int32_t kEffectVolumeTable[kVolumeLevels] = {0, 30, 40, 50, 60, 70, 80, 90, 98};

int32_t MusicLevelPercent(int level) {
  return kMusicVolumeTable[std::clamp(level, 0, kVolumeLevels - 1)];
}

int32_t EffectLevelPercent(int level) {
  return kEffectVolumeTable[std::clamp(level, 0, kVolumeLevels - 1)];
}

float SoundAttenuation(float p, float progress) {
  // With p = 50 and progress = 50 the factor is 0.25, which gives about -2772.6.
  const double factor = (p * 0.01) * ((100.0 - progress) / 100.0);
  // The negated test also catches a NaN factor.
  if (!(factor > 0.0)) return kRefusedAttenuation;
  return static_cast<float>(2000.0 * std::log(factor));
}

int32_t ToBufferVolume(float attenuation) {
  // Casting a float outside the int32 range is undefined, so such values are caught first.
  if (!std::isfinite(attenuation) || attenuation <= -2147483648.0f || attenuation >= 2147483647.0f) {
    return static_cast<int32_t>(kRefusedAttenuation);
  }
  return static_cast<int32_t>(attenuation);
}

int32_t ToClampedBufferVolume(float attenuation) {
  // std::clamp would let NaN through to the cast.
  if (std::isnan(attenuation)) return -10000;
  return static_cast<int32_t>(std::clamp(attenuation, -10000.0f, 0.0f));
}
