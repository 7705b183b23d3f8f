// The date and time formats: every numbered format for one moment, the edge cases of two-digit
// years and 12-hour times, era years against glibc's Japanese calendar and future dates against
// Python's datetime.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "design/datetime/date_time_format.h"
#include "design/datetime/lot_number.h"
#include "design/shell/tavik_app.h"
#include "platform/base/text.h"

namespace {

// Compares the date and time formatting with fixed texts and with two outside programs. The
// outside comparisons write their inputs to a temporary file, run a command over it and match its
// output to the program's own results purely by order, so both sides must be produced in step. The
// last test replaces the program-wide moment clock and has to put it back.
std::string RunCommand(const std::string& command) {
  std::string out;
  FILE* pipe = ::popen(command.c_str(), "r");
  // Empty output is the failure signal: the era comparison then skips itself, and the offset
  // comparison fails on its final count.
  if (!pipe) return out;
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
  ::pclose(pipe);
  return out;
}

std::string U8(const std::u16string& s) { return plat::ToUtf8(s); }

TEST(DateFormatTest, EveryNumberedFormatOfOneMoment) {
  // 5 March 2009, 09:07: Heisei 21; single-digit month and day show the padding of each format.
  const Moment m = Moment::FromParts(2009, 3, 5, 9, 7);
  // The era formats show 21 because 2009 is counted from 1988, the year before Heisei 1.
  const struct {
    int format;
    const char16_t* text;
  } cases[] = {
      {1, u"2009Year03Month05Date"}, {2, u"21Year03Month05Date"}, {3, u"09.03.05"}, {4, u"09/03/05"},
      {5, u"平成21Year03Month05Date"}, {6, u"'09.03.05"}, {7, u"2009Year3Month5Date"}, {8, u"21Year3Month5Date"},
      {9, u"09.3.5"}, {10, u"09/3/5"}, {11, u"平成21Year3Month5Date"}, {12, u"'09.3.5"}, {13, u"2009.3.5"},
      {14, u"21.3.5"}, {15, u"2009Year3Month"}, {16, u"21Year3Month"}, {17, u"09.3"}, {18, u"09/3"},
      {19, u"平成21Year3Month"}, {20, u"'09.3"}, {21, u"2009.3"}, {22, u"21.3"}, {23, u"3Month5Date"},
      {24, u"3.5"}, {25, u"3/5"}, {26, u"20090305"}, {27, u"2009"}, {28, u"09"}, {29, u"03"}, {30, u"05"},
      {32, u"05/03/2009"}, {33, u"05/03/09"}, {34, u"5/3/09"}, {35, u"05.03.2009"}, {36, u"05.03.09"},
      {37, u"5.3.09"}, {38, u"05-03-2009"}, {39, u"05-03-09"}, {40, u"5-3-09"}, {41, u"2009-03-05"},
      {42, u"2009-3-5"}, {43, u"09-03-05"}, {44, u"09-3-5"}, {45, u"2009/03/05"}, {46, u"2009/3/5"},
      {47, u"05 March 2009"}, {48, u"5 March 2009"}, {49, u"05 march 2009"}, {50, u"5 march 2009"},
      {51, u"05. March 2009"}, {52, u"5. March 2009"}, {53, u"05. march 2009"}, {54, u"5. march 2009"},
      {55, u"05. Mar. 2009"}, {56, u"5. Mar. 2009"}, {57, u"05. mar. 2009"}, {58, u"5. mar. 2009"},
      {59, u"03/05/2009"}, {60, u"03/05/09"}, {61, u"3/5/2009"}, {62, u"3/5/09"}, {63, u"March 05, 2009"},
      {64, u"March 5, 2009"}, {65, u"05 March, 2009"}, {66, u"5 March, 2009"},
  };
  // Compared as UTF-8 so that a failure prints readable text.
  for (const auto& c : cases) EXPECT_EQ(U8(FormatDate(m, c.format, u"", false)), U8(c.text)) << "format " << c.format;
  // A layout is passed on purpose: an unknown number must give empty text and not fall back on it.
  for (int format : {0, -1, 67, 1000}) EXPECT_EQ(FormatDate(m, format, u"yyyy", false), u"") << format;
}

TEST(DateFormatTest, TwoDigitYearsAcrossCenturies) {
  const struct {
    int year, month, day;
    // The expected years fit a subtraction of 1900 before 2000 and of 2000 from then on, not a
    // remainder of 100: 2100 therefore prints three digits, 100.
    const char16_t* text;
  } cases[] = {{1999, 12, 31, u"99.12.31"}, {2000, 1, 5, u"00.01.05"}, {2100, 6, 7, u"100.06.07"}, {1900, 1, 1, u"00.01.01"}};
  for (const auto& c : cases) EXPECT_EQ(FormatDate(Moment::FromParts(c.year, c.month, c.day), 3, u"", false), c.text);
}

TEST(TimeFormatTest, EveryNumberedFormatAtMidnightNoonAndLateEvening) {
  const struct {
    int format;
    const char16_t* at0030;
    const char16_t* at1205;
    const char16_t* at2359;
  } cases[] = {
      {1, u"AM0Hour30Minute", u"PM12Hour05Minute", u"PM11Hour59Minute"},
      {2, u"AM00Hour30Minute", u"PM12Hour05Minute", u"PM11Hour59Minute"},
      {3, u"AM0Hour", u"PM12Hour", u"PM11Hour"},
      {4, u"AM0:30", u"PM12:05", u"PM11:59"},
      {5, u"AM00:30", u"PM12:05", u"PM11:59"},
      {6, u"0:30", u"12:05", u"23:59"},
      {7, u"00:30", u"12:05", u"23:59"},
      {8, u"0030", u"1205", u"2359"},
      {9, u"00", u"12", u"23"},
      {10, u"30", u"05", u"59"},
      {12, u"00:30 AM", u"12:05 PM", u"11:59 PM"},
      {13, u"0:30 AM", u"12:05 PM", u"11:59 PM"},
      {14, u"AM 0:30", u"PM 12:05", u"PM 11:59"},
      {15, u"AM 00:30", u"PM 12:05", u"PM 11:59"},
  };
  // The three times sit where 12-hour clocks go wrong: half past midnight stays hour 0 with AM,
  // noon stays 12 with PM, and 23 becomes 11.
  const Moment a = Moment::FromParts(2024, 3, 5, 0, 30), b = Moment::FromParts(2024, 3, 5, 12, 5),
               c2 = Moment::FromParts(2024, 3, 5, 23, 59);
  for (const auto& c : cases) {
    EXPECT_EQ(FormatTime(a, c.format, u"", false), c.at0030) << c.format;
    EXPECT_EQ(FormatTime(b, c.format, u"", false), c.at1205) << c.format;
    EXPECT_EQ(FormatTime(c2, c.format, u"", false), c.at2359) << c.format;
  }
  // Number 11 appears in neither list because it prints from the layout; the notes test below
  // covers it.
  for (int format : {0, 16, -3}) EXPECT_EQ(FormatTime(a, format, u"hh", false), u"") << format;
}

TEST(FormatWordsTest, MonthNamesAndMorningWordsComeFromTheStringTable) {
  EXPECT_EQ(GetMonthName(1, false), u"January");
  EXPECT_EQ(GetMonthName(12, true), u"Dec.");
  // Months outside 1 to 12 give empty text instead of reading a neighbouring string.
  EXPECT_EQ(GetMonthName(0, false), u"");
  EXPECT_EQ(GetMonthName(13, true), u"");
  EXPECT_EQ(GetAmPmText(11, false), u"AM");
  // Noon already counts as PM; 11 and 12 are the two sides of the change.
  EXPECT_EQ(GetAmPmText(12, true), u"PM");
}

TEST(FormatNoteTest, DigitsNotesFollowEachFormat) {
  const Moment m = Moment::FromParts(2024, 3, 5, 9, 7);
  EXPECT_EQ(FormatDate(m, 1, u"", true), u"2024Year03Month05Date (2 digits)");
  EXPECT_EQ(FormatDate(m, 7, u"", true), u"2024Year3Month5Date (1 or 2 digits)");
  // A format made of the year alone gets no note, even when notes are asked for.
  EXPECT_EQ(FormatDate(m, 27, u"", true), u"2024");
  EXPECT_EQ(FormatTime(m, 6, u"", true), u"9:07 (1 or 2 digits)");
  EXPECT_EQ(FormatTime(m, 7, u"", true), u"09:07 (2 digits)");
  // The layout drives this format: hh takes the hour as 09 and ff the minute as 07.
  EXPECT_EQ(FormatTime(m, 11, u"hhff", true), u"0907");
}

TEST(FormatInvalidMomentTest, EveryPartPrintsMinusOne) {
  // 2023 is no leap year, so 29 February cannot be converted and the moment is invalid.
  const Moment invalid = Moment::FromParts(2023, 2, 29);
  ASSERT_FALSE(invalid.IsValid());
  // The -1 parts go through the usual padding: four places make -001, two places -1, and the
  // format's own hyphens stand between them.
  EXPECT_EQ(FormatDate(invalid, 41, u"", false), u"-001--1--1");
  EXPECT_EQ(FormatTime(invalid, 7, u"", false), u"-1:-1");
  // Before no era start, so the last era: -1 - 2018.
  EXPECT_EQ(FormatEraYear(invalid, true), u"Reiwa-2019");
}

TEST(EraYearTest, EraBoundariesAndTheMeijiRuleBefore1873) {
  const struct {
    int year, month, day;
    // The pairs hold the last day of one era and the first of the next. Meiji years are the year
    // minus 1867, with no lower limit: 1872 gives 5 and 1800 gives -67.
    const char* text;
  } cases[] = {{2019, 4, 30, "平成31"}, {2019, 5, 1, "Reiwa1"},  {1989, 1, 7, "昭和64"},  {1989, 1, 8, "平成1"},
               {1912, 7, 29, "明治45"}, {1912, 7, 30, "大正1"}, {1926, 12, 24, "大正15"}, {1926, 12, 25, "昭和1"},
               {1868, 1, 1, "明治1"},   {1872, 12, 31, "明治5"}, {1800, 6, 1, "明治-67"}};
  for (const auto& c : cases) {
    // One minute before midnight shows that the last day of an era belongs to it until its end.
    const Moment m = Moment::FromParts(c.year, c.month, c.day, 23, 59);
    EXPECT_EQ(U8(FormatEraYear(m, true)), c.text) << c.year << "-" << c.month << "-" << c.day;
  }
  // Without the name just the number is left: 2024 - 2018 = 6.
  EXPECT_EQ(FormatEraYear(Moment::FromParts(2024, 3, 5), false), u"6");
}

// glibc's ja_JP calendar knows the eras from 1873 on; every date of a generated table must give
// the same era and year.
TEST(EraYearTest, AgreesWithTheJapaneseCalendarOfTheCLibrary) {
  // Probes the locale with a date whose answer is known; without ja_JP the command would not print
  // Japanese eras and the comparison would mean nothing.
  if (RunCommand("LC_ALL=ja_JP.UTF-8 date -d 2019-05-01 +%EC") != "令和\n") GTEST_SKIP() << "no ja_JP locale";
  std::vector<Moment> moments;
  std::ostringstream dates;
  // Adds to both lists at once, because line n of the output is later matched with moment n.
  auto add = [&](int y, int m, int d) {
    moments.push_back(Moment::FromParts(y, m, d, 12, 0));
    dates << plat::ToUtf8(plat::Format(u"%04d-%02d-%02d", y, m, d)) << "\n";
  };
  // Two days either side of each era change, 20 dates in all, since the coarse steps below could
  // jump over the changes.
  for (const auto& b : {std::array{1912, 7, 30}, std::array{1926, 12, 25}, std::array{1989, 1, 8}, std::array{2019, 5, 1}})
    for (int delta = -2; delta <= 2; ++delta) {
      const MomentParts p = Moment::FromParts(b[0], b[1], b[2]).AddDays(delta).GetParts();
      add(p.year, p.month, p.day);
    }
  // Steps of 97 days wander through months and days and give about 1,230 dates. Should AddDays
  // ever return an invalid moment, the comparison is false and the loop ends.
  for (Moment m = Moment::FromParts(1873, 1, 1); m < Moment::FromParts(2200, 1, 1); m = m.AddDays(97)) {
    const MomentParts p = m.GetParts();
    add(p.year, p.month, p.day);
  }
  // The process id keeps test runs going on at the same time from sharing a file.
  const auto file = std::filesystem::temp_directory_path() / ("era_dates_" + std::to_string(::getpid()));
  // The unnamed stream is destroyed at the end of this statement, which closes the file before the
  // command reads it.
  std::ofstream(file) << dates.str();
  std::istringstream out(RunCommand("LC_ALL=ja_JP.UTF-8 date -f '" + file.string() + "' '+%EC %Ey'"));
  // The file can go now, as RunCommand has collected the whole output before returning.
  std::filesystem::remove(file);
  const std::map<std::string, unsigned> eraIds = {
      {"明治", IDS_ERA_MEIJI}, {"大正", IDS_ERA_TAISHO}, {"昭和", IDS_ERA_SHOWA}, {"平成", IDS_ERA_HEISEI}, {"令和", IDS_ERA_REIWA}};
  std::size_t checked = 0;
  for (const Moment& m : moments) {
    std::string era, year;
    // Stops the test at once, because after a missing line the remaining answers would be matched
    // with the wrong moments.
    ASSERT_TRUE(out >> era >> year);
    ASSERT_TRUE(eraIds.count(era)) << era;
    // The expected name comes from the program's own string table, since its wording can differ
    // from the C library's.
    const std::u16string name = CTavikApp::LoadStringRes(eraIds.at(era));
    // Going through an integer drops any leading zero the command prints.
    EXPECT_EQ(FormatEraYear(m, false), plat::Format(u"%d", std::stoi(year))) << m.GetDate();
    EXPECT_EQ(FormatEraYear(m, true), name + plat::Format(u"%d", std::stoi(year))) << m.GetDate();
    ++checked;
  }
  // Catches a date table that came out far too short, which the loop alone would pass.
  EXPECT_GT(checked, 1000u);
}

// The Python script beside the tests computes each future date with datetime; the table of
// bases holds month ends, 29 February, year ends and era changes.
TEST(OffsetDateTest, AgreesWithPythonDatetimeOverATableOfBases) {
  std::vector<std::array<int, 6>> bases;
  for (int year : {1999, 2000, 2023, 2024, 2100})
    for (int month = 1; month <= 12; ++month) {
      // The end of a month is the first of the next one less a day: for February 2024, 1 March - 1
      // = 29 February. In December, month % 12 + 1 is 1 and the year moves on.
      const MomentParts end = Moment::FromParts(month == 12 ? year + 1 : year, month % 12 + 1, 1).AddDays(-1).GetParts();
      bases.push_back({end.year, end.month, end.day, 13, 45, 30});
    }
  for (const auto& b : {std::array{2024, 2, 29, 0, 0, 0}, std::array{2000, 2, 29, 23, 59, 59}, std::array{1989, 1, 7, 22, 0, 0},
                        std::array{2019, 4, 30, 23, 30, 0}, std::array{1912, 7, 29, 12, 0, 0}, std::array{9999, 12, 31, 0, 0, 0},
                        std::array{1900, 1, 1, 0, 0, 0}})
    bases.push_back(b);
  struct Offset {
    // The unit is 0 for years, 1 for months and 2 for days; `time` is added in hours, or in
    // minutes when the flag is set.
    int amount, unit, time;
    bool minutes;
  };
  // Holds month counts on both sides of a full year, zero and negative amounts, and spans that
  // leave the calendar. 12 * 7000 + 5 months stays inside it for most bases but not for 9999.
  const Offset offsets[] = {{1, 0, 0, false},  {4, 0, 0, false},   {-1, 0, 0, false}, {100, 0, 3, false}, {1, 1, 0, false},
                            {2, 1, 0, false},  {11, 1, 0, false},  {12, 1, 0, false}, {13, 1, 5, true},   {25, 1, 0, false},
                            {0, 1, 0, false},  {-1, 1, 0, false},  {1, 2, 0, false},  {-1, 2, 0, false},  {365, 2, 0, false},
                            {-400, 2, 0, false}, {0, 2, 30, false}, {0, 2, 90, true},  {999, 2, 999, false}, {3, 2, 999, true},
                            // A damaged stamp's amounts at the 32-bit edges.
                            {2147483647, 0, 0, false}, {-2147483647 - 1, 0, 0, false}, {2147483647, 1, 0, false},
                            {12 * 7000 + 5, 1, 0, false}};
  std::ostringstream input;
  std::vector<Moment> results;
  for (const auto& b : bases)
    for (const Offset& o : offsets) {
      // Ten numbers a line, in the order the script expects: six for the base, then amount, unit,
      // time and flag. One result is stored per line, so 67 bases with 24 offsets make 1,608 of
      // each.
      input << b[0] << ' ' << b[1] << ' ' << b[2] << ' ' << b[3] << ' ' << b[4] << ' ' << b[5] << ' ' << o.amount << ' '
            << o.unit << ' ' << o.time << ' ' << (o.minutes ? 1 : 0) << "\n";
      results.push_back(
          CalcOffsetDateFrom(Moment::FromParts(b[0], b[1], b[2], b[3], b[4], b[5]), o.amount, o.unit, o.time, o.minutes));
    }
  const auto file = std::filesystem::temp_directory_path() / ("offset_bases_" + std::to_string(::getpid()));
  std::ofstream(file) << input.str();
  std::istringstream out(RunCommand("python3 '" TAVIK_TEST_DATA "/offset_dates.py' < '" + file.string() + "'"));
  std::filesystem::remove(file);
  std::size_t i = 0;
  for (std::string line; std::getline(out, line); ++i) {
    // Guards the index below in case the script prints more lines than there are results.
    ASSERT_LT(i, results.size());
    const MomentParts p = results[i].GetParts();
    // Invalid results are compared as a word, so both sides must also agree on which dates leave
    // the calendar.
    const std::string ours = results[i].IsValid()
                                 ? U8(plat::Format(u"%04d-%02d-%02d %02d:%02d:%02d", p.year, p.month, p.day, p.hour, p.minute, p.second))
                                 : "invalid";
    EXPECT_EQ(ours, line) << "case " << i;
  }
  // Without this, a script that failed to start would print nothing and the test would pass.
  EXPECT_EQ(i, results.size());
}

TEST(OffsetDateTest, SpecificCarriesAndTheClock) {
  const auto at = [](int y, int m, int d) {
    // The date is captured by value because the clock keeps this function after `at` has returned.
    return [=] {
      plat::LocalTime t;
      t.year = y, t.month = m, t.day = d, t.hour = 8, t.minute = 15, t.second = 42;
      return t;
    };
  };
  // A day missing from the target month falls back to its last one: 31 January plus a month is 29
  // February 2024. A negative month amount is expected to leave the date as it is.
  const struct {
    int y, m, d, amount, unit;
    const char16_t* expected;
  } cases[] = {{2024, 2, 29, 1, 0, u"2025-02-28"}, {2024, 2, 29, 4, 0, u"2028-02-29"}, {2024, 1, 31, 1, 1, u"2024-02-29"},
               {2023, 8, 31, 1, 1, u"2023-09-30"}, {2023, 12, 31, 1, 1, u"2024-01-31"}, {2023, 12, 31, -1, 1, u"2023-12-31"},
               {2023, 12, 31, 1, 2, u"2024-01-01"}};
  for (const auto& c : cases) {
    SetMomentClock(at(c.y, c.m, c.d));
    EXPECT_EQ(FormatDate(CalcOffsetDate(c.amount, c.unit, 0, false), 41, u"", false), c.expected)
        << c.y << "-" << c.m << "-" << c.d << " +" << c.amount << " unit " << c.unit;
  }
  SetMomentClock(at(2024, 3, 5));
  EXPECT_EQ(FormatTime(CalcOffsetDate(0, 2, 16, false), 7, u"", false), u"00:15");  // the seconds stay: 08:15:42 + 16 h
  // This many days is about 9,900 years, so from 2024 it passes the year 9999 one way and the year
  // 100 the other.
  EXPECT_FALSE(CalcOffsetDate(3615898, 2, 0, false).IsValid());
  EXPECT_FALSE(CalcOffsetDate(-3615898, 2, 0, false).IsValid());
  // Restores the system clock for later tests in the same process. The checks above are EXPECTs,
  // which do not leave the test on failure; an ASSERT among them could skip this line.
  SetMomentClock(nullptr);
}

}  // namespace
