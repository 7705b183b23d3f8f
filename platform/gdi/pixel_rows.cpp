#include "platform/gdi/pixel_rows.h"

#include <bit>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define PLAT_VECTOR_PIXELS 1
#endif

namespace plat {

namespace {

// A 3-byte pixel as it lies in memory, read or written as the low three bytes of a 32-bit word
// (little-endian), and the 0x00RRGGBB value it holds: red-first pixels are byte-reversed.
static_assert(std::endian::native == std::endian::little);
template <bool kRgbOrder>
std::uint32_t ThreeBytesToValue(std::uint32_t bytes) {
  return kRgbOrder ? __builtin_bswap32(bytes) >> 8 : bytes & 0x00FFFFFFu;
}
template <bool kRgbOrder>
std::uint32_t ValueToThreeBytes(std::uint32_t value) {
  return kRgbOrder ? __builtin_bswap32(value) >> 8 : value;
}

#ifdef PLAT_VECTOR_PIXELS
// Runs of 3-byte pixels move four at a time with SSSE3 byte shuffles: 16-byte loads and stores
// of which the last four bytes belong to the next pixels, which are read or written right after.
// A run stops two pixels before the row's end so that no load or store passes its last pixel;
// the rest goes through the one-pixel loops. Both return the pixels they did.
bool HasVectorPixels() {
  static const bool has = __builtin_cpu_supports("ssse3");
  return has;
}

template <bool kRgbOrder>
__attribute__((target("ssse3"))) int ReadThreeByteRun(const std::uint8_t* p, std::uint32_t* out, int n) {
  // 0x00RRGGBB words in memory order blue, green, red; the fourth byte becomes 0xFF.
  const __m128i pick = kRgbOrder ? _mm_setr_epi8(2, 1, 0, -1, 5, 4, 3, -1, 8, 7, 6, -1, 11, 10, 9, -1)
                                 : _mm_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
  const __m128i opaque = _mm_set1_epi32(static_cast<int>(0xFF000000u));
  int x = 0;
  for (; x + 6 <= n; x += 4, p += 12) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm_or_si128(_mm_shuffle_epi8(bytes, pick), opaque));
  }
  return x;
}

template <bool kRgbOrder>
__attribute__((target("ssse3"))) int WriteThreeByteRun(std::uint8_t* p, const std::uint32_t* from, int n) {
  const __m128i pick = kRgbOrder ? _mm_setr_epi8(2, 1, 0, 6, 5, 4, 10, 9, 8, 14, 13, 12, -1, -1, -1, -1)
                                 : _mm_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1);
  int x = 0;
  for (; x + 6 <= n; x += 4, p += 12) {
    const __m128i words = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + x));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), _mm_shuffle_epi8(words, pick));
  }
  return x;
}
#endif

// 3-byte pixels other than a row's last move as 4-byte words: the spare byte belongs to the next
// pixel, which is read or written right after.
template <bool kRgbOrder>
void ReadRow(const std::uint8_t* p, std::uint32_t* out, int n) {
  constexpr int r = kRgbOrder ? 0 : 2, b = kRgbOrder ? 2 : 0;
  int x = 0;
#ifdef PLAT_VECTOR_PIXELS
  if (HasVectorPixels()) {
    x = ReadThreeByteRun<kRgbOrder>(p, out, n);
    p += static_cast<std::ptrdiff_t>(x) * 3;
  }
#endif
  for (; x + 1 < n; ++x, p += 3) {
    std::uint32_t bytes;
    std::memcpy(&bytes, p, 4);
    out[x] = 0xFF000000u | ThreeBytesToValue<kRgbOrder>(bytes);
  }
  for (; x < n; ++x, p += 3) out[x] = 0xFF000000u | (std::uint32_t{p[r]} << 16) | (std::uint32_t{p[1]} << 8) | p[b];
}

template <bool kRgbOrder>
void WriteRow(std::uint8_t* p, const std::uint32_t* from, int n) {
  constexpr int r = kRgbOrder ? 0 : 2, b = kRgbOrder ? 2 : 0;
  int x = 0;
#ifdef PLAT_VECTOR_PIXELS
  if (HasVectorPixels()) {
    x = WriteThreeByteRun<kRgbOrder>(p, from, n);
    p += static_cast<std::ptrdiff_t>(x) * 3;
  }
#endif
  for (; x + 1 < n; ++x, p += 3) {
    const std::uint32_t bytes = ValueToThreeBytes<kRgbOrder>(from[x]);
    std::memcpy(p, &bytes, 4);
  }
  for (; x < n; ++x, p += 3) {
    const std::uint32_t v = from[x];
    p[r] = static_cast<std::uint8_t>(v >> 16);
    p[1] = static_cast<std::uint8_t>(v >> 8);
    p[b] = static_cast<std::uint8_t>(v);
  }
}

}  // namespace

void ReadThreeBytePixels(const std::uint8_t* p, std::uint32_t* out, int n, bool rgbOrder) {
  rgbOrder ? ReadRow<true>(p, out, n) : ReadRow<false>(p, out, n);
}

void WriteThreeBytePixels(std::uint8_t* p, const std::uint32_t* from, int n, bool rgbOrder) {
  rgbOrder ? WriteRow<true>(p, from, n) : WriteRow<false>(p, from, n);
}

}  // namespace plat
