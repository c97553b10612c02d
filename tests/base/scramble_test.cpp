/*
 * Checks over all 256 byte values that RestoreByte undoes ScrambleByte, and pins down its
 * arithmetic.
 */
#include "base/scramble.h"

#include <gtest/gtest.h>

TEST(Scramble, EveryByteRoundTripsAndTheMappingIsABijection) {
  bool seen[256] = {};
  for (int b = 0; b < 256; ++b) {
    const uint8_t s = ScrambleByte(static_cast<uint8_t>(b));
    EXPECT_EQ(RestoreByte(s), b);
    // With 256 inputs and no collision, every output value is hit too.
    EXPECT_FALSE(seen[s]) << "two bytes scramble to " << int(s);
    seen[s] = true;
  }
}

TEST(Scramble, RestoreIsAddThenXor) {
  // An int counter, as a uint8_t would wrap to 0 after 255 and loop forever.
  for (int b = 0; b < 256; ++b)
    EXPECT_EQ(RestoreByte(static_cast<uint8_t>(b)),
              static_cast<uint8_t>(static_cast<uint8_t>(b + ADV_SCRAMBLE_ADD) ^ ADV_SCRAMBLE_XOR));
}
