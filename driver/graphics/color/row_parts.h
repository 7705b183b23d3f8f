#pragma once
// Splitting the rows of a print band over a few threads. The rows of colour matching and of
// process-colour dithering do not depend on one another, so a split band gives the same bytes as
// one pass; small bands stay on the calling thread, where starting threads costs more than it saves.

#include <cstddef>
#include <functional>

namespace qlgdi {

// At most this many threads work on one band (the calling thread included).
inline constexpr int kMaxBandThreads = 4;
// Fewest pixels a thread is started for.
inline constexpr std::size_t kMinPixelsPerThread = std::size_t{1} << 16;

// How many parts `pixels` pixels of work are split into: one per kMinPixelsPerThread, no more
// than kMaxBandThreads or the processors the machine has, and at least one.
int BandParts(std::size_t pixels);

// Calls fn(part, first, count) for `parts` contiguous ranges covering rows [0, rows), in order of
// part; ranges start at multiples of `align`, and `parts` shrinks so that each has rows. Part 0
// runs on the calling thread, each other part on a thread of its own (or on the calling thread when no
// thread can be started); returns when all are done, throwing what a part threw.
void ForEachRowPart(int rows, int parts, int align, const std::function<void(int part, int first, int count)>& fn);

}  // namespace qlgdi
