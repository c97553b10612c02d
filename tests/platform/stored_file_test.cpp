#include "platform/stored_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <filesystem>
#include <set>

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

std::set<std::string> Entries(const std::string& dir) {
  std::set<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir)) names.insert(e.path().filename().string());
  return names;
}

// What writes of system.dat cut short leave beside it goes with the next
// write of system.dat, and with a sweep of its own; every other name
// stays: other files' temporaries, names that only look alike, a folder or
// a link under a temporary's name, and the temporary of a write that is
// still running (it holds its lock).
TEST(StoredFile, TheNextWriteRemovesWhatCutWritesLeftAndNothingElse) {
  struct Entry {
    const char* name;
    bool leftover;
  };
  const Entry entries[] = {
      {"system.dat.tmp-Ab12Cd", true},
      {"system.dat.tmp-zzzzzz", true},
      {"system.dat.tmp-abc", false},
      {"system.dat.tmp-abcdefg", false},
      {"system.dat.tmp-ab.cd!", false},
      {"system.dat.tmp-", false},
      {"system.dat.tmp.AbCdEf", false},
      {"xsystem.dat.tmp-AbCdEf", false},
      {"data.dat.tmp-AbCdEf", false},
      {"system.dat", false},
      {"notes.txt", false},
  };
  for (const bool by_write : {true, false}) {
    SCOPED_TRACE(by_write ? "by the next write" : "by the sweep");
    TempDir dir;
    for (const Entry& e : entries) dir.Write(e.name, std::string(77, 'x'));
    std::filesystem::create_directory(dir / "system.dat.tmp-Folder");
    dir.Write("outside/keep.dat", "keep");
    std::filesystem::create_symlink(dir / "outside/keep.dat", dir / "system.dat.tmp-Linked");
    // A write that still runs: its temporary is open and locked.
    const std::string running = dir.Write("system.dat.tmp-Runing", "half");
    const int held = open(running.c_str(), O_RDWR);
    ASSERT_GE(held, 0);
    ASSERT_EQ(flock(held, LOCK_EX), 0);

    if (by_write) {
      ASSERT_TRUE(WriteFileAtomic(dir / "system.dat", "new", 3));
      EXPECT_EQ(ReadFileBytes(dir / "system.dat"), "new");
    } else {
      RemoveLeftoverTemporaries(dir / "system.dat");
    }
    close(held);

    std::set<std::string> want = {"system.dat.tmp-Folder", "system.dat.tmp-Linked", "system.dat.tmp-Runing", "outside"};
    for (const Entry& e : entries)
      if (!e.leftover) want.insert(e.name);
    EXPECT_EQ(Entries(dir.path()), want);
    EXPECT_EQ(ReadFileBytes(dir / "outside/keep.dat"), "keep");
  }
}

// A leftover that is no longer locked goes with the next write, once its
// writer has ended: the lock is the process's, not the file's.
TEST(StoredFile, ATemporaryIsLeftoverOnceItsWriterHasEnded) {
  TempDir dir;
  const std::string path = dir / "SAVE3.dat";
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The writer: its temporary locked, then killed in the middle.
    std::string temp = path + ".tmp-XXXXXX";
    const int fd = mkstemp(temp.data());
    if (fd < 0 || flock(fd, LOCK_EX) != 0 || write(fd, "half", 4) != 4) _exit(1);
    raise(SIGKILL);
    _exit(2);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status));
  ASSERT_EQ(EntryCount(dir.path()), 1u);
  ASSERT_TRUE(WriteFileAtomic(path, "whole", 5));
  EXPECT_EQ(Entries(dir.path()), std::set<std::string>{"SAVE3.dat"});
}

}  // namespace
