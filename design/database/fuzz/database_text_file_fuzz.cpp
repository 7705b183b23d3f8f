// Any bytes as a data text file: read into the grid (replacement characters for what is not text),
// never a crash; what loads makes its rows' text again.

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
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
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), std::streamsize(size));
  CCsvDlg grid;
  if (grid.LoadDatabaseFile(path)) {
    grid.m_bTabSeparated = size % 2 != 0;
    for (int r = 0; r < grid.m_grid.GetRows(); ++r) grid.BuildRowText(r);
  }
  return 0;
}
