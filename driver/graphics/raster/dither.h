#pragma once
// Dithering of 24-bit pixels (red, green, blue bytes) into printer rows of one bit per dot, most
// significant bit first, 1 = ink: gray rows for spot colour, four ink planes for process colour.

#include <cstddef>
#include <cstdint>

#include "driver/ui/ext_dmode.h"
#include "driver/ui/model_table.h"

namespace qlgdi {

// Direction flags of a printer row.
inline constexpr unsigned kDirInvert = 0x1;    // gray values become ink amounts (255 - gray)
inline constexpr unsigned kDirAlongRow = 0x2;  // the row steps through matrix columns, not rows
inline constexpr unsigned kDirPortrait = 0x3;  // surface rows read left to right
inline constexpr unsigned kDirClock270 = 0x5;  // band columns right to left, each read downwards
inline constexpr unsigned kDirClock90 = 0x9;   // band columns left to right, each read upwards

// Ink planes of a process-colour page, in the order they are printed.
enum class InkPlane : int { Yellow = 0, Magenta = 1, Cyan = 2, Black = 3 };
inline constexpr int kInkPlaneCount = 4;

// The settings the rasteriser reads, taken once from the DEVMODE. Fields a build does not have
// keep the defaults below.
struct RasterSettings {
  ModelId model = ModelId::K9;
  int orientation = 1;    // extOrientation: 1 surface rows run across the tape
  int rotate90 = 1;       // extRotate90: 1 "Clock Dir 90", 0 "Clock Dir 270"
  int spotMode = 1;       // extSpotMode: 0 process colour
  int ditherPattern = 0;  // extDitherPattern
  int fineHalftone = 0;   // extFineHalftone
  int brightness = 0;     // extBrightness, -128 to 128
  int kFormula = 0;       // extKFormula
  int ucrOff = 0;         // extUcrOff
  int colorModeG = 0;     // extColorModeG: 1 all planes in the same phase
  int compression = 1;    // extCompression
  int icmMethod = 0;      // extIcmMethod
  int assignProfile = 0;  // extAssignProfile

  static RasterSettings FromExtDMode(const ExtDMode& ext);
};

// How ink amounts become dots: a threshold matrix (rows x cols, both powers of two) or, without
// cells, the running error threshold.
struct DitherMatrix {
  const std::uint8_t* cells = nullptr;
  int rows = 1;
  int cols = 1;
  bool errorThreshold() const { return cells == nullptr; }
};

DitherMatrix GrayDitherFor(const RasterSettings& settings, unsigned flags);
// Process colour only; the A7 build has none and gets the flat threshold.
DitherMatrix ColorDitherFor(const RasterSettings& settings, unsigned flags);

// Ink amount of a pixel for a gray row, brightness not yet added.
inline int GrayInk(const std::uint8_t* rgb, unsigned flags) {
  const int g = (5 * rgb[0] + 9 * rgb[1] + 2 * rgb[2]) >> 4;
  return (flags & kDirInvert) ? 255 - g : g;
}

struct ColorInk {
  int kFormula = 0;
  int ucrOff = 0;
};
// Ink amount of one plane for a pixel, brightness not yet added.
int PlaneInk(const std::uint8_t* rgb, InkPlane plane, ColorInk mode);

// How a row is stepped through: the fastest way the row allows (runs of one colour and groups
// of eight at a time, with the processor's vector instructions where it has them), or every
// pixel on its own by the rule. Both give the same dots.
enum class DitherSteps { Fastest, OnePixel };

// Dithers `count` pixels into `out` ((count + 7) / 8 bytes, a last partial byte padded with 0
// bits) and returns the bytes written. (x, y) is the page position of the first pixel; it sets
// the matrix phase. `errorSum` is the running sum of the error threshold, kept by the device
// across rows and bands. A pixel without ink (white) never gets a dot, whatever the brightness
// or the running sum.
std::size_t DitherGrayRow(const DitherMatrix& matrix, int brightness, int& errorSum, std::uint8_t* out,
                          const std::uint8_t* pixels, int count, int x, int y, unsigned flags,
                          DitherSteps steps = DitherSteps::Fastest);

// How many of the `count` pixels from the first on are white (255, 255, 255).
int LeadingWhitePixels(const std::uint8_t* pixels, int count);

struct ColorDither {
  DitherMatrix matrix;
  int brightness = 0;
  ColorInk ink;
  bool samePhase = false;  // G mode: no per-plane matrix shift
};
// Whether DitherColorRow's fastest steps take whole groups of eight pixels with the processor's
// vector instructions.
bool VectorDitherAvailable();

// Dithers `count` pixels into the four ink planes at once, `out` indexed by InkPlane, each taking
// (count + 7) / 8 bytes as DitherGrayRow's row does; returns the bytes written to each plane.
std::size_t DitherColorRow(const ColorDither& dither, std::uint8_t* const out[kInkPlaneCount],
                           const std::uint8_t* pixels, int count, int x, int y, unsigned flags,
                           DitherSteps steps = DitherSteps::Fastest);

}  // namespace qlgdi
