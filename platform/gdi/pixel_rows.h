#pragma once
// Rows of 3-byte pixels (blue, green, red in memory, or red first) read into and written from
// 32-bit pixel words (0xFFRRGGBB): the moves every 24-bit picture and 24-bit surface makes, a
// whole page of pixels at a time.

#include <cstdint>

namespace plat {

// `n` pixels from `p` into 0xFFRRGGBB words at `out`.
void ReadThreeBytePixels(const std::uint8_t* p, std::uint32_t* out, int n, bool rgbOrder);

// `n` 32-bit pixel words (the fourth byte left out) from `from` as 3-byte pixels at `p`.
void WriteThreeBytePixels(std::uint8_t* p, const std::uint32_t* from, int n, bool rgbOrder);

}  // namespace plat
