// One copy of the game per title: a lock that the system frees when the
// process ends, and a way for a later copy to ask the running one to come
// to the front.
//
// The lock is an flock on "adv-<uid>-<hash>.lock" in $XDG_RUNTIME_DIR (or
// /tmp), the hash taken over the title's bytes, so the title never becomes
// part of a path. The first copy also listens on an abstract unix socket
// named from the same hash; a raise request is a connection to it.
#pragma once

#include <cstdint>
#include <string>

#include "platform/platform_clock.h"

class CSingleInstance {
 public:
  enum class Result {
    kFirst,           // the lock is ours
    kAlreadyRunning,  // another process holds it
    kError            // no lock could be made (the caller decides)
  };

  CSingleInstance() = default;
  ~CSingleInstance();
  CSingleInstance(const CSingleInstance&) = delete;
  CSingleInstance& operator=(const CSingleInstance&) = delete;

  // Takes the lock for the title (Shift-JIS bytes as read). On kFirst the
  // raise listener is open as well (when the socket name is free).
  Result Acquire(const std::string& title_sjis);
  // First copy: true once for each raise request received since the last
  // call. Never blocks.
  bool PollRaiseRequest();
  // Frees the lock and the listener (also done by the destructor and, for
  // the lock, by the system at process exit).
  void Release();
  bool Held() const { return lock_fd_ >= 0; }
  bool Listening() const { return listen_fd_ >= 0; }

  // Second copy: asks the first to raise its window. Retries every
  // retry_ms (sleeping on the clock) until timeout_ms has passed, while the
  // first copy is still starting. True once the request was delivered.
  static bool SendRaiseRequest(const std::string& title_sjis, IClock& clock, uint32_t timeout_ms = 5000,
                               uint32_t retry_ms = 50);

  // The names derived from a title.
  static std::string LockPath(const std::string& title_sjis);
  static std::string SocketName(const std::string& title_sjis);  // without the leading NUL

 private:
  int lock_fd_ = -1;
  int listen_fd_ = -1;
};
