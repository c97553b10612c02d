#include "resources/sjis_text.h"

#include <cstring>

namespace {

// Byte length of the character that starts at p (a lead byte right before
// the terminating NUL is a character of its own), 0 for a skipped 0x80 byte.
int CharBytes(const unsigned char* p) {
  if (*p == 0x80) return 0;
  if (CSjisText::IsLeadByte(*p)) return p[1] == 0 ? 1 : 2;
  return 1;
}

// Walks the characters of text; visit(pointer, byte count, number) returns
// false to stop.
template <typename Visit>
void ForEachChar(const char* text, Visit visit) {
  if (text == nullptr) return;
  const auto* p = reinterpret_cast<const unsigned char*>(text);
  int number = 0;
  while (*p != 0) {
    const int n = CharBytes(p);
    if (n == 0) {
      ++p;
      continue;
    }
    if (!visit(reinterpret_cast<const char*>(p), n, ++number)) return;
    p += n;
  }
}

}  // namespace

int CSjisText::CountChars(const char* text) const {
  int count = 0;
  ForEachChar(text, [&](const char*, int, int) {
    ++count;
    return true;
  });
  return count;
}

int CSjisText::GetChar(char* out, const char* text, int n) const {
  if (n == 0) return -1;
  if (n < 0 || n > CountChars(text)) {
    out[0] = 0;
    return -1;
  }
  int result = -1;
  ForEachChar(text, [&](const char* p, int bytes, int number) {
    if (number != n) return true;
    // A lone lead byte is returned as a two-byte character with a NUL
    // second byte.
    out[0] = p[0];
    out[1] = bytes == 2 ? p[1] : 0;
    out[2] = 0;
    result = IsLeadByte(static_cast<unsigned char>(p[0])) ? 2 : 1;
    return false;
  });
  return result;
}

std::string CSjisText::SubStr(const std::string& text, int first, int count) const {
  std::string out;
  if (first < 1 || count < 1) return out;
  const long long last = static_cast<long long>(first) + count - 1;
  ForEachChar(text.c_str(), [&](const char* p, int bytes, int number) {
    if (number > last) return false;
    if (number >= first) out.append(p, bytes);
    return true;
  });
  return out;
}

void CSjisText::CopyChars(char* dst, const char* src, int first, int count) const {
  dst[0] = 0;
  if (src == nullptr) return;
  const std::string part = SubStr(src, first, count);
  std::memcpy(dst, part.c_str(), part.size() + 1);
}

bool CSjisText::Split(const std::string& text, std::vector<std::string>& out) const {
  out.clear();
  size_t start = 0;
  for (;;) {
    const size_t comma = text.find(',', start);
    if (comma == std::string::npos) {
      out.push_back(text.substr(start));
      return true;
    }
    out.push_back(text.substr(start, comma - start));
    start = comma + 1;
  }
}
