// The wizards' shared mechanics: header, tab pages, previews, scrolling and the OK check.
#include "design/wiremarking/wire_wizard_dlg.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "design/document/document_view.h"
#include "design/document/frame.h"
#include "design/document/tavik_doc.h"
#include "design/shell/tavik_app.h"
#include "platform/ui/controls.h"
#include "platform/ui/message_box.h"
#include "platform/ui/paint_surface.h"

namespace {

// A viewport extent rounded up to whole pixels; 64 bits so that a huge label does not wrap.
int CeilScale(std::int64_t a, std::int64_t b, std::int64_t c) {
  // Rounds up and never gives 0: 500 * 450 / 700 is 321.4 and gives 322. A divisor of 0 or less
  // gives 1, and the upper bound of 2^24 keeps the cast to int in range.
  if (c <= 0) return 1;
  const std::int64_t v = (a * b + c - 1) / c;
  return static_cast<int>(std::clamp<std::int64_t>(v, 1, 1 << 24));
}

// The corner of the unturned rectangle that the placement starts from, by the marker rotation.
int AnchorCorner(int rotation) {
  switch (rotation & 3) {
    case 1: return 3;
    case 2: return 2;
    case 3: return 1;
    default: return 0;
  }
}

}  // namespace

WireWizardDlg::WireWizardDlg(unsigned templateId, const WireWizardIds& ids, plat::Window* parent)
    : plat::Dialog(templateId, parent), ids_(ids) {}

// Defined here, where PaintSurface is a complete type; the header only declares it, and the
// unique_ptrs in drawn_ need the full type to delete their surfaces.
WireWizardDlg::~WireWizardDlg() = default;

std::vector<plat::CommandMap::Entry> WireWizardDlg::CommonEntries(const WireWizardIds& ids) {
  using W = WireWizardDlg;
  return {
      plat::on::Notify(ids.tab, plat::TCN_SELCHANGING, &W::OnTabSelChanging),
      plat::on::Notify(ids.tab, plat::TCN_SELCHANGE, &W::OnTabSelChange),
      plat::on::Notify(ids.tab, plat::NM_CLICK, &W::OnTabClick),
      plat::on::ControlRange(ids.markingRadio, ids.markingRadio, plat::BN_CLICKED, &W::OnPreviewRadio),
      plat::on::ControlRange(ids.labelRadio, ids.labelRadio, plat::BN_CLICKED, &W::OnPreviewRadio),
      plat::on::ControlRange(ids.placementRadio, ids.placementRadio, plat::BN_CLICKED, &W::OnPreviewRadio),
      plat::on::Notify(ids.hScroll, plat::SBN_NOTIFY_SCROLL, &W::OnHScrollBar),
      plat::on::Notify(ids.vScroll, plat::SBN_NOTIFY_SCROLL, &W::OnVScrollBar),
  };
}

plat::TabControl* WireWizardDlg::Tab() const { return Item<plat::TabControl>(ids_.tab); }

bool WireWizardDlg::OnInitDialog() {
  plat::Dialog::OnInitDialog();
  // The header of the label's kind; any other kind leaves it empty.
  headerBitmap = 0;
  std::u16string title, description;
  for (const WireWizardHeader& h : Headers())
    if (h.kind == LabelKind()) {
      headerBitmap = h.bitmap;
      title = CTavikApp::LoadStringRes(h.title);
      description = CTavikApp::LoadStringRes(h.description);
    }
  if (auto* header = Item<plat::StaticControl>(ids_.header)) {
    if (headerBitmap == 0 || !header->SetBitmapResource(headerBitmap)) header->ShowWindow(plat::SW_HIDE);
  }
  SetDlgItemText(ids_.title, title);
  SetDlgItemText(ids_.description, description);

  plat::TabControl* tab = Tab();
  if (tab) {
    tab->InsertItem(0, CTavikApp::LoadStringRes(IDS_SHAPE_TAB));
    tab->InsertItem(1, CTavikApp::LoadStringRes(IDS_TEXT_TAB));
    const plat::Rect window = tab->GetWindowRect();
    const plat::Rect display = tab->AdjustRect(false, window);
    // The offset is where the display area starts inside the tab control, the low border what is
    // left to its right and below. A window of 10,10,410,310 with a display area of 14,34,406,306
    // gives offset 4,24 and border 4,4.
    pageOffset_ = {display.left - window.left, display.top - window.top};
    tabBorderLow_ = {window.right - display.right, window.bottom - display.bottom};
  }
  // Only the page that currentPage names is shown, so the caller's choice must be set before the
  // dialog runs. For a missing page nothing is done: its tab is neither selected nor highlighted.
  auto place = [&](plat::Dialog* page, int index) {
    const bool shown = currentPage == index;
    if (!page) return;
    PlacePage(page, pageOffset_);
    page->ShowWindow(shown ? plat::SW_SHOW : plat::SW_HIDE);
    if (shown && tab) tab->SetCurSel(index);
    if (tab) tab->HighlightItem(index, shown);
  };
  if (tab && !CreateShapePage(tab)) plat::MessageBox(this, u"Tab Page1 Create Failed", {}, plat::MB_ICONSTOP);
  place(ShapePage(), 0);
  // The shape page alone decides the size of the tab control; without it pageSize_ stays 0 and the
  // control keeps its size.
  if (ShapePage()) pageSize_ = {ShapePage()->GetWindowRect().Width(), ShapePage()->GetWindowRect().Height()};
  if (tab && !CreateTextPage(tab)) plat::MessageBox(this, u"Tab Page2 Create Failed", {}, plat::MB_ICONSTOP);
  place(TextPage(), 1);
  if (tab && pageSize_.cx > 0 && pageSize_.cy > 0) {
    const plat::Rect w = tab->GetWindowRect();
    tab->MoveWindow({w.left, w.top, w.left + pageOffset_.x + pageSize_.cx + tabBorderLow_.cx,
                     w.top + pageOffset_.y + pageSize_.cy + tabBorderLow_.cy});
  }

  previewMode = 0;
  ShowPreviewFrames();
  for (unsigned bar : {ids_.hScroll, ids_.vScroll})
    if (auto* b = Item<plat::ScrollBar>(bar)) {
      b->SetScrollRange(0, 0);
      b->SetScrollPos(0);
      b->ShowWindow(plat::SW_HIDE);
    }
  for (int mode = 0; mode < 3; ++mode) {
    const unsigned frame = mode == 0 ? ids_.markingFrame : mode == 1 ? ids_.labelFrame : ids_.placementFrame;
    // Each painter holds its mode by value, so a frame repaints its own preview whatever
    // previewMode is by then.
    if (auto* f = Item<plat::StaticControl>(frame)) f->SetPainter([this, mode](plat::PaintSurface& s) { ShowDrawnPreview(mode, s); });
  }
  UpdateData(false);
  return true;
}

// previewMode is the index of the checked button in the group that starts at the marking button,
// so the template must keep the order marking, label, placement.
void WireWizardDlg::DoDataExchange(plat::DataExchange& dx) { dx.Radio(ids_.markingRadio, previewMode); }

void WireWizardDlg::PlacePage(plat::Dialog* page, plat::Point at) {
  const plat::Rect r = page->GetWindowRect();
  page->MoveWindow({at.x, at.y, at.x + r.Width(), at.y + r.Height()});
}

void WireWizardDlg::ShowPreviewFrames() {
  const unsigned frames[3] = {ids_.markingFrame, ids_.labelFrame, ids_.placementFrame};
  for (int mode = 0; mode < 3; ++mode)
    if (plat::Control* f = GetDlgItem(frames[mode])) f->ShowWindow(mode == previewMode ? plat::SW_SHOW : plat::SW_HIDE);
  if (plat::Control* note = GetDlgItem(ids_.placementNote)) note->ShowWindow(previewMode == 2 ? plat::SW_SHOW : plat::SW_HIDE);
}

// --- tabs ---

void WireWizardDlg::OnTabSelChanging(plat::Notification& note) {
  // This notification comes before the change, so GetCurSel still gives the page being left.
  plat::TabControl* tab = Tab();
  const int sel = tab ? tab->GetCurSel() : -1;
  plat::Dialog* page = sel == 0 ? ShapePage() : sel == 1 ? TextPage() : nullptr;
  if (page) page->ShowWindow(plat::SW_HIDE);
  if (tab && sel >= 0) tab->HighlightItem(sel, false);
  note.result = 0;
}

void WireWizardDlg::OnTabSelChange(plat::Notification&) {
  plat::TabControl* tab = Tab();
  if (!tab) return;
  const int sel = tab->GetCurSel();
  if (sel == 0 || sel == 1) {
    plat::Dialog* page = sel == 0 ? ShapePage() : TextPage();
    if (!page) {
      // A page that could not be made earlier is tried again here. Creation also reports success
      // without a page when the wizard has no shape page factory, hence the separate test of the
      // pointer before it is placed.
      const bool made = sel == 0 ? CreateShapePage(tab) : CreateTextPage(tab);
      page = sel == 0 ? ShapePage() : TextPage();
      if (!made) plat::MessageBox(this, sel == 0 ? u"Tab Page1 Create Failed" : u"Tab Page2 Create Failed", {}, plat::MB_ICONSTOP);
      else if (page) PlacePage(page, pageOffset_);
    }
    if (page) page->ShowWindow(plat::SW_SHOW);
    GotoDlgCtrl(plat::IDOK);
    currentPage = sel;
  }
  tab->HighlightItem(sel, true);
}

void WireWizardDlg::OnTabClick(plat::Notification&) {
  plat::TabControl* tab = Tab();
  if (!tab) return;
  const int sel = tab->GetCurSel();
  plat::Dialog* page = sel == 0 ? ShapePage() : sel == 1 ? TextPage() : nullptr;
  if (page) page->ShowWindow(plat::SW_SHOW);
  tab->HighlightItem(sel, true);
}

void WireWizardDlg::ShowPageControl(unsigned control, int page) {
  plat::TabControl* tab = Tab();
  plat::Dialog* show = page == 1 ? TextPage() : ShapePage();
  plat::Dialog* hide = page == 1 ? ShapePage() : TextPage();
  // Hiding, showing and highlighting are done here directly instead of being left to the tab
  // handlers.
  if (tab) tab->SetCurSel(page == 1 ? 1 : 0);
  if (hide) hide->ShowWindow(plat::SW_HIDE);
  if (tab) tab->HighlightItem(page == 1 ? 0 : 1, false);
  if (show) show->ShowWindow(plat::SW_SHOW);
  if (tab) tab->HighlightItem(page == 1 ? 1 : 0, true);
  currentPage = page == 1 ? 1 : 0;
  // The focus moves last, because a control on a hidden page cannot take it.
  if (show) show->GotoDlgCtrl(control);
}

bool WireWizardDlg::PreTranslateKey(int virtualKey) {
  if (virtualKey == plat::VK_TAB && currentPage == 0 && ShapePage())
    if (plat::Control* frame = ShapePage()->GetDlgItem(ids_.shapeTabFrame)) frame->Invalidate(false);
  return plat::Dialog::PreTranslateKey(virtualKey);
}

// --- previews ---

void WireWizardDlg::OnPreviewRadio(unsigned id) {
  if (IsDlgButtonChecked(id) != 1) return;
  previewMode = id == ids_.labelRadio ? 1 : id == ids_.placementRadio ? 2 : 0;
  ShowPreviewFrames();
  DrawPreview(previewMode);
}

void WireWizardDlg::DrawMarkingPreview() { DrawPreview(0); }
void WireWizardDlg::DrawLabelPreview() { DrawPreview(1); }
void WireWizardDlg::DrawPlacementPreview() { DrawPreview(2); }

unsigned WireWizardDlg::FrameOf(int mode) const {
  return mode == 1 ? ids_.labelFrame : mode == 2 ? ids_.placementFrame : ids_.markingFrame;
}

void WireWizardDlg::DrawPreview(int mode) {
  // Drawn at once, as the user types; the frame shows the picture until the next one.
  plat::Control* frame = GetDlgItem(FrameOf(mode));
  // FrameOf maps an unknown mode to the marking frame, so it is this range test that keeps the
  // index into drawn_ valid.
  if (!frame || mode < 0 || mode > 2) return;
  const plat::Rect client = frame->GetClientRect();
  auto surface = std::make_unique<plat::PaintSurface>(plat::Size{std::max(client.Width(), 1), std::max(client.Height(), 1)},
                                                       RGB(255, 255, 255));
  // When there is nothing to draw, PaintPreview leaves the surface as it was created, and that
  // surface still replaces the older picture.
  PaintPreview(mode, *surface);
  drawn_[static_cast<std::size_t>(mode)] = std::move(surface);
  frame->Invalidate(false);
}

void WireWizardDlg::ShowDrawnPreview(int mode, plat::PaintSurface& surface) {
  const std::unique_ptr<plat::PaintSurface>& drawn = drawn_[static_cast<std::size_t>(mode)];
  // A stored picture is copied only at equal size, pixel for pixel. Otherwise the preview is
  // painted straight onto the frame's surface and not stored, so later repaints come this way
  // again until DrawPreview runs.
  if (!drawn || drawn->GetSize().cx != surface.GetSize().cx || drawn->GetSize().cy != surface.GetSize().cy) {
    PaintPreview(mode, surface);
    return;
  }
  surface.dc().BitBlt(0, 0, surface.GetSize().cx, surface.GetSize().cy, &drawn->dc(), 0, 0, plat::SRCCOPY);
}

// Fixes the scale from a fresh copy, sets the scroll bars, maps label units to pixels, moves the
// copy to the origin and draws it. The two bars serve all three previews, so painting one preview
// sets them for that one.
void WireWizardDlg::PaintPreview(int mode, plat::PaintSurface& surface) {
  plat::Dc& dc = surface.dc();
  const plat::SavedDc saved(dc);
  const plat::Rect r = surface.GetClientRect();
  const int mx = r.Width() / 20, my = r.Height() / 20;
  const int w = std::max(r.Width() - 2 * mx, 1), h = std::max(r.Height() - 2 * my, 1);
  int rotation = 0;
  std::unique_ptr<CFrame> c = PreviewCopy(mode, &rotation);
  if (!c) return;
  const int cx = std::max(c->m_rcPosition.Width(), 1), cy = std::max(c->m_rcPosition.Height(), 1);

  // The marking and label previews use one scale on both axes, with 700 logical units filling the
  // height h: a copy of 600 by 300 at h = 270 gets a viewport of 232 by 116.
  plat::Size window{cx, cy}, viewport{CeilScale(cx, h, 700), CeilScale(cy, h, 700)};
  CTavikDoc* doc = view ? view->GetDocument() : nullptr;
  const int tapeMm = doc ? doc->m_pageWidthMm : 0;
  const int orientation = doc ? doc->m_orientation : 2;
  const int along = orientation == 1 ? cy : cx;
  if (mode == 2) {
    // The labels placed across the tape fill its width; a page without a tape width shows one.
    const int tape = std::max(tapeMm, 1) * 10;
    // Here the tape's width fills the frame less its margins, and the label's length follows at
    // the same scale. In orientation 2, a tape of 500 units, a label 800 long and h = 270 give a
    // viewport of 432 by 270.
    window = orientation == 1 ? plat::Size{tape, cy} : plat::Size{cx, tape};
    viewport = orientation == 1 ? plat::Size{w, CeilScale(w, along, tape)} : plat::Size{CeilScale(h, along, tape), h};
  }
  // Must come before the scroll positions are read below, because it pulls a position beyond the
  // new range back.
  SetScrollRanges(r, mx, my, window, viewport);

  dc.SetMapMode(plat::MM_ANISOTROPIC);
  dc.SetWindowOrg(0, 0);
  dc.SetWindowExt(window);
  dc.SetViewportExt(viewport);
  const auto scrollPos = [this](unsigned id) {
    auto* b = Item<plat::ScrollBar>(id);
    return b ? b->GetScrollPos() : 0;
  };
  // The bars hold logical units. They are converted before the viewport origin moves, so that the
  // margin does not get into the scroll distance.
  const plat::Point scroll = dc.LPtoDP(plat::Point{scrollPos(ids_.hScroll), scrollPos(ids_.vScroll)});
  dc.SetViewportOrg(mx - scroll.x, my - scroll.y);
  const plat::Rect logical = dc.DPtoLP(r);
  dc.IntersectClipRect(logical);

  const std::array<std::uint32_t, 5> colors = view ? view->GetScreenColors() : std::array<std::uint32_t, 5>{};
  plat::Point anchor{c->m_rcPosition.left, c->m_rcPosition.top};
  if (mode == 2) anchor = c->m_ptCorners[static_cast<std::size_t>(AnchorCorner(rotation))];
  // The move passes through device units and back, as the frame maps it, with that rounding.
  const plat::Point origin = dc.GetViewportOrg();
  // LPtoDP adds the viewport origin, so it is taken off again below. An anchor of 100 on a 600 to
  // 232 scale lies at -38.7 pixels; rounded to -39 it comes back as -101, and the copy moves by
  // 101 instead of 100.
  const plat::Point device = dc.LPtoDP(plat::Point{-anchor.x, -anchor.y});
  const auto back = [](int d, int win, int vp) {
    return static_cast<int>(std::llround(static_cast<double>(d) * win / std::max(vp, 1)));
  };
  c->Offset(back(device.x - origin.x, window.cx, viewport.cx), back(device.y - origin.y, window.cy, viewport.cy));
  if (LayoutAfterMove(mode)) c->EndTrack(view, 0);

  dc.FillSolidRect(logical, mode == 2 ? colors[0] : RGB(255, 255, 255));
  if (mode == 2) {
    DrawTape(dc, along * 10, std::max(tapeMm, 1) * 10, orientation, colors[1]);
    c->Draw(dc);
    // Counts the labels that fit across the tape with gaps of 5; the 5 added to the tape makes up
    // for the gap that the last label does not need. A tape of 500 and labels of 120 give 505 /
    // 125 = 4, which take 495.
    const int n = std::max(1, tapeMm > 0 ? (tapeMm * 10 + 5) / ((orientation == 1 ? cx : cy) + 5) : 1);
    const int bw = c->m_rcBase.Width(), bh = c->m_rcBase.Height();
    const bool quarter = (rotation & 1) != 0;
    // m_rcBase is the unturned rectangle, so at a quarter turn its width and height change places:
    // a base of 300 by 120 at rotation 1 and orientation 1 steps 125 to the right.
    const plat::Point step = orientation == 1 ? plat::Point{(quarter ? bh : bw) + 5, 0} : plat::Point{0, (quarter ? bw : bh) + 5};
    for (int i = 1; i < n; ++i) {
      c->Offset(step.x, step.y);
      c->EndTrack(view, 0);
      c->Draw(dc);
    }
  } else {
    c->Draw(dc);
  }
}

void WireWizardDlg::DrawTape(plat::Dc& dc, int length, int tapeWidth, int orientation, std::uint32_t color) {
  const plat::Rect r = orientation == 1 ? plat::Rect{0, 0, tapeWidth, length} : plat::Rect{0, 0, length, tapeWidth};
  dc.FillSolidRect(r, color);
  const int rop = dc.SetROP2(plat::R2_COPYPEN);
  // A pen of width 0 stays one pixel wide at any scale; a width of 1 would grow with the mapping.
  const plat::Pen pen = dc.SelectObject(plat::Pen::Create(plat::PS_SOLID, 0, RGB(0, 0, 0)));
  const plat::Brush brush = dc.SelectObject(plat::Brush::Null());
  const plat::Point outline[5] = {{r.left, r.top}, {r.right, r.top}, {r.right, r.bottom}, {r.left, r.bottom}, {r.left, r.top}};
  dc.Polyline(outline);
  dc.SelectObject(pen);
  dc.SelectObject(brush);
  dc.SetROP2(rop);
}

void WireWizardDlg::SetScrollRanges(const plat::Rect& r, int mx, int my, plat::Size window, plat::Size viewport) {
  // The part of the drawing beyond the frame, in logical units; a bar with nothing to scroll hides.
  const auto logical = [](std::int64_t device, int win, int vp) { return vp > 0 ? device * win / vp : 0; };
  // The drawing plus both margins, less what the frame shows. A window of 800, viewport 432,
  // margin 15 and frame width 300 give 800 + 2 * 27 - 555 = 299; a negative result means that
  // everything fits.
  const std::int64_t hRange = window.cx + 2 * logical(mx, window.cx, viewport.cx) - logical(r.Width(), window.cx, viewport.cx);
  const std::int64_t vRange = window.cy + 2 * logical(my, window.cy, viewport.cy) - logical(r.Height(), window.cy, viewport.cy);
  const std::pair<unsigned, std::int64_t> bars[2] = {{ids_.hScroll, hRange}, {ids_.vScroll, vRange}};
  for (const auto& [id, range] : bars) {
    auto* b = Item<plat::ScrollBar>(id);
    if (!b) continue;
    const int hi = static_cast<int>(std::clamp<std::int64_t>(range, 0, 1 << 30));
    b->SetScrollRange(0, hi);
    // The position survives a redraw and is pulled back only when the range has shrunk below it.
    if (b->GetScrollPos() > hi) b->SetScrollPos(hi);
    b->ShowWindow(hi == 0 ? plat::SW_HIDE : plat::SW_SHOW);
    b->EnableWindow(hi != 0);
  }
}

void WireWizardDlg::OnHScrollBar(plat::Notification& note) { OnScroll(ids_.hScroll, note.scrollCode, note.pos); }
void WireWizardDlg::OnVScrollBar(plat::Notification& note) { OnScroll(ids_.vScroll, note.scrollCode, note.pos); }

void WireWizardDlg::OnScroll(unsigned bar, int code, int thumb) {
  auto* b = Item<plat::ScrollBar>(bar);
  if (!b) return;
  const int pos = b->GetScrollPos();
  int lo = 0, hi = 0;
  b->GetScrollRange(lo, hi);
  const int next = ScrollTarget(pos, lo, hi, code, thumb);
  if (next == pos) return;
  b->SetScrollPos(next);
  DrawPreview(previewMode);
}

int WireWizardDlg::ScrollTarget(int pos, int lo, int hi, int code, int thumb) {
  // The steps come from hi alone, as SetScrollRanges starts the ranges at 0. A range of 0..299
  // gives a page of 29 and a line of 5; from 290 a page down stops at 299.
  const int page = std::max(hi / 10, 1);
  const int line = std::max(page / 5, 1);
  int next = pos;
  switch (code) {
    case plat::SB_LINEUP: next = std::max(pos - line, lo); break;
    case plat::SB_LINEDOWN: next = std::min(pos + line, hi); break;
    case plat::SB_PAGEUP: next = std::max(pos - page, lo); break;
    case plat::SB_PAGEDOWN: next = std::min(pos + page, hi); break;
    case plat::SB_THUMBPOSITION:
    case plat::SB_THUMBTRACK: next = thumb; break;
    case plat::SB_TOP: next = lo; break;
    case plat::SB_BOTTOM: next = hi; break;
    default: return pos;
  }
  // The thumb position is taken from the notification as it comes, so the result is bounded once
  // more here.
  return std::clamp(next, 0, std::max(hi, 0));
}

// --- OK ---

void WireWizardDlg::OnOK() {
  if (CheckAndApply() == 1) EndDialog(plat::IDOK);
}

// Runs the shape checks, the text page's checks and the trial in turn and stops at the first
// refusal, moving the focus to the refused control where one is named. The dialog closes only on a
// result of 1.
int WireWizardDlg::CheckAndApply() {
  if (!UpdateData(true)) return 0;
  // A page that could not be made is not checked: the label then takes nothing from the pages.
  if (auto* shape = dynamic_cast<WireShapePage*>(ShapePage())) {
    for (const WireValueCheck& check : ShapeChecks()) {
      // The pages hold most lengths in single precision: the bounds are compared there too, so
      // that a box showing the bound itself passes.
      const float v = static_cast<float>(shape->CheckedValue(check.control));
      // An empty box is refused whatever value the page still holds. The comparisons are negated
      // so that a NaN, for which both are false, is refused too. In single precision 0.1 lies
      // slightly above the double 0.1, so an unconverted upper bound of 0.1 would refuse it.
      if (shape->GetDlgItemText(check.control).empty() || !(v >= static_cast<float>(check.low)) ||
          !(v <= static_cast<float>(check.high))) {
        plat::MessageBoxById(check.message, plat::MB_OK, this);
        ShowPageControl(check.control, 0);
        return 0;
      }
    }
  }
  if (TextPage())
    if (const unsigned refused = CheckTextPage(); refused != 0) {
      ShowPageControl(refused, 1);
      return 0;
    }
  if (!ShapePage() || !TextPage()) return 1;
  unsigned focus = 0;
  // The trial comes before ApplyToLabel and works on a copy, so a refusal leaves the label as it
  // was. A focus of 0 means that no text control has to be shown.
  if (const unsigned message = TryPages(&focus); message != 0) {
    plat::MessageBoxById(message, plat::MB_OK, this);
    if (focus != 0) ShowPageControl(focus, 1);
    return 0;
  }
  ApplyToLabel();
  return 1;
}

bool WireWizardDlg::CopyOutsideRange(const CFrame& c) {
  return !c.IsInCoordinateRange(c.m_rcBase, c.m_ptCenter.x, c.m_ptCenter.y, c.m_nAngle);
}
