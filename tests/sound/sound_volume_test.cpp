/*
 * Checks the arithmetic that turns a volume level into a buffer volume, and the splitting of sound
 * paths. A level picks a percentage from the music or the effect table, that percentage plus one
 * goes through SoundAttenuation, and one of two conversions makes the integer volume. The tests
 * are tables of inputs and expected results and share no state.
 */
#include "sound/sound_volume.h"

#include <gtest/gtest.h>

#include "platform/sjis_literal.h"
#include "sound/sound_file.h"

namespace {

TEST(SoundVolumeTest, LevelsGiveTheirPercentageAndAttenuation) {
  struct Case {
    int level;
    int32_t music_percent;
    int32_t music_volume;   // p = percent + 1, clamped to 0..99 first
    int32_t effect_percent;
    int32_t stream_volume;  // voices: the effect table through a stream's clamp
    int32_t wave_volume;    // effects: the effect table through a WAV player's clamp
  };
  // The volumes are 2000 * ln(p / 100) cut toward zero: music level 1 is 30 percent, so p = 31 and
  // 2000 * ln(0.31) gives -2342. Adding one keeps level 0 finite, at p = 1 and -9210.
  const Case cases[] = {
      {0, 0, -9210, 0, -9210, -9210},      {1, 30, -2342, 30, -2342, -2342},
      {2, 36, -1988, 40, -1783, -1783},    {3, 42, -1687, 50, -1346, -1346},
      {4, 48, -1426, 60, -988, -988},      {5, 54, -1195, 70, -684, -684},
      {6, 60, -988, 80, -421, -421},       {7, 66, -800, 90, -188, -188},
      {8, 72, -629, 98, -20, -20},
      {-1, 0, -9210, 0, -9210, -9210},  // a damaged level stays inside the table
      {9, 72, -629, 98, -20, -20},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MusicLevelPercent(c.level), c.music_percent) << c.level;
    EXPECT_EQ(EffectLevelPercent(c.level), c.effect_percent) << c.level;
    EXPECT_EQ(ToBufferVolume(SoundAttenuation(static_cast<float>(c.music_percent + 1))), c.music_volume)
        << c.level;
    EXPECT_EQ(ToBufferVolume(SoundAttenuation(static_cast<float>(c.effect_percent + 1))), c.stream_volume)
        << c.level;
    EXPECT_EQ(ToClampedBufferVolume(SoundAttenuation(static_cast<float>(c.effect_percent + 1))),
              c.wave_volume)
        << c.level;
  }
  EXPECT_EQ(ToBufferVolume(SoundAttenuation(100.0f)), 0) << "percentage 99 is the full level";
}

TEST(SoundVolumeTest, FadeFactorMultipliesAndAZeroFactorIsRefusedNotTheLogOfZero) {
  struct Case {
    float p, progress;
    int32_t volume;
    int32_t clamped;
  };
  // Progress scales p by (100 - progress) / 100, so {99, 50} is 2000 * ln(0.495) = -1406. The two
  // conversions differ only below -10000: {1, 50} comes out as -10596 from the first and is held
  // at -10000 by the second.
  const Case cases[] = {
      {99, 0, -20, -20},         {99, 50, -1406, -1406},   {100, 95, -5991, -5991},
      {1, 50, -10596, -10000},   {99, 100, -10001, -10000}, {99, 130, -10001, -10000},
      {0, 0, -10001, -10000},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ToBufferVolume(SoundAttenuation(c.p, c.progress)), c.volume) << c.p << " " << c.progress;
    EXPECT_EQ(ToClampedBufferVolume(SoundAttenuation(c.p, c.progress)), c.clamped)
        << c.p << " " << c.progress;
  }
}

TEST(SoundFileTest, NamesAndRelativePaths) {
  struct NameCase {
    std::string path, name;
  };
  const NameCase names[] = {
      {"SOUND\\BGM\\title.ogg", "title.ogg"},
      {"title.ogg", "title.ogg"},
      {"SOUND\\BGM\\", ""},
      // 表 is 0x95 0x5C: its trail byte is no separator.
      {SJIS("SOUND\\BGM\\表.ogg"), SJIS("表.ogg")},
      {SJIS("SOUND\\表\\a.ogg"), "a.ogg"},
  };
  for (const NameCase& c : names) EXPECT_EQ(SoundFileNameOf(c.path), c.name) << c.path;

  struct PathCase {
    std::string path, work_dir, relative;
  };
  // The work directory goes only when a separator of either kind follows it, and that separator
  // goes with it.
  const PathCase paths[] = {
      {"/game\\SOUND\\VOICE\\a.ogg", "/game", "SOUND\\VOICE\\a.ogg"},
      {"/game/SOUND/a.ogg", "/game", "SOUND/a.ogg"},
      {"SOUND\\SE\\a.wav", "/game", "SOUND\\SE\\a.wav"},
      {"/gamesave\\a.ogg", "/game", "/gamesave\\a.ogg"},  // another directory stays absolute
      {"\\SOUND\\a.ogg", "", "SOUND\\a.ogg"},             // a game directory at the root
  };
  for (const PathCase& c : paths) EXPECT_EQ(SoundRelativePath(c.path, c.work_dir), c.relative) << c.path;
}

}  // namespace
