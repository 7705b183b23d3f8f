// The line segment cut and the frame cut: records, drawing for cut-only labels, the frame's
// handles and rubber bands, quarter turns, and their entries in the object-trait registry.
#include "design/cut/senbun_cut.h"

#include <optional>

#include "design/document/cut_outline.h"
#include "design/document/document_view.h"
#include "design/document/screen_clip.h"
#include "design/document/tavik_doc.h"
#include "design/document/tracking_dc.h"
#include "design/shell/tavik_app.h"
#include "platform/archive/archive.h"
#include "platform/gdi/dc.h"

using plat::Point;
using plat::Rect;

namespace {

// Registers the traits during static initialisation. The comma expression turns the void call into
// a value for the constant, which exists only for that side effect.
[[maybe_unused]] const bool g_lineAndFrameCutTraitsRegistered = (RegisterLineAndFrameCutTraits(), true);

// The pen of the cut-only objects: 0 wide on screen and in the print preview, the cut pen
// width when printing.
void SelectCutOnlyPen(plat::Dc& dc, std::uint32_t color) {
  const int width = CutOutlineWidth(dc);
  // The null brush keeps closed figures unfilled, so only their outline is drawn.
  dc.SelectStockObject(plat::NULL_BRUSH);
  dc.SelectObject(plat::Pen::Create(plat::PS_SOLID, width, color));
  dc.SetROP2(plat::R2_COPYPEN);
}

}  // namespace

void RegisterLineAndFrameCutTraits() {
  RegisterObjectTraits(CSenbunCut::runtimeClass, {.kinds = {ObjectKind::SenbunCut}});
  RegisterObjectTraits(CDrawWakuCut::runtimeClass, {.kinds = {ObjectKind::WakuCut}});
}

// --- the line segment cut ---

CSenbunCut::CSenbunCut() { m_nKind = kLine; }

// The kind is fixed at construction and is not part of the record that Serialize writes, so both
// constructors have to set it.
CSenbunCut::CSenbunCut(const Rect& rect) : CDrawCutFrame(rect) {
  m_nKind = kLine;
  m_ptLineStart = {};
  m_nLineDirection = 4;
}

void CSenbunCut::Serialize(plat::Archive& ar) {
  // Goes straight to CFrame, past the direct base CDrawCutFrame, so only the mirror flag, start
  // point and direction follow the CFrame part.
  CFrame::Serialize(ar);
  if (ar.IsStoring()) {
    ar << std::uint16_t(m_bMirror) << m_ptLineStart.x << m_ptLineStart.y << std::uint16_t(m_nLineDirection);
    return;
  }
  // The record holds these two as 16-bit values, so they are read through locals of that width
  // before they widen into the fields.
  std::uint16_t mirror = 0, direction = 0;
  ar >> mirror >> m_ptLineStart.x >> m_ptLineStart.y >> direction;
  m_bMirror = mirror;
  m_nLineDirection = direction;
}

void CSenbunCut::Draw(plat::Dc& dc) {
  if (OutsideScreenClip(dc, m_rcPosition)) return;
  plat::SavedDc saved(dc);
  SelectCutOnlyPen(dc, RGB(0, 0, 0));
  m_rcPosition.Normalize();
  // The outline is brought up to date in every output mode; only the drawing depends on the mode.
  RebuildOutline(m_rcBase, m_nAngle, m_ptCenter);
  if (m_nOutputMode == 2 && m_nOutlineCount > 0) {
    DrawPath(dc, m_pOutlinePoints.data(), m_pOutlineTypes.data(), m_nOutlineCount);
  }
}

CFrame* CSenbunCut::Clone(CTavikDoc* doc) { return CloneAs<CSenbunCut>(doc); }
std::unique_ptr<CFrame> CSenbunCut::CloneForUndo() const { return CopyOf<CSenbunCut>(); }

// --- the frame cut ---

CDrawWakuCut::CDrawWakuCut() {
  m_nLineWidth = 0;
  m_nLineStyle = 1;
}

CDrawWakuCut::CDrawWakuCut(const Rect& rect) : CFrame(rect) {
  m_nLineWidth = 0;
  m_nLineStyle = 1;
}

void CDrawWakuCut::Serialize(plat::Archive& ar) {
  CFrame::Serialize(ar);
  if (ar.IsStoring()) {
    ar << std::uint32_t(m_nFixPosition) << m_nQuarterTurns;
    return;
  }
  // An object without a document is read in the current layout.
  const int versionCode = m_pDocument == nullptr ? CTavikDoc::kCurrentVersionCode : m_pDocument->m_versionCode;
  // Records below version 1000 end with the CFrame part. Reading on would consume bytes of
  // whatever follows, so both fields keep the values they had.
  if (versionCode < 1000) return;
  std::uint32_t fix = 0;
  ar >> fix >> m_nQuarterTurns;
  m_nFixPosition = std::int32_t(fix);
}

// Handles 1 to 8 resize and take a cursor that allows for the object's turn, and 9 rotates. Other
// numbers get the cross.
int CDrawWakuCut::GetHandleCursor(int handle) const {
  if (handle >= 1 && handle <= 8) return TurnedSizeCursor(handle);
  if (handle == 9) return kCursorRotation;
  return kCursorCross;
}

void CDrawWakuCut::Draw(plat::Dc& dc) {
  if (OutsideScreenClip(dc, m_rcPosition)) return;
  plat::SavedDc saved(dc);
  SelectCutOnlyPen(dc, RGB(255, 0, 255));
  m_rcPosition.Normalize();
  if (m_nOutputMode != 2) return;
  // The position box is drawn, not the base rectangle with its angle, so the frame stays
  // axis-aligned when the object is turned.
  const Rect& r = m_rcPosition;
  const Point frame[5] = {{r.left, r.top}, {r.right, r.top}, {r.right, r.bottom}, {r.left, r.bottom}, {r.left, r.top}};
  if (dc.IsPrinting()) {
    dc.Polyline(frame);
  } else {
    dc.MoveTo(frame[0].x, frame[0].y);
    for (int i = 1; i < 5; ++i) dc.LineTo(frame[i].x, frame[i].y);
  }
}

void CDrawWakuCut::MoveHandleTo(int handle, int x, int y, CDocumentView* view, std::uint32_t flags) {
  TrackResize(TurnedHandleRect(handle, {x, y}, flags), view);
}

void CDrawWakuCut::TrackResize(const Rect& rect, CDocumentView* view) {
  // A refused or unchanged rectangle leaves the tracking state and the band as the last accepted
  // step left them.
  if (rect == m_rcTrackBase || !IsInCoordinateRange(rect, m_ptCenter.x, m_ptCenter.y, m_nAngle)) return;
  DrawResizeFeedback(view, rect, m_nAngle);
}

namespace {

struct FrameBandDc : TrackingDc {
  using TrackingDc::TrackingDc;
  // The first corner is repeated to close the band. Without a device context nothing is drawn, but
  // the callers still update their tracking rectangles.
  void Frame(const std::array<Point, 4>& c) {
    if (!dc) return;
    const Point pts[5] = {c[0], c[1], c[2], c[3], c[0]};
    dc->Polyline(pts);
  }
};

}  // namespace

// Shows one step of a resize: the old band is drawn over first, while m_rcTrackBase still holds
// its rectangle, and then the new one is stored and drawn. Both are turned about m_ptCenter, which
// stays put during the resize.
void CDrawWakuCut::DrawResizeFeedback(CDocumentView* view, const Rect& rect, int angle) {
  FrameBandDc band(view, &PrepareTrackingDc);
  std::array<Point, 4> old = CornersOf(m_rcTrackBase.Normalized());
  if (angle != 0) RotatePoints(old.data(), 4, m_ptCenter.x, m_ptCenter.y, angle);
  if (view != nullptr && !view->GetTrackingFlag()) band.Frame(old);
  m_nTrackAngle = angle;
  m_rcTrackBase = rect;
  const Rect n = rect.Normalized();
  m_ptCorners = CornersOf(rect);
  if (angle != 0) {
    RotatePoints(m_ptCorners.data(), 4, m_ptCenter.x, m_ptCenter.y, angle);
    m_rcTrackPosition = CornersBox(m_ptCorners, n);
  } else {
    m_rcTrackPosition = n;
  }
  band.Frame(m_ptCorners);
  SetDocumentModified();
}

// Follows a move of the whole object. Unlike a resize, the centre travels with the rectangle, so
// the old band is turned about the previous m_ptTrackCenter and has to be erased before that is
// replaced.
void CDrawWakuCut::TrackRect(const Rect& rect, CDocumentView* view) {
  if (rect == m_rcTrackBase || !IsInCoordinateRange(rect, m_ptCenter.x, m_ptCenter.y, m_nAngle)) return;
  FrameBandDc band(view, &PrepareTrackingDc);
  std::array<Point, 4> old = CornersOf(m_rcTrackBase.Normalized());
  if (m_nAngle != 0) RotatePoints(old.data(), 4, m_ptTrackCenter.x, m_ptTrackCenter.y, m_nAngle);
  if (view != nullptr && !view->GetTrackingFlag()) band.Frame(old);
  m_rcTrackBase = rect;
  const Rect n = rect.Normalized();
  m_ptTrackCenter = MiddleOf(n);
  m_ptCorners = CornersOf(rect);
  if (m_nAngle != 0) {
    RotatePoints(m_ptCorners.data(), 4, m_ptTrackCenter.x, m_ptTrackCenter.y, m_nAngle);
    // A turned frame takes the box around its four turned corners as its position, while an
    // upright one takes the normalised rectangle itself.
    m_rcTrackPosition = PointsBox(m_ptCorners.data(), 4);
  } else {
    m_rcTrackPosition = n;
  }
  band.Frame(m_ptCorners);
  SetDocumentModified();
}

CFrame* CDrawWakuCut::Clone(CTavikDoc* doc) { return CloneAs<CDrawWakuCut>(doc); }
std::unique_ptr<CFrame> CDrawWakuCut::CloneForUndo() const { return CopyOf<CDrawWakuCut>(); }

void CDrawWakuCut::CopyAttributes(CFrame* dst, const CFrame* src) const {
  CFrame::CopyAttributes(dst, src);
  auto* d = dynamic_cast<CDrawWakuCut*>(dst);
  const auto* s = dynamic_cast<const CDrawWakuCut*>(src);
  // The quarter turns are the one field this class adds. With another class on either side only
  // the CFrame part is copied.
  if (d != nullptr && s != nullptr) d->m_nQuarterTurns = s->m_nQuarterTurns;
}

bool CDrawWakuCut::Rotate90(const Rect& bounds) {
  // The count runs 0, 1, 2, 3 and back to 0. It is kept beside the turn that CFrame carries out,
  // and Serialize stores it.
  m_nQuarterTurns = (m_nQuarterTurns + 1) % 4;
  return CFrame::Rotate90(bounds);
}

// A cut takes no ink: the colour is kept and never reported changed.
bool CDrawWakuCut::SetColorIndex(int index) {
  m_nColorIndex = index;
  return false;
}
