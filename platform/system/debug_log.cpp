/*
 * Formats each log line with a time and thread head and hands it to one descriptor, a file or
 * standard error. All calls share a single state behind one mutex. The environment is consulted on
 * the first use, unless SetDebugLog has already settled the matter.
 */
#include "debug_log.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <mutex>
#include <string>
#include <sys/syscall.h>
#include <unistd.h>

namespace plat {
namespace {

// Every field is read and written with the mutex held. Once `decided` is set, the environment is
// not looked at again.
struct LogState {
  std::mutex mutex;
  bool decided = false;
  bool enabled = false;
  int fd = -1;  // -1 with enabled: standard error
};

LogState& State() {
  static LogState state;
  return state;
}

void CloseFile(LogState& s) {
  if (s.fd >= 0) ::close(s.fd);
  s.fd = -1;
}

// The caller holds the mutex. The old file is closed first, so switching logs leaks no descriptor.
void Configure(LogState& s, bool enabled, const std::filesystem::path& file) {
  CloseFile(s);
  s.decided = true;
  s.enabled = enabled;
  if (enabled && !file.empty()) {
    s.fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (s.fd < 0) s.enabled = false;  // an unwritable log must not break the program
  }
}

void DecideFromEnvironment(LogState& s) {
  if (s.decided) return;
  const char* value = std::getenv("TAVIK_DEBUG_LOG");
  // Unset, empty and "0" all mean off, and Configure records that too, so later lines skip getenv.
  if (!value || !*value || std::string_view(value) == "0") {
    Configure(s, false, {});
  } else if (std::string_view(value) == "1" || std::string_view(value) == "stderr") {
    Configure(s, true, {});
  } else {
    Configure(s, true, value);
  }
}

}  // namespace

bool DebugLogEnabled() {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  DecideFromEnvironment(s);
  return s.enabled;
}

void SetDebugLog(bool enabled, const std::filesystem::path& file) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  Configure(s, enabled, file);
}

void DebugLog(std::string_view utf8) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  DecideFromEnvironment(s);
  if (!s.enabled) return;
  while (!utf8.empty() && (utf8.back() == '\n' || utf8.back() == '\r')) utf8.remove_suffix(1);
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  tm local{};
  ::localtime_r(&now.tv_sec, &local);
  char head[96];
  // The milliseconds are cut, not rounded: 6,900,000 ns prints as .006.
  const int n = std::snprintf(head, sizeof head, "%04d-%02d-%02d %02d:%02d:%02d.%03ld [%d:%ld] ", local.tm_year + 1900,
                              local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec,
                              now.tv_nsec / 1000000, int(::getpid()), long(::syscall(SYS_gettid)));
  std::string line(head, std::size_t(n > 0 ? n : 0));
  line.append(utf8).push_back('\n');
  // One write per line, so that lines of several processes appending to one file stay whole.
  const int fd = s.fd >= 0 ? s.fd : 2;
  [[maybe_unused]] const ssize_t written = ::write(fd, line.data(), line.size());
}

void DebugLog(std::u16string_view text) {
  // The check comes first so that a disabled log costs no conversion. It releases the mutex before
  // the other overload locks it again, as a std::mutex cannot be taken twice by one thread.
  if (DebugLogEnabled()) DebugLog(std::string_view(ToUtf8(text)));
}

}  // namespace plat
