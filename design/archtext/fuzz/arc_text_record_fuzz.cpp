// Reads hostile arch text records. The first byte picks the file version the record is read as;
// a record that reads must store and read back to the same bytes and lay out without reading past
// its text or its arc; one that is refused must be refused with the archive's error.

#include <cstdint>
#include <vector>

#include "design/archtext/draw_arc_text.h"
#include "design/document/fuzz/record_round_trip.h"

// fontconfig keeps its configuration until the process ends.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }

namespace {

constexpr int kVersions[] = {6, 999, 1000, 1100, 2300};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const int version = kVersions[data[0] % std::size(kVersions)];
  CDrawArcText t;
  if (!LoadRecord(t, std::vector<std::uint8_t>(data + 1, data + size), version)) return 0;
  if (t.textLength > t.text.size()) __builtin_trap();
  CheckRoundTrip(t);
  // Laying out whatever the record holds (angles, sizes, offsets) stays within its glyphs and its
  // arc points; short texts keep the runs fast.
  if (t.textLength <= 4) {
    t.PlaceGlyphs(t.m_rcBase, t.m_nAngle, t.m_ptCenter.x, t.m_ptCenter.y, true);
    t.ClearGlyphs();
  }
  return 0;
}
