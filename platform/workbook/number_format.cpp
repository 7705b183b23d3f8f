// Number format codes of spreadsheet files, applied the way a spreadsheet displays a number.

#include "platform/workbook/number_format.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/base/text.h"

namespace plat {

namespace {

// Turns a double and a format code into the text a cell shows. Control enters at FormatCellNumber,
// which splits the code into sections, picks one by the value's sign and has Analyse clean and
// classify it. The text then comes from General, FormatDate, FormatFraction or FormatNumber.
// General and FormatNumber both take their digits from FixedHalfUp, so they round alike. Quotes
// and backslashes stay in the section text until that last step, because each writer must still
// tell literals from places. Nothing is remembered between calls.
std::u16string Ascii(const std::string& s) { return FromAscii(s); }

// `a` (not negative) with `decimals` places as a spreadsheet rounds it: on the 15 significant
// digits it keeps, halves away from zero (0.125 -> 0.13, 2.5 -> 3, 1.005 -> 1.01); no sign.
std::string FixedHalfUp(double a, int decimals) {
  char buf[40];
  // Fifteen digits hide the binary error just below a half: 1.005 is stored slightly too small,
  // yet prints as 1.00500000000000e+00, so its 5 still rounds up.
  std::snprintf(buf, sizeof buf, "%.14e", a);
  const std::string text = buf;
  const std::size_t e = text.find('e');
  std::string digits = text.substr(0, 1) + text.substr(2, e - 2);
  int point = std::atoi(text.c_str() + e + 1) + 1;  // digits before the decimal point
  // The number of leading digits that survive. For 0.125 at two decimals the digits start 125,
  // point is 0 and keep is 2, so the third digit, 5, decides and 12 becomes 13.
  const long long keep = (long long)point + decimals;
  // The number is too small even for its first digit to decide the rounding, as 0.004 at one
  // decimal, so it becomes zero.
  if (keep < 0) {
    digits.clear();
  } else if (keep < (long long)digits.size()) {
    const bool up = digits[std::size_t(keep)] >= '5';
    digits.resize(std::size_t(keep));
    if (up) {
      // The carry runs left through the nines. 99.95 at one decimal keeps 999, which turns into
      // 000; the 1 put in front moves the point from 2 to 3 and gives 100.0.
      std::size_t i = digits.size();
      while (i > 0 && digits[i - 1] == '9') digits[--i] = '0';
      if (i == 0) {
        digits.insert(digits.begin(), '1');
        ++point;
      } else {
        ++digits[i - 1];
      }
    }
  } else {
    digits.append(std::size_t(keep) - digits.size(), '0');
  }
  // Leading places of a number below one.
  while (point <= 0) {
    digits.insert(digits.begin(), '0');
    ++point;
  }
  const std::size_t whole = std::min(std::size_t(point), digits.size());
  std::string ip = digits.substr(0, whole), fp = digits.substr(whole);
  ip.append(std::size_t(point) - whole, '0');
  fp.resize(std::size_t(std::max(decimals, 0)), '0');
  const std::size_t lead = ip.find_first_not_of('0');
  ip = lead == std::string::npos ? "0" : ip.substr(lead);
  return decimals > 0 ? ip + "." + fp : ip;
}

// `a` / 10^exponent without the power itself running out of range (the smallest numbers).
double Scaled(double a, int exponent) {
  // For 5e-324 the power 10^-324 is below the range of a double and the division would fail.
  // Lifting the number by 1e300 first leaves 4.94e-24 / 1e-24, which is 4.94.
  return exponent < -300 ? (a * 1e300) / std::pow(10.0, exponent + 300) : a / std::pow(10.0, exponent);
}

// Zeros go only when there is a decimal point, so 2.50 becomes 2.5 and 3.00 becomes 3, while 100
// keeps its zeros.
std::string TrimZeros(std::string s) {
  if (s.find('.') == std::string::npos) return s;
  while (s.back() == '0') s.pop_back();
  if (s.back() == '.') s.pop_back();
  return s;
}

// The general format of a column of standard width: at most eleven characters, as many
// decimals as fit; scientific form with at most five decimals when the whole digits do not fit
// or the number is below 0.00001 and so would lose its digits.
std::u16string General(double v) {
  if (!std::isfinite(v)) return u"#NUM!";
  if (v == 0) return u"0";
  const std::string sign = v < 0 ? "-" : "";
  const double a = std::fabs(v);
  // The decimal exponent of the 15 digits kept.
  char kept[40];
  std::snprintf(kept, sizeof kept, "%.14e", a);
  // Read from the rounded digits rather than from a logarithm, so it agrees with the digits that
  // FixedHalfUp will produce.
  int exponent = std::atoi(std::strchr(kept, 'e') + 1);
  constexpr int kWidth = 11;
  if (exponent < kWidth && exponent >= -5) {  // 0.00001 shows so, 0.000001 as 1E-06
    const int whole = std::max(exponent + 1, 1);
    // The decimals are what the width leaves after the sign, the whole digits and the point. One
    // third has 11 - 0 - 1 - 1 = 9 of them and shows 0.333333333; minus one third has 8.
    const std::string shown = TrimZeros(FixedHalfUp(a, std::max(kWidth - int(sign.size()) - whole - 1, 0)));
    // Rounding can add a whole digit: 99999999999.7 becomes 100000000000, twelve digits, which no
    // longer fits and goes on to the scientific form.
    const std::size_t dot = shown.find('.');
    if ((dot == std::string::npos ? shown.size() : dot) <= std::size_t(kWidth)) return Ascii(sign + shown);
  }
  std::string m = TrimZeros(FixedHalfUp(Scaled(a, exponent), 5));
  // The mantissa may round up to 10. For 99999999999.7 it is 9.99999999997, which gives 10 at five
  // decimals, so the exponent rises to 11 and the result is 1E+11 instead of 10E+10.
  if (std::atof(m.c_str()) >= 10) {
    ++exponent;
    m = TrimZeros(FixedHalfUp(Scaled(a, exponent), 5));
  }
  std::string digits = std::to_string(std::abs(exponent));
  if (digits.size() < 2) digits.insert(digits.begin(), '0');
  return Ascii(sign + m + (exponent < 0 ? "E-" : "E+") + digits);
}

// One section of a format code split into its parts.
struct Section {
  // The section's text without colours and conditions, but with quotes and backslashes still in
  // place.
  std::u16string code;
  // Decides in FormatCellNumber whether the section goes to FormatDate.
  bool isDate = false;
  // Must be known before any output, because the marker normally follows the hour it changes: in
  // "h:mm AM/PM" the h has to print 18 as 6 already.
  bool hasAmPm = false;
  bool elapsed = false;  // [h], [m], [s]
};

// Cuts at semicolons that are neither quoted nor escaped. The result has at least one section,
// even for an empty code, and a trailing semicolon adds an empty one.
std::vector<std::u16string> SplitSections(std::u16string_view code) {
  std::vector<std::u16string> out(1);
  bool quoted = false;
  for (std::size_t i = 0; i < code.size(); ++i) {
    const char16_t c = code[i];
    if (c == u'"') quoted = !quoted;
    if (!quoted && c == u'\\' && i + 1 < code.size()) {
      // The backslash is kept along with its character, since later steps need it to see that the
      // character is a literal.
      out.back() += c;
      out.back() += code[++i];
      continue;
    }
    if (!quoted && c == u';') {
      out.emplace_back();
      continue;
    }
    out.back() += c;
  }
  return out;
}

// Strips colours and conditions ([Red], [<100]) but keeps elapsed-time brackets and notes them.
Section Analyse(const std::u16string& raw) {
  Section s;
  bool quoted = false;
  for (std::size_t i = 0; i < raw.size(); ++i) {
    const char16_t c = raw[i];
    if (c == u'"') quoted = !quoted;
    if (!quoted && c == u'[') {
      const std::size_t end = raw.find(u']', i);
      // An unclosed bracket ends the section: what was gathered before it stays, the rest is
      // dropped.
      if (end == std::u16string::npos) break;
      const std::u16string inner = ToLower(std::u16string_view(raw).substr(i + 1, end - i - 1));
      // Only brackets made of one or two of these letters are copied. Anything else in brackets
      // adds nothing to the code, so the letters of [Red] cannot make the section a date.
      if (inner == u"h" || inner == u"hh" || inner == u"m" || inner == u"mm" || inner == u"s" || inner == u"ss") {
        s.code += u'[';
        s.code += inner;
        s.code += u']';
        s.elapsed = s.isDate = true;
      }
      i = end;
      continue;
    }
    if (!quoted && c == u'\\' && i + 1 < raw.size()) {
      s.code += c;
      // Copying the escaped character here keeps it from the letter test below, so "\d" does not
      // turn a number code into a date.
      s.code += raw[++i];
      continue;
    }
    if (!quoted) {
      const char16_t l = c | 0x20;
      if (l == u'y' || l == u'd' || l == u'h' || l == u's' || (l == u'm' && true)) {
        // "m" alone is a month or minute, a date code either way; "E" is an exponent, not a date.
        if (!(c == u'E' || c == u'e')) s.isDate = true;
      }
      if ((raw.compare(i, 5, u"AM/PM") == 0) || (raw.compare(i, 5, u"am/pm") == 0) ||
          raw.compare(i, 3, u"A/P") == 0 || raw.compare(i, 3, u"a/p") == 0) {
        s.hasAmPm = true;
      }
    }
    s.code += c;
  }
  // "General" inside a section is the general format, not a date.
  if (ToLower(s.code).find(u"general") != std::u16string::npos) s.isDate = false;
  return s;
}

// --- dates: serial days since 1899-12-30 (the 1900 system with its leap-day error before March) ---

struct DateParts {
  // The month counts from 1 and the weekday from 0 for Sunday, which is how kMonths (less one) and
  // kDays are indexed.
  int year, month, day, hour, minute, second, weekday;
  double fraction;  // seconds' fraction
};

DateParts SplitSerial(double serial) {
  DateParts p{};
  double days = std::floor(serial);
  double frac = serial - days;
  // Rounding to milliseconds can reach a full day: a fraction of 0.9999999999 gives 86400000,
  // which has to carry into the date or the hour would be 24.
  long long ms = std::llround(frac * 86400000.0);
  if (ms >= 86400000) {
    ms -= 86400000;
    days += 1;
  }
  long long total = static_cast<long long>(days);
  // Taken before the shift below, which would move the weekday of early dates by one. For 45000
  // the remainder is 4, and (4 + 13) % 7 = 3 is Wednesday. Adding 7 keeps a negative remainder in
  // range.
  p.weekday = int(((total % 7) + 7 + 6) % 7);  // serial 1 is a Sunday
  // The calendar has no such day, so the conversion below cannot produce it and it is set by hand.
  if (total == 60) {
    p.year = 1900, p.month = 2, p.day = 29;
  } else {
    // Serial 1 stands for 1900-01-01, which is two days after 1899-12-30, so serials before the
    // false leap day need one more day. From 61 on the count agrees with the calendar.
    if (total < 60) total += 1;  // the non-existent 1900-02-29
    // Civil date from days since 1899-12-30.
    long long z = total - 25569 + 719468;  // to days since 1970-01-01, then the civil algorithm
    // The algorithm counts in 400-year eras of 146097 days, with years that start in March so that
    // a leap day comes last. Serial 45000 gives z = 738899, era 5, doe 8414, yoe 23 and doy 14,
    // hence 2023-03-15.
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const long long doe = z - era * 146097;
    const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    long long y = yoe + era * 400;
    const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long long mp = (5 * doy + 2) / 153;
    const long long d = doy - (153 * mp + 2) / 5 + 1;
    const long long m = mp < 10 ? mp + 3 : mp - 9;
    // January and February belong to the March-based year before, so they take one more.
    p.year = int(y + (m <= 2 ? 1 : 0));
    p.month = int(m);
    p.day = int(d);
  }
  p.hour = int(ms / 3600000);
  p.minute = int(ms / 60000 % 60);
  p.second = int(ms / 1000 % 60);
  p.fraction = double(ms % 1000) / 1000.0;
  return p;
}

const char* const kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                               "July",    "August",   "September", "October", "November", "December"};
const char* const kDays[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

// The width counts digits and not the sign, so -5 at width 2 becomes -05. A longer number is not
// cut.
std::u16string Pad(long long v, int width) {
  std::u16string s = Ascii(std::to_string(v < 0 ? -v : v));
  while (int(s.size()) < width) s.insert(s.begin(), u'0');
  return v < 0 ? u"-" + s : s;
}

// Walks the section once from left to right, replacing runs of date letters by parts of the serial
// and copying the other characters, with `quoted` switching the replacement off.
std::u16string FormatDate(double serial, const Section& sec) {
  // 2958465 is 9999-12-31. Its last .99999 rounds to 23:59:59 below, so the rounding cannot reach
  // the year 10000.
  if (serial < 0 || serial > 2958465.99999) return u"########";
  // Without fractions of a second the time is rounded to the second, so 29.99995 minutes show 30.
  if (sec.code.find(u"s.0") == std::u16string::npos && sec.code.find(u"ss.0") == std::u16string::npos) {
    // The whole serial is rounded, not just the time, so that a time just short of midnight
    // carries into the next day before it is split.
    serial = std::round(serial * 86400.0) / 86400.0;
  }
  const DateParts p = SplitSerial(serial);
  const std::u16string& code = sec.code;
  std::u16string out;
  // Whether an "m" run is minutes: right after an hour code or right before a seconds code.
  auto isMinute = [&](std::size_t at, std::size_t len) {
    // The nearest date letter before the run decides first. In "h:mm" that is h, so minutes; in
    // "yyyy-mm-dd" it is y, so a month. Only when nothing precedes, as in "mm:ss", does the text
    // after the run decide.
    for (std::size_t j = at; j-- > 0;) {
      const char16_t c = code[j] | 0x20;
      if (c == u'h') return true;
      if (c == u'd' || c == u'y' || c == u'm') return false;
      if (c == u's') return false;
    }
    for (std::size_t j = at + len; j < code.size(); ++j) {
      const char16_t c = code[j] | 0x20;
      if (c == u's') return true;
      if (c == u'd' || c == u'y' || c == u'h' || c == u'm') return false;
    }
    return false;
  };
  // Midnight and noon both show as 12 on the twelve-hour clock; 13 shows as 1.
  int hour12 = p.hour % 12 == 0 ? 12 : p.hour % 12;
  bool quoted = false;
  for (std::size_t i = 0; i < code.size();) {
    const char16_t c = code[i];
    if (c == u'"') {
      quoted = !quoted;
      ++i;
      continue;
    }
    if (quoted) {
      out += c;
      ++i;
      continue;
    }
    if (c == u'\\' && i + 1 < code.size()) {
      out += code[i + 1];
      i += 2;
      continue;
    }
    if (c == u'[') {
      const std::size_t end = code.find(u']', i);
      const std::u16string inner = code.substr(i + 1, end - i - 1);
      // Elapsed time counts from serial zero and so includes whole days: 1.5 is 129600 seconds,
      // which [h] shows as 36, where a plain h would show 12. The number of letters is the least
      // number of digits.
      const double totalSeconds = std::floor(serial * 86400.0 + 0.5);
      if (inner[0] == u'h') out += Pad((long long)(totalSeconds / 3600), int(inner.size()));
      else if (inner[0] == u'm') out += Pad((long long)(totalSeconds / 60), int(inner.size()));
      else out += Pad((long long)totalSeconds, int(inner.size()));
      i = end + 1;
      continue;
    }
    if (code.compare(i, 5, u"AM/PM") == 0 || code.compare(i, 5, u"am/pm") == 0) {
      out += p.hour < 12 ? u"AM" : u"PM";
      i += 5;
      continue;
    }
    if (code.compare(i, 3, u"A/P") == 0 || code.compare(i, 3, u"a/p") == 0) {
      out += p.hour < 12 ? u"A" : u"P";
      i += 3;
      continue;
    }
    const char16_t l = c | 0x20;
    if (l == u'y' || l == u'm' || l == u'd' || l == u'h' || l == u's') {
      std::size_t n = 1;
      while (i + n < code.size() && (code[i + n] | 0x20) == l) ++n;
      switch (l) {
        // One or two letters show the last two digits of the year, three or more the full year.
        case u'y': out += n <= 2 ? Pad(p.year % 100, 2) : Pad(p.year, 4); break;
        case u'd':
          if (n == 1) out += Ascii(std::to_string(p.day));
          else if (n == 2) out += Pad(p.day, 2);
          else if (n == 3) out += Ascii(std::string(kDays[p.weekday]).substr(0, 3));
          else out += Ascii(kDays[p.weekday]);
          break;
        case u'h': {
          const int h = sec.hasAmPm ? hour12 : p.hour;
          out += n == 1 ? Ascii(std::to_string(h)) : Pad(h, 2);
          break;
        }
        case u's': {
          out += n == 1 ? Ascii(std::to_string(p.second)) : Pad(p.second, 2);
          // Fractions of a second: ".0", ".00", ".000".
          if (i + n < code.size() && code[i + n] == u'.') {
            std::size_t z = 0;
            while (i + n + 1 + z < code.size() && code[i + n + 1 + z] == u'0') ++z;
            if (z > 0) {
              const long long f = std::llround(p.fraction * std::pow(10.0, double(z)));
              out += u'.';
              out += Pad(f, int(z));
              n += 1 + z;
            }
          }
          break;
        }
        case u'm':
          // Only runs of one or two letters can be minutes. Three letters give Mar, five give just
          // M, and four or more than five give March.
          if (n <= 2 && isMinute(i, n)) out += n == 1 ? Ascii(std::to_string(p.minute)) : Pad(p.minute, 2);
          else if (n == 1) out += Ascii(std::to_string(p.month));
          else if (n == 2) out += Pad(p.month, 2);
          else if (n == 3) out += Ascii(std::string(kMonths[p.month - 1]).substr(0, 3));
          else if (n == 5) out += Ascii(std::string(kMonths[p.month - 1]).substr(0, 1));
          else out += Ascii(kMonths[p.month - 1]);
          break;
        default: break;
      }
      i += n;
      continue;
    }
    if (c == u'_' && i + 1 < code.size()) {  // the width of the next character: a space
      out += u' ';
      i += 2;
      continue;
    }
    if (c == u'*' && i + 1 < code.size()) {  // fill character: nothing in a text
      i += 2;
      continue;
    }
    out += c;
    ++i;
  }
  return out;
}

// --- numbers ---

std::u16string GroupThousands(const std::string& digits) {
  std::string out;
  const int n = int(digits.size());
  for (int i = 0; i < n; ++i) {
    out += digits[std::size_t(i)];
    // A comma follows each digit that has a multiple of three digits after it: in 1234567 the 1
    // has six left and the 4 has three, giving 1,234,567.
    const int left = n - 1 - i;
    if (left > 0 && left % 3 == 0) out += ',';
  }
  return Ascii(out);
}

// First splits the section into literal prefix, digit pattern and literal suffix, then renders the
// number by the pattern, in scientific or plain form, and joins the pieces. With dropSign the
// section's own text shows that the value is negative, so no minus is added.
std::u16string FormatNumber(double v, const Section& sec, bool dropSign) {
  const std::u16string& code = sec.code;
  // Literal text before, in and after the digit pattern; the pattern itself.
  std::u16string prefix, suffix, pattern;
  bool quoted = false, inPattern = false, patternDone = false;
  bool percent = false;
  for (std::size_t i = 0; i < code.size(); ++i) {
    const char16_t c = code[i];
    std::u16string literal;
    if (c == u'"') {
      quoted = !quoted;
      continue;
    }
    if (quoted) literal = std::u16string(1, c);
    else if (c == u'\\' && i + 1 < code.size()) literal = std::u16string(1, code[++i]);
    else if (c == u'_' && i + 1 < code.size()) {
      ++i;
      literal = u" ";
    } else if (c == u'*' && i + 1 < code.size()) {
      ++i;
      continue;
    } else if (c == u'0' || c == u'#' || c == u'?' || c == u'.' || (c == u',' && inPattern) ||
               ((c == u'E' || c == u'e') && inPattern) || ((c == u'+' || c == u'-') && inPattern && !pattern.empty() &&
                                                           (pattern.back() == u'E' || pattern.back() == u'e'))) {
      if (!patternDone) {
        // A comma counts as pattern only after a first place, and a plus or minus only directly
        // after E. That is why the minus of "-0" is literal text.
        inPattern = true;
        pattern += c;
        continue;
      }
      literal = std::u16string(1, c);
    } else {
      // An unquoted percent sign scales the value and is still shown, so 0.256 with "0.0%" gives
      // 25.6%. Quoted or escaped ones were taken as literals above and do not scale.
      if (c == u'%') percent = true;
      literal = std::u16string(1, c);
    }
    if (inPattern) {
      inPattern = false;
      patternDone = true;
    }
    (patternDone ? suffix : prefix) += literal;
  }
  if (percent) v *= 100.0;
  // Checked again because the percent scaling can overflow: 1e308 is finite on entry, but a
  // hundred times that is not.
  if (!std::isfinite(v)) return u"#NUM!";
  const bool negative = v < 0 && !dropSign;
  double a = std::fabs(v);

  std::u16string body;
  const std::size_t ePos = pattern.find_first_of(u"Ee");
  if (ePos != std::u16string::npos) {
    std::u16string mantissa = pattern.substr(0, ePos);
    const std::size_t dot = mantissa.find(u'.');
    const int decimals = dot == std::u16string::npos ? 0 : int(mantissa.size() - dot - 1);
    const int intDigits = int((dot == std::u16string::npos ? mantissa.size() : dot));
    // Zero has no logarithm, so its exponent is set to 0.
    int exp = a == 0 ? 0 : int(std::floor(std::log10(a)));
    // "##0.0E+0": the exponent is a multiple of the integer digits.
    if (intDigits > 1 && mantissa.find(u'#') != std::u16string::npos) exp -= ((exp % intDigits) + intDigits) % intDigits;
    // For "##0.0E+0" and 12345 the exponent 4 was lowered to 3, so the mantissa is 12.345 and
    // shows as 12.3E+3. The double remainder above also lowers negative exponents: -5 goes to -6.
    double m = a == 0 ? 0 : Scaled(a, exp);
    std::string mant = FixedHalfUp(m, decimals);
    // With a single integer place, 9.996 at two decimals rounds to 10.00; the exponent then goes
    // up by one and the mantissa is made anew as 1.00.
    if (a != 0 && std::atof(mant.c_str()) >= std::pow(10.0, std::max(intDigits, 1))) {
      exp += 1;
      m = Scaled(a, exp);
      mant = FixedHalfUp(m, decimals);
    }
    const std::u16string expPattern = pattern.substr(ePos + 1);
    const bool plus = !expPattern.empty() && expPattern[0] == u'+';
    // The sign in the pattern is not a digit place: "+00" asks for two digits, so 4 shows as E+04.
    // A negative exponent gets its minus whether or not the pattern has a sign.
    const int expDigits = int(expPattern.size()) - ((!expPattern.empty() && (expPattern[0] == u'+' || expPattern[0] == u'-')) ? 1 : 0);
    body = Ascii(mant) + u"E" + (exp < 0 ? u"-" : (plus ? u"+" : u"")) + Pad(std::abs(exp), std::max(expDigits, 1));
  } else {
    const std::size_t dot = pattern.find(u'.');
    std::u16string intPart = dot == std::u16string::npos ? pattern : pattern.substr(0, dot);
    std::u16string fracPart = dot == std::u16string::npos ? u"" : pattern.substr(dot + 1);
    // Trailing commas scale by thousands.
    while (!intPart.empty() && intPart.back() == u',' ) {
      a /= 1000.0;
      intPart.pop_back();
    }
    // Looked up only after the trailing commas are gone, so "0," divides by a thousand without
    // grouping, while "#,##0," does both.
    const bool grouping = intPart.find(u',') != std::u16string::npos;
    int minInt = 0;
    for (const char16_t c : intPart) minInt += c == u'0' ? 1 : 0;
    int maxFrac = 0, minFrac = 0;
    for (const char16_t c : fracPart) {
      if (c == u'0' || c == u'#' || c == u'?') ++maxFrac;
      // Decimals up to the last 0 place are required, and later ones are shown only when needed:
      // "0.0#" has minFrac 1 and maxFrac 2, so 2.5 stays 2.5 and 2.25 keeps both digits.
      if (c == u'0') minFrac = maxFrac;
    }
    const std::string s = FixedHalfUp(a, maxFrac);
    std::string ip = s.substr(0, s.find('.'));
    std::string fp = s.find('.') == std::string::npos ? "" : s.substr(s.find('.') + 1);
    while (int(fp.size()) > minFrac && !fp.empty() && fp.back() == '0') fp.pop_back();
    // Without a 0 place before the point the lone zero disappears, so 0.5 with "#.00" shows .50.
    if (ip == "0" && minInt == 0) ip.clear();
    while (int(ip.size()) < minInt) ip.insert(ip.begin(), '0');
    body = grouping ? GroupThousands(ip) : Ascii(ip);
    if (dot != std::u16string::npos && (!fp.empty() || fracPart.empty() == false)) {
      if (!fp.empty() || minFrac > 0 || fracPart.find_first_not_of(u"#") != std::u16string::npos) body += u'.' + Ascii(fp);
      else body += u'.';
    }
    if (pattern.empty()) body.clear();
  }
  // A negative value that rounds to zero loses its sign: -0.4 with "0" shows 0, not -0.
  bool allZero = true;
  for (const char16_t c : body) allZero = allZero && (c == u'0' || c == u'.' || c == u',');
  // The minus goes before the literal prefix, so -5 with "$0" reads -$5.
  return (negative && !allZero ? u"-" : u"") + prefix + body + suffix;
}


// The position of the fraction bar of a code ("# ?/?", "?/8"), outside quotes; npos for none.
std::size_t FractionBar(std::u16string_view code) {
  bool quoted = false;
  for (std::size_t i = 0; i < code.size(); ++i) {
    // Slashes in quotes or after a backslash are plain text. Those of date codes do not get here,
    // since FormatCellNumber sends dates off first.
    if (code[i] == u'"') quoted = !quoted;
    else if (!quoted && code[i] == u'\\') ++i;
    else if (!quoted && code[i] == u'/') return i;
  }
  return std::u16string_view::npos;
}

bool IsDigitPlace(char16_t c) { return c == u'0' || c == u'#' || c == u'?'; }

// Digits placed in a run of places: '0' pads with zeros, '?' with spaces, '#' not at all;
// `left` pads before the digits (numerators, whole numbers), else after them (denominators).
std::u16string Place(long long n, std::u16string_view places, bool left, bool showZero) {
  // A zero leaves no digits unless the caller wants it shown, and then its places are padded like
  // any other.
  std::u16string digits = n == 0 && !showZero ? u"" : Ascii(std::to_string(n));
  std::u16string pad;
  for (std::size_t i = digits.size(); i < places.size(); ++i) {
    const char16_t p = left ? places[places.size() - 1 - i] : places[i];
    if (p == u'0') pad += u'0';
    else if (p == u'?') pad += u' ';
  }
  return left ? pad + digits : digits + pad;
}

// A fraction code: an optional whole-number part, the numerator's places, '/', and the
// denominator's places (the nearest fraction whose denominator has at most that many digits)
// or a fixed denominator.
std::u16string FormatFraction(double v, const Section& sec, bool dropSign, std::size_t bar) {
  const std::u16string& code = sec.code;
  // The parts are found outwards from the bar. In "# ?/?" the bar is at 3, the numerator starts at
  // 2, and the whole-number place is at 0, with the space between them kept as literal text.
  std::size_t numStart = bar;
  while (numStart > 0 && IsDigitPlace(code[numStart - 1])) --numStart;
  std::size_t denEnd = bar + 1;
  // At most nine places: the denominator stays within its integer type.
  while (denEnd < code.size() && denEnd - bar <= 9 && (IsDigitPlace(code[denEnd]) || (code[denEnd] >= u'0' && code[denEnd] <= u'9'))) ++denEnd;
  const std::u16string_view numPlaces = std::u16string_view(code).substr(numStart, bar - numStart);
  const std::u16string_view denPlaces = std::u16string_view(code).substr(bar + 1, denEnd - bar - 1);
  // The whole-number places: the last run of places before the numerator.
  std::size_t wholeEnd = numStart;
  while (wholeEnd > 0 && !IsDigitPlace(code[wholeEnd - 1])) --wholeEnd;
  std::size_t wholeStart = wholeEnd;
  while (wholeStart > 0 && (IsDigitPlace(code[wholeStart - 1]) || code[wholeStart - 1] == u',')) --wholeStart;
  const bool hasWhole = wholeEnd > wholeStart;
  const bool negative = v < 0 && !dropSign;
  const double a = std::fabs(v);
  // A denominator such as 8 or 100 is taken as written. One made of zeros alone counts as places,
  // not as a number.
  const bool fixed = !denPlaces.empty() && denPlaces.find_first_of(u"#?") == std::u16string_view::npos &&
                     denPlaces.find_first_not_of(u"0") != std::u16string_view::npos;
  long long maxDen = 1;
  if (fixed) {
    maxDen = std::max(std::atoll(ToUtf8(denPlaces).c_str()), 1LL);
  } else {
    // Two places give 10 * 10 - 1 = 99. Growth stops at 100000, so the search below tries at most
    // 99999 denominators however many places the code has.
    for (std::size_t i = 0; i < denPlaces.size() && maxDen < 100000; ++i) maxDen *= 10;
    maxDen = std::max(maxDen - 1, 1LL);
  }
  // Numbers whose whole part or numerator would not fit an integer show as the general format.
  if (!(a < 1e15) || (!hasWhole && a * double(maxDen) >= 1e18)) return General(v);
  long long whole = hasWhole ? (long long)std::floor(a) : 0;
  const double rest = a - double(whole);
  long long num = 0, den = maxDen;
  if (fixed) {
    num = std::llround(rest * double(den));
  } else {
    den = 1;
    // Larger than the error of any candidate, so the denominator 1 is accepted first.
    double best = 2;
    for (long long d = 1; d <= maxDen; ++d) {
      const long long n = std::llround(rest * double(d));
      const double error = std::fabs(rest - double(n) / double(d));
      // The margin lets the smaller denominator win ties and near ties: 0.5 stays 1/2, because 2/4
      // is no better.
      if (error < best - 1e-12) {
        best = error;
        num = n;
        den = d;
      }
    }
  }
  if (hasWhole && num == den) {  // rounded up to the next whole number
    // 2.96 with "# ?/?" has 1/1 as its nearest fraction, so it becomes 3 with a blank fraction.
    ++whole;
    num = 0;
  }
  // Literal text around the parts, as written.
  auto literal = [&](std::size_t from, std::size_t to) {
    std::u16string out;
    bool quoted = false;
    for (std::size_t i = from; i < to; ++i) {
      if (code[i] == u'"') quoted = !quoted;
      else if (!quoted && code[i] == u'\\' && i + 1 < to) out += code[++i];
      else out += code[i];
    }
    return out;
  };
  std::u16string out = negative ? u"-" : u"";
  if (hasWhole) {
    out += literal(0, wholeStart);
    // A whole part of zero is shown only when no fraction follows: with "# ?/?" 0.25 has no
    // leading 0, but 0 itself shows one.
    out += Place(whole, std::u16string_view(code).substr(wholeStart, wholeEnd - wholeStart), true, num == 0);
    out += literal(wholeEnd, numStart);
  } else {
    out += literal(0, numStart);
  }
  if (hasWhole && num == 0) {
    // No fraction: its places are blank.
    out += std::u16string(numPlaces.size() + 1 + denPlaces.size(), u' ');
  } else {
    out += Place(num, numPlaces, true, true) + u'/' + (fixed ? Ascii(std::to_string(den)) : Place(den, denPlaces, false, true));
  }
  out += literal(denEnd, code.size());
  return out;
}
}  // namespace

// The views point at string literals, so they stay valid for the whole run. An empty result makes
// FormatCellNumber use the general format.
std::u16string_view BuiltInNumberFormat(int id) {
  switch (id) {
    case 1: return u"0";
    case 2: return u"0.00";
    case 3: return u"#,##0";
    case 4: return u"#,##0.00";
    case 9: return u"0%";
    case 10: return u"0.00%";
    case 11: return u"0.00E+00";
    case 12: return u"# ?/?";
    case 13: return u"# ?\?/?\?";
    case 14: return u"m/d/yyyy";
    case 15: return u"d-mmm-yy";
    case 16: return u"d-mmm";
    case 17: return u"mmm-yy";
    case 18: return u"h:mm AM/PM";
    case 19: return u"h:mm:ss AM/PM";
    case 20: return u"h:mm";
    case 21: return u"h:mm:ss";
    case 22: return u"m/d/yyyy h:mm";
    case 37: return u"#,##0 ;(#,##0)";
    case 38: return u"#,##0 ;[Red](#,##0)";
    case 39: return u"#,##0.00;(#,##0.00)";
    case 40: return u"#,##0.00;[Red](#,##0.00)";
    case 45: return u"mm:ss";
    case 46: return u"[h]:mm:ss";
    case 47: return u"mmss.0";
    case 48: return u"##0.0E+0";
    case 49: return u"@";
    default: return u"";
  }
}

// The order of the tests matters: the general format first, then dates, then fractions, with plain
// numbers taking what is left.
std::u16string FormatCellNumber(double value, std::u16string_view code) {
  if (!std::isfinite(value)) return u"#NUM!";
  if (code.empty() || EqualsNoCase(code, u"General") || code == u"@") return General(value);
  const std::vector<std::u16string> sections = SplitSections(code);
  std::size_t index = 0;
  bool dropSign = false;
  // With a single section a negative value uses that one and gets a minus, so -5 gives -5 with "0"
  // but (5) with "0;(0)". A zero needs a third section, else it goes through the first.
  if (value < 0 && sections.size() >= 2) {
    index = 1;
    dropSign = true;  // the negative section carries its own sign or brackets
  } else if (value == 0 && sections.size() >= 3) {
    index = 2;
  }
  const Section sec = Analyse(sections[index]);
  // Handles a section that mixes the general format with other text, or that is left as "General"
  // once a colour is stripped.
  if (ToLower(sec.code).find(u"general") != std::u16string::npos) {
    std::u16string out = sec.code;
    const std::size_t at = ToLower(out).find(u"general");
    std::u16string literal;
    for (std::size_t i = 0; i < out.size(); ++i) {
      if (i == at) {
        literal += General(dropSign ? std::fabs(value) : value);
        // Together with the loop's own step this passes the seven letters of "General".
        i += 6;
      } else if (out[i] != u'"' && out[i] != u'\\') {
        literal += out[i];
      }
    }
    return literal;
  }
  // Must come before the search for a fraction bar, because "m/d/yyyy" has slashes too.
  if (sec.isDate) return FormatDate(value, sec);
  if (const std::size_t bar = FractionBar(sec.code); bar != std::u16string::npos) return FormatFraction(value, sec, dropSign, bar);
  return FormatNumber(value, sec, dropSign);
}

}  // namespace plat
