/*
 * Answers status windows that ask about a printer, with one message server per installed printer
 * of the served layout. Update brings the servers in line with the installed printers, and a
 * request then travels from the message callback through HandleStatusCommand, whose reply goes
 * back on the same message. A status request finds the port's address in the registry, asks the
 * printer over TCP in PJL and maps the answer to the monitor's codes. Job requests read the shared
 * job block instead. The state's lock covers what the window has reported and a pending show
 * request, not the slow printer query.
 */
#include "portmonitor/monitor/status_server.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstddef>

#include "optionui/rtou.h"
#include "optionui/ou_messages.h"
#include "platform/base/codepage.h"
#include "platform/base/le_bytes.h"
#include "platform/base/text.h"
#include "platform/net/socket.h"
#include "platform/spool/printer_store.h"
#include "platform/system/message_pipe.h"
#include "platform/system/settings_store.h"
#include "portmonitor/monitor/port_property.h"

namespace qlport {

namespace {

// The Universal Exit Language sequence, which brackets a PJL request so that the printer reads it
// as commands and not as print data.
constexpr std::string_view kUel = "\x1B%-12345X";
constexpr int kConnectTimeoutMs = 2000;
constexpr int kAnswerTimeoutMs = 2500;

// Our map from PJL status codes to the status monitor's codes. Codes 10xxx are normal states;
// the rest are alerts. First matching row wins.
struct PjlRange {
  int first, last;
  std::uint16_t status;
};
constexpr PjlRange kPjlMap[] = {
    {40021, 40022, 200},  // door (cover) open
    {41000, 41999, 201},  // load media: no tape
    {42000, 42999, 202},  // media jam: tape feed error
    {50600, 50600, 600},  // print head fault
    {50601, 50601, 601},  // cutter error: the cutter origin was not found
};
// Off line (the printer taken out of service on its panel).
constexpr std::uint16_t kStatusOffline = 500;
constexpr std::uint16_t kStatusUnknown = 700;

// The carriage return goes too, since answers end their lines with CR LF and are split at the LF.
std::string Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.remove_suffix(1);
  return std::string(text);
}

void Signal(const std::u16string& printer, std::u16string_view what) {
  plat::NamedSignal::Set(u"Global\\" + printer + std::u16string(what));
}

void FillStatusRecord(const smon::SmonLayout& layout, std::span<std::uint8_t> record, const MappedStatus& status,
                      const std::optional<plat::Ipv4Endpoint>& address) {
  std::fill(record.begin(), record.end(), 0);
  // Marked with all ones instead of 0, like the remaining tape below, because PjlStatus carries
  // neither value.
  plat::PutU16(record, layout.firmware, 0xFFFF);
  if (layout.ipAddress) {
    std::fill_n(record.begin() + layout.ipAddress, 12, 0xFF);
    if (address)
      for (int i = 0; i < 4; ++i) record[layout.ipAddress + i] = std::uint8_t(address->address >> (24 - 8 * i));
  }
  if (layout.macAddress) std::fill_n(record.begin() + layout.macAddress, 6, 0xFF);
  plat::PutI16(record, layout.alertWord, status.alert ? -1 : 0);
  plat::PutU16(record, layout.statusCode, status.code);
  plat::PutI16(record, layout.ribbonState, -1);  // no ribbon information over PJL
  plat::PutU16(record, layout.remainingTape, 0xFFFF);
}

// The job record: the port's job flag and document name (in the code page the window reads); the
// printer is asked over TCP/IP. What the job stream holds (length, copies, method) stays 0.
void FillJobRecord(std::span<std::uint8_t> record, const PortJob& job) {
  std::fill(record.begin(), record.end(), 0);
  plat::PutU16(record, smon::kInfoJobActive, job.active ? 1 : 0);
  plat::PutU16(record, smon::kInfoConnection, 1);
  plat::PutNarrowText(record, smon::kInfoJobName, smon::kInfoJobNameSize,
                      plat::EncodeCodePage(job.documentName, plat::kCodePageJapanese).bytes);
}

}  // namespace

std::optional<PjlStatus> ParsePjlStatus(std::string_view answer) {
  // Text in front of the echoed command is skipped; without the echo the answer does not count as
  // a status.
  const std::size_t start = answer.find("@PJL INFO STATUS");
  if (start == std::string_view::npos) return std::nullopt;
  PjlStatus status;
  bool haveCode = false;
  // The answer ends at its form feed: what follows (an unsolicited status, say) is not part of it.
  std::string_view rest = answer.substr(start);
  rest = rest.substr(0, rest.find('\f'));
  while (!rest.empty()) {
    const std::size_t end = rest.find('\n');
    const std::string line = Trim(rest.substr(0, end));
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    if (line.rfind("CODE=", 0) == 0) {
      const char* first = line.data() + 5;
      // CODE=10001 gives 10001. A code line that doesn't start with a number clears the flag, and
      // with several code lines the last one decides.
      haveCode = std::from_chars(first, line.data() + line.size(), status.code).ec == std::errc();
    } else if (line.rfind("ONLINE=", 0) == 0) {
      // Whatever differs from the exact word FALSE counts as on line.
      status.online = line.substr(7) != "FALSE";
    } else if (line.rfind("DISPLAY=", 0) == 0) {
      // Kept as sent, including the quotation marks PJL puts around the text.
      status.display = line.substr(8);
    }
  }
  if (!haveCode) return std::nullopt;
  return status;
}

// Sends one status request on a connection of its own. Through reached the caller can tell a
// printer that took the connection but gave no usable status from one that could not be connected.
std::optional<PjlStatus> QueryPjlStatus(const plat::Ipv4Endpoint& printer, int timeoutMs, bool* reached) {
  if (reached) *reached = false;
  plat::TcpSocket socket = plat::TcpSocket::Open();
  if (!socket.valid() || socket.Connect(printer, std::chrono::milliseconds(kConnectTimeoutMs)) != plat::NetError::kNone)
    return std::nullopt;
  // Set before sending, so a failed send still reports the printer as reached.
  if (reached) *reached = true;
  const std::string request = std::string(kUel) + "@PJL INFO STATUS\r\n" + std::string(kUel);
  std::size_t sent = 0;
  if (socket.Send(std::as_bytes(std::span(request)), &sent) != plat::NetError::kNone || sent != request.size())
    return std::nullopt;
  std::string answer;
  // One deadline for the whole answer, so a printer that sends a few bytes at a time can't extend
  // the wait.
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  // The answer ends with a form feed; a printer that says more than a status is not waited for.
  while (answer.find('\f') == std::string::npos && answer.size() < 4096) {
    // Recomputed in each round: with 2500 ms allowed and 2000 ms gone, the next wait lasts at most
    // 500 ms.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
    bool ready = false;
    if (left.count() <= 0 || socket.WaitReady(true, false, left, &ready) != plat::NetError::kNone || !ready) break;
    std::byte buffer[1024];
    std::size_t received = 0;
    // Zero bytes received means that the printer closed the connection, so nothing more will come.
    if (socket.Receive(buffer, &received) != plat::NetError::kNone || received == 0) break;
    answer.append(reinterpret_cast<const char*>(buffer), received);
  }
  socket.Close();
  // Whatever arrived is parsed, even when the wait ended before the form feed; a code line is
  // enough for a status.
  return ParsePjlStatus(answer);
}

// The table is searched before the normal range. 41005 gives alert 201, 10001 gives no alert when
// on line and alert 500 when off line, and 35000 matches nothing and gives alert 700.
MappedStatus MapPjlStatus(const PjlStatus& status) {
  for (const PjlRange& row : kPjlMap)
    if (status.code >= row.first && status.code <= row.last) return {true, row.status};
  if (status.code >= 10000 && status.code <= 10999)
    return status.online ? MappedStatus{} : MappedStatus{true, kStatusOffline};
  return {true, kStatusUnknown};
}

// Goes from printer name to port name to the port's stored settings, and gives nothing as soon as
// a step fails.
std::optional<plat::Ipv4Endpoint> PrinterPortAddress(std::u16string_view printerName) {
  std::u16string portName;
  for (const plat::PrinterRecord& printer : plat::EnumPrinters())
    if (printer.printerName == printerName) portName = printer.portName;
  if (portName.empty()) return std::nullopt;
  plat::RegKey monitors;
  const std::u16string monitorsPath = std::u16string(plat::kPrintKeyPath) + u"\\Monitors";
  if (plat::RegKey::Open(plat::Hive::LocalMachine, monitorsPath, plat::KeyAccess::Read, monitors) != plat::RegStatus::Success)
    return std::nullopt;
  std::u16string monitor;
  // The printer's record names its port but not the monitor that owns it, so the monitors are
  // tried in turn until one has a full-size property under that port name.
  for (std::uint32_t i = 0; monitors.EnumSubkey(i, monitor) == plat::RegStatus::Success; ++i) {
    plat::RegKey port;
    std::vector<std::uint8_t> bytes;
    if (monitors.OpenSubkey(monitor + u"\\Ports\\" + portName, plat::KeyAccess::Read, port) != plat::RegStatus::Success ||
        port.QueryBinary(u"Property", bytes) != plat::RegStatus::Success || bytes.size() != PortProperty::kSize)
      continue;
    const PortProperty property =
        PortProperty::FromBytes(std::span<const std::uint8_t, PortProperty::kSize>(bytes.data(), bytes.size()));
    // The first property found decides: a port of another kind has no address, and the search does
    // not go on.
    if (property.kind != kPortKindTcp) return std::nullopt;
    std::u16string host = FieldText(property.tcp.hostAddress);
    // The host address has priority, and the IP address field is the fallback when it is empty.
    if (host.empty()) host = FieldText(property.tcp.ipAddress);
    const auto address = plat::ResolveIpv4(plat::ToUtf8(host));
    if (!address) return std::nullopt;
    return plat::Ipv4Endpoint{*address, std::uint16_t(property.tcp.rawPort)};
  }
  return std::nullopt;
}

// Runs in the caller's thread. Connecting may take 2 seconds and the answer 2.5 more, besides the
// time for resolving the host name.
PrinterAnswer AskPrinter(std::u16string_view printerName) {
  PrinterAnswer answer;
  answer.address = PrinterPortAddress(printerName);
  if (answer.address) answer.status = QueryPjlStatus(*answer.address, kAnswerTimeoutMs, &answer.reached);
  return answer;
}

// The reply's first byte is 1 for a known command and 0 for an unknown one or a request under two
// bytes; data follows from byte 1. In the request the command is byte 0 and its data starts at
// byte 2.
std::vector<std::uint8_t> HandleStatusCommand(StatusServerState& state, std::span<const std::uint8_t> request) {
  if (request.size() < 2) return {0};
  const smon::SmonLayout& layout = *state.layout;
  std::vector<std::uint8_t> reply = {1};
  switch (request[0]) {
    case smon::SMON_STATUS: {
      // Asked without holding the lock, so a slow printer does not block requests that need the
      // window's state.
      const PrinterAnswer answer = state.query ? state.query() : PrinterAnswer{};
      // Without a status the record carries an alert that tells a printer that connected but gave
      // no usable answer from one that was not reached.
      const MappedStatus status = answer.status ? MapPjlStatus(*answer.status)
                                                : MappedStatus{true, answer.reached ? kStatusNoStatusAnswer : kStatusNotReachable};
      std::vector<std::uint8_t> record(layout.statusSize);
      FillStatusRecord(layout, record, status, answer.address);
      reply.insert(reply.end(), record.begin(), record.end());
      break;
    }
    case smon::SMON_JOB: {
      std::vector<std::uint8_t> record(layout.infoSize);
      // Without a job source the record describes an idle printer with an empty document name.
      FillJobRecord(record, state.job ? state.job() : PortJob{});
      reply.insert(reply.end(), record.begin(), record.end());
      break;
    }
    case smon::SMON_STATE_BLOCK:
      if (request.size() >= 2 + smon::kSmonStateBlockSize) {
        std::lock_guard guard(state.lock);
        state.stateBlock = smon::SmonStateBlock::FromBytes(request.subspan<2, smon::kSmonStateBlockSize>());
        state.stateBlockSeen = true;
        // A state block shows that the window is running, so a show request made while it was
        // starting is signalled again here, once.
        if (state.showPending) Signal(state.printerName, u"Show");
        state.showPending = false;
      }
      break;
    case smon::SMON_VERSION: {
      std::lock_guard guard(state.lock);
      // Until a window has reported its state, the layout's own version stands in for it.
      const std::uint32_t version = state.stateBlockSeen ? state.stateBlock.version : layout.monitorVersion;
      // One result byte and four for the version, which starts at byte 1.
      reply.resize(5);
      plat::PutU32(reply, 1, version);
      break;
    }
    case smon::SMON_WINDOW_STATE: {
      std::lock_guard guard(state.lock);
      reply.resize(3);
      plat::PutU16(reply, 1, state.stateBlockSeen ? state.stateBlock.windowState : smon::kWindowHidden);
      break;
    }
    case smon::SMON_WAKE: reply.push_back(1); break;
    // Requests for the window travel to it as its named events.
    case smon::SMON_SHOW:
      // Sent before a process is started, for a window that is already there.
      Signal(state.printerName, u"Show");
      // The window of a process started now is not there yet to take the signal.
      if (state.startWindows && state.startWindows()) {
        std::lock_guard guard(state.lock);
        state.showPending = true;
      }
      break;
    case smon::SMON_HIDE: Signal(state.printerName, u"Hide"); break;
    case smon::SMON_PRINT_LOG: Signal(state.printerName, u"IssLog"); break;
    case smon::SMON_ERROR_LOG: Signal(state.printerName, u"ErrLog"); break;
    case smon::SMON_CANCEL:
    case smon::SMON_CONTINUE:
    case smon::SMON_CONTINUE_COLOR:
    case smon::SMON_TAPE_LENGTH:
    case smon::SMON_TAPE_FRONT:
    case smon::SMON_PEEL_OFF:
      // Taken; the printer is steered from its panel, PJL status gives no way to do these.
      break;
    default: reply[0] = 0; break;
  }
  return reply;
}

namespace {

void OnStatusRequest(OU_SERVER_tag* server, OU_RECEIVED_MSG_tag* message, void* userData, const std::uint8_t* payload,
                     std::uint32_t length) {
  // The pointer Update registered. It stays valid because a server is closed before its state is
  // freed.
  auto& state = *static_cast<StatusServerState*>(userData);
  const std::vector<std::uint8_t> reply = HandleStatusCommand(state, {payload, length});
  RtouResponseMessage(server, message, reply.data(), std::uint32_t(reply.size()));
  RtouCloseMessage(server, message);
}

}  // namespace

PrinterStatusServers::~PrinterStatusServers() { StopAll(); }

void PrinterStatusServers::StopAll() {
  // Handles are closed before the map is cleared, since the callback uses the states the map owns.
  for (auto& [name, server] : servers_) RtouCloseServer(server.handle);
  servers_.clear();
}

// Can be called again whenever printers change: servers of printers that are gone are closed,
// missing ones are started, and the rest keep their state. Printers of another layout, or with a
// name too long for a server name, get none.
void PrinterStatusServers::Update() {
  std::vector<std::u16string> wanted;
  for (const plat::PrinterRecord& printer : plat::EnumPrinters())
    if (smon::LayoutOfDriver(printer.driverName) == &layout_ && printer.printerName.size() < OU_SERVER_NAME_UNITS)
      wanted.push_back(printer.printerName);
  for (auto it = servers_.begin(); it != servers_.end();) {
    if (std::find(wanted.begin(), wanted.end(), it->first) == wanted.end()) {
      // Close comes before erase, because erase frees the state that the callback points to.
      RtouCloseServer(it->second.handle);
      it = servers_.erase(it);
    } else {
      ++it;
    }
  }
  for (const std::u16string& name : wanted) {
    if (servers_.count(name)) continue;
    auto state = std::make_unique<StatusServerState>();
    state->layout = &layout_;
    state->printerName = name;
    state->startWindows = startWindows_;
    // The name is captured by value, since the list it comes from is gone when a request arrives.
    state->query = [name] { return AskPrinter(name); };
    // Held open by the server, so that the last job stays known after its port lets go.
    if (std::shared_ptr<PortJobBoard> jobs = PortJobBoard::Open(name)) state->job = [jobs] { return jobs->Read(); };
    OU_SERVER_tag* handle = RtouInitServerW(name.c_str());
    // The new state is dropped and no entry is made, so the next Update tries this printer again.
    if (!handle) continue;
    RtouSetMessageCallback(handle, OnStatusRequest, state.get());
    // Moving the pointer into the map leaves the state at the same address, so the one given to
    // the callback still holds.
    servers_[name] = Server{handle, std::move(state)};
  }
}

}  // namespace qlport
