/*
 * Keeps the ports as a singly linked list behind the monitor's own record and moves their settings
 * to and from the registry through the spooler's callbacks. LoadPortList fills it at start: it
 * counts the stored subkeys, reads each name and property and appends the records. List changes
 * and registry changes are separate steps, so adding or deleting a port takes a call for each. The
 * list lock is not recursive and guards the links, not the contents of a record that a caller
 * already holds. Callback results other than 0 become the thread's last error.
 */
#include "portmonitor/monitor/port_list.h"

#include <new>

#include "platform/base/text.h"
#include "platform/system/debug_log.h"
#include "portmonitor/monitor/build_settings.h"
#include "portmonitor/monitor/monitor_errors.h"

namespace qlport {
namespace {

namespace reg = plat::monitor_reg;

std::mutex g_portListLock;
PortRecord* g_head = nullptr;

constexpr char16_t kPortsKey[] = u"Ports";
constexpr char16_t kPropertyValue[] = u"Property";
constexpr std::uint32_t kPortNameBufferChars = 256;

bool Fail(std::uint32_t error) {
  SetLastError(error);
  return false;
}

// The monitor's record for a list operation: the given one, else the module-wide head.
PortRecord* MonitorOf(PortRecord* monitor) {
  // A record passed in is used as it is and the lock is not touched; the lock is taken just to
  // read the module-wide head.
  if (monitor) return monitor;
  std::lock_guard lock(g_portListLock);
  if (!g_head) SetLastError(err::kDllInitFailed);
  return g_head;
}

// A registry key opened through the spooler's callbacks, closed when done unless it is the
// monitor's root.
class Key {
 public:
  explicit Key(const plat::MonitorInit& init) : init_(init) {}
  ~Key() {
    // The root handle belongs to the spooler and was not opened here, so it must stay open.
    if (key_ && key_ != init_.registryRoot) init_.registry->closeKey(key_, init_.spooler);
  }
  Key(const Key&) = delete;
  Key& operator=(const Key&) = delete;

  bool Open(std::u16string_view path, std::uint32_t access) {
    if (!init_.registry || !init_.registry->openKey) return Fail(err::kInvalidParameter);
    const std::u16string p(path);
    const std::int32_t r = init_.registry->openKey(init_.registryRoot, p.c_str(), access, &key_, init_.spooler);
    if (r != 0) {
      // Cleared so that the destructor does not close a handle left behind by a failed open.
      key_ = nullptr;
      return Fail(std::uint32_t(r));
    }
    return true;
  }
  plat::RegKeyHandle get() const { return key_; }

 private:
  // A reference into the monitor's record, so that record must outlive the key.
  const plat::MonitorInit& init_;
  plat::RegKeyHandle key_ = nullptr;
};

std::u16string PortKeyPath(std::u16string_view name) {
  std::u16string path(kPortsKey);
  path += u'\\';
  path += name;
  return path;
}

}  // namespace

std::mutex& PortListLock() { return g_portListLock; }

PortRecord* PortListHead() {
  std::lock_guard lock(g_portListLock);
  return g_head;
}

PortRecord* AllocatePortRecord(std::u16string_view name, const plat::MonitorInit& init, PortRecord* owner) {
  PortRecord* p = new (std::nothrow) PortRecord;
  if (!p) {
    SetLastError(err::kNotEnoughMemory);
    return nullptr;
  }
  p->signature = ThisBuild().portSignature;
  // Counts the record plus its name with terminator, as if they lay in one block: a name of four
  // units adds 10 bytes. The name itself lives in the string.
  p->size = std::uint32_t(sizeof(PortRecord) + (name.size() + 1) * sizeof(char16_t));
  p->name = name;
  p->monitorInit = init;
  p->owner = owner;
  return p;
}

PortRecord* FindPort(PortRecord* monitor, const char16_t* name) {
  monitor = MonitorOf(monitor);
  if (!monitor) return nullptr;
  if (name) {
    std::lock_guard lock(g_portListLock);
    // The search starts behind the monitor's own record, so its empty name can't match. A null
    // name falls through to the unknown-port error.
    for (PortRecord* p = monitor->next; p; p = p->next) {
      if (plat::EqualsNoCase(p->name, name)) return p;
    }
  }
  SetLastError(err::kUnknownPort);
  return nullptr;
}

bool AppendPort(PortRecord* monitor, PortRecord* port) {
  // Has to come before the guard below: it may take the same lock, and locking a std::mutex twice
  // in one thread is undefined.
  monitor = MonitorOf(monitor);
  if (!monitor) return false;
  if (!port || port->name.empty()) return Fail(err::kInvalidParameter);
  std::lock_guard lock(g_portListLock);
  PortRecord* last = monitor;
  while (last->next) last = last->next;
  last->next = port;
  // One record is appended, not a chain; a link left over from an earlier list is dropped here.
  port->next = nullptr;
  if (!g_head) g_head = port;
  return true;
}

// Unlinks the record without freeing it, so the caller still owns it afterwards. The monitor's own
// record can't be removed this way, because the loop compares successors only.
bool RemovePort(PortRecord* monitor, PortRecord* port) {
  monitor = MonitorOf(monitor);
  if (!monitor) return false;
  std::lock_guard lock(g_portListLock);
  for (PortRecord* p = monitor; p->next; p = p->next) {
    if (p->next == port) {
      p->next = port->next;
      port->next = nullptr;
      return true;
    }
  }
  return Fail(err::kUnknownPort);
}

void FreePortList(PortRecord* head) {
  std::lock_guard lock(g_portListLock);
  while (head) {
    // The link has to be read before the record that holds it is deleted.
    PortRecord* next = head->next;
    InitConnection(head->connection, nullptr);
    delete head;
    head = next;
  }
  g_head = nullptr;
}

// The caller's property is written after the size check, so a failed read leaves it unchanged.
bool ReadPortProperty(PortRecord* monitor, const char16_t* name, PortProperty* property) {
  monitor = MonitorOf(monitor);
  if (!monitor) return false;
  if (!name || !*name || !property) return Fail(err::kInvalidParameter);
  const plat::MonitorInit& init = monitor->monitorInit;
  Key key(init);
  if (!key.Open(PortKeyPath(name), reg::kKeyRead)) return false;
  // Open has already checked that the callback table exists, so it can be used here without
  // another test.
  if (!init.registry->queryValue) return Fail(err::kInvalidParameter);
  std::array<std::uint8_t, PortProperty::kSize> bytes{};
  std::uint32_t type = 0;
  // Goes in as the buffer's capacity and comes back as the number of bytes stored, which the check
  // below compares with 1248.
  std::uint32_t size = std::uint32_t(bytes.size());
  const std::int32_t r = init.registry->queryValue(key.get(), kPropertyValue, &type, bytes.data(), &size, init.spooler);
  if (r != 0) return Fail(std::uint32_t(r));
  // A shorter value is a damaged record: its missing tail would be read as settings.
  if (size != PortProperty::kSize) return Fail(kErrorInvalidData);
  *property = PortProperty::FromBytes(bytes);
  return true;
}

bool WritePortProperty(PortRecord* monitor, const char16_t* name, const PortProperty* property) {
  monitor = MonitorOf(monitor);
  if (!monitor) return false;
  if (!name || !*name || !property) return Fail(err::kInvalidParameter);
  const plat::MonitorInit& init = monitor->monitorInit;
  Key key(init);
  if (!key.Open(PortKeyPath(name), reg::kKeyWrite)) return false;
  if (!init.registry->setValue) return Fail(err::kInvalidParameter);
  // The image is a full 1248 bytes, which is the one length ReadPortProperty accepts.
  const auto bytes = property->ToBytes();
  const std::int32_t r = init.registry->setValue(key.get(), kPropertyValue, reg::kTypeBinary, bytes.data(),
                                                 std::uint32_t(bytes.size()), init.spooler);
  return r == 0 ? true : Fail(std::uint32_t(r));
}

bool CreatePortKey(PortRecord* port) {
  if (!port || port->name.empty()) return Fail(err::kInvalidParameter);
  const plat::MonitorInit& init = port->monitorInit;
  if (!init.registry || !init.registry->createKey) return Fail(err::kInvalidParameter);
  plat::RegKeyHandle key = nullptr;
  std::uint32_t disposition = 0;
  const std::int32_t r = init.registry->createKey(init.registryRoot, PortKeyPath(port->name).c_str(), 0,
                                                  reg::kKeyAllAccess, &key, &disposition, init.spooler);
  if (r != 0) return Fail(std::uint32_t(r));
  // The handle is not needed further, since WritePortProperty opens the new key again by its path.
  if (key && key != init.registryRoot) init.registry->closeKey(key, init.spooler);
  // The owner's record supplies the callbacks for the write; a port without an owner falls back to
  // the module-wide head.
  return WritePortProperty(port->owner ? port->owner : MonitorOf(nullptr), port->name.c_str(), &port->property);
}

// Opens the parent key and deletes the port's subkey by name. The record stays in the list until
// RemovePort takes it out.
bool DeletePortKey(PortRecord* port) {
  if (!port || port->name.empty()) return Fail(err::kInvalidParameter);
  const plat::MonitorInit& init = port->monitorInit;
  Key key(init);
  if (!key.Open(kPortsKey, reg::kKeyAllAccess)) return false;
  if (!init.registry->deleteKey) return Fail(err::kInvalidParameter);
  const std::int32_t r = init.registry->deleteKey(key.get(), port->name.c_str(), init.spooler);
  return r == 0 ? true : Fail(std::uint32_t(r));
}

// On entry size is the buffer's capacity in bytes, and the callback reports the stored length
// through it. The value's type is not handed back.
bool QueryPortsValue(PortRecord* monitor, const char16_t* valueName, std::uint8_t* buffer, std::uint32_t* size) {
  monitor = MonitorOf(monitor);
  if (!monitor) return false;
  if (!valueName || !buffer || !size) return Fail(err::kInvalidParameter);
  const plat::MonitorInit& init = monitor->monitorInit;
  Key key(init);
  if (!key.Open(kPortsKey, reg::kKeyRead)) return false;
  if (!init.registry->queryValue) return Fail(err::kInvalidParameter);
  std::uint32_t type = 0;
  const std::int32_t r = init.registry->queryValue(key.get(), valueName, &type, buffer, size, init.spooler);
  return r == 0 ? true : Fail(std::uint32_t(r));
}

bool SetPortsValue(PortRecord* monitor, const char16_t* valueName, const std::uint8_t* buffer, std::uint32_t size,
                   std::uint32_t type) {
  monitor = MonitorOf(monitor);
  if (!monitor) return false;
  if (!valueName || !buffer) return Fail(err::kInvalidParameter);
  const plat::MonitorInit& init = monitor->monitorInit;
  Key key(init);
  if (!key.Open(kPortsKey, reg::kKeyWrite)) return false;
  if (!init.registry->setValue) return Fail(err::kInvalidParameter);
  const std::int32_t r = init.registry->setValue(key.get(), valueName, type, buffer, size, init.spooler);
  return r == 0 ? true : Fail(std::uint32_t(r));
}

bool CountPorts(PortRecord* monitor, std::uint32_t* count) {
  monitor = MonitorOf(monitor);
  if (!monitor) return false;
  *count = 0;
  const plat::MonitorInit& init = monitor->monitorInit;
  Key key(init);
  // With the key missing, the call succeeds with a count of 0, though the thread's last error
  // still says file not found.
  if (!key.Open(kPortsKey, reg::kKeyAllAccess)) {
    // No "Ports" key yet: a monitor without ports.
    return GetLastError() == err::kFileNotFound;
  }
  if (!init.registry->enumKey) return Fail(err::kInvalidParameter);
  for (std::uint32_t index = 0;; ++index) {
    char16_t name[kPortNameBufferChars];
    // Set again in each round, because the callback may overwrite it with the length of the name
    // it returned.
    std::uint32_t chars = kPortNameBufferChars;
    const std::int32_t r = init.registry->enumKey(key.get(), index, name, &chars, init.spooler);
    if (r == std::int32_t(err::kNoMoreItems)) break;
    // A name too long for the buffer still belongs to an existing subkey, so it is counted.
    if (r != 0 && r != std::int32_t(err::kMoreData)) return Fail(std::uint32_t(r));
    ++*count;
  }
  return true;
}

bool ReadPortName(PortRecord* monitor, std::uint32_t index, std::u16string* name) {
  monitor = MonitorOf(monitor);
  if (!monitor) return false;
  const plat::MonitorInit& init = monitor->monitorInit;
  Key key(init);
  if (!key.Open(kPortsKey, reg::kKeyAllAccess)) return false;
  if (!init.registry->enumKey) return Fail(err::kInvalidParameter);
  char16_t buffer[kPortNameBufferChars] = {};
  std::uint32_t chars = kPortNameBufferChars;
  const std::int32_t r = init.registry->enumKey(key.get(), index, buffer, &chars, init.spooler);
  if (r != 0) return Fail(std::uint32_t(r));
  // The length is taken from the text itself, not from the returned count, and the scan stops
  // after 256 units even without a terminator.
  std::size_t n = 0;
  while (n < kPortNameBufferChars && buffer[n]) ++n;
  name->assign(buffer, n);
  return true;
}

PortRecord* LoadPortList(const plat::MonitorInit& init) {
  PortRecord* monitor = AllocatePortRecord(u"", init, nullptr);
  if (!monitor) return nullptr;
  {
    // The lock is released at the end of this block because AppendPort and FreePortList take it
    // themselves.
    std::lock_guard lock(g_portListLock);
    g_head = monitor;
  }
  std::uint32_t count = 0;
  if (!CountPorts(monitor, &count)) {
    // Saved first, so that the cleanup can't replace the error the caller is to see.
    const std::uint32_t error = GetLastError();
    FreePortList(monitor);
    SetLastError(error);
    return nullptr;
  }
  for (std::uint32_t index = 0; index < count; ++index) {
    std::u16string name;
    PortRecord* port = nullptr;
    bool ok = ReadPortName(monitor, index, &name);
    if (ok) {
      port = AllocatePortRecord(name, init, monitor);
      ok = port != nullptr;
    }
    if (ok && !ReadPortProperty(monitor, port->name.c_str(), &port->property)) {
      if (GetLastError() == kErrorInvalidData) {
        // One damaged record must not cost the user every other port.
        plat::DebugLog(u"Port \"" + port->name + u"\" skipped: its stored settings are shorter than a port record");
        // The record is not linked yet, so it is deleted directly. With five stored ports and the
        // third one damaged, the list ends up with four.
        delete port;
        continue;
      }
      ok = false;
    }
    // A port joins the list after its settings are read, so the list does not hold a half-loaded
    // one.
    ok = ok && AppendPort(monitor, port);
    if (!ok) {
      const std::uint32_t error = GetLastError();
      // Here the record is either null or not in the list, so FreePortList won't delete it a
      // second time.
      delete port;
      FreePortList(monitor);
      SetLastError(error);
      return nullptr;
    }
  }
  return monitor;
}

}  // namespace qlport
