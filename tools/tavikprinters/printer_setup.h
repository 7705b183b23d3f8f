#pragma once
// What tavikprinters does to the spooler's printer store: installs the model definition with the
// drivers and the port monitor, and adds, lists and removes printers with their ports.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "portmonitor/monitor/port_property.h"

namespace tavikprinters {

// A model this installation has a driver for.
struct ModelBuild {
  const char* id;            // K9, A9, W4, A7
  int bit;                   // its bit of the model word
  std::u16string_view driverName;
  const char* graphicsLibrary;
  const char* uiLibrary;
};
const std::vector<ModelBuild>& ModelBuilds();
const ModelBuild* FindBuild(std::string_view id);
const ModelBuild* FindBuildByDriver(std::u16string_view driverName);

// The monitor that serves the ports this tool makes, and its library.
inline constexpr std::u16string_view kMonitorName = u"Kel QLP-K9 TCP/IP Port";
inline constexpr std::u16string_view kMonitorLibrary = u"libqlk9port.so";

struct PortSpec {
  enum Kind { Tcp, File, Null } kind = Null;
  std::u16string host;       // Tcp: a name, or a dotted address in its plain form
  std::u16string address;    // Tcp: the dotted address the host name stands for; empty for a dotted host
  std::uint16_t port = 9100; // Tcp
  std::u16string folder;     // File: an absolute folder
};

// The outcome of an operation: empty when it succeeded, else what went wrong, in words.
using Result = std::optional<std::string>;

// Registers the port monitor and the drivers of `builds` (their libraries must be in the driver
// folder), then writes the model definition naming those models as installed.
Result InstallModels(const std::vector<const ModelBuild*>& builds);

// Marks the model installed (or not) in the model definition, writing a first definition when
// there is none.
Result SetModelInstalled(const ModelBuild& build, bool installed);

// The port's name in the store: one per TCP address, one FILE port per printer, one NULL port.
// A port of that name whose settings are not the ones asked for is another printer's, and the
// new printer's port takes the first free name with "_2", "_3" ... after it.
std::u16string PortName(const PortSpec& port, std::u16string_view printerName);

// Checks everything first and writes only then: the port (or shares an existing one of that name
// whose settings are the ones asked for), then the printer on it. A refusal changes nothing. The
// name of the port it made or shared is put into `portName`.
Result AddPrinterWithPort(std::u16string_view printerName, std::u16string_view driverName, const PortSpec& port,
                          std::u16string* portName = nullptr);
// Removes the printer, and its port when no other printer uses it.
Result RemovePrinter(std::u16string_view printerName);

// Opens the settings dialog of the printer's port that its port monitor offers (the monitor's
// ConfigurePortUI), which stores what the user confirms through the monitor itself.
Result ConfigurePrinterPort(std::u16string_view printerName);

// The printer's port as it is stored, when it is one of this monitor's.
struct PrinterPort {
  std::u16string name;
  qlport::PortProperty property;
};
std::optional<PrinterPort> FindPrinterPort(std::u16string_view printerName);

// A port's settings in the words of `list` ("tcp HOST:PORT", "file FOLDER", ...).
std::u16string DescribePort(const qlport::PortProperty& port);
// The printer's port as it is stored, in those words.
std::optional<std::u16string> DescribePrinterPort(std::u16string_view printerName);

struct PrinterLine {
  std::u16string name, driver, port, portDescription;
};
std::vector<PrinterLine> ListPrinters();

}  // namespace tavikprinters
