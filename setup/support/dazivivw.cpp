// libdazivivw64.so: the printer-setup support library over this system's printer store, port
// monitors and model definition. Each entry does what its counterpart does for the wizard, in
// the store's terms; what has no counterpart here is said beside it.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "platform/base/path.h"
#include "platform/base/text.h"
#include "platform/color/color_transform.h"
#include "platform/spool/last_error.h"
#include "platform/spool/printer_store.h"
#include "platform/spool/usb_printers.h"
#include "platform/system/user_service.h"
#include "setup/support/support_lib.h"
#include "setup/support/support_table.h"
#include "tools/tavikprinters/printer_setup.h"

namespace kpssetup {
namespace {

namespace fs = std::filesystem;

thread_local std::int32_t g_error = kSupportUnknown;

std::int32_t Fail(std::int32_t code) {
  g_error = code;
  return 0;
}
std::int32_t Succeed() {
  g_error = kSupportNoError;
  return 1;
}

std::int32_t FromStore(std::uint32_t status) {
  switch (status) {
    case plat::ERROR_SUCCESS: return kSupportNoError;
    case plat::ERROR_ACCESS_DENIED: return kSupportNoPermission;
    case plat::ERROR_PRINTER_ALREADY_EXISTS: return kSupportDuplicateName;
    case plat::ERROR_INVALID_PRINTER_NAME: return kSupportInvalidName;
    case plat::ERROR_INVALID_PARAMETER: return kSupportInvalidParameter;
    case plat::ERROR_NOT_ENOUGH_MEMORY: return kSupportNotEnoughMemory;
    default: return kSupportNoDetail;
  }
}

std::u16string Text(const char16_t* text) { return text ? std::u16string(text) : std::u16string(); }
fs::path PathOf(const char16_t* text) { return fs::path(plat::ToUtf8(Text(text))); }

std::uint32_t GiveList(const std::vector<std::u16string>& names, char16_t* list, std::uint32_t chars) {
  const std::u16string joined = CSupportLib::JoinList(names);
  if (list && chars >= joined.size()) std::copy(joined.begin(), joined.end(), list);
  return static_cast<std::uint32_t>(joined.size());
}

bool IsColourProfile(const fs::path& file) {
  std::string ext = file.extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return ext == ".icm" || ext == ".icc";
}

// Copies a file of the medium into place; one that is already there (the medium's folder may be
// the installed one) counts as copied. False with FILE_NOT_FOUND when it is nowhere.
bool Place(const fs::path& sourceFolder, std::u16string_view name, const fs::path& targetFolder) {
  if (name.empty()) return true;
  const fs::path file = plat::ToUtf8(name);
  const fs::path source = sourceFolder / file;
  const fs::path target = targetFolder / file;
  std::error_code ec;
  if (fs::exists(source, ec)) {
    if (fs::exists(target, ec) && fs::equivalent(source, target, ec)) return true;
    fs::create_directories(targetFolder, ec);
    if (fs::copy_file(source, target, fs::copy_options::overwrite_existing, ec)) return true;
    return Fail(kSupportNoDetail);
  }
  if (fs::exists(target, ec)) return true;
  return Fail(kSupportFileNotFound);
}

// Dependent files: colour profiles go where the colour transforms look for them, the others
// beside the drivers.
bool PlaceDependents(const char16_t* folder, FileNameList list) {
  if (!list) return true;
  const fs::path source = PathOf(folder);
  for (const char16_t* p = list; *p; p += std::char_traits<char16_t>::length(p) + 1) {
    const bool profile = IsColourProfile(plat::ToUtf8(p));
    if (!Place(source, p, profile ? plat::ColorProfileFolder() : plat::GetPrinterDriverDirectory())) return false;
  }
  return true;
}

bool IsModelPrinter(const plat::PrinterRecord& r, std::u16string_view model) { return plat::EqualsNoCase(r.driverName, model); }

// ---- the entries ----

std::int32_t OsCode() { return GetOsCode() << 8; }

std::int32_t LastError(std::int32_t* code) {
  if (code) *code = g_error;
  return 1;
}

std::int32_t MayManagePrinters() { return plat::MayChangePrinters() ? 1 : 0; }

// Nothing here needs a restart: every process reads the printer store afresh and loads drivers
// and monitors on use.
std::int32_t Restart() { return 1; }

std::int32_t Version(const char16_t** engine, const char16_t** ui) {
  if (engine) *engine = u"Ver2.70.00 for Linux";
  if (ui) *ui = u"";
  return 1;
}

std::int32_t InstallDriver(const char16_t* model, const DriverSetupRecord* r, std::uint32_t, std::uint32_t, std::uint32_t) {
  if (!model || !r) return Fail(kSupportInvalidParameter);
  const fs::path source = PathOf(r->sourceFolder);
  const fs::path drivers = plat::GetPrinterDriverDirectory();
  for (const char16_t* file : {r->driverFile, r->graphicsFile, r->userInterfaceFile, r->userModeFile, r->dataFile, r->helpFile})
    if (!Place(source, Text(file), drivers)) return 0;
  if (!PlaceDependents(r->dependFolder, r->dependFiles)) return 0;
  // Language monitors have no counterpart: the port monitor talks to the printer itself.
  plat::DriverRecord d;
  d.name = model;
  d.driverPath = Text(r->driverFile);
  d.configFile = Text(r->userInterfaceFile);
  d.dataFile = Text(r->dataFile);
  d.helpFile = Text(r->helpFile);
  if (const auto e = plat::AddPrinterDriver(d); e != plat::ERROR_SUCCESS) return Fail(FromStore(e));
  if (const auto* build = tavikprinters::FindBuildByDriver(model)) {
    if (tavikprinters::SetModelInstalled(*build, true)) return Fail(kSupportNoDetail);
  }
  return Succeed();
}

// The model's printers go first (each with its port when no other printer uses it), then the
// driver; the model leaves the model definition.
std::int32_t RemoveDriver(const char16_t* model, const DriverSetupRecord*, std::uint32_t, std::uint32_t) {
  if (!model) return Fail(kSupportInvalidParameter);
  for (const auto& r : plat::EnumPrinters())
    if (IsModelPrinter(r, model)) tavikprinters::RemovePrinter(r.printerName);
  const auto e = plat::DeletePrinterDriver(model);
  if (e != plat::ERROR_SUCCESS && e != plat::ERROR_UNKNOWN_PRINTER_DRIVER) {
    plat::SetLastError(e);
    return Fail(e == plat::ERROR_PRINTER_DRIVER_IN_USE ? kSupportFailedDeletePd : FromStore(e));
  }
  if (const auto* build = tavikprinters::FindBuildByDriver(model)) tavikprinters::SetModelInstalled(*build, false);
  return Succeed();
}

std::int32_t IsModelInstalled(const char16_t* model, std::uint32_t) {
  return model && plat::GetPrinterDriver(model) ? 1 : 0;
}

std::uint32_t PrinterNames(char16_t* list, std::uint32_t chars, const char16_t* model) {
  std::vector<std::u16string> names;
  for (const auto& r : plat::EnumPrinters())
    if (model && IsModelPrinter(r, model)) names.push_back(r.printerName);
  return GiveList(names, list, chars);
}

std::int32_t MayInstallModel(const char16_t* model) {
  if (!model || !*model) return Fail(kSupportInvalidName);
  if (plat::GetPrinterDriver(model)) return Fail(kSupportDuplicateName);
  return Succeed();
}

// Every job here is sent as it comes, so the print-data type of the attributes changes nothing.
std::int32_t AddPrinter(const char16_t* printer, const char16_t* driver, const char16_t* port, std::uint32_t,
                        std::uint32_t, std::uint32_t, std::uint32_t) {
  plat::PrinterRecord r;
  r.printerName = Text(printer);
  r.driverName = Text(driver);
  r.portName = Text(port);
  if (const auto e = plat::AddPrinter(r); e != plat::ERROR_SUCCESS) return Fail(FromStore(e));
  return Succeed();
}

std::vector<plat::PortEntry> Ports() {
  std::vector<plat::PortEntry> ports;
  plat::EnumPorts(ports);
  return ports;
}

std::uint32_t PortNames(char16_t* list, std::uint32_t chars) {
  std::vector<std::u16string> names;
  for (const auto& p : Ports()) names.push_back(p.portName);
  return GiveList(names, list, chars);
}

std::int32_t PortIsFree(const char16_t* port) {
  for (const auto& p : Ports())
    if (port && plat::EqualsNoCase(p.portName, port)) return Fail(kSupportDuplicateName);
  return Succeed();
}

// The monitor's own Add Port dialog; the new port is the one the monitor lists afterwards that
// it did not list before.
std::int32_t AddPortThroughMonitor(void* window, const char16_t* monitor, char16_t* portName, std::uint32_t chars) {
  const plat::MonitorUi* ui = nullptr;
  if (!monitor || plat::LoadMonitorUi(monitor, &ui) != plat::ERROR_SUCCESS || !ui->AddPortUI) return Fail(kSupportNoDetail);
  const auto before = Ports();
  if (!ui->AddPortUI(nullptr, window, monitor, nullptr)) return Fail(kSupportNoDetail);
  for (const auto& p : Ports()) {
    const bool known = std::any_of(before.begin(), before.end(), [&](const auto& b) { return b.portName == p.portName; });
    if (known || !plat::EqualsNoCase(p.monitorName, monitor)) continue;
    if (!portName || chars <= p.portName.size()) return Fail(kSupportInvalidParameter);
    std::copy(p.portName.begin(), p.portName.end(), portName);
    portName[p.portName.size()] = u'\0';
    return Succeed();
  }
  return Fail(kSupportNoDetail);
}

std::uint32_t MonitorNames(char16_t* list, std::uint32_t chars) { return GiveList(plat::EnumPrintMonitors(), list, chars); }

std::uint32_t MonitorOfPort(char16_t* text, std::uint32_t chars, const char16_t* port) {
  std::u16string monitor;
  if (port) plat::FindPortMonitor(port, &monitor);
  if (text && chars > monitor.size()) {
    std::copy(monitor.begin(), monitor.end(), text);
    text[monitor.size()] = u'\0';
  }
  return static_cast<std::uint32_t>(monitor.size() + 1);
}

bool MonitorRegistered(const char16_t* monitor) {
  const auto names = plat::EnumPrintMonitors();
  return monitor && std::any_of(names.begin(), names.end(), [&](const auto& n) { return plat::EqualsNoCase(n, monitor); });
}

std::int32_t IsMonitorInstalled(const char16_t* monitor, std::uint32_t) { return MonitorRegistered(monitor) ? 1 : 0; }

// Monitors load on use in each process: none needs a restart.
std::int32_t InstallMonitor(const char16_t* monitor, const MonitorSetupRecord* r, std::uint32_t, std::int32_t* restart) {
  if (restart) *restart = 0;
  if (!monitor || !r) return Fail(kSupportInvalidParameter);
  if (!Place(PathOf(r->sourceFolder), Text(r->portMonFile), plat::GetPrinterDriverDirectory())) return 0;
  if (!PlaceDependents(r->dependFolder, r->dependFiles)) return 0;
  if (const auto e = plat::AddPrintMonitor(monitor, Text(r->portMonFile)); e != plat::ERROR_SUCCESS) return Fail(FromStore(e));
  return Succeed();
}

// A monitor is in use while a printer prints on one of its ports; the forced removal takes it
// all the same.
std::int32_t RemoveMonitor(const char16_t* monitor, const MonitorSetupRecord*, std::uint32_t flags) {
  if (!monitor) return Fail(kSupportInvalidParameter);
  const auto e = plat::DeletePrintMonitor(monitor, flags == kForceRemoveMonitorFlags);
  if (e == plat::ERROR_SUCCESS) return Succeed();
  plat::SetLastError(e);
  return Fail(kSupportFailedDeletePm);
}

// USB printers are driven by the kernel's printer class driver; the "USB driver" here is the
// spooler's USB port monitor, which makes a port of each printer the kernel shows.
std::int32_t UsbDeviceWorks(const char16_t* driver, const char16_t* ids, std::uint32_t, std::uint32_t) {
  (void)driver;
  const std::u16string prefix = Text(ids);
  for (const auto& d : plat::EnumUsbPrinters())
    if (plat::EqualsNoCase(std::u16string_view(d.instanceId).substr(0, prefix.size()), prefix)) return Succeed();
  return Fail(kSupportNoDetail);
}

std::int32_t PreinstallUsbDriver(const char16_t*, const UsbDriverSetupRecord*, const char16_t*, std::uint32_t, std::uint32_t) {
  if (MonitorRegistered(plat::kUsbMonitorName.data())) return Succeed();
  if (const auto e = plat::AddPrintMonitor(plat::kUsbMonitorName, plat::kUsbMonitorLibrary); e != plat::ERROR_SUCCESS)
    return Fail(FromStore(e));
  return Succeed();
}

std::int32_t UpdateUsbDriver(const char16_t*, const UsbDriverSetupRecord*, const char16_t*, std::uint32_t, std::uint32_t) {
  return Succeed();  // the kernel's driver needs no update
}

// The USB port monitor stays while a printer prints on a USB port.
std::int32_t RemoveUsbDriver(const char16_t*, const UsbDriverSetupRecord*, const char16_t*, std::uint32_t, std::uint32_t) {
  const auto e = plat::DeletePrintMonitor(plat::kUsbMonitorName);
  if (e == plat::ERROR_SUCCESS || e == plat::ERROR_UNKNOWN_PRINT_MONITOR || e == plat::ERROR_PRINT_MONITOR_IN_USE)
    return Succeed();
  return Fail(kSupportFailedDeleteWdm);
}

// Where the option-UI service programs are installed: $TAVIK_SYSTEM_DIR, else the program folder.
std::int32_t SystemFolder(char16_t* folder, std::uint32_t chars) {
  const char* moved = std::getenv("TAVIK_SYSTEM_DIR");
  const std::u16string text = plat::FromUtf8(moved && *moved ? std::string(moved) : plat::ProgramFolder().string());
  if (!folder || chars <= text.size()) return Fail(kSupportInvalidParameter);
  std::copy(text.begin(), text.end(), folder);
  folder[text.size()] = u'\0';
  return Succeed();
}

// A service is there while its user service is installed (its program's "-install" installs it,
// "-remove" removes it).
std::int32_t ServiceState(const char16_t* service, std::int32_t) {
  return service && *service && plat::UserServiceInstalled(service) ? 1 : 0;
}

// The spooler lives in each printing process: stopping it closes this process's ports, so the
// files they hold are let go; starting it again needs nothing.
std::int32_t StopService(const char16_t* service) {
  if (service && plat::EqualsNoCase(Text(service), u"spooler")) plat::ClosePorts();
  return 1;
}
std::int32_t StartService(const char16_t*) { return 1; }

std::int32_t IsLanguageMonitorInstalled(const char16_t* monitor, std::uint32_t, const char16_t*, std::uint32_t) {
  return MonitorRegistered(monitor) ? 1 : 0;
}

const PrinterSetupSupport kTable = {
    sizeof(PrinterSetupSupport), &OsCode,      &LastError,     &MayManagePrinters, &Restart,
    &Version,                    &InstallDriver, &RemoveDriver, &IsModelInstalled,  &PrinterNames,
    &MayInstallModel,            &AddPrinter,  &PortNames,     &PortIsFree,        &AddPortThroughMonitor,
    &MonitorNames,               &MonitorOfPort, &IsMonitorInstalled, &InstallMonitor, &RemoveMonitor,
    &UsbDeviceWorks,             &PreinstallUsbDriver, &UpdateUsbDriver, &RemoveUsbDriver, &SystemFolder,
    &ServiceState,               &StopService, &StartService,  &IsLanguageMonitorInstalled};

}  // namespace
}  // namespace kpssetup

extern "C" __attribute__((visibility("default"))) const kpssetup::PrinterSetupSupport* GetPrinterSetupSupport() {
  return &kpssetup::kTable;
}
