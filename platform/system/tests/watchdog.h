#pragma once
// A call that must never wait, watched: a test of such a rule fails with its own message when the
// call hangs, instead of hanging until the test runner's time-out ends the whole program.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <future>
#include <optional>
#include <string>
#include <thread>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace plat::testing {

// Long enough that no load of the machine reaches it for a call that does not wait (those take
// milliseconds); it only ends a hang.
inline constexpr std::chrono::seconds kHangBound{30};

// Runs `call` on a thread of its own. When it has not returned within `bound`, the test fails
// with `what` and `release` runs, which must make the waiting call return (open the pipe's other
// end, end the process holding the lock); should it not, the program ends with the message.
// True when the call returned within the bound.
inline bool ReturnsWithoutWaiting(const std::string& what, const std::function<void()>& call,
                                  const std::function<void()>& release, std::chrono::seconds bound = kHangBound) {
  std::future<void> done = std::async(std::launch::async, call);
  if (done.wait_for(bound) == std::future_status::ready) {
    done.get();
    return true;
  }
  ADD_FAILURE() << what << ": still waiting after " << bound.count() << " s";
  release();
  if (done.wait_for(bound) != std::future_status::ready) {
    std::fprintf(stderr, "%s: still waiting after it was released\n", what.c_str());
    std::_Exit(1);
  }
  done.get();
  return false;
}

// The exit status of the child process `pid` (128 + the signal that ended it), waited for within
// `bound`; past it the test fails with `what`, `release` runs and the child gets another bound
// before it is killed.
inline int ExitsWithoutWaiting(const std::string& what, pid_t pid, const std::function<void()>& release,
                               std::chrono::seconds bound = kHangBound) {
  const auto waitUntil = [pid](std::chrono::steady_clock::time_point until) -> std::optional<int> {
    for (;;) {
      int status = 0;
      const pid_t ended = ::waitpid(pid, &status, WNOHANG);
      if (ended == pid) return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
      if (ended < 0) return -1;
      if (std::chrono::steady_clock::now() >= until) return std::nullopt;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  };
  if (const auto status = waitUntil(std::chrono::steady_clock::now() + bound)) return *status;
  ADD_FAILURE() << what << ": still waiting after " << bound.count() << " s";
  release();
  if (const auto status = waitUntil(std::chrono::steady_clock::now() + bound)) return *status;
  ::kill(pid, SIGKILL);
  return waitUntil(std::chrono::steady_clock::time_point::max()).value_or(-1);
}

// What lets an open of the pipe `fifo` for reading return: its writing end opened and closed again
// (the reader then reads its end).
inline void OpenWritingEnd(const std::filesystem::path& fifo) {
  const int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd >= 0) ::close(fd);
}

}  // namespace plat::testing
