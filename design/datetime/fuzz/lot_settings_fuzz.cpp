// Lot-number settings files of any content: read over the tables without harm.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "design/datetime/lot_number.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ReadLotNoSettings(std::string_view(reinterpret_cast<const char*>(data), size));
  ExpandLotLayout(u"yyyymmdd", CurrentMoment(), kLotDateKind);
  return 0;
}
