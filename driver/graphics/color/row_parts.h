#pragma once
// Splitting the rows of a print band over a few threads. The rows of colour matching and of
// dithering do not depend on one another, so a split band gives the same bytes as one pass.

#include <cstddef>

#include "platform/base/row_parts.h"

namespace qlgdi {

using plat::ForEachRowPart;

// At most this many threads work on one band (the calling thread included).
inline constexpr int kMaxBandThreads = 4;
// Fewest pixels a thread is started for.
inline constexpr std::size_t kMinPixelsPerThread = std::size_t{1} << 16;

// How many parts `pixels` pixels of work are split into.
inline int BandParts(std::size_t pixels) { return plat::WorkParts(pixels, kMinPixelsPerThread, kMaxBandThreads); }

// Gray rows go through their runs of one colour many pixels at a time, and a label's band is
// mostly such runs: waking threads for its parts and waiting for them cost more than its rows.
inline constexpr std::size_t kMinGrayPixelsPerThread = std::size_t{1} << 20;
inline int GrayBandParts(std::size_t pixels) {
  return plat::WorkParts(pixels, kMinGrayPixelsPerThread, kMaxBandThreads);
}

}  // namespace qlgdi
