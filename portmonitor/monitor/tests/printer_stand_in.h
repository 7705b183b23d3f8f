#pragma once
// A printer stand-in on 127.0.0.1 (ephemeral port) for tests and benchmarks: it accepts
// connections and, by its mode, takes every byte, stops reading, reads slowly, resets the
// connection early or late, or talks back without end. It stops by itself when destroyed.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace qlport::testing {

// A listener on 127.0.0.1:`port` (0: a free one) served by a loop on a thread of its own; the loop
// polls wakeFd() beside listenFd() and returns once the wake side is readable, which destruction
// makes it, then waits for the loop. Owners declare it last, so the loop ends before what it uses.
class LoopbackServer {
 public:
  explicit LoopbackServer(std::uint16_t port = 0, int receiveBuffer = 0);
  ~LoopbackServer();
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  void Start(std::function<void()> loop);
  int listenFd() const { return listenFd_; }
  int wakeFd() const { return wakeFds_[0]; }
  std::uint16_t port() const { return port_; }

 private:
  int listenFd_ = -1;
  int wakeFds_[2] = {-1, -1};
  std::uint16_t port_ = 0;
  std::thread thread_;
};

// Asks `done` every 5 ms until it holds (true) or `timeout` has passed (false).
bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout);

class PrinterStandIn {
 public:
  enum class Mode {
    kReceive,      // reads everything until the sender closes
    kStopReading,  // accepts, never reads
    kReadSlowly,   // reads a few bytes now and then
    kReset,        // reads `resetAfter` bytes, then resets the connection
    kDiscard,      // reads everything and only counts it (for throughput measurements)
    kResetAtEnd,   // reads `resetAfter` bytes, then resets when the sender ends its data
    kResetOnce,    // reads `resetAfter` bytes over all its connections, resets the one that brought
                   // the last of them, then reads every later one whole (a printer that restarted)
    kChatter,      // reads everything and sends bytes back without end, never closing
  };

  struct Connection {
    std::uint64_t bytes = 0;
    std::uint64_t hash = 14695981039346656037ull;  // FNV-1a of every byte received
    std::vector<std::uint8_t> data;                // the first kKeepBytes bytes
    bool ended = false;                            // the sender closed (or was reset)
    bool reset = false;                            // the stand-in reset it
    int acceptOrder = 0;                           // event order shared by all stand-ins
    int endOrder = 0;
  };
  static constexpr std::size_t kKeepBytes = 1 << 20;

  explicit PrinterStandIn(Mode mode = Mode::kReceive, std::size_t resetAfter = 0);
  ~PrinterStandIn();
  PrinterStandIn(const PrinterStandIn&) = delete;
  PrinterStandIn& operator=(const PrinterStandIn&) = delete;

  std::uint16_t port() const { return server_.port(); }
  // Waits until `count` connections have ended; false when `timeout` passed first.
  bool WaitForEnded(std::size_t count, std::chrono::milliseconds timeout) const;
  bool WaitForAccepted(std::size_t count, std::chrono::milliseconds timeout) const;
  std::vector<Connection> connections() const;

  static std::uint64_t Hash(const std::uint8_t* bytes, std::size_t count,
                            std::uint64_t hash = 14695981039346656037ull);

 private:
  void Run();

  Mode mode_;
  std::size_t resetAfter_;
  std::uint64_t receivedBytes_ = 0;  // over all connections; guarded by mutex_
  bool resetDone_ = false;           // kResetOnce has reset its connection; guarded by mutex_
  mutable std::mutex mutex_;
  std::vector<Connection> connections_;
  LoopbackServer server_;
};

// A listening socket on 127.0.0.1:`*port` (0: a free port, written back); a receive buffer above
// 0 is set before listening so that accepted sockets inherit it.
int ListenLoopback(std::uint16_t* port, int receiveBuffer = 0);

// A port on 127.0.0.1 that nobody listens on (free for a listener the test starts there later).
std::uint16_t UnusedLoopbackPort();

// A port on 127.0.0.1 that refuses every connection for the object's life: bound but never
// listening, so no listener of a test running beside it can be given the port meanwhile.
class RefusingPort {
 public:
  RefusingPort();
  ~RefusingPort();
  RefusingPort(const RefusingPort&) = delete;
  RefusingPort& operator=(const RefusingPort&) = delete;
  std::uint16_t port() const { return port_; }

 private:
  int fd_ = -1;
  std::uint16_t port_ = 0;
};

// Deterministic job bytes.
std::vector<std::uint8_t> JobBytes(std::size_t count, std::uint32_t seed = 1);

}  // namespace qlport::testing
