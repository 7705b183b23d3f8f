// Shapes made from a text box: the outline picture, the bordering line and the cut line, each
// holding the glyph outlines as the box lays them out; and the square cut frame around the box.
#include "design/text/draw_text.h"

using plat::Point;
using plat::Rect;

std::unique_ptr<CFrame> CDrawText::CreatePictObject() { return MakeTextShape(Renderer::Picture); }
std::unique_ptr<CFrame> CDrawText::CreateBorderingShape() { return MakeTextShape(Renderer::Bordering); }
std::unique_ptr<CFrame> CDrawText::CreateCutShape() { return MakeTextShape(Renderer::Cut); }

// Lays the text out once for the wanted kind and copies the outlines into a new shape. Null means
// that the box allows no cut or bordering line, that the shape has no outline fields, or that a
// line would be empty.
std::unique_ptr<CFrame> CDrawText::MakeTextShape(Renderer kind) {
  const bool picture = kind == Renderer::Picture;
  if (!picture && m_bNoSquareCut) return nullptr;
  // The cut line is built on the unturned base rectangle and gets the box's placement copied
  // below; the other two kinds use the bounding rectangle on the label.
  const Rect r = kind == Renderer::Cut ? m_rcBase : m_rcPosition;
  std::unique_ptr<CFrame> shape = MakeOutlineShape(picture ? ObjectKind::Pict : ObjectKind::CutFuchidore, r);
  OutlineFields* fields = GetOutlineFields(shape.get());
  if (fields == nullptr) return nullptr;
  fields->extentWidth = WidthOf(r);
  fields->extentHeight = HeightOf(r);
  int fitted = 0;
  // The returned pointers lead to glyphs the box holds, so everything needed is copied out before
  // FreeGlyphs and FreeLineGlyphs.
  const auto lines = LayOutGlyphs(m_rcBase, m_rcText, m_nAngle, m_ptCenter, kind, &fitted);
  for (const auto* line : lines) {
    for (const CMoji& g : *line) {
      // The first kGlyphCellPoints entries describe the cell, not ink. A glyph with nothing after
      // them, such as a space, adds nothing.
      if (g.m_nCount <= kGlyphCellPoints) continue;
      fields->points.insert(fields->points.end(), g.m_pPoints.begin() + kGlyphCellPoints, g.m_pPoints.end());
      fields->types.insert(fields->types.end(), g.m_pTypes.begin() + kGlyphCellPoints, g.m_pTypes.end());
    }
    if (m_bUnderline && kind != Renderer::Bordering && !line->empty()) {
      fields->points.insert(fields->points.end(), {line->front().m_ptCorner[0], line->back().m_ptCorner[1],
                                                   line->back().m_ptCorner[2], line->front().m_ptCorner[3]});
      fields->types.insert(fields->types.end(), {6, 2, 2, 3});
    }
  }
  FreeGlyphs();
  FreeLineGlyphs();
  // A text that does not fit or has nothing to outline: an empty picture, no line.
  if (fields->points.empty()) return picture ? std::move(shape) : nullptr;
  if (kind == Renderer::Cut) {
    // Cut outlines are stored relative to the top left of the base: with a left edge at 300, an x
    // of 340 becomes 40.
    for (Point& p : fields->points) p = {WrapInt((long long)p.x - m_rcBase.left), WrapInt((long long)p.y - m_rcBase.top)};
    CarryPlacementTo(*shape);
    shape->m_rcPosition = m_rcPosition;
    shape->m_rcTrackPosition = m_rcTrackPosition;
    shape->m_rcTrackBase = m_rcTrackBase;
    fields->mirror = m_bMirror;
  }
  return shape;
}

void UpdateSquareCutFrame(CFrame& f, const CFrame& owner, double spacingX, double spacingY) {
  // Starting from the owner's attributes each time keeps the margins from adding up over repeated
  // updates.
  f.CopyAttributes(&f, &owner);
  const long long mx = TruncToInt(spacingX), my = TruncToInt(spacingY);
  const Rect& b = f.m_rcBase;
  // The reference b names the rectangle being replaced, but all four edges are computed before the
  // assignment. A base from 100 to 500 with a margin of 30 becomes 70 to 530.
  f.m_rcBase = {WrapInt(b.left - mx), WrapInt(b.top - my), WrapInt(b.right + mx), WrapInt(b.bottom + my)};
  f.m_ptCorners = {Point{f.m_rcBase.left, f.m_rcBase.top}, Point{f.m_rcBase.right, f.m_rcBase.top},
                   Point{f.m_rcBase.right, f.m_rcBase.bottom}, Point{f.m_rcBase.left, f.m_rcBase.bottom}};
  if (f.m_nAngle == 0) {
    f.m_rcPosition = f.m_rcTrackPosition = f.m_rcBase;
    return;
  }
  f.RotatePoints(f.m_ptCorners.data(), 4, f.m_ptCenter.x, f.m_ptCenter.y, f.m_nAngle);
  f.m_rcPosition = f.m_rcTrackPosition = PointsBox(f.m_ptCorners.data(), 4);
}

void CDrawText::UpdateSquareCut() {
  if (m_pCutFrame) UpdateSquareCutFrame(*m_pCutFrame, *this, m_dCutMarginX, m_dCutMarginY);
}
