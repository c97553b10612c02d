/*
 * Reads a leading decimal number in 64 bits and clamps it, so that long digit strings do not
 * overflow.
 */
#include "script/script_number.h"

int32_t ScriptDecimal(const std::string& text) {
  size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  int64_t value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = value * 10 + (text[i] - '0');
    // Capping after each digit keeps the next multiplication small. The cap is 2^31, not
    // INT32_MAX, so that "-2147483648" still reaches the lowest 32-bit value.
    if (value > INT64_C(0x80000000)) value = INT64_C(0x80000000);
  }
  if (negative) value = -value;
  if (value > INT32_MAX) value = INT32_MAX;
  return static_cast<int32_t>(value);
}
