#pragma once
// The numbered date and time formats of the date/time stamp, era years, AM/PM and month names,
// and the future date of "Calculate a future date.". Words come from the string table of the
// user-interface language; digits are always Western.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "design/datetime/moment.h"

// String ids of the generated words.
constexpr unsigned IDS_YEAR_UNIT = 43282, IDS_MONTH_UNIT = 43283, IDS_DAY_UNIT = 43284;
constexpr unsigned IDS_MONTH_FULL_FIRST = 43285, IDS_MONTH_ABBR_FIRST = 43297;
constexpr unsigned IDS_AM = 43309, IDS_PM = 43310, IDS_HOUR_UNIT = 43311, IDS_MINUTE_UNIT = 43312;
constexpr unsigned IDS_DIGITS_NOTE_1_OR_2 = 43322, IDS_DIGITS_NOTE_2 = 43323;
constexpr unsigned IDS_ERA_MEIJI = 43094, IDS_ERA_TAISHO = 43095, IDS_ERA_SHOWA = 43096, IDS_ERA_HEISEI = 43097,
                   IDS_ERA_REIWA = 43281;

// The lot-number layouts among the numbers.
constexpr int kDateLotLayoutFormat = 31;
constexpr int kTimeLotLayoutFormat = 11;
constexpr int kDateFormatCount = 66;
constexpr int kTimeFormatCount = 15;

// Empty for format 0 and numbers outside 1..66 (1..15 for times). The layout is read only by
// the lot-number formats.
std::u16string FormatDate(Moment moment, int format, std::u16string_view layout, bool digitsNote);
std::u16string FormatTime(Moment moment, int format, std::u16string_view layout, bool digitsNote);
// The era name (with the flag) followed directly by the era year.
std::u16string FormatEraYear(Moment moment, bool withName);
std::u16string GetAmPmText(int hour, bool fixedText);
// Empty for months outside 1..12.
std::u16string GetMonthName(int month, bool abbreviated);

// The numbers a model offers: 0 first, then the number of every set bit of the model's mask
// (the lot-number layout's number skipped), then the lot-number layout last.
std::vector<int> OfferedDateFormats(const std::array<std::uint32_t, 4>& mask);
std::vector<int> OfferedTimeFormats(std::uint32_t mask);

// Units of CalcOffsetDate.
constexpr int kOffsetYears = 0, kOffsetMonths = 1, kOffsetDays = 2;
// The current moment moved forward by `amount` units and then by `timeAmount` hours (or
// minutes with the flag).
Moment CalcOffsetDate(int amount, int unit, int timeAmount, bool timeInMinutes);
// The same from a given base moment.
Moment CalcOffsetDateFrom(Moment base, int amount, int unit, int timeAmount, bool timeInMinutes);
