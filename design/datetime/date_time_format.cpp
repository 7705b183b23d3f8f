// The date and time formats as tables of format strings and the parts each one prints.

#include "design/datetime/date_time_format.h"

#include <array>
#include <vector>

#include "design/datetime/lot_number.h"
#include "design/shell/tavik_app.h"
#include "platform/base/text.h"

namespace {

// Formats a moment by table lookup: a one-based number picks a row, the row's parts are resolved
// in order into arguments, and the row's printf-style string prints them. Dates and times share
// that path through FormatRowText and differ only in table and lot kind; a row with a null format
// hands over to the lot-number layout. The era, month and AM/PM helpers supply the words a row
// needs and can be called alone. The rest turns a model's bit mask into a list of format numbers
// and moves a moment by an offset.
enum class Part { None, Y, YY, M, D, H, H12, N, YT, MT, DT, HT, NT, E, EN, MF, MA, LowMF, LowMA, AP, FixedAP };

// The parts stand in the order of the conversions in the format, one for each: numeric parts need
// %d, text parts need %s. Unused places at the end are None, and six parts is the limit.
struct FormatRow {
  const char16_t* format;  // null: the lot-number layout
  std::array<Part, 6> parts;
  int note;  // 0 none, 1 "(1 or 2 digits)", 2 "(2 digits)"
};

using P = Part;

// The format number is the index plus one, and stamps keep that number, so rows must not be moved
// or inserted between others. Index 30 must stay the null row because kDateLotLayoutFormat is 31.
// A row left out at the end would be zero-filled, and its null format would act as a lot-number
// layout.
const FormatRow kDateFormats[kDateFormatCount] = {
    {u"%04d%s%02d%s%02d%s", {P::Y, P::YT, P::M, P::MT, P::D, P::DT}, 2},
    {u"%s%s%02d%s%02d%s", {P::E, P::YT, P::M, P::MT, P::D, P::DT}, 2},
    {u"%02d.%02d.%02d", {P::YY, P::M, P::D}, 2},
    {u"%02d/%02d/%02d", {P::YY, P::M, P::D}, 2},
    {u"%s%s%02d%s%02d%s", {P::EN, P::YT, P::M, P::MT, P::D, P::DT}, 2},
    {u"'%02d.%02d.%02d", {P::YY, P::M, P::D}, 2},
    {u"%04d%s%d%s%d%s", {P::Y, P::YT, P::M, P::MT, P::D, P::DT}, 1},
    {u"%s%s%d%s%d%s", {P::E, P::YT, P::M, P::MT, P::D, P::DT}, 1},
    {u"%02d.%d.%d", {P::YY, P::M, P::D}, 1},
    {u"%02d/%d/%d", {P::YY, P::M, P::D}, 1},
    {u"%s%s%d%s%d%s", {P::EN, P::YT, P::M, P::MT, P::D, P::DT}, 1},
    {u"'%02d.%d.%d", {P::YY, P::M, P::D}, 1},
    {u"%04d.%d.%d", {P::Y, P::M, P::D}, 1},
    {u"%s.%d.%d", {P::E, P::M, P::D}, 1},
    {u"%04d%s%d%s", {P::Y, P::YT, P::M, P::MT}, 1},
    {u"%s%s%d%s", {P::E, P::YT, P::M, P::MT}, 1},
    {u"%02d.%d", {P::YY, P::M}, 1},
    {u"%02d/%d", {P::YY, P::M}, 1},
    {u"%s%s%d%s", {P::EN, P::YT, P::M, P::MT}, 1},
    {u"'%02d.%d", {P::YY, P::M}, 1},
    {u"%04d.%d", {P::Y, P::M}, 1},
    {u"%s.%d", {P::E, P::M}, 1},
    {u"%d%s%d%s", {P::M, P::MT, P::D, P::DT}, 1},
    {u"%d.%d", {P::M, P::D}, 1},
    {u"%d/%d", {P::M, P::D}, 1},
    {u"%04d%02d%02d", {P::Y, P::M, P::D}, 2},
    {u"%04d", {P::Y}, 0},
    {u"%02d", {P::YY}, 2},
    {u"%02d", {P::M}, 2},
    {u"%02d", {P::D}, 2},
    {nullptr, {}, 0},
    {u"%02d/%02d/%04d", {P::D, P::M, P::Y}, 2},
    {u"%02d/%02d/%02d", {P::D, P::M, P::YY}, 2},
    {u"%d/%d/%02d", {P::D, P::M, P::YY}, 1},
    {u"%02d.%02d.%04d", {P::D, P::M, P::Y}, 2},
    {u"%02d.%02d.%02d", {P::D, P::M, P::YY}, 2},
    {u"%d.%d.%02d", {P::D, P::M, P::YY}, 1},
    {u"%02d-%02d-%04d", {P::D, P::M, P::Y}, 2},
    {u"%02d-%02d-%02d", {P::D, P::M, P::YY}, 2},
    {u"%d-%d-%02d", {P::D, P::M, P::YY}, 1},
    {u"%04d-%02d-%02d", {P::Y, P::M, P::D}, 2},
    {u"%04d-%d-%d", {P::Y, P::M, P::D}, 1},
    {u"%02d-%02d-%02d", {P::YY, P::M, P::D}, 2},
    {u"%02d-%d-%d", {P::YY, P::M, P::D}, 1},
    {u"%04d/%02d/%02d", {P::Y, P::M, P::D}, 2},
    {u"%04d/%d/%d", {P::Y, P::M, P::D}, 1},
    {u"%02d %s %04d", {P::D, P::MF, P::Y}, 2},
    {u"%d %s %04d", {P::D, P::MF, P::Y}, 1},
    {u"%02d %s %04d", {P::D, P::LowMF, P::Y}, 2},
    {u"%d %s %04d", {P::D, P::LowMF, P::Y}, 1},
    {u"%02d. %s %04d", {P::D, P::MF, P::Y}, 2},
    {u"%d. %s %04d", {P::D, P::MF, P::Y}, 1},
    {u"%02d. %s %04d", {P::D, P::LowMF, P::Y}, 2},
    {u"%d. %s %04d", {P::D, P::LowMF, P::Y}, 1},
    {u"%02d. %s %04d", {P::D, P::MA, P::Y}, 2},
    {u"%d. %s %04d", {P::D, P::MA, P::Y}, 1},
    {u"%02d. %s %04d", {P::D, P::LowMA, P::Y}, 2},
    {u"%d. %s %04d", {P::D, P::LowMA, P::Y}, 1},
    {u"%02d/%02d/%04d", {P::M, P::D, P::Y}, 2},
    {u"%02d/%02d/%02d", {P::M, P::D, P::YY}, 2},
    {u"%d/%d/%04d", {P::M, P::D, P::Y}, 1},
    {u"%d/%d/%02d", {P::M, P::D, P::YY}, 1},
    {u"%s %02d, %04d", {P::MF, P::D, P::Y}, 2},
    {u"%s %d, %04d", {P::MF, P::D, P::Y}, 1},
    {u"%02d %s, %04d", {P::D, P::MF, P::Y}, 2},
    {u"%d %s, %04d", {P::D, P::MF, P::Y}, 1},
};

// Numbered like the dates, with the null row at index 10 for kTimeLotLayoutFormat, 11. AP rows
// print the word of the interface language, FixedAP rows print AM or PM in any language.
const FormatRow kTimeFormats[kTimeFormatCount] = {
    {u"%s%d%s%02d%s", {P::AP, P::H12, P::HT, P::N, P::NT}, 1},
    {u"%s%02d%s%02d%s", {P::AP, P::H12, P::HT, P::N, P::NT}, 2},
    {u"%s%d%s", {P::AP, P::H12, P::HT}, 1},
    {u"%s%d:%02d", {P::FixedAP, P::H12, P::N}, 1},
    {u"%s%02d:%02d", {P::FixedAP, P::H12, P::N}, 2},
    {u"%d:%02d", {P::H, P::N}, 1},
    {u"%02d:%02d", {P::H, P::N}, 2},
    {u"%02d%02d", {P::H, P::N}, 2},
    {u"%02d", {P::H}, 2},
    {u"%02d", {P::N}, 2},
    {nullptr, {}, 0},
    {u"%02d:%02d %s", {P::H12, P::N, P::FixedAP}, 2},
    {u"%d:%02d %s", {P::H12, P::N, P::FixedAP}, 1},
    {u"%s %d:%02d", {P::AP, P::H12, P::N}, 1},
    {u"%s %02d:%02d", {P::AP, P::H12, P::N}, 2},
};

std::u16string Word(unsigned id) { return CTavikApp::LoadStringRes(id); }

// 1999 gives 99, 2000 gives 0 and 2024 gives 24; the result lies within 0..99 only for the years
// 1900 to 2099.
int TwoDigitYear(int year) { return year < 2000 ? year - 1900 : year - 2000; }
// Noon stays 12 and 13 becomes 1, while midnight stays 0, so 00:30 prints with hour 0.
int Hour12(int hour) { return hour <= 12 ? hour : hour - 12; }

// Numbers are returned by value, but a text argument only views the string stored in `texts`. The
// caller must keep that vector alive until the formatting is done and must not let it grow past
// its reserved capacity.
plat::FormatArg Value(Part part, const Moment& moment, const MomentParts& p, std::vector<std::u16string>& texts) {
  auto text = [&](std::u16string s) -> plat::FormatArg {
    texts.push_back(std::move(s));
    return plat::FormatArg(std::u16string_view(texts.back()));
  };
  switch (part) {
    case P::Y: return p.year;
    case P::YY: return TwoDigitYear(p.year);
    case P::M: return p.month;
    case P::D: return p.day;
    case P::H: return p.hour;
    case P::H12: return Hour12(p.hour);
    case P::N: return p.minute;
    case P::YT: return text(Word(IDS_YEAR_UNIT));
    case P::MT: return text(Word(IDS_MONTH_UNIT));
    case P::DT: return text(Word(IDS_DAY_UNIT));
    case P::HT: return text(Word(IDS_HOUR_UNIT));
    case P::NT: return text(Word(IDS_MINUTE_UNIT));
    case P::E: return text(FormatEraYear(moment, false));
    case P::EN: return text(FormatEraYear(moment, true));
    case P::MF: return text(GetMonthName(p.month, false));
    case P::MA: return text(GetMonthName(p.month, true));
    case P::LowMF: return text(plat::ToLower(GetMonthName(p.month, false)));
    case P::LowMA: return text(plat::ToLower(GetMonthName(p.month, true)));
    case P::AP: return text(GetAmPmText(p.hour, false));
    case P::FixedAP: return text(GetAmPmText(p.hour, true));
    case P::None: break;
  }
  // Reached only for None, which FormatRowText filters out before calling.
  return 0;
}

// The layout and lot kind matter only to the null row, which returns before any digits note can be
// added.
std::u16string FormatRowText(const FormatRow& row, const Moment& moment, std::u16string_view layout, int lotKind,
                             bool digitsNote) {
  if (row.format == nullptr) return ExpandLotLayout(layout, moment, lotKind);
  const MomentParts p = moment.GetParts();
  std::vector<std::u16string> texts;
  texts.reserve(row.parts.size());  // the arguments view these texts: no reallocation
  std::vector<plat::FormatArg> args;
  // Skipping None keeps the argument count equal to the number of conversions in the format.
  for (Part part : row.parts)
    if (part != P::None) args.push_back(Value(part, moment, p, texts));
  std::u16string result = plat::FormatV(row.format, args.data(), args.size());
  if (digitsNote && row.note != 0)
    result += u" " + Word(row.note == 1 ? IDS_DIGITS_NOTE_1_OR_2 : IDS_DIGITS_NOTE_2);
  return result;
}

// 2000 and 2024 are leap years, 1900 is not.
bool IsLeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

}  // namespace

std::u16string FormatDate(Moment moment, int format, std::u16string_view layout, bool digitsNote) {
  // The check must precede the lookup: number 0 would otherwise read index -1.
  if (format < 1 || format > kDateFormatCount) return {};
  return FormatRowText(kDateFormats[format - 1], moment, layout, kLotDateKind, digitsNote);
}

std::u16string FormatTime(Moment moment, int format, std::u16string_view layout, bool digitsNote) {
  if (format < 1 || format > kTimeFormatCount) return {};
  return FormatRowText(kTimeFormats[format - 1], moment, layout, kLotTimeKind, digitsNote);
}

// An era begins on its start day, and the calendar year of that day counts as year 1. 30 April
// 2019 gives 2019 - 1988 = 31 in Heisei; 1 May 2019 gives 2019 - 2018 = 1 in Reiwa.
std::u16string FormatEraYear(Moment moment, bool withName) {
  struct Era {
    int year, month, day;
    unsigned nameId;
  };
  // Must stay in ascending order, since the search takes the first era whose successor has not
  // begun yet.
  static const Era kEras[] = {{1912, 7, 30, IDS_ERA_TAISHO},
                              {1926, 12, 25, IDS_ERA_SHOWA},
                              {1989, 1, 8, IDS_ERA_HEISEI},
                              {2019, 5, 1, IDS_ERA_REIWA}};
  const int year = moment.GetParts().year;
  // An invalid moment is before no era start and so falls through to the last era.
  int startYear = 1867;  // Meiji counts from 1868 as its first year
  unsigned nameId = IDS_ERA_MEIJI;
  if (!(moment < Moment::FromParts(kEras[0].year, kEras[0].month, kEras[0].day))) {
    // The last era has no successor to compare with, so it is the default and the loop stops at
    // index 2.
    const Era* era = &kEras[3];
    for (int i = 0; i < 3; ++i)
      if (moment < Moment::FromParts(kEras[i + 1].year, kEras[i + 1].month, kEras[i + 1].day)) {
        era = &kEras[i];
        break;
      }
    startYear = era->year - 1;
    nameId = era->nameId;
  }
  return plat::Format(u"%s%d", withName ? Word(nameId) : std::u16string(), year - startYear);
}

// Hour 0 is AM and hour 12 is PM. The fixed text bypasses the string table.
std::u16string GetAmPmText(int hour, bool fixedText) {
  if (hour < 12) return fixedText ? u"AM" : Word(IDS_AM);
  return fixedText ? u"PM" : Word(IDS_PM);
}

std::u16string GetMonthName(int month, bool abbreviated) {
  if (month < 1 || month > 12) return {};
  // Each set of names is twelve consecutive string ids, so March is 43285 + 2 = 43287 in full and
  // 43297 + 2 = 43299 abbreviated.
  return Word((abbreviated ? IDS_MONTH_ABBR_FIRST : IDS_MONTH_FULL_FIRST) + unsigned(month - 1));
}

// The mask has no bit for the lot-number layout, so bits from 30 on are shifted by one: bit 29 is
// format 30, bit 30 is format 32. Bit 40 is bit 8 of the second word and gives format 42.
std::vector<int> OfferedDateFormats(const std::array<std::uint32_t, 4>& mask) {
  std::vector<int> list{0};
  for (int b = 0; b < 128; ++b)
    if (mask[std::size_t(b / 32)] >> (b % 32) & 1) list.push_back(b + 1 >= kDateLotLayoutFormat ? b + 2 : b + 1);
  list.push_back(kDateLotLayoutFormat);
  return list;
}

// The same mapping in a single word: bit 9 is format 10, bit 10 is format 12.
std::vector<int> OfferedTimeFormats(std::uint32_t mask) {
  std::vector<int> list{0};
  for (int b = 0; b < 32; ++b)
    if (mask >> b & 1) list.push_back(b + 1 >= kTimeLotLayoutFormat ? b + 2 : b + 1);
  list.push_back(kTimeLotLayoutFormat);
  return list;
}

Moment CalcOffsetDate(int amount, int unit, int timeAmount, bool timeInMinutes) {
  return CalcOffsetDateFrom(CurrentMoment(), amount, unit, timeAmount, timeInMinutes);
}

// The date part moves first and the time part is added to its result. A target outside the
// accepted range returns a default Moment instead of a clamped date.
Moment CalcOffsetDateFrom(Moment base, int amount, int unit, int timeAmount, bool timeInMinutes) {
  // February holds its common-year length; the month branch raises it to 29 in leap years.
  static const int kMonthDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const MomentParts p = base.GetParts();
  Moment result = base;
  // A stored amount may be anything up to the 32-bit edges: years are summed wide, and months
  // carried into years at once rather than a step at a time.
  constexpr long long kLastYear = 9999;
  if (unit == kOffsetYears) {
    const long long year = (long long)p.year + amount;
    if (year < 0 || year > kLastYear) return Moment();
    // 29 February is the only day that can vanish when just the year changes: 2024 plus 1 gives 28
    // February 2025, plus 4 keeps the 29th.
    const int day = p.month == 2 && p.day == 29 && !IsLeapYear(int(year)) ? 28 : p.day;
    result = Moment::FromParts(int(year), p.month, day, p.hour, p.minute, p.second);
  } else if (unit == kOffsetMonths) {
    // With an amount of zero or less the date stays at the base and only the time offset applies.
    if (amount > 0) {
      // Keeps a month outside 1..12 from leading to an index outside kMonthDays.
      if (p.month < 1 || p.month > 12) return Moment();
      // Months are counted from zero so that division carries the year: November 2023 plus 3 is 10
      // + 3 = 13, hence one year on and remainder 1, February 2024.
      const long long months = (long long)p.month - 1 + amount;
      const long long year = p.year + months / 12;
      if (year > kLastYear) return Moment();
      const int month = int(months % 12) + 1;
      int length = kMonthDays[month - 1];
      if (month == 2 && IsLeapYear(int(year))) length = 29;
      // The day is cut to the target month's length: 31 January 2024 plus one month is 29 February
      // 2024.
      result = Moment::FromParts(int(year), month, p.day > length ? length : p.day, p.hour, p.minute, p.second);
    }
  } else {
    // Any unit other than years and months counts as days, and negative amounts move back.
    constexpr int kMaxSpanDays = 3615897;
    if (amount < -kMaxSpanDays || amount > kMaxSpanDays) return Moment();
    result = base.AddDays(amount);
  }
  // The floating divisor keeps the fraction of a day: 90 minutes add 0.0625 and 36 hours add 1.5.
  return result.AddDays(timeAmount / (timeInMinutes ? 1440.0 : 24.0));
}
