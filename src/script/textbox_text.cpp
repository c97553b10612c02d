// The message window's text: lines, typing, the speaker name, the glyph
// table and the backup of the rollback screen.
#include <cstring>
#include <vector>

#include "base/log.h"
#include "platform/sjis_literal.h"
#include "resources/glyph_cell.h"
#include "resources/pack_file.h"
#include "resources/sjis_text.h"
#include "script/textbox.h"

namespace {

// Typing walks a cursor of line, character and column over the stored lines, rasterises each
// two-byte character into its own texture cell and notes its place for Draw. Names and page glyphs
// share one scratch cell and one colour, both going through RenderCell. A page has to be reset
// with PutText(-1) before its lines are set, because the reset clears them. The backup holds no
// glyphs or cursor; RestoreState rebuilds the page by typing it again, using the pause count as
// the distance.
constexpr int kCell = kGlyphCellSize;
constexpr uint32_t kPauseSignCode = 0x81A4;  // "▽"

constexpr const char* kLineTooLong = SJIS("◆文字数制限オーバー◆");
constexpr const char* kNameTooLong = SJIS("◆文字数オーバー");
constexpr const char* kFullWidthSpace = SJIS("　");

}  // namespace

// Lengths count characters, not bytes. The cursor is not touched, so after a finished page new
// lines are typed only once PutText(-1) has run.
int CTEXTBOX::SetLine(int line, const std::string& text) {
  if (line < 0 || line >= kLineCount) return -1;
  const CSjisText sjis;
  lines_[line] = sjis.Length(text) > kMaxLineChars ? std::string(kLineTooLong) : text;
  line_lengths_[line] = sjis.Length(lines_[line]);
  return 0;
}

void CTEXTBOX::SetTextColor(uint16_t colour) { glyph_colour_ = colour == 0 ? 1 : colour; }

void CTEXTBOX::RenderGlyph(uint16_t* cell, const char* chr, uint16_t colour, int x, int y, uint8_t* from_table) {
  // GlyphSource() is evaluated for each glyph, so the font gets made even when the table supplies
  // the picture.
  const bool table =
      RenderGlyphCell({cell, kCell, kCell}, chr, colour, x, y, GlyphSource(), glyph_table_.get());
  if (from_table) *from_table = table ? 1 : 0;
}

bool CTEXTBOX::RenderCell(const char* chr, CDynamicTexture& texture, int x, int y) {
  uint8_t from_table = 0;
  if (cell_.GetPixels() == nullptr) cell_.Create(kCell, kCell);
  if (cell_.GetPixels() == nullptr) return false;
  // The scratch cell still holds the previous glyph, whose pixels would show around a smaller one.
  cell_.Fill(0);
  RenderGlyph(reinterpret_cast<uint16_t*>(cell_.GetPixels()), chr, glyph_colour_, 0, 0, &from_table);
  texture.UploadRect(cell_.GetPixels(), x, y, kCell, kCell);
  return from_table != 0;
}

bool CTEXTBOX::SetName(const std::string& name) {
  const CSjisText sjis;
  // The notice is eight characters long, one over the limit for names, and still fits the eight
  // name sprites.
  name_ = sjis.Length(name) > kMaxNameChars ? std::string(kNameTooLong) : name;
  name_length_ = sjis.Length(name_);
  for (int i = 0; i < name_length_ && i < kNameSpriteCount; ++i) {
    char chr[3] = {};
    // GetChar counts characters from 1. When it fails, the cell keeps its earlier picture.
    if (sjis.GetChar(chr, name_.c_str(), i + 1) < 0) continue;
    // Three bytes are the two of the space and the terminator. Unlike on a page, the sign has no
    // pausing effect in a name.
    if (GlyphCharCode(chr) == kPauseSignCode) std::memcpy(chr, kFullWidthSpace, 3);
    const AtlasRect r = GlyphCellRect(kNameFirstCell + i);
    RenderCell(chr, glyph_textures_[1], r.x, r.y);
  }
  return false;
}

int CTEXTBOX::PutText(int mode) {
  if (mode == -1) {
    char_index_ = 0;
    current_line_ = 0;
    // Enough to take the old glyphs off the screen, since Draw stops at this count; their texels
    // stay until overwritten.
    glyph_count_ = 0;
    pause_count_ = 0;
    for (int i = 0; i < kLineCount; ++i) {
      lines_[i].clear();
      line_lengths_[i] = 0;
    }
    column_ = 0;
    wait_icon_x_ = 40;
    wait_icon_y_ = static_cast<int>(y_) + 10;
    return 0;
  }
  // A finished page keeps answering 1 without counting another pause.
  if (current_line_ == -1) return 1;

  const CSjisText sjis;
  for (;;) {
    // The end of a line: on to the next one, over empty ones.
    if (char_index_ >= line_lengths_[current_line_]) {
      char_index_ = 0;
      if (line_lengths_[current_line_] != 0) column_ = 0;
      if (++current_line_ >= kLineCount) {
        current_line_ = -1;
        // The end of the page counts like a pause sign, so a fully typed page with one sign inside
        // ends with a count of 2.
        ++pause_count_;
        return 1;
      }
      continue;
    }

    char chr[3] = {};
    const int bytes = sjis.GetChar(chr, lines_[current_line_].c_str(), char_index_ + 1);
    bool pause = false;
    if (bytes == 2 && GlyphCharCode(chr) == kPauseSignCode) {
      ++pause_count_;
      std::memcpy(chr, kFullWidthSpace, 3);
      pause = true;
    }
    // Only two-byte characters are shown.
    if (bytes != 2) {
      // A character passed over uses up no column, so the shown glyphs stay next to each other.
      ++char_index_;
      continue;
    }

    // A page holds at most 90 glyphs (three lines of 30); the check keeps
    // the cells of the wait icon out of reach whatever the lines hold.
    if (glyph_count_ < kMaxGlyphs) {
      const int g = glyph_count_;
      const int cell = g < 64 ? g : g - 64;
      const AtlasRect r = GlyphCellRect(cell);
      const bool from_table = RenderCell(chr, glyph_textures_[g < 64 ? 0 : 1], r.x, r.y);
      glyph_sprites_[g].SetColor(0xFFFFFF);
      glyph_places_[g] = {24 * column_, 32 * current_line_ - (from_table ? 8 : 0)};
      ++glyph_count_;
    }
    ++column_;
    ++char_index_;

    // The icon follows the last glyph, but at a pause it takes the place of the blank. With the
    // sign in column 2, column_ is already 3 and the icon goes to x = 88 instead of 112.
    wait_icon_x_ = 40 + 24 * (pause ? column_ - 1 : column_);
    wait_icon_y_ = static_cast<int>(y_) + 10 + 32 * current_line_;

    // Tested before the mode, so typing glyph by glyph also reports the pause.
    if (pause) return 2;
    if (mode == 0) return 0;
  }
}

bool CTEXTBOX::LoadGlyphTable(const std::string& member) {
  const int size = pack_.GetSize(member);
  if (size < 0) return false;
  if (size < kGlyphTableMemberBytes) {
    LogWrite(2,
             member + ": a glyph table needs " + std::to_string(kGlyphTableMemberBytes) + " bytes, the member has " +
                 std::to_string(size) + "; the previous table stays",
             "CTEXTBOX::LoadGlyphTable", 0);
    return false;
  }
  std::vector<uint8_t> data(static_cast<size_t>(size) + 1);
  if (pack_.Read(member, data.data()) != size) return false;
  const int bpp = data[kGlyphTableBppOffset] | (data[kGlyphTableBppOffset + 1] << 8);
  if (bpp != 4) return false;
  const uint32_t raw_height = static_cast<uint32_t>(data[kGlyphTableHeightOffset]) |
                              static_cast<uint32_t>(data[kGlyphTableHeightOffset + 1]) << 8 |
                              static_cast<uint32_t>(data[kGlyphTableHeightOffset + 2]) << 16 |
                              static_cast<uint32_t>(data[kGlyphTableHeightOffset + 3]) << 24;
  const int32_t height = static_cast<int32_t>(raw_height);

  // Reached only after all checks have passed, which is how a failed load keeps the old table.
  // Later loads reuse the same memory, so pointers handed out earlier see the new rows.
  if (!glyph_table_) glyph_table_ = std::make_unique<uint8_t[]>(kGlyphTableBytes);
  uint8_t* table = glyph_table_.get();
  std::memcpy(table, data.data() + kGlyphTablePixelOffset, kGlyphTableBytes);
  // Bottom row first in the file; a taller header than the table still
  // turns only its own 128 rows.
  int swaps = height / 2;
  // 64 swaps turn the whole table, from rows 0 and 127 to rows 63 and 64. One more would swap 64
  // with 63 and begin to undo the work. A header height of 300 asks for 150 and is cut to 64.
  if (swaps > kGlyphTableRows / 2) swaps = kGlyphTableRows / 2;
  uint8_t row[kGlyphTableRowBytes];
  for (int i = 0; i < swaps; ++i) {
    uint8_t* a = table + i * kGlyphTableRowBytes;
    uint8_t* b = table + (kGlyphTableRows - 1 - i) * kGlyphTableRowBytes;
    std::memcpy(row, a, kGlyphTableRowBytes);
    std::memcpy(a, b, kGlyphTableRowBytes);
    std::memcpy(b, row, kGlyphTableRowBytes);
  }
  return true;
}

void CTEXTBOX::SaveState() {
  backup_.name = name_;
  for (int i = 0; i < kLineCount; ++i) backup_.lines[i] = lines_[i];
  backup_.wait_icon_shown = wait_icon_shown_;
  backup_.name_plate_shown = name_plate_shown_;
  backup_.glyph_colour = glyph_colour_;
  backup_.pause_count = pause_count_;
}

void CTEXTBOX::RestoreState() {
  wait_icon_shown_ = backup_.wait_icon_shown;
  name_plate_shown_ = backup_.name_plate_shown;
  // Must precede SetName and the typing, as both rasterise in the current colour.
  SetTextColor(backup_.glyph_colour);
  SetName(backup_.name);
  // Must precede SetLine, because the reset empties the lines.
  PutText(-1);
  for (int i = 0; i < kLineCount; ++i) SetLine(i, backup_.lines[i]);
  // Each pass types up to the next pause sign or the page end, so a count of 2 takes two passes. A
  // count of 0, saved before any pause was reached, still gets one.
  const int passes = backup_.pause_count > 1 ? backup_.pause_count : 1;
  for (int i = 0; i < passes; ++i) PutText(1);
}
