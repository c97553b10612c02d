/*
 * Checks the fixed-size settings record: its default values, its byte layout, and loading and
 * saving it as system.dat. Serialize and Deserialize convert between the fields and 252
 * little-endian bytes, and the file functions add the clamping of values, partial reads and log
 * messages. Byte 0, the window mode, has its own path: a load also hands it back separately, and a
 * save stores that value instead of the live one. Most expectations are therefore written as byte
 * offsets, which must not move.
 */
#include "app/settings.h"

#include <gtest/gtest.h>

#include "app/log.h"
#include "temp_dir.h"

namespace {

std::vector<uint8_t> Serialized(const SettingsBlock& s) {
  std::vector<uint8_t> out(kSettingsSize);
  s.Serialize(out.data());
  return out;
}

int32_t I32At(const std::vector<uint8_t>& b, size_t off) {
  // The top byte is widened to unsigned first, because shifting a value of 128 or more into the
  // sign bit of an int would be a signed overflow.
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
  // Nine one-byte switches lie at 0x34 to 0x3C, and nine integers start at 0x40, the last at 0x60.
  for (int i = 0; i < 9; ++i) {
    fields.push_back({0x34 + static_cast<size_t>(i), 1, 1});
    fields.push_back({0x40 + 4 * static_cast<size_t>(i), 4, 8});
  }
  // Marks the bytes that the table accounts for, so that a default set at an unlisted offset is
  // found as well.
  std::vector<bool> covered(kSettingsSize, false);
  for (const Field& f : fields) {
    SCOPED_TRACE(f.offset);
    EXPECT_EQ(f.size == 1 ? b[f.offset] : I32At(b, f.offset), f.value);
    for (size_t i = 0; i < f.size; ++i) covered[f.offset + i] = true;
  }
  for (size_t i = 0; i < kSettingsSize; ++i)
    if (!covered[i]) EXPECT_EQ(b[i], 0) << "offset " << i;
}

// Starts from values that differ from the defaults to show which fields SetDefaultSettings leaves
// as they are. In sys the border lies between 7, which is cleared, and 8, which survives.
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
  // 7 is odd, so i * 7 + 3 does not repeat modulo 256 within the 252 bytes; two swapped bytes
  // would show.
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
  // sys[32] is the last integer: it starts at 0x78 + 32 * 4 = 248 and ends with the record at 252.
  EXPECT_EQ(static_cast<uint8_t>(s.sys[32]), pattern[0x78 + 128]);
}

TEST(Settings, FirstStartWritesTheDefaultsWithWindowByteOne) {
  TempDir dir;
  const std::string path = dir / "system.dat";
  SettingsBlock s;
  uint8_t loaded = 1;  // before any load
  // The failed load must leave loaded at 1, since the save below stores it as byte 0.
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
  // The save also puts the stored byte back into the record, replacing the live 0.
  EXPECT_EQ(s.window_mode, 1);
}

// The opposite of a first start: the file says 0, the live mode becomes 1, and the save must still
// write 0. The change to sys[20], at 0x78 + 80, proves that the rest of the record is saved as it
// is now.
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

TEST(Settings, AShortFileKeepsTheRestOfTheRecord) {
  TempDir dir;
  SettingsBlock on_disk;
  SetDefaultSettings(&on_disk);
  on_disk.text_speed = 2;
  std::vector<uint8_t> bytes = Serialized(on_disk);
  // 100 is 0x64, so the integer at 0x60 is the last one that fits whole; the fields from 0x68 on
  // have to keep what the record held before the load.
  bytes.resize(100);
  const std::string path = dir.Write("system.dat", bytes);

  SettingsBlock s;
  s.movie_level = 4;        // 0x68: beyond the file
  s.confirm_overwrite = 0;  // 0x6E
  s.sys[3] = 33;
  s.voice_level = 1;        // 0x30: inside the file
  uint8_t loaded = 1;
  gLog.Clear();
  // A short file still counts as loaded; the log line is the sole sign of it.
  ASSERT_TRUE(LoadSettingsFile(path, &s, &loaded));
  EXPECT_EQ(s.text_speed, 2);
  EXPECT_EQ(s.voice_level, 8);
  EXPECT_EQ(s.char_voice_level[8], 8);  // 0x60, the last integer inside
  EXPECT_EQ(s.movie_level, 4);
  EXPECT_EQ(s.confirm_overwrite, 0);
  EXPECT_EQ(s.sys[3], 33);
  EXPECT_TRUE(LogHas("only 100 of 252 bytes"));
}

TEST(Settings, TableIndexesAreClampedOnLoad) {
  // Values outside a field's range move to its nearest end: at 0x04 an 8 becomes 7 and a -1
  // becomes 0, while 7 stays. The upper ends differ by field: 7 at 0x04 and 0x0C, 2 at 0x10, and 8
  // for the levels.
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
    // Overwrites four bytes in little-endian order; the unsigned cast makes the shifts well
    // defined for negative values.
    for (int i = 0; i < 4; ++i) bytes[c.offset + i] = static_cast<uint8_t>(static_cast<uint32_t>(c.stored) >> (8 * i));
    const std::string path = dir.Write("system.dat", bytes);
    SettingsBlock s;
    uint8_t loaded = 1;
    ASSERT_TRUE(LoadSettingsFile(path, &s, &loaded));
    // Reading the value back through Serialize lets one table cover fields by offset, without
    // naming them.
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
  // The loaded byte passed in is 1, so a 0 here shows that the record is changed only once the
  // write has succeeded.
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
