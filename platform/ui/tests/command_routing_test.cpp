// Commands travel view -> document -> frame -> application; update handlers decide the state of
// a command's menu item; messages, timers and idle passes reach their handlers.

#include <gtest/gtest.h>

#include <stdexcept>

#include <chrono>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include "platform/ui/application.h"
#include "platform/ui/frame_window.h"
#include "platform/ui/menu.h"
#include "platform/ui/message_box.h"
#include "platform/ui/tests/ui_test_support.h"
#include "platform/ui/tests/window_press.h"

#include <QWidget>

namespace plat {
namespace {

constexpr unsigned kViewOnly = 100;     // handled by the view
constexpr unsigned kShared = 101;       // by the view and the document: the view wins
constexpr unsigned kDocOnly = 102;
constexpr unsigned kFrameOnly = 103;
constexpr unsigned kAppOnly = 104;
constexpr unsigned kNobody = 105;
constexpr unsigned kRangeFirst = 110;   // 110..114 by one range handler of the frame
constexpr unsigned kContinue = 120;     // the view's update passes on to the document
constexpr unsigned kPrivateMessage = WM_USER + 259;

std::vector<std::string> g_log;

class TestApp : public Application {
 public:
  TestApp() : Application(u"Test Application") {}
  void OnApp() { g_log.push_back("app"); }
  void OnUpdateApp(CmdUI& ui) { ui.SetText(u"From the application"); }
  std::intptr_t OnPrivate(std::uintptr_t w, std::intptr_t l) {
    g_log.push_back("app message " + std::to_string(w) + "," + std::to_string(l));
    return 0;
  }
  bool OnIdle(long count) override {
    idlePasses.push_back(count);
    Application::OnIdle(count);
    return count < 2;
  }
  std::vector<long> idlePasses;
  const CommandMap& GetCommandMap() const override {
    static const CommandMap map(&Application::GetCommandMap(), {
        on::Command(kAppOnly, &TestApp::OnApp),
        on::Update(kAppOnly, &TestApp::OnUpdateApp),
        on::Message(kPrivateMessage, &TestApp::OnPrivate),
    });
    return map;
  }
};

class TestDoc : public Document {
 public:
  void OnShared() { g_log.push_back("doc shared"); }
  void OnDoc() { g_log.push_back("doc"); }
  void OnUpdateContinue(CmdUI& ui) { ui.SetCheck(1); }
  const CommandMap& GetCommandMap() const override {
    static const CommandMap map(&Document::GetCommandMap(), {
        on::Command(kShared, &TestDoc::OnShared),
        on::Command(kDocOnly, &TestDoc::OnDoc),
        on::Update(kContinue, &TestDoc::OnUpdateContinue),
    });
    return map;
  }
};

class TestView : public View {
 public:
  void OnViewCmd() { g_log.push_back("view"); }
  void OnShared() { g_log.push_back("view shared"); }
  void OnUpdateView(CmdUI& ui) {
    ui.Enable(enabled);
    ui.SetRadio(true);
  }
  void OnUpdateContinue(CmdUI& ui) {
    ui.Enable(true);
    ui.ContinueRouting();
  }
  std::intptr_t OnPrivate(std::uintptr_t w, std::intptr_t) {
    g_log.push_back("view message " + std::to_string(w));
    return 42;
  }
  void OnTimer(unsigned id) override { ticks.push_back(id); }
  void OnActivateView(bool activate, View* activateView, View* deactiveView) override {
    if (!activations) return;
    activations->push_back(std::string(activate ? "activate" : "deactivate") + (activateView == this ? " this" : " other") +
                           (deactiveView == this ? " this" : deactiveView ? " other" : " none"));
  }
  bool enabled = false;
  // Shared by the views of a test, apart from the route's log.
  inline static std::vector<std::string>* activations = nullptr;
  std::vector<unsigned> ticks;
  const CommandMap& GetCommandMap() const override {
    static const CommandMap map(&View::GetCommandMap(), {
        on::Command(kViewOnly, &TestView::OnViewCmd),
        on::Command(kShared, &TestView::OnShared),
        on::Update(kViewOnly, &TestView::OnUpdateView),
        on::Update(kContinue, &TestView::OnUpdateContinue),
        on::Message(kPrivateMessage, &TestView::OnPrivate),
    });
    return map;
  }
};

constexpr unsigned kTooBig = 106;  // a frame command that runs out of memory
constexpr unsigned kFails = 107;   // one whose work fails otherwise

class TestFrame : public FrameWindow {
 public:
  void OnFrame() { g_log.push_back("frame"); }
  void OnTooBig() {
    g_log.push_back("too big");
    throw std::bad_alloc();
  }
  void OnFails() {
    g_log.push_back("fails");
    throw std::runtime_error("the disk said no");
  }
  void OnRange(unsigned id) { g_log.push_back("frame range " + std::to_string(id)); }
  void OnUpdateRange(CmdUI& ui) { ui.SetCheck(ui.id() == kRangeFirst + 2 ? 1 : 0); }
  const CommandMap& GetCommandMap() const override {
    static const CommandMap map(&FrameWindow::GetCommandMap(), {
        on::Command(kFrameOnly, &TestFrame::OnFrame),
        on::Command(kTooBig, &TestFrame::OnTooBig),
        on::Command(kFails, &TestFrame::OnFails),
        on::CommandRange(kRangeFirst, kRangeFirst + 4, &TestFrame::OnRange),
        on::UpdateRange(kRangeFirst, kRangeFirst + 4, &TestFrame::OnUpdateRange),
    });
    return map;
  }
};

class CommandRoutingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_log.clear();
    ASSERT_TRUE(frame.CreateFrame(u"Frame", {0, 0, 400, 300}, 600));
    ASSERT_TRUE(view.Create(&frame, {0, 0, 400, 300}));
    view.SetDocument(&doc);
    frame.SetActiveView(&view);
    app.SetMainWindow(&frame);
  }
  void TearDown() override {
    app.SetMainWindow(nullptr);
    TestView::activations = nullptr;
  }
  TestApp app;
  TestDoc doc;
  TestFrame frame;
  TestView view;
};

TEST_F(CommandRoutingTest, CommandsTakeTheFirstHandlerAlongViewDocumentFrameApplication) {
  const struct {
    unsigned id;
    bool handled;
    const char* by;
  } cases[] = {
      {kViewOnly, true, "view"},   {kShared, true, "view shared"}, {kDocOnly, true, "doc"},
      {kFrameOnly, true, "frame"}, {kAppOnly, true, "app"},        {kRangeFirst + 3, true, "frame range 113"},
      {kNobody, false, ""},
  };
  for (const auto& c : cases) {
    g_log.clear();
    EXPECT_EQ(frame.RouteCommand(c.id), c.handled) << c.id;
    if (c.handled) EXPECT_EQ(g_log, std::vector<std::string>{c.by}) << c.id;
    else EXPECT_TRUE(g_log.empty()) << c.id;
  }
}

TEST_F(CommandRoutingTest, WithoutAnActiveViewTheDocumentIsOffTheRoute) {
  frame.SetActiveView(nullptr);
  EXPECT_FALSE(frame.RouteCommand(kDocOnly));
  EXPECT_TRUE(frame.RouteCommand(kFrameOnly));
  EXPECT_TRUE(frame.RouteCommand(kAppOnly));
}

// A view hears when the frame makes it or another view the active one, and when the frame becomes
// the active window again; the frame going inactive tells it nothing.
TEST_F(CommandRoutingTest, TheActiveViewHearsItsActivations) {
  std::vector<std::string> log;
  TestView::activations = &log;
  frame.SetActiveView(nullptr);
  log.clear();
  frame.SetActiveView(&view);
  EXPECT_EQ(log, (std::vector<std::string>{"activate this none"}));
  TestView second;
  ASSERT_TRUE(second.Create(&frame, {0, 0, 400, 300}));
  log.clear();
  frame.SetActiveView(&second);
  frame.SetActiveView(&second);
  EXPECT_EQ(log, (std::vector<std::string>{"deactivate other this", "activate this other"}));
  frame.SetActiveView(&view);
  frame.widget()->show();
  plat::test::ActivateWindowOf(frame.widget());
  QWidget other;
  other.resize(100, 100);
  other.show();
  log.clear();
  plat::test::ActivateWindowOf(&other);
  EXPECT_TRUE(log.empty());
  plat::test::ActivateWindowOf(frame.widget());
  EXPECT_EQ(log, (std::vector<std::string>{"activate this this"}));
}

TEST_F(CommandRoutingTest, UpdateHandlersSetEnableCheckRadioAndText) {
  CmdUI view1(kViewOnly);
  EXPECT_TRUE(frame.UpdateCommand(view1));
  EXPECT_FALSE(view1.enabled());  // the handler said so, although a command handler exists
  EXPECT_TRUE(view1.radio());
  EXPECT_EQ(view1.checked(), 1);

  view.enabled = true;
  CmdUI view2(kViewOnly);
  frame.UpdateCommand(view2);
  EXPECT_TRUE(view2.enabled());

  CmdUI app1(kAppOnly);
  frame.UpdateCommand(app1);
  EXPECT_TRUE(app1.enabled());  // no Enable call: enabled because the application handles it
  EXPECT_EQ(app1.text(), u"From the application");

  CmdUI range(kRangeFirst + 2), other(kRangeFirst + 1);
  frame.UpdateCommand(range);
  frame.UpdateCommand(other);
  EXPECT_EQ(range.checked(), 1);
  EXPECT_EQ(other.checked(), 0);

  CmdUI doc1(kDocOnly);  // no update handler anywhere: enabled by the document's command handler
  EXPECT_FALSE(frame.UpdateCommand(doc1));
  EXPECT_TRUE(doc1.enabled());

  CmdUI nobody(kNobody);
  frame.UpdateCommand(nobody);
  EXPECT_FALSE(nobody.enabled());
  CmdUI kept(kNobody);
  frame.UpdateCommand(kept, false);
  EXPECT_TRUE(kept.enabled());
}

TEST_F(CommandRoutingTest, AnUpdateHandlerCanPassTheDecisionOn) {
  CmdUI ui(kContinue);
  frame.UpdateCommand(ui);
  EXPECT_TRUE(ui.enabled());      // from the view
  EXPECT_EQ(ui.checked(), 1);     // from the document further along
}

TEST_F(CommandRoutingTest, MenuItemsFollowTheRouteOnIdleAndChosenItemsRunTheirCommand) {
  Menu* menu = frame.GetMenu();
  ASSERT_NE(menu, nullptr);
  // Copy and Paste (57634, 57637) and 32900/32901 have no handler: the idle pass greys them.
  menu->AppendMenu(0, kViewOnly, u"View command");
  menu->AppendMenu(0, kAppOnly, u"App command");
  view.enabled = true;
  app.NoteMessage();
  app.PumpMessages();
  EXPECT_EQ(menu->GetMenuState(57634) & MF_GRAYED, MF_GRAYED);
  EXPECT_EQ(menu->GetMenuState(kViewOnly) & (MF_GRAYED | MF_CHECKED), MF_CHECKED);
  EXPECT_EQ(menu->GetMenuState(kAppOnly) & MF_GRAYED, 0);

  frame.PostMessage(WM_COMMAND, kDocOnly, 0);
  EXPECT_TRUE(g_log.empty());  // posted: not yet
  app.PumpMessages();
  EXPECT_EQ(g_log, std::vector<std::string>{"doc"});
}

TEST_F(CommandRoutingTest, SentAndPostedPrivateMessagesReachTheirTables) {
  EXPECT_EQ(view.SendMessage(kPrivateMessage, 7, 0), 42);
  EXPECT_EQ(g_log, std::vector<std::string>{"view message 7"});
  g_log.clear();
  view.PostMessage(kPrivateMessage, 8, 0);
  app.PostThreadMessage(kPrivateMessage, 1, 2);
  EXPECT_TRUE(g_log.empty());
  app.PumpMessages();
  EXPECT_EQ(g_log, (std::vector<std::string>{"view message 8", "app message 1,2"}));
}

// A command that runs out of memory or whose work fails otherwise, sent or posted through the
// message loop, is stopped with a message that says why; the program goes on and the next
// command runs.
TEST_F(CommandRoutingTest, ACommandWhoseWorkFailsIsStoppedWithAMessage) {
  const std::pair<unsigned, std::u16string> cases[] = {{kTooBig, u"not enough memory"}, {kFails, u"the disk said no"}};
  for (const auto& [command, said] : cases) {
    g_log.clear();
    std::vector<std::u16string> boxes;
    ScopedMessageBoxHook answer([&](const MessageBoxRequest& request) {
      boxes.push_back(request.text);
      return IDOK;
    });
    EXPECT_EQ(frame.SendMessage(WM_COMMAND, command, 0), 1);
    frame.PostMessage(WM_COMMAND, command, 0);
    frame.PostMessage(WM_COMMAND, kFrameOnly, 0);
    app.PumpMessages();
    EXPECT_EQ(g_log.size(), 3u);
    EXPECT_EQ(g_log.back(), "frame");
    ASSERT_EQ(boxes.size(), 2u);
    for (const std::u16string& text : boxes) EXPECT_NE(text.find(said), std::u16string::npos);
  }
}

TEST_F(CommandRoutingTest, IdlePassesCountFromZeroAfterEachMessage) {
  app.NoteMessage();
  app.PumpMessages();
  EXPECT_EQ(app.idlePasses, (std::vector<long>{0, 1, 2}));
  app.idlePasses.clear();
  app.PumpMessages();
  EXPECT_TRUE(app.idlePasses.empty());  // the queue stayed empty: no more passes
  view.PostMessage(kPrivateMessage, 1, 0);
  app.PumpMessages();
  EXPECT_EQ(app.idlePasses, (std::vector<long>{0, 1, 2}));
}

TEST_F(CommandRoutingTest, TimersTickUntilKilled) {
  EXPECT_EQ(view.SetTimer(1, 10), 1u);
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (view.ticks.size() < 2 && std::chrono::steady_clock::now() < until) {
    app.PumpMessages();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ASSERT_GE(view.ticks.size(), 2u);
  EXPECT_EQ(view.ticks[0], 1u);
  EXPECT_TRUE(view.KillTimer(1));
  EXPECT_FALSE(view.KillTimer(1));
  view.ticks.clear();
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  app.PumpMessages();
  EXPECT_TRUE(view.ticks.empty());
}

TEST_F(CommandRoutingTest, TheMessageLoopRunsIdlePassesAndEndsOnQuit) {
  frame.PostMessage(WM_COMMAND, kFrameOnly, 0);
  app.PostThreadMessage(kPrivateMessage, 3, 4);
  // Quit once the loop has gone idle after the messages.
  struct Quitter : Window {
    TestApp* app;
    void OnTimer(unsigned) override { app->Quit(5); }
  } quitter;
  quitter.app = &app;
  ASSERT_TRUE(quitter.Create(nullptr, {0, 0, 10, 10}, 0));
  quitter.SetTimer(1, 50);
  EXPECT_EQ(app.Run(), 5);
  EXPECT_EQ(g_log, (std::vector<std::string>{"frame", "app message 3,4"}));
  ASSERT_FALSE(app.idlePasses.empty());
  EXPECT_EQ(app.idlePasses.front(), 0);
}

}  // namespace
}  // namespace plat
