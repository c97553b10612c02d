/*
 * Finds the point of a straight move at a given time: LerpPoint answers the end point once the
 * time is up and otherwise has LerpAxis interpolate each axis by itself.
 */
#include "script/lerp_point.h"

#include <cmath>

namespace {

int32_t LerpAxis(int32_t from, int32_t to, uint32_t duration, uint32_t elapsed) {
  const double direction = from < to ? 1.0 : -1.0;
  // Converting before subtracting keeps distant points from overflowing 32 bits.
  const double distance = std::fabs(static_cast<double>(to) - static_cast<double>(from));
  // From 10 to 0 over 300 with 100 elapsed this is about 6.67, truncated to 6. LerpPoint's early
  // return keeps a zero duration out of the division.
  const double value = static_cast<double>(from) + direction * distance / duration * elapsed;
  const int32_t v = static_cast<int32_t>(std::trunc(value));
  // Never past the end point in the direction of travel.
  if (direction > 0 ? v > to : v < to) return to;
  return v;
}

}  // namespace

void LerpPoint(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t duration, uint32_t elapsed, int32_t* point) {
  if (duration <= elapsed) {
    point[0] = x1;
    point[1] = y1;
    return;
  }
  point[0] = LerpAxis(x0, x1, duration, elapsed);
  point[1] = LerpAxis(y0, y1, duration, elapsed);
}
