// The page preview shared by the template dialogs.

#include "design/document/dialogs/template_preview.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "design/document/document_view.h"
#include "design/document/tavik_doc.h"
#include "design/shell/tavik_app.h"
#include "platform/ui/controls.h"
#include "platform/ui/dialog.h"
#include "platform/ui/paint_surface.h"

namespace template_preview {

namespace {
constexpr ModelFlags kStripModels = 0x617;  // models that print three strips
constexpr plat::COLORREF kBlack = plat::RgbColor(0, 0, 0);
}  // namespace

plat::COLORREF ViewScreenColour(std::size_t index, int setting) {
  if (CDocumentFrame* frame = CTavikDoc::GetMainFrame())
    if (CDocumentView* view = frame->GetActiveView()) return view->GetScreenColors()[index];
  std::uint32_t value = plat::RgbColor(255, 255, 255);
  theApp().GetRegSetting(setting, &value);
  return value;
}

int ShownLengthMm(int lengthMm, ModelFlags model) {
  int mm = std::clamp(lengthMm, 10, 3000);
  mm = std::min(mm, IsMaxLength2000Model(model) ? 2000 : (model & Flag(ModelBit::QLPB1)) ? 1000 : 3000);
  return std::max(mm, IsWideFormatModel(model) ? 30 : 10);
}

int ShownStrips(int strips, ModelFlags model) { return (model & kStripModels) != 0 ? strips : 2; }

int ShownOutputMode(int fileMode, ModelFlags model, bool md16CutterOption) {
  if (model & kStripModels) return 2;
  if ((model & Flag(ModelBit::QLPA13)) && !md16CutterOption) return 4;
  if (model & (Flag(ModelBit::VN1AJ) | Flag(ModelBit::VN1AJ2))) return 4;
  return fileMode;
}

plat::Size PageExtent(const Page& p) {
  const int across = p.layoutMode == 0 ? p.tapeWidth : p.strips == 3 ? 3 * p.tapeWidth - 200 : 2 * p.tapeWidth - 100;
  return p.Upright() ? plat::Size{across, p.length} : plat::Size{p.length, across};
}

Mapping MapPage(const plat::Rect& client, const Page& page) {
  Mapping m;
  const int width = client.Width(), height = client.Height();
  m.mx = width / 20;
  m.my = height / 20;
  // A wide control keeps the page 2 by 3 (upright) or 3 by 2 (turned) within its margins.
  if (page.Upright()) {
    if (width > static_cast<int>(height / 3.0 * 2))
      m.mx = static_cast<int>(0.5 * (width - width / 10.0 - 2 * (height - height / 10.0) / 3.0) + 0.5 * (width / 10.0));
  } else if (height > static_cast<int>(width / 3.0 * 2)) {
    m.my = static_cast<int>(0.5 * (height - height / 10.0 - 2 * (width - width / 10.0) / 3.0) + 0.5 * (height / 10.0));
  }
  m.extent = PageExtent(page);
  const int across = page.Upright() ? m.extent.cx : m.extent.cy;
  const int innerW = std::max(width - 2 * m.mx, 1), innerH = std::max(height - 2 * m.my, 1);
  const double along = double(page.length) / std::max(across, 1);
  m.viewport = page.Upright() ? plat::Size{innerW, std::max(1, static_cast<int>(std::lround(innerW * along)))}
                              : plat::Size{std::max(1, static_cast<int>(std::lround(innerH * along))), innerH};
  return m;
}

Mapping FitPage(const plat::Rect& client, const Page& page) {
  Mapping m = MapPage(client, page);
  const int innerW = std::max(client.Width() - 2 * m.mx, 1), innerH = std::max(client.Height() - 2 * m.my, 1);
  const double scale = std::min({1.0, double(innerW) / std::max(m.viewport.cx, 1), double(innerH) / std::max(m.viewport.cy, 1)});
  m.viewport = {std::max(1, static_cast<int>(m.viewport.cx * scale)), std::max(1, static_cast<int>(m.viewport.cy * scale))};
  return m;
}

void ApplyMapping(plat::Dc& dc, const Mapping& m, plat::Point scroll) {
  dc.SetMapMode(plat::MM_ANISOTROPIC);
  dc.SetWindowOrg(0, 0);
  dc.SetWindowExt(m.extent);
  dc.SetViewportExt(m.viewport);
  dc.SetViewportOrg(m.mx - plat::MulDiv(scroll.x, m.viewport.cx, std::max(m.extent.cx, 1)),
                    m.my - plat::MulDiv(scroll.y, m.viewport.cy, std::max(m.extent.cy, 1)));
}

namespace {
void OutlinePage(plat::Dc& dc, const plat::Size& extent) {
  dc.SelectObject(plat::Pen::Create(plat::PS_SOLID, 0, kBlack));
  dc.SelectObject(plat::Brush::Null());
  dc.Rectangle(0, 0, extent.cx, extent.cy);
}
}  // namespace

void DrawTapePage(plat::Dc& dc, const Page& page, plat::COLORREF colour) {
  const plat::Size extent = PageExtent(page);
  plat::SavedDc saved(dc);
  dc.SetROP2(plat::R2_COPYPEN);
  dc.FillSolidRect(plat::Rect{0, 0, extent.cx, extent.cy}, colour);
  OutlinePage(dc, extent);
}

std::vector<std::pair<int, plat::COLORREF>> StripJoins(const Page& page) {
  if (page.layoutMode == 0) return {};
  const int t = page.tapeWidth;
  std::vector<std::pair<int, plat::COLORREF>> joins = {{t, plat::RgbColor(0, 0, 255)}};
  if (page.strips == 3) joins.push_back({2 * t - 100, plat::RgbColor(0, 0, 255)});
  joins.push_back({t - 100, plat::RgbColor(255, 0, 0)});
  if (page.strips == 3) joins.push_back({2 * t - 200, plat::RgbColor(255, 0, 0)});
  return joins;
}

void DrawStripGuides(plat::Dc& dc, const Page& page) {
  if (page.layoutMode == 0) return;
  const auto joins = StripJoins(page);
  plat::SavedDc saved(dc);
  dc.SetROP2(plat::R2_COPYPEN);
  dc.SelectObject(plat::Brush::Null());
  for (const auto& [at, colour] : joins) {
    dc.SelectObject(plat::Pen::Create(plat::PS_DOT, 0, colour));
    if (page.Upright()) {
      dc.MoveTo(at, 0);
      dc.LineTo(at, page.length);
    } else {
      dc.MoveTo(0, at);
      dc.LineTo(page.length, at);
    }
  }
  OutlinePage(dc, PageExtent(page));
}

void ShowScrollRange(plat::ScrollBar* horizontal, plat::ScrollBar* vertical, int range, bool upright) {
  for (plat::ScrollBar* bar : {horizontal, vertical}) {
    if (bar == nullptr) continue;
    const int barRange = (bar == vertical) == upright ? std::max(range, 0) : 0;
    bar->SetScrollRange(0, barRange);
    if (barRange == 0) bar->SetScrollPos(0);
    bar->EnableWindow(barRange > 0);
    bar->ShowWindow(barRange > 0 ? plat::SW_SHOW : plat::SW_HIDE);
  }
}

int ScrollTarget(int code, int thumb, int pos, int lo, int hi) {
  const int page = std::max(hi / 10, 1), line = std::max(hi / 10 / 5, 1);
  switch (code) {
    case plat::SB_LINEUP: pos = std::max(pos - line, lo); break;
    case plat::SB_LINEDOWN: pos = std::min(pos + line, hi); break;
    case plat::SB_PAGEUP: pos = std::max(pos - page, lo); break;
    case plat::SB_PAGEDOWN: pos = std::min(pos + page, hi); break;
    case plat::SB_THUMBPOSITION:
    case plat::SB_THUMBTRACK: pos = thumb; break;
    case plat::SB_TOP: pos = lo; break;
    case plat::SB_BOTTOM: pos = hi; break;
    default: break;
  }
  return std::clamp(pos, 0, std::max(hi, 0));
}

bool Scroll(plat::ScrollBar& bar, int code, int thumb) {
  int lo = 0, hi = 0;
  bar.GetScrollRange(lo, hi);
  const int pos = bar.GetScrollPos();
  const int target = ScrollTarget(code, thumb, pos, lo, hi);
  if (target == pos) return false;
  bar.SetScrollPos(target);
  return true;
}

bool DrawLabelFile(plat::PaintSurface& surface, const std::filesystem::path& file, int tapeWidthMm,
                   plat::ScrollBar* horizontal, plat::ScrollBar* vertical) {
  CTavikDoc::Preview preview;
  try {
    preview = CTavikDoc::ReadPreview(file);
  } catch (const std::exception&) {
    return false;
  }
  const CTavikDoc& t = *preview.doc;
  CTavikApp& app = theApp();
  const ModelFlags model = app.m_modelFlags;
  const Page page{10 * ShownLengthMm(t.m_pageLengthMm, model), 10 * tapeWidthMm, t.m_layoutMode,
                  ShownStrips(t.m_stripCount, model), t.m_orientation};
  DrawPageObjects(surface, page, preview.backColor.value_or(kViewBackColor), preview.sheetColor.value_or(kViewSheetColor),
                  t.m_objects, ShownOutputMode(t.m_outputMode, model, app.m_modelInfo.GetMD16() != 0), horizontal, vertical);
  return true;
}

void DrawPageObjects(plat::PaintSurface& surface, const Page& page, COLORREF back, COLORREF sheet,
                     const std::vector<std::unique_ptr<CFrame>>& objects, int mode, plat::ScrollBar* horizontal,
                     plat::ScrollBar* vertical) {
  const plat::Rect area = surface.GetClientRect();
  const Mapping mapping = MapPage(area, page);
  plat::Dc& dc = surface.dc();
  surface.FillSolidRect(area, back);
  plat::SavedDc saved(dc);
  // Along the page the preview scrolls: the range is the client size along it in page units,
  // less twice the margin (counted as it is, in pixels), short of the page length.
  const bool upright = page.Upright();
  const int marginAlong = upright ? mapping.my : mapping.mx;
  const int clientAlong = upright ? plat::MulDiv(area.Height(), mapping.extent.cy, mapping.viewport.cy)
                                  : plat::MulDiv(area.Width(), mapping.extent.cx, mapping.viewport.cx);
  ShowScrollRange(horizontal, vertical, std::max(0, 2 * marginAlong - clientAlong + page.length), upright);
  ApplyMapping(dc, mapping, {horizontal ? horizontal->GetScrollPos() : 0, vertical ? vertical->GetScrollPos() : 0});
  DrawTapePage(dc, page, sheet);
  DrawStripGuides(dc, page);

  CTavikApp& app = theApp();
  struct BackColour {
    CTavikApp& app;
    COLORREF saved;
    ~BackColour() { app.m_colorTable[0] = saved; }
  } restore{app, app.m_colorTable[0]};
  app.m_colorTable[0] = sheet;
  for (const auto& obj : objects) {
    obj->SetOutputMode(mode);
    obj->Draw(dc);
  }
}

bool DrawSelectedFile(plat::PaintSurface& surface, const std::filesystem::path& file, int tapeWidthMm,
                      plat::Dialog& dialog, unsigned hbar, unsigned vbar, bool& valid) {
  surface.FillSolidRect(surface.GetClientRect(), kViewBackColor);
  const bool drawn = !file.empty() && DrawLabelFile(surface, file, tapeWidthMm, dialog.Item<plat::ScrollBar>(hbar),
                                                    dialog.Item<plat::ScrollBar>(vbar));
  valid = drawn || file.empty();
  if (plat::Window* ok = dialog.GetDlgItem(plat::IDOK)) ok->EnableWindow(valid);
  return drawn;
}

}  // namespace template_preview
