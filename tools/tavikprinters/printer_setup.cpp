/*
 * Keeps the model definition, the drivers, the port monitor's port records and the printers in
 * step in the machine's store. A PortSpec becomes a fixed-size PortProperty stored under the
 * port's name, and a printer record then refers to it by that name. Adding writes the port before
 * the printer and takes a new port back if the printer is refused; removing goes the other way
 * round. The lookups and descriptions read the store afresh on each call and hold no copy of it.
 * Failures come back as sentences for the user, with an empty result for success.
 */
#include "tools/tavikprinters/printer_setup.h"

#include <algorithm>
#include <filesystem>

#include "libs/modelinfo/model_definition.h"
#include "platform/base/le_bytes.h"
#include "platform/base/text.h"
#include "platform/spool/last_error.h"
#include "platform/spool/port_monitors.h"
#include "platform/spool/printer_store.h"
#include "platform/spool/usb_printers.h"
#include "portmonitor/monitor/port_property.h"

namespace tavikprinters {
namespace {

// Each port of the monitor is a subkey here, named after the port, with its settings in one binary
// value called Property.
std::u16string PortsKey() {
  return std::u16string(plat::kPrintKeyPath) + u"\\Monitors\\" + std::u16string(kMonitorName) + u"\\Ports";
}

std::string Why(std::uint32_t code) {
  switch (code) {
    case plat::ERROR_ACCESS_DENIED: return "you may not change the printers (the machine settings file is not writable)";
    case plat::ERROR_INVALID_PRINTER_NAME: return "no such printer, or the name is empty, too long or holds \\ or ,";
    case plat::ERROR_PRINTER_ALREADY_EXISTS: return "a printer of that name exists";
    case plat::ERROR_UNKNOWN_PRINTER_DRIVER: return "the driver is not installed (run: tavikprinters install-model)";
    case plat::ERROR_MOD_NOT_FOUND: return "the driver's library cannot be loaded";
    default: return "the printer store answered error " + std::to_string(code);
  }
}

// AddPrinterWithPort compares the whole record byte for byte with stored ones, so each value set
// here counts. With a changed default, ports stored earlier no longer match, and a new printer for
// the same address gets a port with a suffix instead of sharing.
qlport::PortProperty PropertyOf(const PortSpec& port) {
  qlport::PortProperty p;
  switch (port.kind) {
    case PortSpec::Tcp:
      p.kind = qlport::kPortKindTcp;
      // What the port's own settings dialog gives a new raw port.
      qlport::SetFieldText(p.tcp.ipAddress, port.address.empty() ? port.host : port.address);
      // The host keeps the name as it was asked for, while ipAddress holds the dotted form:
      // localhost beside 127.0.0.1. For a dotted host both are the same text.
      qlport::SetFieldText(p.tcp.hostAddress, port.host);
      p.tcp.protocol = qlport::kProtocolRaw;
      p.tcp.rawPort = port.port;
      p.tcp.timeoutMs = 10000;
      p.tcp.commTimeouts.readTotalTimeoutConstant = 5000;
      p.tcp.commTimeouts.writeTotalTimeoutConstant = 5000;
      p.tcp.snmpDeviceIndex = 1;
      break;
    case PortSpec::File:
      p.kind = qlport::kPortKindFile;
      qlport::SetFieldText(p.filePrefix, u"JOB");
      qlport::SetFieldText(p.fileExtension, u"PRN");
      qlport::SetFieldText(p.fileFolder, port.folder);
      p.fileOutputEnabled = 1;
      break;
    case PortSpec::Null: p.kind = qlport::kPortKindNull; break;
  }
  return p;
}

// True for a key that opens even when its Property value is absent or of the wrong size, so an add
// passes over such a name instead of writing into it.
bool PortKeyExists(std::u16string_view name) {
  plat::RegKey key;
  return plat::RegKey::Open(plat::Hive::LocalMachine, PortsKey() + u"\\" + std::u16string(name), plat::KeyAccess::Read,
                            key) == plat::RegStatus::Success;
}

// Gives nothing for a port kept elsewhere, such as a USB port, which is how callers tell this
// monitor's ports from others.
std::optional<qlport::PortProperty> ReadPort(std::u16string_view name) {
  plat::RegKey key;
  // With an empty name the path would end at the Ports key itself and not at a port.
  if (name.empty() || plat::RegKey::Open(plat::Hive::LocalMachine, PortsKey() + u"\\" + std::u16string(name),
                                         plat::KeyAccess::Read, key) != plat::RegStatus::Success)
    return std::nullopt;
  std::vector<std::uint8_t> bytes;
  // The span below has a fixed extent, so the size must be proved equal before it is made.
  if (key.QueryBinary(u"Property", bytes) != plat::RegStatus::Success || bytes.size() != qlport::PortProperty::kSize)
    return std::nullopt;
  return qlport::PortProperty::FromBytes(std::span<const std::uint8_t, qlport::PortProperty::kSize>(bytes.data(), bytes.size()));
}

// A definition for trying the program: the chosen models, English, every character set, date
// and time format, serial numbering of digits and letters, the cutter and the GHS label wizard.
std::array<std::uint8_t, modelinfo::kRecordSize> DefaultDefinition(std::uint64_t installed) {
  // The record is addressed by byte offset, and whatever is not set below stays zero.
  std::array<std::uint8_t, modelinfo::kRecordSize> record{};
  // The 64-bit model word is stored as two halves, the low one first. Bits 11, 22, 23 and 24 give
  // 0x01C00800 at offset 0 and zero at offset 4.
  plat::PutU32(record, 0, static_cast<std::uint32_t>(installed));
  plat::PutU32(record, 4, static_cast<std::uint32_t>(installed >> 32));
  plat::PutWideText(record, 8, 32, u"Arial");
  plat::PutU32(record, 140, 0xFFFFFFFFu);
  plat::PutU32(record, 420, 1u << 1);
  plat::PutU32(record, 424, 2);
  // Fills the words at 428, 432, 436 and 440, ending where the next field starts at 444.
  for (std::size_t word = 0; word < 4; ++word) plat::PutU32(record, 428 + 4 * word, 0xFFFFFFFFu);
  plat::PutU32(record, 444, 0xFFFFFFFFu);
  plat::PutU32(record, 448, 0x3);  // ASCII digits and letters; the full-width forms are not offered
  plat::PutU32(record, 452, 1);
  plat::PutWideText(record, 456, 32, u"Kel QLP-A7");
  plat::PutWideText(record, 584, 32, u"Kel QLP-K7");
  // MD19: the safety-sign and construction-board wizards, offered on print-and-cut labels too.
  plat::PutU32(record, 712, 1);
  // MD21: the GHS label wizard, offered on print-and-cut labels, which every model here makes.
  plat::PutU32(record, 972, 1);
  return record;
}

Result WriteDefinition(const std::array<std::uint8_t, modelinfo::kRecordSize>& record) {
  if (modelinfo::WriteModelDefinition(record) != plat::RegStatus::Success)
    return "the model definition could not be written to the machine settings";
  return std::nullopt;
}

}  // namespace

const std::vector<ModelBuild>& ModelBuilds() {
  // Built once, on the first call, and never changed, so the pointers that FindBuild and
  // FindBuildByDriver give out stay valid while the program runs.
  static const std::vector<ModelBuild> builds = {
      {"K9", 23, u"Kel QLP-K9", "libqlk9gdi.so", "libqlk9ui.so"},
      {"A9", 22, u"Kel QLP-A9", "libqla9gdi.so", "libqla9ui.so"},
      {"W4", 24, u"Kel QLP-W4", "libqlw4gdi.so", "libqlw4ui.so"},
      {"A7", 11, u"Kel QLP-A7", "libqla7gdi.so", "libqla7ui.so"},
  };
  return builds;
}

const ModelBuild* FindBuild(std::string_view id) {
  // Case is ignored, so a7 finds A7. An unknown id gives null, which the caller has to test.
  for (const ModelBuild& b : ModelBuilds())
    if (plat::EqualsNoCase(plat::FromUtf8(std::string(id)), plat::FromUtf8(b.id))) return &b;
  return nullptr;
}

Result InstallModels(const std::vector<const ModelBuild*>& builds) {
  const std::filesystem::path folder = plat::GetPrinterDriverDirectory();
  // The libraries of all the models and of the monitor are looked for before the first
  // registration, so a missing file leaves the store as it was.
  for (const ModelBuild* b : builds)
    for (const char* library : {b->graphicsLibrary, b->uiLibrary})
      if (!std::filesystem::exists(folder / library))
        return std::string("driver library ") + library + " is missing in " + folder.string();
  if (!std::filesystem::exists(plat::ResolveDriverFile(kMonitorLibrary)))
    return "port monitor library " + plat::ToUtf8(kMonitorLibrary) + " is missing in " + folder.string();

  if (const auto e = plat::AddPrintMonitor(kMonitorName, kMonitorLibrary); e != plat::ERROR_SUCCESS) return Why(e);
  std::uint64_t installed = 0;
  for (const ModelBuild* b : builds) {
    plat::DriverRecord d;
    d.name = std::u16string(b->driverName);
    d.driverPath = plat::FromUtf8(b->graphicsLibrary);
    d.configFile = plat::FromUtf8(b->uiLibrary);
    if (const auto e = plat::AddPrinterDriver(d); e != plat::ERROR_SUCCESS) return Why(e);
    // The one is widened before the shift, as the model word has 64 bits.
    installed |= std::uint64_t{1} << b->bit;
  }
  // Written last, so that it names models whose drivers are already registered. It is built anew,
  // not merged with an earlier one: a call for K9 and W4 names just bits 23 and 24.
  return WriteDefinition(DefaultDefinition(installed));
}

Result SetModelInstalled(const ModelBuild& build, bool installed) {
  std::array<std::uint8_t, modelinfo::kRecordSize> record{};
  if (modelinfo::ReadModelDefinition(record.data()) != modelinfo::kResultOk) {
    // Without a readable definition no model is marked, so taking one out is already done and
    // nothing is written.
    if (!installed) return std::nullopt;
    // Starts with no models; the bit of the requested one is set below.
    record = DefaultDefinition(0);
  }
  // The high half is widened before it is shifted, or its bits would be lost. The rest of the
  // record goes back as it was read.
  std::uint64_t bits = plat::GetU32(record, 0) | std::uint64_t{plat::GetU32(record, 4)} << 32;
  if (installed) bits |= std::uint64_t{1} << build.bit;
  else bits &= ~(std::uint64_t{1} << build.bit);
  plat::PutU32(record, 0, static_cast<std::uint32_t>(bits));
  plat::PutU32(record, 4, static_cast<std::uint32_t>(bits >> 32));
  return WriteDefinition(record);
}

const ModelBuild* FindBuildByDriver(std::u16string_view driverName) {
  for (const ModelBuild& b : ModelBuilds())
    if (plat::EqualsNoCase(b.driverName, driverName)) return &b;
  return nullptr;
}

// Built from the host as given, not from the address it resolves to: localhost with port 9102
// makes KELTCP_localhost_9102. The name is settled when the port is made, and a later change of
// address does not rename it.
std::u16string PortName(const PortSpec& port, std::u16string_view printerName) {
  switch (port.kind) {
    case PortSpec::Tcp: return u"KELTCP_" + port.host + u"_" + plat::FromUtf8(std::to_string(port.port));
    case PortSpec::File: return u"KELFILE_" + std::u16string(printerName);
    case PortSpec::Null: break;
  }
  return u"KELNULL";
}

Result AddPrinterWithPort(std::u16string_view printerName, std::u16string_view driverName, const PortSpec& port,
                          std::u16string* madePortName) {
  // Rights, driver and printer name are checked before anything is written, so a refusal at these
  // steps needs no undoing.
  if (!plat::MayChangePrinters()) return Why(plat::ERROR_ACCESS_DENIED);
  if (!plat::GetPrinterDriver(driverName)) return Why(plat::ERROR_UNKNOWN_PRINTER_DRIVER);
  const auto printers = plat::EnumPrinters();
  if (std::any_of(printers.begin(), printers.end(), [&](const plat::PrinterRecord& r) { return r.printerName == printerName; }))
    return Why(plat::ERROR_PRINTER_ALREADY_EXISTS);
  // A port of the name is shared only when it is set as asked: the name of a TCP port stays when
  // its address is changed, and another printer's port is never changed by an add.
  const auto bytes = PropertyOf(port).ToBytes();
  const std::u16string baseName = PortName(port, printerName);
  std::u16string portName = baseName;
  bool shared = false;
  for (int n = 2; PortKeyExists(portName); ++n) {
    const auto existing = ReadPort(portName);
    if (existing && existing->ToBytes() == bytes) {
      shared = true;
      break;
    }
    // The number is put after the base name and not after the last try, so _3 follows _2 and not
    // _2_3.
    portName = baseName + u"_" + plat::FromUtf8(std::to_string(n));
  }
  if (!shared) {
    plat::RegKey key;
    if (plat::RegKey::Create(plat::Hive::LocalMachine, PortsKey() + u"\\" + portName, key) != plat::RegStatus::Success ||
        key.SetBinary(u"Property", bytes.data(), bytes.size()) != plat::RegStatus::Success) {
      // The key may have been made before its value failed to be written. Left behind, it would
      // hold the name without usable settings.
      plat::RegKey ports;
      if (plat::RegKey::Open(plat::Hive::LocalMachine, PortsKey(), plat::KeyAccess::ReadWrite, ports) == plat::RegStatus::Success)
        ports.DeleteTree(portName);
      return "the port could not be written to the machine settings";
    }
  }
  // The port is stored by now, so the printer never refers to one that is still to be written.
  plat::PrinterRecord r;
  r.printerName = std::u16string(printerName);
  r.driverName = std::u16string(driverName);
  r.portName = portName;
  if (const std::uint32_t status = plat::AddPrinter(r); status != plat::ERROR_SUCCESS) {
    plat::RegKey ports;
    // Takes back just a port made by this call; a shared one was there before and may serve
    // another printer.
    if (!shared && plat::RegKey::Open(plat::Hive::LocalMachine, PortsKey(), plat::KeyAccess::ReadWrite, ports) == plat::RegStatus::Success)
      ports.DeleteTree(portName);
    return Why(status);
  }
  if (madePortName) *madePortName = portName;
  return std::nullopt;
}

Result RemovePrinter(std::u16string_view printerName) {
  // This list is taken before the deletion and used after it: it still holds the removed printer's
  // port name, and the check for other users skips that printer by name.
  const auto printers = plat::EnumPrinters();
  const auto it = std::find_if(printers.begin(), printers.end(),
                               [&](const plat::PrinterRecord& r) { return r.printerName == printerName; });
  if (it == printers.end()) return "no printer is named " + plat::ToUtf8(printerName);
  if (const auto e = plat::DeletePrinter(printerName); e != plat::ERROR_SUCCESS) return Why(e);
  const bool portInUse = std::any_of(printers.begin(), printers.end(), [&](const plat::PrinterRecord& r) {
    // Port names are compared without regard to case, unlike printer names, so a port written in
    // other letters still counts as in use.
    return r.printerName != printerName && plat::EqualsNoCase(r.portName, it->portName);
  });
  plat::RegKey ports;
  // ReadPort succeeds just for a port with a record under this monitor, so a USB port or another
  // monitor's port is left alone.
  if (!portInUse && ReadPort(it->portName) &&
      plat::RegKey::Open(plat::Hive::LocalMachine, PortsKey(), plat::KeyAccess::ReadWrite, ports) == plat::RegStatus::Success)
    ports.DeleteTree(it->portName);
  return std::nullopt;
}

namespace {

// The name must match exactly, case included.
std::optional<plat::PrinterRecord> FindPrinter(std::u16string_view printerName) {
  for (plat::PrinterRecord& r : plat::EnumPrinters())
    if (r.printerName == printerName) return std::move(r);
  return std::nullopt;
}

}  // namespace

Result ConfigurePrinterPort(std::u16string_view printerName) {
  if (!plat::MayChangePrinters()) return Why(plat::ERROR_ACCESS_DENIED);
  const auto printer = FindPrinter(printerName);
  if (!printer) return "no printer is named " + plat::ToUtf8(printerName);
  std::u16string monitor;
  // The monitor is looked up from the port, not assumed to be this tool's, so the dialog of
  // whichever monitor serves the port is opened.
  if (plat::FindPortMonitor(printer->portName, &monitor) != plat::ERROR_SUCCESS)
    return "the port " + plat::ToUtf8(printer->portName) + " belongs to no port monitor";
  const plat::MonitorUi* ui = nullptr;
  // The load is tested first because ui is still null when it fails.
  if (plat::LoadMonitorUi(monitor, &ui) != plat::ERROR_SUCCESS || !ui->ConfigurePortUI)
    return "the port monitor " + plat::ToUtf8(monitor) + " has no settings dialog for its ports";
  // Closing the dialog with Cancel is not a failure and ends in success.
  if (!ui->ConfigurePortUI(nullptr, nullptr, printer->portName.c_str()))
    return "the port's settings could not be changed (error " + std::to_string(plat::GetLastError()) + ")";
  return std::nullopt;
}

// Empty both when no printer has the name and when its port has no readable record here; a caller
// that needs to tell them apart must look up the printer itself.
std::optional<PrinterPort> FindPrinterPort(std::u16string_view printerName) {
  const auto printer = FindPrinter(printerName);
  if (!printer) return std::nullopt;
  const auto port = ReadPort(printer->portName);
  if (!port) return std::nullopt;
  return PrinterPort{printer->portName, *port};
}

std::u16string DescribePort(const qlport::PortProperty& p) {
  switch (p.kind) {
    case qlport::kPortKindTcp:
      return u"tcp " + qlport::FieldText(p.tcp.hostAddress) + u":" + plat::FromUtf8(std::to_string(p.tcp.rawPort));
    case qlport::kPortKindFile: return u"file " + qlport::FieldText(p.fileFolder);
    case qlport::kPortKindNull: return u"null";
    default: return u"other";
  }
}

std::optional<std::u16string> DescribePrinterPort(std::u16string_view printerName) {
  const auto port = FindPrinterPort(printerName);
  if (!port) return std::nullopt;
  return DescribePort(port->property);
}

std::vector<PrinterLine> ListPrinters() {
  std::vector<PrinterLine> lines;
  for (const plat::PrinterRecord& r : plat::EnumPrinters()) {
    const auto port = ReadPort(r.portName);
    std::u16string description = port ? DescribePort(*port) : u"(no such port)";
    // A port without a record here may still be a USB printer's. It is matched by the port name
    // made from the device's number, and the first description stays when no device fits.
    if (!port) {
      for (const auto& d : plat::EnumUsbPrinters())
        if (plat::EqualsNoCase(plat::UsbPortName(d.portNumber), r.portName)) description = u"usb " + d.instanceId;
    }
    lines.push_back({r.printerName, r.driverName, r.portName, description});
  }
  return lines;
}

}  // namespace tavikprinters
