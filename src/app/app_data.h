// The application data file CONFIG\APPDATA.TXT of system.pkd: APP_TITLE
// (window title, window class name, single-instance name) and LOG_PREFIX
// (first part of the log file name).
#pragma once

#include <cstddef>

class CPackFile;

constexpr size_t kAppTextSize = 100;  // at most 99 bytes and a NUL

// What the file names: the window title (also the window class name and
// the single-instance name) and the first part of the log file name.
struct AppData {
  char title[kAppTextSize] = {};
  char window_class[kAppTextSize] = {};
  char log_prefix[kAppTextSize] = {};
};

// Reads the file from the system archive through the tokenizer into *data:
// "APP_TITLE" and "LOG_PREFIX" each take the token after them (the later
// of two wins, a missing key leaves its buffer as it was), "EOF" ends the
// file. Values are cut to 99 bytes on a character boundary. False, with a
// log line, when the member cannot be loaded.
bool LoadAppData(const CPackFile& pack, AppData* data);

// Copies text into a 100-byte buffer, cut to 99 bytes without splitting a
// Shift-JIS character.
void CopyAppText(char (&dst)[kAppTextSize], const char* text);
