/*
 * Acts on an open property sheet with synthetic keys and clicks, then reads the outcome from its
 * widgets. Both helpers need the sheet already shown, so they are called while its modal loop
 * runs. A missing tab bar, tab or trackbar is recorded as a test failure, not a crash.
 */
#include "driver/ui/tests/sheet_keys.h"

#include <QSlider>
#include <QTabBar>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include "platform/ui/tests/window_press.h"

namespace sheet_keys {

namespace {
constexpr unsigned kServiceOptionButton = 1047;  // the Version page's Option button
constexpr unsigned kDensityTrackbar = 1091;
}  // namespace

bool TabShowsServiceLines(QWidget* sheet, const QString& caption, std::initializer_list<Qt::Key> keys) {
  auto* tabs = sheet->findChild<QTabBar*>();
  if (!tabs) {
    ADD_FAILURE() << "the sheet has no tabs";
    return false;
  }
  int index = -1;
  for (int i = 0; i < tabs->count(); ++i)
    if (tabs->tabText(i).remove('&') == caption) index = i;
  if (index < 0) {
    ADD_FAILURE() << "no tab " << caption.toStdString();
    return false;
  }
  // The keys must be down before the click and released after it, since the page sees them only
  // while held.
  plat::test::HoldKeys(sheet, keys, true);
  plat::test::PressAt(tabs, tabs->tabRect(index).center(), Qt::ShiftModifier);
  plat::test::LetGoKeys(sheet, keys, true);
  QWidget* option = plat::test::ControlIn(sheet, kServiceOptionButton);
  EXPECT_NE(option, nullptr) << "the Version page is not shown";
  // A null option counts as not shown.
  return option && option->isVisible();
}

int DensityStep(QWidget* sheet, Qt::Key key) {
  auto* slider = qobject_cast<QSlider*>(plat::test::ControlIn(sheet, kDensityTrackbar));
  if (!slider) {
    ADD_FAILURE() << "no Print Density trackbar";
    return 0;
  }
  const int before = slider->value();
  // The trackbar takes the keys once it has the focus, as after a user's Tab to it.
  QWindow* window = plat::test::ActivateWindowOf(slider);
  slider->setFocus(Qt::TabFocusReason);
  QTest::keyPress(window, key);
  QTest::keyRelease(window, key);
  // Negative when the key lowers the value, and 0 at the end of the range.
  return slider->value() - before;
}

}  // namespace sheet_keys
