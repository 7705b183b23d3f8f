// The tape-mode preview: its mapping of the tape into the drawing area, the scroll bars along
// the tape and the drawing.

#include "design/view/dialogs/tape_mode_preview.h"

#include <algorithm>
#include <cmath>

#include "design/document/frame.h"
#include "design/shell/model_flags.h"
#include "design/shell/tavik_app.h"
#include "platform/gdi/dc.h"
#include "platform/ui/application.h"
#include "platform/ui/paint_surface.h"

using plat::Point;
using plat::Size;

namespace {

// Shows a tape layout, whole or enlarged to the drawing area, with scrolling along the tape. Map
// turns tape size, view and scroll position into a scale, scroll ranges and an origin;
// CurrentMapping feeds it the dialog's state. SetupScrollBars and DrawTapePreview both go through
// CurrentMapping, so bars and picture agree. Resizing, switching the view or scrolling changes
// that state and invalidates the area, whose painter then draws afresh.
constexpr unsigned kApplicationIcon = 128;
constexpr int kShortestDrawnTape = 4000;  // 0.1 mm: a tape of 400 mm or less is drawn 400 mm long

// A scroll range below 2 units scrolls nothing.
int UsableRange(double range) { return range < 2 ? 0 : int(range); }

}  // namespace

CTapeModePreview::CTapeModePreview(plat::Window* parent) : plat::Dialog(IDD, parent) {}

// Works from its arguments alone. Take orientation 2, one 100 mm strip, a tape of up to 400 mm and
// an area of 400 by 200 pixels: the extent is 4000 by 1000, the margins 20 and 10. The full view
// takes the smaller scale, 0.09, and has no range; the enlarged one takes 0.18 and gets a
// horizontal range of 4000 - 360 / 0.18 = 2000.
TapePreviewMapping CTapeModePreview::Map(int lengthMm, int widthMm, int multiStrip, int strips, int orientation,
                                        bool fullView, bool wideFormat, Size client, int scrollPos) {
  TapePreviewMapping m;
  const int length = std::clamp(lengthMm, wideFormat ? 30 : 10, 2000);
  m.drawnLength = length <= 400 ? kShortestDrawnTape : length * 10;
  m.drawnWidth = widthMm * 10;
  // Every strip after the first adds its width less 10 mm: with 100 mm strips, two give 1900 and
  // three 2800.
  if (multiStrip) m.drawnWidth = strips == 3 ? 3 * widthMm * 10 - 200 : 2 * widthMm * 10 - 100;
  const bool across = orientation == 1;  // the tape runs down the window
  m.extent = across ? Size{m.drawnWidth, m.drawnLength} : Size{m.drawnLength, m.drawnWidth};
  const int marginX = client.cx / 20, marginY = client.cy / 20;
  const double usableX = client.cx - 2 * marginX, usableY = client.cy - 2 * marginY;
  const double sx = usableX / std::max(1, m.extent.cx), sy = usableY / std::max(1, m.extent.cy);
  m.scale = fullView ? std::min(sx, sy) : across ? sx : sy;
  // An area of no size gives scale 0, which the ranges below divide by.
  if (m.scale <= 0) m.scale = 1e-6;
  // In units: the drawn size with both margins beyond what the area shows.
  const auto range = [&](int drawn, int margin, int size) { return UsableRange(drawn + (2 * margin - size) / m.scale); };
  m.rangeX = range(m.extent.cx, marginX, client.cx);
  m.rangeY = range(m.extent.cy, marginY, client.cy);
  const int pixelsX = int(std::lround(m.extent.cx * m.scale)), pixelsY = int(std::lround(m.extent.cy * m.scale));
  const int alongRange = across ? m.rangeY : m.rangeX;
  const int alongMargin = across ? marginY : marginX;
  const int alongClient = across ? client.cy : client.cx, alongPixels = across ? pixelsY : pixelsX;
  int along;
  // A position left from a larger range is held within the new one. In the example above, position
  // 2000 puts the start at 20 - 360 = -340 and so the far end 20 pixels from the edge.
  if (alongRange > 0) along = alongMargin - int(std::lround(std::clamp(scrollPos, 0, alongRange) * m.scale));
  else along = fullView ? (alongClient - alongPixels) / 2 : alongMargin;
  const int crossPixels = across ? pixelsX : pixelsY, crossClient = across ? client.cx : client.cy;
  const int cross = (crossClient - crossPixels) / 2;
  m.origin = across ? Point{cross, along} : Point{along, cross};
  return m;
}

const plat::CommandMap& CTapeModePreview::GetCommandMap() const {
  static const plat::CommandMap map(&plat::Dialog::GetCommandMap(), {
      plat::on::Control(IDC_FULL_VIEW, plat::BN_CLICKED, &CTapeModePreview::OnFullView),
      plat::on::Control(IDC_EXPAND_VIEW, plat::BN_CLICKED, &CTapeModePreview::OnExpandView),
      plat::on::Notify(IDC_HSCROLL, plat::SBN_NOTIFY_SCROLL, &CTapeModePreview::OnScroll),
      plat::on::Notify(IDC_VSCROLL, plat::SBN_NOTIFY_SCROLL, &CTapeModePreview::OnScroll),
  });
  return map;
}

bool CTapeModePreview::OnInitDialog() {
  plat::Dialog::OnInitDialog();
  m_sbVert = Item<plat::ScrollBar>(IDC_VSCROLL);
  m_sbHorz = Item<plat::ScrollBar>(IDC_HSCROLL);
  for (plat::ScrollBar* bar : {m_sbVert, m_sbHorz}) {
    if (bar == nullptr) continue;
    bar->SetScrollRange(0, 0);
    bar->SetScrollPos(0);
    bar->ShowWindow(plat::SW_HIDE);
  }
  // The painter captures this, so the dialog must outlive its use by the area.
  if (auto* area = Item<plat::StaticControl>(IDC_AREA))
    area->SetPainter([this](plat::PaintSurface& surface) { DrawTapePreview(surface); });
  SetWindowIcon(kApplicationIcon);
  // The preview takes the place of the main window it opens over, as large as that is.
  SetResizable(true);
  const plat::Application* app = plat::Application::Current();
  if (plat::Window* main = app != nullptr ? app->GetMainWindow() : nullptr; main != nullptr && main != this && main->IsWindow())
    MoveWindow(main->GetWindowRect());
  // Comes after the move so that ranges and bars are set for the new size.
  ShowView(m_bFullView != 0);
  return true;
}

void CTapeModePreview::OnSize(int cx, int cy) {
  plat::Dialog::OnSize(cx, cy);
  plat::Window* area = GetDlgItem(IDC_AREA);
  if (area == nullptr || m_sbVert == nullptr || m_sbHorz == nullptr) return;
  const plat::Rect a = area->GetWindowRect(), v = m_sbVert->GetWindowRect(), h = m_sbHorz->GetWindowRect();
  const int barRight = cx - 2, barBottom = cy - 2;
  // The bars keep their thickness and the area at least one pixel each way: with cx 800 and a bar
  // 17 wide, the bar spans 781 to 798.
  const int vLeft = std::max(a.left + 1, barRight - v.Width()), hTop = std::max(a.top + 1, barBottom - h.Height());
  area->MoveWindow({a.left, a.top, vLeft, hTop});
  m_sbVert->MoveWindow({vLeft, a.top, barRight, hTop});
  m_sbHorz->MoveWindow({a.left, hTop, vLeft, barBottom});
  // Needs the area already moved, because the ranges come from its client size.
  SetupScrollBars();
  area->Invalidate();
}

TapePreviewMapping CTapeModePreview::CurrentMapping(Size client) const {
  // Orientation 1 runs the tape down the window, so the vertical bar supplies the position;
  // otherwise the horizontal one does.
  const plat::ScrollBar* along = m_nOrientation == 1 ? m_sbVert : m_sbHorz;
  return Map(m_nLength, m_nWidth, m_bMultiStrip, m_nStrips, m_nOrientation, m_bFullView != 0,
             IsWideFormatModel(theApp().m_modelFlags), client, along != nullptr ? along->GetScrollPos() : 0);
}

void CTapeModePreview::SetupScrollBars() {
  const auto* area = GetDlgItem(IDC_AREA);
  if (area == nullptr) return;
  const plat::Rect r = area->GetClientRect();
  const TapePreviewMapping m = CurrentMapping({r.Width(), r.Height()});
  m_rcView = {m.extent.cx, m.extent.cy, r.Width() / 20, r.Height() / 20};
  const auto setup = [](plat::ScrollBar* bar, int range) {
    if (bar == nullptr) return;
    bar->SetScrollRange(0, range);
    // The old position is trimmed when the range shrinks; the ranges themselves do not depend on
    // it.
    bar->SetScrollPos(std::min(bar->GetScrollPos(), range));
    bar->ShowWindow(range > 0 ? plat::SW_SHOW : plat::SW_HIDE);
    bar->EnableWindow(range > 0);
  };
  setup(m_sbHorz, m.rangeX);
  setup(m_sbVert, m.rangeY);
}

void CTapeModePreview::ShowView(bool full) {
  m_bFullView = full ? 1 : 0;
  if (auto* b = GetDlgItem(IDC_FULL_VIEW)) b->EnableWindow(!full);
  if (auto* b = GetDlgItem(IDC_EXPAND_VIEW)) b->EnableWindow(full);
  // Moves the focus off the view button, which the click may just have disabled.
  GotoDlgCtrl(plat::IDOK);
  SetupScrollBars();
  if (auto* area = GetDlgItem(IDC_AREA)) area->Invalidate();
}

void CTapeModePreview::OnFullView() { ShowView(true); }
void CTapeModePreview::OnExpandView() { ShowView(false); }

void CTapeModePreview::OnScroll(plat::Notification& note) {
  auto* bar = Item<plat::ScrollBar>(note.id);
  if (bar == nullptr) return;
  int lower = 0, range = 0;
  bar->GetScrollRange(lower, range);
  // A page is a tenth of the range and a line a fifth of a page, each at least 1: a range of 2000
  // gives 200 and 40, a range of 5 gives 1 and 1.
  const int page = std::max(1, range / 10), line = std::max(1, page / 5);
  int pos = bar->GetScrollPos();
  switch (note.scrollCode) {
    case plat::SB_LINEUP: pos -= line; break;
    case plat::SB_LINEDOWN: pos += line; break;
    case plat::SB_PAGEUP: pos -= page; break;
    case plat::SB_PAGEDOWN: pos += page; break;
    case plat::SB_THUMBPOSITION:
    case plat::SB_THUMBTRACK: pos = note.pos; break;
    case plat::SB_TOP: pos = 0; break;
    case plat::SB_BOTTOM: pos = range; break;
    default: return;
  }
  pos = std::clamp(pos, 0, range);
  if (pos == bar->GetScrollPos()) return;
  bar->SetScrollPos(pos);
  if (auto* area = GetDlgItem(IDC_AREA)) area->Invalidate();
}

void CTapeModePreview::DrawTapePreview(plat::PaintSurface& surface) {
  const Size client = surface.GetSize();
  surface.FillSolidRect(surface.GetClientRect(), RGB(128, 128, 128));
  const TapePreviewMapping m = CurrentMapping(client);
  plat::Dc& dc = surface.dc();
  dc.SetMapMode(plat::MM_ANISOTROPIC);
  dc.SetWindowOrg(0, 0);
  dc.SetWindowExt(m.extent);
  // Window units are 0.1 mm and viewport units pixels; the minimum of 1 keeps a tiny area from
  // giving an empty extent.
  dc.SetViewportExt(std::max(1, int(std::lround(m.extent.cx * m.scale))), std::max(1, int(std::lround(m.extent.cy * m.scale))));
  dc.SetViewportOrg(m.origin);
  const plat::Pen oldPen = dc.SelectObject(plat::Pen::Create(plat::PS_SOLID, 0, RGB(0, 0, 0)));
  const plat::Brush oldBrush = dc.SelectObject(plat::Brush::Solid(RGB(255, 255, 255)));
  dc.Rectangle(0, 0, m.extent.cx, m.extent.cy);
  // The same clamp as in Map, so the end line is placed by the length the mapping used: 250 mm
  // ends at 2500 of the 4000 drawn.
  const int length = std::clamp(m_nLength, IsWideFormatModel(theApp().m_modelFlags) ? 30 : 10, 2000);
  if (length <= 400) {
    // Where the tape ends inside the 400 mm drawn.
    dc.SelectObject(plat::Pen::Create(plat::PS_DASH, 0, RGB(0, 0, 255)));
    const int end = length * 10;
    if (m_nOrientation == 1) {
      dc.MoveTo(0, end);
      dc.LineTo(m.drawnWidth, end);
    } else {
      dc.MoveTo(end, 0);
      dc.LineTo(end, m.drawnWidth);
    }
  }
  dc.SelectObject(oldPen);
  dc.SelectObject(oldBrush);
  // Objects draw in the mapping set above, with the old pen and brush back in place, and in list
  // order, so later ones go over earlier ones.
  for (const auto& obj : m_lstObjects)
    if (obj) obj->Draw(dc);
}
