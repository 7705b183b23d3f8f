#pragma once
// The command line's side of a port's settings: what the port's own settings page would refuse
// of a name or an address, said for the option that gave it, and the address change made through
// the port monitor's configuration call and read back from the store.

#include <chrono>
#include <string_view>

#include "tools/tavikprinters/printer_setup.h"

namespace tavikprinters {

// The host of a TCP port: four decimal numbers in the page's ranges (loopback and broadcast
// addresses stay open for a print server or a tunnel on this machine), written back in their
// plain form, or a name that resolves, whose address goes into `address`.
Result CheckTcpHost(PortSpec& port);

// What a printer's name may not be: it names the printer's key in the store and its files (its
// FILE port, its status settings).
Result PrinterNameRefusal(std::u16string_view name, const PortSpec& port);

// How long an address change waits for a job that holds the port.
inline constexpr std::chrono::seconds kBusyPortWait{10};

// Gives the printer's network port the host and raw port of `address` (checked by CheckTcpHost)
// through the port monitor, then reads the port back: a change the monitor or the store did not
// make is a failure with its reason.
Result SetPrinterAddress(std::u16string_view printerName, const PortSpec& address,
                         std::chrono::milliseconds busyWait = kBusyPortWait);

}  // namespace tavikprinters
