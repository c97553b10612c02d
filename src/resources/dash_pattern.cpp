/*
 * Cuts a polyline into the drawn stretches of a 32-bit dash pattern and turns a stretch into a
 * quad. A phase selects the pattern, DashPolyline yields the spans and DashSpanQuad gives the
 * corners of one. No state is kept here, so the caller carries the phase from one draw to the
 * next.
 */
#include "resources/dash_pattern.h"

#include <cmath>

const uint32_t kDashPatterns[kDashPatternCount] = {
    0x0FFFF000, 0xFFF0000F, 0xFF0000FF, 0xF0000FFF, 0x0000FFFF, 0x000FFFF0, 0x00FFFF00, 0x0FFFF000,
};

int AdvanceDashPhase(int phase, int step) {
  int64_t next = static_cast<int64_t>(phase) + step;
  // 350 itself is kept: 340 + 10 stays 350, while 345 + 10 becomes 5.
  if (next > kDashPhaseLimit) {
    next %= kDashPhaseLimit;
  } else if (next < 0) {
    // The remainder of a negative number is negative or zero in C++, hence the added limit: -10
    // becomes 340.
    next = ((next % kDashPhaseLimit) + kDashPhaseLimit) % kDashPhaseLimit;
  }
  return static_cast<int>(next);
}

int DashPatternIndex(int phase) {
  const int index = phase / kDashPhasePerPattern;
  if (index < 0) return 0;
  if (index >= kDashPatternCount) return kDashPatternCount - 1;
  return index;
}

std::vector<DashSpan> DashPolyline(const LinePoint* points, int count, uint32_t pattern, float bit_length) {
  std::vector<DashSpan> spans;
  // Written as a negation so that a NaN length is refused too.
  if (!points || count < 2 || pattern == 0 || !(bit_length > 0)) return spans;
  double path = 0;  // distance along the path at the segment's start
  for (int i = 0; i + 1 < count; ++i) {
    const LinePoint a = points[i];
    const LinePoint b = points[i + 1];
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double length = std::sqrt(dx * dx + dy * dy);
    if (!(length > 0)) continue;
    auto at = [&](double s) {
      return LinePoint{static_cast<float>(a.x + dx * s / length), static_cast<float>(a.y + dy * s / length)};
    };
    // Walk the bit cells that the segment crosses; s runs over the segment.
    int64_t bit = static_cast<int64_t>(std::floor(path / bit_length));
    double s = 0;
    bool open = false;
    double open_from = 0;
    while (s < length) {
      double end = static_cast<double>(bit + 1) * bit_length - path;
      if (end > length) end = length;
      const bool on = (pattern >> (bit & 31)) & 1u;
      // Rounding can put a cell's end at or before s; such a cell is passed over without opening
      // or closing a dash.
      if (end > s) {
        if (on && !open) {
          open = true;
          open_from = s;
        } else if (!on && open) {
          spans.push_back({at(open_from), at(s), open_from == 0, false});
          open = false;
        }
        s = end;
      }
      ++bit;
    }
    // A dash that reaches the corner is closed here, and the next segment opens its own span.
    if (open) spans.push_back({at(open_from), b, open_from == 0, true});
    path += length;
  }
  return spans;
}

LineQuad DashSpanQuad(const DashSpan& span, float width, float extend_from, float extend_to) {
  const double dx = span.to.x - span.from.x, dy = span.to.y - span.from.y;
  const double length = std::sqrt(dx * dx + dy * dy);
  // A span of zero length gets a horizontal direction instead of a division by zero.
  double ux = 1, uy = 0;
  if (length > 0) {
    ux = dx / length;
    uy = dy / length;
  }
  // The normal points down the screen for a span running to the right.
  const double nx = -uy * width / 2, ny = ux * width / 2;
  const double fx = span.from.x - ux * extend_from, fy = span.from.y - uy * extend_from;
  const double tx = span.to.x + ux * extend_to, ty = span.to.y + uy * extend_to;
  LineQuad quad;
  quad.corner[0] = {static_cast<float>(fx - nx), static_cast<float>(fy - ny)};
  quad.corner[1] = {static_cast<float>(tx - nx), static_cast<float>(ty - ny)};
  quad.corner[2] = {static_cast<float>(fx + nx), static_cast<float>(fy + ny)};
  quad.corner[3] = {static_cast<float>(tx + nx), static_cast<float>(ty + ny)};
  return quad;
}
