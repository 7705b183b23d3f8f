#include "statusmonitor/tests/fake_pjl_printer.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace smon::testing {

FakePjlPrinter::FakePjlPrinter() {
  Set(10001, true, "READY");
  server_.Start([this] { Run(); });
}

void FakePjlPrinter::Set(int code, bool online, const std::string& display) {
  std::lock_guard guard(mutex_);
  answer_ = "@PJL INFO STATUS\r\nCODE=" + std::to_string(code) + "\r\nDISPLAY=\"" + display + "\"\r\nONLINE=" +
            (online ? "TRUE" : "FALSE") + "\r\n\f";
}

void FakePjlPrinter::Run() {
  for (;;) {
    pollfd fds[2] = {{server_.wakeFd(), POLLIN, 0}, {server_.listenFd(), POLLIN, 0}};
    if (::poll(fds, 2, -1) < 0) continue;
    if (fds[0].revents) return;
    const int client = ::accept(server_.listenFd(), nullptr, nullptr);
    if (client < 0) continue;
    std::string request;
    char buffer[512];
    while (request.find("INFO STATUS") == std::string::npos || request.rfind("\x1B%-12345X") < request.find("INFO")) {
      pollfd p{client, POLLIN, 0};
      if (::poll(&p, 1, 2000) <= 0) break;
      const ssize_t n = ::read(client, buffer, sizeof buffer);
      if (n <= 0) break;
      request.append(buffer, std::size_t(n));
    }
    if (request.find("@PJL INFO STATUS") != std::string::npos) {
      ++queries_;
      std::string answer;
      {
        std::lock_guard guard(mutex_);
        answer = answer_;
      }
      if (!silent_) ::send(client, answer.data(), answer.size(), MSG_NOSIGNAL);
    }
    ::close(client);
  }
}

}  // namespace smon::testing
