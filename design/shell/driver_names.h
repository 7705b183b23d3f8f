#pragma once
// The driver name of each printer model and the slot order of the application's driver-name
// table, which differs from the bit order for a few models.

#include <array>
#include <cstdint>
#include <string_view>

#include "design/shell/model_flags.h"

struct DriverNameSource {
  std::u16string_view fixedText;  // the name itself, or empty
  std::uint32_t stringId;         // a string resource, or 0
  int modelDefinitionText;        // 17 or 18: the model definition's MD17/MD18 text; else 0
};

// By model bit 0..35.
const DriverNameSource& DriverNameOf(int bit);

// The model bit held by each slot of the driver-name table.
inline constexpr std::array<int, kModelCount> kDriverSlotBit = {
    1, 0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 19, 12, 18, 20, 16, 13, 17, 21, 14, 15,
    22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35};
