#include "settings_store.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <mutex>
#include <optional>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/base/text.h"
#include "platform/system/atomic_file.h"
#include "platform/system/debug_log.h"
#include "platform/system/process.h"

namespace plat {
namespace {

namespace fs = std::filesystem;

// The machine hive's folder, read by every user and written by root.
constexpr const char* kSystemFolder = "/etc/tavik";

struct FileStamp {
  bool exists = false;
  dev_t dev = 0;
  ino_t ino = 0;
  off_t size = 0;
  std::int64_t mtimeNs = 0;
  std::int64_t ctimeNs = 0;
  bool operator==(const FileStamp&) const = default;
};

FileStamp StampOf(const fs::path& file) {
  struct stat st {};
  if (::stat(file.c_str(), &st) != 0) return {};
  return {true, st.st_dev, st.st_ino, st.st_size, std::int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec,
          std::int64_t(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec};
}

struct HiveCache {
  bool loaded = false;
  FileStamp unreadable;  // the file last found unreadable, told once
  bool damagedInPlace = false;  // a damaged file that could not be moved aside: never write over it
  FileStamp stamp;
  std::optional<FileIdentity> read;  // the file a writer read under the lock; nullopt: none there
  bool failureTold = false;          // a failed change told: the next is not, until one succeeds
  std::error_code readError;         // why the file last could not be read
  SettingsKey root;
  std::uint64_t generation = 0;  // taken afresh whenever `root` is loaded or changed
};

std::mutex g_mutex;
std::map<fs::path, HiveCache> g_hives;
std::uint64_t g_lastGeneration = 0;  // of every hive: a generation is never given twice

void Loaded(HiveCache& h) {
  h.loaded = true;
  h.generation = ++g_lastGeneration;
}

// The read scopes open on this thread, the hive files they found and the files they have looked at.
struct ReadScopeState {
  int depth = 0;
  std::optional<fs::path> files[2];
  std::vector<fs::path> looked;
};
thread_local ReadScopeState t_readScope;

fs::path HiveFile(Hive hive) {
  if (t_readScope.depth == 0) return SettingsFilePath(hive);
  std::optional<fs::path>& file = t_readScope.files[hive == Hive::LocalMachine ? 1 : 0];
  if (!file) file = SettingsFilePath(hive);
  return *file;
}
SettingsDamageHandler g_damageHandler;
std::vector<SettingsDamage> g_pendingDamage;  // told once g_mutex is released
SettingsWriteFailureHandler g_failureHandler;
std::vector<SettingsWriteFailure> g_pendingFailures;  // the same


// What the store tells of a hive it cannot use goes to the debug log and to standard error.
void Tell(const std::string& text) {
  DebugLog(std::string_view(text));
  std::fprintf(stderr, "%s\n", text.c_str());
}

void DefaultDamageReport(const SettingsDamage& d) {
  Tell("settings: " + d.file.string() + " is damaged (line " + std::to_string(d.line) + ": " + d.reason + "); kept as " +
       d.keptAs.string() + ", starting from empty settings");
}

// Declared before the lock of an operation, so that it tells the damage and the failed change
// found during the operation after the lock is released: a handler may then use the store itself.
class DamageTeller {
 public:
  DamageTeller() = default;
  DamageTeller(const DamageTeller&) = delete;
  DamageTeller& operator=(const DamageTeller&) = delete;
  ~DamageTeller() {
    std::vector<SettingsDamage> reports;
    std::vector<SettingsWriteFailure> failures;
    SettingsDamageHandler handler;
    SettingsWriteFailureHandler failureHandler;
    {
      std::lock_guard lock(g_mutex);
      if (g_pendingDamage.empty() && g_pendingFailures.empty()) return;
      reports.swap(g_pendingDamage);
      failures.swap(g_pendingFailures);
      handler = g_damageHandler;
      failureHandler = g_failureHandler;
    }
    for (const auto& d : reports) {
      if (handler) handler(d);
      else DefaultDamageReport(d);
    }
    for (const auto& f : failures) {
      if (failureHandler) failureHandler(f);
      else Tell("settings: " + f.file.string() + ": " + f.reason);
    }
  }
};

RegStatus StatusOfErrno(int error) {
  return error == EACCES || error == EPERM || error == EROFS ? RegStatus::AccessDenied : RegStatus::CantWrite;
}

fs::path LockFileOf(const fs::path& file) { return fs::path(file.native() + ".lock"); }

bool HeldElsewhere(const BoundedLock& lock) { return lock.error() == std::errc::device_or_resource_busy; }

void TellHeldLock(const fs::path& file, std::string_view what) {
  Tell("settings: another program holds the lock of " + file.string() + " (" + LockFileOf(file).string() + "); " +
       std::string(what));
}

// Why a lock of the hive could not be had, naming the lock file: one planted by another user
// stands in the way until it is removed.
std::string LockFailure(const BoundedLock& lock) {
  if (HeldElsewhere(lock)) return "another program holds its lock " + lock.file().string();
  if (lock.error() == std::errc::permission_denied || lock.error() == std::errc::too_many_symbolic_link_levels)
    return "its lock file " + lock.file().string() + " is not this user's own file (" + lock.error().message() +
           "); remove it to save settings again";
  return "its lock file " + lock.file().string() + " cannot be used (" + lock.error().message() + ")";
}

// Why the file itself could not be read or replaced.
std::string FileFailure(const std::error_code& ec) {
  if (ec == std::errc::too_many_symbolic_link_levels) return "it is a link, and settings are not written through one";
  if (ec == std::errc::operation_canceled) return "another program put a file at its name meanwhile";
  if (ec == std::errc::permission_denied && ::geteuid() == 0)
    return "it is not the file of its folder's owner, so a run as root leaves it alone";
  return ec.message();
}

// A change that could not be written is told once until a change of the hive is written again,
// so that a holder that hangs costs the user one message, not one for every change.
void NoteFailure(HiveCache& h, const fs::path& file, std::string reason) {
  if (h.failureTold) return;
  h.failureTold = true;
  g_pendingFailures.push_back({file, "the settings could not be saved: " + reason});
}

// Brings the cached tree up to date with the file. `holdingLock` tells whether the caller holds
// the writers' lock; a damaged file is only moved aside under it, so that a file another process
// has just replaced is never taken for the damaged one. Writers read the file again whatever its
// stamp says, as a file system's coarse times and reused inode numbers could hide a change. A
// file that cannot be read is not damaged: the store says so and touches nothing.
RegStatus Refresh(const fs::path& file, HiveCache& h, bool holdingLock) {
  const FileStamp stamp = StampOf(file);
  if (h.loaded && stamp == h.stamp && !holdingLock) return RegStatus::Success;
  h.damagedInPlace = false;
  h.read.reset();
  if (!stamp.exists) {
    h.root = SettingsKey();
    h.stamp = stamp;
    Loaded(h);
    return RegStatus::Success;
  }
  std::string bytes;
  // A pipe or device at the name is refused, never waited on. A writer reads what it is about to
  // replace: never through a link, and (run as root) only the folder owner's own file.
  FileIdentity read;
  if (const auto ec = holdingLock ? ReadFileToReplace(file, bytes, &read) : ReadRegularFile(file, bytes); ec) {
    h.loaded = false;
    h.readError = ec;
    if (!(h.unreadable == stamp)) Tell("settings: " + file.string() + " cannot be read (" + ec.message() + "); it is left as it is");
    h.unreadable = stamp;
    return ec.value() == EACCES || ec.value() == EPERM ? RegStatus::AccessDenied : RegStatus::CantRead;
  }
  SettingsParseError error;
  if (auto parsed = ParseSettingsFile(bytes, &error)) {
    if (holdingLock) h.read = read;
    h.root = std::move(*parsed);
    h.stamp = stamp;
    Loaded(h);
    return RegStatus::Success;
  }
  if (!holdingLock) {
    BoundedLock lock(LockFileOf(file));
    if (lock.locked()) return Refresh(file, h, true);
    // The holder may be replacing the file this moment: what looks damaged is left to it.
    if (HeldElsewhere(lock)) {
      TellHeldLock(file, "the settings were not read");
      return RegStatus::CantRead;
    }
  }
  // Keep the damaged file under a new name; the next change writes a fresh one.
  char suffix[64];
  const std::time_t now = std::time(nullptr);
  tm local{};
  ::localtime_r(&now, &local);
  std::strftime(suffix, sizeof suffix, ".damaged-%Y%m%d-%H%M%S", &local);
  fs::path keptAs = file.native() + suffix;
  std::error_code ec;
  for (int n = 2; fs::exists(keptAs, ec); ++n) keptAs = file.native() + suffix + "-" + std::to_string(n);
  fs::rename(file, keptAs, ec);
  if (ec) keptAs.clear();
  h.root = SettingsKey();
  h.stamp = StampOf(file);
  Loaded(h);
  h.damagedInPlace = keptAs.empty();
  g_pendingDamage.push_back({file, keptAs, error.line, error.message});
  return RegStatus::Success;
}

// The folder of a hive file. The user's hive and a moved store are the user's alone (0700, levels
// made here included; an earlier version's open folder of ours is closed); the system's folder
// is read by every user.
bool MakeHiveFolder(const fs::path& file) {
  const fs::path folder = file.parent_path();
  if (folder == kSystemFolder) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) errno = ec.value();
    return !ec;
  }
  const char* moved = std::getenv("TAVIK_SETTINGS_DIR");
  errno = 0;
  const bool made = moved && *moved ? CreatePrivateFolders(folder) : MakePrivateFolder(folder);
  if (!made && errno == 0) errno = ENOTDIR;
  return made;
}

SettingsKey* Walk(SettingsKey& root, const std::vector<std::u16string>& names, std::size_t count) {
  SettingsKey* key = &root;
  for (std::size_t i = 0; i < count && key; ++i) key = key->FindSubkey(names[i]);
  return key;
}

std::optional<std::vector<std::u16string>> Joined(const std::vector<std::u16string>& base, std::u16string_view path) {
  auto names = SplitKeyPath(path);
  if (!names) return std::nullopt;
  std::vector<std::u16string> all = base;
  all.insert(all.end(), names->begin(), names->end());
  if (all.size() > kMaxKeyDepth) return std::nullopt;
  return all;
}

std::vector<std::uint8_t> LittleEndianBytes(std::uint64_t v, int count) {
  std::vector<std::uint8_t> out;
  for (int i = 0; i < count; ++i) out.push_back(std::uint8_t(v >> (8 * i)));
  return out;
}

}  // namespace

fs::path SettingsFilePath(Hive hive) {
  const bool machine = hive == Hive::LocalMachine;
  const char* name = machine ? "machine.reg" : "user.reg";
  // A moved store holds both hives; else the machine's is the system's, whatever the home of
  // who runs: the printers every user prints on are kept in one place. Only an installation
  // without root (no system folder, and a user who cannot make it) keeps it in the user's
  // configuration folder instead.
  if (const char* moved = std::getenv("TAVIK_SETTINGS_DIR"); moved && *moved) return fs::path(moved) / name;
  std::error_code ec;
  if (machine && (::geteuid() == 0 || fs::is_directory(kSystemFolder, ec))) return fs::path(kSystemFolder) / name;
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg == '/') return fs::path(xdg) / "tavik" / name;
  const fs::path home = HomeFolder();
  return home.empty() ? fs::path() : home / ".config" / "tavik" / name;
}

SettingsDamageHandler SetSettingsDamageHandler(SettingsDamageHandler handler) {
  std::lock_guard lock(g_mutex);
  std::swap(handler, g_damageHandler);
  return handler;
}

SettingsWriteFailureHandler SetSettingsWriteFailureHandler(SettingsWriteFailureHandler handler) {
  std::lock_guard lock(g_mutex);
  std::swap(handler, g_failureHandler);
  return handler;
}

void ResetSettingsCache() {
  std::lock_guard lock(g_mutex);
  g_hives.clear();
}

SettingsReadScope::SettingsReadScope() { ++t_readScope.depth; }

SettingsReadScope::~SettingsReadScope() {
  if (--t_readScope.depth == 0) t_readScope = ReadScopeState{};
}

namespace {

// Calls `read` with the hive brought up to date, or with the state the thread's read scope took.
template <class F>
RegStatus ReadHive(Hive hive, F&& read) {
  const fs::path file = HiveFile(hive);
  if (file.empty()) return RegStatus::CantRead;  // no home folder: no user settings
  DamageTeller teller;
  std::lock_guard lock(g_mutex);
  HiveCache& h = g_hives[file];
  auto& looked = t_readScope.looked;
  const bool seen = h.loaded && std::find(looked.begin(), looked.end(), file) != looked.end();
  if (!seen) {
    if (const RegStatus status = Refresh(file, h, false); status != RegStatus::Success) return status;
    if (t_readScope.depth > 0) looked.push_back(file);
  }
  return read(h);
}

}  // namespace

std::uint64_t SettingsGeneration(Hive hive) {
  std::uint64_t generation = 0;
  ReadHive(hive, [&](const HiveCache& h) {
    generation = h.generation;
    return RegStatus::Success;
  });
  return generation;
}

template <class F>
RegStatus RegKey::Read(F&& read) const {
  if (!open_) return RegStatus::InvalidHandle;
  return ReadHive(hive_, [&](HiveCache& h) {
    const SettingsKey* key = Walk(h.root, names_, names_.size());
    if (!key) return RegStatus::KeyDeleted;
    return read(*key);
  });
}

RegStatus RegKey::Change(const std::function<RegStatus(SettingsKey&)>& change) {
  if (!open_) return RegStatus::InvalidHandle;
  if (access_ != KeyAccess::ReadWrite) return RegStatus::AccessDenied;
  const fs::path file = SettingsFilePath(hive_);
  if (file.empty()) return RegStatus::CantWrite;
  DamageTeller teller;
  std::lock_guard lock(g_mutex);
  // A user's folder is private (and a root run's given to the owner of the folder it is made in);
  // the machine's is read by every user.
  HiveCache& h = g_hives[file];
  if (!MakeHiveFolder(file)) {
    const int error = errno;
    NoteFailure(h, file, "its folder cannot be made (" + std::error_code(error, std::generic_category()).message() + ")");
    return StatusOfErrno(error);
  }
  BoundedLock fileLock(LockFileOf(file));
  if (!fileLock.locked()) {
    NoteFailure(h, file, LockFailure(fileLock));
    return HeldElsewhere(fileLock) ? RegStatus::CantWrite : StatusOfErrno(fileLock.error().value());
  }
  if (const RegStatus status = Refresh(file, h, true); status != RegStatus::Success) {
    NoteFailure(h, file, "it cannot be read: " + FileFailure(h.readError));
    return status;
  }
  if (h.damagedInPlace) {
    NoteFailure(h, file, "it is damaged and could not be moved aside");
    return RegStatus::CantWrite;
  }
  SettingsKey* key = Walk(h.root, names_, names_.size());
  if (!key) return RegStatus::KeyDeleted;
  const std::string before = WriteSettingsFile(h.root);
  const RegStatus status = change(*key);
  if (status != RegStatus::Success) return status;
  const std::string after = WriteSettingsFile(h.root);
  if (after == before) return RegStatus::Success;
  if (const std::error_code ec = ReplaceFileRead(file, after, h.read, hive_ == Hive::CurrentUser ? SaveAccess::Private : SaveAccess::Shared)) {
    h.loaded = false;  // the change is not on disk: forget it
    NoteFailure(h, file, FileFailure(ec));
    return StatusOfErrno(ec.value());
  }
  h.failureTold = false;
  h.stamp = StampOf(file);
  h.generation = ++g_lastGeneration;
  return RegStatus::Success;
}

RegStatus RegKey::Open(Hive hive, std::u16string_view path, KeyAccess access, RegKey& key) {
  RegKey root;
  root.hive_ = hive;
  root.access_ = KeyAccess::ReadWrite;
  root.open_ = true;
  return root.OpenRelative(path, access, false, key, nullptr);
}

RegStatus RegKey::Create(Hive hive, std::u16string_view path, RegKey& key, bool* created) {
  RegKey root;
  root.hive_ = hive;
  root.access_ = KeyAccess::ReadWrite;
  root.open_ = true;
  return root.OpenRelative(path, KeyAccess::ReadWrite, true, key, created);
}

RegStatus RegKey::OpenSubkey(std::u16string_view path, KeyAccess access, RegKey& key) const {
  return OpenRelative(path, access, false, key, nullptr);
}

RegStatus RegKey::CreateSubkey(std::u16string_view path, RegKey& key, bool* created) const {
  return OpenRelative(path, KeyAccess::ReadWrite, true, key, created);
}

RegStatus RegKey::OpenRelative(std::u16string_view path, KeyAccess access, bool create, RegKey& key,
                               bool* created) const {
  if (created) *created = false;
  if (!open_) return RegStatus::InvalidHandle;
  const auto relative = SplitKeyPath(path);
  const auto names = Joined(names_, path);
  if (!relative || !names) return RegStatus::BadPathname;
  RegStatus status = Read([&](const SettingsKey& self) {
    return Walk(const_cast<SettingsKey&>(self), *relative, relative->size()) ? RegStatus::Success
                                                                              : RegStatus::FileNotFound;
  });
  if (status == RegStatus::FileNotFound && create) {
    // Made under the writers' lock, as another process may have made it meanwhile. Making a
    // subkey is a change of this key, so a read-only handle may not.
    RegKey writer;
    writer.hive_ = hive_;
    writer.names_ = names_;
    writer.access_ = access_;
    writer.open_ = true;
    status = writer.Change([&](SettingsKey& self) {
      SettingsKey* k = &self;
      bool made = false;
      for (const auto& name : *relative) {
        if (SettingsKey* sub = k->FindSubkey(name)) {
          k = sub;
        } else {
          k = &k->AddSubkey(name);
          made = true;
        }
      }
      if (created) *created = made;
      return RegStatus::Success;
    });
  }
  if (status != RegStatus::Success) return status;
  key.hive_ = hive_;
  key.names_ = *names;
  key.access_ = access;
  key.open_ = true;
  return RegStatus::Success;
}

RegStatus RegKey::QueryValue(std::u16string_view name, std::uint32_t* type, void* data, std::uint32_t* size) const {
  if (data && !size) return RegStatus::InvalidParameter;
  return Read([&](const SettingsKey& key) {
    const SettingsValue* v = key.FindValue(name);
    if (!v) return RegStatus::FileNotFound;
    if (type) *type = v->type;
    const auto needed = std::uint32_t(v->data.size());
    if (!size) return RegStatus::Success;
    const std::uint32_t room = *size;
    *size = needed;
    if (!data) return RegStatus::Success;
    if (room < needed) return RegStatus::MoreData;
    if (needed) std::memcpy(data, v->data.data(), needed);
    return RegStatus::Success;
  });
}

RegStatus RegKey::QueryValue(std::u16string_view name, SettingsValue& value) const {
  return Read([&](const SettingsKey& key) {
    const SettingsValue* v = key.FindValue(name);
    if (!v) return RegStatus::FileNotFound;
    value = *v;
    return RegStatus::Success;
  });
}

namespace {

// A value read through `convert`, which refuses (false) a value of another type or size.
template <class T, class F>
RegStatus QueryAs(const RegKey& key, std::u16string_view name, T& out, F&& convert) {
  SettingsValue v;
  const RegStatus status = key.QueryValue(name, v);
  if (status != RegStatus::Success) return status;
  return convert(v, out) ? RegStatus::Success : RegStatus::UnsupportedType;
}

bool IsType(const SettingsValue& v, ValueType type) { return v.type == std::uint32_t(type); }

}  // namespace

RegStatus RegKey::QueryDword(std::u16string_view name, std::uint32_t& value) const {
  return QueryAs(*this, name, value, [](const SettingsValue& v, std::uint32_t& out) {
    if (!IsType(v, ValueType::Dword) || v.data.size() != 4) return false;
    out = std::uint32_t(v.data[0] | v.data[1] << 8 | v.data[2] << 16 | std::uint32_t(v.data[3]) << 24);
    return true;
  });
}

RegStatus RegKey::QueryQword(std::u16string_view name, std::uint64_t& value) const {
  return QueryAs(*this, name, value, [](const SettingsValue& v, std::uint64_t& out) {
    if (!IsType(v, ValueType::Qword) || v.data.size() != 8) return false;
    out = 0;
    for (int i = 7; i >= 0; --i) out = (out << 8) | v.data[i];
    return true;
  });
}

RegStatus RegKey::QueryString(std::u16string_view name, std::u16string& value) const {
  return QueryAs(*this, name, value, [](const SettingsValue& v, std::u16string& out) {
    if (!IsType(v, ValueType::String) && !IsType(v, ValueType::ExpandString)) return false;
    out = StringFromValueBytes(v.data);
    return true;
  });
}

RegStatus RegKey::QueryMultiString(std::u16string_view name, std::vector<std::u16string>& value) const {
  return QueryAs(*this, name, value, [](const SettingsValue& v, std::vector<std::u16string>& out) {
    if (!IsType(v, ValueType::MultiString)) return false;
    out = MultiStringFromValueBytes(v.data);
    return true;
  });
}

RegStatus RegKey::QueryBinary(std::u16string_view name, std::vector<std::uint8_t>& value) const {
  return QueryAs(*this, name, value, [](const SettingsValue& v, std::vector<std::uint8_t>& out) {
    if (!IsType(v, ValueType::Binary)) return false;
    out = v.data;
    return true;
  });
}

RegStatus RegKey::SetValue(std::u16string_view name, std::uint32_t type, const void* data, std::size_t size) {
  if (name.size() > kMaxValueNameLength || (size && !data) || size > 0xFFFFFFFFu) return RegStatus::InvalidParameter;
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  std::vector<std::uint8_t> copy(bytes, bytes + size);
  return Change([&](SettingsKey& key) {
    key.SetValue(name, type, std::move(copy));
    return RegStatus::Success;
  });
}

RegStatus RegKey::SetDwords(const std::vector<std::pair<std::u16string, std::uint32_t>>& values) {
  for (const auto& [name, value] : values)
    if (name.size() > kMaxValueNameLength) return RegStatus::InvalidParameter;
  return Change([&](SettingsKey& key) {
    for (const auto& [name, value] : values) key.SetValue(name, std::uint32_t(ValueType::Dword), LittleEndianBytes(value, 4));
    return RegStatus::Success;
  });
}

RegStatus RegKey::SetStrings(const std::vector<std::pair<std::u16string, std::optional<std::u16string>>>& values) {
  for (const auto& [name, text] : values)
    if (name.size() > kMaxValueNameLength) return RegStatus::InvalidParameter;
  return Change([&](SettingsKey& key) {
    for (const auto& [name, text] : values) {
      if (text) key.SetValue(name, std::uint32_t(ValueType::String), StringValueBytes(*text));
      else key.RemoveValue(name);
    }
    return RegStatus::Success;
  });
}

RegStatus RegKey::SetDword(std::u16string_view name, std::uint32_t value) {
  const auto bytes = LittleEndianBytes(value, 4);
  return SetValue(name, std::uint32_t(ValueType::Dword), bytes.data(), bytes.size());
}

RegStatus RegKey::SetQword(std::u16string_view name, std::uint64_t value) {
  const auto bytes = LittleEndianBytes(value, 8);
  return SetValue(name, std::uint32_t(ValueType::Qword), bytes.data(), bytes.size());
}

RegStatus RegKey::SetString(std::u16string_view name, std::u16string_view value, ValueType type) {
  const auto bytes = StringValueBytes(value);
  return SetValue(name, std::uint32_t(type), bytes.data(), bytes.size());
}

RegStatus RegKey::SetMultiString(std::u16string_view name, const std::vector<std::u16string>& value) {
  for (const auto& item : value)
    if (item.empty() || item.find(u'\0') != std::u16string::npos) return RegStatus::InvalidParameter;
  const auto bytes = MultiStringValueBytes(value);
  return SetValue(name, std::uint32_t(ValueType::MultiString), bytes.data(), bytes.size());
}

RegStatus RegKey::SetBinary(std::u16string_view name, const void* data, std::size_t size) {
  return SetValue(name, std::uint32_t(ValueType::Binary), data, size);
}

RegStatus RegKey::DeleteValue(std::u16string_view name) {
  return Change([&](SettingsKey& key) { return key.RemoveValue(name) ? RegStatus::Success : RegStatus::FileNotFound; });
}

RegStatus RegKey::DeleteSubkey(std::u16string_view path) {
  const auto names = SplitKeyPath(path);
  if (!names) return RegStatus::BadPathname;
  if (names->empty()) return RegStatus::InvalidParameter;
  return Change([&](SettingsKey& key) {
    SettingsKey* parent = Walk(key, *names, names->size() - 1);
    SettingsKey* target = parent ? parent->FindSubkey(names->back()) : nullptr;
    if (!target) return RegStatus::FileNotFound;
    if (!target->subkeys().empty()) return RegStatus::AccessDenied;
    parent->RemoveSubkey(names->back());
    return RegStatus::Success;
  });
}

RegStatus RegKey::DeleteTree(std::u16string_view path) {
  const auto names = SplitKeyPath(path);
  if (!names) return RegStatus::BadPathname;
  return Change([&](SettingsKey& key) {
    if (names->empty()) {
      key = SettingsKey(key.name());
      return RegStatus::Success;
    }
    SettingsKey* parent = Walk(key, *names, names->size() - 1);
    if (!parent || !parent->RemoveSubkey(names->back())) return RegStatus::FileNotFound;
    return RegStatus::Success;
  });
}

RegStatus RegKey::EnumSubkey(std::uint32_t index, std::u16string& name) const {
  return Read([&](const SettingsKey& key) {
    if (index >= key.subkeys().size()) return RegStatus::NoMoreItems;
    name = std::next(key.subkeys().begin(), index)->second->name();
    return RegStatus::Success;
  });
}

RegStatus RegKey::EnumValue(std::uint32_t index, std::u16string& name, std::uint32_t* type) const {
  return Read([&](const SettingsKey& key) {
    if (index >= key.values().size()) return RegStatus::NoMoreItems;
    name = key.values()[index].name;
    if (type) *type = key.values()[index].type;
    return RegStatus::Success;
  });
}

RegStatus RegKey::SubtreeText(std::string& text) const {
  return Read([&](const SettingsKey& key) {
    text = WriteSettingsFile(key);
    return RegStatus::Success;
  });
}

RegStatus RegKey::CountEntries(std::uint32_t* subkeys, std::uint32_t* values) const {
  return Read([&](const SettingsKey& key) {
    if (subkeys) *subkeys = std::uint32_t(key.subkeys().size());
    if (values) *values = std::uint32_t(key.values().size());
    return RegStatus::Success;
  });
}

}  // namespace plat
