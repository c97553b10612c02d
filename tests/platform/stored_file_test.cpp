/*
 * Checks that WriteFileAtomic replaces a file as a whole or leaves things as they were, and that
 * ReadWholeFile returns the exact bytes. Each test works in its own TempDir, and counting
 * directory entries reveals temporary files left behind.
 */
#include "platform/stored_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "temp_dir.h"

namespace {

size_t EntryCount(const std::string& dir) {
  size_t n = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir)) {
    (void)e;
    ++n;
  }
  return n;
}

TEST(StoredFile, WritesReplacesAndReads) {
  TempDir dir;
  const std::string path = dir / "system.dat";
  const std::string first(1000, '\x01');
  ASSERT_TRUE(WriteFileAtomic(path, first.data(), first.size()));
  // The shorter content must leave nothing of the 1000 old bytes, and the length of 4 carries the
  // zero byte that a C string would end at.
  ASSERT_TRUE(WriteFileAtomic(path, "ab\0c", 4));
  std::vector<uint8_t> back;
  ASSERT_TRUE(ReadWholeFile(path, &back));
  EXPECT_EQ(back, (std::vector<uint8_t>{'a', 'b', 0, 'c'}));
  ASSERT_TRUE(WriteFileAtomic(path, nullptr, 0));
  ASSERT_TRUE(ReadWholeFile(path, &back));
  EXPECT_TRUE(back.empty());
  EXPECT_EQ(EntryCount(dir.path()), 1u) << "no temporary file is left";
}

TEST(StoredFile, KeepsThePermissionsOfTheReplacedFile) {
  TempDir dir;
  const std::string path = dir.Write("data.dat", "old");
  chmod(path.c_str(), 0600);
  ASSERT_TRUE(WriteFileAtomic(path, "new", 3));
  struct stat st;
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  // The mask strips the file type bits that st_mode also holds.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST(StoredFile, AFailureLeavesTheOldFileAndNoLeftovers) {
  TempDir dir;
  std::vector<uint8_t> out = {1, 2};
  EXPECT_FALSE(ReadWholeFile(dir / "missing", &out));
  // A failed read empties the vector, so old content cannot pass for the file's.
  EXPECT_TRUE(out.empty());
  EXPECT_FALSE(WriteFileAtomic(dir / "no-dir/x.dat", "x", 1));
  EXPECT_FALSE(WriteFileAtomic("", "x", 1));
  // A folder where the file should be: the rename fails, the folder stays.
  std::filesystem::create_directories(dir / "SAVE/0.dat");
  EXPECT_FALSE(WriteFileAtomic(dir / "SAVE/0.dat", "x", 1));
  EXPECT_TRUE(std::filesystem::is_directory(dir / "SAVE/0.dat"));
  EXPECT_EQ(EntryCount(dir / "SAVE"), 1u);
}

}  // namespace
