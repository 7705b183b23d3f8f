// The flag label's layout: the band round the cable and the flag's halves from the label's sizes,
// the cut lines 3 inside the printed body, both texts fitted into their halves and turned so
// that they end up back to back when the flag is folded, and the wizard's marking preview with
// the cable's section beside the flag.
#include <algorithm>
#include <cmath>

#include "design/document/document_view.h"
#include "design/wiremarking/flag_type_p.h"
#include "design/wiremarking/wire_label_checks.h"

using plat::Point;
using plat::Rect;
using namespace wire_label;

namespace {

constexpr double kPi = 3.141592653589793;

// These are the label kinds 2 to 4 plus 7, as CFlagTypePDlg::PreviewCopy sets them.
bool IsPreviewKind(std::int32_t k) { return k >= 9 && k <= 11; }

// The text direction's angle: across (0, 180) or along the height (270, 90).
int DirectionAngle(int direction) {
  switch (direction) {
    case 1: return 270;
    case 2: return 180;
    case 3: return 90;
    default: return 0;
  }
}

// A rectangle that never turns inside out.
Rect Ordered(Rect r) {
  r.right = std::max(r.right, r.left);
  r.bottom = std::max(r.bottom, r.top);
  return r;
}

}  // namespace

// The leading :: picks the shared helper; without it the method would call itself.
std::int32_t CFlagTypeP::AutoCornerRadius(std::int32_t a, std::int32_t b) { return ::AutoCornerRadius(a, b); }

std::int32_t CFlagTypeP::CalcWrapLength() {
  if (kind < 2 || kind > 4) return 0;
  // The body works the perimeter out from its own copy of the parameters, so they are copied
  // first; otherwise it would answer for the previous section.
  CopyParametersToChildren();
  return labelBody->GetWrapPerimeter();
}

// Height is settled first, then width, then position. Lines too high for the rectangle are
// lowered; a run still too long is squeezed, and loses height only when squeezing to half width is
// not enough. The resulting box is unturned, even for text along the height, because PlaceText
// turns it afterwards.
void CFlagTypeP::FitTextInRect(CDrawText* text, int left, int top, int right, int bottom, int alignment) {
  CDrawText& t = *text;
  const int n = t.Lines();
  const int W = right - left, H = bottom - top;
  const bool across = textDirection == 0 || textDirection == 2;
  const int run = across ? W : H, stack = across ? H : W;
  int h = t.m_nCharHeight;
  // Three lines of 40 in a stack of 100 drop to 33 each. PlaceText hands over an ordered
  // rectangle, so the stack is not negative and a text of 0 lines does not reach the division.
  if (std::int64_t(h) * n > stack) h = stack / n;
  t.m_dPitch = 0.0;
  // The box is built unturned: the run along its width, the block of lines along its height.
  const auto frameAt = [&](int height, bool centred) {
    const int block = height * n;
    const int y = centred ? top + (stack - block) / 2 : top;
    return Rect{left, y, left + run, y + block};
  };
  const auto runLength = [&](int height, int percent, bool centred) {
    const Rect r = MeasureText(t, frameAt(height, centred), height, percent);
    return r.right - r.left;
  };
  if (runLength(h, textWidthPercent, true) > run) {
    int percent = textWidthPercent;
    int start = -1;
    // At half width or less there is no squeezing left, so the height has to give. The first guess
    // scales it by the overrun: run 200, height 40, 50 percent and a full-width run of 600 give
    // 26.
    if (percent <= 50) {
      const int w100 = runLength(h, 100, true);
      start = w100 == 0 ? 0 : int(std::int64_t(run) * h * 100 / (std::int64_t(percent) * w100));
    } else {
      // A wider text keeps its height if it would fit at half width; `start` then stays -1 and
      // only the width changes.
      const int w50 = runLength(h, 50, true);
      if (w50 > run) {
        start = w50 == 0 ? 0 : int(std::int64_t(run) * h * 100 / (std::int64_t(w50) * 50));
        percent = 50;
      }
    }
    if (start >= 0) {
      h = SearchTextHeight(start, h, 9, [&](int height) { return runLength(height, percent, false) <= run; });
      // The search may have measured another height last, so the text is measured once more at the
      // height it chose.
      MeasureText(t, frameAt(h, false), h, percent);
    } else {
      // It fits at half width: the user's width, squeezed into the run below.
      MeasureText(t, frameAt(h, true), h, textWidthPercent);
    }
    // The width and spacing that make the run fill the frame exactly.
    t.m_bAlignBorder = 1;
    int ratio = t.m_nWidthRatio;
    double pitch = t.m_dPitch;
    // On failure the ratio and pitch left by the measuring stay in force. The border alignment is
    // switched on for this calculation alone.
    if (t.CalcFittedFont(&ratio, &pitch)) {
      t.m_nWidthRatio = ratio;
      t.m_dPitch = pitch;
    }
    t.m_bAlignBorder = 0;
    Rect measured = t.m_rcBase;
    t.FitRectToText(measured);
    t.m_rcText = measured;
  }
  const int w = t.m_rcText.right - t.m_rcText.left;
  const int B = h * n;
  t.m_nCharHeight = h;
  Rect box;
  if (across) {
    const int y = top + (H - B) / 2;
    const int x = alignment == 0 ? left : alignment == 2 ? right - w : left + (W - w) / 2;
    box = {x, y, x + w, y + B};
  } else {
    // Turned a quarter about its middle, the block lies against the left or right edge.
    const int y = top + (H - B) / 2;
    // The box is placed so that its turned form touches the edge. With w 100 and B 20, side is
    // -40: the box starts 40 left of the edge, its middle lies 10 inside, and the turned block
    // covers 0 to 20.
    const int side = int(std::ceil((B - w) / 2.0));
    const int x = alignment == 0 ? left + side : alignment == 2 ? right - side - w : left + (W - w) / 2;
    box = {x, y, x + w, y + B};
  }
  PlaceUnturned(t, box);
  t.m_rcText = box;
}

void CFlagTypeP::PlaceBodyAndCut(CDocumentView* view, int mode, const Rect& body, const Rect& cut, bool takeBody) {
  // Read before the label is rebuilt; the closing Offset moves the label until its first corner is
  // back on this point, so a change of size does not make a turned label wander.
  const Point anchor = CornerAtRotation(*this, rotation);
  CFrame::CopyAttributes(labelBody.get(), this);
  labelBody->m_nColorIndex = labelColor;
  PlaceUnturned(*labelBody, body);
  CopyParametersToChildren();
  // Both parts finish their own layout on the unturned rectangle, with the parameters already
  // copied in, and are turned only afterwards.
  labelBody->EndTrack(view, mode);
  TurnInPlace(*labelBody, rotation);

  CFrame::CopyAttributes(cutLines.get(), this);
  PlaceUnturned(*cutLines, cut);
  cutLines->EndTrack(view, mode);
  TurnInPlace(*cutLines, rotation);

  Rect own = m_rcTrackBase;
  if (takeBody) {
    // The label takes over the body's frame as the body left it; without `takeBody` it keeps its
    // own tracking base.
    CFrame::CopyAttributes(this, labelBody.get());
    own = labelBody->m_rcBase;
  }
  // The texts are not in this list: PlaceText places them later, against the finished label.
  TurnLabel(*this, own, rotation, {labelBody.get(), cutLines.get()});
  CFlagTypeP::Offset(anchor.x - m_ptCorners[0].x, anchor.y - m_ptCorners[0].y);
}

void CFlagTypeP::PlaceText(CDocumentView* view, int mode, CDrawText& text, Rect r, int alignment, int halfTurns) {
  CFrame::CopyAttributes(&text, this);
  text.m_nColorIndex = textColor;
  r = Ordered(r);
  FitTextInRect(&text, r.left, r.top, r.right, r.bottom, alignment);
  // The direction turns the box about its middle; its position is the turned box.
  text.m_nAngle = text.m_nTrackAngle = DirectionAngle(textDirection);
  const Rect& b = text.m_rcBase;
  text.m_ptCorners = {Point{b.left, b.top}, Point{b.right, b.top}, Point{b.right, b.bottom}, Point{b.left, b.bottom}};
  text.RotatePoints(text.m_ptCorners.data(), 4, text.m_ptCenter.x, text.m_ptCenter.y, text.m_nAngle);
  text.m_rcPosition = text.m_rcTrackPosition = PointsBox(text.m_ptCorners.data(), 4);
  text.EndTrack(view, mode);
  // Quarter turns about the text's own middle: one half turn, rotation 1 and upside down make 2 +
  // 1 + 2 = 5.
  TurnInPlace(text, 2 * halfTurns + rotation + (upsideDown == 1 ? 2 : 0));
  // The rectangle was given for the unturned label, so the text is now carried round the label's
  // centre: 270 degrees for rotation 1, a full circle for rotation 0.
  CarryAround(*this, text, m_ptCenter, (4 - rotation) * 90);
}

void CFlagTypeP::EndTrack(CDocumentView* view, int trackingMode) {
  // A tracking mode other than 0 with nothing moved or turned needs no work; mode 0 forces the
  // layout.
  if (m_rcTrackPosition == m_rcPosition.Normalized() && m_nTrackAngle == m_nAngle && trackingMode != 0) return;
  if (view != nullptr) view->InvalidateDocRect(m_rcPosition);
  const int minW = std::min(bandWidth, tapeWidth);
  // The room beside the band for the joint radius. Tape 250, band 50 and corner 20 leave 90, so
  // with a distance of 50 a radius of 120 is cut to 50. A band as wide as the tape makes the span
  // negative, and the radius becomes 0.
  const int span = ((tapeWidth - minW) - labelCornerRadius.cx) / 2;
  int joint = autoJointRadius == 1 ? AutoCornerRadius(distance, span) : jointRadius.cx;
  joint = std::max(0, std::min({joint, distance, span}));
  const int L = CalcWrapLength();
  // The P and T bands add the distance on both sides and the overlap, capped at the flag length:
  // 300 + 2 * 50 + 20 = 420.
  const int bandLen = kind == 2 ? L : L + 2 * distance + std::min(overlapLength, flagLength);

  const int L0 = m_rcTrackBase.left, T0 = m_rcTrackBase.top;
  if (IsPreviewKind(kind)) {
    // The wizard lays its preview copy out itself; the children wait on the tracking base.
    PlaceBodyAndCut(view, trackingMode, m_rcTrackBase, m_rcTrackBase, false);
    CFrame::EndTrack(view, trackingMode);
    return;
  }
  int w = 0, h = 0;
  switch (kind) {
    case 2: w = 2 * flagLength + bandLen + 6; h = tapeWidth + 6; break;
    case 3: w = flagLength + bandLen + 6; h = 2 * tapeWidth + 6; break;
    default: w = tapeWidth + 6; h = joint + 2 * flagLength + bandLen + 6; break;
  }
  const Rect body{L0, T0, L0 + w, T0 + h};
  Rect cut = body;
  cut.Deflate(3, 3);
  PlaceBodyAndCut(view, trackingMode, body, cut, true);

  // Each text keeps 5 from the cut line of its half of the flag.
  const int l = m_rcBase.left, t = m_rcBase.top, r = m_rcBase.right;
  Rect r1, r2;
  int half1 = 0, half2 = 0;
  switch (kind) {
    case 2:
      r1 = {r - flagLength + 2, t + 8, r - 8, t + tapeWidth - 2};
      r2 = {l + 8, t + 8, l + flagLength - 2, t + tapeWidth - 2};
      half2 = textDirection == 1 || textDirection == 3 ? 1 : 0;
      break;
    case 3:
      r1 = {l + bandLen + 8, t + 8, r - 8, t + tapeWidth - 2};
      r2 = {l + bandLen + 8, t + tapeWidth + 8, r - 8, t + 2 * tapeWidth - 2};
      // The P halves lie one above the other, so here it is text running across that folding would
      // stand on its head.
      half2 = textDirection == 0 || textDirection == 2 ? 1 : 0;
      break;
    default:
      r1 = {l + 8, t + joint + 8, r - 8, t + joint + flagLength - 2};
      r2 = {l + 8, t + joint + flagLength + 8, r - 8, t + joint + 2 * flagLength - 2};
      // The T folds like the P, but Text1 takes the half turn.
      half1 = textDirection == 0 || textDirection == 2 ? 1 : 0;
      break;
  }
  PlaceText(view, trackingMode, *text1Box, r1, text1Alignment, half1);
  PlaceText(view, trackingMode, *text2Box, r2, text2Alignment, half2);
  CFrame::EndTrack(view, trackingMode);
  if (view != nullptr) view->InvalidateDocRect(m_rcTrackPosition);
}

void CFlagTypeP::LayoutMarkingPreview(CDocumentView* view) {
  if (view != nullptr) view->InvalidateDocRect(m_rcPosition);
  const int minW = std::min(bandWidth, tapeWidth);
  const int Dd = int(diameter);
  // The section is drawn at 75 percent of its depth: a diameter of 100 gives 75.
  const int D75 = int(std::ceil(diameter * 75 / 100));
  const int Hh = shape == 3 ? int(std::ceil(circumference / kPi)) : int(width);
  // Shape 3 is given by its circumference alone and is sized as a circle: 314 gives 100 along the
  // flag and 75 across.
  const int V75 = shape == 3 ? int(std::ceil(0.75 * circumference / kPi)) : int(std::ceil(thickness * 75 / 100));
  const int Q = int(V75 * std::cos(kPi / 4));
  // The section's size along the flag (X) and across it (Y).
  const int X = shape == 0 ? Dd : shape == 2 ? Hh + Q / 2 : Hh;
  const int Y = shape == 0 ? D75 : shape == 2 ? Q : V75;
  const int across = shape == 0 ? D75 : shape == 2 ? Q : V75;

  int w = 0, h = 0;
  switch (kind) {
    case 9:
      w = flagLength + X;
      h = tapeWidth + (shape == 2 ? 2 * Q : across);
      break;
    case 10:
      w = flagLength + distance + X;
      h = shape == 2 ? tapeWidth + (minW + Q >= tapeWidth ? Q : 0) : std::max(tapeWidth, minW + across);
      break;
    default:
      w = std::max(tapeWidth, minW + across);
      h = distance + flagLength + X;
      break;
  }
  const int L0 = m_rcTrackBase.left, T0 = m_rcTrackBase.top;
  const Rect body{L0, T0, L0 + w, T0 + h};
  PlaceBodyAndCut(view, 0, body, body, true);

  const int L = m_rcBase.left, T = m_rcBase.top;
  Rect r;
  switch (kind) {
    case 9: r = {L + X, T + Y / 2, L + X + flagLength, T + Y / 2 + tapeWidth}; break;
    case 10: {
      const int left = L + distance + X;
      // If band and section together are lower than the tape, the flag starts at the top.
      // Otherwise it is centred on the band's middle, moved down by half the section: band 50, Y
      // 75 and tape 100 put it from T + 12 to T + 112.
      r = minW + Y < tapeWidth
              ? Rect{left, T, left + flagLength, T + tapeWidth}
              : Rect{left, T + (minW / 2 - tapeWidth / 2) + Y / 2, left + flagLength, T + minW / 2 + Y / 2 + tapeWidth / 2};
      break;
    }
    default: {
      const int y2 = shape == 2 ? Q : Y / 2;
      r = minW + Y < tapeWidth ? Rect{L, T, L + tapeWidth, T + flagLength}
                               : Rect{L + (minW / 2 - tapeWidth / 2) + y2, T, L + minW / 2 + y2 + tapeWidth / 2,
                                      T + flagLength};
      break;
    }
  }
  r = {r.left + 5, r.top + 5, std::max(r.right - 5, r.left + 5), std::max(r.bottom - 5, r.top + 5)};
  // No half turn here: CFlagTypePDlg::PreviewCopy turns the whole copy when the marker is upside
  // down.
  PlaceText(view, 0, *text1Box, r, text1Alignment, 0);
  // The preview shows Text1 alone.
  text2Box->m_strText.clear();
  text2Box->m_nCharCount = 0;
  text2Box->m_nLineCount = 0;
  CFrame::EndTrack(view, 0);
  if (view != nullptr) view->InvalidateDocRect(m_rcTrackPosition);
}
