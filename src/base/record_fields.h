// Field-by-field access to the stored records (system.dat, the scene
// record): a record's layout is written once as a function template that
// visits every field with its offset, and these two visitors turn it into
// the serializer and the deserializer. Integers are little-endian.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

// Writes the visited fields into a byte buffer.
struct RecordFieldWriter {
  uint8_t* out;

  void U8(size_t off, uint8_t v) { out[off] = v; }
  void Bytes(size_t off, const uint8_t* v, size_t n) { std::memcpy(out + off, v, n); }
  void U16(size_t off, uint16_t v) {
    out[off] = static_cast<uint8_t>(v);
    out[off + 1] = static_cast<uint8_t>(v >> 8);
  }
  void I32(size_t off, int32_t v) { U32(off, static_cast<uint32_t>(v)); }
  void U32(size_t off, uint32_t v) {
    for (int i = 0; i < 4; ++i) out[off + i] = static_cast<uint8_t>(v >> (8 * i));
  }
  // A NUL-terminated text in a field of n bytes: the text up to its
  // terminator, then zeros to the end of the field, whatever the memory
  // held after the terminator.
  void Str(size_t off, const char* v, size_t n) {
    const size_t len = strnlen(v, n);
    std::memcpy(out + off, v, len);
    std::memset(out + off + len, 0, n - len);
  }
};

// Reads the visited fields from a byte buffer.
struct RecordFieldReader {
  const uint8_t* in;
  // Set when a text field held no terminator; such a field is cut at its
  // last byte.
  bool unterminated = false;

  void U8(size_t off, uint8_t& v) { v = in[off]; }
  void Bytes(size_t off, uint8_t* v, size_t n) { std::memcpy(v, in + off, n); }
  void U16(size_t off, uint16_t& v) { v = static_cast<uint16_t>(in[off] | (in[off + 1] << 8)); }
  void I32(size_t off, int32_t& v) {
    uint32_t u = 0;
    U32(off, u);
    v = static_cast<int32_t>(u);
  }
  void U32(size_t off, uint32_t& v) {
    v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(in[off + i]) << (8 * i);
  }
  // The text up to its terminator, zeros after it.
  void Str(size_t off, char* v, size_t n) {
    const char* src = reinterpret_cast<const char*>(in + off);
    size_t len = strnlen(src, n);
    if (len == n) {
      unterminated = true;
      len = n - 1;
    }
    std::memcpy(v, src, len);
    std::memset(v + len, 0, n - len);
  }
};
