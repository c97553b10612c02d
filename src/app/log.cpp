#include "app/log.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/game_path.h"
#include "platform/stored_file.h"
#include "platform/text_convert.h"
#include "resources/scramble.h"

// Built before every other global object (and so destroyed after them all),
// so that any of them may log.
CLogBuffer gLog __attribute__((init_priority(101)));

namespace {

constexpr size_t kLineBufferSize = 1024;  // at most 1023 bytes and the NUL

}  // namespace

bool CLogBuffer::Append(const std::string& line) {
  std::string text = line;
  if (text.find('\n') == std::string::npos) text += '\n';
  lines_.push_back(text);
  if (echo_) echo_(lines_.back());
  return true;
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
  if (std::filesystem::exists(full_path, ec) && !ReadWholeFile(full_path, &bytes)) return;
  if (ec) return;
  for (const std::string& line : lines_) {
    for (char c : line) {
      const uint8_t s = ScrambleByte(static_cast<uint8_t>(c));
      if (s == 0x0A) bytes.push_back(0x0D);
      bytes.push_back(s);
    }
  }
  if (WriteFileAtomic(full_path, bytes.data(), bytes.size())) lines_.clear();
}

void LogWrite(int level, const std::string& message, const std::string& source, int line) {
  char buf[kLineBufferSize];
  std::snprintf(buf, sizeof buf, "[%s : %d] %s", source.c_str(), line, message.c_str());
  gLog.Append(buf);
}

void LogMessage(int level, const std::string& message) { LogWrite(level, message, std::string(), 0); }

std::string LogFileName(const std::string& prefix, int year, int month, int day) {
  char date[32];
  std::snprintf(date, sizeof date, "_20%02d%02d%02d.log", year - 2000, month, day);
  return prefix + date;
}
