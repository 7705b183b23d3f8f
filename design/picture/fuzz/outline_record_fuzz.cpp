// Reads hostile records of the picture, the outline picture and the cut objects. The first byte
// picks the class (its value modulo 6) and the file version the record is read as; a record that reads
// must store and read back to the same bytes, and its outline must map, draw and convert without
// reading past its points.

#include <cstdint>
#include <memory>
#include <type_traits>
#include <vector>

#include "design/cut/draw_cut_fuchidore.h"
#include "design/cut/senbun_cut.h"
#include "design/document/fuzz/record_round_trip.h"
#include "design/picture/draw_image_obj.h"
#include "design/picture/draw_pict.h"
#include "platform/gdi/dc.h"

namespace {

constexpr int kVersions[] = {6, 999, 1000, 1200, 1310, 2300};

// The cut shapes draw their rebuilt outlines where the program keeps objects.
template <class T>
void CheckShape(const std::vector<std::uint8_t>& bytes, int version) {
  T obj;
  if (!LoadRoundTripped(obj, bytes, version)) return;
  std::unique_ptr<CFrame> printable = MakePrintShape(&obj, 3);
  const plat::Rect& pos = obj.m_rcPosition;
  if (obj.m_nAngle < 0 || obj.m_nAngle > 359 ||
      !obj.IsInCoordinateRange(obj.m_rcBase, obj.m_ptCenter.x, obj.m_ptCenter.y, obj.m_nAngle) ||
      !obj.IsInCoordinateRange(pos, 0, 0, 0)) {
    return;
  }
  if constexpr (std::is_base_of_v<CDrawCutFrame, T>) {
    obj.RebuildOutline(obj.m_rcBase, obj.m_nAngle, obj.m_ptCenter);
    for (const plat::Point& p : obj.m_pOutlinePoints) {
      if (p.x < -32000 || p.x > 32000 || p.y < -32000 || p.y > 32000) return;
    }
  }
  obj.m_nOutputMode = 2;
  plat::Dc dc = PrinterPage();
  obj.Draw(dc);
}

template <class T>
void Check(const std::vector<std::uint8_t>& bytes, int version) {
  T obj;
  if (!LoadRoundTripped(obj, bytes, version)) return;
  if (obj.m_outline.points.size() != obj.m_outline.types.size()) __builtin_trap();
  if (obj.m_outline.points.size() > 2000) return;  // keeps the runs fast
  std::unique_ptr<CFrame> cut = obj.CreateCutShape();
  std::unique_ptr<CFrame> pict = obj.CreatePictObject();
  // Drawing takes objects where the program keeps them (the page's coordinate range) with
  // outlines that map inside it.
  if (obj.m_nAngle < 0 || obj.m_nAngle > 359 ||
      !obj.IsInCoordinateRange(obj.m_rcBase, obj.m_ptCenter.x, obj.m_ptCenter.y, obj.m_nAngle)) {
    return;
  }
  for (const plat::Point& p : obj.ShownOutline()) {
    if (p.x < -32000 || p.x > 32000 || p.y < -32000 || p.y > 32000) return;
  }
  obj.m_nOutputMode = 4;
  plat::Dc dc = PrinterPage();
  obj.Draw(dc);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool registered =
      (RegisterPictTraits(), RegisterCutFuchidoreTraits(), RegisterCutFrameTraits(), RegisterLineAndFrameCutTraits(), true);
  (void)registered;
  if (size < 1) return 0;
  const int version = kVersions[(data[0] / 6) % std::size(kVersions)];
  const std::vector<std::uint8_t> bytes(data + 1, data + size);
  switch (data[0] % 6) {
    case 0: Check<CDrawPict>(bytes, version); break;
    case 1: Check<CDrawCutFuchidore>(bytes, version); break;
    case 2: CheckShape<CDrawCutFrame>(bytes, version); break;
    case 3: CheckShape<CSenbunCut>(bytes, version); break;
    case 4: CheckShape<CDrawWakuCut>(bytes, version); break;
    default: {
      // The picture keeps whatever bytes the record holds, as far as it holds them.
      CDrawImageObj picture;
      LoadRoundTripped(picture, bytes, version);
      break;
    }
  }
  return 0;
}
