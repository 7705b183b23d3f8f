// Tape placement: a list of objects laid out across the tape's usable width and then along its
// length, each added to the document and selected, stopping at the coordinate range.

#include <algorithm>

#include "design/document/group_frame.h"
#include "design/view/tavik_view.h"

using plat::Rect;

namespace {
constexpr int kCoordinateLimit = 32000;
}

Rect CTavikView::GetLayoutExtent(const CFrame* obj) {
  Rect extent = obj->m_rcPosition.Normalized();
  if (const auto* group = dynamic_cast<const CGroupFrame*>(obj)) UniteMemberExtents(&extent, group->Members());
  return extent;
}

void CTavikView::UniteMemberExtents(Rect* extent, const std::vector<std::unique_ptr<CFrame>>& members) {
  for (const auto& m : members) {
    if (const auto* group = dynamic_cast<const CGroupFrame*>(m.get())) {
      *extent = Rect::Union(*extent, group->m_rcPosition.Normalized());
      UniteMemberExtents(extent, group->Members());
    }
  }
}

int CTavikView::PlaceObjectsOnTape(OwnedFrames& objects, int gapX, int gapY, bool startAtFirst, bool keepSelection) {
  if (!keepSelection) Select(nullptr, false, true);
  if (m_pDoc == nullptr) return objects.empty() ? 0 : 1;
  const int tape = m_pDoc->m_pageWidth;
  const int usable = m_pDoc->m_layoutMode == 0 ? tape : m_pDoc->m_stripCount == 3 ? 3 * tape - 200 : 2 * tape - 100;
  const bool rows = m_pDoc->m_orientation == 1;
  int x0 = 0, y0 = 0;
  if (startAtFirst && !objects.empty()) {
    const Rect e = GetLayoutExtent(objects.front().get());
    x0 = std::max(e.left, 0);
    y0 = std::max(e.top, 0);
    if (!rows && e.top > 0 && e.bottom > usable) x0 = std::max(e.right, 0), y0 = 0;
    if (rows && e.left > 0 && e.right > usable) x0 = 0, y0 = std::max(e.bottom, 0);
  }
  // Columns down the width (orientation 2) or rows across it (orientation 1).
  int along = rows ? y0 : x0, across = rows ? x0 : y0, furthest = along;
  for (auto& owned : objects) {
    CFrame* obj = owned.get();
    const Rect e = GetLayoutExtent(obj);
    const int w = e.Width(), h = e.Height();
    const int acrossSize = rows ? w : h, alongSize = rows ? h : w;
    int at = across;
    if (across + acrossSize > usable) {
      at = 0;
      along = furthest;
    }
    const int x = rows ? at : along, y = rows ? along : at;
    obj->Offset(x - e.left, y - e.top);
    across = at + acrossSize + (rows ? gapX : gapY);
    furthest = std::max(furthest, along + alongSize + (rows ? gapY : gapX));
    const Rect placed = GetLayoutExtent(obj);
    if (placed.right > kCoordinateLimit || placed.bottom > kCoordinateLimit) return 1;
    // Placed objects belong to the document; those left in the list are the caller's.
    m_pDoc->AddObject(std::move(owned));
    Select(obj, true, false);
  }
  return 0;
}
