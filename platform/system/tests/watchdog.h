#pragma once
// A call that must never wait, watched: a test of such a rule fails with its own message when the
// call hangs, instead of hanging until the test runner's time-out ends the whole program. And the
// files at a name that such a call meets.

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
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

// The same watch for a call that must stay on the test's own thread (a window's command): while
// the guard lives, a thread waits `bound` and then runs `release` and fails the test with `what`.
class HangGuard {
 public:
  HangGuard(std::string what, std::function<void()> release, std::chrono::seconds bound = kHangBound)
      : watcher_([this, what = std::move(what), release = std::move(release), bound] {
          std::unique_lock<std::mutex> lock(mutex_);
          if (ended_.wait_for(lock, bound, [this] { return done_; })) return;
          release();
          ADD_FAILURE() << what << ": still waiting after " << bound.count() << " s";
        }) {}
  ~HangGuard() {
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      done_ = true;
    }
    ended_.notify_all();
    watcher_.join();
  }
  HangGuard(const HangGuard&) = delete;
  HangGuard& operator=(const HangGuard&) = delete;

 private:
  std::mutex mutex_;
  std::condition_variable ended_;
  bool done_ = false;
  std::thread watcher_;
};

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

// What a reader of a file the user names must refuse at once, naming the file: a pipe nobody
// writes to, a folder, /dev/zero (through a link, so that the name ends in the reader's
// extension) and a sparse file past 2 GiB, each made in `folder` as "<kind><extension>".
struct HostileFile {
  std::string what;
  std::filesystem::path path;
  // Lets a read that waits on it return (the pipe's writing end opened); nothing for the others.
  std::function<void()> release;
};
inline std::vector<HostileFile> MakeHostileFiles(const std::filesystem::path& folder, const std::string& extension) {
  std::vector<HostileFile> files;
  const std::filesystem::path pipe = folder / ("pipe" + extension);
  if (::mkfifo(pipe.c_str(), 0600) != 0) ADD_FAILURE() << "no pipe made at " << pipe;
  files.push_back({"a pipe nobody writes to", pipe, [pipe] { OpenWritingEnd(pipe); }});
  const std::filesystem::path subfolder = folder / ("folder" + extension);
  std::filesystem::create_directory(subfolder);
  files.push_back({"a folder", subfolder, [] {}});
  const std::filesystem::path zero = folder / ("zero" + extension);
  std::filesystem::create_symlink("/dev/zero", zero);
  files.push_back({"/dev/zero", zero, [] {}});
  const std::filesystem::path sparse = folder / ("sparse" + extension);
  std::ofstream(sparse).close();
  std::filesystem::resize_file(sparse, (std::uintmax_t(1) << 31) + 4096);
  files.push_back({"a sparse file of 2 GiB", sparse, [] {}});
  return files;
}

}  // namespace plat::testing
