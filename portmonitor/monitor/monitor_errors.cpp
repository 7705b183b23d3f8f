/*
 * Holds the last error and the last socket error per thread and passes each new value on to the
 * spooler's setter when its callback table has one, while reads are answered from the thread's own
 * copy.
 */
#include "portmonitor/monitor/monitor_errors.h"

#include <atomic>

namespace qlport {
namespace {

thread_local std::uint32_t t_lastError = 0;
thread_local plat::NetError t_lastSocketError = plat::NetError::kNone;
std::atomic<const plat::SpoolerServices*> g_services{nullptr};

}  // namespace

void SetLastError(std::uint32_t error) {
  t_lastError = error;
  const plat::SpoolerServices* s = g_services.load();
  if (s && s->setLastError) s->setLastError(error);
}

std::uint32_t GetLastError() { return t_lastError; }

// Just the pointer is kept, so the table must stay alive for later error reports; null stops the
// forwarding.
void SetSpoolerServices(const plat::SpoolerServices* services) { g_services.store(services); }
const plat::SpoolerServices* SpoolerServices() { return g_services.load(); }

void SetLastSocketError(plat::NetError error) {
  t_lastSocketError = error;
  const plat::SpoolerServices* s = g_services.load();
  if (s && s->setLastSocketError)
    s->setLastSocketError(std::uint32_t(error));
}
plat::NetError GetLastSocketError() { return t_lastSocketError; }

}  // namespace qlport
