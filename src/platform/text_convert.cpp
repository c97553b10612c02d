/*
 * Converts between CP932, UTF-8 and single Unicode codes through iconv. Three shared Converter
 * objects, each created on first use, hold one descriptor per direction. Run feeds the input
 * through and asks a skip function how far to move past what iconv rejects. If a descriptor cannot
 * be opened, the text conversions return an empty string and SjisCodeToUnicode returns 0.
 */
#include "platform/text_convert.h"

#include <iconv.h>

#include <cerrno>
#include <mutex>

namespace {

// Converts with one iconv descriptor; returns false on an invalid sequence
// (the caller decides what replaces it).
class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~Converter() {
    if (cd_ != reinterpret_cast<iconv_t>(-1)) iconv_close(cd_);
  }
  bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

  // Converts as much as possible; every unconvertible input unit is
  // skipped (its length given by skip(in)) and replaced by `replacement`.
  template <typename Skip>
  std::string Run(const std::string& in, const std::string& replacement, Skip skip) {
    // The descriptor carries conversion state and is shared by all callers, so one conversion must
    // finish before the next starts.
    std::lock_guard<std::mutex> lock(mutex_);
    std::string out;
    if (!ok()) return out;
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    char* src = const_cast<char*>(in.data());
    size_t src_left = in.size();
    char buf[256];
    while (src_left > 0) {
      char* dst = buf;
      size_t dst_left = sizeof buf;
      size_t r = iconv(cd_, &src, &src_left, &dst, &dst_left);
      out.append(buf, dst - buf);
      if (r == static_cast<size_t>(-1)) {
        // Only buf was full: its content is already appended and src has moved on, so the loop
        // goes on with an empty buffer.
        if (errno == E2BIG) continue;
        // A sequence cut off at the end of the input also lands here. The skip function must
        // return 1 to src_left, or the loop would stall or the count would wrap.
        size_t n = skip(reinterpret_cast<const unsigned char*>(src), src_left);
        src += n;
        src_left -= n;
        out += replacement;
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
      }
    }
    return out;
  }

 private:
  iconv_t cd_;
  std::mutex mutex_;
};

size_t SjisUnitLength(const unsigned char* p, size_t left) {
  const bool lead = (p[0] >= 0x81 && p[0] <= 0x9F) || p[0] >= 0xE0;
  return (lead && left >= 2) ? 2 : 1;
}

size_t Utf8UnitLength(const unsigned char* p, size_t left) {
  size_t n = 1;
  if (p[0] >= 0xF0) n = 4;
  else if (p[0] >= 0xE0) n = 3;
  else if (p[0] >= 0xC0) n = 2;
  if (n > left) n = left;
  // Stops before a byte that cannot continue the sequence: E3 81 41 gives 2, so the letter 41 is
  // still converted.
  for (size_t i = 1; i < n; ++i)
    if ((p[i] & 0xC0) != 0x80) return i;
  return n;
}

Converter& ToUtf8() {
  static Converter c("UTF-8", "CP932");
  return c;
}

Converter& FromUtf8() {
  static Converter c("CP932", "UTF-8");
  return c;
}

Converter& ToUcs4() {
  static Converter c("UCS-4LE", "CP932");
  return c;
}

}  // namespace

std::string SjisToUtf8(const std::string& sjis) {
  return ToUtf8().Run(sjis, "\xEF\xBF\xBD", SjisUnitLength);
}

std::string Utf8ToSjis(const std::string& utf8) {
  return FromUtf8().Run(utf8, "?", Utf8UnitLength);
}

uint32_t SjisCodeToUnicode(uint32_t code) {
  std::string in;
  if (code > 0xFF) {
    in.push_back(static_cast<char>(code >> 8));
    in.push_back(static_cast<char>(code & 0xFF));
  } else if (code > 0) {
    in.push_back(static_cast<char>(code));
  } else {
    return 0;
  }
  bool bad = false;
  // Returning all that is left ends Run at once; the flag tells a rejected code from a converted
  // one.
  std::string out = ToUcs4().Run(in, "", [&](const unsigned char*, size_t left) {
    bad = true;
    return left;
  });
  if (bad || out.size() != 4) return 0;
  const auto* u = reinterpret_cast<const unsigned char*>(out.data());
  return u[0] | (u[1] << 8) | (u[2] << 16) | (static_cast<uint32_t>(u[3]) << 24);
}
