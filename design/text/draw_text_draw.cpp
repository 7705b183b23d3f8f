// Text box drawing: the visibility test, the pen of each output mode and pass, glyph placement
// for one and several lines, and the three renderers (outlines with the current pen, filled
// outlines or device text in the ink colour, and the two-tone mask).
#include <algorithm>
#include <cmath>

#include "design/document/document_view.h"
#include "design/document/cut_outline.h"
#include "design/document/tavik_doc.h"
#include "design/text/draw_text.h"
#include "design/text/glyph_run.h"
#include "design/text/text_options.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/text_metrics.h"

using plat::Point;
using plat::Rect;

// --- Draw ---

void CDrawText::Draw(plat::Dc& dc) {
  // On screen a box outside the clip box is skipped; printing takes no such shortcut. The cut
  // frame joins the tested area because it can reach beyond the text and would otherwise vanish
  // while still partly in view.
  const bool printing = dc.IsPrinting();
  if (!printing) {
    Rect area = TextDrawArea(m_rcPosition, m_nWidthRatio, m_nCharHeight);
    if (m_bSquareCut && m_pCutFrame) area = UnionOfRects(area, m_pCutFrame->m_rcPosition.Normalized());
    if (!MeetsClipBox(dc, area)) return;
  }
  // Output modes 1 and 4 fill the letters with ink; in other modes the text is stroked as an
  // outline.
  const bool prints = m_nOutputMode == 1 || m_nOutputMode == 4;
  // The print pass word is 2 only in the cut pass of a two-pass job.
  const bool cutPass = printing && g_nPrintPass == 2;
  plat::SavedDc saved(dc);
  // Winding fill keeps overlapping contours of one glyph solid, where alternate fill would leave
  // holes in the overlap.
  dc.SetPolyFillMode(plat::WINDING);
  dc.SetROP2(plat::R2_COPYPEN);
  // The cut pass needs no text pen, since the text block below is skipped too and just the square
  // cut frame can be drawn.
  if (!cutPass) {
    const COLORREF black = RGB(0, 0, 0);
    int width = 0;
    if (!prints) width = CutOutlineWidth(dc);
    dc.SelectObject(plat::Pen::Create(plat::PS_SOLID, width, prints ? theApp().GetColorRgb(m_nColorIndex) : black));
  }
  if (m_nCharCount != 0 && !cutPass) {
    if (prints) DrawFilled(dc, m_rcBase, m_rcText, m_nAngle, m_ptCenter.x, m_ptCenter.y);
    else DrawOutline(dc, m_rcBase, m_rcText, m_nAngle, m_ptCenter.x, m_ptCenter.y);
    // Fitting several lines changes the spacing and height while it lays them out.
    if (m_nLineCount > 1) {
      // The fitted values become the stored ones. PlaceLines steps pictures and cut lines by the
      // stored pair, so they follow what was last drawn. With three 100-unit lines aligned in a
      // frame 360 high, a spacing of 30 is stored.
      m_dLineSpacing = m_dNominalLineSpacing;
      if (m_bAlignBorder) m_nCharHeight = m_nNominalHeight;
    }
  }
  // Outside the cut pass, a print job draws the cut frame just for print kind 9; the screen shows
  // it whenever it is switched on. It is brought up to date first, as the box may have moved or
  // changed size since.
  if (m_bSquareCut && m_pCutFrame && (g_nPrintKind == 9 || cutPass || !printing)) {
    UpdateSquareCut();
    m_pCutFrame->Draw(dc);
  }
}

// --- placement ---

void CDrawText::PlaceOneLine(const Rect& base, int L) {
  // Spreading is the default. The left, centre and right codes count only with bit 0x80 and
  // m_bAlignBorder both set, the same case in which FitTextToFrame starts from the stored width
  // ratio for one line.
  RowAlign align = RowAlign::Spread;
  if ((m_nAlign & 0x80) && m_bAlignBorder) {
    switch (m_nAlign & 0xFF) {
      case 0x80: align = RowAlign::Left; break;
      case 0x81: align = RowAlign::Center; break;
      case 0x82: align = RowAlign::Right; break;
      default: break;
    }
  }
  PlaceGlyphRow(m_glyphs, base, L, m_dPitch, align, m_bVertical != 0);
}

void CDrawText::PlaceLines(const Rect& base, int L, Renderer renderer) {
  // L is the room left over by the fit. With 60 units left and four characters in the reference
  // line, three gaps of 20 result. Outline drawing stores this in m_dPitch, so it must happen
  // before the truncated pitch is taken below.
  if (renderer == Renderer::Outline && m_nRefLineChars > 1) m_dPitch = double(L) / (m_nRefLineChars - 1);
  // Drawing steps the lines by the values the fitting settled on; the shapes by those stored.
  const bool shape = renderer == Renderer::Picture || renderer == Renderer::Cut;
  const int advance = shape ? WrapInt((long long)m_nCharHeight + TruncToInt(m_dLineSpacing))
                            : TruncToInt(m_dNominalLineSpacing + (m_bAlignBorder ? m_nNominalHeight : m_nCharHeight));
  // The filled renderers and the picture count the italic overhang of a line's last glyph.
  const bool overhang = renderer == Renderer::Filled || renderer == Renderer::Mask || renderer == Renderer::Picture;
  const int pitch = TruncToInt(m_dPitch);
  const int width = WidthOf(base);
  for (std::size_t i = 0; i < m_lineGlyphs.size(); ++i) {
    std::vector<CMoji>& glyphs = m_lineGlyphs[i];
    const int k = int(glyphs.size());
    // An empty line is skipped but still uses up its index, so the lines after it keep their
    // distance and the blank row stays visible.
    if (k == 0) continue;
    const int y = WrapInt(base.top + (long long)i * advance);
    int x = base.left;
    // This is a reference: spreading a line writes what remains of its slack back into
    // m_aLineSlack.
    int& slack = m_aLineSlack[i];
    // A justified line shares out its slack; the remainder is kept for the next drawing.
    auto placeSpread = [&] {
      // A single glyph has no gap to widen, so it is centred: a slack of 50 moves it by 25.
      if (k == 1) {
        glyphs[0].Offset(WrapInt((long long)x + slack / 2), y);
        return;
      }
      SharedGaps gaps(slack, k - 1);
      for (int j = 0; j < k; ++j) {
        glyphs[std::size_t(j)].Offset(x, y);
        // There is one gap fewer than glyphs, so none is requested after the last glyph.
        x = WrapInt((long long)x + glyphs[std::size_t(j)].m_nAdvance + (j + 1 < k ? gaps.Next() : 0));
      }
      slack = TruncToInt(gaps.Remaining());
    };
    if (m_bAlignBorder) {
      placeSpread();
      continue;
    }
    // The reference line is the widest one and determined the fit, so it is spread across the
    // whole frame. The other lines use the common pitch and the alignment below.
    if (int(i) == m_nRefLine) {
      placeSpread();
      continue;
    }
    // Starting at minus one pitch cancels the pitch added after the last glyph: three advances of
    // 50 with pitch 10 give -10 + 3 * 60 = 170.
    long long w = -(long long)pitch;
    for (const CMoji& g : glyphs) w += (long long)g.m_nAdvance + pitch;
    if (overhang && !m_bVertical) w += (long long)glyphs.back().m_nExtent - glyphs.back().m_nAdvance;
    // For a frame 300 wide and a line of 170, centring moves the start by 65 and right alignment
    // by 130; other values stay at the left edge.
    if (m_nAlign == 1) x = WrapInt(x + (width - w) / 2);
    else if (m_nAlign == 2) x = WrapInt((long long)x + width - w);
    for (CMoji& g : glyphs) {
      g.Offset(x, y);
      x = WrapInt((long long)x + g.m_nAdvance + pitch);
    }
  }
}

std::vector<std::vector<CMoji>*> CDrawText::LayOutGlyphs(const Rect& base, const Rect& text, int angle, Point center,
                                                         Renderer renderer, int* fitted) {
  int leftover = 0;
  // The fit also builds the glyphs, through MeasureText, so it has to run before any placement. An
  // empty result means that there is nothing to draw.
  if (!FitTextToFrame(base, text, fitted, &leftover)) return {};
  std::vector<std::vector<CMoji>*> lines;
  // The bordering line follows the widest line alone, laid out as one line.
  if (m_nLineCount <= 1 || renderer == Renderer::Bordering) {
    // For several lines, m_glyphs holds the copy of the reference line that MeasureText leaves
    // there.
    PlaceOneLine(base, leftover);
    // The result points into the box's own glyph lists, so callers must finish with it before
    // FreeGlyphs and FreeLineGlyphs.
    lines.push_back(&m_glyphs);
  } else {
    PlaceLines(base, leftover, renderer);
    for (auto& l : m_lineGlyphs) lines.push_back(&l);
  }
  // The cut line stays unmirrored and unturned: it carries both.
  if (renderer == Renderer::Cut) return lines;
  // The angle is applied only while the tracking angle is non-zero, even if the caller passes
  // another one.
  for (auto* line : lines) TurnGlyphs(*line, base, m_bMirror != 0, m_nTrackAngle != 0 ? angle : 0, center);
  return lines;
}

// --- the renderers ---


void CDrawText::DrawOutline(plat::Dc& dc, Rect base, Rect text, int angle, int cx, int cy) {
  int fitted = 0;
  const auto lines = LayOutGlyphs(base, text, angle, {cx, cy}, Renderer::Outline, &fitted);
  for (const auto* line : lines) {
    for (const CMoji& g : *line) StrokeGlyph(*this, dc, g);
    // The underline is collected as a path and stroked with the pen that is already selected, so
    // it matches the letters.
    if (m_bUnderline && !line->empty()) {
      dc.BeginPath();
      AddUnderlineFigure(*this, dc, *line);
      dc.EndPath();
      dc.StrokePath();
    }
  }
  FreeGlyphs();
  FreeLineGlyphs();
}

void CDrawText::DrawFilled(plat::Dc& dc, Rect base, Rect text, int angle, int cx, int cy) {
  int fitted = 0;
  const auto lines = LayOutGlyphs(base, text, angle, {cx, cy}, Renderer::Filled, &fitted);
  if (!lines.empty()) RenderFilled(dc, lines, fitted, angle, theApp().GetColorRgb(m_nColorIndex), Renderer::Filled);
  FreeGlyphs();
  FreeLineGlyphs();
}

void CDrawText::DrawMask(plat::Dc& dc, Rect base, Rect text, int angle, int cx, int cy, int) {
  int fitted = 0;
  const auto lines = LayOutGlyphs(base, text, angle, {cx, cy}, Renderer::Mask, &fitted);
  // The mask is white for colour index 0 in the printed modes and black for everything else.
  const bool white = (m_nOutputMode == 1 || m_nOutputMode == 4) && m_nColorIndex == 0;
  if (!lines.empty()) RenderFilled(dc, lines, fitted, angle, white ? RGB(255, 255, 255) : RGB(0, 0, 0), Renderer::Mask);
  FreeGlyphs();
  FreeLineGlyphs();
}

void CDrawText::RenderFilled(plat::Dc& dc, const std::vector<std::vector<CMoji>*>& lines, int fitted, int angle,
                             COLORREF color, Renderer renderer) {
  // Device text is tried first and the glyph outlines are the fallback. The underline is drawn as
  // a figure in both cases.
  const bool deviceText = DrawDeviceText(dc, lines, fitted, angle, color, renderer);
  const bool ownPen = renderer == Renderer::Mask;
  for (const auto* line : lines) {
    if (!deviceText) {
      for (const CMoji& g : *line) FillGlyph(*this, dc, g, color, ownPen);
    }
    if (m_bUnderline && !line->empty()) FillFigures(dc, color, ownPen, [&] { AddUnderlineFigure(*this, dc, *line); });
  }
}

bool CDrawText::DrawDeviceText(plat::Dc& dc, const std::vector<std::vector<CMoji>*>& lines, int fitted, int angle,
                               COLORREF color, Renderer renderer) {
  // The size compared with the limit is the height of one line, which for a single line is the
  // height of the frame.
  const int size = m_nLineCount > 1 ? m_nCharHeight : HeightOf(m_rcBase);
  // Mirrored or italic text, and text above the size limit, goes back to the outline route.
  if (!g_bTextOutput || size > g_nTextLimitSize || m_bMirror || m_bItalic) return false;
  if (m_nOutputMode != 1 && m_nOutputMode != 4) return false;
  const CDocumentFrame* mainFrame = CTavikDoc::GetMainFrame();
  if (renderer == Renderer::Filled && g_nPrintKind == 9 && mainFrame != nullptr && mainFrame->GetPalette() != nullptr)
    return false;
  const auto deviceFont = FittedDeviceFont(dc, renderer == Renderer::Mask, size, angle, m_bBold != 0, m_strFaceName,
                                           m_bVertical != 0, fitted);
  if (!deviceFont) return false;
  plat::SavedDc saved(dc);
  dc.SetTextColor(color);
  dc.SelectObject(deviceFont);
  dc.SetBkMode(plat::TRANSPARENT);
  const auto font = dc.RealizedFont();
  std::u16string characters;
  if (m_nLineCount > 1) {
    // Each line is reversed on its own, as MeasureText does, so that the characters run in step
    // with the glyphs: the lines "ab" and "cd" become "badc".
    for (const std::u16string& l : m_aLines) characters += m_bReverse ? std::u16string(l.rbegin(), l.rend()) : l;
  } else {
    characters = m_strText.substr(0, m_nCharCount);
    if (m_bReverse) std::reverse(characters.begin(), characters.end());
  }
  std::size_t next = 0;
  for (const auto* line : lines) {
    for (const CMoji& g : *line) {
      if (next >= characters.size() || g.m_pPoints.empty()) break;
      // As the outlines do, a character the face cannot draw prints as a space.
      char16_t c = characters[next++];
      // Glyph index 0 is the font's missing-glyph entry.
      if (font && font->Map(c).index == 0) c = u' ';
      dc.TextOut(g.m_pPoints[0].x, g.m_pPoints[0].y, std::u16string_view(&c, 1));
    }
  }
  return true;
}

// --- the offset drawing hook ---

void CDrawText::DrawSilhouette(plat::Dc& dc, int dx, int dy, std::int32_t, std::int32_t pass, std::int32_t) {
  plat::SavedDc saved(dc);
  dc.SetROP2(plat::R2_COPYPEN);
  dc.SelectObject(plat::Pen::Create(plat::PS_SOLID, 0, RGB(0, 0, 0)));
  // Both rectangles and the centre move by the same amount, so the fit is unchanged and a turned
  // text keeps its shape.
  auto shift = [dx, dy](Rect r) {
    return Rect{WrapInt((long long)r.left - dx), WrapInt((long long)r.top - dy), WrapInt((long long)r.right - dx),
                WrapInt((long long)r.bottom - dy)};
  };
  if (m_nCharCount != 0)
    DrawMask(dc, shift(m_rcBase), shift(m_rcText), m_nAngle, WrapInt((long long)m_ptCenter.x - dx),
             WrapInt((long long)m_ptCenter.y - dy), pass);
}
