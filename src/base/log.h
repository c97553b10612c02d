// The in-memory log: lines collect for the whole run and reach the
// scrambled log file only at exit. Main thread only (the queue is not
// locked).
//
// The queue keeps the newest lines only, whole, up to a number of bytes
// (kLogKeepBytes for the game's log): a script that logs thousands of
// lines a frame cannot fill the memory. Once lines have been dropped from
// the front, the file gets one line before the kept ones that says how
// many.
//
// The file is appended to: each line's bytes are scrambled and every
// scrambled byte 0x0A is stored as 0x0D 0x0A (the line ends of a text-mode
// file); nothing else is changed. A reader turns 0x0D 0x0A back into 0x0A
// before restoring the bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <deque>
#include <functional>
#include <string>

// What the game's log keeps: the last 4 MB of lines.
constexpr size_t kLogKeepBytes = 4u << 20;

class CLogBuffer {
 public:
  explicit CLogBuffer(size_t keep_bytes = kLogKeepBytes) : keep_bytes_(keep_bytes) {}

  // Applies the line-end rule (a 0x0A is appended unless the line already
  // holds one) and queues the line, dropping the oldest lines while the
  // queue holds more than its bytes (the newest line always stays). Always
  // true.
  bool Append(const std::string& line);
  // Appends the dropped-lines line (when lines were dropped) and every
  // queued line, scrambled, to the file beside the executable and empties
  // the queue. The file name comes from the game's data, so it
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
  // The bytes of the queued lines, and how many lines were dropped since
  // the queue was last emptied.
  size_t KeptBytes() const { return kept_bytes_; }
  uint64_t DroppedLines() const { return dropped_lines_; }
  // The line that stands for the dropped ones in the file; empty while none
  // was dropped.
  std::string DroppedLinesNote() const;
  void Clear();

  // Called with every appended line (the runner's --log-stderr).
  void SetEcho(std::function<void(const std::string&)> echo) { echo_ = std::move(echo); }

 private:
  size_t keep_bytes_;
  std::deque<std::string> lines_;
  size_t kept_bytes_ = 0;
  uint64_t dropped_lines_ = 0;
  std::function<void(const std::string&)> echo_;
};

extern CLogBuffer gLog;

// "[%s : %d] %s" from source, line and message, cut to 1023 bytes.
void LogWrite(int level, const std::string& message, const std::string& source, int line);
void LogMessage(int level, const std::string& message);

// The log file name "%s_20%02d%02d%02d.log" for a local date: the prefix,
// then the year - 2000, the month (1 to 12) and the day, two digits each.
std::string LogFileName(const std::string& prefix, const std::tm& local_date);
