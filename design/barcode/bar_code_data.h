#pragma once
// The control tokens users type into barcode data ("<CR>", "<FNC1>" ...), and the symbology checks
// of EAN/UPC, CODE39 and CODE128 data with their check-digit arithmetic.

#include <cstdint>
#include <string>

// The tokens of `text` replaced for `symbology`: the control characters for the 2-D codes, the
// generator's escapes for CODE128 and EAN-128; other symbologies keep their data.
std::u16string ExpandBarCodeTokens(int symbology, std::u16string text);
// 0 valid, -11 wrong number of digits, -12 a character other than a digit, -13 wrong check
// digit; a matching check digit is removed from `text`. 0 for other symbologies.
std::int16_t CheckEanUpcData(int symbology, bool addOnAllowed, std::u16string& text);
// The eleven UPC-A digits of six UPC-E digits.
std::u16string ExpandUpcE(const std::u16string& digits);
char16_t CalcEanUpcCheckDigit(int symbology, const std::u16string& digits);
// The modulo-43 check character of CODE39, empty for other symbologies.
std::u16string CalcCode39CheckChar(int symbology, const std::u16string& text);
// -12 when a CODE128 or EAN-128 text holds a character above U+007F, else 0.
std::int16_t CheckCode128Ascii(int symbology, const std::u16string& text);
std::u16string ToUpperLetters(std::u16string text);
// The line printed under a CODE128 or EAN-128 symbol; other symbologies' text unchanged.
std::u16string BuildCode128ReadableText(const std::u16string& expanded, int symbology, int startCode);
// A text of the digits 0 to 9 only (and not empty).
bool IsDigitText(const std::u16string& text);
