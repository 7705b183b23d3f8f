/*
 * Plays a network printer on the loopback interface for the tests, with modes that make it slow,
 * silent, talkative or given to resetting connections. A single background thread accepts
 * connections, reads them and records what arrived, while the test thread waits and takes copies
 * under the same mutex. LoopbackServer owns the listening socket, that thread and the pipe that
 * stops it; PrinterStandIn supplies the loop. The rest are helpers for ports that refuse
 * connections and for repeatable job data.
 */
#include "portmonitor/monitor/tests/printer_stand_in.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

namespace qlport::testing {
namespace {

std::atomic<int> g_eventOrder{0};

}  // namespace

// A port of 0 lets the system choose, and the number actually bound is written back through port.
// The caller owns the returned descriptor; a failure to create, bind or listen throws.
int ListenLoopback(std::uint16_t* port, int receiveBuffer) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) throw std::runtime_error("socket");
  const int one = 1;
  ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  // Accepted sockets inherit the listener's receive buffer: a small one makes a stalled
  // printer stall the sender quickly.
  if (receiveBuffer > 0) ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
  sockaddr_in sin{};
  sin.sin_family = AF_INET;
  sin.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  sin.sin_port = htons(*port);
  if (::bind(fd, reinterpret_cast<sockaddr*>(&sin), sizeof sin) != 0 || ::listen(fd, 8) != 0) {
    ::close(fd);
    throw std::runtime_error("bind/listen on 127.0.0.1");
  }
  socklen_t len = sizeof sin;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&sin), &len);
  *port = ntohs(sin.sin_port);
  return fd;
}


// An FNV-1a step for each byte. Passing the previous result as hash continues it, so data hashed
// in pieces gives the same value as the whole at once, however recv cuts it up.
std::uint64_t PrinterStandIn::Hash(const std::uint8_t* bytes, std::size_t count, std::uint64_t hash) {
  for (std::size_t i = 0; i < count; ++i) {
    hash ^= bytes[i];
    hash *= 1099511628211ull;
  }
  return hash;
}

LoopbackServer::LoopbackServer(std::uint16_t port, int receiveBuffer) : port_(port) {
  listenFd_ = ListenLoopback(&port_, receiveBuffer);
  if (::pipe2(wakeFds_, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
}

// The byte in the pipe wakes the loop's poll. A loop given to Start must watch wakeFd and return
// when it becomes readable, or join waits forever. The descriptors are closed after the join
// because the loop uses them until then.
LoopbackServer::~LoopbackServer() {
  if (thread_.joinable()) {
    const char stop = 1;
    [[maybe_unused]] const ssize_t n = ::write(wakeFds_[1], &stop, 1);
    thread_.join();
  }
  ::close(listenFd_);
  ::close(wakeFds_[0]);
  ::close(wakeFds_[1]);
}

// May be called once per server: assigning to a std::thread that is still joinable ends the
// program.
void LoopbackServer::Start(std::function<void()> loop) { thread_ = std::thread(std::move(loop)); }

// The condition is tested before the clock, so it gets a look even with a timeout of 0 and once
// more after the last sleep. With 12 ms and a quick condition the looks fall at about 0, 5, 10 and
// 15 ms.
bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    if (done()) return true;
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

// A printer that stops reading gets a small receive buffer, so that the sender stalls soon.
PrinterStandIn::PrinterStandIn(Mode mode, std::size_t resetAfter)
    : mode_(mode), resetAfter_(resetAfter), server_(0, mode == Mode::kStopReading ? 4096 : 0) {
  server_.Start([this] { Run(); });
}

// The thread is joined when server_ is destroyed. Members are destroyed in reverse order, so
// whatever Run uses must be declared before server_.
PrinterStandIn::~PrinterStandIn() = default;

void PrinterStandIn::Run() {
  struct Client {
    int fd;
    std::size_t index;
    bool senderDone = false;  // the sender ended its data (a chattering printer talks on)
  };
  std::vector<Client> clients;
  std::vector<std::uint8_t> buffer(1 << 20);
  for (;;) {
    // Rebuilt each round as wake pipe, listener, then the clients in order, so clients[i] belongs
    // to fds[2 + i].
    std::vector<pollfd> fds;
    fds.push_back({server_.wakeFd(), POLLIN, 0});
    fds.push_back({server_.listenFd(), POLLIN, 0});
    const bool reading = mode_ != Mode::kStopReading;
    // A slow printer reads on its own clock, not when data arrives.
    const bool pollClients = reading && mode_ != Mode::kReadSlowly;
    for (const Client& c : clients) {
      short events = pollClients ? POLLIN : 0;
      // POLLRDHUP reports that the sender has ended its data even while unread data is waiting,
      // and arriving data alone does not wake the poll.
      if (mode_ == Mode::kResetAtEnd) events = POLLRDHUP;
      if (mode_ == Mode::kChatter) events = short((c.senderDone ? 0 : POLLIN) | POLLOUT);
      fds.push_back({c.fd, events, 0});
    }
    // The modes that read on their own clock need short rounds. At 20 ms and 64 KB a turn, a slow
    // printer takes roughly 3 MB a second from a connection.
    const int timeout = mode_ == Mode::kReadSlowly || mode_ == Mode::kResetAtEnd ? 20 : 1000;
    if (::poll(fds.data(), fds.size(), timeout) < 0 && errno != EINTR) break;
    if (fds[0].revents) break;
    // i moves on only when the client stays. A client that ends is erased from both vectors, which
    // keeps their indexes in step and brings the next one to i.
    for (std::size_t i = 0; i < clients.size() && reading;) {
      Client& c = clients[i];
      const short revents = fds[2 + i].revents;
      const bool slowTurn = mode_ == Mode::kReadSlowly;
      if (mode_ == Mode::kChatter && (revents & POLLOUT)) {
        static const char kNoise[4096] = {'@'};
        // MSG_DONTWAIT keeps a sender that does not read from blocking this thread, and
        // MSG_NOSIGNAL keeps a closed connection from raising SIGPIPE.
        [[maybe_unused]] const ssize_t sent = ::send(c.fd, kNoise, sizeof kNoise, MSG_DONTWAIT | MSG_NOSIGNAL);
      }
      // A chattering printer stops once the sender is gone for good; one that resets at the end
      // throws away what is still unread as soon as the sender has ended its data.
      const bool chatterEnds = mode_ == Mode::kChatter && !(revents & POLLIN) && (revents & (POLLHUP | POLLERR));
      const bool resetNow = mode_ == Mode::kResetAtEnd && (revents & (POLLRDHUP | POLLHUP | POLLERR));
      if (chatterEnds || resetNow) {
        if (resetNow) {
          // Lingering for zero seconds makes close send a reset instead of an orderly end.
          linger hard{1, 0};
          ::setsockopt(c.fd, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
        }
        std::lock_guard lock(mutex_);
        connections_[c.index].reset = resetNow;
        connections_[c.index].ended = true;
        connections_[c.index].endOrder = ++g_eventOrder;
        ::close(c.fd);
        clients.erase(clients.begin() + std::ptrdiff_t(i));
        fds.erase(fds.begin() + std::ptrdiff_t(2 + i));
        continue;
      }
      if (mode_ == Mode::kResetAtEnd) {
        // Reads on its own clock up to `resetAfter`, then takes nothing more.
        std::size_t got = 0;
        {
          std::lock_guard lock(mutex_);
          got = std::size_t(connections_[c.index].bytes);
        }
        const ssize_t n = got < resetAfter_ ? ::recv(c.fd, buffer.data(), resetAfter_ - got, MSG_DONTWAIT) : 0;
        if (n > 0) {
          std::lock_guard lock(mutex_);
          connections_[c.index].bytes += std::uint64_t(n);
        }
        ++i;
        continue;
      }
      if (!(revents & (POLLIN | POLLHUP | POLLERR)) && !slowTurn && mode_ != Mode::kResetAtEnd) {
        ++i;
        continue;
      }
      std::size_t want = slowTurn ? 64 * 1024 : buffer.size();
      {
        std::lock_guard lock(mutex_);
        const bool resetting = mode_ == Mode::kReset || (mode_ == Mode::kResetOnce && !resetDone_);
        // kReset counts per connection, kResetOnce over the connections together.
        const std::uint64_t got = mode_ == Mode::kReset ? connections_[c.index].bytes : receivedBytes_;
        // Reads no further than the reset point: with a limit of 1000 and 900 bytes received, 100
        // are asked for. At the limit want becomes 0 and recv is left out.
        if (resetting) want = got >= resetAfter_ ? 0 : std::min<std::uint64_t>(want, resetAfter_ - got);
      }
      ssize_t n = 0;
      if (want > 0) n = ::recv(c.fd, buffer.data(), want, MSG_DONTWAIT);
      if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
        ++i;
        continue;
      }
      // The sender has ended its data but may still be listening. From the next round POLLIN is no
      // longer requested, which would otherwise fire at once every time.
      if (mode_ == Mode::kChatter && n == 0) {
        c.senderDone = true;
        ++i;
        continue;
      }
      // A result of 0 means the end of the data only if something was asked for; with want at 0 it
      // is just the starting value of n.
      bool end = n <= 0 && want > 0;
      {
        std::lock_guard lock(mutex_);
        Connection& conn = connections_[c.index];
        if (n > 0 && mode_ == Mode::kDiscard) {
          conn.bytes += std::uint64_t(n);
        } else if (n > 0) {
          conn.hash = Hash(buffer.data(), std::size_t(n), conn.hash);
          // The room left under kKeepBytes, worked out before bytes grows. The inner min keeps the
          // subtraction from wrapping once more than that has arrived; the hash and the count go
          // on regardless.
          const std::size_t keep = std::min<std::size_t>(std::size_t(n), kKeepBytes - std::min(kKeepBytes, std::size_t(conn.bytes)));
          conn.data.insert(conn.data.end(), buffer.begin(), buffer.begin() + keep);
          conn.bytes += std::uint64_t(n);
        }
        if (n > 0) receivedBytes_ += std::uint64_t(n);
        const bool resetOnce = mode_ == Mode::kResetOnce && !resetDone_ && receivedBytes_ >= resetAfter_;
        if ((mode_ == Mode::kReset && conn.bytes >= resetAfter_) || resetOnce) {
          linger hard{1, 0};
          ::setsockopt(c.fd, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
          end = true;
          conn.reset = true;
          // Once set, later connections in kResetOnce are read to their end like ordinary ones.
          resetDone_ = resetDone_ || resetOnce;
        }
        if (end) {
          conn.ended = true;
          conn.endOrder = ++g_eventOrder;
        }
      }
      if (end) {
        ::close(c.fd);
        clients.erase(clients.begin() + std::ptrdiff_t(i));
        fds.erase(fds.begin() + std::ptrdiff_t(2 + i));
        continue;
      }
      ++i;
    }
    // New connections join the next round: this round's poll results do not cover them.
    if (fds[1].revents & POLLIN) {
      const int fd = ::accept4(server_.listenFd(), nullptr, nullptr, SOCK_CLOEXEC);
      if (fd >= 0) {
        std::lock_guard lock(mutex_);
        Connection c;
        c.acceptOrder = ++g_eventOrder;
        connections_.push_back(c);
        // The index into connections_ stays valid because entries are added there but not removed,
        // unlike those in clients.
        clients.push_back({fd, connections_.size() - 1});
      }
    }
  }
  // Connections still open when the printer is stopped are closed here without being marked as
  // ended.
  for (const Client& c : clients) ::close(c.fd);
}

bool PrinterStandIn::WaitForEnded(std::size_t count, std::chrono::milliseconds timeout) const {
  return WaitUntil(
      [&] {
        std::lock_guard lock(mutex_);
        std::size_t ended = 0;
        for (const Connection& c : connections_) ended += c.ended ? 1 : 0;
        return ended >= count;
      },
      timeout);
}

bool PrinterStandIn::WaitForAccepted(std::size_t count, std::chrono::milliseconds timeout) const {
  return WaitUntil(
      [&] {
        std::lock_guard lock(mutex_);
        return connections_.size() >= count;
      },
      timeout);
}

// Returns a copy taken under the lock, so the caller can look at it while the thread goes on
// recording.
std::vector<PrinterStandIn::Connection> PrinterStandIn::connections() const {
  std::lock_guard lock(mutex_);
  return connections_;
}

// Nothing holds the port after the close, so the number is merely one that was free a moment ago.
// RefusingPort keeps its port for as long as it exists.
std::uint16_t UnusedLoopbackPort() {
  std::uint16_t port = 0;
  const int fd = ListenLoopback(&port, 0);
  ::close(fd);
  return port;
}

// Bound but not listening: connection attempts are refused, and the held socket keeps the number
// from being given to someone else. The port is left at 0 for the system to choose and read back.
RefusingPort::RefusingPort() {
  fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in sin{};
  sin.sin_family = AF_INET;
  sin.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof sin;
  if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&sin), len) != 0 ||
      ::getsockname(fd_, reinterpret_cast<sockaddr*>(&sin), &len) != 0)
    throw std::runtime_error("refusing port");
  port_ = ntohs(sin.sin_port);
}

RefusingPort::~RefusingPort() { ::close(fd_); }

std::vector<std::uint8_t> JobBytes(std::size_t count, std::uint32_t seed) {
  std::vector<std::uint8_t> bytes(count);
  // A xorshift generator, so the same seed gives the same bytes and a shorter job is a prefix of a
  // longer one. The + 1 keeps seed 0 off the zero state, which would repeat forever: x goes from 1
  // to 270369 and then 67634689, whose top bytes are 0 and 4.
  std::uint32_t x = seed * 2654435761u + 1;
  for (std::size_t i = 0; i < count; ++i) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    bytes[i] = std::uint8_t(x >> 24);
  }
  return bytes;
}

}  // namespace qlport::testing
