#pragma once
// Lenient value parsing of DXF group values, the 8-bit text conversions of the DXF import, and
// the settings-store helpers that keep the import settings.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/system/settings_store.h"

// Numbers. A text outside a parser's character set yields the caller's default; numbers never
// depend on the process locale (a DXF file always writes '.').
int ParseIntValue(std::u16string_view text, int defaultValue);
bool TryParseIntValue(std::u16string_view text, int& value);
double ParseRealValue(std::u16string_view text, double defaultValue);
double ParseRealValueLowerE(std::u16string_view text, double defaultValue);
bool TryParseRealValue(std::u16string_view text, double& value);
bool TryParseRealValueLowerE(std::u16string_view text, double& value);
// Like ParseIntValue with one leading sign allowed: DXF writes negative colour numbers (a layer
// that is off), line weights -1 to -3 and negative header values, which the record fields keep.
int ParseSignedIntValue(std::u16string_view text, int defaultValue);

// The same parsers over 8-bit ASCII text, as the reader finds it in the file.
int ParseIntValue(std::string_view text, int defaultValue);
bool TryParseIntValue(std::string_view text, int& value);
double ParseRealValue(std::string_view text, double defaultValue);
int ParseSignedIntValue(std::string_view text, int defaultValue);

// 8-bit text in the given ANSI code page (plat::kCodePageJapanese, plat::kCodePageWestern ...).
std::u16string NarrowToString(std::string_view text, int codePage);
std::u16string RoundTripAnsi(std::u16string_view text, int codePage);
std::string& StringToStdString(std::string& out, std::u16string_view text, int codePage);
std::u16string StdStringToString(std::string_view text, int codePage);
std::u16string FormatIntValue(int value, std::u16string_view format);
std::u16string FormatRealValue(double value, std::u16string_view format);

// Values of the settings store; false when the key or value is missing or cannot be written.
bool ReadRegString(plat::Hive root, std::u16string_view subKey, std::u16string_view name, std::u16string& value);
bool ReadRegDword(plat::Hive root, std::u16string_view subKey, std::u16string_view name, std::uint32_t& value);
bool WriteRegString(plat::Hive root, std::u16string_view subKey, std::u16string_view name, std::u16string_view value);
bool WriteRegDword(plat::Hive root, std::u16string_view subKey, std::u16string_view name, std::uint32_t value);
bool DeleteRegValue(plat::Hive root, std::u16string_view subKey, std::u16string_view name);
