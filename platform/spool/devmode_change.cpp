// Listeners of printer-settings changes, one list per process.

#include "platform/spool/devmode_change.h"

#include <map>
#include <mutex>
#include <vector>

namespace plat {

namespace {
std::mutex g_mutex;
std::map<int, DevModeChangeListener>& Listeners() {
  static std::map<int, DevModeChangeListener> listeners;
  return listeners;
}
int g_next = 1;
}  // namespace

int AddDevModeChangeListener(DevModeChangeListener listener) {
  std::lock_guard lock(g_mutex);
  const int id = g_next++;
  Listeners().emplace(id, std::move(listener));
  return id;
}

void RemoveDevModeChangeListener(int id) {
  std::lock_guard lock(g_mutex);
  Listeners().erase(id);
}

void BroadcastDevModeChange(std::u16string_view printerName) {
  std::vector<DevModeChangeListener> copy;
  {
    std::lock_guard lock(g_mutex);
    for (auto& [id, listener] : Listeners()) copy.push_back(listener);
  }
  // Called outside the lock: a listener may register or remove listeners.
  for (auto& listener : copy) listener(printerName);
}

}  // namespace plat
