/*
 * Loads an archive's index into a map keyed by upper-cased name, then serves members by opening
 * the file again for each read. Open or OpenInGameDir must come first, since they set the path and
 * the index that GetSize, Read and ReadMember look up. Those lookups change no field, and each
 * read seeks on its own FILE handle.
 */
#include "resources/pack_file.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <new>
#include <thread>
#include <vector>

#include "base/log.h"
#include "platform/game_path.h"
#include "base/scramble.h"

namespace {

constexpr int kAttempts = 10;
constexpr int kTries = 10;
constexpr uint32_t kRetryPauseMs = 100;
// Keeps a size representable as the int that GetSize and Read return, where negative values mean
// failure.
constexpr uint64_t kLimit = 0x80000000u;  // sizes and offsets stay below 2^31

uint32_t GetU32(const uint8_t* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

// Size of an open file, or -1.
int64_t FileSize(FILE* f) {
  if (fseeko(f, 0, SEEK_END) != 0) return -1;
  const off_t size = ftello(f);
  // Rewinds because LoadIndex reads the header from the current position next.
  if (fseeko(f, 0, SEEK_SET) != 0) return -1;
  return size;
}

}  // namespace

CPackFile::CPackFile()
    : sleep_([](uint32_t ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }) {}

CPackFile::~CPackFile() { index_.clear(); }

void CPackFile::SetSleepForTest(std::function<void(uint32_t ms)> sleep) { sleep_ = std::move(sleep); }

// Applied both to stored names and to requested ones, so "Logo.png" and "LOGO.PNG" find the same
// record.
std::string CPackFile::UpperName(const std::string& name) {
  std::string out = name;
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return out;
}

bool CPackFile::Open(const std::string& path) {
  path_ = path;
  // Emptied before loading, so a failed load does not leave the members of an earlier archive.
  index_.clear();
  count_ = 0;
  return LoadIndex();
}

bool CPackFile::OpenInGameDir(const std::string& file_name) {
  std::string real;
  if (!ResolveGamePath(GetWorkDir(), file_name, &real)) {
    path_ = file_name;
    index_.clear();
    count_ = 0;
    return false;
  }
  return Open(real);
}

bool CPackFile::LoadIndex() {
  FILE* f = std::fopen(path_.c_str(), "rb");
  if (f == nullptr) return false;
  const int64_t file_size = FileSize(f);
  uint8_t header[kPackHeaderSize];
  // A failed FileSize (-1) also ends here, before any read.
  if (file_size < static_cast<int64_t>(kPackHeaderSize) || std::fread(header, 1, sizeof header, f) != sizeof header) {
    LogMessage(0, "pack: " + path_ + " is shorter than its header");
    std::fclose(f);
    return false;
  }
  if (std::memcmp(header, "PACK", 4) != 0) {
    std::fclose(f);
    return false;
  }
  count_ = static_cast<int32_t>(GetU32(header + 4));
  // An archive without entries opens successfully with an empty index.
  if (count_ <= 0) {
    std::fclose(f);
    return true;
  }
  const uint64_t index_size = static_cast<uint64_t>(count_) * kPackRecordSize;
  // Checked before the allocation, so a damaged count cannot ask for a huge buffer. Two entries
  // need 8 + 2 * 136 = 280 bytes.
  if (kPackHeaderSize + index_size > static_cast<uint64_t>(file_size)) {
    LogMessage(0, "pack: " + path_ + ": the index of " + std::to_string(count_) +
                      " entries does not fit in the file");
    std::fclose(f);
    return false;
  }
  std::vector<uint8_t> records(index_size);
  const bool read_ok = std::fread(records.data(), 1, records.size(), f) == records.size();
  std::fclose(f);
  if (!read_ok) {
    LogMessage(0, "pack: " + path_ + ": the index cannot be read");
    return false;
  }
  RestoreBytes(records.data(), records.size());
  for (int32_t i = 0; i < count_; ++i) {
    const uint8_t* r = records.data() + static_cast<size_t>(i) * kPackRecordSize;
    // A name that fills all 128 bytes without a NUL is taken whole and does not run on into the
    // size field.
    const size_t name_len = strnlen(reinterpret_cast<const char*>(r), kPackNameSize);
    const std::string name = UpperName(std::string(reinterpret_cast<const char*>(r), name_len));
    const uint32_t size = GetU32(r + kPackNameSize);
    const uint32_t offset = GetU32(r + kPackNameSize + 4);
    // In a file of 1000 bytes, offset 900 with size 100 is accepted and size 101 is ignored.
    if (size >= kLimit || offset >= kLimit ||
        static_cast<uint64_t>(offset) + size > static_cast<uint64_t>(file_size)) {
      LogMessage(0, "pack: " + path_ + ": member " + name + " (offset " + std::to_string(offset) + ", size " +
                        std::to_string(size) + ") lies outside the archive; ignored");
      // count_ keeps the header's number, so GetCount can exceed the size of the index.
      continue;
    }
    // When two records share a name, the later one replaces the earlier.
    index_[name] = PackEntry{name, size, offset};
  }
  return true;
}

int CPackFile::GetSize(const std::string& name) const {
  const auto it = index_.find(UpperName(name));
  if (it == index_.end()) return -1;
  return static_cast<int>(it->second.size);
}

int CPackFile::Read(const std::string& name, uint8_t* buffer) const {
  const auto it = index_.find(UpperName(name));
  if (it == index_.end()) return -1;
  const PackEntry& e = it->second;
  bool good = false;
  // A file that opens but keeps failing costs 10 * (10 + 1) pauses of 100 ms, about 11 seconds,
  // before -1 is returned.
  for (int attempt = 0; attempt < kAttempts && !good; ++attempt) {
    FILE* f = std::fopen(path_.c_str(), "rb");
    if (f == nullptr) continue;
    bool sought = false;
    for (int t = 0; t < kTries && !sought; ++t) {
      sought = fseeko(f, e.offset, SEEK_SET) == 0;
      if (!sought) sleep_(kRetryPauseMs);
    }
    if (!sought) {
      std::fclose(f);
      sleep_(kRetryPauseMs);
      continue;
    }
    for (int t = 0; t < kTries && !good; ++t) {
      // Seeks again on each try because a short read has moved the position. An empty member
      // succeeds with 0 bytes.
      good = fseeko(f, e.offset, SEEK_SET) == 0 && std::fread(buffer, 1, e.size, f) == e.size;
      if (!good) sleep_(kRetryPauseMs);
    }
    std::fclose(f);
    if (!good) sleep_(kRetryPauseMs);
  }
  if (!good) return -1;
  // Runs once, after a complete read; on failure the buffer may hold part of the scrambled bytes.
  RestoreBytes(buffer, e.size);
  return static_cast<int>(e.size);
}

int CPackFile::ReadMember(const std::string& name, std::unique_ptr<uint8_t[]>* bytes) const {
  const int size = GetSize(name);
  if (size < 0) return -1;
  // The spare byte is not set here. nothrow turns a failed allocation into the -2 below.
  bytes->reset(new (std::nothrow) uint8_t[static_cast<size_t>(size) + 1]);
  if (!*bytes) return -2;
  return Read(name, bytes->get()) == size ? size : -1;  // unreadable counts as damaged
}
