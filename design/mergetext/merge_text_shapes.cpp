// Shapes made from a linked text: the outline picture and the bordering line in page coordinates,
// mirrored and turned as drawn; the cut line upright and relative to the frame, carrying the
// text's placement and mirror flag, with the underline bar.
#include "design/mergetext/draw_merge_text.h"

std::unique_ptr<CFrame> CDrawMergeText::CreatePictObject() { return MakeShape(ObjectKind::Pict, false); }
std::unique_ptr<CFrame> CDrawMergeText::CreateBorderingShape() { return MakeShape(ObjectKind::CutFuchidore, false); }
std::unique_ptr<CFrame> CDrawMergeText::CreateCutShape() { return MakeShape(ObjectKind::CutFuchidore, true); }

std::unique_ptr<CFrame> CDrawMergeText::MakeShape(ObjectKind kind, bool cut) {
  std::vector<plat::Point> points;
  std::vector<std::uint8_t> types;
  int percent = 0;
  if (PlaceGlyphs(m_rcBase, m_rcLayout, m_nAngle, m_ptCenter, m_strText, m_nCharCount, !cut, &percent)) {
    for (const CMoji& g : m_glyphs) {
      if (g.m_nCount <= kGlyphCellPoints) continue;
      points.insert(points.end(), g.m_pPoints.begin() + kGlyphCellPoints, g.m_pPoints.end());
      types.insert(types.end(), g.m_pTypes.begin() + kGlyphCellPoints, g.m_pTypes.end());
    }
    if (cut && m_bUnderline && !m_glyphs.empty()) {
      const auto bar = UnderlineFigure(m_glyphs.front(), m_glyphs.back());
      points.insert(points.end(), bar.begin(), bar.end());
      types.insert(types.end(), {6, 2, 2, 3});
    }
  }
  ClearGlyphs();
  return MakeShapeOfOutline(*this, kind, cut, std::move(points), std::move(types), m_bMirror);
}
