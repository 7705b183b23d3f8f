// Frame bars and the user's sockets: ribbon layouts parsed with their mistakes reported, bars
// laid out along the frame's sides around the view, commands sent by the bars and their state
// taken from the frame's route, status panes, the layout check of rendered windows, and messages
// between programs refused to other users and never holding the loop.

#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <thread>

#include <gtest/gtest.h>

#include <QComboBox>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QSlider>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QWidget>

#include "platform/ui/application.h"
#include "platform/ui/control_bars.h"
#include "platform/ui/frame_window.h"
#include "platform/ui/local_server.h"
#include "platform/ui/menu.h"
#include "platform/ui/tests/window_press.h"

namespace plat {
namespace {

constexpr const char* kLayout =
    "CATEGORY \"Home\"\n"
    "PANEL \"Edit\"\n"
    "BUTTON 100, \"Cut\"\n"
    "DROPDOWN 200, \"More\" {\n"
    "  MENUITEM \"Copy\", 101\n"
    "  POPUP \"Deeper\" {\n"
    "    MENUITEM \"Paste\", 102\n"
    "  }\n"
    "}\n"
    "SEPARATOR\n"
    "COMBO 300, 50, \"10%\", \"100%\"\n"
    "EDITCOMBO 301, 100\n"
    "CATEGORY \"View\"\n"
    "PANEL \"\"\n"
    "BUTTON 100, \"Cut again\"\n"
    "QUICKACCESS 100, 300\n"
    "MAINBUTTON \"App\" {\n"
    "  MENUITEM \"Exit\", 103\n"
    "}\n";

TEST(RibbonLayout, ParsesCategoriesPanelsAndElements) {
  std::string error;
  const auto layout = RibbonLayout::Parse(kLayout, &error);
  ASSERT_TRUE(layout) << error;
  ASSERT_EQ(layout->categories.size(), 2u);
  const RibbonPanel& edit = layout->categories[0].panels[0];
  ASSERT_EQ(edit.elements.size(), 5u);
  EXPECT_EQ(edit.elements[1].kind, RibbonElement::Kind::DropDown);
  ASSERT_NE(edit.elements[1].menu, nullptr);
  EXPECT_EQ(edit.elements[1].menu->GetSubMenu(1)->GetMenuItemID(0), 102);
  EXPECT_EQ(edit.elements[3].items, (std::vector<std::u16string>{u"10%", u"100%"}));
  EXPECT_EQ(edit.elements[4].kind, RibbonElement::Kind::EditCombo);
  EXPECT_EQ(layout->categories[1].panels[0].caption, u"");
  EXPECT_EQ(layout->quickAccess, (std::vector<unsigned>{100, 300}));
  // Commands once each, the drop-down button itself not among them.
  EXPECT_EQ(layout->CommandIds(), (std::vector<unsigned>{103, 100, 101, 102, 300, 301}));
  EXPECT_EQ(layout->mainButtonText, u"App");
  EXPECT_EQ(layout->FindElement(100)->text, u"Cut");
  EXPECT_EQ(layout->FindElement(200)->kind, RibbonElement::Kind::DropDown);
  EXPECT_EQ(layout->FindElement(999), nullptr);
}

TEST(RibbonLayout, ReportsMistakesWithTheirLine) {
  const struct {
    const char* block;
    const char* cause;
  } cases[] = {
      {"PANEL \"x\"\n", "before the first CATEGORY"},
      {"CATEGORY \"a\"\nBUTTON 1, \"x\"\n", "before the first PANEL"},
      {"CATEGORY \"a\"\nPANEL \"p\"\nBUTTON 0, \"x\"\n", "command id"},
      {"CATEGORY \"a\"\nPANEL \"p\"\nBUTTON 70000, \"x\"\n", "command id"},
      {"CATEGORY \"a\"\nPANEL \"p\"\nBUTTON 5\n", "its text"},
      {"CATEGORY \"a\"\nPANEL \"p\"\nDROPDOWN 5, \"x\"\n", "ends its line with {"},
      {"CATEGORY \"a\"\nPANEL \"p\"\nDROPDOWN 5, \"x\" {\nMENUITEM \"y\", 6\n", "not closed"},
      {"CATEGORY \"a\"\nPANEL \"p\"\nDROPDOWN 5, \"x\" {\nMENUITEM \"y\"\n}\n", "line 3: the menu of 5"},
      {"CATEGORY \"a\"\nPANEL \"p\"\nCOMBO 5\n", "a width"},
      {"CATEGORY \"a\"\nPANEL \"p\"\nSLIDER 5\n", "unknown statement"},
      {"CATEGORY \"a\nPANEL \"p\"\n", "line 1"},
      {"MAINBUTTON \"App\"\n", "ends its line with {"},
      {"MAINBUTTON \"App\" {\nMENUITEM \"x\", 1\n", "not closed"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(RibbonLayout::Parse(c.block, &error)) << c.block;
    EXPECT_NE(error.find(c.cause), std::string::npos) << c.block << " -> " << error;
  }
}

// A frame that handles command 100 and counts it; 101 is handled but disabled by its update.
class BarFrame : public FrameWindow {
 public:
  int cuts = 0, zooms = 0, toolZooms = 0;
  void OnCut() { ++cuts; }
  void OnZoom() { ++zooms; }
  void OnToolZoom() { ++toolZooms; }
  void OnCopy() {}
  void OnUpdateCopy(CmdUI& ui) { ui.Enable(false); }
  const CommandMap& GetCommandMap() const override {
    static const CommandMap map(&FrameWindow::GetCommandMap(), {
        on::Command(100, &BarFrame::OnCut),
        on::Command(300, &BarFrame::OnZoom),
        on::Control(400, CBN_SELENDOK, &BarFrame::OnToolZoom),
        on::Command(101, &BarFrame::OnCopy),
        on::Update(101, &BarFrame::OnUpdateCopy),
    });
    return map;
  }
};

TEST(ControlBars, LaidOutAroundTheViewAndRoutedThroughTheFrame) {
  Application app;
  BarFrame frame;
  ASSERT_TRUE(frame.CreateFrame(u"Bars", {0, 0, 800, 600}));
  RibbonBar ribbon;
  ASSERT_TRUE(ribbon.Create(&frame, *RibbonLayout::Parse(kLayout), 1));
  ToolBar side;
  ASSERT_TRUE(side.Create(&frame, 2, {100, 0, 101, 102}, [](unsigned id) { return id == 100 ? u"Cut" : u""; },
                          DockSide::Right, true));
  StatusBar status;
  ASSERT_TRUE(status.Create(&frame, 3));
  status.AddLabel(10, u"Size");
  status.AddEdit(11, u"X=8888.8 Y=8888.8", 20);
  status.AddSlider(12, 100, 0, 80, 10, 40, u"zoom");
  View view;
  ASSERT_TRUE(view.Create(&frame, {0, 0, 10, 10}));
  frame.SetActiveView(&view);
  frame.RecalcLayout();

  const Rect r = ribbon.GetWindowRect(), s = side.GetWindowRect(), b = status.GetWindowRect(), v = view.GetWindowRect();
  EXPECT_EQ(r.top, 0);
  EXPECT_EQ(v.top, r.bottom);
  EXPECT_EQ(b.bottom, frame.GetClientRect().bottom);
  EXPECT_EQ(v.bottom, b.top);
  EXPECT_EQ(s.right, frame.GetClientRect().right);
  EXPECT_EQ(v.right, s.left);
  EXPECT_GT(v.Height(), 300);
  EXPECT_TRUE(frame.LayoutProblems().empty()) << frame.LayoutProblems().front();

  // A hidden bar gives its room back.
  side.ShowBar(false);
  EXPECT_EQ(view.GetWindowRect().right, frame.GetClientRect().right);
  side.ShowBar(true);

  // Buttons send their commands to the frame; the route decides their state.
  frame.OnIdleUpdateCmdUI();
  frame.SendMessage(WM_COMMAND, 100, 0);
  EXPECT_EQ(frame.cuts, 1);
  EXPECT_TRUE(frame.HasCommandHandler(100));
  CmdUI copy(101), paste(102);
  frame.UpdateCommand(copy);
  frame.UpdateCommand(paste);
  EXPECT_FALSE(copy.enabled());
  EXPECT_FALSE(paste.enabled());

  // Combo boxes of one id, in the ribbon and its quick-access row, change together.
  ribbon.SetComboItems(300, {u"10%", u"50%"});
  EXPECT_TRUE(ribbon.SelectComboText(300, u"50%"));
  EXPECT_EQ(ribbon.GetComboText(300), u"50%");
  EXPECT_FALSE(ribbon.SelectComboText(300, u"75%"));
  EXPECT_EQ(ribbon.GetComboText(300), u"");
  ribbon.SetComboText(301, u"Any text");
  EXPECT_EQ(ribbon.GetComboText(301), u"Any text");
  ribbon.SetQuickAccessCommands({101});
  EXPECT_EQ(ribbon.GetQuickAccessCommands(), std::vector<unsigned>{101});

  // A choice in a ribbon combo box is the element's command; a tool bar's combo box notifies.
  ToolBar top;
  ASSERT_TRUE(top.Create(&frame, 4, {100, 0, 500}, nullptr, DockSide::Top, true));
  ASSERT_TRUE(top.ReplaceWithCombo(500, 400, 80, {u"10%", u"25%"}));
  EXPECT_TRUE(top.SelectComboText(400, u"25%", false));
  EXPECT_FALSE(top.SelectComboText(400, u"33%", false));
  EXPECT_TRUE(top.SelectComboText(400, u"33%", true));
  EXPECT_EQ(top.GetComboText(400), u"33%");
  for (const char* name : {"300", "400"}) {
    const auto combos = frame.widget()->findChildren<QComboBox*>(name);
    ASSERT_FALSE(combos.empty()) << name;
    for (QComboBox* combo : combos) emit combo->activated(0);
  }
  app.PumpMessages(3);
  EXPECT_EQ(frame.zooms, 1);
  EXPECT_EQ(frame.toolZooms, 1);
  // A choice made in the tab's box shows in its quick-access copy too, so the command reads the
  // choice from either.
  ribbon.SelectComboText(300, u"10%");
  for (QComboBox* combo : frame.widget()->findChildren<QComboBox*>("300"))
    if (qobject_cast<QToolBar*>(combo->parentWidget()) == nullptr) QTest::keyClick(combo, Qt::Key_Down);
  for (QComboBox* combo : frame.widget()->findChildren<QComboBox*>("300")) EXPECT_EQ(combo->currentText(), "50%");
  EXPECT_EQ(ribbon.GetComboText(300), u"50%");
  app.PumpMessages(3);
  EXPECT_EQ(frame.zooms, 2);

  // Status panes.
  status.SetPaneText(11, u"X=1.0 Y=2.0");
  EXPECT_EQ(status.GetPaneText(11), u"X=1.0 Y=2.0");
  status.SetSliderPos(12, 70);
  EXPECT_EQ(status.GetSliderPos(12), 70);
  status.ShowPane(10, false);
  EXPECT_FALSE(status.IsPaneVisible(10));
}

// A split button's face is its own command and its arrow opens the menu; a drop-down button's
// face opens the menu and sends nothing, and is enabled unless its update handler says otherwise.
// Pressed with the mouse where each part is.
TEST(ControlBars, ASplitButtonsFaceSendsItsCommandADropDownsFaceOpensItsMenu) {
  const auto layout = RibbonLayout::Parse(
      "CATEGORY \"Home\"\n"
      "PANEL \"Edit\"\n"
      "SPLITBUTTON 100, \"Cut\" {\n"
      "  MENUITEM \"Zoom\", 300\n"
      "}\n"
      "DROPDOWN 200, \"More\" {\n"
      "  MENUITEM \"Cut\", 100\n"
      "}\n"
      "DROPDOWN 101, \"Copies\" {\n"
      "  MENUITEM \"Cut\", 100\n"
      "}\n");
  ASSERT_TRUE(layout);
  EXPECT_TRUE(layout->FindElement(100)->faceCommand);
  EXPECT_FALSE(layout->FindElement(200)->faceCommand);
  EXPECT_EQ(layout->CommandIds(), (std::vector<unsigned>{100, 300}));
  Application app;
  BarFrame frame;
  ASSERT_TRUE(frame.CreateFrame(u"Split", {0, 0, 800, 600}));
  RibbonBar ribbon;
  ASSERT_TRUE(ribbon.Create(&frame, *layout, 1));
  frame.RecalcLayout();
  frame.ShowWindow(SW_SHOW);
  frame.OnIdleUpdateCmdUI();
  auto* split = frame.widget()->findChild<QToolButton*>("100");
  auto* dropDown = frame.widget()->findChild<QToolButton*>("200");
  ASSERT_NE(split, nullptr);
  ASSERT_NE(dropDown, nullptr);
  EXPECT_TRUE(split->isEnabled()) << "the face takes its command's state";
  // A drop-down without a command of its own is enabled unless its update turns it off.
  EXPECT_TRUE(dropDown->isEnabled());
  auto* copies = frame.widget()->findChild<QToolButton*>("101");
  ASSERT_NE(copies, nullptr);
  EXPECT_FALSE(copies->isEnabled());
  // The face, left of the arrow.
  plat::test::PressAt(split, QPoint(4, split->height() / 2));
  app.PumpMessages(3);
  EXPECT_EQ(frame.cuts, 1);
  // The arrow opens the menu; its item sends the item's command.
  QMenu* menu = split->menu();
  ASSERT_NE(menu, nullptr);
  QObject::connect(menu, &QMenu::aboutToShow, menu, [menu] {
    QTimer::singleShot(0, menu, [menu] {
      if (!menu->actions().empty()) menu->actions().front()->trigger();
      menu->close();
    });
  });
  plat::test::PressAt(split, QPoint(split->width() - 4, split->height() / 2));
  app.PumpMessages(3);
  EXPECT_EQ(frame.cuts, 1);
  EXPECT_EQ(frame.zooms, 1);
  // A drop-down's face opens its menu and sends nothing of its own.
  bool opened = false;
  QMenu* other = dropDown->menu();
  QObject::connect(other, &QMenu::aboutToShow, other, [&opened, other] {
    opened = true;
    QTimer::singleShot(0, other, [other] { other->close(); });
  });
  plat::test::PressAt(dropDown, QPoint(4, dropDown->height() / 2));
  app.PumpMessages(3);
  EXPECT_TRUE(opened);
  EXPECT_EQ(frame.cuts, 1);
}

TEST(ControlBars, LayoutCheckFindsCutAndOverlappingControls) {
  Application app;
  FrameWindow frame;
  ASSERT_TRUE(frame.CreateFrame(u"Bad", {0, 0, 400, 300}));
  ToolBar bar;
  ASSERT_TRUE(bar.Create(&frame, 2, {100}, [](unsigned) { return u"A rather long button text"; }, DockSide::Top, true));
  frame.RecalcLayout();
  EXPECT_TRUE(frame.LayoutProblems().empty());
  // Squeezed below its text, and a second bar over the first.
  bar.MoveWindow({0, 0, 30, 20});
  Window other;
  ASSERT_TRUE(other.Create(&frame, {10, 5, 60, 40}));
  const auto problems = frame.LayoutProblems();
  ASSERT_EQ(problems.size(), 2u);
  EXPECT_NE(problems[0].find("cut"), std::string::npos);
  EXPECT_NE(problems[1].find("overlap"), std::string::npos);
}

TEST(LocalMessages, AnswersTheSameUserAndRefusesOthers) {
  Application app;
  const std::filesystem::path folder = std::filesystem::path(testing::TempDir()) / ("sockets" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  const std::filesystem::path path = folder / "server.sock";
  LocalMessageServer server;
  ASSERT_TRUE(server.Listen(path, 8, [](std::span<const std::uint8_t> message) {
    // The answer: the size taken and the first byte.
    return std::vector<std::uint8_t>{std::uint8_t(message.size()), message.empty() ? std::uint8_t(0) : message[0]};
  }));
  auto ask = [&](std::vector<std::uint8_t> message) {
    std::optional<std::vector<std::uint8_t>> answer;
    std::atomic<bool> done = false;
    std::thread client([&] {
      answer = SendLocalMessage(path, message, 2000);
      done = true;
    });
    while (!done) app.PumpMessages(1);
    client.join();
    return answer;
  };
  EXPECT_EQ(ask({7, 8, 9}), (std::vector<std::uint8_t>{3, 7}));
  EXPECT_EQ(ask({}), (std::vector<std::uint8_t>{0, 0}));
  // A message longer than the server takes is read one byte past its limit, so that the handler
  // can refuse it; the sender still writing may not see the answer. The server goes on serving.
  const auto tooLong = ask(std::vector<std::uint8_t>(1 << 20, 5));
  if (tooLong) {
    EXPECT_EQ(*tooLong, (std::vector<std::uint8_t>{9, 5}));
  }
  EXPECT_EQ(ask({4}), (std::vector<std::uint8_t>{1, 4}));

  if (::geteuid() == 0) {
    // Another user who can reach the socket gets no answer.
    ::chmod(folder.c_str(), 0711);
    ::chmod(path.c_str(), 0666);
    const pid_t pid = ::fork();
    if (pid == 0) {
      if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(2);
      const auto answer = SendLocalMessage(path, std::vector<std::uint8_t>{1}, 2000);
      ::_exit(answer && !answer->empty() ? 1 : 0);
    }
    int status = -1;
    for (int i = 0; i < 400 && ::waitpid(pid, &status, WNOHANG) == 0; ++i) {
      app.PumpMessages(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the other user got an answer";
  }

  server.Close();
  EXPECT_FALSE(std::filesystem::exists(path));
  EXPECT_FALSE(SendLocalMessage(path, std::vector<std::uint8_t>{1}, 200).has_value());
  std::filesystem::remove_all(folder);
}

TEST(LocalMessages, AFloodOfSilentPeersNeverHoldsTheLoop) {
  using Clock = std::chrono::steady_clock;
  using namespace std::chrono_literals;
  constexpr int kPeers = 1000;
  // The peers' ends and the server's: more than the usual 1,024 open files.
  rlimit files{};
  ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &files), 0);
  if (files.rlim_max != RLIM_INFINITY && files.rlim_max < 2 * kPeers + 100) GTEST_SKIP() << "too few open files allowed";
  files.rlim_cur = std::max<rlim_t>(files.rlim_cur, 2 * kPeers + 100);
  ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &files), 0);

  Application app;
  const std::filesystem::path folder = std::filesystem::path(testing::TempDir()) / ("flood" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  const std::filesystem::path path = folder / "server.sock";
  LocalMessageServer server;
  ASSERT_TRUE(server.Listen(path, 8, [](std::span<const std::uint8_t> message) {
    return std::vector<std::uint8_t>{std::uint8_t(message.size()), message.empty() ? std::uint8_t(0) : message[0]};
  }));

  // A stuck program: connections that are opened and held, and never say a word.
  auto connectAll = [&](int count) {
    std::vector<int> fds;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    for (int i = 0; i < count; ++i) {
      const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
      if (fd < 0 || ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) break;
      fds.push_back(fd);
    }
    return fds;
  };
  // Their time is a minute, which no loaded machine comes near: a server that waited on one of
  // them would hold the loop for all of it. The loop keeps turning (and so the window keeps
  // repainting) all along.
  server.SetPeerTimeout(60000);
  std::vector<int> peers;
  std::atomic<bool> flooded = false;
  std::thread flood([&] {
    peers = connectAll(kPeers);
    flooded = true;
  });
  Clock::time_point last = Clock::now();
  Clock::time_point floodEnded{};
  Clock::duration longest{};
  const Clock::time_point giveUp = last + 60s;
  while (Clock::now() < giveUp) {
    app.PumpMessages(1);
    const Clock::time_point now = Clock::now();
    longest = std::max(longest, now - last);
    last = now;
    if (flooded && floodEnded == Clock::time_point{}) floodEnded = now;
    if (floodEnded != Clock::time_point{} && now - floodEnded > 1500ms) break;
    std::this_thread::sleep_for(1ms);
  }
  flood.join();
  EXPECT_EQ(peers.size(), std::size_t(kPeers));
  EXPECT_LT(longest, 30s);
  for (int fd : peers) ::close(fd);

  // A crowd larger than the server reads at once, silent for longer than their time: every one
  // is dropped once its time is up, the ones that waited in the queue too.
  server.SetPeerTimeout(100);
  peers = connectAll(int(LocalMessageServer::kMaxPeers) + 50);
  EXPECT_EQ(peers.size(), LocalMessageServer::kMaxPeers + 50);
  auto dropped = [&] {
    for (int fd : peers) {
      pollfd p{fd, POLLIN, 0};
      char byte;
      if (::poll(&p, 1, 0) != 1 || ::recv(fd, &byte, 1, MSG_DONTWAIT) != 0) return false;
    }
    return true;
  };
  const Clock::time_point hang = Clock::now() + 60s;
  while (!dropped() && Clock::now() < hang) app.PumpMessages(1);
  EXPECT_TRUE(dropped());
  for (int fd : peers) ::close(fd);

  // Then a real message is answered again.
  std::optional<std::vector<std::uint8_t>> answer;
  std::atomic<bool> done = false;
  std::thread client([&] {
    answer = SendLocalMessage(path, std::vector<std::uint8_t>{4}, 10000);
    done = true;
  });
  while (!done) app.PumpMessages(1);
  client.join();
  EXPECT_EQ(answer, (std::vector<std::uint8_t>{1, 4}));
  server.Close();
  std::filesystem::remove_all(folder);
}

TEST(Termination, ASignalDuringStartUpEndsTheLoopBeforeItRuns) {
  Application app;
  app.QuitOnTerminationSignals();
  ::raise(SIGTERM);
  app.PumpMessages(2);
  // Run returns at once (a loop that started would wait here for ever).
  EXPECT_EQ(app.Run(), 128 + SIGTERM);
  ::signal(SIGTERM, SIG_DFL);
}

// A frame that notes where its tool-bar slider stood when each change's end reached it.
class SliderFrame : public FrameWindow {
 public:
  std::vector<int> ends;
  ToolBar bar;
  void OnEnd() { ends.push_back(bar.GetSliderPos(41)); }
  const CommandMap& GetCommandMap() const override {
    static const CommandMap map(&FrameWindow::GetCommandMap(), {on::Control(41, TB_ENDTRACK, &SliderFrame::OnEnd)});
    return map;
  }
};

void SendKey(QWidget* w, QEvent::Type type, int key) {
  QKeyEvent e(type, key, Qt::NoModifier);
  QApplication::sendEvent(w, &e);
}
void ClickKey(QWidget* w, int key) {
  SendKey(w, QEvent::KeyPress, key);
  SendKey(w, QEvent::KeyRelease, key);
}

TEST(ControlBars, ToolBarLabelAndSliderPlaces) {
  Application app;
  SliderFrame frame;
  ASSERT_TRUE(frame.CreateFrame(u"Slider", {0, 0, 600, 300}));
  ASSERT_TRUE(frame.bar.Create(&frame, 3, {40, 41, 0, 100}, [](unsigned) { return u"Go"; }, DockSide::Top, true));
  ASSERT_TRUE(frame.bar.ReplaceWithLabel(40, 40, 60, u"Threshold"));
  const auto steps = [](int key) { return key == VK_UP ? -5 : key == VK_RIGHT ? 1 : 0; };
  ASSERT_TRUE(frame.bar.ReplaceWithSlider(41, 41, 90, 10, 246, 128, 10, steps));
  EXPECT_FALSE(frame.bar.ReplaceWithSlider(99, 99, 90, 0, 1, 0, 1, steps));
  frame.RecalcLayout();
  EXPECT_TRUE(frame.LayoutProblems().empty()) << frame.LayoutProblems().front();
  QSlider* slider = frame.widget()->findChild<QSlider*>("41");
  ASSERT_NE(slider, nullptr);
  slider->setFocus();

  // Keys move by their own steps and report when released; the range holds the ends.
  SendKey(slider, QEvent::KeyPress, Qt::Key_Up);
  EXPECT_EQ(frame.bar.GetSliderPos(41), 123);
  SendKey(slider, QEvent::KeyRelease, Qt::Key_Up);
  app.PumpMessages(3);
  ClickKey(slider, Qt::Key_Right);
  app.PumpMessages(3);
  frame.bar.SetSliderPos(41, 12);
  ClickKey(slider, Qt::Key_Up);
  app.PumpMessages(3);
  // A key without a step of its own keeps the standard handling and reports nothing.
  ClickKey(slider, Qt::Key_End);
  app.PumpMessages(3);
  EXPECT_EQ(frame.ends, (std::vector<int>{123, 124, 10}));
  EXPECT_EQ(frame.bar.GetSliderPos(41), 246);

  // The mouse's release reports too.
  plat::test::PressAt(slider);
  app.PumpMessages(3);
  ASSERT_EQ(frame.ends.size(), 4u);
}

}  // namespace
}  // namespace plat
