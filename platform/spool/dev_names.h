#pragma once
// DEVNAMES: the driver, printer and port names of an application's printer selection, as one
// block of four 16-bit words (offsets in characters, and the default flag) and the names after
// them as NUL-terminated UTF-16 text.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/le_bytes.h"

namespace plat {

struct DevNames {
  std::u16string driver;  // the printer driver's name
  std::u16string device;  // the printer's name
  std::u16string output;  // the port's name
  std::uint16_t defaultFlag = 0;

  // The block: driver at character offset 4, the printer and the port after it.
  std::vector<std::uint8_t> ToBytes() const;
  // Nullopt for a block whose offsets point outside it or whose names lack their terminator.
  static std::optional<DevNames> Parse(ConstByteSpan bytes);

  bool operator==(const DevNames&) const = default;
};

}  // namespace plat
