// The in-memory log: lines collect for the whole run and reach the
// scrambled log file only at exit. Main thread only (the queue is not
// locked).
//
// The file is appended to: each line's bytes are scrambled and every
// scrambled byte 0x0A is stored as 0x0D 0x0A (the line ends of a text-mode
// file); nothing else is changed. A reader turns 0x0D 0x0A back into 0x0A
// before restoring the bytes.
#pragma once

#include <deque>
#include <functional>
#include <string>

class CLogBuffer {
 public:
  // Applies the line-end rule (a 0x0A is appended unless the line already
  // holds one) and queues the line. Always true.
  bool Append(const std::string& line);
  // Appends every queued line, scrambled, to the file beside the executable
  // and empties the queue. The file name comes from the game's data, so it
  // is kept to one name in that directory: it is created in its UTF-8 form,
  // "/" and "\" become "_", and a name that is empty or "." or ".." writes
  // nothing.
  void WriteFile(const std::string& file_name);
  // Same, to a full path (tests, and the exit path once it has the name).
  // The file is replaced atomically by its old contents plus the lines; when
  // that fails (or an existing file cannot be read) the file is left as it
  // was and the lines stay queued.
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

// The log file name "%s_20%02d%02d%02d.log": the prefix, then year - 2000,
// month and day, two digits each.
std::string LogFileName(const std::string& prefix, int year, int month, int day);
