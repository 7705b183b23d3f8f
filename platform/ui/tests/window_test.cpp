// Windows: mouse and key messages with their flags, key state, capture, cursors, screen points,
// scroll bars, the scroll view, painting and pictures.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QTest>
#include <QWheelEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWidget>

#include "platform/ui/application.h"
#include "platform/base/text.h"
#include "platform/ui/frame_window.h"
#include "platform/ui/message_box.h"
#include "platform/ui/paint_surface.h"
#include "platform/ui/recent_file_list.h"
#include "platform/ui/tests/ui_test_support.h"
#include "platform/ui/tests/window_press.h"
#include "platform/system/atomic_file.h"
#include "platform/system/settings_store.h"

namespace plat {
namespace {

struct Event {
  std::string what;
  unsigned flags;
  Point point;
  bool operator==(const Event&) const = default;
};

class Recorder : public Window {
 public:
  std::vector<Event> events;
  std::vector<std::pair<int, int>> keys;
  short shiftDuringKey = 0;
  void OnLButtonDown(unsigned f, Point p) override { events.push_back({"ldown", f, p}); }
  void OnLButtonUp(unsigned f, Point p) override { events.push_back({"lup", f, p}); }
  void OnLButtonDblClk(unsigned f, Point p) override { events.push_back({"ldbl", f, p}); }
  void OnRButtonDown(unsigned f, Point p) override { events.push_back({"rdown", f, p}); }
  void OnMouseMove(unsigned f, Point p) override { events.push_back({"move", f, p}); }
  void OnKeyDown(int vk, int, unsigned flags) override {
    keys.emplace_back(vk, int(flags));
    shiftDuringKey = GetKeyState(VK_SHIFT);
  }
  void OnPaint(PaintSurface& s) override {
    s.FillSolidRect(s.GetClientRect(), RgbColor(255, 255, 255));
    s.FillSolidRect({10, 10, 20, 20}, RgbColor(255, 0, 0));
    s.DrawLine({0, 30}, {40, 30}, RgbColor(0, 0, 255));
  }
};

void SendMouse(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons,
               Qt::KeyboardModifiers mods) {
  QMouseEvent e(type, at, w->mapToGlobal(at), button, buttons, mods);
  QApplication::sendEvent(w, &e);
}

TEST(WindowTest, MouseMessagesCarryTheButtonAndKeyFlags) {
  Recorder w;
  ASSERT_TRUE(w.Create(nullptr, {0, 0, 200, 100}, WS_VISIBLE));
  QWidget* q = w.widget();
  SendMouse(q, QEvent::MouseButtonPress, {5, 6}, Qt::LeftButton, Qt::LeftButton, Qt::ShiftModifier | Qt::ControlModifier);
  SendMouse(q, QEvent::MouseMove, {7, 8}, Qt::NoButton, Qt::LeftButton, Qt::ControlModifier);
  SendMouse(q, QEvent::MouseButtonRelease, {9, 10}, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  SendMouse(q, QEvent::MouseButtonDblClick, {1, 2}, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  SendMouse(q, QEvent::MouseButtonPress, {3, 4}, Qt::RightButton, Qt::RightButton | Qt::LeftButton, Qt::NoModifier);
  EXPECT_EQ(w.events, (std::vector<Event>{
                          {"ldown", MK_LBUTTON | MK_SHIFT | MK_CONTROL, {5, 6}},
                          {"move", MK_LBUTTON | MK_CONTROL, {7, 8}},
                          {"lup", 0, {9, 10}},
                          {"ldbl", MK_LBUTTON, {1, 2}},
                          {"rdown", MK_LBUTTON | MK_RBUTTON, {3, 4}},
                      }));
}

TEST(WindowTest, KeyMessagesUseVirtualKeysAndKeyStateFollowsTheModifiers) {
  Recorder w;
  ASSERT_TRUE(w.Create(nullptr, {0, 0, 200, 100}, WS_VISIBLE));
  const struct {
    int qtKey;
    Qt::KeyboardModifiers mods;
    bool autoRepeat;
    int vk;
    int flags;
    bool shift;
  } cases[] = {
      {Qt::Key_A, Qt::ShiftModifier, false, 'A', 0, true},
      {Qt::Key_Left, Qt::NoModifier, true, VK_LEFT, 0x4000, false},
      {Qt::Key_Delete, Qt::NoModifier, false, VK_DELETE, 0, false},
      {Qt::Key_F1, Qt::NoModifier, false, VK_F1, 0, false},
      {Qt::Key_Escape, Qt::NoModifier, false, VK_ESCAPE, 0, false},
  };
  for (const auto& c : cases) {
    QKeyEvent e(QEvent::KeyPress, c.qtKey, c.mods, QString(), c.autoRepeat);
    QApplication::sendEvent(w.widget(), &e);
    ASSERT_FALSE(w.keys.empty());
    EXPECT_EQ(w.keys.back(), std::make_pair(c.vk, c.flags));
    EXPECT_EQ(w.shiftDuringKey < 0, c.shift) << c.vk;
  }
  EXPECT_GE(GetKeyState(VK_CONTROL), 0);
}

TEST(WindowTest, LetterKeysAreDownFromPressToRelease) {
  Recorder w;
  ASSERT_TRUE(w.Create(nullptr, {0, 0, 200, 100}, WS_VISIBLE));
  auto send = [&](QEvent::Type type, int key, bool autoRepeat = false) {
    QKeyEvent e(type, key, Qt::NoModifier, QString(), autoRepeat);
    QApplication::sendEvent(w.widget(), &e);
  };
  send(QEvent::KeyPress, Qt::Key_K);
  send(QEvent::KeyPress, Qt::Key_Z);
  EXPECT_LT(GetKeyState('K'), 0);
  EXPECT_LT(GetKeyState('Z'), 0);
  EXPECT_GE(GetKeyState('E'), 0);
  send(QEvent::KeyRelease, Qt::Key_K, true);  // a repeat's release: the key is still held
  EXPECT_LT(GetKeyState('K'), 0);
  send(QEvent::KeyRelease, Qt::Key_K);
  send(QEvent::KeyRelease, Qt::Key_Z);
  EXPECT_GE(GetKeyState('K'), 0);
  EXPECT_GE(GetKeyState('Z'), 0);
}

TEST(WindowTest, CaptureCursorEnableShowAndMove) {
  Recorder a, b;
  ASSERT_TRUE(a.Create(nullptr, {0, 0, 100, 100}, WS_VISIBLE));
  ASSERT_TRUE(b.Create(&a, {10, 10, 50, 40}));
  EXPECT_EQ(b.GetParent(), &a);
  EXPECT_EQ(b.GetWindowRect(), (Rect{10, 10, 50, 40}));
  b.MoveWindow({5, 6, 25, 36});
  EXPECT_EQ(b.GetWindowRect(), (Rect{5, 6, 25, 36}));
  EXPECT_EQ(b.GetClientRect(), (Rect{0, 0, 20, 30}));
  // A child's client point lies on the screen where the parent's point at the child's offset does.
  EXPECT_EQ(b.ClientToScreen({1, 2}), a.ClientToScreen({6, 8}));
  b.SetCapture();
  EXPECT_EQ(Window::GetCapture(), &b);
  Window::ReleaseCapture();
  EXPECT_EQ(Window::GetCapture(), nullptr);
  b.SetCursor(Cursor::Standard(StandardCursor::SizeNWSE));
  EXPECT_EQ(b.widget()->cursor().shape(), Qt::SizeFDiagCursor);
  b.EnableWindow(false);
  EXPECT_FALSE(b.IsWindowEnabled());
  b.ShowWindow(SW_HIDE);
  EXPECT_FALSE(b.IsWindowVisible());
  b.ShowWindow(SW_SHOW);
  EXPECT_TRUE(b.IsWindowVisible());
  Window::FromWidget(b.widget())->SetWindowText(u"named");
  EXPECT_EQ(b.GetWindowText(), u"named");
}

TEST(WindowTest, PaintingReachesTheScreenAndThePicture) {
  Recorder w;
  ASSERT_TRUE(w.Create(nullptr, {0, 0, 60, 40}, WS_VISIBLE, 0, u"Painted"));
  EXPECT_EQ(w.GetPaintedPixel({15, 15}), RgbColor(255, 0, 0));
  EXPECT_EQ(w.GetPaintedPixel({5, 5}), RgbColor(255, 255, 255));
  // A horizontal line stops one pixel short of its end.
  EXPECT_EQ(w.GetPaintedPixel({39, 30}), RgbColor(0, 0, 255));
  EXPECT_EQ(w.GetPaintedPixel({40, 30}), RgbColor(255, 255, 255));
  const auto file = test::ScreenFolder() / "window_test.png";
  ASSERT_TRUE(w.SaveImage(file));
  EXPECT_GT(std::filesystem::file_size(file), 0u);
}

class Scroller : public ScrollView {
 public:
  std::vector<std::pair<int, int>> vscrolls;
  void OnVScroll(int code, int pos) override {
    vscrolls.emplace_back(code, pos);
    ScrollView::OnVScroll(code, pos);
  }
  void OnDraw(PaintSurface& s) override { s.FillSolidRect({0, 300, 50, 310}, RgbColor(0, 128, 0)); }
};

TEST(WindowTest, ScrollViewMovesOnlyWhenItSetsThePosition) {
  Scroller v;
  ASSERT_TRUE(v.Create(nullptr, {0, 0, 200, 100}, WS_VISIBLE));
  v.SetScrollSizes({150, 1000}, {0, 80}, {0, 10});
  ScrollInfo info = v.GetScrollInfo(SB_VERT);
  EXPECT_EQ(info.max, 999);
  EXPECT_EQ(info.page, 80u);
  QScrollBar* bar = nullptr;
  for (auto* b : v.widget()->findChildren<QScrollBar*>()) {
    if (b->orientation() == Qt::Vertical) bar = b;
    else EXPECT_TRUE(b->isHidden());  // the width fits: no horizontal bar
  }
  ASSERT_NE(bar, nullptr);
  EXPECT_FALSE(bar->isHidden());
  bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
  EXPECT_EQ(v.vscrolls, (std::vector<std::pair<int, int>>{{SB_LINEDOWN, 0}, {SB_PAGEDOWN, 0}}));
  EXPECT_EQ(v.GetScrollPosition(), (Point{0, 90}));
  v.ScrollToPosition({0, 5000});  // clamped to total - page
  EXPECT_EQ(v.GetScrollPosition().y, 920);
  v.ScrollToPosition({0, 295});
  EXPECT_EQ(v.GetPaintedPixel({10, 7}), RgbColor(0, 128, 0));
  EXPECT_EQ(v.GetPaintedPixel({10, 20}), RgbColor(255, 255, 255));
}

}  // namespace
}  // namespace plat

namespace plat {
namespace {

// As the splash window does: keys and mouse presses are swallowed before they reach a window.
class SwallowingApp : public Application {
 public:
  bool swallow = true;
  std::vector<unsigned> seen;
  bool PreTranslateMessage(const Message& m) override {
    seen.push_back(m.message);
    return swallow && (m.message == WM_KEYDOWN || m.message == WM_LBUTTONDOWN);
  }
};

TEST(PreTranslateTest, SwallowedInputNeverReachesTheWindowAndEachEventIsSeenOnce) {
  SwallowingApp app;
  Recorder w;
  ASSERT_TRUE(w.Create(nullptr, {0, 0, 100, 100}, WS_VISIBLE));
  for (int round = 0; round < 2; ++round) {
    SendMouse(w.widget(), QEvent::MouseButtonPress, {1, 1}, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QKeyEvent key(QEvent::KeyPress, Qt::Key_B, Qt::NoModifier);
    QApplication::sendEvent(w.widget(), &key);
  }
  EXPECT_TRUE(w.events.empty());
  EXPECT_TRUE(w.keys.empty());
  EXPECT_EQ(app.seen, (std::vector<unsigned>{WM_LBUTTONDOWN, WM_KEYDOWN, WM_LBUTTONDOWN, WM_KEYDOWN}));
  app.swallow = false;
  SendMouse(w.widget(), QEvent::MouseButtonPress, {1, 1}, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  EXPECT_EQ(w.events.size(), 1u);
}

}  // namespace
}  // namespace plat

namespace plat {
namespace {

TEST(PaintSurfaceTest, TextIsDrawnThroughTheDeviceContextInsideItsRectangle) {
  PaintSurface surface({200, 60}, RgbColor(255, 255, 255));
  const Rect box{10, 10, 190, 50};
  surface.DrawText(box, u"Label 123", RgbColor(0, 0, 200));
  int inside = 0, outside = 0;
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 200; ++x)
      if (surface.GetPixel({x, y}) != RgbColor(255, 255, 255)) (box.Contains({x, y}) ? inside : outside)++;
  EXPECT_GT(inside, 50);
  EXPECT_EQ(outside, 0);
  // The device context's own state is as it was: a later fill uses no text colour or font.
  EXPECT_EQ(surface.dc().GetTextColor(), RgbColor(0, 0, 0));
}

// Every handler of a window that the toolkit calls, failing: each failure is said once, that
// handler stops, and the window goes on taking what comes next.
class FailingHandlers : public Window {
 public:
  std::string failing;
  void Fail(const char* what) {
    if (failing == what) throw std::runtime_error(std::string("failed in ") + what);
  }
  void OnPaint(PaintSurface&) override { Fail("paint"); }
  void OnSize(int, int) override { Fail("size"); }
  void OnTimer(unsigned) override { Fail("timer"); }
  void OnLButtonDown(unsigned, Point) override { Fail("left press"); }
  void OnLButtonUp(unsigned, Point) override { Fail("left release"); }
  void OnLButtonDblClk(unsigned, Point) override { Fail("double click"); }
  void OnRButtonDown(unsigned, Point) override { Fail("right press"); }
  void OnRButtonUp(unsigned, Point) override { Fail("right release"); }
  void OnMouseMove(unsigned, Point) override { Fail("move"); }
  bool OnMouseWheel(unsigned, int, Point) override {
    Fail("wheel");
    return true;
  }
  void OnKeyDown(int, int, unsigned) override { Fail("key down"); }
  void OnKeyUp(int, int, unsigned) override { Fail("key up"); }
  void OnChar(char16_t, int, unsigned) override { Fail("character"); }
  void OnVScroll(int, int) override { Fail("scroll bar"); }
  void OnSetFocus() override { Fail("focus in"); }
  void OnKillFocus() override { Fail("focus out"); }
  bool OnClose() override {
    Fail("close");
    return false;
  }
  std::intptr_t WindowProc(unsigned message, std::uintptr_t w, std::intptr_t l) override {
    if (message == WM_USER + 7) Fail("posted message");
    return Window::WindowProc(message, w, l);
  }
};

TEST(WindowTest, EveryHandlerTheToolkitCallsIsStoppedWithAMessageWhenItFails) {
  std::vector<std::u16string> said;
  ScopedMessageBoxHook answer([&](const MessageBoxRequest& request) {
    said.push_back(request.text);
    return IDOK;
  });
  FailingHandlers w;
  ASSERT_TRUE(w.Create(nullptr, {0, 0, 200, 100}, WS_VISIBLE));
  QWidget* q = w.widget();
  const auto key = [q](QEvent::Type type) {
    QKeyEvent e(type, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QApplication::sendEvent(q, &e);
  };
  struct Case {
    const char* handler;
    std::function<void()> happen;
  };
  const Case cases[] = {
      {"paint", [&] { q->repaint(); }},
      {"size", [&] { q->resize(180, 90); }},
      {"timer", [&] { w.SetTimer(3, 1); }},
      {"posted message", [&] { w.PostMessage(WM_USER + 7); }},
      {"left press", [&] { SendMouse(q, QEvent::MouseButtonPress, {5, 5}, Qt::LeftButton, Qt::LeftButton, {}); }},
      {"left release", [&] { SendMouse(q, QEvent::MouseButtonRelease, {5, 5}, Qt::LeftButton, {}, {}); }},
      {"double click", [&] { SendMouse(q, QEvent::MouseButtonDblClick, {5, 5}, Qt::LeftButton, Qt::LeftButton, {}); }},
      {"right press", [&] { SendMouse(q, QEvent::MouseButtonPress, {5, 5}, Qt::RightButton, Qt::RightButton, {}); }},
      {"right release", [&] { SendMouse(q, QEvent::MouseButtonRelease, {5, 5}, Qt::RightButton, {}, {}); }},
      {"move", [&] { SendMouse(q, QEvent::MouseMove, {6, 6}, Qt::NoButton, {}, {}); }},
      {"wheel",
       [&] {
         QWheelEvent e(QPointF(5, 5), q->mapToGlobal(QPointF(5, 5)), {}, {0, 120}, Qt::NoButton, {}, Qt::NoScrollPhase, false);
         QApplication::sendEvent(q, &e);
       }},
      {"key down", [&] { key(QEvent::KeyPress); }},
      {"character", [&] { key(QEvent::KeyPress); }},
      {"key up", [&] { key(QEvent::KeyRelease); }},
      {"focus in",
       [&] {
         QFocusEvent e(QEvent::FocusIn);
         QApplication::sendEvent(q, &e);
       }},
      {"focus out",
       [&] {
         QFocusEvent e(QEvent::FocusOut);
         QApplication::sendEvent(q, &e);
       }},
      {"close", [&] { q->close(); }},
      {"scroll bar",
       [&] {
         w.ShowScrollBar(SB_VERT);
         q->findChild<QScrollBar*>()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.handler);
    said.clear();
    w.failing = c.handler;
    c.happen();
    for (int turn = 0; turn < 500 && said.empty(); ++turn) QTest::qWait(10);  // the timer's and the posted turn
    w.KillTimer(3);
    w.failing.clear();
    ASSERT_EQ(said.size(), 1u);
    EXPECT_NE(said[0].find(FromUtf8(std::string("failed in ") + c.handler)), std::u16string::npos);
    EXPECT_TRUE(w.IsWindow());
  }
}

// A window whose press does what an open does to the settings: several changes, the recent-file
// list's among them.
class SettingsWriter : public Window {
 public:
  void OnLButtonDown(unsigned, Point) override {
    const std::uint32_t press = presses++;
    RecentFileList recent(u"Software\\Test\\Recent File List", 4, 30);
    recent.Add(u"/labels/a.lpb");
    RegKey key;
    if (RegKey::Create(Hive::CurrentUser, u"Software\\Test\\Settings", key) != RegStatus::Success) return;
    for (std::uint32_t n = 0; n < 4; ++n) key.SetDword(u"Value" + FromUtf8(std::to_string(n)), n + press);
  }
  std::uint32_t presses = 1;
};

// Another program holding the settings' lock and hanging: a press that makes several changes waits
// for it once and tells the user once, in one box, which file keeps the settings and what holds it;
// the next press waits once more but tells nothing new; once the holder is gone, the changes land.
TEST(WindowTest, SettingsNotSavedAreToldOnceAndWaitedForOnce) {
  const std::filesystem::path folder =
      std::filesystem::path(::testing::TempDir()) / ("settings_told_" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  ::setenv("TAVIK_SETTINGS_DIR", folder.c_str(), 1);
  ResetSettingsCache();
  const std::filesystem::path hive = SettingsFilePath(Hive::CurrentUser);
  const std::filesystem::path lockFile = hive.native() + ".lock";
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t holder = ::fork();
  if (holder == 0) {
    BoundedLock lock(lockFile, std::chrono::milliseconds(0));
    if (lock.locked() && ::write(ready[1], "x", 1) == 1) ::pause();
    ::_exit(1);
  }
  char byte = 0;
  ASSERT_EQ(::read(ready[0], &byte, 1), 1);
  static int waits = 0;
  waits = 0;
  SetLockWaitHook([](std::chrono::milliseconds) {
    ++waits;
    return std::chrono::milliseconds(0);  // the wait runs its course at once
  });
  test::MessageBoxRecorder boxes;
  SettingsWriter w;
  ASSERT_TRUE(w.Create(nullptr, {0, 0, 200, 100}, WS_VISIBLE));
  test::PressAt(w.widget());
  EXPECT_EQ(waits, 1);
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_NE(boxes.boxes[0].text.find(hive.u16string()), std::u16string::npos);
  EXPECT_NE(boxes.boxes[0].text.find(u"another program holds its lock " + lockFile.u16string()), std::u16string::npos)
      << ToUtf8(boxes.boxes[0].text);
  EXPECT_EQ(boxes.boxes[0].flags & MB_ICONMASK, MB_ICONEXCLAMATION);
  test::PressAt(w.widget());
  EXPECT_EQ(waits, 2);
  EXPECT_EQ(boxes.boxes.size(), 1u);

  ::kill(holder, SIGKILL);
  ::waitpid(holder, nullptr, 0);
  ::close(ready[0]);
  ::close(ready[1]);
  test::PressAt(w.widget());
  SetLockWaitHook(nullptr);
  EXPECT_EQ(waits, 2);
  EXPECT_EQ(boxes.boxes.size(), 1u);
  ResetSettingsCache();
  RegKey key;
  std::uint32_t value = 0;
  ASSERT_EQ(RegKey::Open(Hive::CurrentUser, u"Software\\Test\\Settings", KeyAccess::Read, key), RegStatus::Success);
  EXPECT_EQ(key.QueryDword(u"Value3", value), RegStatus::Success);
  EXPECT_EQ(value, 6u);
  ::unsetenv("TAVIK_SETTINGS_DIR");
  ResetSettingsCache();
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace plat
