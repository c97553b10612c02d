/*
 * Collects log lines in memory and adds them, scrambled, to a file on request. LogMessage and
 * LogWrite format a line and hand it to gLog, where Append queues it and drops the oldest lines
 * beyond the byte limit. WriteFile reduces a name to one inside the executable's directory, and
 * WriteFileAt rebuilds the whole file from its old bytes and the queue. The queue is emptied only
 * after a successful write, so a failed one can be repeated without losing or doubling lines.
 */
#include "base/log.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/game_path.h"
#include "platform/stored_file.h"
#include "platform/text_convert.h"
#include "base/scramble.h"

// Built before every other global object (and so destroyed after them all),
// so that any of them may log.
CLogBuffer gLog __attribute__((init_priority(101)));

namespace {

constexpr size_t kLineBufferSize = 1024;  // at most 1023 bytes and the NUL

}  // namespace

bool CLogBuffer::Append(const std::string& line) {
  std::string text = line;
  if (text.find('\n') == std::string::npos) text += '\n';
  kept_bytes_ += text.size();
  lines_.push_back(std::move(text));
  // A single line larger than the limit stays, which also keeps lines_.back() valid for the echo
  // below.
  while (kept_bytes_ > keep_bytes_ && lines_.size() > 1) {
    kept_bytes_ -= lines_.front().size();
    lines_.pop_front();
    ++dropped_lines_;
  }
  if (echo_) echo_(lines_.back());
  return true;
}

std::string CLogBuffer::DroppedLinesNote() const {
  if (dropped_lines_ == 0) return std::string();
  return "[ : 0] log: " + std::to_string(dropped_lines_) + " earlier lines were dropped; the last " +
         std::to_string(keep_bytes_) + " bytes of lines are kept\n";
}

void CLogBuffer::Clear() {
  lines_.clear();
  kept_bytes_ = 0;
  dropped_lines_ = 0;
}

void CLogBuffer::WriteFile(const std::string& file_name) {
  // Shift-JIS names are created in their UTF-8 form (no byte of which is a
  // separator by accident).
  std::string name = SjisToUtf8(file_name);
  for (char& c : name)
    if (c == '/' || c == '\\') c = '_';
  if (name.empty() || name == "." || name == ".." || name.find('\0') != std::string::npos) return;
  WriteFileAt(GetExeDir() + "/" + name);
}

void CLogBuffer::WriteFileAt(const std::string& full_path) {
  std::vector<uint8_t> bytes;
  std::error_code ec;
  // An unreadable file must not pass for an empty one: the write below replaces the whole file,
  // and its old lines would be lost. A missing file sets no error and starts empty.
  if (std::filesystem::exists(full_path, ec) && !ReadWholeFile(full_path, &bytes)) return;
  if (ec) return;
  bytes.reserve(bytes.size() + kept_bytes_ + kept_bytes_ / 16 + 256);
  auto append = [&bytes](const std::string& line) {
    for (char c : line) {
      const uint8_t s = ScrambleByte(static_cast<uint8_t>(c));
      // The test is on the scrambled byte, not on the text's newline, and the 0x0D goes in
      // unscrambled.
      if (s == 0x0A) bytes.push_back(0x0D);
      bytes.push_back(s);
    }
  };
  append(DroppedLinesNote());
  for (const std::string& line : lines_) append(line);
  if (WriteFileAtomic(full_path, bytes.data(), bytes.size())) Clear();
}

void LogWrite(int level, const std::string& message, const std::string& source, int line) {
  char buf[kLineBufferSize];
  // A cut message loses its end, including a final newline; Append then adds one.
  std::snprintf(buf, sizeof buf, "[%s : %d] %s", source.c_str(), line, message.c_str());
  gLog.Append(buf);
}

void LogMessage(int level, const std::string& message) { LogWrite(level, message, std::string(), 0); }

std::string LogFileName(const std::string& prefix, const std::tm& local_date) {
  // tm_year counts from 1900.
  char date[48];
  // A tm_year of 124 gives 24, and a tm_mon of 0 gives 01.
  std::snprintf(date, sizeof date, "_20%02d%02d%02d.log", local_date.tm_year + 1900 - 2000, local_date.tm_mon + 1,
                local_date.tm_mday);
  return prefix + date;
}
