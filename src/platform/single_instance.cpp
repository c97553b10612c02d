/*
 * Keeps one running copy per user and title, and carries raise requests between copies. Acquire
 * takes the flock first and opens the listening socket only once the lock is held; failing to
 * listen still gives kFirst. A later copy that gets kAlreadyRunning can call SendRaiseRequest,
 * whose bare connection is the whole message, and the first copy collects it in PollRaiseRequest.
 * Both names come from NameStem, so the copies must pass identical title bytes.
 */
#include "platform/single_instance.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstddef>
#include <cstring>

namespace {

uint64_t TitleHash(const std::string& title) {
  uint64_t h = 1469598103934665603ull;  // FNV-1a, 64 bits
  for (unsigned char c : title) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}

// The longest stem is 31 characters (4, up to 10 uid digits, 1, then 16 hex digits), so buf never
// cuts it short.
std::string NameStem(const std::string& title) {
  char buf[64];
  snprintf(buf, sizeof(buf), "adv-%u-%016llx", static_cast<unsigned>(getuid()),
           static_cast<unsigned long long>(TitleHash(title)));
  return buf;
}

std::string LockDir() {
  const char* runtime = getenv("XDG_RUNTIME_DIR");
  if (runtime && runtime[0] == '/') {
    struct stat st;
    if (stat(runtime, &st) == 0 && S_ISDIR(st.st_mode) && access(runtime, W_OK) == 0) return runtime;
  }
  return "/tmp";
}

// An abstract name is compared over its full length, so len stops right after the name; passing
// sizeof(sockaddr_un) would make the trailing zeros part of it.
bool SocketAddress(const std::string& title, sockaddr_un* addr, socklen_t* len) {
  std::string name = CSingleInstance::SocketName(title);
  memset(addr, 0, sizeof(*addr));
  addr->sun_family = AF_UNIX;
  if (name.size() + 1 > sizeof(addr->sun_path)) return false;
  // Abstract namespace: a leading NUL, no file.
  memcpy(addr->sun_path + 1, name.data(), name.size());
  *len = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
  return true;
}

}  // namespace

std::string CSingleInstance::LockPath(const std::string& title_sjis) {
  return LockDir() + "/" + NameStem(title_sjis) + ".lock";
}

std::string CSingleInstance::SocketName(const std::string& title_sjis) {
  return NameStem(title_sjis) + ".raise";
}

CSingleInstance::~CSingleInstance() { Release(); }

void CSingleInstance::Release() {
  if (listen_fd_ >= 0) close(listen_fd_);
  if (lock_fd_ >= 0) close(lock_fd_);  // closing drops the flock
  listen_fd_ = -1;
  lock_fd_ = -1;
}

CSingleInstance::Result CSingleInstance::Acquire(const std::string& title_sjis) {
  // A lock still held here would conflict with the new open of the same file and give
  // kAlreadyRunning.
  Release();
  std::string path = LockPath(title_sjis);
  // O_NOFOLLOW: a link planted under the name in a shared /tmp is refused.
  int fd = open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return Result::kError;
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != getuid()) {
    close(fd);
    return Result::kError;
  }
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // Saved first, since close may change errno.
    int err = errno;
    close(fd);
    return err == EWOULDBLOCK ? Result::kAlreadyRunning : Result::kError;
  }
  lock_fd_ = fd;

  sockaddr_un addr;
  socklen_t len = 0;
  if (SocketAddress(title_sjis, &addr, &len)) {
    // Non-blocking, so accept4 in PollRaiseRequest returns at once when nothing waits.
    int s = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (s >= 0) {
      if (bind(s, reinterpret_cast<sockaddr*>(&addr), len) == 0 && listen(s, 8) == 0) {
        listen_fd_ = s;
      } else {
        close(s);  // the name is taken; run without the listener
      }
    }
  }
  return Result::kFirst;
}

bool CSingleInstance::PollRaiseRequest() {
  if (listen_fd_ < 0) return false;
  bool requested = false;
  // Drains the waiting connections, so several requests between two calls give a single true.
  for (;;) {
    int c = accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (c < 0) break;  // EAGAIN: nothing waiting
    // Only connections from our own user count.
    struct ucred cred;
    socklen_t cred_len = sizeof(cred);
    if (getsockopt(c, SOL_SOCKET, SO_PEERCRED, &cred, &cred_len) == 0 && cred.uid == getuid()) {
      requested = true;
    }
    close(c);
  }
  return requested;
}

bool CSingleInstance::SendRaiseRequest(const std::string& title_sjis, IClock& clock, uint32_t timeout_ms,
                                       uint32_t retry_ms) {
  sockaddr_un addr;
  socklen_t len = 0;
  if (!SocketAddress(title_sjis, &addr, &len)) return false;
  if (retry_ms == 0) retry_ms = 1;
  // Counted attempts rather than a deadline, so a clock that does not move
  // while sleeping still ends the loop.
  uint32_t attempts = timeout_ms / retry_ms + 1;
  // The defaults give 5000 / 50 + 1 = 101 attempts with 100 sleeps between them.
  for (uint32_t i = 0; i < attempts; ++i) {
    int s = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (s < 0) return false;
    // Succeeds once the connection is queued at the listener, before it is accepted, so true
    // doesn't mean the window was raised.
    bool ok = connect(s, reinterpret_cast<sockaddr*>(&addr), len) == 0;
    close(s);
    if (ok) return true;
    if (i + 1 < attempts) clock.SleepMs(retry_ms);
  }
  return false;
}
