/*
 * Builds small archives in temporary directories, opens them through CPackFile and checks the
 * sizes, bytes and failures that come back. Well-formed archives come from WritePack or OpenPack;
 * odd ones are put together from a header, records and scrambled data, by RawArchive or by hand.
 * Opening reads the index into memory, and the later GetSize and Read calls work from it, which is
 * why a test can rename or shorten the file after Open and watch how Read copes. Pauses go to a
 * counter instead of the clock, so the retry tests cost no time.
 */
#include "resources/pack_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "base/log.h"
#include "pack_fixture.h"
#include "platform/sjis_literal.h"
#include "temp_dir.h"

namespace {

std::vector<uint8_t> Bytes(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

// Matches a part of a line, so a caller can check the fixed words of a message without the names
// around them.
bool LogHas(const std::string& part) {
  for (const std::string& line : gLog.Lines())
    if (line.find(part) != std::string::npos) return true;
  return false;
}

// Counts the pauses a reader asks for instead of sleeping.
struct SleepCounter {
  int calls = 0;
  uint32_t total_ms = 0;
  // The hook holds a pointer to this counter, so the counter must stay where it is for as long as
  // the pack may still pause.
  void Attach(CPackFile* pack) {
    pack->SetSleepForTest([this](uint32_t ms) {
      ++calls;
      total_ms += ms;
    });
  }
};

TEST(PackFile, ReadsWhatTheWriterStores) {
  TempDir dir;
  // The explicit length 15 (11 characters of text and 4 bytes) keeps the NUL and what follows it;
  // without it the string would end at the NUL. Together with the lone CR and LF this shows that
  // members are stored as binary, not as text.
  const PackMembers members = {
      {"SCP\\startup.scp", std::string("@wait 100\r\n\x00\xFF\x0A\x0D", 15)},
      {"SYSTEM\\systex1.png", std::string(3000, '\x5C')},
      {"empty.bin", ""},
      {SJIS("CHR\\表示.png"), "sjis name"},  // 0x95 0x5C: a trail byte that looks like "\"
  };
  CPackFile pack;
  ASSERT_TRUE(OpenPack(dir / "a.pkd", members, &pack));
  EXPECT_EQ(pack.GetCount(), 4);
  EXPECT_EQ(pack.GetPath(), dir / "a.pkd");
  for (const auto& [name, data] : members) {
    SCOPED_TRACE(name);
    EXPECT_EQ(pack.GetSize(name), static_cast<int>(data.size()));
    // One byte more than the member, filled with 0xEE, so that a write past the end changes the
    // last byte.
    std::vector<uint8_t> buf(data.size() + 1, 0xEE);
    EXPECT_EQ(pack.Read(name, buf.data()), static_cast<int>(data.size()));
    EXPECT_EQ(std::string(buf.begin(), buf.end() - 1), data);
    EXPECT_EQ(buf.back(), 0xEE) << "wrote past the member";
  }
  // Names are looked up in any letter case; only a-z are changed.
  EXPECT_EQ(pack.GetSize("scp\\STARTUP.SCP"), 15);
  EXPECT_EQ(pack.GetSize(SJIS("chr\\表示.PNG")), 9);
  // The index is keyed by the upper-case name, so code that looks into it directly has to convert
  // the name first.
  EXPECT_TRUE(pack.GetIndex().count("SCP\\STARTUP.SCP"));
}

// In the second string 0x61 becomes 0x41 although it is the second half of a character, while 0x81
// and 0x82 lie outside a-z and stay. Two names that differ only in such a byte therefore share one
// key.
TEST(PackFile, UpperNameChangesOnlyAsciiLowerCaseBytes) {
  EXPECT_EQ(CPackFile::UpperName("scp\\a-z_09.Png"), "SCP\\A-Z_09.PNG");
  // Every byte is treated alike, trail bytes of two-byte characters too.
  EXPECT_EQ(CPackFile::UpperName("\x82\x61\x82\x81"), "\x82\x41\x82\x81");
}

// Size and offset are unsigned so that a case can store values of 2^31 and above. The offset
// counts from the start of the file, header and index included.
struct RawRecord {
  std::string name;
  uint32_t size;
  uint32_t offset;
};

// An archive with a hand-made index: the header count, the records and
// then data_size scrambled bytes of value 'd'.
std::vector<uint8_t> RawArchive(int32_t count, const std::vector<RawRecord>& records, size_t data_size) {
  std::vector<uint8_t> out;
  AppendPackHeader(&out, count);
  for (const RawRecord& r : records) AppendPackRecord(&out, r.name, r.size, r.offset);
  const std::string data(data_size, 'd');
  AppendScrambled(&out, data.data(), data.size());
  return out;
}

// A count that the file cannot hold refuses the whole archive, whereas a bad record costs only its
// own member, and a count of zero or less opens as an empty archive. With two records the data
// starts at 8 + 272 = 280; with 5 bytes of data the file ends at 285, so A (280 + 5) just fits and
// B (280 + 6) is left out.
TEST(PackFile, OpenChecksTheHeaderAndTheIndex) {
  // The header takes 8 bytes and a record 136: 128 for the name, 4 for the size and 4 for the
  // offset.
  constexpr uint32_t kData = 8 + 136;  // offset of the data after one record
  struct Case {
    const char* what;
    std::vector<uint8_t> file;
    bool opens;
    std::vector<std::pair<std::string, int>> sizes;  // GetSize after the open
  } cases[] = {
      {"empty file", {}, false, {}},
      {"header of 7 bytes", Bytes(std::string("PACK\0\0\0", 7)), false, {}},
      {"magic in lower case", Bytes(std::string("pack\0\0\0\0", 8)), false, {}},
      {"magic differs in its last byte", Bytes(std::string("PACL\0\0\0\0", 8)), false, {}},
      {"count 0", RawArchive(0, {}, 0), true, {{"A", -1}}},
      {"negative count", RawArchive(-5, {}, 0), true, {{"A", -1}}},
      {"count larger than the index", RawArchive(2, {{"A", 1, kData}}, 1), false, {}},
      {"count near 2^31", RawArchive(0x7FFFFFFF, {{"A", 1, kData}}, 1), false, {}},
      {"a member running past the end is left out",
       RawArchive(2, {{"A", 5, 8 + 272}, {"B", 6, 8 + 272}}, 5), true, {{"A", 5}, {"B", -1}}},
      {"size of 2^31", RawArchive(1, {{"A", 0x80000000u, kData}}, 4), true, {{"A", -1}}},
      {"offset of 2^31", RawArchive(1, {{"A", 0, 0x80000000u}}, 4), true, {{"A", -1}}},
      {"offset + size wrapping 32 bits", RawArchive(1, {{"A", 0x7FFFFFFFu, 0x7FFFFFFFu}}, 4), true, {{"A", -1}}},
      {"empty member at the very end", RawArchive(1, {{"A", 0, kData + 4}}, 4), true, {{"A", 0}}},
      {"the later of two names wins", RawArchive(2, {{"scp\\x", 1, 8 + 272}, {"SCP\\X", 2, 8 + 272}}, 2), true,
       {{"SCP\\x", 2}}},
      {"a refused later record keeps the earlier one",
       RawArchive(2, {{"A", 2, 8 + 272}, {"a", 99, 8 + 272}}, 2), true, {{"A", 2}}},
  };
  TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = dir.Write("t.pkd", c.file);
    // A new pack for each case, so that no index is carried over from the one before.
    CPackFile pack;
    EXPECT_EQ(pack.Open(path), c.opens);
    for (const auto& [name, size] : c.sizes) EXPECT_EQ(pack.GetSize(name), size) << name;
  }
  EXPECT_TRUE(LogHas("lies outside the archive"));
}

TEST(PackFile, NameWithoutNulUsesAll128Bytes) {
  // AppendPackRecord cuts at 127, so build this one record by hand.
  std::vector<uint8_t> record(136, 'N');
  // Numbers are stored low byte first. The offset below, 144, also fits in one byte, so the three
  // bytes after it are zero.
  record[128] = 1;  // size 1
  for (int i = 129; i < 132; ++i) record[i] = 0;
  record[132] = 8 + 136;  // offset
  for (int i = 133; i < 136; ++i) record[i] = 0;
  std::vector<uint8_t> file;
  AppendPackHeader(&file, 1);
  AppendScrambled(&file, record.data(), record.size());
  AppendScrambled(&file, "z", 1);
  TempDir dir;
  CPackFile pack;
  ASSERT_TRUE(pack.Open(dir.Write("t.pkd", file)));
  EXPECT_EQ(pack.GetSize(std::string(128, 'N')), 1);
}

TEST(PackFile, ReadRetriesOnlyRealFailures) {
  TempDir dir;
  const std::string path = dir / "r.pkd";
  ASSERT_TRUE(WritePack(path, {{"A", std::string(100, 'a')}, {"Z", ""}}));
  uint8_t buf[128];

  {
    SCOPED_TRACE("missing member: no file access, no pause");
    CPackFile pack;
    SleepCounter sleeps;
    sleeps.Attach(&pack);
    ASSERT_TRUE(pack.Open(path));
    EXPECT_EQ(pack.GetSize("nothing"), -1);
    EXPECT_EQ(pack.Read("nothing", buf), -1);
    EXPECT_EQ(sleeps.calls, 0);
  }
  {
    SCOPED_TRACE("an empty member leaves the buffer alone");
    CPackFile pack;
    ASSERT_TRUE(pack.Open(path));
    buf[0] = 0x42;
    EXPECT_EQ(pack.Read("z", buf), 0);
    EXPECT_EQ(buf[0], 0x42);
  }
  {
    SCOPED_TRACE("the archive vanished: ten failed opens without a pause");
    CPackFile pack;
    SleepCounter sleeps;
    sleeps.Attach(&pack);
    ASSERT_TRUE(pack.Open(path));
    const std::string moved = dir / "moved.pkd";
    // The index is still in memory, but Read opens the file by its path again: it fails while the
    // name is gone and works once it is back, without another Open.
    std::filesystem::rename(path, moved);
    EXPECT_EQ(pack.Read("A", buf), -1);
    EXPECT_EQ(sleeps.calls, 0);
    std::filesystem::rename(moved, path);
    EXPECT_EQ(pack.Read("A", buf), 100);
  }
  {
    SCOPED_TRACE("the archive shrank: every short read pauses 100 ms");
    CPackFile pack;
    SleepCounter sleeps;
    sleeps.Attach(&pack);
    ASSERT_TRUE(pack.Open(path));
    // Keeps the header, both records and 50 of the 100 bytes of A. The index was read before the
    // cut and still promises 100, so each read comes up short. This block goes last because it
    // ruins the file.
    std::filesystem::resize_file(path, 8 + 2 * 136 + 50);
    EXPECT_EQ(pack.Read("A", buf), -1);
    // 10 attempts of 10 short reads, each attempt followed by one more pause.
    EXPECT_EQ(sleeps.calls, 110);
    EXPECT_EQ(sleeps.total_ms, 11000u);
  }
}

TEST(PackFile, OpenInGameDirFindsTheArchiveInAnyCase) {
  TempDir dir;
  ASSERT_TRUE(WritePack(dir / "SYSTEM.PKD", {{"M", "x"}}));
  // The archive is looked for in the current directory. cd is declared after dir and so is
  // destroyed before it.
  ScopedChdir cd(dir.path());
  CPackFile pack;
  EXPECT_TRUE(pack.OpenInGameDir("system.pkd"));
  EXPECT_EQ(pack.GetSize("m"), 1);
  CPackFile missing;
  EXPECT_FALSE(missing.OpenInGameDir("bg.pkd"));
  // After a failed open the pack can still be asked, and answers as an empty one.
  EXPECT_EQ(missing.GetSize("m"), -1);
}

}  // namespace
