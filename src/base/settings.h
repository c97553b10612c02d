// The settings record and its file system.dat: 252 bytes, little-endian,
// no header. Every field, the padding included, is stored byte for byte
// (field by field, see Serialize), so a file from another installation
// loads unchanged.
//
// The game object holds one SettingsBlock and the loaded window-mode byte
// (1 before any load), and calls:
//   LoadSystemData:     LoadSettingsFile(path, &settings, &loaded_window_byte)
//   SaveSystemData:     SaveSettingsFile(path, &settings, loaded_window_byte)
//   SetDefaultSettings: SetDefaultSettings(&settings), and it clears the
//                       gallery-unlock record itself.
// with path = the game directory's "system.dat" (ResolveGamePath with
// for_create, see platform/game_path.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

constexpr size_t kSettingsSize = 252;
constexpr int kSysVarCount = 33;
constexpr int kCharVoiceCount = 9;

struct SettingsBlock {
  uint8_t window_mode = 0;              // 0x00 1 in a window, 0 full screen
  uint8_t pad_01[3] = {};               // 0x01
  int32_t text_speed = 0;               // 0x04 0..7
  int32_t reserved_08 = 0;              // 0x08
  int32_t auto_speed = 0;               // 0x0C 0..7
  int32_t text_style = 0;               // 0x10 0 none, 1 drop shadow, 2 outline
  uint8_t skip_unread = 0;              // 0x14 skip also unread text
  uint8_t pad_15[3] = {};               // 0x15
  int32_t effect_speed = 0;             // 0x18 0 normal, 1 fast, 2 none
  uint8_t auto_at_choice = 0;           // 0x1C auto mode continues at a choice
  uint8_t skip_at_choice = 0;           // 0x1D skip mode continues at a choice
  uint8_t bgm_on = 0;                   // 0x1E
  uint8_t pad_1f = 0;                   // 0x1F
  int32_t bgm_level = 0;                // 0x20 0..8
  uint8_t se_on = 0;                    // 0x24 effects and interface sounds
  uint8_t pad_25[3] = {};               // 0x25
  int32_t se_level = 0;                 // 0x28 0..8
  uint8_t voice_on = 0;                 // 0x2C
  uint8_t pad_2d[3] = {};               // 0x2D
  int32_t voice_level = 0;              // 0x30 0..8
  uint8_t char_voice_on[kCharVoiceCount] = {};     // 0x34 stored only
  uint8_t pad_3d[3] = {};                          // 0x3D
  int32_t char_voice_level[kCharVoiceCount] = {};  // 0x40 stored only
  int32_t reserved_64 = 0;              // 0x64
  int32_t movie_level = 0;              // 0x68 0..8
  uint8_t reserved_6c = 0;              // 0x6C
  uint8_t movie_full_res = 0;           // 0x6D 1 DATA\1\, 0 DATA\2\ (low resolution)
  uint8_t confirm_overwrite = 0;        // 0x6E confirm before overwriting a save slot
  uint8_t pad_6f = 0;                   // 0x6F
  int32_t file_cache_size = 0;          // 0x70 stored only
  uint8_t vsync = 0;                    // 0x74 stored only
  uint8_t pad_75[3] = {};               // 0x75
  int32_t sys[kSysVarCount] = {};       // 0x78 $SYS 0..32

  void Serialize(uint8_t out[kSettingsSize]) const;
  void Deserialize(const uint8_t in[kSettingsSize]);
};

// The defaults: text speed 5, auto speed 3, text style 1, effect speed 0,
// music, effects and voices on at level 8, the nine per-character voices on
// at level 8, movie level 8, full-resolution movies, overwrite confirmation
// on, $SYS 0 to 7 zero. Every other field (byte 0 included) is left as it is.
void SetDefaultSettings(SettingsBlock* s);

// Clamps the fields that index fixed tables (text and auto speeds, text
// style, effect speed, the music, effect, voice and movie levels) to their
// ranges, logging each change. True when nothing had to change.
bool ClampSettings(SettingsBlock* s);

// Reads system.dat into *s. A file shorter than the record gives only the
// fields it holds whole; every other field takes its default, byte 0 the
// value of *loaded_window_byte (with a log line). Longer files give their
// first 252 bytes. Then the table-indexing fields are
// clamped and *loaded_window_byte becomes byte 0. False (and *s unchanged)
// when the file cannot be opened or read.
bool LoadSettingsFile(const std::string& path, SettingsBlock* s, uint8_t* loaded_window_byte);

// Sets byte 0 to loaded_window_byte and writes the record atomically. A
// failure is logged and returns false; the record and the old file are then
// unchanged.
bool SaveSettingsFile(const std::string& path, SettingsBlock* s, uint8_t loaded_window_byte);
