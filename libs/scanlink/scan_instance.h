#pragma once
// One scan application per user: the first start holds the instance lock and serves its socket
// "tavikscan-<pid>.sock" in the user's runtime folder (where the design application also looks
// for a running scan application); a second start asks the first, through that socket, to come
// forward, and ends.

#include <filesystem>
#include <functional>
#include <memory>

#include "platform/system/shared_memory.h"
#include "platform/ui/local_server.h"

std::filesystem::path ScanSocketPath(int processId);
// The process id of a running scan application (its socket there, its program alive); 0 when
// none runs.
int FindRunningScanProgram();
// Asks the scan application of that process to restore its window and come to the front; true
// when it answered.
bool AskScanProgramForward(int processId);

class ScanInstance {
 public:
  // `lockName` other than the default gives a private instance (tests).
  explicit ScanInstance(std::u16string_view lockName = u"tavikscan");
  ~ScanInstance();

  // True for the first instance, which keeps the lock until it ends.
  bool Claim();
  // Asks the running instance to come forward; true when one answered.
  static bool AskRunningToRestore() { return AskScanProgramForward(FindRunningScanProgram()); }
  // Serves this instance's socket; `restore` runs when another start asks.
  bool Listen(std::function<void()> restore);
  void Close();

 private:
  plat::NamedLock m_lock;
  bool m_owned = false;
  plat::LocalMessageServer m_server;
};
