// Linked text layout: glyphs recorded at the face's em square, the run measured at a height and
// width percent, the width percent fitted to the frame, an auto-length frame following the text,
// and the glyphs placed along the frame by alignment, then mirrored and turned.
#include <algorithm>
#include <cmath>

#include "design/mergetext/draw_merge_text.h"
#include "design/text/glyph_run.h"

using plat::Point;
using plat::Rect;

namespace {

constexpr double kTan15 = 0.2679491924311227;

std::u16string FirstChars(std::u16string_view text, std::size_t count, bool reverse) {
  std::u16string t(text.substr(0, std::min(count, text.size())));
  if (reverse) std::reverse(t.begin(), t.end());
  return t;
}

}  // namespace

std::shared_ptr<const plat::Font> CDrawMergeText::CreateFaceFont(const std::u16string& face, int height) const {
  return GlyphFont(height, m_bBold != 0, face);
}

int CDrawMergeText::GetEmSquare(const std::u16string& face) { return FaceEmSquare(face.substr(0, 31)); }

void CDrawMergeText::BuildGlyphs(std::u16string_view text, std::size_t count, const plat::Dc* reference) {
  const bool vertical = m_nDirection != 0;
  BuildGlyphRun(m_glyphs, text, count, reference, m_strFaceName, m_bBold != 0, vertical, vertical);
}

bool CDrawMergeText::CanSlant(const Rect& rect, double w) const {
  if (!m_bItalic) return false;
  const double h = double(HeightOf(rect));
  if (m_nDirection == 0) return std::trunc(kTan15 * h) <= double(WidthOf(rect));
  return std::trunc(h * 100.0 * kTan15 / std::max(w, 1.0)) <= h;
}

int CDrawMergeText::MeasureText(double h, double w, bool italic, int direction, std::u16string_view text,
                                std::size_t count) {
  ClearGlyphs();
  if (count == 0) return 0;
  BuildGlyphs(FirstChars(text, count, m_bReverse != 0), count, nullptr);
  const int em = FaceEmSquare(m_strFaceName.substr(0, 31), m_bBold != 0);
  for (CMoji& g : m_glyphs) g.FitToCell(h, w, italic, direction != 0, em);
  return GlyphRunWidth(m_glyphs, direction != 0);
}

bool CDrawMergeText::FitWidthToFrame(const Rect& frame, const Rect& layout, int* widthPercent, int* slack,
                                     std::u16string_view text, std::size_t count) {
  const long long W = WidthOf(frame), H = HeightOf(frame), LW = WidthOf(layout), LH = HeightOf(layout);
  // Each size is tested on its own: their product can wrap to zero.
  if (count == 0 || W == 0 || H == 0 || LW == 0 || LH == 0) return false;
  const bool vertical = m_nDirection != 0;
  double v = m_nWidthPercent;
  // The characters keep their width on the page when only the frame's height changed, and widen
  // with the frame when only its width changed (the other way round in vertical writing).
  if (m_bFixedSize) v = m_nWidthPercent;
  else if (!vertical) v = std::floor(v * double(LH) * double(W) / (double(LW) * double(H)));
  else v = std::ceil(v * double(LW) * double(H) / (double(LH) * double(W)));
  const bool italic = CanSlant(frame, v);
  long long ext = MeasureText(double(H), v, italic, m_nDirection, text, count);
  if (ext > W) {
    const long long overhang = m_glyphs.empty() ? 0 : (long long)m_glyphs.back().m_nExtent - m_glyphs.back().m_nAdvance;
    if (!ShrinkWidthPercent(v, ext, W, vertical, overhang, double(H),
                            [&](double q) { return MeasureText(double(H), q, italic, m_nDirection, text, count); }))
      return false;
  }
  if (W - ext < 0) return false;
  *widthPercent = TruncToInt(v);
  *slack = TruncToInt(double(W - ext));
  return true;
}

void CDrawMergeText::LayoutText(int* widthPercent, double* pitch) {
  *widthPercent = m_nWidthPercent;
  *pitch = m_dPitch;
  if (m_nCharCount == 0) return;
  int percent = 0, slack = 0;
  if (FitWidthToFrame(m_rcBase, m_rcLayout, &percent, &slack, m_strText, m_nCharCount)) {
    *widthPercent = percent;
    if (m_nCharCount >= 2) *pitch = double(slack) / (m_nCharCount - 1);
  }
  ClearGlyphs();
}

bool CDrawMergeText::FitRectToText(Rect* r) {
  if (m_nCharCount == 0) return false;
  if (m_bFixedSize) return true;
  const int run = MeasureText(m_nCharHeight, m_nWidthPercent, CanSlant(*r, m_nWidthPercent), m_nDirection, m_strText,
                              m_nCharCount);
  r->right = TruncToInt(double(r->left) + run + std::trunc((m_nCharCount - 1) * m_dPitch));
  ClearGlyphs();
  return true;
}

bool CDrawMergeText::PlaceGlyphs(const Rect& frame, const Rect& layout, int angle, Point center,
                                 std::u16string_view text, std::size_t count, bool turn, int* widthPercent) {
  int slack = 0;
  if (!FitWidthToFrame(frame, layout, widthPercent, &slack, text, count)) {
    ClearGlyphs();
    return false;
  }
  const int n = int(m_glyphs.size());
  if (n == 0) return false;
  const int k = n - 1;
  const long long F = slack;
  const double P = k > 0 ? std::min(m_dPitch, double(F) / k) : m_dPitch;
  const bool vertical = m_nDirection != 0;
  const bool spread = !m_bFixedSize || m_nAlign == 3;
  if (m_bFixedSize && m_nAlign == 2) {
    if (n == 1) {
      m_glyphs[0].Offset(WrapInt(frame.left + F), frame.top);
    } else {
      const CMoji& last = m_glyphs.back();
      int x = WrapInt((long long)frame.right - (vertical ? last.m_nAdvance : last.m_nExtent));
      m_glyphs.back().Offset(x, frame.top);
      for (int i = n - 2; i >= 0; --i) {
        x = WrapInt((long long)x - m_glyphs[std::size_t(i)].m_nAdvance - TruncToInt(P));
        m_glyphs[std::size_t(i)].Offset(x, frame.top);
      }
    }
  } else {
    long long x = frame.left;
    if (n == 1 && (spread || m_nAlign == 1)) x += F / 2;
    else if (m_nAlign == 1 && !spread) x += (F - TruncToInt(k * P)) / 2;
    SharedGaps gaps = spread ? SharedGaps(double(F), k) : SharedGaps(k * P, k);
    for (int i = 0; i < n; ++i) {
      CMoji& g = m_glyphs[std::size_t(i)];
      g.Offset(WrapInt(x), frame.top);
      x = WrapInt(x + g.m_nAdvance + (i < k ? gaps.Next() : 0));
    }
  }
  if (!turn) return true;
  const int middle = int(((long long)frame.left + frame.right) / 2);
  for (CMoji& g : m_glyphs) {
    if (m_bMirror) g.Mirror(middle);
    if (m_nTrackAngle != 0) g.Rotate(center.x, center.y, angle);
  }
  return true;
}
