// Reads hostile arch shape records. The first byte picks the file version the record is read as;
// a record that reads must store and read back to the same bytes, and its outline (whatever the
// angles, band width and box it holds) must be built within its arrays.

#include <cstdint>
#include <vector>

#include "design/archtext/draw_arc_rect.h"
#include "design/document/fuzz/record_round_trip.h"

namespace {

constexpr int kVersions[] = {6, 999, 1000, 2300};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const int version = kVersions[data[0] % std::size(kVersions)];
  CDrawArcRect a;
  if (!LoadRoundTripped(a, std::vector<std::uint8_t>(data + 1, data + size), version)) return 0;
  CDrawArcRect::Contour outer, inner;
  a.AssembleOutline(a.m_rcBase, a.m_ptCenter, a.m_nAngle, a.m_nBandWidth, true, outer, inner);
  if (outer.points.size() != outer.types.size() || inner.points.size() != inner.types.size()) __builtin_trap();
  return 0;
}
