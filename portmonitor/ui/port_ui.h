#pragma once
// The port monitor's user-interface library: adding, configuring and deleting a port of the
// monitor through the spooler's configuration channel (Xcv), with the port dialogs in between.
// It never touches the port store itself.

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/spool/monitor_interface.h"
#include "platform/spool/port_monitors.h"
#include "portmonitor/monitor/port_property.h"

namespace plat {
class Window;
}

namespace qlport::ui {

inline constexpr std::uint32_t kErrorCancelled = 1223;
inline constexpr std::uint32_t kErrorAlreadyExists = 183;
inline constexpr std::size_t kMaxNewNameChars = 256;
// Address the octet fields of a new port start with.
inline constexpr char16_t kFactoryAddress[] = u"192.168.1.200";

// The port being added or configured.
struct UiPortRecord {
  std::u16string name;     // the existing port (configure); empty when adding
  std::u16string server;   // the server the caller named, or empty
  std::u16string newName;  // the full name chosen in the dialog (add)
  PortProperty property;
  // Dialog state of the port page.
  std::uint32_t notifyChanges = 0;
  std::uint32_t crossCheck = 0;
  std::uint32_t messagesOn = 0;
  std::uint32_t focusPending = 0;
  std::uint32_t focusControl = 0;

  std::u16string PortName() const { return !name.empty() ? name : newName; }
};

// The settings of a new port: TCP/IP raw on 9100 with the usual time-outs.
PortProperty DefaultPortProperty();

// Leading blanks, one sign, decimal digits up to the first other character; 0 without digits.
int ParseDecimal(std::u16string_view text);

// The rule for one number of a typed IPv4 address (position 1 to 4): the first from 1 to 223,
// the others from 0 to 255; 127 first (loopback) and 255 last (broadcast) are reserved.
enum class OctetCheck { Holds, OutOfRange, Reserved };
struct OctetRange {
  int low, high;
};
OctetRange OctetRangeAt(int position);
OctetCheck CheckOctet(int value, int position);

// Host text to a dotted address: dotted text is read by plat::ParseIpv4, other text resolved as
// a name; the address is written in its plain form. False when nothing resolves, or
// (ERROR_INSUFFICIENT_BUFFER) when the result does not fit the 16-character field.
bool ResolveToDottedText(std::u16string_view host, std::array<char16_t, 16>& address);

// The forbidden characters of port names: \ / : * ? " < > |
bool HasForbiddenCharacter(std::u16string_view name);
// False for a forbidden character, an unreadable port list or (ERROR_ALREADY_EXISTS) a name the
// spooler's ports already hold in any letter case.
bool PortNameIsNew(std::u16string_view fullName, std::u16string_view server);

// The channel to the monitor (`port` false) or to a port, opened with the right to change ports.
class XcvClient {
 public:
  XcvClient() = default;
  ~XcvClient();
  XcvClient(const XcvClient&) = delete;
  XcvClient& operator=(const XcvClient&) = delete;
  // "[server\],XcvMonitor name" or "[server\],XcvPort name"; false with the spooler's error.
  bool Open(std::u16string_view server, std::u16string_view name, bool port);
  // The call's own failure as the last error and false; otherwise true with the command's status.
  bool Data(const char16_t* command, const std::vector<std::uint8_t>& input, std::vector<std::uint8_t>* output,
            std::uint32_t* status);
  const std::u16string& printerName() const { return printerName_; }

 private:
  plat::XcvChannel* channel_ = nullptr;
  std::u16string printerName_;
};

// The sheet the calls show; replaced by tests, and by tavikprinters to set an address without a
// window. 1 after OK, 0 after Cancel, -1 when not shown.
using PortSheetFn = std::function<int(plat::Window* parent, UiPortRecord& record)>;
void SetPortSheet(PortSheetFn sheet);

// How long ConfigurePortUI asks again while a job holds the port: none (the printer's settings
// window opens the page when the job has ended), or a bound after which the call fails with
// ERROR_PRINT_MONITOR_IN_USE, for a program that must not wait on a printer.
void SetBusyPortWait(std::optional<std::chrono::milliseconds> limit);

plat::MonitorBool AddPortUI(const char16_t* server, void* parent, const char16_t* monitorName, char16_t** portName);
plat::MonitorBool ConfigurePortUI(const char16_t* server, void* parent, const char16_t* portName);
plat::MonitorBool DeletePortUI(const char16_t* server, void* parent, const char16_t* portName);

// The library's table.
const plat::MonitorUi* MonitorUiTable();

}  // namespace qlport::ui
