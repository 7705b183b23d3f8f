#include "platform/ui/application.h"

#include "platform/system/settings_store.h"

#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>

#include <QAbstractEventDispatcher>
#include <QSocketNotifier>
#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPointer>
#include <QShortcutEvent>
#include <QThread>
#include <QTimer>

#include "platform/base/text.h"
#include "platform/system/process.h"
#include "platform/ui/ui_runtime.h"
#include "platform/ui/window.h"
#include "platform/ui/window_widget.h"

namespace plat {

namespace {

Application* g_current = nullptr;

int AppMessageType() {
  static const int type = QEvent::registerEventType();
  return type;
}

struct AppMessage : QEvent {
  AppMessage(unsigned m, std::uintptr_t w, std::intptr_t l)
      : QEvent(QEvent::Type(AppMessageType())), message(m), wParam(w), lParam(l) {}
  unsigned message;
  std::uintptr_t wParam;
  std::intptr_t lParam;
};

unsigned InputMessageOf(const QEvent* e) {
  switch (e->type()) {
    case QEvent::KeyPress: return WM_KEYDOWN;
    case QEvent::KeyRelease: return WM_KEYUP;
    case QEvent::MouseButtonPress: {
      const auto b = static_cast<const QMouseEvent*>(e)->button();
      return b == Qt::RightButton ? WM_RBUTTONDOWN : b == Qt::MiddleButton ? WM_MBUTTONDOWN : WM_LBUTTONDOWN;
    }
    case QEvent::MouseButtonRelease: {
      const auto b = static_cast<const QMouseEvent*>(e)->button();
      return b == Qt::RightButton ? WM_RBUTTONUP : b == Qt::MiddleButton ? WM_MBUTTONUP : WM_LBUTTONUP;
    }
    case QEvent::MouseButtonDblClick: return WM_LBUTTONDBLCLK;
    case QEvent::Wheel: return WM_MOUSEWHEEL;
    default: return 0;
  }
}

}  // namespace

namespace {

// The modifier keys and mouse buttons as the last input event left them, for GetKeyState: the
// platform's own query answers only for events that came from the window system.
class InputStateFilter : public QObject {
 public:
  // Letters and digits share their codes with the virtual keys; arrows are mapped.
  static void RecordKey(const QKeyEvent* k) {
    if (k->isAutoRepeat()) return;
    int vk = 0;
    const int key = k->key();
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9)) vk = key;
    else if (key == Qt::Key_Left) vk = VK_LEFT;
    else if (key == Qt::Key_Up) vk = VK_UP;
    else if (key == Qt::Key_Right) vk = VK_RIGHT;
    else if (key == Qt::Key_Down) vk = VK_DOWN;
    if (!vk) return;
    if (k->type() == QEvent::KeyPress) g_keysDown.insert(vk);
    else g_keysDown.erase(vk);
  }

  bool eventFilter(QObject*, QEvent* e) override {
    switch (e->type()) {
      case QEvent::KeyPress:
      case QEvent::KeyRelease:
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
      case QEvent::MouseMove:
      case QEvent::Wheel: {
        auto* input = static_cast<QInputEvent*>(e);
        g_inputModifiers = int(input->modifiers());
        if (e->type() == QEvent::KeyPress || e->type() == QEvent::KeyRelease) RecordKey(static_cast<QKeyEvent*>(e));
        if (e->type() != QEvent::KeyPress && e->type() != QEvent::KeyRelease && e->type() != QEvent::Wheel)
          g_inputButtons = int(static_cast<QMouseEvent*>(e)->buttons());
        break;
      }
      default: break;
    }
    return false;
  }
};

}  // namespace

int g_inputModifiers = 0;
int g_inputButtons = 0;
std::set<int> g_keysDown;

void EnsureUiRuntime() {
  // Once made, the application is never replaced: one check of a flag after that.
  static bool filtered = false;
  if (filtered) return;
  if (!QCoreApplication::instance()) {
    static int argc = 1;
    static char name[] = "tavik";
    static char* argv[] = {name, nullptr};
    // Never destroyed: windows of static objects may outlive main.
    new QApplication(argc, argv);
  }
  // The key state is read from what passes the application, whoever made it.
  qApp->installEventFilter(new InputStateFilter);
  SetSettingsWriteFailureHandler(&NoteSettingsNotSaved);
  filtered = true;
}

int PostedMessageEventType() {
  static const int type = QEvent::registerEventType();
  return type;
}

// Watches the queue for the application: input goes through pre-translation and resets the
// idle count; the application's own messages are dispatched here.
class AppFilter : public QObject {
 public:
  explicit AppFilter(Application* app) : app_(app) {}
  bool eventFilter(QObject* target, QEvent* e) override {
    if (e->type() == QEvent::Shortcut) {
      // An accelerator's key reaches its shortcut and never arrives as a key press: it is
      // pre-translated as the key press it is, so that a hook that swallows keys holds it too.
      const QKeySequence key = static_cast<QShortcutEvent*>(e)->key();
      app_->NoteMessage();
      const int qtKey = key.isEmpty() ? 0 : key[0].key();
      Message msg{Window::FromWidget(qobject_cast<QWidget*>(target->parent())), WM_KEYDOWN,
                  std::uintptr_t(VirtualKeyOf(qtKey)), 0};
      return app_->PreTranslateMessage(msg);
    }
    auto* widget = qobject_cast<QWidget*>(target);
    if (const unsigned m = InputMessageOf(e); m && widget) {
      // An event that a widget left goes on to its parents as the same object: pre-translate
      // it once, where it arrived first.
      const bool propagated = e == last_ && lastTarget_ && widget != lastTarget_ && widget->isAncestorOf(lastTarget_);
      last_ = e;
      lastTarget_ = widget;
      if (propagated) return swallowed_;
      app_->NoteMessage();
      std::uintptr_t w = 0;
      if (e->type() == QEvent::KeyPress || e->type() == QEvent::KeyRelease)
        w = std::uintptr_t(VirtualKeyOf(static_cast<QKeyEvent*>(e)->key()));
      Message msg{Window::FromWidget(widget), m, w, 0};
      swallowed_ = app_->PreTranslateMessage(msg);
      return swallowed_;
    }
    if (e->type() == PostedMessageEventType()) app_->NoteMessage();
    return false;
  }
  bool event(QEvent* e) override {
    if (e->type() == AppMessageType()) {
      auto* m = static_cast<AppMessage*>(e);
      app_->NoteMessage();
      Message msg{nullptr, m->message, m->wParam, m->lParam};
      if (!app_->PreTranslateMessage(msg)) app_->DispatchThreadMessage(m->message, m->wParam, m->lParam);
      return true;
    }
    return QObject::event(e);
  }

 private:
  Application* app_;
  const QEvent* last_ = nullptr;
  QPointer<QWidget> lastTarget_;
  bool swallowed_ = false;
};

struct Application::Impl {
  AppFilter filter;
  QTimer idleTimer;
  explicit Impl(Application* app) : filter(app) {}
};

Application::Application(std::u16string_view appName) : appName_(appName) {
  EnsureUiRuntime();
  PostedMessageEventType();
  impl_ = new Impl(this);
  qApp->installEventFilter(&impl_->filter);
  impl_->idleTimer.setInterval(0);
  QObject::connect(&impl_->idleTimer, &QTimer::timeout, [this] {
    bool more = false;
    RunHandlerWork(nullptr, [&] { more = OnIdle(idleCount_++); });
    if (!more) {
      idleDone_ = true;
      impl_->idleTimer.stop();
    }
  });
  if (!g_current) g_current = this;
}

Application::~Application() {
  if (QCoreApplication::instance()) qApp->removeEventFilter(&impl_->filter);
  delete impl_;
  if (g_current == this) g_current = nullptr;
}

Application* Application::Current() { return g_current; }

int Application::Run() {
  if (terminated_ || quit_) return ExitInstance();
  // Without a home folder settings and user data would have no place of the user's own.
  if (const std::u16string refusal = MissingHomeMessage(); !refusal.empty()) {
    std::fprintf(stderr, "%s\n", ToUtf8(refusal).c_str());
    QMessageBox::critical(nullptr, QString::fromStdU16String(appName_), QString::fromStdU16String(refusal));
    return 1;
  }
  QObject context;
  if (auto* dispatcher = QAbstractEventDispatcher::instance()) {
    QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, &context, [this] {
      if (!idleDone_ && !impl_->idleTimer.isActive()) impl_->idleTimer.start();
    });
  }
  NoteMessage();
  looping_ = true;
  exitCode_ = qApp->exec();
  looping_ = false;
  impl_->idleTimer.stop();
  return ExitInstance();
}

namespace {

int g_signalPipe[2] = {-1, -1};

// Only what is safe in a signal handler: the signal number goes into the pipe.
void OnTerminationSignal(int signal) {
  const unsigned char number = static_cast<unsigned char>(signal);
  [[maybe_unused]] const ssize_t n = ::write(g_signalPipe[1], &number, 1);
}

}  // namespace

void Application::QuitOnTerminationSignals() {
  if (g_signalPipe[0] < 0 && ::pipe2(g_signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
  auto* notifier = new QSocketNotifier(g_signalPipe[0], QSocketNotifier::Read, &impl_->filter);
  QObject::connect(notifier, &QSocketNotifier::activated, notifier, [this] {
    unsigned char number = 0;
    while (::read(g_signalPipe[0], &number, 1) == 1) {
    }
    terminated_ = true;
    Quit(128 + number);
    // A box or dialog open in a loop of its own (during start-up too) ends with every other loop,
    // and any that starts later ends at once: the program is on its way out.
    if (QThread::currentThread()->loopLevel() > 0) QCoreApplication::exit(128 + number);
  });
  struct sigaction action {};
  action.sa_handler = OnTerminationSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) sigaction(signal, &action, nullptr);
}

void Application::Quit(int exitCode) {
  exitCode_ = exitCode;
  quit_ = true;
  // Outside the loop the toolkit would keep the request and end whatever loop starts next in
  // this process (a modal dialog's, another program's), so only a running loop is told.
  if (looping_) QCoreApplication::exit(exitCode);
}

bool Application::OnIdle(long count) {
  if (count == 0 && mainWindow_) mainWindow_->OnIdleUpdateCmdUI();
  return count < 1;
}

bool Application::PreTranslateMessage(const Message&) { return false; }

bool Application::PostThreadMessage(unsigned message, std::uintptr_t w, std::intptr_t l) {
  QCoreApplication::postEvent(&impl_->filter, new AppMessage(message, w, l));
  return true;
}

std::intptr_t Application::DispatchThreadMessage(unsigned message, std::uintptr_t w, std::intptr_t l) {
  if (const auto* e = GetCommandMap().Find(CommandMap::EntryKind::Message, message, 0)) {
    std::intptr_t result = 0;
    e->call(*this, nullptr, w, l, &result);
    return result;
  }
  return 0;
}

void ProcessPendingEvents() {
  EnsureUiRuntime();
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents(QEventLoop::AllEvents);
}

int Application::PumpMessages(int maxPasses) {
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  int passes = 0;
  while (!idleDone_ && passes < maxPasses) {
    ++passes;
    if (!OnIdle(idleCount_++)) idleDone_ = true;
  }
  return passes;
}

MainWindowDisabled::MainWindowDisabled() {
  Application* app = Application::Current();
  Window* main = app != nullptr ? app->GetMainWindow() : nullptr;
  if (main == nullptr || !main->IsWindowEnabled()) return;
  window_ = main;
  window_->EnableWindow(false);
}

MainWindowDisabled::~MainWindowDisabled() {
  if (window_ != nullptr) window_->EnableWindow(true);
}

}  // namespace plat
