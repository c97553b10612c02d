// The point reached on a straight move, as the character layer's moves
// and slides interpolate it.
#pragma once

#include <cstdint>

// The point after elapsed of duration milliseconds on the way from
// (x0, y0) to (x1, y1), each axis computed in floating point and truncated
// toward zero, never beyond the end point; (x1, y1) once elapsed reaches
// duration (both unsigned, so a duration of 0 is always at the end).
void LerpPoint(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t duration, uint32_t elapsed, int32_t* point);
