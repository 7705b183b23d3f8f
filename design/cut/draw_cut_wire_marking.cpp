// The wire-marking cut line: defaults, its 104-byte record, copies, drawing for the cutter, the
// rubber band while its owner moves, and the length rules its outlines are built from.
#include "design/cut/draw_cut_wire_marking.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

#include "design/cut/cut_pen.h"
#include "design/document/document_view.h"
#include "design/document/geometry_helpers.h"
#include "design/document/screen_clip.h"
#include "design/document/tracking_dc.h"
#include "platform/gdi/dc.h"

using plat::Point;
using plat::Rect;

namespace {

// A length rounded up to the next whole unit; damaged values saturate instead of overflowing.
int Up(double v) { return TruncDoubleClamped(std::ceil(v)); }

}  // namespace

// The radius steps up with the shorter side, and each bound belongs to the upper step: 49 gives 0,
// 50 gives 10, and sides of 120 and 450 give 15.
std::int32_t AutoCornerRadius(std::int32_t a, std::int32_t b) {
  const std::int32_t m = std::min(a, b);
  if (m < 50) return 0;
  if (m < 100) return 10;
  if (m < 200) return 15;
  if (m < 400) return 20;
  return 30;
}

CDrawCutWireMarking::CDrawCutWireMarking() {
  ResetAttributes();
  m_nKind = 0;
}

CDrawCutWireMarking::CDrawCutWireMarking(const Rect& rect) : CFrame(rect) {
  ResetAttributes();
  m_nKind = 0;
}

// The count goes to zero together with the arrays, because DrawPoints and TrackRect test only the
// count to see whether an outline exists.
void CDrawCutWireMarking::FreePoints() {
  m_nPointCount = 0;
  m_pPoints.clear();
  m_pTypes.clear();
}

// Both constructors run this, so new and reset objects share the same defaults. CFrame's own reset
// is not called from here.
void CDrawCutWireMarking::ResetAttributes() {
  m_nLineWidth = 20;
  m_nLineStyle = 0;
  m_nKind = 0;
  m_nProfile = kCircle;
  m_dDiameter = 60.0;
  m_dSectionVertical = 40.0;
  m_dSectionHorizontal = 60.0;
  m_nSectionCornerRadius = m_nSectionCornerRadius2 = 0;
  m_dCircumference = 18.0;
  m_nLabelWidth = 120;
  m_nCornerRadius = m_nCornerRadius2 = 0;
  m_bAutoCornerRadius = 0;
  // A share other than 0 wins over the length in CalcWrapLengths, so the overlap starts as 25
  // percent of a turn and the 40 counts only once the share is 0. The tack below starts the other
  // way round, with its length in force.
  m_nOverlapLength = 40;
  m_nOverlapShare = 25;
  m_nLaminateLength = 40;
  // Turns are counted in hundredths, so 100 is one full turn.
  m_nLaminateTurns = 100;
  m_nTackLength = 40;
  m_nTackShare = 0;
  m_nFlagBandWidth = 50;
  m_nFlagDistance = 50;
  m_nFlagLength = 400;
  m_nSecondRadius = m_nSecondRadius2 = 0;
  m_bAutoSecondRadius = 0;
}

// --- the record ---

void CDrawCutWireMarking::Serialize(plat::Archive& ar) {
  CFrame::Serialize(ar);
  if (ar.IsStoring()) {
    // The order and widths here are the file layout, and the reading branch must mirror them: the
    // kind takes two bytes and the two automatic flags one byte each, though their fields are 32
    // bits wide.
    ar << std::uint16_t(m_nKind) << m_nProfile << m_dDiameter << m_dSectionVertical << m_dSectionHorizontal
       << m_nSectionCornerRadius << m_nSectionCornerRadius2 << m_dCircumference << m_nLabelWidth << m_nCornerRadius
       << m_nCornerRadius2 << std::uint8_t(m_bAutoCornerRadius) << m_nOverlapLength << m_nOverlapShare
       << m_nLaminateLength << m_nLaminateTurns << m_nTackLength << m_nTackShare << m_nFlagBandWidth
       << m_nFlagDistance << m_nFlagLength << m_nSecondRadius << m_nSecondRadius2
       << std::uint8_t(m_bAutoSecondRadius);
    return;
  }
  std::uint16_t kind = 0;
  std::uint8_t autoCorner = 0, autoSecond = 0;
  ar >> kind >> m_nProfile >> m_dDiameter >> m_dSectionVertical >> m_dSectionHorizontal >> m_nSectionCornerRadius >>
      m_nSectionCornerRadius2 >> m_dCircumference >> m_nLabelWidth >> m_nCornerRadius >> m_nCornerRadius2 >>
      autoCorner >> m_nOverlapLength >> m_nOverlapShare >> m_nLaminateLength >> m_nLaminateTurns >> m_nTackLength >>
      m_nTackShare >> m_nFlagBandWidth >> m_nFlagDistance >> m_nFlagLength >> m_nSecondRadius >> m_nSecondRadius2 >>
      autoSecond;
  // The kind is taken as read, without a range check. CalcWrapLengths and CalcFlagMeasures meet an
  // unknown value in their default cases and leave their outputs alone.
  m_nKind = kind;
  m_bAutoCornerRadius = autoCorner;
  m_bAutoSecondRadius = autoSecond;
  // Drops an outline built from the earlier parameters, which TrackRect would otherwise still take
  // as current.
  FreePoints();
}

// --- copies ---

void CDrawCutWireMarking::CopyAttributes(CFrame* dst, const CFrame* src) const {
  CFrame::CopyAttributes(dst, src);
  auto* d = dynamic_cast<CDrawCutWireMarking*>(dst);
  const auto* s = dynamic_cast<const CDrawCutWireMarking*>(src);
  if (d == nullptr || s == nullptr) return;
  // The copy's outline is rebuilt at its next draw.
  d->FreePoints();
  // A new parameter has to be added here, in both branches of Serialize and in ResetAttributes, or
  // copies, files and resets miss it.
  d->m_nKind = s->m_nKind;
  d->m_nProfile = s->m_nProfile;
  d->m_dDiameter = s->m_dDiameter;
  d->m_dSectionVertical = s->m_dSectionVertical;
  d->m_dSectionHorizontal = s->m_dSectionHorizontal;
  d->m_nSectionCornerRadius = s->m_nSectionCornerRadius;
  d->m_nSectionCornerRadius2 = s->m_nSectionCornerRadius2;
  d->m_dCircumference = s->m_dCircumference;
  d->m_nLabelWidth = s->m_nLabelWidth;
  d->m_nCornerRadius = s->m_nCornerRadius;
  d->m_nCornerRadius2 = s->m_nCornerRadius2;
  d->m_bAutoCornerRadius = s->m_bAutoCornerRadius;
  d->m_nOverlapLength = s->m_nOverlapLength;
  d->m_nOverlapShare = s->m_nOverlapShare;
  d->m_nLaminateLength = s->m_nLaminateLength;
  d->m_nLaminateTurns = s->m_nLaminateTurns;
  d->m_nTackLength = s->m_nTackLength;
  d->m_nTackShare = s->m_nTackShare;
  d->m_nFlagBandWidth = s->m_nFlagBandWidth;
  d->m_nFlagDistance = s->m_nFlagDistance;
  d->m_nFlagLength = s->m_nFlagLength;
  d->m_nSecondRadius = s->m_nSecondRadius;
  d->m_nSecondRadius2 = s->m_nSecondRadius2;
  d->m_bAutoSecondRadius = s->m_bAutoSecondRadius;
}

CFrame* CDrawCutWireMarking::Clone(CTavikDoc* doc) { return CloneAs<CDrawCutWireMarking>(doc); }
std::unique_ptr<CFrame> CDrawCutWireMarking::CloneForUndo() const { return CopyOf<CDrawCutWireMarking>(); }

// A cut line takes no ink: the colour is kept and never reported changed.
bool CDrawCutWireMarking::SetColorIndex(int index) {
  m_nColorIndex = index;
  return false;
}

// --- drawing ---

void CDrawCutWireMarking::RebuildPoints(const Rect& base, Point center) {
  // Clearing first means that a kind without points ends with an empty outline rather than the
  // previous one.
  FreePoints();
  const int count = GetPointCount();
  if (count <= 0) return;
  m_pPoints.assign(std::size_t(count), Point{});
  m_pTypes.assign(std::size_t(count), 0);
  const Rect b = base.Normalized();
  GenerateOutline(m_pPoints.data(), m_pTypes.data(), b.left, b.top, b.right, b.bottom);
  // The outline is generated upright and turned afterwards about the centre passed in: the
  // object's own centre in Draw, the moving one in TrackRect.
  if (m_nAngle != 0) RotatePoints(m_pPoints.data(), count, center.x, center.y, m_nAngle);
  // Set last, so a count above zero stands for arrays that are filled and turned.
  m_nPointCount = std::uint32_t(count);
}

void CDrawCutWireMarking::DrawPoints(plat::Dc& dc) const {
  if (m_nPointCount == 0) return;
  // One path: each figure reaches the cutter whole, closed where the outline closes it.
  dc.BeginPath();
  DrawPath(dc, m_pPoints.data(), m_pTypes.data(), m_nPointCount);
  dc.EndPath();
  dc.StrokePath();
}

void CDrawCutWireMarking::Draw(plat::Dc& dc) {
  if (OutsideScreenClip(dc, m_rcPosition)) return;
  plat::SavedDc saved(dc);
  SelectCutPen(dc);
  m_rcPosition.Normalize();
  // Rebuilt before the mode is tested, so changed parameters reach the arrays even when nothing is
  // stroked.
  RebuildPoints(m_rcBase, m_ptCenter);
  if (m_nOutputMode == 2 || m_nOutputMode == 4) DrawPoints(dc);
}

// The band follows the owner's move with the outline itself rather than a rectangle; drawing
// it twice with NOTXORPEN takes it away again.
void CDrawCutWireMarking::TrackRect(const Rect& rect, CDocumentView* view) {
  if (rect == m_rcTrackBase) return;
  const TrackingDc trackingDc(view, &PrepareTrackingDc);
  const std::unique_ptr<plat::Dc>& dc = trackingDc.dc;
  // After a load or copy there is no outline yet, so the one for the old place is made first to
  // have something to erase.
  if (m_nPointCount == 0) RebuildPoints(m_rcTrackBase, m_ptTrackCenter);
  // The old band has to be drawn over before the rebuild below replaces its points.
  if (dc && !view->GetTrackingFlag()) DrawPoints(*dc);
  m_rcTrackBase = rect;
  const Rect n = rect.Normalized();
  m_ptTrackCenter = MiddleOf(n);
  RebuildPoints(n, m_ptTrackCenter);
  m_ptCorners = CornersOf(n);
  if (m_nAngle != 0) RotatePoints(m_ptCorners.data(), 4, m_ptTrackCenter.x, m_ptTrackCenter.y, m_nAngle);
  m_rcTrackPosition = m_nAngle == 0 ? n : CornersBox(m_ptCorners, n);
  if (dc) DrawPoints(*dc);
  SetDocumentModified();
}

// --- the length rules ---

double CDrawCutWireMarking::TurnLength(int k) const {
  constexpr double pi = std::numbers::pi;
  const double s = std::min(m_dSectionVertical, m_dSectionHorizontal);
  const double S = std::max(m_dSectionVertical, m_dSectionHorizontal);
  // Capped at half the short side so that the straight parts cannot turn negative: with sides 40
  // and 60, a radius of 30 becomes 20.
  const double r = std::min(s / 2, double(m_nSectionCornerRadius));
  // In each profile a further layer adds 2 pi. With the default sizes the first turn is 62 pi =
  // 194.78 for the circle, 42 pi + 40 = 171.95 for the oval and 2 pi + 200 = 206.28 for the
  // rectangle.
  switch (m_nProfile) {
    case kCircle: return (m_dDiameter + 2 * k) * pi;
    case kOval: return (s + 2 * k) * pi + 2 * S - 2 * s;
    case kRectangle: return (r + k) * 2 * pi + 2 * (S - 2 * r) + 2 * (s - 2 * r);
    default: return m_dCircumference + k * 2 * pi;
  }
}

void CDrawCutWireMarking::CalcWrapLengths(int* a, int* b, int* c, int* d) const {
  const double w1 = TurnLength(1), w2 = TurnLength(2), w3 = TurnLength(3), w4 = TurnLength(4), w5 = TurnLength(5);
  // A share of the first turn when the share is set, else the length (at most one turn).
  auto portion = [w1](std::int32_t share, std::int32_t length) {
    // With a first turn of 194.78, a share of 25 gives 48.69, a length of 40 stays 40 and a length
    // of 500 is cut to 194.78.
    return share != 0 ? share * w1 / 100 : std::min(w1, double(length));
  };
  switch (m_nKind) {
    case kWrapNonLami:
    case kBandNonLami: {
      // The overlap lies on the second layer, so that part is stretched by w2 / w1. The defaults
      // give 146.08 + 50.27, rounded up to 197, and an overlap of 49.
      const double o = portion(m_nOverlapShare, m_nOverlapLength);
      *a = Up((w1 - o) + o * w2 / w1);
      *b = Up(o);
      return;
    }
    case kWrapLami:
    case kBandLami: {
      *a = Up(w1);
      const std::int64_t T = m_nLaminateTurns;
      // Zero turns means that the laminate length was given directly, and it is passed on as it
      // is.
      if (T == 0) {
        *c = m_nLaminateLength;
        return;
      }
      const std::int64_t n = T / 100;
      const double f = double(T % 100) / 100;
      double laminate = 0;
      // The laminate starts on layer 2, over the label. For 250 hundredths the loop adds layers 2
      // and 3, and the line after it half of layer 4.
      if (n < 3) {
        for (int k = 2; k <= n + 1; ++k) laminate += TurnLength(k);
        laminate += f * TurnLength(int(n + 2));
      } else {
        // From the fourth laminate turn on, each turn is measured as layer 5: 350 hundredths give
        // w2 + w3 + w4 + w5 / 2.
        laminate = w2 + w3 + w4 + double(T - 300) / 100 * w5;
      }
      *c = Up(laminate);
      return;
    }
    case kTurnNonLami:
    case kTurnLami:
    case kBandTurnNonLami:
    case kBandTurnLami: {
      const double t = portion(m_nTackShare, m_nTackLength);
      const double o = portion(m_nOverlapShare, m_nOverlapLength);
      // Up to the shorter of overlap and tack the label lies three layers deep, up to the longer
      // one two, and elsewhere one. The defaults, 48.69 and 40, give 146.08 + 8.98 + 42.58,
      // rounded up to 198.
      const double u = std::max(o, t), v = std::min(o, t);
      *a = Up((w1 - u) + (u - v) * w2 / w1 + v * w3 / w1);
      *d = Up(t);
      if (m_nOverlapShare == 0) {
        *b = Up(o);
      } else {
        *b = Up(t < o ? t * w2 / w1 + (o - t) : o * w2 / w1);
      }
      if (m_nKind != kTurnLami && m_nKind != kBandTurnLami) return;
      const std::int64_t T = m_nLaminateTurns;
      if (T == 0) {
        *c = m_nLaminateLength;
        return;
      }
      // The label one layer further out for each turn, plus the growth of the further turns.
      double laminate = double(T) / 100 * ((w1 - u) * w2 / w1 + (u - v) * w3 / w1 + v * w4 / w1);
      // Started turns count as whole ones, so 250 hundredths make n = 3. The 64-bit type keeps the
      // added 99 from overflowing.
      const std::int64_t n = (T + 99) / 100;
      if (n > 1) {
        constexpr double pi = std::numbers::pi;
        // 2 pi k for k = 1 .. n - 2, summed in closed form.
        const double m = double(n - 2);
        laminate += pi * m * (m + 1);
        // The last, possibly partial turn grows by its own fraction only. For 250 hundredths the
        // line above adds 2 pi for the second turn and this one half of 4 pi for the third.
        laminate += 2 * pi * double(n - 1) * double(T - 100 * (n - 1)) / 100;
      }
      *c = Up(laminate);
      return;
    }
    default: return;
  }
}

void CDrawCutWireMarking::CalcFlagMeasures(int* a, int* b, int* c) const {
  switch (m_nKind) {
    case kFlagI:
    case kFlagP:
    case kFlagT:
      *a = Up(TurnLength(1));
      *b = *c = 0;
      return;
    case kWizardFlagI:
    case kWizardFlagP:
    case kWizardFlagT: {
      *a = 0;
      const double h = m_dSectionHorizontal, v = m_dSectionVertical;
      switch (m_nProfile) {
        case kOval:
          *b = Up(h);
          *c = Up(v);
          return;
        case kRectangle: {
          // The section is measured across its diagonal and from a corner square to it: 60 by 40
          // gives 72.11 and 33.28, rounded up to 73 and 34.
          const double diagonal = SqrtAbs(h * h + v * v);
          *b = Up(diagonal);
          *c = Up(h * v / diagonal);
          return;
        }
        default: *b = *c = Up(m_dDiameter); return;
      }
    }
    default: return;
  }
}
