// Reads hostile table records. The first byte picks the file version the record is read as; a
// record that reads must store and read back to the same bytes, and a table whose grid lies in
// the page's coordinate range must rebuild its cells, draw and answer its cell ranges without
// reading past its line arrays.

#include <cstdint>
#include <vector>

#include "design/document/fuzz/record_round_trip.h"
#include "design/table/draw_table.h"
#include "platform/gdi/dc.h"

// fontconfig keeps its configuration until the process ends.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }

namespace {

constexpr int kVersions[] = {100, 999, 1000, 1310, 1400, 2000, 2300};

bool InRange(int v) { return v >= -32000 && v <= 32000; }

// A grid the program could have made: a few rows and columns, lines and cells on the page.
bool Plausible(const CDrawTable& t) {
  if (t.m_nRows < 1 || t.m_nRows > 20 || t.m_nColumns < 1 || t.m_nColumns > 20) return false;
  if (t.m_nLineWidth < 0 || t.m_nLineWidth > 500 || t.m_nQuarterTurns < 0 || t.m_nQuarterTurns > 3) return false;
  for (const auto* lines : {&t.m_pRowLines, &t.m_pColLines, &t.m_pTrackRowLines, &t.m_pTrackColLines})
    for (int v : *lines)
      if (!InRange(v)) return false;
  auto cellOk = [](const CTableCellBase& c) {
    const plat::Rect& r = c.m_rcBase;
    for (const plat::Point& q : c.m_ptCorners)
      if (!InRange(q.x) || !InRange(q.y)) return false;
    // The text as the program keeps it: turned by whole degrees, on the page, of a usable size.
    const CDrawText& t = *c.m_pText;
    for (const plat::Rect* q : {&t.m_rcBase, &t.m_rcPosition, &t.m_rcText})
      if (!InRange(q->left) || !InRange(q->top) || !InRange(q->right) || !InRange(q->bottom)) return false;
    if (t.m_nAngle < 0 || t.m_nAngle > 359 || t.m_nCharHeight < 0 || t.m_nCharHeight > 32000 ||
        t.m_nWidthRatio < 0 || t.m_nWidthRatio > 1000 || !InRange(t.m_ptCenter.x) || !InRange(t.m_ptCenter.y))
      return false;
    return InRange(r.left) && InRange(r.top) && InRange(r.right) && InRange(r.bottom) && InRange(c.m_ptTurnCenter.x) &&
           InRange(c.m_ptTurnCenter.y) && c.m_dHorzMargin >= 0 &&
           c.m_dHorzMargin < 1000 && c.m_dVertMargin >= 0 && c.m_dVertMargin < 1000 && c.m_nCharHeight >= 0 &&
           c.m_nCharHeight < 32000 && c.m_dCharSpacing >= 0 && c.m_dCharSpacing < 1000 && c.m_dLineSpacing >= 0 &&
           c.m_dLineSpacing < 1000 && c.m_pText->m_strText.size() <= 8;
  };
  for (const auto& cell : t.m_lstCells) {
    if (!cellOk(*cell)) return false;
    if (const auto* u = dynamic_cast<const CTableUnionCell*>(cell.get()))
      for (const auto& m : u->m_lstCells)
        if (!cellOk(*m)) return false;
  }
  const plat::Rect& p = t.m_rcPosition;
  return InRange(p.left) && InRange(p.top) && InRange(p.right) && InRange(p.bottom) && InRange(t.m_ptCenter.x) &&
         InRange(t.m_ptCenter.y);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool registered = (RegisterTableTraits(), true);
  (void)registered;
  if (size < 1) return 0;
  const int version = kVersions[data[0] % std::size(kVersions)];
  CDrawTable table;
  if (!LoadRoundTripped(table, std::vector<std::uint8_t>(data + 1, data + size), version)) return 0;
  if (!Plausible(table)) return 0;
  plat::Dc dc = PrinterPage();
  table.m_nOutputMode = 1;
  table.Draw(dc);
  for (const auto& cell : table.m_lstCells) table.m_lstSelCells.push_back(cell.get());
  const plat::Rect range = table.GetCellRange(&table.m_lstSelCells);
  (void)range;
  table.m_lstSelCells.clear();
  table.UpdateCells();
  table.IsInCoordinateRange(table.m_rcPosition, 0, 0, 0);
  return 0;
}
