/*
 * Checks which p volume the global players get from the start switches and levels, from later
 * level changes and from a settings block, with a null audio device adopted for the duration.
 */
#include "sound/sound_device.h"

#include <gtest/gtest.h>

namespace {

TEST(SoundDeviceTest, StartVolumesFollowTheSwitchesAndLevels) {
  ASSERT_TRUE(gDirectSound.Adopt(std::make_unique<CNullAudioDevice>()));
  ASSERT_NE(gDirectSound.GetDevice(), nullptr);
  struct Case {
    SoundStartLevels levels;
    float music, effect, voice;  // p of gBgm, of gSe and gSystemSe, of gVoice
  };
  // Music has its own table: level 8 gives 72 percent and p = 73, while effects and voices give 98
  // and p = 99.
  const Case cases[] = {
      {{1, 8, 1, 8, 1, 8}, 73, 99, 99},
      {{1, 2, 1, 3, 1, 1}, 37, 51, 31},
      {{0, 8, 0, 8, 0, 8}, 1, 1, 1},  // switched off: the lowest volume, not silence
      {{1, 0, 1, 0, 1, 0}, 1, 1, 1},
  };
  for (const Case& c : cases) {
    SetUpSoundPlayers(gDirectSound.GetDevice(), c.levels);
    EXPECT_EQ(gBgm.Volume(), c.music);
    for (int i = 0; i < kSoundChannels; ++i) {
      EXPECT_EQ(gSe[i].Volume(), c.effect) << i;
      EXPECT_EQ(gSystemSe[i].Volume(), c.effect) << i;
      EXPECT_EQ(gVoice[i].Volume(), c.voice) << i;
    }
  }
  // The option screen's changes reach every player of the channel, switches
  // not consulted.
  ApplyMusicLevel(4);
  ApplyEffectLevel(6);
  ApplyVoiceLevel(7);
  EXPECT_EQ(gBgm.Volume(), 49);
  for (int i = 0; i < kSoundChannels; ++i) {
    EXPECT_EQ(gSe[i].Volume(), 81) << i;
    EXPECT_EQ(gSystemSe[i].Volume(), 81) << i;
    EXPECT_EQ(gVoice[i].Volume(), 91) << i;
  }

  SettingsBlock settings;
  SetDefaultSettings(&settings);
  // Only two fields leave their defaults, so the effect level of 8 below shows that an untouched
  // field is carried over.
  settings.voice_on = 0;
  settings.bgm_level = 5;
  const SoundStartLevels from = SoundStartLevelsOf(settings);
  EXPECT_EQ(from.voice_on, 0);
  EXPECT_EQ(from.music_level, 5);
  EXPECT_EQ(from.effect_level, 8);
  // The device is a global too; releasing it leaves none behind for later tests.
  gDirectSound.Release();
  EXPECT_EQ(gDirectSound.GetDevice(), nullptr);
  EXPECT_FALSE(gDirectSound.Adopt(nullptr));
}

}  // namespace
