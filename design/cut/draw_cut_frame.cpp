// The cut shape: construction and defaults, its record in both schemas, copies, mirroring,
// drawing for the cutter, the printable shapes it turns into and its entry in the object-trait
// registry.
#include "design/cut/draw_cut_frame.h"

#include "design/cut/cut_pen.h"
#include "design/document/screen_clip.h"
#include "design/shapes/draw_arrow.h"
#include "design/document/draw_rect.h"
#include "design/document/tavik_doc.h"
#include "design/shell/tavik_app.h"
#include "platform/archive/archive.h"
#include "platform/system/resources.h"

using plat::Point;
using plat::Rect;

namespace {

// Initialising this constant runs the registration at program start. Nothing reads its value; the
// comma expression just gives the call a result to store.
[[maybe_unused]] const bool g_cutFrameTraitsRegistered = (RegisterCutFrameTraits(), true);

// Subtracts in unsigned arithmetic, so extreme coordinates wrap around instead of causing signed
// overflow. Ordinary values are unaffected: 5 and 8 give -3.
int Sub(int a, int b) { return std::int32_t(std::uint32_t(a) - std::uint32_t(b)); }


}  // namespace

void RegisterCutFrameTraits() {
  // The callbacks receive a plain CFrame and cast it without a check. That holds because they are
  // registered under this class's runtime class, so they must be called for cut shapes alone.
  RegisterObjectTraits(
      CDrawCutFrame::runtimeClass,
      {.kinds = {ObjectKind::CutFrame},
       .cutFrameKind = [](const CFrame* o) { return static_cast<const CDrawCutFrame*>(o)->m_nKind; },
       .cutFrameCorner = [](const CFrame* o) { return static_cast<const CDrawCutFrame*>(o)->m_nCornerWidth; },
       .drawLabelBody = [](CFrame* o, plat::Dc& dc,
                           std::uint32_t colour) { static_cast<CDrawCutFrame*>(o)->DrawLabelBody(dc, colour); },
       .setCutFrameShape =
           [](CFrame* o, int kind, int cornerWidth, int cornerHeight) {
             // This changes parameters without touching the cached outline, which stays as it was
             // until the next RebuildOutline; Draw and DrawLabelBody both rebuild before use.
             auto* f = static_cast<CDrawCutFrame*>(o);
             f->m_nKind = kind;
             f->m_nCornerWidth = cornerWidth;
             f->m_nCornerHeight = cornerHeight;
           },
       .createOutline = [](const Rect& r) -> std::unique_ptr<CFrame> { return std::make_unique<CDrawCutFrame>(r); },
       .printShape = [](const CFrame* o, int color) {
         // The const is cast away because CreatePrintShape can rewrite the cached outline of the
         // source object. The shape's parameters are not changed by it.
         return const_cast<CDrawCutFrame*>(static_cast<const CDrawCutFrame*>(o))->CreatePrintShape(color);
       },
       .setCutFrameName = [](CFrame* o, const std::u16string& name) { static_cast<CDrawCutFrame*>(o)->m_strName = name; }});
}

CDrawCutFrame::CDrawCutFrame() {
  // An object made without a rectangle starts with square corners, while the constructor taking a
  // rectangle keeps the member default of 100.
  m_nCornerWidth = m_nCornerHeight = 0;
  ResetAttributes();
}

CDrawCutFrame::CDrawCutFrame(const Rect& rect) : CFrame(rect) { ResetAttributes(); }

// Kind, name, corner sizes, arrow proportions and line start are not reset here; a caller that
// reuses an object has to set those itself.
void CDrawCutFrame::ResetAttributes() {
  m_nLineStyle = 0;
  m_nLineWidth = 20;
  FreeOutline();
  m_bMirror = 0;
  m_nLastKeyFlags = 0;
  m_nLastHandle = 0;
}

// The count and the two arrays describe one outline and must be emptied together, since
// DrawOutline trusts the count when it hands the arrays to DrawPath.
void CDrawCutFrame::FreeOutline() {
  m_nOutlineCount = 0;
  m_pOutlinePoints.clear();
  m_pOutlineTypes.clear();
}

// --- the record ---

void CDrawCutFrame::Serialize(plat::Archive& ar) {
  CFrame::Serialize(ar);
  if (ar.IsStoring()) {
    // This order is the record layout, and the reading code below has to follow it field by field.
    // Kind, flags and direction are stored in 16 bits, which is why reading goes through 16-bit
    // locals before the wider members are set.
    ar << std::u16string_view(m_strName) << std::uint16_t(m_nKind) << m_nCornerWidth << m_nCornerHeight
       << std::uint16_t(m_bPerfectCircle) << std::uint16_t(m_bMirror) << m_dHeadPosition << m_dShaftInset
       << m_ptLineStart.x << m_ptLineStart.y << std::uint16_t(m_nLineDirection);
    return;
  }
  // Whether line fields are present depends on the document as well as on the schema, so the
  // document's flag must be set before its objects are read. Reading fields that a record lacks
  // would consume the bytes that follow it. An object without a document counts as extended.
  const bool extended = m_pDocument == nullptr || m_pDocument->m_extendedRecords;
  // Reading an object alone (no class record) reads what this build writes.
  const std::uint16_t schema = ar.ObjectSchema().value_or(1);
  std::uint16_t kind = 0, circle = 0;
  ar >> m_strName >> kind >> m_nCornerWidth >> m_nCornerHeight >> circle;
  m_nKind = kind;
  m_bPerfectCircle = circle;
  if (schema == 1) {
    std::uint16_t mirror = 0;
    ar >> mirror >> m_dHeadPosition >> m_dShaftInset;
    m_bMirror = mirror;
    if (extended) {
      std::uint16_t direction = 0;
      ar >> m_ptLineStart.x >> m_ptLineStart.y >> direction;
      m_nLineDirection = direction;
    }
  } else {
    // Other schemas carry neither mirror flag nor arrow proportions, so the member defaults are
    // put in place of whatever the object held before.
    m_bMirror = 0;
    m_dHeadPosition = m_dShaftInset = 25.0;
    if (extended) {
      m_ptLineStart = {};
      // Direction 4 means none is known: Mirror leaves such a line's direction alone, and the
      // properties dialog shows it with a length of 0.01 inch.
      m_nLineDirection = 4;
    }
  }
}

// --- copies ---

void CDrawCutFrame::CopyAttributes(CFrame* dst, const CFrame* src) const {
  CFrame::CopyAttributes(dst, src);
  auto* d = dynamic_cast<CDrawCutFrame*>(dst);
  const auto* s = dynamic_cast<const CDrawCutFrame*>(src);
  // The common frame attributes have been copied by now; when either object is not a cut shape,
  // the copy ends with those.
  if (d == nullptr || s == nullptr) return;
  // The target's outline belonged to its old parameters. It is dropped and not copied, as it can
  // be rebuilt from the values below.
  d->FreeOutline();
  d->m_strName = s->m_strName;
  d->m_nKind = s->m_nKind;
  d->m_nCornerWidth = s->m_nCornerWidth;
  d->m_nCornerHeight = s->m_nCornerHeight;
  d->m_bPerfectCircle = s->m_bPerfectCircle;
  d->m_bMirror = s->m_bMirror;
  d->m_dHeadPosition = s->m_dHeadPosition;
  d->m_dShaftInset = s->m_dShaftInset;
  d->m_ptLineStart = s->m_ptLineStart;
  d->m_nLineDirection = s->m_nLineDirection;
}

CFrame* CDrawCutFrame::Clone(CTavikDoc* doc) { return CloneAs<CDrawCutFrame>(doc); }
std::unique_ptr<CFrame> CDrawCutFrame::CloneForUndo() const { return CopyOf<CDrawCutFrame>(); }

// A cut shape takes no ink: the colour is kept for its printable copy and never reported changed.
bool CDrawCutFrame::SetColorIndex(int index) {
  m_nColorIndex = index;
  return false;
}

bool CDrawCutFrame::Mirror(const Rect& bounds) {
  m_bMirror = m_bMirror != 0 ? 0 : 1;
  const bool result = CFrame::Mirror(bounds);
  if (m_nKind == kLine) {
    // Mirroring swaps left and right, so directions pair up as 0 with 2 and 1 with 3, and the
    // start moves to the opposite side at the same height. With bounds from (10, 20) to (110, 70),
    // direction 1 becomes 3 and the line starts at (110, 20). A second mirroring restores the
    // direction.
    switch (m_nLineDirection) {
      case 0: m_nLineDirection = 2; m_ptLineStart = {bounds.right, bounds.bottom}; break;
      case 1: m_nLineDirection = 3; m_ptLineStart = {bounds.right, bounds.top}; break;
      case 2: m_nLineDirection = 0; m_ptLineStart = {bounds.left, bounds.bottom}; break;
      case 3: m_nLineDirection = 1; m_ptLineStart = {bounds.left, bounds.top}; break;
      default: break;
    }
  }
  return result;
}

// --- drawing ---

void CDrawCutFrame::RebuildOutline(const Rect& base, int angle, Point center) {
  // The old outline goes first, so a shape with no points ends with an empty cache instead of a
  // stale one.
  FreeOutline();
  const int count = GetOutlinePointCount();
  if (count == 0) return;
  // BuildOutline writes through bare pointers, so both arrays need their full length before the
  // call.
  m_pOutlinePoints.assign(std::size_t(count), Point{});
  m_pOutlineTypes.assign(std::size_t(count), 0);
  const Rect b = base.Normalized();
  BuildOutline(m_pOutlinePoints.data(), m_pOutlineTypes.data(), count, b.left, b.top, b.right, b.bottom,
               m_nCornerWidth, m_nCornerHeight, m_dHeadPosition, m_dShaftInset);
  // Corners and arrow proportions are worked out on the upright base, and the finished points are
  // turned afterwards. Turning first would leave no upright rectangle to measure from.
  if (angle != 0) RotatePoints(m_pOutlinePoints.data(), count, center.x, center.y, angle);
  m_nOutlineCount = count;
}

void CDrawCutFrame::DrawOutline(plat::Dc& dc) const {
  if (m_nOutlineCount > 0) DrawPath(dc, m_pOutlinePoints.data(), m_pOutlineTypes.data(), m_nOutlineCount);
}

void CDrawCutFrame::Draw(plat::Dc& dc) {
  if (OutsideScreenClip(dc, m_rcPosition)) return;
  // SelectCutPen leaves the context changed, and this guard restores it on the early return below
  // as well as at the end.
  plat::SavedDc saved(dc);
  SelectCutPen(dc);
  m_rcPosition.Normalize();
  // The cache is refreshed before the model and output-mode tests, so it matches the parameters
  // even when nothing is drawn.
  RebuildOutline(m_rcBase, m_nAngle, m_ptCenter);
  if (m_nKind == kLine && !CutsFreeLines()) return;
  if (m_nOutputMode == 2 || m_nOutputMode == 4) DrawOutline(dc);
}

void CDrawCutFrame::DrawLabelBody(plat::Dc& dc, std::uint32_t colour) {
  // A straight cut encloses nothing; the body shows where the frame itself shows.
  if (m_nKind == kLine || (m_nOutputMode != 2 && m_nOutputMode != 4) || OutsideScreenClip(dc, m_rcPosition)) return;
  // The body is filled before the frame is drawn, so it cannot rely on an outline left by Draw.
  RebuildOutline(m_rcBase, m_nAngle, m_ptCenter);
  if (m_nOutlineCount <= 0) return;
  plat::SavedDc saved(dc);
  // Between BeginPath and EndPath the outline is recorded, not drawn. FillPath then fills the
  // recorded area with the selected brush, so the brush must be chosen before it.
  dc.BeginPath();
  DrawOutline(dc);
  dc.EndPath();
  dc.SelectObject(plat::Brush::Solid(colour));
  dc.FillPath();
}

// --- printable shapes ---

std::unique_ptr<CFrame> CDrawCutFrame::CreatePictOutline(int colorIndex) {
  std::unique_ptr<CFrame> pict = MakeOutlineShape(ObjectKind::Pict, m_rcPosition);
  OutlineFields* fields = GetOutlineFields(pict.get());
  if (fields == nullptr) return nullptr;
  // The qualified call copies the common frame attributes alone, since the target is not a cut
  // shape. Colour and print flag are set after it so that the copy cannot overwrite them.
  CFrame::CopyAttributes(pict.get(), this);
  // The extent is the size of the unturned base, whereas the points stored below are already
  // turned by m_nAngle.
  fields->extentWidth = Sub(m_rcBase.right, m_rcBase.left);
  fields->extentHeight = Sub(m_rcBase.bottom, m_rcBase.top);
  pict->m_nColorIndex = colorIndex;
  pict->SetCmykPrint(IsProcessColor(colorIndex) ? 1 : 0);
  RebuildOutline(m_rcBase, m_nAngle, m_ptCenter);
  fields->points = m_pOutlinePoints;
  fields->types = m_pOutlineTypes;
  return pict;
}

namespace {

// The line width of new framed shapes in print documents ("PrintWakuWidth").
std::uint16_t PrintFrameWidth() {
  // The width stays 10 unless the setting supplies another value.
  std::uint32_t width = 10;
  theApp().GetRegSetting(16, &width);
  return std::uint16_t(width);
}

}  // namespace

std::unique_ptr<CFrame> CDrawCutFrame::CreatePrintArrow(int colorIndex) {
  auto arrow = std::make_unique<CDrawArrow>(m_rcPosition);
  CFrame::CopyAttributes(arrow.get(), this);
  const bool left = m_nKind == kLeftArrow;
  arrow->m_nKind = left ? CDrawArrow::kLeft : CDrawArrow::kRight;
  arrow->m_strName = plat::ProgramResources().String(left ? CDrawArrow::IDS_LEFT_ARROW : CDrawArrow::IDS_RIGHT_ARROW);
  // A mirrored cut arrow points the other way; the printed one keeps its direction.
  arrow->m_bMirror = m_bMirror;
  arrow->m_nColorIndex = colorIndex;
  arrow->m_bCmykPrint = IsProcessColor(colorIndex) ? 1 : 0;
  arrow->m_nLineWidth = PrintFrameWidth();
  arrow->m_nLineStyle = 1;
  arrow->m_dHeadPosition = m_dHeadPosition;
  arrow->m_dShaftInset = m_dShaftInset;
  // The arrow receives the proportions and also the finished outline, turned and in the same
  // coordinates as the cut shape. The rebuild makes sure the copied points match the current
  // parameters.
  RebuildOutline(m_rcBase, m_nAngle, m_ptCenter);
  arrow->m_pOutlinePoints = m_pOutlinePoints;
  arrow->m_pOutlineTypes = m_pOutlineTypes;
  return arrow;
}

std::unique_ptr<CFrame> CDrawCutFrame::CreatePrintShape(int colorIndex) {
  int rectKind = -1;
  const char16_t* name = u"";
  switch (m_nKind) {
    case kRectangle: case kTabbedRect: rectKind = CDrawRect::kRectangle; name = u"Rectangle "; break;
    case kRoundRect: rectKind = CDrawRect::kRoundRect; name = u"Rounded Rectangle, Oval "; break;
    case kEllipse: rectKind = CDrawRect::kEllipse; name = u"Circle, Elipse "; break;
    case kLine: rectKind = CDrawRect::kLine; name = u"Straight Line "; break;
    default: break;
  }
  // Arrows also leave rectKind at -1, so they have to be handled before the test below, which
  // would turn them into outline pictures.
  if (m_nKind == kRightArrow || m_nKind == kLeftArrow) return CreatePrintArrow(colorIndex);
  // A kind outside the enumeration, for instance from a damaged record, takes this path too and
  // keeps the turned points from CreatePictOutline.
  if (rectKind < 0) {
    // The triangle becomes an outline picture whose points follow the base rectangle.
    std::unique_ptr<CFrame> pict = CreatePictOutline(colorIndex);
    if (OutlineFields* fields = GetOutlineFields(pict.get())) {
      if (m_nKind == kRoundTriangle) {
        fields->points.clear();
        // The points are rebuilt without the turn and made relative to the base's corner: with a
        // base at (100, 50), the point (130, 90) is stored as (30, 40). The types already copied
        // still fit, because turning does not change the number or kind of points. The cut shape's
        // own cache is left unturned until its next rebuild.
        RebuildOutline(m_rcBase, 0, m_ptCenter);
        for (const Point& p : m_pOutlinePoints) fields->points.push_back({Sub(p.x, m_rcBase.left), Sub(p.y, m_rcBase.top)});
      }
    }
    return pict;
  }
  auto shape = std::make_unique<CDrawRect>(m_rcPosition);
  CFrame::CopyAttributes(shape.get(), this);
  shape->m_strName = name;
  shape->m_nShapeKind = rectKind;
  shape->m_nColorIndex = colorIndex;
  shape->m_bCmykPrint = IsProcessColor(colorIndex) ? 1 : 0;
  shape->m_nLineWidth = PrintFrameWidth();
  shape->m_nLineStyle = 1;
  shape->m_nCornerWidth = m_nCornerWidth;
  shape->m_nCornerHeight = m_nCornerHeight;
  shape->m_bCircle = 0;
  // The rectangle alone does not tell which diagonal the line follows, so its start and direction
  // go along.
  if (m_nKind == kLine) {
    shape->m_ptLineStart = m_ptLineStart;
    shape->m_nLineDirection = m_nLineDirection;
  }
  return shape;
}
