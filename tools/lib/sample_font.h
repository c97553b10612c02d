// The sample game's tiny picture font: 3x5 glyphs (A-Z, 0-9, < > * , -
// and the blank), for labels drawn into generated pictures.
#pragma once

#include <cstdint>
#include <vector>

struct SampleTextColour {
  uint8_t r, g, b, a;
};

// Draws text into an RGBA picture (rows top first, width x height pixels):
// each glyph pixel a scale x scale square, glyphs 4 x scale apart across
// (6 x scale down when vertical), the top-left corner at (x, y). Pixels
// outside the picture are left out; unknown characters leave a gap.
void DrawSampleText(std::vector<uint8_t>* rgba, int width, int height, int x, int y, const char* text, int scale,
                    bool vertical, SampleTextColour colour);

// The width of a text drawn across at a scale.
int SampleTextWidth(const char* text, int scale);
