// The listener's two exports, called by the option-UI service's UI manager: compiled into each
// library itself (not from an archive), so that they stay exported.

#include <atomic>

#include "platform/system/resources.h"
#include "platform/ui/application.h"
#include "statusmonitor/smon_build.h"
#include "statusmonitor/status_listener.h"

namespace {

std::atomic<smon::CSampleDLLDlg*> g_listener{nullptr};
std::atomic<bool> g_stopRequested{false};

}  // namespace

#define SMON_EXPORT extern "C" __attribute__((visibility("default")))

// Runs the listener and its status windows on the calling thread until a shutdown or the end of
// the session; 0 then.
SMON_EXPORT int ExecOptUIListener() {
  using namespace smon;
  // The listener's windows live on this thread for the whole run: they look up the library's set,
  // and whatever else the process shows keeps its own.
  const plat::ModuleResources own(plat::Resources::Load(u"qlsmon/Eng"));
  plat::Application app(u"Status Monitor");
  app.QuitOnTerminationSignals();
  const StatusTexts texts(plat::ProgramResources(), SmonBuild());
  CSampleDLLDlg listener(texts);
  if (!listener.Create()) return 1;
  app.SetMainWindow(&listener);
  listener.PostMessage(0);  // makes the receiver of posted messages on this thread
  g_listener = &listener;
  // A stop asked for before the listener existed still ends it.
  const int result = g_stopRequested.exchange(false) ? 0 : app.Run();
  g_listener = nullptr;
  listener.EndStatusWindows();
  return result;
}

// Asks the listener (on its own thread) to end, as the end of the session does.
SMON_EXPORT int ShutdownOptUIListener() {
  if (smon::CSampleDLLDlg* listener = g_listener.load()) listener->PostMessage(smon::kEndSessionMessage, 1, 0);
  else g_stopRequested = true;
  return 0;
}
