#include "platform/spool/port_monitors.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <map>
#include <memory>
#include <set>


#include "platform/base/text.h"
#include "platform/spool/last_error.h"
#include "platform/spool/print_jobs.h"
#include "platform/spool/printer_store.h"
#include "platform/system/debug_log.h"
#include "platform/system/library.h"
#include "platform/system/process.h"
#include "platform/system/settings_store.h"

namespace plat {
namespace {

namespace err = monitor_error;

std::u16string MonitorsKeyPath() { return std::u16string(kPrintKeyPath) + u"\\Monitors"; }

struct NoCaseLess {
  bool operator()(const std::u16string& a, const std::u16string& b) const { return CompareNoCase(a, b) < 0; }
};

// A key handle given to a monitor.
struct MonitorKey {
  RegKey key;
};

struct OpenPortState {
  PortHandle handle = nullptr;
  const MonitorFunctions* functions = nullptr;  // the table the handle came from
  unsigned generation = 0;                      // of the monitor's initialisation that opened it
  PortJobLock jobLock;
};

// One loaded monitor. Never freed: the monitor keeps the MonitorInit block and may call back
// until the process ends.
struct LoadedMonitor {
  std::u16string name;
  std::unique_ptr<Library> library;
  InitializePrintMonitor2Fn entry = nullptr;
  MonitorKey root;
  MonitorInit init{};

  // The monitor's latest initialisation and what the store held below its key then; guarded
  // by the host's lock and handed out as a MonitorView.
  MonitorFunctions* functions = nullptr;
  MonitorHandle handle = nullptr;
  std::string storeText;
  std::uint64_t storeGeneration = 0;  // the settings generation storeText was compared at last
  unsigned generation = 0;

  std::mutex keysLock;
  std::set<MonitorKey*> keys;

  std::mutex portsLock;  // guards `ports` (not the monitor calls)
  std::map<std::u16string, std::unique_ptr<OpenPortState>, NoCaseLess> ports;
};

// A monitor as one call uses it: the table and handle of one initialisation. An older view stays
// usable: a monitor's earlier handles are never taken back.
struct MonitorView {
  LoadedMonitor* monitor = nullptr;
  MonitorFunctions* functions = nullptr;
  MonitorHandle handle = nullptr;
  unsigned generation = 0;
};

// ---- registry callbacks, backed by the settings store below the monitor's key ----

LoadedMonitor* Owner(SpoolerHandle spooler) { return static_cast<LoadedMonitor*>(spooler); }

MonitorKey* ValidKey(LoadedMonitor* m, RegKeyHandle key) {
  if (!m || !key) return nullptr;
  auto* k = static_cast<MonitorKey*>(key);
  if (k == &m->root) return k;
  std::lock_guard lock(m->keysLock);
  return m->keys.count(k) ? k : nullptr;
}

std::int32_t Code(RegStatus status) { return static_cast<std::int32_t>(status); }

std::int32_t AddKey(LoadedMonitor* m, RegKey key, RegKeyHandle* result) {
  auto k = std::make_unique<MonitorKey>();
  k->key = std::move(key);
  std::lock_guard lock(m->keysLock);
  *result = k.get();
  m->keys.insert(k.release());
  return 0;
}

struct RegistryCallbacks {
  static std::int32_t CreateKey(RegKeyHandle parent, const char16_t* subKey, std::uint32_t, std::uint32_t,
                                RegKeyHandle* result, std::uint32_t* disposition, SpoolerHandle spooler) {
    LoadedMonitor* m = Owner(spooler);
    MonitorKey* p = ValidKey(m, parent);
    if (!p || !result) return err::kInvalidHandle;
    RegKey key;
    bool created = false;
    const RegStatus status = p->key.CreateSubkey(subKey ? subKey : u"", key, &created);
    if (status != RegStatus::Success) return Code(status);
    if (disposition) *disposition = created ? monitor_reg::kCreatedNewKey : monitor_reg::kOpenedExistingKey;
    return AddKey(m, std::move(key), result);
  }

  static std::int32_t OpenKey(RegKeyHandle parent, const char16_t* subKey, std::uint32_t access,
                              RegKeyHandle* result, SpoolerHandle spooler) {
    LoadedMonitor* m = Owner(spooler);
    MonitorKey* p = ValidKey(m, parent);
    if (!p || !result) return err::kInvalidHandle;
    const KeyAccess mode = access == monitor_reg::kKeyRead ? KeyAccess::Read : KeyAccess::ReadWrite;
    RegKey key;
    const RegStatus status = p->key.OpenSubkey(subKey ? subKey : u"", mode, key);
    if (status != RegStatus::Success) return Code(status);
    return AddKey(m, std::move(key), result);
  }

  static std::int32_t CloseKey(RegKeyHandle key, SpoolerHandle spooler) {
    LoadedMonitor* m = Owner(spooler);
    if (!m) return err::kInvalidHandle;
    auto* k = static_cast<MonitorKey*>(key);
    std::lock_guard lock(m->keysLock);
    // The root stays open for the monitor's life.
    if (k == &m->root || m->keys.erase(k) == 0) return err::kInvalidHandle;
    delete k;
    return 0;
  }

  static std::int32_t DeleteKey(RegKeyHandle parent, const char16_t* subKey, SpoolerHandle spooler) {
    MonitorKey* p = ValidKey(Owner(spooler), parent);
    if (!p || !subKey || !*subKey) return err::kInvalidParameter;
    return Code(p->key.DeleteSubkey(subKey));
  }

  static std::int32_t CopyName(const std::u16string& name, char16_t* buffer, std::uint32_t* chars) {
    if (name.size() + 1 > *chars || !buffer) {
      *chars = static_cast<std::uint32_t>(name.size() + 1);
      return err::kMoreData;
    }
    std::memcpy(buffer, name.c_str(), (name.size() + 1) * sizeof(char16_t));
    *chars = static_cast<std::uint32_t>(name.size());
    return 0;
  }

  static std::int32_t EnumKey(RegKeyHandle key, std::uint32_t index, char16_t* name, std::uint32_t* chars,
                              SpoolerHandle spooler) {
    MonitorKey* k = ValidKey(Owner(spooler), key);
    if (!k || !chars) return err::kInvalidHandle;
    std::u16string found;
    const RegStatus status = k->key.EnumSubkey(index, found);
    if (status != RegStatus::Success) return Code(status);
    return CopyName(found, name, chars);
  }

  static std::int32_t SetValue(RegKeyHandle key, const char16_t* name, std::uint32_t type, const std::uint8_t* data,
                               std::uint32_t bytes, SpoolerHandle spooler) {
    MonitorKey* k = ValidKey(Owner(spooler), key);
    if (!k) return err::kInvalidHandle;
    if (!data && bytes) return err::kInvalidParameter;
    return Code(k->key.SetValue(name ? name : u"", type, data, bytes));
  }

  static std::int32_t QueryValue(RegKeyHandle key, const char16_t* name, std::uint32_t* type, std::uint8_t* data,
                                 std::uint32_t* bytes, SpoolerHandle spooler) {
    MonitorKey* k = ValidKey(Owner(spooler), key);
    if (!k) return err::kInvalidHandle;
    if (data && !bytes) return err::kInvalidParameter;
    std::uint32_t size = bytes ? *bytes : 0;
    const RegStatus status = k->key.QueryValue(name ? name : u"", type, data, &size);
    if (bytes) *bytes = size;
    return Code(status);
  }

  static std::int32_t DeleteValue(RegKeyHandle key, const char16_t* name, SpoolerHandle spooler) {
    MonitorKey* k = ValidKey(Owner(spooler), key);
    if (!k) return err::kInvalidHandle;
    return Code(k->key.DeleteValue(name ? name : u""));
  }

  static std::int32_t EnumValue(RegKeyHandle key, std::uint32_t index, char16_t* name, std::uint32_t* chars,
                                std::uint32_t* type, std::uint8_t* data, std::uint32_t* bytes,
                                SpoolerHandle spooler) {
    MonitorKey* k = ValidKey(Owner(spooler), key);
    if (!k || !chars) return err::kInvalidHandle;
    std::u16string found;
    std::uint32_t foundType = 0;
    RegStatus status = k->key.EnumValue(index, found, &foundType);
    if (status != RegStatus::Success) return Code(status);
    if (const std::int32_t copied = CopyName(found, name, chars); copied != 0) return copied;
    if (type) *type = foundType;
    if (bytes) {
      std::uint32_t size = *bytes;
      status = k->key.QueryValue(found, nullptr, data, &size);
      *bytes = size;
      return Code(status);
    }
    return 0;
  }
};

const MonitorRegistry kRegistry = {
    sizeof(MonitorRegistry),         &RegistryCallbacks::CreateKey,  &RegistryCallbacks::OpenKey,
    &RegistryCallbacks::CloseKey,    &RegistryCallbacks::DeleteKey,  &RegistryCallbacks::EnumKey,
    &RegistryCallbacks::SetValue,    &RegistryCallbacks::QueryValue, &RegistryCallbacks::DeleteValue,
    &RegistryCallbacks::EnumValue,
};

// ---- spooler services ----

// What a monitor's printer handle stands for: a printer of the store, by name.
struct MonitorPrinter {
  std::u16string name;
};

MonitorPrinter* AsPrinter(PrinterHandle printer) { return static_cast<MonitorPrinter*>(printer); }

// The job must belong to the printer the monitor opened.
bool JobOfPrinter(PrinterHandle printer, std::uint32_t jobId, JobInfo* info = nullptr) {
  const auto job = GetJob(jobId);
  if (!printer || !job || !EqualsNoCase(job->printerName, AsPrinter(printer)->name)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  if (info) *info = *job;
  return true;
}

struct ServiceCallbacks {
  static void SetError(std::uint32_t error) { SetLastError(error); }
  static void SetSocketError(std::uint32_t error) { SetLastSocketError(error); }

  static MonitorBool OpenPrinter(const char16_t* printerName, PrinterHandle* printer) {
    if (!printerName || !printer) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return 0;
    }
    *printer = nullptr;
    // The monitor acts for the spooler: it reads and changes jobs, never the printer's settings.
    auto opened = OpenSpoolPrinter(printerName, PrinterAccess::Default);
    if (!opened) return 0;
    *printer = new MonitorPrinter{opened->name()};
    return 1;
  }

  static void ClosePrinter(PrinterHandle printer) { delete AsPrinter(printer); }

  static MonitorBool GetJob(PrinterHandle printer, std::uint32_t jobId, char16_t* document,
                            std::uint32_t documentChars, std::uint32_t* status) {
    JobInfo job;
    if (!JobOfPrinter(printer, jobId, &job)) return 0;
    if (document && documentChars) {
      const std::u16string d = job.documentName.substr(0, documentChars - 1);
      std::memcpy(document, d.c_str(), (d.size() + 1) * sizeof(char16_t));
    }
    if (status) *status = job.status;
    return 1;
  }

  static MonitorBool SetJobStatus(PrinterHandle printer, std::uint32_t jobId, std::uint32_t status) {
    return JobOfPrinter(printer, jobId) && plat::SetJobStatus(jobId, status) ? 1 : 0;
  }

  static MonitorBool SetJobCommand(PrinterHandle printer, std::uint32_t jobId, std::uint32_t command) {
    return JobOfPrinter(printer, jobId) && plat::SetJobCommand(jobId, command) ? 1 : 0;
  }

  static void ShowUserMessage(const char16_t* title, const char16_t* text) {
    // No desktop session to reach from here: the message goes to the debug log.
    DebugLog(std::u16string(title ? title : u"") + u": " + (text ? text : u""));
  }
};

const SpoolerServices kServices = {
    sizeof(SpoolerServices),          &ServiceCallbacks::SetError,      &ServiceCallbacks::OpenPrinter,
    &ServiceCallbacks::ClosePrinter,  &ServiceCallbacks::GetJob,        &ServiceCallbacks::SetJobStatus,
    &ServiceCallbacks::SetJobCommand, &ServiceCallbacks::ShowUserMessage, &ServiceCallbacks::SetSocketError,
};

// ---- the loaded monitors ----

// Opens the port on the monitor's latest initialisation, closing what an earlier one opened.
// Called with the port's job lock held.
std::uint32_t OpenOn(const MonitorView& m, const std::u16string& portName, OpenPortState& state) {
  if (state.handle) {
    if (state.functions->ClosePort && !state.functions->ClosePort(state.handle)) {
      DebugLog(u"ClosePort failed on a port of " + m.monitor->name);
    }
    state.handle = nullptr;
  }
  SetLastError(ERROR_SUCCESS);
  PortHandle handle = nullptr;
  if (!m.functions->OpenPort(m.handle, portName.c_str(), &handle) || !handle) {
    const std::uint32_t error = GetLastError();
    return error != ERROR_SUCCESS ? error : ERROR_UNKNOWN_PORT;
  }
  state.handle = handle;
  state.functions = m.functions;
  state.generation = m.generation;
  return ERROR_SUCCESS;
}

// Monitors are loaded once, but their ports are what the store holds now: tavikprinters or a
// port dialog in another process may add or change ports while this one runs, and tests move the
// store. Each use reads the store below the monitor's key (from the settings cache, which reads
// the hive file only when it changed) and initialises the monitor again when that differs from
// what its last initialisation read. Ports this process holds open are opened again on the new
// list at once (the monitor tells by them that a port is in use), a port printing a job before
// its next job (AcquirePort); the earlier port list stays with the monitor, as jobs and
// configuration channels still running may hold its records.
class MonitorHost {
 public:
  static MonitorHost& Instance() {
    static MonitorHost* host = new MonitorHost;  // never destroyed: monitors stay loaded
    return *host;
  }

  // The monitor registered under `name`, loaded on first use, initialised for the store as it is.
  std::uint32_t Get(const std::u16string& name, MonitorView& out) {
    std::lock_guard lock(lock_);
    SettingsReadScope whole;  // the generation and the text below from one state of the store
    const std::uint64_t storeGeneration = SettingsGeneration(Hive::LocalMachine);
    if (auto it = monitors_.find(name); it != monitors_.end() && storeGeneration != 0 &&
                                        it->second->storeGeneration == storeGeneration) {
      // Nothing in the store changed since the text was compared: the same answer without it.
      LoadedMonitor* m = it->second.get();
      out = {m, m->functions, m->handle, m->generation};
      return ERROR_SUCCESS;
    }
    RegKey key;
    if (RegKey::Open(Hive::LocalMachine, MonitorsKeyPath() + u"\\" + name, KeyAccess::ReadWrite, key) !=
        RegStatus::Success) {
      return ERROR_UNKNOWN_PRINT_MONITOR;
    }
    std::string storeText;
    key.SubtreeText(storeText);
    LoadedMonitor* m = nullptr;
    if (auto it = monitors_.find(name); it != monitors_.end()) {
      m = it->second.get();
      if (m->storeText == storeText) {
        m->storeGeneration = storeGeneration;
        out = {m, m->functions, m->handle, m->generation};
        return ERROR_SUCCESS;
      }
    } else {
      std::u16string library;
      if (key.QueryString(u"Driver", library) != RegStatus::Success || library.empty()) {
        return ERROR_UNKNOWN_PRINT_MONITOR;
      }
      auto loaded = std::make_unique<LoadedMonitor>();
      loaded->name = name;
      std::string why;
      loaded->library = Library::Load(library, &why, GetPrinterDriverDirectory());
      if (!loaded->library) {
        DebugLog(u"Port monitor " + name + u" not loaded: " + FromUtf8(why));
        return ERROR_MOD_NOT_FOUND;
      }
      loaded->entry = reinterpret_cast<InitializePrintMonitor2Fn>(loaded->library->Symbol(kInitializePrintMonitor2));
      if (!loaded->entry) return ERROR_PROC_NOT_FOUND;
      // The root stands for the key by its path, whichever store that path is in now.
      loaded->root.key = std::move(key);
      loaded->init.size = sizeof(MonitorInit);
      loaded->init.spooler = loaded.get();
      loaded->init.registryRoot = &loaded->root;
      loaded->init.registry = &kRegistry;
      loaded->init.services = &kServices;
      loaded->init.local = 1;
      m = loaded.get();
      monitors_.emplace(name, std::move(loaded));
    }
    SetLastError(ERROR_SUCCESS);
    MonitorHandle handle = nullptr;
    MonitorFunctions* functions = m->entry(&m->init, &handle);
    if (!functions || functions->size < offsetof(MonitorFunctions, ClosePort) + sizeof(void*)) {
      const std::uint32_t error = GetLastError();
      return error != ERROR_SUCCESS ? error : ERROR_INVALID_DATA;
    }
    m->functions = functions;
    m->handle = handle;
    m->storeText = std::move(storeText);
    // What the initialisation itself wrote below the key is compared at the next use.
    m->storeGeneration = storeGeneration;
    ++m->generation;
    out = {m, m->functions, m->handle, m->generation};
    if (functions->OpenPort) ReopenIdlePorts(out);
    return ERROR_SUCCESS;
  }

  std::vector<LoadedMonitor*> Loaded() {
    std::lock_guard lock(lock_);
    std::vector<LoadedMonitor*> out;
    for (auto& [name, m] : monitors_) out.push_back(m.get());
    return out;
  }

 private:
  static void ReopenIdlePorts(const MonitorView& m) {
    std::vector<std::pair<std::u16string, OpenPortState*>> open;
    {
      std::lock_guard lock(m.monitor->portsLock);
      for (auto& [name, state] : m.monitor->ports) open.push_back({name, state.get()});
    }
    for (auto& [name, state] : open) {
      std::unique_lock job(state->jobLock, std::try_to_lock);
      if (job.owns_lock() && state->handle) OpenOn(m, name, *state);
    }
  }

  std::mutex lock_;
  std::map<std::u16string, std::unique_ptr<LoadedMonitor>, NoCaseLess> monitors_;
};

std::vector<std::u16string> RegisteredMonitors() { return EnumPrintMonitors(); }

// Level 2 of the monitor's EnumPorts, with the size query first.
std::uint32_t MonitorPorts(const MonitorView& m, std::vector<PortEntry>& out) {
  if (!m.functions->EnumPorts) return ERROR_NOT_SUPPORTED;
  std::vector<std::uint8_t> buffer(4096);
  for (int attempt = 0; attempt < 4; ++attempt) {
    std::uint32_t needed = 0, returned = 0;
    SetLastError(ERROR_SUCCESS);
    if (m.functions->EnumPorts(m.handle, nullptr, 2, buffer.data(), static_cast<std::uint32_t>(buffer.size()),
                               &needed, &returned)) {
      for (std::uint32_t i = 0; i < returned; ++i) {
        PortInfo2 info;
        std::memcpy(&info, buffer.data() + i * sizeof(PortInfo2), sizeof info);
        out.push_back({info.pPortName ? info.pPortName : u"", info.pMonitorName ? info.pMonitorName : u"",
                       info.pDescription ? info.pDescription : u"", info.fPortType});
      }
      return ERROR_SUCCESS;
    }
    if (GetLastError() != ERROR_INSUFFICIENT_BUFFER || needed <= buffer.size()) {
      return GetLastError() != ERROR_SUCCESS ? GetLastError() : ERROR_INVALID_DATA;
    }
    buffer.resize(needed);  // the ports changed between the calls: ask again
  }
  return ERROR_INSUFFICIENT_BUFFER;
}

}  // namespace

std::uint32_t EnumPorts(std::vector<PortEntry>& ports) {
  std::uint32_t result = ERROR_SUCCESS;
  for (const auto& name : RegisteredMonitors()) {
    MonitorView m;
    std::uint32_t status = MonitorHost::Instance().Get(name, m);
    if (status == ERROR_SUCCESS) status = MonitorPorts(m, ports);
    if (status != ERROR_SUCCESS && result == ERROR_SUCCESS) result = status;
  }
  return result;
}

namespace {
std::uint32_t FindMonitor(std::u16string_view portName, MonitorView& found) {
  SettingsReadScope whole;  // the monitors and their keys as one state of the store, looked at once
  for (const auto& name : RegisteredMonitors()) {
    MonitorView m;
    if (MonitorHost::Instance().Get(name, m) != ERROR_SUCCESS) continue;
    std::vector<PortEntry> ports;
    if (MonitorPorts(m, ports) != ERROR_SUCCESS) continue;
    for (const auto& p : ports) {
      if (EqualsNoCase(p.portName, portName)) {
        found = m;
        return ERROR_SUCCESS;
      }
    }
  }
  return ERROR_UNKNOWN_PORT;
}
}  // namespace

std::uint32_t FindPortMonitor(std::u16string_view portName, std::u16string* monitorName) {
  MonitorView m;
  const std::uint32_t status = FindMonitor(portName, m);
  if (status == ERROR_SUCCESS && monitorName) *monitorName = m.monitor->name;
  return status;
}

void PortJobLock::lock() {
  std::unique_lock held(mutex_);
  freed_.wait(held, [&] { return !held_; });
  held_ = true;
}

bool PortJobLock::try_lock() {
  std::lock_guard held(mutex_);
  if (held_) return false;
  held_ = true;
  return true;
}

void PortJobLock::unlock() {
  {
    std::lock_guard held(mutex_);
    held_ = false;
  }
  freed_.notify_one();
}

std::uint32_t AcquirePort(std::u16string_view portName, PortLease& lease) {
  MonitorView m;
  if (const std::uint32_t status = FindMonitor(portName, m); status != ERROR_SUCCESS) return status;
  if (!m.functions->OpenPort || !m.functions->StartDocPort || !m.functions->WritePort || !m.functions->EndDocPort) {
    return ERROR_NOT_SUPPORTED;
  }
  OpenPortState* state = nullptr;
  {
    std::lock_guard lock(m.monitor->portsLock);
    auto& slot = m.monitor->ports[std::u16string(portName)];
    if (!slot) slot = std::make_unique<OpenPortState>();
    state = slot.get();
  }
  std::unique_lock jobLock(state->jobLock);
  // A port opened before the monitor read the store again has settings of then: it opens anew.
  if (!state->handle || state->generation != m.generation) {
    if (const std::uint32_t status = OpenOn(m, std::u16string(portName), *state); status != ERROR_SUCCESS) return status;
  }
  lease.functions = state->functions;
  lease.port = state->handle;
  lease.lock = std::move(jobLock);
  return ERROR_SUCCESS;
}

namespace {
// `portName` null: every port.
void ClosePortsOf(const std::u16string* portName) {
  for (LoadedMonitor* m : MonitorHost::Instance().Loaded()) {
    std::vector<OpenPortState*> states;
    {
      std::lock_guard lock(m->portsLock);
      for (auto& [name, state] : m->ports) {
        if (!portName || EqualsNoCase(name, *portName)) states.push_back(state.get());
      }
    }
    for (OpenPortState* state : states) {
      std::lock_guard jobLock(state->jobLock);
      if (!state->handle) continue;
      if (state->functions->ClosePort && !state->functions->ClosePort(state->handle)) {
        DebugLog(u"ClosePort failed on a port of " + m->name);
      }
      state->handle = nullptr;
    }
  }
}
}  // namespace

void ClosePort(std::u16string_view portName) {
  const std::u16string name(portName);
  ClosePortsOf(&name);
}

void ClosePorts() { ClosePortsOf(nullptr); }

// ---- the configuration channel ----

struct XcvChannel {
  const MonitorFunctions* functions = nullptr;
  void* xcv = nullptr;
};

namespace {

constexpr std::uint32_t kServerAccessAdminister = 0x1;

// "<kind> <name>" after the comma, with an optional server before it that must be this machine.
bool SplitXcvName(std::u16string_view printerName, bool* port, std::u16string* name) {
  const auto comma = printerName.find(u',');
  if (comma == std::u16string_view::npos) return false;
  std::u16string_view server = printerName.substr(0, comma);
  if (!server.empty()) {
    if (server.back() == u'\\') server.remove_suffix(1);
    while (!server.empty() && server.front() == u'\\') server.remove_prefix(1);
    if (!EqualsNoCase(server, u"localhost") && !EqualsNoCase(server, FromUtf8(ComputerName()))) return false;
  }
  const std::u16string_view rest = printerName.substr(comma + 1);
  for (const auto& [kind, isPort] : {std::pair{std::u16string_view(u"XcvMonitor "), false},
                                     std::pair{std::u16string_view(u"XcvPort "), true}}) {
    if (rest.substr(0, kind.size()) == kind) {
      *port = isPort;
      *name = std::u16string(rest.substr(kind.size()));
      return !name->empty();
    }
  }
  return false;
}

}  // namespace

std::uint32_t OpenXcv(std::u16string_view printerName, bool administer, XcvChannel** channel) {
  if (!channel) return ERROR_INVALID_PARAMETER;
  *channel = nullptr;
  bool isPort = false;
  std::u16string name;
  if (!SplitXcvName(printerName, &isPort, &name)) return ERROR_INVALID_PRINTER_NAME;
  if (administer && !MayChangePrinters()) return ERROR_ACCESS_DENIED;
  MonitorView m;
  const std::uint32_t found = isPort ? FindMonitor(name, m) : MonitorHost::Instance().Get(name, m);
  if (found != ERROR_SUCCESS) return isPort ? found : ERROR_UNKNOWN_PRINT_MONITOR;
  if (m.functions->size < offsetof(MonitorFunctions, XcvClosePort) + sizeof(void*) || !m.functions->XcvOpenPort ||
      !m.functions->XcvDataPort || !m.functions->XcvClosePort) {
    return ERROR_NOT_SUPPORTED;
  }
  auto c = std::make_unique<XcvChannel>();
  c->functions = m.functions;
  SetLastError(ERROR_SUCCESS);
  if (!m.functions->XcvOpenPort(m.handle, name.c_str(), administer ? kServerAccessAdminister : 0, &c->xcv)) {
    const std::uint32_t error = GetLastError();
    return error != ERROR_SUCCESS ? error : ERROR_INVALID_PARAMETER;
  }
  *channel = c.release();
  return ERROR_SUCCESS;
}

std::uint32_t XcvData(XcvChannel* channel, const char16_t* command, const std::uint8_t* input,
                      std::uint32_t inputBytes, std::uint8_t* output, std::uint32_t outputBytes,
                      std::uint32_t* needed, std::uint32_t* status) {
  if (!channel || !channel->xcv || !status) return ERROR_INVALID_HANDLE;
  std::uint32_t n = 0;
  *status = channel->functions->XcvDataPort(channel->xcv, command, input, inputBytes, output, outputBytes,
                                                      needed ? needed : &n);
  return ERROR_SUCCESS;
}

void CloseXcv(XcvChannel* channel) {
  if (!channel) return;
  if (channel->xcv) channel->functions->XcvClosePort(channel->xcv);
  delete channel;
}

std::uint32_t LoadMonitorUi(std::u16string_view monitorName, const MonitorUi** table) {
  if (!table) return ERROR_INVALID_PARAMETER;
  *table = nullptr;
  XcvChannel* channel = nullptr;
  std::uint32_t r = OpenXcv(u"," + std::u16string(u"XcvMonitor ") + std::u16string(monitorName), false, &channel);
  if (r != ERROR_SUCCESS) return r;
  std::vector<std::uint8_t> answer(2 * 261, 0);
  std::uint32_t needed = 0, status = 0;
  r = XcvData(channel, u"MonitorUI", nullptr, 0, answer.data(), std::uint32_t(answer.size()), &needed, &status);
  CloseXcv(channel);
  if (r != ERROR_SUCCESS) return r;
  if (status != ERROR_SUCCESS) return status;
  std::u16string file;
  for (std::size_t i = 0; i + 1 < answer.size(); i += 2) {
    const char16_t c = char16_t(answer[i] | answer[i + 1] << 8);
    if (c == 0) break;
    file += c;
  }
  static std::mutex lock;
  static std::map<std::u16string, std::unique_ptr<Library>, NoCaseLess> loaded;  // kept for the process
  std::lock_guard guard(lock);
  auto& library = loaded[file];
  if (!library) {
    std::string why;
    library = Library::Load(file, &why, GetPrinterDriverDirectory());
    if (!library) {
      DebugLog(u"Port monitor user interface " + file + u" not loaded: " + FromUtf8(why));
      return ERROR_MOD_NOT_FOUND;
    }
  }
  const auto entry = reinterpret_cast<InitializePrintMonitorUIFn>(library->Symbol(kInitializePrintMonitorUI));
  if (!entry) return ERROR_PROC_NOT_FOUND;
  const MonitorUi* ui = entry();
  if (!ui || ui->size < sizeof(MonitorUi)) return ERROR_INVALID_DATA;
  *table = ui;
  return ERROR_SUCCESS;
}

const SpoolerServices& MonitorSpoolerServices() { return kServices; }

}  // namespace plat
