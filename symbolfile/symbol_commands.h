#pragma once
// The library's operations behind its exports: the error message look-up and the three
// dialog-driven operations (choose a symbol to read, save with a dialog, save to the card).

#include <cstdint>

#include "symbolfile/symbol_data.h"

namespace tvsymbolrw {

int GetErrMsg(char16_t* buffer);
int SymbolSelect(char16_t* base, char16_t* sub, char16_t* name, int mode);
int SymbolWriteEx(const char16_t* folder, const TAG_SymbolData* data);
int SymbolWriteExToHardDisk(const char16_t* folder, const TAG_SymbolData* data);

}  // namespace tvsymbolrw
