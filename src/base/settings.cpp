/*
 * Moves the settings between memory and their fixed 252-byte record. VisitFields names each field
 * with its offset once, and the visitor passed to it decides whether the fields are written, read
 * or filled with defaults. Loading lays the file's bytes over a default record, repairs a field
 * cut by the end of the file, then deserializes and clamps. Saving serializes a copy and changes
 * the caller's block only once the file is written.
 */
#include "base/settings.h"

#include <cstdio>
#include <cstring>

#include "base/log.h"
#include "base/record_fields.h"
#include "platform/stored_file.h"

namespace {

// The one table of the record's layout: every field with its offset.
template <typename Block, typename Io>
void VisitFields(Block& s, Io& io) {
  // The offsets must cover all 252 bytes without a gap: Serialize fills only the visited bytes,
  // and its callers pass uninitialized arrays. That is why the padding is visited as well.
  io.U8(0x00, s.window_mode);
  io.Bytes(0x01, s.pad_01, 3);
  io.I32(0x04, s.text_speed);
  io.I32(0x08, s.reserved_08);
  io.I32(0x0C, s.auto_speed);
  io.I32(0x10, s.text_style);
  io.U8(0x14, s.skip_unread);
  io.Bytes(0x15, s.pad_15, 3);
  io.I32(0x18, s.effect_speed);
  io.U8(0x1C, s.auto_at_choice);
  io.U8(0x1D, s.skip_at_choice);
  io.U8(0x1E, s.bgm_on);
  io.U8(0x1F, s.pad_1f);
  io.I32(0x20, s.bgm_level);
  io.U8(0x24, s.se_on);
  io.Bytes(0x25, s.pad_25, 3);
  io.I32(0x28, s.se_level);
  io.U8(0x2C, s.voice_on);
  io.Bytes(0x2D, s.pad_2d, 3);
  io.I32(0x30, s.voice_level);
  io.Bytes(0x34, s.char_voice_on, kCharVoiceCount);
  io.Bytes(0x3D, s.pad_3d, 3);
  // Nine values of 4 bytes run from 0x40 to 0x63, right up to the next field at 0x64.
  for (int i = 0; i < kCharVoiceCount; ++i) io.I32(0x40 + 4 * i, s.char_voice_level[i]);
  io.I32(0x64, s.reserved_64);
  io.I32(0x68, s.movie_level);
  io.U8(0x6C, s.reserved_6c);
  io.U8(0x6D, s.movie_full_res);
  io.U8(0x6E, s.confirm_overwrite);
  io.U8(0x6F, s.pad_6f);
  io.I32(0x70, s.file_cache_size);
  io.U8(0x74, s.vsync);
  io.Bytes(0x75, s.pad_75, 3);
  // 33 values of 4 bytes from 0x78 (120) end at 252, the record size.
  for (int i = 0; i < kSysVarCount; ++i) io.I32(0x78 + 4 * i, s.sys[i]);
}

// Gives every field that the first `held` bytes do not hold whole its
// default bytes (each byte of a byte array is a field of its own).
struct MissingFieldFiller {
  uint8_t* bytes;
  const uint8_t* defaults;
  size_t held;

  void Fill(size_t off, size_t n) {
    // With held = 6, the field at 4 to 7 fails the test (4 + 4 > 6) and gets all four default
    // bytes, while byte 0 (0 + 1 <= 6) stays as read.
    if (off + n > held) std::memcpy(bytes + off, defaults + off, n);
  }
  // The value is ignored in all these visitor methods; only the offset and the size matter.
  void U8(size_t off, uint8_t) { Fill(off, 1); }
  void Bytes(size_t off, const uint8_t*, size_t n) {
    for (size_t i = 0; i < n; ++i) Fill(off + i, 1);
  }
  void I32(size_t off, int32_t) { Fill(off, 4); }
};

bool Clamp(int32_t* v, int32_t lo, int32_t hi, const char* what) {
  const int32_t was = *v;
  if (was < lo) *v = lo;
  if (was > hi) *v = hi;
  // True means the value was already in range, so only a change is logged.
  if (*v == was) return true;
  LogMessage(0, std::string("system.dat: ") + what + " " + std::to_string(was) + " is outside " +
                    std::to_string(lo) + "-" + std::to_string(hi) + "; " + std::to_string(*v) + " is used");
  return false;
}

}  // namespace

void SettingsBlock::Serialize(uint8_t out[kSettingsSize]) const {
  RecordFieldWriter w{out};
  // *this is const here, so Block becomes a const type; this works because the writer takes its
  // values by copy or const pointer.
  VisitFields(*this, w);
}

void SettingsBlock::Deserialize(const uint8_t in[kSettingsSize]) {
  RecordFieldReader r{in};
  VisitFields(*this, r);
}

void SetDefaultSettings(SettingsBlock* s) {
  s->text_speed = 5;
  s->auto_speed = 3;
  s->text_style = 1;
  s->effect_speed = 0;
  s->bgm_on = 1;
  s->bgm_level = 8;
  s->se_on = 1;
  s->se_level = 8;
  s->voice_on = 1;
  s->voice_level = 8;
  for (int i = 0; i < kCharVoiceCount; ++i) {
    s->char_voice_on[i] = 1;
    s->char_voice_level[i] = 8;
  }
  s->movie_level = 8;
  s->movie_full_res = 1;
  s->confirm_overwrite = 1;
  // Only the first eight of the 33 values are reset; the others survive a return to the defaults.
  for (int i = 0; i < 8; ++i) s->sys[i] = 0;
}

bool ClampSettings(SettingsBlock* s) {
  bool ok = true;
  // &= rather than &&, so that every field is clamped even after an earlier one was out of range.
  ok &= Clamp(&s->text_speed, 0, 7, "text speed");
  ok &= Clamp(&s->auto_speed, 0, 7, "auto-advance speed");
  ok &= Clamp(&s->text_style, 0, 2, "text style");
  ok &= Clamp(&s->effect_speed, 0, 2, "effect speed");
  ok &= Clamp(&s->bgm_level, 0, 8, "music level");
  ok &= Clamp(&s->se_level, 0, 8, "effects level");
  ok &= Clamp(&s->voice_level, 0, 8, "voice level");
  ok &= Clamp(&s->movie_level, 0, 8, "movie level");
  return ok;
}

bool LoadSettingsFile(const std::string& path, SettingsBlock* s, uint8_t* loaded_window_byte) {
  FILE* f = std::fopen(path.c_str(), "rb");
  // A file that cannot be opened returns without a log line, unlike a read error below.
  if (f == nullptr) return false;
  // What a short file does not hold comes from the defaults, byte 0 from
  // the window byte a file made by the program gets.
  SettingsBlock defaults;
  // The block starts zeroed, so fields that SetDefaultSettings does not touch default to 0.
  SetDefaultSettings(&defaults);
  defaults.window_mode = *loaded_window_byte;
  uint8_t default_bytes[kSettingsSize];
  defaults.Serialize(default_bytes);
  uint8_t bytes[kSettingsSize];
  std::memcpy(bytes, default_bytes, sizeof bytes);
  const size_t got = std::fread(bytes, 1, kSettingsSize, f);
  // A short count alone does not tell the end of the file from a read error. Only the error fails
  // the load; an empty file succeeds with every setting at its default.
  const bool failed = std::ferror(f) != 0;
  std::fclose(f);
  if (failed) {
    LogMessage(0, "system.dat: the file cannot be read");
    return false;
  }
  if (got < kSettingsSize) {
    // A field cut by the end of the file is not read half from it.
    MissingFieldFiller filler{bytes, default_bytes, got};
    // defaults only supplies the field list here; the bytes come from default_bytes.
    VisitFields(defaults, filler);
    LogMessage(0, "system.dat: only " + std::to_string(got) + " of " + std::to_string(kSettingsSize) +
                      " bytes; the other settings take their defaults");
  }
  s->Deserialize(bytes);
  ClampSettings(s);
  *loaded_window_byte = s->window_mode;
  return true;
}

bool SaveSettingsFile(const std::string& path, SettingsBlock* s, uint8_t loaded_window_byte) {
  // Works on a copy so that a failed write leaves the caller's window_mode as it was.
  SettingsBlock stored = *s;
  stored.window_mode = loaded_window_byte;
  uint8_t bytes[kSettingsSize];
  stored.Serialize(bytes);
  if (!WriteFileAtomic(path, bytes, sizeof bytes)) {
    LogMessage(0, "system.dat: the settings cannot be written");
    return false;
  }
  s->window_mode = loaded_window_byte;
  return true;
}
