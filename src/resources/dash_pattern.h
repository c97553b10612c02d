// The crawling dash pattern of the interface line object, as pure
// functions: the phase cycle, the pattern table, and the cutting of a
// polyline into the dashes that are drawn.
//
// A pattern is 32 bits, used least significant bit first; each bit covers
// kDashBitLength pixels of the path (the line object's pattern scale 0.5),
// so one pattern repeats every 16 pixels. The pattern runs on along the
// whole polyline: it does not start again at a corner, only at the first
// point of each draw.
#pragma once

#include <cstdint>
#include <vector>

constexpr int kDashPatternCount = 8;
constexpr int kDashPhaseLimit = 350;  // phases run 0..350
constexpr int kDashPhasePerPattern = 50;
constexpr float kDashBitLength = 0.5f;

extern const uint32_t kDashPatterns[kDashPatternCount];

// The phase after one draw: phase + step; above 350 it becomes
// (phase + step) mod 350, below 0 it wraps up into 0..349 the same way.
int AdvanceDashPhase(int phase, int step);
// phase div 50, kept inside the table for any phase.
int DashPatternIndex(int phase);
inline uint32_t DashPatternForPhase(int phase) { return kDashPatterns[DashPatternIndex(phase)]; }

struct LinePoint {
  float x = 0;
  float y = 0;
};

// One drawn stretch of a dashed polyline, inside one of its segments.
struct DashSpan {
  LinePoint from;
  LinePoint to;
  bool from_vertex = false;  // starts at the segment's first point
  bool to_vertex = false;    // ends at the segment's last point
};

// The stretches of the polyline through count points where the pattern's bits
// are set, with bit_length pixels per bit. A pattern of all ones gives each
// segment whole; segments of zero length give nothing.
std::vector<DashSpan> DashPolyline(const LinePoint* points, int count, uint32_t pattern,
                                   float bit_length = kDashBitLength);

// The quad of a span drawn width pixels wide, centred on it, with its ends
// pushed out along the span by extend_from / extend_to pixels (half the
// width closes the corner of a closed outline). Corners in the sprite
// order: from - n, to - n, from + n, to + n, with n half the width along
// the normal that points down the screen for a span running to the right,
// so a left-to-right span gives top-left, top-right, bottom-left,
// bottom-right.
struct LineQuad {
  LinePoint corner[4];
};
LineQuad DashSpanQuad(const DashSpan& span, float width, float extend_from = 0, float extend_to = 0);
