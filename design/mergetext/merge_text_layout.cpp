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

void CDrawMergeText::BuildGlyphs(std::u16string_view text, std::size_t count, const plat::Dc* reference,
                                 GlyphParts parts) {
  const bool vertical = m_nDirection != 0;
  BuildGlyphRun(m_glyphs, text, count, reference, m_strFaceName, m_bBold != 0, vertical, vertical, parts);
}

bool CDrawMergeText::CanSlant(const Rect& rect, double w) const {
  if (!m_bItalic) return false;
  const double h = double(HeightOf(rect));
  const bool vertical = m_nDirection != 0;
  return ItalicOverhang(h, std::max(w, 1.0), vertical) <= (vertical ? h : double(WidthOf(rect)));
}

int CDrawMergeText::MeasureText(double h, double w, bool italic, int direction, std::u16string_view text,
                                std::size_t count, GlyphParts parts) {
  ClearGlyphs();
  if (count == 0) return 0;
  BuildGlyphs(FirstChars(text, count, m_bReverse != 0), count, nullptr, parts);
  const int em = FaceEmSquare(m_strFaceName.substr(0, 31), m_bBold != 0);
  for (CMoji& g : m_glyphs) g.FitToCell(h, w, italic, direction != 0, em);
  return GlyphRunWidth(m_glyphs, direction != 0);
}

bool CDrawMergeText::FitWidthToFrame(const Rect& frame, const Rect& layout, int* widthPercent, int* slack,
                                     std::u16string_view text, std::size_t count, GlyphParts parts) {
  const long long W = WidthOf(frame), H = HeightOf(frame), LW = WidthOf(layout), LH = HeightOf(layout);
  // Each size is tested on its own: their product can wrap to zero.
  if (count == 0 || W == 0 || H == 0 || LW == 0 || LH == 0) return false;
  const bool vertical = m_nDirection != 0;
  // The characters keep their width on the page when only the frame's height changed, and widen
  // with the frame when only its width changed (the other way round in vertical writing).
  const double v = m_bFixedSize ? m_nWidthPercent
                                : CarriedWidthPercent(m_nWidthPercent, vertical, double(W), double(H), double(LW), double(LH));
  const bool italic = CanSlant(frame, v);
  return FitRunToRoom(
      v, W, vertical, double(H), m_glyphs,
      [&](double q) { return MeasureText(double(H), q, italic, m_nDirection, text, count, parts); }, widthPercent,
      slack);
}

void CDrawMergeText::LayoutText(int* widthPercent, double* pitch) {
  *widthPercent = m_nWidthPercent;
  *pitch = m_dPitch;
  if (m_nCharCount == 0) return;
  int percent = 0, slack = 0;
  // Only the fitted percent and slack are kept: the glyphs' cells measure the run.
  if (FitWidthToFrame(m_rcBase, m_rcLayout, &percent, &slack, m_strText, m_nCharCount, GlyphParts::Cell)) {
    *widthPercent = percent;
    if (m_nCharCount >= 2) *pitch = double(slack) / (m_nCharCount - 1);
  }
  ClearGlyphs();
}

bool CDrawMergeText::FitRectToText(Rect* r) {
  if (m_nCharCount == 0) return false;
  if (m_bFixedSize) return true;
  const int run = MeasureText(m_nCharHeight, m_nWidthPercent, CanSlant(*r, m_nWidthPercent), m_nDirection, m_strText,
                              m_nCharCount, GlyphParts::Cell);
  r->right = RunRightEdge(r->left, run, m_nCharCount - 1, m_dPitch);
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
  if (m_glyphs.empty()) return false;
  RowAlign align = RowAlign::Spread;
  if (m_bFixedSize && m_nAlign != 3) align = m_nAlign == 1 ? RowAlign::Center : m_nAlign == 2 ? RowAlign::Right : RowAlign::Left;
  PlaceGlyphRow(m_glyphs, frame, slack, m_dPitch, align, m_nDirection != 0);
  if (turn) TurnGlyphs(m_glyphs, frame, m_bMirror != 0, m_nTrackAngle != 0 ? angle : 0, center);
  return true;
}
