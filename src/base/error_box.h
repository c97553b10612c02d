// A formatted error message: printf-style formatting into 1024 bytes (at
// most 1023 characters; longer output is cut) shown in a message box with
// an empty caption, the stop icon and an OK button. Returns when the box is
// closed. Used by the movie code.
#pragma once

void ErrorBox(const char* format, ...) __attribute__((format(printf, 1, 2)));
