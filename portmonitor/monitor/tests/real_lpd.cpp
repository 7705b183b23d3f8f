// Starting and stopping LPRng's lpd for the LPR tests.
#include "portmonitor/monitor/tests/real_lpd.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "portmonitor/monitor/tests/printer_stand_in.h"

namespace qlport::testing {
namespace {

namespace fs = std::filesystem;
constexpr char kLpd[] = "/usr/sbin/lpd";
constexpr char kSystemConfig[] = "/etc/lprng/lpd.conf";

// Tells whether something listens on the port by making a full TCP connection and closing it at
// once, so the daemon sees one empty connection per successful probe.
bool Accepts(std::uint16_t port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in sin{};
  sin.sin_family = AF_INET;
  sin.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  sin.sin_port = htons(port);
  const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&sin), sizeof sin) == 0;
  ::close(fd);
  return ok;
}

void WriteText(const fs::path& path, const std::string& text) { std::ofstream(path) << text; }

}  // namespace

RealLpd::RealLpd() {
  // The configuration file has to exist because it is the mount point that the private lpd.conf is
  // bound over. The early returns in this constructor leave pid_ at -1, which keeps available()
  // false.
  if (::access(kLpd, X_OK) != 0 || ::access(kSystemConfig, R_OK) != 0) {
    reason_ = "LPRng's lpd is not installed (scripts/setup installs it)";
    return;
  }
  if (::geteuid() != 0) {
    reason_ = "LPRng's lpd reads only /etc/lprng/lpd.conf and calls initgroups: starting a private one takes root";
    return;
  }
  char pattern[] = "/tmp/tavik-lpd-XXXXXX";
  if (!::mkdtemp(pattern)) {
    reason_ = "no temporary folder";
    return;
  }
  folder_ = pattern;
  queue_ = folder_ / "queue";
  fs::create_directories(queue_);
  port_ = UnusedLoopbackPort();
  const std::string f = folder_.string();
  WriteText(folder_ / "lpd.conf", "lpd_listen_port=127.0.0.1%" + std::to_string(port_) +
                                      "\nunix_socket_path=off\nlockfile=" + f + "/lpd.lock\nprintcap_path=" + f +
                                      "/printcap\nlpd_printcap_path=" + f + "/printcap\nperms_path=" + f +
                                      "/lpd.perms\nuser=root\ngroup=root\n");
  // Held jobs (ah) stay in the queue; no size limit (mx=0).
  WriteText(folder_ / "printcap", std::string(kQueue) + ":sd=" + queue_.string() + ":lp=/dev/null:sh:mx=0:ah\n");
  WriteText(folder_ / "lpd.perms", "ACCEPT\n");
  // Because of the && lpd never starts on the system's own configuration when the mount fails. The
  // exec replaces the shell, so pid_ is the daemon itself.
  const std::string script = "mount --bind " + f + "/lpd.conf " + kSystemConfig + " && exec " + kLpd + " -F";
  const std::string log = f + "/lpd.log";
  // Parent and child both set the process group, so it exists whichever of them runs first, and a
  // kill of -pid_ also reaches the processes lpd forks.
  pid_ = ::fork();
  if (pid_ == 0) {
    ::setpgid(0, 0);
    const int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (out >= 0) {
      ::dup2(out, 1);
      ::dup2(out, 2);
    }
    ::execlp("unshare", "unshare", "-m", "sh", "-c", script.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  if (pid_ < 0) {
    reason_ = "fork failed";
    return;
  }
  ::setpgid(pid_, pid_);
  // At most 100 waits of 50 ms, so about five seconds.
  for (int i = 0; i < 100 && !Accepts(port_); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  if (!Accepts(port_)) {
    // The log is copied into the reason while the folder still exists; this-> is needed because
    // the local string hides the method.
    reason_ = "lpd did not start: " + this->log();
    ::kill(-pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
    // Keeps the destructor from signalling a process group that has already been reaped.
    pid_ = -1;
  }
}

std::string RealLpd::log() const {
  std::ifstream in(folder_ / "lpd.log");
  return std::string((std::istreambuf_iterator<char>(in)), {});
}

RealLpd::~RealLpd() {
  if (pid_ > 0) {
    ::kill(-pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
  }
  // With an error code remove_all does not throw out of the destructor. The daemon is gone by now,
  // so nothing writes into the folder while it is removed.
  std::error_code ec;
  if (!folder_.empty()) fs::remove_all(folder_, ec);
}

}  // namespace qlport::testing
