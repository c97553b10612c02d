/*
 * Serialises a WAV file into a byte vector, front to back, with each number split into
 * little-endian bytes by shifts, so the result does not depend on the host's byte order. The chunk
 * sizes are computed before the chunks are written, so nothing is patched afterwards.
 */
#include "wav_writer.h"

namespace {

void Put16(std::vector<uint8_t>* out, uint32_t v) {
  out->push_back(static_cast<uint8_t>(v));
  out->push_back(static_cast<uint8_t>(v >> 8));
}

void Put32(std::vector<uint8_t>* out, uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

void PutTag(std::vector<uint8_t>* out, const char* tag) {
  for (int i = 0; i < 4; ++i) out->push_back(static_cast<uint8_t>(tag[i]));
}

}  // namespace

std::vector<uint8_t> BuildWavFile(const WavLayout& layout, const std::vector<uint8_t>& data) {
  const uint32_t fmt_size = layout.fmt_size < 16 ? 16 : layout.fmt_size;
  // Bytes per sample frame: 2 channels of 16 bits give 4.
  const uint16_t block = static_cast<uint16_t>(layout.channels * layout.bits / 8);
  std::vector<uint8_t> out;
  PutTag(&out, "RIFF");
  // Counts everything after this field: "WAVE", two 8-byte chunk headers and both bodies. With a
  // 16-byte format chunk and 100 data bytes it is 136, in a file of 144.
  Put32(&out, static_cast<uint32_t>(4 + 8 + fmt_size + 8 + data.size()));
  PutTag(&out, "WAVE");
  PutTag(&out, "fmt ");
  Put32(&out, fmt_size);
  Put16(&out, layout.format_tag);
  Put16(&out, layout.channels);
  Put32(&out, layout.rate);
  Put32(&out, layout.rate * block);
  Put16(&out, block);
  Put16(&out, layout.bits);
  // For a size of 20 this writes 2, and the loop adds the two zero bytes it announces.
  if (fmt_size >= 18) Put16(&out, fmt_size - 18);  // extra-size field
  for (uint32_t i = 18; i < fmt_size; ++i) out.push_back(0);
  PutTag(&out, "data");
  Put32(&out, static_cast<uint32_t>(data.size()));
  out.insert(out.end(), data.begin(), data.end());
  return out;
}

std::vector<uint8_t> PcmBytes16(const std::vector<int16_t>& samples) {
  std::vector<uint8_t> out;
  out.reserve(samples.size() * 2);
  for (int16_t s : samples) Put16(&out, static_cast<uint16_t>(s));
  return out;
}
