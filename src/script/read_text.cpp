/*
 * Converts the map of reached lines to and from fixed-size scrambled records. Each record is
 * filled in a zeroed buffer and scrambled last; parsing restores the bytes before reading any
 * field. Both directions pass names through ReadTextKey, so a script has one key in memory and in
 * the file.
 */
#include "script/read_text.h"

#include <cstring>

#include "base/scramble.h"
#include "script/scene_record.h"

std::string ReadTextKey(const std::string& script_name) {
  // The terminator ends the name in the file, so a key holds no NUL.
  return script_name.substr(0, SjisCutLength(script_name, kReadTextNameSize - 1));
}

std::vector<uint8_t> SerializeReadText(const ReadTextLines& lines) {
  std::vector<uint8_t> bytes;
  bytes.reserve(lines.size() * kReadTextRecordSize);
  for (const auto& [name, line] : lines) {
    uint8_t record[kReadTextRecordSize] = {};
    const std::string stored = ReadTextKey(name);
    std::memcpy(record, stored.data(), stored.size());
    const uint32_t value = static_cast<uint32_t>(line);
    for (int i = 0; i < 4; ++i) record[kReadTextNameSize + i] = static_cast<uint8_t>(value >> (8 * i));
    ScrambleBytes(record, sizeof record);
    bytes.insert(bytes.end(), record, record + sizeof record);
  }
  return bytes;
}

void ParseReadText(const uint8_t* bytes, size_t size, ReadTextLines* lines) {
  // A size of 100 bytes gives 2 records, and the last 28 bytes are left unread.
  const size_t count = size / kReadTextRecordSize;
  for (size_t r = 0; r < count; ++r) {
    uint8_t record[kReadTextRecordSize];
    std::memcpy(record, bytes + r * kReadTextRecordSize, sizeof record);
    RestoreBytes(record, sizeof record);
    size_t length = 0;
    while (length < kReadTextNameSize && record[length] != 0) ++length;
    const std::string name(reinterpret_cast<const char*>(record), length);
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i) value |= static_cast<uint32_t>(record[kReadTextNameSize + i]) << (8 * i);
    (*lines)[ReadTextKey(name)] = static_cast<int32_t>(value);
  }
}
