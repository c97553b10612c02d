// The sample game's backgrounds, drawn by code: "BG\bg01.png" to
// "BG\bg05.png" in bg.pkd and the all-black "SYSTEM\blank.png" in
// system.pkd, each 800x600 RGBA and opaque.
//
// A background shows where each of its pixels belongs: its colour runs
// from dark to bright across (red part) and down (green part) in the
// picture's own tint; the 16x16 cells of the layer alternate in
// brightness with a dark seam along their top and left edges; every
// 128 pixels a white line, and each 128x128 block carries its column and
// row ("3,2"); a white frame lines the picture's edges and its name stands
// in the middle. A misplaced, missing or shifted cell breaks the grid at
// once on a screenshot.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct SampleBackground {
  const char* member;  // in bg.pkd
  const char* label;   // drawn in the middle
  uint32_t tint;       // 0xRRGGBB at full brightness
};

const std::vector<SampleBackground>& SampleBackgrounds();

// The RGBA bytes (rows top first) of background i.
std::vector<uint8_t> DrawSampleBackground(size_t index);

// The colour (0xRRGGBB) of pixel (x, y) of background i apart from the
// labels: the gradient, the cell checker, the seams and the lines.
uint32_t SampleBackgroundPattern(size_t index, int x, int y);
