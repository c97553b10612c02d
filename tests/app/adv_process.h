// Runs the built program (build/adv) as a child process in a game
// directory, its stdout and stderr read through one pipe.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "platform/text_convert.h"

class AdvProcess {
 public:
  AdvProcess() = default;
  AdvProcess(const AdvProcess&) = delete;
  AdvProcess& operator=(const AdvProcess&) = delete;
  ~AdvProcess() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      Wait();
    }
    if (fd_ >= 0) close(fd_);
  }

  static std::string Binary() { return std::string(ADV_BINARY_DIR) + "/adv"; }

  // env: variables set for the child only.
  bool Start(const std::string& dir, const std::vector<std::string>& args,
             const std::vector<std::pair<std::string, std::string>>& env = {}) {
    int pipe_fds[2];
    if (pipe(pipe_fds) != 0) return false;
    const std::string binary = Binary();
    std::vector<std::string> words = {binary};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    pid_ = fork();
    if (pid_ < 0) return false;
    if (pid_ == 0) {
      dup2(pipe_fds[1], 1);
      dup2(pipe_fds[1], 2);
      close(pipe_fds[0]);
      close(pipe_fds[1]);
      if (chdir(dir.c_str()) != 0) _exit(126);
      for (const auto& [name, value] : env) setenv(name.c_str(), value.c_str(), 1);
      execv(binary.c_str(), argv.data());
      _exit(127);
    }
    close(pipe_fds[1]);
    fd_ = pipe_fds[0];
    return true;
  }

  // Reads the output until it holds text (true) or the stream ends.
  bool ReadUntil(const std::string& text) {
    while (output_.find(text) == std::string::npos) {
      if (!ReadSome()) return false;
    }
    return true;
  }

  void Signal(int sig) {
    if (pid_ > 0) kill(pid_, sig);
  }

  // Reads the rest of the output and waits: the exit status (0..255), or
  // 1000 + the signal that ended the process.
  int Wait() {
    while (ReadSome()) {
    }
    if (pid_ <= 0) return status_;
    int raw = 0;
    while (waitpid(pid_, &raw, 0) < 0) {
    }
    pid_ = -1;
    status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : 1000 + WTERMSIG(raw);
    return status_;
  }

  const std::string& Output() const { return output_; }

 private:
  bool ReadSome() {
    if (fd_ < 0) return false;
    char buffer[4096];
    const ssize_t n = read(fd_, buffer, sizeof buffer);
    if (n <= 0) {
      close(fd_);
      fd_ = -1;
      return false;
    }
    output_.append(buffer, static_cast<size_t>(n));
    return true;
  }

  pid_t pid_ = -1;
  int fd_ = -1;
  int status_ = -1;
  std::string output_;
};

struct AdvRun {
  int status = -1;
  std::string output;
};

inline AdvRun RunAdv(const std::string& dir, const std::vector<std::string>& args,
                     const std::vector<std::pair<std::string, std::string>>& env = {}) {
  AdvProcess process;
  AdvRun run;
  if (!process.Start(dir, args, env)) return run;
  run.status = process.Wait();
  run.output = process.Output();
  return run;
}

// True when the texts (Shift-JIS) stand in the output (UTF-8) in this
// order.
inline ::testing::AssertionResult InOrder(const std::string& output, const std::vector<std::string>& texts) {
  size_t at = 0;
  for (const std::string& sjis : texts) {
    const std::string text = SjisToUtf8(sjis);
    const size_t found = output.find(text, at);
    if (found == std::string::npos) return ::testing::AssertionFailure() << "missing after " << at << ": " << text;
    at = found + text.size();
  }
  return ::testing::AssertionSuccess();
}
