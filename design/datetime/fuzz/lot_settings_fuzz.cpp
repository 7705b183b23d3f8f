// Lot-number settings files of any content: read over the tables without harm.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "design/datetime/lot_number.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // A fixed day, so that every run takes the same paths.
  static const bool clockSet = (SetMomentClock([] {
                                  plat::LocalTime t;
                                  t.year = 2026, t.month = 2, t.day = 28, t.hour = 23, t.minute = 59;
                                  return t;
                                }),
                                true);
  (void)clockSet;
  ReadLotNoSettings(std::string_view(reinterpret_cast<const char*>(data), size));
  ExpandLotLayout(u"yyyymmdd", CurrentMoment(), kLotDateKind);
  return 0;
}
