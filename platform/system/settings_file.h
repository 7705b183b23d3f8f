#pragma once
// The in-memory tree of one settings hive and its text form, a .reg-like file:
//
//   Tavik Settings Hive 1
//
//   [Software\Kel\TavikStudio\Path]
//   "AppPath"="/opt/tavik"
//   "Count"=dword:0000000a
//   @="the key's default value"
//
// Values keep their bytes exactly as they were set (a string is its UTF-16LE units with their
// terminator), so a query answers with the same sizes and types as the registry did. Readable
// forms: "text" (string), expand:"text", multi:"a","b", dword:, qword:, hex: (binary); any value
// whose bytes do not fit its readable form is written hex(type):bytes.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

// Value types with the registry's numbers, as stored and as callers compare them.
enum class ValueType : std::uint32_t {
  None = 0,
  String = 1,
  ExpandString = 2,
  Binary = 3,
  Dword = 4,
  MultiString = 7,
  Qword = 11,
};

struct SettingsValue {
  std::u16string name;  // empty: the key's default value
  std::uint32_t type = 0;
  std::vector<std::uint8_t> data;
};

class SettingsKey {
 public:
  explicit SettingsKey(std::u16string name = {}) : name_(std::move(name)) {}

  const std::u16string& name() const { return name_; }

  // Subkeys in order of their case-folded names; names compare ignoring case, keep their case.
  SettingsKey* FindSubkey(std::u16string_view name) const;
  SettingsKey& AddSubkey(std::u16string_view name);  // returns the existing one when present
  bool RemoveSubkey(std::u16string_view name);
  const std::map<std::u16string, std::unique_ptr<SettingsKey>>& subkeys() const { return subkeys_; }

  // Values in the order they were first set.
  const SettingsValue* FindValue(std::u16string_view name) const;
  void SetValue(std::u16string_view name, std::uint32_t type, std::vector<std::uint8_t> data);
  bool RemoveValue(std::u16string_view name);
  const std::vector<SettingsValue>& values() const { return values_; }

 private:
  std::u16string name_;
  std::map<std::u16string, std::unique_ptr<SettingsKey>> subkeys_;
  std::vector<SettingsValue> values_;
};

// Limits that keep a hostile file from exhausting the stack or memory in later walks.
inline constexpr std::size_t kMaxKeyDepth = 512;
inline constexpr std::size_t kMaxKeyNameLength = 255;
inline constexpr std::size_t kMaxValueNameLength = 16383;

// Splits a key path ("Software\Kel\TavikStudio") into its names. An empty path is the hive's
// root. Fails (nullopt) for a leading separator, an empty name between separators, a name over
// kMaxKeyNameLength, a control character, or a path deeper than kMaxKeyDepth; one trailing
// separator is allowed.
std::optional<std::vector<std::u16string>> SplitKeyPath(std::u16string_view path);

struct SettingsParseError {
  std::size_t line = 0;
  std::string message;
};

// Parses a hive file; nullopt with the error's line and cause for a damaged one.
std::optional<SettingsKey> ParseSettingsFile(std::string_view text, SettingsParseError* error = nullptr);
std::string WriteSettingsFile(const SettingsKey& root);

// String value bytes: UTF-16LE units followed by one null unit; and the reverse, which takes the
// units up to the first null (or all when there is none).
std::vector<std::uint8_t> StringValueBytes(std::u16string_view text);
std::u16string StringFromValueBytes(const std::vector<std::uint8_t>& data);
std::vector<std::uint8_t> MultiStringValueBytes(const std::vector<std::u16string>& items);
std::vector<std::u16string> MultiStringFromValueBytes(const std::vector<std::uint8_t>& data);

}  // namespace plat
