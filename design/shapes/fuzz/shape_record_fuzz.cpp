// Reads hostile records of the sign-making shapes, the warning stripe and the multi-colour symbol. The first byte
// picks the class (its value modulo 6) and the file version the record is read as; a record
// that reads must store and read back to the same bytes, and must draw, convert and track
// without reading past its arrays.

#include <cstdint>
#include <memory>
#include <type_traits>
#include <vector>

#include "design/cut/draw_cut_frame.h"
#include "design/cut/draw_cut_fuchidore.h"
#include "design/document/fuzz/record_round_trip.h"
#include "design/picture/draw_pict.h"
#include "design/picture/color_symbol.h"
#include "design/shapes/draw_arrow.h"
#include "design/shapes/draw_bomb.h"
#include "design/shapes/draw_cloud.h"
#include "design/shapes/draw_poly.h"
#include "design/shapes/draw_tora.h"
#include "platform/gdi/dc.h"

namespace {

constexpr int kVersions[] = {6, 999, 1000, 1310, 1400, 2200, 2300};

template <class T>
bool RoundTrips(T& obj, const std::vector<std::uint8_t>& bytes, int version) {
  if (!LoadRecord(obj, bytes, version)) return false;
  const std::vector<std::uint8_t> first = StoreRecord(obj);
  T again;
  if (!LoadRecord(again, first, 2300) || StoreRecord(again) != first) __builtin_trap();
  return true;
}

// Drawing, converting and dragging take objects where the program keeps them: inside the
// coordinate range, at an angle of 0 to 359.
bool WherePlaced(const CFrame& obj) {
  return obj.m_nAngle >= 0 && obj.m_nAngle <= 359 &&
         obj.IsInCoordinateRange(obj.m_rcBase, obj.m_ptCenter.x, obj.m_ptCenter.y, obj.m_nAngle) &&
         obj.IsInCoordinateRange(obj.m_rcPosition, 0, 0, 0);
}

void Exercise(CFrame& obj) {
  std::unique_ptr<CFrame> pict = obj.CreatePictObject();
  std::unique_ptr<CFrame> cut = obj.CreateCutShape();
  std::unique_ptr<CFrame> border = obj.CreateBorderingShape();
  plat::DeviceCaps caps = plat::DeviceCaps::ForPixels(64, 64);
  caps.technology = plat::DT_RASPRINTER;
  for (int mode : {1, 2}) {
    obj.m_nOutputMode = mode;
    plat::Dc dc = plat::Dc::CreateRecording(caps);
    obj.Draw(dc);
    obj.DrawSilhouette(dc, 0, 0, 0, 0, 0);
  }
  // A drag past the far corner and the centre; a record may place them at the edge of the
  // coordinates, where the pointer's position wraps as the frame's own arithmetic does.
  auto past = [](int v, int by) { return int(std::uint32_t(v) + std::uint32_t(by)); };
  obj.MoveHandleTo(5, past(obj.m_rcBase.right, 10), past(obj.m_rcBase.bottom, 10), nullptr, 4);
  obj.MoveHandleTo(9, past(obj.m_ptCenter.x, 100), obj.m_ptCenter.y, nullptr, 0);
}

void CheckColorSymbol(const std::vector<std::uint8_t>& bytes, int version) {
  CColorSymbol obj;
  if (!RoundTrips(obj, bytes, version)) return;
  if (obj.m_outline.points.size() != obj.m_outline.types.size() || obj.m_partCmyk.size() != obj.PartCount()) {
    __builtin_trap();
  }
  if (obj.m_outline.points.size() > 2000 || !WherePlaced(obj)) return;
  for (const plat::Point& p : obj.ShownOutline()) {
    if (p.x < -32000 || p.x > 32000 || p.y < -32000 || p.y > 32000) return;
  }
  obj.SetColorIndex(obj.m_nColorIndex);
  Exercise(obj);
}

template <class T>
void CheckShape(const std::vector<std::uint8_t>& bytes, int version) {
  T obj;
  if (!RoundTrips(obj, bytes, version) || !WherePlaced(obj)) return;
  Exercise(obj);
  if constexpr (std::is_base_of_v<CFigureShape, T>) obj.MoveHandleTo(10, obj.m_ptCenter.x, obj.m_ptCenter.y, nullptr, 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool registered = (RegisterColorSymbolTraits(), RegisterPictTraits(), RegisterCutFuchidoreTraits(),
                                  RegisterCutFrameTraits(), true);
  (void)registered;
  if (size < 1) return 0;
  const int version = kVersions[(data[0] / 6) % std::size(kVersions)];
  const std::vector<std::uint8_t> bytes(data + 1, data + size);
  switch (data[0] % 6) {
    case 0: CheckColorSymbol(bytes, version); break;
    case 1: CheckShape<CDrawArrow>(bytes, version); break;
    case 2: CheckShape<CDrawBomb>(bytes, version); break;
    case 3: CheckShape<CDrawCloud>(bytes, version); break;
    case 4: CheckShape<CDrawPoly>(bytes, version); break;
    default: CheckShape<CDrawTora>(bytes, version); break;
  }
  return 0;
}
