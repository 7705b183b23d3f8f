// The scripted line printer daemon of the LPR tests.
#include "portmonitor/monitor/tests/fake_lpd.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>


namespace qlport::testing {
namespace {

// A data-file header whose count is exactly this text is read until the stream ends. Serve
// compares it as text, before any parsing, and then expects no closing zero byte.
constexpr char kUnknownSize[] = "125899906843000";

// Reads one byte; false at the end of the stream, an error, or when the sender stays silent.
bool ReadByte(int fd, char* c) {
  pollfd p{fd, POLLIN, 0};
  if (::poll(&p, 1, 10000) <= 0) return false;
  return ::read(fd, c, 1) == 1;
}

bool ReadLine(int fd, std::string* line) {
  char c = 0;
  while (ReadByte(fd, &c)) {
    // The newline stays in the line, and so does whatever arrived before a failure. Reading single
    // bytes leaves the next step's bytes in the socket.
    line->push_back(c);
    if (c == '\n') return true;
  }
  return false;
}

bool ReadCount(int fd, std::size_t count, std::string* out) {
  std::vector<char> buffer(1 << 16);
  while (count > 0) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, 10000) <= 0) return false;
    // Asking for no more than is still missing leaves the closing byte or the next header unread.
    const ssize_t n = ::read(fd, buffer.data(), std::min(count, buffer.size()));
    if (n <= 0) return false;
    out->append(buffer.data(), std::size_t(n));
    count -= std::size_t(n);
  }
  return true;
}

void ReadToEnd(int fd, std::string* out) {
  std::vector<char> buffer(1 << 16);
  for (;;) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, 10000) <= 0) return;
    const ssize_t n = ::read(fd, buffer.data(), buffer.size());
    if (n <= 0) return;
    out->append(buffer.data(), std::size_t(n));
  }
}

// The number after the command byte of "\x02<n> cfA..." or "\x03<n> dfA...".
std::string CountText(const std::string& line) {
  const auto blank = line.find(' ');
  // For "\x02123 cfA" the blank is at 4, so three characters from index 1 give "123".
  return blank == std::string::npos ? std::string() : line.substr(1, blank - 1);
}

}  // namespace

FakeLpd::FakeLpd(std::vector<std::uint8_t> answers, std::uint16_t port, Fault fault)
    : answers_(std::move(answers)), fault_(fault), server_(port) {
  // Missing answers become 0 and surplus ones are dropped, so indexes 0 to 4 exist before Run
  // starts.
  answers_.resize(kSteps, 0);
  server_.Start([this] { Run(); });
}

void FakeLpd::Run() {
  for (;;) {
    pollfd fds[2] = {{server_.wakeFd(), POLLIN, 0}, {server_.listenFd(), POLLIN, 0}};
    if (::poll(fds, 2, -1) < 0) continue;
    // The wake descriptor is checked before the listener, so a stop wins over a waiting
    // connection.
    if (fds[0].revents) return;
    sockaddr_in peer{};
    socklen_t len = sizeof peer;
    const int fd = ::accept4(server_.listenFd(), reinterpret_cast<sockaddr*>(&peer), &len, SOCK_CLOEXEC);
    if (fd < 0) continue;
    ++accepted_;
    Serve(fd, ntohs(peer.sin_port));
    ::close(fd);
  }
}

void FakeLpd::Serve(int fd, std::uint16_t peerPort) {
  Submission s;
  s.peerPort = peerPort;
  // True only if the step's byte went out and is 0; one false result skips all later steps.
  const auto answer = [&](std::size_t step) {
    const char a = char(answers_[step]);
    return ::write(fd, &a, 1) == 1 && a == 0;
  };
  std::string receiveJob, controlLine, controlFile, dataLine;
  bool ok = ReadLine(fd, &receiveJob);
  // Recorded even when the line broke off, unlike the later steps, which are kept only when
  // complete.
  s.steps.push_back(receiveJob);
  ok = ok && answer(0) && ReadLine(fd, &controlLine);
  if (ok) s.steps.push_back(controlLine);
  // The leading "0" turns an empty count into 0. The extra byte is the zero that closes the
  // control file: a count of 45 reads 46 bytes.
  ok = ok && answer(1) && ReadCount(fd, std::stoul("0" + CountText(controlLine)) + 1, &controlFile);
  if (ok) s.steps.push_back(controlFile);
  ok = ok && answer(2) && ReadLine(fd, &dataLine);
  if (ok) s.steps.push_back(dataLine);
  ok = ok && answer(3);
  if (ok && fault_ == Fault::kStall) {
    stalled_ = true;
    // Polling does not consume the wake-up, so Run sees it too and returns after closing this
    // connection.
    pollfd wake{server_.wakeFd(), POLLIN, 0};
    ::poll(&wake, 1, -1);
  } else if (ok && fault_ == Fault::kCloseMidData) {
    ReadCount(fd, std::stoull("0" + CountText(dataLine)) / 2, &s.data);
  } else if (ok) {
    const std::string size = CountText(dataLine);
    if (size == kUnknownSize) {
      ReadToEnd(fd, &s.data);
    } else if (ReadCount(fd, std::stoull("0" + size), &s.data)) {
      char zero = 1;
      s.closingZero = ReadByte(fd, &zero) && zero == 0;
      if (s.closingZero && answer(4)) {
        std::string rest;
        ReadToEnd(fd, &rest);
        s.data += rest;  // nothing may follow the closing byte
      }
    }
  }
  s.ended = true;
  // Refused and broken-off submissions arrive here as well, so WaitForEnded counts them.
  std::lock_guard lock(mutex_);
  submissions_.push_back(std::move(s));
}

bool FakeLpd::WaitForEnded(std::size_t count, std::chrono::milliseconds timeout) const {
  return WaitUntil(
      [&] {
        std::lock_guard lock(mutex_);
        return submissions_.size() >= count;
      },
      timeout);
}

std::vector<FakeLpd::Submission> FakeLpd::submissions() const {
  std::lock_guard lock(mutex_);
  return submissions_;
}

}  // namespace qlport::testing
