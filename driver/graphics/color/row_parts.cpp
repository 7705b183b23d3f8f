/*
 * Picks how many threads a band's pixels are worth and runs a function over consecutive ranges of
 * rows. The calling thread does the first range itself, and the call returns once the ranges are
 * done.
 */
#include "driver/graphics/color/row_parts.h"

#include <algorithm>
#include <system_error>
#include <thread>
#include <vector>

namespace qlgdi {

int BandParts(std::size_t pixels) {
  const int processors = int(std::max(1u, std::thread::hardware_concurrency()));
  const std::size_t wanted = std::max<std::size_t>(1, pixels / kMinPixelsPerThread);
  return int(std::min<std::size_t>(wanted, std::size_t(std::min(kMaxBandThreads, processors))));
}

void ForEachRowPart(int rows, int parts, int align, const std::function<void(int part, int first, int count)>& fn) {
  if (rows <= 0) return;
  align = std::max(align, 1);
  parts = std::clamp(parts, 1, (rows + align - 1) / align);
  // Ranges of whole `align` blocks, the first parts taking one block more when they do not share out evenly.
  const int blocks = (rows + align - 1) / align;
  // With 10 rows, align 4 and 2 parts there are 3 blocks: part 1 starts at 8, and the end is cut
  // from 12 to 10.
  auto first = [&](int part) { return std::min(rows, align * (part * (blocks / parts) + std::min(part, blocks % parts))); };
  std::vector<std::jthread> threads;
  threads.reserve(std::size_t(parts - 1));
  for (int part = 1; part < parts; ++part) {
    const int from = first(part), count = first(part + 1) - from;
    try {
      threads.emplace_back([&fn, part, from, count] { fn(part, from, count); });
    } catch (const std::system_error&) {
      fn(part, from, count);
    }
  }
  // The jthreads join as `threads` goes out of scope, so `fn` outlives its users.
  fn(0, 0, first(1));
}

}  // namespace qlgdi
