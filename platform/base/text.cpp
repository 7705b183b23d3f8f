#include "text.h"

#include <cerrno>
#include <charconv>
#include <climits>
#include <cmath>
#include <cwctype>
#include <locale.h>

namespace plat {
namespace {

struct Spec {
  bool left = false, plus = false, space = false, zero = false, alt = false;
  int width = 0;
  int precision = -1;
  int lengthBits = 0;  // 0: the argument's own width
  char16_t conversion = 0;
};

std::u16string Widen(std::string_view s) { return FromAscii(s); }

void Pad(std::u16string& out, const Spec& spec, std::u16string_view sign, std::u16string_view prefix,
         std::u16string_view body, bool zeroPadAllowed) {
  const std::size_t len = sign.size() + prefix.size() + body.size();
  const std::size_t fill = spec.width > 0 && std::size_t(spec.width) > len ? spec.width - len : 0;
  if (spec.left) {
    out.append(sign).append(prefix).append(body).append(fill, u' ');
  } else if (spec.zero && zeroPadAllowed) {
    out.append(sign).append(prefix).append(fill, u'0').append(body);
  } else {
    out.append(fill, u' ').append(sign).append(prefix).append(body);
  }
}

std::uint64_t ToUnsigned(const FormatArg& arg, int bits) {
  std::uint64_t raw = 0;
  if (auto* i = std::get_if<std::int64_t>(&arg.value())) raw = std::uint64_t(*i);
  else if (auto* u = std::get_if<std::uint64_t>(&arg.value())) raw = *u;
  else if (auto* d = std::get_if<double>(&arg.value())) raw = std::uint64_t(std::int64_t(*d));
  else if (auto* c = std::get_if<FormatArg::Char>(&arg.value())) raw = c->c;
  if (bits < 64) raw &= (std::uint64_t{1} << bits) - 1;
  return raw;
}

std::int64_t ToSigned(const FormatArg& arg, int bits) {
  const std::uint64_t raw = ToUnsigned(arg, bits);
  if (bits >= 64) return std::int64_t(raw);
  const std::uint64_t signBit = std::uint64_t{1} << (bits - 1);
  return (raw & signBit) ? std::int64_t(raw) - std::int64_t(signBit << 1) : std::int64_t(raw);
}

double ToDouble(const FormatArg& arg) {
  if (auto* d = std::get_if<double>(&arg.value())) return *d;
  if (auto* i = std::get_if<std::int64_t>(&arg.value())) return double(*i);
  if (auto* u = std::get_if<std::uint64_t>(&arg.value())) return double(*u);
  if (auto* c = std::get_if<FormatArg::Char>(&arg.value())) return c->c;
  return 0;
}

void FormatInteger(std::u16string& out, const Spec& spec, const FormatArg& arg) {
  const int bits = spec.lengthBits ? spec.lengthBits : arg.bits();
  const bool isSigned = spec.conversion == u'd' || spec.conversion == u'i';
  std::uint64_t magnitude;
  std::u16string_view sign;
  if (isSigned) {
    const std::int64_t v = ToSigned(arg, bits);
    magnitude = v < 0 ? 0 - std::uint64_t(v) : std::uint64_t(v);
    sign = v < 0 ? u"-" : spec.plus ? u"+" : spec.space ? u" " : u"";
  } else {
    magnitude = ToUnsigned(arg, bits);
  }
  const int base = spec.conversion == u'x' || spec.conversion == u'X' ? 16 : spec.conversion == u'o' ? 8 : 10;
  char buf[32];
  auto end = std::to_chars(buf, buf + sizeof buf, magnitude, base).ptr;
  std::string digits(buf, end);
  if (spec.conversion == u'X')
    for (char& ch : digits) ch = char(std::toupper(static_cast<unsigned char>(ch)));
  if (spec.precision == 0 && magnitude == 0) digits.clear();
  if (spec.precision > 0 && digits.size() < std::size_t(spec.precision))
    digits.insert(0, spec.precision - digits.size(), '0');
  std::u16string_view prefix;
  if (spec.alt && magnitude != 0) {
    if (spec.conversion == u'x') prefix = u"0x";
    else if (spec.conversion == u'X') prefix = u"0X";
    else if (spec.conversion == u'o' && digits.front() != '0') prefix = u"0";
  }
  Pad(out, spec, sign, prefix, Widen(digits), spec.precision < 0);
}

void FormatFloat(std::u16string& out, const Spec& spec, const FormatArg& arg) {
  const double v = ToDouble(arg);
  const char16_t conv = spec.conversion;
  const bool upper = conv == u'F' || conv == u'E' || conv == u'G';
  const int precision = spec.precision < 0 ? 6 : spec.precision;
  std::u16string_view sign = std::signbit(v) ? u"-" : spec.plus ? u"+" : spec.space ? u" " : u"";
  const double magnitude = std::fabs(v);
  std::string body;
  if (std::isnan(v) || std::isinf(v)) {
    body = std::isnan(v) ? "nan" : "inf";
  } else {
    char buf[400];
    std::to_chars_result r;
    if (conv == u'f' || conv == u'F')
      r = std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::fixed, precision);
    else if (conv == u'e' || conv == u'E')
      r = std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific, precision);
    else
      r = std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::general, precision == 0 ? 1 : precision);
    body.assign(buf, r.ptr);
    if (spec.alt && precision == 0 && body.find('.') == std::string::npos && conv != u'g' && conv != u'G') {
      const auto e = body.find('e');
      body.insert(e == std::string::npos ? body.size() : e, ".");
    }
  }
  if (upper)
    for (char& ch : body) ch = char(std::toupper(static_cast<unsigned char>(ch)));
  Pad(out, spec, sign, u"", Widen(body), std::isfinite(v));
}

void FormatText(std::u16string& out, const Spec& spec, const FormatArg& arg) {
  std::u16string owned;
  std::u16string_view text;
  if (auto* s = std::get_if<std::u16string_view>(&arg.value())) {
    text = *s;
  } else if (auto* c = std::get_if<FormatArg::Char>(&arg.value())) {
    owned.assign(1, c->c);
    text = owned;
  } else {
    // A number where text was asked for: show it as a number rather than nothing.
    Spec asNumber;
    asNumber.conversion = std::holds_alternative<double>(arg.value()) ? u'g' : u'd';
    if (asNumber.conversion == u'g') FormatFloat(owned, asNumber, arg);
    else FormatInteger(owned, asNumber, arg);
    text = owned;
  }
  if (spec.precision >= 0 && text.size() > std::size_t(spec.precision)) text = text.substr(0, spec.precision);
  Pad(out, spec, u"", u"", text, false);
}

void FormatChar(std::u16string& out, const Spec& spec, const FormatArg& arg) {
  char16_t c = 0;
  if (auto* ch = std::get_if<FormatArg::Char>(&arg.value())) c = ch->c;
  else if (auto* s = std::get_if<std::u16string_view>(&arg.value())) c = s->empty() ? 0 : s->front();
  else c = char16_t(ToUnsigned(arg, 16));
  const char16_t one[1] = {c};
  Pad(out, spec, u"", u"", std::u16string_view(one, 1), false);
}

}  // namespace

std::u16string FormatV(std::u16string_view format, const FormatArg* args, std::size_t count) {
  std::u16string out;
  out.reserve(format.size() + 16);
  std::size_t next = 0;
  auto take = [&]() -> const FormatArg* { return next < count ? &args[next++] : nullptr; };
  auto takeInt = [&]() -> int {
    const FormatArg* a = take();
    return a ? int(ToSigned(*a, 32)) : 0;
  };

  std::size_t i = 0;
  while (i < format.size()) {
    const char16_t ch = format[i];
    if (ch != u'%') {
      out.push_back(ch);
      ++i;
      continue;
    }
    const std::size_t start = i++;
    Spec spec;
    for (; i < format.size(); ++i) {
      const char16_t f = format[i];
      if (f == u'-') spec.left = true;
      else if (f == u'+') spec.plus = true;
      else if (f == u' ') spec.space = true;
      else if (f == u'0') spec.zero = true;
      else if (f == u'#') spec.alt = true;
      else break;
    }
    if (i < format.size() && format[i] == u'*') {
      spec.width = takeInt();
      if (spec.width < 0) { spec.left = true; spec.width = -spec.width; }
      ++i;
    } else {
      while (i < format.size() && format[i] >= u'0' && format[i] <= u'9') spec.width = spec.width * 10 + (format[i++] - u'0');
    }
    if (i < format.size() && format[i] == u'.') {
      ++i;
      spec.precision = 0;
      if (i < format.size() && format[i] == u'*') {
        spec.precision = takeInt();
        ++i;
      } else {
        while (i < format.size() && format[i] >= u'0' && format[i] <= u'9')
          spec.precision = spec.precision * 10 + (format[i++] - u'0');
      }
    }
    const std::u16string_view rest = format.substr(i);
    if (rest.starts_with(u"I64")) { spec.lengthBits = 64; i += 3; }
    else if (rest.starts_with(u"I32")) { spec.lengthBits = 32; i += 3; }
    else if (rest.starts_with(u"ll")) { spec.lengthBits = 64; i += 2; }
    else if (rest.starts_with(u"hh")) { spec.lengthBits = 8; i += 2; }
    else if (rest.starts_with(u"h")) { spec.lengthBits = 16; i += 1; }
    else if (!rest.empty() && (rest[0] == u'l' || rest[0] == u'L' || rest[0] == u'w')) { i += 1; }
    else if (!rest.empty() && (rest[0] == u'I' || rest[0] == u'z' || rest[0] == u'j' || rest[0] == u't')) { spec.lengthBits = 64; i += 1; }
    if (i >= format.size()) {
      out.append(format.substr(start));
      break;
    }
    spec.conversion = format[i++];
    switch (spec.conversion) {
      case u'%':
        out.push_back(u'%');
        break;
      case u'd': case u'i': case u'u': case u'x': case u'X': case u'o':
        if (const FormatArg* a = take()) FormatInteger(out, spec, *a);
        break;
      case u'f': case u'F': case u'e': case u'E': case u'g': case u'G':
        if (const FormatArg* a = take()) FormatFloat(out, spec, *a);
        break;
      case u's': case u'S':
        if (const FormatArg* a = take()) FormatText(out, spec, *a);
        break;
      case u'c': case u'C':
        if (const FormatArg* a = take()) FormatChar(out, spec, *a);
        break;
      default:
        // Not a conversion this formatter knows (%n and %p among them): keep the text as written.
        out.append(format.substr(start, i - start));
        break;
    }
  }
  return out;
}

namespace {

bool IsBlank(char16_t c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); }

int DigitValue(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'z') return c - u'a' + 10;
  if (c >= u'A' && c <= u'Z') return c - u'A' + 10;
  return 99;
}

}  // namespace

long long ParseInteger(std::u16string_view text, int base, std::size_t* used) {
  std::size_t i = 0;
  while (i < text.size() && IsBlank(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) negative = text[i++] == u'-';
  if ((base == 0 || base == 16) && i + 2 < text.size() && text[i] == u'0' &&
      (text[i + 1] == u'x' || text[i + 1] == u'X') && DigitValue(text[i + 2]) < 16) {
    base = 16;
    i += 2;
  } else if (base == 0) {
    base = i < text.size() && text[i] == u'0' ? 8 : 10;
  }
  if (base < 2 || base > 36) {
    if (used) *used = 0;
    return 0;
  }
  const std::size_t digitsStart = i;
  unsigned long long value = 0;
  bool overflow = false;
  for (; i < text.size(); ++i) {
    const int d = DigitValue(text[i]);
    if (d >= base) break;
    if (value > (ULLONG_MAX - d) / base) overflow = true;
    else value = value * base + d;
  }
  if (i == digitsStart) {
    if (used) *used = 0;
    return 0;
  }
  if (used) *used = i;
  if (negative) {
    if (overflow || value > static_cast<unsigned long long>(LLONG_MAX) + 1) return LLONG_MIN;
    return value == static_cast<unsigned long long>(LLONG_MAX) + 1 ? LLONG_MIN : -static_cast<long long>(value);
  }
  if (overflow || value > static_cast<unsigned long long>(LLONG_MAX)) return LLONG_MAX;
  return static_cast<long long>(value);
}

std::int64_t ParseInt64(std::u16string_view text) { return ParseInteger(text, 10); }

int ParseInt(std::u16string_view text) {
  const long long v = ParseInteger(text, 10);
  return v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : int(v);
}

double ParseDouble(std::u16string_view text, std::size_t* used) {
  std::size_t i = 0;
  while (i < text.size() && IsBlank(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) negative = text[i++] == u'-';
  // from_chars reads ASCII; the number never extends past the first non-ASCII unit.
  std::string ascii;
  for (std::size_t j = i; j < text.size() && text[j] < 0x80 && !IsBlank(text[j]); ++j) ascii.push_back(char(text[j]));
  double value = 0;
  const auto r = std::from_chars(ascii.data(), ascii.data() + ascii.size(), value, std::chars_format::general);
  if (r.ec == std::errc::invalid_argument || r.ptr == ascii.data()) {
    if (used) *used = 0;
    return 0;
  }
  if (r.ec == std::errc::result_out_of_range) {
    // Same as strtod: huge values go to infinity, tiny ones to zero.
    std::string copy(ascii.c_str(), r.ptr);
    value = std::strtod(copy.c_str(), nullptr);
  }
  if (used) *used = i + std::size_t(r.ptr - ascii.data());
  return negative ? -value : value;
}

namespace {

locale_t UnicodeCtype() {
  static locale_t loc = [] {
    locale_t l = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t(0));
    return l;
  }();
  return loc;
}

char32_t FoldCase(char32_t c, bool upper) {
  if (c < 0x80) {
    if (upper) return c >= U'a' && c <= U'z' ? c - 32 : c;
    return c >= U'A' && c <= U'Z' ? c + 32 : c;
  }
  if (locale_t loc = UnicodeCtype())
    return char32_t(upper ? towupper_l(wint_t(c), loc) : towlower_l(wint_t(c), loc));
  return c;
}

template <class Fn>
void ForEachCodePoint(std::u16string_view s, Fn fn) {
  for (std::size_t i = 0; i < s.size(); ++i) {
    char32_t c = s[i];
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] < 0xE000) {
      c = 0x10000 + ((c - 0xD800) << 10) + (s[i + 1] - 0xDC00);
      ++i;
    }
    fn(c);
  }
}

void AppendUtf16(std::u16string& out, char32_t c) {
  if (c >= 0x10000) {
    c -= 0x10000;
    out.push_back(char16_t(0xD800 + (c >> 10)));
    out.push_back(char16_t(0xDC00 + (c & 0x3FF)));
  } else {
    out.push_back(char16_t(c));
  }
}

std::u16string MapCase(std::u16string_view text, bool upper) {
  std::u16string out;
  out.reserve(text.size());
  ForEachCodePoint(text, [&](char32_t c) { AppendUtf16(out, FoldCase(c, upper)); });
  return out;
}

}  // namespace

std::u16string ToLower(std::u16string_view text) { return MapCase(text, false); }
std::u16string ToUpper(std::u16string_view text) { return MapCase(text, true); }

int CompareNoCase(std::u16string_view a, std::u16string_view b) {
  const std::u16string la = ToLower(a), lb = ToLower(b);
  return la.compare(lb);
}

bool EqualsNoCase(std::u16string_view a, std::u16string_view b) {
  return a.size() == b.size() && CompareNoCase(a, b) == 0;
}

std::string ToUtf8(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    if (c >= 0xD800 && c < 0xE000) {
      if (c < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000) {
        c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
        ++i;
      } else {
        c = 0xFFFD;  // a lone surrogate
      }
    }
    if (c < 0x80) {
      out.push_back(char(c));
    } else if (c < 0x800) {
      out.push_back(char(0xC0 | (c >> 6)));
      out.push_back(char(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
      out.push_back(char(0xE0 | (c >> 12)));
      out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(char(0x80 | (c & 0x3F)));
    } else {
      out.push_back(char(0xF0 | (c >> 18)));
      out.push_back(char(0x80 | ((c >> 12) & 0x3F)));
      out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(char(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

std::u16string FromUtf8(std::string_view text) {
  std::u16string out;
  out.reserve(text.size());
  const auto* s = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t n = text.size();
  std::size_t i = 0;
  while (i < n) {
    const unsigned char b = s[i];
    int extra;
    char32_t c, min;
    if (b < 0x80) { out.push_back(b); ++i; continue; }
    if (b >= 0xC2 && b < 0xE0) { extra = 1; c = b & 0x1F; min = 0x80; }
    else if (b >= 0xE0 && b < 0xF0) { extra = 2; c = b & 0x0F; min = 0x800; }
    else if (b >= 0xF0 && b < 0xF5) { extra = 3; c = b & 0x07; min = 0x10000; }
    else { out.push_back(0xFFFD); ++i; continue; }
    std::size_t j = 1;
    for (; j <= std::size_t(extra) && i + j < n && (s[i + j] & 0xC0) == 0x80; ++j) c = (c << 6) | (s[i + j] & 0x3F);
    if (j <= std::size_t(extra) || c < min || c > 0x10FFFF || (c >= 0xD800 && c < 0xE000)) {
      out.push_back(0xFFFD);
      i += j;  // skip the lead byte and the continuation bytes that belonged to it
      continue;
    }
    AppendUtf16(out, c);
    i += j;
  }
  return out;
}

std::u16string FromAscii(std::string_view text) {
  std::u16string out(text.size(), u'\0');
  for (std::size_t i = 0; i < text.size(); ++i) out[i] = static_cast<unsigned char>(text[i]);
  return out;
}

}  // namespace plat
