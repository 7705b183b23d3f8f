#pragma once
// A temporary folder per test and helpers for tests that run work in child processes.

#include <filesystem>
#include <functional>
#include <string>

#include <sys/types.h>

namespace plat::testing {

// A fresh folder removed at the end of the test; the settings store is moved into it.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
  std::string oldSettingsDir_;
  bool hadSettingsDir_ = false;
};

// Runs `body` in a forked child that exits with its result (0 success). Returns the pid.
pid_t RunInChild(const std::function<int()>& body);
// Waits for the child; its exit code, or 128 + signal when a signal ended it.
int WaitForChild(pid_t pid);

std::string ReadFile(const std::filesystem::path& file);
void WriteFile(const std::filesystem::path& file, const std::string& bytes);

}  // namespace plat::testing
