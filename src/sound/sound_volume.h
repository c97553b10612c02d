// The volume model every sound player shares: a level 0..8 from the
// settings becomes a percentage through a fixed table, a player keeps the
// percentage plus one as p, and p becomes a buffer attenuation in
// hundredths of a decibel through 2000 x ln(p / 100). Level 0 therefore
// gives about -92 dB, not silence. A fade-out multiplies p / 100 by
// (100 - progress) / 100.
#pragma once

#include <cstdint>

constexpr int kVolumeLevels = 9;

// Percentages by level: music, and effects, voices and movies.
extern const int32_t kMusicVolumeTable[kVolumeLevels];
extern const int32_t kEffectVolumeTable[kVolumeLevels];

// Table entries for a level; a level outside 0..8 (a damaged settings
// file) is clamped into the table.
int32_t MusicLevelPercent(int level);
int32_t EffectLevelPercent(int level);  // also voices and movies

// An attenuation the buffers refuse (below -10000): handed on, the buffer
// keeps the last volume it accepted.
constexpr float kRefusedAttenuation = -10001.0f;

// 2000 x ln((p / 100) x ((100 - progress) / 100)). A factor of 0 or less
// gives kRefusedAttenuation instead of the logarithm of zero.
float SoundAttenuation(float p, float progress = 0.0f);

// The attenuation as a buffer volume: truncated toward zero, not clamped.
// Anything below the 32-bit range (or not a number) becomes the refused
// value.
int32_t ToBufferVolume(float attenuation);

// Truncated and clamped to -10000..0.
int32_t ToClampedBufferVolume(float attenuation);
