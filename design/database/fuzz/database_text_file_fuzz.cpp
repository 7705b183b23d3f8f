// Any bytes as a data text file: read into the grid (replacement characters for what is not text),
// never a crash; what loads saves again.

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "design/database/csv_dlg.h"
#include "platform/system/atomic_file.h"
#include "platform/ui/message_box.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::filesystem::path path = [] {
    std::filesystem::path p;
    std::FILE* f = plat::CreateTemporaryFile("fuzz-csv-", &p);
    if (f != nullptr) std::fclose(f);
    return p;
  }();
  static plat::ScopedMessageBoxHook quiet([](const plat::MessageBoxRequest&) { return 1; });
  if (plat::ReplaceFileAtomically(path, std::string_view(reinterpret_cast<const char*>(data), size))) return 0;
  CCsvDlg grid;
  if (grid.LoadDatabaseFile(path)) {
    grid.m_bTabSeparated = size % 2 != 0;
    grid.SaveTextFile(path);
  }
  return 0;
}
