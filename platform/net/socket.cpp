/*
 * Wraps one TCP descriptor and reports the outcome of system calls as NetError values. A negative
 * fd_ means there is no socket, and operations that return a NetError then answer kBadSocket. Send
 * and Receive never wait, so callers pair them with WaitReady, while Connect does its own waiting
 * up to a time-out. Error codes are read from errno directly after the failing call, before
 * another call can change it.
 */
#include "platform/net/socket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <linux/sockios.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <climits>

namespace plat {
namespace {

// Endpoints are in host order and the kernel wants network order, so port 80 has to be stored as
// the bytes 00 50.
sockaddr_in ToSockaddr(const Ipv4Endpoint& endpoint) {
  sockaddr_in sin{};
  sin.sin_family = AF_INET;
  sin.sin_port = htons(endpoint.port);
  sin.sin_addr.s_addr = htonl(endpoint.address);
  return sin;
}

// poll takes a negative time as "wait for ever", so a deadline already passed must become 0, a
// single look. Waits beyond INT_MAX milliseconds, about 24 days, are cut to that.
int PollTimeout(std::chrono::milliseconds wait) {
  if (wait.count() < 0) return 0;
  return wait.count() > INT_MAX ? INT_MAX : int(wait.count());
}

NetError LastError() { return NetErrorFromErrno(errno); }

}  // namespace

NetError NetErrorFromErrno(int error) {
  switch (error) {
    case 0: return NetError::kNone;
    // Where both names have the same number, as on Linux, a second case label would not compile.
    case EAGAIN:
#if EWOULDBLOCK != EAGAIN
    case EWOULDBLOCK:
#endif
      return NetError::kWouldBlock;
    case EINPROGRESS: return NetError::kInProgress;
    case EALREADY: return NetError::kInProgress;
    case EISCONN: return NetError::kAlreadyConnected;
    case EINTR: return NetError::kInterrupted;
    case EMSGSIZE: return NetError::kMessageSize;
    case ECONNREFUSED: return NetError::kRefused;
    case ETIMEDOUT: return NetError::kTimedOut;
    case ECONNRESET:
    case EPIPE:
    case ECONNABORTED:
      return NetError::kReset;
    case ENETUNREACH:
    case EHOSTUNREACH:
    case ENETDOWN:
    case EHOSTDOWN:
      return NetError::kUnreachable;
    case EADDRINUSE:
    case EADDRNOTAVAIL:
      return NetError::kAddressInUse;
    case EACCES:
    case EPERM:
      return NetError::kAccessDenied;
    case ENOTCONN: return NetError::kNotConnected;
    case EBADF:
    case ENOTSOCK:
      return NetError::kBadSocket;
    default: return NetError::kOther;
  }
}

// The switch has no default, which lets compilers that check enum switches point out a missing
// value. The "?" is for numbers outside the enum.
const char* NetErrorName(NetError error) {
  switch (error) {
    case NetError::kNone: return "none";
    case NetError::kWouldBlock: return "would block";
    case NetError::kInProgress: return "in progress";
    case NetError::kAlreadyConnected: return "already connected";
    case NetError::kInterrupted: return "interrupted";
    case NetError::kMessageSize: return "message size";
    case NetError::kRefused: return "refused";
    case NetError::kTimedOut: return "timed out";
    case NetError::kReset: return "reset";
    case NetError::kUnreachable: return "unreachable";
    case NetError::kAddressInUse: return "address in use";
    case NetError::kAccessDenied: return "access denied";
    case NetError::kNotConnected: return "not connected";
    case NetError::kBadSocket: return "bad socket";
    case NetError::kOther: return "other";
  }
  return "?";
}

TcpSocket::~TcpSocket() {
  if (fd_ >= 0) ::close(fd_);
}

// The held descriptor is closed before the other one is taken over, and the source is left at -1
// so that only one object closes it. Without the self-check, assigning a socket to itself would
// close it.
TcpSocket& TcpSocket::operator=(TcpSocket&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = other.fd_;
    other.fd_ = -1;
  }
  return *this;
}

// On failure the returned object holds a negative descriptor, and later operations on it answer
// kBadSocket. SOCK_CLOEXEC keeps the descriptor out of programs started with exec.
TcpSocket TcpSocket::Open(NetError* error) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, IPPROTO_TCP);
  if (error) *error = fd < 0 ? LastError() : NetError::kNone;
  return TcpSocket(fd);
}

// Turned on with 0 seconds, closing drops unsent data and resets the connection instead of ending
// it in the normal way.
NetError TcpSocket::SetLinger(bool on, int seconds) {
  if (fd_ < 0) return NetError::kBadSocket;
  linger l{};
  l.l_onoff = on ? 1 : 0;
  l.l_linger = seconds;
  return ::setsockopt(fd_, SOL_SOCKET, SO_LINGER, &l, sizeof l) == 0 ? NetError::kNone : LastError();
}

NetError TcpSocket::SetReuseAddress(bool on) {
  if (fd_ < 0) return NetError::kBadSocket;
  const int value = on ? 1 : 0;
  return ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &value, sizeof value) == 0 ? NetError::kNone : LastError();
}

NetError TcpSocket::Bind(const Ipv4Endpoint& local) {
  if (fd_ < 0) return NetError::kBadSocket;
  const sockaddr_in sin = ToSockaddr(local);
  return ::bind(fd_, reinterpret_cast<const sockaddr*>(&sin), sizeof sin) == 0 ? NetError::kNone
                                                                                : LastError();
}

// The socket is non-blocking only during the attempt, because a blocking connect could not keep to
// the time-out; the earlier flags are put back before returning. A time-out leaves the descriptor
// open, so the caller decides whether to close it.
NetError TcpSocket::Connect(const Ipv4Endpoint& peer, std::chrono::milliseconds timeout) {
  if (fd_ < 0) return NetError::kBadSocket;
  const int flags = ::fcntl(fd_, F_GETFL);
  if (flags < 0 || ::fcntl(fd_, F_SETFL, flags | O_NONBLOCK) < 0) return LastError();
  const sockaddr_in sin = ToSockaddr(peer);
  NetError result = NetError::kNone;
  if (::connect(fd_, reinterpret_cast<const sockaddr*>(&sin), sizeof sin) != 0) {
    if (errno != EINPROGRESS) {
      result = LastError();
    } else {
      // Wait for the handshake; signals only shorten a round, never the overall time-out.
      const auto deadline = std::chrono::steady_clock::now() + timeout;
      for (;;) {
        pollfd p{fd_, POLLOUT, 0};
        // Worked out anew each round: with 5000 ms and a signal after 2000, the next poll waits
        // about 3000.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        const int n = ::poll(&p, 1, PollTimeout(left));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) { result = LastError(); break; }
        if (n == 0) { result = NetError::kTimedOut; break; }
        // poll only tells that the attempt has ended. SO_ERROR says how: 0 for a connection,
        // otherwise an errno value such as ECONNREFUSED.
        int soError = 0;
        socklen_t len = sizeof soError;
        if (::getsockopt(fd_, SOL_SOCKET, SO_ERROR, &soError, &len) != 0) soError = errno;
        result = NetErrorFromErrno(soError);
        break;
      }
    }
  }
  ::fcntl(fd_, F_SETFL, flags);
  return result;
}

// A wait that runs out is no error: it returns kNone with *ready false. Unlike in Connect, a
// signal ends the wait with kInterrupted, and the caller chooses whether to wait again.
NetError TcpSocket::WaitReady(bool forRead, bool forWrite, std::chrono::milliseconds wait,
                              bool* ready) const {
  *ready = false;
  if (fd_ < 0) return NetError::kBadSocket;
  pollfd p{fd_, short((forRead ? POLLIN : 0) | (forWrite ? POLLOUT : 0)), 0};
  const int n = ::poll(&p, 1, PollTimeout(wait));
  if (n < 0) return LastError();
  // An error or hang-up also counts as ready: the next send or receive reports it.
  *ready = n > 0 && (p.revents & (POLLIN | POLLOUT | POLLERR | POLLHUP)) != 0;
  return NetError::kNone;
}

// The kernel may take only part of the bytes, so callers continue from *sent. A full send buffer
// gives kWouldBlock with *sent at 0.
NetError TcpSocket::Send(std::span<const std::byte> bytes, std::size_t* sent) {
  *sent = 0;
  if (fd_ < 0) return NetError::kBadSocket;
  // MSG_NOSIGNAL: a peer that went away must give an error, not kill the process.
  const ssize_t n = ::send(fd_, bytes.data(), bytes.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
  if (n < 0) return LastError();
  *sent = std::size_t(n);
  return NetError::kNone;
}

// With a non-empty buffer, kNone and 0 bytes mean the peer has finished sending; when nothing has
// arrived yet, the result is kWouldBlock.
NetError TcpSocket::Receive(std::span<std::byte> buffer, std::size_t* received) {
  *received = 0;
  if (fd_ < 0) return NetError::kBadSocket;
  const ssize_t n = ::recv(fd_, buffer.data(), buffer.size(), MSG_DONTWAIT);
  if (n < 0) return LastError();
  *received = std::size_t(n);
  return NetError::kNone;
}

NetError TcpSocket::Shutdown(Direction direction) {
  if (fd_ < 0) return NetError::kBadSocket;
  const int how = direction == Direction::kSend ? SHUT_WR : direction == Direction::kReceive ? SHUT_RD : SHUT_RDWR;
  return ::shutdown(fd_, how) == 0 ? NetError::kNone : LastError();
}

// Reading SO_ERROR also clears it, so a second call returns kNone unless a new error has come up.
NetError TcpSocket::TakePendingError() {
  if (fd_ < 0) return NetError::kBadSocket;
  int soError = 0;
  socklen_t len = sizeof soError;
  if (::getsockopt(fd_, SOL_SOCKET, SO_ERROR, &soError, &len) != 0) return LastError();
  return soError == 0 ? NetError::kNone : NetErrorFromErrno(soError);
}

// SIOCOUTQ counts bytes still in the send queue, sent or not, that the peer has not acknowledged.
// A result of 0 also covers a closed socket and a failed query.
std::size_t TcpSocket::UnacknowledgedBytes() const {
  int queued = 0;
  if (fd_ < 0 || ::ioctl(fd_, SIOCOUTQ, &queued) != 0 || queued < 0) return 0;
  return std::size_t(queued);
}

NetError TcpSocket::Close() {
  if (fd_ < 0) return NetError::kBadSocket;
  const int fd = fd_;
  // Cleared before the close so that the destructor cannot close the same number again, which by
  // then may belong to another file.
  fd_ = -1;
  // The descriptor is gone after close whatever it reports (EINTR included); never retry it.
  return ::close(fd) == 0 ? NetError::kNone : LastError();
}

}  // namespace plat
