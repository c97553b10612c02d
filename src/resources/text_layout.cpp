#include "resources/text_layout.h"

#include <algorithm>
#include <unordered_set>

#include "platform/sjis_literal.h"
#include "resources/glyph_cell.h"

namespace {

struct Char {
  uint32_t code = 0;
  int advance = 0;
  const AtlasGlyph* glyph = nullptr;
};

std::vector<uint32_t> Codes(const std::string& text) {
  std::vector<uint32_t> codes;
  const char* p = text.c_str();
  while (*p) {
    const uint32_t code = GlyphCharCode(p);
    codes.push_back(code);
    p += code > 0xFF ? 2 : 1;
  }
  return codes;
}

// Characters a line does not start with, and those it does not end with:
// a break is never put before the first kind or after the second.
std::unordered_set<uint32_t> CodeSet(const char* text) {
  const auto codes = Codes(text);
  return {codes.begin(), codes.end()};
}

const std::unordered_set<uint32_t>& NoBreakBefore() {
  static const std::unordered_set<uint32_t> set = CodeSet(SJIS("、。，．・：；？！ー…）〕］｝〉》」』】"));
  return set;
}

const std::unordered_set<uint32_t>& NoBreakAfter() {
  static const std::unordered_set<uint32_t> set = CodeSet(SJIS("（〔［｛〈《「『【"));
  return set;
}

bool IsControl(uint32_t code) { return code < 0x20 || code == 0x7F; }
bool IsSpace(uint32_t code) { return code == 0x20 || code == kFullWidthSpaceCode; }
bool IsWordByte(uint32_t code) { return code <= 0xFF && !IsSpace(code) && !IsControl(code); }

// A line: a run of the characters of one paragraph.
struct Line {
  std::vector<Char> chars;
  int width = 0;
  bool has_word = false;  // holds more than spaces
};

int Width(const std::vector<Char>& chars, size_t begin, size_t end) {
  int w = 0;
  for (size_t i = begin; i < end; ++i) w += chars[i].advance;
  return w;
}

// The end of the unbreakable unit that starts at i: one space, a run of
// one-byte characters (a word), or one two-byte character, together with
// the characters that may not be parted from it.
size_t UnitEnd(const std::vector<Char>& chars, size_t i) {
  if (IsSpace(chars[i].code)) return i + 1;
  size_t j = i + 1;
  if (IsWordByte(chars[i].code))
    while (j < chars.size() && IsWordByte(chars[j].code)) ++j;
  for (;;) {
    if (j < chars.size() && NoBreakAfter().count(chars[j - 1].code) && !IsSpace(chars[j].code)) {
      j = UnitEnd(chars, j);
    } else if (j < chars.size() && NoBreakBefore().count(chars[j].code)) {
      ++j;
    } else {
      break;
    }
  }
  return j;
}

// Breaks a paragraph into lines no wider than max_width where it can. Spaces
// at a break belong to neither line; a unit wider than the whole width
// stands alone on its line.
void BreakParagraph(const std::vector<Char>& chars, int max_width, std::vector<Line>* lines) {
  Line line;
  size_t i = 0;
  while (i < chars.size()) {
    const size_t end = UnitEnd(chars, i);
    const bool space = IsSpace(chars[i].code);
    const int unit_width = Width(chars, i, end);
    if (!space && line.has_word && line.width + unit_width > max_width) {
      while (!line.chars.empty() && IsSpace(line.chars.back().code)) {
        line.width -= line.chars.back().advance;
        line.chars.pop_back();
      }
      lines->push_back(std::move(line));
      line = Line();
    }
    if (space && line.chars.empty() && !lines->empty()) {
      // Spaces after a break start no line.
      i = end;
      continue;
    }
    line.chars.insert(line.chars.end(), chars.begin() + i, chars.begin() + end);
    line.width += unit_width;
    line.has_word = line.has_word || !space;
    i = end;
  }
  lines->push_back(std::move(line));
}

// Cuts a glyph quad to the rectangle; false when nothing is left.
bool Clip(const TextRect& rect, LaidGlyph* g) {
  const int x0 = std::max(g->screen.x, static_cast<int>(rect.left));
  const int y0 = std::max(g->screen.y, static_cast<int>(rect.top));
  const int x1 = std::min(g->screen.x + g->screen.w, static_cast<int>(rect.right));
  const int y1 = std::min(g->screen.y + g->screen.h, static_cast<int>(rect.bottom));
  if (x1 <= x0 || y1 <= y0) return false;
  g->texels.x += x0 - g->screen.x;
  g->texels.y += y0 - g->screen.y;
  g->texels.w = g->screen.w = x1 - x0;
  g->texels.h = g->screen.h = y1 - y0;
  g->screen.x = x0;
  g->screen.y = y0;
  return true;
}

}  // namespace

TextLayout LayoutText(CGlyphAtlas& atlas, const std::string& text, const TextRect& rect, uint32_t format) {
  TextLayout layout;
  const std::vector<uint32_t> codes = Codes(text);
  if (codes.empty()) return layout;
  const bool single = format & DT_SINGLELINE;
  const bool wrap = (format & DT_WORDBREAK) && !single;
  const int max_width = rect.right - rect.left;

  // Paragraphs, then lines.
  std::vector<Line> lines;
  std::vector<Char> paragraph;
  for (size_t i = 0; i <= codes.size(); ++i) {
    const bool at_end = i == codes.size();
    const uint32_t code = at_end ? 0 : codes[i];
    if (at_end || (!single && (code == '\n' || code == '\r'))) {
      if (wrap) {
        BreakParagraph(paragraph, max_width, &lines);
      } else {
        Line line;
        line.chars = paragraph;
        line.width = Width(paragraph, 0, paragraph.size());
        lines.push_back(std::move(line));
      }
      paragraph.clear();
      if (!at_end && code == '\r' && i + 1 < codes.size() && codes[i + 1] == '\n') ++i;
      continue;
    }
    Char c;
    c.code = code;
    if (!IsControl(code)) {
      c.glyph = atlas.Glyph(code);
      if (c.glyph) c.advance = c.glyph->advance;
    }
    paragraph.push_back(c);
  }

  const GlyphFontMetrics& metrics = atlas.Metrics();
  const int line_height = metrics.height;
  layout.line_count = static_cast<int>(lines.size());
  layout.height = line_height * layout.line_count;
  int top = rect.top;
  if (format & DT_BOTTOM) {
    top = rect.bottom - layout.height;
  } else if (format & DT_VCENTER) {
    top = rect.top + (rect.bottom - rect.top - layout.height) / 2;
  }

  int min_x = 0, max_x = 0;
  for (size_t n = 0; n < lines.size(); ++n) {
    const Line& line = lines[n];
    int x = rect.left;
    if (format & DT_CENTER) {
      x = rect.left + (max_width - line.width) / 2;
    } else if (format & DT_RIGHT) {
      x = rect.right - line.width;
    }
    if (n == 0 || x < min_x) min_x = x;
    if (n == 0 || x + line.width > max_x) max_x = x + line.width;
    const int line_top = top + static_cast<int>(n) * line_height;
    for (const Char& c : line.chars) {
      if (c.glyph && c.glyph->page >= 0) {
        LaidGlyph g;
        g.code = c.code;
        g.page = c.glyph->page;
        g.texels = c.glyph->texels;
        g.screen = {x + c.glyph->origin_x, line_top + metrics.ascent - c.glyph->origin_y, g.texels.w, g.texels.h};
        if ((format & DT_NOCLIP) || Clip(rect, &g)) layout.glyphs.push_back(g);
      }
      x += c.advance;
    }
  }
  layout.bounds = {min_x, top, max_x, top + layout.height};
  return layout;
}
