// Reads hostile OLE object records (with the embedded item and the compound file inside it) as
// the file version the first byte picks; a record that reads must store and read back to the
// same bytes, and draws on the screen and in print without reading past what it holds.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "design/document/fuzz/record_round_trip.h"
#include "design/ole/draw_ole_obj.h"
#include "platform/gdi/dc.h"

namespace {
constexpr int kVersions[] = {6, 999, 1000, 2300};
}  // namespace

// fontconfig keeps its configuration until the process ends.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const int version = kVersions[data[0] % std::size(kVersions)];
  CDrawOleObj obj;
  if (!LoadRoundTripped(obj, std::vector<std::uint8_t>(data + 1, data + size), version)) return 0;
  obj.m_rcBase = obj.m_rcPosition = {0, 0, 64, 32};
  obj.m_nOutputMode = 1;
  for (bool printing : {false, true}) {
    plat::DeviceCaps caps = plat::DeviceCaps::ForPixels(80, 40);
    if (printing) caps.technology = plat::DT_RASPRINTER;
    plat::Dc dc = plat::Dc::CreateRecording(caps);
    obj.Draw(dc);
  }
  return 0;
}
