// LPR job submission: reserved-port connection, receive-job exchange and the spool copy.
#include "portmonitor/monitor/lpr_job.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "platform/base/codepage.h"
#include "platform/base/text.h"
#include "platform/system/atomic_file.h"
#include "platform/system/process.h"
#include "portmonitor/monitor/build_settings.h"
#include "portmonitor/monitor/job_path.h"
#include "portmonitor/monitor/monitor_clock.h"
#include "portmonitor/monitor/monitor_errors.h"

namespace qlport {
namespace {

using plat::NetError;
using plat::TcpSocket;

std::atomic<std::uint16_t> g_lprServicePort{515};
constexpr std::size_t kNameBufferBytes = 16;
constexpr std::size_t kMaxQueueBytes = 32;
constexpr std::uint32_t kDefaultBudgetMs = 5000;
constexpr std::uint32_t kJobRestartOrDeleting = plat::kJobStatusRestart | plat::kJobStatusDeleting;

std::string Bytes8(std::u16string_view text) { return plat::EncodeCodePage(text, plat::kCodePageWestern).bytes; }

// A name as a 16-byte buffer holds it, or the fixed text when it does not fit.
std::string FittedName(std::string name, const char* fallback) {
  if (name.empty() || name.size() >= kNameBufferBytes) return fallback;
  return name;
}

using KeepWaiting = std::function<bool()>;

bool SendText(TcpSocket& socket, const std::string& text, std::uint32_t waitMs, std::uint32_t budgetMs,
              const KeepWaiting& keepWaiting) {
  std::uint32_t sent = 0;
  return SendAll(socket, reinterpret_cast<const std::uint8_t*>(text.data()), std::uint32_t(text.size()), &sent,
                 waitMs, budgetMs, keepWaiting);
}

bool ReceiveAck(TcpSocket& socket, std::uint32_t waitMs, std::uint32_t budgetMs, const KeepWaiting& keepWaiting) {
  std::uint8_t answer = 0xFF;
  std::uint32_t got = 0;
  if (!ReceiveExact(socket, &answer, 1, &got, waitMs, budgetMs, keepWaiting)) return false;
  // A daemon that answers with anything but zero refuses the step.
  if (answer != 0) SetLastError(err::kNotReady);
  return answer == 0;
}

// Binds a reserved local port from 721 to 731 and connects from it. Without the right to bind
// reserved ports (a process that is not root), the connection comes from an ordinary port:
// most daemons accept that, and refusing to print at all would help nobody.
TcpSocket ConnectFromReservedPort(const plat::Ipv4Endpoint& printer, std::uint32_t windowMs) {
  for (std::uint16_t port = kLprFirstLocalPort; port <= kLprLastLocalPort; ++port) {
    TcpSocket s = OpenTcpSocket();
    if (!s.valid()) return s;
    // A port whose last connection still waits out its close may serve another peer.
    s.SetReuseAddress(true);
    const plat::Ipv4Endpoint local{0, port};
    NetError e = s.Bind(local);
    if (e == NetError::kAccessDenied) {
      s.Close();
      return ConnectRaw(printer, windowMs);
    }
    if (e == NetError::kAddressInUse) {
      s.Close();
      Clock().Sleep(100);
      continue;
    }
    if (e != NetError::kNone) {
      SetLastSocketError(e);
      return TcpSocket();
    }
    e = ConnectWithRetry(s, printer, windowMs, &local);
    if (e == NetError::kNone) return s;
    s.Close();
    SetLastSocketError(e);
    if (e != NetError::kAddressInUse) return TcpSocket();
  }
  return TcpSocket();
}

}  // namespace

std::uint16_t LprServicePort() { return g_lprServicePort; }
void SetLprServicePort(std::uint16_t port) { g_lprServicePort = port; }

std::string LprSizeText(std::uint64_t size) {
  if (size == 0 || size == 0xFFFFFFFFu) return kLprUnknownSizeText;
  return std::to_string(size);
}

std::string LprControlFile(std::string_view host, std::string_view user, std::uint32_t jobId) {
  char job[16];
  std::snprintf(job, sizeof job, "%03u", jobId);
  std::string cf;
  cf.append("H").append(host).append("\n");
  cf.append("P").append(user).append("\n");
  cf.append("ldfA").append(job).append(host).append("\n");
  cf.append("UdfA").append(job).append(host).append("\n");
  return cf;
}

std::string LprHostName() {
  std::string host = plat::ComputerName();
  // The computer name, not the domain it sits in.
  if (const auto dot = host.find('.'); dot != std::string::npos) host.resize(dot);
  return FittedName(host, "hostname");
}

std::string LprUserName() { return FittedName(plat::UserName(), "username"); }

bool SendLprControlFile(TcpSocket& socket, std::u16string_view queue, std::uint32_t jobId, std::uint64_t size,
                        const plat::CommTimeouts* timeouts, std::uint32_t waitMs, const KeepWaiting& keepWaiting) {
  const std::uint32_t ackBudget = timeouts ? timeouts->readTotalTimeoutConstant : kDefaultBudgetMs;
  const std::uint32_t sendBudget = timeouts ? timeouts->writeTotalTimeoutConstant : kDefaultBudgetMs;
  std::string queue8 = Bytes8(queue);
  if (queue8.size() > kMaxQueueBytes) queue8.resize(kMaxQueueBytes);
  const auto step = [&](const std::string& text) {
    return SendText(socket, text, waitMs, sendBudget, keepWaiting) && ReceiveAck(socket, waitMs, ackBudget, keepWaiting);
  };
  if (!step("\x02" + queue8 + "\n")) return false;
  const std::string host = LprHostName();
  const std::string controlFile = LprControlFile(host, LprUserName(), jobId);
  char job[16];
  std::snprintf(job, sizeof job, "%03u", jobId);
  if (!step("\x02" + std::to_string(controlFile.size()) + " cfA" + job + host + "\n")) return false;
  if (!step(controlFile + std::string(1, '\0'))) return false;
  return step("\x03" + LprSizeText(size) + " dfA" + job + host + "\n");
}

TcpSocket ConnectLpr(const plat::Ipv4Endpoint* printer, std::uint32_t jobId, std::uint64_t size,
                     std::u16string_view queue, std::uint32_t windowMs, const plat::CommTimeouts* timeouts,
                     const KeepWaiting& keepWaiting) {
  if (!printer) {
    SetLastError(err::kInvalidParameter);
    return TcpSocket();
  }
  TcpSocket s = ConnectFromReservedPort(*printer, windowMs);
  if (s.valid() && SendLprControlFile(s, queue, jobId, size, timeouts, windowMs, keepWaiting)) return s;
  const bool cancelled = GetLastError() == kErrorPrintCancelled;
  if (s.valid()) CloseConnection(s, true);
  SetLastError(cancelled ? kErrorPrintCancelled : err::kOpenFailed);
  return TcpSocket();
}

bool CreatePortSpoolCopy(PortConnection& c) {
  DiscardPortSpoolCopy(c);
  // The system keeps the first three characters of the monitor name as the file's prefix.
  std::filesystem::path name;
  c.spoolCopy = plat::CreateTemporaryFile(plat::ToUtf8(std::u16string(ThisBuild().monitorName).substr(0, 3)), &name);
  if (!c.spoolCopy) {
    SetLastError(err::kOpenFailed);
    return false;
  }
  c.spoolCopyName = plat::FromUtf8(name.string());
  return true;
}

void DiscardPortSpoolCopy(PortConnection& c) {
  if (c.spoolCopy) std::fclose(c.spoolCopy);
  c.spoolCopy = nullptr;
  std::error_code ec;
  if (!c.spoolCopyName.empty()) std::filesystem::remove(plat::ToUtf8(c.spoolCopyName), ec);
  c.spoolCopyName.clear();
}

namespace {

// One whole submission of the spool copy on a fresh connection: the exchange, every byte from
// the start, the closing zero byte and the daemon's zero answer. False with the reason.
bool SubmitSpoolCopy(PortRecord* port, std::uint64_t size, const KeepWaiting& wanted) {
  PortConnection& c = port->connection;
  std::rewind(c.spoolCopy);
  c.dataSocket = ConnectLpr(&c.printerAddress, c.jobId, size, FieldText(c.settings->lprQueue), c.timeoutMs,
                            &c.commTimeouts, wanted);
  if (!c.dataSocket.valid()) return false;
  ChangeJobStatus(port->printerName, c.jobId, 0, plat::kJobStatusError);
  std::vector<std::uint8_t> buffer(kLprSpoolBufferBytes);
  for (std::uint64_t total = 0; total < size;) {
    const std::size_t got = std::fread(buffer.data(), 1, buffer.size(), c.spoolCopy);
    if (got == 0) {
      SetLastError(kErrorReadFault);
      return false;
    }
    const std::uint32_t budget = TimeBudget(std::uint32_t(got), c.commTimeouts.writeTotalTimeoutMultiplier,
                                            c.commTimeouts.writeTotalTimeoutConstant);
    std::uint32_t sent = 0;
    if (!SendAll(c.dataSocket, buffer.data(), std::uint32_t(got), &sent, c.timeoutMs, budget, wanted)) return false;
    total += got;
    Clock().Sleep(0);
  }
  return FinishLprSpoolAllChannel(c, wanted);
}

}  // namespace

bool SendSpoolCopy(PortRecord* port) {
  PortConnection& c = port->connection;
  if (!c.spoolCopy || std::fflush(c.spoolCopy) != 0 || std::fseek(c.spoolCopy, 0, SEEK_END) != 0) {
    SetLastError(kErrorReadFault);
    return false;
  }
  const long end = std::ftell(c.spoolCopy);
  if (end < 0) {
    SetLastError(kErrorReadFault);
    return false;
  }
  if (end == 0) return true;
  const std::uint64_t size = std::uint64_t(end);
  const KeepWaiting wanted = [&] {
    return (GetJobStatus(port->printerName, c.jobId) & kJobRestartOrDeleting) == 0;
  };
  // The reason a job is given up with: what made the last attempt fail, else the deletion.
  std::uint32_t reason = kErrorPrintCancelled;
  while (wanted()) {
    if (SubmitSpoolCopy(port, size, wanted)) return true;
    if (GetLastError() != kErrorPrintCancelled) reason = GetLastError();
    // The next attempt starts over on a connection of its own: the daemon dropped this one's
    // submission with the socket.
    if (c.dataSocket.valid()) CloseConnection(c.dataSocket, true);
    c.dataSocket = TcpSocket();
    ChangeJobStatus(port->printerName, c.jobId, plat::kJobStatusError, 0);
    Clock().Sleep(1000);
  }
  SetLastError(reason);
  return false;
}

bool FinishLprSpoolAllChannel(PortConnection& c, const KeepWaiting& keepWaiting) {
  const std::uint8_t zero = 0;
  std::uint32_t sent = 0;
  const std::uint32_t budget = TimeBudget(1, c.commTimeouts.writeTotalTimeoutMultiplier,
                                          c.commTimeouts.writeTotalTimeoutConstant);
  const bool taken = SendAll(c.dataSocket, &zero, 1, &sent, c.timeoutMs, budget, keepWaiting) &&
                     ReceiveAck(c.dataSocket, c.timeoutMs, budget, keepWaiting);
  const std::uint32_t error = GetLastError();
  CloseConnection(c.dataSocket, true);
  c.dataSocket = TcpSocket();
  SetLastError(error);
  return taken;
}

}  // namespace qlport
