#include "platform/spool/printer_store.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>

#include "platform/base/path.h"
#include "platform/base/text.h"
#include "platform/spool/devmode.h"
#include "platform/spool/last_error.h"
#include "platform/system/debug_log.h"
#include "platform/system/library.h"
#include "platform/system/settings_store.h"

namespace plat {
namespace {

constexpr int kPrinterEventInitialize = 3;

std::u16string PrintersPath() { return std::u16string(kPrintKeyPath) + u"\\Printers"; }
std::u16string PrinterPath(std::u16string_view name) { return PrintersPath() + u"\\" + std::u16string(name); }
std::u16string MonitorsPath() { return std::u16string(kPrintKeyPath) + u"\\Monitors"; }
std::u16string EnvironmentPath() {
  return std::u16string(kPrintKeyPath) + u"\\Environments\\" + std::u16string(kPrintEnvironment);
}
std::u16string DriverPath(std::u16string_view name) {
  return EnvironmentPath() + u"\\Drivers\\" + std::u16string(name);
}
constexpr std::u16string_view kDataKey = u"PrinterDriverData";

std::uint32_t Code(RegStatus status) { return static_cast<std::uint32_t>(status); }

// A name becomes one key of the store, and the drivers cut printer names at a comma.
bool UsableName(std::u16string_view name, std::size_t maxChars) {
  return !name.empty() && name.size() <= maxChars && name.find_first_of(u"\\,") == std::u16string_view::npos &&
         name.find(u'\0') == std::u16string_view::npos;
}

std::u16string QueryText(const RegKey& key, std::u16string_view name) {
  std::u16string value;
  if (key.QueryString(name, value) != RegStatus::Success) value.clear();
  return value;
}

// Write permission by the file's bits, for root as for anyone (see the header).
bool BitsAllowWrite(const struct stat& st) {
  const uid_t uid = ::geteuid();
  if (st.st_uid == uid) return (st.st_mode & S_IWUSR) != 0;
  bool inGroup = st.st_gid == ::getegid();
  if (!inGroup) {
    const int count = ::getgroups(0, nullptr);
    std::vector<gid_t> groups(count > 0 ? count : 0);
    if (count > 0 && ::getgroups(count, groups.data()) == count) {
      inGroup = std::find(groups.begin(), groups.end(), st.st_gid) != groups.end();
    }
  }
  if (inGroup) return (st.st_mode & S_IWGRP) != 0;
  return (st.st_mode & S_IWOTH) != 0;
}

std::optional<PrinterRecord> ReadRecord(const RegKey& key) {
  SettingsReadScope whole;  // every field from one state of the store
  PrinterRecord r;
  r.printerName = QueryText(key, u"Name");
  if (r.printerName.empty()) return std::nullopt;
  r.driverName = QueryText(key, u"Printer Driver");
  r.portName = QueryText(key, u"Port");
  r.printProcessor = QueryText(key, u"Print Processor");
  r.comment = QueryText(key, u"Description");
  r.location = QueryText(key, u"Location");
  std::uint32_t attributes = 0;
  if (key.QueryDword(u"Attributes", attributes) == RegStatus::Success) r.attributes = attributes;
  std::vector<std::uint8_t> devMode;
  // Only a stored DEVMODE whose own sizes fit it is handed out.
  if (key.QueryBinary(u"Default DevMode", devMode) == RegStatus::Success) {
    if (const auto extent = CheckDevModeExtent(devMode)) {
      devMode.resize(extent->total());
      r.devMode = std::move(devMode);
    }
  }
  return r;
}

// Records as the store held them at one generation: a printer opened or a driver looked up again
// while the store stays as it was costs no walk through it. Every lookup reads the generation,
// so another process's change is seen at the next one.
template <class Record>
class RecordCache {
 public:
  template <class Read>
  std::optional<Record> Get(std::u16string_view name, Read&& read) {
    SettingsReadScope whole;  // the generation and the record from one state of the store
    const std::uint64_t generation = SettingsGeneration(Hive::LocalMachine);
    std::lock_guard held(lock_);
    if (generation == 0 || generation != generation_) {
      records_.clear();
      generation_ = generation;
    }
    const std::u16string key(name);
    if (generation != 0) {
      if (const auto it = records_.find(key); it != records_.end()) return it->second;
    }
    std::optional<Record> record = read();
    if (generation != 0) records_.emplace(key, record);
    return record;
  }

 private:
  std::mutex lock_;
  std::uint64_t generation_ = 0;
  std::map<std::u16string, std::optional<Record>> records_;
};

RecordCache<PrinterRecord>& PrinterRecords() {
  static auto* cache = new RecordCache<PrinterRecord>;
  return *cache;
}

std::optional<PrinterRecord> StoredPrinter(std::u16string_view name) {
  return PrinterRecords().Get(name, [&]() -> std::optional<PrinterRecord> {
    RegKey key;
    if (RegKey::Open(Hive::LocalMachine, PrinterPath(name), KeyAccess::Read, key) != RegStatus::Success) {
      return std::nullopt;
    }
    return ReadRecord(key);
  });
}

std::uint32_t WriteRecord(RegKey& key, const PrinterRecord& r) {
  RegStatus s = key.SetString(u"Name", r.printerName);
  if (s == RegStatus::Success) s = key.SetString(u"Printer Driver", r.driverName);
  if (s == RegStatus::Success) s = key.SetString(u"Port", r.portName);
  if (s == RegStatus::Success) s = key.SetString(u"Print Processor", r.printProcessor);
  if (s == RegStatus::Success) s = key.SetString(u"Description", r.comment);
  if (s == RegStatus::Success) s = key.SetString(u"Location", r.location);
  if (s == RegStatus::Success) s = key.SetDword(u"Attributes", r.attributes);
  if (s == RegStatus::Success && !r.devMode.empty()) {
    s = key.SetBinary(u"Default DevMode", r.devMode.data(), r.devMode.size());
  }
  return Code(s);
}

// ---- the user-interface driver libraries, loaded once per process and kept ----

using PrinterEventFn = int(const char16_t*, int, std::uint32_t, std::intptr_t);
using ConvertDevModeFn = int(const char16_t*, const std::uint8_t*, std::uint32_t, std::uint8_t*, std::int32_t*,
                             std::uint32_t);
using DeviceCapabilitiesFn = std::int32_t(Printer*, const char16_t*, std::uint16_t, void*, std::uint32_t,
                                          const std::uint8_t*, std::uint32_t);

// The UI driver library of a driver; null with the last error set.
Library* UiDriverLibrary(std::u16string_view driverName) {
  static std::mutex lock;
  static auto* loaded = new std::map<std::u16string, std::unique_ptr<Library>>;
  const auto driver = GetPrinterDriver(driverName);
  if (!driver) {
    SetLastError(ERROR_UNKNOWN_PRINTER_DRIVER);
    return nullptr;
  }
  if (driver->configFile.empty()) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
  }
  const std::u16string file = FromUtf8(ResolveDriverFile(driver->configFile).string());
  std::lock_guard guard(lock);
  auto& slot = (*loaded)[file];
  if (!slot) {
    std::string why;
    slot = Library::Load(file, &why);
    if (!slot) {
      DebugLog(u"Printer driver " + driver->name + u" not loaded: " + FromUtf8(why));
      SetLastError(ERROR_MOD_NOT_FOUND);
      return nullptr;
    }
  }
  return slot.get();
}

template <class F>
F* UiDriverFunction(std::u16string_view driverName, const char* name) {
  Library* library = UiDriverLibrary(driverName);
  if (!library) return nullptr;
  F* f = library->Function<F>(name);
  if (!f) SetLastError(ERROR_PROC_NOT_FOUND);
  return f;
}

// The driver's DEVMODE for the printer (its stored settings, or the driver's defaults), or empty.
std::vector<std::uint8_t> DriverDevMode(const std::u16string& printerName, const std::u16string& driverName) {
  auto* convert = UiDriverFunction<ConvertDevModeFn>(driverName, "DrvConvertDevMode");
  if (!convert) return {};
  std::int32_t size = 0;
  convert(printerName.c_str(), nullptr, 0, nullptr, &size, CDM_DRIVER_DEFAULT);
  if (size <= 0 || size > 0x10000) return {};
  std::vector<std::uint8_t> out(static_cast<std::size_t>(size));
  if (!convert(printerName.c_str(), nullptr, 0, out.data(), &size, CDM_DRIVER_DEFAULT)) return {};
  out.resize(static_cast<std::size_t>(std::clamp<std::int32_t>(size, 0, static_cast<std::int32_t>(out.size()))));
  return out;
}

std::uint32_t ChangeAllowed() { return MayChangePrinters() ? ERROR_SUCCESS : ERROR_ACCESS_DENIED; }

}  // namespace

bool MayChangePrinters() {
  std::filesystem::path p = SettingsFilePath(Hive::LocalMachine);
  for (;;) {
    struct stat st;
    if (::stat(p.c_str(), &st) == 0) return BitsAllowWrite(st);
    if (!p.has_parent_path() || p.parent_path() == p) return false;
    p = p.parent_path();
  }
}

std::filesystem::path GetPrinterDriverDirectory() {
  RegKey key;
  std::u16string folder;
  if (RegKey::Open(Hive::LocalMachine, EnvironmentPath(), KeyAccess::Read, key) == RegStatus::Success &&
      key.QueryString(u"Directory", folder) == RegStatus::Success && !folder.empty()) {
    return ToFileSystemPath(folder);
  }
  return ProgramFolder();
}

std::filesystem::path ResolveDriverFile(std::u16string_view file) {
  const std::filesystem::path p = ToFileSystemPath(file);
  return p.is_absolute() ? p : GetPrinterDriverDirectory() / p;
}

std::uint32_t AddPrinterDriver(const DriverRecord& d) {
  if (!UsableName(d.name, kMaxPrinterNameChars)) return ERROR_INVALID_PARAMETER;
  if (const auto e = ChangeAllowed(); e != ERROR_SUCCESS) return e;
  RegKey key;
  RegStatus s = RegKey::Create(Hive::LocalMachine, DriverPath(d.name), key);
  if (s == RegStatus::Success) s = key.SetString(u"Name", d.name);
  if (s == RegStatus::Success) s = key.SetString(u"Driver", d.driverPath);
  if (s == RegStatus::Success) s = key.SetString(u"Configuration File", d.configFile);
  if (s == RegStatus::Success) s = key.SetString(u"Data File", d.dataFile);
  if (s == RegStatus::Success) s = key.SetString(u"Help File", d.helpFile);
  return Code(s);
}

std::optional<DriverRecord> GetPrinterDriver(std::u16string_view driverName) {
  if (!UsableName(driverName, kMaxPrinterNameChars)) return std::nullopt;
  static auto* drivers = new RecordCache<DriverRecord>;
  return drivers->Get(driverName, [&]() -> std::optional<DriverRecord> {
    RegKey key;
    if (RegKey::Open(Hive::LocalMachine, DriverPath(driverName), KeyAccess::Read, key) != RegStatus::Success) {
      return std::nullopt;
    }
    DriverRecord d;
    d.name = QueryText(key, u"Name");
    if (d.name.empty()) d.name = std::u16string(driverName);
    d.driverPath = QueryText(key, u"Driver");
    d.configFile = QueryText(key, u"Configuration File");
    d.dataFile = QueryText(key, u"Data File");
    d.helpFile = QueryText(key, u"Help File");
    return d;
  });
}

std::uint32_t DeletePrinterDriver(std::u16string_view driverName) {
  if (!UsableName(driverName, kMaxPrinterNameChars)) return ERROR_UNKNOWN_PRINTER_DRIVER;
  if (const auto e = ChangeAllowed(); e != ERROR_SUCCESS) return e;
  if (!GetPrinterDriver(driverName)) return ERROR_UNKNOWN_PRINTER_DRIVER;
  const auto printers = EnumPrinters();
  if (std::any_of(printers.begin(), printers.end(), [&](const PrinterRecord& r) { return EqualsNoCase(r.driverName, driverName); })) {
    return ERROR_PRINTER_DRIVER_IN_USE;
  }
  RegKey drivers;
  if (RegKey::Open(Hive::LocalMachine, EnvironmentPath() + u"\\Drivers", KeyAccess::ReadWrite, drivers) != RegStatus::Success) {
    return ERROR_UNKNOWN_PRINTER_DRIVER;
  }
  return Code(drivers.DeleteTree(driverName));
}

std::uint32_t AddPrintMonitor(std::u16string_view monitorName, std::u16string_view library) {
  if (!UsableName(monitorName, kMaxPrinterNameChars) || library.empty()) return ERROR_INVALID_PARAMETER;
  if (const auto e = ChangeAllowed(); e != ERROR_SUCCESS) return e;
  RegKey key;
  RegStatus s = RegKey::Create(Hive::LocalMachine, MonitorsPath() + u"\\" + std::u16string(monitorName), key);
  if (s == RegStatus::Success) s = key.SetString(u"Driver", library);
  return Code(s);
}

std::vector<std::u16string> EnumPrintMonitors() {
  SettingsReadScope whole;
  std::vector<std::u16string> names;
  RegKey key;
  if (RegKey::Open(Hive::LocalMachine, MonitorsPath(), KeyAccess::Read, key) != RegStatus::Success) return names;
  std::u16string name;
  for (std::uint32_t i = 0; key.EnumSubkey(i, name) == RegStatus::Success; ++i) names.push_back(name);
  return names;
}

std::uint32_t DeletePrintMonitor(std::u16string_view monitorName, bool evenInUse) {
  if (!UsableName(monitorName, kMaxPrinterNameChars)) return ERROR_UNKNOWN_PRINT_MONITOR;
  if (const auto e = ChangeAllowed(); e != ERROR_SUCCESS) return e;
  RegKey monitors;
  if (RegKey::Open(Hive::LocalMachine, MonitorsPath(), KeyAccess::ReadWrite, monitors) != RegStatus::Success) {
    return ERROR_UNKNOWN_PRINT_MONITOR;
  }
  if (RegKey key; monitors.OpenSubkey(monitorName, KeyAccess::Read, key) != RegStatus::Success) {
    return ERROR_UNKNOWN_PRINT_MONITOR;
  }
  if (!evenInUse) {
    for (const PrinterRecord& r : EnumPrinters()) {
      std::u16string owner;
      if (FindPortMonitor(r.portName, &owner) == ERROR_SUCCESS && EqualsNoCase(owner, monitorName)) {
        return ERROR_PRINT_MONITOR_IN_USE;
      }
    }
  }
  return Code(monitors.DeleteTree(monitorName));
}

std::uint32_t AddPrinter(const PrinterRecord& printer) {
  if (!UsableName(printer.printerName, kMaxPrinterNameChars)) return ERROR_INVALID_PRINTER_NAME;
  if (const auto e = ChangeAllowed(); e != ERROR_SUCCESS) return e;
  if (!GetPrinterDriver(printer.driverName)) return ERROR_UNKNOWN_PRINTER_DRIVER;
  if (!printer.devMode.empty() && !CheckDevModeExtent(printer.devMode)) return ERROR_INVALID_PARAMETER;
  RegKey key;
  bool created = false;
  if (const auto s = RegKey::Create(Hive::LocalMachine, PrinterPath(printer.printerName), key, &created);
      s != RegStatus::Success) {
    return Code(s);
  }
  if (!created) return ERROR_PRINTER_ALREADY_EXISTS;
  PrinterRecord record = printer;
  if (!record.devMode.empty()) record.devMode.resize(CheckDevModeExtent(record.devMode)->total());
  std::uint32_t status = WriteRecord(key, record);
  RegKey data;
  if (status == ERROR_SUCCESS) status = Code(key.CreateSubkey(kDataKey, data));
  if (status == ERROR_SUCCESS) {
    // The driver sets up the printer's own data (its private settings block ...).
    InstallPrinterStore();
    SetLastError(ERROR_SUCCESS);
    auto* event = UiDriverFunction<PrinterEventFn>(printer.driverName, "DrvPrinterEvent");
    if (!event) {
      status = GetLastError();
    } else if (!event(record.printerName.c_str(), kPrinterEventInitialize, 0, 0)) {
      status = GetLastError() != ERROR_SUCCESS ? GetLastError() : ERROR_INVALID_DATA;
    }
  }
  if (status == ERROR_SUCCESS && record.devMode.empty()) {
    const auto devMode = DriverDevMode(record.printerName, record.driverName);
    if (!devMode.empty()) status = Code(key.SetBinary(u"Default DevMode", devMode.data(), devMode.size()));
  }
  if (status != ERROR_SUCCESS) {
    RegKey printers;
    if (RegKey::Open(Hive::LocalMachine, PrintersPath(), KeyAccess::ReadWrite, printers) == RegStatus::Success) {
      printers.DeleteTree(record.printerName);
    }
  }
  return status;
}

std::uint32_t DeletePrinter(std::u16string_view printerName) {
  if (!UsableName(printerName, kMaxPrinterNameChars)) return ERROR_INVALID_PRINTER_NAME;
  if (const auto e = ChangeAllowed(); e != ERROR_SUCCESS) return e;
  RegKey printers;
  if (RegKey::Open(Hive::LocalMachine, PrintersPath(), KeyAccess::ReadWrite, printers) != RegStatus::Success) {
    return ERROR_INVALID_PRINTER_NAME;
  }
  std::u16string port;
  if (RegKey key; printers.OpenSubkey(printerName, KeyAccess::Read, key) == RegStatus::Success) {
    port = QueryText(key, u"Port");
  }
  const RegStatus s = printers.DeleteTree(printerName);
  if (s == RegStatus::FileNotFound) return ERROR_INVALID_PRINTER_NAME;
  if (s != RegStatus::Success) return Code(s);
  // The port goes back to its monitor once no printer prints on it.
  const auto others = EnumPrinters();
  if (!port.empty() && std::none_of(others.begin(), others.end(),
                                    [&](const PrinterRecord& r) { return EqualsNoCase(r.portName, port); })) {
    ClosePort(port);
  }
  return ERROR_SUCCESS;
}

std::vector<PrinterRecord> EnumPrinters() {
  SettingsReadScope whole;  // a list from one state of the store: no printer missed or twice
  std::vector<PrinterRecord> out;
  RegKey printers;
  if (RegKey::Open(Hive::LocalMachine, PrintersPath(), KeyAccess::Read, printers) != RegStatus::Success) return out;
  std::u16string name;
  for (std::uint32_t i = 0; printers.EnumSubkey(i, name) == RegStatus::Success; ++i) {
    RegKey key;
    if (printers.OpenSubkey(name, KeyAccess::Read, key) != RegStatus::Success) continue;
    if (auto r = ReadRecord(key)) out.push_back(std::move(*r));
  }
  return out;
}

// ---- SpoolPrinter ----

std::unique_ptr<SpoolPrinter> OpenSpoolPrinter(std::u16string_view name, PrinterAccess access) {
  const auto record = UsableName(name, kMaxPrinterNameChars) ? StoredPrinter(name) : std::nullopt;
  if (!record) {
    SetLastError(ERROR_INVALID_PRINTER_NAME);
    return nullptr;
  }
  if (access == PrinterAccess::All && !MayChangePrinters()) {
    SetLastError(ERROR_ACCESS_DENIED);
    return nullptr;
  }
  return std::unique_ptr<SpoolPrinter>(new SpoolPrinter(record->printerName, access));
}

SpoolPrinter::~SpoolPrinter() {
  if (job_) job_->Finish(true);
}

std::optional<PrinterRecord> SpoolPrinter::GetRecord() const { return StoredPrinter(name_); }

std::optional<PrinterInfo> SpoolPrinter::GetInfo() const {
  const auto r = GetRecord();
  if (!r) {
    SetLastError(ERROR_INVALID_PRINTER_NAME);
    return std::nullopt;
  }
  return PrinterInfo{r->printerName, r->driverName, r->portName, r->printProcessor, r->attributes, r->devMode};
}

std::optional<PrinterDriverInfo> SpoolPrinter::GetDriverInfo() const {
  const auto r = GetRecord();
  const auto d = r ? GetPrinterDriver(r->driverName) : std::nullopt;
  if (!d) {
    SetLastError(ERROR_UNKNOWN_PRINTER_DRIVER);
    return std::nullopt;
  }
  return PrinterDriverInfo{d->helpFile, d->dataFile};
}

std::optional<std::u16string> SpoolPrinter::GetDriverDirectory() const {
  return FromUtf8(GetPrinterDriverDirectory().string());
}

std::uint32_t SpoolPrinter::GetPrinterData(std::u16string_view valueName, std::uint32_t& type,
                                           std::vector<std::uint8_t>& data) const {
  std::uint32_t needed = 0;
  std::uint32_t status = GetPrinterData(valueName, &type, nullptr, 0, &needed);
  // The value may change between the calls; a few rounds settle it.
  for (int round = 0; round < 4 && status == ERROR_MORE_DATA; ++round) {
    data.resize(needed);
    status = GetPrinterData(valueName, &type, data.data(), needed, &needed);
  }
  if (status != ERROR_SUCCESS) {
    data.clear();
    return status;
  }
  data.resize(needed);
  return status;
}

std::uint32_t SpoolPrinter::GetPrinterData(std::u16string_view valueName, std::uint32_t* type, std::uint8_t* data,
                                           std::uint32_t size, std::uint32_t* needed) const {
  if (!needed) return ERROR_INVALID_PARAMETER;
  RegKey key;
  const RegStatus opened =
      RegKey::Open(Hive::LocalMachine, PrinterPath(name_) + u"\\" + std::u16string(kDataKey), KeyAccess::Read, key);
  if (opened == RegStatus::FileNotFound) {
    // The printer itself may be gone.
    return GetRecord() ? ERROR_FILE_NOT_FOUND : ERROR_INVALID_PRINTER_NAME;
  }
  if (opened != RegStatus::Success) return Code(opened);
  std::uint32_t valueType = 0, valueSize = 0;
  RegStatus s = key.QueryValue(valueName, &valueType, nullptr, &valueSize);
  if (s != RegStatus::Success) return Code(s);
  *needed = valueSize;
  if (type) *type = valueType;
  if (!data || size < valueSize) return ERROR_MORE_DATA;
  std::uint32_t got = size;
  s = key.QueryValue(valueName, &valueType, data, &got);
  if (s == RegStatus::MoreData) *needed = got;
  if (s == RegStatus::Success) {
    *needed = got;
    if (type) *type = valueType;
  }
  return Code(s);
}

std::uint32_t SpoolPrinter::SetPrinterData(std::u16string_view valueName, std::uint32_t type, ConstByteSpan data) {
  if (access_ != PrinterAccess::All) return ERROR_ACCESS_DENIED;
  RegKey key;
  RegStatus s = RegKey::Open(Hive::LocalMachine, PrinterPath(name_), KeyAccess::ReadWrite, key);
  if (s == RegStatus::FileNotFound) return ERROR_INVALID_PRINTER_NAME;
  RegKey values;
  if (s == RegStatus::Success) s = key.CreateSubkey(kDataKey, values);
  if (s == RegStatus::Success) s = values.SetValue(valueName, type, data.data(), data.size());
  return Code(s);
}

std::uint32_t SpoolPrinter::DeletePrinterData(std::u16string_view valueName) {
  if (access_ != PrinterAccess::All) return ERROR_ACCESS_DENIED;
  RegKey key;
  const RegStatus s = RegKey::Open(Hive::LocalMachine, PrinterPath(name_) + u"\\" + std::u16string(kDataKey),
                                   KeyAccess::ReadWrite, key);
  if (s != RegStatus::Success) return Code(s);
  return Code(key.DeleteValue(valueName));
}

std::uint32_t SpoolPrinter::SetDevMode(ConstByteSpan devMode) {
  if (access_ != PrinterAccess::All) return ERROR_ACCESS_DENIED;
  const auto extent = CheckDevModeExtent(devMode);
  if (!extent) return ERROR_INVALID_PARAMETER;
  RegKey key;
  const RegStatus s = RegKey::Open(Hive::LocalMachine, PrinterPath(name_), KeyAccess::ReadWrite, key);
  if (s == RegStatus::FileNotFound) return ERROR_INVALID_PRINTER_NAME;
  if (s != RegStatus::Success) return Code(s);
  return Code(key.SetBinary(u"Default DevMode", devMode.data(), extent->total()));
}

std::uint32_t SpoolPrinter::StartDocPrinter(std::u16string_view documentName) {
  if (job_) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  SettingsReadScope whole;  // the printer and its port's monitor as one state of the store
  const auto record = GetRecord();
  if (!record) {
    SetLastError(ERROR_INVALID_PRINTER_NAME);
    return 0;
  }
  if (const std::uint32_t status = FindPortMonitor(record->portName); status != ERROR_SUCCESS) {
    SetLastError(status);
    return 0;
  }
  job_ = PrintJob::Start(record->printerName, record->portName, std::u16string(documentName));
  return job_ ? job_->id() : 0;
}

bool SpoolPrinter::WritePrinter(ConstByteSpan bytes, std::uint32_t& written) {
  written = 0;
  if (!job_) {
    SetLastError(ERROR_SPL_NO_STARTDOC);
    return false;
  }
  return job_->Write(bytes, written);
}

bool SpoolPrinter::EndDocPrinter() {
  if (!job_) {
    SetLastError(ERROR_SPL_NO_STARTDOC);
    return false;
  }
  auto job = std::move(job_);
  return job->Finish(false);
}

bool SpoolPrinter::AbortPrinter() {
  if (!job_) {
    SetLastError(ERROR_SPL_NO_STARTDOC);
    return false;
  }
  auto job = std::move(job_);
  job->Finish(true);
  return true;
}

std::uint32_t SpoolPrinter::currentJob() const { return job_ ? job_->id() : 0; }

std::int32_t SpoolPrinter::DocumentProperties(ByteSpan output, ConstByteSpan input, std::uint32_t mode) {
  if (mode & DM_IN_PROMPT) {
    SetLastError(ERROR_NOT_SUPPORTED);
    return -1;
  }
  const auto record = GetRecord();
  if (!record) {
    SetLastError(ERROR_INVALID_PRINTER_NAME);
    return -1;
  }
  InstallPrinterStore();
  auto* convert = UiDriverFunction<ConvertDevModeFn>(record->driverName, "DrvConvertDevMode");
  if (!convert) return -1;
  const char16_t* name = record->printerName.c_str();
  std::int32_t size = 0;
  convert(name, nullptr, 0, nullptr, &size, CDM_DRIVER_DEFAULT);
  if (size <= 0) {
    if (GetLastError() == ERROR_SUCCESS) SetLastError(ERROR_INVALID_DATA);
    return -1;
  }
  if (!(mode & DM_OUT_BUFFER)) return size;
  if (output.size() < static_cast<std::size_t>(size)) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return -1;
  }
  std::vector<std::uint8_t> result(static_cast<std::size_t>(size));
  std::int32_t room = size;
  bool ok;
  if ((mode & DM_IN_BUFFER) && !input.empty()) {
    // The caller's DEVMODE may be the output buffer itself; the driver reads a copy.
    const std::vector<std::uint8_t> in(input.begin(), input.end());
    ok = convert(name, in.data(), static_cast<std::uint32_t>(in.size()), result.data(), &room, CDM_CONVERT) != 0;
  } else {
    ok = convert(name, nullptr, 0, result.data(), &room, CDM_DRIVER_DEFAULT) != 0;
  }
  if (!ok) return -1;
  const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(std::max(room, 0)), result.size());
  std::memcpy(output.data(), result.data(), n);
  return 1;
}

std::int32_t SpoolPrinter::DeviceCapabilities(std::uint16_t capability, void* output, std::uint32_t outputSize) {
  const auto record = GetRecord();
  if (!record) {
    SetLastError(ERROR_INVALID_PRINTER_NAME);
    return -1;
  }
  InstallPrinterStore();
  auto* caps = UiDriverFunction<DeviceCapabilitiesFn>(record->driverName, "DrvDeviceCapabilities");
  if (!caps) return -1;
  return caps(this, record->printerName.c_str(), capability, output, outputSize, record->devMode.data(),
              static_cast<std::uint32_t>(record->devMode.size()));
}

// ---- the opener ----

void InstallPrinterStore() {
  SetPrinterOpener([](std::u16string_view name, PrinterAccess access, std::uint32_t& error) -> std::unique_ptr<Printer> {
    auto printer = OpenSpoolPrinter(name, access);
    if (!printer) error = GetLastError();
    return printer;
  });
}

namespace {
// Every process that loads the spooler layer opens printers of this store.
[[maybe_unused]] const bool g_autoInstalled = (InstallPrinterStore(), true);
}  // namespace

}  // namespace plat
