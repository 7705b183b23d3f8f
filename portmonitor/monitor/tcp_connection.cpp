#include "portmonitor/monitor/tcp_connection.h"

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <span>

#include "platform/base/codepage.h"
#include "portmonitor/monitor/monitor_clock.h"
#include "portmonitor/monitor/monitor_errors.h"

namespace qlport {

using plat::NetError;
using plat::TcpSocket;

namespace {

// Closes at once, dropping what the printer has not taken: used when the job is abandoned, so
// the spooler's thread is not held for the socket's linger time.
void AbortSocket(TcpSocket& socket) {
  if (!socket.valid()) return;
  socket.SetLinger(true, 0);
  socket.Close();
}

}  // namespace

void InitConnection(PortConnection& c, TcpPortSettings* settings) {
  if (c.spoolCopy) {
    std::fclose(c.spoolCopy);
    c.spoolCopy = nullptr;
  }
  c.spoolCopyName.clear();
  AbortSocket(c.dataSocket);
  AbortSocket(c.statusSocket);
  c.printerAddress = {};
  c.statusAddress = {};
  c.settings = settings;
  c.timeoutMs = settings ? settings->timeoutMs : 0;
  c.connectOnFirstWrite = 1;
  c.connectionBroken = false;
}

bool ResolvePrinterAddress(std::u16string_view host, std::uint32_t port, plat::Ipv4Endpoint* address) {
  if (port == 0 || port > 0xFFFF) return false;
  // The host text travels as 8-bit text, at most 127 bytes.
  std::string ansi = plat::EncodeCodePage(host, plat::kCodePageWestern).bytes;
  if (ansi.size() > 127) ansi.resize(127);
  if (const auto nul = ansi.find('\0'); nul != std::string::npos) ansi.resize(nul);
  if (ansi.empty()) return false;
  // Dotted text is read as the port page and tavikprinters checked it; anything else is a name.
  const std::optional<std::uint32_t> ip = plat::ResolveIpv4(ansi);
  if (!ip) return false;
  if (address) *address = {*ip, std::uint16_t(port)};
  return true;
}

TcpSocket OpenTcpSocket() {
  NetError error = NetError::kNone;
  TcpSocket s = TcpSocket::Open(&error);
  if (!s.valid()) {
    SetLastSocketError(error);
    return s;
  }
  if (const NetError e = s.SetLinger(true, int(kLingerSeconds)); e != NetError::kNone) {
    SetLastSocketError(e);
    return TcpSocket();
  }
  return s;
}

NetError ConnectWithRetry(TcpSocket& socket, const plat::Ipv4Endpoint& address, std::uint32_t windowMs,
                          const plat::Ipv4Endpoint* local) {
  const std::uint32_t start = Clock().TickCount();
  NetError error = NetError::kNone;
  for (int attempt = 0; attempt < 2; ++attempt) {
    error = socket.Connect(address, std::chrono::milliseconds(kConnectAttemptMs));
    if (error == NetError::kNone || error == NetError::kWouldBlock || error == NetError::kInProgress ||
        error == NetError::kAlreadyConnected) {
      return NetError::kNone;
    }
    const bool retryable = error == NetError::kUnreachable || error == NetError::kTimedOut ||
                           error == NetError::kRefused;
    if (!retryable || attempt == 1) break;
    // A printer that is just starting refuses for a moment; give it a second within the window.
    if (TicksSince(start, Clock().TickCount()) < windowMs) Clock().Sleep(1000);
    // Linux leaves a socket whose connect failed unusable for a second connect; the second
    // attempt gets a fresh socket set up the same way.
    TcpSocket fresh = OpenTcpSocket();
    if (!fresh.valid()) return GetLastSocketError() == NetError::kNone ? NetError::kOther : GetLastSocketError();
    if (local) {
      fresh.SetReuseAddress(true);
      if (const NetError e = fresh.Bind(*local); e != NetError::kNone) return e;
    }
    socket = std::move(fresh);
  }
  return error;
}

TcpSocket ConnectRaw(const plat::Ipv4Endpoint& address, std::uint32_t windowMs) {
  TcpSocket s = OpenTcpSocket();
  if (s.valid()) {
    const NetError e = ConnectWithRetry(s, address, windowMs);
    if (e == NetError::kNone) return s;
    SetLastSocketError(e);
    s.Close();
  }
  SetLastError(err::kOpenFailed);
  return TcpSocket();
}

bool WaitSocketReady(const TcpSocket* readSocket, const TcpSocket* writeSocket, std::uint32_t waitMs) {
  SetLastSocketError(NetError::kNone);
  const TcpSocket* s = readSocket ? readSocket : writeSocket;
  if (!s || !s->valid()) {
    SetLastSocketError(NetError::kBadSocket);
    return false;
  }
  bool ready = false;
  const NetError e = s->WaitReady(readSocket != nullptr, writeSocket != nullptr,
                                  std::chrono::milliseconds(waitMs), &ready);
  if (e != NetError::kNone) {
    SetLastSocketError(e);
    return e == NetError::kInterrupted;
  }
  return ready;
}

namespace {

// The readiness wait of a transfer, in slices when the caller may stop wanting it: a job
// deleted while the printer stalls is let go within one slice, not after the whole wait.
// False with `*stopped` set when the caller stopped it.
bool WaitReadyWatched(const TcpSocket* readSocket, const TcpSocket* writeSocket, std::uint32_t waitMs,
                      const std::function<bool()>& keepWaiting, bool* stopped) {
  *stopped = false;
  if (!keepWaiting) return WaitSocketReady(readSocket, writeSocket, waitMs);
  const std::uint32_t start = Clock().TickCount();
  for (;;) {
    if (!keepWaiting()) {
      *stopped = true;
      SetLastSocketError(NetError::kNone);
      return false;
    }
    const std::uint32_t elapsed = TicksSince(start, Clock().TickCount());
    const std::uint32_t slice = std::min(kJobCheckIntervalMs, waitMs - std::min(waitMs, elapsed));
    if (WaitSocketReady(readSocket, writeSocket, slice)) return true;
    if (GetLastSocketError() != NetError::kNone || elapsed + slice >= waitMs) return false;
  }
}

}  // namespace

bool SendAll(TcpSocket& socket, const std::uint8_t* bytes, std::uint32_t count, std::uint32_t* sent,
             std::uint32_t waitMs, std::uint32_t budgetMs, const std::function<bool()>& keepWaiting) {
  std::uint32_t done = 0;
  if (sent) *sent = 0;
  if (!socket.valid() || (!bytes && count)) {
    SetLastError(err::kInvalidParameter);
    return false;
  }
  const std::uint32_t start = Clock().TickCount();
  bool ok = true;
  while (done < count) {
    bool stopped = false;
    if (!WaitReadyWatched(nullptr, &socket, waitMs, keepWaiting, &stopped)) {
      SetLastError(stopped ? kErrorPrintCancelled : err::kNotReady);
      ok = false;
      break;
    }
    std::size_t n = 0;
    const NetError e = socket.Send(
        std::as_bytes(std::span<const std::uint8_t>(bytes + done, count - done)), &n);
    // Readiness can pass before the room is there again; that is no fault, just nothing sent.
    if (e != NetError::kNone && e != NetError::kWouldBlock && e != NetError::kInterrupted) {
      SetLastSocketError(e);
      SetLastError(err::kNotReady);
      ok = false;
      break;
    }
    done += std::uint32_t(n);
    if (TicksSince(start, Clock().TickCount()) > budgetMs) {
      SetLastError(err::kTimeout);
      SetLastSocketError(NetError::kNone);
      ok = false;
      break;
    }
  }
  if (sent) *sent = done;
  if (ok) {
    SetLastError(err::kSuccess);
    SetLastSocketError(NetError::kNone);
  }
  return ok;
}

bool ReceiveExact(TcpSocket& socket, std::uint8_t* buffer, std::uint32_t count, std::uint32_t* received,
                  std::uint32_t waitMs, std::uint32_t budgetMs, const std::function<bool()>& keepWaiting) {
  std::uint32_t done = 0;
  if (received) *received = 0;
  if (!socket.valid() || (!buffer && count)) {
    SetLastError(err::kInvalidParameter);
    return false;
  }
  const std::uint32_t start = Clock().TickCount();
  bool ok = true;
  while (done < count) {
    bool stopped = false;
    if (!WaitReadyWatched(&socket, nullptr, waitMs, keepWaiting, &stopped)) {
      SetLastError(stopped ? kErrorPrintCancelled : err::kTimeout);
      ok = false;
      break;
    }
    std::size_t n = 0;
    const NetError e = socket.Receive(
        std::as_writable_bytes(std::span<std::uint8_t>(buffer + done, count - done)), &n);
    if (e == NetError::kMessageSize) {
      n = count - done;
    } else if (e != NetError::kNone && e != NetError::kWouldBlock && e != NetError::kInterrupted) {
      SetLastSocketError(e);
      SetLastError(err::kNotReady);
      ok = false;
      break;
    } else if (e == NetError::kNone && n == 0) {
      // The printer closed its side: nothing more will come, so stop now instead of spinning
      // on an always-readable socket until the budget runs out.
      SetLastError(err::kTimeout);
      SetLastSocketError(NetError::kNone);
      ok = false;
      break;
    }
    done += std::uint32_t(n);
    if (TicksSince(start, Clock().TickCount()) > budgetMs) {
      SetLastError(err::kTimeout);
      SetLastSocketError(NetError::kNone);
      ok = false;
      break;
    }
  }
  if (received) *received = done;
  if (ok) {
    SetLastError(err::kSuccess);
    SetLastSocketError(NetError::kNone);
  }
  return ok;
}

namespace {

// Closing with data unread or unsent must not hold the caller for the linger time.
bool CloseFailed(TcpSocket& socket, std::uint32_t error, NetError socketError) {
  AbortSocket(socket);
  SetLastError(error);
  SetLastSocketError(socketError);
  return false;
}

// Waits until the printer acknowledged every byte still queued for it. 1: done, 0: failed
// (error set), -1: the caller stopped waiting.
int WaitUntilAcknowledged(TcpSocket& socket, std::uint32_t budgetMs, const std::function<bool()>& keepWaiting) {
  const std::uint32_t start = Clock().TickCount();
  std::uint32_t asked = start;
  // The first looks come soon, as a near printer acknowledges within a millisecond; then every
  // 10 ms at most.
  std::uint32_t sliceMs = 1;
  for (;;) {
    if (const NetError e = socket.TakePendingError(); e != NetError::kNone) {
      CloseFailed(socket, err::kNotReady, e);
      return 0;
    }
    if (socket.UnacknowledgedBytes() == 0) return 1;
    const std::uint32_t now = Clock().TickCount();
    const std::uint32_t elapsed = TicksSince(start, now);
    if (elapsed >= budgetMs) {
      CloseFailed(socket, err::kTimeout, NetError::kNone);
      return 0;
    }
    if (keepWaiting && TicksSince(asked, now) >= kJobCheckIntervalMs) {
      asked = now;
      if (!keepWaiting()) return -1;
    }
    // No readiness event tells that the queue emptied; a short sleep that wakes on errors does.
    bool ready = false;
    socket.WaitReady(false, false, std::chrono::milliseconds(std::min(sliceMs, budgetMs - elapsed)), &ready);
    sliceMs = std::min<std::uint32_t>(sliceMs * 2, 10);
  }
}

// Reads and drops what the printer sends after our end of data, until it closes its side or
// stays quiet. A reset here means it threw away what it had not printed.
bool Drain(TcpSocket& socket, std::uint32_t budgetMs) {
  const std::uint32_t start = Clock().TickCount();
  std::uint8_t sink[4096];
  for (;;) {
    bool ready = false;
    const NetError waitError = socket.WaitReady(true, false, std::chrono::milliseconds(kDrainQuietMs), &ready);
    if (waitError != NetError::kNone && waitError != NetError::kInterrupted) {
      return CloseFailed(socket, err::kNotReady, waitError);
    }
    if (!ready) return true;
    std::size_t n = 0;
    const NetError e = socket.Receive(std::as_writable_bytes(std::span(sink)), &n);
    if (e == NetError::kNone && n == 0) return true;
    if (e != NetError::kNone && e != NetError::kWouldBlock && e != NetError::kInterrupted) {
      return CloseFailed(socket, err::kNotReady, e);
    }
    // A printer that talks without end must not hold the job.
    if (TicksSince(start, Clock().TickCount()) > budgetMs) return CloseFailed(socket, err::kTimeout, NetError::kNone);
  }
}

}  // namespace

bool CloseConnection(TcpSocket& socket, bool noWait, const CloseLimits& limits,
                     const std::function<bool()>& keepWaiting) {
  if (!socket.valid()) return false;
  if (noWait) {
    AbortSocket(socket);
    return true;
  }
  const int acknowledged = WaitUntilAcknowledged(socket, limits.waitBudgetMs, keepWaiting);
  if (acknowledged == 0) return false;
  if (acknowledged < 0) {
    AbortSocket(socket);
    return true;
  }
  if (const NetError e = socket.Shutdown(TcpSocket::Direction::kSend); e != NetError::kNone) {
    return CloseFailed(socket, err::kNotReady, e);
  }
  if (!Drain(socket, limits.drainBudgetMs)) return false;
  if (const NetError e = socket.TakePendingError(); e != NetError::kNone) {
    return CloseFailed(socket, err::kNotReady, e);
  }
  socket.Shutdown(TcpSocket::Direction::kBoth);
  const NetError e = socket.Close();
  if (e != NetError::kNone) SetLastSocketError(e);
  return e == NetError::kNone;
}

void DropConnectionOnError(PortConnection& c) {
  const NetError socketError = GetLastSocketError();
  bool drop = false;
  switch (GetLastError()) {
    case err::kNotReady:
      drop = socketError != NetError::kNone && socketError != NetError::kInterrupted &&
             socketError != NetError::kInProgress && socketError != NetError::kMessageSize;
      break;
    case err::kTimeout:
      drop = socketError != NetError::kNone;
      break;
    default:
      break;
  }
  if (drop && c.dataSocket.valid()) {
    // Keep the error that made us drop the connection for the caller.
    const std::uint32_t last = GetLastError();
    CloseConnection(c.dataSocket, true);
    c.dataSocket = TcpSocket();
    c.connectionBroken = true;
    SetLastError(last);
    SetLastSocketError(socketError);
  }
}

std::uint32_t TimeBudget(std::uint32_t count, std::uint32_t multiplier, std::uint32_t constant) {
  const std::uint64_t budget = std::uint64_t(count) * multiplier + constant;
  return budget > 0xFFFFFFFFu ? 0xFFFFFFFFu : std::uint32_t(budget);
}

}  // namespace qlport
