#pragma once
// The outline tracer: turns a 1-bit picture into closed outline loops of lines and cubic Bezier
// segments. A raster scan finds the start pixels of the boundaries of the regions whose bits are
// 1, a walk around each boundary keeps the pixels where its direction changes, and curve fitting
// reduces each walk to vertices, sorts them into corners and smooth breaks and fits lines and
// Beziers between the breaks. The design program borders objects with it; the scan application
// traces scanned pictures with it.

#include <cstdint>
#include <span>
#include <vector>

namespace trace {

// One outline point. `type` holds the path point type (6 move-to, 2 line-to, 4 Bezier-to, plus 1
// on the last point of a loop); bit 8 is the editors' selection mark, which the tracer leaves
// clear. Coordinates are whole pixels: x the column, y counted from the last row upward.
struct TAG_BezierArray {
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::uint32_t type = 0;
  friend bool operator==(const TAG_BezierArray&, const TAG_BezierArray&) = default;
};

// A picture as the platform delivers its bits: rows top first, `widthBytes` bytes each, the
// leftmost pixel in the most significant bit.
struct TraceBitmap {
  int width = 0;
  int height = 0;
  int widthBytes = 0;
  int planes = 1;
  int bitsPixel = 1;
  std::span<const std::uint8_t> bits;
};

// Largest side the tracer takes: 3000 mm at 400 dots an inch.
inline constexpr int kMaxTraceSide = 47244;

// Traces the regions of 1 bits into `outline` (emptied first), one loop per boundary kept, in the
// order the scan meets their start pixels. `tolerance` is the fitting tolerance in pixels (the
// tracer adds 0.1 for pictures whose longer side exceeds 4000 pixels and 0.1 more past 8000);
// a boundary is fitted when its walk takes more than `minSteps` - 1 steps. 1 on success, 0 when
// the picture is refused (not 1 bit a pixel in one plane, a side beyond kMaxTraceSide, rows
// shorter than the width or fewer bytes than the rows need).
int TraceBitmapOutline(const TraceBitmap& bitmap, std::vector<TAG_BezierArray>* outline, double tolerance,
                       int minSteps);

// The scan application's build: a boundary is fitted when its walk takes 30 steps or more, the
// tolerance comes from the picture (a thousandth of its shorter side, kept within 0.4 to 1.2
// pixels; the argument is not read), a run's turning sum breaks it beyond 0.7, a vertex just
// made a smooth break still becomes a corner at a sudden change of radius, and the vertices
// between two corners go when all of them lie near the chord. 1-bit pictures only, as above.
int TraceBitmapOutline(const TraceBitmap& bitmap, std::vector<TAG_BezierArray>* outline, double tolerance);

// One pixel of a 1-bit plane laid out as `bitmap`: (x, y) with y counted from the last row up.
int GetTracePixel(int x, int y, const TraceBitmap& bitmap, std::span<const std::uint8_t> bits);
void SetTracePixel(int x, int y, int value, const TraceBitmap& bitmap, std::span<std::uint8_t> bits);

}  // namespace trace
