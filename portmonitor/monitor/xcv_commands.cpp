// The Xcv handles and the command table of the port monitor.
#include "portmonitor/monitor/xcv_commands.h"

#include <cstring>
#include <new>
#include <span>

#include "platform/base/text.h"
#include "portmonitor/monitor/build_settings.h"
#include "portmonitor/monitor/job_path.h"
#include "portmonitor/monitor/monitor_errors.h"
#include "portmonitor/monitor/port_list.h"
#include "portmonitor/monitor/xcv_records.h"

namespace qlport {
namespace {

using Bytes = std::span<const std::uint8_t>;

// One request as its handler sees it. The buffers belong to the caller, and in, out and needed may
// each be null, so handlers test them before use.
struct XcvCall {
  const std::uint8_t* in;
  std::uint32_t inBytes;
  std::uint8_t* out;
  std::uint32_t outBytes;
  std::uint32_t* needed;
  XcvHandle* handle;

  void SetNeeded(std::uint32_t n) const {
    if (needed) *needed = n;
  }
  bool MayAdminister() const { return (handle->grantedAccess & kServerAccessAdminister) != 0; }
  // The port the handle was opened on, or null.
  PortRecord* Port() const {
    if (handle->name.empty()) return nullptr;
    return FindPort(handle->monitor, handle->name.c_str());
  }
};

// Yields null for a null handle, a wrong signature or a handle without a monitor. Closing a handle
// zeroes its signature.
XcvHandle* CheckedXcvHandle(void* h) {
  auto* x = static_cast<XcvHandle*>(h);
  return x && x->signature == kXcvSignature && x->monitor ? x : nullptr;
}

// For calls that report failure without necessarily setting a code. Callers set the last error to
// success beforehand, so that a stale code from earlier work is not returned as the cause.
std::uint32_t LastErrorOr(std::uint32_t fallback) {
  const std::uint32_t e = GetLastError();
  return e != err::kSuccess ? e : fallback;
}

// Works in three steps: build the port in memory, create its key, then link it into the list. A
// failure undoes the steps already taken, so neither a port nor a key stays behind.
std::uint32_t AddPortCommand(const XcvCall& c) {
  if (!c.MayAdminister()) return err::kAccessDenied;
  // Set before the record is read, so a malformed record also reports the full size.
  c.SetNeeded(kFullPortRecordSize);
  if (!c.in) return err::kInvalidParameter;
  PortConfig config;
  if (const std::uint32_t e = ReadPortConfigRecord(Bytes(c.in, c.inBytes), &config); e != err::kSuccess) return e;
  if (config.standardForm) c.SetNeeded(kStandardPortRecordSize);
  // The name becomes one key of the store: a backslash would make it a path of keys that the
  // next start could not read back as a port, and the monitor would not load.
  if (config.name.find(u'\\') != std::u16string::npos) return kErrorInvalidName;
  // A second record of a name would leave two ports in memory and one in the store.
  if (!config.name.empty() && FindPort(c.handle->monitor, config.name.c_str())) return kErrorAlreadyExists;
  // Until AppendPort succeeds the record belongs to this function, which must delete it on each
  // failure path.
  PortRecord* port = AllocatePortRecord(config.name, c.handle->monitor->monitorInit, c.handle->monitor);
  if (!port) return err::kInsufficientBuffer;
  port->property = config.property;
  SetLastError(err::kSuccess);
  if (!CreatePortKey(port)) {
    const std::uint32_t e = LastErrorOr(err::kInvalidParameter);
    delete port;
    return e;
  }
  if (!AppendPort(c.handle->monitor, port)) {
    // Read before the key is deleted, since that call may change the last error.
    const std::uint32_t e = LastErrorOr(err::kInvalidParameter);
    DeletePortKey(port);
    delete port;
    return e;
  }
  return err::kSuccess;
}

// Replaces the property in memory first and then writes it to the store, going back to the saved
// copy if the write fails.
std::uint32_t ConfigPortCommand(const XcvCall& c) {
  if (!c.MayAdminister()) return err::kAccessDenied;
  if (!c.in) return err::kInvalidParameter;
  PortConfig config;
  if (const std::uint32_t e = ReadPortConfigRecord(Bytes(c.in, c.inBytes), &config); e != err::kSuccess) return e;
  PortRecord* port = config.name.empty() ? nullptr : FindPort(c.handle->monitor, config.name.c_str());
  if (!port) return err::kInvalidParameter;
  // A port with an open document is not changed, as the job is using these settings. The code
  // returned depends on the form of the record.
  if (port->flags & kPortFlagDocument) return config.standardForm ? kErrorBusy : err::kInvalidParameter;
  if (!plat::EqualsNoCase(config.name, port->name)) return err::kInvalidParameter;
  // A full copy, needed both for the printer name carried over below and for undoing the change.
  const PortProperty previous = port->property;
  port->property = config.property;
  // The run-time reference to the current job's printer is not part of a stored record.
  port->property.tcp.printerName = previous.tcp.printerName;
  SetLastError(err::kSuccess);
  if (!WritePortProperty(c.handle->monitor, port->name.c_str(), &port->property)) {
    // What runs must match what a restart would load: a store that refused the change keeps
    // the port as it was.
    port->property = previous;
    return LastErrorOr(err::kInvalidParameter);
  }
  return err::kSuccess;
}

std::uint32_t DeletePortCommand(const XcvCall& c) {
  if (!c.MayAdminister()) return err::kAccessDenied;
  if (!c.in || c.inBytes < kDeletePortRecordSize) return kErrorInvalidData;
  const std::u16string name = RecordPortName(Bytes(c.in, c.inBytes));
  PortRecord* port = name.empty() ? nullptr : FindPort(c.handle->monitor, name.c_str());
  if (!port) return err::kInvalidParameter;
  // An open port is still referenced by whoever opened it, so its record must not be deleted.
  if (port->flags & kPortFlagOpen) return kErrorPrintMonitorInUse;
  DeletePortKey(port);
  if (!RemovePort(c.handle->monitor, port)) return err::kInvalidParameter;
  // Freed only after it has left the list; before that a lookup could still return it.
  delete port;
  return err::kSuccess;
}

// The size of the output selects the form: 1392 bytes or more give the full record, 976 to 1391
// the standard one, and less is insufficient. The full form suits any kind of port, the standard
// one only TCP.
std::uint32_t GetConfigInfoCommand(const XcvCall& c) {
  c.SetNeeded(kFullPortRecordSize);
  PortRecord* port = c.Port();
  if (!port) return err::kInvalidParameter;
  if (port->flags & kPortFlagDocument) return kErrorPrintMonitorInUse;
  if (!c.out) return err::kInsufficientBuffer;
  if (c.outBytes >= kFullPortRecordSize) {
    const auto record = FullPortRecord(port->name, port->property, ThisBuild().portSignature);
    std::memcpy(c.out, record.data(), record.size());
    return err::kSuccess;
  }
  if (c.outBytes < kStandardPortRecordSize) return err::kInsufficientBuffer;
  if (port->property.kind != kPortKindTcp) return err::kInvalidParameter;
  // The span covers the caller's entire buffer, not just 976 bytes, because the record's size
  // field reports that length.
  FillStandardPortRecord(port->property, std::span<std::uint8_t>(c.out, c.outBytes));
  return err::kSuccess;
}

std::uint32_t MonitorUiCommand(const XcvCall& c) {
  const std::u16string base = plat::FromUtf8(ThisBuild().uiLibrary);
  const std::u16string text = base + u".dll";
  // Two bytes more than the text takes, as the callers expect.
  const std::uint32_t bytes = std::uint32_t((base.size() + 1) * 2 + 10);
  c.SetNeeded(bytes);
  if (!c.out || c.outBytes < bytes) return err::kInsufficientBuffer;
  // Copies the text and its terminator only; the two surplus bytes at the end keep what the caller
  // had there.
  std::memcpy(c.out, text.c_str(), (text.size() + 1) * 2);
  return err::kSuccess;
}

// Copies a text with its terminator when the buffer holds it.
std::uint32_t CopyText(const XcvCall& c, const std::u16string& text, bool setNeeded) {
  const std::uint32_t bytes = std::uint32_t((text.size() + 1) * 2);
  // SNMPCommunity passes false, which leaves the caller's needed value as it was even when the
  // buffer is too small.
  if (setNeeded) c.SetNeeded(bytes);
  if (!c.out || c.outBytes < bytes) return err::kInsufficientBuffer;
  std::memcpy(c.out, text.c_str(), bytes);
  return err::kSuccess;
}

// Writes four bytes in the host's order and leaves the rest of a larger buffer alone. The needed
// size is not reported.
std::uint32_t CopyU32(const XcvCall& c, std::uint32_t value) {
  if (!c.out || c.outBytes < 4) return err::kInsufficientBuffer;
  std::memcpy(c.out, &value, 4);
  return err::kSuccess;
}

std::uint32_t HostAddressCommand(const XcvCall& c) {
  PortRecord* port = c.Port();
  if (!port) return err::kInvalidParameter;
  return CopyText(c, FieldText(port->property.tcp.hostAddress), true);
}

// Answers only whether the host address resolves, so no endpoint is requested. The port number has
// no part in the answer, but it must be a valid one because resolution rejects port 0.
std::uint32_t IpAddressCommand(const XcvCall& c) {
  c.SetNeeded(0);
  PortRecord* port = c.Port();
  if (!port) return err::kInvalidParameter;
  return ResolvePrinterAddress(FieldText(port->property.tcp.hostAddress), 9100, nullptr) ? err::kSuccess
                                                                                        : kErrorInvalidAddress;
}

// "SetHostAddress" / "SetIPAddress": the stored record changes; the running port keeps its
// address until the monitor starts again.
std::uint32_t StoreAddress(const XcvCall& c, std::array<char16_t, 49> TcpPortSettings::*host,
                           std::array<char16_t, 16> TcpPortSettings::*ip) {
  if (!c.MayAdminister()) return err::kAccessDenied;
  if (!c.in || c.inBytes < 4) return err::kInvalidParameter;
  if (c.handle->name.empty()) return err::kInvalidParameter;
  PortProperty stored;
  SetLastError(err::kSuccess);
  // Starts from the stored record, not the running port, so that a SetIPAddress followed by a
  // SetHostAddress keeps both changes.
  if (!ReadPortProperty(c.handle->monitor, c.handle->name.c_str(), &stored)) return LastErrorOr(err::kInvalidParameter);
  const std::u16string text = plat::Format(u"%u.%u.%u.%u", unsigned(c.in[0]), unsigned(c.in[1]), unsigned(c.in[2]),
                                           unsigned(c.in[3]));
  // The member pointers choose the field to change; each command passes null for the one it leaves
  // alone.
  if (host) SetFieldText(stored.tcp.*host, text);
  if (ip) SetFieldText(stored.tcp.*ip, text);
  if (!WritePortProperty(c.handle->monitor, c.handle->name.c_str(), &stored)) {
    return LastErrorOr(err::kInvalidParameter);
  }
  return err::kSuccess;
}

// Pairs a command name with its handler. The handler's return value goes back to the caller
// unchanged, so it must be an error code with success as 0.
struct XcvCommand {
  const char16_t* name;
  std::uint32_t (*handler)(const XcvCall&);
};

// XcvCommandTable, in table order.
const XcvCommand kXcvCommandTable[] = {
    {u"AddPort", AddPortCommand},
    {u"DeletePort", DeletePortCommand},
    {u"ConfigPort", ConfigPortCommand},
    {u"GetConfigInfo", GetConfigInfoCommand},
    {u"MonitorUI", MonitorUiCommand},
    {u"CleanupPort", [](const XcvCall&) { return err::kSuccess; }},
    {u"HostAddress", HostAddressCommand},
    {u"IPAddress", IpAddressCommand},
    {u"SetHostAddress", [](const XcvCall& c) { return StoreAddress(c, &TcpPortSettings::hostAddress, nullptr); }},
    {u"SetIPAddress", [](const XcvCall& c) { return StoreAddress(c, nullptr, &TcpPortSettings::ipAddress); }},
    {u"SNMPCommunity",
     [](const XcvCall& c) {
       PortRecord* port = c.Port();
       return port ? CopyText(c, FieldText(port->property.tcp.snmpCommunity), false) : err::kInvalidParameter;
     }},
    {u"SNMPDeviceIndex",
     [](const XcvCall& c) {
       PortRecord* port = c.Port();
       return port ? CopyU32(c, port->property.tcp.snmpDeviceIndex) : err::kInvalidParameter;
     }},
    {u"SNMPEnabled",
     [](const XcvCall& c) {
       PortRecord* port = c.Port();
       return port ? CopyU32(c, port->property.tcp.snmpEnabled) : err::kInvalidParameter;
     }},
};

}  // namespace

// Creates a handle and links it into the monitor's list. The name is not checked against the
// ports, so an unknown one shows up only when a command looks for its port.
plat::MonitorBool XcvOpenPort(plat::MonitorHandle monitorHandle, const char16_t* name, std::uint32_t grantedAccess,
                              void** out) {
  PortRecord* monitor = CheckedPortRecord(monitorHandle);
  if (!monitor) return 0;
  if (!out) {
    SetLastError(err::kInvalidParameter);
    return 0;
  }
  // A null name counts as empty; such a handle can run commands that take the port from their
  // record, while those that use the handle's own port fail.
  const std::u16string_view text = name ? std::u16string_view(name) : std::u16string_view();
  if (text.size() > kMaxXcvNameChars) {
    SetLastError(err::kInvalidParameter);
    return 0;
  }
  auto* h = new (std::nothrow) XcvHandle;
  if (!h) {
    SetLastError(err::kNotEnoughMemory);
    return 0;
  }
  h->size = sizeof(XcvHandle);
  h->name = text;
  h->grantedAccess = grantedAccess;
  h->monitor = monitor;
  {
    // The fields are filled in before the lock is taken, so other threads find only a complete
    // handle in the list.
    std::lock_guard lock(PortListLock());
    h->next = static_cast<XcvHandle*>(monitor->xcvHandles);
    monitor->xcvHandles = h;
  }
  *out = h;
  return 1;
}

std::uint32_t XcvDataPort(void* handle, const char16_t* command, const std::uint8_t* input, std::uint32_t inputBytes,
                          std::uint8_t* output, std::uint32_t outputBytes, std::uint32_t* needed) {
  XcvHandle* h = CheckedXcvHandle(handle);
  if (!h || !command) return err::kInvalidParameter;
  const std::u16string_view name(command);
  for (const XcvCommand& c : kXcvCommandTable) {
    // The comparison is exact, including case, unlike that of port names.
    if (name == c.name) return c.handler(XcvCall{input, inputBytes, output, outputBytes, needed, h});
  }
  return err::kInvalidParameter;
}

// Unlinks the handle under the lock and frees it afterwards. A handle that is not in its monitor's
// list is left alone and the call returns 0.
plat::MonitorBool XcvClosePort(void* handle) {
  XcvHandle* h = CheckedXcvHandle(handle);
  if (!h) return 0;
  bool found = false;
  {
    std::lock_guard lock(PortListLock());
    XcvHandle* previous = nullptr;
    XcvHandle* current = static_cast<XcvHandle*>(h->monitor->xcvHandles);
    while (current && current != h) {
      previous = current;
      current = current->next;
    }
    if (current) {
      // No previous entry means that the handle is the head of the list, so the monitor's own
      // pointer has to move on.
      if (previous) {
        previous->next = h->next;
      } else {
        h->monitor->xcvHandles = h->next;
      }
      found = true;
    }
  }
  if (!found) return 0;
  h->signature = 0;
  delete h;
  return 1;
}

}  // namespace qlport
