// The byte scramble of the archives, text.dat and the log file: one fixed
// byte-wise mapping whose two constants are build settings
// (ADV_SCRAMBLE_ADD, ADV_SCRAMBLE_XOR).
#pragma once

#include <cstddef>
#include <cstdint>

#ifndef ADV_SCRAMBLE_ADD
#error "ADV_SCRAMBLE_ADD must be defined by the build"
#endif
#ifndef ADV_SCRAMBLE_XOR
#error "ADV_SCRAMBLE_XOR must be defined by the build"
#endif

// Restores one stored byte: add the first constant, then XOR the second.
constexpr uint8_t RestoreByte(uint8_t b) {
  return static_cast<uint8_t>(static_cast<uint8_t>(b + (ADV_SCRAMBLE_ADD)) ^ (ADV_SCRAMBLE_XOR));
}

// Scrambles one byte: the inverse steps in reverse order.
constexpr uint8_t ScrambleByte(uint8_t b) {
  return static_cast<uint8_t>(static_cast<uint8_t>(b ^ (ADV_SCRAMBLE_XOR)) - (ADV_SCRAMBLE_ADD));
}

inline void RestoreBytes(uint8_t* p, size_t n) {
  for (size_t i = 0; i < n; ++i) p[i] = RestoreByte(p[i]);
}

inline void ScrambleBytes(uint8_t* p, size_t n) {
  for (size_t i = 0; i < n; ++i) p[i] = ScrambleByte(p[i]);
}
