// Line text placement and drawing: the glyphs spread over the box's width and bent between the
// guide lines, the pen of each output mode, cut outlines, filled outlines or real fonts for
// printed text, the two-tone raster of the offset hook, and the shapes made from the outlines.
#include <algorithm>
#include <cmath>

#include "design/document/document_view.h"
#include "design/document/cut_outline.h"
#include "design/document/geometry_helpers.h"
#include "design/document/tavik_doc.h"
#include "design/linetext/draw_line_text.h"
#include "design/shell/tavik_app.h"
#include "design/text/glyph_run.h"
#include "design/text/text_options.h"
#include "platform/gdi/dc.h"

using plat::Point;
using plat::Rect;

// --- placement ---

bool CDrawLineText::PlaceGlyphs(const Rect& B, const Rect& layout, int angle, Point center, bool turned, int* fitted,
                                std::vector<int>* bands) {
  int w = 0, spare = 0;
  if (!FitToBox(B, layout, &w, &spare)) {
    DeleteGlyphs();
    return false;
  }
  if (fitted != nullptr) *fitted = w;
  // Spread: each gap takes what is left over the gaps left; one character stands in the middle.
  PlaceGlyphRow(m_glyphs, B, spare, m_dPitch, RowAlign::Spread, m_bVertical != 0, m_bSquareText && !m_bVertical);
  // The guide lines, in box-relative coordinates.
  const double H = double(HeightOf(B)), W = double(WidthOf(B));
  if (H != 0) {
    const double y1 = m_ptPattern[0].y * H / 100, y2 = m_ptPattern[1].y * H / 100;
    const double y3 = m_ptPattern[2].y * H / 100, y4 = m_ptPattern[3].y * H / 100;
    auto top = [&](double px) { return W == 0 ? y1 : y1 - (y1 - y2) * px / W; };
    auto bottom = [&](double px) { return W == 0 ? y3 : y3 - (y3 - y4) * px / W; };
    for (CMoji& glyph : m_glyphs) {
      // Wrapped like the glyph's own points: a damaged box may start at INT_MIN.
      glyph.Offset(WrapInt(-(long long)B.left), WrapInt(-(long long)B.top));
      if (!m_bSquareText) {
        // Each point moves between the lines at its own x: the glyph is sheared and stretched.
        for (Point& p : glyph.m_pPoints)
          p.y = RoundDoubleClamped(p.y * (bottom(p.x) - top(p.x)) / H + top(p.x));
      } else {
        // The glyph keeps its shape, scaled into the band common to both edges of its cell.
        const bool cell = glyph.m_nCount >= kGlyphCellPoints;
        const double x0 = cell ? glyph.m_pPoints[m_bItalic ? 3 : 0].x : 0, x1 = cell ? glyph.m_pPoints[1].x : 0;
        const double t0 = top(x0), t1 = top(x1), b0 = bottom(x0), b1 = bottom(x1);
        double t, h;
        if (t0 > t1) {
          t = t0, h = b0 - t0;
          if (t0 + h > b1) h = std::max(b1 - t0, 0.0);
        } else {
          t = t1, h = b1 - t1;
          if (t1 + h > b0) h = std::max(b0 - t1, 0.0);
        }
        for (Point& p : glyph.m_pPoints) p.y = RoundDoubleClamped(p.y * h / H + t);
        if (bands != nullptr) bands->push_back(RoundDoubleClamped(h));
      }
      glyph.Offset(B.left, B.top);
    }
  }
  if (turned) TurnGlyphs(m_glyphs, B, m_bMirror != 0, angle, center);
  return true;
}

// --- drawing ---

void CDrawLineText::Draw(plat::Dc& dc) {
  const bool printing = dc.IsPrinting();
  if (!printing && !MeetsClipBox(dc, TextDrawArea(m_rcPosition, m_nWidthPercent, m_nCharHeight))) return;
  // The cut pass of a two-pass job cuts only the cut shapes: text, printed or cut, belongs to the
  // print pass, as with the text box.
  if (printing && g_nPrintPass == 2) return;
  const bool prints = m_nOutputMode == 1 || m_nOutputMode == 4;
  plat::SavedDc saved(dc);
  dc.SetPolyFillMode(plat::WINDING);
  dc.SetROP2(plat::R2_COPYPEN);
  const int width = prints ? 0 : CutOutlineWidth(dc);
  dc.SelectObject(plat::Pen::Create(plat::PS_SOLID, width, prints ? theApp().GetColorRgb(m_nColorIndex) : RGB(0, 0, 0)));
  if (m_nCharCount == 0) return;
  if (prints) DrawPrinted(dc, m_rcBase, m_rcLayout, m_nAngle, m_ptCenter.x, m_ptCenter.y);
  else DrawCutOutline(dc, m_rcBase, m_rcLayout, m_nAngle, m_ptCenter.x, m_ptCenter.y);
}

void CDrawLineText::DrawCutOutline(plat::Dc& dc, Rect box, Rect layout, int angle, int cx, int cy) {
  if (PlaceGlyphs(box, layout, angle, {cx, cy}, true))
    for (const CMoji& g : m_glyphs) StrokeGlyph(*this, dc, g);
  DeleteGlyphs();
}

void CDrawLineText::DrawPrinted(plat::Dc& dc, Rect box, Rect layout, int angle, int cx, int cy) {
  RenderPrinted(dc, box, layout, angle, {cx, cy}, false);
}

void CDrawLineText::RenderPrinted(plat::Dc& dc, const Rect& box, const Rect& layout, int angle, Point center,
                                  bool mono) {
  int fitted = 0;
  std::vector<int> bands;
  if (!PlaceGlyphs(box, layout, angle, center, true, &fitted, &bands)) return;
  const bool white = (m_nOutputMode == 1 || m_nOutputMode == 4) && m_nColorIndex == 0;
  const COLORREF color = mono ? (white ? RGB(255, 255, 255) : RGB(0, 0, 0)) : theApp().GetColorRgb(m_nColorIndex);
  if (!DrawRealFonts(dc, box, angle, fitted, bands, color, mono)) {
    for (const CMoji& g : m_glyphs) FillGlyph(*this, dc, g, color, mono);
  }
  DeleteGlyphs();
}

bool CDrawLineText::DrawRealFonts(plat::Dc& dc, const Rect& box, int angle, int fitted, const std::vector<int>& bands,
                                  COLORREF color, bool mono) {
  if (!g_bTextOutput || m_bMirror || m_bItalic || !m_bSquareText) return false;
  if (m_nOutputMode != 1 && m_nOutputMode != 4) return false;
  if (bands.size() != m_glyphs.size()) return false;
  if (std::any_of(bands.begin(), bands.end(), [](int h) { return h > g_nTextLimitSize; })) return false;
  const CDocumentFrame* mainFrame = CTavikDoc::GetMainFrame();
  if (!mono && g_nPrintKind == 9 && mainFrame != nullptr && mainFrame->GetPalette() != nullptr) return false;
  // The average width at the fitted percent, read on the main window's screen (the raster of
  // the offset hook: on the drawing context itself).
  plat::Dc screen = plat::Dc::CreateCompatibleDc(nullptr);
  plat::Dc& measure = mono ? dc : screen;
  plat::TextMetrics tm;
  {
    plat::SavedDc kept(measure);
    measure.SelectObject(DeviceFont(HeightOf(box), 0, angle, m_bBold != 0, m_strFaceName));
    measure.GetTextMetrics(&tm);
  }
  const double s = m_bVertical ? 100.0 / std::max(fitted, 1) : fitted / 100.0;
  const int width = std::max(1, TruncToInt(tm.tmAveCharWidth * s));
  if (!mono) {
    // Narrower than a device pixel: outlines draw it better.
    if (dc.LPtoDP(Point{width, 0}).x == dc.LPtoDP(Point{0, 0}).x) return false;
  }
  const std::u16string face = m_bVertical && HasVerticalForms(tm.tmCharSet)
                                  ? (u"@" + m_strFaceName).substr(0, plat::kMaxFaceNameLength)
                                  : m_strFaceName;
  std::u16string characters = m_strText;
  if (m_bReverse) std::reverse(characters.begin(), characters.end());
  plat::SavedDc saved(dc);
  dc.SetTextColor(color);
  dc.SetBkMode(plat::TRANSPARENT);
  dc.SetTextAlign(plat::TA_BASELINE);
  for (std::size_t i = 0; i < m_glyphs.size() && i < characters.size(); ++i) {
    const CMoji& g = m_glyphs[i];
    if (bands[i] == 0 || g.m_nCount < kGlyphCellPoints) {
      // A glyph squeezed to nothing is filled as an outline: a flat line.
      FillGlyph(*this, dc, g, color, mono);
      continue;
    }
    dc.SelectObject(DeviceFont(bands[i], width, angle, m_bBold != 0, face));
    // As the outlines do, a character the face cannot draw prints as a space.
    char16_t c = characters[i];
    if (const auto font = dc.RealizedFont(); font && font->Map(c).index == 0) c = u' ';
    dc.TextOut(g.m_pPoints[3].x, g.m_pPoints[3].y, std::u16string_view(&c, 1));
  }
  return true;
}

void CDrawLineText::DrawSilhouette(plat::Dc& dc, int dx, int dy, std::int32_t, std::int32_t, std::int32_t) {
  plat::SavedDc saved(dc);
  dc.SetROP2(plat::R2_COPYPEN);
  dc.SelectObject(plat::Pen::Create(plat::PS_SOLID, 0, RGB(0, 0, 0)));
  auto shift = [dx, dy](Rect r) {
    return Rect{WrapInt((long long)r.left - dx), WrapInt((long long)r.top - dy), WrapInt((long long)r.right - dx),
                WrapInt((long long)r.bottom - dy)};
  };
  const Point center{WrapInt((long long)m_ptCenter.x - dx), WrapInt((long long)m_ptCenter.y - dy)};
  if (m_nCharCount != 0) RenderPrinted(dc, shift(m_rcBase), shift(m_rcLayout), m_nAngle, center, true);
}

// --- shapes made from the outlines ---

std::unique_ptr<CFrame> CDrawLineText::CreatePictObject() { return MakeShape(ObjectKind::Pict, false); }
std::unique_ptr<CFrame> CDrawLineText::CreateBorderingShape() { return MakeShape(ObjectKind::CutFuchidore, false); }
std::unique_ptr<CFrame> CDrawLineText::CreateCutShape() { return MakeShape(ObjectKind::CutFuchidore, true); }

std::unique_ptr<CFrame> CDrawLineText::MakeShape(ObjectKind kind, bool cut) {
  // A text that does not fit places no glyphs: an empty picture, no line.
  PlaceGlyphs(m_rcBase, m_rcLayout, m_nAngle, m_ptCenter, !cut);
  std::unique_ptr<CFrame> shape = MakeGlyphShape(*this, kind, cut, m_glyphs, m_bMirror);
  DeleteGlyphs();
  return shape;
}
