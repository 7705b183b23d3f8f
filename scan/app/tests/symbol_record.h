#pragma once
// A symbol record for tests of the scan application, as a read symbol file gives it.
#include <cstdint>
#include <cstring>
#include <vector>

#include "symbolfile/symbol_data.h"

namespace scan_test {

// A symbol record over points and codes it keeps, as a read symbol file gives it; a width and
// height (0.1 mm) of 0 leave the size to the points.
struct SymbolRecord {
  SymbolRecord(std::vector<TAG_SymbolPoint> p, std::vector<std::uint8_t> c, std::int32_t width = 0, std::int32_t height = 0)
      : points(std::move(p)), codes(std::move(c)) {
    std::memcpy(record.header.bytes, "Tavik PictSign", 15);
    std::memcpy(record.header.bytes + tvsymbolrw::kHeaderWidthOffset, &width, 4);
    std::memcpy(record.header.bytes + tvsymbolrw::kHeaderHeightOffset, &height, 4);
    record.count = std::int32_t(points.size());
    record.points = points.data();
    record.codes = codes.data();
  }
  std::vector<TAG_SymbolPoint> points;
  std::vector<std::uint8_t> codes;
  TAG_SymbolData record{};
};

}  // namespace scan_test
