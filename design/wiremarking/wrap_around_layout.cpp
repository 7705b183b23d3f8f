// The wrap-around label's layout: the segment lengths that wind round the cable, where the label
// body, the cut lines and the text band lie on the unturned strip, the text fitted into the band
// and repeated along it, and the whole label turned by its marker rotation about its first corner.
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "design/document/document_view.h"
#include "design/wiremarking/wire_label_checks.h"
#include "design/wiremarking/wrap_around.h"

using plat::Point;
using plat::Rect;

using namespace wire_label;

namespace {

bool IsPreviewKind(std::int32_t k) { return k == 7 || k == 8 || k == 12 || k == 13; }

int Width(const Rect& r) { return r.right - r.left; }
int Height(const Rect& r) { return r.bottom - r.top; }

// The text on the band's width at height `h` a line and width `percent`.
Rect Measure(CDrawText& t, const Rect& frame, int h, int percent) {
  return MeasureText(t, {frame.left, frame.top, frame.right, frame.top + h * t.Lines()}, h, percent);
}

}  // namespace

void CWrapAround::CalcSegmentLengths(int* printed, int* overlap, int* laminate, int* tack) {
  // The cut line owns the length rules; it gets the label's parameters first.
  CopyParametersToChildren();
  cutLines->CalcWrapLengths(printed, overlap, laminate, tack);
}

int CWrapAround::FitTextCopies(CDrawText* text, const Rect& band, Rect* rects) {
  if (repeatCode > 0) return FitTextFixedCount(text, band, rects);
  if (rects != nullptr) return FitTextAuto(text, band, rects);
  // Counting runs on a copy so that the real text box is fitted once.
  std::unique_ptr<CFrame> copy = text->CloneForUndo();
  return FitTextAuto(static_cast<CDrawText*>(copy.get()), band, nullptr);
}

int CWrapAround::FitTextAuto(CDrawText* text, const Rect& band, Rect* rects) { return FitText(text, band, rects, 0); }

int CWrapAround::FitTextFixedCount(CDrawText* text, const Rect& band, Rect* rects) {
  return FitText(text, band, rects, repeatCode);
}

int CWrapAround::FitText(CDrawText* text, const Rect& band, Rect* rects, int count) {
  CDrawText& t = *text;
  const int Hb = Height(band), Wb = Width(band);
  const int lines = t.Lines();
  const int copies = std::max(count, 1);
  int h = t.m_nCharHeight;
  if (std::int64_t(Hb) < std::int64_t(h) * copies * lines) h = Hb / (copies * lines);
  const Rect frame{band.left, band.top, band.right, band.top};
  t.m_dPitch = 0.0;
  const auto fits = [&](int height, int percent) { return Width(Measure(t, frame, height, percent)) <= Wb; };
  Rect text_rect = Measure(t, frame, h, textWidthPercent);
  if (Width(text_rect) > Wb) {
    // Too wide: the width first goes down to half (when the user's is above half), then the
    // height follows the measured run, one tenth-mm a step.
    int percent = textWidthPercent;
    int start = -1;
    if (percent <= 50) {
      const int Wm = Width(Measure(t, frame, h, 100));
      start = Wm == 0 ? 0 : int(std::int64_t(Wb) * h * 100 / (std::int64_t(percent) * Wm));
    } else if (!fits(h, 50)) {
      const int Wm = Width(Measure(t, frame, h, 100));
      start = Wm == 0 ? 0 : int(std::int64_t(Wb) * h * 100 / (std::int64_t(Wm) * 50));
      percent = 50;
    }
    if (start >= 0) {
      h = SearchTextHeight(start, h, 10, [&](int height) { return fits(height, percent); });
      Measure(t, frame, h, percent);
    } else {
      Measure(t, frame, h, textWidthPercent);
    }
    // The frame spans the band (as measured): the text is squeezed into it, fitted to its frame
    // for the squeeze alone.
    t.m_bAlignBorder = 1;
    int ratio = t.m_nWidthRatio;
    double pitch = t.m_dPitch;
    if (t.CalcFittedFont(&ratio, &pitch)) {
      t.m_nWidthRatio = ratio;
      t.m_dPitch = pitch;
    }
    t.m_bAlignBorder = 0;
    text_rect = t.m_rcBase;
    t.FitRectToText(text_rect);
  }
  // What no height or squeeze brought into the band runs past the label.
  textOverflows = Width(text_rect) > Wb;
  // The frame hugs the text, placed across the band by the alignment.
  const int textWidth = Width(text_rect);
  const int slack = Wb - textWidth;
  const int left = textAlignment == 0 ? band.left : textAlignment == 2 ? band.right - textWidth : band.left + slack / 2;
  Rect f = t.m_rcBase;
  f.left = left;
  f.right = left + textWidth;
  PlaceUnturned(t, f);

  const int H = Height(f);
  const int n = count > 0 ? count : H == 0 ? 100 : int((4 * std::int64_t(Hb) + H) * 25 / (125 * std::int64_t(H)));
  if (rects != nullptr && n > 0) {
    const double step = double(Hb) / n;
    for (int i = 0; i < n; ++i) {
      const int top = IsPreviewKind(kind) ? band.top + int(std::floor(i * step))
                                          : band.top - H / 2 + int(std::floor(i * step + step / 2));
      rects[i] = {f.left, top, f.right, top + H};
    }
  }
  return n;
}

void CWrapAround::EndTrack(CDocumentView* view, int trackingMode) {
  if (m_rcTrackPosition == m_rcPosition.Normalized() && m_nTrackAngle == m_nAngle && trackingMode != 0) return;
  if (view != nullptr) view->InvalidateDocRect(m_rcPosition);
  int P = 0, O = 0, M = 0, K = 0;
  CalcSegmentLengths(&P, &O, &M, &K);

  // The corner that stays: the label's first corner, or where a label turned to the new
  // rotation would have it.
  const Point anchor = CornerAtRotation(*this, rotation);

  const int L = m_rcTrackBase.left, T = m_rcTrackBase.top, W = tapeWidth;
  // The preview kinds show the strip beside the cable's section: e its depth, D its height.
  int e = 0, e2 = 0, D = 0;
  constexpr double pi = 3.141592653589793;
  switch (shape) {
    case 0: e = int(std::ceil(diameter * 0.75)); D = int(diameter); break;
    case 1: case 2: e = int(std::ceil(thickness * 0.75)); D = int(width); break;
    case 3: e = int(std::ceil(circumference / pi * 0.75)); D = int(std::ceil(circumference / pi)); break;
    default: break;
  }
  e2 = shape == 2 ? int(thickness * 0.75) : e;
  Rect body = m_rcTrackBase, cut = m_rcTrackBase, band = m_rcTrackBase;
  switch (kind) {
    case 0:
      body = {L, T, L + W + 6, T + P + 3};
      cut = {L + 3, T + 3, L + 3 + W, T + 3 + P + O};
      band = {L + 8, T + 8, L + W - 2, T + P + 3};
      break;
    case 1:
      body = {L, T, L + W + 6, T + P + 3};
      cut = {L + 3, T + 3, L + 3 + W, T + 3 + P + M};
      band = {L + 8, T + 8, L + W - 2, T + P + 3};
      break;
    case 5:
      body = {L + W - 3, T + O + K, L + 2 * W + 3, T + O + K + P + 3};
      cut = {L, T, L + 2 * W, T + P + O + K};
      band = {L + W + 5, T + O + K, L + 2 * W - 5, T + O + K + P - 5};
      break;
    case 6:
      body = {L + W - 3, T + O + K, L + 2 * W + 3, T + O + K + P};
      cut = {L, T, L + 2 * W, T + P + O + M + K};
      band = {L + W + 5, T + O + K, L + 2 * W - 5, T + O + K + P};
      break;
    case 7: case 8: case 12: case 13:
      body = {L, T, L + e + W, T + D};
      cut = {L, T, L + e2 + W, T + D};
      band = {L + e + 5, T, L + e + W - 5, T + P - (kind == 13 ? 0 : 5)};
      break;
    default: break;
  }

  CFrame::CopyAttributes(labelBody.get(), this);
  labelBody->m_nColorIndex = labelColor;
  PlaceUnturned(*labelBody, body);
  CopyParametersToChildren();
  labelBody->EndTrack(view, trackingMode);
  TurnInPlace(*labelBody, rotation);

  CFrame::CopyAttributes(cutLines.get(), this);
  PlaceUnturned(*cutLines, cut);
  cutLines->EndTrack(view, trackingMode);
  TurnInPlace(*cutLines, rotation);

  // The label's own rectangle spans its body and cut lines.
  Rect own;
  switch (kind) {
    case 0: case 1: case 7: case 8:
      CFrame::CopyAttributes(this, labelBody.get());
      own = labelBody->m_rcBase;
      own.bottom = cutLines->m_rcBase.bottom;
      break;
    case 5:
      CFrame::CopyAttributes(this, cutLines.get());
      own = cutLines->m_rcBase;
      own.right = labelBody->m_rcBase.right;
      own.bottom = labelBody->m_rcBase.bottom;
      break;
    case 6:
      CFrame::CopyAttributes(this, cutLines.get());
      own = cutLines->m_rcBase;
      own.right = labelBody->m_rcBase.right;
      break;
    default:
      CFrame::CopyAttributes(this, cutLines.get());
      own = cutLines->m_rcBase;
      break;
  }
  TurnLabel(*this, own, rotation, {labelBody.get(), cutLines.get()});
  CWrapAround::Offset(anchor.x - m_ptCorners[0].x, anchor.y - m_ptCorners[0].y);

  // The text band on the strip as it now lies, before the turn.
  {
    const int l = m_rcTrackBase.left, t = m_rcTrackBase.top;
    band.Offset(l - L, t - T);
    band.right = std::max(band.right, band.left);
    band.bottom = std::max(band.bottom, band.top);
  }
  CFrame::CopyAttributes(textBox.get(), this);
  textBox->m_nColorIndex = textColor;
  placedCount = repeatCode > 0 ? repeatCode : FitTextCopies(textBox.get(), band, nullptr);
  std::vector<Rect> rects(std::size_t(std::max(placedCount, 0)));
  // The second pass fits the same text state as the count, so it places as many copies.
  if (!rects.empty()) FitTextCopies(textBox.get(), band, rects.data());
  RemoveTextCopies();
  if (!rects.empty()) {
    PlaceUnturned(*textBox, rects[0]);
    textBox->EndTrack(view, trackingMode);
    for (std::size_t i = 1; i < rects.size(); ++i) {
      if (IsPreviewKind(kind) && rects[i].bottom >= cutLines->m_rcBase.bottom) continue;
      std::unique_ptr<CFrame> copy = textBox->CloneForUndo();
      PlaceUnturned(*copy, rects[i]);
      copy->EndTrack(view, trackingMode);
      textCopies.emplace_back(static_cast<CDrawText*>(copy.release()));
    }
  }
  TurnInPlace(*textBox, rotation);
  CarryAround(*this, *textBox, m_ptCenter, m_nAngle);
  for (const auto& copy : textCopies) {
    TurnInPlace(*copy, rotation);
    CarryAround(*this, *copy, m_ptCenter, m_nAngle);
  }
  CFrame::EndTrack(view, trackingMode);
  if (view != nullptr) view->InvalidateDocRect(m_rcTrackPosition);
}
