// Reads hostile wire-marking cut line records. The first byte picks the file version the record
// is read as; a record that reads must store and read back to the same bytes, and must draw and
// follow a drag without writing past its outline arrays.

#include <cstdint>
#include <vector>

#include "design/cut/draw_cut_wire_marking.h"
#include "design/document/fuzz/record_round_trip.h"
#include "platform/gdi/dc.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const int version = data[0] % 2 == 0 ? 6 : 2300;
  CDrawCutWireMarking obj;
  if (!LoadRecord(obj, std::vector<std::uint8_t>(data + 1, data + size), version)) return 0;
  const std::vector<std::uint8_t> first = StoreRecord(obj);
  CDrawCutWireMarking again;
  if (!LoadRecord(again, first, 2300) || StoreRecord(again) != first) __builtin_trap();
  // Drawing takes objects where the program keeps them: inside the coordinate range.
  if (obj.m_nAngle < 0 || obj.m_nAngle > 359 ||
      !obj.IsInCoordinateRange(obj.m_rcBase, obj.m_ptCenter.x, obj.m_ptCenter.y, obj.m_nAngle)) {
    return 0;
  }
  plat::DeviceCaps caps = plat::DeviceCaps::ForPixels(64, 64);
  caps.technology = plat::DT_RASPRINTER;
  obj.m_nOutputMode = 2;
  plat::Dc dc = plat::Dc::CreateRecording(caps);
  obj.Draw(dc);
  if (obj.m_pPoints.size() != obj.m_nPointCount || obj.m_pTypes.size() != obj.m_nPointCount) __builtin_trap();
  obj.TrackRect({obj.m_rcBase.left, obj.m_rcBase.top, obj.m_rcBase.right + 10, obj.m_rcBase.bottom + 10}, nullptr);
  return 0;
}
