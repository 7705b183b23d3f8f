// Every kind of control under the mouse, pressed and moved over through the toolkit's own input
// path, at the window's point: the controls that take a click tell their owner, the statics
// without notification (and the greyed ones, and a group's frame) let presses and moves through
// to what lies beneath at that point (the dialog, or a control that plain text overlaps), and a
// child page hears what happens on its own surface.

#include <algorithm>
#include <functional>
#include <new>
#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QListWidget>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTabBar>
#include <QTest>
#include <QTreeWidget>
#include <QWindow>

#include "platform/base/text.h"
#include "platform/ui/dialog.h"
#include "platform/ui/message_box.h"
#include "platform/ui/paint_surface.h"
#include "platform/ui/tests/window_press.h"

namespace plat {
namespace {

using Log = std::vector<std::string>;

std::string Where(const char* what, Point p) { return std::string(what) + " " + std::to_string(p.x) + "," + std::to_string(p.y); }

// Logs what reaches it: its controls' notifications by id and code, the mouse on its own surface.
class Listening {
 public:
  Log log;
  void Heard(unsigned id, int code) { log.push_back(std::to_string(id) + " " + std::to_string(code)); }
};

class MousePage : public Dialog, public Listening {
 public:
  MousePage() : Dialog(508) {}
  bool OnChildNotify(unsigned id, int code, Notification* note) override {
    Heard(id, code);
    return Dialog::OnChildNotify(id, code, note);
  }
  void OnLButtonDown(unsigned, Point p) override { log.push_back(Where("page down", p)); }
  void OnLButtonDblClk(unsigned, Point p) override { log.push_back(Where("page double", p)); }
  void OnMouseMove(unsigned, Point p) override { log.push_back(Where("page move", p)); }
};

class MouseDlg : public Dialog, public Listening {
 public:
  MouseDlg() : Dialog(507) {}
  bool hovering = false;
  MousePage page;
  bool OnInitDialog() override {
    Dialog::OnInitDialog();
    Item<Button>(1703)->SetOwnerDraw([](PaintSurface& s, unsigned) { s.FillSolidRect(s.GetClientRect(), 0x00FF00); },
                                     [this](bool over) { hovering = over; });
    auto* list = Item<ListBox>(1720);
    list->AddString(u"first");
    list->AddString(u"second");
    auto* view = Item<ListView>(1721);
    view->InsertColumn(0, u"Name", 70);
    view->InsertItem(0, u"one");
    view->InsertItem(1, u"two");
    Item<Slider>(1723)->SetRange(0, 10);
    Item<ScrollBar>(1724)->SetScrollRange(0, 10);
    auto* tabs = Item<TabControl>(1726);
    tabs->InsertItem(0, u"Left");
    tabs->InsertItem(1, u"Right");
    page.CreateChild(GetDlgItem(1727));
    log.clear();
    return true;
  }
  bool OnChildNotify(unsigned id, int code, Notification* note) override {
    Heard(id, code);
    return Dialog::OnChildNotify(id, code, note);
  }
  void OnLButtonDown(unsigned, Point p) override { log.push_back(Where("down", p)); }
  void OnLButtonUp(unsigned, Point p) override { log.push_back(Where("up", p)); }
  void OnLButtonDblClk(unsigned, Point p) override { log.push_back(Where("double", p)); }
  void OnMouseMove(unsigned, Point p) override { log.push_back(Where("move", p)); }
};

// A control's point in its dialog's client area.
Point InDialog(const Window& control, QPoint local) {
  const Rect r = control.GetWindowRect();
  return {r.left + local.x(), r.top + local.y()};
}

// Where a control is pressed: a widget (the control's, or a part of it) and a point on it.
struct Spot {
  QWidget* widget;
  QPoint point;
};

// A static that lets the mouse through is no target of its own: the toolkit's hit test passes it
// by, so a press at its place is one on what holds it, at that place.
Spot Aimed(QWidget* w, QPoint at) {
  while (w->testAttribute(Qt::WA_TransparentForMouseEvents) && w->parentWidget() != nullptr) {
    at = w->mapToParent(at);
    w = w->parentWidget();
  }
  return {w, at};
}

// The mouse at `at` on `w` goes in at that point of its top-level window, as the window system
// delivers a user's: the toolkit's hit test picks what takes it.
void Click(QWidget* w, QPoint at) {
  const Spot s = Aimed(w, at);
  plat::test::PressAt(s.widget, s.point);
}
void Move(QWidget* w, QPoint at) {
  const Spot s = Aimed(w, at);
  plat::test::MoveTo(s.widget, s.point);
}
void DoubleClick(QWidget* w, QPoint at) {
  const Spot s = Aimed(w, at);
  plat::test::DoubleClickAt(s.widget, s.point);
}

std::string Id(unsigned id, int code) { return std::to_string(id) + " " + std::to_string(code); }

class ControlMouseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dlg.Create()) << dlg.templateError();
    QWidget* w = dlg.widget();
    w->move(0, 0);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
  }
  void TearDown() override { dlg.DestroyWindow(); }
  MouseDlg dlg;
};

TEST_F(ControlMouseTest, EveryKindTakesTheClickItShouldOrLetsItThroughToItsDialog) {
  auto centre = [this](unsigned id) { return Spot{dlg.GetDlgItem(id)->widget(), dlg.GetDlgItem(id)->widget()->rect().center()}; };
  auto throughAt = [this](unsigned id) {
    const QPoint c = dlg.GetDlgItem(id)->widget()->rect().center();
    const Point p = InDialog(*dlg.GetDlgItem(id), c);
    return Log{Where("down", p), Where("up", p)};
  };
  struct Case {
    const char* what;
    std::function<Spot()> spot;
    std::function<Log()> heard;
  };
  auto listRow = [this](unsigned id, int row) {
    auto* list = static_cast<QListWidget*>(dlg.GetDlgItem(id)->widget());
    return Spot{list->viewport(), list->visualItemRect(list->item(row)).center()};
  };
  // The middle of where the static `over` covers the control `under`, on the static.
  auto overlap = [this](unsigned over, unsigned under) {
    QWidget* top = dlg.GetDlgItem(over)->widget();
    const QRect shared = top->geometry() & dlg.GetDlgItem(under)->widget()->geometry();
    EXPECT_FALSE(shared.isEmpty());
    return Spot{top, top->mapFromParent(shared.center())};
  };
  auto viewRow = [this](unsigned id, int row) {
    auto* view = static_cast<QTreeWidget*>(dlg.GetDlgItem(id)->widget());
    return Spot{view->viewport(), view->visualItemRect(view->topLevelItem(row)).center()};
  };
  const std::vector<Case> cases{
      {"push button", [&] { return centre(1701); }, [] { return Log{Id(1701, BN_CLICKED)}; }},
      {"default push button", [&] { return centre(1702); }, [] { return Log{Id(1702, BN_CLICKED)}; }},
      // A button that draws itself tells its dialog it took the focus, to be drawn so.
      {"owner-drawn button", [&] { return centre(1703); }, [] { return Log{Id(1703, BN_SETFOCUS), Id(1703, BN_CLICKED)}; }},
      {"check box", [&] { return centre(1704); }, [] { return Log{Id(1704, BN_CLICKED)}; }},
      {"automatic check box", [&] { return centre(1705); }, [] { return Log{Id(1705, BN_CLICKED)}; }},
      {"three-state box", [&] { return centre(1706); }, [] { return Log{Id(1706, BN_CLICKED)}; }},
      {"radio", [&] { return centre(1707); }, [] { return Log{Id(1707, BN_CLICKED)}; }},
      {"automatic radio", [&] { return centre(1708); }, [] { return Log{Id(1708, BN_CLICKED)}; }},
      {"push-like radio", [&] { return centre(1709); }, [] { return Log{Id(1709, BN_CLICKED)}; }},
      {"group box", [&] { return centre(1710); }, [&] { return throughAt(1710); }},
      {"plain text", [&] { return centre(1711); }, [&] { return throughAt(1711); }},
      {"notifying text", [&] { return centre(1712); }, [] { return Log{Id(1712, STN_CLICKED)}; }},
      {"greyed notifying text", [&] { return centre(1713); }, [&] { return throughAt(1713); }},
      {"icon", [&] { return centre(1714); }, [&] { return throughAt(1714); }},
      {"picture", [&] { return centre(1715); }, [&] { return throughAt(1715); }},
      {"notifying picture", [&] { return centre(1716); }, [] { return Log{Id(1716, STN_CLICKED)}; }},
      {"frame", [&] { return centre(1717); }, [&] { return throughAt(1717); }},
      {"notifying frame", [&] { return centre(1718); }, [] { return Log{Id(1718, STN_CLICKED)}; }},
      {"list box row", [&] { return listRow(1720, 1); }, [] { return Log{Id(1720, LBN_SELCHANGE)}; }},
      {"list view row", [&] { return viewRow(1721, 1); }, [] { return Log{Id(1721, LVN_ITEMCHANGED), Id(1721, NM_CLICK)}; }},
      {"up-down's upper arrow",
       [&] { QWidget* w = dlg.GetDlgItem(1722)->widget(); return Spot{w, QPoint(w->width() / 2, 2)}; },
       [] { return Log{Id(1722, UDN_DELTAPOS)}; }},
      {"scroll bar's right arrow",
       [&] { QWidget* w = dlg.GetDlgItem(1724)->widget(); return Spot{w, QPoint(w->width() - 3, w->height() / 2)}; },
       [] { return Log{Id(1724, SBN_NOTIFY_SCROLL)}; }},
      {"progress bar", [&] { return centre(1725); }, [&] { return throughAt(1725); }},
      {"second tab",
       [&] { auto* bar = dlg.GetDlgItem(1726)->widget()->findChild<QTabBar*>(); return Spot{bar, bar->tabRect(1).center()}; },
       [] { return Log{Id(1726, TCN_SELCHANGING), Id(1726, TCN_SELCHANGE), Id(1726, NM_CLICK)}; }},
      {"push-like check box", [&] { return centre(1728); }, [] { return Log{Id(1728, BN_CLICKED)}; }},
      // A later static over the top of a button: plain text leaves the press to the button, a
      // notifying one takes it.
      {"button beneath plain text", [&] { return overlap(1733, 1732); }, [] { return Log{Id(1732, BN_CLICKED)}; }},
      {"button beneath notifying text", [&] { return overlap(1735, 1734); }, [] { return Log{Id(1735, STN_CLICKED)}; }},
      // An edit takes the focus and tells its dialog so.
      {"edit", [&] { return centre(1719); }, [] { return Log{Id(1719, EN_SETFOCUS)}; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Spot spot = c.spot();
    ASSERT_NE(spot.widget, nullptr);
    ASSERT_TRUE(spot.widget->isVisible());
    const Log want = c.heard();
    // The pointer comes there first, as a user's does.
    Move(spot.widget, spot.point);
    dlg.log.clear();
    Click(spot.widget, spot.point);
    EXPECT_EQ(dlg.log, want);
  }
  EXPECT_EQ(dlg.IsDlgButtonChecked(1704), 0) << "a manual box leaves its state to its owner";
  EXPECT_EQ(dlg.IsDlgButtonChecked(1705), 1);
  EXPECT_EQ(dlg.IsDlgButtonChecked(1728), 1) << "a push-like box stays down once clicked";
  EXPECT_EQ(dlg.Item<ListBox>(1720)->GetCurSel(), 1);
  EXPECT_EQ(dlg.Item<ListView>(1721)->GetSelectedItem(), 1);
  EXPECT_EQ(dlg.Item<TabControl>(1726)->GetCurSel(), 1);
  EXPECT_TRUE(dlg.page.log.empty());
  // The right button on notifying text, at the window's point, is no click of it.
  QWidget* notifying = dlg.GetDlgItem(1712)->widget();
  dlg.log.clear();
  plat::test::PressAt(notifying, notifying->rect().center(), Qt::NoModifier, Qt::RightButton);
  EXPECT_EQ(dlg.log, Log{}) << "the right button";
}

// The item a list view marks (without choosing it) is where the arrow keys start.
TEST_F(ControlMouseTest, AListViewsKeysStartAtItsFocusedItem) {
  auto* view = dlg.Item<ListView>(1721);
  QWidget* window = view->widget()->window();
  for (const auto& [marked, key, chosen] : {std::tuple{0, Qt::Key_Down, 1}, std::tuple{1, Qt::Key_Up, 0}}) {
    SCOPED_TRACE(marked);
    view->SelectItem(-1);
    view->FocusItem(marked);
    EXPECT_EQ(view->GetFocusedItem(), marked);
    EXPECT_EQ(view->GetSelectedItem(), -1) << "marked, not chosen";
    view->SetFocus();
    QTest::keyClick(window->windowHandle(), key);
    EXPECT_EQ(view->GetSelectedItem(), chosen);
  }
}

TEST_F(ControlMouseTest, ASlidersPressIsToldWithItsPlaceFirst) {
  QWidget* slider = dlg.GetDlgItem(1723)->widget();
  Click(slider, QPoint(5, slider->height() / 2));
  ASSERT_FALSE(dlg.log.empty());
  EXPECT_EQ(dlg.log.front(), Id(1723, NM_CLICK));
}

TEST_F(ControlMouseTest, ADoubleClickOnANotifyingStaticIsToldAsOneClickAndADoubleClick) {
  for (const unsigned id : {1712u, 1718u}) {
    SCOPED_TRACE(id);
    dlg.log.clear();
    QWidget* w = dlg.GetDlgItem(id)->widget();
    DoubleClick(w, w->rect().center());
    EXPECT_EQ(dlg.log, (Log{Id(id, STN_CLICKED), Id(id, STN_DBLCLK)}));
  }
  // Through a plain picture the dialog hears the double click at its point.
  QWidget* picture = dlg.GetDlgItem(1715)->widget();
  Move(picture, QPoint(3, 4));
  dlg.log.clear();
  DoubleClick(picture, QPoint(3, 4));
  const Point p = InDialog(*dlg.GetDlgItem(1715), QPoint(3, 4));
  EXPECT_EQ(dlg.log, (Log{Where("down", p), Where("up", p), Where("double", p), Where("up", p)}));
}

TEST_F(ControlMouseTest, MovesWithoutAButtonOverPlainStaticsReachTheDialogAndAnOwnerDrawnButtonHearsThePointer) {
  for (const unsigned id : {1711u, 1714u, 1715u, 1717u, 1710u}) {
    SCOPED_TRACE(id);
    dlg.log.clear();
    QWidget* w = dlg.GetDlgItem(id)->widget();
    Move(w, QPoint(4, 5));
    EXPECT_EQ(dlg.log, Log{Where("move", InDialog(*dlg.GetDlgItem(id), QPoint(4, 5)))});
  }
  // A notifying static keeps the pointer's moves to itself, as it keeps its clicks.
  dlg.log.clear();
  Move(dlg.GetDlgItem(1712)->widget(), QPoint(4, 4));
  EXPECT_EQ(dlg.log, Log{});
  QWidget* owned = dlg.GetDlgItem(1703)->widget();
  Move(owned, owned->rect().center());
  EXPECT_TRUE(dlg.hovering);
  Move(dlg.GetDlgItem(1711)->widget(), QPoint(4, 4));
  EXPECT_FALSE(dlg.hovering);
}

TEST_F(ControlMouseTest, AChildPageHearsTheMouseOnItsSurfaceAndThroughItsPlainStatics) {
  QWidget* surface = dlg.page.widget();
  ASSERT_NE(surface, nullptr);
  Move(surface, QPoint(150, 60));
  DoubleClick(surface, QPoint(150, 60));
  EXPECT_EQ(dlg.page.log, (Log{"page move 150,60", "page down 150,60", "page double 150,60"}));
  dlg.page.log.clear();
  const Window* plain = dlg.page.GetDlgItem(1801);
  Move(plain->widget(), QPoint(2, 3));
  Click(plain->widget(), QPoint(2, 3));
  const Point p = InDialog(*plain, QPoint(2, 3));
  EXPECT_EQ(dlg.page.log, (Log{Where("page move", p), Where("page down", p)}));
  dlg.page.log.clear();
  Click(dlg.page.GetDlgItem(1802)->widget(), dlg.page.GetDlgItem(1802)->widget()->rect().center());
  EXPECT_EQ(dlg.page.log, Log{Id(1802, STN_CLICKED)});
  EXPECT_EQ(dlg.log, Log{}) << "the dialog around the page hears none of it";
}

// Handlers the toolkit calls that fail (the dialog's own press, a window's press and key): the
// user is told, that handler stops, and the program and the window go on. A failure while one is
// being said is not said again.
class FailingDlg : public MouseDlg {
 public:
  std::string failing;
  void Fail(const char* what) {
    if (failing == what) throw std::runtime_error(std::string("failed in ") + what);
  }
  void OnLButtonDown(unsigned f, Point p) override {
    Fail("press");
    MouseDlg::OnLButtonDown(f, p);
  }
  void OnLButtonUp(unsigned f, Point p) override {
    Fail("release");
    MouseDlg::OnLButtonUp(f, p);
  }
  void OnLButtonDblClk(unsigned f, Point p) override {
    Fail("double click");
    MouseDlg::OnLButtonDblClk(f, p);
  }
  void OnMouseMove(unsigned f, Point p) override {
    Fail("move");
    MouseDlg::OnMouseMove(f, p);
  }
  bool PreTranslateKey(int key) override {
    Fail("key");
    return MouseDlg::PreTranslateKey(key);
  }
  void OnCancel() override { Fail("escape"); }
  void OnSize(int cx, int cy) override {
    Fail("resize");
    MouseDlg::OnSize(cx, cy);
  }
  bool OnInitDialog() override {
    MouseDlg::OnInitDialog();
    Item<Button>(1703)->SetOwnerDraw([this](PaintSurface&, unsigned) { Fail("owner-drawn button"); }, {});
    return true;
  }
};
class FailingWindow : public Window {
 public:
  int presses = 0;
  void OnLButtonDown(unsigned, Point) override {
    ++presses;
    throw std::runtime_error("the drawing failed");
  }
  void OnKeyDown(int, int, unsigned) override { throw std::bad_alloc(); }
};

TEST(FailingHandlerTest, AHandlerThatFailsIsStoppedWithAMessageAndTheProgramGoesOn) {
  std::vector<std::u16string> said;
  std::function<void()> whileSaying;
  ScopedMessageBoxHook answer([&](const MessageBoxRequest& request) {
    said.push_back(request.text);
    if (whileSaying) std::exchange(whileSaying, nullptr)();
    return IDOK;
  });
  FailingDlg dlg;
  ASSERT_TRUE(dlg.Create()) << dlg.templateError();
  dlg.widget()->move(0, 0);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(dlg.widget()));
  // A point of the dialog's own surface, pressed where a user presses: at the window's point.
  const QPoint free(2, 2);
  ASSERT_EQ(dlg.widget()->childAt(free), nullptr);
  struct Case {
    const char* handler;
    std::function<void()> happen;
  };
  const Case cases[] = {
      {"press", [&] { Click(dlg.widget(), free); }},
      {"release", [&] { Click(dlg.widget(), free); }},
      {"double click", [&] { DoubleClick(dlg.widget(), free); }},
      {"move", [&] { Move(dlg.widget(), free + QPoint(1, 1)); }},
      {"key", [&] { QTest::keyClick(dlg.widget(), Qt::Key_F5); }},
      {"escape", [&] { QTest::keyClick(dlg.widget(), Qt::Key_Escape); }},
      {"owner-drawn button", [&] { dlg.GetDlgItem(1703)->widget()->repaint(); }},
      // The window system resizing a dialog made resizable.
      {"resize",
       [&] {
         dlg.SetResizable(true);
         dlg.widget()->resize(dlg.widget()->size() + QSize(12, 8));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.handler);
    said.clear();
    dlg.failing = c.handler;
    c.happen();
    dlg.failing.clear();
    ASSERT_EQ(said.size(), 1u);
    EXPECT_NE(said[0].find(FromUtf8(std::string("failed in ") + c.handler)), std::u16string::npos);
    EXPECT_TRUE(dlg.IsWindowVisible());
  }
  dlg.log.clear();
  Click(dlg.widget(), free);
  const Log pressed{Where("down", {2, 2}), Where("up", {2, 2})};
  EXPECT_TRUE(std::search(dlg.log.begin(), dlg.log.end(), pressed.begin(), pressed.end()) != dlg.log.end());
  dlg.DestroyWindow();

  said.clear();
  FailingWindow w;
  ASSERT_TRUE(w.Create(nullptr, {0, 0, 120, 80}, WS_VISIBLE));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(w.widget()));
  // The window pressed again while the first failure is said: stopped, not said twice.
  whileSaying = [&] { Click(w.widget(), QPoint(30, 30)); };
  Click(w.widget(), QPoint(20, 20));
  EXPECT_EQ(w.presses, 2);
  ASSERT_EQ(said.size(), 1u);
  EXPECT_NE(said[0].find(u"the drawing failed"), std::u16string::npos);
  QTest::keyClick(w.widget()->windowHandle(), Qt::Key_A);
  ASSERT_EQ(said.size(), 2u);
  EXPECT_NE(said[1].find(u"not enough memory"), std::u16string::npos);
  EXPECT_TRUE(w.IsWindowVisible());
  w.DestroyWindow();
}

// Return held in a dialog presses its default button once, whether the focus is on that button
// or in an edit: the key's repeats are no new presses.
TEST_F(ControlMouseTest, ReturnHeldPressesTheDefaultButtonOnce) {
  QWidget* top = dlg.widget()->window();
  top->activateWindow();
  QApplication::setActiveWindow(top);
  ASSERT_TRUE(QTest::qWaitForWindowActive(top));
  dlg.Item<Button>(1702)->SetDefault(true);
  for (const unsigned focus : {1719u, 1702u}) {
    SCOPED_TRACE(focus);
    dlg.GetDlgItem(focus)->widget()->setFocus();
    dlg.log.clear();
    QWindow* window = top->windowHandle();
    qt_handleKeyEvent(window, QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r", false);
    for (int repeat = 0; repeat < 3; ++repeat)
      qt_handleKeyEvent(window, QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r", true);
    qt_handleKeyEvent(window, QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, "\r", false);
    EXPECT_EQ(std::count(dlg.log.begin(), dlg.log.end(), Id(1702, BN_CLICKED)), 1);
  }
}

// Three lists, one of each selection style, telling what each of their notifications found
// picked.
class ListsDlg : public Dialog {
 public:
  ListsDlg() : Dialog(509) {}
  std::vector<std::pair<unsigned, std::vector<int>>> told;
  bool OnInitDialog() override {
    Dialog::OnInitDialog();
    for (unsigned id : {1901u, 1902u, 1903u})
      for (const char16_t* text : {u"zero", u"one", u"two", u"three", u"four"}) Item<ListBox>(id)->AddString(text);
    return true;
  }
  bool OnChildNotify(unsigned id, int code, Notification* note) override {
    if (code == LBN_SELCHANGE) told.emplace_back(id, Item<ListBox>(id)->GetSelItems());
    return Dialog::OnChildNotify(id, code, note);
  }
};

// Every change of the picks a user makes with the mouse or the keys, in each selection style, is
// told to the dialog with the picks as they stand; a move that changes none tells nothing.
TEST(ListBoxNotification, EveryChangeOfThePicksIsToldInEverySelectionStyle) {
  ListsDlg dlg;
  ASSERT_TRUE(dlg.Create()) << dlg.templateError();
  QWidget* top = dlg.widget()->window();
  top->move(0, 0);
  top->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(top));
  top->activateWindow();
  QApplication::setActiveWindow(top);
  ASSERT_TRUE(QTest::qWaitForWindowActive(top));
  QWindow* window = top->windowHandle();
  ASSERT_NE(window, nullptr);
  // Presses go to the top-level window at the row's point, where the toolkit's hit test finds the list.
  auto click = [&](unsigned id, int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    return [&dlg, id, row, modifiers] {
      auto* list = static_cast<QListWidget*>(dlg.GetDlgItem(id)->widget());
      plat::test::PressAt(list->viewport(), list->visualItemRect(list->item(row)).center(), modifiers);
    };
  };
  auto key = [window](Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    return [window, k, modifiers] { QTest::keyClick(window, k, modifiers); };
  };
  struct Step {
    const char* what;
    unsigned list;
    std::function<void()> press;
    std::vector<int> picks;  // after the step
    bool changes;
  };
  const std::vector<Step> steps{
      {"one pick: a click", 1901, click(1901, 1), {1}, true},
      {"one pick: Down", 1901, key(Qt::Key_Down), {2}, true},
      {"one pick: a click on another row", 1901, click(1901, 4), {4}, true},
      {"several picks: a click", 1902, click(1902, 1), {1}, true},
      {"several picks: a second click", 1902, click(1902, 3), {1, 3}, true},
      {"several picks: a click on a picked row", 1902, click(1902, 1), {3}, true},
      {"several picks: Down moves the caret alone", 1902, key(Qt::Key_Down), {3}, false},
      {"several picks: Space picks the caret's row", 1902, key(Qt::Key_Space), {2, 3}, true},
      {"extended: a click", 1903, click(1903, 1), {1}, true},
      {"extended: a click with Shift", 1903, click(1903, 3, Qt::ShiftModifier), {1, 2, 3}, true},
      {"extended: a click with Ctrl", 1903, click(1903, 2, Qt::ControlModifier), {1, 3}, true},
      {"extended: Down", 1903, key(Qt::Key_Down), {3}, true},
      {"extended: Down with Shift", 1903, key(Qt::Key_Down, Qt::ShiftModifier), {3, 4}, true},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    dlg.told.clear();
    step.press();
    EXPECT_EQ(dlg.Item<ListBox>(step.list)->GetSelItems(), step.picks);
    if (!step.changes) {
      EXPECT_TRUE(dlg.told.empty());
      continue;
    }
    ASSERT_FALSE(dlg.told.empty()) << "the change was not told";
    for (const auto& [id, picks] : dlg.told) EXPECT_EQ(id, step.list);
    EXPECT_EQ(dlg.told.back().second, step.picks);
  }
  // A pick the program sets is told once, as the one change it is.
  for (const bool select : {true, false}) {
    SCOPED_TRACE(select ? "picked by the program" : "dropped by the program");
    dlg.told.clear();
    dlg.Item<ListBox>(1902)->SetSel(0, select);
    const std::vector<int> picks = select ? std::vector<int>{0, 2, 3} : std::vector<int>{2, 3};
    EXPECT_EQ(dlg.told, (std::vector<std::pair<unsigned, std::vector<int>>>{{1902u, picks}}));
  }
  dlg.DestroyWindow();
}

}  // namespace
}  // namespace plat
