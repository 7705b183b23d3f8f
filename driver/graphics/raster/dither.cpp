#include "driver/graphics/raster/dither.h"

#include <algorithm>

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

// The one dither loop: `ink(pixel)` gives the ink amount before brightness.
template <class InkFn>
std::size_t DitherRow(const DitherMatrix& m, int brightness, int* errorSum, std::uint8_t* out,
                      const std::uint8_t* pixels, int count, int x, int y, unsigned flags, Shift shift, InkFn ink) {
  if (count <= 0) return 0;
  const unsigned rowMask = unsigned(m.rows - 1);
  const unsigned colMask = unsigned(m.cols - 1);
  const bool alongRow = (flags & kDirAlongRow) != 0;
  // Row of the matrix for a row stepping through columns; the column for one stepping through rows.
  const unsigned fixedRow = (unsigned(y) + unsigned(shift.rows)) & rowMask;
  const unsigned fixedCol = (unsigned(x) + unsigned(shift.cols)) & colMask;
  const unsigned firstCol = fixedCol;
  const unsigned firstRow = fixedRow;
  const std::uint8_t* rowCells = m.cells ? m.cells + std::size_t(fixedRow) * unsigned(m.cols) : nullptr;

  std::size_t written = 0;
  unsigned byte = 0;
  int bit = 7;
  int sum = errorSum ? *errorSum : 0;
  for (int k = 0; k < count; ++k, pixels += 3) {
    const int amount = ink(pixels);
    bool dot = false;
    // No ink wanted means no dot: brightness and a high running sum must not put ink on white.
    if (amount > 0) {
      const int v = std::clamp(amount + brightness, 0, 255);
      if (!m.cells) {
        dot = sum + v >= 128;
        sum += dot ? v - 255 : v;
      } else if (alongRow) {
        dot = v >= rowCells[(firstCol + unsigned(k)) & colMask];
      } else {
        dot = v >= m.cells[std::size_t((firstRow + unsigned(k)) & rowMask) * unsigned(m.cols) + fixedCol];
      }
    }
    byte |= unsigned(dot) << bit;
    if (--bit < 0) {
      out[written++] = std::uint8_t(byte);
      byte = 0;
      bit = 7;
    }
  }
  if (bit != 7) out[written++] = std::uint8_t(byte);
  if (errorSum) *errorSum = sum;
  return written;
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
  const int r = rgb[0], g = rgb[1], b = rgb[2];
  const bool neutral = r == g && g == b;
  if (neutral && mode.ucrOff == 0) return plane == InkPlane::Black ? 255 - r : 0;
  switch (plane) {
    case InkPlane::Yellow: return 255 - b;
    case InkPlane::Magenta: return 255 - g;
    case InkPlane::Cyan: return 255 - r;
    case InkPlane::Black: break;
  }
  const int m = std::max({r, g, b});
  int k;
  if (mode.kFormula == 0) k = 255 - m;
  else if (mode.kFormula == 1) k = (255 - m) * (255 - m) * (255 - m) / 65025;
  else k = 255 - 2 * m;
  return std::clamp(k, 0, 255);
}

std::size_t DitherGrayRow(const DitherMatrix& matrix, int brightness, int& errorSum, std::uint8_t* out,
                          const std::uint8_t* pixels, int count, int x, int y, unsigned flags) {
  return DitherRow(matrix, brightness, &errorSum, out, pixels, count, x, y, flags, Shift{0, 0},
                   [flags](const std::uint8_t* p) { return GrayInk(p, flags); });
}

std::size_t DitherColorRow(const ColorDither& d, std::uint8_t* out, const std::uint8_t* pixels, int count, int x,
                           int y, unsigned flags, InkPlane plane) {
  const Shift shift = d.samePhase ? Shift{0, 0} : kPlaneShift[int(plane)];
  // Colour planes have no running sum; a matrix-less setting falls back to the flat threshold.
  const DitherMatrix matrix = d.matrix.errorThreshold() ? kFlatMatrix : d.matrix;
  return DitherRow(matrix, d.brightness, nullptr, out, pixels, count, x, y, flags, shift,
                   [plane, ink = d.ink](const std::uint8_t* p) { return PlaneInk(p, plane, ink); });
}

}  // namespace qlgdi
