// The user-interface library's calls and its configuration-channel client.
#include "portmonitor/ui/port_ui.h"

#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

#include "platform/base/codepage.h"
#include "platform/base/text.h"
#include "platform/net/address.h"
#include "platform/spool/last_error.h"
#include "portmonitor/monitor/build_settings.h"
#include "portmonitor/monitor/xcv_records.h"
#include "portmonitor/ui/port_dialogs.h"

namespace qlport::ui {
namespace {

// ConfigurePortUI asks again on this status alone; any other refusal ends the call.
constexpr std::uint32_t kBusy = 3008;  // the monitor's answer while a job runs on the port
// Host text is cut to this many code-page bytes before it is looked up.
constexpr std::size_t kMaxHostBytes = 48;

// Keeps the current sheet in a function-local static, built on first use, and returns it by
// reference so that SetPortSheet can assign through it.
PortSheetFn& Sheet() {
  static PortSheetFn sheet = [](plat::Window* parent, UiPortRecord& record) { return ShowPortSheet(parent, record); };
  return sheet;
}

// Process-wide bound that SetBusyPortWait sets; while it is empty, ConfigurePortUI keeps asking
// for as long as the port is busy.
std::optional<std::chrono::milliseconds>& BusyWait() {
  static std::optional<std::chrono::milliseconds> limit;
  return limit;
}

// Stores the error and yields the 0 that the interface calls return on failure, so a caller can
// write "return Fail(code)".
plat::MonitorBool Fail(std::uint32_t error) {
  plat::SetLastError(error);
  return 0;
}

// A null argument becomes empty text, since building a string from a null pointer is undefined.
std::u16string Text(const char16_t* text) { return text ? std::u16string(text) : std::u16string(); }

// Sends one changing command and turns its outcome into the call's result.
plat::MonitorBool SendChange(XcvClient& xcv, const char16_t* command, const std::vector<std::uint8_t>& record) {
  std::uint32_t status = 0;
  // Data has already stored the last error here. Going through Fail would overwrite it with the 0
  // still in status.
  if (!xcv.Data(command, record, nullptr, &status)) return 0;
  return status == 0 ? 1 : Fail(status);
}

}  // namespace

PortProperty DefaultPortProperty() {
  PortProperty p;
  p.kind = kPortKindTcp;
  SetFieldText(p.filePrefix, u"ROZ");
  SetFieldText(p.fileExtension, u"PRN");
  // The temporary-files folder of this system stands where the other system keeps its own.
  const char* tmp = std::getenv("TMPDIR");
  // An unset, empty or relative TMPDIR, such as "tmp", falls back to /tmp, so the stored folder
  // does not depend on a process's working directory.
  SetFieldText(p.fileFolder, plat::FromUtf8(tmp && *tmp == '/' ? tmp : "/tmp"));
  p.fileOutputEnabled = 1;
  TcpPortSettings& t = p.tcp;
  t.protocol = kProtocolRaw;
  t.timeoutMs = 10000;
  t.commTimeouts = {0, 0, 5000, 0, 5000};
  t.rawPort = 9100;
  SetFieldText(t.snmpCommunity, u"public");
  t.snmpDeviceIndex = 1;
  return p;
}

int ParseDecimal(std::u16string_view text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == u' ' || text[i] == u'\t')) ++i;
  bool negative = false;
  // One sign at most is taken. A blank after it ends the number, so "- 5" has no digits and gives
  // 0.
  if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) negative = text[i++] == u'-';
  long long value = 0;
  for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
    value = value * 10 + (text[i] - u'0');
    // Clamping after each digit keeps the next multiplication inside long long however many digits
    // follow, and the result inside int: "99999999999" gives 2147483647, and -2147483647 with a
    // minus sign.
    if (value > 0x7FFFFFFF) value = 0x7FFFFFFF;
  }
  return int(negative ? -value : value);
}

OctetRange OctetRangeAt(int position) { return position == 1 ? OctetRange{1, 223} : OctetRange{0, 255}; }

OctetCheck CheckOctet(int value, int position) {
  const OctetRange range = OctetRangeAt(position);
  // The range is tested first: 224 in position 1 is OutOfRange, while 127 lies within 1 to 223 and
  // goes on to the reserved test, as 255 does in position 4.
  if (value < range.low || value > range.high) return OctetCheck::OutOfRange;
  if ((position == 1 && value == 127) || (position == 4 && value == 255)) return OctetCheck::Reserved;
  return OctetCheck::Holds;
}

bool ResolveToDottedText(std::u16string_view host, std::array<char16_t, 16>& address) {
  std::string ansi = plat::EncodeCodePage(host, plat::kCodePageWestern).bytes;
  if (ansi.size() > kMaxHostBytes) ansi.resize(kMaxHostBytes);
  if (ansi.empty()) return false;
  // Dotted text is read as the monitor reads it (so "010" is ten) and stored in its plain form.
  const auto ip = plat::ResolveIpv4(ansi);
  if (!ip) return false;
  const std::u16string dotted = plat::FromUtf8(plat::FormatIpv4(*ip));
  if (dotted.size() >= address.size()) {
    plat::SetLastError(plat::ERROR_INSUFFICIENT_BUFFER);
    return false;
  }
  SetFieldText(address, dotted);
  return true;
}

bool HasForbiddenCharacter(std::u16string_view name) {
  return name.find_first_of(u"\\/:*?\"<>|") != std::u16string_view::npos;
}

// A repeated name is the one refusal for which this function itself stores an error code; the
// other two return false without setting one.
bool PortNameIsNew(std::u16string_view fullName, std::u16string_view) {
  if (HasForbiddenCharacter(fullName)) return false;
  // Only this machine's spooler is served; its port list is what the name must not repeat.
  std::vector<plat::PortEntry> ports;
  if (plat::EnumPorts(ports) != plat::ERROR_SUCCESS) return false;
  for (const plat::PortEntry& p : ports) {
    if (plat::EqualsNoCase(p.portName, fullName)) {
      plat::SetLastError(kErrorAlreadyExists);
      return false;
    }
  }
  return true;
}

XcvClient::~XcvClient() {
  // Closing keeps the caller's last error.
  const std::uint32_t error = plat::GetLastError();
  plat::CloseXcv(channel_);
  plat::SetLastError(error);
}

bool XcvClient::Open(std::u16string_view server, std::u16string_view name, bool port) {
  printerName_.clear();
  // With server "\\host" and port "P" the result is "\\host\,XcvPort P"; without a server it is
  // ",XcvPort P".
  if (!server.empty()) printerName_ = std::u16string(server) + u"\\";
  printerName_ += port ? u",XcvPort " : u",XcvMonitor ";
  printerName_ += name;
  const std::uint32_t r = plat::OpenXcv(printerName_, true, &channel_);
  if (r != plat::ERROR_SUCCESS) plat::SetLastError(r);
  return r == plat::ERROR_SUCCESS;
}

bool XcvClient::Data(const char16_t* command, const std::vector<std::uint8_t>& input,
                     std::vector<std::uint8_t>* output, std::uint32_t* status) {
  std::uint32_t needed = 0;
  // The output vector is not grown: its size at the call is the room offered, so the caller must
  // size it first. A command the monitor refuses still returns true here, with the refusal in
  // status.
  const std::uint32_t r =
      plat::XcvData(channel_, command, input.empty() ? nullptr : input.data(), std::uint32_t(input.size()),
                    output ? output->data() : nullptr, output ? std::uint32_t(output->size()) : 0, &needed, status);
  if (r != plat::ERROR_SUCCESS) plat::SetLastError(r);
  return r == plat::ERROR_SUCCESS;
}

void SetBusyPortWait(std::optional<std::chrono::milliseconds> limit) { BusyWait() = limit; }

void SetPortSheet(PortSheetFn sheet) {
  // An empty function brings back the built-in sheet, so Sheet() is not left without a target,
  // which would throw when called.
  Sheet() = sheet ? std::move(sheet)
                  : [](plat::Window* parent, UiPortRecord& record) { return ShowPortSheet(parent, record); };
}

plat::MonitorBool AddPortUI(const char16_t* server, void* parent, const char16_t* monitorName, char16_t**) {
  XcvClient xcv;
  // The channel is opened before the sheet is shown, so a failure to reach the monitor ends the
  // call before the user has typed anything.
  if (!xcv.Open(Text(server), Text(monitorName), false)) return 0;
  UiPortRecord record;
  record.server = Text(server);
  record.property = DefaultPortProperty();
  // Both 0 (Cancel) and -1 (not shown) count as cancelled, and nothing has been sent to the
  // monitor by then.
  if (Sheet()(static_cast<plat::Window*>(parent), record) != 1) return Fail(kErrorCancelled);
  // A sheet set through SetPortSheet can return 1 without having filled in newName.
  if (record.PortName().empty()) return Fail(plat::ERROR_INVALID_PARAMETER);
  return SendChange(xcv, u"AddPort", FullPortRecord(record.PortName(), record.property, ThisBuild().portSignature));
}

plat::MonitorBool ConfigurePortUI(const char16_t* server, void* parent, const char16_t* portName) {
  XcvClient xcv;
  if (!xcv.Open(Text(server), Text(portName), true)) return 0;
  UiPortRecord record;
  record.name = Text(portName);
  record.server = Text(server);
  std::vector<std::uint8_t> answer(kFullPortRecordSize, 0);
  const auto start = std::chrono::steady_clock::now();
  for (;;) {
    // The loop takes a port name in the record as the sign of success, so bytes left from an
    // earlier round must not be mistaken for an answer.
    std::fill(answer.begin(), answer.end(), 0);
    std::uint32_t status = 0;
    if (!xcv.Data(u"GetConfigInfo", ConfigInfoRequest(), &answer, &status)) return 0;
    if (!RecordPortName(answer).empty()) break;
    // A job on the port holds its settings until it ends; any other answer will not change.
    if (status != kBusy) return Fail(status != 0 ? status : plat::ERROR_INVALID_PARAMETER);
    // Tested after an answer and before the sleep, so a bound of 0 still asks once. A bound of 300
    // ms ends at the first busy answer at or past 300 ms, not at that exact moment.
    if (BusyWait() && std::chrono::steady_clock::now() - start >= *BusyWait()) return Fail(kBusy);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  PortConfig config;
  ReadPortConfigRecord(answer, &config);
  record.property = config.property;
  // A sheet that was not shown changed nothing, so the call succeeds without sending. Cancel
  // returns 0 and goes on below.
  if (Sheet()(static_cast<plat::Window*>(parent), record) == -1) return 1;
  // Sent whichever button closed the sheet: the Option dialog writes into the record at once.
  const auto back = record.property.ToBytes();
  // The property block starts at byte 144 of the record. The bytes outside it go back as the
  // monitor sent them, the port name among them.
  std::copy(back.begin(), back.end(), answer.begin() + 144);
  std::uint32_t status = 0;
  if (!xcv.Data(u"ConfigPort", answer, nullptr, &status)) return 0;
  // The result says only that the monitor was reached; what it answered is left as the last
  // error for a caller that reads the port back.
  if (status != 0) plat::SetLastError(status);
  return 1;
}

plat::MonitorBool DeletePortUI(const char16_t* server, void*, const char16_t* portName) {
  XcvClient xcv;
  if (!xcv.Open(Text(server), Text(portName), true)) return 0;
  return SendChange(xcv, u"DeletePort", DeletePortRecord(Text(portName)));
}

const plat::MonitorUi* MonitorUiTable() {
  // Static, so the returned pointer stays valid after the call.
  static const plat::MonitorUi table = {sizeof(plat::MonitorUi), &AddPortUI, &ConfigurePortUI, &DeletePortUI};
  return &table;
}

}  // namespace qlport::ui
