// Reads hostile text box with border records. The first byte picks the file version the record is
// read as; a record that reads must store and read back to the same bytes; one that is refused
// must be refused with the archive's error.

#include <cstdint>
#include <vector>

#include "design/bordertext/draw_frame_text.h"
#include "design/document/fuzz/record_round_trip.h"

// fontconfig keeps its configuration until the process ends.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }

namespace {

constexpr int kVersions[] = {2100, 2200, 2300};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const int version = kVersions[data[0] % std::size(kVersions)];
  CDrawFrameText t;
  if (!LoadRecord(t, std::vector<std::uint8_t>(data + 1, data + size), version)) return 0;
  if (t.m_nTextLength > t.m_strText.size() || std::size_t(t.m_nLineCount) != t.m_lines.size()) __builtin_trap();
  if (t.m_nLineBreakMode != 0 && t.m_nLineBreakMode != 1) __builtin_trap();
  CheckRoundTrip(t);
  return 0;
}
