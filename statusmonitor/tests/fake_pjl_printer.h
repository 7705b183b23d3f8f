#pragma once
// A printer on 127.0.0.1 (ephemeral port) that answers "@PJL INFO STATUS" with the status the
// test sets (or stays silent), as a real PJL printer does: the echo line, CODE, DISPLAY, ONLINE
// and a form feed. Other connections are jobs: it takes their bytes while it answers status
// requests on connections of their own.

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>

#include "portmonitor/monitor/tests/printer_stand_in.h"

namespace smon::testing {

class FakePjlPrinter {
 public:
  FakePjlPrinter();
  std::uint16_t port() const { return server_.port(); }
  void Set(int code, bool online, const std::string& display);
  void SetSilent(bool silent) { silent_ = silent; }
  int queries() const { return queries_; }
  // The bytes of the jobs sent so far, one after another, and how many jobs came.
  std::string jobData();
  int jobs() const { return jobs_; }

 private:
  void Run();
  std::mutex mutex_;
  std::string answer_;
  std::string jobData_;
  std::atomic<bool> silent_{false};
  std::atomic<int> queries_{0};
  std::atomic<int> jobs_{0};
  qlport::testing::LoopbackServer server_;
};

}  // namespace smon::testing
