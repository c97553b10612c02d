/*
 * Checks how start levels, switches and later level changes turn into player volumes, by setting
 * up one sound system repeatedly on a null device and reading the volumes back. It ends with the
 * conversion from saved settings and the release of the device.
 */
#include "sound/sound_system.h"

#include <gtest/gtest.h>

namespace {

TEST(SoundDeviceTest, StartVolumesFollowTheSwitchesAndLevels) {
  CFixedStepClock clock(16);
  CSoundSystem sound;
  ASSERT_TRUE(sound.Device().Adopt(std::make_unique<CNullAudioDevice>()));
  ASSERT_NE(sound.Device().GetDevice(), nullptr);
  struct Case {
    SoundStartLevels levels;
    float music, effect, voice;  // p of the music, of the effects and interface sounds, of the voices
  };
  // Music rises by 6 per level (2 gives 37, 8 gives 73), effects and voices by 10 (1 gives 31, 3
  // gives 51). Level 8 would reach 101 there, but 99 is expected; level 0 drops to 1.
  const Case cases[] = {
      {{1, 8, 1, 8, 1, 8}, 73, 99, 99},
      {{1, 2, 1, 3, 1, 1}, 37, 51, 31},
      {{0, 8, 0, 8, 0, 8}, 1, 1, 1},  // switched off: the lowest volume, not silence
      {{1, 0, 1, 0, 1, 0}, 1, 1, 1},
  };
  for (const Case& c : cases) {
    sound.SetUp(sound.Device().GetDevice(), c.levels, clock);
    EXPECT_EQ(sound.Bgm().Volume(), c.music);
    for (int i = 0; i < kSoundChannels; ++i) {
      EXPECT_EQ(sound.Se()[i].Volume(), c.effect) << i;
      EXPECT_EQ(sound.SystemSe()[i].Volume(), c.effect) << i;
      EXPECT_EQ(sound.Voice()[i].Volume(), c.voice) << i;
    }
  }
  // The option screen's changes reach every player of the channel, switches
  // not consulted.
  ISoundLevels& levels = sound;
  // The last case left the volumes at 1, so the values below can come from these calls alone.
  levels.ApplyMusicLevel(4);
  levels.ApplyEffectLevel(6);
  levels.ApplyVoiceLevel(7);
  EXPECT_EQ(sound.Bgm().Volume(), 49);
  for (int i = 0; i < kSoundChannels; ++i) {
    EXPECT_EQ(sound.Se()[i].Volume(), 81) << i;
    EXPECT_EQ(sound.SystemSe()[i].Volume(), 81) << i;
    EXPECT_EQ(sound.Voice()[i].Volume(), 91) << i;
  }

  SettingsBlock settings;
  SetDefaultSettings(&settings);
  settings.voice_on = 0;
  settings.bgm_level = 5;
  const SoundStartLevels from = SoundStartLevelsOf(settings);
  EXPECT_EQ(from.voice_on, 0);
  EXPECT_EQ(from.music_level, 5);
  EXPECT_EQ(from.effect_level, 8);
  sound.Device().Release();
  EXPECT_EQ(sound.Device().GetDevice(), nullptr);
  EXPECT_FALSE(sound.Device().Adopt(nullptr));
}

}  // namespace
