/*
 * Formats a message into a stack buffer and hands it to ShowMessageBox.
 */
#include "base/error_box.h"

#include <cstdarg>
#include <cstdio>

#include "platform/message_box.h"

namespace {

constexpr size_t kErrorTextBytes = 1024;

}  // namespace

void ErrorBox(const char* format, ...) {
  char text[kErrorTextBytes];
  va_list args;
  va_start(args, format);
  const int n = std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  // After a formatting error the buffer may hold no valid string, so the box shows empty text.
  if (n < 0) text[0] = '\0';
  ShowMessageBox("", text, MessageBoxIcon::kStop);
}
