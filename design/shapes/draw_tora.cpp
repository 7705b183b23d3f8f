// The warning stripe: its stripes for a rectangle, drawing (stripes clipped to the turned
// rectangle in the print pass, the cut frame on screen, in the preview and in the cut pass), the
// cut frame kept in line, the record, copies, colours for the model, the size limits of its drags
// and the trait entry.
#include "design/shapes/draw_tora.h"

#include <algorithm>
#include <cmath>

#include "design/document/document_view.h"
#include "design/document/geometry_helpers.h"
#include "design/document/tavik_doc.h"
#include "design/shell/tavik_app.h"
#include "platform/archive/archive_exception.h"
#include "platform/base/text.h"
#include "platform/gdi/dc.h"

using plat::Point;
using plat::Rect;

namespace {

// Calls RegisterToraTraits during static initialisation, through the initialiser of a constant
// that has no other use.
[[maybe_unused]] const bool g_toraTraitsRegistered = (RegisterToraTraits(), true);

// Adding and subtracting as unsigned makes extreme coordinates wrap, where signed overflow would
// be undefined.
int Add(int a, int b) { return std::int32_t(std::uint32_t(a) + std::uint32_t(b)); }
int Sub(int a, int b) { return std::int32_t(std::uint32_t(a) - std::uint32_t(b)); }

// A stored width below 1 would never advance the stripes: such a stripe draws none.
constexpr int kMinStripeWidth = 1;

}  // namespace

void RegisterToraTraits() {
  RegisterObjectTraits(CDrawTora::runtimeClass,
                       {.kinds = {ObjectKind::Tora},
                        .cutOutlineFlag = [](const CFrame* o) { return static_cast<const CDrawTora*>(o)->m_bAutoBorder != 0; },
                        .clearCutOutlineFlag = [](CFrame* o) { static_cast<CDrawTora*>(o)->m_bAutoBorder = 0; },
                        // The bordering frame counts only at a size it can be cut at.
                        .layoutCutFrame = [](CFrame* o) -> const CFrame* {
                          auto* t = static_cast<CDrawTora*>(o);
                          if (t->m_bAutoBorder != 1 || !CDrawTora::IsBorderSpacingValid(t->m_rcBase, t->m_dSpacingWidth,
                                                                                         t->m_dSpacingHeight))
                            return nullptr;
                          // The frame is derived from the stripe, so it is brought in line before
                          // it is handed out. The stripe keeps ownership of it, and the result can
                          // be null if no frame could be made.
                          t->UpdateCutFrame();
                          return t->m_pCutFrame.get();
                        }});
}

CDrawTora::CDrawTora() {
  ResetAttributes();
  m_nPattern = kDiagonal;
  m_nCutFrameKind = 0;
}

CDrawTora::CDrawTora(const Rect& rect) : CBandShape(rect) {
  ResetAttributes();
  m_nPattern = kDiagonal;
  m_nCutFrameKind = 0;
}

CDrawTora::~CDrawTora() = default;

// Pattern and cut frame kind are left out, so a reset keeps them and the constructors set them
// separately. The cut frame is made anew, and its users check for null because making it can fail.
void CDrawTora::ResetAttributes() {
  m_nStripeWidth = 300;
  m_nLineWidth = 0;
  m_nLineStyle = 0;
  FreeStripePoints();
  m_bMirror = 0;
  m_nColor1 = 1;
  m_nColor2 = 8;
  m_bAutoBorder = 0;
  m_bCmykPrint = 0;
  m_dSpacingWidth = m_dSpacingHeight = 0.0;
  m_pCutFrame = MakeOutlineShape(ObjectKind::CutFrame, m_rcBase);
  if (m_pCutFrame) m_pCutFrame->SetOutputMode(2);
  m_nCornerWidth = m_nCornerHeight = 40;
  m_bRoundCorners = 0;
}

// --- the stripes ---

int CDrawTora::CountStripePoints(const Rect& rect) const {
  const Rect r = rect.Normalized();
  const int w = m_nStripeWidth;
  if (w < kMinStripeWidth) return 0;
  std::int64_t start, end;
  switch (m_nPattern) {
    case kVertical: start = r.left, end = r.right; break;
    case kHorizontal: start = r.top, end = r.bottom; break;
    // Diagonal stripes lean left by the full height on their way down, so their top edges must run
    // on past the right side by that height to cover the lower right corner. The sum is taken in
    // 64 bits because it can exceed an int.
    case kDiagonal: start = r.left, end = std::int64_t(r.right) + (std::int64_t(r.bottom) - r.top); break;
    default: return 0;
  }
  std::int64_t n = 1;
  for (std::int64_t p = start + (w - w / 2); p <= end; p += w) ++n;
  return int(4 * n);
}

// Lays the stripes end to end, with edge carrying the end of one to the start of the next. It
// expects a normalised rectangle and the count from CountStripePoints for the same rectangle,
// since the count alone decides how far the stripes reach.
void CDrawTora::BuildStripes(Point* pts, std::uint8_t* types, int count, int L, int T, int R, int B, int W) const {
  const int H = B - T, h = W / 2;
  int edge = 0;
  for (int k = 0; k * 4 + 3 < count; ++k) {
    const int width = k == 0 ? h : W;
    Point* p = pts + 4 * k;
    switch (m_nPattern) {
      case kVertical: {
        const int x = k == 0 ? L : edge;
        p[0] = {x, T}, p[1] = {x + width, T}, p[2] = {x + width, B}, p[3] = {x, B};
        edge = x + width;
        break;
      }
      case kHorizontal: {
        const int y = k == 0 ? T : edge;
        p[0] = {L, y}, p[1] = {R, y}, p[2] = {R, y + width}, p[3] = {L, y + width};
        edge = y + width;
        break;
      }
      default: {
        // The lower side is shifted by the height, which makes a 45 degree slant. W is measured
        // along the top edge, so a width of 300 is about 212 across the stripe.
        const int x = k == 0 ? L : edge;
        p[0] = {x, T}, p[1] = {x + width, T}, p[2] = {x + width - H, B}, p[3] = {x - H, B};
        edge = x + width;
        break;
      }
    }
    types[4 * k] = 6, types[4 * k + 1] = 2, types[4 * k + 2] = 2, types[4 * k + 3] = 3;
  }
  // Reflects about the middle of the rectangle: between 100 and 500, x 150 becomes 450. Diagonals
  // then lean the other way, and the half stripe of the vertical pattern ends up on the right.
  if (m_bMirror != 0) {
    for (int i = 0; i < count; ++i) pts[i].x = R - pts[i].x + L;
  }
}

void CDrawTora::FreeStripePoints() {
  m_pStripePoints.clear();
  m_pStripeTypes.clear();
}

// Fills the shared stripe arrays for whichever rectangle is passed, the base or one being dragged.
// Both arrays are sized from the same count before building, and the distance check comes after
// the turn because turning can carry points further out.
void CDrawTora::RebuildStripes(const Rect& rect, int angle, Point center) {
  FreeStripePoints();
  const Rect r = rect.Normalized();
  const int count = CountStripePoints(r);
  m_pStripePoints.resize(std::size_t(count));
  m_pStripeTypes.resize(std::size_t(count));
  BuildStripes(m_pStripePoints.data(), m_pStripeTypes.data(), count, r.left, r.top, r.right, r.bottom, m_nStripeWidth);
  if (angle != 0 && count != 0) RotatePoints(m_pStripePoints.data(), count, center.x, center.y, angle);
  // Stripes of a damaged record can lie beyond any label, where device coordinates overflow:
  // such a stripe is drawn without its stripes.
  constexpr int kFarthest = 1 << 24;
  if (std::any_of(m_pStripePoints.begin(), m_pStripePoints.end(),
                  [](Point p) { return p.x < -kFarthest || p.x > kFarthest || p.y < -kFarthest || p.y > kFarthest; }))
    FreeStripePoints();
}

// --- drawing ---

void CDrawTora::TurnedBasePath(plat::Dc& dc) const {
  std::array<Point, 4> c = CornersOf(m_rcBase.Normalized());
  if (m_nAngle != 0) RotatePoints(c.data(), 4, m_ptCenter.x, m_ptCenter.y, m_nAngle);
  const std::uint8_t types[4] = {6, 2, 2, 3};
  dc.BeginPath();
  DrawPath(dc, c.data(), types, 4);
  dc.EndPath();
}

void CDrawTora::Draw(plat::Dc& dc) {
  const bool printing = dc.IsPrinting();
  if (!printing) {
    Rect clip;
    dc.GetClipBox(&clip);
    clip.Inflate(2, 2);
    Rect area = m_rcPosition.Normalized();
    // The border can reach beyond the stripe. Its box is the one from the last UpdateCutFrame, so
    // a change to the stripe has to update the frame before drawing or this test may skip a
    // visible border.
    if (m_bAutoBorder != 0 && m_pCutFrame) area = UnionOfRects(area, m_pCutFrame->m_rcPosition);
    area.Inflate(1, 1);
    if (Rect::Intersection(clip, area).IsEmpty()) return;
  }
  if (printing && m_nColorIndex == 0) {
    // The copy drawn in colour zero: the whole turned rectangle, no stripes.
    plat::SavedDc saved(dc);
    dc.SelectObject(plat::Pen::Create(plat::PS_SOLID, 0, theApp().GetColorRgb(0)));
    dc.SelectStockObject(plat::NULL_BRUSH);
    dc.SetROP2(plat::R2_COPYPEN);
    TurnedBasePath(dc);
    dc.SelectObject(plat::Brush::Solid(theApp().GetColorRgb(0)));
    dc.StrokeAndFillPath();
    return;
  }
  // This test follows the colour zero branch, so a colour zero copy is still printed in output
  // mode 2.
  if (m_nOutputMode == 2) return;
  plat::SavedDc saved(dc);
  dc.SetROP2(plat::R2_COPYPEN);
  RebuildStripes(m_rcBase, m_nAngle, m_ptCenter);
  if (g_nPrintPass == 1) {
    // This inner save ends with the block and takes the clip with it. Without it the cut frame
    // drawn afterwards would be clipped to the stripe's rectangle and lose any part outside.
    plat::SavedDc clipped(dc);
    dc.SelectObject(plat::Pen::Create(plat::PS_SOLID, 0, RGB(255, 255, 255)));
    dc.SelectStockObject(plat::NULL_BRUSH);
    TurnedBasePath(dc);
    dc.SelectClipPath(plat::RGN_AND);
    const std::uint32_t inks[2] = {theApp().GetColorRgb(m_nColor1), theApp().GetColorRgb(m_nColor2)};
    for (std::size_t i = 0; i * 4 + 3 < m_pStripePoints.size(); ++i) {
      dc.BeginPath();
      DrawPath(dc, m_pStripePoints.data() + 4 * i, m_pStripeTypes.data() + 4 * i, 4);
      dc.EndPath();
      dc.SelectObject(plat::Pen::Create(plat::PS_SOLID, 0, inks[i % 2]));
      dc.SelectObject(plat::Brush::Solid(inks[i % 2]));
      dc.StrokeAndFillPath();
    }
  }
  if (m_bAutoBorder != 0 && (!printing || g_nPrintKind == 9 || g_nPrintPass == 2)) {
    UpdateCutFrame();
    if (m_pCutFrame && IsBorderSpacingValid(m_rcBase, m_dSpacingWidth, m_dSpacingHeight)) m_pCutFrame->Draw(dc);
  }
}

// Paints the turned rectangle in solid black, moved by minus dx and dy, with neither stripes nor
// cut frame. An empty rectangle or output mode 2 paints nothing.
void CDrawTora::DrawSilhouette(plat::Dc& dc, int dx, int dy, std::int32_t, std::int32_t, std::int32_t) {
  if (m_rcBase.Normalized().IsEmpty() || m_nOutputMode == 2) return;
  plat::SavedDc saved(dc);
  dc.SelectObject(plat::Pen::Create(plat::PS_SOLID, 0, RGB(0, 0, 0)));
  dc.SelectObject(plat::Brush::Solid(RGB(0, 0, 0)));
  dc.SetROP2(plat::R2_COPYPEN);
  std::array<Point, 4> c = CornersOf(m_rcBase.Normalized());
  if (m_nAngle != 0) RotatePoints(c.data(), 4, m_ptCenter.x, m_ptCenter.y, m_nAngle);
  for (Point& p : c) p = {Sub(p.x, dx), Sub(p.y, dy)};
  dc.Polygon(c);
}

void CDrawTora::DrawInColorZero(plat::Dc& dc, std::int32_t) {
  // Works on a copy so the stripe's own colour index stays as it is. The index is set directly
  // because SetColorIndex refuses changes here; Draw then takes its colour zero branch if the
  // context is printing.
  std::unique_ptr<CFrame> copy = CloneForUndo();
  copy->m_nColorIndex = 0;
  copy->Draw(dc);
}

// --- the cut frame ---

bool CDrawTora::IsBorderSpacingValid(const Rect& rect, double spacingWidth, double spacingHeight) {
  const std::int64_t w = std::llabs(std::int64_t(rect.right) - rect.left);
  const std::int64_t h = std::llabs(std::int64_t(rect.bottom) - rect.top);
  // Rounded to two decimals, then cut to the whole units before the point.
  auto whole = [](double v) {
    return std::int64_t(TruncDoubleClamped(plat::ParseDouble(plat::Format(u"%.2f", std::clamp(v, -1e9, 1e9)))));
  };
  const std::int64_t sw = whole(spacingWidth), sh = whole(spacingHeight);
  // Negative spacing pulls both sides in, so twice its amount must stay below the size. At a width
  // of 500, -249.99 counts as 249 and passes, while -249.999 rounds to -250 and fails. Spacing of
  // zero or more passes.
  if (sw < 0 && w <= 2 * -sw) return false;
  if (sh < 0 && h <= 2 * -sh) return false;
  return true;
}

void CDrawTora::UpdateCutFrame() {
  if (!m_pCutFrame) return;
  CFrame& f = *m_pCutFrame;
  // The copy comes first because the spacing is then added to the frame's rectangle: 100 to 500
  // with spacing 20 becomes 80 to 520. Done in the other order, the copy could overwrite the
  // widened rectangle.
  CFrame::CopyAttributes(&f, this);
  const int dw = TruncDoubleClamped(m_dSpacingWidth), dh = TruncDoubleClamped(m_dSpacingHeight);
  f.m_rcBase = {Sub(f.m_rcBase.left, dw), Sub(f.m_rcBase.top, dh), Add(f.m_rcBase.right, dw),
                Add(f.m_rcBase.bottom, dh)};
  f.m_ptCorners = CornersOf(f.m_rcBase);
  if (m_nAngle == 0) {
    f.m_rcPosition = f.m_rcBase;
  } else {
    // The widened corners are turned about the centre and the position becomes the upright box
    // around them, which is what clipping and repainting use.
    RotatePoints(f.m_ptCorners.data(), 4, f.m_ptCenter.x, f.m_ptCenter.y, m_nAngle);
    f.m_rcPosition = PointsBox(f.m_ptCorners.data(), 4);
  }
  f.m_rcTrackPosition = f.m_rcPosition;
  SetCutFrameShape(&f, m_nCutFrameKind, m_nCornerWidth, m_nCornerHeight);
}

void CDrawTora::RecalcLayout() {
  // The base class goes first, so that the cut frame is derived from the finished layout.
  CFrame::RecalcLayout();
  if (m_bAutoBorder != 0) UpdateCutFrame();
}

// --- the record ---

void CDrawTora::Serialize(plat::Archive& ar) {
  // Fields are read in exactly the order and widths they are written, flags and kinds as 16 bits.
  // The cut frame's geometry is not written here, since UpdateCutFrame derives it from the
  // spacing, corner and kind fields.
  CFrame::Serialize(ar);
  if (ar.IsStoring()) {
    ar << std::uint16_t(m_bMirror) << m_nStripeWidth << m_nColor1 << m_nColor2 << std::uint16_t(m_bAutoBorder)
       << m_dSpacingWidth << m_dSpacingHeight << m_nCornerWidth << m_nCornerHeight << std::uint16_t(m_nPattern)
       << std::uint16_t(m_nCutFrameKind) << std::uint16_t(m_bRoundCorners) << std::uint8_t(m_bCmykPrint);
    return;
  }
  std::uint16_t mirror, autoBorder, pattern, kind, round;
  ar >> mirror >> m_nStripeWidth >> m_nColor1 >> m_nColor2 >> autoBorder >> m_dSpacingWidth >> m_dSpacingHeight >>
      m_nCornerWidth >> m_nCornerHeight >> pattern >> kind >> round;
  m_bMirror = mirror;
  m_bAutoBorder = autoBorder;
  m_nPattern = pattern;
  m_nCutFrameKind = kind;
  m_bRoundCorners = round;
  m_bCmykPrint = 0;
  // Storing writes the final byte regardless of version, but reading expects it from version code
  // 2000 on; older records keep the 0 set above. The document's version must therefore be known
  // before its stripes are read. Without a document the current version is assumed.
  const int code = m_pDocument == nullptr ? CTavikDoc::kCurrentVersionCode : m_pDocument->m_versionCode;
  if (code >= 2000) {
    std::uint8_t cmyk;
    ar >> cmyk;
    m_bCmykPrint = cmyk;
  }
  FreeStripePoints();
}

// --- copies and mirroring ---

void CDrawTora::CopyAttributes(CFrame* dst, const CFrame* src) const {
  CFrame::CopyAttributes(dst, src);
  auto* d = dynamic_cast<CDrawTora*>(dst);
  const auto* s = dynamic_cast<const CDrawTora*>(src);
  if (d == nullptr || s == nullptr || d == s) return;
  // Stripes built from the destination's old values no longer fit and are dropped.
  d->FreeStripePoints();
  d->m_bMirror = s->m_bMirror;
  d->m_nStripeWidth = s->m_nStripeWidth;
  d->m_nColor1 = s->m_nColor1;
  d->m_nColor2 = s->m_nColor2;
  d->m_bAutoBorder = s->m_bAutoBorder;
  d->m_dSpacingWidth = s->m_dSpacingWidth;
  d->m_dSpacingHeight = s->m_dSpacingHeight;
  d->m_nCornerWidth = s->m_nCornerWidth;
  d->m_nCornerHeight = s->m_nCornerHeight;
  d->m_bRoundCorners = s->m_bRoundCorners;
  d->m_bCmykPrint = s->m_bCmykPrint;
  d->m_nPattern = s->m_nPattern;
  d->m_nCutFrameKind = s->m_nCutFrameKind;
  if (d->m_pCutFrame && s->m_pCutFrame) d->m_pCutFrame->CopyAttributes(d->m_pCutFrame.get(), s->m_pCutFrame.get());
  // Runs last, so that the destination's frame follows the destination's own rectangle and the
  // spacing just copied.
  d->UpdateCutFrame();
}

CFrame* CDrawTora::Clone(CTavikDoc* doc) { return CloneAs<CDrawTora>(doc); }
std::unique_ptr<CFrame> CDrawTora::CloneForUndo() const { return CopyOf<CDrawTora>(); }

bool CDrawTora::Mirror(const Rect& bounds) {
  m_bMirror = m_bMirror != 0 ? 0 : 1;
  return CFrame::Mirror(bounds);
}

// --- colours ---

bool CDrawTora::SetColorIndex(int) { return false; }

// Replaces stripe colours according to the model's flags and reports whether any changed. The
// first rules spare the preferred colour; the last two replace it too.
bool CDrawTora::AdjustColorIndexForModel(int preferred, ModelFlags flags) {
  bool changed = false;
  // Replacing a colour: 8 when the other stripe is colour 1, else 1.
  auto replace = [&](std::int32_t& color, std::int32_t other) {
    color = other == 1 ? 8 : 1;
    changed = true;
  };
  // The second stripe is checked against the first one's new colour, so the replacements differ:
  // two stripes of colour 9 under a rule against 9 become 1 and then 8.
  auto each = [&](auto rule) {
    if (rule(m_nColor1)) replace(m_nColor1, m_nColor2);
    if (rule(m_nColor2)) replace(m_nColor2, m_nColor1);
  };
  if (IsCustomColorModel(flags)) {
    each([&](int c) { return (c == 5 || c == 6 || c == 9) && c != preferred; });
    if (!IsCmykModel(flags)) each([&](int c) { return IsProcessColor(c) && c != preferred; });
  } else {
    each([&](int c) { return c >= 38 && c <= 40 && c != preferred; });
  }
  if (flags & Flags(ModelBit::QLPW1, ModelBit::QLPW4)) {
    each([](int c) { return c == 5 || c == 9; });
  } else if (flags & Flag(ModelBit::QLPY4)) {
    each([](int c) { return c == 5 || c == 6 || c == 9 || c == 10; });
  }
  return changed;
}

void CDrawTora::MarkUsedColor(UsedColorRecord* used) const {
  if (used == nullptr) return;
  for (int c : {m_nColor1, m_nColor2}) {
    // Colours from 38 up move down by 27, so 38 uses flag 11 and 40 uses flag 13. Results outside
    // 0 to 15, such as from colour 20, are skipped.
    const int i = c < 38 ? c : c - 27;
    if (i >= 0 && i <= 15) used->flags[std::size_t(i)] = 1;  // entry i + 1, after the record's first value
  }
}

// --- handles and drags ---

int CDrawTora::GetHandleCursor(int handle) const { return CBandShape::GetHandleCursor(handle); }

// Limits each side of the unturned rectangle to 10 through 20000, both included, before the
// general check. The 64-bit differences keep extreme coordinates from overflowing.
bool CDrawTora::IsInCoordinateRange(const Rect& rect, int cx, int cy, int angle) const {
  const Rect r = rect.Normalized();
  const std::int64_t w = std::int64_t(r.right) - r.left, h = std::int64_t(r.bottom) - r.top;
  if (w < 10 || w > 20000 || h < 10 || h > 20000) return false;
  return CFrame::IsInCoordinateRange(rect, cx, cy, angle);
}

void CDrawTora::DrawBand(plat::Dc& dc, const Rect& base, int angle, Point center) {
  // This overwrites the shared stripe arrays with the dragged shape. Draw rebuilds them from the
  // base rectangle before painting, so nothing of the drag carries over.
  RebuildStripes(base, angle, center);
  std::array<Point, 4> c = CornersOf(base.Normalized());
  if (angle != 0) RotatePoints(c.data(), 4, center.x, center.y, angle);
  const Point outline[5] = {c[0], c[1], c[2], c[3], c[0]};
  dc.Polyline(outline);
}

void CDrawTora::TrackRect(const Rect& rect, CDocumentView* view) {
  if (rect == m_rcTrackBase) return;
  Rect r = rect;
  const Rect tb = m_rcTrackBase;
  // A resize through the move road keeps the stripe within 1 mm to 2 m, left and top staying.
  if (r.Width() != tb.Width() || r.Height() != tb.Height()) {
    // A right edge dragged past the left gives a negative width, which is raised to 10: left 100
    // and right 95 end as 100 and 110. A plain move skips this and keeps its size.
    r.right = r.left + std::clamp(r.right - r.left, 10, 20000);
    r.bottom = r.top + std::clamp(r.bottom - r.top, 10, 20000);
  }
  CBandShape::TrackRect(r, view);
}

// Repaints the border's area twice, as it was before the base class ends the drag and as it is
// afterwards, so no old border stays on screen. The second update must follow CFrame::EndTrack to
// pick up what it changed. A null view skips just the repainting.
void CDrawTora::EndTrack(CDocumentView* view, int dragKind) {
  if (m_bAutoBorder != 0 && m_pCutFrame) {
    UpdateCutFrame();
    if (view != nullptr) view->InvalidateDocRect(m_pCutFrame->m_rcPosition);
  }
  CFrame::EndTrack(view, dragKind);
  if (m_bAutoBorder != 0 && m_pCutFrame) {
    UpdateCutFrame();
    if (view != nullptr) view->InvalidateDocRect(m_pCutFrame->m_rcTrackPosition);
  }
}
