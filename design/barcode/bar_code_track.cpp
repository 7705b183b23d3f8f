// Resizing, moving and rotating a barcode: the asked rectangle turned into a module size from the
// pitch table and the rectangle of the code the generator makes at that size.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "design/barcode/draw_bar_code.h"
#include "design/document/document_view.h"
#include "design/shell/tavik_app.h"

using plat::CodeGenerator;
using plat::Point;
using plat::Rect;

namespace {

// Halves go away from zero on both sides: 1235 gives 124 and -1235 gives -124, where dividing
// -1235 + 5 directly would give -123.
int ToDoc(int hundredths) { return hundredths >= 0 ? (hundredths + 5) / 10 : -((-hundredths + 5) / 10); }

bool IsSquareKind(int t) { return t == kBarQr || t == kBarMicroQr || t == kBarMaxiCode; }
bool IsRectangularKind(int t) { return t == kBarPdf417 || t == kBarMicroPdf417 || t == kBarDataMatrix; }

int DpiRow(int dpi) { return dpi == 300 ? 1 : dpi == 400 ? 2 : dpi == 600 ? 3 : 0; }

// The corner that stays while `handle` is dragged.
Point Anchor(const Rect& b, int handle) {
  // Handles run clockwise from 1 at the top left. A corner handle gets the opposite corner, an
  // edge handle one end of the opposite edge.
  switch (handle) {
    case 2: case 3: return {b.left, b.bottom};
    case 4: case 5: case 6: return {b.left, b.top};
    case 7: case 8: return {b.right, b.top};
    default: return {b.right, b.bottom};
  }
}

// The pointer's side of the anchor decides the direction, so dragging across it flips the
// rectangle. Handles 2 and 6 change only the height and ignore x; handles 4 and 8 ignore y.
Rect PlaceFromAnchor(Point anchor, int handle, int x, int y, int w, int h) {
  const int left = x < anchor.x && handle != 2 && handle != 6 ? anchor.x - w : anchor.x;
  const int top = y < anchor.y && handle != 4 && handle != 8 ? anchor.y - h : anchor.y;
  return {left, top, left + w, top + h};
}

}  // namespace

// Turns a rectangle in tenths of a millimetre into whole millimetres of bar height. With
// DisplayCharacters 1 the bars get four fifths of the height (150 gives 12), with 2 all but 30
// (180 gives 15). In a quarter-turned code the height runs along the rectangle's width.
std::int16_t CDrawBarCode::BarHeightFor(const Rect& base) const {
  const int h = (Rotation == 1 || Rotation == 3) ? base.Width() : base.Height();
  double q = h / 10.0;
  if (DisplayCharacters == 1) q = h * 4 / 50.0;
  else if (DisplayCharacters == 2) q = (h - 30) / 10.0;
  const long rounded = std::lround(q);  // halves away from zero
  return static_cast<std::int16_t>(std::clamp<long>(static_cast<std::int16_t>(rounded), 4, 1000));
}

Rect CDrawBarCode::CalcHandleDragRect(int handle, int x, int y, std::uint32_t flags) const {
  const Rect& b = m_rcBase;
  const int W = b.Width(), H = b.Height();
  double r = W != 0 ? static_cast<double>(H) / W : 1.0;
  const bool zeroWidth = W == 0 && H != 0, zeroHeight = H == 0 && W != 0;
  if (H == 0) r = 1.0;
  int h = handle;
  // 2-D codes keep their proportions: edge handles act as corner 1 or 5, and flag 4 selects the
  // aspect-keeping branch below.
  if (IsMatrix()) {
    if (h == 2 || h == 8) h = 1;
    if (h == 4 || h == 6) h = 5;
    flags |= 4;
  }
  const Point anchor = Anchor(b, h);
  const int dx = std::abs(anchor.x - x), dy = std::abs(anchor.y - y);
  int w = dx, ht = dy;
  if (h == 2 || h == 6) w = W, ht = dy;
  else if (h == 4 || h == 8) w = dx, ht = H;
  else if ((flags & 4) != 0) {
    // A base with a zero side has no usable ratio, and a pointer level with the anchor gives an
    // empty rectangle. Otherwise the side dragged further in relation to the base leads: for a 200
    // x 100 base and a drag of 100 by 80 the height wins, giving 160 x 80.
    if (zeroWidth) w = W, ht = dy;
    else if (zeroHeight) w = dx, ht = H;
    else if (dx == 0 || dy == 0) w = ht = 0;
    else if (static_cast<double>(dy) / dx > r) w = static_cast<int>(dy / r), ht = dy;
    else w = dx, ht = static_cast<int>(dx * r);
  }
  return PlaceFromAnchor(anchor, h, x, y, w, ht);
}

// Takes the target in the unrotated frame and returns the size the generator really produces. The
// index found goes only to SavedModuleSizeIndex; ModuleSizeIndex changes when EndTrack or
// ScaleToRect commits it, so a drag in progress leaves the barcode's own setting alone.
plat::Size CDrawBarCode::FitToSize(int wt, int ht) {
  // B: the target in the code's own frame.
  if (IsSquareKind(BarCodeType)) wt = std::min(wt, ht);
  else if (IsRectangularKind(BarCodeType) && DataSplit != 0 && SplitCount > 0) {
    if (MergeVertical != 0) ht /= SplitCount;
    else wt /= SplitCount;
  } else if (!IsMatrix()) {
    // These limits match the 4 to 1000 mm of BarHeightFor: 50 * 4 / 50 and (70 - 30) / 10 both
    // give 4.
    if (DisplayCharacters == 0) ht = std::clamp(ht, 40, 10000);
    else if (DisplayCharacters == 1) ht = std::clamp(ht, 50, 12500);
    else if (DisplayCharacters == 2) ht = std::clamp(ht, 70, 10030);
  }
  // C: the fitting loop.
  CBarCodeDlg host;
  CQRmakerPro& g = host.m_QRmakerPro;
  const int dpi = CurrentBarCodeDpi();
  const CTavikApp& app = theApp();
  const int row = DpiRow(dpi);
  PushSettings(g, {dpi, -1, false});
  g.SetProperty(CodeGenerator::kRotation, 0);
  const bool split = DataSplit != 0 && (BarCodeType == kBarQr || BarCodeType == kBarMaxiCode || IsRectangularKind(BarCodeType));
  const int parts = split ? SplitCount : 1;
  auto measure = [&](int upTo, int* w, int* h) {
    *w = *h = 0;
    for (int k = 1; k <= std::max(1, upTo); ++k) {
      g.SetProperty(CodeGenerator::kSplitNumber, k);
      g.Refresh();
      if (const auto p = g.Picture()) {
        *w = std::max(*w, ToDoc(p->Width()));
        *h = std::max(*h, ToDoc(p->Height()));
      }
    }
  };
  int w = 0, h = ht;
  if (!IsMatrix()) {
    int k = 4;
    for (; k >= 0; --k) {
      const int m = app.m_barPitch[row][k];
      g.SetProperty(CodeGenerator::kModuleSize, m);
      // The margin is 6.9 mm counted in modules, so it is worked out again for each module width:
      // at 300 dpi and 4 dots, 20700 / 1016 gives 20.
      g.SetProperty(CodeGenerator::kQuietZone, AddMargin != 0 ? (dpi * 69) / (m * 254) : 1);
      int ph = 0;
      measure(1, &w, &ph);
      if (w <= wt) break;
    }
    // When even index 0 is too wide the loop ends at -1, and the narrowest size is kept.
    SavedModuleSizeIndex = static_cast<std::int16_t>(std::max(k, 0));
    return {w, ht};
  }
  // In width mode the index is already the size in dots, so nothing is searched and the saved
  // index stays.
  if (SizeMode == 1) {
    g.SetProperty(CodeGenerator::kModuleSize, std::int32_t{ModuleSizeIndex});
    measure(BarCodeType == kBarQr && DataSplit != 0 ? SplitCount : 1, &w, &h);
  } else {
    const int start = BarCodeType == kBarQr ? (dpi == 300 ? 52 : dpi == 400 ? 68 : dpi == 600 ? 101 : 35) : 4;
    int k = start;
    for (; k >= 0; --k) {
      const int m = BarCodeType == kBarPdf417 || BarCodeType == kBarMicroPdf417 ? app.m_pdf417Pitch[row][k]
                    : BarCodeType == kBarMaxiCode                              ? app.m_maxiCodePitch[row]
                                                                               : app.m_cellPitch[row][k];
      g.SetProperty(CodeGenerator::kModuleSize, m);
      measure(parts, &w, &h);
      // Stopping at 0 keeps the index valid when nothing fits. Rectangular codes are accepted as
      // soon as either side fits.
      if (k == 0 || w <= wt || (IsRectangularKind(BarCodeType) && h <= ht)) break;
    }
    SavedModuleSizeIndex = static_cast<std::int16_t>(k);
  }
  if (IsSquareKind(BarCodeType)) h = w;
  // Sizes add up along the merge direction while the other side stays that of the largest part:
  // three parts of 200 x 200 give 600 x 200 side by side.
  if (DataSplit != 0 && SplitCount > 0) {
    int sumW = 0, sumH = 0;
    for (int k = 1; k <= SplitCount; ++k) {
      g.SetProperty(CodeGenerator::kSplitNumber, k);
      g.Refresh();
      if (const auto p = g.Picture()) sumW += ToDoc(p->Width()), sumH += ToDoc(p->Height());
    }
    if (MergeVertical != 0) h = sumH;
    else w = sumW;
  }
  return {w, h};
}

Rect CDrawBarCode::FitAskedRect(Rect asked, bool keepAspect) {
  if (keepAspect && IsMatrix() && m_rcBase.Width() != 0 && m_rcBase.Height() != 0) {
    // E: the larger relative change wins; on a tie the height stays.
    const double bw = m_rcBase.Width(), bh = m_rcBase.Height();
    int w = asked.Width(), h = asked.Height();
    const double rx = std::fabs(w / bw - 1), ry = std::fabs(h / bh - 1);
    // For a 200 x 100 base and 300 x 120 asked, the changes are 0.5 and 0.2, so the width leads
    // and the height becomes 150.
    if (rx > ry) h = static_cast<int>(w * bh / bw);
    else w = static_cast<int>(h / (bh / bw));
    asked.right = asked.left + w;
    asked.bottom = asked.top + h;
  }
  const bool turned = Rotation == 1 || Rotation == 3;
  const plat::Size code = FitToSize(turned ? asked.Height() : asked.Width(), turned ? asked.Width() : asked.Height());
  return {asked.left, asked.top, asked.left + (turned ? code.cy : code.cx), asked.top + (turned ? code.cx : code.cy)};
}

void CDrawBarCode::TrackResize(int handle, int x, int y, const Rect& asked, CDocumentView* view) {
  if (asked == m_rcTrackBase || !IsInCoordinateRange(asked, m_ptCenter.x, m_ptCenter.y, m_nAngle)) return;
  const bool turned = Rotation == 1 || Rotation == 3;
  const plat::Size code = FitToSize(turned ? asked.Height() : asked.Width(), turned ? asked.Width() : asked.Height());
  const int w = turned ? code.cy : code.cx, h = turned ? code.cx : code.cy;
  // The fitted size is placed from the anchor again, as it can differ from the asked one. The call
  // names CFrame because this class's own TrackRect would fit the rectangle a second time.
  CFrame::TrackRect(PlaceFromAnchor(Anchor(m_rcBase, handle), handle, x, y, w, h), view);
}

void CDrawBarCode::MoveHandleTo(int handle, int x, int y, CDocumentView* view, std::uint32_t flags) {
  TrackResize(handle, x, y, CalcHandleDragRect(handle, x, y, flags), view);
}

void CDrawBarCode::TrackRect(const Rect& rect, CDocumentView* view) {
  if (rect == m_rcTrackBase || !IsInCoordinateRange(rect, m_ptCenter.x, m_ptCenter.y, m_nAngle)) return;
  // An unchanged size means a plain move, which needs no generator run.
  if (rect.Width() == m_rcTrackBase.Width() && rect.Height() == m_rcTrackBase.Height()) {
    CFrame::TrackRect(rect, view);
    return;
  }
  CFrame::TrackRect(FitAskedRect(rect, true), view);
}

void CDrawBarCode::EndTrack(CDocumentView* view, int) {
  const Rect p = m_rcPosition.Normalized();
  if (m_rcTrackPosition == p) {
    if (view != nullptr) view->InvalidateDocRect(p);
    return;
  }
  if (view != nullptr) view->InvalidateDocRect(p);
  // Commits what tracking found. The old place had to be invalidated before m_rcPosition is
  // overwritten, and the bar height is computed once m_rcBase has its new value.
  m_rcBase = m_rcTrackBase;
  m_ptCenter = m_ptTrackCenter;
  m_nAngle = m_nTrackAngle;
  ModuleSizeIndex = SavedModuleSizeIndex;
  m_rcPosition = m_rcTrackPosition;
  BarHeight = BarHeightFor(m_rcBase);
  if (view != nullptr) view->InvalidateDocRect(m_rcPosition.Normalized());
  SetDocumentModified();
}

bool CDrawBarCode::ScaleToRect(CDocumentView* view, const Rect& newRect, const Rect& oldRect) {
  if (newRect == oldRect || newRect.Width() == 0 || newRect.Height() == 0) return false;
  auto invalidate = [&] {
    if (view != nullptr) view->InvalObj(this);
    else Invalidate();
  };
  invalidate();
  const int ow = oldRect.Width() != 0 ? oldRect.Width() : 1, oh = oldRect.Height() != 0 ? oldRect.Height() : 1;
  // The product is formed in 64 bits so that large sides do not overflow. With an old range
  // starting at 100 and 200 wide, and a new one starting at 0 and 400 wide, 150 maps to 100.
  auto mapX = [&](int x) { return static_cast<int>(static_cast<long long>(x - oldRect.left) * newRect.Width() / ow + newRect.left); };
  auto mapY = [&](int y) { return static_cast<int>(static_cast<long long>(y - oldRect.top) * newRect.Height() / oh + newRect.top); };
  const Rect scaled = Rect{mapX(m_rcBase.left), mapY(m_rcBase.top), mapX(m_rcBase.right), mapY(m_rcBase.bottom)}.Normalized();
  const Rect r = FitAskedRect(scaled, true);
  SetPosition(r.left, r.top, r.right, r.bottom);
  ModuleSizeIndex = SavedModuleSizeIndex;
  BarHeight = BarHeightFor(m_rcBase);
  invalidate();
  SetDocumentModified();
  return true;
}

// Expects the rectangle from before the turn and swaps its sides about the top left corner: (10,
// 20, 310, 120) becomes (10, 20, 110, 320). Rotation wraps from 3 to 0.
bool CDrawBarCode::Rotate90(const Rect& r) {
  Rotation = Rotation >= 3 ? 0 : Rotation + 1;
  TakeRect(Rect{r.left, r.top, r.left + (r.bottom - r.top), r.top + (r.right - r.left)});
  return true;
}
