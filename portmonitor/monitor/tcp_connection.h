#pragma once
// The TCP connection layer under the job path: name resolution, connecting with one retry,
// sending and receiving with a readiness wait and an overall budget, dropping a broken
// connection and an orderly close. Failures leave the monitor's last error set (ERROR_NOT_READY,
// ERROR_TIMEOUT, ERROR_OPEN_FAILED ...) and, for socket failures, the last socket error.

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>

#include "platform/net/socket.h"
#include "platform/spool/monitor_interface.h"
#include "portmonitor/monitor/port_property.h"

namespace qlport {

// Linux's blocking connect waits minutes for an unanswering host; this bounds one attempt
// about as long as a connect attempt to a printer usually takes to give up elsewhere.
inline constexpr std::uint32_t kConnectAttemptMs = 21000;
inline constexpr std::uint32_t kLingerSeconds = 60;
// While the close waits, the job's status is asked this often (a deleted job stops the wait).
inline constexpr std::uint32_t kJobCheckIntervalMs = 250;
// The drain ends when the printer stays silent this long without closing its side.
inline constexpr std::uint32_t kDrainQuietMs = 250;

// Bounds of an orderly close: how long the printer may take to acknowledge the bytes still
// queued, and how long it may go on sending after our end of data.
struct CloseLimits {
  std::uint32_t waitBudgetMs = 10000;
  std::uint32_t drainBudgetMs = 5000;
};

// One TCP/IP port's connection state; reset when the port opens and at each job start.
struct PortConnection {
  std::uint32_t jobId = 0;
  std::FILE* spoolCopy = nullptr;  // LPR spool copy, when a job is collected first
  std::u16string spoolCopyName;
  TcpPortSettings* settings = nullptr;
  plat::Ipv4Endpoint printerAddress;
  plat::Ipv4Endpoint statusAddress;
  plat::TcpSocket dataSocket;
  plat::TcpSocket statusSocket;
  std::uint32_t timeoutMs = 0;
  plat::CommTimeouts commTimeouts{};
  std::uint32_t connectOnFirstWrite = 1;
  // The data connection broke during the job: bytes of it never reached the printer.
  bool connectionBroken = false;
};

// InitConnection: sockets and addresses cleared, settings and time-out taken from the port; the
// connection's CommTimeouts stay as they are.
void InitConnection(PortConnection& connection, TcpPortSettings* settings);

// Host text (dotted address or name) and TCP port to an address. False when neither gives one
// or the port is not a TCP port number.
bool ResolvePrinterAddress(std::u16string_view host, std::uint32_t port, plat::Ipv4Endpoint* address);

plat::TcpSocket OpenTcpSocket();
// 0 (NetError::kNone) or the error of the last attempt. With `local`, the socket of a second
// attempt is bound to that local address as the first one was.
plat::NetError ConnectWithRetry(plat::TcpSocket& socket, const plat::Ipv4Endpoint& address,
                                std::uint32_t windowMs, const plat::Ipv4Endpoint* local = nullptr);
// A connected socket, or an invalid one with ERROR_OPEN_FAILED.
plat::TcpSocket ConnectRaw(const plat::Ipv4Endpoint& address, std::uint32_t windowMs);

bool WaitSocketReady(const plat::TcpSocket* readSocket, const plat::TcpSocket* writeSocket,
                     std::uint32_t waitMs);
// `keepWaiting`, when given, is asked every kJobCheckIntervalMs while a readiness wait lasts;
// when it says no, the transfer stops with ERROR_PRINT_CANCELLED.
bool SendAll(plat::TcpSocket& socket, const std::uint8_t* bytes, std::uint32_t count,
             std::uint32_t* sent, std::uint32_t waitMs, std::uint32_t budgetMs,
             const std::function<bool()>& keepWaiting = {});
bool ReceiveExact(plat::TcpSocket& socket, std::uint8_t* buffer, std::uint32_t count,
                  std::uint32_t* received, std::uint32_t waitMs, std::uint32_t budgetMs,
                  const std::function<bool()>& keepWaiting = {});

// Closes the socket. Unless `noWait`: waits until the printer acknowledged every queued byte,
// ends our side, reads what the printer still sends until it closes its side or goes quiet,
// and only then closes. False, with ERROR_NOT_READY (and the socket error) when the printer
// reset or the connection failed on the way, or ERROR_TIMEOUT when a bound of `limits` passed:
// the printer cannot be known to have the whole job. `keepWaiting`, when given, is asked now
// and then while waiting and, when it says no, the connection is dropped at once (true).
bool CloseConnection(plat::TcpSocket& socket, bool noWait, const CloseLimits& limits = {},
                     const std::function<bool()>& keepWaiting = {});

// After a failed send or receive: closes the data connection when the failure broke it.
void DropConnectionOnError(PortConnection& connection);

// count × multiplier + constant, without the wrap of 32-bit arithmetic.
std::uint32_t TimeBudget(std::uint32_t count, std::uint32_t multiplier, std::uint32_t constant);

}  // namespace qlport
