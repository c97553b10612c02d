// Reader of the scrambled .pkd archives.
//
// File layout (little-endian): "PACK", a signed 32-bit entry count, then
// count index records of 136 bytes (name of 128 bytes NUL-terminated, size,
// offset; all scrambled), and the members (scrambled) at their offsets.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

constexpr size_t kPackHeaderSize = 8;
constexpr size_t kPackNameSize = 128;
constexpr size_t kPackRecordSize = 136;

struct PackEntry {
  std::string name;  // upper-cased member name
  uint32_t size = 0;
  uint32_t offset = 0;
};

class CPackFile {
 public:
  CPackFile();
  ~CPackFile();
  CPackFile(const CPackFile&) = delete;
  CPackFile& operator=(const CPackFile&) = delete;

  // Stores the path and loads the index. False when the file cannot be
  // opened, is not an archive, or its index does not fit in the file.
  // Records whose member lies outside the file (or whose size or offset is
  // 2^31 or more) are left out of the index, with a log line.
  bool Open(const std::string& path);
  // Open of an archive of the game directory ("system.pkd"), found through
  // the game-path resolver (any letter case).
  bool OpenInGameDir(const std::string& file_name);
  // Size of the named member, or -1 when the index has no such member.
  int GetSize(const std::string& name) const;
  // Reads the whole member into buffer (at least GetSize bytes) and
  // restores it. Returns its size, or -1. The archive is opened anew for
  // every read; failed opens are retried at once, failed seeks and short
  // reads after a pause of 100 ms (up to 10 attempts of 10 tries each).
  int Read(const std::string& name, uint8_t* buffer) const;
  // Read into a new buffer of the member's size and one spare byte.
  // Returns the size; -1 when the member is missing or cannot be read, -2
  // when the buffer cannot be had. Reads of one reader may run on several
  // threads at once.
  int ReadMember(const std::string& name, std::unique_ptr<uint8_t[]>* bytes) const;

  const std::string& GetPath() const { return path_; }
  int GetCount() const { return count_; }
  const std::map<std::string, PackEntry>& GetIndex() const { return index_; }

  // The pause between retries of a failed read (tests replace it).
  void SetSleepForTest(std::function<void(uint32_t ms)> sleep);

  // Upper-cases a-z byte by byte, every byte, trail bytes included.
  static std::string UpperName(const std::string& name);

 private:
  bool LoadIndex();

  std::string path_;
  std::map<std::string, PackEntry> index_;
  int32_t count_ = 0;
  std::function<void(uint32_t)> sleep_;
};
