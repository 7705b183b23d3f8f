// The printer address change over PJL against a printer stand-in on 127.0.0.1 that answers the
// request as scripted.
#include "portmonitor/monitor/ip_change.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "portmonitor/monitor/monitor_entry.h"
#include "portmonitor/monitor/monitor_errors.h"
#include "portmonitor/monitor/tests/memory_registry.h"
#include "portmonitor/monitor/tests/printer_stand_in.h"

namespace qlport {
namespace {

namespace reg = plat::monitor_reg;
using namespace std::chrono_literals;
using testing::MemoryRegistry;

// Takes one connection, reads the 18-byte request, sends `answer` and then keeps what follows
// until the monitor closes.
class PjlPrinter {
 public:
  // The socket listens before the thread starts, so port() is valid at once and an early
  // connection waits in the queue.
  explicit PjlPrinter(std::string answer) : answer_(std::move(answer)) {
    listenFd_ = testing::ListenLoopback(&port_);
    thread_ = std::thread([this] { Run(); });
  }
  ~PjlPrinter() {
    // Run must have ended before its socket is closed. If nobody connects, the join lasts until
    // the 5-second wait in Run expires.
    thread_.join();
    ::close(listenFd_);
  }
  std::uint16_t port() const { return port_; }
  std::string request, rest;

 private:
  // Fills `out` up to `max` bytes in total. False means the stream ended, failed or stayed silent
  // for 5 seconds; the bytes read so far are kept.
  bool Read(int fd, std::string* out, std::size_t max) {
    char buffer[256];
    while (out->size() < max) {
      pollfd p{fd, POLLIN, 0};
      if (::poll(&p, 1, 5000) <= 0) return false;
      // The limit keeps bytes after the 18-byte request in the socket, so they end up in `rest`
      // and not in `request`.
      const ssize_t n = ::read(fd, buffer, std::min(sizeof buffer, max - out->size()));
      if (n <= 0) return false;
      out->append(buffer, std::size_t(n));
    }
    return true;
  }
  void Run() {
    pollfd p{listenFd_, POLLIN, 0};
    if (::poll(&p, 1, 5000) <= 0) return;
    const int fd = ::accept(listenFd_, nullptr, nullptr);
    if (fd < 0) return;
    if (Read(fd, &request, 18)) {
      [[maybe_unused]] const ssize_t n = ::write(fd, answer_.data(), answer_.size());
      // A short answer is all the printer says.
      if (answer_.size() < 128) ::shutdown(fd, SHUT_WR);
      // The result is ignored because false is the normal outcome here: the monitor closes long
      // before 65536 bytes.
      Read(fd, &rest, 1 << 16);
    }
    ::close(fd);
  }
  std::string answer_;
  int listenFd_ = -1;
  std::uint16_t port_ = 0;
  std::thread thread_;
};

// The defaults build the answer the monitor accepts: 128 bytes with 0x00 at index 46 and 0x0A at
// 47. Each failing case changes one of these.
std::string Answer(std::size_t size = 128, char at46 = 0x00, char at47 = 0x0A) {
  std::string a(size, 'x');
  // The size checks keep a shorter answer from being written past its end.
  if (size > 46) a[46] = at46;
  if (size > 47) a[47] = at47;
  return a;
}

class IpChangeTest : public ::testing::Test {
 protected:
  // Objects local to a test body are destroyed before this runs. A test that needs the printer's
  // connection closed earlier therefore unloads the monitor itself.
  void TearDown() override { UnloadMonitor(); }

  plat::PortHandle Open(std::uint16_t printerPort) {
    // The port has to be in the registry before the monitor is initialized and opens it.
    registry_.SetValue(u"Ports\\KELTCP", u"Property", reg::kTypeBinary,
                       testing::TcpPortPropertyBytes(printerPort, 0, 2000));
    init_ = registry_.Init();
    t_ = InitializeMonitor(&init_, &monitor_);
    plat::PortHandle port = nullptr;
    EXPECT_TRUE(t_->OpenPort(monitor_, u"KELTCP", &port));
    return port;
  }
  bool Change(plat::PortHandle port, std::vector<std::uint8_t> address, const char16_t* value = u"IPADDRESS") {
    // Starting at 7 shows that the call itself sets the count to 0, on success and on failure.
    std::uint32_t returned = 7;
    // The address travels as raw bytes behind a text pointer, and its length is given in bytes: 4
    // for a complete address.
    const bool ok = t_->GetPrinterDataFromPort(port, 0, value, reinterpret_cast<const char16_t*>(address.data()),
                                               std::uint32_t(address.size()), nullptr, 0, &returned);
    EXPECT_EQ(returned, 0u);
    return ok;
  }
  static std::u16string Host(plat::PortHandle port) {
    // The handle is the running port's record, so this shows the address in use, not the stored
    // one.
    return FieldText(static_cast<PortRecord*>(port)->property.tcp.hostAddress);
  }

  MemoryRegistry registry_;
  plat::MonitorInit init_{};
  plat::MonitorHandle monitor_ = nullptr;
  plat::MonitorFunctions* t_ = nullptr;
};

TEST_F(IpChangeTest, AcceptedAnswerSendsTheBinaryAddressAndMovesTheRunningPort) {
  PjlPrinter printer(Answer());
  plat::PortHandle port = Open(printer.port());
  // Copied before the change so that it can be compared with the store afterwards.
  const auto stored = registry_.GetValue(u"Ports\\KELTCP", u"Property")->data;
  ASSERT_TRUE(Change(port, {192, 0, 2, 5}, u"IPADDRESS2"));  // only the first nine characters count
  EXPECT_EQ(Host(port), u"192.0.2.5");
  EXPECT_EQ(registry_.GetValue(u"Ports\\KELTCP", u"Property")->data, stored);  // the store keeps the old one
  UnloadMonitor();  // ends the printer's connection
  EXPECT_EQ(printer.request, "@PJL REQ IPADDR=1\n");
  // The explicit length is needed because the address contains a zero byte, which would end the
  // text after \xC0. 16 characters of command, 4 address bytes and the line feed make 21.
  EXPECT_EQ(printer.rest, std::string("@PJL SET IPADDR=\xC0\x00\x02\x05\n", 21));
}

TEST_F(IpChangeTest, AWrongOrShortAnswerChangesNothing) {
  struct Case { const char* what; std::string answer; };
  // With 127 bytes both marks are still in place, so only the length is wrong.
  for (const Case& c : {Case{"127 bytes", Answer(127)}, Case{"line feed at 46", Answer(128, 0x0A, 0x0A)},
                        Case{"no line feed at 47", Answer(128, 0x00, 0x00)}}) {
    SCOPED_TRACE(c.what);
    PjlPrinter printer(c.answer);
    plat::PortHandle port = Open(printer.port());
    EXPECT_FALSE(Change(port, {192, 0, 2, 5}));
    EXPECT_NE(GetLastError(), err::kSuccess);
    EXPECT_EQ(Host(port), u"127.0.0.1");
    UnloadMonitor();
    EXPECT_EQ(printer.rest, "");  // no command followed
  }
}

TEST_F(IpChangeTest, RequestsThatNeverReachThePrinter) {
  PjlPrinter unused(Answer());
  plat::PortHandle port = Open(unused.port());
  EXPECT_FALSE(Change(port, {192, 0, 2}));
  EXPECT_EQ(GetLastError(), err::kInvalidParameter);
  // Cleared so that the check after the next call shows that an unknown request leaves the last
  // error alone.
  SetLastError(err::kSuccess);
  EXPECT_FALSE(Change(port, {192, 0, 2, 5}, u"IPADDRES"));  // not the address change
  EXPECT_EQ(GetLastError(), err::kSuccess);
  // Let the stand-in finish: it waits for its one connection.
  ASSERT_TRUE(Change(port, {127, 0, 0, 1}));
}

TEST_F(IpChangeTest, TheNextJobGoesToTheNewAddressUntilTheMonitorRestarts) {
  PjlPrinter printer(Answer());
  // The same port number on a second loopback address stands for the printer's new address.
  const std::uint16_t newPort = printer.port();
  const int second = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in sin{};
  sin.sin_family = AF_INET;
  // This is 127.0.0.2. The change replaces only the address, so the listener must use the same
  // port number.
  sin.sin_addr.s_addr = htonl(0x7F000002);
  sin.sin_port = htons(newPort);
  ASSERT_EQ(::bind(second, reinterpret_cast<sockaddr*>(&sin), sizeof sin), 0);
  // Listening is enough for the job's connection to be established; StartDocPort can return before
  // the test accepts it.
  ASSERT_EQ(::listen(second, 4), 0);
  plat::PortHandle port = Open(printer.port());
  ASSERT_TRUE(Change(port, {127, 0, 0, 2}));
  EXPECT_EQ(Host(port), u"127.0.0.2");
  EXPECT_EQ(FieldText(static_cast<PortRecord*>(port)->property.tcp.ipAddress), u"127.0.0.2");
  ASSERT_TRUE(t_->StartDocPort(port, u"P", 0, 1, nullptr));
  pollfd p{second, POLLIN, 0};
  EXPECT_EQ(::poll(&p, 1, 5000), 1);  // the job connected to the new address
  const int accepted = ::accept(second, nullptr, nullptr);
  ASSERT_TRUE(t_->EndDocPort(port));
  ::close(accepted);
  ::close(second);
  // The stored record still has the old address: a restarted monitor uses it.
  UnloadMonitor();
  // The same registry object serves the restarted monitor, and the port is opened again because
  // the old handle belonged to the unloaded one.
  init_ = registry_.Init();
  t_ = InitializeMonitor(&init_, &monitor_);
  ASSERT_TRUE(t_->OpenPort(monitor_, u"KELTCP", &port));
  EXPECT_EQ(Host(port), u"127.0.0.1");
}

}  // namespace
}  // namespace qlport
