/*
 * Exercises the non-blocking TcpSocket against real TCP connections on the loopback address, with
 * the far end driven by raw system calls. A Listener supplies each test's endpoint, and the
 * descriptor returned by its Accept belongs to the test, which closes it itself. Sending and
 * receiving depend on WaitReady, so the tests wait before they expect bytes or an end of stream.
 * The last test opens no socket and checks only the errno table.
 */
#include "platform/net/socket.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace plat {
namespace {

using namespace std::chrono_literals;

// A listening socket on 127.0.0.1 with an ephemeral port; not listening, one that refuses every
// connection while it lives (no other test's listener can be given its port meanwhile).
class Listener {
 public:
  // The port in the bound address stays 0, so the kernel picks a free one. Without the listen call
  // the port is held but a connection attempt to it is refused.
  explicit Listener(bool listening = true) {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in sin{};
    sin.sin_family = AF_INET;
    sin.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    EXPECT_EQ(::bind(fd_, reinterpret_cast<sockaddr*>(&sin), sizeof sin), 0);
    if (listening) {
      EXPECT_EQ(::listen(fd_, 4), 0);
    }
    // Only after bind does the socket have its real port, so it is read back here for endpoint()
    // to hand out.
    socklen_t len = sizeof sin;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&sin), &len);
    port_ = ntohs(sin.sin_port);
  }
  ~Listener() { ::close(fd_); }
  Ipv4Endpoint endpoint() const { return {0x7F000001u, port_}; }
  int Accept() { return ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC); }

 private:
  int fd_ = -1;
  std::uint16_t port_ = 0;
};

TEST(TcpSocketTest, ConnectsSendsAndReceives) {
  Listener listener;
  TcpSocket s = TcpSocket::Open();
  ASSERT_TRUE(s.valid());
  EXPECT_EQ(s.SetLinger(true, 60), NetError::kNone);
  ASSERT_EQ(s.Connect(listener.endpoint(), 2s), NetError::kNone);
  const int peer = listener.Accept();
  ASSERT_GE(peer, 0);

  const std::byte out[3] = {std::byte{1}, std::byte{2}, std::byte{3}};
  std::size_t sent = 0;
  ASSERT_EQ(s.Send(out, &sent), NetError::kNone);
  EXPECT_EQ(sent, 3u);
  char got[3] = {};
  // TCP may deliver the three bytes in pieces; MSG_WAITALL holds the call until all have come.
  ASSERT_EQ(::recv(peer, got, 3, MSG_WAITALL), 3);
  EXPECT_EQ(got[2], 3);

  ASSERT_EQ(::send(peer, "ok", 2, 0), 2);
  bool ready = false;
  // Receive does not wait for data, so calling it before the peer's bytes arrive could give
  // kWouldBlock.
  ASSERT_EQ(s.WaitReady(true, false, 2s, &ready), NetError::kNone);
  EXPECT_TRUE(ready);
  std::byte in[8];
  std::size_t received = 0;
  ASSERT_EQ(s.Receive(in, &received), NetError::kNone);
  EXPECT_EQ(received, 2u);

  // The peer closes: a receive reports 0 bytes without an error.
  ::close(peer);
  // An end of stream also counts as readable, so this wait ends without any data.
  ASSERT_EQ(s.WaitReady(true, false, 2s, &ready), NetError::kNone);
  ASSERT_EQ(s.Receive(in, &received), NetError::kNone);
  EXPECT_EQ(received, 0u);
  EXPECT_EQ(s.Shutdown(TcpSocket::Direction::kSend), NetError::kNone);
  EXPECT_EQ(s.Close(), NetError::kNone);
  EXPECT_FALSE(s.valid());
  EXPECT_EQ(s.Close(), NetError::kBadSocket);
}

TEST(TcpSocketTest, ConnectToAClosedPortIsRefused) {
  const Listener refusing(false);
  TcpSocket s = TcpSocket::Open();
  EXPECT_EQ(s.Connect(refusing.endpoint(), 2s), NetError::kRefused);
}

TEST(TcpSocketTest, APeerThatStopsReadingLeavesTheSocketUnwritable) {
  Listener listener;
  TcpSocket s = TcpSocket::Open();
  ASSERT_EQ(s.Connect(listener.endpoint(), 2s), NetError::kNone);
  const int peer = listener.Accept();
  std::vector<std::byte> chunk(1 << 20);
  std::size_t total = 0;
  bool ready = true;
  // The cap of 1000 rounds ends the test even if the buffers never fill.
  for (int i = 0; i < 1000 && ready; ++i) {
    // A wait that runs out is no error: it returns kNone with ready false, which is how the loop
    // normally ends once both sides' buffers are full.
    ASSERT_EQ(s.WaitReady(false, true, 200ms, &ready), NetError::kNone);
    if (!ready) break;
    std::size_t sent = 0;
    const NetError e = s.Send(chunk, &sent);
    ASSERT_TRUE(e == NetError::kNone || e == NetError::kWouldBlock) << NetErrorName(e);
    total += sent;
  }
  EXPECT_FALSE(ready);
  EXPECT_GT(total, 0u);
  ::close(peer);
}

TEST(TcpSocketTest, AResetPeerGivesReset) {
  Listener listener;
  TcpSocket s = TcpSocket::Open();
  ASSERT_EQ(s.Connect(listener.endpoint(), 2s), NetError::kNone);
  const int peer = listener.Accept();
  // Linger on with zero seconds makes close abort the connection with a reset instead of the
  // normal closing sequence.
  linger hard{1, 0};
  ::setsockopt(peer, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
  ::close(peer);  // RST
  // Gives the reset time to reach the socket before the first send.
  std::this_thread::sleep_for(50ms);
  const std::byte b[1] = {};
  std::size_t sent = 0;
  NetError e = s.Send(b, &sent);
  if (e == NetError::kNone) e = s.Send(b, &sent);  // the reset may show on the second send
  EXPECT_EQ(e, NetError::kReset);
}

TEST(TcpSocketTest, ErrnoMapping) {
  struct Case { int error; NetError mapped; };
  // ECONNRESET and EPIPE share kReset, while ENOMEM shows that an errno without its own value
  // becomes kOther.
  const Case cases[] = {{0, NetError::kNone},           {EAGAIN, NetError::kWouldBlock},
                        {ECONNREFUSED, NetError::kRefused}, {ETIMEDOUT, NetError::kTimedOut},
                        {ECONNRESET, NetError::kReset},    {EPIPE, NetError::kReset},
                        {ENETUNREACH, NetError::kUnreachable}, {EHOSTUNREACH, NetError::kUnreachable},
                        {EINTR, NetError::kInterrupted},   {EINPROGRESS, NetError::kInProgress},
                        {EISCONN, NetError::kAlreadyConnected}, {EMSGSIZE, NetError::kMessageSize},
                        {EADDRINUSE, NetError::kAddressInUse}, {ENOMEM, NetError::kOther}};
  for (const auto& c : cases) EXPECT_EQ(NetErrorFromErrno(c.error), c.mapped) << c.error;
}

}  // namespace
}  // namespace plat
