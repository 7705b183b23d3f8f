// Traces hostile 1-bit pictures: the first two bytes give the width and height (up to 64 x 64),
// the rest the rows. Every loop written must start with a move-to and close on its first point,
// with Bezier points in threes.

#include <cstdint>
#include <vector>

#include "libs/trace/outline_tracer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const int width = data[0] % 64 + 1, height = data[1] % 64 + 1;
  const int widthBytes = (width + 15) / 16 * 2;
  std::vector<std::uint8_t> bits(std::size_t(widthBytes) * std::size_t(height));
  for (std::size_t i = 0; i < bits.size() && i + 2 < size; ++i) bits[i] = data[i + 2];
  const trace::TraceBitmap bitmap{width, height, widthBytes, 1, 1, bits};
  std::vector<trace::TAG_BezierArray> outline;
  if (trace::TraceBitmapOutline(bitmap, &outline, 0.4, data[0] % 2 ? 30 : 8) != 1) __builtin_trap();
  for (std::size_t i = 0; i < outline.size();) {
    if (outline[i].type != 6) __builtin_trap();
    const std::size_t first = i++;
    while (i < outline.size() && outline[i].type != 6) {
      if ((outline[i].type & ~1u) == 4) {
        if (i + 2 >= outline.size() + 0 || outline[i].type != 4 || outline[i + 1].type != 4) __builtin_trap();
        i += 3;
      } else {
        ++i;
      }
    }
    const trace::TAG_BezierArray& last = outline[i - 1];
    if ((last.type != 3 && last.type != 5) || last.x != outline[first].x || last.y != outline[first].y) __builtin_trap();
  }
  return 0;
}
