// Laying objects out on the tape: the layout extent of an object (with the cut frame it owns),
// the placement across the usable tape width that tape mode and the copy commands share, the
// same flow into a list for previews, groups made of a list, and the page length fitted to the
// objects.

#include <algorithm>

#include "design/document/group_frame.h"
#include "design/printing/print_dialog_run.h"
#include "design/shell/tavik_app.h"
#include "design/view/tavik_view.h"

using plat::Point;
using plat::Rect;

namespace {

// Placements stop where an object would leave the document's coordinate range.
constexpr int kCoordinateLimit = 32000;

// The rectangle of an object with the cut frame that widens it, when it has one.
bool WidenByOwnCutFrame(CFrame* obj, Rect* extent) {
  const CFrame* cutFrame = LayoutCutFrame(obj);
  if (cutFrame == nullptr) return false;
  *extent = UnionOfRects(obj->m_rcPosition.Normalized(), cutFrame->m_rcPosition.Normalized());
  return true;
}

// The shared walk of both placements: across the usable width first, then along the tape.
struct TapeFlow {
  int usableWidth = 0;
  int orientation = 1;
  int gapX = 0, gapY = 0;
  Point start;
};

// Moves each object of `list` to its place and hands it to `take`; `extent` gives the rectangle
// an object occupies. 1 when an object would end beyond the coordinate range (it stays moved but
// is not taken, nor are those after it), else 0.
template <class Extent, class Take>
int FlowAcrossTape(CTavikDoc::ObjectList& list, const TapeFlow& flow, Extent extent, Take take) {
  int along = flow.orientation == 2 ? flow.start.x : flow.start.y;  // column x or row y
  int next = flow.orientation == 2 ? flow.start.y : flow.start.x;   // next y in the column, next x in the row
  int farthest = along;                                              // furthest right edge or lowest bottom
  for (auto& obj : list) {
    const Rect e = extent(obj.get());
    const int w = e.right - e.left, h = e.bottom - e.top;
    if (flow.orientation == 2) {
      int y = next;
      if (next + h > flow.usableWidth) {
        along = farthest;
        y = 0;
      }
      obj->Offset(along - e.left, y - e.top);
      next = y + h + flow.gapY;
      farthest = std::max(farthest, along + w + flow.gapX);
    } else {
      int x = next;
      if (next + w > flow.usableWidth) {
        x = 0;
        along = farthest;
      }
      obj->Offset(x - e.left, along - e.top);
      next = x + w + flow.gapX;
      farthest = std::max(farthest, along + h + flow.gapY);
    }
    const Rect moved = extent(obj.get());
    if (moved.right > kCoordinateLimit || moved.bottom > kCoordinateLimit) return 1;
    take(obj);
  }
  return 0;
}

}  // namespace

Rect CTavikView::GetLayoutExtent(CFrame* obj) {
  Rect extent = obj->m_rcPosition.Normalized();
  if (WidenByOwnCutFrame(obj, &extent)) return extent;
  if (IsObjectKind(obj, ObjectKind::Group)) UniteMemberExtents(&extent, static_cast<CGroupFrame*>(obj)->Members());
  return extent;
}

void CTavikView::UniteMemberExtents(Rect* accumulator, const CGroupFrame::MemberList& members) {
  for (const auto& member : members) {
    Rect extent;
    if (WidenByOwnCutFrame(member.get(), &extent)) {
      *accumulator = UnionOfRects(*accumulator, extent);
    } else if (IsObjectKind(member.get(), ObjectKind::Group)) {
      *accumulator = UnionOfRects(*accumulator, member->m_rcPosition.Normalized());
      UniteMemberExtents(accumulator, static_cast<CGroupFrame*>(member.get())->Members());
    }
    // Any other member lies inside the group's own rectangle already.
  }
}

int CTavikView::GetUsableTapeWidth(const CTavikDoc& doc) {
  if (doc.m_layoutMode == 0) return doc.m_pageWidth;
  // Neighbouring strips of a split page overlap by 100 units.
  return doc.m_stripCount == 3 ? 3 * doc.m_pageWidth - 200 : 2 * doc.m_pageWidth - 100;
}

int CTavikView::PlaceObjectsOnTape(CTavikDoc::ObjectList& list, int gapX, int gapY, bool startAtFirst,
                                   bool keepSelection) {
  if (!keepSelection) Select(nullptr, false, true);
  if (m_pDoc == nullptr) return list.empty() ? 0 : 1;
  CTavikDoc& doc = *m_pDoc;
  TapeFlow flow{GetUsableTapeWidth(doc), doc.m_orientation == 2 ? 2 : 1, gapX, gapY, {}};
  if (startAtFirst && !list.empty() && list.front()) {
    const Rect e = GetLayoutExtent(list.front().get());
    flow.start = {std::max(e.left, 0), std::max(e.top, 0)};
    if (flow.orientation == 2 && e.top > 0 && e.bottom > flow.usableWidth) flow.start = {std::max(e.right, 0), 0};
    if (flow.orientation == 1 && e.left > 0 && e.right > flow.usableWidth) flow.start = {0, std::max(e.bottom, 0)};
  }
  return FlowAcrossTape(list, flow, GetLayoutExtent, [&](std::unique_ptr<CFrame>& obj) {
    CFrame* placed = doc.AddObject(std::move(obj));
    Select(placed, true, false);
  });
}

int CTavikView::FlowObjectsOnTape(CTavikDoc::ObjectList& source, CTavikDoc::ObjectList& destination,
                                  int tapeWidthMm, int orientation, int gapX, int gapY) {
  const TapeFlow flow{10 * tapeWidthMm, orientation == 2 ? 2 : 1, gapX, gapY, {}};
  // The preview lays out the rectangles as stored: no normalising, no cut frames.
  return FlowAcrossTape(
      source, flow, [](CFrame* obj) { return obj->m_rcPosition; },
      [&](std::unique_ptr<CFrame>& obj) { destination.push_back(std::move(obj)); });
}

std::unique_ptr<CGroupFrame> CTavikView::MakeGroupFromList(CTavikDoc::ObjectList& list) {
  if (list.empty()) return nullptr;
  auto group = std::make_unique<CGroupFrame>();
  for (auto& obj : list) group->AddMember(std::move(obj));
  list.clear();
  group->StoreMemberFractions();
  return group;
}

void CTavikView::FitTapeLength() {
  if (m_pDoc != nullptr) FitPageToObjects(*m_pDoc, theApp().m_modelFlags);
}
