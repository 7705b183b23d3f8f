#pragma once
// A small RAII layer over IPv4 TCP sockets. Sends and receives never block: the caller waits
// for readiness first (WaitReady) and gets the count that moved, so a peer that stops reading
// can never hang a sender.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/net/address.h"

namespace plat {

// What callers tell apart after a socket call fails.
enum class NetError {
  kNone = 0,
  kWouldBlock,        // nothing could move now
  kInProgress,        // an operation is still under way
  kAlreadyConnected,  // connect on a connected socket
  kInterrupted,       // a signal cut the call short
  kMessageSize,       // the buffer was too small for the message
  kRefused,           // nobody listens at the address
  kTimedOut,          // the peer did not answer in time
  kReset,             // the peer reset or closed the connection under us
  kUnreachable,       // no route to the network or host
  kAddressInUse,      // local address taken (or its pairing with the peer still in use)
  kAccessDenied,      // no right to the local address (a reserved port without privilege)
  kNotConnected,      // the socket is not (or no longer) connected
  kBadSocket,         // no socket, or not a socket
  kOther,
};

NetError NetErrorFromErrno(int error);
const char* NetErrorName(NetError error);

class TcpSocket {
 public:
  enum class Direction { kSend, kReceive, kBoth };

  TcpSocket() = default;
  explicit TcpSocket(int fd) : fd_(fd) {}
  ~TcpSocket();
  TcpSocket(TcpSocket&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  TcpSocket& operator=(TcpSocket&& other) noexcept;
  TcpSocket(const TcpSocket&) = delete;
  TcpSocket& operator=(const TcpSocket&) = delete;

  // A new IPv4 stream socket; an invalid socket when the system has none to give.
  static TcpSocket Open(NetError* error = nullptr);

  bool valid() const { return fd_ >= 0; }
  int fd() const { return fd_; }

  // SO_LINGER: with `on`, closing waits up to `seconds` for queued data to leave.
  NetError SetLinger(bool on, int seconds);
  NetError Bind(const Ipv4Endpoint& local);
  // SO_REUSEADDR: a local port whose earlier connection still waits out its close can be bound.
  NetError SetReuseAddress(bool on);
  // Connects, waiting at most `timeout` for the peer's answer.
  NetError Connect(const Ipv4Endpoint& peer, std::chrono::milliseconds timeout);

  // Waits until the socket can be read (`forRead`) or written, at most `wait`. `ready` is set
  // to whether it became ready; a failing wait returns its error and leaves `ready` false.
  NetError WaitReady(bool forRead, bool forWrite, std::chrono::milliseconds wait, bool* ready) const;

  // One send of as much of `bytes` as the system takes now; `sent` is that count.
  NetError Send(std::span<const std::byte> bytes, std::size_t* sent);
  // One receive into `buffer`; `received` 0 with kNone means the peer closed its side.
  NetError Receive(std::span<std::byte> buffer, std::size_t* received);

  NetError Shutdown(Direction direction);
  // The error the connection met (SO_ERROR), read and cleared; kNone when it met none.
  NetError TakePendingError();
  // Bytes sent but not yet acknowledged by the peer (SIOCOUTQ); 0 when it cannot be told.
  std::size_t UnacknowledgedBytes() const;
  // Closes now; the socket is invalid afterwards whatever the result.
  NetError Close();

 private:
  int fd_ = -1;
};

}  // namespace plat
