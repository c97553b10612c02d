#include "base/settings.h"

#include <gtest/gtest.h>

#include "base/log.h"
#include "temp_dir.h"

namespace {

std::vector<uint8_t> Serialized(const SettingsBlock& s) {
  std::vector<uint8_t> out(kSettingsSize);
  s.Serialize(out.data());
  return out;
}

int32_t I32At(const std::vector<uint8_t>& b, size_t off) {
  return static_cast<int32_t>(b[off] | (b[off + 1] << 8) | (b[off + 2] << 16) | (static_cast<uint32_t>(b[off + 3]) << 24));
}

bool LogHas(const std::string& part) {
  for (const std::string& line : gLog.Lines())
    if (line.find(part) != std::string::npos) return true;
  return false;
}

TEST(Settings, DefaultsByteByByte) {
  SettingsBlock s;
  SetDefaultSettings(&s);
  const std::vector<uint8_t> b = Serialized(s);
  // offset, size (1 byte or 4-byte integer), value; every other byte is 0.
  struct Field {
    size_t offset;
    size_t size;
    int32_t value;
  };
  std::vector<Field> fields = {
      {0x04, 4, 5}, {0x0C, 4, 3}, {0x10, 4, 1}, {0x18, 4, 0}, {0x1E, 1, 1}, {0x20, 4, 8}, {0x24, 1, 1},
      {0x28, 4, 8}, {0x2C, 1, 1}, {0x30, 4, 8}, {0x68, 4, 8}, {0x6D, 1, 1}, {0x6E, 1, 1},
  };
  for (int i = 0; i < 9; ++i) {
    fields.push_back({0x34 + static_cast<size_t>(i), 1, 1});
    fields.push_back({0x40 + 4 * static_cast<size_t>(i), 4, 8});
  }
  std::vector<bool> covered(kSettingsSize, false);
  for (const Field& f : fields) {
    SCOPED_TRACE(f.offset);
    EXPECT_EQ(f.size == 1 ? b[f.offset] : I32At(b, f.offset), f.value);
    for (size_t i = 0; i < f.size; ++i) covered[f.offset + i] = true;
  }
  for (size_t i = 0; i < kSettingsSize; ++i)
    if (!covered[i]) EXPECT_EQ(b[i], 0) << "offset " << i;
}

TEST(Settings, DefaultsLeaveTheOtherFieldsAlone) {
  SettingsBlock s;
  s.window_mode = 0;
  s.skip_unread = 1;
  s.vsync = 1;
  s.file_cache_size = 2;
  s.sys[7] = 70;
  s.sys[8] = 80;
  s.sys[32] = 320;
  SetDefaultSettings(&s);
  EXPECT_EQ(s.window_mode, 0);
  EXPECT_EQ(s.skip_unread, 1);
  EXPECT_EQ(s.vsync, 1);
  EXPECT_EQ(s.file_cache_size, 2);
  EXPECT_EQ(s.sys[7], 0);
  EXPECT_EQ(s.sys[8], 80);
  EXPECT_EQ(s.sys[32], 320);
}

TEST(Settings, EveryByteRoundTrips) {
  // A record whose every byte differs: each byte must land in a field and
  // come back at its offset.
  uint8_t pattern[kSettingsSize];
  for (size_t i = 0; i < kSettingsSize; ++i) pattern[i] = static_cast<uint8_t>(i * 7 + 3);
  SettingsBlock s;
  s.Deserialize(pattern);
  EXPECT_EQ(Serialized(s), std::vector<uint8_t>(pattern, pattern + kSettingsSize));
  // Spot checks of the offsets and of little-endian order.
  EXPECT_EQ(s.window_mode, pattern[0]);
  EXPECT_EQ(static_cast<uint32_t>(s.text_speed),
            pattern[4] | (pattern[5] << 8) | (pattern[6] << 16) | (static_cast<uint32_t>(pattern[7]) << 24));
  EXPECT_EQ(s.movie_full_res, pattern[0x6D]);
  EXPECT_EQ(s.char_voice_on[8], pattern[0x3C]);
  EXPECT_EQ(static_cast<uint8_t>(s.sys[32]), pattern[0x78 + 128]);
}

TEST(Settings, FirstStartWritesTheDefaultsWithWindowByteOne) {
  TempDir dir;
  const std::string path = dir / "system.dat";
  SettingsBlock s;
  uint8_t loaded = 1;  // before any load
  ASSERT_FALSE(LoadSettingsFile(path, &s, &loaded));
  SetDefaultSettings(&s);
  s.window_mode = 0;  // the live mode, e.g. full screen from the command line
  ASSERT_TRUE(SaveSettingsFile(path, &s, loaded));
  const std::string bytes = ReadFileBytes(path);
  ASSERT_EQ(bytes.size(), kSettingsSize);
  EXPECT_EQ(bytes[0], 1);
  SettingsBlock expected;
  SetDefaultSettings(&expected);
  expected.window_mode = 1;
  const std::vector<uint8_t> want = Serialized(expected);
  EXPECT_EQ(bytes, std::string(want.begin(), want.end()));
  EXPECT_EQ(s.window_mode, 1);
}

TEST(Settings, TheLoadedWindowByteIsWhatEverySaveStores) {
  TempDir dir;
  SettingsBlock stored;
  SetDefaultSettings(&stored);
  stored.window_mode = 0;
  const std::vector<uint8_t> file = Serialized(stored);
  const std::string path = dir.Write("system.dat", file);

  SettingsBlock s;
  uint8_t loaded = 1;
  ASSERT_TRUE(LoadSettingsFile(path, &s, &loaded));
  EXPECT_EQ(loaded, 0);
  s.window_mode = 1;  // switched to a window while running
  s.sys[20] = 5;
  ASSERT_TRUE(SaveSettingsFile(path, &s, loaded));
  const std::string bytes = ReadFileBytes(path);
  EXPECT_EQ(bytes[0], 0);
  EXPECT_EQ(bytes[0x78 + 80], 5);
  EXPECT_EQ(s.window_mode, 0);
}

// A short file gives the fields it holds whole; every other field takes
// its default, not what the record held before (zero at start-up), so an
// empty file does not turn the sounds off nor a cut one the movies down.
TEST(Settings, AShortFileGivesTheRestTheirDefaults) {
  SettingsBlock on_disk;
  SetDefaultSettings(&on_disk);
  on_disk.window_mode = 0;
  on_disk.text_speed = 2;       // 0x04
  on_disk.bgm_level = 3;        // 0x20
  on_disk.char_voice_on[0] = 0; // 0x34
  on_disk.char_voice_on[1] = 0; // 0x35
  on_disk.movie_level = 4;      // 0x68
  on_disk.sys[32] = 77;         // 0xF8, the last field
  const std::vector<uint8_t> full = Serialized(on_disk);

  SettingsBlock defaults;
  SetDefaultSettings(&defaults);
  struct Case {
    size_t size;
    uint8_t window_byte;  // byte 0 as loaded
    int32_t text_speed, bgm_level;
    uint8_t bgm_on, voice0_on, voice1_on;
    int32_t movie_level, sys32;
  } cases[] = {
      // Nothing at all: every field its default, byte 0 that of a file the
      // program makes (1).
      {0, 1, 5, 8, 1, 1, 1, 8, 0},
      {1, 0, 5, 8, 1, 1, 1, 8, 0},
      // The music level cut after two of its bytes: its default, not half
      // of the stored value.
      {0x22, 0, 2, 8, 1, 1, 1, 8, 0},
      // The first voice switch held, the second not.
      {0x35, 0, 2, 3, 1, 0, 1, 8, 0},
      // 100 bytes end before the movie level.
      {100, 0, 2, 3, 1, 0, 0, 8, 0},
      {0x6B, 0, 2, 3, 1, 0, 0, 8, 0},
      {0x6C, 0, 2, 3, 1, 0, 0, 4, 0},
      {kSettingsSize - 1, 0, 2, 3, 1, 0, 0, 4, 0},
      {kSettingsSize, 0, 2, 3, 1, 0, 0, 4, 77},
  };
  TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.size << " bytes");
    const std::string path = dir.Write("system.dat", std::vector<uint8_t>(full.begin(), full.begin() + c.size));
    // A record that held other values before the load.
    SettingsBlock s;
    s.text_speed = 6;
    s.bgm_level = 1;
    s.movie_level = 2;
    s.se_on = 0;
    s.confirm_overwrite = 0;
    s.sys[32] = 5;
    uint8_t loaded = 1;
    gLog.Clear();
    ASSERT_TRUE(LoadSettingsFile(path, &s, &loaded));
    EXPECT_EQ(loaded, c.window_byte);
    EXPECT_EQ(s.window_mode, c.window_byte);
    EXPECT_EQ(s.text_speed, c.text_speed);
    EXPECT_EQ(s.bgm_level, c.bgm_level);
    EXPECT_EQ(s.bgm_on, c.bgm_on);
    EXPECT_EQ(s.char_voice_on[0], c.voice0_on);
    EXPECT_EQ(s.char_voice_on[1], c.voice1_on);
    EXPECT_EQ(s.movie_level, c.movie_level);
    EXPECT_EQ(s.sys[32], c.sys32);
    // Fields no case cuts: from the file where it holds them, else their
    // defaults.
    EXPECT_EQ(s.se_on, 1);
    EXPECT_EQ(s.voice_on, 1);
    EXPECT_EQ(s.confirm_overwrite, 1);
    EXPECT_EQ(s.movie_full_res, 1);
    EXPECT_EQ(LogHas("only " + std::to_string(c.size) + " of 252 bytes; the other settings take their defaults"),
              c.size < kSettingsSize);
  }
}

TEST(Settings, TableIndexesAreClampedOnLoad) {
  struct Case {
    size_t offset;
    int32_t stored;
    int32_t used;
  } cases[] = {
      {0x04, 8, 7},  {0x04, -1, 0}, {0x0C, 100, 7}, {0x10, 3, 2},  {0x18, -7, 0},
      {0x20, 9, 8},  {0x28, 1 << 30, 8}, {0x30, -2147483647 - 1, 0}, {0x68, 12, 8}, {0x04, 7, 7},
      // Stored-only fields are not touched.
      {0x40, 99, 99}, {0x70, 17, 17},
  };
  TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "offset " << c.offset << " value " << c.stored);
    SettingsBlock d;
    SetDefaultSettings(&d);
    std::vector<uint8_t> bytes = Serialized(d);
    for (int i = 0; i < 4; ++i) bytes[c.offset + i] = static_cast<uint8_t>(static_cast<uint32_t>(c.stored) >> (8 * i));
    const std::string path = dir.Write("system.dat", bytes);
    SettingsBlock s;
    uint8_t loaded = 1;
    ASSERT_TRUE(LoadSettingsFile(path, &s, &loaded));
    EXPECT_EQ(I32At(Serialized(s), c.offset), c.used);
  }
}

TEST(Settings, AFailedWriteIsLoggedAndChangesNothing) {
  TempDir dir;
  SettingsBlock s;
  SetDefaultSettings(&s);
  s.window_mode = 0;
  gLog.Clear();
  EXPECT_FALSE(SaveSettingsFile(dir / "missing/system.dat", &s, 1));
  EXPECT_EQ(s.window_mode, 0);
  EXPECT_TRUE(LogHas("cannot be written"));
  // A directory in the way of the file: the directory stays.
  std::filesystem::create_directory(dir / "system.dat");
  EXPECT_FALSE(SaveSettingsFile(dir / "system.dat", &s, 1));
  EXPECT_TRUE(std::filesystem::is_directory(dir / "system.dat"));
  SettingsBlock t;
  uint8_t loaded = 1;
  EXPECT_FALSE(LoadSettingsFile(dir / "system.dat", &t, &loaded));
}

}  // namespace
