// The tab control: a tab bar along the top of a plain surface that holds the pages.
#include <QPalette>
#include <QTabBar>
#include <QWidget>

#include "platform/ui/window_widget.h"
#include "platform/ui/control_placement.h"
#include "platform/ui/controls.h"

namespace plat {

namespace {
constexpr int kBorder = 2;

// Gives null for a null widget, which the callers test for. Only direct children are searched, so
// a tab bar nested deeper is not taken for this control's own.
QTabBar* BarOf(QWidget* w) { return w ? w->findChild<QTabBar*>(QString(), Qt::FindDirectChildrenOnly) : nullptr; }
}  // namespace

void TabControl::Build(QWidget* parent, const Rect& r) {
  auto* area = new QWidget(parent);
  auto* bar = new QTabBar(area);
  bar->setDrawBase(true);
  bar->setExpanding(false);
  bar->move(0, 0);
  // A tab the user picks is first offered to the parent, which may refuse it.
  QObject::connect(bar, &QTabBar::tabBarClicked, bar, [this, bar](int index) {
    // The index is -1 when the click hits no tab. A click on the current tab stops here, so it
    // sends no notification at all.
    if (index < 0 || index == bar->currentIndex()) return;
    ClickTab(index);
  });
  Attach(area, GetParent(), GetDlgCtrlID());
  PlaceControl(area, r, styles_);
}

int TabControl::InsertItem(int index, std::u16string_view text) {
  QTabBar* bar = BarOf(widget());
  if (!bar) return -1;
  // The first tab inserted becomes the current one; the blocker keeps the bar from announcing that
  // as a change.
  const QSignalBlocker block(bar);
  // The bar appends the tab when the index is out of range, so the place it returns is used from
  // here on, not the one asked for.
  const int at = bar->insertTab(index, ToQString(text));
  // No layout manages the bar, so it has to be resized by hand whenever its tabs change.
  bar->resize(bar->sizeHint().width(), bar->sizeHint().height());
  // highlighted_ holds one flag per tab in the same order, so inserting in the middle must shift
  // the later flags along with their tabs.
  highlighted_.insert(highlighted_.begin() + at, false);
  return at;
}

int TabControl::GetItemCount() const {
  QTabBar* bar = BarOf(widget());
  return bar ? bar->count() : 0;
}

std::u16string TabControl::GetItemText(int index) const {
  QTabBar* bar = BarOf(widget());
  return bar && index >= 0 && index < bar->count() ? FromQString(bar->tabText(index)) : std::u16string();
}

int TabControl::GetCurSel() const {
  QTabBar* bar = BarOf(widget());
  return bar ? bar->currentIndex() : -1;
}

// Returns the former selection, or -1 when the index is not a tab. It sends no notifications:
// those come from ClickTab, which calls this between them.
int TabControl::SetCurSel(int index) {
  QTabBar* bar = BarOf(widget());
  if (!bar || index < 0 || index >= bar->count()) return -1;
  const int previous = bar->currentIndex();
  const QSignalBlocker block(bar);
  bar->setCurrentIndex(index);
  return previous;
}

bool TabControl::HighlightItem(int index, bool highlight) {
  QTabBar* bar = BarOf(widget());
  if (!bar || index < 0 || index >= bar->count()) return false;
  highlighted_[static_cast<std::size_t>(index)] = highlight;
  bar->setTabTextColor(index, highlight ? bar->palette().color(QPalette::Highlight)
                                        : bar->palette().color(QPalette::WindowText));
  return true;
}

bool TabControl::IsItemHighlighted(int index) const {
  return index >= 0 && static_cast<std::size_t>(index) < highlighted_.size() &&
         highlighted_[static_cast<std::size_t>(index)];
}

// The two directions undo each other. With a bar 28 high, top is 30, so {0, 0, 200, 100} shrinks
// to the page area {2, 30, 198, 98}, and the larger form turns that back into the first.
Rect TabControl::AdjustRect(bool larger, const Rect& rect) const {
  QTabBar* bar = BarOf(widget());
  const int top = (bar ? bar->sizeHint().height() : 0) + kBorder;
  if (larger) return {rect.left - kBorder, rect.top - top, rect.right + kBorder, rect.bottom + kBorder};
  return {rect.left + kBorder, rect.top + top, rect.right - kBorder, rect.bottom - kBorder};
}

// Asks the parent before the selection moves and tells it afterwards. A nonzero result to
// TCN_SELCHANGING returns early, so neither TCN_SELCHANGE nor NM_CLICK follows. Called for the tab
// that is already current, it sends NM_CLICK alone.
void TabControl::ClickTab(int index) {
  QTabBar* bar = BarOf(widget());
  if (!bar || index < 0 || index >= bar->count() || !bar->isEnabled()) return;
  if (index != bar->currentIndex()) {
    Notification changing;
    Notify(TCN_SELCHANGING, &changing);
    if (changing.result != 0) return;
    SetCurSel(index);
    Notify(TCN_SELCHANGE);
  }
  Notify(NM_CLICK);
}

}  // namespace plat
