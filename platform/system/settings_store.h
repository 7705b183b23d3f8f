#pragma once
// The settings store: two hives of keys and values addressed by registry-style paths
// ("Software\Kel\TavikStudio\Path"), each kept in one text file (settings_file.h).
//
//   current user   $TAVIK_SETTINGS_DIR/user.reg, else $XDG_CONFIG_HOME/tavik/user.reg
//                  (~/.config/tavik/user.reg)
//   local machine  $TAVIK_SETTINGS_DIR/machine.reg, else /etc/tavik/machine.reg whatever the
//                  home of who runs (only root can change it there); only where /etc/tavik is
//                  missing and the process is not root (an installation without root) the
//                  user's $XDG_CONFIG_HOME/tavik/machine.reg stands in for it
//
// The user's folder (and a moved store's, as far as made here) is made 0700, its lock file 0600.
// Every change takes a lock file beside the hive (waited for a few seconds at most: a change
// another program keeps locked fails with CantWrite, and is told), reads the file again (never
// through a link; run as root, only the file of its folder's owner) when another process has
// replaced it, applies the change and replaces the file atomically, so writers in several
// processes never lose each other's values; a change that leaves the hive as it was writes
// nothing, so that storing a value the hive already holds costs no write to the disk. A hive file that does not parse is renamed aside
// (".damaged-<time>") and reported through the damage handler; the store then starts from an
// empty hive.
//
// Results are the platform's error numbers, because callers pass them on as such.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/system/settings_file.h"

namespace plat {

enum class RegStatus : std::int32_t {
  Success = 0,
  FileNotFound = 2,       // no such key or value
  AccessDenied = 5,       // read-only key handle, a folder the user cannot write, a key with subkeys
  InvalidHandle = 6,      // an unopened key
  InvalidData = 13,
  InvalidParameter = 87,
  BadPathname = 161,
  MoreData = 234,         // the caller's buffer is too small; the needed size is returned
  NoMoreItems = 259,      // enumeration index past the end
  CantRead = 1012,        // the hive file could not be read
  CantWrite = 1013,       // the hive file could not be written, or a damaged one stays in place
  KeyDeleted = 1018,      // the key was deleted while open
  UnsupportedType = 1630,  // a typed query found a value of another type
};

enum class Hive { CurrentUser, LocalMachine };

enum class KeyAccess { Read, ReadWrite };

// Where the hive files live; exposed so that tools and tests can show or prepare them.
std::filesystem::path SettingsFilePath(Hive hive);

// Told once per damaged hive file found: the file, the name it was kept under and why.
struct SettingsDamage {
  std::filesystem::path file;
  std::filesystem::path keptAs;
  std::size_t line = 0;
  std::string reason;
};
// The default handler writes to the debug log and to standard error. Returns the previous one.
using SettingsDamageHandler = std::function<void(const SettingsDamage&)>;
SettingsDamageHandler SetSettingsDamageHandler(SettingsDamageHandler handler);

// Told when a change could not be written: the hive file that holds the settings, and why (a lock
// another program holds or another user planted is named). A hive's failure is told once, until a
// change of it is written again. The default handler writes to the debug log and to standard
// error. Returns the previous one.
struct SettingsWriteFailure {
  std::filesystem::path file;
  std::string reason;
};
using SettingsWriteFailureHandler = std::function<void(const SettingsWriteFailure&)>;
SettingsWriteFailureHandler SetSettingsWriteFailureHandler(SettingsWriteFailureHandler handler);

// Drops what this process has cached of the hives, as a process that starts afresh would.
void ResetSettingsCache();

// A number that changes whenever what this process reads of the hive may have changed: another
// process replaced its file, this one changed it, or the cache was dropped. A reader keeps what
// it made of the hive for as long as the number stays; inside a read scope it is the number of
// the scope's state. 0 when the hive cannot be read.
std::uint64_t SettingsGeneration(Hive hive);

// While one lives, reads on this thread take each hive as it was at the scope's first read of
// it: a record of several values is read as one whole, and its file is looked at once rather
// than once for every value. A change this process makes meanwhile brings the hive up to date.
class SettingsReadScope {
 public:
  SettingsReadScope();
  ~SettingsReadScope();
  SettingsReadScope(const SettingsReadScope&) = delete;
  SettingsReadScope& operator=(const SettingsReadScope&) = delete;
};

// An open key. Moves, does not copy; closing is the destructor.
class RegKey {
 public:
  RegKey() = default;
  RegKey(RegKey&&) noexcept = default;
  RegKey& operator=(RegKey&&) noexcept = default;

  // Opens an existing key (FileNotFound when absent) or creates the missing ones on the path.
  static RegStatus Open(Hive hive, std::u16string_view path, KeyAccess access, RegKey& key);
  static RegStatus Create(Hive hive, std::u16string_view path, RegKey& key, bool* created = nullptr);
  // The same, below this key.
  RegStatus OpenSubkey(std::u16string_view path, KeyAccess access, RegKey& key) const;
  RegStatus CreateSubkey(std::u16string_view path, RegKey& key, bool* created = nullptr) const;

  bool IsOpen() const { return open_; }
  void Close() { open_ = false; }
  Hive hive() const { return hive_; }
  const std::vector<std::u16string>& path() const { return names_; }

  // The raw query: with `data` null only the size (and type) are answered; a `*size` smaller than
  // the value gives MoreData with the needed size and leaves `data` alone. The type is not
  // checked, as callers that read a fixed number of bytes depend on.
  RegStatus QueryValue(std::u16string_view name, std::uint32_t* type, void* data, std::uint32_t* size) const;
  RegStatus QueryValue(std::u16string_view name, SettingsValue& value) const;
  // Typed queries: UnsupportedType when the stored type (or, for numbers, the size) differs.
  RegStatus QueryDword(std::u16string_view name, std::uint32_t& value) const;
  RegStatus QueryQword(std::u16string_view name, std::uint64_t& value) const;
  RegStatus QueryString(std::u16string_view name, std::u16string& value) const;  // String or ExpandString
  RegStatus QueryMultiString(std::u16string_view name, std::vector<std::u16string>& value) const;
  RegStatus QueryBinary(std::u16string_view name, std::vector<std::uint8_t>& value) const;

  // A change that leaves the hive as it was writes nothing.
  RegStatus SetValue(std::u16string_view name, std::uint32_t type, const void* data, std::size_t size);
  // Several numbers of this key in one write of the hive.
  RegStatus SetDwords(const std::vector<std::pair<std::u16string, std::uint32_t>>& values);
  // Several strings of this key in one write of the hive; a name given no text loses its value.
  RegStatus SetStrings(const std::vector<std::pair<std::u16string, std::optional<std::u16string>>>& values);
  RegStatus SetDword(std::u16string_view name, std::uint32_t value);
  RegStatus SetQword(std::u16string_view name, std::uint64_t value);
  RegStatus SetString(std::u16string_view name, std::u16string_view value, ValueType type = ValueType::String);
  RegStatus SetMultiString(std::u16string_view name, const std::vector<std::u16string>& value);
  RegStatus SetBinary(std::u16string_view name, const void* data, std::size_t size);

  RegStatus DeleteValue(std::u16string_view name);
  // Deletes a subkey that has no subkeys of its own (AccessDenied otherwise).
  RegStatus DeleteSubkey(std::u16string_view path);
  // Deletes a subkey with everything below it; an empty path empties this key instead.
  RegStatus DeleteTree(std::u16string_view path);

  // Enumeration by index, subkeys in name order, values in the order they were first set.
  RegStatus EnumSubkey(std::uint32_t index, std::u16string& name) const;
  RegStatus EnumValue(std::uint32_t index, std::u16string& name, std::uint32_t* type = nullptr) const;
  RegStatus CountEntries(std::uint32_t* subkeys, std::uint32_t* values) const;
  // Every subkey below this key with all it holds, in the hive file's text form: a cheap way for
  // a reader to tell whether anything below the key changed since it last looked.
  RegStatus SubtreeText(std::string& text) const;

 private:
  RegStatus OpenRelative(std::u16string_view path, KeyAccess access, bool create, RegKey& key, bool* created) const;
  RegStatus Change(const std::function<RegStatus(SettingsKey&)>& change);
  template <class F>
  RegStatus Read(F&& read) const;

  Hive hive_ = Hive::CurrentUser;
  std::vector<std::u16string> names_;
  KeyAccess access_ = KeyAccess::Read;
  bool open_ = false;
};

}  // namespace plat
