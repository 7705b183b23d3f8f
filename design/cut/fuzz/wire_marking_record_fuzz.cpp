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
  if (!LoadRoundTripped(obj, std::vector<std::uint8_t>(data + 1, data + size), version)) return 0;
  // Drawing takes objects where the program keeps them: inside the coordinate range.
  if (obj.m_nAngle < 0 || obj.m_nAngle > 359 ||
      !obj.IsInCoordinateRange(obj.m_rcBase, obj.m_ptCenter.x, obj.m_ptCenter.y, obj.m_nAngle)) {
    return 0;
  }
  // Generating writes exactly the count, never past it, whatever the parameters.
  const int count = obj.GetPointCount();
  std::vector<plat::Point> points(std::size_t(count) + 1, plat::Point{7, 7});
  std::vector<std::uint8_t> types(std::size_t(count) + 1, 0xEE);
  const plat::Rect b = obj.m_rcBase.Normalized();
  obj.GenerateOutline(points.data(), types.data(), b.left, b.top, b.right, b.bottom);
  if (types[std::size_t(count)] != 0xEE) __builtin_trap();
  for (std::size_t i = 0; i < std::size_t(count); ++i) {
    if (types[i] == 0) __builtin_trap();
    // The device context takes coordinates inside the document's range only, as placed objects have.
    if (points[i].x < -32000 || points[i].x > 32000 || points[i].y < -32000 || points[i].y > 32000) return 0;
  }
  obj.m_nOutputMode = 2;
  plat::Dc dc = PrinterPage();
  obj.Draw(dc);
  if (obj.m_pPoints.size() != obj.m_nPointCount || obj.m_pTypes.size() != obj.m_nPointCount) __builtin_trap();
  obj.TrackRect({obj.m_rcBase.left, obj.m_rcBase.top, obj.m_rcBase.right + 10, obj.m_rcBase.bottom + 10}, nullptr);
  return 0;
}
