// The computed outline shapes' common part: the drawn outline and its cache, drawing in print
// and cut, the bordering silhouette, the outline objects, the rubber band and the CMYK byte.
#include "design/shapes/figure_shape.h"

#include "design/document/cut_outline.h"
#include "design/document/tavik_doc.h"
#include "design/document/document_view.h"
#include "design/document/screen_clip.h"
#include "design/shell/tavik_app.h"
#include "platform/gdi/dc.h"

using plat::Point;
using plat::Rect;

namespace {

// Turns the outline a derived shape computes into what is painted, printed, cut or dragged.
// BuildFigure is the source of the points: Draw, DrawSilhouette and DrawBand refill the shared
// cache from it before they use it, and the picture, bordering and cut objects take their points
// or their point count from it. Derived classes supply the raw points and say how many are drawn,
// while the code here turns, trims, strokes and fills them. Coordinates are subtracted with
// wrap-around, so extreme values do not overflow a signed integer.
int Sub(int a, int b) { return std::int32_t(std::uint32_t(a) - std::uint32_t(b)); }

}  // namespace

// The fallback, 20 for output mode 2 and 10 otherwise, is in place before the lookup. Settings 15
// and 16 are the pair that StoreDefaultLineWidth writes, so the two functions must keep the same
// mapping.
std::uint16_t DefaultShapeLineWidth(int documentOutputMode) {
  std::uint32_t width = documentOutputMode == 2 ? 20 : 10;
  theApp().GetRegSetting(documentOutputMode == 2 ? 15 : 16, &width);
  return std::uint16_t(width);
}

void CFigureShape::StoreDefaultLineWidth() const {
  theApp().SetRegSetting(m_nOutputMode == 2 ? 15 : 16, m_nLineWidth);
}

CFigureShape::Figure CFigureShape::BuildFigure(const Rect& r, Point center, int angle) const {
  const Rect n = r.Normalized();
  const std::uint32_t total = GetOutlinePointCount();
  Figure f{std::vector<Point>(total), std::vector<std::uint8_t>(total)};
  if (total == 0) return f;
  BuildOutline(f.points.data(), f.types.data(), total, n, false);
  if (angle != 0) RotatePoints(f.points.data(), total, center.x, center.y, angle);
  // The fit is judged on turned points, so this has to follow the rotation. The min keeps the
  // resize below from padding the arrays when an override reports more than total.
  const std::uint32_t count = std::min(GetDrawPointCount(n, center, f.points.data()), total);
  if (count < total) {
    // The rebuild overwrites the turned points with unturned ones, hence the second rotation. With
    // a total of 16 and a count of 8, the buffers still offer 16 slots here and are cut to 8
    // afterwards.
    BuildOutline(f.points.data(), f.types.data(), total, n, true);
    if (angle != 0) RotatePoints(f.points.data(), total, center.x, center.y, angle);
  }
  f.points.resize(count);
  f.types.resize(count);
  return f;
}

void CFigureShape::FreeOutlineCache() {
  m_pOutlinePoints.clear();
  m_pOutlineTypes.clear();
}

// Points and types are replaced together, because DrawPath reads both arrays with one count.
void CFigureShape::RebuildCache(const Rect& r, Point center, int angle) {
  Figure f = BuildFigure(r, center, angle);
  m_pOutlinePoints = std::move(f.points);
  m_pOutlineTypes = std::move(f.types);
}

void CFigureShape::DrawBand(plat::Dc& dc, const Rect& base, int angle, Point center) {
  // This leaves the dragged outline in the cache, which is harmless to Draw because it rebuilds
  // from m_rcBase first.
  RebuildCache(base, center, angle);
  DrawPath(dc, m_pOutlinePoints.data(), m_pOutlineTypes.data(), unsigned(m_pOutlinePoints.size()));
}

void CFigureShape::TrackShapeChange(CDocumentView* view, const std::function<void()>& change) {
  BandDc band(view, BandColor());
  const Rect tb = m_rcTrackBase.Normalized();
  // Under R2_NOTXORPEN a second identical drawing restores the pixels. The handle's rectangle is
  // fetched anew on each call, so the call before the change erases the old square and the one
  // after it draws the square at its new place.
  auto square = [&] {
    if (band.get() == nullptr) return;
    Rect r;
    GetHandleRect(&r, 10, view);
    DrawRectangle(*band.get(), view, r.left, r.top, r.right, r.bottom, RGB(0, 0, 0), RGB(255, 255, 0),
                  plat::R2_NOTXORPEN);
  };
  if (band.ErasesOld()) DrawBand(*band.get(), tb, m_nTrackAngle, m_ptTrackCenter);
  square();
  // Runs even without a drawing context, so the shape changes whether or not a band is shown.
  change();
  if (band.get() != nullptr) DrawBand(*band.get(), tb, m_nTrackAngle, m_ptTrackCenter);
  square();
  SetDocumentModified();
}

void CFigureShape::Draw(plat::Dc& dc) {
  if (OutsideScreenClip(dc, m_rcPosition)) return;
  const bool prints = m_nOutputMode == 1 || m_nOutputMode == 4;
  const std::uint32_t ink = theApp().GetColorRgb(m_nColorIndex);
  int width = 0;
  // Print modes keep width 0, GDI's one-pixel pen; in the other modes the width depends on the
  // device context.
  if (!prints) width = CutOutlineWidth(dc);
  plat::SavedDc saved(dc);
  dc.SelectStockObject(plat::NULL_BRUSH);
  dc.SelectObject(plat::Pen::Create(plat::PS_SOLID, width, prints ? ink : RGB(0, 0, 0)));
  dc.SetROP2(plat::R2_COPYPEN);
  m_rcPosition.Normalize();
  RebuildCache(m_rcBase, m_ptCenter, m_nAngle);
  const unsigned count = unsigned(m_pOutlinePoints.size());
  if (count == 0) return;
  if (prints) {
    // The default alternate fill leaves the inside of the inner figure empty: a ring.
    dc.SelectObject(plat::Brush::Solid(ink));
    dc.BeginPath();
    DrawPath(dc, m_pOutlinePoints.data(), m_pOutlineTypes.data(), count);
    dc.EndPath();
    dc.StrokeAndFillPath();
  } else {
    DrawPath(dc, m_pOutlinePoints.data(), m_pOutlineTypes.data(), count);
  }
}

void CFigureShape::DrawSilhouette(plat::Dc& dc, int dx, int dy, std::int32_t, std::int32_t, std::int32_t) {
  // Colour index 0 gives a white silhouette in output modes 1 and 4; any other combination gives a
  // black one.
  const bool white = (m_nOutputMode == 1 || m_nOutputMode == 4) && m_nColorIndex == 0;
  const std::uint32_t color = white ? RGB(255, 255, 255) : RGB(0, 0, 0);
  RebuildCache(m_rcBase, m_ptCenter, m_nAngle);
  if (m_pOutlinePoints.empty()) return;
  // The shift is applied to a copy, so the cache stays in document position. The offsets are
  // subtracted: with dx 100 and dy 50, the point (500, 300) moves to (400, 250).
  std::vector<Point> moved = m_pOutlinePoints;
  for (Point& p : moved) p = {Sub(p.x, dx), Sub(p.y, dy)};
  plat::SavedDc saved(dc);
  dc.SetROP2(plat::R2_COPYPEN);
  dc.SelectObject(plat::Pen::Create(plat::PS_SOLID, 0, color));
  dc.SelectObject(plat::Brush::Solid(color));
  dc.BeginPath();
  DrawPath(dc, moved.data(), m_pOutlineTypes.data(), unsigned(moved.size()));
  dc.EndPath();
  dc.StrokeAndFillPath();
}

void CFigureShape::CopyAttributes(CFrame* dst, const CFrame* src) const {
  CFrame::CopyAttributes(dst, src);
  auto* d = dynamic_cast<CFigureShape*>(dst);
  const auto* s = dynamic_cast<const CFigureShape*>(src);
  if (d == nullptr || s == nullptr || d == s) return;
  // The destination's cached points were built from its former attributes, so they are dropped and
  // the next draw computes them again.
  d->FreeOutlineCache();
  d->m_bCmykPrint = s->m_bCmykPrint;
}

// A shape without an outline is never hit, even where its rectangle overlaps.
bool CFigureShape::Intersects(const Rect& rect) const {
  return GetOutlinePointCount() != 0 && CFrame::Intersects(rect);
}

void CFigureShape::SerializeCmykByte(plat::Archive& ar) {
  if (ar.IsStoring()) {
    ar << std::uint8_t(m_bCmykPrint);
    return;
  }
  // A shape without a document is read as the current version. Records below 1000 do not hold the
  // byte, so reading it there would shift everything that follows; at version 999 the flag stays 0
  // and the archive does not move.
  const int code = m_pDocument == nullptr ? CTavikDoc::kCurrentVersionCode : m_pDocument->m_versionCode;
  m_bCmykPrint = 0;
  if (code >= 1000) {
    std::uint8_t cmyk = 0;
    ar >> cmyk;
    m_bCmykPrint = cmyk;
  }
}

// --- the outline objects ---

std::unique_ptr<CFrame> CFigureShape::MakeOutlineObject(ObjectKind kind) const {
  const Rect& p = m_rcPosition;
  const int w = Sub(p.right, p.left), h = Sub(p.bottom, p.top);
  std::unique_ptr<CFrame> shape = MakeOutlineShape(kind, {p.left, p.top, p.left + w, p.top + h});
  OutlineFields* fields = GetOutlineFields(shape.get());
  if (fields == nullptr) return nullptr;
  // These points are already turned and in document coordinates, unlike those CreateCutShape
  // stores.
  Figure f = BuildFigure(m_rcBase, m_ptCenter, m_nAngle);
  fields->extentWidth = w;
  fields->extentHeight = h;
  fields->points = std::move(f.points);
  fields->types = std::move(f.types);
  return shape;
}

std::unique_ptr<CFrame> CFigureShape::CreatePictObject() { return MakeOutlineObject(ObjectKind::Pict); }

std::unique_ptr<CFrame> CFigureShape::CreateBorderingShape() { return MakeOutlineObject(ObjectKind::CutFuchidore); }

std::unique_ptr<CFrame> CFigureShape::CreateCutShape() {
  const Rect b = m_rcBase.Normalized();
  const int w = Sub(m_rcBase.right, m_rcBase.left), h = Sub(m_rcBase.bottom, m_rcBase.top);
  std::unique_ptr<CFrame> line = MakeOutlineShape(ObjectKind::CutFuchidore, {m_rcBase.left, m_rcBase.top,
                                                                            m_rcBase.left + w, m_rcBase.top + h});
  OutlineFields* fields = GetOutlineFields(line.get());
  if (fields == nullptr) return nullptr;
  // The count as the turned outline is drawn; the points unturned, relative to the base's corner:
  // the cut line turns them with the angle it carries.
  const std::size_t count = BuildFigure(m_rcBase, m_ptCenter, m_nAngle).points.size();
  const std::uint32_t total = GetOutlinePointCount();
  std::vector<Point> points(total);
  std::vector<std::uint8_t> types(total);
  // The outer figure is built alone exactly when the turned outline dropped its inner one, so the
  // unturned points agree with the count taken above.
  if (total != 0) BuildOutline(points.data(), types.data(), total, b, count < total);
  points.resize(count);
  types.resize(count);
  // Makes the points relative to the base: with its left side at 1000, an x of 1250 is stored as
  // 250.
  for (Point& p : points) p = {Sub(p.x, b.left), Sub(p.y, b.top)};
  fields->extentWidth = w;
  fields->extentHeight = h;
  fields->points = std::move(points);
  fields->types = std::move(types);
  CarryPlacementTo(*line);
  line->m_rcPosition = m_rcPosition;
  line->m_rcTrackPosition = m_rcTrackPosition;
  line->m_rcTrackBase = m_rcTrackBase;
  line->m_nTrackAngle = m_nTrackAngle;
  line->m_ptTrackCenter = m_ptTrackCenter;
  return line;
}
