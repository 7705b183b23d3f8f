// Glyph substitution tables come from font files: reading any bytes must stay inside them and
// finish in bounded time.
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/gdi/font_database.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto map = plat::ReadVerticalSubstitutes(std::span<const std::uint8_t>(data, size));
  for (const auto& [from, to] : map)
    if (from > 0xFFFF || to > 0xFFFF) __builtin_trap();
  return 0;
}
