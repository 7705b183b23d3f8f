// libtvsymbolrw.so: the exported functions and variable. The library is linked against the
// model-information library with every symbol bound at load, so it refuses to load when that
// library or its export is missing; at load it fills the model definition once.

#include <cstdint>

#include "symbolfile/symbol_commands.h"
#include "symbolfile/symbol_data.h"
#include "symbolfile/symbol_file.h"
#include "symbolfile/tvsymbolrw.h"
#include "symbolfile/tvsymbolrw_app.h"

#define TVSYMBOLRW_EXPORT extern "C" __attribute__((visibility("default")))

extern "C" int fnModelInfoDLL_GetInfo(void* record);

namespace {

using tvsymbolrw::CTvSymbolRWApp;

__attribute__((constructor)) void LoadModelInfo() {
  std::uint8_t record[tvsymbolrw::kModelInfoSize] = {};
  // Its result is not looked at: a missing definition leaves the record clear.
  fnModelInfoDLL_GetInfo(record);
  CTvSymbolRWApp::Instance().SetModelInfo(record);
}

// The library's resources and language, set up by the first call that may need them.
void Start() { CTvSymbolRWApp::Instance().InitInstance(); }

}  // namespace

extern "C" {
__attribute__((visibility("default"))) char16_t* pTavikScanFilename = tvsymbolrw::LastWrittenName();
}

TVSYMBOLRW_EXPORT const char16_t* TavikSymbolSavedFolder() { return tvsymbolrw::LastWrittenFolder().c_str(); }

TVSYMBOLRW_EXPORT std::int32_t TavikGetErrCode() { return tvsymbolrw::ErrorCodeStore(); }

TVSYMBOLRW_EXPORT int TavikGetErrMsg(char16_t* buffer) {
  Start();
  return tvsymbolrw::GetErrMsg(buffer);
}

TVSYMBOLRW_EXPORT void TavikSymbolDataFree(TAG_SymbolData* data) {
  if (data != nullptr) tvsymbolrw::SymbolDataFree(data);
}

TVSYMBOLRW_EXPORT void TavikSymbolDataInit(TAG_SymbolData* data) {
  if (data != nullptr) tvsymbolrw::SymbolDataInit(data);
}

TVSYMBOLRW_EXPORT int TavikSymbolRead(const char16_t* folder, const char16_t* fileName, TAG_SymbolData* data) {
  Start();
  return tvsymbolrw::SymbolRead(folder, fileName, data);
}

TVSYMBOLRW_EXPORT int TavikSymbolSelect(char16_t* base, char16_t* sub, char16_t* name, int mode) {
  Start();
  return tvsymbolrw::SymbolSelect(base, sub, name, mode);
}

TVSYMBOLRW_EXPORT int TavikSymbolWrite(const char16_t* folder, const char16_t* fileName, const TAG_SymbolData* data) {
  Start();
  return tvsymbolrw::SymbolWrite(folder, fileName, data);
}

TVSYMBOLRW_EXPORT int TavikSymbolWriteEx(const char16_t* folder, const TAG_SymbolData* data) {
  Start();
  return tvsymbolrw::SymbolWriteEx(folder, data);
}

TVSYMBOLRW_EXPORT int TavikSymbolWriteExToHardDisk(const char16_t* folder, const TAG_SymbolData* data) {
  Start();
  return tvsymbolrw::SymbolWriteExToHardDisk(folder, data);
}
