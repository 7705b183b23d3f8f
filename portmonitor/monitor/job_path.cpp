#include "portmonitor/monitor/job_path.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <string_view>

#include "platform/base/path.h"
#include "platform/base/text.h"
#include "portmonitor/monitor/build_settings.h"
#include "portmonitor/monitor/ip_change.h"
#include "portmonitor/monitor/lpr_job.h"
#include "portmonitor/monitor/monitor_clock.h"
#include "portmonitor/monitor/monitor_errors.h"
#include "portmonitor/monitor/port_list.h"

namespace qlport {
namespace {

namespace reg = plat::monitor_reg;
using plat::MonitorBool;

constexpr std::uint32_t kJobStopMask = plat::kJobStatusDeleting | plat::kJobStatusDeleted | plat::kJobStatusRestart;

MonitorBool Fail(std::uint32_t error) {
  SetLastError(error);
  return 0;
}

std::u16string Truncated(const char16_t* text, std::size_t maxChars) {
  if (!text) return {};
  std::u16string_view v(text);
  return std::u16string(v.substr(0, maxChars));
}

std::uint32_t ErrorFromErrno(int e) {
  switch (e) {
    case ENOENT:
    case ENOTDIR: return kErrorPathNotFound;
    case EACCES:
    case EPERM:
    case EROFS: return err::kAccessDenied;
    case ENOSPC: return kErrorDiskFull;
    case EEXIST: return kErrorFileExists;  // every name of the job's second is taken
    default: return kErrorWriteFault;
  }
}

const plat::SpoolerServices* Services() {
  const plat::SpoolerServices* s = SpoolerServices();
  return s;
}

void ClosePrinterHandle(PortRecord* port) {
  if (!port->printer) return;
  const plat::SpoolerServices* s = Services();
  if (s && s->closePrinter) s->closePrinter(port->printer);
  port->printer = nullptr;
}

// "LprAckTimeout", "StatusUpdateEnabled", "StatusUpdateInterval" of the "Ports" key, with their
// defaults written back when missing.
void ReadMonitorSettings(PortRecord* port) {
  struct Setting {
    const char16_t* name;
    std::uint32_t defaultValue;
    std::uint32_t TcpPortSettings::*field;
  };
  static const Setting kSettings[] = {
      {u"LprAckTimeout", 180, &TcpPortSettings::lprAckTimeout},
      {u"StatusUpdateEnabled", 1, &TcpPortSettings::statusUpdateEnabled},
      {u"StatusUpdateInterval", 10, &TcpPortSettings::statusUpdateInterval},
  };
  TcpPortSettings& settings = port->property.tcp;
  for (const Setting& s : kSettings) {
    std::uint8_t bytes[4] = {};
    std::uint32_t size = sizeof bytes;
    if (QueryPortsValue(port->owner, s.name, bytes, &size) && size == sizeof bytes) {
      settings.*s.field = std::uint32_t(bytes[0]) | std::uint32_t(bytes[1]) << 8 | std::uint32_t(bytes[2]) << 16 |
                          std::uint32_t(bytes[3]) << 24;
    } else {
      settings.*s.field = s.defaultValue;
      const std::uint8_t value[4] = {std::uint8_t(s.defaultValue), std::uint8_t(s.defaultValue >> 8),
                                     std::uint8_t(s.defaultValue >> 16), std::uint8_t(s.defaultValue >> 24)};
      SetPortsValue(port->owner, s.name, value, sizeof value, reg::kTypeDword);
    }
  }
  if (settings.statusUpdateInterval < 2) settings.statusUpdateInterval = 10;
}

bool ConnectDataChannel(PortRecord* port) {
  PortConnection& c = port->connection;
  if (c.settings->protocol == kProtocolLpr) {
    c.dataSocket = ConnectLpr(&c.printerAddress, c.jobId, 0, FieldText(c.settings->lprQueue), c.timeoutMs,
                              &c.commTimeouts);
    return c.dataSocket.valid();
  }
  c.dataSocket = ConnectRaw(c.printerAddress, c.timeoutMs);
  return c.dataSocket.valid();
}

// Stops the close wait of a job that the user deleted or restarted meanwhile.
std::function<bool()> JobStillWanted(const PortRecord* port) {
  const std::u16string printer = port->printerName;
  const std::uint32_t jobId = port->connection.jobId;
  return [printer, jobId] { return (GetJobStatus(printer, jobId) & kJobStopMask) == 0; };
}

// The close may take as long as sending the bytes still queued would (the write budget of
// that count) plus one readiness wait; the printer's talk after our end of data is bounded by
// the read budget.
CloseLimits JobCloseLimits(const PortConnection& c) {
  const plat::CommTimeouts& t = c.commTimeouts;
  const std::uint32_t queued = std::uint32_t(std::min<std::size_t>(c.dataSocket.UnacknowledgedBytes(), 0xFFFFFFFFu));
  const std::uint32_t send = TimeBudget(queued, t.writeTotalTimeoutMultiplier, t.writeTotalTimeoutConstant);
  return {TimeBudget(1, send, c.timeoutMs), t.readTotalTimeoutConstant};
}

// False when the printer cannot be known to have the whole job (error set).
bool FinishDataChannel(PortRecord* port) {
  PortConnection& c = port->connection;
  if (!c.dataSocket.valid()) return true;
  const std::uint32_t status = GetJobStatus(port->printerName, c.jobId);
  const bool noWait = (status & kJobStopMask) != 0;
  const bool closed = CloseConnection(c.dataSocket, noWait, JobCloseLimits(c), JobStillWanted(port));
  c.dataSocket = plat::TcpSocket();
  return closed;
}

bool StartTcpJob(PortRecord* port) {
  PortConnection& c = port->connection;
  InitConnection(c, &port->property.tcp);
  c.jobId = port->jobId;
  TcpPortSettings& settings = *c.settings;
  const std::u16string host = FieldText(settings.hostAddress);
  const std::uint32_t service = settings.protocol == kProtocolLpr ? LprServicePort() : settings.rawPort;
  if (!ResolvePrinterAddress(host, service, &c.printerAddress)) return Fail(err::kInvalidParameter);
  const bool spoolAll = settings.protocol == kProtocolLpr && settings.lprSpoolAll;
  if (spoolAll) {
    // The job is collected first and sent with its size at the end.
    if (!CreatePortSpoolCopy(c)) return false;
  } else if (!ConnectDataChannel(port)) {
    return Fail(err::kNotReady);
  }
  if (settings.statusPort != 0) {
    std::uint32_t error = err::kSuccess;
    if (!ResolvePrinterAddress(host, settings.statusPort, &c.statusAddress)) {
      error = err::kInvalidParameter;
    } else {
      c.statusSocket = ConnectRaw(c.statusAddress, c.timeoutMs);
      if (!c.statusSocket.valid()) error = err::kOpenFailed;
    }
    if (error != err::kSuccess) {
      if (spoolAll) {
        DiscardPortSpoolCopy(c);
      } else {
        FinishDataChannel(port);
      }
      return Fail(error);
    }
  }
  return true;
}

}  // namespace

bool PortSend(PortRecord* port, const std::uint8_t* bytes, std::uint32_t count, std::uint32_t* written) {
  PortConnection& c = port->connection;
  *written = 0;
  SetLastSocketError(plat::NetError::kNone);
  if (c.spoolCopy) {
    const std::size_t n = std::fwrite(bytes, 1, count, c.spoolCopy);
    *written = std::uint32_t(n);
    if (n != count) SetLastError(ErrorFromErrno(errno));
    return n > 0;
  }
  if (!c.dataSocket.valid() && c.connectOnFirstWrite == 1) ConnectDataChannel(port);
  if (!c.dataSocket.valid()) return Fail(err::kInvalidParameter);
  const std::uint32_t budget =
      TimeBudget(count, c.commTimeouts.writeTotalTimeoutMultiplier, c.commTimeouts.writeTotalTimeoutConstant);
  std::uint32_t sent = 0;
  const bool ok = SendAll(c.dataSocket, bytes, count, &sent, c.timeoutMs, budget);
  if (sent > 0) c.connectOnFirstWrite = 0;
  if (!ok) DropConnectionOnError(c);
  *written = sent;
  // A partial send is a success: the spooler sends the rest again.
  return sent > 0;
}

bool PortReceive(PortRecord* port, std::uint8_t* buffer, std::uint32_t count, std::uint32_t* read) {
  PortConnection& c = port->connection;
  if (!c.dataSocket.valid()) return Fail(err::kInvalidParameter);
  *read = 0;
  SetLastSocketError(plat::NetError::kNone);
  const std::uint32_t budget =
      TimeBudget(count, c.commTimeouts.readTotalTimeoutMultiplier, c.commTimeouts.readTotalTimeoutConstant);
  const bool ok = ReceiveExact(c.dataSocket, buffer, count, read, c.timeoutMs, budget);
  if (!ok) DropConnectionOnError(c);
  return ok;
}

namespace {

void ShowThroughputReport(const PortRecord* port) {
  const std::uint32_t elapsed = TicksSince(port->throughputStart, Clock().TickCount());
  const std::u16string text =
      ThroughputReportText(port->printerName, port->documentName, port->throughputBytes, elapsed);
  std::fputs(plat::ToUtf8(text).c_str(), stderr);
  const plat::SpoolerServices* s = Services();
  if (s && s->showUserMessage) s->showUserMessage(u"ZE-DIV Print Throuput", text.c_str());
}

}  // namespace

PortRecord* CheckedPortRecord(void* handle) {
  auto* port = static_cast<PortRecord*>(handle);
  if (!port || port->signature != ThisBuild().portSignature) {
    SetLastError(err::kInvalidParameter);
    return nullptr;
  }
  return port;
}

std::uint32_t GetJobStatus(const std::u16string& printerName, std::uint32_t jobId) {
  const plat::SpoolerServices* s = Services();
  if (!s || !s->openPrinter || !s->getJob) return 0;
  plat::PrinterHandle printer = nullptr;
  if (!s->openPrinter(printerName.c_str(), &printer) || !printer) return 0;
  std::uint32_t status = 0;
  if (!s->getJob(printer, jobId, nullptr, 0, &status)) status = 0;
  if (s->closePrinter) s->closePrinter(printer);
  return status;
}

bool ChangeJobStatus(const std::u16string& printerName, std::uint32_t jobId, std::uint32_t set, std::uint32_t clear) {
  const plat::SpoolerServices* s = Services();
  if (!s || !s->openPrinter || !s->getJob || !s->setJobStatus) return false;
  plat::PrinterHandle printer = nullptr;
  if (!s->openPrinter(printerName.c_str(), &printer) || !printer) return false;
  std::uint32_t status = 0;
  bool ok = s->getJob(printer, jobId, nullptr, 0, &status) != 0;
  if (ok) ok = s->setJobStatus(printer, jobId, (status | set) & ~clear) != 0;
  if (s->closePrinter) s->closePrinter(printer);
  return ok;
}

std::u16string JobOutputFileName(const PortProperty& property, const LocalTime& t, int turn) {
  const std::u16string folder = FieldText(property.fileFolder);
  const std::u16string extension = FieldText(property.fileExtension);
  const char16_t* separator = (!folder.empty() && folder.back() != u'\\') ? u"\\" : u"";
  std::u16string name = plat::Format(u"%s%s%s%d%02d%02d-%02d%02d%02d", folder, separator, FieldText(property.filePrefix),
                                     t.year, t.month, t.day, t.hour, t.minute, t.second);
  if (turn > 1) name += plat::Format(u"_%d", turn);
  if (!extension.empty()) name += u"." + extension;
  return name;
}

bool CreateJobOutputFile(PortRecord* port) {
  const PortProperty& p = port->property;
  if (!p.fileOutputEnabled) return Fail(err::kInvalidParameter);
  // The folder is the place the owner chose; prefix and extension must not lead out of it.
  for (const std::u16string& part : {FieldText(p.filePrefix), FieldText(p.fileExtension)}) {
    if (part.find_first_of(u"\\/") != std::u16string::npos) return Fail(err::kInvalidName);
  }
  port->outputFileTime = Clock().Now();
  const std::filesystem::path path = plat::ToFileSystemPath(JobOutputFileName(p, port->outputFileTime));
  port->outputFile.reset();
  port->outputFileOpened = 0;
  // The job is the user's: readable by its owner only.
  auto output = std::make_unique<plat::AtomicSave>(path, plat::SaveAccess::Private);
  if (output->error()) return Fail(ErrorFromErrno(output->error().value()));
  port->outputFile = std::move(output);
  port->outputFileOpened = 1;
  return true;
}

namespace {
// The job takes the first of its second's names that nothing has (a file, a link, a folder, a
// job of another process): no job replaces another, and nothing planted at a name is followed.
std::error_code PlaceJobOutputFile(PortRecord* port) {
  constexpr int kTurns = 10000;
  for (int turn = 1; turn <= kTurns; ++turn) {
    const std::filesystem::path name =
        plat::ToFileSystemPath(JobOutputFileName(port->property, port->outputFileTime, turn));
    const std::error_code ec = port->outputFile->CommitAsNew(name);
    if (ec != std::errc::file_exists) return ec;
  }
  return std::make_error_code(std::errc::file_exists);
}
}  // namespace

std::u16string ThroughputReportText(const std::u16string& printerName, const std::u16string& documentName,
                                    std::uint32_t bytes, std::uint32_t elapsedMs) {
  return plat::Format(u"PrinterName : %s\nDocumentName : %s\nJobSize : %ld\nTime : %ld milliseconds(%02d:%02d:%02d:%03d)\n",
                      printerName, documentName, bytes, elapsedMs, elapsedMs / 3600000, elapsedMs / 60000 % 60,
                      elapsedMs / 1000 % 60, elapsedMs % 1000);
}

MonitorBool OpenPort(plat::MonitorHandle monitorHandle, const char16_t* portName, plat::PortHandle* out) {
  PortRecord* monitor = CheckedPortRecord(monitorHandle);
  if (!monitor) return 0;
  if (!portName || !out) return Fail(err::kInvalidParameter);
  PortRecord* port = FindPort(monitor, portName);
  if (!port) return 0;
  port->activeKind = port->property.kind;
  if (port->activeKind == kPortKindTcp) {
    ReadMonitorSettings(port);
    InitConnection(port->connection, &port->property.tcp);
    port->connection.commTimeouts = port->property.tcp.commTimeouts;
  } else {
    InitConnection(port->connection, &port->property.tcp);
  }
  port->flags |= kPortFlagOpen;
  *out = port;
  return 1;
}

MonitorBool StartDocPort(plat::PortHandle handle, const char16_t* printerName, std::uint32_t jobId,
                         std::uint32_t level, const void* docInfo) {
  PortRecord* port = CheckedPortRecord(handle);
  if (!port) return 0;
  // Checked before the job fields are touched: a second start must not overwrite the running
  // job's printer, name and handle.
  if (port->flags & kPortFlagDocument) return Fail(err::kInvalidParameter);
  ClosePrinterHandle(port);
  port->printerName = Truncated(printerName, kMaxPrinterNameChars);
  port->documentName.clear();
  if (docInfo && level == 1) {
    port->documentName = Truncated(static_cast<const plat::DocInfo1*>(docInfo)->pDocName, kMaxDocumentNameChars);
  }
  port->jobId = jobId;
  const plat::SpoolerServices* s = Services();
  if (jobId != 0 && s && s->openPrinter) {
    plat::PrinterHandle printer = nullptr;
    if (s->openPrinter(port->printerName.c_str(), &printer) && printer) {
      port->printer = printer;
      char16_t document[kMaxDocumentNameChars + 1] = {};
      std::uint32_t status = 0;
      if (s->getJob && s->getJob(printer, jobId, document, kMaxDocumentNameChars + 1, &status) && document[0]) {
        document[kMaxDocumentNameChars] = 0;
        port->documentName = document;
      }
    }
  }
  port->activeKind = port->property.kind;
  const bool throughput = port->property.tcp.throughput == 1;
  if (throughput) {
    port->throughputStart = Clock().TickCount();
    port->throughputBytes = 0;
  }
  bool ok = true;
  switch (port->activeKind) {
    case kPortKindFile:
      ok = CreateJobOutputFile(port);
      if (ok && throughput) port->throughputStart = Clock().TickCount();
      break;
    case kPortKindTcp:
      port->property.tcp.printerName = port->printerName;
      port->connection.jobId = jobId;
      ok = StartTcpJob(port);
      break;
    default:
      break;
  }
  if (!ok) {
    const std::uint32_t error = GetLastError();
    ClosePrinterHandle(port);
    SetLastError(error);
    return 0;
  }
  port->flags |= kPortFlagDocument;
  if (!port->jobBoard || port->jobBoard->printerName() != port->printerName) {
    port->jobBoard.reset();
    port->jobBoard = PortJobBoard::Open(port->printerName);
  }
  if (port->jobBoard) port->jobBoard->Publish({true, port->jobId, port->documentName});
  return 1;
}

MonitorBool WritePort(plat::PortHandle handle, const std::uint8_t* bytes, std::uint32_t count, std::uint32_t* written) {
  PortRecord* port = CheckedPortRecord(handle);
  if (!port) return 0;
  if (!bytes || count == 0 || !written || !(port->flags & kPortFlagDocument)) return Fail(err::kInvalidParameter);
  MonitorBool result = 1;
  switch (port->activeKind) {
    case kPortKindNull:
      *written = count;
      break;
    case kPortKindFile: {
      if (!port->outputFile) return Fail(err::kInvalidHandle);
      const std::error_code ec = port->outputFile->Write(std::string_view(reinterpret_cast<const char*>(bytes), count));
      *written = ec ? 0 : count;
      if (ec) result = Fail(ErrorFromErrno(ec.value()));
      break;
    }
    case kPortKindTcp:
      result = PortSend(port, bytes, count, written) ? 1 : 0;
      break;
    default:
      break;
  }
  const bool known = port->activeKind == kPortKindNull || port->activeKind == kPortKindFile ||
                     port->activeKind == kPortKindTcp;
  if (port->property.tcp.throughput == 1 && known) port->throughputBytes += *written;
  return result;
}

MonitorBool ReadPort(plat::PortHandle handle, std::uint8_t* buffer, std::uint32_t count, std::uint32_t* read) {
  PortRecord* port = CheckedPortRecord(handle);
  if (!port) return 0;
  if (!buffer || count == 0 || !read || !(port->flags & kPortFlagDocument)) return Fail(err::kInvalidParameter);
  switch (port->activeKind) {
    case kPortKindTcp:
      return PortReceive(port, buffer, count, read) ? 1 : 0;
    case kPortKindFile:
    case kPortKindNull:
      *read = 0;
      return Fail(err::kCantRead);
    default:
      return 1;
  }
}

MonitorBool EndDocPort(plat::PortHandle handle) {
  PortRecord* port = CheckedPortRecord(handle);
  if (!port) return 0;
  if (!(port->flags & kPortFlagDocument)) return Fail(err::kInvalidParameter);
  MonitorBool result = 1;
  switch (port->activeKind) {
    case kPortKindFile:
      if (!port->outputFile) {
        result = Fail(err::kInvalidHandle);
      } else {
        // The job reaches the disk and takes the dated name here; a failure then is the job's.
        const std::error_code ec = PlaceJobOutputFile(port);
        port->outputFile.reset();
        port->outputFileOpened = 0;
        if (ec) result = Fail(ErrorFromErrno(ec.value()));
      }
      break;
    case kPortKindTcp: {
      PortConnection& c = port->connection;
      if (c.spoolCopy) {
        // A spool-all job is sent whole now. A job the daemon never took is not sent, even when
        // the user deleted it meanwhile: the spooler must not count it as printed.
        const bool sent = SendSpoolCopy(port);
        const std::uint32_t error = GetLastError();
        DiscardPortSpoolCopy(c);
        if (!sent) result = Fail(error);
      } else {
        // A job whose connection broke or whose close met a reset or a time-out is not sent,
        // whatever the writes reported: the spooler must not take it as printed.
        bool sent = FinishDataChannel(port);
        const std::uint32_t closeError = GetLastError();
        if (sent && c.connectionBroken) {
          sent = false;
          SetLastError(err::kNotReady);
        } else if (!sent) {
          SetLastError(closeError);
        }
        if (!sent) result = Fail(GetLastError());
      }
      if (c.statusSocket.valid()) {
        // The status connection carries no job data: its close does not decide the job.
        const std::uint32_t error = GetLastError();
        CloseConnection(c.statusSocket, false, JobCloseLimits(c), JobStillWanted(port));
        c.statusSocket = plat::TcpSocket();
        SetLastError(error);
      }
      break;
    }
    default:
      break;
  }
  const plat::SpoolerServices* s = Services();
  if (!result) {
    // Not sent: the failure's error stays.
  } else if (port->printer && s && s->setJobCommand) {
    s->setJobCommand(port->printer, port->jobId, plat::kJobControlSentToPrinter);
  } else if (!port->printer) {
    SetLastError(err::kInvalidParameter);
  }
  port->flags &= ~kPortFlagDocument;
  // The board stays for the port's next job; it shows this one as ended meanwhile.
  if (port->jobBoard) port->jobBoard->Publish({false, port->jobId, port->documentName});
  port->property.tcp.printerName.clear();
  if (port->property.tcp.throughput == 1) ShowThroughputReport(port);
  const std::uint32_t error = GetLastError();
  ClosePrinterHandle(port);
  SetLastError(error);
  return result;
}

MonitorBool ClosePort(plat::PortHandle handle) {
  PortRecord* port = CheckedPortRecord(handle);
  if (!port) return 0;
  if (port->activeKind == kPortKindTcp && port->connection.dataSocket.valid()) {
    CloseConnection(port->connection.dataSocket, true);
    port->connection.dataSocket = plat::TcpSocket();
  }
  // A port closed in the middle of a job gives back what the job held.
  DiscardPortSpoolCopy(port->connection);
  if (port->connection.statusSocket.valid()) {
    CloseConnection(port->connection.statusSocket, true);
    port->connection.statusSocket = plat::TcpSocket();
  }
  // A job that never ended leaves no file: its output is dropped, the target untouched.
  port->outputFile.reset();
  port->outputFileOpened = 0;
  if (port->jobBoard) port->jobBoard->Publish({false, port->jobId, port->documentName});
  port->jobBoard.reset();
  ClosePrinterHandle(port);
  port->flags &= ~(kPortFlagOpen | kPortFlagDocument);
  return 1;
}

MonitorBool SetPortTimeOuts(plat::PortHandle handle, const plat::CommTimeouts* timeouts, std::uint32_t) {
  PortRecord* port = CheckedPortRecord(handle);
  if (!port) return 0;
  if (!timeouts) return Fail(err::kInvalidParameter);
  switch (port->activeKind) {
    case kPortKindTcp:
      port->connection.commTimeouts = *timeouts;
      return 1;
    case kPortKindFile:
      return Fail(port->outputFile ? err::kInvalidParameter : err::kInvalidHandle);
    case kPortKindNull:
      return Fail(err::kInvalidParameter);
    default:
      return 1;
  }
}

MonitorBool GetPrinterDataFromPort(plat::PortHandle handle, std::uint32_t, const char16_t* valueName,
                                   const char16_t* inBuffer, std::uint32_t inBytes, char16_t*, std::uint32_t,
                                   std::uint32_t* returned) {
  PortRecord* port = CheckedPortRecord(handle);
  if (!port) return 0;
  if (returned) *returned = 0;
  switch (port->activeKind) {
    case kPortKindNull:
      return Fail(err::kInvalidParameter);
    case kPortKindFile:
      return Fail(port->outputFile ? err::kInvalidParameter : err::kInvalidHandle);
    case kPortKindTcp:
      if (valueName && std::u16string_view(valueName).substr(0, 9) == u"IPADDRESS") {
        if (!inBuffer || inBytes < 4) return Fail(err::kInvalidParameter);
        return ChangePrinterIpAddress(port, reinterpret_cast<const std::uint8_t*>(inBuffer)) ? 1 : 0;
      }
      return 0;
    default:
      return 1;
  }
}

}  // namespace qlport
