/*
 * Draws short labels into an RGBA buffer with a built-in 3x5 font. DrawSampleText looks up each
 * character with FindGlyph and paints each set bit as a square of scale by scale pixels, then
 * moves on by one fixed step. SampleTextWidth uses the same horizontal step, so callers can align
 * text before drawing it; a change to one needs the other.
 */
#include "sample_font.h"

#include <cstring>

namespace {

// 3x5 glyphs, rows top first, bit 2 the left column.
struct Glyph {
  char c;
  uint8_t rows[5];
};
const Glyph kFont[] = {
    {'A', {2, 5, 7, 5, 5}}, {'B', {6, 5, 6, 5, 6}}, {'C', {3, 4, 4, 4, 3}}, {'D', {6, 5, 5, 5, 6}},
    {'E', {7, 4, 6, 4, 7}}, {'F', {7, 4, 6, 4, 4}}, {'G', {3, 4, 5, 5, 3}}, {'H', {5, 5, 7, 5, 5}},
    {'I', {7, 2, 2, 2, 7}}, {'J', {1, 1, 1, 5, 2}}, {'K', {5, 5, 6, 5, 5}}, {'L', {4, 4, 4, 4, 7}},
    {'M', {5, 7, 7, 5, 5}}, {'N', {6, 5, 5, 5, 5}}, {'O', {2, 5, 5, 5, 2}}, {'P', {6, 5, 6, 4, 4}},
    {'Q', {2, 5, 5, 6, 3}}, {'R', {6, 5, 6, 5, 5}}, {'S', {3, 4, 2, 1, 6}}, {'T', {7, 2, 2, 2, 2}},
    {'U', {5, 5, 5, 5, 7}}, {'V', {5, 5, 5, 5, 2}}, {'W', {5, 5, 7, 7, 5}}, {'X', {5, 5, 2, 5, 5}},
    {'Y', {5, 5, 2, 2, 2}}, {'Z', {7, 1, 2, 4, 7}}, {'0', {7, 5, 5, 5, 7}}, {'1', {2, 6, 2, 2, 7}},
    {'2', {6, 1, 2, 4, 7}}, {'3', {6, 1, 2, 1, 6}}, {'4', {5, 5, 7, 1, 1}}, {'5', {7, 4, 6, 1, 6}},
    {'6', {3, 4, 6, 5, 2}}, {'7', {7, 1, 2, 2, 2}}, {'8', {2, 5, 2, 5, 2}}, {'9', {2, 5, 3, 1, 6}},
    {'<', {1, 2, 4, 2, 1}}, {'>', {4, 2, 1, 2, 4}}, {'*', {0, 5, 2, 5, 0}}, {' ', {0, 0, 0, 0, 0}},
    {',', {0, 0, 0, 2, 4}}, {'-', {0, 0, 7, 0, 0}},
};

// Matches exactly, so lower-case letters are not found and give null.
const Glyph* FindGlyph(char c) {
  for (const Glyph& g : kFont) {
    if (g.c == c) return &g;
  }
  return nullptr;
}


}  // namespace

void DrawSampleText(std::vector<uint8_t>* rgba, int width, int height, int x, int y, const char* text, int scale,
                    bool vertical, SampleTextColour colour) {
  const auto put = [&](int px, int py) {
    // Clips each pixel, so text may run over an edge of the picture.
    if (px < 0 || py < 0 || px >= width || py >= height) return;
    uint8_t* p = &(*rgba)[(static_cast<size_t>(py) * static_cast<size_t>(width) + static_cast<size_t>(px)) * 4];
    p[0] = colour.r;
    p[1] = colour.g;
    p[2] = colour.b;
    p[3] = colour.a;
  };
  for (const char* c = text; *c != '\0'; ++c) {
    if (const Glyph* g = FindGlyph(*c)) {
      for (int row = 0; row < 5; ++row) {
        for (int col = 0; col < 3; ++col) {
          // Column 0 tests bit 2 and column 2 tests bit 0; a row value of 4 sets only the left
          // pixel.
          if (((g->rows[row] >> (2 - col)) & 1) == 0) continue;
          for (int j = 0; j < scale; ++j) {
            for (int i = 0; i < scale; ++i) put(x + col * scale + i, y + row * scale + j);
          }
        }
      }
    }
    if (vertical) {
      // Five rows plus one blank, times scale. The step is taken for unknown characters too, so
      // they leave a gap.
      y += 6 * scale;
    } else {
      x += 4 * scale;
    }
  }
}

int SampleTextWidth(const char* text, int scale) {
  const int n = static_cast<int>(std::strlen(text));
  // Each character takes 4 columns, less the blank one after the last: 4 characters at scale 3
  // give 15 * 3 = 45. Empty text needs its own case, or the result would be -scale.
  return n == 0 ? 0 : (4 * n - 1) * scale;
}
