// Hostile barcode data: the token expansion, the EAN/UPC, CODE39 and CODE128 checks and the
// readable CODE128 line on any text, for any symbology and start code set.
#include <cstddef>
#include <cstdint>
#include <string>

#include "design/barcode/bar_code_data.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const int symbology = data[0] % 92;
  const int start = data[1] % 4;
  std::u16string text;
  for (std::size_t i = 2; i + 1 < size; i += 2) text.push_back(char16_t(data[i] | data[i + 1] << 8));
  const std::u16string expanded = ExpandBarCodeTokens(symbology, text);
  std::u16string checked = text;
  const std::int16_t status = CheckEanUpcData(symbology, (data[1] & 4) != 0, checked);
  if (status == 0 && checked.size() > text.size()) __builtin_trap();
  CalcCode39CheckChar(symbology, text);
  CheckCode128Ascii(symbology, expanded);
  const std::u16string line = BuildCode128ReadableText(expanded, symbology, start);
  if (line.size() > expanded.size()) __builtin_trap();
  if (!text.empty()) CalcEanUpcCheckDigit(symbology, text);
  ToUpperLetters(text);
  return 0;
}
