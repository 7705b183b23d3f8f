#pragma once
// CSupportLib: the wizard's binding to its printer-setup support library. The library is loaded
// from the wizard's own folder and answers its table of entries; a library that is missing,
// answers no table, or leaves an entry empty is refused (the wizard then shows string 8).

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "setup/support/support_table.h"

namespace plat {
class Library;
}

namespace kpssetup {

// The OS code of this system: it answers as the newest 64-bit system the descriptions name
// (code 24, tag "Win1064"); there are no service packs.
inline int GetOsCode() { return 24; }

class CSupportLib {
 public:
  static constexpr std::u16string_view kDefaultName = u"dazivivw64.dll";

  CSupportLib();
  ~CSupportLib();
  CSupportLib(const CSupportLib&) = delete;
  CSupportLib& operator=(const CSupportLib&) = delete;

  bool Load(const std::filesystem::path& folder, std::u16string_view name = kDefaultName);
  // Binds a table directly (tests stand a recording table in this way).
  bool Bind(const PrinterSetupSupport* table);
  void Release();
  bool loaded() const { return table_ != nullptr; }

  const PrinterSetupSupport& fn() const { return *table_; }

  // Entry 1's OS code (bits 8-15) and entry 2's error code.
  int OsCode() const;
  int LastError() const;
  // The sized entries, as lists.
  std::vector<std::u16string> PrinterNames(std::u16string_view model) const;
  std::vector<std::u16string> PortNames() const;
  std::vector<std::u16string> MonitorNames() const;
  std::u16string MonitorOfPort(std::u16string_view port) const;
  std::u16string SystemFolder() const;
  std::u16string EngineVersion() const;

  // A list of names as the entries take and give it.
  static std::u16string JoinList(const std::vector<std::u16string>& names);
  static std::vector<std::u16string> SplitList(std::u16string_view list);

 private:
  std::unique_ptr<plat::Library> library_;
  const PrinterSetupSupport* table_ = nullptr;
};

}  // namespace kpssetup
