/*
 * Checks the byte layout of a saved scene record and the helpers that put text into its fixed
 * fields. A hand-written table gives each field's offset, size and setter. One test proves that
 * the rows join without gaps, and the next fills a record through the setters and looks for each
 * value in the serialized bytes. The remaining tests cover clearing, stale bytes behind a
 * terminator, damaged input, and how names and display texts treat input that is too long. A
 * change to the record's layout has to be made in the table as well.
 */
#include "platform/sjis_literal.h"
#include "script/scene_record.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

namespace {

std::vector<uint8_t> Bytes(const SaveRecord& r) {
  // The buffer starts as 0xEE, so a byte that Serialize skips shows up where zero is expected.
  std::vector<uint8_t> out(kSaveRecordSize, 0xEE);
  r.Serialize(out.data());
  return out;
}

uint32_t U32At(const std::vector<uint8_t>& b, size_t off) {
  // Reads little-endian. The three lower bytes fit in an int after shifting, but a top byte of
  // 0x80 or more would reach the sign bit, hence the cast before its shift.
  return b[off] | (b[off + 1] << 8) | (b[off + 2] << 16) | (static_cast<uint32_t>(b[off + 3]) << 24);
}

std::string TextAt(const std::vector<uint8_t>& b, size_t off, size_t size) {
  // strnlen stops at the field's end, so a field without a terminator gives exactly size
  // characters instead of running into its neighbour.
  return std::string(reinterpret_cast<const char*>(b.data() + off), strnlen(reinterpret_cast<const char*>(b.data() + off), size));
}

// The stored layout, in order: every byte of the record belongs to exactly
// one row. kind: 'i' 32-bit integers, 'b' bytes, 's' text fields, 'n' the
// name table, 'r' reserved.
struct Row {
  size_t offset;
  // Covers all elements of the field together; size / stride is the element count, so 384 bytes at
  // stride 64 are 6 names.
  size_t size;
  char kind;
  size_t stride;  // bytes of one element
  // Puts element i's marker into the record.
  std::function<void(SaveRecord&, int i, int marker)> set;
};

// At most four characters ("n250"), so it fits every text field and leaves a tail whose zero fill
// can be checked.
std::string Marker(int marker) { return "n" + std::to_string(marker); }

// ASSERT_TRUE needs a function returning void, and on failure it leaves only this helper; the
// calling test runs on and is marked as failed.
void SetName(char* field, int m) { ASSERT_TRUE(SetRecordName(field, kRecordNameBytes, Marker(m))); }

std::vector<Row> Layout() {
  return {
      {0x0000, 4, 'i', 4, [](SaveRecord& r, int, int m) { r.version = m; }},
      {0x0004, 64, 's', 64, [](SaveRecord& r, int, int m) { SetName(r.script_name, m); }},
      {0x0044, 4, 'i', 4, [](SaveRecord& r, int, int m) { r.token_position = m; }},
      {0x0048, 384, 's', 64, [](SaveRecord& r, int i, int m) { SetName(r.chr_names[i], m); }},
      {0x01C8, 12, 'i', 4, [](SaveRecord& r, int i, int m) { r.chr_shown_buffer[i] = m; }},
      {0x01D4, 24, 'i', 4, [](SaveRecord& r, int i, int m) { r.chr_alpha[i] = m; }},
      {0x01EC, 12, 'i', 4, [](SaveRecord& r, int i, int m) { r.chr_position[i] = m; }},
      {0x01F8, 3, 'b', 1, [](SaveRecord& r, int i, int m) { r.chr_visible[i] = m; }},
      {0x01FB, 1, 'b', 1, [](SaveRecord& r, int, int m) { r.chr_anime_running = m; }},
      {0x01FC, 1, 'b', 1, [](SaveRecord& r, int, int m) { r.chr_wave = m; }},
      {0x01FD, 128, 's', 64, [](SaveRecord& r, int i, int m) { SetName(r.bg_names[i], m); }},
      {0x027D, 67, 'r', 1, [](SaveRecord& r, int i, int m) { r.reserved_027d[i] = m; }},
      {0x02C0, 4, 'i', 4, [](SaveRecord& r, int, int m) { r.bg_channel = m; }},
      {0x02C4, 1, 'r', 1, [](SaveRecord& r, int, int m) { r.reserved_02c4 = m; }},
      {0x02C5, 1, 'b', 1, [](SaveRecord& r, int, int m) { r.bg_wave = m; }},
      {0x02C6, 2, 'r', 1, [](SaveRecord& r, int i, int m) { r.reserved_02c6[i] = m; }},
      {0x02C8, 1792, 'b', 1, [](SaveRecord& r, int i, int m) { (&r.click.labels[0][0][0])[i] = m; }},
      {0x09C8, 28, 'i', 4, [](SaveRecord& r, int i, int m) { r.click.label_counts[i] = m; }},
      {0x09E4, 4, 'i', 4, [](SaveRecord& r, int, int m) { r.click.block_start = m; }},
      {0x09E8, 4, 'i', 4, [](SaveRecord& r, int, int m) { r.click.region = m; }},
      {0x09EC, 1, 'b', 1, [](SaveRecord& r, int, int m) { r.click.scope = m; }},
      {0x09ED, 64, 's', 64, [](SaveRecord& r, int, int m) { SetName(r.click.mask, m); }},
      {0x0A2D, 512, 's', 64, [](SaveRecord& r, int i, int m) { SetName(r.se_names[i], m); }},
      {0x0C2D, 8, 'b', 1, [](SaveRecord& r, int i, int m) { r.se_playing[i] = m; }},
      {0x0C35, 8, 'b', 1, [](SaveRecord& r, int i, int m) { r.se_looping[i] = m; }},
      {0x0C3D, 35, 'r', 1, [](SaveRecord& r, int i, int m) { r.reserved_0c3d[i] = m; }},
      {0x0C60, 64, 's', 64, [](SaveRecord& r, int, int m) { SetName(r.bgm_name, m); }},
      {0x0CA0, 1, 'b', 1, [](SaveRecord& r, int, int m) { r.bgm_playing = m; }},
      {0x0CA1, 1, 'b', 1, [](SaveRecord& r, int, int m) { r.bgm_looping = m; }},
      {0x0CA2, 6, 'r', 1, [](SaveRecord& r, int i, int m) { r.reserved_0ca2[i] = m; }},
      {0x0CA8, 2816, 'n', 22, [](SaveRecord& r, int i, int m) {
         SetDisplayText(r.char_names[i].name, Marker(m));
         // The added 0x8000 makes the high byte non-zero, so both bytes of the colour are tested:
         // marker 5 is stored as 05 80.
         r.char_names[i].color = static_cast<uint16_t>(0x8000 + m);
         r.char_names[i].name_plate = static_cast<uint8_t>(m);
         // One more than the plate's marker, so swapping the two neighbouring bytes would be
         // noticed. The largest value is 251, which still fits a byte.
         r.char_names[i].pad = static_cast<uint8_t>(m + 1);
       }},
      {0x17A8, 1, 'b', 1, [](SaveRecord& r, int, int m) { r.name_plate_shown = m; }},
      {0x17A9, 1, 'r', 1, [](SaveRecord& r, int, int m) { r.reserved_17a9 = m; }},
      {0x17AA, 78, 's', 78, [](SaveRecord& r, int, int m) { ASSERT_TRUE(SetRecordName(r.movie_name, Marker(m))); }},
      {0x17F8, 1, 'b', 1, [](SaveRecord& r, int, int m) { r.rollback_enabled = m; }},
      {0x17F9, 63, 's', 63, [](SaveRecord& r, int, int m) { SetDisplayText(r.comment, Marker(m)); }},
      {0x1838, 24, 'i', 4, [](SaveRecord& r, int i, int m) { r.fav[i] = m; }},
      {0x1850, 12, 'r', 4, [](SaveRecord& r, int i, int m) { r.fav_reserved[i] = m; }},
      {0x185C, 404, 'i', 4, [](SaveRecord& r, int i, int m) { r.local_vars[i] = m; }},
  };
}

TEST(SaveRecord, LayoutCoversTheRecordInOrder) {
  // End of the row before, which the next row must start at: 0x0004 plus 64 bytes gives 0x0044.
  size_t next = 0;
  for (const Row& row : Layout()) {
    EXPECT_EQ(row.offset, next) << "gap or overlap before 0x" << std::hex << row.offset;
    next = row.offset + row.size;
  }
  // The last row ends at 0x185C + 404 = 0x19F0, so the table also pins the record's total size.
  EXPECT_EQ(next, kSaveRecordSize);
}

// Every element of every field gets its own marker; each marker must come
// out at its offset and nowhere else.
TEST(SaveRecord, EveryFieldAtItsOffset) {
  SaveRecord r;
  // Markers run 2, 3, up to 250, then 1, and repeat after 250 elements. They fit a byte and are
  // never 0, so an element left at zero can't pass for a written one.
  int marker = 1;
  const std::vector<Row> layout = Layout();
  for (const Row& row : layout)
    for (size_t i = 0; i < row.size / row.stride; ++i) row.set(r, static_cast<int>(i), (marker++ % 250) + 1);

  const std::vector<uint8_t> b = Bytes(r);
  // Restarts the count. This loop must visit rows and elements in the same order as the one above,
  // or the expected markers no longer match.
  marker = 1;
  for (const Row& row : layout) {
    for (size_t i = 0; i < row.size / row.stride; ++i) {
      const int m = (marker++ % 250) + 1;
      const size_t off = row.offset + i * row.stride;
      SCOPED_TRACE(testing::Message() << "offset 0x" << std::hex << off);
      switch (row.kind) {
        case 'i':
          EXPECT_EQ(U32At(b, off), static_cast<uint32_t>(m));
          break;
        case 'b':
        case 'r':
          // Reserved space is mostly single bytes, but fav_reserved holds 32-bit elements, so the
          // stride decides how to read it.
          if (row.stride == 4)
            EXPECT_EQ(U32At(b, off), static_cast<uint32_t>(m));
          else
            EXPECT_EQ(b[off], m);
          break;
        case 's':
          EXPECT_EQ(TextAt(b, off, row.stride), Marker(m));
          for (size_t k = Marker(m).size(); k < row.stride; ++k) EXPECT_EQ(b[off + k], 0) << "byte " << k;
          break;
        case 'n':
          // One 22-byte entry: 18 bytes of name, two of colour, one of name plate and one of
          // padding.
          EXPECT_EQ(TextAt(b, off, 18), Marker(m));
          for (size_t k = Marker(m).size(); k < 18; ++k) EXPECT_EQ(b[off + k], 0);
          EXPECT_EQ(b[off + 18] | (b[off + 19] << 8), 0x8000 + m);
          EXPECT_EQ(b[off + 20], m);
          EXPECT_EQ(b[off + 21], m + 1);
          break;
      }
    }
  }

  SaveRecord back;
  ASSERT_TRUE(back.Deserialize(b.data()));
  // Comparing serialized bytes rather than members brings the reserved areas into the round trip
  // too.
  EXPECT_EQ(Bytes(back), b);
}

TEST(SaveRecord, ClearedRecordIsZeroWithItsVersion) {
  SaveRecord r;
  // Index 100 is the last of the 101 variables, so Clear has to reach the very end of the record.
  r.local_vars[100] = 5;
  r.Clear();
  std::vector<uint8_t> expected(kSaveRecordSize, 0);
  // 1000 is 0x03E8, stored low byte first as E8 03.
  expected[0] = 1000 & 0xFF;
  expected[1] = 1000 >> 8;
  EXPECT_EQ(Bytes(r), expected);
}

// What memory holds after a terminator never reaches the file, so two
// records with the same texts give the same bytes.
TEST(SaveRecord, TextFieldsAreZeroFilledPastTheirTerminator) {
  SaveRecord r;
  std::memset(r.script_name, 'x', sizeof r.script_name);
  // Nine characters and the terminator; the 54 bytes behind them keep their 'x'.
  std::memcpy(r.script_name, "SCP\\a.scp", 10);
  std::memset(r.char_names[5].name, 'y', sizeof r.char_names[5].name);
  r.char_names[5].name[2] = '\0';
  std::memset(r.comment, 'z', sizeof r.comment);
  r.comment[0] = '\0';
  const std::vector<uint8_t> b = Bytes(r);
  EXPECT_EQ(TextAt(b, 0x0004, 64), "SCP\\a.scp");
  for (size_t k = 9; k < 64; ++k) EXPECT_EQ(b[0x0004 + k], 0);
  const size_t name5 = 0x0CA8 + 5 * 22;
  EXPECT_EQ(b[name5], 'y');
  EXPECT_EQ(b[name5 + 1], 'y');
  for (size_t k = 2; k < 18; ++k) EXPECT_EQ(b[name5 + k], 0);
  for (size_t k = 0; k < 63; ++k) EXPECT_EQ(b[0x17F9 + k], 0);
}

// A damaged file whose text field runs to its end is reported; the field
// is cut at its last byte and every other field is still read.
TEST(SaveRecord, UnterminatedTextIsReportedAndCut) {
  SaveRecord good;
  good.fav[0] = 77;
  std::vector<uint8_t> b = Bytes(good);
  std::memset(b.data() + 0x0C60, 'm', 64);
  SaveRecord r;
  EXPECT_FALSE(r.Deserialize(b.data()));
  EXPECT_EQ(RecordText(r.bgm_name), std::string(63, 'm'));
  EXPECT_EQ(r.bgm_name[63], '\0');
  // fav lies behind the damaged field, so its value shows that reading went on after the error.
  EXPECT_EQ(r.fav[0], 77);
}

TEST(RecordText, NamesRefuseWhatDoesNotFit) {
  struct Case {
    std::string name;
    bool fits;
  } cases[] = {
      {"", true},
      {std::string(63, 'a'), true},
      {std::string(64, 'a'), false},
      {std::string("a\0b", 3), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name.size());
    char field[64];
    std::memset(field, 'q', sizeof field);
    // Makes the old content a valid text of 63 'q', which a refused name must leave as it was. A
    // name with an embedded zero is refused as well, since it would read back shortened.
    field[63] = '\0';
    EXPECT_EQ(SetRecordName(field, c.name), c.fits);
    if (c.fits) {
      EXPECT_EQ(RecordText(field), c.name);
      for (size_t k = c.name.size(); k < sizeof field; ++k) EXPECT_EQ(field[k], '\0');
    } else {
      EXPECT_EQ(RecordText(field), std::string(63, 'q'));
    }
  }
}

// Display texts are cut after their last whole character.
TEST(RecordText, DisplayTextsCutOnACharacterBoundary) {
  struct Case {
    const char* what;
    std::string text;
    size_t field;
    std::string kept;
  } cases[] = {
      {"fits", SJIS("案内"), 18, SJIS("案内")},
      {"17 bytes of ASCII in 18", std::string(20, 'a'), 18, std::string(17, 'a')},
      {"a double-byte character across the limit is left out", "a" + std::string(SJIS("案内役案内役案内役")), 18,
       "a" + std::string(SJIS("案内役案内役案内"))},
      {"nine double-byte characters fill 18 bytes, eight are kept", SJIS("案内役案内役案内役"), 18, SJIS("案内役案内役案内")},
      {"half-width katakana are single bytes", SJIS("ｱｲｳｴｵ"), 4, SJIS("ｱｲｳ")},
      {"a lone lead byte at the end stands alone", "ab\x81", 16, "ab\x81"},
  };
  // A field of 18 keeps at most 17 bytes plus the terminator. Nine double-byte characters need 18,
  // so eight remain and the last two bytes are zero; with a leading "a", eight of them fill the 17
  // exactly.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Larger than any field size in the cases, so the byte just past the field is still inside the
    // array and keeps its 'q' unless the call writes too far.
    char field[64];
    std::memset(field, 'q', sizeof field);
    SetDisplayText(field, c.field, c.text);
    EXPECT_EQ(RecordText(field, c.field), c.kept);
    for (size_t k = c.kept.size(); k < c.field; ++k) EXPECT_EQ(field[k], '\0');
    EXPECT_EQ(field[c.field], 'q') << "wrote past the field";
  }
}

}  // namespace
