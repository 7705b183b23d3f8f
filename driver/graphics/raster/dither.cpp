#include "driver/graphics/raster/dither.h"

#include <algorithm>
#include <cstring>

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

// The ink amounts of a pixel in the four planes, indexed by InkPlane.
inline void InksOf(const std::uint8_t* rgb, ColorInk mode, int ink[kInkPlaneCount]) {
  const int r = rgb[0], g = rgb[1], b = rgb[2];
  if (r == g && g == b && mode.ucrOff == 0) {  // neutral: black ink only
    ink[0] = ink[1] = ink[2] = 0;
    ink[3] = 255 - r;
    return;
  }
  ink[int(InkPlane::Yellow)] = 255 - b;
  ink[int(InkPlane::Magenta)] = 255 - g;
  ink[int(InkPlane::Cyan)] = 255 - r;
  const int m = std::max({r, g, b});
  int k;
  if (mode.kFormula == 0) k = 255 - m;
  else if (mode.kFormula == 1) k = (255 - m) * (255 - m) * (255 - m) / 65025;
  else k = 255 - 2 * m;
  ink[int(InkPlane::Black)] = std::clamp(k, 0, 255);
}

// Eight white pixels, as 3-byte pixels.
constexpr std::uint8_t kWhiteGroup[24] = {255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255,
                                          255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255};
bool IsWhiteGroup(const std::uint8_t* pixels) { return std::memcmp(pixels, kWhiteGroup, sizeof kWhiteGroup) == 0; }

// Packs dots most significant bit first. `ink(pixel)` gives the ink amount before brightness,
// `dot(k, v)` decides pixel k with ink v after brightness. With `whiteIsBlank` (white wants no
// ink), eight white pixels starting a byte make a blank byte without a look at each.
template <class InkFn, class DotFn>
std::size_t PackRow(std::uint8_t* out, const std::uint8_t* pixels, int count, int brightness, bool whiteIsBlank,
                    InkFn ink, DotFn dot) {
  std::size_t written = 0;
  unsigned byte = 0;
  int bit = 7;
  for (int k = 0; k < count; ++k, pixels += 3) {
    if (whiteIsBlank && bit == 7 && count - k >= 8 && IsWhiteGroup(pixels)) {
      out[written++] = 0;
      k += 7;
      pixels += 21;
      continue;
    }
    const int amount = ink(pixels);
    // No ink wanted means no dot: brightness and a high running sum must not put ink on white.
    const bool set = amount > 0 && dot(k, std::clamp(amount + brightness, 0, 255));
    byte |= unsigned(set) << bit;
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
                      const std::uint8_t* pixels, int count, int x, int y, unsigned flags, InkFn ink) {
  if (count <= 0) return 0;
  // Inverted gray takes no ink from white; a running sum is left alone by pixels without ink.
  const bool whiteIsBlank = (flags & kDirInvert) != 0;
  if (!m.cells) {
    int sum = errorSum ? *errorSum : 0;
    const std::size_t n = PackRow(out, pixels, count, brightness, whiteIsBlank, ink, [&sum](int, int v) {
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
  if (flags & kDirAlongRow) {
    // The row steps through the columns of one matrix row.
    const std::uint8_t* cells = m.cells + std::size_t(row) * unsigned(m.cols);
    return PackRow(out, pixels, count, brightness, whiteIsBlank, ink,
                   [cells, col, colMask](int k, int v) { return v >= cells[(col + unsigned(k)) & colMask]; });
  }
  // The row steps through the rows of one matrix column.
  const std::uint8_t* cells = m.cells + col;
  const unsigned stride = unsigned(m.cols);
  return PackRow(out, pixels, count, brightness, whiteIsBlank, ink, [cells, row, rowMask, stride](int k, int v) {
    return v >= cells[((row + unsigned(k)) & rowMask) * stride];
  });
}

}  // namespace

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

int PlaneInk(const std::uint8_t* rgb, InkPlane plane, ColorInk mode) {
  int ink[kInkPlaneCount];
  InksOf(rgb, mode, ink);
  return ink[int(plane)];
}

std::size_t DitherGrayRow(const DitherMatrix& matrix, int brightness, int& errorSum, std::uint8_t* out,
                          const std::uint8_t* pixels, int count, int x, int y, unsigned flags) {
  return DitherRow(matrix, brightness, &errorSum, out, pixels, count, x, y, flags,
                   [flags](const std::uint8_t* p) { return GrayInk(p, flags); });
}

std::size_t DitherColorRow(const ColorDither& d, std::uint8_t* const out[kInkPlaneCount],
                           const std::uint8_t* pixels, int count, int x, int y, unsigned flags) {
  if (count <= 0) return 0;
  // Colour planes have no running sum; a matrix-less setting falls back to the flat threshold.
  const DitherMatrix m = d.matrix.errorThreshold() ? kFlatMatrix : d.matrix;
  const unsigned rowMask = unsigned(m.rows - 1), colMask = unsigned(m.cols - 1);
  // The thresholds each plane meets along the row, one period of them from the row's first
  // pixel on: along one matrix row, or down one matrix column.
  const bool alongRow = (flags & kDirAlongRow) != 0;
  const unsigned mask = alongRow ? colMask : rowMask;
  std::uint8_t thresholds[kInkPlaneCount][16];  // no matrix is wider or taller than 16
  for (int p = 0; p < kInkPlaneCount; ++p) {
    const Shift shift = d.samePhase ? Shift{0, 0} : kPlaneShift[p];
    const unsigned row = (unsigned(y) + unsigned(shift.rows)) & rowMask;
    const unsigned col = (unsigned(x) + unsigned(shift.cols)) & colMask;
    for (unsigned k = 0; k <= mask; ++k)
      thresholds[p][k] = alongRow ? m.cells[std::size_t(row) * unsigned(m.cols) + ((col + k) & colMask)]
                                  : m.cells[std::size_t((row + k) & rowMask) * unsigned(m.cols) + col];
  }
  // One pass over the pixels for all four planes. Label pages are mostly white, and white puts
  // no ink in any plane: eight white pixels make a blank byte in each without a look at a cell.
  const int brightness = d.brightness;
  std::size_t written = 0;
  for (int k0 = 0; k0 < count; k0 += 8, ++written) {
    const int n = std::min(8, count - k0);
    const std::uint8_t* group = pixels + std::size_t(k0) * 3;
    unsigned bytes[kInkPlaneCount] = {0, 0, 0, 0};
    if (n < 8 || !IsWhiteGroup(group)) {
      for (int i = 0; i < n; ++i) {
        const std::uint8_t* px = group + i * 3;
        const unsigned phase = unsigned(k0 + i) & mask;
        const unsigned bit = 0x80u >> i;
        int ink[kInkPlaneCount];
        InksOf(px, d.ink, ink);
        for (int p = 0; p < kInkPlaneCount; ++p) {
          // No ink wanted means no dot, whatever the brightness.
          if (ink[p] > 0 && std::clamp(ink[p] + brightness, 0, 255) >= thresholds[p][phase]) bytes[p] |= bit;
        }
      }
    }
    for (int p = 0; p < kInkPlaneCount; ++p) out[p][written] = std::uint8_t(bytes[p]);
  }
  return written;
}

}  // namespace qlgdi
