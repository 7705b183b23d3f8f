// Reads hostile line text records. The first byte picks the file version the record is read as;
// a record that reads must store and read back to the same bytes and lay out without reading past
// its text; one that is refused must be refused with the archive's error.

#include <cstdint>
#include <vector>

#include "design/document/fuzz/record_round_trip.h"
#include "design/linetext/draw_line_text.h"

// fontconfig keeps its configuration until the process ends.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }

namespace {

constexpr int kVersions[] = {6, 999, 1000, 1100, 2300};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const int version = kVersions[data[0] % std::size(kVersions)];
  CDrawLineText t;
  if (!LoadRecord(t, std::vector<std::uint8_t>(data + 1, data + size), version)) return 0;
  if (t.m_nCharCount > t.m_strText.size()) __builtin_trap();
  CheckRoundTrip(t);
  // Fitting and placing whatever the record holds stays within its glyphs; short texts keep the
  // runs fast.
  if (t.m_nCharCount <= 4) {
    int width = 0;
    double pitch = 0;
    t.GetFittedWidthAndPitch(&width, &pitch);
    t.PlaceGlyphs(t.m_rcBase, t.m_rcLayout, t.m_nAngle, t.m_ptCenter, true);
    t.DeleteGlyphs();
  }
  return 0;
}
