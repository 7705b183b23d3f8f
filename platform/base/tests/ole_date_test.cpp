// Automation dates against values computed with Python's datetime (days since 1899-12-30).

#include <gtest/gtest.h>

#include "platform/base/ole_date.h"

namespace plat {
namespace {

// Holds only the fields the conversions read; weekday and milliseconds are left out.
struct Fields {
  int year, month, day, hour, minute, second;
};

// Each date is split, compared field by field and rebuilt, so both directions are checked against
// the same table.
TEST(OleDateTest, SplitsAndRebuildsKnownDates) {
  const struct {
    double date;
    Fields f;
  } cases[] = {
      {0.0, {1899, 12, 30, 0, 0, 0}},
      {1.0, {1899, 12, 31, 0, 0, 0}},
      {2.5, {1900, 1, 1, 12, 0, 0}},
      {45356.37986111111, {2024, 3, 5, 9, 7, 0}},
      {-11686.0, {1868, 1, 1, 0, 0, 0}},
      {-1.25, {1899, 12, 29, 6, 0, 0}},  // whole days backwards, the time forwards
      {-657434.0, {100, 1, 1, 0, 0, 0}},
      {2958465.999988426, {9999, 12, 31, 23, 59, 59}},
      {60.0, {1900, 2, 28, 0, 0, 0}},  // 1900 is no leap year
      {61.0, {1900, 3, 1, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    LocalTime t;
    // ASSERT stops the test here, as the fields would mean nothing after a failed split.
    ASSERT_TRUE(VariantTimeToSystemTime(c.date, &t)) << c.date;
    EXPECT_EQ(t.year, c.f.year) << c.date;
    EXPECT_EQ(t.month, c.f.month) << c.date;
    EXPECT_EQ(t.day, c.f.day) << c.date;
    EXPECT_EQ(t.hour, c.f.hour) << c.date;
    EXPECT_EQ(t.minute, c.f.minute) << c.date;
    EXPECT_EQ(t.second, c.f.second) << c.date;
    double back = 0;
    ASSERT_TRUE(SystemTimeToVariantTime(t, &back)) << c.date;
    // Splitting rounds to whole seconds, so the rebuilt date may differ by up to half a second.
    EXPECT_NEAR(back, c.date, 0.5 / 86400) << c.date;
  }
}

TEST(OleDateTest, RoundsToTheNearestSecondAndCarriesIntoTheNextDay) {
  LocalTime t;
  // This is 86399.6 seconds into day 0; it rounds to 86400 and carries to midnight of 31 December.
  ASSERT_TRUE(VariantTimeToSystemTime(1.0 - 0.4 / 86400, &t));
  EXPECT_EQ(t.day, 31);
  EXPECT_EQ(t.month, 12);
  EXPECT_EQ(t.year, 1899);
  EXPECT_EQ(t.hour, 0);
  // Noon plus 0.6 seconds rounds up to 12:00:01.
  ASSERT_TRUE(VariantTimeToSystemTime(45356.5 + 0.6 / 86400, &t));
  EXPECT_EQ(t.second, 1);
}

TEST(OleDateTest, RefusesDatesAndFieldsOutsideTheCalendar) {
  LocalTime t;
  // Both limits are a full day beyond the last valid day, the nearest whole values that must fail.
  EXPECT_FALSE(VariantTimeToSystemTime(kOleDateMax + 1.0, &t));
  EXPECT_FALSE(VariantTimeToSystemTime(kOleDateMin - 1.0, &t));
  // 2100 is divisible by 100 but not by 400, so it has no 29 February; years 99 and 10000 lie just
  // outside the range.
  const Fields bad[] = {{2023, 2, 29, 0, 0, 0}, {2100, 2, 29, 0, 0, 0}, {2024, 4, 31, 0, 0, 0}, {2024, 13, 1, 0, 0, 0},
                        {2024, 0, 1, 0, 0, 0},  {99, 12, 31, 0, 0, 0},   {10000, 1, 1, 0, 0, 0}, {2024, 1, 1, 24, 0, 0},
                        {2024, 1, 1, 0, 60, 0}, {2024, 1, 0, 0, 0, 0},   {-1, -1, -1, -1, -1, -1}};
  for (const auto& f : bad) {
    LocalTime in;
    in.year = f.year, in.month = f.month, in.day = f.day, in.hour = f.hour, in.minute = f.minute, in.second = f.second;
    double date = 0;
    EXPECT_FALSE(SystemTimeToVariantTime(in, &date)) << f.year << "-" << f.month << "-" << f.day;
  }
  LocalTime leap;
  // 2000 is divisible by 400 and so keeps its leap day.
  leap.year = 2000, leap.month = 2, leap.day = 29;
  double date = 0;
  EXPECT_TRUE(SystemTimeToVariantTime(leap, &date));
}

TEST(OleDateTest, LinearFormCountsTimeForwardsBefore1899) {
  const struct {
    double date, linear;
  } cases[] = {{2.5, 2.5}, {-1.25, -0.75}, {-1.75, -0.25}, {-2.0, -2.0}, {0.0, 0.0}};
  // -1.75 is 29 December at 18:00, a quarter day before day 0, hence -0.25. Whole days such as
  // -2.0 are the same in both forms.
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(OleDateToLinear(c.date), c.linear) << c.date;
    EXPECT_DOUBLE_EQ(LinearToOleDate(c.linear), c.date) << c.date;
  }
}

}  // namespace
}  // namespace plat
