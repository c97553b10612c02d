/*
 * Checks the archive writer at three levels: the rules for names, the exact bytes of a built
 * image, and the pkd program run as a child process. The layout test undoes the scrambling itself,
 * while later tests read archives back through ReadPackListing and CPackFile, so that writer and
 * readers must agree on the format. Tests that need files keep them in a TempDir of their own.
 */
#include "pack_writer.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/sjis_literal.h"
#include "resources/pack_file.h"
#include "base/scramble.h"
#include "temp_dir.h"

namespace {

// The cases share one writer and their order matters: a colliding name is refused only because its
// partner was accepted above it. Three names are accepted, and the final count shows that a
// refusal adds nothing.
TEST(PackWriter, RefusesBadAndCollidingNames) {
  struct Case {
    std::string name;
    bool added;
  } cases[] = {
      {"SCP\\startup.scp", true},
      {"scp\\STARTUP.SCP", false},    // the same once upper-cased
      {"\x82\x61", true},             // a two-byte character with trail byte "a" ...
      {"\x82\x41", false},            // ... collides with trail byte "A"
      {"", false},
      {std::string("a\0b", 3), false},
      {std::string(127, 'n'), true},  // ends with its NUL inside 128 bytes
      {std::string(128, 'm'), false},
  };
  PackWriter writer;
  for (const Case& c : cases) {
    // A new string for each case, so that it also shows a successful Add leaving the error empty.
    std::string error;
    EXPECT_EQ(writer.Add(c.name, "x", &error), c.added) << c.name;
    EXPECT_EQ(error.empty(), c.added) << c.name;
  }
  EXPECT_EQ(writer.Count(), 3u);
}

TEST(PackWriter, ImageLayout) {
  PackWriter writer;
  std::string error;
  ASSERT_TRUE(writer.Add("Ab", "xyz", &error));
  ASSERT_TRUE(writer.Add("c", "", &error));
  std::vector<uint8_t> image;
  ASSERT_TRUE(writer.Build(&image, &error));
  // The 8-byte header, two records of 136 bytes and 3 data bytes make 283; the empty member "c"
  // costs a record but no data.
  ASSERT_EQ(image.size(), 8u + 2 * 136 + 3);
  EXPECT_EQ(std::string(image.begin(), image.begin() + 8), std::string("PACK\x02\0\0\0", 8));
  // Index and members are scrambled; restored, the first record is the
  // name, its NUL padding, size 3 and offset 280.
  std::vector<uint8_t> rec(image.begin() + 8, image.begin() + 8 + 136);
  RestoreBytes(rec.data(), rec.size());
  EXPECT_EQ(std::string(rec.begin(), rec.begin() + 3), std::string("Ab\0", 3));
  EXPECT_EQ(rec[127], 0);
  // Both numbers are little-endian: 280 is 1 * 256 + 24, hence 24, 1, 0, 0.
  EXPECT_EQ(std::vector<uint8_t>(rec.begin() + 128, rec.end()), (std::vector<uint8_t>{3, 0, 0, 0, 24, 1, 0, 0}));
  std::vector<uint8_t> data(image.end() - 3, image.end());
  RestoreBytes(data.data(), data.size());
  EXPECT_EQ(std::string(data.begin(), data.end()), "xyz");
}

TEST(PackWriter, ListingKeepsOrderAndCase) {
  TempDir dir;
  PackWriter writer;
  std::string error;
  ASSERT_TRUE(writer.Add("z\\Last", "1", &error));
  ASSERT_TRUE(writer.Add("a\\First", "22", &error));
  ASSERT_TRUE(writer.Write(dir / "l.pkd", &error));
  std::vector<PackRecord> records;
  ASSERT_TRUE(ReadPackListing(dir / "l.pkd", &records, &error));
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].name, "z\\Last");
  EXPECT_EQ(records[0].offset, 8u + 272);
  EXPECT_EQ(records[1].name, "a\\First");
  EXPECT_EQ(records[1].size, 2u);
  // The first member is one byte long, so the second starts at 280 + 1 = 281.
  EXPECT_EQ(records[1].offset, 8u + 273);
  EXPECT_FALSE(ReadPackListing(dir.Write("bad.pkd", "PACK\x05\0\0\0"), &records, &error));
}

TEST(PackWriter, MemberNamesFromUtf8Paths) {
  struct Case {
    std::string path;  // UTF-8 as on disk
    std::string name;  // "" when refused
  } cases[] = {
      {"SCP/startup.scp", "SCP\\startup.scp"},
      {"CHR/\xE8\xA1\xA8.png", SJIS("CHR\\表.png")},  // UTF-8 "表" -> Shift-JIS
      {"a/\xF0\x9F\x98\x80.png", ""},            // an emoji has no Shift-JIS form
  };
  for (const Case& c : cases) {
    std::string name, error;
    EXPECT_EQ(MemberNameFromPath(c.path, &name, &error), !c.name.empty()) << c.path;
    if (!c.name.empty()) {
      EXPECT_EQ(name, c.name);
    }
  }
}

// Runs a tool of the build and returns its exit code and output.
int RunTool(const std::string& command, std::string* out) {
  // Error output joins the same pipe, so a test can look for messages of either stream in out.
  const std::string full = command + " 2>&1";
  FILE* p = popen(full.c_str(), "r");
  if (p == nullptr) return -1;
  char buf[4096];
  size_t n;
  out->clear();
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) out->append(buf, n);
  const int status = pclose(p);
  // A tool ended by a signal gives -1, which no exit code of its own can be.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(PkdTool, PacksAndLists) {
  TempDir dir;
  dir.Write("in/SCP/startup.scp", "script");
  dir.Write("in/CONFIG/APPDATA.TXT", "cfg");
  dir.Write("in/CHR/\xE8\xA1\xA8.png", "p");
  const std::string pkd = std::string(ADV_BINARY_DIR) + "/pkd";
  std::string out;
  // Packed twice: the second run does not pack the archive of the first.
  ASSERT_EQ(RunTool(pkd + " pack " + dir / "in/out.pkd" + " " + dir / "in", &out), 0) << out;
  ASSERT_EQ(RunTool(pkd + " pack " + dir / "in/out.pkd" + " " + dir / "in", &out), 0) << out;
  CPackFile pack;
  ASSERT_TRUE(pack.Open(dir / "in/out.pkd"));
  EXPECT_EQ(pack.GetCount(), 3);
  EXPECT_EQ(pack.GetSize("scp\\startup.scp"), 6);
  EXPECT_EQ(pack.GetSize(SJIS("CHR\\表.PNG")), 1);

  ASSERT_EQ(RunTool(pkd + " list " + dir / "in/out.pkd", &out), 0) << out;
  // Three records put the first data byte at 8 + 3 * 136 = 416; the sizes 1 and 3 move the next
  // members to 417 and 420. The listing shows names in UTF-8, though the archive stores Shift-JIS.
  EXPECT_EQ(out, "CHR\\\xE8\xA1\xA8.png\t1\t416\nCONFIG\\APPDATA.TXT\t3\t417\nSCP\\startup.scp\t6\t420\n");

  dir.Write("clash/a.txt", "1");
  dir.Write("clash/A.TXT", "2");
  // On a case-sensitive file system these are two files, but upper-cased they are one member name,
  // so packing must fail without leaving an archive.
  EXPECT_EQ(RunTool(pkd + " pack " + dir / "clash.pkd" + " " + dir / "clash", &out), 1);
  EXPECT_NE(out.find("collides"), std::string::npos) << out;
  EXPECT_FALSE(std::filesystem::exists(dir / "clash.pkd"));
  EXPECT_EQ(RunTool(pkd + " list " + dir / "none.pkd", &out), 1);
  EXPECT_EQ(RunTool(pkd, &out), 2);
}

}  // namespace
