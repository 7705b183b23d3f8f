// Reads hostile records of the linked image and the linked symbol. The first byte picks the class
// (its value modulo 2) and the file version the record is read as; a record that reads must store
// and read back to the same bytes, and the object (with its clipart) must draw where the program
// keeps objects.

#include <cstdint>
#include <vector>

#include "design/document/fuzz/record_round_trip.h"
#include "design/mergepict/merge_image_obj.h"
#include "design/mergepict/merge_symbol_obj.h"
#include "design/picture/color_symbol.h"
#include "design/picture/draw_pict.h"
#include "platform/gdi/dc.h"

// fontconfig keeps its configuration until the process ends ("Invalid" is drawn in a font).
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }

namespace {

constexpr int kVersions[] = {1000, 1200, 1310, 1400, 1410, 2100, 2200, 2300};

bool InRange(const CFrame& obj) {
  return obj.m_nAngle >= 0 && obj.m_nAngle <= 359 &&
         obj.IsInCoordinateRange(obj.m_rcBase, obj.m_ptCenter.x, obj.m_ptCenter.y, obj.m_nAngle) &&
         obj.IsInCoordinateRange(obj.m_rcPosition, 0, 0, 0);
}

void Draw(CFrame& obj) {
  plat::Dc dc = PrinterPage();
  obj.Draw(dc);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool registered =
      (RegisterPictTraits(), RegisterColorSymbolTraits(), RegisterMergeImageTraits(), RegisterMergeSymbolTraits(), true);
  (void)registered;
  if (size < 1) return 0;
  const int version = kVersions[(data[0] / 2) % std::size(kVersions)];
  const std::vector<std::uint8_t> bytes(data + 1, data + size);
  if (data[0] % 2 == 0) {
    CMergeImageObj image;
    if (!LoadRoundTripped(image, bytes, version) || !InRange(image)) return 0;
    // Decoding big pictures only makes the runs slow.
    if (image.m_pictureBytes.size() > 4096 || image.m_nImageWidth > 4096 || image.m_nImageHeight > 4096) return 0;
    image.m_nOutputMode = 1;
    Draw(image);
    return 0;
  }
  CMergeSymbolObj symbol;
  if (!LoadRoundTripped(symbol, bytes, version)) return 0;
  // The document the record was read for is gone; the clipart draws without one too.
  if (CFrame* child = symbol.Child()) {
    child->m_pDocument = nullptr;
    if (!InRange(*child)) return 0;
    if (auto* pict = dynamic_cast<CDrawPict*>(child)) {
      if (pict->m_outline.points.size() > 2000) return 0;
      for (const plat::Point& p : pict->ShownOutline())
        if (p.x < -32000 || p.x > 32000 || p.y < -32000 || p.y > 32000) return 0;
    }
    if (auto* colour = dynamic_cast<CColorSymbol*>(child)) {
      if (colour->m_outline.points.size() > 2000) return 0;
      for (const plat::Point& p : colour->ShownOutline())
        if (p.x < -32000 || p.x > 32000 || p.y < -32000 || p.y > 32000) return 0;
    }
  }
  if (!InRange(symbol)) return 0;
  symbol.m_nOutputMode = 1;
  Draw(symbol);
  return 0;
}
