#include "platform/ui/tests/window_press.h"

#include <iterator>

#include <QAbstractButton>
#include <QApplication>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>

namespace plat::test {
namespace {

QPoint InWindow(QWidget* w, QPoint at) {
  if (at == QPoint(-1, -1)) at = w->rect().center();
  return w->mapTo(w->window(), at);
}

}  // namespace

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

QWindow* ActivateWindowOf(QWidget* w) {
  QWidget* top = w->window();
  if (QApplication::activeWindow() != top) {
    top->activateWindow();
    QApplication::setActiveWindow(top);
    EXPECT_TRUE(QTest::qWaitForWindowActive(top)) << "the window cannot be made active";
  }
  return top->windowHandle();
}

void PressAt(QWidget* w, QPoint at) { PressAt(w, at, Qt::NoModifier); }

void PressAt(QWidget* w, QPoint at, Qt::KeyboardModifiers held) {
  if (!w) {
    ADD_FAILURE() << "nothing to press";
    return;
  }
  // A greyed control is pressed too: its window may hear the press through it.
  EXPECT_TRUE(w->isVisible()) << "a hidden control";
  QTest::mouseClick(ActivateWindowOf(w), Qt::LeftButton, held, InWindow(w, at));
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

void HoldAt(QWidget* w, QPoint at) {
  QTest::mousePress(ActivateWindowOf(w), Qt::LeftButton, Qt::NoModifier, InWindow(w, at));
}

void ReleaseAt(QWidget* w, QPoint at) {
  QTest::mouseRelease(ActivateWindowOf(w), Qt::LeftButton, Qt::NoModifier, InWindow(w, at));
}

void HoverAt(QWidget* w, QPoint at) {
  ActivateWindowOf(w);
  QTest::mouseMove(w, at == QPoint(-1, -1) ? w->rect().center() : at);
}

void TypeIntoFocus(QWidget* anyInWindow, const char* text) {
  QWindow* window = ActivateWindowOf(anyInWindow);
  QTest::keyClick(window, Qt::Key_A, Qt::ControlModifier);
  if (*text == 0) QTest::keyClick(window, Qt::Key_Delete);
  for (const char* c = text; *c; ++c) QTest::keyClick(window, *c);
}

void PressTab(QWidget* w) { QTest::keyClick(ActivateWindowOf(w), Qt::Key_Tab); }

QImage Picture(QWidget* w) {
  QApplication::processEvents();
  return w->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

}  // namespace plat::test
