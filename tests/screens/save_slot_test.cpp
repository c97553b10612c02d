// Save slot files: the data file byte for byte at its offsets, what reading
// accepts, the date labels, the thumbnail's reduction and file bytes, and
// the slot summaries a scan and a save leave.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <utime.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/adv.h"
#include "base/log.h"
#include "lone_game.h"
#include "platform/sjis_literal.h"
#include "resources/dib.h"
#include "screens/save_slot.h"
#include "temp_dir.h"
#include "test_game.h"

namespace {

// Puts four bytes together low byte first, whatever the host's byte order. The inner cast to
// uint8_t matters: a plain char holding 0xFF can be -1, and widening that would set all the higher
// bits of the result. The caller keeps offset + 3 inside the string.
uint32_t U32At(const std::string& bytes, size_t offset) {
  uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(static_cast<uint8_t>(bytes[offset + i])) << (8 * i);
  return v;
}

// The inverse of U32At: 1000 is 0x3E8 and becomes E8 03 00 00.
std::string Le32(uint32_t v) {
  std::string s(4, '\0');
  for (int i = 0; i < 4; ++i) s[i] = static_cast<char>(v >> (8 * i));
  return s;
}

// A data file as another installation wrote it: 6,640 bytes with the
// version and a comment at their offsets, the rest as given.
std::string SlotBytes(uint32_t version, const std::string& comment, size_t size = kSaveRecordSize) {
  std::string bytes(size, '\0');
  bytes.replace(0, 4, Le32(version));
  // The comment goes in only when it fits whole. Without the check, replace would throw for a
  // start past the end, or lengthen the string when the comment runs over it, and the caller would
  // no longer get the size it asked for.
  if (size >= 0x17F9 + comment.size()) bytes.replace(0x17F9, comment.size(), comment);
  return bytes;
}

// Runs the test in a game directory of its own, with the local time zone
// set to UTC so that file times turn into known labels.
class SaveSlotTest : public ::testing::Test {
 protected:
  // The old TZ value is copied into a string before setenv runs, because the pointer from getenv
  // may no longer hold after the environment changes.
  SaveSlotTest() : cd_(dir_.path()) {
    const char* tz = std::getenv("TZ");
    if (tz != nullptr) old_tz_ = tz;
    had_tz_ = tz != nullptr;
    setenv("TZ", "UTC0", 1);
    // Makes the C library read the new TZ now; localtime_r is not required to look at the variable
    // again by itself.
    tzset();
    gLog.Clear();
  }
  ~SaveSlotTest() override {
    // A TZ that was unset and one that was set but empty mean different things, so the flag
    // decides between them, not the saved text.
    if (had_tz_) {
      setenv("TZ", old_tz_.c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
    gLog.Clear();
  }

  // 2010-01-20 09:05:07 UTC, a Wednesday.
  static constexpr int64_t kWednesday = 1263978307;

  // Sets access and modification time alike. The file has to exist already, and any later write to
  // it replaces the time, so call this after the last write. A failed assertion here returns from
  // the helper only; the test that called it goes on.
  void SetFileTime(const std::string& relative, int64_t seconds) {
    const struct utimbuf times = {static_cast<time_t>(seconds), static_cast<time_t>(seconds)};
    ASSERT_EQ(utime((dir_ / relative).c_str(), &times), 0);
  }

  // The order of these two members matters: cd_ is built from dir_.path(), so dir_ must come
  // first, and on destruction cd_ goes before the directory it was built from.
  TempDir dir_;
  ScopedChdir cd_;
  std::string old_tz_;
  bool had_tz_ = false;
};

TEST_F(SaveSlotTest, TheDataFileIsTheRecordAtItsOffsetsInANewSaveFolder) {
  SaveRecord record;
  SetRecordName(record.script_name, "SCP\\startup.scp");
  record.token_position = 0x1234;
  SetRecordName(record.bg_names[1], "bg01.png");
  SetRecordName(record.bgm_name, "SOUND\\BGM\\m01.ogg");
  record.bgm_playing = 1;
  record.se_playing[3] = 0;
  SetRecordName(record.se_names[3], "SOUND\\SE\\door.wav");
  SetDisplayText(record.comment, "abc");
  record.fav[0] = -2;
  record.local_vars[100] = 77;

  // The folder must be absent here, so that the write below is what creates it.
  ASSERT_FALSE(std::filesystem::exists(dir_ / "SAVE"));
  ASSERT_TRUE(WriteSaveSlot(7, record));
  const std::string bytes = ReadFileBytes(dir_ / "SAVE/7.dat");
  ASSERT_EQ(bytes.size(), kSaveRecordSize);

  struct Field {
    size_t offset;
    std::string want;
  };
  // The string lengths are given explicitly so that the terminating zero is compared too:
  // "SCP\startup.scp" has 15 characters and is checked over 16 bytes. Names lie 64 bytes apart and
  // local variables 4, so variable 100 sits at 0x185C + 400 = 6636 and fills the last four of the
  // 6,640 bytes. The -2 shows that a negative value is stored in two's complement.
  const Field fields[] = {
      {0x0000, Le32(1000)},
      {0x0004, std::string("SCP\\startup.scp\0", 16)},
      {0x0044, Le32(0x1234)},
      {0x01FD + 64, std::string("bg01.png\0", 9)},
      {0x0A2D + 3 * 64, std::string("SOUND\\SE\\door.wav\0", 18)},
      {0x0C2D + 3, std::string(1, '\0')},
      {0x0C60, std::string("SOUND\\BGM\\m01.ogg\0", 18)},
      {0x0CA0, std::string(1, '\1')},
      {0x17F9, std::string("abc\0", 4)},
      {0x1838, Le32(static_cast<uint32_t>(-2))},
      {0x185C + 4 * 100, Le32(77)},
  };
  for (const Field& f : fields) EXPECT_EQ(bytes.substr(f.offset, f.want.size()), f.want) << "offset " << f.offset;

  // Written through a temporary file that is gone afterwards.
  int entries = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir_ / "SAVE")) {
    (void)entry;
    ++entries;
  }
  EXPECT_EQ(entries, 1);

  // Reading the file and serializing it again must give the same bytes, which also covers the
  // fields the table above leaves out.
  SaveRecord back;
  ASSERT_EQ(ReadSaveSlot(7, &back), SlotReadResult::kOk);
  uint8_t again[kSaveRecordSize];
  back.Serialize(again);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(again), sizeof again), bytes);
}

TEST_F(SaveSlotTest, ReadingTakesOnlyWholeRecordsOfVersion1000) {
  struct Case {
    const char* what;
    int slot;
    bool file;
    std::string bytes;
    SlotReadResult want;
  };
  // kMissing stands for no file or a slot number out of range, kRefused for a file that is there
  // but is too short or has the wrong version. Slot 25 has a valid file on disk, so its kMissing
  // comes from the number alone. 0xE8030000 is written as 00 00 03 E8, which is 1000 with the high
  // byte first.
  const Case cases[] = {
      {"no file", 0, false, "", SlotReadResult::kMissing},
      {"version 1000", 1, true, SlotBytes(1000, "ok"), SlotReadResult::kOk},
      {"version 999", 2, true, SlotBytes(999, "old"), SlotReadResult::kRefused},
      {"version 1000 in big-endian order", 3, true, SlotBytes(0xE8030000u, ""), SlotReadResult::kRefused},
      {"one byte short", 4, true, SlotBytes(1000, "", kSaveRecordSize - 1), SlotReadResult::kRefused},
      {"empty file", 5, true, "", SlotReadResult::kRefused},
      {"longer than a record", 6, true, SlotBytes(1000, "long") + "trailing bytes", SlotReadResult::kOk},
      {"slot 25 lies outside the slots", 25, true, SlotBytes(1000, ""), SlotReadResult::kMissing},
      {"slot -1", -1, false, "", SlotReadResult::kMissing},
  };
  for (const Case& c : cases) {
    // The flag is needed beside the bytes because an empty file and no file have the same empty
    // contents but different results.
    if (c.file) dir_.Write("SAVE/" + std::to_string(c.slot) + ".dat", c.bytes);
  }
  for (const Case& c : cases) {
    SaveRecord record;
    // A marker: a read that does not succeed must leave the caller's record as it was.
    SetDisplayText(record.comment, "untouched");
    EXPECT_EQ(ReadSaveSlot(c.slot, &record), c.want) << c.what;
    if (c.want != SlotReadResult::kOk) {
      EXPECT_EQ(RecordText(record.comment), "untouched") << c.what;
    }
  }
  SaveRecord record;
  ASSERT_EQ(ReadSaveSlot(6, &record), SlotReadResult::kOk);
  EXPECT_EQ(RecordText(record.comment), "long");
}

// The last check needs a file system that tells letter case apart; elsewhere "SAVE" would also
// find the folder "save".
TEST_F(SaveSlotTest, AFolderOfAnotherLetterCaseIsUsedAsItIs) {
  std::filesystem::create_directory(dir_ / "save");
  dir_.Write("save/3.dat", SlotBytes(1000, "found"));
  SaveRecord record;
  ASSERT_EQ(ReadSaveSlot(3, &record), SlotReadResult::kOk);
  EXPECT_EQ(RecordText(record.comment), "found");
  ASSERT_TRUE(WriteSaveSlot(4, record));
  EXPECT_TRUE(std::filesystem::exists(dir_ / "save/4.dat"));
  EXPECT_FALSE(std::filesystem::exists(dir_ / "SAVE"));
}

// Neither creating the folder nor writing a slot may remove or replace the file that is in the
// way.
TEST_F(SaveSlotTest, AFileInThePlaceOfTheFolderMakesTheWriteFail) {
  dir_.Write("SAVE", "not a folder");
  EXPECT_FALSE(MakeSaveFolder());
  EXPECT_FALSE(WriteSaveSlot(0, SaveRecord()));
  EXPECT_EQ(ReadFileBytes(dir_ / "SAVE"), "not a folder");
}

TEST(SaveSlotLabel, DatesWeekdaysAndTheComment) {
  struct Case {
    int year, month, day, weekday, hour, minute, second;
    std::string comment;
    std::string full;
    std::string short_label;
  };
  // The rows cover all seven weekdays, 0 for Sunday to 6 for Saturday. An empty comment still
  // leaves the blank line at the end of the full label, and a line break inside a comment is kept.
  // The short label has a two-digit year, puts the weekday last and has no comment.
  const Case cases[] = {
      {2010, 1, 20, 3, 9, 5, 7, "abc", SJIS("2010/01/20(水)\n09:05:07\n\nabc"), SJIS("10/01/20 09:05:07(水)")},
      {2024, 12, 1, 0, 23, 59, 58, "", SJIS("2024/12/01(日)\n23:59:58\n\n"), SJIS("24/12/01 23:59:58(日)")},
      {2003, 7, 7, 1, 0, 0, 0, SJIS("二行\n目"), SJIS("2003/07/07(月)\n00:00:00\n\n二行\n目"), SJIS("03/07/07 00:00:00(月)")},
      {2011, 3, 1, 2, 12, 0, 1, "", SJIS("2011/03/01(火)\n12:00:01\n\n"), SJIS("11/03/01 12:00:01(火)")},
      {2011, 3, 3, 4, 1, 2, 3, "", SJIS("2011/03/03(木)\n01:02:03\n\n"), SJIS("11/03/03 01:02:03(木)")},
      {2011, 3, 4, 5, 1, 2, 3, "", SJIS("2011/03/04(金)\n01:02:03\n\n"), SJIS("11/03/04 01:02:03(金)")},
      {2011, 3, 5, 6, 1, 2, 3, "", SJIS("2011/03/05(土)\n01:02:03\n\n"), SJIS("11/03/05 01:02:03(土)")},
  };
  for (const Case& c : cases) {
    std::tm t{};
    // std::tm counts years from 1900 and months from 0, so 2010 is stored as 110 and January as 0.
    t.tm_year = c.year - 1900;
    t.tm_mon = c.month - 1;
    t.tm_mday = c.day;
    t.tm_wday = c.weekday;
    t.tm_hour = c.hour;
    t.tm_min = c.minute;
    t.tm_sec = c.second;
    EXPECT_EQ(SaveSlotLabel(t, c.comment), c.full);
    EXPECT_EQ(SaveSlotShortLabel(t), c.short_label);
  }
  // The longest comment (62 bytes) still fits the 255-byte label whole.
  std::tm t{};
  t.tm_year = 110;
  // Date, weekday, time and line breaks take 25 bytes in Shift-JIS (10 + 4 + 1 + 8 + 2), so this
  // label comes to 87 bytes. Only its tail is compared, so the zero day in t does not matter.
  const std::string longest(62, 'x');
  EXPECT_EQ(SaveSlotLabel(t, longest).substr(SaveSlotLabel(t, longest).size() - 62), longest);
}

// A screen whose every pixel tells where it is: blue the column's low
// byte, green the row's low byte, red both high bits, the fourth byte 0xFF
// as the device reads it.
std::vector<uint32_t> TellingScreen() {
  std::vector<uint32_t> screen(static_cast<size_t>(kScreenWidth) * kScreenHeight);
  for (int y = 0; y < kScreenHeight; ++y)
    for (int x = 0; x < kScreenWidth; ++x)
      screen[static_cast<size_t>(y) * kScreenWidth + x] =
          0xFF000000u | static_cast<uint32_t>(((x >> 8) | ((y >> 8) << 4)) << 16) |
          static_cast<uint32_t>((y & 0xFF) << 8) | static_cast<uint32_t>(x & 0xFF);
  return screen;
}

TEST_F(SaveSlotTest, TheThumbnailFileHoldsEveryFifthScreenPixelTopRowFirst) {
  GameArchives archives;
  auto adv = std::make_unique<CTestGame>(archives);
  const std::vector<uint32_t> screen = TellingScreen();
  ASSERT_TRUE(MakeSaveFolder());
  ASSERT_TRUE(adv->SaveLoadScreen().SaveThumbnail("SAVE\\2.bmp", false, &screen));
  const std::string file = ReadFileBytes(dir_ / "SAVE/2.bmp");
  // 57 header bytes and 160 * 120 * 4 = 76,800 pixel bytes.
  ASSERT_EQ(file.size(), 76857u);

  // The headers, byte for byte: the size field 3 short, the pixels at 57.
  std::string header = "BM" + Le32(76854) + Le32(0) + Le32(57) + Le32(40) + Le32(160) + Le32(120);
  // One plane and 32 bits per pixel, then the six remaining info fields as zeros. Three more zero
  // bytes follow the usual 14 + 40 header bytes, which is why the pixels start at 57.
  header += std::string("\x01\x00\x20\x00", 4) + std::string(24, '\0') + std::string(3, '\0');
  EXPECT_EQ(file.substr(0, 57), header);

  struct Pixel {
    int x, y;
  };
  // The four corners, the neighbours of the first pixel and one inner point: a wrong step, row
  // length or row order shows up in at least one of them. (37, 61) must come from screen (185,
  // 305). The mask is there because the file holds 0 in the fourth byte where the screen has 0xFF.
  for (const Pixel p : {Pixel{0, 0}, Pixel{1, 0}, Pixel{0, 1}, Pixel{37, 61}, Pixel{159, 0}, Pixel{0, 119},
                        Pixel{159, 119}}) {
    const uint32_t want = screen[static_cast<size_t>(5 * p.y) * kScreenWidth + 5 * p.x] & 0x00FFFFFFu;
    EXPECT_EQ(U32At(file, 57 + (static_cast<size_t>(p.y) * 160 + p.x) * 4), want) << p.x << "," << p.y;
  }
  // Thumbnail (159, 119) is screen (795, 595): blue 795 & 0xFF, green 595 & 0xFF, red 3 | 2 << 4.
  EXPECT_EQ(U32At(file, 57 + (119 * 160 + 159) * 4), 0x0023531Bu);

  // It reads back as the same 160x120 canvas.
  CDIB back;
  ASSERT_TRUE(back.LoadBMP(dir_ / "SAVE/2.bmp"));
  EXPECT_EQ(back.GetWidth(), 160);
  EXPECT_EQ(back.GetHeight(), 120);
  // Loading must neither flip the rows nor touch the fourth byte, and the canvas rows must follow
  // each other without padding.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(back.GetPixels()), 160 * 120 * 4), file.substr(57));
}

TEST_F(SaveSlotTest, ABlankThumbnailIsBlackAndNoScreenWritesNoFile) {
  GameArchives archives;
  auto adv = std::make_unique<CTestGame>(archives);
  ASSERT_TRUE(MakeSaveFolder());
  ASSERT_TRUE(adv->SaveLoadScreen().SaveThumbnail("SAVE\\0.bmp", true));
  const std::string file = ReadFileBytes(dir_ / "SAVE/0.bmp");
  ASSERT_EQ(file.size(), 76857u);
  EXPECT_EQ(file.substr(57), std::string(160 * 120 * 4, '\0'));

  // Without a screen to copy nothing is written and an old file stays.
  dir_.Write("SAVE/1.bmp", "old picture");
  EXPECT_FALSE(adv->SaveLoadScreen().SaveThumbnail("SAVE\\1.bmp", false, nullptr));
  // A screen of 100 pixels is far too small to reduce, so it has to be turned down like a null
  // one, before the old file is opened for writing.
  const std::vector<uint32_t> cut(100);
  EXPECT_FALSE(adv->SaveLoadScreen().SaveThumbnail("SAVE\\1.bmp", false, &cut));
  EXPECT_EQ(ReadFileBytes(dir_ / "SAVE/1.bmp"), "old picture");
}

TEST_F(SaveSlotTest, AScanFillsTheSummariesAndKeepsWhatItCannotRead) {
  GameArchives archives;
  auto adv = std::make_unique<CTestGame>(archives);
  // What an earlier scan found stays where a file is refused or missing:
  // slots 1 and 2 held games then.
  dir_.Write("SAVE/1.dat", SlotBytes(1000, "earlier"));
  SetFileTime("SAVE/1.dat", kWednesday - 86400);
  dir_.Write("SAVE/2.dat", SlotBytes(1000, "gone"));
  SetFileTime("SAVE/2.dat", kWednesday - 2 * 86400);
  adv->SaveLoadScreen().ScanSlots(adv->Device());
  // Copies, because the second scan below may change the slots' own labels.
  const std::string earlier = adv->SaveLoadScreen().Slot(1).label;
  const std::string gone = adv->SaveLoadScreen().Slot(2).label;
  ASSERT_EQ(earlier, SJIS("2010/01/19(火)\n09:05:07\n\nearlier"));
  ASSERT_EQ(gone, SJIS("2010/01/18(月)\n09:05:07\n\ngone"));

  dir_.Write("SAVE/0.dat", SlotBytes(1000, "abc"));
  SetFileTime("SAVE/0.dat", kWednesday);
  // This write also gives the file a new modification time, and none is set afterwards. The old
  // time expected below therefore shows that a refused file leaves the slot's time alone.
  dir_.Write("SAVE/1.dat", SlotBytes(1001, "wrong"));
  std::filesystem::remove(dir_ / "SAVE/2.dat");
  dir_.Write("SAVE/24.dat", SlotBytes(1000, ""));
  SetFileTime("SAVE/24.dat", kWednesday + 86400);

  adv->SaveLoadScreen().ScanSlots(adv->Device());
  struct Want {
    int slot;
    uint8_t valid;
    int64_t time;
    std::string label;
  };
  // A refused file clears valid but keeps time and label (slot 1). A missing file changes nothing,
  // so slot 2 still counts as valid although its file is gone. Slot 3 never had a file and keeps
  // its initial values; slot 24 is the last one.
  const Want wants[] = {
      {0, 1, kWednesday, SJIS("2010/01/20(水)\n09:05:07\n\nabc")},
      {1, 0, kWednesday - 86400, earlier},
      {2, 1, kWednesday - 2 * 86400, gone},
      {3, 0, 0, ""},
      {24, 1, kWednesday + 86400, SJIS("2010/01/21(木)\n09:05:07\n\n")},
  };
  for (const Want& w : wants) {
    const SaveSlotInfo& info = adv->SaveLoadScreen().Slot(w.slot);
    EXPECT_EQ(info.valid, w.valid) << "slot " << w.slot;
    EXPECT_EQ(info.modified_time, w.time) << "slot " << w.slot;
    EXPECT_EQ(info.label, w.label) << "slot " << w.slot;
  }
  EXPECT_TRUE(gLog.Lines().empty()) << "the scan reports nothing";
}

TEST_F(SaveSlotTest, ASavedSlotGetsItsShortLabelOrTheStatLogLine) {
  GameArchives archives;
  auto adv = std::make_unique<CTestGame>(archives);
  SetDisplayText(adv->Story().History().Live().comment, "saved");
  ASSERT_TRUE(adv->SaveLoadScreen().WriteSlot(9));
  // Between the write and the stat, so that StatSlot finds a known time to build the label from.
  SetFileTime("SAVE/9.dat", kWednesday);
  ASSERT_TRUE(adv->SaveLoadScreen().StatSlot(adv->Device(), 9));
  EXPECT_EQ(adv->SaveLoadScreen().Slot(9).label, SJIS("10/01/20 09:05:07(水)"));
  EXPECT_EQ(adv->SaveLoadScreen().Slot(9).modified_time, kWednesday);
  EXPECT_EQ(adv->SaveLoadScreen().Slot(9).valid, 1);
  // The scan after it gives the full label.
  adv->SaveLoadScreen().ScanSlots(adv->Device());
  EXPECT_EQ(adv->SaveLoadScreen().Slot(9).label, SJIS("2010/01/20(水)\n09:05:07\n\nsaved"));

  EXPECT_FALSE(adv->SaveLoadScreen().StatSlot(adv->Device(), 10));
  // Exactly one line: the write, the stat and the scan that succeeded above must have logged
  // nothing.
  ASSERT_EQ(gLog.Lines().size(), 1u);
  EXPECT_NE(gLog.Lines()[0].find("SYSTEM ERROR: _stat failed.->"), std::string::npos) << gLog.Lines()[0];
  EXPECT_NE(gLog.Lines()[0].find("10.dat"), std::string::npos) << gLog.Lines()[0];
  EXPECT_EQ(adv->SaveLoadScreen().Slot(10).valid, 0);
}

}  // namespace
