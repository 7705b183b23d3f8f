// Line text layout: glyphs recorded at the face's em height, the length of the run, the width
// percent that fits a resized box, and the box's width following the text.
#include <cmath>

#include "design/linetext/draw_line_text.h"
#include "design/text/draw_text.h"
#include "design/text/glyph_run.h"

using plat::Rect;

void CDrawLineText::BuildGlyphs(std::u16string_view text, std::uint16_t count, const plat::Dc* reference) {
  DeleteGlyphs();
  if (count == 0) return;
  // The cells are always recorded for a row: the run advances along the box's width either way.
  const plat::TextMetrics tm =
      BuildGlyphRun(m_glyphs, text, count, reference, m_strFaceName, m_bBold != 0, m_bVertical != 0, false);
  if (m_bItalic || tm.tmHeight == tm.tmAscent) return;
  // Upright glyphs keep their baseline in the cell's bottom-left point, where real fonts print.
  for (CMoji& g : m_glyphs)
    if (g.m_nCount >= kGlyphCellPoints) g.m_pPoints[3].y = WrapInt((long long)g.m_pPoints[0].y + tm.tmAscent);
}

int CDrawLineText::MeasureRun(double height, double widthPercent, bool slant, bool vertical) {
  if (m_nCharCount == 0) return 0;
  const std::u16string text = m_bReverse ? std::u16string(m_strText.rbegin(), m_strText.rend()) : m_strText;
  BuildGlyphs(text, m_nCharCount, nullptr);
  const int em = FaceEmSquare(m_strFaceName);
  for (CMoji& g : m_glyphs) g.FitToCell(height, widthPercent, slant, vertical, em);
  long long run = 0;
  for (std::size_t i = 0; i < m_glyphs.size(); ++i) {
    const CMoji& g = m_glyphs[i];
    const bool last = i + 1 == m_glyphs.size();
    if (vertical) run += g.m_nAdvance;
    else run += m_bSquareText || last ? g.m_nExtent : g.m_nAdvance;
  }
  return TruncToInt(double(run));
}

bool CDrawLineText::ItalicFits(const Rect& box, double widthPercent) const {
  if (!m_bItalic) return false;
  const double W = double(WidthOf(box)), H = double(HeightOf(box));
  double o = ItalicOverhang(H, widthPercent, m_bVertical != 0);
  if (m_bVertical) return o <= H;
  if (m_bSquareText) o *= m_nCharCount;
  return o <= W;
}

bool CDrawLineText::FitToBox(const Rect& box, const Rect& layout, int* widthPercent, int* spare) {
  const long long H = HeightOf(box), W = WidthOf(box), lw = WidthOf(layout), lh = HeightOf(layout);
  // Each size is tested on its own: their product can wrap to zero.
  if (m_nCharCount == 0 || H == 0 || W == 0 || lw == 0 || lh == 0) return false;
  const bool vertical = m_bVertical != 0;
  const double x = CarriedWidthPercent(m_nWidthPercent, vertical, double(W), double(H), double(lw), double(lh));
  const bool slant = ItalicFits(box, x);
  return FitRunToRoom(
      x, W, vertical, double(H), m_glyphs, [&](double q) { return MeasureRun(double(H), q, slant, vertical); },
      widthPercent, spare);
}

bool CDrawLineText::FitWidthToText(Rect& r) {
  if (m_nCharCount == 0) return false;
  if (m_bAlignBorder) return true;
  const bool slant = ItalicFits(r, m_nWidthPercent);
  const int m = MeasureRun(m_nCharHeight, m_nWidthPercent, slant, m_bVertical != 0);
  DeleteGlyphs();
  r.right = RunRightEdge(r.left, m, m_nCharCount - 1, m_dPitch);
  return true;
}

void CDrawLineText::GetFittedWidthAndPitch(int* widthPercent, double* pitch) {
  *widthPercent = m_nWidthPercent;
  *pitch = m_dPitch;
  if (m_nCharCount == 0) return;
  int spare = 0;
  if (FitToBox(m_rcBase, m_rcLayout, widthPercent, &spare) && m_nCharCount > 1)
    *pitch = double(spare) / (m_nCharCount - 1);
  DeleteGlyphs();
}
