// Text box with border drawing: the frame outline, the frame and text pens of each output mode and
// print pass, the three text renderers (filled outlines or device text, cut outlines, the
// bordering silhouette), the clip to the turned text rectangle and the per-colour copies.
#include <algorithm>
#include <optional>

#include "design/bordertext/draw_frame_text.h"
#include "design/document/cut_outline.h"
#include "design/document/document_view.h"
#include "design/document/tavik_doc.h"
#include "design/text/glyph_run.h"
#include "design/text/text_options.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/text_metrics.h"

using plat::Point;
using plat::Rect;

namespace {

// One type byte per corner, in the order PutRect writes the points. MakeOutline appends the same
// four after an underline box, so point and type lists stay the same length.
constexpr std::uint8_t kRectTypes[4] = {6, 2, 2, 3};
constexpr COLORREF kBlack = RGB(0, 0, 0), kWhite = RGB(255, 255, 255);

// Splits the output modes in two: modes 1 and 4 draw in the box's colours, any other mode draws
// black outlines for cutting.
bool Prints(int outputMode) { return outputMode == 1 || outputMode == 4; }

// The offset is subtracted, so it names the point that becomes the new origin: {100, 50, 300, 90}
// shifted by (100, 50) gives {0, 0, 200, 40}. Widening to long long first keeps the subtraction
// itself from overflowing.
Rect Shifted(const Rect& r, int dx, int dy) {
  return {WrapInt((long long)r.left - dx), WrapInt((long long)r.top - dy), WrapInt((long long)r.right - dx),
          WrapInt((long long)r.bottom - dy)};
}

// Needs room for four points and four types. Both frame rectangles come through here and so run
// the same way round: a winding fill would cover the inside as well, and the ring stays open
// because the fill is alternate.
void PutRect(Point* points, std::uint8_t* types, const Rect& r) {
  points[0] = {r.left, r.top};
  points[1] = {r.right, r.top};
  points[2] = {r.right, r.bottom};
  points[3] = {r.left, r.bottom};
  std::copy(kRectTypes, kRectTypes + 4, types);
}

}  // namespace

// --- the frame outline ---

int CDrawFrameText::BuildFrameOutline(Point* points, std::uint8_t* types, int defaultCount) const {
  // Writes eight points and types whatever the frame style, so callers must pass arrays of eight
  // even when the returned count is 4. The count tells how many of them belong to the outline.
  const Rect outer = m_rcBase.Normalized();
  Rect inner{0, 0, 0, 0};
  if (m_nFrameStyle == 1) {
    const long long b = TruncToInt(m_dBorderWidth);
    // A border of 3 on {0, 0, 100, 40} gives {3, 3, 97, 37}. A border of 30 gives {30, 30, 70,
    // 10}, whose height is -20, so the inner rectangle falls back to the outer one.
    inner = {WrapInt(outer.left + b), WrapInt(outer.top + b), WrapInt(outer.right - b), WrapInt(outer.bottom - b)};
    // A border wider than half the box leaves no inside: the ring is empty, not turned inside out.
    if (WidthOf(inner) < 0 || HeightOf(inner) < 0) inner = outer;
  }
  PutRect(points, types, outer);
  PutRect(points + 4, types + 4, inner);
  const int count = m_nFrameStyle == 2 ? 4 : m_nFrameStyle == 1 ? 8 : defaultCount;
  // The turn comes last, on finished corners, because the inner rectangle can be worked out by
  // plain insets just as long as the box is upright.
  if (m_nAngle != 0) RotatePoints(points, count, m_ptCenter.x, m_ptCenter.y, m_nAngle);
  return count;
}

// Returns the frame upright and leaves the turn to the caller, unlike BuildFrameOutline: the
// pictures turn the points themselves, while the cut shape keeps them unturned. Without a frame
// style it returns 0 and writes nothing.
int CDrawFrameText::FrameFigure(Point* points, std::uint8_t* types) const {
  const Rect outer = m_rcBase.Normalized();
  if (m_nFrameStyle != 1 && m_nFrameStyle != 2) return 0;
  PutRect(points, types, outer);
  if (m_nFrameStyle == 2) return 4;
  const long long b = TruncToInt(m_dBorderWidth);
  PutRect(points + 4, types + 4,
          {WrapInt(outer.left + b), WrapInt(outer.top + b), WrapInt(outer.right - b), WrapInt(outer.bottom - b)});
  return 8;
}

// Narrows the clip of the DC and does not restore it, so the caller must hold a SavedDc around the
// call. The corners are turned one by one because a plain clip rectangle could not follow a
// slanted box.
bool CDrawFrameText::ClipToTextRect(plat::Dc* dc, int l, int t, int r, int b, int angle, int cx, int cy) const {
  if (dc == nullptr) return false;
  const Point corners[4] = {RotatePointAbout(l, t, cx, cy, angle), RotatePointAbout(r, t, cx, cy, angle),
                            RotatePointAbout(r, b, cx, cy, angle), RotatePointAbout(l, b, cx, cy, angle)};
  dc->BeginPath();
  dc->MoveTo(corners[0]);
  for (int i = 1; i < 4; ++i) dc->LineTo(corners[i]);
  dc->CloseFigure();
  dc->EndPath();
  // Intersects with the clip already set, so an update region or an outer clip still holds.
  dc->SelectClipPath(plat::RGN_AND);
  return true;
}

// --- Draw ---

void CDrawFrameText::Draw(plat::Dc& dc) {
  const bool printing = dc.IsPrinting();
  if (!printing) {
    // Skips boxes outside the clip when not printing. The cut frame's rectangle is joined in
    // because it may reach beyond the text, and a repaint touching just that part must still get
    // through.
    Rect area = TextDrawArea(m_rcPosition, m_nWidthPercent, m_nCharHeight);
    if (m_bSquareCut && m_pCutFrame) area = UnionOfRects(area, m_pCutFrame->m_rcPosition.Normalized());
    if (!MeetsClipBox(dc, area)) return;
  }
  const bool prints = Prints(m_nOutputMode);
  // Outside a print job every draw is of the printed layer.
  const int pass = printing ? g_nPrintPass : 1;
  // Picks the pen for frame and text alike. Outside a print job it is a hairline; in print pass 1
  // the colour modes keep the hairline and the others take CutOutlineWidth. Other passes get no
  // pen, and the DC keeps the one it has.
  auto pen = [&](COLORREF color) -> std::optional<plat::Pen> {
    if (!printing) return plat::Pen::Create(plat::PS_SOLID, 0, prints ? color : kBlack);
    if (pass != 1) return std::nullopt;
    if (prints) return plat::Pen::Create(plat::PS_SOLID, 0, color);
    return plat::Pen::Create(plat::PS_SOLID, CutOutlineWidth(dc), kBlack);
  };
  {
    // This scope ends before the text starts, so the frame's pen and drawing mode are undone and
    // the text sets up its own state.
    plat::SavedDc saved(dc);
    dc.SetROP2(plat::R2_COPYPEN);
    if (auto framePen = pen(theApp().GetColorRgb(m_nFrameColor))) dc.SelectObject(*framePen);
    Point points[8];
    std::uint8_t types[8];
    // An empty text suppresses the frame too, and so do the print passes other than 1.
    if (m_nTextLength != 0 && pass == 1 && (m_nFrameStyle == 1 || m_nFrameStyle == 2)) {
      const int count = BuildFrameOutline(points, types, 8);
      if (prints) {
        // One path of both rectangles: the alternate fill leaves the border ring open inside.
        FillFigures(dc, theApp().GetColorRgb(m_nFrameColor), false, [&] { DrawPath(dc, points, types, count); });
      } else {
        DrawPath(dc, points, types, count);
      }
    }
  }
  plat::SavedDc saved(dc);
  dc.SetPolyFillMode(plat::WINDING);
  dc.SetROP2(plat::R2_COPYPEN);
  // Must run before the measuring step, which wraps the text to the width of m_textRect. The text
  // calls below read both m_textRect and m_textBox, so neither step can move behind them.
  ComputeTextRects();
  MeasureTextBoxStep();
  if (auto textPen = pen(theApp().GetColorRgb(m_nColorIndex))) dc.SelectObject(*textPen);
  if (m_nTextLength == 0) return;
  if (pass == 1) {
    // Confines the text clip to this block; otherwise the cut frame drawn afterwards would be
    // clipped to the text rectangle as well.
    plat::SavedDc clip(dc);
    const Rect& t = m_textRect;
    const Rect& b = m_textBox;
    if (m_bFixedSize == 1 && m_bAutoLineBreak == 1)
      ClipToTextRect(&dc, t.left, t.top, t.right, t.bottom, m_nAngle, m_ptCenter.x, m_ptCenter.y);
    if (prints) {
      if (DrawTextPrint(&dc, t.left, t.top, t.right, t.bottom, b.left, b.top, b.right, b.bottom, m_nAngle,
                        m_ptCenter.x, m_ptCenter.y) == 0)
        DrawTextPrint(&dc, t.left, t.top, t.right, t.bottom, b.left, b.top, b.right, b.bottom, m_nAngle, m_ptCenter.x,
                      m_ptCenter.y);
    } else {
      DrawTextCut(&dc, t.left, t.top, t.right, t.bottom, b.left, b.top, b.right, b.bottom, m_nAngle, m_ptCenter.x,
                  m_ptCenter.y);
    }
  }
  // In a print job the cut frame goes out in pass 2, apart from the text of pass 1; with print
  // kind 9 the pass does not matter. It is updated first so that it is drawn from the box's
  // present state.
  if (m_bSquareCut && m_pCutFrame && (g_nPrintKind == 9 || pass == 2 || !printing)) {
    UpdateCutFrame();
    m_pCutFrame->Draw(dc);
  }
}

// Draws a copy with some colours set to index 0, so neither the colours nor the layout fields that
// Draw recalculates change in this box. With which 0 the non-CMYK colours are zeroed, with 1 the
// CMYK ones; any other value leaves both colours as they are.
void CDrawFrameText::DrawInColorZero(plat::Dc& dc, std::int32_t which) {
  if (!Prints(m_nOutputMode)) return;
  std::unique_ptr<CFrame> copy = CloneForUndo();
  auto* c = static_cast<CDrawFrameText*>(copy.get());
  auto suppress = [&](std::int32_t& color) {
    if (color == 0) return;
    if ((which == 0 && !c->IsCmykColor(color)) || (which == 1 && c->IsCmykColor(color))) color = 0;
  };
  suppress(c->m_nFrameColor);
  suppress(c->m_nColorIndex);
  c->Draw(dc);
}

// --- the text renderers ---

int CDrawFrameText::DrawTextPrint(plat::Dc* dc, int l, int t, int r, int b, int bl, int bt, int br, int bb, int angle,
                                  int cx, int cy) {
  return RenderText(dc, {l, t, r, b}, {bl, bt, br, bb}, angle, {cx, cy}, 0);
}

void CDrawFrameText::DrawTextCut(plat::Dc* dc, int l, int t, int r, int b, int bl, int bt, int br, int bb, int angle,
                                 int cx, int cy) {
  RenderText(dc, {l, t, r, b}, {bl, bt, br, bb}, angle, {cx, cy}, 1);
}

int CDrawFrameText::DrawTextForBordering(plat::Dc* dc, int l, int t, int r, int b, int bl, int bt, int br, int bb,
                                         int angle, int cx, int cy, int) {
  return RenderText(dc, {l, t, r, b}, {bl, bt, br, bb}, angle, {cx, cy}, 2);
}

// Shared body of the three renderers: route 0 fills in colour, 1 strokes the outlines for cutting,
// 2 fills the silhouette. It returns 0 just for a null DC; text that could not be placed still
// returns 1 and draws nothing.
int CDrawFrameText::RenderText(plat::Dc* dc, const Rect& textRect, const Rect& textBox, int angle, Point center,
                               int route) {
  if (dc == nullptr) return 0;
  int percent = 0;
  // The renderers draw every line: a fixed box with automatic line break is clipped by its caller.
  const std::vector<PlacedLine> lines = PlaceGlyphs(textRect, textBox, angle, center, true, 1, &percent);
  // The cut route never tries device text, since a cutter needs outlines. On the other routes a
  // true result means the glyphs are already on the DC, and filling them again would draw them
  // twice.
  if (!lines.empty() && !(route != 1 && DrawFineText(*dc, lines, textRect, percent, angle, route))) {
    const bool mono = route == 2;
    // In the silhouette of a colour mode, index 0 comes out white and any other index black;
    // outside the colour modes the silhouette is black throughout.
    const COLORREF color = !mono ? theApp().GetColorRgb(m_nColorIndex)
                           : Prints(m_nOutputMode) && m_nColorIndex == 0 ? kWhite
                                                                         : kBlack;
    for (const PlacedLine& line : lines) {
      for (const CMoji& g : *line.glyphs) {
        if (route == 1) StrokeGlyph(*this, *dc, g);
        else FillGlyph(*this, *dc, g, color, mono);
      }
      if (!m_bUnderline || line.glyphs->empty()) continue;
      if (route == 1) {
        dc->BeginPath();
        AddUnderlineFigure(*this, *dc, *line.glyphs);
        dc->EndPath();
        dc->StrokePath();
      } else {
        FillFigures(*dc, color, mono, [&] { AddUnderlineFigure(*this, *dc, *line.glyphs); });
      }
    }
  }
  // The entries of lines point into the member glyph lists, so clearing has to wait until the last
  // line is drawn.
  ClearGlyphs();
  ClearLineGlyphs();
  return 1;
}

// Draws small text with a device font. False means nothing was drawn and RenderText must fill the
// outlines; true means the glyphs are done, even when no font could be fitted and they were filled
// here.
bool CDrawFrameText::DrawFineText(plat::Dc& dc, const std::vector<PlacedLine>& lines, const Rect& textRect,
                                  int percent, int angle, int route) {
  const bool bordering = route == 2;
  if (m_bMirrored || m_bItalic || !Prints(m_nOutputMode) || !g_bTextOutput) return false;
  const CDocumentFrame* mainFrame = CTavikDoc::GetMainFrame();
  if (!bordering && g_nPrintKind == 9 && mainFrame != nullptr && mainFrame->GetPalette() != nullptr) return false;
  const bool several = m_nLineCount > 1, fixed = m_bFixedSize == 1;
  const long long L = g_nTextLimitSize, H = HeightOf(textRect);
  // For several lines h is one line's share of the height, gaps included, while the silhouette
  // compares the whole height with the limit.
  const long long h = several && !bordering ? H / m_nLineCount : H;
  // A fixed box passes when either height is within the limit. A free box of several lines goes by
  // its line height: with a limit of 20, a height of 90 and three lines, h is 30, but a line
  // height of 20 still passes.
  const bool small = (h <= L && m_nCharHeight <= L) || (fixed && (h <= L || m_nCharHeight <= L)) ||
                     (!fixed && (several && !bordering ? m_nLineCharHeight <= L : h <= L));
  if (!small) return false;

  int height;
  // LayoutGlyphs has already fitted m_nLineCharHeight to the rectangle during placement, so it is
  // read here as it stands.
  if (several) height = m_nLineCharHeight;
  else if (!fixed) height = TruncToInt(double(H));
  else if (m_bAutoLineBreak == 1 && !bordering) height = m_nCharHeight;
  else height = TruncToInt(double(std::min<long long>(H, m_nCharHeight)));
  // The cast turns a negative index into a huge one, so the single size test rejects it as well
  // and the overall percent stays in use.
  if (several && !bordering && std::size_t(m_nLongestLineIndex) < m_lineWidthPercents.size())
    percent = m_lineWidthPercents[std::size_t(m_nLongestLineIndex)];
  const auto deviceFont =
      FittedDeviceFont(dc, bordering, height, angle, m_bBold != 0, m_strFaceName, m_bVertical != 0, percent);
  if (!deviceFont) {
    // Narrower than a device pixel: the outlines draw it better (the strip would be thinner still).
    const COLORREF color = theApp().GetColorRgb(m_nColorIndex);
    for (const PlacedLine& line : lines)
      for (const CMoji& g : *line.glyphs) FillGlyph(*this, dc, g, color, false);
    return true;
  }
  const COLORREF color = bordering ? (m_nColorIndex == 0 ? kWhite : kBlack) : theApp().GetColorRgb(m_nColorIndex);
  std::vector<const std::vector<CMoji>*> runs;
  std::vector<std::u16string> characters;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::u16string chars = several ? (i < m_lines.size() ? m_lines[i] : u"") : m_strText.substr(0, m_nTextLength);
    // MeasureTextWidth built the glyphs from the reversed line, so the characters must be reversed
    // too, or character and glyph position would no longer pair up.
    if (m_bReverseOrder) std::reverse(chars.begin(), chars.end());
    runs.push_back(lines[i].glyphs);
    characters.push_back(std::move(chars));
  }
  {
    // Font, text colour and background mode are put back before the underline is filled.
    plat::SavedDc saved(dc);
    dc.SetTextColor(color);
    dc.SelectObject(deviceFont);
    dc.SetBkMode(plat::TRANSPARENT);
    TextOutGlyphs(dc, runs, characters);
  }
  if (m_bUnderline) {
    for (const auto* run : runs)
      if (!run->empty()) FillFigures(dc, color, bordering, [&] { AddUnderlineFigure(*this, dc, *run); });
  }
  return true;
}

// --- the bordering silhouette ---

void CDrawFrameText::DrawSilhouette(plat::Dc& dc, int dx, int dy, std::int32_t distance, std::int32_t scale,
                                    std::int32_t reserved) {
  DrawForBordering(&dc, dx, dy, distance, scale, reserved);
}

void CDrawFrameText::DrawForBordering(plat::Dc* dc, int ox, int oy, int, int scale, int) {
  if (dc == nullptr) return;
  const bool prints = Prints(m_nOutputMode);
  {
    plat::SavedDc saved(*dc);
    // Frame and text choose black or white separately, each from its own colour index, so a white
    // frame can surround black letters.
    const COLORREF frame = prints && m_nFrameColor == 0 ? kWhite : kBlack;
    dc->SetROP2(plat::R2_COPYPEN);
    dc->SelectObject(plat::Pen::Create(plat::PS_SOLID, 0, frame));
    Point points[8];
    std::uint8_t types[8];
    if (m_nFrameStyle == 1 || m_nFrameStyle == 2) {
      const int count = BuildFrameOutline(points, types, 8);
      // BuildFrameOutline has turned the points about the unshifted centre, so the offset is taken
      // off afterwards. The text below goes the other way: rectangles and centre are shifted first
      // and the turn follows, which lands in the same place.
      for (int i = 0; i < count; ++i) points[i] = {WrapInt((long long)points[i].x - ox), WrapInt((long long)points[i].y - oy)};
      FillFigures(*dc, frame, false, [&] { DrawPath(*dc, points, types, count); });
    }
  }
  plat::SavedDc saved(*dc);
  dc->SetPolyFillMode(plat::WINDING);
  dc->SetROP2(plat::R2_COPYPEN);
  dc->SelectObject(plat::Pen::Create(plat::PS_SOLID, 0, prints && m_nColorIndex == 0 ? kWhite : kBlack));
  ComputeTextRects();
  MeasureTextBoxStep();
  // Shifts copies and leaves the members in document coordinates, which later draws and
  // measurements start from.
  const Rect t = Shifted(m_textRect, ox, oy), b = Shifted(m_textBox, ox, oy);
  const Point c{WrapInt((long long)m_ptCenter.x - ox), WrapInt((long long)m_ptCenter.y - oy)};
  if (m_bFixedSize == 1 && m_bAutoLineBreak == 1) ClipToTextRect(dc, t.left, t.top, t.right, t.bottom, m_nAngle, c.x, c.y);
  // An empty text skips just the letters; the frame has been filled by now, whereas Draw leaves
  // out both.
  if (m_nTextLength != 0)
    DrawTextForBordering(dc, t.left, t.top, t.right, t.bottom, b.left, b.top, b.right, b.bottom, m_nAngle, c.x, c.y,
                         scale);
}

// --- outline objects ---

std::unique_ptr<CFrame> CDrawFrameText::CreateTextPict() { return MakeOutline(0); }
std::unique_ptr<CFrame> CDrawFrameText::CreatePictObject() { return MakeOutline(1); }
std::unique_ptr<CFrame> CDrawFrameText::CreateBorderingShape() { return MakeOutline(2); }
std::unique_ptr<CFrame> CDrawFrameText::CreateCutShape() { return MakeOutline(3); }

// Makes a picture of the frame alone. With no frame style the count is 0 and the picture comes
// back without points, not as null.
std::unique_ptr<CFrame> CDrawFrameText::CreateFramePict() {
  std::unique_ptr<CFrame> pict = MakeOutlineShape(ObjectKind::Pict, m_rcPosition);
  OutlineFields* fields = GetOutlineFields(pict.get());
  if (fields == nullptr) return pict;
  fields->extentWidth = WidthOf(m_rcPosition);
  fields->extentHeight = HeightOf(m_rcPosition);
  Point points[8];
  std::uint8_t types[8];
  const int count = FrameFigure(points, types);
  if (m_nAngle != 0 && count > 0) RotatePoints(points, count, m_ptCenter.x, m_ptCenter.y, m_nAngle);
  fields->points.assign(points, points + count);
  fields->types.assign(types, types + count);
  ClearGlyphs();
  ClearLineGlyphs();
  return pict;
}

// Kinds 0 and 1 make pictures, 1 with the frame added; 2 makes the bordering shape and 3 the cut
// shape with the frame. When nothing can be outlined, pictures come back empty but the other two
// give nullptr, so callers must test for it.
std::unique_ptr<CFrame> CDrawFrameText::MakeOutline(int kind) {
  const bool picture = kind <= 1, cut = kind == 3, bordering = kind == 2;
  // The bordering line follows the one-line glyph list, which a box of several lines has not.
  if (bordering && m_nLineCount > 1) return nullptr;
  ComputeTextRects();
  MeasureTextBoxStep();
  const Rect on = cut ? m_rcBase : m_rcPosition;
  std::unique_ptr<CFrame> shape = MakeOutlineShape(picture ? ObjectKind::Pict : ObjectKind::CutFuchidore, on);
  OutlineFields* fields = GetOutlineFields(shape.get());
  if (fields == nullptr) return picture ? std::move(shape) : nullptr;
  fields->extentWidth = WidthOf(on);
  fields->extentHeight = HeightOf(on);
  // The cut shape takes its glyphs unturned and unmirrored, because angle and mirroring travel
  // with the shape. Wrap rule 2 marks lines outside a wrapped fixed box as not visible; rule 0
  // switches that off for the bordering.
  const std::vector<PlacedLine> lines =
      PlaceGlyphs(m_textRect, m_textBox, m_nAngle, m_ptCenter, !cut, bordering ? 0 : 2, nullptr);
  if (lines.empty()) return picture ? std::move(shape) : nullptr;
  for (const PlacedLine& line : lines) {
    if (!line.visible) continue;
    for (const CMoji& g : *line.glyphs) {
      // The first kGlyphCellPoints points describe the glyph's cell, not its outline. They are
      // skipped in points and types alike, and a glyph that has nothing more adds nothing.
      if (g.m_nCount <= kGlyphCellPoints) continue;
      fields->points.insert(fields->points.end(), g.m_pPoints.begin() + kGlyphCellPoints, g.m_pPoints.end());
      fields->types.insert(fields->types.end(), g.m_pTypes.begin() + kGlyphCellPoints, g.m_pTypes.end());
    }
    // The test for an empty line guards front() and back(), which are undefined on an empty
    // vector.
    if (m_bUnderline && !bordering && !line.glyphs->empty()) {
      const auto box = UnderlineFigure(line.glyphs->front(), line.glyphs->back());
      fields->points.insert(fields->points.end(), box.begin(), box.end());
      fields->types.insert(fields->types.end(), kRectTypes, kRectTypes + 4);
    }
  }
  ClearGlyphs();
  ClearLineGlyphs();
  if (kind == 1 || cut) {
    Point points[8];
    std::uint8_t types[8];
    const int count = FrameFigure(points, types);
    // Glyphs of a picture were turned by PlaceGlyphs, so its frame is turned here to match.
    if (kind == 1 && m_nAngle != 0 && count > 0) RotatePoints(points, count, m_ptCenter.x, m_ptCenter.y, m_nAngle);
    fields->points.insert(fields->points.end(), points, points + count);
    fields->types.insert(fields->types.end(), types, types + count);
  }
  if (fields->points.empty()) return picture ? std::move(shape) : nullptr;
  // Runs after glyphs, underlines and frame are collected, so that they move together. With the
  // base at (200, 100) a point at (230, 140) becomes (30, 40), relative to the corner of the base
  // rectangle.
  if (cut) {
    for (Point& p : fields->points)
      p = {WrapInt((long long)p.x - m_rcBase.left), WrapInt((long long)p.y - m_rcBase.top)};
    CarryPlacementTo(*shape);
    shape->m_rcPosition = m_rcPosition;
    shape->m_rcTrackPosition = m_rcTrackPosition;
    shape->m_rcTrackBase = m_rcTrackBase;
    // Hands mirroring on as a flag, since the points themselves were placed unmirrored.
    fields->mirror = m_bMirrored;
  }
  return shape;
}
