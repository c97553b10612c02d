// The scene record: one fixed-size snapshot of a running story, 6,640
// bytes, which is also the contents of a save slot file and of each entry
// of the rollback history; and the backlog entry the rollback screen shows.
//
// Stored layout (little-endian; text fields are NUL-terminated Shift-JIS,
// written zero-filled past their terminator; integers 32-bit signed unless
// noted; flags are bytes):
//   0x0000    4  version (unsigned), always 1000
//   0x0004   64  script name, as the token stream was loaded ("SCP\...")
//   0x0044    4  token position of the text command ("@text," token)
//   0x0048  384  character picture names, 6 x 64, index 2 x slot + buffer
//   0x01C8   12  shown buffer of each character slot, 3 integers
//   0x01D4   24  alpha of each character buffer, 6 integers
//   0x01EC   12  position code of each character slot, 3 integers
//   0x01F8    3  visible flag of each character slot
//   0x01FB    1  character animation running
//   0x01FC    1  character wave (read live by the character layer)
//   0x01FD  128  background picture names, 2 x 64, one per channel
//   0x027D   67  reserved
//   0x02C0    4  current background channel
//   0x02C4    1  reserved
//   0x02C5    1  background wave (read live by the background layer)
//   0x02C6    2  reserved
//   0x02C8 1792  clickable-region label table, 7 regions x 32 x 8 bytes
//   0x09C8   28  clickable-region label counters, 7 integers
//   0x09E4    4  clickable block start (token index)
//   0x09E8    4  current clickable region
//   0x09EC    1  clickable scope flag
//   0x09ED   64  clickable mask picture name
//   0x0A2D  512  effect channel file names, 8 x 64
//   0x0C2D    8  effect channel playing flags
//   0x0C35    8  effect channel looping flags
//   0x0C3D   35  reserved
//   0x0C60   64  music file name
//   0x0CA0    1  music playing
//   0x0CA1    1  music looping
//   0x0CA2    6  reserved
//   0x0CA8 2816  character-name table, 128 entries of 22 bytes:
//                  name 18 (17 bytes at most), colour u16, name-plate flag,
//                  pad
//   0x17A8    1  name plate shown
//   0x17A9    1  reserved
//   0x17AA   78  last movie file name
//   0x17F8    1  rollback enabled
//   0x17F9   63  slot comment (a line break is 0x0A)
//   0x1838   36  $FAV 0..5, then 3 reserved integers
//   0x185C  404  local variables $[0] .. $[100]
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

constexpr size_t kSaveRecordSize = 6640;
constexpr uint32_t kSaveRecordVersion = 1000;
constexpr size_t kCharNameEntrySize = 22;

constexpr int kCharNameCount = 128;   // entries of the character-name table
constexpr int kChrSlotCount = 3;      // character slots A, B, C
constexpr int kChrBufferCount = 6;    // two buffers per slot
constexpr int kBgChannelCount = 2;
constexpr int kSeRecordChannels = 8;  // effect channels recorded
constexpr int kClickRegionCount = 7;
constexpr int kClickLabelsPerRegion = 32;
constexpr int kClickLabelBytes = 8;
constexpr int kFavCount = 6;
constexpr int kFavReserved = 3;
constexpr int kLocalVarCount = 101;

constexpr size_t kRecordNameBytes = 64;     // every file and picture name field
constexpr size_t kSpeakerNameBytes = 18;    // character-name table entry
constexpr size_t kMovieNameBytes = 78;
constexpr size_t kCommentBytes = 63;

// How a scene is restored from its record: a save slot loaded, or an entry
// of the rollback history.
enum class RestoreVariant { kLoad, kRollback };

// One row of the character-name table.
struct CharNameEntry {
  char name[kSpeakerNameBytes] = {};
  uint16_t color = 0;       // glyph colour handed to the message window
  uint8_t name_plate = 0;   // 1: the name plate shows with this speaker
  uint8_t pad = 0;

  // What @def_text writes into every place first: no name, colour 0xFFFF,
  // no name plate.
  static CharNameEntry Empty();
};

// The state of a clickable-region wait: a colour-mask picture whose seven
// pure colours number the regions, labels per region, and where the block
// began. No script command enters such a wait, so it stays empty; the game
// object and the record carry it all the same.
struct ClickRegionState {
  uint8_t labels[kClickRegionCount][kClickLabelsPerRegion][kClickLabelBytes] = {};
  int32_t label_counts[kClickRegionCount] = {};
  int32_t block_start = 0;   // token index
  int32_t region = 0;
  uint8_t scope = 0;
  char mask[kRecordNameBytes] = {};
};

struct SaveRecord {
  uint32_t version = kSaveRecordVersion;
  char script_name[kRecordNameBytes] = {};
  int32_t token_position = 0;
  char chr_names[kChrBufferCount][kRecordNameBytes] = {};
  int32_t chr_shown_buffer[kChrSlotCount] = {};
  int32_t chr_alpha[kChrBufferCount] = {};
  int32_t chr_position[kChrSlotCount] = {};
  uint8_t chr_visible[kChrSlotCount] = {};
  uint8_t chr_anime_running = 0;
  uint8_t chr_wave = 0;
  char bg_names[kBgChannelCount][kRecordNameBytes] = {};
  uint8_t reserved_027d[67] = {};
  int32_t bg_channel = 0;
  uint8_t reserved_02c4 = 0;
  uint8_t bg_wave = 0;
  uint8_t reserved_02c6[2] = {};
  ClickRegionState click;
  char se_names[kSeRecordChannels][kRecordNameBytes] = {};
  uint8_t se_playing[kSeRecordChannels] = {};
  uint8_t se_looping[kSeRecordChannels] = {};
  uint8_t reserved_0c3d[35] = {};
  char bgm_name[kRecordNameBytes] = {};
  uint8_t bgm_playing = 0;
  uint8_t bgm_looping = 0;
  uint8_t reserved_0ca2[6] = {};
  CharNameEntry char_names[kCharNameCount] = {};
  uint8_t name_plate_shown = 0;
  uint8_t reserved_17a9 = 0;
  char movie_name[kMovieNameBytes] = {};
  uint8_t rollback_enabled = 0;
  char comment[kCommentBytes] = {};
  int32_t fav[kFavCount] = {};
  int32_t fav_reserved[kFavReserved] = {};
  int32_t local_vars[kLocalVarCount] = {};

  // Everything zero, version 1000.
  void Clear() { *this = SaveRecord(); }

  void Serialize(uint8_t out[kSaveRecordSize]) const;
  // False when a text field of the bytes held no terminator (a damaged
  // file); the field is then cut at its last byte and the rest is read.
  bool Deserialize(const uint8_t in[kSaveRecordSize]);
};

// The backlog: the last texts as the rollback screen lists them.
constexpr size_t kBacklogLineBytes = 62;   // 60 bytes of text at most
constexpr size_t kBacklogNameBytes = 16;   // 15 bytes of name at most
constexpr size_t kBacklogLineMax = 60;

struct BacklogEntry {
  char lines[3][kBacklogLineBytes] = {};
  char name[kBacklogNameBytes] = {};
  uint8_t name_plate = 0;
};

// The text of a fixed NUL-terminated field (up to its terminator or its
// end).
std::string RecordText(const char* field, size_t size);
template <size_t N>
std::string RecordText(const char (&field)[N]) {
  return RecordText(field, N);
}

// A file or picture name into its field, zero-filled. A name that does not
// fit (size bytes or more, or with a NUL inside) is refused: false, the
// field unchanged; a cut name would name another file.
bool SetRecordName(char* field, size_t size, const std::string& name);
template <size_t N>
bool SetRecordName(char (&field)[N], const std::string& name) {
  return SetRecordName(field, N, name);
}

// A display text (speaker name, comment) into its field, zero-filled; a
// text that does not fit is cut after its last whole Shift-JIS character
// that does, so no half character is left at the end.
void SetDisplayText(char* field, size_t size, const std::string& text);
template <size_t N>
void SetDisplayText(char (&field)[N], const std::string& text) {
  SetDisplayText(field, N, text);
}

// The byte length of the longest head of text that ends on a character
// boundary and is at most max_bytes long.
size_t SjisCutLength(const std::string& text, size_t max_bytes);
