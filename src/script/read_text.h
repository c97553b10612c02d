// The read-text record and its file text.dat: for every script, the
// highest source line the story has reached in it, so that skip mode can
// pass text already seen.
//
// text.dat has no header: one 36-byte record per script, in byte order of
// the names, every byte scrambled (base/scramble.h). Restored, a
// record is
//   0  32  the script name, Shift-JIS, NUL-terminated, zero-filled
//   32  4  the highest line reached, signed, little-endian
// The record count is the file size / 36; a trailing partial record is
// ignored, and of two records with one name the later one wins.
//
// A name holds at most 31 bytes in the file. Longer script names are kept
// under their first 31 bytes, cut back to a whole Shift-JIS character
// (ReadTextKey), both in memory and in the file, so that the progress of
// such a script survives a run like any other.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

constexpr size_t kReadTextRecordSize = 36;
constexpr size_t kReadTextNameSize = 32;  // the field, terminator included

// Script name -> the highest line reached.
using ReadTextLines = std::map<std::string, int32_t>;

// The key a script name is kept under: the name itself when it fits the
// file's name field, else its first 31 bytes without a split double-byte
// character at the end.
std::string ReadTextKey(const std::string& script_name);

// The read-text record of the game and its file text.dat in the game
// directory (read_text_record.cpp). The game keeps one for the whole run.
class CReadText {
 public:
  // Fills the record from text.dat of the game directory. False when the
  // file is missing (the record starts empty) or cannot be read: then the
  // record starts empty too and the file is kept as it is, never saved
  // over for the rest of the run. Run once by the game's Init.
  bool LoadTextDat();
  // Raises the script's entry to line (an entry never goes down; a missing
  // one starts at 0).
  void MarkTextRead(const std::string& name, int32_t line);
  // Writes the whole record to text.dat, atomically. False (logged; the
  // file and the record unchanged) when it cannot be written, when it was
  // kept at start-up, or before LoadTextDat has run (nothing has been read
  // yet that could be saved).
  bool SaveReadTextData();
  // The highest line recorded for a script (0 when it has none).
  int32_t ReadTextLine(const std::string& name) const;
  // Every script's entry, as text.dat would hold them.
  const ReadTextLines& Lines() const { return ReadTextMap; }

 private:
  ReadTextLines ReadTextMap;      // script name (ReadTextKey) -> highest line reached
  uint8_t text_dat_writable = 0;  // LoadTextDat ran and found text.dat readable or missing
};

// text.dat's bytes for the map, scrambled.
std::vector<uint8_t> SerializeReadText(const ReadTextLines& lines);
// Fills *lines from text.dat's bytes (scrambled). A name is read up to its
// terminator, at most 32 bytes.
void ParseReadText(const uint8_t* bytes, size_t size, ReadTextLines* lines);
