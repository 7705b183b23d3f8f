// The label body: defaults, its 109-byte record, copies, the printed outlines (rectangle, I, P and
// T shapes with the flag's marking line), drawing in the label colour and the rubber band.
#include "design/wiremarking/draw_rect_wire_marking.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

#include "design/cut/draw_cut_wire_marking.h"
#include "design/document/document_view.h"
#include "design/document/geometry_helpers.h"
#include "design/document/screen_clip.h"
#include "design/document/tracking_dc.h"
#include "design/shell/tavik_app.h"
#include "design/wiremarking/marking_preview.h"
#include "design/wiremarking/wire_label_checks.h"
#include "platform/gdi/dc.h"

using plat::Point;
using plat::Rect;

namespace {

using I = std::int64_t;

// Outline coordinates from lengths a damaged file may hold: worked in 64 bits, kept in range.
int Sat(I v) { return int(std::clamp<I>(v, INT32_MIN, INT32_MAX)); }

constexpr std::uint8_t kMove = 6, kLine = 2, kClose = 3;

// The rectangle's five points from index 0.
void RectangleOutline(Point* p, std::uint8_t* c, const Rect& r) {
  p[0] = {r.left, r.top}, c[0] = kMove;
  p[1] = {r.right, r.top}, c[1] = kLine;
  p[2] = {r.right, r.bottom}, c[2] = kLine;
  p[3] = {r.left, r.bottom}, c[3] = kLine;
  p[4] = {r.left, r.top}, c[4] = kClose;
}

}  // namespace

CDrawRectWireMarking::CDrawRectWireMarking() { ResetAttributes(); }

CDrawRectWireMarking::CDrawRectWireMarking(const Rect& rect) : CFrame(rect) {
  ResetAttributes();
  kind = 0;
}

void CDrawRectWireMarking::ResetAttributes() {
  FreeOutline();
  m_nLineWidth = 20;
  m_nLineStyle = 0;
  kind = 0;
  shape = 0;
  diameter = 60.0;
  thickness = 40.0;
  width = 60.0;
  cornerRadius = {0, 0};
  circumference = 18.0;
  tapeWidth = 120;
  labelCornerRadius = {0, 0};
  autoLabelCornerRadius = 0;
  overlapLength = 40;
  overlapPercent = 25;
  laminateLength = 40;
  laminatePercent = 100;
  tackLength = 40;
  tackPercent = 0;
  bandWidth = 50;
  distance = 50;
  flagLength = 400;
  jointRadius = {0, 0};
  autoJointRadius = 0;
  markingLine = 0;
  markingLineColor = 1;
}

void CDrawRectWireMarking::FreeOutline() {
  outlinePointCount = 0;
  outlinePoints.clear();
  outlineTypes.clear();
}

// --- the record ---

void CDrawRectWireMarking::Serialize(plat::Archive& ar) {
  CFrame::Serialize(ar);
  if (ar.IsStoring()) {
    ar << std::uint16_t(kind) << shape << diameter << thickness << width << cornerRadius << circumference << tapeWidth
       << labelCornerRadius << std::uint8_t(autoLabelCornerRadius) << overlapLength << overlapPercent
       << laminateLength << laminatePercent << tackLength << tackPercent << bandWidth << distance << flagLength
       << jointRadius << std::uint8_t(autoJointRadius) << std::uint8_t(markingLine) << markingLineColor;
    return;
  }
  // Every schema reads the one layout.
  std::uint16_t k = 0;
  std::uint8_t autoCorner = 0, autoJoint = 0, line = 0;
  ar >> k >> shape >> diameter >> thickness >> width;
  wire_label::ReadPair(ar, cornerRadius);
  ar >> circumference >> tapeWidth;
  wire_label::ReadPair(ar, labelCornerRadius);
  ar >> autoCorner >> overlapLength >> overlapPercent >> laminateLength >> laminatePercent >> tackLength >>
      tackPercent >> bandWidth >> distance >> flagLength;
  wire_label::ReadPair(ar, jointRadius);
  ar >> autoJoint >> line >> markingLineColor;
  kind = k;
  autoLabelCornerRadius = autoCorner;
  autoJointRadius = autoJoint;
  markingLine = line;
  FreeOutline();
}

// --- copies ---

void CDrawRectWireMarking::CopyAttributes(CFrame* dst, const CFrame* src) const {
  CFrame::CopyAttributes(dst, src);
  auto* d = dynamic_cast<CDrawRectWireMarking*>(dst);
  const auto* s = dynamic_cast<const CDrawRectWireMarking*>(src);
  if (d == nullptr || s == nullptr) return;
  d->FreeOutline();
  d->kind = s->kind;
  d->shape = s->shape;
  d->diameter = s->diameter;
  d->thickness = s->thickness;
  d->width = s->width;
  d->cornerRadius = s->cornerRadius;
  d->circumference = s->circumference;
  d->tapeWidth = s->tapeWidth;
  d->labelCornerRadius = s->labelCornerRadius;
  d->autoLabelCornerRadius = s->autoLabelCornerRadius;
  d->overlapLength = s->overlapLength;
  d->overlapPercent = s->overlapPercent;
  d->laminateLength = s->laminateLength;
  d->laminatePercent = s->laminatePercent;
  d->tackLength = s->tackLength;
  d->tackPercent = s->tackPercent;
  d->bandWidth = s->bandWidth;
  d->distance = s->distance;
  d->flagLength = s->flagLength;
  d->jointRadius = s->jointRadius;
  d->autoJointRadius = s->autoJointRadius;
  d->markingLine = s->markingLine;
  d->markingLineColor = s->markingLineColor;
}

CFrame* CDrawRectWireMarking::Clone(CTavikDoc* doc) { return CloneAs<CDrawRectWireMarking>(doc); }
std::unique_ptr<CFrame> CDrawRectWireMarking::CloneForUndo() const { return CopyOf<CDrawRectWireMarking>(); }

bool CDrawRectWireMarking::SetColorIndex(int index) {
  m_nColorIndex = index;
  return false;
}

// --- sizes ---

// The same corner rule as the cut line's, so that the printed and the cut outline agree.
std::int32_t CDrawRectWireMarking::AutoCornerSize(std::int32_t a, std::int32_t b) { return AutoCornerRadius(a, b); }

std::int32_t CDrawRectWireMarking::GetWrapPerimeter() const {
  constexpr double pi = std::numbers::pi;
  const double s = std::min(thickness, width), l = std::max(thickness, width);
  const double r = std::min(s / 2, double(cornerRadius.cx));
  double p = 0;
  switch (shape) {
    case 0: p = pi * (diameter + 2); break;
    case 1: p = pi * (s + 2) + 2 * (l - s); break;
    case 2: p = 2 * pi * (r + 1) + 2 * (l - 2 * r) + 2 * (s - 2 * r); break;
    default: p = circumference + 2 * pi; break;
  }
  return TruncDoubleClamped(std::ceil(p));
}

// --- outlines ---

int CDrawRectWireMarking::GetOutlinePointCount() const {
  switch (kind) {
    case 0: case 1: case 5: case 6: return 5;
    case 2: return 7;
    case 3: return 9;
    case 4: return 11;
    default: return marking_preview::OutlinePointCount(kind, shape);
  }
}

int CDrawRectWireMarking::GetSectionPointCount() const { return marking_preview::SectionPointCount(kind, shape); }

void CDrawRectWireMarking::BuildSectionFigure(Point* p, std::uint8_t* c, const Rect& rc) const {
  marking_preview::BuildSection(*this, p, c, rc);
}

void CDrawRectWireMarking::BuildOutline(Point* p, std::uint8_t* c, const Rect& rc) const {
  const I l = rc.left, t = rc.top, r = rc.right, b = rc.bottom;
  const I P = GetWrapPerimeter();
  const I w = tapeWidth;
  const I f = std::min<I>(w, bandWidth), n = w - f;
  // R' as the P and T shapes take it: never more than a quarter of the band's spare width.
  const I c0 = autoJointRadius ? AutoCornerSize(distance, std::int32_t(std::clamp<I>(n / 2, INT32_MIN, INT32_MAX)))
                               : jointRadius.cx;
  const I j = std::max<I>(0, std::min({n / 4, I(distance), c0}));
  switch (kind) {
    case 0: case 1: case 5: case 6:
      RectangleOutline(p, c, rc);
      return;
    case 2: {
      RectangleOutline(p, c, rc);
      const int xm = Sat(l + flagLength + 3 + P / 2);
      p[5] = {xm, rc.top}, c[5] = kMove;
      p[6] = {xm, rc.bottom}, c[6] = kMove;
      return;
    }
    case 3: {
      const I m = std::min<I>(flagLength, overlapLength);
      const int x = Sat(l - j + 2 * I(distance) - 3 + m + P), y = Sat(b - w - 3);
      const int xm = Sat(l + distance + 3 + m + P / 2);
      const Point pts[] = {{rc.left, rc.top}, {rc.right, rc.top}, {rc.right, rc.bottom}, {x, rc.bottom},
                           {x, y},            {rc.left, y},       {rc.left, rc.top},     {xm, rc.top},
                           {xm, y}};
      const std::uint8_t codes[] = {kMove, kLine, kLine, kLine, kLine, kLine, kClose, kMove, kMove};
      std::copy(std::begin(pts), std::end(pts), p);
      std::copy(std::begin(codes), std::end(codes), c);
      return;
    }
    case 4: {
      const int y1 = Sat(t + 2 * (I(flagLength) + 3 + j));
      const int xl = Sat(l + w / 2 - f / 2 - j), xr = Sat(l + w / 2 + f / 2 + j + 6);
      const int ym = Sat(t + P / 2 + 2 * (I(flagLength) + 3) + j + distance);
      const Point pts[] = {{rc.left, rc.top}, {rc.right, rc.top}, {rc.right, y1}, {xr, y1},   {xr, rc.bottom},
                           {xl, rc.bottom},   {xl, y1},           {rc.left, y1},  {rc.left, rc.top},
                           {xl, ym},          {xr, ym}};
      const std::uint8_t codes[] = {kMove, kLine, kLine, kLine, kLine, kLine, kLine, kLine, kClose, kMove, kMove};
      std::copy(std::begin(pts), std::end(pts), p);
      std::copy(std::begin(codes), std::end(codes), c);
      return;
    }
    default:
      (void)r;
      marking_preview::BuildOutline(*this, p, c, rc);
      return;
  }
}

bool CDrawRectWireMarking::RebuildOutline(const Rect& base, Point center, bool section) {
  FreeOutline();
  const int count = section ? GetSectionPointCount() : GetOutlinePointCount();
  if (count <= 0) return false;
  outlinePoints.assign(std::size_t(count), Point{});
  outlineTypes.assign(std::size_t(count), 0);
  if (section)
    BuildSectionFigure(outlinePoints.data(), outlineTypes.data(), base.Normalized());
  else
    BuildOutline(outlinePoints.data(), outlineTypes.data(), base.Normalized());
  if (m_nAngle != 0) RotatePoints(outlinePoints.data(), count, center.x, center.y, m_nAngle);
  outlinePointCount = count;
  return true;
}

void CDrawRectWireMarking::DrawOutline(plat::Dc& dc, bool filled, std::uint32_t fill) const {
  if (outlinePointCount == 0) return;
  if (!filled) {
    DrawPath(dc, outlinePoints.data(), outlineTypes.data(), unsigned(outlinePointCount));
    return;
  }
  plat::SavedDc saved(dc);
  dc.BeginPath();
  DrawPath(dc, outlinePoints.data(), outlineTypes.data(), unsigned(outlinePointCount));
  dc.EndPath();
  dc.SelectObject(plat::Brush::Solid(fill));
  dc.StrokeAndFillPath();
}

// --- drawing ---

void CDrawRectWireMarking::Draw(plat::Dc& dc) {
  if (OutsideScreenClip(dc, m_rcPosition)) return;
  m_rcPosition.Normalize();
  if (!RebuildOutline(m_rcBase, m_ptCenter)) return;
  const bool printed = m_nOutputMode == 1 || m_nOutputMode == 4;
  if (m_nColorIndex != kNoFill) {
    plat::SavedDc saved(dc);
    const COLORREF color = theApp().GetColorRgb(m_nColorIndex);
    int penWidth = 0;
    if (!printed && dc.IsPrinting() && g_nPrintKind != 9) penWidth = theApp().TwoDotSize;
    dc.SelectObject(plat::Pen::Create(plat::PS_SOLID, penWidth, printed ? color : RGB(0, 0, 0)));
    dc.SelectStockObject(plat::NULL_BRUSH);
    dc.SetROP2(plat::R2_COPYPEN);
    DrawOutline(dc, printed, color);
    // A preview sketch shows the cable's cut end on top, in grey.
    if (GetSectionPointCount() > 0 && RebuildOutline(m_rcBase, m_ptCenter, true)) {
      dc.SelectStockObject(plat::NULL_BRUSH);
      DrawOutline(dc, printed, RGB(128, 128, 128));
    }
  }
  if (markingLine == 1 && printed) {
    std::size_t from = 0;
    switch (kind) {
      case 2: from = 5; break;
      case 3: from = 7; break;
      case 4: from = 9; break;
      default: return;
    }
    plat::SavedDc saved(dc);
    dc.SelectObject(plat::Pen::Create(plat::PS_SOLID, 3, theApp().GetColorRgb(markingLineColor)));
    dc.SetBkMode(plat::TRANSPARENT);
    dc.MoveTo(outlinePoints[from]);
    dc.LineTo(outlinePoints[from + 1]);
  }
}

// The band follows a drag with the body's own outline; drawing it twice with NOTXORPEN takes it
// away again.
void CDrawRectWireMarking::TrackRect(const Rect& rect, CDocumentView* view) {
  if (rect == m_rcTrackBase) return;
  const TrackingDc trackingDc(view, &PrepareTrackingDc);
  const std::unique_ptr<plat::Dc>& dc = trackingDc.dc;
  if (outlinePointCount == 0) RebuildOutline(m_rcTrackBase, m_ptTrackCenter);
  if (dc && !view->GetTrackingFlag()) DrawOutline(*dc, false, 0);
  const Rect n = rect.Normalized();
  m_rcTrackBase = n;
  m_ptTrackCenter = MiddleOf(n);
  RebuildOutline(n, m_ptTrackCenter);
  m_ptCorners = CornersOf(n);
  if (m_nAngle != 0) RotatePoints(m_ptCorners.data(), 4, m_ptTrackCenter.x, m_ptTrackCenter.y, m_nAngle);
  m_rcTrackPosition = m_nAngle == 0 ? n : CornersBox(m_ptCorners, n);
  if (dc) DrawOutline(*dc, false, 0);
  SetDocumentModified();
}
