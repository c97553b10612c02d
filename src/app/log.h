// The in-memory log: lines collect for the whole run and reach the
// scrambled log file only at exit.
#pragma once

#include <deque>
#include <functional>
#include <string>

class CLogBuffer {
 public:
  // Applies the line-end rule and queues the line. Always true.
  bool Append(const std::string& line);
  // Appends every queued line, scrambled, to the file beside the executable
  // and empties the queue.
  void WriteFile(const std::string& file_name);
  // Same, to a full path (tests, and the exit path once it has the name).
  void WriteFileAt(const std::string& full_path);

  const std::deque<std::string>& Lines() const { return lines_; }
  void Clear() { lines_.clear(); }

  // Called with every appended line (the runner's --log-stderr).
  void SetEcho(std::function<void(const std::string&)> echo) { echo_ = std::move(echo); }

 private:
  std::deque<std::string> lines_;
  std::function<void(const std::string&)> echo_;
};

extern CLogBuffer gLog;

// "[%s : %d] %s" from source, line and message, cut to 1023 bytes.
void LogWrite(int level, const std::string& message, const std::string& source, int line);
void LogMessage(int level, const std::string& message);
