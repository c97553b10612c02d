// Numbers in script arguments and configuration fields.
#pragma once

#include <cstdint>
#include <string>

// The decimal number at the start of text: an optional sign and the
// digits after it, up to the first other character; 0 when there are no
// digits. Values beyond 32 bits stop at the nearest 32-bit limit.
int32_t ScriptDecimal(const std::string& text);
