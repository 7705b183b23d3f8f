#pragma once
// A virtual X display (Xvfb) for tests of what travels between programs through the desktop, and
// the programs a test starts on it; all are ended with the display.
#include <signal.h>
#include <sys/types.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace plat::testing {

inline std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

inline std::string Quoted(const std::filesystem::path& path) { return "'" + path.string() + "'"; }

inline bool WaitUntil(const std::function<bool()>& ready, int milliseconds) {
  for (int waited = 0; waited < milliseconds; waited += 20) {
    if (ready()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return ready();
}

class XDisplay {
 public:
  // The display's files (its number, the programs' output) go to `dir`; name() is empty when
  // the server did not start.
  explicit XDisplay(std::filesystem::path dir) : dir_(std::move(dir)) {
    const std::filesystem::path number = dir_ / "display";
    // -noreset: a server resetting after its last client left refuses the next one for a while,
    // and a test's programs may all be gone between two steps.
    Background("Xvfb -displayfd 3 -nolisten tcp -noreset -screen 0 1024x768x24 3>" + Quoted(number), "xvfb");
    WaitUntil([&] { return ReadText(number).find('\n') != std::string::npos; }, 20000);
    const std::string text = ReadText(number);
    if (!text.empty()) name_ = ":" + text.substr(0, text.find('\n'));
  }
  ~XDisplay() {
    for (auto it = pids_.rbegin(); it != pids_.rend(); ++it) ::kill(*it, SIGTERM);
  }
  XDisplay(const XDisplay&) = delete;
  XDisplay& operator=(const XDisplay&) = delete;
  const std::string& name() const { return name_; }
  // Runs a command line on the display and waits for it.
  int Run(const std::string& command) const { return std::system((Environment() + command).c_str()); }
  // Starts a command line on the display; its output goes to `<dir>/<tag>.out`, errors to `.err`.
  std::filesystem::path Start(const std::string& command, const std::string& tag) {
    return Background(Environment() + command, tag);
  }

 private:
  std::string Environment() const { return "export DISPLAY=" + name_ + " QT_QPA_PLATFORM=xcb; "; }
  std::filesystem::path Background(const std::string& command, const std::string& tag) {
    const std::filesystem::path out = dir_ / (tag + ".out"), pid = dir_ / (tag + ".pid");
    const std::string line = "(" + command + ") >" + Quoted(out) + " 2>" + Quoted(dir_ / (tag + ".err")) +
                             " & echo $! >" + Quoted(pid);
    if (std::system(line.c_str()) == 0) pids_.push_back(pid_t(std::stol("0" + ReadText(pid))));
    return out;
  }
  std::filesystem::path dir_;
  std::string name_;
  std::vector<pid_t> pids_;
};

}  // namespace plat::testing
