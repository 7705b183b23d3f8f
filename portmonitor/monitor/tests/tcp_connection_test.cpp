#include "portmonitor/monitor/tcp_connection.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "portmonitor/monitor/monitor_clock.h"
#include "portmonitor/monitor/monitor_errors.h"
#include "portmonitor/monitor/tests/printer_stand_in.h"

namespace qlport {
namespace {

using namespace std::chrono_literals;
using plat::NetError;
using testing::PrinterStandIn;

// Host byte order, so adding to it moves the last octet: kLoopback + 9 is 127.0.0.10.
constexpr std::uint32_t kLoopback = 0x7F000001u;

// The steady clock keeps the measurement unaffected by changes to the system time; the cast drops
// any fraction of a millisecond.
std::chrono::milliseconds Since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
}

TEST(TcpConnectionTest, ResolvesHostsAndPorts) {
  struct Case { const char16_t* host; std::uint32_t port; bool ok; std::uint32_t address; };
  const Case cases[] = {
      {u"127.0.0.1", 9100, true, kLoopback},
      {u"127.0.0.010", 515, true, kLoopback + 9},  // a leading zero is decimal, as the port page reads it
      {u"127.1", 515, false, 0},              // the classic parsers' short and octal forms are no address
      {u"0x7f.0.0.1", 515, false, 0},
      {u"localhost", 9100, true, kLoopback},  // names go to the resolver
      {u"", 9100, false, 0},
      {u"127.0.0.1", 0, false, 0},
      {u"127.0.0.1", 70000, false, 0},        // never silently another port
  };
  for (const Case& c : cases) {
    plat::Ipv4Endpoint e;
    EXPECT_EQ(ResolvePrinterAddress(c.host, c.port, &e), c.ok) << plat::FormatIpv4(c.address);
    if (c.ok) {
      // The endpoint is compared only on success. The narrowing cast loses nothing for those rows,
      // while 70000 would have become 4464, the wrong port the table guards against.
      EXPECT_EQ(e, (plat::Ipv4Endpoint{c.address, std::uint16_t(c.port)}));
    }
  }
}

// The monitor's clock, keeping a record of the pauses it is asked for (and taking them).
class PauseRecord : public MonitorClock {
 public:
  // The registered pointer refers to this object, so the destructor must unregister it before the
  // object goes away.
  PauseRecord() { SetClock(this); }
  ~PauseRecord() override { SetClock(nullptr); }
  // Records first and then really sleeps, so a test can check both the requested pause and the
  // time that passed.
  void Sleep(std::uint32_t ms) override {
    pauses.push_back(ms);
    MonitorClock::Sleep(ms);
  }
  std::vector<std::uint32_t> pauses;
};

TEST(TcpConnectionTest, ARefusedConnectionIsTriedTwiceASecondApart) {
  PauseRecord clock;
  // Must outlive both connection attempts below, as it is what makes the port refuse.
  const testing::RefusingPort refusing;
  const plat::Ipv4Endpoint closed{kLoopback, refusing.port()};
  const auto start = std::chrono::steady_clock::now();
  plat::TcpSocket s = ConnectRaw(closed, 10000);
  // Taken before the expectations so that their cost is not counted.
  const auto withPause = Since(start);
  EXPECT_FALSE(s.valid());
  EXPECT_EQ(GetLastError(), err::kOpenFailed);
  EXPECT_EQ(GetLastSocketError(), NetError::kRefused);
  // One entry of 1000 means exactly two attempts with a single pause between them.
  EXPECT_EQ(clock.pauses, std::vector<std::uint32_t>{1000});
  EXPECT_GE(withPause, 950ms);

  // Past the window there is no pause before the second attempt.
  clock.pauses.clear();
  // The pauses were cleared first; otherwise the 1000 from the earlier call would still be in the
  // list.
  EXPECT_FALSE(ConnectRaw(closed, 0).valid());
  EXPECT_EQ(GetLastSocketError(), NetError::kRefused);
  EXPECT_EQ(clock.pauses, std::vector<std::uint32_t>{});
}

TEST(TcpConnectionTest, APrinterThatComesUpDuringThePauseIsReached) {
  const std::uint16_t port = testing::UnusedLoopbackPort();
  int listener = -1;
  std::thread late([&] {
    // The first attempt meets a closed port and is refused. 300 ms falls inside the one-second
    // pause, so the listener is up when the second attempt is made.
    std::this_thread::sleep_for(300ms);
    listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int one = 1;
    ::setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in sin{};
    sin.sin_family = AF_INET;
    sin.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    sin.sin_port = htons(port);
    // A fatal assertion inside the lambda returns from the lambda only; the main thread still runs
    // its connect and join.
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&sin), sizeof sin), 0);
    ASSERT_EQ(::listen(listener, 1), 0);
  });
  plat::TcpSocket s = ConnectRaw({kLoopback, port}, 10000);
  // The thread writes listener through a reference, so it must have finished before the descriptor
  // is closed below.
  late.join();
  // Nobody calls accept here: the kernel completes the handshake for a listening socket, which is
  // enough for a valid connection.
  EXPECT_TRUE(s.valid());
  ::close(listener);
}

class SendTest : public ::testing::Test {
 protected:
  void Connect(PrinterStandIn& printer) {
    connection_.dataSocket = ConnectRaw({kLoopback, printer.port()}, 1000);
    ASSERT_TRUE(connection_.dataSocket.valid());
    ASSERT_TRUE(printer.WaitForAccepted(1, 5s));
  }
  PortConnection connection_;
  // 32 << 20 is 33,554,432 bytes, meant to be far more than the socket buffers take, so that a
  // stalled printer leaves part of the job unsent.
  std::vector<std::uint8_t> job_ = testing::JobBytes(32 << 20);
};

TEST_F(SendTest, APrinterSlowerThanTheBudgetTimesOutWithTheCountSent) {
  PrinterStandIn printer(PrinterStandIn::Mode::kReadSlowly);
  Connect(printer);
  std::uint32_t sent = 0;
  // The wait of 2000 is longer than the budget of 200, so a printer that keeps reading slowly
  // exhausts the budget first and the result is a time-out.
  EXPECT_FALSE(SendAll(connection_.dataSocket, job_.data(), std::uint32_t(job_.size()), &sent, 2000, 200));
  EXPECT_EQ(GetLastError(), err::kTimeout);
  EXPECT_EQ(GetLastSocketError(), NetError::kNone);
  EXPECT_GT(sent, 0u);
  EXPECT_LT(sent, job_.size());
  // Decides from the errors just checked: a time-out with no socket error leaves the connection
  // open.
  DropConnectionOnError(connection_);
  EXPECT_TRUE(connection_.dataSocket.valid());  // a slow printer keeps its connection
}

TEST_F(SendTest, APrinterThatStopsReadingIsNotReadyWithTheCountSent) {
  PrinterStandIn printer(PrinterStandIn::Mode::kStopReading);
  Connect(printer);
  std::uint32_t sent = 0;
  // Here the limits are the other way round: the wait of 300 expires long before the budget of
  // 60000, which gives not-ready instead of a time-out.
  EXPECT_FALSE(SendAll(connection_.dataSocket, job_.data(), std::uint32_t(job_.size()), &sent, 300, 60000));
  EXPECT_EQ(GetLastError(), err::kNotReady);
  EXPECT_EQ(GetLastSocketError(), NetError::kNone);
  EXPECT_GT(sent, 0u);
  EXPECT_LT(sent, job_.size());
  DropConnectionOnError(connection_);
  EXPECT_TRUE(connection_.dataSocket.valid());
}

TEST_F(SendTest, AResetIsNotReadyAndDropsTheConnection) {
  PrinterStandIn printer(PrinterStandIn::Mode::kReset, 64 * 1024);
  Connect(printer);
  std::uint32_t sent = 0;
  EXPECT_FALSE(SendAll(connection_.dataSocket, job_.data(), std::uint32_t(job_.size()), &sent, 5000, 60000));
  EXPECT_EQ(GetLastError(), err::kNotReady);
  EXPECT_EQ(GetLastSocketError(), NetError::kReset);
  EXPECT_GE(sent, 64u * 1024);
  EXPECT_LT(sent, job_.size());
  DropConnectionOnError(connection_);
  EXPECT_FALSE(connection_.dataSocket.valid());
  EXPECT_EQ(GetLastError(), err::kNotReady);  // the cause stays for the caller
}

// Which failures of a send or receive drop the data connection: a time-out or a not-ready
// only when a socket error came with it (and not one that only says "try again").
TEST_F(SendTest, DropDecisionFollowsTheErrorAndTheSocketError) {
  struct Case {
    std::uint32_t error;
    NetError socketError;
    bool dropped;
  };
  const Case cases[] = {
      {err::kTimeout, NetError::kNone, false},         {err::kTimeout, NetError::kReset, true},
      {err::kTimeout, NetError::kTimedOut, true},      {err::kTimeout, NetError::kInterrupted, true},
      {err::kNotReady, NetError::kNone, false},        {err::kNotReady, NetError::kInterrupted, false},
      {err::kNotReady, NetError::kInProgress, false},  {err::kNotReady, NetError::kMessageSize, false},
      {err::kNotReady, NetError::kReset, true},        {err::kNotReady, NetError::kNotConnected, true},
      {err::kOpenFailed, NetError::kReset, false},
  };
  // Every row gets its own printer and connection, because a row that drops the connection leaves
  // none for the next.
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.error << " " << plat::NetErrorName(c.socketError));
    PrinterStandIn printer;
    Connect(printer);
    // Set after Connect, whose own calls could overwrite both values.
    SetLastError(c.error);
    SetLastSocketError(c.socketError);
    DropConnectionOnError(connection_);
    EXPECT_EQ(!connection_.dataSocket.valid(), c.dropped);
    EXPECT_EQ(GetLastError(), c.error);  // the cause stays for the caller
    // The printer is local to this iteration but connection_ belongs to the fixture, so the socket
    // is given up while its printer still exists.
    connection_.dataSocket = plat::TcpSocket();
  }
}

TEST_F(SendTest, EverythingSentAndClosedArrives) {
  PrinterStandIn printer;
  Connect(printer);
  std::uint32_t sent = 0;
  ASSERT_TRUE(SendAll(connection_.dataSocket, job_.data(), std::uint32_t(job_.size()), &sent, 10000, 60000));
  EXPECT_EQ(sent, job_.size());
  EXPECT_EQ(GetLastError(), 0u);
  EXPECT_TRUE(CloseConnection(connection_.dataSocket, false));
  EXPECT_FALSE(connection_.dataSocket.valid());
  // A successful send only means that the socket took the bytes; the count and hash are final once
  // the printer has seen the end of the connection.
  ASSERT_TRUE(printer.WaitForEnded(1, 10s));
  const auto c = printer.connections().at(0);
  EXPECT_EQ(c.bytes, job_.size());
  // The hash catches altered or reordered data that an equal byte count would miss.
  EXPECT_EQ(c.hash, PrinterStandIn::Hash(job_.data(), job_.size()));
}

TEST(TcpConnectionTest, ReceiveExactStopsAtThePrintersClose) {
  const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in sin{};
  sin.sin_family = AF_INET;
  // The port stays 0, so the kernel picks a free one, and getsockname then reads it back.
  sin.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&sin), sizeof sin), 0);
  ASSERT_EQ(::listen(listener, 1), 0);
  socklen_t len = sizeof sin;
  ::getsockname(listener, reinterpret_cast<sockaddr*>(&sin), &len);
  // Connecting before accept works in one thread because the listen backlog completes the
  // handshake.
  plat::TcpSocket s = ConnectRaw({kLoopback, ntohs(sin.sin_port)}, 1000);
  ASSERT_TRUE(s.valid());
  const int peer = ::accept(listener, nullptr, nullptr);
  // Five bytes and a close: the first receive takes three, which leaves two for a second one that
  // asks for eight.
  ASSERT_EQ(::send(peer, "abcde", 5, 0), 5);
  ::close(peer);

  std::uint8_t buffer[8] = {};
  std::uint32_t received = 0;
  ASSERT_TRUE(ReceiveExact(s, buffer, 3, &received, 2000, 5000));
  EXPECT_EQ(received, 3u);
  // A wait and budget no loaded machine comes near: a receiver that went on after the close would
  // spin for all of it.
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(ReceiveExact(s, buffer, 8, &received, 60000, 60000));
  // The count restarts with each call: 2 here, not 5.
  EXPECT_EQ(received, 2u);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), 2), "de");
  // The printer's close is reported as a time-out even though the wait has not elapsed.
  EXPECT_EQ(GetLastError(), err::kTimeout);
  EXPECT_LT(Since(start), 30s);
  ::close(listener);
}

// The first case is 100 * 2 + 5000 = 5200. In the second the result no longer fits 32 bits and
// stays at the maximum instead of wrapping to a short budget.
TEST(TcpConnectionTest, TimeBudgetDoesNotWrap) {
  EXPECT_EQ(TimeBudget(100, 2, 5000), 5200u);
  EXPECT_EQ(TimeBudget(0xFFFFFFFFu, 2, 5000), 0xFFFFFFFFu);
}

}  // namespace
}  // namespace qlport
