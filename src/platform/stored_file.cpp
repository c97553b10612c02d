#include "platform/stored_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

bool ReadWholeFile(const std::string& path, std::vector<uint8_t>* out) {
  out->clear();
  FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) return false;
  uint8_t buf[65536];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out->insert(out->end(), buf, buf + n);
  const bool ok = std::ferror(f) == 0;
  std::fclose(f);
  if (!ok) out->clear();
  return ok;
}

namespace {

constexpr char kTempMark[] = ".tmp-";
// mkostemp's six letters or digits.
constexpr size_t kTempSuffixLength = 6;

bool WriteAll(int fd, const uint8_t* p, size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, p, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

bool IsTempSuffix(const char* suffix) {
  size_t n = 0;
  for (; suffix[n] != '\0'; ++n) {
    const char c = suffix[n];
    const bool alnum = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    if (!alnum || n >= kTempSuffixLength) return false;
  }
  return n == kTempSuffixLength;
}

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

int LockRetryingInterrupts(int fd, int operation) {
  int result;
  while ((result = ::flock(fd, operation)) != 0 && errno == EINTR) {
  }
  return result;
}

// Creates and locks a new temporary for path; -1 when none can be made.
// The lock tells a running write from one that was cut short, since it
// goes with the process. A sweep may take an unlocked temporary in the
// moment between its creation and its lock; then another name is tried.
// Where the file system has no locks the temporary stays unlocked, and no
// sweep removes it either (a sweep needs the lock too).
int CreateLockedTemp(const std::string& path, std::string* temp) {
  for (int attempt = 0; attempt < 4; ++attempt) {
    *temp = path + kTempMark + std::string(kTempSuffixLength, 'X');
    const int fd = ::mkostemp(temp->data(), O_CLOEXEC);
    if (fd < 0) return -1;
    if (LockRetryingInterrupts(fd, LOCK_EX) != 0) return fd;
    struct stat held;
    struct stat named;
    if (::fstat(fd, &held) == 0 && ::stat(temp->c_str(), &named) == 0 && SameFile(held, named)) return fd;
    // Swept away before it was locked: the name is gone (or no longer
    // ours), so there is nothing to remove.
    ::close(fd);
  }
  return -1;
}

}  // namespace

void RemoveLeftoverTemporaries(const std::string& path) {
  const size_t slash = path.rfind('/');
  std::string dir = ".";
  if (slash != std::string::npos) dir = slash == 0 ? "/" : path.substr(0, slash);
  const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
  if (base.empty()) return;
  const std::string prefix = base + kTempMark;
  DIR* listing = ::opendir(dir.c_str());
  if (listing == nullptr) return;
  const int dir_fd = ::dirfd(listing);
  while (const struct dirent* entry = ::readdir(listing)) {
    const char* name = entry->d_name;
    if (std::strncmp(name, prefix.c_str(), prefix.size()) != 0 || !IsTempSuffix(name + prefix.size())) continue;
    // Only a regular file, never through a link; the temporary of a write
    // that still runs is locked and stays.
    const int fd = ::openat(dir_fd, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat held;
    struct stat named;
    if (::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && LockRetryingInterrupts(fd, LOCK_EX | LOCK_NB) == 0 &&
        ::fstatat(dir_fd, name, &named, AT_SYMLINK_NOFOLLOW) == 0 && SameFile(held, named)) {
      ::unlinkat(dir_fd, name, 0);
    }
    ::close(fd);
  }
  ::closedir(listing);
}

bool WriteFileAtomic(const std::string& path, const void* data, size_t size) {
  if (path.empty() || path.back() == '/') return false;
  RemoveLeftoverTemporaries(path);
  // The temporary file lies in the target's directory, so the rename never
  // crosses file systems.
  std::string temp;
  const int fd = CreateLockedTemp(path, &temp);
  if (fd < 0) return false;
  // Keep the permissions of the file being replaced; a new file gets the
  // usual ones.
  struct stat st;
  const mode_t mode = ::stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0644;
  bool ok = ::fchmod(fd, mode) == 0;
  ok = ok && WriteAll(fd, static_cast<const uint8_t*>(data), size);
  ok = ok && ::fsync(fd) == 0;
  // The lock lasts while any descriptor of the temporary is open: a second
  // one keeps it until the file has its final name, and the close of the
  // first is checked before the rename.
  const int lock_fd = ::dup(fd);
  if (::close(fd) != 0) ok = false;
  ok = ok && lock_fd >= 0 && ::rename(temp.c_str(), path.c_str()) == 0;
  if (!ok) ::unlink(temp.c_str());
  if (lock_fd >= 0) ::close(lock_fd);
  return ok;
}
