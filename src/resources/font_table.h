// The interface fonts of the game object: faces, heights and styles, as
// CInterfaceKit::CreateFonts makes them (width 0, Shift-JIS character set, default
// precision, quality and pitch), and the line object's settings.
#pragma once

#include "platform/glyph_source.h"
#include "platform/sjis_literal.h"

enum InterfaceFontId {
  kFontSmall,        // save/load screen
  kFontMedium,       // sound and movie galleries
  kFontStandard,     // option screen, dialog, save/load screen
  kFontLatin,        // CG gallery
  kFontLarge,        // save/load screen
  kFontLargeItalic,  // drawn by no screen
  kFontHeading,      // option screen
  kInterfaceFontCount
};

struct InterfaceFontDesc {
  const char* face;  // Shift-JIS
  int height;
  bool italic;
  bool bold;
};

inline constexpr InterfaceFontDesc kInterfaceFonts[kInterfaceFontCount] = {
    {SJIS("ＭＳ Ｐゴシック"), 12, false, false},
    {SJIS("ＭＳ Ｐゴシック"), 14, false, false},
    {SJIS("ＭＳ Ｐゴシック"), 16, false, false},
    {"Arial", 12, false, false},
    {SJIS("ＭＳ Ｐゴシック"), 18, false, false},
    {SJIS("ＭＳ Ｐゴシック"), 18, true, false},
    {SJIS("ＭＳ Ｐゴシック"), 20, false, true},
};

// The glyph font of an interface font: weight 700 when bold, else 400.
inline GlyphFontDesc InterfaceGlyphFont(int height, bool italic, bool bold, const char* face) {
  GlyphFontDesc desc;
  desc.face = face;
  desc.height = height;
  desc.weight = bold ? 700 : 400;
  desc.italic = italic;
  return desc;
}

// The glyph line font of the choice labels and the message window: height
// 24, weight 500, "ＭＳ ゴシック".
inline GlyphFontDesc GlyphLineFont() {
  GlyphFontDesc desc;
  desc.face = SJIS("ＭＳ ゴシック");
  desc.height = 24;
  desc.weight = 500;
  return desc;
}

// The line object: 3 pixels wide, pattern scale 0.5.
constexpr float kInterfaceLineWidth = 3.0f;
constexpr float kInterfaceLinePatternScale = 0.5f;
