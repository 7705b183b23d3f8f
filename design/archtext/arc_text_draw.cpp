// Arch text drawing: the pen of each output mode, cut outlines, filled outlines or device text for
// printed text, the silhouette of the bordering raster, and the shapes made from the outlines.
#include <algorithm>

#include "design/archtext/draw_arc_text.h"
#include "design/document/cut_outline.h"
#include "design/document/document_view.h"
#include "design/document/tavik_doc.h"
#include "design/shell/tavik_app.h"
#include "design/text/glyph_run.h"
#include "design/text/text_options.h"
#include "platform/gdi/dc.h"

using plat::Point;
using plat::Rect;

void CDrawArcText::Draw(plat::Dc& dc) {
  const bool printing = dc.IsPrinting();
  if (!printing && !MeetsClipBox(dc, TextDrawArea(m_rcPosition, widthPercent, charHeight))) return;
  const bool prints = m_nOutputMode == 1 || m_nOutputMode == 4;
  plat::SavedDc saved(dc);
  dc.SetPolyFillMode(plat::WINDING);
  dc.SetROP2(plat::R2_COPYPEN);
  const int width = prints ? 0 : CutOutlineWidth(dc);
  dc.SelectObject(plat::Pen::Create(plat::PS_SOLID, width, prints ? theApp().GetColorRgb(m_nColorIndex) : RGB(0, 0, 0)));
  if (textLength == 0) return;
  if (prints) DrawTextPrint(dc, m_rcBase, m_nAngle, m_ptCenter.x, m_ptCenter.y);
  else DrawTextCut(dc, m_rcBase, m_nAngle, m_ptCenter.x, m_ptCenter.y);
}

void CDrawArcText::DrawTextCut(plat::Dc& dc, const Rect& rect, int angle, int cx, int cy) {
  if (PlaceGlyphs(rect, angle, cx, cy, true))
    for (const CMoji& g : glyphs) StrokeGlyph(*this, dc, g);
  ClearGlyphs();
}

bool CDrawArcText::DrawFineText(plat::Dc& dc, int angle, std::uint32_t color, bool silhouette) {
  if (!g_bTextOutput || mirrored || italic || (m_nOutputMode != 1 && m_nOutputMode != 4)) return false;
  if ((long long)charHeight - 2LL * textOffset > g_nTextLimitSize) return false;
  const CDocumentFrame* mainFrame = CTavikDoc::GetMainFrame();
  if (!silhouette && g_nPrintKind == 9 && mainFrame != nullptr && mainFrame->GetPalette() != nullptr) return false;
  const int height = charHeight > 2LL * textOffset ? charHeight - 2 * textOffset : 1;
  // The average width at the width percent, read on the screen (the bordering raster: on the
  // drawing context itself).
  plat::Dc screen = plat::Dc::CreateCompatibleDc(nullptr);
  plat::Dc& measure = silhouette ? dc : screen;
  plat::TextMetrics tm;
  {
    plat::SavedDc kept(measure);
    measure.SelectObject(DeviceFont(height, 0, angle, bold != 0, faceName));
    measure.GetTextMetrics(&tm);
  }
  const double factor = vertical ? 100.0 / std::max(widthPercent, 1) : widthPercent / 100.0;
  const int width = std::max(1, TruncToInt(tm.tmAveCharWidth * factor));
  // Narrower than a device pixel: outlines draw it better.
  if (!silhouette && dc.LPtoDP(Point{width, width}).x == dc.LPtoDP(Point{0, 0}).x) return false;
  const std::u16string face = vertical && HasVerticalForms(tm.tmCharSet)
                                  ? (u"@" + faceName).substr(0, plat::kMaxFaceNameLength)
                                  : faceName;
  std::u16string t = text.substr(0, std::min<std::size_t>(textLength, text.size()));
  if (reverseOrder) std::reverse(t.begin(), t.end());
  plat::SavedDc saved(dc);
  dc.SetTextColor(color);
  dc.SetBkMode(plat::TRANSPARENT);
  dc.SetTextAlign(plat::TA_BASELINE);
  for (std::size_t i = 0; i < glyphs.size() && i < t.size(); ++i) {
    const CMoji& g = glyphs[i];
    if (g.m_nCount < kGlyphCellPoints) continue;
    dc.SelectObject(DeviceFont(height, width, glyphTurns[i] + angle, bold != 0, face));
    // As the outlines do, a character the face cannot draw prints as a space.
    char16_t c = t[i];
    if (const auto font = dc.RealizedFont(); font && font->Map(c).index == 0) c = u' ';
    dc.TextOut(g.m_pPoints[3].x, g.m_pPoints[3].y, std::u16string_view(&c, 1));
  }
  return true;
}

void CDrawArcText::DrawTextPrint(plat::Dc& dc, const Rect& rect, int angle, int cx, int cy) {
  if (PlaceGlyphs(rect, angle, cx, cy, true)) {
    const std::uint32_t color = theApp().GetColorRgb(m_nColorIndex);
    if (!DrawFineText(dc, angle, color, false))
      for (const CMoji& g : glyphs) FillGlyph(*this, dc, g, color, false);
  }
  ClearGlyphs();
}

void CDrawArcText::DrawTextForBordering(plat::Dc& dc, const Rect& rect, int angle, int cx, int cy) {
  if (PlaceGlyphs(rect, angle, cx, cy, true)) {
    // White only where the text prints in colour 0; the bordering line goes round it all the same.
    const bool white = (m_nOutputMode == 1 || m_nOutputMode == 4) && m_nColorIndex == 0;
    const std::uint32_t color = white ? RGB(255, 255, 255) : RGB(0, 0, 0);
    if (!DrawFineText(dc, angle, m_nColorIndex == 0 ? RGB(255, 255, 255) : RGB(0, 0, 0), true))
      for (const CMoji& g : glyphs) FillGlyph(*this, dc, g, color, true);
  }
  ClearGlyphs();
}

void CDrawArcText::DrawSilhouette(plat::Dc& dc, int dx, int dy, std::int32_t, std::int32_t, std::int32_t) {
  plat::SavedDc saved(dc);
  dc.SetROP2(plat::R2_COPYPEN);
  dc.SelectObject(plat::Pen::Create(plat::PS_SOLID, 0, RGB(0, 0, 0)));
  const Rect& b = m_rcBase;
  const Rect moved{WrapInt((long long)b.left - dx), WrapInt((long long)b.top - dy), WrapInt((long long)b.right - dx),
                   WrapInt((long long)b.bottom - dy)};
  if (textLength != 0)
    DrawTextForBordering(dc, moved, m_nAngle, WrapInt((long long)m_ptCenter.x - dx), WrapInt((long long)m_ptCenter.y - dy));
}

// --- shapes made from the outlines ---

std::unique_ptr<CFrame> CDrawArcText::CreatePictObject() { return MakeShape(ObjectKind::Pict, false); }
std::unique_ptr<CFrame> CDrawArcText::CreateBorderingShape() { return MakeShape(ObjectKind::CutFuchidore, false); }
std::unique_ptr<CFrame> CDrawArcText::CreateCutShape() { return MakeShape(ObjectKind::CutFuchidore, true); }

std::unique_ptr<CFrame> CDrawArcText::MakeShape(ObjectKind kind, bool cut) {
  // The cut line carries the mirror and the turn: its glyphs are placed without them.
  PlaceGlyphs(m_rcBase, m_nAngle, m_ptCenter.x, m_ptCenter.y, !cut);
  std::unique_ptr<CFrame> shape = MakeGlyphShape(*this, kind, cut, glyphs, mirrored);
  ClearGlyphs();
  return shape;
}
