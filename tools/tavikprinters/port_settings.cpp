/*
 * Checks the TCP host and printer name given on a command line, and moves a stored network port to
 * another address without showing its dialog. CheckTcpHost has to run before SetPrinterAddress,
 * which copies the host and address it leaves in the PortSpec and later compares them as text. For
 * the change, a callback stands in for the port's settings page while the monitor's configuration
 * call runs. The store is then read again through FindPrinterPort, because the call's answer alone
 * does not show that the record was written.
 */
#include "tools/tavikprinters/port_settings.h"

#include <algorithm>
#include <array>

#include "platform/base/text.h"
#include "platform/net/address.h"
#include "platform/spool/last_error.h"
#include "platform/spool/printer_store.h"
#include "portmonitor/ui/port_ui.h"

namespace tavikprinters {
namespace {

std::string Quoted(std::u16string_view name) { return "'" + plat::ToUtf8(name) + "'"; }

// The store's answer to a change, for the message that says it was not made.
std::string StoreReason(std::uint32_t error) {
  switch (error) {
    // Reached when the configuration call succeeded and left no error, yet the port read back
    // differs from what was asked.
    case plat::ERROR_SUCCESS: return "the port monitor did not store it";
    case plat::ERROR_ACCESS_DENIED: return "you may not change the printers (the machine settings file is not writable)";
    case 1013: return "the machine settings could not be written (another program may hold them)";
    default: return "the port monitor answered error " + std::to_string(error);
  }
}

}  // namespace

Result CheckTcpHost(PortSpec& port) {
  const std::string host = plat::ToUtf8(port.host);
  // An empty address says that the host is itself the dotted address, so a value from an earlier
  // check must not stay.
  port.address.clear();
  // Text of digits and dots alone is not looked up as a name: 127.1 is refused here, while
  // 0x7f.0.0.1 holds an x and goes to the resolver.
  if (host.find_first_not_of("0123456789.") == std::string::npos) {
    const auto numbers = plat::DottedNumbers(host);
    if (!numbers) return "--tcp: " + host + " is not an IPv4 address of four numbers of one to three digits";
    for (int position = 1; position <= 4; ++position) {
      const int value = int((*numbers)[position - 1]);
      if (qlport::ui::CheckOctet(value, position) == qlport::ui::OctetCheck::OutOfRange) {
        const auto range = qlport::ui::OctetRangeAt(position);
        return "--tcp: the number " + std::to_string(position) + " of " + host + " must be from " +
               std::to_string(range.low) + " to " + std::to_string(range.high);
      }
    }
    port.host = plat::FromUtf8(plat::FormatIpv4(*plat::ParseIpv4(host)));
    return std::nullopt;
  }
  // Room for the longest dotted address, 15 characters, and its terminator.
  std::array<char16_t, 16> address{};
  if (!qlport::ui::ResolveToDottedText(port.host, address)) return "--tcp: the host name " + host + " cannot be resolved";
  port.address = qlport::FieldText(address);
  return std::nullopt;
}

Result PrinterNameRefusal(std::u16string_view name, const PortSpec& port) {
  const std::string field = "printer name " + Quoted(name) + ": ";
  // An empty name is refused here too, since the search finds nothing in it either.
  if (name.find_first_not_of(u' ') == std::u16string_view::npos) return field + "a printer's name needs more than blanks";
  if (name == u"." || name == u"..") return field + "a printer's name may not be . or .., which name folders";
  if (name.size() > plat::kMaxPrinterNameChars)
    return field + "a printer's name has at most " + std::to_string(plat::kMaxPrinterNameChars) + " characters";
  for (const char16_t c : {u'\\', u',', u'/'})
    if (name.find(c) != std::u16string_view::npos)
      return field + "a printer's name may not hold " + plat::ToUtf8(std::u16string(1, c));
  // The check covers the whole port name, such as KELFILE_A:B. The other kinds leave the printer's
  // name out of the port's, so A:B passes for them.
  if (port.kind == PortSpec::File && qlport::ui::HasForbiddenCharacter(PortName(port, name)))
    return field + "a printer printing into files names its port after it, which may not hold \\ : * ? \" < > |";
  return std::nullopt;
}

Result SetPrinterAddress(std::u16string_view printerName, const PortSpec& address, std::chrono::milliseconds busyWait) {
  const std::string printer = plat::ToUtf8(printerName);
  const auto before = FindPrinterPort(printerName);
  if (!before) return "no printer is named " + printer + ", or its port is none of this monitor's";
  if (before->property.kind != qlport::kPortKindTcp) return "the port of " + printer + " is no network port";
  const std::u16string ip = address.address.empty() ? address.host : address.address;
  bool shown = false;
  // The callback refers to locals of this function, so it has to be taken out again before any
  // return that follows.
  qlport::ui::SetPortSheet([&](plat::Window*, qlport::ui::UiPortRecord& record) {
    if (record.property.kind != qlport::kPortKindTcp) return -1;
    shown = true;
    qlport::SetFieldText(record.property.tcp.hostAddress, address.host);
    qlport::SetFieldText(record.property.tcp.ipAddress, ip);
    record.property.tcp.rawPort = address.port;
    return 1;
  });
  qlport::ui::SetBusyPortWait(busyWait);
  // Cleared first and read straight after the call, so that the error belongs to this change and
  // not to an earlier one or to the resets below.
  plat::SetLastError(plat::ERROR_SUCCESS);
  const bool sent = qlport::ui::ConfigurePortUI(nullptr, nullptr, before->name.c_str());
  const std::uint32_t error = plat::GetLastError();
  qlport::ui::SetBusyPortWait(std::nullopt);
  qlport::ui::SetPortSheet(nullptr);
  if (!sent && error == plat::ERROR_PRINT_MONITOR_IN_USE) {
    // The cast drops the fraction: a wait of 1500 ms is reported as 1 second.
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(busyWait).count();
    return "the port " + plat::ToUtf8(before->name) + " of " + printer + " is printing a job; after waiting " +
           std::to_string(seconds) + " seconds for it to end the change was not made";
  }
  if (!sent) return "the port's settings could not be changed (error " + std::to_string(error) + ")";
  // The call can succeed without the callback having met a TCP record, in which case nothing was
  // filled in.
  if (!shown) return "the port of " + printer + " is no network port";
  const auto after = FindPrinterPort(printerName);
  const bool made = after && after->property.kind == qlport::kPortKindTcp &&
                    qlport::FieldText(after->property.tcp.hostAddress) == address.host &&
                    qlport::FieldText(after->property.tcp.ipAddress) == ip && after->property.tcp.rawPort == address.port;
  if (!made) return "the change was not made: " + StoreReason(error);
  return std::nullopt;
}

}  // namespace tavikprinters
