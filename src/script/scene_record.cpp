/*
 * Converts a scene record to and from its fixed 6,640-byte stored form, and fills or reads its
 * fixed-size text fields. One visitor walks the fields for both directions: Serialize hands it a
 * writer and Deserialize a reader, so the two cannot disagree on an offset. The text helpers keep
 * two policies apart: names fit whole or are refused, while display texts are cut at a character
 * boundary.
 */
#include "script/scene_record.h"

#include <cstring>

#include "base/record_fields.h"
#include "resources/sjis_text.h"

namespace {

// Entry is deduced const when writing and mutable when reading, so one body serves both. Offsets
// are relative to off: 18 name bytes, 2 of colour, 1 flag and 1 pad make the 22 of
// kCharNameEntrySize.
template <typename Entry, typename Io>
void VisitCharName(Entry& e, size_t off, Io& io) {
  io.Str(off, e.name, kSpeakerNameBytes);
  io.U16(off + 18, e.color);
  io.U8(off + 20, e.name_plate);
  io.U8(off + 21, e.pad);
}

// The one table of the record's layout: every field with its offset.
template <typename Record, typename Io>
void VisitFields(Record& r, Io& io) {
  io.U32(0x0000, r.version);
  io.Str(0x0004, r.script_name, kRecordNameBytes);
  io.I32(0x0044, r.token_position);
  for (int i = 0; i < kChrBufferCount; ++i) io.Str(0x0048 + kRecordNameBytes * i, r.chr_names[i], kRecordNameBytes);
  for (int i = 0; i < kChrSlotCount; ++i) io.I32(0x01C8 + 4 * i, r.chr_shown_buffer[i]);
  for (int i = 0; i < kChrBufferCount; ++i) io.I32(0x01D4 + 4 * i, r.chr_alpha[i]);
  for (int i = 0; i < kChrSlotCount; ++i) io.I32(0x01EC + 4 * i, r.chr_position[i]);
  io.Bytes(0x01F8, r.chr_visible, kChrSlotCount);
  io.U8(0x01FB, r.chr_anime_running);
  io.U8(0x01FC, r.chr_wave);
  for (int i = 0; i < kBgChannelCount; ++i) io.Str(0x01FD + kRecordNameBytes * i, r.bg_names[i], kRecordNameBytes);
  io.Bytes(0x027D, r.reserved_027d, sizeof r.reserved_027d);
  io.I32(0x02C0, r.bg_channel);
  io.U8(0x02C4, r.reserved_02c4);
  io.U8(0x02C5, r.bg_wave);
  io.Bytes(0x02C6, r.reserved_02c6, sizeof r.reserved_02c6);
  // The three-dimensional table goes as one flat run of 7 x 32 x 8 = 1792 bytes (0x700), ending at
  // 0x09C8 where the counters start.
  io.Bytes(0x02C8, &r.click.labels[0][0][0], sizeof r.click.labels);
  for (int i = 0; i < kClickRegionCount; ++i) io.I32(0x09C8 + 4 * i, r.click.label_counts[i]);
  io.I32(0x09E4, r.click.block_start);
  io.I32(0x09E8, r.click.region);
  io.U8(0x09EC, r.click.scope);
  io.Str(0x09ED, r.click.mask, kRecordNameBytes);
  for (int i = 0; i < kSeRecordChannels; ++i) io.Str(0x0A2D + kRecordNameBytes * i, r.se_names[i], kRecordNameBytes);
  io.Bytes(0x0C2D, r.se_playing, kSeRecordChannels);
  io.Bytes(0x0C35, r.se_looping, kSeRecordChannels);
  io.Bytes(0x0C3D, r.reserved_0c3d, sizeof r.reserved_0c3d);
  io.Str(0x0C60, r.bgm_name, kRecordNameBytes);
  io.U8(0x0CA0, r.bgm_playing);
  io.U8(0x0CA1, r.bgm_looping);
  io.Bytes(0x0CA2, r.reserved_0ca2, sizeof r.reserved_0ca2);
  for (int i = 0; i < kCharNameCount; ++i) VisitCharName(r.char_names[i], 0x0CA8 + kCharNameEntrySize * i, io);
  io.U8(0x17A8, r.name_plate_shown);
  io.U8(0x17A9, r.reserved_17a9);
  io.Str(0x17AA, r.movie_name, kMovieNameBytes);
  io.U8(0x17F8, r.rollback_enabled);
  io.Str(0x17F9, r.comment, kCommentBytes);
  for (int i = 0; i < kFavCount; ++i) io.I32(0x1838 + 4 * i, r.fav[i]);
  for (int i = 0; i < kFavReserved; ++i) io.I32(0x1850 + 4 * i, r.fav_reserved[i]);
  for (int i = 0; i < kLocalVarCount; ++i) io.I32(0x185C + 4 * i, r.local_vars[i]);
}

// 0x185C is 6236, and 101 integers add 404, giving 6640. These asserts check just the two ends
// named; a shifted offset elsewhere still compiles.
static_assert(0x185C + 4 * kLocalVarCount == kSaveRecordSize, "the record ends with the local variables");
static_assert(0x0CA8 + kCharNameEntrySize * kCharNameCount == 0x17A8, "the name table fills its range");

}  // namespace

CharNameEntry CharNameEntry::Empty() {
  CharNameEntry e;
  e.color = 0xFFFF;
  return e;
}

void SaveRecord::Serialize(uint8_t out[kSaveRecordSize]) const {
  RecordFieldWriter w{out};
  VisitFields(*this, w);
}

// Every field is visited before the flag is tested, so the record is overwritten even when the
// result is false.
bool SaveRecord::Deserialize(const uint8_t in[kSaveRecordSize]) {
  RecordFieldReader r{in};
  VisitFields(*this, r);
  return !r.unterminated;
}

std::string RecordText(const char* field, size_t size) { return std::string(field, strnlen(field, size)); }

// One byte is kept for the terminator: a 64-byte field takes 63 bytes and refuses 64.
bool SetRecordName(char* field, size_t size, const std::string& name) {
  if (name.size() >= size || name.find('\0') != std::string::npos) return false;
  std::memcpy(field, name.data(), name.size());
  std::memset(field + name.size(), 0, size - name.size());
  return true;
}

// With max_bytes 17 and nine two-byte characters, eight give 16 and the ninth would reach 18, so
// the result is 16. A NUL also ends the count.
size_t SjisCutLength(const std::string& text, size_t max_bytes) {
  size_t end = 0;
  while (end < text.size()) {
    const auto b = static_cast<unsigned char>(text[end]);
    if (b == 0) break;
    // A lead byte at the very end has no second byte and stands alone.
    const size_t step = CSjisText::IsLeadByte(b) && end + 1 < text.size() ? 2 : 1;
    if (end + step > max_bytes) break;
    end += step;
  }
  return end;
}

// size must be at least 1, since size - 1 is unsigned and would wrap at 0.
void SetDisplayText(char* field, size_t size, const std::string& text) {
  const size_t len = SjisCutLength(text, size - 1);
  std::memcpy(field, text.data(), len);
  std::memset(field + len, 0, size - len);
}
