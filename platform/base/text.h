#pragma once
// Text helpers over UTF-16 strings: printf-style formatting, number parsing with the C runtime's
// rules, case-insensitive comparison and UTF-8 conversion.

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace plat {

// One argument of Format. Integers, floating values, characters and strings are taken as they
// are; the conversion in the format decides how each is shown.
class FormatArg {
 public:
  template <class T>
    requires std::is_integral_v<T> && (!std::is_same_v<T, char16_t>) && (!std::is_same_v<T, bool>)
  FormatArg(T v) : bits_(int(sizeof(T) * 8)) {
    if constexpr (std::is_signed_v<T>) value_ = std::int64_t{v};
    else value_ = std::uint64_t{v};
  }
  FormatArg(bool v) : value_(std::int64_t{v}) {}
  FormatArg(double v) : value_(v) {}
  FormatArg(float v) : value_(double{v}) {}
  FormatArg(char16_t c) : value_(Char{c}) {}
  FormatArg(const char16_t* s) : value_(s ? std::u16string_view(s) : std::u16string_view(u"(null)")) {}
  FormatArg(std::u16string_view s) : value_(s) {}
  FormatArg(const std::u16string& s) : value_(std::u16string_view(s)) {}

  struct Char { char16_t c; };
  using Value = std::variant<std::int64_t, std::uint64_t, double, Char, std::u16string_view>;
  const Value& value() const { return value_; }
  // Width of an integer argument in bits: a negative int shown with %x is its 32-bit pattern.
  int bits() const { return bits_; }

 private:
  Value value_;
  int bits_ = 32;
};

// printf-style formatting: flags "-+ 0#", width and precision (numbers or '*'), length
// modifiers h l ll I64 I32 (accepted, the argument's own type decides the width), conversions
// d i u x X o c s S f F e E g G %. %s takes UTF-16 text. A conversion without an argument prints
// nothing.
std::u16string FormatV(std::u16string_view format, const FormatArg* args, std::size_t count);

template <class... Args>
std::u16string Format(std::u16string_view format, const Args&... args) {
  const FormatArg list[] = {FormatArg(args)..., FormatArg(0)};
  return FormatV(format, list, sizeof...(Args));
}

// Number parsing as the C runtime does it: leading blanks, one optional sign, then digits up to
// the first other character; 0 when there are none. Integers saturate at their range.
int ParseInt(std::u16string_view text);
std::int64_t ParseInt64(std::u16string_view text);
// Also base 16 (an optional 0x prefix) and the other bases of strtol, 2 to 36. `used` receives the
// number of code units taken, 0 when no number was found.
long long ParseInteger(std::u16string_view text, int base, std::size_t* used = nullptr);
// Decimal floating point: digits, one '.', an exponent; "inf" and "nan" as the C runtime.
double ParseDouble(std::u16string_view text, std::size_t* used = nullptr);

// Compares ignoring case (simple Unicode case mapping); <0, 0 or >0.
int CompareNoCase(std::u16string_view a, std::u16string_view b);
bool EqualsNoCase(std::u16string_view a, std::u16string_view b);
std::u16string ToLower(std::u16string_view text);
std::u16string ToUpper(std::u16string_view text);

// UTF-8 <-> UTF-16. Malformed input becomes U+FFFD.
std::string ToUtf8(std::u16string_view text);
std::u16string FromUtf8(std::string_view text);

// Plain ASCII to UTF-16, for literals and protocol texts.
std::u16string FromAscii(std::string_view text);

}  // namespace plat
