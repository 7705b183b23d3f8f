#include "platform/ui/local_server.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QObject>
#include <QSocketNotifier>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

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

// One peer's message, read whenever its bytes arrive; the answer goes out without waiting (a
// peer that does not take its few bytes of answer at once loses it).
class LocalMessageServer::Peer : public QObject {
 public:
  Peer(LocalMessageServer* server, int fd) : server_(server), fd_(fd), notifier_(fd, QSocketNotifier::Read, this) {
    QObject::connect(&notifier_, &QSocketNotifier::activated, this, [this] { Read(false); });
    // The time is up only once what came meanwhile has been read: a loop busy for longer than
    // the limit must not drop a peer that sent everything in time.
    QTimer::singleShot(server->peerTimeoutMs_, this, [this] { Read(true); });
  }
  ~Peer() override { ::close(fd_); }

  // A peer usually has its whole message sent by the time it is accepted.
  void Start() { Read(false); }

 private:
  void Read(bool lastChance) {
    if (ended_) return;
    const std::size_t limit = server_->maxMessage_ + 1;
    std::uint8_t buffer[16384];
    while (data_.size() < limit) {
      const ssize_t n = ::read(fd_, buffer, std::min(sizeof buffer, limit - data_.size()));
      if (n < 0 && errno == EINTR) continue;
      if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
        if (lastChance) End();
        return;
      }
      if (n < 0) return End();
      if (n == 0) break;
      data_.insert(data_.end(), buffer, buffer + n);
    }
    notifier_.setEnabled(false);
    const std::vector<std::uint8_t> answer = server_->handler_(data_);
    std::span<const std::uint8_t> rest(answer);
    while (!rest.empty()) {
      const ssize_t n = ::send(fd_, rest.data(), rest.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      rest = rest.subspan(std::size_t(n));
    }
    End();
  }

  void End() {
    if (ended_) return;
    ended_ = true;
    notifier_.setEnabled(false);
    server_->PeerEnded(this);
    deleteLater();
  }

  LocalMessageServer* server_;
  int fd_;
  QSocketNotifier notifier_;
  std::vector<std::uint8_t> data_;
  bool ended_ = false;
};

LocalMessageServer::~LocalMessageServer() { Close(); }

bool LocalMessageServer::Listen(const std::filesystem::path& path, std::size_t maxMessage, Handler handler) {
  Close();
  sockaddr_un address;
  if (!FillAddress(path, address)) return false;
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return false;
  ::unlink(path.c_str());
  // A long queue lets peers connect at once while the server works through a crowd.
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, SOMAXCONN) != 0) {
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
  QObject::connect(notifier_, &QSocketNotifier::activated, notifier_, [this] { AcceptPending(); });
  return true;
}

void LocalMessageServer::Close() {
  for (Peer* peer : std::exchange(peers_, {})) delete peer;
  delete notifier_;
  notifier_ = nullptr;
  if (fd_ >= 0) {
    ::close(fd_);
    fd_ = -1;
    ::unlink(path_.c_str());
  }
}

void LocalMessageServer::AcceptPending() {
  while (peers_.size() < kMaxPeers) {
    const int client = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (client < 0 && errno == EINTR) continue;
    if (client < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
    if (client < 0) {
      // Out of descriptors or memory: the queue keeps the peers; try again a little later
      // instead of spinning on a listener that stays readable.
      notifier_->setEnabled(false);
      QTimer::singleShot(100, notifier_, [this] { notifier_->setEnabled(true); });
      return;
    }
    ucred peer{};
    socklen_t size = sizeof peer;
    // Only programs of the same user may hand this program data.
    const bool sameUser = ::getsockopt(client, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == ::geteuid();
    if (!sameUser) {
      ::close(client);
      continue;
    }
    Peer* reader = new Peer(this, client);
    peers_.push_back(reader);
    reader->Start();
  }
  // Full: the rest wait in the queue until a peer ends.
  notifier_->setEnabled(false);
}

void LocalMessageServer::PeerEnded(Peer* peer) {
  std::erase(peers_, peer);
  if (notifier_ && !notifier_->isEnabled() && peers_.size() < kMaxPeers) notifier_->setEnabled(true);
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
