// Character-level operations on Shift-JIS byte strings.
#pragma once

#include <string>
#include <vector>

class CSjisText {
 public:
  static bool IsLeadByte(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || b >= 0xE0; }

  int CountChars(const char* text) const;
  int Length(const std::string& text) const { return CountChars(text.c_str()); }
  // Character number n (1-based) into out (3 bytes), its byte count or -1.
  int GetChar(char* out, const char* text, int n) const;
  void CopyChars(char* dst, const char* src, int first, int count) const;
  std::string SubStr(const std::string& text, int first, int count) const;
  bool Split(const std::string& text, std::vector<std::string>& out) const;
};
