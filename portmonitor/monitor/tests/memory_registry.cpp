/*
 * Keeps a registry and a print spooler in memory for tests and offers both to a monitor through
 * function tables. Registry keys form a tree of nodes under one mutex: tests reach it by path, the
 * monitor through handles that point at nodes. Init passes the registry's own address as the
 * spooler handle, and the registry callbacks cast it back to find their state. The spooler
 * callbacks instead go through a static pointer to the current FakeSpooler, so one must exist
 * before they are used.
 */
#include "portmonitor/monitor/tests/memory_registry.h"

#include <cstring>

namespace qlport::testing {

namespace err = plat::monitor_error;

namespace {

// Folds only ASCII: u'Q' (0x51) becomes u'q' (0x71), while a letter such as u'Ä' is left alone and
// stays distinct from its lower case.
char16_t Lower(char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c; }

// Empty parts are dropped, so leading, doubled and trailing backslashes make no difference:
// u"\\Ports\\\\A\\" gives Ports and A. An empty path gives no parts, which Find and Open treat as
// the node they start from.
std::vector<std::u16string> SplitPath(const std::u16string& path) {
  std::vector<std::u16string> parts;
  std::u16string part;
  for (char16_t c : path) {
    if (c == u'\\') {
      if (!part.empty()) parts.push_back(part);
      part.clear();
    } else {
      part += c;
    }
  }
  // The last part has no backslash after it to push it.
  if (!part.empty()) parts.push_back(part);
  return parts;
}

// One value per thread, so an error set on one thread is neither seen nor overwritten by another.
thread_local std::uint32_t t_spoolerLastError = 0;

}  // namespace

// Orders names without regard to ASCII case. Names that differ only in case are equivalent,
// neither being less, and a prefix sorts first: u"Port" comes before u"PORTS".
bool NoCaseLess::operator()(const std::u16string& a, const std::u16string& b) const {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    const char16_t x = Lower(a[i]), y = Lower(b[i]);
    if (x != y) return x < y;
  }
  return a.size() < b.size();
}

MemoryRegistry::MemoryRegistry() = default;

MemoryRegistry::~MemoryRegistry() {
  // Only handles still open are left in the set, because CloseKey removes the ones it deletes. The
  // nodes belong to the tree, not to the handles.
  for (Handle* h : handles_) delete h;
}

// Takes no lock, so the caller must hold mutex_. With create set, every missing key on the way is
// made; without it, the first missing one gives null. Each node sits behind its own unique_ptr, so
// adding siblings does not move it.
MemoryRegistry::Node* MemoryRegistry::Find(const std::u16string& path, bool create) {
  Node* node = &root_;
  for (const auto& part : SplitPath(path)) {
    auto it = node->keys.find(part);
    if (it == node->keys.end()) {
      if (!create) return nullptr;
      it = node->keys.emplace(part, std::make_unique<Node>()).first;
    }
    node = it->second.get();
  }
  return node;
}

const MemoryRegistry::Node* MemoryRegistry::Find(const std::u16string& path) const {
  // Casting const away is sound because a walk with create false inserts nothing.
  return const_cast<MemoryRegistry*>(this)->Find(path, false);
}

void MemoryRegistry::SetValue(const std::u16string& keyPath, const std::u16string& name, std::uint32_t type,
                              std::vector<std::uint8_t> data) {
  std::lock_guard lock(mutex_);
  // Makes the key path if needed and replaces an existing value, type included. The code set by
  // FailWrites is not looked at here, so a test can still store values while the monitor's writes
  // fail.
  Find(keyPath, true)->values[name] = {type, std::move(data)};
}

void MemoryRegistry::SetDword(const std::u16string& keyPath, const std::u16string& name, std::uint32_t v) {
  // Low byte first: 0x12345678 is stored as 78 56 34 12. SetValue does the locking.
  SetValue(keyPath, name, plat::monitor_reg::kTypeDword,
           {std::uint8_t(v), std::uint8_t(v >> 8), std::uint8_t(v >> 16), std::uint8_t(v >> 24)});
}

std::optional<MemoryRegistry::Value> MemoryRegistry::GetValue(const std::u16string& keyPath,
                                                              const std::u16string& name) const {
  std::lock_guard lock(mutex_);
  const Node* node = Find(keyPath);
  if (!node) return std::nullopt;
  const auto it = node->values.find(name);
  if (it == node->values.end()) return std::nullopt;
  // A copy, so the result stays usable after the lock is gone and the value changes.
  return it->second;
}

bool MemoryRegistry::HasKey(const std::u16string& keyPath) const {
  std::lock_guard lock(mutex_);
  return Find(keyPath) != nullptr;
}

void MemoryRegistry::CreateKey(const std::u16string& keyPath) {
  std::lock_guard lock(mutex_);
  Find(keyPath, true);
}

// The root handle is not in the set, so zero means that every handle given out by Open has been
// closed.
std::size_t MemoryRegistry::openHandles() const {
  std::lock_guard lock(mutex_);
  return handles_.size();
}

// A non-zero code is returned by each later SetValue callback, which then stores nothing; zero
// restores normal writes.
void MemoryRegistry::FailWrites(std::int32_t code) {
  std::lock_guard lock(mutex_);
  failWriteCode_ = code;
}

// Holds one failing name at a time: a second call replaces the first, and code zero switches the
// failure off. The name matches under any key.
void MemoryRegistry::FailQueries(const std::u16string& valueName, std::int32_t code) {
  std::lock_guard lock(mutex_);
  failValue_ = valueName;
  failCode_ = code;
}

// The result points into this object and at the given services, so both must outlive its use.
plat::MonitorInit MemoryRegistry::Init(const plat::SpoolerServices* services) {
  plat::MonitorInit init{};
  init.size = sizeof init;
  init.spooler = this;
  init.registryRoot = &rootHandle_;
  init.registry = &kCallbacks;
  init.services = services;
  init.local = 1;
  return init;
}

// The functions behind the registry table. They return 0 or an error code, and each one in the
// table holds the registry's mutex while it works; CreateKey and OpenKey leave that to Open.
struct Callbacks {
  static MemoryRegistry* Reg(plat::SpoolerHandle spooler) { return static_cast<MemoryRegistry*>(spooler); }
  static MemoryRegistry::Handle* H(plat::RegKeyHandle key) { return static_cast<MemoryRegistry::Handle*>(key); }

  // Compares only the pointer itself, so a closed or foreign handle is turned down without being
  // read. The caller must hold the mutex.
  static bool Valid(MemoryRegistry* r, plat::RegKeyHandle key) {
    return key == &r->rootHandle_ || r->handles_.count(H(key)) != 0;
  }

  // Shared by CreateKey and OpenKey. A null or empty subKey yields a further handle to the
  // parent's own node. On failure neither result nor disposition is written.
  static std::int32_t Open(MemoryRegistry* r, plat::RegKeyHandle parent, const char16_t* subKey, bool create,
                           plat::RegKeyHandle* result, std::uint32_t* disposition) {
    std::lock_guard lock(r->mutex_);
    if (!Valid(r, parent) || !result) return std::int32_t(err::kInvalidHandle);
    MemoryRegistry::Node* node = H(parent)->node;
    bool existed = true;
    for (const auto& part : SplitPath(subKey ? subKey : u"")) {
      auto it = node->keys.find(part);
      if (it == node->keys.end()) {
        if (!create) return std::int32_t(err::kFileNotFound);
        // One missing part is enough: creating u"A\\B" when only A exists reports a new key.
        existed = false;
        it = node->keys.emplace(part, std::make_unique<MemoryRegistry::Node>()).first;
      }
      node = it->second.get();
    }
    // Two opens of the same key give two handles, and each needs its own CloseKey.
    auto* h = new MemoryRegistry::Handle{r, node};
    r->handles_.insert(h);
    *result = h;
    if (disposition) *disposition = existed ? plat::monitor_reg::kOpenedExistingKey : plat::monitor_reg::kCreatedNewKey;
    return 0;
  }

  static std::int32_t CreateKey(plat::RegKeyHandle parent, const char16_t* subKey, std::uint32_t, std::uint32_t,
                                plat::RegKeyHandle* result, std::uint32_t* disposition, plat::SpoolerHandle s) {
    return Open(Reg(s), parent, subKey, true, result, disposition);
  }
  static std::int32_t OpenKey(plat::RegKeyHandle parent, const char16_t* subKey, std::uint32_t,
                              plat::RegKeyHandle* result, plat::SpoolerHandle s) {
    return Open(Reg(s), parent, subKey, false, result, nullptr);
  }
  static std::int32_t CloseKey(plat::RegKeyHandle key, plat::SpoolerHandle s) {
    MemoryRegistry* r = Reg(s);
    std::lock_guard lock(r->mutex_);
    // Erasing first proves the handle is a live one, so a second close returns an error instead of
    // deleting twice. The root handle is refused too, being a member and never in the set.
    if (r->handles_.erase(H(key)) == 0) return std::int32_t(err::kInvalidHandle);
    delete H(key);
    return 0;
  }
  static std::int32_t DeleteKey(plat::RegKeyHandle parent, const char16_t* subKey, plat::SpoolerHandle s) {
    MemoryRegistry* r = Reg(s);
    std::lock_guard lock(r->mutex_);
    if (!Valid(r, parent) || !subKey) return std::int32_t(err::kInvalidHandle);
    // The erased node owns its children, so the whole subtree goes with it.
    return H(parent)->node->keys.erase(subKey) ? 0 : std::int32_t(err::kFileNotFound);
  }
  static std::int32_t EnumKey(plat::RegKeyHandle key, std::uint32_t index, char16_t* name, std::uint32_t* chars,
                              plat::SpoolerHandle s) {
    MemoryRegistry* r = Reg(s);
    std::lock_guard lock(r->mutex_);
    if (!Valid(r, key) || !chars) return std::int32_t(err::kInvalidHandle);
    const auto& keys = H(key)->node->keys;
    // The index counts in map order, so removing an entry shifts the later ones down: after entry
    // 2 is deleted, the former entry 3 is found at index 2.
    if (index >= keys.size()) return std::int32_t(err::kNoMoreItems);
    auto it = keys.begin();
    std::advance(it, index);
    // The count includes the terminator on the way in but not on the way out: u"Ports" needs room
    // for 6 and reports 5.
    if (it->first.size() + 1 > *chars) return std::int32_t(err::kMoreData);
    std::memcpy(name, it->first.c_str(), (it->first.size() + 1) * 2);
    *chars = std::uint32_t(it->first.size());
    return 0;
  }
  static std::int32_t SetValue(plat::RegKeyHandle key, const char16_t* name, std::uint32_t type,
                               const std::uint8_t* data, std::uint32_t bytes, plat::SpoolerHandle s) {
    MemoryRegistry* r = Reg(s);
    std::lock_guard lock(r->mutex_);
    if (!Valid(r, key)) return std::int32_t(err::kInvalidHandle);
    if (r->failWriteCode_ != 0) return r->failWriteCode_;
    // A null name means the value with the empty name, here as in QueryValue and DeleteValue.
    H(key)->node->values[name ? name : u""] = {type, std::vector<std::uint8_t>(data, data + bytes)};
    return 0;
  }
  static std::int32_t QueryValue(plat::RegKeyHandle key, const char16_t* name, std::uint32_t* type,
                                 std::uint8_t* data, std::uint32_t* bytes, plat::SpoolerHandle s) {
    MemoryRegistry* r = Reg(s);
    std::lock_guard lock(r->mutex_);
    if (!Valid(r, key)) return std::int32_t(err::kInvalidHandle);
    const std::u16string n = name ? name : u"";
    // Neither name being less than the other means they are equal apart from case. The test comes
    // before the lookup, so even a value that does not exist returns the planted code.
    if (r->failCode_ != 0 && !NoCaseLess()(n, r->failValue_) && !NoCaseLess()(r->failValue_, n)) return r->failCode_;
    const auto& values = H(key)->node->values;
    const auto it = values.find(n);
    if (it == values.end()) return std::int32_t(err::kFileNotFound);
    if (type) *type = it->second.type;
    const std::uint32_t size = std::uint32_t(it->second.data.size());
    // Null data asks only for the size and succeeds. A buffer that is too small gets nothing
    // copied but learns the size: 1000 bytes offered for a 1248-byte value returns kMoreData with
    // *bytes at 1248. The type is filled in either way.
    if (data && *bytes < size) {
      *bytes = size;
      return std::int32_t(err::kMoreData);
    }
    if (data) std::memcpy(data, it->second.data.data(), size);
    *bytes = size;
    return 0;
  }
  static std::int32_t DeleteValue(plat::RegKeyHandle key, const char16_t* name, plat::SpoolerHandle s) {
    MemoryRegistry* r = Reg(s);
    std::lock_guard lock(r->mutex_);
    if (!Valid(r, key)) return std::int32_t(err::kInvalidHandle);
    return H(key)->node->values.erase(name ? name : u"") ? 0 : std::int32_t(err::kFileNotFound);
  }
  static std::int32_t EnumValue(plat::RegKeyHandle key, std::uint32_t index, char16_t* name, std::uint32_t* chars,
                                std::uint32_t* type, std::uint8_t* data, std::uint32_t* bytes, plat::SpoolerHandle s) {
    MemoryRegistry* r = Reg(s);
    std::lock_guard lock(r->mutex_);
    if (!Valid(r, key) || !chars) return std::int32_t(err::kInvalidHandle);
    const auto& values = H(key)->node->values;
    if (index >= values.size()) return std::int32_t(err::kNoMoreItems);
    auto it = values.begin();
    std::advance(it, index);
    if (it->first.size() + 1 > *chars) return std::int32_t(err::kMoreData);
    std::memcpy(name, it->first.c_str(), (it->first.size() + 1) * 2);
    *chars = std::uint32_t(it->first.size());
    if (type) *type = it->second.type;
    // The name has been written by now, so kMoreData from here leaves *chars at the name's length
    // without terminator; a caller must set it back to the buffer size before trying again. Null
    // bytes skips the data altogether.
    if (bytes) {
      const std::uint32_t size = std::uint32_t(it->second.data.size());
      if (data && *bytes < size) {
        *bytes = size;
        return std::int32_t(err::kMoreData);
      }
      if (data) std::memcpy(data, it->second.data.data(), size);
      *bytes = size;
    }
    return 0;
  }
};

// Filled by position, so the order must follow the fields of MonitorRegistry.
const plat::MonitorRegistry MemoryRegistry::kCallbacks = {
    sizeof(plat::MonitorRegistry), &Callbacks::CreateKey,  &Callbacks::OpenKey,
    &Callbacks::CloseKey,          &Callbacks::DeleteKey,  &Callbacks::EnumKey,
    &Callbacks::SetValue,          &Callbacks::QueryValue, &Callbacks::DeleteValue,
    &Callbacks::EnumValue,
};

// ---- FakeSpooler ----

FakeSpooler* FakeSpooler::current_ = nullptr;

// The functions behind the spooler table. All but SetLastError need a living FakeSpooler, since
// they lock its mutex through current_.
struct SpoolerCallbacks {
  static FakeSpooler* S() { return FakeSpooler::current_; }
  static void SetLastError(std::uint32_t e) { t_spoolerLastError = e; }
  static plat::MonitorBool OpenPrinter(const char16_t*, plat::PrinterHandle* printer) {
    std::lock_guard lock(S()->mutex_);
    // Goes up here and down in ClosePrinter, so a test finds zero when the calls balance.
    ++S()->openPrinters_;
    *printer = S();
    return 1;
  }
  static void ClosePrinter(plat::PrinterHandle) {
    std::lock_guard lock(S()->mutex_);
    --S()->openPrinters_;
  }
  static plat::MonitorBool GetJob(plat::PrinterHandle, std::uint32_t id, char16_t* document, std::uint32_t chars,
                                  std::uint32_t* status) {
    std::lock_guard lock(S()->mutex_);
    const auto it = S()->jobs_.find(id);
    // An unknown job fails here, whereas SetJobStatus and the sent command create it through
    // operator[].
    if (it == S()->jobs_.end()) return 0;
    if (document && chars) {
      // chars includes the terminator, so a longer title is cut: 5 gives u"Sign" from u"Sign.lpb".
      const std::u16string d = it->second.document.substr(0, chars - 1);
      std::memcpy(document, d.c_str(), (d.size() + 1) * 2);
    }
    if (status) *status = it->second.status;
    return 1;
  }
  static plat::MonitorBool SetJobStatus(plat::PrinterHandle, std::uint32_t id, std::uint32_t status) {
    std::lock_guard lock(S()->mutex_);
    S()->jobs_[id].status = status;
    return 1;
  }
  static plat::MonitorBool SetJobCommand(plat::PrinterHandle, std::uint32_t id, std::uint32_t command) {
    std::lock_guard lock(S()->mutex_);
    // Other commands report success and leave no trace.
    if (command == plat::kJobControlSentToPrinter) ++S()->jobs_[id].sentToPrinter;
    return 1;
  }
  static void ShowUserMessage(const char16_t* title, const char16_t* text) {
    std::lock_guard lock(S()->mutex_);
    // Title and text become one string, so a test compares a single entry such as u"Title|Text".
    S()->messages_.push_back(std::u16string(title) + u"|" + text);
  }
};

FakeSpooler::FakeSpooler() {
  // The FakeSpooler built last receives the callbacks.
  current_ = this;
  services_.size = sizeof services_;
  services_.setLastError = &SpoolerCallbacks::SetLastError;
  services_.openPrinter = &SpoolerCallbacks::OpenPrinter;
  services_.closePrinter = &SpoolerCallbacks::ClosePrinter;
  services_.getJob = &SpoolerCallbacks::GetJob;
  services_.setJobStatus = &SpoolerCallbacks::SetJobStatus;
  services_.setJobCommand = &SpoolerCallbacks::SetJobCommand;
  services_.showUserMessage = &SpoolerCallbacks::ShowUserMessage;
}

FakeSpooler::~FakeSpooler() {
  // An older object that goes away must not detach a newer one that has taken its place.
  if (current_ == this) current_ = nullptr;
}

void FakeSpooler::AddJob(std::uint32_t id, std::u16string document, std::uint32_t status) {
  std::lock_guard lock(mutex_);
  // Adding an id again starts the job afresh, with its sent count back at zero.
  jobs_[id] = {std::move(document), status, 0};
}

// Lets a test act as the user, for instance deleting a job from another thread while the monitor
// works on it. Document and sent count stay as they are.
void FakeSpooler::SetJobStatus(std::uint32_t id, std::uint32_t status) {
  std::lock_guard lock(mutex_);
  jobs_[id].status = status;
}

FakeSpooler::Job FakeSpooler::job(std::uint32_t id) const {
  std::lock_guard lock(mutex_);
  const auto it = jobs_.find(id);
  // An unknown id gives a default Job and adds nothing to the map.
  return it == jobs_.end() ? Job{} : it->second;
}

int FakeSpooler::openPrinters() const {
  std::lock_guard lock(mutex_);
  return openPrinters_;
}

std::vector<std::u16string> FakeSpooler::messages() const {
  std::lock_guard lock(mutex_);
  return messages_;
}

// Must be called on the thread that made the monitor call, as other threads have their own value.
std::uint32_t FakeSpooler::LastError() { return t_spoolerLastError; }
void FakeSpooler::ClearLastError() { t_spoolerLastError = 0; }

// Builds a port record as raw bytes at fixed offsets, independent of the PortProperty code that
// reads it. Everything not set below stays zero.
std::vector<std::uint8_t> TcpPortPropertyBytes(std::uint16_t rawPort, std::uint16_t statusPort, std::uint32_t timeoutMs) {
  std::vector<std::uint8_t> b(1248, 0);
  auto u32 = [&](std::size_t off, std::uint32_t v) {
    // Low byte first: a rawPort of 9100 (0x238C) puts 8C 23 00 00 at offset 984.
    for (int i = 0; i < 4; ++i) b[off + i] = std::uint8_t(v >> (8 * i));
  };
  // Writes two bytes per character, low byte first, and no terminator: the zeroed buffer already
  // supplies it.
  auto text = [&](std::size_t off, std::u16string_view t) {
    for (std::size_t i = 0; i < t.size(); ++i) {
      b[off + 2 * i] = std::uint8_t(t[i]);
      b[off + 2 * i + 1] = std::uint8_t(t[i] >> 8);
    }
  };
  u32(0, 4);                         // TCP/IP port
  text(504 + 408, u"127.0.0.1");     // ipAddress
  u32(504 + 444, timeoutMs);         // timeoutMs
  u32(504 + 448 + 8, 5000);          // read constant
  u32(504 + 448 + 16, 5000);         // write constant
  u32(504 + 468, statusPort);
  u32(504 + 480, rawPort);
  u32(504 + 556, 1);                 // SNMP device index
  text(504 + 626, u"127.0.0.1");     // hostAddress
  return b;
}

}  // namespace qlport::testing
