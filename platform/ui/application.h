#pragma once
// The application object: the message loop with its idle passes, messages posted to the
// application, the pre-translation of input, and the end of every command route.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/base/geometry.h"
#include "platform/ui/command_target.h"

namespace plat {

class Window;

// A queued message as pre-translation sees it. Input messages (keys, mouse buttons) carry the
// window they go to; application messages have none.
struct Message {
  Window* window = nullptr;
  unsigned message = 0;
  std::uintptr_t wParam = 0;
  std::intptr_t lParam = 0;
};

class Application : public CommandTarget {
 public:
  explicit Application(std::u16string_view appName = u"");
  ~Application() override;
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // The one application object of the process, or null.
  static Application* Current();

  virtual bool InitInstance() { return true; }
  virtual int ExitInstance() { return exitCode_; }
  // The message loop: runs until Quit (not at all after an earlier one), with idle passes whenever
  // the queue runs empty. Returns ExitInstance's answer.
  virtual int Run();
  void Quit(int exitCode = 0);
  // SIGTERM, SIGINT and SIGHUP end the message loop as Quit does, so ExitInstance still runs, and
  // with it every box or dialog then open (a start-up's too) and any opened after.
  void QuitOnTerminationSignals();

  // One idle pass; `count` starts at 0 after each message and grows by one per pass while the
  // queue stays empty. True asks for another pass. The base updates the main window's command
  // sources on pass 0.
  virtual bool OnIdle(long count);
  long idleCount() const { return idleCount_; }
  // Before a queued message reaches its window; true swallows it.
  virtual bool PreTranslateMessage(const Message& message);

  // Messages to the application itself (its table's OnMessage entries).
  bool PostThreadMessage(unsigned message, std::uintptr_t wParam = 0, std::intptr_t lParam = 0);
  std::intptr_t DispatchThreadMessage(unsigned message, std::uintptr_t wParam, std::intptr_t lParam);

  // Delivers what is queued, then runs idle passes until OnIdle answers false or `maxPasses`
  // ran. Returns the passes run. For tests and for modal loops of the system's own code.
  int PumpMessages(int maxPasses = 100);

  void SetMainWindow(Window* window) { mainWindow_ = window; }
  Window* GetMainWindow() const { return mainWindow_; }
  const std::u16string& appName() const { return appName_; }
  void SetAppName(std::u16string_view name) { appName_ = name; }

  // A message reached a window: the next idle pass counts from 0 again.
  void NoteMessage() { idleCount_ = 0; idleDone_ = false; }

 private:
  struct Impl;
  Impl* impl_;
  std::u16string appName_;
  Window* mainWindow_ = nullptr;
  long idleCount_ = 0;
  bool idleDone_ = false;
  int exitCode_ = 0;
  // A termination signal came before the loop ran: the loop does not start.
  bool terminated_ = false;
  // Quit came before the loop ran: the loop does not start either.
  bool quit_ = false;
  bool looping_ = false;
};

// Delivers what is queued (paints, posted messages) without idle passes.
void ProcessPendingEvents();

// Keeps the main window from input for its scope (a long command with a progress window of its
// own, which still takes input), and gives it back as it was however the scope ends. Nothing
// without a main window.
class MainWindowDisabled {
 public:
  MainWindowDisabled();
  ~MainWindowDisabled();
  MainWindowDisabled(const MainWindowDisabled&) = delete;
  MainWindowDisabled& operator=(const MainWindowDisabled&) = delete;

 private:
  Window* window_ = nullptr;
};

}  // namespace plat
