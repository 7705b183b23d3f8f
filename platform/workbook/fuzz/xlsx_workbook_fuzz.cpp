// Hostile .xlsx packages: opened and every sheet read within small bounds, never a crash.

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/system/atomic_file.h"
#include "platform/workbook/workbook.h"

// Rewrites one temporary file, created on the first call, with each input, then opens it as a
// workbook and reads sheet after sheet, ignoring failures.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::filesystem::path path = [] {
    std::filesystem::path p;
    std::FILE* f = plat::CreateTemporaryFile("fuzz-xlsx-", &p);
    if (f != nullptr) std::fclose(f);
    std::filesystem::path named = p;
    // The ending is added by a rename because the helper takes only a name prefix.
    named += ".xlsx";
    std::filesystem::rename(p, named);
    return named;
  }();
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), std::streamsize(size));
  plat::WorkbookLimits limits;
  // Tight limits keep each input cheap, whatever sizes the package claims.
  limits.maxPartBytes = 1 << 20;
  limits.maxCells = 100'000;
  limits.maxParts = 64;
  std::string error;
  if (auto book = plat::Workbook::Open(path, &error, limits)) {
    for (std::size_t i = 0; i < book->SheetNames().size(); ++i) {
      plat::SheetCells cells;
      book->ReadSheet(i, &cells, &error);
    }
  }
  return 0;
}
