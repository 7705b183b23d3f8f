#include "statusmonitor/tests/fake_pjl_printer.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <vector>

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

std::string FakePjlPrinter::jobData() {
  std::lock_guard guard(mutex_);
  return jobData_;
}

namespace {

// A status request is whole once the closing UEL follows its command.
bool WholeStatusRequest(const std::string& bytes) {
  const std::size_t info = bytes.find("@PJL INFO STATUS");
  return info != std::string::npos && bytes.find("\x1B%-12345X", info) != std::string::npos;
}

}  // namespace

void FakePjlPrinter::Run() {
  struct Client {
    int fd;
    std::string bytes;
  };
  std::vector<Client> clients;
  for (;;) {
    std::vector<pollfd> fds = {{server_.wakeFd(), POLLIN, 0}, {server_.listenFd(), POLLIN, 0}};
    for (const Client& c : clients) fds.push_back({c.fd, POLLIN, 0});
    if (::poll(fds.data(), nfds_t(fds.size()), -1) < 0) continue;
    if (fds[0].revents) break;
    if (fds[1].revents) {
      const int client = ::accept(server_.listenFd(), nullptr, nullptr);
      if (client >= 0) clients.push_back({client, {}});
    }
    for (std::size_t i = 0; i + 2 < fds.size(); ++i) {
      if (!fds[i + 2].revents) continue;
      Client& c = clients[i];
      char buffer[4096];
      const ssize_t n = ::read(c.fd, buffer, sizeof buffer);
      if (n > 0) c.bytes.append(buffer, std::size_t(n));
      if (WholeStatusRequest(c.bytes)) {
        ++queries_;
        std::string answer;
        {
          std::lock_guard guard(mutex_);
          answer = answer_;
        }
        if (!silent_) ::send(c.fd, answer.data(), answer.size(), MSG_NOSIGNAL);
        ::close(c.fd);
        c.fd = -1;
      } else if (n <= 0) {
        // The sender closed: a job ends here.
        std::lock_guard guard(mutex_);
        jobData_ += c.bytes;
        ++jobs_;
        ::close(c.fd);
        c.fd = -1;
      }
    }
    std::erase_if(clients, [](const Client& c) { return c.fd < 0; });
  }
  for (const Client& c : clients) ::close(c.fd);
}

}  // namespace smon::testing
