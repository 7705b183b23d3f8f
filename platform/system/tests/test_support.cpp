#include "test_support.h"

#include <chrono>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <thread>
#include <fstream>
#include <random>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/system/settings_store.h"

namespace plat::testing {

TempFolder::TempFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "tavik-system-test-XXXXXX").string();
  path_ = ::mkdtemp(pattern.data());
  if (const char* old = std::getenv("TAVIK_SETTINGS_DIR")) {
    hadSettingsDir_ = true;
    oldSettingsDir_ = old;
  }
  ::setenv("TAVIK_SETTINGS_DIR", path_.c_str(), 1);
  ResetSettingsCache();
}

TempFolder::~TempFolder() {
  if (hadSettingsDir_) ::setenv("TAVIK_SETTINGS_DIR", oldSettingsDir_.c_str(), 1);
  else ::unsetenv("TAVIK_SETTINGS_DIR");
  ResetSettingsCache();
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

pid_t RunInChild(const std::function<int()>& body) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    int result = 1;
    try {
      result = body();
    } catch (...) {
      result = 99;
    }
    ::_exit(result);  // no atexit handlers of the test program in the child
  }
  return pid;
}

int WaitForChild(pid_t pid) {
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
  }
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

int KillWritersAtRandom(int trials, const std::function<int()>& writer, const std::function<bool()>& saving,
                        const std::function<bool(int trial, int exitCode)>& look) {
  std::mt19937 random(std::random_device{}());
  int killedWhileSaving = 0;
  for (int trial = 0; trial < trials; ++trial) {
    const pid_t child = RunInChild(writer);
    // A writer that ended on its own (its work done, or failed) is not waited for.
    int status = 0;
    const auto ended = [&] { return ::waitpid(child, &status, WNOHANG) == child; };
    bool gone = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!saving() && !(gone = ended()) && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
    if (!gone) {
      const int wait = trial % 2 == 0 ? std::uniform_int_distribution<int>(0, 2000)(random)
                                      : std::uniform_int_distribution<int>(5000, 30000)(random);
      std::this_thread::sleep_for(std::chrono::microseconds(wait));
      killedWhileSaving += saving();
      ::kill(child, SIGKILL);
    }
    const int exitCode = !gone                ? WaitForChild(child)
                         : WIFEXITED(status)  ? WEXITSTATUS(status)
                                              : 128 + WTERMSIG(status);
    if (!look(trial, exitCode)) break;
  }
  return killedWhileSaving;
}

bool SaveUnderWay(const std::filesystem::path& folder) {
  std::error_code ec;
  for (auto it = std::filesystem::directory_iterator(folder, ec); !ec && it != std::filesystem::directory_iterator();
       it.increment(ec))
    if (it->path().filename().native().find(".tmp-") != std::string::npos) return true;
  return false;
}

std::optional<int> WaitForChildWithin(pid_t pid, std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  for (;;) {
    int status = 0;
    const pid_t ended = ::waitpid(pid, &status, WNOHANG);
    if (ended == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    if (ended < 0 && errno != EINTR) return -1;
    if (std::chrono::steady_clock::now() >= deadline) {
      ::kill(pid, SIGKILL);
      WaitForChild(pid);
      return std::nullopt;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

void StandardErrorTo(const std::filesystem::path& file) {
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return;
  ::dup2(fd, 2);
  ::close(fd);
}

std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

void WriteFile(const std::filesystem::path& file, const std::string& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << bytes;
}

}  // namespace plat::testing
