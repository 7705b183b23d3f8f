// Numbers shown through format codes as a spreadsheet shows them.

#include <gtest/gtest.h>

#include "platform/base/text.h"
#include "platform/workbook/number_format.h"

namespace {

struct Case {
  double value;
  const char16_t* code;
  const char* shown;
};

TEST(NumberFormat, ShowsNumbersDatesAndTimesAsTheSheetDoes) {
  // 45000 is 2023-03-15 in the 1900 date system; 60 is its non-existent 1900-02-29.
  const Case cases[] = {
      {1234.5, u"#,##0.00", "1,234.50"},       {1234567, u"#,##0", "1,234,567"},
      {3.14159, u"0.00", "3.14"},               {12, u"000", "012"},
      {0.256, u"0.0%", "25.6%"},                {-5, u"0;(0)", "(5)"},
      {0, u"0;-0;\"zero\"", "zero"},            {-2.5, u"0.0", "-2.5"},
      {1.0 / 3, u"", "0.333333333"},           {1e12, u"General", "1E+12"},
      {42, u"General", "42"},                   {0.5, u"General", "0.5"},
      {12345.678, u"0.00E+00", "1.23E+04"},     {1500, u"#,##0,\"k\"", "2k"},
      {45000, u"yyyy-mm-dd", "2023-03-15"},     {45000, u"d-mmm-yy", "15-Mar-23"},
      {45000, u"mmmm d, yyyy", "March 15, 2023"}, {45000, u"m/d/yyyy", "3/15/2023"},
      {45000.75, u"h:mm", "18:00"},             {45000.5, u"h:mm AM/PM", "12:00 PM"},
      {0.25, u"h:mm:ss AM/PM", "6:00:00 AM"},   {1.5, u"[h]:mm", "36:00"},
      {45000, u"dddd", "Wednesday"},            {60, u"yyyy-mm-dd", "1900-02-29"},
      {61, u"yyyy-mm-dd", "1900-03-01"},        {45000.0208333, u"hh:mm", "00:30"},
      {-1, u"yyyy-mm-dd", "########"},          {7, u"\"No. \"0", "No. 7"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(plat::ToUtf8(plat::FormatCellNumber(c.value, c.code)), c.shown)
        << c.value << " with " << plat::ToUtf8(c.code);
  }
}

// Halves round away from zero on the digits the sheet keeps; fractions take the nearest fraction
// with as many denominator digits as the code has places; the general format fits a column of
// standard width and goes scientific past it.
TEST(NumberFormat, RoundsHalvesUpShowsFractionsAndGoesScientificAsTheSheetDoes) {
  const Case cases[] = {
      {0.5, u"0", "1"},                   {2.5, u"0", "3"},                 {-2.5, u"0", "-3"},
      {0.125, u"0.00", "0.13"},           {1234.5, u"#,##0", "1,235"},      {1.005, u"0.00", "1.01"},
      {2.675, u"0.00", "2.68"},           {0.0125, u"0.0%", "1.3%"},        {99.95, u"0.0", "100.0"},
      {0.0005, u"0.000", "0.001"},       {125000, u"0.0E+00", "1.3E+05"},  {0.4, u"0", "0"},
      {1.25, u"# ?/?", "1 1/4"},          {5.5, u"# ?/?", "5 1/2"},         {0.75, u"?/?", "3/4"},
      {1.5, u"?/?", "3/2"},               {2.625, u"# ?/8", "2 5/8"},       {3.14159265, u"# ?\?/?\?", "3 14/99"},
      {-1.25, u"# ?/?", "-1 1/4"},        {2.96, u"# ?/?", "3    "},        {1.0 / 3, u"# ?\?/?\?", "  1/3 "},
      {12345678901.5, u"General", "12345678902"}, {123456789012, u"General", "1.23457E+11"},
      {99999999999.7, u"General", "1E+11"},       {0.1234567890123, u"General", "0.123456789"},
      {1e-7, u"General", "1E-07"},                {-0.000000123456789, u"General", "-1.23457E-07"},
      {0.0001234, u"General", "0.0001234"},       {-1234.5, u"General", "-1234.5"},
      {0, u"General", "0"},
      // Numbers past what a sheet holds, as a damaged file may give them.
      {1e308, u"0%", "#NUM!"},                    {5e-324, u"0.00E+00", "4.94E-324"},
      {5e-324, u"General", "4.94066E-324"},       {1e300, u"# ?/?", "1E+300"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(plat::ToUtf8(plat::FormatCellNumber(c.value, c.code)), c.shown)
        << c.value << " with " << plat::ToUtf8(c.code);
  }
}

TEST(NumberFormat, BuiltInIdsNameTheirCodes) {
  EXPECT_EQ(plat::BuiltInNumberFormat(0), u"");
  EXPECT_EQ(plat::BuiltInNumberFormat(4), u"#,##0.00");
  EXPECT_EQ(plat::BuiltInNumberFormat(14), u"m/d/yyyy");
  EXPECT_EQ(plat::ToUtf8(plat::FormatCellNumber(45000, plat::BuiltInNumberFormat(14))), "3/15/2023");
}

}  // namespace
