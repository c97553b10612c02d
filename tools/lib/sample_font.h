// A tiny block font for the labels of the sample game's generated
// pictures: 3x5 cells per character (A-Z, 0-9, < > * and blank), drawn at
// any whole scale.
#pragma once

#include <functional>

// Called for every square of a character cell that is set: its left, top
// and side in pixels.
using SampleFontFill = std::function<void(int x, int y, int side)>;

// Draws text with its top-left corner at (x, y); characters 4 * scale
// apart across, or 6 * scale apart downwards when vertical. Characters the
// font lacks leave a gap.
void DrawSampleText(int x, int y, const char* text, int scale, bool vertical, const SampleFontFill& fill);

// The width of text drawn across at scale (3 * scale per character and
// scale between them); 0 for an empty text.
int SampleTextWidth(const char* text, int scale);
