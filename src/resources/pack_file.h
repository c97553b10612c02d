// Reader of the scrambled .pkd archives.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>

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
  bool Open(const std::string& path);
  // Size of the named member, or -1 when the index has no such member.
  int GetSize(const std::string& name) const;
  // Reads the whole member into buffer (at least GetSize bytes) and
  // restores it. Returns its size, or -1.
  int Read(const std::string& name, uint8_t* buffer) const;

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

extern CPackFile gSystemPack;
extern CPackFile gBgPack;
extern CPackFile gChrPack;
extern CPackFile gThumbPack;
