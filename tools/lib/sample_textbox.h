// The sample game's message-window pictures, drawn by code:
//   "textbox\textbox_bg1.png", "textbox\textbox_bg2.png"  256x256 RGBA: the
//       800x128 window (a translucent navy panel with a rounded light
//       border) cut as the window reads it, and the 224x48 name plate
//   "textbox\text_table1.png"  256x256 16-bit grey carrying A4R4G4B4
//       texels: the 14 frames of the click-wait icon (a bobbing triangle) in
//       cells 26-39, every other texel 0
//   "textbox\circled_digits.bmp"  the 4-bit 128x128 glyph table of
//       @font_load: the circled digits 1 to 16, bottom row first
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

extern const char kSampleTextboxBg1[];
extern const char kSampleTextboxBg2[];
extern const char kSampleTextTable[];
extern const char kSampleGlyphTable[];

// The whole 800x128 window, R, G, B, A bytes, rows top first.
std::vector<uint8_t> DrawSampleWindow();
// The 224x48 name plate, R, G, B, A bytes.
std::vector<uint8_t> DrawSampleNamePlate();
// Window picture 0 or 1 (textbox_bg1, textbox_bg2): R, G, B, A bytes of
// 256x256 pixels.
std::vector<uint8_t> DrawSampleWindowPicture(int which);
// The text table: 256x256 A4R4G4B4 texels, rows top first.
std::vector<uint16_t> DrawSampleTextTable();
// The glyph table's 128x128 coverage levels 0..15, rows top first.
std::vector<uint8_t> DrawSampleGlyphTableLevels();
// The glyph table as a BMP file (8,310 bytes).
std::vector<uint8_t> BuildSampleGlyphTableBmp();

// Every member above: name and bytes. False when encoding fails.
bool BuildSampleTextboxMembers(std::vector<std::pair<std::string, std::vector<uint8_t>>>* members);
