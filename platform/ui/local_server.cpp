#include "platform/ui/local_server.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QSocketNotifier>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/ui/ui_runtime.h"

namespace plat {

namespace {

bool FillAddress(const std::filesystem::path& path, sockaddr_un& address) {
  const std::string p = path.string();
  if (p.empty() || p.size() >= sizeof address.sun_path) return false;
  std::memset(&address, 0, sizeof address);
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, p.c_str(), p.size() + 1);
  return true;
}

// Waits until the descriptor is readable (or writable); false on time-out or error.
bool WaitFor(int fd, short events, int timeoutMs) {
  pollfd p{fd, events, 0};
  int n;
  do n = ::poll(&p, 1, timeoutMs);
  while (n < 0 && errno == EINTR);
  return n > 0;
}

// Reads until the peer stops writing, at most `limit` bytes.
std::optional<std::vector<std::uint8_t>> ReadMessage(int fd, std::size_t limit, int timeoutMs) {
  std::vector<std::uint8_t> data;
  std::uint8_t buffer[16384];
  while (data.size() < limit) {
    if (!WaitFor(fd, POLLIN, timeoutMs)) return std::nullopt;
    const ssize_t n = ::read(fd, buffer, std::min(sizeof buffer, limit - data.size()));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return std::nullopt;
    if (n == 0) break;
    data.insert(data.end(), buffer, buffer + n);
  }
  return data;
}

bool WriteAll(int fd, std::span<const std::uint8_t> bytes, int timeoutMs) {
  while (!bytes.empty()) {
    if (!WaitFor(fd, POLLOUT, timeoutMs)) return false;
    const ssize_t n = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes = bytes.subspan(std::size_t(n));
  }
  return true;
}

}  // namespace

LocalMessageServer::~LocalMessageServer() { Close(); }

bool LocalMessageServer::Listen(const std::filesystem::path& path, std::size_t maxMessage, Handler handler) {
  Close();
  sockaddr_un address;
  if (!FillAddress(path, address)) return false;
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return false;
  ::unlink(path.c_str());
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, 8) != 0) {
    ::close(fd);
    return false;
  }
  ::chmod(path.c_str(), 0600);
  fd_ = fd;
  path_ = path;
  maxMessage_ = maxMessage;
  handler_ = std::move(handler);
  EnsureUiRuntime();
  notifier_ = new QSocketNotifier(fd_, QSocketNotifier::Read);
  QObject::connect(notifier_, &QSocketNotifier::activated, notifier_, [this] { ServePending(); });
  return true;
}

void LocalMessageServer::Close() {
  delete notifier_;
  notifier_ = nullptr;
  if (fd_ >= 0) {
    ::close(fd_);
    fd_ = -1;
    ::unlink(path_.c_str());
  }
}

void LocalMessageServer::ServePending() {
  for (;;) {
    const int client = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0) return;
    ucred peer{};
    socklen_t size = sizeof peer;
    // Only programs of the same user may hand this program data.
    const bool sameUser = ::getsockopt(client, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == ::geteuid();
    if (sameUser) {
      if (auto message = ReadMessage(client, maxMessage_ + 1, 1000)) {
        const std::vector<std::uint8_t> answer = handler_(*message);
        WriteAll(client, answer, 1000);
      }
    }
    ::close(client);
  }
}

std::optional<std::vector<std::uint8_t>> SendLocalMessage(const std::filesystem::path& path,
                                                          std::span<const std::uint8_t> message, int timeoutMs) {
  sockaddr_un address;
  if (!FillAddress(path, address)) return std::nullopt;
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return std::nullopt;
  std::optional<std::vector<std::uint8_t>> answer;
  if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 && WriteAll(fd, message, timeoutMs)) {
    ::shutdown(fd, SHUT_WR);
    answer = ReadMessage(fd, 1 << 20, timeoutMs);
  }
  ::close(fd);
  return answer;
}

}  // namespace plat
