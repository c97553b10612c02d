// The message window of the story: an 800x128 window picture across the
// bottom of the screen, up to three lines of typed Shift-JIS text, a
// speaker name plate above its left end, an animated click-wait icon, and
// two cell effects that make the window appear or vanish. The game object
// holds exactly one, inside its message window (script/message_window.h).
//
// Pictures (members of system.pkd)
// --------------------------------
//   "textbox\textbox_bg1.png"  256x256 RGBA: rows 0-127 are window pixels
//                              x 0-255, rows 128-255 are x 256-511
//   "textbox\textbox_bg2.png"  256x256 RGBA: rows 0-127 are x 512-767; the
//                              strip (0, 128)-(31, 255) is x 768-799; the
//                              name plate (224x48) lies at (32, 128)
//   "textbox\text_table1.png"  256x256 16-bit grey whose sample bytes are
//                              A4R4G4B4 texels: the initial glyph texture 2,
//                              with the 14 wait-icon frames in cells 26-39
//
// Glyph cells (32x32 A4R4G4B4, cell i = column i mod 8, row i div 8 of a
// 256x256 texture): typed glyph g goes to cell g of glyph texture 1 for
// g < 64 and to cell g - 64 of glyph texture 2 after that (a page holds at
// most 90 glyphs, so cells 26-39 of texture 2 are never written); name
// glyph i goes to cell 40 + i of texture 2 (texels (32 i, 160)). Glyphs are
// rasterised once, when typed or when the name is set, never per frame.
//
// Drawing (Draw), with Y the window y and a the window alpha:
//   window cell (c, r) at (32 c, Y + 32 r), alpha (a / 5) * 4;
//   typed glyph g with its place (px, py) at (px + 28, Y + py + 12), alpha a,
//   blend mode 0; its style copies before it darkening what lies below
//   (black in blend mode 0, the same as blend mode 1 in white)
//   with alpha ((a - 255) * 6) / 10 + 153: a drop shadow at +2, +2
//   (style 1) or an outline at the four diagonal neighbours (style 2);
//   the name plate at (0, Y - 48), then name glyph i of n at
//   x = ((7 - n) * 24) / 2 + 16 + 28 i, y = Y - 37, with the same copies;
//   the wait icon's frame at its place with alpha a; it changes frame every
//   33 ms. Divisions round toward zero.
// While a cell effect runs only its 400 cells of 16x16 are drawn.
//
// Text (PutText): a page of three lines of up to 30 characters each. Only
// two-byte characters are typed; one-byte characters count towards the 30
// and are passed over. Glyph place x = 24 x column, y = 32 x line, 8 higher
// for a glyph from the glyph table. The pause sign "▽" types as a blank and
// stops typing there.
//
// The glyph font is made on first use (the game object is built before any
// font lookup is wanted); a missing font types blank cells. Main thread
// only; Create, PutText, SetName and Draw need the device given to Create.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/gfx_device.h"
#include "platform/glyph_source.h"
#include "resources/dynamic_texture.h"
#include "resources/image.h"
#include "resources/sprite.h"

class CPackFile;

// A glyph-table member: 14-byte file header, 40-byte information header
// (height at 22, bits per pixel at 28), 16-entry palette, then 128 rows of
// 64 bytes, bottom row first.
constexpr int kGlyphTableHeightOffset = 22;
constexpr int kGlyphTableBppOffset = 28;
constexpr int kGlyphTablePixelOffset = 118;
constexpr int kGlyphTableRows = 128;
constexpr int kGlyphTableRowBytes = 64;
constexpr int kGlyphTableMemberBytes = kGlyphTablePixelOffset + kGlyphTableRows * kGlyphTableRowBytes;  // 8310

class CTEXTBOX {
 public:
  static constexpr int kLineCount = 3;
  static constexpr int kMaxLineChars = 30;
  static constexpr int kMaxNameChars = 7;
  static constexpr int kMaxGlyphs = kLineCount * kMaxLineChars;  // 90
  static constexpr int kGlyphSpriteCount = 96;
  static constexpr int kNameSpriteCount = 8;
  static constexpr int kWindowColumns = 25;
  static constexpr int kWindowRows = 4;
  static constexpr int kEffectColumns = 50;
  static constexpr int kEffectRows = 8;
  static constexpr int kEffectCellCount = kEffectColumns * kEffectRows;  // 400
  static constexpr int kWaitIconFrames = 14;
  static constexpr int kWaitIconFirstCell = 26;  // of glyph texture 2
  static constexpr int kNameFirstCell = 40;      // of glyph texture 2
  static constexpr int kWaitIconFrameMs = 33;

  // What SaveState keeps and RestoreState brings back.
  struct Backup {
    std::string name;
    std::string lines[kLineCount];
    uint8_t wait_icon_shown = 0;
    uint8_t name_plate_shown = 0;
    uint16_t glyph_colour = 0x0FFF;
    int pause_count = 0;
  };

  // A glyph's place relative to the window's text origin.
  struct GlyphPlace {
    int x = 0;
    int y = 0;
  };

  // The window pictures, the text table and the glyph tables are read
  // from pack (the system archive).
  explicit CTEXTBOX(const CPackFile& pack);
  // ReleaseGdi.
  ~CTEXTBOX();
  CTEXTBOX(const CTEXTBOX&) = delete;
  CTEXTBOX& operator=(const CTEXTBOX&) = delete;

  // ==== Window (textbox.cpp) ====

  // The set-up: loads the window pictures and the text table from
  // the archive into the four textures on the device, sets up every
  // sprite, text style 1 and alpha 255. A missing picture is logged
  // ("textbox_bg1.png Load failed." and so on) and its texture stays as
  // far as it got; always true. clock_ms (the clock now) is mixed with the
  // time of day into the seed of the cell delays.
  bool Create(CGfxDevice* device, uint32_t clock_ms);
  // Releases the four textures, the glyph font and the glyph table.
  void ReleaseGdi();

  void SetPosition(int x, int y);
  float GetX() const { return x_; }
  float GetY() const { return y_; }

  // Draws one frame (above) and advances the wait icon or the cell effect
  // by the elapsed milliseconds. Always true.
  bool Draw(int elapsed_ms);

  // Clamped to 0..255.
  void SetAlpha(int alpha);
  int GetAlpha() const { return alpha_; }
  // 0 plain, 1 drop shadow, 2 outline (other values draw plain); returns
  // the previous style.
  int SetTextStyle(int style);
  int GetTextStyle() const { return text_style_; }

  void ShowNameWindow(uint8_t on) { name_plate_shown_ = on; }
  uint8_t IsNameWindowShown() const { return name_plate_shown_; }
  // Sets the flag and the frame timer to 3 ms; the frame number is kept.
  void ShowWaitIcon(uint8_t on);
  uint8_t IsWaitIconShown() const { return wait_icon_shown_; }
  int GetWaitIconFrame() const { return wait_icon_frame_; }
  GlyphPlace GetWaitIconPlace() const { return {wait_icon_x_, wait_icon_y_}; }

  // Starts a cell effect: kinds 0 and 2 make the window vanish (from the
  // top row down), 1 and 3 make it appear (from the bottom row up); 0 and 1
  // stretch the cells upward, 2 and 3 shrink them through zero size. The
  // alpha becomes 255. Any other kind does nothing.
  void StartWindowEffect(int kind);
  uint8_t IsWindowEffectRunning() const { return effect_running_; }
  // Ends a running window effect where it is; the next Draw draws the
  // window.
  void StopWindowEffect() { effect_running_ = 0; }
  int GetWindowEffectKind() const { return effect_kind_; }

  // The random numbers of the cell delays (any uniform source; each draw
  // is taken modulo 64). Null goes back to the built-in generator, which
  // SeedRandom seeds (Create seeds it from the clock it is given).
  void SetRandomSource(std::function<uint32_t()> source);
  void SeedRandom(uint32_t seed) { random_state_ = seed != 0 ? seed : 1; }

  // ==== Text (textbox_text.cpp) ====

  // Line 0..2 (else -1, nothing changes). A text of more than 30
  // characters is replaced whole by "◆文字数制限オーバー◆". 0.
  int SetLine(int line, const std::string& text);
  // Sets the speaker name and renders its glyphs into the name cells. A
  // name of more than 7 characters is replaced whole by "◆文字数オーバー".
  // Always false.
  bool SetName(const std::string& name);
  // -1 resets the page (0); 0 types one glyph; 1 (and any other value)
  // types until a pause sign or the end of the page. Results: 0 a glyph
  // was typed (the call after a page's last glyph reports the end), 1 the
  // page is complete, 2 typing stopped at a pause sign.
  int PutText(int mode);
  // The 12-bit glyph colour 0x0RGB of the glyphs typed from now on; 0 is
  // stored as 1.
  void SetTextColor(uint16_t colour);
  uint16_t GetTextColor() const { return glyph_colour_; }

  // The glyph table of the circled digits 0x8740..0x874F (8192 bytes, rows
  // top first), or null before the first successful load. The pointer
  // stays valid for the life of this object: later loads overwrite it.
  const uint8_t* GetGlyphTable() const { return glyph_table_.get(); }
  // Loads the glyph table from the member of the archive. False, keeping
  // the previous table, when the member is missing, shorter than the 8,310
  // bytes of a table (logged), unreadable or not 4 bits per pixel. The rows
  // are turned top-down: row i is swapped with row 127 - i for i below
  // height / 2 as the header gives it (a negative height swaps none), and
  // never beyond the table's 128 rows.
  bool LoadGlyphTable(const std::string& member);

  // Rasterises one character (1 or 2 bytes at chr) into a 32-texel-wide
  // cell at (x, y) in the colour, from the glyph table for the circled
  // digits while one is loaded, else from the glyph font. *from_table (may
  // be null) becomes 1 when the glyph came from the table.
  void RenderGlyph(uint16_t* cell, const char* chr, uint16_t colour, int x, int y, uint8_t* from_table);

  // Copies name, lines, wait-icon flag, name-plate flag, glyph colour and
  // pause count into the backup.
  void SaveState();
  // Restores from the backup and types the page again up to the pause
  // sign that had been reached (a part that was being typed is completed).
  void RestoreState();
  const Backup& GetBackup() const { return backup_; }

  // The glyph font (made on first use); tests give a fake one.
  void SetGlyphSource(std::unique_ptr<IGlyphSource> source) { glyph_source_ = std::move(source); }
  IGlyphSource* GlyphSource();

  const std::string& GetLine(int line) const { return lines_[line]; }
  int GetLineLength(int line) const { return line_lengths_[line]; }
  const std::string& GetName() const { return name_; }
  int GetNameLength() const { return name_length_; }
  // The line being typed, or -1 when all are typed.
  int GetCurrentLine() const { return current_line_; }
  int GetGlyphCount() const { return glyph_count_; }
  GlyphPlace GetGlyphPlace(int glyph) const { return glyph_places_[glyph]; }
  int GetPauseCount() const { return pause_count_; }

  // The textures: 0 and 1 the window pictures, 2 and 3 the glyph textures.
  CDynamicTexture& WindowTexture(int i) { return window_textures_[i]; }
  CDynamicTexture& GlyphTexture(int i) { return glyph_textures_[i]; }

 private:
  struct EffectCell {
    int delay = 0;  // ms until the cell starts to move
    int level = 0;  // 0..255
  };

  // A glyph and its style copies with its top-left at (x, y).
  void DrawGlyph(CSprite& sprite, float x, float y);
  void DrawEffect(int elapsed_ms);
  int RandomDelay();
  // Clears the cell picture, rasterises chr into it in the glyph colour
  // and uploads it to the texel (x, y) of the texture. True when the glyph
  // came from the glyph table.
  bool RenderCell(const char* chr, CDynamicTexture& texture, int x, int y);

  const CPackFile& pack_;
  CGfxDevice* device_ = nullptr;
  float x_ = 0;  // the layer set-up places the window at (0, 444)
  float y_ = 0;

  CSprite glyph_sprites_[kGlyphSpriteCount];
  GlyphPlace glyph_places_[kGlyphSpriteCount];
  CSprite name_sprites_[kNameSpriteCount];
  CSprite window_sprites_[kWindowColumns * kWindowRows];  // cell (c, r) is 4 c + r
  CSprite name_plate_;
  CDynamicTexture window_textures_[2];
  CDynamicTexture glyph_textures_[2];
  CImage16 cell_;

  uint8_t effect_running_ = 0;
  int effect_kind_ = 0;
  CSprite effect_sprites_[kEffectCellCount];  // cell (c, r) is 8 c + r
  EffectCell effect_cells_[kEffectCellCount];
  std::function<uint32_t()> random_source_;
  uint32_t random_state_ = 1;

  // Text state.
  std::unique_ptr<uint8_t[]> glyph_table_;
  std::string lines_[kLineCount];
  int line_lengths_[kLineCount] = {};
  int current_line_ = 0;
  int char_index_ = 0;
  int column_ = 0;
  int glyph_count_ = 0;
  std::string name_;
  int name_length_ = 0;
  int pause_count_ = 0;
  uint16_t glyph_colour_ = 0x0FFF;
  std::unique_ptr<IGlyphSource> glyph_source_;

  uint8_t name_plate_shown_ = 0;
  int alpha_ = 0;
  Backup backup_;
  int text_style_ = 0;

  CSprite wait_icon_sprites_[kWaitIconFrames];
  uint8_t wait_icon_shown_ = 0;
  int wait_icon_frame_ = 0;
  int wait_icon_timer_ = 0;
  int wait_icon_x_ = 0;
  int wait_icon_y_ = 0;
};
