// The story's timing tables of the settings: milliseconds between two
// typed characters by text speed, and the wait of auto mode by auto-advance
// speed. Speeds outside 0..7 are taken as the nearest end.
#pragma once

#include <cstdint>

// Text speed 0..7: 250, 175, 100, 66, 33, 15, 5, 0 (speed 7 types the whole
// page at once).
inline int32_t TextSpeedMs(int32_t speed) {
  static constexpr int32_t kMs[8] = {250, 175, 100, 66, 33, 15, 5, 0};
  return kMs[speed < 0 ? 0 : speed > 7 ? 7 : speed];
}

// Auto-advance speed 0..7: 1000 to 8000 ms.
inline int32_t AutoAdvanceMs(int32_t speed) { return 1000 * ((speed < 0 ? 0 : speed > 7 ? 7 : speed) + 1); }
