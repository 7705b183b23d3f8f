#include "platform/ui/tests/window_press.h"

#include <iterator>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QPointer>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>

namespace plat::test {
QWidget* ControlIn(QWidget* window, unsigned id) {
  for (QWidget* w : window->findChildren<QWidget*>())
    if (w->property("controlId").toUInt() == id) return w;
  return nullptr;
}

QWidget* ButtonIn(QWidget* window, const QString& text) {
  for (QAbstractButton* b : window->findChildren<QAbstractButton*>())
    if (b->text().remove('&') == text && b->isVisible()) return b;
  return nullptr;
}

namespace {
// The point `at` of `w` (its centre when omitted) in its top-level window.
QPoint InWindow(QWidget* w, QPoint at) { return w->mapTo(w->window(), at == QPoint(-1, -1) ? w->rect().center() : at); }
}  // namespace

QPoint PointOfControl(QWidget* w, QPoint at) {
  QWidget* top = w->window();
  const QPoint inTop = InWindow(w, at);
  if (!top->rect().contains(inTop)) {
    ADD_FAILURE() << "the point lies outside its window";
    return inTop;
  }
  const QWidget* hit = top->childAt(inTop);
  EXPECT_TRUE(hit == w || (hit != nullptr && w->isAncestorOf(hit)) || (hit == nullptr && w == top))
      << "the press at that point lands on " << (hit ? hit->metaObject()->className() : "the window itself") << " '"
      << (hit ? hit->objectName().toStdString() : "") << "', not on " << w->metaObject()->className() << " '"
      << w->objectName().toStdString() << "': it is covered there";
  return inTop;
}

QWindow* ActivateWindowOf(QWidget* w) {
  QWidget* top = w->window();
  // A popup (a menu) takes the pointer while the window it opened from stays the active one.
  if (top->windowType() != Qt::Popup && QApplication::activeWindow() != top) {
    top->activateWindow();
    QApplication::setActiveWindow(top);
    EXPECT_TRUE(QTest::qWaitForWindowActive(top)) << "the window cannot be made active";
  }
  return top->windowHandle();
}

namespace {
// The control a button is held on, from HoldAt to ReleaseAt.
QPointer<QWidget> heldOn;

// The mouse's `action` on `w` at `at`, sent to its window at that point. A greyed control is
// pressed too: its window may hear the press through it. While a button is held the control it
// was pressed on keeps the pointer wherever it goes, over other controls or past the window's
// edge, as a drag does: its moves and release are not hit-tested, but must be on that control.
void MouseOn(QTest::MouseAction action, QWidget* w, QPoint at, Qt::KeyboardModifiers held, Qt::MouseButton button) {
  if (!w) {
    ADD_FAILURE() << "nothing to press";
    return;
  }
  EXPECT_TRUE(w->isVisible()) << "a hidden control";
  const bool dragging = heldOn != nullptr && (action == QTest::MouseMove || action == QTest::MouseRelease);
  if (dragging) {
    EXPECT_EQ(w, heldOn.data()) << "the button is held on another control";
  }
  QWindow* window = ActivateWindowOf(w);
  const QPoint point = dragging ? InWindow(w, at) : PointOfControl(w, at);
  if (action == QTest::MousePress) heldOn = w;
  if (action == QTest::MouseRelease) heldOn = nullptr;
  if (window) QTest::mouseEvent(action, window, button, held, point);
}
}  // namespace

void PressAt(QWidget* w, QPoint at) { PressAt(w, at, Qt::NoModifier); }

void PressAt(QWidget* w, QPoint at, Qt::KeyboardModifiers held, Qt::MouseButton button) {
  MouseOn(QTest::MouseClick, w, at, held, button);
}

void DoubleClickAt(QWidget* w, QPoint at, Qt::KeyboardModifiers held) {
  MouseOn(QTest::MouseDClick, w, at, held, Qt::LeftButton);
}

void HoldKeys(QWidget* w, std::initializer_list<Qt::Key> keys, bool shift) {
  QWindow* window = ActivateWindowOf(w);
  const Qt::KeyboardModifiers held = shift ? Qt::ShiftModifier : Qt::NoModifier;
  if (shift) QTest::keyPress(window, Qt::Key_Shift, held);
  for (Qt::Key k : keys) QTest::keyPress(window, k, held);
}

void LetGoKeys(QWidget* w, std::initializer_list<Qt::Key> keys, bool shift) {
  QWindow* window = ActivateWindowOf(w);
  const Qt::KeyboardModifiers held = shift ? Qt::ShiftModifier : Qt::NoModifier;
  for (auto k = std::rbegin(keys); k != std::rend(keys); ++k) QTest::keyRelease(window, *k, held);
  if (shift) QTest::keyRelease(window, Qt::Key_Shift, Qt::NoModifier);
}

void HoldAt(QWidget* w, QPoint at, Qt::KeyboardModifiers held, Qt::MouseButton button) {
  MouseOn(QTest::MousePress, w, at, held, button);
}

void ReleaseAt(QWidget* w, QPoint at, Qt::KeyboardModifiers held, Qt::MouseButton button) {
  MouseOn(QTest::MouseRelease, w, at, held, button);
}

void MoveTo(QWidget* w, QPoint at, Qt::KeyboardModifiers held) { MouseOn(QTest::MouseMove, w, at, held, Qt::NoButton); }

void DragAt(QWidget* w, QPoint from, QPoint to, int steps, Qt::KeyboardModifiers held) {
  HoldAt(w, from, held);
  for (int i = 1; i <= steps; ++i) MoveTo(w, from + (to - from) * i / steps, held);
  ReleaseAt(w, to, held);
}

void HoverAt(QWidget* w, QPoint at) {
  // The pointer itself moved to the window's point: the window system then tells the window it
  // was entered and left as well as moved over, which a mouse event on the window alone does not.
  QWidget* top = w->window();
  const QPoint inTop = PointOfControl(w, at);
  ActivateWindowOf(w);
  QCursor::setPos(top->mapToGlobal(inTop));
  QApplication::processEvents();
}

void TypeIntoFocus(QWidget* anyInWindow, const char* text) {
  QWindow* window = ActivateWindowOf(anyInWindow);
  QTest::keyClick(window, Qt::Key_A, Qt::ControlModifier);
  if (*text == 0) QTest::keyClick(window, Qt::Key_Delete);
  for (const char* c = text; *c; ++c) QTest::keyClick(window, *c);
}

QAbstractItemView* DropListAt(QWidget* w) {
  auto* box = qobject_cast<QComboBox*>(w);
  EXPECT_NE(box, nullptr) << "not a combo box";
  if (box == nullptr) return nullptr;
  PressAt(box, QPoint(box->width() - 5, box->height() / 2));
  EXPECT_TRUE(box->view()->isVisible()) << "the list drops";
  return box->view();
}

void PressRowAt(QAbstractItemView* view, int row) {
  PressAt(view->viewport(), view->visualRect(view->model()->index(row, 0)).center());
}

void PressTab(QWidget* w) { QTest::keyClick(ActivateWindowOf(w), Qt::Key_Tab); }

QImage Picture(QWidget* w) {
  QApplication::processEvents();
  return w->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

}  // namespace plat::test
