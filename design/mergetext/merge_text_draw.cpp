// Linked text drawing and tracking: the text refreshed from its field before every draw, the field
// name in a dotted frame while the grid shows field names, outlines for cut-only objects, filled
// glyphs or device text for printed ones, the one-tone silhouette, the automatic bordering cut
// frame, and the handles with a rubber band that shows the text itself.
#include <algorithm>
#include <optional>

#include "design/document/document_view.h"
#include "design/document/cut_outline.h"
#include "design/document/tavik_doc.h"
#include "design/document/tracking_dc.h"
#include "design/mergetext/draw_merge_text.h"
#include "design/shell/tavik_app.h"
#include "design/text/cut_frame_follow.h"
#include "design/text/glyph_run.h"
#include "design/text/text_options.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/text_metrics.h"

using plat::Point;
using plat::Rect;

namespace {

bool Prints(const CFrame& f) { return f.m_nOutputMode == 1 || f.m_nOutputMode == 4; }

Rect Shifted(const Rect& r, int dx, int dy) {
  return {WrapInt((long long)r.left - dx), WrapInt((long long)r.top - dy), WrapInt((long long)r.right - dx),
          WrapInt((long long)r.bottom - dy)};
}

}  // namespace

// --- Draw ---

void CDrawMergeText::Draw(plat::Dc& dc) {
  const bool printing = dc.IsPrinting();
  if (!printing) {
    Rect area = TextDrawArea(m_rcPosition.Normalized(), m_nWidthPercent, m_nCharHeight);
    if (m_bAutoBorderCut && m_pCutFrame) area = UnionOfRects(area, m_pCutFrame->m_rcPosition.Normalized());
    if (!MeetsClipBox(dc, area)) return;
  }
  plat::SavedDc saved(dc);
  dc.SetPolyFillMode(plat::WINDING);
  const bool prints = Prints(*this);
  int penWidth = 0;
  if (!prints) penWidth = CutOutlineWidth(dc);
  const auto pen = plat::Pen::Create(plat::PS_SOLID, penWidth,
                                     prints ? theApp().GetColorRgb(m_nColorIndex) : RGB(0, 0, 0));
  // The value of the current record; an empty one leaves the text on show.
  if (const std::u16string value = LookUpValue(); !value.empty() && value != m_strText) {
    m_strText = value;
    m_nCharCount = std::uint16_t(std::min<std::size_t>(value.size(), 0xFFFF));
  }
  std::u16string_view text = std::u16string_view(m_strText).substr(0, m_nCharCount);
  if (!printing && theApp().m_bFieldNameDisplay) {
    text = m_strFieldName;
    plat::SavedDc dotted(dc);
    dc.SelectObject(plat::Pen::Create(plat::PS_DOT, 0, RGB(0, 0, 0)));
    dc.SetROP2(plat::R2_NOTXORPEN);
    dc.SelectStockObject(plat::NULL_BRUSH);
    std::array<Point, 4> corners = CornersOf(m_rcBase);
    if (m_nAngle != 0) RotatePoints(corners.data(), 4, m_ptCenter.x, m_ptCenter.y, m_nAngle);
    dc.Polygon(corners);
  }
  dc.SetROP2(plat::R2_COPYPEN);
  dc.SelectObject(pen);
  if (text.empty() || !IsInCoordinateRange(m_rcBase, m_ptCenter.x, m_ptCenter.y, m_nAngle)) return;
  const bool cutPass = printing && g_nPrintPass == 2;
  if (!cutPass) {
    if (prints) {
      if (!DrawFilled(dc, m_rcBase, m_rcLayout, m_nAngle, m_ptCenter.x, m_ptCenter.y, text, text.size()))
        DrawFilled(dc, m_rcBase, m_rcLayout, m_nAngle, m_ptCenter.x, m_ptCenter.y, text, text.size());
    } else {
      DrawOutline(dc, m_rcBase, m_rcLayout, m_nAngle, m_ptCenter.x, m_ptCenter.y, text, text.size());
    }
  }
  if (m_bAutoBorderCut && m_pCutFrame && (g_nPrintKind == 9 || cutPass || !printing)) {
    UpdateCutFrame();
    m_pCutFrame->Draw(dc);
  }
}

// --- the renderers ---

void CDrawMergeText::DrawOutline(plat::Dc& dc, const Rect& frame, const Rect& layout, int angle, int cx, int cy,
                                 std::u16string_view text, std::size_t count) {
  int percent = 0;
  if (!PlaceGlyphs(frame, layout, angle, {cx, cy}, text, count, true, &percent)) return;
  for (const CMoji& g : m_glyphs) StrokeGlyph(*this, dc, g);
  if (m_bUnderline) {
    dc.BeginPath();
    AddUnderlineFigure(*this, dc, m_glyphs);
    dc.EndPath();
    dc.StrokeAndFillPath();
  }
  ClearGlyphs();
}

void CDrawMergeText::FillGlyphs(plat::Dc& dc, std::uint32_t color, bool ownPen) {
  for (const CMoji& g : m_glyphs) FillGlyph(*this, dc, g, color, ownPen);
}

bool CDrawMergeText::DrawFilled(plat::Dc& dc, const Rect& frame, const Rect& layout, int angle, int cx, int cy,
                                std::u16string_view text, std::size_t count) {
  int percent = 0;
  if (!PlaceGlyphs(frame, layout, angle, {cx, cy}, text, count, true, &percent)) return true;
  const COLORREF color = theApp().GetColorRgb(m_nColorIndex);
  const bool deviceText = g_bTextOutput && HeightOf(frame) <= g_nTextLimitSize && !m_bMirror && !m_bItalic &&
                          Prints(*this);
  bool underline = m_bUnderline != 0;
  if (!deviceText || !DrawDeviceText(dc, percent, angle, color, text.substr(0, count), false)) {
    // Glyphs narrower than a device pixel print as outlines, without the bar.
    if (deviceText) underline = false;
    FillGlyphs(dc, color, false);
  }
  if (underline) FillFigures(dc, color, false, [&] { AddUnderlineFigure(*this, dc, m_glyphs); });
  ClearGlyphs();
  return true;
}

bool CDrawMergeText::DrawDeviceText(plat::Dc& dc, int percent, int angle, std::uint32_t color,
                                    std::u16string_view text, bool silhouette) {
  const auto deviceFont = FittedDeviceFont(dc, silhouette, HeightOf(m_rcBase), angle, m_bBold != 0, m_strFaceName,
                                           m_nDirection != 0, percent);
  if (!deviceFont) return false;
  plat::SavedDc saved(dc);
  dc.SetTextColor(color);
  dc.SelectObject(deviceFont);
  dc.SetBkMode(plat::TRANSPARENT);
  std::u16string characters(text);
  if (m_bReverse) std::reverse(characters.begin(), characters.end());
  TextOutGlyphs(dc, {&m_glyphs}, {characters});
  return true;
}

// --- the silhouette for the view's rasters ---

void CDrawMergeText::DrawSilhouette(plat::Dc& dc, int dx, int dy, std::int32_t, std::int32_t, std::int32_t) {
  plat::SavedDc saved(dc);
  dc.SetROP2(plat::R2_COPYPEN);
  dc.SelectObject(plat::Pen::Create(plat::PS_SOLID, 0, RGB(0, 0, 0)));
  if (m_nCharCount != 0)
    DrawSilhouetteText(dc, Shifted(m_rcBase, dx, dy), Shifted(m_rcLayout, dx, dy), m_nAngle,
                       WrapInt((long long)m_ptCenter.x - dx), WrapInt((long long)m_ptCenter.y - dy));
}

void CDrawMergeText::DrawSilhouetteText(plat::Dc& dc, const Rect& frame, const Rect& layout, int angle, int cx,
                                        int cy) {
  const std::u16string_view text = std::u16string_view(m_strText).substr(0, m_nCharCount);
  int percent = 0;
  if (!PlaceGlyphs(frame, layout, angle, {cx, cy}, text, text.size(), true, &percent)) return;
  const COLORREF color = Prints(*this) && m_nColorIndex == 0 ? RGB(255, 255, 255) : RGB(0, 0, 0);
  const bool deviceText = g_bTextOutput && HeightOf(frame) <= g_nTextLimitSize && !m_bMirror && !m_bItalic &&
                          Prints(*this);
  if (!deviceText || !DrawDeviceText(dc, percent, angle, color, text, true)) FillGlyphs(dc, color, true);
  if (m_bUnderline) FillFigures(dc, color, true, [&] { AddUnderlineFigure(*this, dc, m_glyphs); });
  ClearGlyphs();
}

// --- handles and tracking ---

int CDrawMergeText::GetHandleCursor(int handle) const {
  if (handle == RotationHandle) return kCursorRotation;
  if (handle >= 1 && handle <= 8) return TurnedSizeCursor(handle);
  return kCursorCross;
}

Rect CDrawMergeText::CalcHandleDragRect(int handle, int x, int y, std::uint32_t flags) const {
  return TurnedHandleRect(handle, {x, y}, flags);
}

void CDrawMergeText::MoveHandleTo(int handle, int x, int y, CDocumentView* view, std::uint32_t flags) {
  if (handle == RotationHandle) TrackRotate(view, RotationFromPoint(x, y, flags));
  else TrackResize(CalcHandleDragRect(handle, x, y, flags), view);
}

void CDrawMergeText::TrackResize(const Rect& rect, CDocumentView* view) {
  if (rect == m_rcTrackBase || !IsInCoordinateRange(rect, m_ptCenter.x, m_ptCenter.y, m_nAngle)) return;
  DrawTracking(view, rect, m_nAngle, 1);
}

void CDrawMergeText::TrackRotate(CDocumentView* view, int angle) {
  if (angle == m_nTrackAngle || !IsInCoordinateRange(m_rcTrackBase, m_ptTrackCenter.x, m_ptTrackCenter.y, angle))
    return;
  DrawTracking(view, m_rcTrackBase, angle, 2);
}

void CDrawMergeText::TrackRect(const Rect& rect, CDocumentView* view) {
  if (rect == m_rcTrackBase) return;
  DrawTracking(view, rect, m_nAngle, 0);
}

bool CDrawMergeText::DrawTracking(CDocumentView* view, const Rect& rect, int angle, int mode) {
  int oldAngle;
  Point center;
  if (!PreviousBandPlace(*this, mode, oldAngle, center)) return false;
  const TrackingDc trackingDc(view, &PrepareTrackingDc);
  const std::unique_ptr<plat::Dc>& dc = trackingDc.dc;
  // The band and the text drawn twice in NOT-XOR erase each other.
  auto band = [&](const Rect& r, int a, Point c) {
    const Rect n = r.Normalized();
    std::array<Point, 4> corners = CornersOf(n);
    if (a != 0) RotatePoints(corners.data(), 4, c.x, c.y, a);
    if (dc) {
      if (a != 0) dc->Polygon(corners);
      else dc->Rectangle(n);
      DrawOutline(*dc, n, m_rcLayout, a, c.x, c.y, m_strText, m_nCharCount);
    }
    return corners;
  };
  if (dc && !view->GetTrackingFlag()) band(m_rcTrackBase, oldAngle, center);
  m_nTrackAngle = angle;
  if (mode == 0) center = m_ptTrackCenter = MiddleOf(rect.Normalized());
  m_ptCorners = band(rect, angle, center);
  m_rcTrackBase = rect;
  m_rcTrackPosition = angle != 0 ? CornersBox(m_ptCorners, rect.Normalized()) : rect.Normalized();
  SetDocumentModified();
  return true;
}

void CDrawMergeText::EndTrack(CDocumentView* view, int dragKind) {
  EndTrackWithCutFrame(*this, view, dragKind, m_bAutoBorderCut, m_pCutFrame, [this] { UpdateCutFrame(); });
}
