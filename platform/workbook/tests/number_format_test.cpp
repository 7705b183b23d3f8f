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
      {1.0 / 3, u"", "0.3333333333"},           {1e12, u"General", "1E+12"},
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

TEST(NumberFormat, BuiltInIdsNameTheirCodes) {
  EXPECT_EQ(plat::BuiltInNumberFormat(0), u"");
  EXPECT_EQ(plat::BuiltInNumberFormat(4), u"#,##0.00");
  EXPECT_EQ(plat::BuiltInNumberFormat(14), u"m/d/yyyy");
  EXPECT_EQ(plat::ToUtf8(plat::FormatCellNumber(45000, plat::BuiltInNumberFormat(14))), "3/15/2023");
}

}  // namespace
