// Lenient value parsing of DXF group values, 8-bit text conversions and settings-store helpers.

#include "design/dxf/dxf_values.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <limits>
#include <vector>

#include "platform/base/codepage.h"
#include "platform/base/text.h"

namespace {

// Turns lenient text into numbers, converts between 8-bit and UTF-16 text, and reads and writes
// single registry values. The public parsers are thin wrappers over templates shared by 8-bit and
// UTF-16 text: trim, check the characters, then convert. Integers go through ParseDigits; reals go
// through ParseReal, LeadingNumber and, beyond a double's range, OutOfRange. The wrappers differ
// in what a rejected text yields: the caller's default, or false with a zeroed value. The registry
// helpers keep no handle between calls; each opens the key anew.
bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// The white space of the C library's wide classification: the ASCII blanks and the Unicode
// space separators other than the no-break ones.
bool IsSpace(char16_t c) {
  // The range check must come before the narrowing: U+0120 cut to eight bits would be 0x20 and
  // pass for a blank.
  if (c < 0x80) return IsSpace(char(c));
  return c == 0x1680 || (c >= 0x2000 && c <= 0x2006) || (c >= 0x2008 && c <= 0x200A) || c == 0x2028 ||
         c == 0x2029 || c == 0x205F || c == 0x3000;
}

// The result is a view into the caller's buffer, so it must not outlive that text. A text of
// blanks alone becomes empty, which the parsers then reject.
template <class CharT>
std::basic_string_view<CharT> Trim(std::basic_string_view<CharT> text) {
  while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
  return text;
}

template <class CharT>
bool IsDigit(CharT c) { return c >= '0' && c <= '9'; }

template <class CharT>
bool InRealSet(CharT c, bool upperE) {
  // A comma passes this check although it never forms part of a number: "1,5" is accepted and
  // LeadingNumber stops at the comma, giving 1.0.
  return IsDigit(c) || c == '-' || c == '+' || c == '.' || c == ',' || c == 'e' || (upperE && c == 'E');
}

// Digits only, saturating at INT_MAX; nullopt-like false when the text is not such a run.
template <class CharT>
bool ParseDigits(std::basic_string_view<CharT> text, long long& value) {
  if (text.empty()) return false;
  value = 0;
  for (CharT c : text) {
    if (!IsDigit(c)) return false;
    // Growth stops once the value passes INT_MAX, so a long long cannot overflow however long the
    // run is. For "99999999999" it stops at 9999999999 and ends as INT_MAX. The loop still runs
    // on, because a later non-digit must reject the whole text.
    if (value <= INT_MAX) value = value * 10 + (c - '0');
  }
  if (value > INT_MAX) value = INT_MAX;
  return true;
}

// Signs are not digits, so "+5" and "-5" both fail here. On failure the caller's value is left
// untouched.
template <class CharT>
bool ParseUnsigned(std::basic_string_view<CharT> text, int& value) {
  long long v = 0;
  if (!ParseDigits(Trim(text), v)) return false;
  value = int(v);
  return true;
}

template <class CharT>
bool ParseSigned(std::basic_string_view<CharT> text, int& value) {
  text = Trim(text);
  bool negative = false;
  // One sign is taken, directly before the digits: "--5" and "- 5" fail in ParseDigits.
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  long long v = 0;
  if (!ParseDigits(text, v)) return false;
  // ParseDigits returns at most INT_MAX, so the negation cannot overflow; negative input saturates
  // at -INT_MAX.
  value = negative ? int(-v) : int(v);
  return true;
}

// A magnitude beyond a double's range: which side of it, from the digits and the exponent.
double OutOfRange(std::string_view number, bool negative) {
  int integerDigits = 0, leadingZeros = 0;
  bool inFraction = false, seenNonZero = false;
  std::size_t i = 0;
  for (; i < number.size() && number[i] != 'e' && number[i] != 'E'; ++i) {
    const char c = number[i];
    if (c == '.') { inFraction = true; continue; }
    if (c != '0') seenNonZero = true;
    if (!inFraction && seenNonZero) ++integerDigits;
    if (inFraction && !seenNonZero && integerDigits == 0) ++leadingZeros;
  }
  long long exponent = 0;
  if (i < number.size()) {
    bool expNegative = false;
    std::size_t j = i + 1;
    if (j < number.size() && (number[j] == '-' || number[j] == '+')) expNegative = number[j++] == '-';
    // The cap keeps a very long exponent from overflowing. The bare digit arithmetic relies on
    // LeadingNumber having cut the text where the number ends.
    for (; j < number.size() && exponent < 100000; ++j) exponent = exponent * 10 + (number[j] - '0');
    if (expNegative) exponent = -exponent;
  }
  const long long magnitude = (integerDigits > 0 ? integerDigits - 1 : -(leadingZeros + 1)) + exponent;
  const double value = magnitude > 0 ? std::numeric_limits<double>::infinity() : 0.0;
  return negative ? -value : value;
}

// The longest leading decimal number of an ASCII text of the real set; 0.0 when none forms.
double LeadingNumber(std::string_view text) {
  // The sign is handled here because std::from_chars does not accept a leading '+'.
  bool negative = false;
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  // Stops a second sign: from_chars would accept the minus left over from "+-5".
  if (text.empty() || !(IsDigit(text.front()) || text.front() == '.')) return 0.0;
  double value = 0.0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
  // A lone "." gets this far but holds no digit.
  if (error == std::errc::invalid_argument) return 0.0;
  if (error == std::errc::result_out_of_range) return OutOfRange(text.substr(0, end - text.data()), negative);
  return negative ? -value : value;
}

// Success means that the characters are allowed, not that a number was found: "-" yields true and
// 0.0, so the caller's default is not used. Empty or blank text does fail.
template <class CharT>
bool ParseReal(std::basic_string_view<CharT> text, bool upperE, double& value) {
  text = Trim(text);
  if (text.empty()) return false;
  char ascii[64];
  std::string longText;
  char* out = ascii;
  // Up to 64 characters fit the stack buffer; longer text goes to the heap and is not cut.
  if (text.size() > sizeof ascii) {
    longText.resize(text.size());
    out = longText.data();
  }
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Checking before the cast below guarantees that the narrowing loses nothing, since the
    // allowed characters are all ASCII.
    if (!InRealSet(text[i], upperE)) return false;
    out[i] = char(text[i]);
  }
  value = LeadingNumber(std::string_view(out, text.size()));
  return true;
}

}  // namespace

int ParseIntValue(std::u16string_view text, int defaultValue) {
  int value = 0;
  return ParseUnsigned(text, value) ? value : defaultValue;
}
int ParseIntValue(std::string_view text, int defaultValue) {
  int value = 0;
  return ParseUnsigned(text, value) ? value : defaultValue;
}

bool TryParseIntValue(std::u16string_view text, int& value) {
  if (ParseUnsigned(text, value)) return true;
  value = 0;
  return false;
}
bool TryParseIntValue(std::string_view text, int& value) {
  if (ParseUnsigned(text, value)) return true;
  value = 0;
  return false;
}

int ParseSignedIntValue(std::u16string_view text, int defaultValue) {
  int value = 0;
  return ParseSigned(text, value) ? value : defaultValue;
}
int ParseSignedIntValue(std::string_view text, int defaultValue) {
  int value = 0;
  return ParseSigned(text, value) ? value : defaultValue;
}

double ParseRealValue(std::u16string_view text, double defaultValue) {
  double value = 0.0;
  return ParseReal(text, true, value) ? value : defaultValue;
}
double ParseRealValue(std::string_view text, double defaultValue) {
  double value = 0.0;
  return ParseReal(text, true, value) ? value : defaultValue;
}
double ParseRealValueLowerE(std::u16string_view text, double defaultValue) {
  double value = 0.0;
  // Without the capital E, "1E5" is rejected as a whole and gives the default, while "1e5" gives
  // 100000.
  return ParseReal(text, false, value) ? value : defaultValue;
}
bool TryParseRealValue(std::u16string_view text, double& value) {
  if (ParseReal(text, true, value)) return true;
  value = 0.0;
  return false;
}
bool TryParseRealValueLowerE(std::u16string_view text, double& value) {
  if (ParseReal(text, false, value)) return true;
  value = 0.0;
  return false;
}

std::u16string NarrowToString(std::string_view text, int codePage) {
  // Text ends at the first NUL; without one, find returns npos and substr keeps everything.
  return plat::DecodeCodePage(text.substr(0, text.find('\0')), codePage).text;
}

std::u16string RoundTripAnsi(std::u16string_view text, int codePage) {
  return plat::DecodeCodePage(plat::EncodeCodePage(text.substr(0, text.find(u'\0')), codePage).bytes, codePage).text;
}

std::string& StringToStdString(std::string& out, std::u16string_view text, int codePage) {
  // Unlike RoundTripAnsi, this encodes the text past an embedded NUL too.
  out = plat::EncodeCodePage(text, codePage).bytes;
  return out;
}

std::u16string StdStringToString(std::string_view text, int codePage) { return NarrowToString(text, codePage); }

std::u16string FormatIntValue(int value, std::u16string_view format) { return plat::Format(format, value); }
std::u16string FormatRealValue(double value, std::u16string_view format) { return plat::Format(format, value); }

// Asks for the size first, then fetches the bytes. The value is cleared up front, so a failed read
// leaves it empty. An odd last byte is ignored.
bool ReadRegString(plat::Hive root, std::u16string_view subKey, std::u16string_view name, std::u16string& value) {
  value.clear();
  plat::RegKey key;
  if (plat::RegKey::Open(root, subKey, plat::KeyAccess::Read, key) != plat::RegStatus::Success) return false;
  std::uint32_t size = 0;
  if (key.QueryValue(name, nullptr, nullptr, &size) != plat::RegStatus::Success || size == 0) return false;
  std::vector<std::uint8_t> bytes(size);
  if (key.QueryValue(name, nullptr, bytes.data(), &size) != plat::RegStatus::Success) return false;
  // The value's own type plays no part: its bytes are UTF-16 up to the first NUL.
  for (std::size_t i = 0; i + 1 < std::size_t(size); i += 2) {
    const char16_t c = char16_t(bytes[i] | (bytes[i + 1] << 8));
    if (c == 0) break;
    value.push_back(c);
  }
  return true;
}

bool ReadRegDword(plat::Hive root, std::u16string_view subKey, std::u16string_view name, std::uint32_t& value) {
  plat::RegKey key;
  if (plat::RegKey::Open(root, subKey, plat::KeyAccess::Read, key) != plat::RegStatus::Success) return false;
  std::uint32_t size = 0;
  if (key.QueryValue(name, nullptr, nullptr, &size) != plat::RegStatus::Success) return false;
  // Seeding the buffer with the caller's value decides the bytes a short value leaves alone: with
  // 0x11223344 passed in and two bytes holding 0xAABB stored, the result is 0x1122AABB. On failure
  // the caller's value is unchanged.
  std::uint8_t bytes[4] = {std::uint8_t(value), std::uint8_t(value >> 8), std::uint8_t(value >> 16),
                           std::uint8_t(value >> 24)};
  // A value longer than four bytes does not fit and fails; a shorter one fills the low bytes.
  if (size > 4 || key.QueryValue(name, nullptr, bytes, &size) != plat::RegStatus::Success) return false;
  value = std::uint32_t(bytes[0]) | std::uint32_t(bytes[1]) << 8 | std::uint32_t(bytes[2]) << 16 |
          std::uint32_t(bytes[3]) << 24;
  return true;
}

bool WriteRegString(plat::Hive root, std::u16string_view subKey, std::u16string_view name, std::u16string_view value) {
  plat::RegKey key;
  // Create rather than Open, so that a first save works before the key exists.
  if (plat::RegKey::Create(root, subKey, key) != plat::RegStatus::Success) return false;
  return key.SetString(name, value) == plat::RegStatus::Success;
}

bool WriteRegDword(plat::Hive root, std::u16string_view subKey, std::u16string_view name, std::uint32_t value) {
  plat::RegKey key;
  if (plat::RegKey::Create(root, subKey, key) != plat::RegStatus::Success) return false;
  return key.SetDword(name, value) == plat::RegStatus::Success;
}

bool DeleteRegValue(plat::Hive root, std::u16string_view subKey, std::u16string_view name) {
  plat::RegKey key;
  // Opened, not created: deleting from a missing key returns false and leaves no empty key behind.
  if (plat::RegKey::Open(root, subKey, plat::KeyAccess::ReadWrite, key) != plat::RegStatus::Success) return false;
  return key.DeleteValue(name) == plat::RegStatus::Success;
}
