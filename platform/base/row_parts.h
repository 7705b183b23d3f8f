#pragma once
// Splitting rows of work (a picture's rows, a print band's rows) over a few threads, for work
// whose rows do not depend on one another, so that a split gives what one pass gives; small work
// stays on the calling thread, where starting threads costs more than it saves.

#include <cstddef>
#include <functional>

namespace plat {

// How many parts `units` of work are split into: one per `minUnitsPerPart`, no more than
// `maxParts` or the processors the machine has, and at least one.
int WorkParts(std::size_t units, std::size_t minUnitsPerPart, int maxParts);

// Calls fn(part, first, count) for `parts` contiguous ranges covering rows [0, rows), in order of
// part; ranges start at multiples of `align`, and `parts` shrinks so that each has rows. Part 0
// runs on the calling thread, each other part on a thread of its own (or on the calling thread when no
// thread can be started); the threads stay for later calls. Returns when all are done, throwing
// what a part threw.
void ForEachRowPart(int rows, int parts, int align, const std::function<void(int part, int first, int count)>& fn);

}  // namespace plat
