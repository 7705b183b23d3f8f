// Reads arbitrary bytes as a symbol file: the reader must refuse or accept them without reading
// past the data, and what it accepts must write back to the same leading bytes.

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "symbolfile/symbol_data.h"
#include "symbolfile/symbol_file.h"

namespace {

std::u16string Utf16(const std::string& text) { return std::u16string(text.begin(), text.end()); }

const std::string& Folder() {
  static const std::string folder = [] {
    // In the temporary folder of the run, which is memory-backed where the system has it: every
    // run writes its input to files.
    std::string pattern = (std::filesystem::temp_directory_path() / "symbol_fuzz_XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    return pattern + "/";
  }();
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string folder = Folder();
  FILE* file = std::fopen((folder + "in.pcf").c_str(), "wb");
  if (file == nullptr) std::abort();
  std::fwrite(data, 1, size, file);
  std::fclose(file);

  TAG_SymbolData symbol;
  tvsymbolrw::SymbolDataInit(&symbol);
  const std::u16string wideFolder = Utf16(folder);
  if (tvsymbolrw::SymbolRead(wideFolder.c_str(), u"in.pcf", &symbol) == 1) {
    const std::size_t length = 260 + std::size_t(symbol.count) * 9;
    if (symbol.count < 0 || length > size) std::abort();
    if (tvsymbolrw::SymbolWrite(wideFolder.c_str(), u"out.pcf", &symbol) != 1) std::abort();
    FILE* out = std::fopen((folder + "out.pcf").c_str(), "rb");
    std::string written(length + 1, '\0');
    const std::size_t got = std::fread(written.data(), 1, written.size(), out);
    std::fclose(out);
    if (got != length || std::memcmp(written.data(), data, length) != 0) std::abort();
  } else if (symbol.points != nullptr || symbol.codes != nullptr) {
    std::abort();
  }
  tvsymbolrw::SymbolDataFree(&symbol);
  return 0;
}
