// The press helper of the tests: a press where the control does not show fails the test, and a
// held button's drag goes with the control it was pressed on.

#include <vector>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QWidget>

#include "platform/ui/tests/window_press.h"
#include "platform/ui/ui_runtime.h"

namespace {

// A window with a button half under a later one; every mouse event a button takes is noted.
class Buttons : public QObject {
 public:
  Buttons() : running((plat::EnsureUiRuntime(), true)) {
    window.resize(200, 100);
    under = new QPushButton("under", &window);
    under->setGeometry(10, 10, 80, 30);
    over = new QPushButton("over", &window);
    over->setGeometry(50, 10, 80, 30);
    for (QWidget* b : {under, over}) b->installEventFilter(this);
    window.move(0, 0);
    window.show();
  }
  bool eventFilter(QObject* to, QEvent* e) override {
    if (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseMove || e->type() == QEvent::MouseButtonRelease)
      heard.push_back({to, e->type(), static_cast<QMouseEvent*>(e)->position().toPoint()});
    return false;
  }
  struct Heard {
    QObject* by;
    QEvent::Type type;
    QPoint at;
    bool operator==(const Heard&) const = default;
  };
  bool running;
  QWidget window;
  QPushButton* under;
  QPushButton* over;
  std::vector<Heard> heard;
};

TEST(WindowPress, APressWhereTheControlDoesNotShowFailsAndGoesWhereTheWindowSendsIt) {
  Buttons b;
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&b.window));
  // Inside `under`, where `over` covers it.
  EXPECT_NONFATAL_FAILURE(plat::test::PressAt(b.under, QPoint(60, 15)), "it is covered there");
  ASSERT_FALSE(b.heard.empty());
  EXPECT_EQ(b.heard.front().by, b.over) << "the press went where a user's would";
  b.heard.clear();
  plat::test::PressAt(b.under, QPoint(20, 15));
  ASSERT_FALSE(b.heard.empty());
  EXPECT_EQ(b.heard.front().by, b.under);
  EXPECT_NONFATAL_FAILURE(plat::test::PressAt(b.over, QPoint(160, 15)), "outside its window");
}

TEST(WindowPress, AHeldButtonsMovesAndReleaseStayWithItsControlWherePointerGoes) {
  Buttons b;
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&b.window));
  b.heard.clear();
  plat::test::HoldAt(b.under, QPoint(20, 15));
  // Over the covering button and past the window's edge, and let go over the covering one: the
  // pressed one hears it all.
  plat::test::MoveTo(b.under, QPoint(60, 15));
  plat::test::MoveTo(b.under, QPoint(20, 120));
  EXPECT_NONFATAL_FAILURE(plat::test::MoveTo(b.over, QPoint(5, 5)), "the button is held on another control");
  plat::test::ReleaseAt(b.under, QPoint(45, 5));
  const std::vector<Buttons::Heard> want{{b.under, QEvent::MouseButtonPress, {20, 15}},
                                         {b.under, QEvent::MouseMove, {60, 15}},
                                         {b.under, QEvent::MouseMove, {20, 120}},
                                         {b.under, QEvent::MouseMove, {45, 5}},
                                         {b.under, QEvent::MouseButtonRelease, {45, 5}}};
  EXPECT_EQ(b.heard, want);
  // Let go, a move is hit-tested again.
  EXPECT_NONFATAL_FAILURE(plat::test::MoveTo(b.under, QPoint(60, 15)), "it is covered there");
}

}  // namespace
