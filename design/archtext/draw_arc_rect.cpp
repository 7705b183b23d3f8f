// The arch shape object: construction and defaults, its file record in every version, copying,
// cloning, mirroring, committing a drag, drawing in each output mode, the bordering silhouette,
// the shapes made from its outline, and its object-trait entry.
#include "design/archtext/draw_arc_rect.h"

#include "design/document/cut_outline.h"
#include "design/document/screen_clip.h"
#include "design/document/tavik_doc.h"
#include "design/shell/tavik_app.h"
#include "design/text/moji.h"
#include "platform/gdi/dc.h"

using plat::Point;
using plat::Rect;

namespace {

// The comma expression runs the registration for its side effect while statics are initialised;
// the bool only gives that call something to initialise, and nothing reads it.
[[maybe_unused]] const bool g_arcRectTraitsRegistered = (RegisterArcRectTraits(), true);

// Widens an unsigned 16-bit word, so a stored 0xFFFF comes back as 65535 and not as -1.
std::int32_t ReadWord(plat::Archive& ar) {
  std::uint16_t w;
  ar >> w;
  return w;
}

}  // namespace

void RegisterArcRectTraits() { RegisterObjectTraits(CDrawArcRect::runtimeClass, {.kinds = {ObjectKind::ArcRect}}); }

CDrawArcRect::CDrawArcRect() { ResetAttributes(); }

CDrawArcRect::CDrawArcRect(const Rect& rect) : CFrame(rect) { ResetAttributes(); }

// ResetAttributes runs after the base constructor, so its defaults win over what the base set in
// the same fields. The CMYK flag must therefore be derived after it: colour indexes 11 and 26 give
// 1, while 10 and 27 give 0.
CDrawArcRect::CDrawArcRect(const Rect& rect, int angle, std::uint16_t lineWidth, int colorIndex, int outputMode,
                           double groupFraction)
    : CFrame(rect, angle, 0, 0, lineWidth, colorIndex, outputMode, groupFraction) {
  ResetAttributes();
  m_bCmykPrint = colorIndex >= 11 && colorIndex <= 26 ? 1 : 0;
}

CDrawArcRect::~CDrawArcRect() { FreeOutline(); }

void CDrawArcRect::ResetAttributes() {
  m_nLineStyle = 0;
  m_nLineWidth = 20;
  m_outer = {};
  m_inner = {};
  // Hundredths of a degree: the default arch runs from 165 degrees to 15 degrees. The arch text
  // keeps its angles in whole degrees, so values can't be passed between the two classes unscaled.
  m_nStartAngle = 16500;
  m_nEndAngle = 1500;
  // The committed and the tracked width start equal; they differ only while a drag is pending,
  // until EndTrack takes the tracked one over.
  m_nBandWidth = m_nTrackBandWidth = 150;
  m_bInnerContour = 1;
  m_bMirror = 0;
  m_bCircle = 0;
  m_bCmykPrint = 0;
}

void CDrawArcRect::FreeOutline() {
  m_outer = {};
  m_inner = {};
}

// --- the record ---

void CDrawArcRect::Serialize(plat::Archive& ar) {
  // The base part comes first in both directions. Below it, reading has to follow the order and
  // sizes of writing exactly: four 32-bit values, three flags as 16-bit words, then one flag as a
  // byte. The cached contours are not stored, since Draw builds them again.
  CFrame::Serialize(ar);
  if (ar.IsStoring()) {
    ar << m_nStartAngle << m_nEndAngle << m_nBandWidth << m_nTrackBandWidth << std::uint16_t(m_bInnerContour)
       << std::uint16_t(m_bMirror) << std::uint16_t(m_bCircle) << std::uint8_t(m_bCmykPrint);
    return;
  }
  // An object without a document is read in the current layout.
  const int versionCode = m_pDocument == nullptr ? CTavikDoc::kCurrentVersionCode : m_pDocument->m_versionCode;
  ar >> m_nStartAngle >> m_nEndAngle >> m_nBandWidth >> m_nTrackBandWidth;
  m_bInnerContour = ReadWord(ar);
  m_bMirror = ReadWord(ar);
  m_bCircle = ReadWord(ar);
  // The byte exists from version 1000 on. For an older record, such as 999, nothing is read and
  // the flag keeps its value, which is 0 in a newly constructed object.
  if (versionCode >= 1000) {
    std::uint8_t cmyk;
    ar >> cmyk;
    m_bCmykPrint = cmyk;
  }
}

// --- copies ---

void CDrawArcRect::CopyAttributes(CFrame* dst, const CFrame* src) const {
  // The base attributes are copied whatever the two types are; the arch's own fields follow only
  // if both objects are arches.
  CFrame::CopyAttributes(dst, src);
  auto* d = dynamic_cast<CDrawArcRect*>(dst);
  const auto* s = dynamic_cast<const CDrawArcRect*>(src);
  if (d == nullptr || s == nullptr) return;
  // The target's cached contours were built from its old attributes, so they are dropped here and
  // not copied from the source; the target's next Draw builds new ones.
  d->FreeOutline();
  d->m_nStartAngle = s->m_nStartAngle;
  d->m_nEndAngle = s->m_nEndAngle;
  d->m_nBandWidth = s->m_nBandWidth;
  d->m_nTrackBandWidth = s->m_nTrackBandWidth;
  d->m_bInnerContour = s->m_bInnerContour;
  d->m_bMirror = s->m_bMirror;
  d->m_bCircle = s->m_bCircle;
  d->m_bCmykPrint = s->m_bCmykPrint;
}

CFrame* CDrawArcRect::Clone(CTavikDoc* doc) { return CloneAs<CDrawArcRect>(doc); }

std::unique_ptr<CFrame> CDrawArcRect::CloneForUndo() const { return CopyOf<CDrawArcRect>(); }

bool CDrawArcRect::Mirror(const Rect& bounds) {
  m_bMirror = !m_bMirror;
  return CFrame::Mirror(bounds);
}

void CDrawArcRect::EndTrack(CDocumentView* view, int dragKind) {
  // A drag past the opposite side can leave the edges swapped, so the box is put in order before
  // the base class commits it. The tracked band width is also taken over first, so the base sees
  // the final values.
  m_rcBase.Normalize();
  if (m_nTrackBandWidth != m_nBandWidth) m_nBandWidth = m_nTrackBandWidth;
  CFrame::EndTrack(view, dragKind);
}

// --- drawing ---

void CDrawArcRect::DrawContours(plat::Dc& dc, const Contour& outer, const Contour& inner) const {
  // A solid band has an empty inner contour, which is skipped so that DrawPath never gets a zero
  // count.
  for (const Contour* c : {&outer, &inner})
    if (!c->points.empty()) DrawPath(dc, c->points.data(), c->types.data(), int(c->points.size()));
}

void CDrawArcRect::Draw(plat::Dc& dc) {
  // Leaving here keeps the cached contours and m_bInnerContour as the last full Draw left them.
  if (OutsideScreenClip(dc, m_rcPosition)) return;
  const bool prints = m_nOutputMode == 1 || m_nOutputMode == 4;
  const COLORREF ink = theApp().GetColorRgb(m_nColorIndex);
  const int width = prints ? 0 : CutOutlineWidth(dc);
  // Restores the pen, brush, raster mode and fill mode on both ways out, including the early
  // return for the cut outline.
  plat::SavedDc saved(dc);
  dc.SelectStockObject(plat::NULL_BRUSH);
  dc.SelectObject(plat::Pen::Create(plat::PS_SOLID, width, prints ? ink : RGB(0, 0, 0)));
  dc.SetROP2(plat::R2_COPYPEN);
  m_rcPosition.Normalize();
  // Drawing also refreshes the object's cache: the contours are rebuilt from the committed box,
  // turn and band width, and m_bInnerContour is then set from the result, replacing whatever value
  // was loaded or copied.
  FreeOutline();
  AssembleOutline(m_rcBase, m_ptCenter, m_nAngle, m_nBandWidth, true, m_outer, m_inner);
  m_bInnerContour = m_inner.points.empty() ? 0 : 1;
  if (!prints) {
    // Each contour stroked as one path: the cutter gets it as one closed figure.
    for (const Contour* c : {&m_outer, &m_inner}) {
      if (c->points.empty()) continue;
      dc.BeginPath();
      DrawPath(dc, c->points.data(), c->types.data(), int(c->points.size()));
      dc.EndPath();
      dc.StrokePath();
    }
    return;
  }
  // One path: the inner contour leaves the frame's inside hollow.
  dc.SetPolyFillMode(plat::ALTERNATE);
  // Between BeginPath and EndPath the calls record figures instead of drawing them. With both
  // contours in one path, alternate filling leaves a point inside both unfilled, as it is enclosed
  // twice; two separate paths would fill the hollow.
  dc.BeginPath();
  DrawContours(dc, m_outer, m_inner);
  dc.EndPath();
  dc.SelectObject(plat::Brush::Solid(ink));
  dc.StrokeAndFillPath();
}

void CDrawArcRect::DrawSilhouette(plat::Dc& dc, int dx, int dy, std::int32_t, std::int32_t, std::int32_t) {
  // White applies only when both hold: a printing mode (1 or 4) and colour index 0. Colour 0 in
  // any other mode gives black.
  const bool white = (m_nOutputMode == 1 || m_nOutputMode == 4) && m_nColorIndex == 0;
  const COLORREF color = white ? RGB(255, 255, 255) : RGB(0, 0, 0);
  plat::SavedDc saved(dc);
  dc.SelectObject(plat::Pen::Create(plat::PS_SOLID, 0, color));
  dc.SelectObject(plat::Brush::Solid(color));
  dc.SetROP2(plat::R2_COPYPEN);
  dc.SetPolyFillMode(plat::ALTERNATE);
  m_rcPosition.Normalize();
  // Local contours keep the shift below out of m_outer and m_inner, which hold the outline at its
  // real place.
  Contour outer, inner;
  AssembleOutline(m_rcBase, m_ptCenter, m_nAngle, m_nBandWidth, true, outer, inner);
  // The subtraction is done in 64 bits and then brought back to int, so extreme coordinates can't
  // overflow on the way. With dx = 30, a point at x = 100 lands at 70.
  for (Contour* c : {&outer, &inner})
    for (Point& p : c->points) p = {WrapInt((long long)p.x - dx), WrapInt((long long)p.y - dy)};
  dc.BeginPath();
  DrawContours(dc, outer, inner);
  dc.EndPath();
  dc.StrokeAndFillPath();
}

// --- shapes made from the outline ---

std::unique_ptr<CFrame> CDrawArcRect::CreatePictObject() { return MakeShape(ObjectKind::Pict, false); }
// Same kind as the cut shape, but with the mirror and turn already in its points.
std::unique_ptr<CFrame> CDrawArcRect::CreateBorderingShape() { return MakeShape(ObjectKind::CutFuchidore, false); }
std::unique_ptr<CFrame> CDrawArcRect::CreateCutShape() { return MakeShape(ObjectKind::CutFuchidore, true); }

std::unique_ptr<CFrame> CDrawArcRect::MakeShape(ObjectKind kind, bool cut) const {
  // The cut line carries the mirror and the turn: its outline is assembled without them.
  Contour outer, inner;
  AssembleOutline(m_rcBase, m_ptCenter, m_nAngle, m_nBandWidth, !cut, outer, inner);
  // Both contours become one point list. The types are appended in the same order, so each point
  // keeps its own type at the same index; a solid band appends nothing.
  outer.points.insert(outer.points.end(), inner.points.begin(), inner.points.end());
  outer.types.insert(outer.types.end(), inner.types.begin(), inner.types.end());
  return MakeShapeOfOutline(*this, kind, cut, std::move(outer.points), std::move(outer.types), m_bMirror);
}
