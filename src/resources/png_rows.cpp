// The one-pass PNG decoder (see the header).
#include "resources/png_rows.h"

#include <libdeflate.h>

#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "resources/image.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) || defined(__i386__)
#include <tmmintrin.h>
#define ADV_PNG_SSSE3 1
#endif

namespace {

constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// Longer chunks are left to libpng, which limits what it takes in one chunk.
constexpr uint32_t kLongestChunk = 8000000;

uint32_t BigEndian32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 | static_cast<uint32_t>(p[2]) << 8 | p[3];
}

bool IsChunkType(const uint8_t* t, const char* name) { return std::memcmp(t, name, 4) == 0; }

bool IsLetter(uint8_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// A critical chunk has an upper-case first letter.
bool IsCritical(const uint8_t* t) { return (t[0] & 0x20) == 0; }

// What the chunk walk found.
struct PngLayout {
  uint32_t width = 0;
  uint32_t height = 0;
  int channels = 0;
  std::vector<std::pair<const uint8_t*, uint32_t>> image_data;  // the IDAT chunks in order
  size_t image_data_size = 0;
};

// Walks the chunks from the signature to IEND, checking every CRC. False
// for anything this decoder does not take.
bool ReadLayout(const uint8_t* data, size_t size, PngLayout* layout) {
  if (size < sizeof kSignature || std::memcmp(data, kSignature, sizeof kSignature) != 0) return false;
  size_t pos = sizeof kSignature;
  bool header = false;
  bool in_image_data = false;
  bool after_image_data = false;
  for (;;) {
    if (size - pos < 12) return false;  // the file ends before IEND
    const uint32_t length = BigEndian32(data + pos);
    const uint8_t* type = data + pos + 4;
    if (length > kLongestChunk || length > size - pos - 12) return false;
    if (!IsLetter(type[0]) || !IsLetter(type[1]) || !IsLetter(type[2]) || !IsLetter(type[3])) return false;
    const uint8_t* body = type + 4;
    if (libdeflate_crc32(0, type, static_cast<size_t>(length) + 4) != BigEndian32(body + length)) return false;
    pos += static_cast<size_t>(length) + 12;

    if (!header) {
      // The header comes first: 8-bit RGB or RGBA, deflate, the one filter
      // method, not interlaced, and a size the loaders allow.
      if (!IsChunkType(type, "IHDR") || length != 13) return false;
      layout->width = BigEndian32(body);
      layout->height = BigEndian32(body + 4);
      const uint8_t depth = body[8], colour = body[9];
      if (layout->width == 0 || layout->height == 0 || layout->width > static_cast<uint32_t>(kMaxPictureSide) ||
          layout->height > static_cast<uint32_t>(kMaxPictureSide))
        return false;
      if (depth != 8 || (colour != 2 && colour != 6) || body[10] != 0 || body[11] != 0 || body[12] != 0) return false;
      layout->channels = colour == 2 ? 3 : 4;
      header = true;
      continue;
    }
    if (IsChunkType(type, "IDAT")) {
      if (after_image_data) return false;  // image data in two runs
      in_image_data = true;
      layout->image_data.emplace_back(body, length);
      layout->image_data_size += length;
      continue;
    }
    if (in_image_data) {
      in_image_data = false;
      after_image_data = true;
    }
    if (IsChunkType(type, "IEND")) return length == 0 && after_image_data;
    // Any other critical chunk (a second header, a palette, one this
    // decoder does not know) goes to libpng; ancillary chunks change
    // nothing in the pixels.
    if (IsCritical(type)) return false;
  }
}

// ---------------------------------------------------------------------------
// Restoring the filtered rows in place. prev is the restored row above
// (zeros for the first row); n bytes; bpp bytes per pixel (3 or 4).

void UnfilterUp(uint8_t* row, const uint8_t* prev, size_t n) {
  size_t i = 0;
#if defined(__SSE2__)
  for (; i + 16 <= n; i += 16) {
    const __m128i r = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + i));
    const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(prev + i));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(row + i), _mm_add_epi8(r, p));
  }
#endif
  for (; i < n; ++i) row[i] = static_cast<uint8_t>(row[i] + prev[i]);
}

#if defined(__SSE2__)
// One pixel at a time in the low lanes of a register: each depends on the
// one restored before it.
template <int kBpp>
__m128i LoadPixel(const uint8_t* p) {
  uint32_t v = 0;
  std::memcpy(&v, p, kBpp);
  return _mm_cvtsi32_si128(static_cast<int>(v));
}
template <int kBpp>
void StorePixel(uint8_t* p, __m128i v) {
  const uint32_t x = static_cast<uint32_t>(_mm_cvtsi128_si32(v));
  std::memcpy(p, &x, kBpp);
}

template <int kBpp>
void UnfilterSub(uint8_t* row, size_t n) {
  __m128i a = _mm_setzero_si128();
  for (size_t i = 0; i < n; i += kBpp) {
    a = _mm_add_epi8(a, LoadPixel<kBpp>(row + i));
    StorePixel<kBpp>(row + i, a);
  }
}

template <int kBpp>
void UnfilterAverage(uint8_t* row, const uint8_t* prev, size_t n) {
  // floor((a + b) / 2): the rounding-up average less the dropped low bit.
  const __m128i one = _mm_set1_epi8(1);
  __m128i a = _mm_setzero_si128();
  for (size_t i = 0; i < n; i += kBpp) {
    const __m128i b = LoadPixel<kBpp>(prev + i);
    const __m128i mean = _mm_sub_epi8(_mm_avg_epu8(a, b), _mm_and_si128(_mm_xor_si128(a, b), one));
    a = _mm_add_epi8(mean, LoadPixel<kBpp>(row + i));
    StorePixel<kBpp>(row + i, a);
  }
}

__m128i Abs16(__m128i v) { return _mm_max_epi16(v, _mm_sub_epi16(_mm_setzero_si128(), v)); }
__m128i Select(__m128i mask, __m128i yes, __m128i no) {
  return _mm_or_si128(_mm_and_si128(mask, yes), _mm_andnot_si128(mask, no));
}

template <int kBpp>
void UnfilterPaeth(uint8_t* row, const uint8_t* prev, size_t n) {
  // In 16-bit lanes: pa = |b - c|, pb = |a - c|, pc = |a + b - 2c|; the
  // nearest of a, b, c wins, ties in that order.
  const __m128i zero = _mm_setzero_si128();
  __m128i a = zero;
  __m128i c = zero;
  for (size_t i = 0; i < n; i += kBpp) {
    const __m128i b = _mm_unpacklo_epi8(LoadPixel<kBpp>(prev + i), zero);
    const __m128i x = _mm_unpacklo_epi8(LoadPixel<kBpp>(row + i), zero);
    const __m128i b_c = _mm_sub_epi16(b, c);
    const __m128i a_c = _mm_sub_epi16(a, c);
    const __m128i pa = Abs16(b_c);
    const __m128i pb = Abs16(a_c);
    const __m128i pc = Abs16(_mm_add_epi16(a_c, b_c));
    const __m128i smallest = _mm_min_epi16(pc, _mm_min_epi16(pa, pb));
    __m128i nearest = Select(_mm_cmpeq_epi16(smallest, pb), b, c);
    nearest = Select(_mm_cmpeq_epi16(smallest, pa), a, nearest);
    a = _mm_and_si128(_mm_add_epi16(nearest, x), _mm_set1_epi16(0xFF));
    StorePixel<kBpp>(row + i, _mm_packus_epi16(a, a));
    c = b;
  }
}
#else
template <int kBpp>
void UnfilterSub(uint8_t* row, size_t n) {
  for (size_t i = kBpp; i < n; ++i) row[i] = static_cast<uint8_t>(row[i] + row[i - kBpp]);
}

template <int kBpp>
void UnfilterAverage(uint8_t* row, const uint8_t* prev, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    const int a = i >= kBpp ? row[i - kBpp] : 0;
    row[i] = static_cast<uint8_t>(row[i] + ((a + prev[i]) >> 1));
  }
}

template <int kBpp>
void UnfilterPaeth(uint8_t* row, const uint8_t* prev, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    const int a = i >= kBpp ? row[i - kBpp] : 0;
    const int b = prev[i];
    const int c = i >= kBpp ? prev[i - kBpp] : 0;
    const int p = a + b - c;
    const int pa = p > a ? p - a : a - p;
    const int pb = p > b ? p - b : b - p;
    const int pc = p > c ? p - c : c - p;
    const int nearest = (pa <= pb && pa <= pc) ? a : (pb <= pc ? b : c);
    row[i] = static_cast<uint8_t>(row[i] + nearest);
  }
}
#endif

template <int kBpp>
void Unfilter(uint8_t filter, uint8_t* row, const uint8_t* prev, size_t n) {
  switch (filter) {
    case 1:
      UnfilterSub<kBpp>(row, n);
      break;
    case 2:
      UnfilterUp(row, prev, n);
      break;
    case 3:
      UnfilterAverage<kBpp>(row, prev, n);
      break;
    case 4:
      UnfilterPaeth<kBpp>(row, prev, n);
      break;
    default:
      break;
  }
}

// ---------------------------------------------------------------------------
// R, G, B[, A] to B, G, R, A.

void ToBgraPlain(uint8_t* out, const uint8_t* in, size_t count, int channels) {
  for (size_t i = 0; i < count; ++i, in += channels, out += 4) {
    out[0] = in[2];
    out[1] = in[1];
    out[2] = in[0];
    out[3] = channels == 4 ? in[3] : 0xFF;
  }
}

#if defined(ADV_PNG_SSSE3)
__attribute__((target("ssse3"))) void ToBgraSsse3(uint8_t* out, const uint8_t* in, size_t count, int channels) {
  size_t i = 0;
  if (channels == 4) {
    const __m128i order = _mm_setr_epi8(2, 1, 0, 3, 6, 5, 4, 7, 10, 9, 8, 11, 14, 13, 12, 15);
    for (; i + 4 <= count; i += 4) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 4 * i));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4 * i), _mm_shuffle_epi8(v, order));
    }
  } else {
    // Four pixels from 12 bytes (16 are read), alpha set afterwards.
    const __m128i order = _mm_setr_epi8(2, 1, 0, -1, 5, 4, 3, -1, 8, 7, 6, -1, 11, 10, 9, -1);
    const __m128i alpha = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    for (; i + 4 <= count; i += 4) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 3 * i));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4 * i), _mm_or_si128(_mm_shuffle_epi8(v, order), alpha));
    }
  }
  ToBgraPlain(out + 4 * i, in + static_cast<size_t>(channels) * i, count - i, channels);
}

// Read during static initialisation, so the processor's features are
// looked up here first.
const bool kHasSsse3 = [] {
  __builtin_cpu_init();
  return __builtin_cpu_supports("ssse3") != 0;
}();
#endif

struct DecompressorDeleter {
  void operator()(libdeflate_decompressor* d) const { libdeflate_free_decompressor(d); }
};

}  // namespace

void PngPixelsToBgra(uint8_t* out, const uint8_t* in, size_t count, int channels) {
#if defined(ADV_PNG_SSSE3)
  if (kHasSsse3) {
    ToBgraSsse3(out, in, count, channels);
    return;
  }
#endif
  ToBgraPlain(out, in, count, channels);
}

bool DecodePlainPng(const uint8_t* data, size_t size, IPngRowSink* sink) {
  PngLayout layout;
  if (data == nullptr || !ReadLayout(data, size, &layout)) return false;

  // The zlib stream in one piece: copied together when it spans chunks.
  std::vector<uint8_t> joined;
  const uint8_t* stream = layout.image_data.front().first;
  const size_t stream_size = layout.image_data_size;
  if (layout.image_data.size() > 1) {
    joined.reserve(stream_size);
    for (const auto& [bytes, length] : layout.image_data) joined.insert(joined.end(), bytes, bytes + length);
    stream = joined.data();
  }
  // A 32 KB window (what every encoder writes; libpng goes by the header
  // and a smaller one is left to it), no preset dictionary.
  if (stream_size < 6 || stream[0] != 0x78 || (stream[1] & 0x20) != 0 || ((stream[0] << 8) | stream[1]) % 31 != 0)
    return false;

  const size_t row_bytes = static_cast<size_t>(layout.width) * static_cast<size_t>(layout.channels);
  const size_t stride = row_bytes + 1;  // each row starts with its filter byte
  const size_t raw_size = stride * layout.height;
  // The spare bytes let a row's last pixels be read a word at a time.
  std::unique_ptr<uint8_t[]> raw(new (std::nothrow) uint8_t[raw_size + 16]);
  std::unique_ptr<uint8_t[]> zeros(new (std::nothrow) uint8_t[row_bytes + 16]());
  std::unique_ptr<libdeflate_decompressor, DecompressorDeleter> inflater(libdeflate_alloc_decompressor());
  if (!raw || !zeros || !inflater) return false;
  std::memset(raw.get() + raw_size, 0, 16);
  size_t used_in = 0;
  size_t used_out = 0;
  // The Adler-32 at the end is checked here; all of the stream must be
  // used and give exactly the picture's rows.
  if (libdeflate_zlib_decompress_ex(inflater.get(), stream, stream_size, raw.get(), raw_size, &used_in, &used_out) !=
          LIBDEFLATE_SUCCESS ||
      used_in != stream_size || used_out != raw_size)
    return false;
  for (size_t y = 0; y < layout.height; ++y)
    if (raw[y * stride] > 4) return false;  // an unknown filter

  if (!sink->Begin(static_cast<int>(layout.width), static_cast<int>(layout.height))) return false;
  const uint8_t* prev = zeros.get();
  for (size_t y = 0; y < layout.height; ++y) {
    uint8_t* row = raw.get() + y * stride + 1;
    if (layout.channels == 4)
      Unfilter<4>(row[-1], row, prev, row_bytes);
    else
      Unfilter<3>(row[-1], row, prev, row_bytes);
    sink->Row(static_cast<int>(y), row, layout.channels);
    prev = row;
  }
  return true;
}
