/*
 * Connects documents, their views and the frame that holds them. A command enters at the frame and
 * is offered to the active view, that view's document, the frame itself and then the application,
 * until one takes it. Changes travel the other way: a document tells its views, which repaint. The
 * frame's layout gives the edges of its client area to the menu bar and the control bars in turn,
 * and the active view gets what is left. Scroll views keep their position in the window's scroll
 * bars and shift the drawing origin by it.
 */
#include "platform/ui/frame_window.h"

#include <QMenu>
#include <QMenuBar>

#include "platform/ui/application.h"
#include "platform/ui/control_bars.h"
#include "platform/ui/menu.h"
#include "platform/ui/paint_surface.h"
#include "platform/ui/window_widget.h"

namespace plat {

// --- Document ---

Document::~Document() {
  for (View* v : views_) v->SetDocument(nullptr);
}

// Null and repeated views are ignored, so a view is told of each change once. This fills only the
// document's side of the link; View::SetDocument sets both.
void Document::AddView(View* view) {
  if (view && std::find(views_.begin(), views_.end(), view) == views_.end()) views_.push_back(view);
}

void Document::RemoveView(View* view) { std::erase(views_, view); }

// `sender` is left out, as it made the change and is taken to show it already; a null sender
// updates every view. The list is walked in place, so an OnUpdate must not add or remove views of
// this document.
void Document::UpdateAllViews(View* sender, std::intptr_t hint) {
  for (View* v : views_)
    if (v != sender) v->OnUpdate(sender, hint);
}

// --- View ---

View::~View() {
  // The document keeps bare pointers, so a view has to leave the list before it is gone, or the
  // next update would call a destroyed object.
  if (document_) document_->RemoveView(this);
}

// Leaves the old document's list before joining the new one, so the view is never in both. Null
// just detaches it.
void View::SetDocument(Document* document) {
  if (document_ == document) return;
  Document* old = document_;
  document_ = nullptr;
  if (old) old->RemoveView(this);
  document_ = document;
  if (document_) document_->AddView(this);
}

bool View::OnCmdMsg(Route& route) {
  if (HandleOwn(route)) return true;
  return document_ && document_->OnCmdMsg(route);
}

// The base ignores the hint and repaints the whole view; an override can use the hint to redraw
// less.
void View::OnUpdate(View*, std::intptr_t) { Invalidate(); }
void View::OnDraw(PaintSurface&) {}
void View::OnActivateView(bool, View*, View*) {}
void View::OnPaint(PaintSurface& surface) {
  surface.FillSolidRect(surface.GetClientRect(), RgbColor(255, 255, 255));
  OnDraw(surface);
}

// --- ScrollView ---

void ScrollView::SetScrollSizes(Size total, Size page, Size line) {
  // A page or line size of zero is allowed in either direction: the page then follows the client
  // area and the line is a tenth of it.
  total_ = total;
  page_ = page;
  line_ = line;
  UpdateBars();
}

// Refits both bars to the client area while keeping the position where possible. With a total of
// 1000, a view of 300 and no page size, the range is 0 to 999, the page 300 and the position at
// most 700. If the view grows to 400, a position of 700 is pulled back to 600, so no empty space
// shows past the end.
void ScrollView::UpdateBars() {
  const Rect client = GetClientRect();
  const Size page{page_.cx > 0 ? page_.cx : client.Width(), page_.cy > 0 ? page_.cy : client.Height()};
  for (int bar : {SB_HORZ, SB_VERT}) {
    const int total = bar == SB_HORZ ? total_.cx : total_.cy;
    const int view = bar == SB_HORZ ? client.Width() : client.Height();
    const int pageSize = bar == SB_HORZ ? page.cx : page.cy;
    ScrollInfo info = GetScrollInfo(bar);
    const bool needed = total > view;
    ShowScrollBar(bar, needed);
    info.min = 0;
    info.max = needed ? total - 1 : 0;
    info.page = unsigned(needed ? std::min(std::max(pageSize, 1), total) : 0);
    info.pos = needed ? std::clamp(info.pos, 0, std::max(0, total - view)) : 0;
    SetScrollInfo(bar, info);
  }
  Invalidate();
}

Point ScrollView::GetScrollPosition() const { return {GetScrollPos(SB_HORZ), GetScrollPos(SB_VERT)}; }

void ScrollView::ScrollToPosition(Point p) {
  SetScrollPos(SB_HORZ, p.x);
  SetScrollPos(SB_VERT, p.y);
  Invalidate();
}

void ScrollView::Scroll(int bar, int code, int pos) {
  const ScrollInfo info = GetScrollInfo(bar);
  const Rect client = GetClientRect();
  const int page = int(info.page);
  // At least one unit, so that a very small window still scrolls. A client height of 300 without a
  // line size gives steps of 30.
  const int line = std::max(1, bar == SB_HORZ ? (line_.cx > 0 ? line_.cx : client.Width() / 10)
                                               : (line_.cy > 0 ? line_.cy : client.Height() / 10));
  int p = info.pos;
  switch (code) {
    case SB_LINEUP: p -= line; break;
    case SB_LINEDOWN: p += line; break;
    case SB_PAGEUP: p -= page; break;
    case SB_PAGEDOWN: p += page; break;
    case SB_TOP: p = info.min; break;
    case SB_BOTTOM: p = info.max; break;
    case SB_THUMBTRACK:
    // `pos` counts only for the two thumb codes; the others work from the bar's current state.
    case SB_THUMBPOSITION: p = pos; break;
    // Other codes, such as the end of a scroll, change nothing and need no repaint.
    default: return;
  }
  SetScrollPos(bar, p);
  Invalidate();
}

void ScrollView::OnHScroll(int code, int pos) { Scroll(SB_HORZ, code, pos); }
void ScrollView::OnVScroll(int code, int pos) { Scroll(SB_VERT, code, pos); }
void ScrollView::OnSize(int, int) {
  // Until SetScrollSizes has given a total there is nothing to fit, so the bars are left alone.
  if (total_.cx || total_.cy) UpdateBars();
}
bool ScrollView::OnMouseWheel(unsigned, int delta, Point) {
  // Only the sign of `delta` counts: each wheel message moves one line, however large the turn.
  Scroll(SB_VERT, delta > 0 ? SB_LINEUP : SB_LINEDOWN, 0);
  return true;
}

void ScrollView::OnPaint(PaintSurface& surface) {
  // The background is filled before the origin moves, so it covers the visible area. After the
  // shift OnDraw can use unscrolled coordinates: at position 200, something drawn at y 250 appears
  // at 50.
  surface.FillSolidRect(surface.GetClientRect(), RgbColor(255, 255, 255));
  const Point pos = GetScrollPosition();
  surface.SetOrigin({-pos.x, -pos.y});
  OnDraw(surface);
}

// --- FrameWindow ---

FrameWindow::FrameWindow() = default;
FrameWindow::~FrameWindow() = default;

// Fails only when the window cannot be made. If the menu does not load, the frame comes up without
// a menu bar and the result is still true.
bool FrameWindow::CreateFrame(std::u16string_view title, const Rect& rect, unsigned menuId) {
  if (!Create(nullptr, rect, WS_VISIBLE, 0, title)) return false;
  widget()->setFocusPolicy(Qt::NoFocus);
  if (menuId) {
    menu_ = Menu::Load(menuId);
    if (menu_) {
      auto* bar = new QMenuBar(widget());
      // OnSize finds the bar by this name to place it and reserve its height, so the two strings
      // must stay the same.
      bar->setObjectName("menubar");
      for (int i = 0; i < menu_->GetMenuItemCount(); ++i) {
        Menu* popup = menu_->GetSubMenu(i);
        if (!popup) continue;
        QMenu* m = bar->addMenu(ToQString(menu_->GetMenuString(i)));
        auto chosen = [this](unsigned id) { PostMessage(WM_COMMAND, id, 0); };
        popup->Populate(m, chosen);
        // Command states are refreshed first and the menu filled from them afterwards, so it opens
        // with current states. The lambda holds bare pointers to the frame and the popup, and both
        // must live as long as `m`.
        QObject::connect(m, &QMenu::aboutToShow, m, [this, popup, m, chosen] {
          popup->UpdateCommandUI(*this);
          popup->Populate(m, chosen);
        });
      }
      bar->show();
    }
  }
  // The menu bar was made after the window, so it still needs a layout to get its place.
  OnSize(rect.Width(), rect.Height());
  return true;
}

// The layout runs even when the view stays the same. It comes before the notices, so a view has
// its rectangle by the time it is activated. The old view hears first, and `activeView_` already
// names the new one in both calls.
void FrameWindow::SetActiveView(View* view) {
  View* old = activeView_;
  activeView_ = view;
  const Rect r = GetClientRect();
  OnSize(r.Width(), r.Height());
  if (old == view) return;
  if (old) old->OnActivateView(false, view, old);
  if (view) view->OnActivateView(true, view, old);
}

// Only gaining activation is passed on, with the active view as both old and new; losing it, or
// being activated while minimized, sends the view nothing.
void FrameWindow::OnActivate(bool active, bool minimized) {
  if (active && !minimized && activeView_) activeView_->OnActivateView(true, activeView_, activeView_);
}

bool FrameWindow::OnCmdMsg(Route& route) {
  if (activeView_ && activeView_->OnCmdMsg(route)) return true;
  if (HandleOwn(route)) return true;
  Application* app = Application::Current();
  return app && app->OnCmdMsg(route);
}

void FrameWindow::OnIdleUpdateCmdUI() {
  if (menu_) menu_->UpdateCommandUI(*this);
  for (ControlBar* bar : bars_) bar->OnIdleUpdateCmdUI();
}

// Order matters: bars are docked in the order they were added, earlier ones nearer the frame's
// edge. Adding a bar again only repeats the layout.
void FrameWindow::AddControlBar(ControlBar* bar) {
  if (std::find(bars_.begin(), bars_.end(), bar) == bars_.end()) bars_.push_back(bar);
  RecalcLayout();
}

void FrameWindow::RecalcLayout() {
  const Rect r = GetClientRect();
  OnSize(r.Width(), r.Height());
}

// `free` is the area not yet given away. Each step cuts its part off an edge, so the order of the
// steps decides who gets the corners.
void FrameWindow::OnSize(int cx, int cy) {
  Rect free{0, 0, cx, cy};
  if (QWidget* w = widget())
    if (auto* bar = w->findChild<QMenuBar*>("menubar", Qt::FindDirectChildrenOnly)) {
      const int h = bar->sizeHint().height();
      bar->setGeometry(0, 0, cx, h);
      free.top += h;
    }
  // Bars on the right share one column, one below the other.
  int rightColumn = 0;
  for (ControlBar* bar : bars_)
    if (bar->widget() && bar->IsShownFlag() && bar->dockSide() == DockSide::Right)
      rightColumn = std::max(rightColumn, bar->widget()->sizeHint().expandedTo(bar->widget()->minimumSize()).width());
  int rightTop = -1;
  // Top and bottom bars go in rows: a bar docked beside the one before it joins its row while the
  // row has room; each bar of a row takes its own width, the last one the rest of the row.
  std::vector<std::pair<ControlBar*, QSize>> row;
  DockSide rowSide = DockSide::Top;
  // Places the collected bars and takes the height of the tallest off `free`. In a width of 800,
  // bars of 200 and 150 go to 0-200 and 201-800: one pixel stays between them and the last is
  // stretched.
  const auto layRow = [&] {
    if (row.empty()) return;
    int height = 0;
    for (const auto& [bar, size] : row) height = std::max(height, size.height());
    const int top = rowSide == DockSide::Top ? free.top : free.bottom - height;
    int left = free.left;
    for (std::size_t i = 0; i < row.size(); ++i) {
      const int right = i + 1 == row.size() ? free.right : left + row[i].second.width();
      row[i].first->MoveWindow({left, top, right, top + height});
      left = right + 1;
    }
    if (rowSide == DockSide::Top) free.top += height;
    else free.bottom -= height;
    row.clear();
  };
  for (ControlBar* bar : bars_) {
    QWidget* w = bar->widget();
    if (!w || !bar->IsShownFlag()) continue;
    // Bars with a layout ask for their size; bars laid out by their own code have a fixed one.
    const QSize size = w->sizeHint().expandedTo(w->minimumSize());
    const DockSide side = bar->dockSide();
    if (side == DockSide::Top || side == DockSide::Bottom) {
      int used = 0;
      for (const auto& placed : row) used += placed.second.width() + 1;
      // A bar joins only on the same side and if it fits at its own width, counting a pixel after
      // each bar already there: 201 + 150 fits in 800. Otherwise the row is laid first and the bar
      // starts a new one.
      const bool joins = bar->IsDockedBesidePrevious() && !row.empty() && rowSide == side &&
                         free.left + used + size.width() <= free.right;
      if (!joins) layRow();
      rowSide = side;
      row.emplace_back(bar, size);
      continue;
    }
    // A side bar ends the pending row, whose height must be off `free` before the side bar's top
    // and bottom are known.
    layRow();
    switch (side) {
      case DockSide::Top:
      case DockSide::Bottom:
        break;
      case DockSide::Left:
        bar->MoveWindow({free.left, free.top, free.left + size.width(), free.bottom});
        free.left += size.width();
        break;
      case DockSide::Right:
        // -1 means no right bar has been placed yet. The first sets the column's top and later
        // ones continue below it.
        if (rightTop < 0) rightTop = free.top;
        bar->MoveWindow({free.right - rightColumn, rightTop, free.right, rightTop + size.height()});
        rightTop += size.height();
        break;
    }
  }
  // The last row has no bar after it to close it.
  layRow();
  // The column's width comes off only now, so the rows were laid over the full width.
  free.right -= rightColumn;
  if (activeView_) activeView_->MoveWindow(free);
}

}  // namespace plat
