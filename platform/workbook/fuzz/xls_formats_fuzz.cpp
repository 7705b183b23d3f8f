// Hostile .xls workbook streams: their formats and numbers read, never a crash.

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "platform/system/atomic_file.h"
#include "platform/workbook/xls_formats.h"

// Keeps one temporary file for the whole run, made on the first call, and overwrites it with each
// input before the .xls reader parses it. What the reader returns is ignored; only surviving
// matters.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::filesystem::path path = [] {
    std::filesystem::path p;
    std::FILE* f = plat::CreateTemporaryFile("fuzz-xls-", &p);
    if (f != nullptr) std::fclose(f);
    return p;
  }();
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), std::streamsize(size));
  plat::ReadXlsShownNumbers(path);
  return 0;
}
