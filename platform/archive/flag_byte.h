#pragma once
// Flags that object records keep in one byte each: the object holds a 32-bit flag, the record its
// low byte, and reading widens the byte back (so a stored 0xFF reads as 255, not -1).

#include <cstdint>

#include "platform/archive/archive.h"

namespace plat {

inline std::uint8_t FlagByte(std::int32_t flag) { return std::uint8_t(flag); }

inline std::int32_t ReadFlagByte(Archive& ar) {
  std::uint8_t b = 0;
  ar >> b;
  return b;
}

}  // namespace plat
