#pragma once
// The exported interface of libtvsymbolrw.so, as a program bound to the library calls it.

#include <cstdint>

#include "symbolfile/symbol_data.h"

extern "C" {

// The name of the last file the library wrote; empty after a cancelled or failed save.
extern char16_t* pTavikScanFilename;
// The folder that file went into, as the save chose it (the library's folder and the group);
// empty as the name is. The text stays until the next write.
const char16_t* TavikSymbolSavedFolder();

std::int32_t TavikGetErrCode();
int TavikGetErrMsg(char16_t* buffer);
void TavikSymbolDataFree(TAG_SymbolData* data);
void TavikSymbolDataInit(TAG_SymbolData* data);
int TavikSymbolRead(const char16_t* folder, const char16_t* fileName, TAG_SymbolData* data);
int TavikSymbolSelect(char16_t* base, char16_t* sub, char16_t* name, int mode);
int TavikSymbolWrite(const char16_t* folder, const char16_t* fileName, const TAG_SymbolData* data);
int TavikSymbolWriteEx(const char16_t* folder, const TAG_SymbolData* data);
int TavikSymbolWriteExToHardDisk(const char16_t* folder, const TAG_SymbolData* data);

}  // extern "C"
