/*
 * Turns the steps of a test into mouse and key events on the Qt widgets behind the program's
 * controls and ribbon. The helpers for a single control first fetch its widget, then move, press
 * or type on it, and end by letting pending events run, so the caller can check the effect at
 * once. The ribbon helpers find a button by its command id, which is also its object name, and
 * bring its tab forward before pressing it. Choosing from a ribbon menu builds on that same click,
 * with a handler connected beforehand to act when the menu opens.
 */
#include "design/app/tests/user_input.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include "design/app/main_frame.h"
#include "design/app/tests/app_test_support.h"
#include "platform/base/text.h"
#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/tests/window_press.h"

namespace {

// Records a failure but still returns null, since the fatal gtest assertions work only in
// functions returning void; callers must test the result themselves.
QWidget* WidgetOf(const plat::Window& w) {
  QWidget* widget = w.widget();
  EXPECT_NE(widget, nullptr) << "control " << w.GetDlgCtrlID() << " has no window";
  return widget;
}

// A click lands only on what a user can see and reach.
bool Reachable(QWidget* widget) {
  EXPECT_TRUE(widget->isVisible()) << widget->metaObject()->className() << " " << widget->objectName().toStdString()
                                   << " is not shown";
  EXPECT_TRUE(widget->isEnabled()) << widget->metaObject()->className() << " " << widget->objectName().toStdString()
                                   << " is disabled";
  return widget->isVisible() && widget->isEnabled();
}

void Settle() {
  if (plat::Application* app = plat::Application::Current()) app->PumpMessages(3);
  else QApplication::processEvents();
}

}  // namespace

void ClickBox(const plat::Window& box) {
  QWidget* w = WidgetOf(box);
  // The point is at most 6 pixels from the left edge, where the box is, not its label: a control
  // 100 wide is clicked at x = 6, one 8 wide at x = 4.
  if (w != nullptr) ClickControl(&box, w, QPoint(std::min(6, w->width() / 2), w->height() / 2));
  Settle();
}

void MoveOnto(const plat::Window& control) {
  QWidget* w = WidgetOf(control);
  if (w == nullptr) return;
  plat::test::MoveTo(w);
  Settle();
}

void TypeInto(const plat::Window& edit, std::u16string_view text) {
  QWidget* w = WidgetOf(edit);
  if (w == nullptr) return;
  // A multi-line edit takes the mouse on its text area and the keys itself.
  QWidget* target = w->focusProxy() != nullptr ? w->focusProxy() : w;
  // An editable combo box takes its keys in its line edit; one without a line edit keeps the
  // target chosen above.
  if (auto* combo = qobject_cast<QComboBox*>(w); combo != nullptr && combo->lineEdit() != nullptr) target = combo->lineEdit();
  auto* area = qobject_cast<QAbstractScrollArea*>(target);
  QWidget* surface = area != nullptr ? area->viewport() : target;
  ClickControl(&edit, surface, surface->rect().center());
  TypeKeys(target, text);
  Settle();
}

void ChooseItem(const plat::ComboBox& combo, int index) {
  auto* c = qobject_cast<QComboBox*>(WidgetOf(combo));
  ASSERT_NE(c, nullptr);
  if (!Reachable(c)) return;
  // The key loops below stop only when the box shows exactly this index, so one outside the list
  // has to end here.
  ASSERT_GE(index, 0);
  ASSERT_LT(index, c->count());
  // With nothing chosen the current index is -1; Home gives the arrow keys a first item to start
  // from.
  if (c->currentIndex() < 0) QTest::keyClick(c, Qt::Key_Home);
  while (c->currentIndex() < index) QTest::keyClick(c, Qt::Key_Down);
  while (c->currentIndex() > index) QTest::keyClick(c, Qt::Key_Up);
  Settle();
}

void ClickRow(const plat::ListBox& list, int row) {
  auto* rows = qobject_cast<QListWidget*>(WidgetOf(list));
  ASSERT_NE(rows, nullptr);
  ASSERT_GE(row, 0);
  ASSERT_LT(row, rows->count());
  // The row's rectangle is in viewport coordinates and shifts with scrolling, so it is read only
  // after this.
  rows->scrollToItem(rows->item(row));
  ClickControl(&list, rows->viewport(), rows->visualItemRect(rows->item(row)).center());
  Settle();
}

void ClickTabOf(const plat::TabControl& tabs, int index) {
  QWidget* area = WidgetOf(tabs);
  ASSERT_NE(area, nullptr);
  auto* bar = area->findChild<QTabBar*>();
  ASSERT_NE(bar, nullptr);
  ASSERT_LT(index, bar->count());
  if (!Reachable(bar)) return;
  plat::test::PressAt(bar, bar->tabRect(index).center());
  Settle();
}

QToolButton* RibbonButton(CMainFrame& frame, unsigned id) {
  // The quick-access copy has the same object name; only its direct parent, a tool bar, tells it
  // apart.
  for (QToolButton* b : frame.widget()->findChildren<QToolButton*>(QString::number(id)))
    if (qobject_cast<QToolBar*>(b->parentWidget()) == nullptr) return b;
  return nullptr;
}

bool ClickRibbon(CMainFrame& frame, unsigned id) {
  QToolButton* button = RibbonButton(frame, id);
  EXPECT_NE(button, nullptr) << "no ribbon button " << id;
  if (button == nullptr) return false;
  QTabWidget* tabs = nullptr;
  for (QWidget* p = button->parentWidget(); p != nullptr && tabs == nullptr; p = p->parentWidget())
    tabs = qobject_cast<QTabWidget*>(p);
  EXPECT_NE(tabs, nullptr) << id << " is on no ribbon tab";
  if (tabs == nullptr) return false;
  int tab = -1;
  for (int i = 0; i < tabs->count(); ++i)
    if (tabs->widget(i)->isAncestorOf(button)) tab = i;
  QTabBar* bar = tabs->tabBar();
  plat::test::PressAt(bar, bar->tabRect(tab).center());
  Settle();
  // Brings the button's enabled state up to date before it is checked.
  frame.OnIdleUpdateCmdUI();
  if (!Reachable(button)) return false;
  // A menu the click opens would hold the test: it is noted and closed.
  bool menuOpened = false;
  QMetaObject::Connection watch;
  if (QMenu* menu = button->menu())
    watch = QObject::connect(menu, &QMenu::aboutToShow, menu, [&menuOpened, menu] {
      menuOpened = true;
      // aboutToShow comes before the menu is on screen, so closing waits for the next turn of the
      // event loop.
      QTimer::singleShot(0, menu, [menu] { menu->close(); });
    });
  // The face: left of a split button's arrow.
  const QPoint at = button->popupMode() == QToolButton::MenuButtonPopup ? QPoint(button->width() / 3, button->height() / 2)
                                                                         : button->rect().center();
  plat::test::MoveTo(button, at);
  plat::test::PressAt(button, at);
  Settle();
  // The handler writes to a local variable by reference, so it must not outlive this call.
  QObject::disconnect(watch);
  return menuOpened;
}

bool ChooseFromRibbon(CMainFrame& frame, unsigned menuId, unsigned itemId) {
  QToolButton* button = RibbonButton(frame, menuId);
  QMenu* menu = button != nullptr ? button->menu() : nullptr;
  EXPECT_NE(menu, nullptr) << menuId << " is no ribbon menu";
  if (menu == nullptr) return false;
  // Once the menu is up, its item is clicked where it shows (before the ribbon click closes the
  // menu); an item missing or greyed fails the test.
  bool chosen = false;
  // Qt runs handlers in connection order: connected before ClickRibbon adds its own, this one
  // queues its timer ahead of the one that closes the menu.
  const QMetaObject::Connection watch = QObject::connect(menu, &QMenu::aboutToShow, menu, [&chosen, menu, menuId, itemId] {
    QTimer::singleShot(0, menu, [&chosen, menu, menuId, itemId] {
      QAction* item = nullptr;
      for (QAction* a : menu->actions())
        if (!a->isSeparator() && a->menu() == nullptr && a->data().toUInt() == itemId) item = a;
      if (item == nullptr || !item->isEnabled() || !item->isVisible()) {
        ADD_FAILURE() << "item " << itemId << " of menu " << menuId << (item == nullptr ? " is not there" : " cannot be chosen");
        return;
      }
      if (menu->windowHandle() == nullptr) {
        ADD_FAILURE() << "menu " << menuId << " is not shown";
        return;
      }
      chosen = true;
      const QPoint at = menu->actionGeometry(item).center();
      plat::test::MoveTo(menu, at);
      plat::test::PressAt(menu, at);
    });
  });
  const bool opened = ClickRibbon(frame, menuId);
  QObject::disconnect(watch);
  EXPECT_TRUE(opened) << "the ribbon's " << menuId << " opened no menu";
  // A missing or greyed item leaves chosen false even though the menu opened, so both are needed.
  return opened && chosen;
}
