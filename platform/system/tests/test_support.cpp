#include "test_support.h"

#include <cstdlib>
#include <fstream>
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
