#include "driver/graphics/raster/dither.h"

#include <algorithm>
#include <array>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif
#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define QLGDI_VECTOR_DITHER 1
#endif

#include "driver/graphics/raster/threshold_matrices.h"

namespace qlgdi {
namespace {

constexpr DitherMatrix kErrorThreshold{};
constexpr DitherMatrix kScreenAMatrix{kScreenA, 8, 8};
constexpr DitherMatrix kScreenBMatrix{kScreenB, 8, 8};
constexpr DitherMatrix kFineVMatrix{kFineV, 16, 8};
constexpr DitherMatrix kFineHMatrix{kFineH, 8, 16};
constexpr DitherMatrix kOrdered16Matrix{kOrdered16, 16, 16};
constexpr DitherMatrix kFlatMatrix{kFlatThreshold, 1, 1};

DitherMatrix FineMatrix(unsigned flags) { return (flags & kDirAlongRow) ? kFineVMatrix : kFineHMatrix; }

std::int64_t Field(const ExtDMode& ext, ExtField f, std::int64_t fallback) {
  return ext.Has(f) ? ext.Get(f) : fallback;
}

// Matrix phase of each plane, so that the inks of one colour do not all land on the same dots.
struct Shift {
  int rows;
  int cols;
};
constexpr Shift kPlaneShift[kInkPlaneCount] = {{1, 1}, {0, 7}, {7, 1}, {0, 0}};

// Black ink by the largest of a pixel's red, green and blue, one table per black formula.
constexpr int BlackOf(int m, int kFormula) {
  if (kFormula == 0) return 255 - m;
  if (kFormula == 1) return (255 - m) * (255 - m) * (255 - m) / 65025;
  return std::clamp(255 - 2 * m, 0, 255);
}
using BlackTable = std::array<std::uint8_t, 256>;
constexpr BlackTable MakeBlackTable(int kFormula) {
  BlackTable t{};
  for (int m = 0; m < 256; ++m) t[std::size_t(m)] = std::uint8_t(BlackOf(m, kFormula));
  return t;
}
constexpr BlackTable kBlackTables[3] = {MakeBlackTable(0), MakeBlackTable(1), MakeBlackTable(2)};
const std::uint8_t* BlackTableFor(ColorInk mode) { return kBlackTables[mode.kFormula == 0 ? 0 : mode.kFormula == 1 ? 1 : 2].data(); }

// The ink amounts of a pixel in the four planes, as 16-bit lanes of one word (lane i holds
// InkPlane i). Written without branches: photos mix neutral and coloured pixels at random, which
// defeats prediction.
inline std::uint64_t InksOf(const std::uint8_t* rgb, bool ucr, const std::uint8_t* black) {
  const unsigned r = rgb[0], g = rgb[1], b = rgb[2];
  const unsigned rg = r > g ? r : g, m = rg > b ? rg : b;
  const std::uint64_t neutral = std::uint64_t{255 - r} << 48;  // black ink only
  const std::uint64_t colour = (255 - b) | ((255 - g) << 16) | (std::uint64_t{255 - r} << 32) |
                               (std::uint64_t{black[m]} << 48);
  const std::uint64_t isNeutral = 0 - std::uint64_t(ucr & (r == g) & (g == b));
  return (neutral & isNeutral) | (colour & ~isNeutral);
}
constexpr std::uint64_t kLaneTops = 0x8000800080008000ull;

// Eight white pixels, as 3-byte pixels.
constexpr std::uint8_t kWhiteGroup[24] = {255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255,
                                          255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255};
bool IsWhiteGroup(const std::uint8_t* pixels) { return std::memcmp(pixels, kWhiteGroup, sizeof kWhiteGroup) == 0; }
constexpr std::uint8_t kBlackPixel[3] = {0, 0, 0};

// How many pixels from `pixels` on, at most `most` (at least 1), equal the first. Pixel i
// equals pixel 0 for every i below n exactly when each byte before 3 (n - 1) equals the byte
// three on, so the row is compared with itself one pixel on, many bytes at a time.
int SamePixels(const std::uint8_t* pixels, int most) {
  const std::size_t limit = 3 * std::size_t(most - 1);
  std::size_t j = 0;
#ifdef __SSE2__
  for (; j + 16 <= limit; j += 16) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels + j));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels + j + 3));
    const unsigned same = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(a, b)));
    if (same != 0xFFFF) return int((j + unsigned(__builtin_ctz(~same))) / 3) + 1;
  }
#else
  for (; j + 8 <= limit; j += 8) {
    std::uint64_t a, b;
    std::memcpy(&a, pixels + j, 8);
    std::memcpy(&b, pixels + j + 3, 8);
    if (a != b) break;
  }
#endif
  while (j < limit && pixels[j] == pixels[j + 3]) ++j;
  return int(j / 3) + 1;
}

// The byte of eight pixels that are each pure black or pure white (a dot for each black one),
// or -1 when any is neither.
int BlackAndWhiteByte(const std::uint8_t* pixels) {
#ifdef __SSE2__
  // The 24 bytes at once: each must be 0 or 255, and the three of a pixel alike; bit 3i of the
  // zero-byte mask is then pixel i's dot.
  const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels));
  const __m128i high = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(pixels + 16));
  const __m128i zero = _mm_setzero_si128(), full = _mm_set1_epi8(-1);
  const unsigned zeros = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(low, zero))) |
                         (unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(high, zero))) & 0xFFu) << 16;
  const unsigned fulls = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(low, full))) |
                         (unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(high, full))) & 0xFFu) << 16;
  constexpr unsigned kFirstBytes = 0x249249;  // bit 3i for each pixel i
  const unsigned dots = zeros & kFirstBytes;
  if ((zeros | fulls) != 0xFFFFFF || ((zeros >> 1) & kFirstBytes) != dots || ((zeros >> 2) & kFirstBytes) != dots)
    return -1;
  int byte = 0;
  for (int i = 0; i < 8; ++i) byte |= int((dots >> (3 * i)) & 1) << (7 - i);
  return byte;
#else
  int byte = 0;
  for (int i = 0; i < 8; ++i, pixels += 3) {
    const std::uint8_t v = pixels[0];
    if ((v != 0 && v != 255) || pixels[1] != v || pixels[2] != v) return -1;
    byte |= (v == 0) << (7 - i);
  }
  return byte;
#endif
}

// What PackRow may take for granted of the row's dots beyond the rule for each pixel.
struct RowShortcuts {
  // White wants no ink and leaves a running sum alone: a white group makes a blank byte.
  bool whiteIsBlank = false;
  // Black prints whatever the pixel's phase: a group of pure black and white needs no threshold.
  bool blackAlwaysPrints = false;
  // The dots of a matrix depend on the pixel and its phase alone, and a byte starting at pixel k
  // meets the phase of the byte `periodBytes` before it: in a run of equal pixels, bytes repeat
  // that many bytes apart. 0 for a running sum, whose dots hang on every pixel before.
  int periodBytes = 0;
};

// Packs dots most significant bit first. `ink(pixel)` gives the ink amount before brightness,
// `dot(k, v)` decides pixel k with ink v after brightness. Label rows are mostly long runs of one
// colour (white above all, then the black of text): with `shortcuts`, such runs are made a byte
// at a time from the bytes the rule gave their first groups, with the very same dots.
template <class InkFn, class DotFn>
std::size_t PackRow(std::uint8_t* out, const std::uint8_t* pixels, int count, int brightness, RowShortcuts shortcuts,
                    InkFn ink, DotFn dot) {
  // No ink wanted means no dot: brightness and a high running sum must not put ink on white.
  auto bitOf = [&](int k, const std::uint8_t* pixel) {
    const int amount = ink(pixel);
    return amount > 0 && dot(k, std::clamp(amount + brightness, 0, 255));
  };
  std::size_t written = 0;
  unsigned byte = 0;
  int bit = 7;
  for (int k = 0; k < count; ++k, pixels += 3) {
    if (bit == 7 && count - k >= 8) {
      const int groups = SamePixels(pixels, count - k) / 8;
      const bool periodic = shortcuts.periodBytes > 0;
      if (groups > 0 && (periodic || (shortcuts.whiteIsBlank && IsWhiteGroup(pixels)))) {
        std::uint8_t* run = out + written;
        const int ruled = periodic ? std::min(groups, shortcuts.periodBytes) : 0;
        for (int g = 0; g < ruled; ++g) {
          unsigned b = 0;
          for (int i = 0; i < 8; ++i) b |= unsigned(bitOf(k + 8 * g + i, pixels)) << (7 - i);
          run[g] = std::uint8_t(b);
        }
        if (!periodic) {
          std::memset(run, 0, std::size_t(groups));
        } else if (shortcuts.periodBytes == 1) {
          std::memset(run + 1, run[0], std::size_t(groups - 1));
        } else {
          for (int g = ruled; g < groups; ++g) run[g] = run[g - shortcuts.periodBytes];
        }
        written += std::size_t(groups);
        k += 8 * groups - 1;
        pixels += 24 * groups - 3;
        continue;
      }
      const int group = shortcuts.blackAlwaysPrints ? BlackAndWhiteByte(pixels) : -1;
      if (group >= 0) {
        out[written++] = std::uint8_t(group);
        k += 7;
        pixels += 21;
        continue;
      }
    }
    byte |= unsigned(bitOf(k, pixels)) << bit;
    if (--bit < 0) {
      out[written++] = std::uint8_t(byte);
      byte = 0;
      bit = 7;
    }
  }
  if (bit != 7) out[written++] = std::uint8_t(byte);
  return written;
}

template <class InkFn>
std::size_t DitherRow(const DitherMatrix& m, int brightness, int* errorSum, std::uint8_t* out,
                      const std::uint8_t* pixels, int count, int x, int y, unsigned flags, DitherSteps steps,
                      InkFn ink) {
  if (count <= 0) return 0;
  RowShortcuts shortcuts;
  // Inverted gray takes no ink from white; a running sum is left alone by pixels without ink.
  shortcuts.whiteIsBlank = steps == DitherSteps::Fastest && (flags & kDirInvert) != 0;
  if (!m.cells) {
    int sum = errorSum ? *errorSum : 0;
    const std::size_t n = PackRow(out, pixels, count, brightness, shortcuts, ink, [&sum](int, int v) {
      const bool set = sum + v >= 128;
      sum += set ? v - 255 : v;
      return set;
    });
    if (errorSum) *errorSum = sum;
    return n;
  }
  const unsigned rowMask = unsigned(m.rows - 1);
  const unsigned colMask = unsigned(m.cols - 1);
  const unsigned row = unsigned(y) & rowMask;
  const unsigned col = unsigned(x) & colMask;
  // Black's ink after brightness against the highest cell the row meets: when it is reached,
  // black prints everywhere along the row.
  const int blackInk = std::clamp(ink(kBlackPixel) + brightness, 0, 255);
  const bool alongRow = (flags & kDirAlongRow) != 0;
  if (steps == DitherSteps::Fastest) shortcuts.periodBytes = std::max(1, (alongRow ? m.cols : m.rows) / 8);
  if (alongRow) {
    // The row steps through the columns of one matrix row.
    const std::uint8_t* cells = m.cells + std::size_t(row) * unsigned(m.cols);
    shortcuts.blackAlwaysPrints =
        shortcuts.whiteIsBlank && blackInk > 0 && blackInk >= *std::max_element(cells, cells + m.cols);
    return PackRow(out, pixels, count, brightness, shortcuts, ink,
                   [cells, col, colMask](int k, int v) { return v >= cells[(col + unsigned(k)) & colMask]; });
  }
  // The row steps through the rows of one matrix column.
  const std::uint8_t* cells = m.cells + col;
  const unsigned stride = unsigned(m.cols);
  int highest = 0;
  for (int r = 0; r < m.rows; ++r) highest = std::max<int>(highest, cells[std::size_t(r) * stride]);
  shortcuts.blackAlwaysPrints = shortcuts.whiteIsBlank && blackInk > 0 && blackInk >= highest;
  return PackRow(
      out, pixels, count, brightness, shortcuts, ink,
      [cells, row, rowMask, stride](int k, int v) { return v >= cells[((row + unsigned(k)) & rowMask) * stride]; });
}

// The phase thresholds of a colour row: reach[k] holds, for the row's pixel k of one period, each
// plane's "least ink for a dot" as 0x8000 less it in the plane's 16-bit lane.
constexpr unsigned kPeriod = 16;  // no matrix is wider or taller than 16
using PhaseReach = std::uint64_t[kPeriod + 8];

#ifdef QLGDI_VECTOR_DITHER
// Eight pixels at a time with SSSE3: a group's red, green and blue bytes are spread into 16-bit
// lanes, pixel 7 in lane 0, so that the lanes' sign bits, gathered into a byte, come out most
// significant bit first. Each plane's inks are then held against its thresholds as the one-pixel
// loop holds them: a dot where the ink is at least the least ink the pixel's phase wants.
bool HasVectorDither() {
  static const bool has = __builtin_cpu_supports("ssse3");
  return has;
}

// Byte picks for _mm_shuffle_epi8: lane j of the result holds byte `first + 3 * (7 - j)` of the
// 24-byte group, taken from its first 16 bytes (`fromLow`) or from its bytes 8 to 23; lanes whose
// byte is in the other half get 0.
constexpr std::array<std::int8_t, 16> Picks(int first, bool fromLow) {
  std::array<std::int8_t, 16> picks{};
  for (int j = 0; j < 8; ++j) {
    const int at = first + 3 * (7 - j);
    const bool low = at < 16;
    picks[std::size_t(2 * j)] = low == fromLow ? std::int8_t(fromLow ? at : at - 8) : std::int8_t(-128);
    picks[std::size_t(2 * j + 1)] = -128;
  }
  return picks;
}
constexpr std::array<std::int8_t, 16> kPicks[3][2] = {{Picks(0, true), Picks(0, false)},
                                                      {Picks(1, true), Picks(1, false)},
                                                      {Picks(2, true), Picks(2, false)}};

__attribute__((target("ssse3"))) inline __m128i Channel(__m128i low, __m128i high, int c) {
  const __m128i pickLow = _mm_loadu_si128(reinterpret_cast<const __m128i*>(kPicks[c][0].data()));
  const __m128i pickHigh = _mm_loadu_si128(reinterpret_cast<const __m128i*>(kPicks[c][1].data()));
  return _mm_or_si128(_mm_shuffle_epi8(low, pickLow), _mm_shuffle_epi8(high, pickHigh));
}

// Dithers `groups` whole groups of eight pixels into one byte of each plane per group.
__attribute__((target("ssse3"))) void DitherGroupsVector(const PhaseReach& reach, unsigned mask, bool ucr,
                                                          int kFormula, const std::uint8_t* black,
                                                          std::uint8_t* const out[kInkPlaneCount],
                                                          const std::uint8_t* pixels, int groups) {
  // One less than each plane's least ink in the lanes of a group starting at phase 0 or 8 (a group
  // starts at a multiple of 8, so with no matrix wider than 16 these are the only two).
  __m128i below[2][kInkPlaneCount];
  for (int h = 0; h < 2; ++h)
    for (int p = 0; p < kInkPlaneCount; ++p) {
      alignas(16) std::int16_t lanes[8];
      for (int j = 0; j < 8; ++j)
        lanes[j] = std::int16_t(0x8000 - int((reach[8 * h + 7 - j] >> (16 * p)) & 0xFFFF) - 1);
      below[h][p] = _mm_load_si128(reinterpret_cast<const __m128i*>(lanes));
    }
  const __m128i full = _mm_set1_epi16(255), allOnes = _mm_set1_epi8(-1);
  const __m128i useUcr = ucr ? allOnes : _mm_setzero_si128();
  for (int g = 0; g < groups; ++g, pixels += 24) {
    const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels));
    const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels + 8));
    if (_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_and_si128(low, high), allOnes)) == 0xFFFF) {
      for (int p = 0; p < kInkPlaneCount; ++p) out[p][g] = 0;  // eight white pixels
      continue;
    }
    const __m128i r = Channel(low, high, 0), gr = Channel(low, high, 1), b = Channel(low, high, 2);
    const __m128i m = _mm_max_epi16(_mm_max_epi16(r, gr), b);
    __m128i k;
    if (kFormula == 0) {
      k = _mm_sub_epi16(full, m);
    } else if (kFormula == 2) {
      k = _mm_subs_epu16(_mm_sub_epi16(full, m), m);
    } else {
      alignas(16) std::uint16_t lanes[8];
      _mm_store_si128(reinterpret_cast<__m128i*>(lanes), m);
      for (std::uint16_t& lane : lanes) lane = black[lane];
      k = _mm_load_si128(reinterpret_cast<const __m128i*>(lanes));
    }
    // A neutral pixel under UCR takes black ink only, as much as it is dark.
    const __m128i neutral = _mm_and_si128(useUcr, _mm_and_si128(_mm_cmpeq_epi16(r, gr), _mm_cmpeq_epi16(gr, b)));
    const __m128i ink[kInkPlaneCount] = {
        _mm_andnot_si128(neutral, _mm_sub_epi16(full, b)), _mm_andnot_si128(neutral, _mm_sub_epi16(full, gr)),
        _mm_andnot_si128(neutral, _mm_sub_epi16(full, r)),
        _mm_or_si128(_mm_and_si128(neutral, _mm_sub_epi16(full, r)), _mm_andnot_si128(neutral, k))};
    const __m128i* phase = below[(unsigned(g) * 8 & mask) >> 3];
    const int yellowMagenta = _mm_movemask_epi8(
        _mm_packs_epi16(_mm_cmpgt_epi16(ink[0], phase[0]), _mm_cmpgt_epi16(ink[1], phase[1])));
    const int cyanBlack = _mm_movemask_epi8(
        _mm_packs_epi16(_mm_cmpgt_epi16(ink[2], phase[2]), _mm_cmpgt_epi16(ink[3], phase[3])));
    out[0][g] = std::uint8_t(yellowMagenta);
    out[1][g] = std::uint8_t(yellowMagenta >> 8);
    out[2][g] = std::uint8_t(cyanBlack);
    out[3][g] = std::uint8_t(cyanBlack >> 8);
  }
}
#else
bool HasVectorDither() { return false; }
#endif

}  // namespace

bool VectorDitherAvailable() { return HasVectorDither(); }

RasterSettings RasterSettings::FromExtDMode(const ExtDMode& ext) {
  RasterSettings s;
  s.model = ext.model().id;
  s.orientation = int(Field(ext, ExtField::extOrientation, s.orientation));
  s.rotate90 = int(Field(ext, ExtField::extRotate90, s.rotate90));
  s.spotMode = int(Field(ext, ExtField::extSpotMode, s.spotMode));
  s.ditherPattern = int(Field(ext, ExtField::extDitherPattern, s.ditherPattern));
  s.fineHalftone = int(Field(ext, ExtField::extFineHalftone, s.fineHalftone));
  s.brightness = int(std::clamp<std::int64_t>(Field(ext, ExtField::extBrightness, 0), -128, 128));
  s.kFormula = int(Field(ext, ExtField::extKFormula, s.kFormula));
  s.ucrOff = int(Field(ext, ExtField::extUcrOff, s.ucrOff));
  s.colorModeG = int(Field(ext, ExtField::extColorModeG, s.colorModeG));
  s.compression = int(Field(ext, ExtField::extCompression, s.compression));
  s.icmMethod = int(Field(ext, ExtField::extIcmMethod, s.icmMethod));
  s.assignProfile = int(Field(ext, ExtField::extAssignProfile, s.assignProfile));
  return s;
}

DitherMatrix GrayDitherFor(const RasterSettings& s, unsigned flags) {
  switch (s.model) {
    case ModelId::K9:
    case ModelId::A9:
      if (s.ditherPattern == 3) return kErrorThreshold;
      return s.fineHalftone == 1 ? FineMatrix(flags) : kScreenBMatrix;
    case ModelId::W4:
    case ModelId::A7:
      switch (s.ditherPattern) {
        case 1: return kScreenAMatrix;
        case 2: return kScreenBMatrix;
        case 3: return kErrorThreshold;
        default: return kFlatMatrix;
      }
  }
  return kFlatMatrix;
}

DitherMatrix ColorDitherFor(const RasterSettings& s, unsigned flags) {
  switch (s.model) {
    case ModelId::K9:
    case ModelId::A9:
      return s.fineHalftone == 1 ? FineMatrix(flags) : kScreenBMatrix;
    case ModelId::W4:
      switch (s.ditherPattern) {
        case 1: return kScreenAMatrix;
        case 2: return kScreenBMatrix;
        case 3: return kOrdered16Matrix;
        default: return kFlatMatrix;
      }
    case ModelId::A7:
      return kFlatMatrix;
  }
  return kFlatMatrix;
}

int LeadingWhitePixels(const std::uint8_t* pixels, int count) {
  if (count <= 0 || pixels[0] != 255 || pixels[1] != 255 || pixels[2] != 255) return 0;
  return SamePixels(pixels, count);
}

int PlaneInk(const std::uint8_t* rgb, InkPlane plane, ColorInk mode) {
  return int((InksOf(rgb, mode.ucrOff == 0, BlackTableFor(mode)) >> (16 * int(plane))) & 0xFFFF);
}

std::size_t DitherGrayRow(const DitherMatrix& matrix, int brightness, int& errorSum, std::uint8_t* out,
                          const std::uint8_t* pixels, int count, int x, int y, unsigned flags, DitherSteps steps) {
  return DitherRow(matrix, brightness, &errorSum, out, pixels, count, x, y, flags, steps,
                   [flags](const std::uint8_t* p) { return GrayInk(p, flags); });
}

std::size_t DitherColorRow(const ColorDither& d, std::uint8_t* const out[kInkPlaneCount],
                           const std::uint8_t* pixels, int count, int x, int y, unsigned flags,
                           [[maybe_unused]] DitherSteps steps) {
  if (count <= 0) return 0;
  // Colour planes have no running sum; a matrix-less setting falls back to the flat threshold.
  const DitherMatrix m = d.matrix.errorThreshold() ? kFlatMatrix : d.matrix;
  const unsigned rowMask = unsigned(m.rows - 1), colMask = unsigned(m.cols - 1);
  // The thresholds each plane meets along the row, one period of them from the row's first
  // pixel on: along one matrix row, or down one matrix column, repeated so that a group of eight
  // reads on without wrapping. Each is kept as the least ink that makes a dot after brightness
  // (clamping the sum to 0..255 changes no decision against a cell of 1 or more, and no ink never
  // makes one), stored as 0x8000 less that least in the plane's lane: adding a pixel's inks then
  // sets a lane's top bit exactly where the plane gets a dot, with no carry into the next lane.
  const bool alongRow = (flags & kDirAlongRow) != 0;
  const unsigned mask = alongRow ? colMask : rowMask;
  PhaseReach reach = {};
  for (int p = 0; p < kInkPlaneCount; ++p) {
    const Shift shift = d.samePhase ? Shift{0, 0} : kPlaneShift[p];
    const unsigned row = (unsigned(y) + unsigned(shift.rows)) & rowMask;
    const unsigned col = (unsigned(x) + unsigned(shift.cols)) & colMask;
    for (unsigned k = 0; k < kPeriod + 8; ++k) {
      const int t = alongRow ? m.cells[std::size_t(row) * unsigned(m.cols) + ((col + k) & colMask)]
                             : m.cells[std::size_t((row + k) & rowMask) * unsigned(m.cols) + col];
      const int least = t == 0 ? 1 : std::max(1, t - d.brightness);  // a zero cell takes any ink
      reach[k] |= std::uint64_t(0x8000 - least) << (16 * p);
    }
  }
  // One pass over the pixels for all four planes. Label pages are mostly white, and white puts
  // no ink in any plane: eight white pixels make a blank byte in each without a look at a cell.
  const bool ucr = d.ink.ucrOff == 0;
  const std::uint8_t* black = BlackTableFor(d.ink);
  int k0 = 0;
  std::size_t written = 0;
#ifdef QLGDI_VECTOR_DITHER
  if (steps == DitherSteps::Fastest && HasVectorDither()) {
    const int groups = count / 8;
    DitherGroupsVector(reach, mask, ucr, d.ink.kFormula, black, out, pixels, groups);
    k0 = groups * 8;
    written = std::size_t(groups);
  }
#endif
  for (; k0 < count; k0 += 8, ++written) {
    const int n = std::min(8, count - k0);
    const std::uint8_t* group = pixels + std::size_t(k0) * 3;
    std::uint64_t dots = 0;  // the group's byte of each plane in the low bits of its lane
    if (n < 8 || !IsWhiteGroup(group)) {
      const std::uint64_t* phase = reach + (unsigned(k0) & mask);
      for (int i = 0; i < n; ++i)
        dots |= ((InksOf(group + i * 3, ucr, black) + phase[i]) & kLaneTops) >> (8 + i);
    }
    for (int p = 0; p < kInkPlaneCount; ++p) out[p][written] = std::uint8_t(dots >> (16 * p));
  }
  return written;
}

}  // namespace qlgdi
