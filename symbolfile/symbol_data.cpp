// The symbol record's start and end, and the module-wide code and last-written name and folder.

#include "symbolfile/symbol_data.h"

#include <cstdlib>
#include <cstring>

namespace tvsymbolrw {
namespace {

std::int32_t g_errorCode = 0;
char16_t g_lastWritten[kNameUnits] = {};
std::u16string g_lastFolder;

}  // namespace

std::int32_t ErrorCodeStore() { return g_errorCode; }
void SetErrorCode(std::int32_t code) { g_errorCode = code; }
char16_t* LastWrittenName() { return g_lastWritten; }
std::u16string& LastWrittenFolder() { return g_lastFolder; }

void SymbolDataInit(TAG_SymbolData* data) {
  std::memset(data, 0, sizeof *data);
  std::memcpy(data->header.bytes, kSymbolMagic, sizeof kSymbolMagic);
  std::memcpy(data->header.bytes + 64, kSymbolVersion, sizeof kSymbolVersion);
}

void SymbolDataFree(TAG_SymbolData* data) {
  std::free(data->points);
  std::free(data->codes);
  data->points = nullptr;
  data->codes = nullptr;
}

}  // namespace tvsymbolrw
